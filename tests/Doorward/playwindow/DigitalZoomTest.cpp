/*
 * Feeds made-up mouse and wheel events to a 400 x 200 window and checks what the digital zoom
 * delegate announces in return. The delegate sees the window's events once it is opened on it, and
 * reports regions as left, top, right and bottom fractions of the full picture, with four times -1
 * for giving up the zoom. Since sendEvent delivers at once, signal spies can be read straight
 * after a gesture. The last test follows the rubber band through its two outputs, the emitted
 * shape and the GDI calls of Draw.
 */
#include "GuiTestMode.h"
#include "TempHome.h"

#include "playwindow/DigitalZoomDelegate.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>

#include <functional>

using namespace TesselPlayWindow;

namespace {

// The parameter changes only the set of buttons held; the event's own button stays left. The
// right-button row therefore depends on the delegate looking at the held buttons.
void Press(QWidget* w, QPointF p, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent e(QEvent::MouseButtonPress, p, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
// Reports the left button as held in every case, so in the right-button row it is the press alone
// that keeps a drag from starting.
void Move(QWidget* w, QPointF p)
{
    QMouseEvent e(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Release(QWidget* w, QPointF p)
{
    QMouseEvent e(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
void Drag(QWidget* w, QPointF from, QPointF to)
{
    Press(w, from);
    Move(w, to);
    Release(w, to);
}
// The delta goes in as the angle, where 120 is one notch of a common wheel; positive turns zoom
// in.
void Wheel(QWidget* w, QPointF p, int delta)
{
    QWheelEvent e(p, w->mapToGlobal(p.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

using Region = std::vector<float>;

// Empty when nothing was announced, which the rows expecting no region compare against.
Region Last(const QSignalSpy& spy)
{
    if (spy.isEmpty())
        return {};
    const QList<QVariant>& a = spy.last();
    return {a.at(0).toFloat(), a.at(1).toFloat(), a.at(2).toFloat(), a.at(3).toFloat()};
}

} // namespace

class DigitalZoomTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        m_window.resize(400, 200);
    }
    void TearDown() override { TesselGUIToolkit::Testing::Reset(); }
    // Built with the fixture, before SetUp runs, so the application object must exist by then. It
    // also outlives the delegates that the tests open on it.
    QWidget m_window;
};

TEST_F(DigitalZoomTest, GesturesAnnounceRegionsOfTheFullPicture)
{
    struct Row {
        const char* name;
        std::function<void(QWidget*)> gesture;
        int announced; // regions announced by the gesture (after the open)
        Region last;   // the last region announced; empty: none
    };
    // Positions are divided by 400 and 200: (100, 50) to (300, 150) gives 0.25 to 0.75. The
    // 30-pixel-wide drag is too small although it is 100 high. On a picture already zoomed to 0 to
    // 0.5, dragging over the view's second half yields 0.25 to 0.5 of the full one. A wheel step
    // back widens 0.5 to 0.51; as the left and top edges cannot pass 0, all the growth goes right
    // and down.
    const std::vector<Row> rows = {
        {"drag down-right",
         [](QWidget* w) {
             Drag(w, {100, 50}, {300, 150});
         },
         1,
         {0.25f, 0.25f, 0.75f, 0.75f}},
        {"click restores the whole",
         [](QWidget* w) {
             Drag(w, {100, 50}, {100, 50});
         },
         1,
         {-1, -1, -1, -1}},
        {"drag up-left restores the whole",
         [](QWidget* w) {
             Drag(w, {300, 150}, {100, 50});
         },
         1,
         {-1, -1, -1, -1}},
        {"32 pixels or less changes nothing",
         [](QWidget* w) {
             Drag(w, {100, 50}, {130, 150});
         },
         0,
         {}},
        {"beyond the border is clamped on release",
         [](QWidget* w) {
             Drag(w, {200, 100}, {600, 300});
         },
         1,
         {0.5f, 0.5f, 1, 1}},
        {"a drag on the zoomed picture maps into the full one",
         [](QWidget* w) {
             Drag(w, {0, 0}, {200, 100});     // (0,0)-(0.5,0.5)
             Drag(w, {200, 100}, {400, 200}); // its lower right quarter
         },
         2,
         {0.25f, 0.25f, 0.5f, 0.5f}},
        {"right button ignored",
         [](QWidget* w) {
             Press(w, {100, 50}, Qt::RightButton);
             Move(w, {300, 150});
             Release(w, {300, 150});
         },
         0,
         {}},
        {"wheel back without zoom does nothing",
         [](QWidget* w) {
             Wheel(w, {200, 100}, -120);
         },
         0,
         {}},
        {"wheel forward from the whole picture",
         [](QWidget* w) {
             Wheel(w, {0, 0}, 120);
         },
         1,
         {0, 0, 0.98f, 0.98f}},
        {"wheel back on the left border grows to the right",
         [](QWidget* w) {
             Drag(w, {0, 0}, {200, 100});
             Wheel(w, {100, 50}, -120);
         },
         2,
         {0, 0, 0.51f, 0.51f}},
        {"wheel outside the window ignored",
         [](QWidget* w) {
             Wheel(w, {500, 100}, 120);
         },
         0,
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new delegate for each row, so no zoom is carried over from the gesture before.
        CDigitalZoomDelegate zoom;
        // Attached ahead of Open, so the exact counts also require that opening announces no
        // region.
        QSignalSpy regions(&zoom, &CDigitalZoomDelegate::SignalDigitalZoomRegion);
        ASSERT_TRUE(zoom.Open(&m_window));
        row.gesture(&m_window);
        EXPECT_EQ(regions.count(), row.announced);
        const Region last = Last(regions);
        // Has to stop the test on a mismatch, because the loop below indexes both lists by the one
        // size.
        ASSERT_EQ(last.size(), row.last.size());
        for (size_t i = 0; i < last.size(); ++i)
            EXPECT_NEAR(last[i], row.last[i], 1e-4) << i;
        zoom.Close();
        EXPECT_EQ(Last(regions), (Region{-1, -1, -1, -1})) << "closing restores the whole picture";
    }
}

TEST_F(DigitalZoomTest, RepeatedBackStepsEndAtTheWholePicture)
{
    CDigitalZoomDelegate zoom;
    QSignalSpy regions(&zoom, &CDigitalZoomDelegate::SignalDigitalZoomRegion);
    ASSERT_TRUE(zoom.Open(&m_window));
    Drag(&m_window, {100, 50}, {300, 150});
    // The drag leaves a width of 0.5. Growing by a fiftieth per step, it reaches 1 after about 35
    // steps, so the rest check that further steps neither overshoot the picture nor close the
    // zoom.
    for (int i = 0; i < 200; ++i)
        Wheel(&m_window, {200, 100}, -120);
    EXPECT_EQ(Last(regions), (Region{0, 0, 1, 1}));
    EXPECT_TRUE(zoom.IsOpened());
}

TEST_F(DigitalZoomTest, TheRubberBandIsAShapeAndFourGdiSegments)
{
    CDigitalZoomDelegate zoom;
    QSignalSpy shapes(&zoom, &CAbstractDrawDelegate::SignalDrawDigitalZoom);
    QSignalSpy changed(&zoom, &CDigitalZoomDelegate::SignalDigitalZoomChanged);
    ASSERT_TRUE(zoom.Open(&m_window));
    Press(&m_window, {100, 50});
    Move(&m_window, {300, 150});
    // The press alone emits no shape; the first one comes with the move.
    ASSERT_EQ(shapes.count(), 1);
    const auto band = shapes.last().at(0).value<QVector<Streamloom::Sharp>>();
    ASSERT_EQ(band.size(), 1);
    EXPECT_EQ(band[0].iKind, 1);
    // In GDI's colour order the lowest byte is red, so this is red 0xAC with green and blue 0xA8.
    EXPECT_EQ(band[0].dwColour, 0xA8A8ACu);
    EXPECT_EQ(band[0].vecPoints, (std::vector<QPoint>{QPoint(100, 50), QPoint(300, 150)}));

    QImage frame(400, 200, QImage::Format_RGB32);
    QPainter painter(&frame);
    Win32::CDrawSurface surface(&painter);
    // The surface keeps a list of the calls made on it, so the lines are checked as calls and the
    // image's pixels do not matter.
    zoom.Draw(1, &surface, 0);
    std::vector<std::pair<QPoint, QPoint>> segments;
    // Changes on a MoveTo only, so each expected segment needs its own MoveTo ahead of the LineTo.
    QPoint from;
    for (const Win32::GdiCall& call : surface.Calls()) {
        if (call.eKind == Win32::GdiCall::kMoveTo)
            from = call.point;
        if (call.eKind == Win32::GdiCall::kLineTo) {
            segments.push_back({from, call.point});
            EXPECT_EQ(call.colour, 0xA8A8ACu);
        }
    }
    // The press corner and the pointer corner: two sides start from each, and the comparison fixes
    // their order too.
    const QPoint a(100, 50), b(300, 150);
    EXPECT_EQ(segments, (std::vector<std::pair<QPoint, QPoint>>{
                            {a, QPoint(100, 150)}, {a, QPoint(300, 50)}, {b, QPoint(300, 50)}, {b, QPoint(100, 150)}}));
    Release(&m_window, {300, 150});
    EXPECT_TRUE(shapes.last().at(0).value<QVector<Streamloom::Sharp>>().isEmpty()) << "the band goes on release";
    Win32::CDrawSurface after(&painter);
    zoom.Draw(1, &after, 0);
    EXPECT_TRUE(after.Calls().empty());
    zoom.Close();
    // One change for opening and one, false, for closing; the drag in between adds none.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed.last().at(0).toBool());
    EXPECT_FALSE(zoom.Open(nullptr));
}
