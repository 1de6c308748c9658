#include "DownloadTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "Gantry/Gantry.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/TestingCore.h"
#include "Quillon/Testing.h"
#include "logical/NetWork/CaptureFaceFromDevice.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Orgnization/ModelFailRecordManager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using DoorwardTest::CDownloadTest;

using CModelNotices = DoorwardTest::CKeptNotices<Doorward::IModelFailRecordObserver>;

class DeviceCallsTest : public CDownloadTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(Quillon::Testing::WaitIdle());
        EXPECT_EQ(Quillon::Testing::OpenStreams(), 0);
        Quillon::Testing::Reset();
        Keel::Testing::ResetSingleton<Doorward::CModelFailRecordManager>();
        Keel::Testing::ResetSingleton<Doorward::CCaptureFaceFromDevice>();
        CDownloadTest::TearDown();
    }
};

std::string Block(const unsigned char* data, uint32_t size)
{
    return data ? std::string(reinterpret_cast<const char*>(data), size) : std::string();
}

TEST_F(DeviceCallsTest, FaceCaptureEndsAsTheDeviceSays)
{
    struct Row {
        const char* name;
        bool abnormal = false;
        bool silent = false;
        int failAfter = -1;
        bool ok = true;
    };
    const Row rows[] = {
        {"complete"},
        {"ended abnormally", true, false, -1, false},
        {"no final status", false, true, -1, false},
        {"failed by the device", false, false, 1, false},
    };
    Doorward::CCaptureFaceFromDevice& capture = *Doorward::CCaptureFaceFromDevice::Instance();
    capture.SetWaitLimit(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Quillon::Testing::SetScript("dev-S", Quillon::Testing::DeviceScript());
        Quillon::Testing::EditScript("dev-S", [&](Quillon::Testing::DeviceScript& s) {
            s.abnormalCapture = row.abnormal;
            s.noFinalStatus = row.silent;
            s.failAfterRecords = row.failAfter;
            s.failCode = 3;
        });
        Doorward::FaceCaptureResult result;
        capture.SetDevice(Site().LoginIdOf("dev-S"), &result);
        EXPECT_EQ(capture.StartCaptureFace(), row.ok);
        if (row.ok) {
            EXPECT_EQ(Block(result.Template1, result.Template1Size), Quillon::Testing::DefaultFaceTemplate("dev-S", 1));
            EXPECT_EQ(Block(result.Template2, result.Template2Size), Quillon::Testing::DefaultFaceTemplate("dev-S", 2));
            EXPECT_EQ(Block(result.FaceImage, result.ImageSize), Quillon::Testing::DefaultFacePicture());
            ASSERT_TRUE(result.FaceImage);
            EXPECT_EQ(result.FaceImage[result.ImageSize], 0); // followed by a zero byte
            EXPECT_EQ(result.Template1Quality, 90);
            EXPECT_EQ(result.Template2Quality, 85);
        }
        result.Release();
        EXPECT_EQ(Quillon::Testing::OpenStreams(), 0); // every capture is stopped
    }
    Doorward::FaceCaptureResult none;
    capture.SetDevice(-1, &none);
    EXPECT_FALSE(capture.StartCaptureFace());
    // A record below 100 percent carries nothing: the capture succeeds empty.
    Quillon::Testing::EditScript("dev-S", [](Quillon::Testing::DeviceScript& s) {
        s = Quillon::Testing::DeviceScript();
        s.face.progressSteps = {99};
    });
    capture.SetDevice(Site().LoginIdOf("dev-S"), &none);
    EXPECT_TRUE(capture.StartCaptureFace());
    EXPECT_EQ(none.ImageSize + none.Template1Size + none.Template2Size, 0u);
}

TEST_F(DeviceCallsTest, ModellingFailuresMapToPersonsAndTexts)
{
    AddCard(1);
    LoadStores({1});
    Doorward::CModelFailRecordManager& mgr = *Doorward::CModelFailRecordManager::Instance();
    CModelNotices notices;
    mgr.RegisterObserver(&notices);
    Site().AddModelFailure("dev-A", "1", 6);
    Site().AddModelFailure("dev-A", "999", 4); // a card the module does not hold
    Site().AddModelFailure("dev-A", "1", 7);
    ASSERT_TRUE(mgr.GetModelingFailRecords("dev-A"));
    Settle();
    const auto all = notices.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].strPersonelID, "p-1");
    EXPECT_EQ(all[0].strErrorText, "Card permissions do not exist");
    EXPECT_EQ(all[1].strErrorText, "");
    EXPECT_NE(Site().LastDocumentText("dev-A", 9203).find("configCmd=\"9203\""), std::string::npos);
    EXPECT_EQ(Site().LastDocumentText("dev-A", 9203).rfind("<?xml version=\"1.0\" encoding=\"UTF - 8\"? />\n", 0), 0u);
    ASSERT_TRUE(mgr.ClearModelingFailRecords("dev-A"));
    EXPECT_TRUE(Site().ModelFailures("dev-A").empty());
    Site().ClearCallLog();
    EXPECT_TRUE(mgr.GetModelingFailRecords(""));
    EXPECT_TRUE(Site().CallLog().empty()); // nothing sent
    EXPECT_FALSE(mgr.GetModelingFailRecords("offline-or-unknown"));
    mgr.SyncUnregisterObserver(&notices);

    const char* texts[] = {"Invalid",
                           "Failed to read the image file",
                           "Failed to open the image file",
                           "Insufficient memory",
                           "Model failed.",
                           "The proportion of the pupillary distance is small",
                           "Card permissions do not exist"};
    for (int code = -1; code <= 7; ++code)
        EXPECT_EQ(Doorward::CModelFailRecordManager::GetModelErrorText(code), code >= 0 && code <= 6 ? texts[code] : "")
            << code;

    // A manager that is gone no longer takes records: the gateway holds no stale callback.
    Keel::Testing::ResetSingleton<Doorward::CModelFailRecordManager>();
    Site().AddModelFailure("dev-A", "1", 1);
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::strcpy(target.szDevId, "dev-A");
    ASSERT_EQ(Gantry::Gantry_SetDevConfig(target, "<table><head version=\"1.0\"/><params configCmd=\"9203\"/></table>"),
              0);
    Settle();
}

TEST_F(DeviceCallsTest, CallNumbers)
{
    struct Row {
        const char* text;
        bool ok;
        uint16_t a = 0, b = 0, c = 0, floor = 0, room = 0;
    };
    const Row rows[] = {
        {"", true},
        {"1-2-3-1203", true, 1, 2, 3, 12, 3},
        {"1-2-3-100", true, 1, 2, 3, 1, 0},
        {"1-2-3-99", true, 1, 2, 3, 0, 99},
        {"1-2-3-0", true, 1, 2, 3, 0, 0},
        {"65535-0-0-6553599", true, 65535, 0, 0, 65535, 99},
        {"1203", false},
        {"1-2-3", false},
        {"1-2-3-1203-", false},
        {"1--3-1203", false},
        {"x-2-3-1203", false},
        {"1-2-3-12a", false},
        {"+1-2-3-1203", false},
        {"70000-2-3-1203", false},
        {"1-2-3-6553600", false},
        {"1-2-3-99999999999", false},
    };
    Doorward::CVideoIntercomSDK& sdk = *Doorward::CVideoIntercomSDK::Instance();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        QUIL_VIDEO_CALL_RECORD cmd{};
        cmd.size = sizeof(cmd);
        cmd.command = 1;
        EXPECT_EQ(sdk.ParseCallNumber(QString::fromLatin1(row.text), cmd), row.ok);
        EXPECT_EQ(cmd.location1, row.a);
        EXPECT_EQ(cmd.location2, row.b);
        EXPECT_EQ(cmd.location3, row.c);
        EXPECT_EQ(cmd.floorNo, row.floor);
        EXPECT_EQ(cmd.roomNo, row.room);
        EXPECT_EQ(cmd.command, 1u);
    }
    // Made before the host's hand-over, the service takes the device manager once it exists.
    EXPECT_EQ(sdk.GetDeviceManager(), Doorward::CHostPointerHolder::Instance()->GetDeviceManager());
}

} // namespace
