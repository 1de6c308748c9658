/*
 * Runs a real play window and playback controller against draw delegates that hook into the
 * picture's rendering. One delegate is open at a time; its zoom signals travel through the window
 * to the controller, which either shows the region or has the delegate reset. Drawing happens on a
 * render thread paced by the fixture's manual clock, so tests pump the controller or advance the
 * clock by hand before looking at a frame. The test delegate counts its draws in static counters,
 * which is how a draw made during its destruction is noticed.
 */
#include "PlayWindowFixture.h"

#include "playwindow/BasePlayDisplayWnd.h"
#include "playwindow/DigitalZoomDelegate.h"

#include <QMouseEvent>

#include <QSignalSpy>

#include <atomic>
#include <thread>

using namespace TesselPlayWindow;

namespace {

// A draw delegate that records what it is asked and draws a line; kind 1 has the zoom's
// two signals.
class CTestDelegate : public CAbstractDrawDelegate {
    Q_OBJECT
public:
    CTestDelegate(int type, QObject* parent) : CAbstractDrawDelegate(parent), m_iType(type) {}
    ~CTestDelegate() override
    {
        // Must come before the wait below. While this body runs, virtual calls still reach this
        // class's Draw, so a late draw finds 0 here and is counted as bad.
        m_iAlive = 0;
        // Dying takes a while, with the picture moving on: a render thread still drawing with
        // this delegate shows in the count.
        for (int i = 0; m_pClock && i < 5; ++i) {
            // Five steps move the clock by 200 ms in about 75 ms of real time. Without a clock the
            // loop is skipped and the delegate dies at once.
            m_pClock->Set(m_pClock->NowMs() + 40);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
    }
    int GetDrawType() override { return m_iType; }
    bool Open(QWidget*) override
    {
        m_bOpen = true;
        return true;
    }
    void Close() override { m_bOpen = false; }
    bool IsOpened() override { return m_bOpen; }
    void OnOpened() override {}
    void Reset() override { ++m_iResets; }
    void Draw(long, HDC dc, long) override
    {
        // Reads its own members on the render thread: a dead delegate shows under ASan.
        if (m_iAlive != 1)
            ++g_badDraws;
        ++g_draws;
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, 100, 100);
        // Stretches each draw to at least 2 ms, which widens the overlap with a destruction on the
        // other thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Static so that the counts outlive the delegates, atomic because the render thread adds to
    // them while the test thread reads.
    static std::atomic<int> g_draws;
    static std::atomic<int> g_badDraws;

signals:
    void SignalDigitalZoomRegion(float, float, float, float);
    void SignalDigitalZoomChanged(bool);

public:
    int m_iType;
    bool m_bOpen = false;
    int m_iResets = 0;
    // Is 1 until the destructor starts. Volatile keeps the compiler from dropping the store of 0
    // there, which would otherwise look useless in an object about to end.
    volatile int m_iAlive = 1;
    // Borrowed: the clock must outlive the delegate, whose destructor still uses it.
    Site::CManualClock* m_pClock = nullptr;
};
std::atomic<int> CTestDelegate::g_draws{0};
std::atomic<int> CTestDelegate::g_badDraws{0};

} // namespace

class BasePlayDisplayWndTest : public DoorwardTest::CPlayWindowTest {
protected:
    // The single file spans kFrom to kFrom + 60 and playback starts one step inside it. False
    // means that the parameters or the start were refused, so callers assert on it before pumping
    // frames.
    bool ReadyAndPlay(CBaseCameraPlaybackController& c, QWidget* window)
    {
        c.SetPlayWindow(window);
        Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 1000, 0);
        if (!c.SetParams(&m_camera, {&a}, false))
            return false;
        return c.StartSequencePlayback(kFrom + 1);
    }
};

TEST_F(BasePlayDisplayWndTest, OneDelegateDrawsAtATimeAndRefusedRegionsRestoreTheWholePicture)
{
    CBasePlayDisplayWnd wnd(&m_top);
    // On the heap because the test deletes it by hand further down; a deleted child leaves its
    // parent's list, so the window does not delete it again.
    auto* controller = new CBaseCameraPlaybackController(&wnd);
    CPlaybackMenuManager menu(&m_top);
    menu.InitMenu({kMenuDigitalZoom});
    wnd.SetController(controller);
    wnd.SetPlayWndMenu(&menu);
    auto* zoom = new CTestDelegate(1, &wnd);
    auto* other = new CTestDelegate(2, &wnd);
    EXPECT_TRUE(wnd.AddDrawDelegate(zoom));
    EXPECT_TRUE(wnd.AddDrawDelegate(zoom)) << "listed once";
    EXPECT_TRUE(wnd.AddDrawDelegate(other));
    EXPECT_TRUE(wnd.OpenDrawDelegate(2));
    EXPECT_TRUE(wnd.OpenDrawDelegate(1));
    EXPECT_FALSE(other->IsOpened()) << "opening one closes the other";
    EXPECT_TRUE(wnd.IsDrawDelegateOpened(1));

    emit zoom->SignalDigitalZoomRegion(0.25f, 0.25f, 0.75f, 0.75f); // nothing plays: refused
    EXPECT_EQ(zoom->m_iResets, 1) << "connected once, reset once";
    emit zoom->SignalDigitalZoomChanged(true);
    EXPECT_EQ(menu.FindAction(9)->text(), "Close Digital Zoom");

    // From here the window outlives its controller: opening needs one and must be refused, while
    // closing has to work without it.
    delete controller;
    EXPECT_FALSE(wnd.OpenDrawDelegate(1)) << "a dead controller opens nothing";
    wnd.OnCloseAllDraw();
    EXPECT_FALSE(zoom->IsOpened()) << "closing still works";
}

TEST_F(BasePlayDisplayWndTest, TheRegionOfAPlayingPictureIsShownZoomed)
{
    CBasePlayDisplayWnd* wnd = new CBasePlayDisplayWnd(&m_top);
    wnd->setGeometry(m_video->geometry());
    wnd->show();
    auto* controller = new CBaseCameraPlaybackController(wnd);
    wnd->SetController(controller);
    auto* zoom = new CTestDelegate(1, wnd);
    wnd->AddDrawDelegate(zoom);
    controller->SetMappedValue(3, true);
    ASSERT_TRUE(ReadyAndPlay(*controller, wnd));
    Pump(*controller);
    // Taken before the region is announced, as the next pump replaces the last frame.
    const QImage whole = controller->GetPlaybackCamera()->LastFrame();
    emit zoom->SignalDigitalZoomRegion(0.0f, 0.0f, 0.5f, 0.5f);
    Pump(*controller);
    const QImage zoomed = controller->GetPlaybackCamera()->LastFrame();
    // A reset would mean that the region was refused, as happens in the test above when nothing
    // plays. With a frame of 704 x 576, the zoomed pixel (352, 144) must match (176, 72) of the
    // whole picture.
    EXPECT_EQ(zoom->m_iResets, 0);
    // The top-left quarter fills the frame: its colour at the frame's middle is the one at the
    // quarter's middle in the whole picture.
    EXPECT_EQ(zoomed.pixelColor(whole.width() / 2, whole.height() / 4),
              whole.pixelColor(whole.width() / 4, whole.height() / 8));
    controller->StopPlayback();
    delete wnd;
}

// Qt deletes children in the order of their creation and playback is not stopped here, so the slow
// delegate can go while the controller still renders. Unless the window withdraws the delegate
// from drawing first, bad draws are counted.
TEST_F(BasePlayDisplayWndTest, DestroyedWhileTheRenderThreadDrawsWithoutADeadDelegate)
{
    CTestDelegate::g_draws = 0;
    CTestDelegate::g_badDraws = 0;
    for (int round = 0; round < 5; ++round) {
        auto* wnd = new CBasePlayDisplayWnd(&m_top);
        wnd->setGeometry(m_video->geometry());
        auto* zoom = new CTestDelegate(1, wnd); // created before the controller: dies first
        zoom->m_pClock = &m_clock;
        auto* controller = new CBaseCameraPlaybackController(wnd);
        wnd->SetController(controller);
        wnd->AddDrawDelegate(zoom);
        controller->SetMappedValue(3, true);
        ASSERT_TRUE(ReadyAndPlay(*controller, wnd));
        ASSERT_TRUE(wnd->OpenDrawDelegate(1));
        // The render thread draws on its own tick while the window goes.
        for (int i = 0; i < 3; ++i) {
            m_clock.Set(m_clock.NowMs() + 40);
            std::this_thread::sleep_for(std::chrono::milliseconds(45));
        }
        delete wnd;
    }
    // Without this, zero bad draws would also be the result of a render thread that never drew.
    EXPECT_GT(CTestDelegate::g_draws.load(), 0);
    EXPECT_EQ(CTestDelegate::g_badDraws.load(), 0);
}

TEST_F(BasePlayDisplayWndTest, ADraggedRectangleZoomsThePlayingPictureAndItsFrameIsDrawn)
{
    auto* wnd = new CBasePlayDisplayWnd(&m_top);
    wnd->setGeometry(m_video->geometry()); // 352 x 288: half the picture's size
    wnd->show();
    auto* zoom = new CDigitalZoomDelegate(wnd);
    auto* controller = new CBaseCameraPlaybackController(wnd);
    wnd->SetController(controller);
    wnd->AddDrawDelegate(zoom);
    // Carries the band's shape to the controller; the region signal gets there without such a
    // line.
    QObject::connect(zoom, &CAbstractDrawDelegate::SignalDrawDigitalZoom, controller,
                     &CBaseCameraPlaybackController::OnDrawDigitalZoom);
    controller->SetMappedValue(3, true);
    ASSERT_TRUE(ReadyAndPlay(*controller, wnd));
    ASSERT_TRUE(wnd->OpenDrawDelegate(1));
    Pump(*controller);
    const QImage whole = controller->GetPlaybackCamera()->LastFrame();
    auto send = [wnd](QEvent::Type type, QPointF p, Qt::MouseButtons buttons) {
        QMouseEvent e(type, p, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(wnd, &e);
    };
    send(QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton);
    // Half of the 352 x 288 window each way, so the release announces the region 0, 0, 0.5, 0.5.
    send(QEvent::MouseMove, {176, 144}, Qt::LeftButton);
    // The pixel checked next, (100, 144), lies on the band's lower side, which runs from (0, 144)
    // to (176, 144).
    Pump(*controller, 40);
    // The rubber band shows in the frame: the library's shape and the callback's GDI frame.
    EXPECT_EQ(controller->GetPlaybackCamera()->LastFrame().pixelColor(100, 144), QColor(0xAC, 0xA8, 0xA8));
    send(QEvent::MouseButtonRelease, {176, 144}, Qt::NoButton);
    Pump(*controller, 40);
    const QImage zoomed = controller->GetPlaybackCamera()->LastFrame();
    EXPECT_EQ(zoomed.pixelColor(whole.width() / 2, whole.height() / 4),
              whole.pixelColor(whole.width() / 4, whole.height() / 8));
    controller->StopPlayback();
    delete wnd;
}

#include "BasePlayDisplayWndTest.moc"
