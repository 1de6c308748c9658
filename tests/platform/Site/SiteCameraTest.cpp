/*
 * Checks how cameras written in a site text become camera layouts, and how a loaded site keeps a
 * recording for them that runs up to its present time. The first test only parses text and leaves
 * the site alone. The other two load the default site and read the result through the CSite and
 * CRecorder singletons, so they clear the recorder before the load and reset both at the end, or
 * one test's cameras would reach the next.
 */
#include "Site/Recorder.h"
#include "Site/Site.h"
#include "Site/SiteFile.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

// The cameras text is spliced in as it stands, so a row can pass something other than a list.
// Links can only resolve to device ac1, door 1, reader 1.
QByteArray SiteWith(const char* cameras)
{
    return QByteArray(R"({ "name": "s", "devices": [
        { "guid": "ac1", "name": "AC", "kind": "AccessController",
          "doors": [ { "index": 1, "name": "Door 1", "readers": [ { "index": 1, "name": "In" } ] } ] } ],
      "cameras": )") +
           cameras + "}";
}

// Uses EXPECT because googletest's ASSERT macros cannot be used in a function that returns a
// value. A failed read therefore still returns a layout, and the callers assert on its camera
// count before they index it.
Site::SiteLayout DefaultSite()
{
    QFile file(QStringLiteral(DOORWARD_SITE_FILE));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Site::SiteLayout site;
    QString error;
    EXPECT_TRUE(Site::ParseSiteText(file.readAll(), "default", site, error)) << error.toStdString();
    return site;
}

} // namespace

TEST(SiteCameraTest, CamerasAreReadWithTheirLinksAndBadEntriesRefused)
{
    struct Row {
        const char* name;
        const char* cameras;
        bool ok;
        const char* error = "";
    };
    const std::vector<Row> rows = {
        {"linked", R"([ { "id": 3, "name": "Cam", "device": "ac1", "door": 1, "reader": 1, "hours": 2 } ])", true},
        {"no id", R"([ { "name": "Cam" } ])", false, "has no id of its own"},
        {"same id twice", R"([ { "id": 1 }, { "id": 1 } ])", false, "has no id of its own"},
        {"door not on the site", R"([ { "id": 1, "device": "ac1", "door": 2 } ])", false, "is not on the site"},
        {"unknown device", R"([ { "id": 1, "device": "nope", "door": 1 } ])", false, "is not on the site"},
        {"hours from 1", R"([ { "id": 1, "hours": 0 } ])", false,
         "site camera 1: \"hours\" is not a whole number from 1"},
        {"not a list", R"({ "id": 1 })", false, "is not a list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::SiteLayout site;
        QString error;
        EXPECT_EQ(Site::ParseSiteText(SiteWith(row.cameras), "t", site, error), row.ok) << error.toStdString();
        EXPECT_TRUE(error.contains(row.error)) << error.toStdString();
        if (row.ok) {
            ASSERT_EQ(site.cameras.size(), 1u);
            const Site::CameraLayout& c = site.cameras[0];
            EXPECT_EQ(c.id, 3u);
            // The text has no such key: the id is derived, 3 giving camera-3, and the other tests
            // look recordings up by it.
            EXPECT_EQ(c.recorderId, "camera-3");
            EXPECT_EQ(c.linkDevice, "ac1");
            EXPECT_EQ(c.linkDoor, 1);
            EXPECT_EQ(c.linkReader, 1);
            EXPECT_EQ(c.hours, 2);
        }
    }
}

TEST(SiteCameraTest, TheDefaultSitesCamerasHaveRecordedUpToNowWithOneGap)
{
    const Site::SiteLayout site = DefaultSite();
    ASSERT_GE(site.cameras.size(), 3u);
    Site::CRecorder::Instance().Clear();
    // Read before the load, so the checks below allow 5 seconds for the time that passes in
    // between.
    const int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    Site::CSite::Instance().Load(site);
    for (const Site::CameraLayout& c : site.cameras) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.linkDevice.empty()) << "every camera watches a door";
        Site::RecorderCamera rc;
        ASSERT_TRUE(Site::CRecorder::Instance().Find(c.recorderId, rc));
        ASSERT_GE(rc.files.size(), 2u);
        EXPECT_NEAR(static_cast<double>(rc.files.back().i64EndSec), static_cast<double>(now), 5.0);
        // The recording reaches back the camera's own hours: with 2 it begins 7200 seconds before
        // now.
        EXPECT_NEAR(static_cast<double>(rc.files.front().i64BegSec), static_cast<double>(now - c.hours * 3600), 5.0);
        int gaps = 0;
        // Files that touch are no gap: 100-200 followed by 200-300 counts 0, followed by 260-360
        // it counts 1.
        for (size_t i = 1; i < rc.files.size(); ++i)
            gaps += rc.files[i].i64BegSec > rc.files[i - 1].i64EndSec ? 1 : 0;
        EXPECT_EQ(gaps, 1);
    }
    Site::CSite::Instance().Reset();
    Site::CRecorder::Instance().Clear();
}

TEST(SiteCameraTest, TheSitesCamerasRecordOnWhileTheSiteRuns)
{
    const Site::SiteLayout site = DefaultSite();
    ASSERT_FALSE(site.cameras.empty());
    Site::CRecorder::Instance().Clear();
    Site::CManualClock clock;
    clock.Set(5000);
    // Set before the load, so that the recording ends at this clock's time and the rows below can
    // move it by exact steps.
    Site::CSite::Instance().SetClock(&clock);
    Site::CSite::Instance().Load(site);
    const std::string id = site.cameras.front().recorderId;
    Site::RecorderCamera loaded;
    ASSERT_TRUE(Site::CRecorder::Instance().Find(id, loaded));
    const int64_t start = loaded.files.back().i64EndSec;
    EXPECT_EQ(start, Site::CSite::Instance().WallNowMs() / 1000);

    const int64_t fileSec = loaded.i64FileSec;
    // What the file being written at the load still takes before the next one begins.
    const int64_t room = fileSec - (loaded.files.back().i64EndSec - loaded.files.back().i64BegSec);
    struct Row {
        const char* name;
        int64_t afterSec; // site time since the load
    };
    // The second and third rows stand on either side of a file boundary: at room the file is
    // exactly full and no other exists yet, one second later a new file holds that second.
    const Row rows[] = {
        {"a second on: the last file grows", 1},
        {"the file being written fills", room},
        {"the next file begins", room + 1},
        {"an hour on", 3600},
        {"a day on", 86400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        clock.Set(5000 + row.afterSec * 1000);
        const int64_t now = start + row.afterSec;
        Site::RecorderCamera rc;
        ASSERT_TRUE(Site::CRecorder::Instance().Find(id, rc));
        EXPECT_EQ(rc.files.back().i64EndSec, now) << "recorded up to the present";
        // Seconds that no longer fit the file open at the load, divided by the file length and
        // rounded up. With files of 300 seconds, 0 beyond adds no file, 1 and 300 add one, 301
        // adds two.
        const int64_t beyond = std::max<int64_t>(0, row.afterSec - room);
        EXPECT_EQ(rc.files.size(), loaded.files.size() + static_cast<size_t>((beyond + fileSec - 1) / fileSec));
        // Starts at the file that was open at the load, because the earlier ones include the gap.
        for (size_t i = loaded.files.size() - 1; i < rc.files.size(); ++i) {
            EXPECT_LE(rc.files[i].i64EndSec - rc.files[i].i64BegSec, fileSec);
            EXPECT_EQ(rc.files[i].u64Size,
                      Site::CRecorder::SizeOf(rc.files[i].i64EndSec - rc.files[i].i64BegSec, rc.uBitRateKbps));
            if (i > 0) {
                EXPECT_EQ(rc.files[i].i64BegSec, rc.files[i - 1].i64EndSec) << "no gap while it records";
            }
        }
        // A search of the last minute finds the file written now.
        const auto found = Site::CRecorder::Instance().Search(id, now - 60, now);
        // The last minute can touch two files just after a new one begins, so the newest result is
        // the one compared.
        ASSERT_FALSE(found.empty());
        EXPECT_EQ(found.back().i64EndSec, now);
        EXPECT_EQ(found.back().strName, rc.files.back().strName);
    }
    // A camera put by hand keeps its files.
    Site::RecorderCamera fixed;
    fixed.strId = "fixed";
    fixed.files = {{100, 200, "a.mp4", 1, 0}};
    Site::CRecorder::Instance().Put(fixed);
    clock.Set(clock.NowMs() + 600000);
    // Find overwrites the local copy, so the 200 below comes from the recorder, 600 seconds of
    // site time later.
    ASSERT_TRUE(Site::CRecorder::Instance().Find("fixed", fixed));
    EXPECT_EQ(fixed.files.back().i64EndSec, 200);
    // The clock is a local of this test, so the site must let go of it before the test returns.
    Site::CSite::Instance().SetClock(nullptr);
    Site::CSite::Instance().Reset();
    Site::CRecorder::Instance().Clear();
}
