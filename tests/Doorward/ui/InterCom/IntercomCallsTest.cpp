// The intercom device calls over the simulated site: the records' bytes, call numbers, and a
// notice's fan-out to indoor stations with pictures and a video.
#include "IntercomSiteTest.h"

#include "logical/HostPointerHolder.h"
#include "logical/NetWork/VideoIntercomSDK.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Error.h"
#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Quillon/Testing.h"
#include "Site/Site.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QFile>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace DoorwardTest {
namespace {

using Doorward::CVideoIntercomSDK;
using Quillon::Testing::IntercomStateOf;

CVideoIntercomSDK* Sdk()
{
    return Keel::CSingleton<CVideoIntercomSDK>::Instance();
}

template <class T> std::string Bytes(const T& record)
{
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

std::string Hex(const std::string& bytes, size_t from, size_t count)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool AllZeroFrom(const std::string& bytes, size_t from)
{
    return bytes.find_first_not_of('\0', from) == std::string::npos;
}

class IntercomCallsTest : public CIntercomSiteTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        Site::SiteLayout spec;
        for (const char* guid : {"IN-1", "IN-2", "IN-OFF"}) {
            Site::DeviceLayout d = Site::MakeDevice(guid, std::string("Indoor ") + guid, "IndoorStation");
            d.ip = "10.0.0.1";
            if (std::string(guid) == "IN-1") {
                d.caps.noticeVideo = true;
                d.caps.noticeVideoMaxBytes = 10485760;
            }
            spec.devices.push_back(d);
        }
        spec.devices.push_back(Site::MakeDevice("DOOR-1", "Door station", "DoorStation"));
        LoadSite(spec);
        Site::CSite::Instance().SetOnline("IN-OFF", false);
    }
    std::string WriteFile(const std::string& name, size_t size)
    {
        const std::string path = m_home.PathUtf8() + name;
        QFile file(QString::fromStdString(path));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(static_cast<int>(size), 'j'));
        return path;
    }
};

TEST_F(IntercomCallsTest, TheFixedRecordsHaveTheirBytes)
{
    const std::string gateway = Bytes(CVideoIntercomSDK::MakeGatewayControl(2, 1));
    ASSERT_EQ(172u, gateway.size());
    EXPECT_EQ("ac000000"
              "01000000"
              "01"
              "00"
              "0200",
              Hex(gateway, 0, 12));
    EXPECT_EQ("10000000100", gateway.substr(12, 11));
    EXPECT_TRUE(AllZeroFrom(gateway, 23));

    const std::string call = Bytes(CVideoIntercomSDK::MakeVideoCall(QStringLiteral("1-2-3-1205"), 7));
    ASSERT_EQ(136u, call.size());
    EXPECT_EQ("88000000"
              "07000000"
              "0100"
              "0200"
              "0300"
              "0c00"
              "0500",
              Hex(call, 0, 18));
    EXPECT_TRUE(AllZeroFrom(call, 18));

    const std::string upload = Bytes(CVideoIntercomSDK::MakeVideoUpload(0x01020304));
    ASSERT_EQ(2056u, upload.size());
    EXPECT_EQ("08080000"
              "04030201",
              Hex(upload, 0, 8));
    EXPECT_TRUE(AllZeroFrom(upload, 8));

    Quillon::Testing::IntercomStation station;
    station.configured = true;
    station.kind = 1;
    station.numbers[0] = 0x0102;
    station.numbers[1] = 2;
    station.numbers[2] = 3;
    Quillon::Testing::SetIntercomStation("DOOR-1", station);
    QUIL_VIDEO_INTERCOM_DEVICEID_CFG identity;
    std::memset(&identity, 0xEE, sizeof(identity));
    ASSERT_NE(0, QUIL_GetDVRConfig(Login("DOOR-1"), QUIL_GET_VIDEO_INTERCOM_DEVICEID_CFG, 0, &identity,
                                   sizeof(identity), nullptr));
    const std::string id = Bytes(identity);
    ASSERT_EQ(264u, id.size());
    EXPECT_EQ("08010000"
              "01000000"
              "0201"
              "0200"
              "0300"
              "0000"
              "0000",
              Hex(id, 0, 18));
    EXPECT_TRUE(AllZeroFrom(id, 18));
}

TEST_F(IntercomCallsTest, CallNumbersAndDeviceKinds)
{
    struct Row {
        const char* name;
        int kind;
        uint16_t subIndex;
        bool configured;
        QString callNumber;
        int deviceType;
    };
    const Row rows[] = {
        {"a door station", 1, 0, true, "1-2-3-101", 1},
        {"a second unit", 1, 1, true, "", 1},
        {"a management station", 2, 0, true, "", 2},
        {"kind 9 is unknown", 9, 0, true, "", -1},
        {"an identity the device cannot tell", 1, 0, false, "", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Quillon::Testing::IntercomStation station;
        station.configured = row.configured;
        station.kind = row.kind;
        station.numbers[0] = 1;
        station.numbers[1] = 2;
        station.numbers[2] = 3;
        station.subIndex = row.subIndex;
        Quillon::Testing::SetIntercomStation("DOOR-1", station);
        EXPECT_EQ(row.callNumber, Sdk()->GetCallNumber(Login("DOOR-1"), QStringLiteral("101")));
        EXPECT_EQ(row.deviceType, Sdk()->GetDeviceType(Login("DOOR-1")));
    }
    Keel::Error::SetLastError(0, 0);
    EXPECT_EQ(-1, Sdk()->GetDeviceType(static_cast<unsigned>(-1)));
    EXPECT_EQ(0, Keel::Error::GetLastError().code) << "no library call for login -1";
    EXPECT_EQ(-1, Sdk()->GetDeviceType(Login("IN-2"))) << "a station that keeps no identity";
    EXPECT_EQ(1, Keel::Error::GetLastError().source);
    EXPECT_EQ(static_cast<int>(QUIL_ERR_NOT_SUPPORTED), Keel::Error::GetLastError().code);
}

TEST_F(IntercomCallsTest, CommandsDoorsLiveVideoAndTalk)
{
    const int handle = QUIL_StartListenVideoIntercom(Login("DOOR-1"));
    ASSERT_NE(-1, handle);
    EXPECT_TRUE(Sdk()->SendVideoCallCommand(handle, QStringLiteral("1-2-3"), 2));
    EXPECT_FALSE(Sdk()->SendVideoCallCommand(static_cast<unsigned>(-1), QString(), 2));
    auto state = IntercomStateOf("DOOR-1");
    ASSERT_EQ(1u, state.commands.size());
    EXPECT_EQ("88000000"
              "02000000"
              "0000000000000000"
              "0000",
              Hex(std::string(state.commands[0].begin(), state.commands[0].end()), 0, 18))
        << "a call number of three parts leaves the numbers 0";

    EXPECT_TRUE(Sdk()->SendUnlockCommand(Login("DOOR-1"), 1, 1));
    EXPECT_TRUE(Sdk()->SendUnlockCommand(Login("DOOR-1"), 1, 0));
    state = IntercomStateOf("DOOR-1");
    EXPECT_EQ(1, state.unlocks);
    EXPECT_EQ(0, state.lockState);
    EXPECT_FALSE(Sdk()->SendUnlockCommand(static_cast<unsigned>(-1), 1, 1));

    QWidget window;
    EXPECT_EQ(-1, Sdk()->StartRealPlay(Login("DOOR-1"), nullptr));
    const int play = Sdk()->StartRealPlay(Login("DOOR-1"), &window);
    ASSERT_NE(-1, play);
    EXPECT_EQ(1, IntercomStateOf("DOOR-1").openRealPlays);
    EXPECT_TRUE(Sdk()->StopRealPlay(play));
    EXPECT_FALSE(Sdk()->StopRealPlay(play));
    EXPECT_EQ(0, IntercomStateOf("DOOR-1").openRealPlays);

    unsigned long error = 0;
    const int talk = Sdk()->StartVoiceTalk(Login("DOOR-1"), error);
    ASSERT_NE(-1, talk);
    EXPECT_TRUE(Sdk()->StopVoiceTalk(talk));
    Quillon::Testing::IntercomStation busy;
    busy.voiceRefusal = QUIL_ERR_VOICE_BUSY;
    Quillon::Testing::SetIntercomStation("DOOR-1", busy);
    EXPECT_EQ(-1, Sdk()->StartVoiceTalk(Login("DOOR-1"), error));
    EXPECT_EQ(static_cast<unsigned long>(QUIL_ERR_VOICE_BUSY), error);
    EXPECT_EQ(static_cast<int>(QUIL_ERR_VOICE_BUSY), Keel::Error::GetLastError().code);
    EXPECT_TRUE(QUIL_StopListenVideoIntercom(handle));
}

TEST_F(IntercomCallsTest, ANoticeFansOutToStationsOncePerStation)
{
    Household("P-101", 1, "ROOM-101", "DOOR-1");
    Household("P-102", 1, "ROOM-102", "DOOR-1");
    Household("P-201", 2, "IN-1", "");
    Household("P-202", 2, "IN-2", "");
    Household("P-301", 2, "IN-OFF", "");
    Household("P-401", 0, "", "");
    BindAll();
    const std::string small = WriteFile("a.jpg", 1000);
    const std::string limit = WriteFile("b.jpg", 524288);
    const std::string over = WriteFile("c.jpg", 524289);
    const std::string video = WriteFile("v.mp4", 4000);
    QMap<int, QString> pictures{{0, QString::fromStdString(small)},
                                {1, QString::fromStdString(m_home.PathUtf8() + "missing.jpg")},
                                {2, QString::fromStdString(over)},
                                {3, QString::fromStdString(limit)}};
    for (int i = 4; i < 10; ++i)
        pictures[i] = QString::fromStdString(small);
    const QMap<int, QString> videos{{0, QString::fromStdString(video)}};
    const std::vector<std::string> receivers{"P-101", "P-102", "P-201", "P-202", "P-301", "P-401", "P-GONE"};

    // A subject of 30 three-byte characters is cut on a character boundary.
    QString subject;
    for (int i = 0; i < 30; ++i)
        subject += QChar(0x6C34);
    std::vector<std::string> ok, failed;
    std::string guid;
    QString receiverText, pictureText, videoText;
    int64_t sendTime = 0;
    EXPECT_TRUE(Sdk()->SendNoticeData(subject, QStringLiteral("text"), 4, pictures, videos, receivers, ok, failed, guid,
                                      receiverText, pictureText, videoText, sendTime))
        << "every send made succeeded; the receivers not reached are in failed";
    EXPECT_EQ((std::vector<std::string>{"P-101", "P-102", "P-201", "P-202"}), ok);
    EXPECT_EQ((std::vector<std::string>{"P-301", "P-401", "P-GONE"}), failed)
        << "unknown receivers and other kinds are failed, not forgotten";
    EXPECT_EQ(QStringLiteral("P-101;P-102;P-201;P-202;P-301;P-401;P-GONE;"), receiverText);
    const QString s = QString::fromStdString(small);
    EXPECT_EQ(s + ";" + QString::fromStdString(limit) + ";" + s + ";" + s + ";" + s + ";" + s + ";", pictureText)
        << "no missing or over-size picture, and no seventh";
    EXPECT_EQ(QString::fromStdString(video) + ";", videoText);

    const auto door = IntercomStateOf("DOOR-1");
    ASSERT_EQ(1u, door.notices.size()) << "two rooms behind one door station: one send";
    EXPECT_TRUE(door.notices[0].pictures.empty());
    EXPECT_EQ(guid.substr(0, 24), door.notices[0].number);
    EXPECT_EQ(63u, door.notices[0].subject.size()) << "21 whole characters of 3 bytes";
    const auto in1 = IntercomStateOf("IN-1");
    ASSERT_EQ(1u, in1.notices.size());
    ASSERT_EQ(6u, in1.notices[0].pictures.size());
    EXPECT_EQ(524288u, in1.notices[0].pictures[1].size());
    EXPECT_EQ((std::vector<uint32_t>{4000}), in1.videoLengths) << "a station that takes videos gets it";
    EXPECT_EQ(1u, IntercomStateOf("IN-2").notices.size());
    EXPECT_TRUE(IntercomStateOf("IN-2").videoLengths.empty());
    EXPECT_EQ(0, Quillon::Testing::OpenUploads());

    // An empty subject sends nothing.
    EXPECT_FALSE(Sdk()->SendNoticeData(QString(), QString(), 4, {}, {}, receivers, ok, failed, guid, receiverText,
                                       pictureText, videoText, sendTime));
    EXPECT_TRUE(ok.empty());
    EXPECT_TRUE(failed.empty());
}

TEST_F(IntercomCallsTest, VideoUploadsEndAsTheStationReports)
{
    Household("P-201", 2, "IN-1", "");
    Household("P-101", 1, "ROOM-101", "DOOR-1");
    Household("P-102", 1, "ROOM-102", "DOOR-1");
    BindAll();
    const std::string video = WriteFile("v.mp4", 4000);
    const QMap<int, QString> videos{{0, QString::fromStdString(video)}};
    struct Row {
        const char* name;
        std::vector<int> states;
        bool refused;
        bool ok;
    };
    const Row rows[] = {
        {"done at once", {1}, false, true},
        {"running, running, done", {2, 2, 1}, false, true},
        {"failed", {3}, false, false},
        {"stuck at running: given up", {2}, false, false},
        {"refused at the start", {}, true, false},
    };
    Sdk()->SetUploadWaitLimitMs(300);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Quillon::Testing::IntercomStation station;
        station.uploadStates = row.states;
        station.refuseVideoUpload = row.refused;
        Quillon::Testing::SetIntercomStation("IN-1", station);
        std::vector<std::string> ok, failed;
        std::string guid;
        QString receiverText, pictureText, videoText;
        int64_t sendTime = 0;
        EXPECT_EQ(row.ok, Sdk()->SendNoticeData(QStringLiteral("S"), QString(), 1, {}, videos, {"P-201"}, ok, failed,
                                                guid, receiverText, pictureText, videoText, sendTime));
        EXPECT_EQ(row.ok ? 1u : 0u, ok.size());
        EXPECT_EQ(row.ok ? 0u : 1u, failed.size());
        EXPECT_EQ(0, Quillon::Testing::OpenUploads()) << "every upload is closed";
    }
    Sdk()->SetUploadWaitLimitMs(10 * 60 * 1000);

    // A door station that refuses fails both of its rooms with one send.
    Quillon::Testing::IntercomStation refusing;
    refusing.refuseNotices = true;
    Quillon::Testing::SetIntercomStation("DOOR-1", refusing);
    std::vector<std::string> ok, failed;
    std::string guid;
    QString receiverText, pictureText, videoText;
    int64_t sendTime = 0;
    EXPECT_FALSE(Sdk()->SendNoticeData(QStringLiteral("S"), QString(), 1, {}, {}, {"P-101", "P-102"}, ok, failed, guid,
                                       receiverText, pictureText, videoText, sendTime));
    EXPECT_EQ((std::vector<std::string>{"P-101", "P-102"}), failed);
}

} // namespace
} // namespace DoorwardTest
