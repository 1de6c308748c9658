/*
 * Searches a scripted recorder for a camera's files and checks the reports, the errors, the files
 * found and their sizes. A search is accepted or refused at once, and an accepted one reports to
 * its observer through the search thread. The tests therefore wait for that thread to go idle
 * before they read results. The recorder is shared by the whole process, so the fixture clears it
 * before and after each test. A separate test checks the SHA-256 helper against a known digest.
 */
#include "Rewinder/LibraryThreads.h"
#include "Rewinder/SearchFileCamera.h"

#include "Keel/Error.h"
#include "Site/Dispatcher.h"
#include "Site/Recorder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

class CFakeCamera : public orvane::ICamera {
public:
    explicit CFakeCamera(const std::string& id)
    {
        m_struct.strCameraId = id;
        m_struct.strName = "Cam " + id;
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }

private:
    orvane::CameraStruct m_struct;
};

// Keeps the whole sequence of kinds, but module, code and camera only from the latest report, so
// the error fields describe whatever came last.
class CCollector : public Rewinder::CSearchObserver {
public:
    void OnNotify(const Param& p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kinds.push_back(p.iKind);
        lastModule = p.iErrorModule;
        lastCode = p.iErrorCode;
        lastCamera = p.camera.strCameraId;
    }
    // Guards the writes in OnNotify. The tests read the fields without it, which works because
    // they wait for the search thread to go idle first.
    std::mutex m_mutex;
    std::vector<int> kinds;
    int lastModule = 0;
    int lastCode = 0;
    std::string lastCamera;
};

struct SearchRow {
    const char* name;
    Site::RecorderFaults faults;
    bool accepted;
    std::vector<int> kinds;
    int errorCode = 0; // Keel's last error for a refusal, or the report's code
    bool session = false;
};

// A refusal at once gives no reports and sets the last error. A later failure is accepted, then
// reports 0 and 2. The last fault value is itself a report kind: 12 appears between 0 and 3 and
// comes with a session.
const SearchRow kRows[] = {
    {"found", {}, true, {0, 3}},
    {"refusedAtOnce", {true, false, false, false, 0}, false, {}, Rewinder::kErrSearchRefused},
    {"failedLater", {false, true, false, false, 0}, true, {0, 2}, Rewinder::kErrSearchFailed},
    {"cloudNotice", {false, false, false, false, 12}, true, {0, 12, 3}, 0, true},
};

const int64_t kFrom = 1798761600; // the camera records for two hours from here
const int64_t kTo = kFrom + 7200;

} // namespace

class SearchFileCameraTest : public ::testing::Test {
protected:
    void SetUp() override { Site::CRecorder::Instance().Clear(); }
    void TearDown() override { Site::CRecorder::Instance().Clear(); }
};

TEST_F(SearchFileCameraTest, ReportsFollowTheRecordersScript)
{
    for (const SearchRow& row : kRows) {
        SCOPED_TRACE(row.name);
        Site::RecorderCamera rc = Site::CRecorder::Recording("c1", "Gate", kFrom, kTo);
        rc.faults = row.faults;
        Site::CRecorder::Instance().Put(rc);
        CFakeCamera camera("c1");
        CCollector collector;
        Rewinder::CSearchFileCamera search;
        search.RegisterObserver(&collector);
        // Reset for each row, so the code checked for a refusal cannot be left over from the row
        // before.
        Keel::Error::SetLastError(0, 0);
        Rewinder::SearchCameraRecordFilesParam param;
        param.pCamera = &camera;
        param.i64Begin = kFrom + 3000;
        param.i64End = kFrom + 4200;
        EXPECT_EQ(search.SearchRecordFiles(param), row.accepted);
        // The wait has to come before the unregister, or reports still on their way would miss the
        // collector and the list would be too short.
        ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
        search.SyncUnregisterObserver(&collector);
        EXPECT_EQ(collector.kinds, row.kinds);
        if (!row.accepted) {
            EXPECT_EQ(Keel::Error::GetLastError().source, Rewinder::kErrorSource);
            EXPECT_EQ(Keel::Error::GetLastError().code, row.errorCode);
        } else if (row.errorCode) {
            // A failure after acceptance reaches the caller through the report's module and code,
            // not through the return value.
            EXPECT_EQ(collector.lastModule, Rewinder::kErrorSource);
            EXPECT_EQ(collector.lastCode, row.errorCode);
        }
        std::string session;
        search.GetNimboSession(session);
        EXPECT_EQ(!session.empty(), row.session);
        // Freeing the session twice lets it go once.
        search.FreeSession();
        search.FreeSession();
        EXPECT_EQ(search.FreedSessions(), row.session ? 1 : 0);
    }
}

TEST_F(SearchFileCameraTest, FilesCoverTheSpanAroundTheGapWithSizesFromTheBitRate)
{
    // Records with a 60-second gap an hour in. The span asked for, 3000 to 4300, gives three
    // files: 3000 to 3600, then one from 3660 to 4260, then the rest.
    Site::RecorderCamera rc = Site::CRecorder::Recording("c1", "Gate", kFrom, kTo, 600, 60);
    Site::CRecorder::Instance().Put(rc);
    CFakeCamera camera("c1");
    CCollector collector;
    // Declared after the collector and so destroyed before it, which is why this test can leave
    // the observer registered.
    Rewinder::CSearchFileCamera search;
    search.RegisterObserver(&collector);
    Rewinder::SearchCameraRecordFilesParam param;
    param.pCamera = &camera;
    param.i64Begin = kFrom + 3000; // the gap is [kFrom + 3600, kFrom + 3660)
    param.i64End = kFrom + 4300;
    ASSERT_TRUE(search.SearchRecordFiles(param));
    ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
    std::vector<Rewinder::CPlaybackFile*> files;
    ASSERT_TRUE(search.GetFiles(files));
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[0]->GetFileBegTime(), kFrom + 3000);
    EXPECT_EQ(files[0]->GetFileEndTime(), kFrom + 3600);
    EXPECT_EQ(files[1]->GetFileBegTime(), kFrom + 3660) << "the gap holds no file";
    // 600 seconds at 2048 kbit/s, divided by 8 for bytes, make 153,600,000.
    EXPECT_EQ(files[0]->GetFileSize(), 600ull * 2048 * 1000 / 8);
    // Sizes count only the part of each file inside the span.
    EXPECT_EQ(search.CalculateTotalSizeByTime(kFrom + 3500, kFrom + 3700),
              Site::CRecorder::SizeOf(100 + 40, rc.uBitRateKbps));
    // The pointers in files come from the search object, so they are not used after this call.
    search.ClearFiles();
    EXPECT_EQ(search.CalculateTotalSizeByTime(kFrom, kTo), 0u);
}

TEST_F(SearchFileCameraTest, UnknownCameraAndUnregisteredObserverHearNothing)
{
    CFakeCamera ghost("nobody");
    Rewinder::CSearchFileCamera search;
    Rewinder::SearchCameraRecordFilesParam param;
    // The recorder holds no entry for this id, so the search is refused before any time span
    // matters.
    param.pCamera = &ghost;
    EXPECT_FALSE(search.SearchRecordFiles(param));
    EXPECT_EQ(Keel::Error::GetLastError().code, Rewinder::kErrUnknownCamera);

    Site::CRecorder::Instance().Put(Site::CRecorder::Recording("c1", "Gate", kFrom, kTo));
    CFakeCamera camera("c1");
    CCollector collector;
    search.RegisterObserver(&collector);
    search.SyncUnregisterObserver(&collector);
    param.pCamera = &camera;
    // The search is still accepted and runs to its end without an observer; only the reports have
    // nowhere to go.
    ASSERT_TRUE(search.SearchRecordFiles(param));
    ASSERT_TRUE(Rewinder::SearchThread().WaitIdle(10000));
    EXPECT_TRUE(collector.kinds.empty());
}

TEST(ShaEncryptTest, DigestIsHexSha256)
{
    // 64 hex digits and the terminating null.
    char out[65];
    ASSERT_NE(Rewinder::SHAEncrypt(out, "abc", 1), 0);
    EXPECT_STREQ(out, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
