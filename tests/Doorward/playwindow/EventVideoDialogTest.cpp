/*
 * Drives the event playback dialog the way its owner does: an alarm record names a camera, the
 * host turns the number into a camera object, and the dialog plays an hour starting thirty seconds
 * before the alarm. Two cameras are registered with the host, and their recordings cover different
 * times, so the second decoded from a picture also tells which camera is playing. The tests move
 * the manual clock themselves and poll until the expected second is on screen.
 */
#include "PlayWindowFixture.h"

#include "logical/ACSEvent/AlarmDisplayRecord.h"
#include "playwindow/InstantPlaybackDisplayWnd.h"
#include "ui/InformationQuery/VideoPlayDlg.h"

#include "TesselGUIToolkit/ToolButton.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

using Doorward::CVideoPlayDlg;

namespace {

class EventVideoDialogTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up clears the recorder and creates the host, so the second recording and
        // both registrations have to come after it.
        CPlayWindowTest::SetUp();
        // A second recorded camera linked to another door.
        m_second.m_struct.uCameraID = 8;
        m_second.m_struct.strCameraId = "c2";
        m_second.m_struct.strName = "Hall camera";
        Site::RecorderCamera rc;
        rc.strId = "c2";
        rc.strName = "Hall camera";
        // One file from +200 to +400, beyond the last end of c1 at +150, so a position such as
        // +300 exists for this camera alone.
        rc.files = {{kFrom + 200, kFrom + 400, "c.mp4", 1000, 0}};
        Site::CRecorder::Instance().Put(rc);
        Host()->AddCamera(&m_camera);
        Host()->AddCamera(&m_second);
        m_dlg = std::make_unique<CVideoPlayDlg>(&m_top);
    }
    void TearDown() override
    {
        // The dialog goes first, while its cameras are still registered. The removals need the
        // host, which the base teardown destroys.
        m_dlg.reset();
        Host()->RemoveCamera(m_camera.GetCameraStruct().uCameraID);
        Host()->RemoveCamera(m_second.GetCameraStruct().uCameraID);
        CPlayWindowTest::TearDown();
    }
    TesselPlayWindow::CBaseCameraPlaybackController& Controller()
    {
        return *qobject_cast<TesselPlayWindow::CBaseCameraPlaybackController*>(m_dlg->GetDisplayWnd()->GetController());
    }
    // What the event tab does on a click on an event's playback cell.
    bool OpenEvent(const Doorward::AlarmDisplayRecord& event)
    {
        // Checked before the cast below, which would turn -1 into 4294967295 and ask the host for
        // that number.
        if (event.iTrigCamera == -1)
            return false;
        orvane::ICamera* camera = Host()->GetICameraByID(static_cast<uint32_t>(event.iTrigCamera));
        if (!camera)
            return false;
        // Shown before the start, so a refused start leaves an open dialog, while the two early
        // returns above leave it hidden.
        m_dlg->show();
        const time_t t = event.dtTime.toSecsSinceEpoch();
        // The arguments are begin, end and start position. An event at kFrom + 40 searches kFrom +
        // 10 to kFrom + 3610 and plays from kFrom + 10.
        return m_dlg->StartPlayback(camera, t - 30, t - 30 + 3600, t - 30);
    }
    static Doorward::AlarmDisplayRecord Event(int camera, int64_t t)
    {
        Doorward::AlarmDisplayRecord r;
        r.iTrigCamera = camera;
        r.dtTime = QDateTime::fromSecsSinceEpoch(t);
        return r;
    }
    bool PlaysNear(int64_t t)
    {
        return WaitFor([&]() {
            Pump(Controller(), 200);
            auto* cam = Controller().GetPlaybackCamera();
            if (!cam || !Controller().IsSequencePlaybacking())
                return false;
            const int64_t shown = Decoded(cam->LastFrame());
            // Each round moves the clock by 200 ms, so the picture may already be past t when it
            // is read. An undecodable picture gives -1 and fails the lower bound.
            return shown >= t && shown <= t + 3;
        });
    }

    DoorwardTest::CFakeCamera m_second;
    // Held here although m_top is given as its parent. TearDown resets it before m_top goes, so it
    // is destroyed once.
    std::unique_ptr<CVideoPlayDlg> m_dlg;
};

TEST_F(EventVideoDialogTest, IsBuiltWithItsTitleSizeFrameAndOnlySequencePlay)
{
    EXPECT_EQ(m_dlg->GetTitle(), "PlayBack");
    EXPECT_EQ(m_dlg->size(), QSize(355, 300));
    ASSERT_NE(m_dlg->GetSetUpUiWidget(), nullptr);
    EXPECT_EQ(m_dlg->GetSetUpUiWidget()->objectName(), "m_pPlayFrame");
    ASSERT_NE(m_dlg->GetDisplayWnd(), nullptr);
    EXPECT_TRUE(m_dlg->GetCloseBtn()->isVisibleTo(m_dlg.get()));
    auto menus = m_dlg->findChildren<TesselPlayWindow::CPlaybackMenuManager*>();
    ASSERT_EQ(menus.size(), 1);
    QStringList texts;
    // Separators are left out, so the comparison covers only entries that can be chosen.
    for (QAction* a : menus.first()->actions())
        if (!a->isSeparator())
            texts << a->text();
    EXPECT_EQ(texts, QStringList{"Sequence Play"});
    EXPECT_TRUE(m_dlg->GetMaxButton()->styleSheet().contains("FullScreen.png"));
}

TEST_F(EventVideoDialogTest, AnEventOfADoorWithALinkedCameraPlaysFromThirtySecondsBefore)
{
    // The event at +40 starts at +10, inside c1's first file.
    ASSERT_TRUE(OpenEvent(Event(7, kFrom + 40)));
    EXPECT_EQ(m_dlg->GetCurrentCamera(), &m_camera);
    EXPECT_TRUE(m_dlg->isVisible());
    ASSERT_TRUE(PlaysNear(kFrom + 10)) << Controller().GetOSDTime();
    EXPECT_TRUE(m_dlg->IsSequencePlaybacking());
    // The picture on screen inside the dialog is the frame being played.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dlg.get(), 10000));
    Pump(Controller());
    QApplication::sync();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(m_dlg->windowHandle()->winId());
    shot.save(m_home.Path() + "event-video-dialog.png");
    // The shot holds the whole dialog. Only the display window's rectangle is cut out, since the
    // stamp is decoded from the video picture.
    EXPECT_EQ(Decoded(shot.toImage().copy(m_dlg->GetDisplayWnd()->geometry())), Controller().GetOSDTime());
    // A second event on another door restarts with that camera and time.
    ASSERT_TRUE(OpenEvent(Event(8, kFrom + 330)));
    EXPECT_EQ(m_dlg->GetCurrentCamera(), &m_second);
    // 330 - 30 gives +300, which lies in the second camera's file and in none of the first one's.
    ASSERT_TRUE(PlaysNear(kFrom + 300)) << Controller().GetOSDTime();
    // Closing emits the signal, stops and hides.
    QSignalSpy closed(m_dlg.get(), &CVideoPlayDlg::SignalWindowClosed);
    m_dlg->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->GetCurrentCamera(), nullptr);
    // The playing state is polled with pumps, because it may clear only after close() has
    // returned.
    ASSERT_TRUE(WaitFor([&]() {
        Pump(Controller());
        return !m_dlg->IsSequencePlaybacking();
    }));
}

TEST_F(EventVideoDialogTest, AnEventWithoutACameraOrWithAnUnknownOneStartsNothing)
{
    struct Case {
        int camera;
        const char* why;
    };
    // -1 stops at the first check in OpenEvent and 42 at the host lookup, as only 7 and 8 are
    // registered. Both return before show().
    for (const Case& k : {Case{-1, "no linked camera"}, Case{42, "camera unknown to the host"}}) {
        EXPECT_FALSE(OpenEvent(Event(k.camera, kFrom + 40))) << k.why;
        EXPECT_FALSE(m_dlg->isVisible()) << k.why;
        EXPECT_EQ(m_dlg->GetCurrentCamera(), nullptr) << k.why;
        EXPECT_FALSE(m_dlg->IsSequencePlaybacking()) << k.why;
    }
    EXPECT_FALSE(m_dlg->StartPlayback(nullptr, kFrom, kFrom + 3600, kFrom));
    // The recorder refuses the search: the start fails, the dialog stays open without a camera.
    PutCamera([](Site::RecorderCamera& rc) { rc.faults.bRefuseSearch = true; });
    // Camera 7 carries the string id c1, the record whose search was just set to fail.
    EXPECT_FALSE(OpenEvent(Event(7, kFrom + 40)));
    EXPECT_TRUE(m_dlg->isVisible());
    EXPECT_EQ(m_dlg->GetCurrentCamera(), nullptr);
    // Closing while nothing plays still tells the owner and hides.
    QSignalSpy closed(m_dlg.get(), &CVideoPlayDlg::SignalWindowClosed);
    m_dlg->close();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(m_dlg->isVisible());
}

TEST_F(EventVideoDialogTest, TheMaximiseButtonRestoresExactlyTheNormalSizeAndIcon)
{
    m_dlg->show();
    m_dlg->GetMaxButton()->click();
    EXPECT_TRUE(m_dlg->IsMaximize());
    EXPECT_TRUE(m_dlg->GetMaxButton()->styleSheet().contains("Normal.png"));
    // The second click has to bring back the size the dialog was built with, along with the icon
    // that goes with it.
    m_dlg->GetMaxButton()->click();
    EXPECT_FALSE(m_dlg->IsMaximize());
    EXPECT_EQ(m_dlg->size(), QSize(355, 300));
    EXPECT_TRUE(m_dlg->GetMaxButton()->styleSheet().contains("FullScreen.png"));
}

} // namespace
