/*
 * Exercises the base playback controller with a file list supplied by the test instead of a
 * search, and watches its effects: menu states, play events, notices, operation logs and saved
 * files. Ready has to run before a start, since it hands over the window, the menu, the camera and
 * the files. Commands tell at once whether they were accepted, while states that depend on a later
 * report settle during Pump. Some tests skip the recorder and hand a report straight to
 * OnPlaybackEvent.
 */
#include "PlayWindowFixture.h"

#include "playwindow/CameraPlaybackDelegate.h"
#include "playwindow/PlaybackMenuManager.h"

#include "Rewinder/ClipWriter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>

using namespace TesselPlayWindow;

namespace {

// The codes whose states the table checks, in the order of the state strings.
const int kCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 24};

// Asks for the codes 1 to 28, so that what is visible later depends on the controller and not on a
// missing entry.
QList<PlaybackMenuType> FullMenu()
{
    QList<PlaybackMenuType> list;
    for (int code = 1; code <= 28; ++code)
        list << static_cast<PlaybackMenuType>(code);
    return list;
}

// Gives one character for each entry of kCodes, in that order. "110000000" means that codes 1 and
// 2 are on and the rest are off; the ninth character stands for code 24, not 9.
std::string States(const CPlaybackMenuManager& menu, bool enabled)
{
    std::string out;
    for (int code : kCodes)
        out += (enabled ? menu.IsActionEnabled(code) : menu.IsActionVisible(code)) ? '1' : '0';
    return out;
}

// Notes the type of each event and does nothing else with it, so a test sees exactly what the
// controller forwards.
class CRecordingDelegate : public CAbstractCameraPlaybackDelegate {
public:
    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;
    void HandlePlaybackEvent(const CPlaybackRemoteEvent& e) override { types.push_back(e.GetType()); }
    std::vector<int> types;
};

} // namespace

class PlaybackControllerTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        CPlayWindowTest::SetUp();
        m_menu = new CPlaybackMenuManager(&m_top);
        m_menu->InitMenu(FullMenu());
    }
    // A ready controller (camera set, files given).
    void Ready(CBaseCameraPlaybackController& c)
    {
        c.SetPlayWindow(m_video);
        c.SetMenu(m_menu);
        // Reads the abilities from the camera as it is now, so a test sets fields such as the
        // category before calling Ready.
        c.ReadPlaybackAbility(m_camera.GetCameraStruct());
        // Both files are locals of this helper, so the pointers passed to SetParams are valid only
        // until it returns.
        Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 1000, 0);
        Rewinder::CPlaybackFile b(kFrom + 90, kFrom + 150, "b.mp4", 1000, 0);
        ASSERT_TRUE(c.SetParams(&m_camera, {&a, &b}, false));
    }
    // Sound-enabled play events (type 23) and their values.
    static std::vector<bool> SoundEvents(QSignalSpy& spy)
    {
        std::vector<bool> out;
        // Keeps the order and any repeated values, so a test can see how often the state was
        // published and not only its last value.
        for (const QList<QVariant>& args : spy) {
            const auto e = args.at(0).value<CPlaybackRemoteEvent>();
            if (e.GetType() == 23)
                out.push_back(e.GetSoundEnabled());
        }
        return out;
    }

    CPlaybackMenuManager* m_menu = nullptr;
};

TEST_F(PlaybackControllerTest, ScriptedSequencesSetTheMenuStates)
{
    struct Row {
        const char* name;
        // The fixture is passed in because the lambdas capture nothing and still need Pump.
        std::function<void(CBaseCameraPlaybackController&, PlaybackControllerTest&)> act;
        std::string enabled; // codes 1..8 then 24
        std::string visible;
        int category = 0;
    };
    using C = CBaseCameraPlaybackController;
    using T = PlaybackControllerTest;
    const std::vector<Row> rows = {
        {"ready", [](C&, T&) {}, "110000000", "110111011"},
        {"forward",
         [](C& c, T& t) {
             // Compared with the idle row, code 3 takes the place of code 2, and codes 4, 5, 6, 8
             // and 24 become enabled.
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
         },
         "101111011", "101111011"},
        {"speed 4",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // Four steps reach speed 4, where code 5 is disabled but stays visible.
             for (int i = 0; i < 4; ++i)
                 c.Fast();
             t.Pump(c);
             EXPECT_EQ(c.GetPlaybackSpeed(), 4);
         },
         "101101011", "101111011"},
        {"speed -4",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // The opposite end: at -4 it is code 6 that is disabled, and code 5 is available
             // again.
             for (int i = 0; i < 4; ++i)
                 c.Slow();
             t.Pump(c);
             EXPECT_EQ(c.GetPlaybackSpeed(), -4);
         },
         "101110011", "101111011"},
        {"reverse",
         [](C& c, T& t) {
             // Going backwards, codes 2 and 7 replace 1 and 8. The sound action, 24, stays visible
             // but is disabled.
             c.StartReversePlayback(kFrom + 40, false);
             t.Pump(c);
         },
         "011111100", "011111101"},
        {"paused",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // Pausing brings back the visible set of the idle state, but codes 4 and 24 remain
             // enabled, which they are not when idle.
             EXPECT_TRUE(c.Pause(true));
             t.Pump(c);
         },
         "110100001", "110111011"},
        {"single frame refuses pause",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // The stepped state differs from the paused one in code 8, which stays enabled. A
             // pause is refused from here, and the refusal must leave the menu as it is.
             EXPECT_TRUE(c.Frame());
             t.Pump(c);
             EXPECT_FALSE(c.Pause(true));
         },
         "110100011", "110111011"},
        {"stopped",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // After a stop both strings equal those of the ready row.
             c.StopPlayback();
             t.Pump(c);
         },
         "110000000", "110111011"},
        {"category 100 never offers the speeds",
         [](C& c, T& t) {
             c.StartSequencePlayback(kFrom + 5);
             t.Pump(c);
             // The call must not bring codes 5 and 6 back; for this category they are hidden,
             // along with 1, 2 and 7.
             c.Fast();
             t.Pump(c);
         },
         "001100011", "001100011", 100}, // Qt reports a hidden action disabled
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Set before Ready reads the camera, and set for each row, so a category from one row does
        // not reach the next.
        m_camera.m_struct.iDeviceCategory = row.category;
        // The controller is new for each row while the menu is shared, so Ready has to overwrite
        // the states left by the row before.
        CBaseCameraPlaybackController c(&m_top);
        Ready(c);
        row.act(c, *this);
        EXPECT_EQ(States(*m_menu, true), row.enabled);
        EXPECT_EQ(States(*m_menu, false), row.visible);
        // Stops playback while the controller still exists; it goes out of scope at the end of the
        // round.
        c.StopPlayback();
        Pump(c);
    }
}

TEST_F(PlaybackControllerTest, SoundEnabledEventOncePerChangeAndSoundRestoredAcrossDirections)
{
    CBaseCameraPlaybackController c(&m_top);
    // Connected before Ready, because the first expected value, the false of the idle state, is
    // published there.
    QSignalSpy events(&c, &CBaseCameraPlaybackController::SignalPlaybackEvent);
    Ready(c);
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 5));
    Pump(c);
    ASSERT_TRUE(c.OpenSound());
    ASSERT_TRUE(c.SetVolume(30));
    Pump(c);
    // The text names what a click would do next, so it reads "Close Sound" while the sound is
    // open.
    EXPECT_EQ(m_menu->FindAction(24)->text(), "Close Sound");
    // Changes direction without a stop in between, so the controller itself has to carry the sound
    // and its volume over to the new playback.
    ASSERT_TRUE(c.StartReversePlayback(kFrom + 40, false));
    Pump(c);
    EXPECT_TRUE(c.IsOpenSound()) << "reopened when the reverse playback started";
    EXPECT_EQ(c.GetVolume(), 30);
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 10));
    Pump(c);
    EXPECT_TRUE(c.IsOpenSound()) << "and again going forward";
    EXPECT_EQ(c.GetVolume(), 30);
    // Idle: disabled. Each forward start enables it at once and again after its opening
    // report, which disables it without an event; reverse disables it once (its opening
    // changes nothing). Publications that keep the value emit nothing.
    EXPECT_EQ(SoundEvents(events), (std::vector<bool>{false, true, true, false, true, true}));
    c.StopPlayback();
    Pump(c);
}

TEST_F(PlaybackControllerTest, OneReverseAcrossControllersAndLogsOfStartAndStop)
{
    CBaseCameraPlaybackController first(&m_top);
    CBaseCameraPlaybackController second(&m_top);
    Ready(first);
    // Set up by hand and without a menu, so that only the first controller works on m_menu.
    second.SetPlayWindow(m_video);
    second.ReadPlaybackAbility(m_camera.GetCameraStruct());
    Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 1000, 0);
    ASSERT_TRUE(second.SetParams(&m_camera, {&a}, false));
    ASSERT_TRUE(first.StartReversePlayback(kFrom + 40, false));
    Pump(first);
    // The second controller is not playing anything itself, so the refusal comes from a limit that
    // both controllers share.
    EXPECT_FALSE(second.StartReversePlayback(kFrom + 40, false));
    EXPECT_TRUE(NoticeTexts().contains("No more reverse play allowed."));
    first.StopPlayback();
    Pump(first);
    EXPECT_TRUE(second.StartReversePlayback(kFrom + 40, false)) << "allowed again once the first stopped";
    Pump(second);
    second.StopPlayback();
    Pump(second);
    std::vector<int> types;
    for (const auto& log : Host()->OperationLogs())
        types.push_back(log.iType);
    // 802 stands for a reverse start and 803 for its stop, one pair for each controller. Three
    // starts were tried, but the refused one leaves no log.
    EXPECT_EQ(types, (std::vector<int>{802, 803, 802, 803}));
}

TEST_F(PlaybackControllerTest, EveryEventReachesTheDelegateAndTheEndIsAnnounced)
{
    CBaseCameraPlaybackController c(&m_top);
    Ready(c);
    // Given the controller as its parent. The pointer is read only before the next
    // SetPlaybackDelegate call replaces it.
    auto* delegate = new CRecordingDelegate(&c);
    c.SetPlaybackDelegate(delegate);
    // Type 0 is what unknown report kinds become, and even that must be passed on.
    c.OnPlaybackEvent(CPlaybackRemoteEvent(0));
    EXPECT_EQ(delegate->types, (std::vector<int>{0}));

    // The recording delegate posts no notices, so the regular one takes over before the end of
    // playback is checked.
    c.SetPlaybackDelegate(new CCameraPlaybackDelegate(&c));
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 140));
    Pump(c);
    // From +140, eleven seconds run past the end of the last file at +150.
    Pump(c, 11000);
    EXPECT_FALSE(c.IsPlaybacking());
    EXPECT_TRUE(NoticeTexts().contains("Gate camera Playback complete."));
}

TEST_F(PlaybackControllerTest, RefusalsWithoutCameraOrTime)
{
    CBaseCameraPlaybackController c(&m_top);
    // Taken as a baseline, so the checks depend only on questions asked from here on.
    const int asked = Host()->CameraRightQuestions();
    EXPECT_FALSE(c.Snapshot()) << "a controller without camera is refused every right";
    EXPECT_FALSE(c.StartClips());
    EXPECT_EQ(Host()->CameraRightQuestions(), asked) << "without asking the host";
    Ready(c);
    EXPECT_FALSE(c.PlayByTime(-1));
    EXPECT_EQ(Host()->CameraRightQuestions(), asked) << "-1 ends before the right and the library";
    EXPECT_TRUE(NoticeMgr()->Notices().empty());
    // The 7 is the number of a right and not the camera's id, which happens to be the same. Camera
    // and files are ready by now, so the missing right alone refuses the start.
    Host()->SetCameraOperRight(7, false);
    EXPECT_FALSE(c.StartSequencePlayback(kFrom));
    EXPECT_FALSE(c.IsPlaybacking());
}

TEST_F(PlaybackControllerTest, RecordingSavedWritesTwoVideoLogsAndStartsTheNextEntry)
{
    CBaseCameraPlaybackController c(&m_top);
    Ready(c);
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 5));
    Pump(c);
    Rewinder::CPlaybackObserver::Param p;
    // The reports are made by hand and no clip is being written, so the path used below need not
    // exist. Kind 17 becomes event type 15.
    p.iKind = 17;
    c.OnPlaybackEvent(CPlaybackRemoteEvent(p));
    EXPECT_EQ(m_menu->FindAction(22)->text(), "Stop Recording");
    // The same report is reused as a saved clip, kind 19, which becomes event type 17 and now
    // carries the file.
    p.iKind = 19;
    p.file.strFilePath = "/x/Gate_camera.mp4";
    p.file.strFileName = "Gate_camera.mp4";
    p.file.i64StartTime = kFrom + 5;
    p.file.i64EndTime = kFrom + 9;
    c.OnPlaybackEvent(CPlaybackRemoteEvent(p));
    std::vector<int> types;
    // Only the two clip logs are picked, since other actions of the controller may write logs as
    // well.
    for (const auto& log : Host()->OperationLogs())
        if (log.iType == 807 || log.iType == 808) {
            types.push_back(log.iType);
            EXPECT_EQ(log.strName, "Gate_camera.mp4");
            EXPECT_EQ(log.i64Begin, kFrom + 5);
            EXPECT_EQ(log.i64End, kFrom + 9);
        }
    // A single saved report writes both logs, in this order and with the same name and times.
    EXPECT_EQ(types, (std::vector<int>{807, 808}));
    EXPECT_TRUE(NoticeTexts().contains("/x/Gate_camera.mp4"));
    c.StopPlayback();
    Pump(c);
}

TEST_F(PlaybackControllerTest, SnapshotsAndClipsAskTheRightThenTheDiskThenTakeTheFrameShown)
{
    CBaseCameraPlaybackController c(&m_top);
    Ready(c);
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 5));
    Pump(c);
    // Moves the picture to +6, so that there is a frame on screen to save.
    Pump(c, 1000);

    Host()->SetCameraOperRight(3, false);
    // The right and the disk space are missing together. As no notice about space appears, the
    // right must have been checked first.
    Win32::Testing::SetFreeBytesOverride(0);
    EXPECT_FALSE(c.Snapshot());
    EXPECT_TRUE(NoticeMgr()->Notices().empty()) << "a refused right asks nothing more";
    // With the right restored, the disk check is reached. Snapshot and StartClips are each refused
    // there, which makes the two notices counted below.
    Host()->SetCameraOperRight(3, true);
    EXPECT_FALSE(c.Snapshot());
    EXPECT_FALSE(c.StartClips());
    ASSERT_EQ(NoticeMgr()->Notices().size(), 2u);
    EXPECT_EQ(NoticeMgr()->Notices()[0].text, "Insufficient HDD space.");
    EXPECT_TRUE(NoticeMgr()->Notices()[0].bAddedAsEvent);
    Win32::Testing::SetFreeBytesOverride(-1);
    NoticeMgr()->ClearNotices();

    struct Row {
        int picType;
        const char* suffix;
        const char* format;
    };
    for (const Row& row : {Row{0, ".jpg", "jpeg"}, Row{1, ".bmp", "bmp"}}) {
        SCOPED_TRACE(row.suffix);
        // The setting is changed while playing and must apply to the very next snapshot: 0 saves a
        // JPEG and 1 a BMP.
        Host()->SetSnapshotPicType(row.picType);
        ASSERT_TRUE(c.Snapshot());
        const QString path = QString::fromStdString(c.GetLastSnapshotPath());
        EXPECT_TRUE(path.endsWith(row.suffix)) << path.toStdString();
        EXPECT_TRUE(path.startsWith(m_home.Path() + "Playback/"));
        QImageReader reader(path);
        // The reader also examines the file's content, so the wrong encoding under the right
        // suffix would show.
        EXPECT_EQ(reader.format(), QByteArray(row.format));
        // The clock has not moved since the snapshot, so both seconds must agree. The stamp has to
        // stay readable after JPEG compression too.
        EXPECT_EQ(Decoded(reader.read()), c.GetOSDTime());
        ASSERT_FALSE(Host()->OperationLogs().empty());
        EXPECT_EQ(Host()->OperationLogs().back().iType, 806);
        EXPECT_EQ(Host()->OperationLogs().back().strPath, path.toStdString());
        EXPECT_EQ(NoticeMgr()->Notices().back().kind, Viewhub::CInformationMgr::kSnapshot);
    }

    // A recording through the site: two video logs, each with the file's own name.
    Host()->ClearOperationLogs();
    ASSERT_TRUE(c.StartClips());
    EXPECT_FALSE(c.StartClips()) << "while recording, without a message";
    // Thirty steps of 40 ms give 1.2 seconds of recording. Small steps offer the clip many frames,
    // where one large jump would offer few.
    for (int i = 0; i < 30; ++i)
        Pump(c, 40);
    c.StopClips();
    // The report of the saved file is handled here, and only then do the logs and the menu text
    // change.
    Pump(c);
    std::vector<int> types;
    for (const auto& log : Host()->OperationLogs()) {
        types.push_back(log.iType);
        EXPECT_TRUE(QString::fromStdString(log.strPath).endsWith(QString::fromStdString(log.strName)));
        // Each log must name a file that is really on disk.
        EXPECT_TRUE(QFile::exists(QString::fromStdString(log.strPath)));
    }
    EXPECT_EQ(types, (std::vector<int>{807, 808}));
    EXPECT_EQ(m_menu->FindAction(22)->text(), "Start Recording");
    c.StopPlayback();
    Pump(c);
}

TEST_F(PlaybackControllerTest, AClipWhoseDiskFillsIsReportedAtOnceAndLeavesNoFile)
{
    CBaseCameraPlaybackController c(&m_top);
    Ready(c);
    ASSERT_TRUE(c.StartSequencePlayback(kFrom + 5));
    Pump(c);
    Pump(c, 1000);
    ASSERT_TRUE(c.StartClips());
    // Records for 400 ms first, so the space runs out in the middle of a clip and not at its
    // start.
    for (int i = 0; i < 10; ++i)
        Pump(c, 40);
    EXPECT_EQ(m_menu->FindAction(22)->text(), "Stop Recording");
    // Earlier notices and logs are dropped, so the checks below see only what the failure causes.
    NoticeMgr()->ClearNotices();
    Host()->ClearOperationLogs();
    // Kind and caption must both match, so an error notice about something else does not end the
    // wait.
    auto failed = [] {
        for (const auto& n : NoticeMgr()->Notices())
            if (n.kind == Viewhub::CInformationMgr::kLastError && n.caption == "Clipping failed.")
                return true;
        return false;
    };
    // This limits the clip writer itself. It is separate from the free-space override that
    // StartClips checks before recording.
    Rewinder::Testing::SetClipSpace(0);
    // The window keeps playing; the failure shows while it does, not when the operator stops.
    const bool reported = WaitFor([&] {
        // The clock has to move in each round, since the clip needs new frames to write before it
        // can run out of space.
        Pump(c, 40);
        return failed();
    });
    // Lifted before the ASSERT, which may leave the test at once. The fixture's TearDown does not
    // reset this setting, so later tests would otherwise find no space.
    Rewinder::Testing::SetClipSpace(-1);
    ASSERT_TRUE(reported);
    EXPECT_EQ(NoticeMgr()->Notices().back().name, "Gate camera");
    Pump(c);
    EXPECT_FALSE(c.IsClips());
    EXPECT_EQ(m_menu->FindAction(22)->text(), "Start Recording");
    // Only the clip has ended. The playback it was taken from goes on.
    EXPECT_TRUE(c.IsPlaybacking());
    // The clip had already been recording for a while, so its partial file must have been removed.
    EXPECT_TRUE(QDir(m_home.Path() + "Playback").entryList({"*.mp4"}, QDir::Files).isEmpty());
    for (const auto& log : Host()->OperationLogs())
        EXPECT_NE(log.iType, 808) << "no clip saved";
    c.StopPlayback();
    Pump(c);
}
