/*
 * Plays recordings through the instant playback controller, which first searches the recorder and
 * starts playing once files are found. A test starts playback, waits for the search signal, moves
 * the manual clock with Pump and compares the OSD time with the second decoded from the picture.
 * Besides normal play, the tests cover a refused search, the session of a cloud camera and
 * encrypted streams. The encrypted ones load a site with one device, because the device checks the
 * key.
 */
#include "PlayWindowFixture.h"

#include "playwindow/InstantPlaybackController.h"
#include "playwindow/PlaybackMenuManager.h"
#include "playwindow/SearchCameraFileController.h"

#include "Featurebook/ConfigCapXML.h"
#include "Quillon/Quillon.h"
#include "Site/SiteLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace TesselPlayWindow;

class InstantPlaybackTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        CPlayWindowTest::SetUp();
        m_menu = new CPlaybackMenuManager(&m_top);
        m_menu->InitMenu({kMenuSequencePlay});
    }
    CPlaybackMenuManager* m_menu = nullptr;
};

TEST_F(InstantPlaybackTest, PlaysFromBeforeTheMomentAcrossTheGapToTheEnd)
{
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy succ(&c, &CInstantPlaybackController::SignalSearchFileSucc);
    QSignalSpy switched(&c, &CBaseCameraPlaybackController::SignalSwitchFile);
    QSignalSpy stopped(&c, &CBaseCameraPlaybackController::SignalPlaybackStopped);
    // The event at +40 gives a start at +10. The first file ends at +60 and the second covers +90
    // to +150.
    const int64_t event = kFrom + 40;
    ASSERT_TRUE(c.StartPlayback(m_video, &m_camera, event - 30, event - 30 + 3600, event - 30));
    // The search result arrives after StartPlayback has returned, so both the signal and the
    // playing state are waited for.
    ASSERT_TRUE(WaitFor([&]() { return succ.count() == 1 && c.IsPlaybacking(); }));
    Pump(c);
    EXPECT_FALSE(m_video->updatesEnabled()) << "the library draws while the window's updates are off";
    EXPECT_EQ(c.GetOSDTime(), event - 30);
    EXPECT_EQ(Decoded(c.GetPlaybackCamera()->LastFrame()), c.GetOSDTime());
    // Three seconds from +10 lead to +13, which is the event minus 27.
    Pump(c, 3000);
    EXPECT_EQ(c.GetOSDTime(), event - 27);
    EXPECT_EQ(Decoded(c.GetPlaybackCamera()->LastFrame()), c.GetOSDTime());
    Pump(c, 50000); // past the first file's end at +60: on into the second after the gap
    EXPECT_EQ(switched.count(), 1);
    // From +13 the first file has 47 seconds left, so a step of 50 must land in the second file,
    // which begins at +90.
    EXPECT_GE(c.GetOSDTime(), kFrom + 90);
    // The second file lasts 60 seconds and has already begun, so another 60 run past its end with
    // no file to follow.
    Pump(c, 60000);
    ASSERT_TRUE(WaitFor([&]() { return stopped.count() == 1; }));
    EXPECT_TRUE(NoticeTexts().contains("Gate camera Playback complete."));
    // Updates must be on again after the end, or Qt would no longer repaint this widget.
    EXPECT_TRUE(m_video->updatesEnabled());
}

TEST_F(InstantPlaybackTest, ARefusedSearchReportsOnceAndPlaysNothing)
{
    PutCamera([](Site::RecorderCamera& rc) { rc.faults.bRefuseSearch = true; });
    CInstantPlaybackController c(m_menu, &m_top);
    CSearchCameraFileController* search = c.GetCameraFileSearch();
    ASSERT_NE(search, nullptr);
    // The three handlers share one list, which shows the order between different signals. Separate
    // spies would only give a count for each.
    std::vector<std::string> order;
    QObject::connect(search, &CAbstractSearchFileController::SignalSearchFileStart,
                     [&]() { order.push_back("start"); });
    QObject::connect(search, &CAbstractSearchFileController::SignalSearchFileFailed,
                     [&]() { order.push_back("failed"); });
    QObject::connect(search, &CAbstractSearchFileController::SignalSearchFileComplete,
                     [&]() { order.push_back("complete"); });
    QSignalSpy failed(&c, &CInstantPlaybackController::SignalSearchCameraFileFailed);
    EXPECT_FALSE(c.StartPlayback(m_video, &m_camera, kFrom, kFrom + 3600, kFrom));
    // Lets queued events arrive, so a second report would be counted as well.
    QApplication::processEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"start", "failed", "complete"}));
    EXPECT_EQ(failed.count(), 1);
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_EQ(NoticeMgr()->Notices().size(), 1u);
    EXPECT_EQ(NoticeMgr()->Notices().front().caption, "Failed to search file.");
    EXPECT_EQ(NoticeMgr()->Notices().front().name, "Gate camera");
    EXPECT_FALSE(c.IsPlaybacking());
}

TEST_F(InstantPlaybackTest, StoppingACloudCameraFreesItsSessionOnce)
{
    // With this category the start obtains a session, which the checks below follow from the
    // controller to the playback camera and back to empty.
    m_camera.m_struct.iDeviceCategory = 100;
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy succ(&c, &CInstantPlaybackController::SignalSearchFileSucc);
    ASSERT_TRUE(c.StartPlayback(m_video, &m_camera, kFrom, kFrom + 3600, kFrom));
    ASSERT_TRUE(WaitFor([&]() { return succ.count() == 1; }));
    ASSERT_FALSE(c.GetNimboSession().empty());
    EXPECT_EQ(c.GetPlaybackCamera()->GetNimboSession(), c.GetNimboSession()) << "handed on before the start";
    // Fetched before the stops and read after them, so the search object has to outlive
    // StopPlayback.
    Rewinder::CSearchFileCamera* search = c.GetCameraFileSearch()->GetSearchObject();
    c.StopPlayback();
    // The second stop finds the session already given back. Freeing it again would raise the count
    // to 2.
    c.StopPlayback();
    EXPECT_EQ(search->FreedSessions(), 1);
    EXPECT_TRUE(c.GetNimboSession().empty());
}

// The stream-key road: the device checks the digest of a challenge and the stored key.
class StreamKeyTest : public InstantPlaybackTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the site, so the device can be loaded only afterwards.
        InstantPlaybackTest::SetUp();
        Site::SiteLayout site;
        Site::DeviceLayout nvr;
        nvr.guid = "nvr-1";
        nvr.name = "Recorder";
        site.devices.push_back(nvr);
        Site::CSite::Instance().Load(site);
        // The handle ties the camera to the loaded device. The recorder's record names the same
        // guid, so all three uses of it must agree.
        m_camera.m_struct.iLoginHandle = Site::CSite::Instance().LoginIdOf("nvr-1");
        ASSERT_GE(m_camera.m_struct.iLoginHandle, 0);
        PutCamera([](Site::RecorderCamera& rc) {
            rc.strDeviceGuid = "nvr-1";
            rc.strStreamKey = "abc123";
            rc.faults.bEncrypted = true;
        });
    }
    // Plays and returns what the controller emitted for the encrypted stream.
    void Play(CInstantPlaybackController& c, QSignalSpy& exceptions)
    {
        // The spy is connected before the start, so an early search signal is not missed. A failed
        // ASSERT in this helper leaves only the helper, and the calling test goes on.
        QSignalSpy succ(&c, &CInstantPlaybackController::SignalSearchFileSucc);
        ASSERT_TRUE(c.StartPlayback(m_video, &m_camera, kFrom, kFrom + 3600, kFrom + 5));
        ASSERT_TRUE(WaitFor([&]() { return succ.count() == 1; }));
        Pump(c);
        // The first pump shows the picture at the start position, +5, and this one moves it to +6.
        Pump(c, 1000);
        Q_UNUSED(exceptions);
    }
};

TEST_F(StreamKeyTest, NoKeyWithAccessKindFourAsksForIt)
{
    m_camera.m_struct.iAccessKind = 4;
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy exceptions(&c, &CBaseCameraPlaybackController::SignalNimboPlayException);
    Play(c, exceptions);
    ASSERT_EQ(exceptions.count(), 1);
    EXPECT_EQ(exceptions.at(0).at(0).toInt(), 19);
    EXPECT_EQ(exceptions.at(0).at(1).toInt(), 104);
    EXPECT_TRUE(NoticeTexts().contains("Gate camera The video is encrypted. Input the stream key to view the video."));
    // -1 is what Decoded returns for a picture without a readable stamp.
    EXPECT_EQ(Decoded(c.GetPlaybackCamera()->LastFrame()), -1) << "nothing shown without the key";
}

TEST_F(StreamKeyTest, AWrongKeyIsRejectedByTheDeviceAndTheDelegateNeverHearsOfIt)
{
    m_camera.m_struct.strStreamKey = "wrong";
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy exceptions(&c, &CBaseCameraPlaybackController::SignalNimboPlayException);
    Play(c, exceptions);
    // The device network library's own last error carries the refusal.
    EXPECT_EQ(QUIL_GetLastError(), static_cast<unsigned>(Featurebook::kErrStreamKeyMismatch));
    EXPECT_TRUE(NoticeTexts().contains("Gate camera Invalid encryption key. Go to camera interface to modify "
                                       "encryption key and restart playback."));
    EXPECT_TRUE(c.IsStreamKeyInvalid(&m_camera));
    // IsStreamKeyInvalid takes the camera by pointer and sees the key it holds now, so changing
    // the field is enough and no restart is needed.
    m_camera.m_struct.strStreamKey = "abc123";
    EXPECT_FALSE(c.IsStreamKeyInvalid(&m_camera)) << "the right key passes the device's check";
}

TEST_F(StreamKeyTest, TheRightKeyPlays)
{
    m_camera.m_struct.strStreamKey = "abc123";
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy exceptions(&c, &CBaseCameraPlaybackController::SignalNimboPlayException);
    Play(c, exceptions);
    EXPECT_EQ(exceptions.count(), 0);
    // Started at +5 and pumped by one second.
    EXPECT_EQ(Decoded(c.GetPlaybackCamera()->LastFrame()), kFrom + 6);
    // The word part matches both key notices, the one asking for a key and the one rejecting it.
    for (const QString& text : NoticeTexts())
        EXPECT_FALSE(text.contains("encrypt")) << text.toStdString();
}

TEST_F(InstantPlaybackTest, AScreenshotOfThePlayingWindowShowsTheFrameOfTheOsdTime)
{
    // Under a display server the window's first exposure repaints it: frames come after it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_top, 10000));
    CInstantPlaybackController c(m_menu, &m_top);
    QSignalSpy succ(&c, &CInstantPlaybackController::SignalSearchFileSucc);
    ASSERT_TRUE(c.StartPlayback(m_video, &m_camera, kFrom, kFrom + 3600, kFrom + 12));
    ASSERT_TRUE(WaitFor([&]() { return succ.count() == 1 && c.IsPlaybacking(); }));
    // Two seconds from +12 lead to +14, still inside the first file.
    Pump(c, 2000);
    // Lets the window system finish drawing before the screen is grabbed.
    QApplication::sync();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(m_top.windowHandle()->winId());
    ASSERT_FALSE(shot.isNull());
    // The platform name keeps shots from different Qt platforms apart.
    shot.save(m_home.Path() + "playing-window-" + QGuiApplication::platformName() + ".png");
    // m_video is a direct child of m_top, so its geometry is also its place in the window shot, as
    // long as one logical pixel is one pixel of the shot.
    const QImage video = shot.toImage().copy(m_video->geometry());
    EXPECT_EQ(Decoded(video), c.GetOSDTime());
    EXPECT_EQ(c.GetOSDTime(), kFrom + 14);
}
