/*
 * Checks one day's scene and its segments without the frame around them, plus the texts for
 * authentication modes. Segments keep exact times beside their pixel position, and the tests watch
 * where the two differ. A drag on free space draws a segment, a drag on a segment moves or resizes
 * it, and typed times go to the segment that last reported its own. The scene holds that last
 * segment, the modified flag, the item limit and the steps. Tables that type, drag or probe edges
 * therefore build a new scene for each row.
 */
#include "ui/Schedule/AuthModeText.h"
#include "ui/Schedule/TimeSchedlueGraphicsView.h"
#include "ui/Schedule/TimeScheduleDayScene.h"
#include "ui/Schedule/TimeScheduleItem.h"

#include "GuiTestMode.h"
#include "SceneMouse.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using Doorward::TimeScheduleData;
using Doorward::TimeScheduleDayScene;
using Doorward::TimeScheduleItem;
namespace T = TesselGUIToolkit::Testing;

namespace {

// 576 pixels times 150 seconds make the 86400 seconds of a day, so an hour is 24 pixels wide. The
// pixel numbers in the tests follow from this width.
const QRectF kDay(0, 0, 576, 14);

QTime Tm(const char* text)
{
    return DoorwardTest::ParseTime(text);
}

void SendMouse(QGraphicsScene& scene, QEvent::Type type, qreal x, qreal y = 7)
{
    DoorwardTest::SendSceneMouse(scene, type, x, y);
}

// Drags along the middle of the day's 14 pixels of height. A start such as 340.5 lies inside pixel
// 340 and not on its border.
void Drag(QGraphicsScene& scene, qreal fromX, qreal toX)
{
    DoorwardTest::DragOnScene(scene, fromX, toX, 7);
}

class TimeScheduleSceneTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
};

} // namespace

// The numbered modes run from 2 to 24, and 100 stands apart. The neighbours 1, 25 and 99 probe
// these limits: a number without a text gives an empty string, not a fallback text.
TEST(AuthModeTextTest, KnownModesHaveTextsOthersNone)
{
    struct Row {
        const char* name;
        int type;
        QString expected;
    };
    const Row rows[] = {
        {"first mode", 2, QStringLiteral("SwingCardAndPasswordType")},
        {"last numbered mode", 24, QStringLiteral("SwipecardOrFaceOrPwd")},
        {"reserved", 100, QStringLiteral("ResrvedType")},
        {"zero", 0, QString()},
        {"one", 1, QString()},
        {"after the range", 25, QString()},
        {"just below reserved", 99, QString()},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Doorward::GetAuthModeText(row.type), row.expected) << row.name;
}

TEST_F(TimeScheduleSceneTest, TimeAndPixelArithmetic)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    EXPECT_EQ(scene.GetSecsPerPixel(), 150);
    struct ToPos {
        const char* time;
        int x;
    };
    // A position is the seconds since midnight divided by 150 and rounded down: 08:01:59 is 28919
    // s, or 192.8, and gives 192. The last minute is an exception: 23:59 would give 575 but maps
    // to 576, so a segment that stops then reaches the end of the bar.
    const ToPos toPos[] = {{"00:00", 0},      {"08:00", 192},    {"12:00", 288},   {"23:59", 576},
                           {"23:59:59", 576}, {"08:00:30", 192}, {"08:01:59", 192}};
    for (const ToPos& row : toPos)
        EXPECT_EQ(scene.TimeToPos(Tm(row.time)), row.x) << row.time;

    // PosToTime() belongs to the segment, so one is needed here, but its own 01:00 does not enter
    // the results.
    TimeScheduleItem* item = scene.AddTimeItem(Tm("01:00"), Tm("02:00"), TimeScheduleData::SwingCardType);
    ASSERT_NE(item, nullptr);
    struct ToTime {
        int x;
        const char* time;
    };
    // The way back multiplies by 150 and drops the seconds: pixel 193 is 28950 s, that is
    // 08:02:30, and gives 08:02. Pixel 576 would be 24:00, which QTime cannot hold, so it gives
    // 23:59:59. The round trip is not exact, which is why times are kept apart from pixels.
    const ToTime toTime[] = {{0, "00:00"}, {192, "08:00"}, {193, "08:02"}, {575, "23:57"}, {576, "23:59:59"}};
    for (const ToTime& row : toTime)
        EXPECT_EQ(item->PosToTime(row.x), Tm(row.time)) << row.x;
}

TEST_F(TimeScheduleSceneTest, AddKeepsTimesAndDropsSpansBelowAPixel)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    QSignalSpy save(&scene, SIGNAL(SignalSetSaveBtnEnable(bool)));
    // 08:00 and 08:01 both fall on pixel 192, which would leave a width of zero. A reversed span
    // is refused in the same way, so callers have to expect null.
    EXPECT_EQ(scene.AddTimeItem(Tm("08:00"), Tm("08:01"), TimeScheduleData::SwingCardType), nullptr);
    EXPECT_EQ(scene.AddTimeItem(Tm("09:00"), Tm("08:00"), TimeScheduleData::SwingCardType), nullptr);
    // 08:00:10 lies on pixel 192 and 10:00:50 on pixel 240, hence the width of 48, while the times
    // keep their seconds.
    TimeScheduleItem* item = scene.AddTimeItem(Tm("08:00:10"), Tm("10:00:50"), TimeScheduleData::Face);
    ASSERT_NE(item, nullptr);
    QTime start;
    QTime stop;
    item->GetGeometry(start, stop);
    EXPECT_EQ(start, Tm("08:00:10"));
    EXPECT_EQ(stop, Tm("10:00:50"));
    EXPECT_EQ(item->x(), 192);
    EXPECT_EQ(item->GetWidth(), 48);
    EXPECT_EQ(item->GetItemType(), TimeScheduleData::Face);
    EXPECT_EQ(scene.TimeItems().size(), 1);
    // Adding from code is not an edit: it leaves the flag and the signal alone, unlike drawing
    // with the mouse.
    EXPECT_FALSE(scene.IsModified());
    EXPECT_EQ(save.count(), 0);
}

TEST_F(TimeScheduleSceneTest, TypedTimesAreCheckedBeforeTheyApply)
{
    const QString kReversed = QStringLiteral("The start time must be earlier than the end time.");
    const QString kShort = QStringLiteral("The time interval is too short, please enlarge the time interval.");
    const QString kOverlap = QStringLiteral("There is overlap with the other period of time in the same day.");
    struct Row {
        const char* name;
        int target; // which of the three segments was shown last
        const char* start;
        const char* stop;
        QString notice; // empty: accepted
    };
    // The rows also pin the order of the checks. Equal times count as reversed, not as too short.
    // 08:00:30 to 08:01:59 lies inside the first segment, yet the notice is about length, so
    // length is checked before overlap. 07:00 to 13:00 has both ends outside the neighbours, so a
    // check of the end points alone would miss it.
    const Row rows[] = {
        {"reversed", 2, "15:00", "14:00", kReversed},
        {"equal times", 2, "15:00", "15:00", kReversed},
        {"shorter than a pixel", 2, "08:00:30", "08:01:59", kShort},
        {"equal start with a neighbour", 2, "10:00", "11:00", kOverlap},
        {"starts inside a neighbour", 2, "09:00", "13:00", kOverlap},
        {"covers a neighbour", 2, "07:00", "13:00", kOverlap},
        {"touching is allowed", 2, "12:00", "13:00", QString()},
        {"own span skipped", 0, "08:00", "10:00", QString()},
        {"free span", 2, "14:30:15", "16:00:45", QString()},
    };
    for (const Row& row : rows) {
        // Notices pile up, so each row starts from an empty list; the count of one below depends
        // on it.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        TimeScheduleDayScene scene(kDay, nullptr);
        QWidget parent;
        std::vector<TimeScheduleItem*> items = {
            scene.AddTimeItem(Tm("08:00"), Tm("10:00"), TimeScheduleData::SwingCardType),
            scene.AddTimeItem(Tm("10:00"), Tm("12:00"), TimeScheduleData::SwingCardType),
            scene.AddTimeItem(Tm("14:00"), Tm("15:00"), TimeScheduleData::SwingCardType)};
        TimeScheduleItem* target = items[static_cast<size_t>(row.target)];
        QTime before;
        QTime beforeStop;
        target->GetGeometry(before, beforeStop);
        // A segment that reports its times becomes the one the time edit shows.
        target->SetGeometry(static_cast<int>(target->x()), target->GetWidth(), before, beforeStop, true);
        ASSERT_EQ(scene.GetLastItem(), target) << row.name;
        // Making the segment the shown one must not count as the change under test, so the flag is
        // cleared and the spy is created after that step.
        scene.SetModified(false);
        QSignalSpy change(
            &scene, SIGNAL(SignalTimeItemChange(QTime, QTime, QPoint, Doorward::TimeScheduleData::ScheduleItemType)));

        // The scene picks the target itself, the segment that GetLastItem() returns; the widget
        // passed here becomes the parent of a notice.
        scene.ModifyTimeItemLastSelect(Tm(row.start), Tm(row.stop), &parent);

        QTime start;
        QTime stop;
        target->GetGeometry(start, stop);
        if (row.notice.isEmpty()) {
            EXPECT_TRUE(T::Notices().empty()) << row.name;
            EXPECT_EQ(start, Tm(row.start)) << row.name;
            EXPECT_EQ(stop, Tm(row.stop)) << row.name;
            // Accepted times move the bar as well: 14:30:15 is 52215 s and puts the left edge at
            // pixel 348.
            EXPECT_EQ(target->x(), scene.TimeToPos(Tm(row.start))) << row.name;
            EXPECT_TRUE(scene.IsModified()) << row.name;
            EXPECT_EQ(change.count(), 1) << row.name;
        } else {
            ASSERT_EQ(T::Notices().size(), 1u) << row.name;
            EXPECT_EQ(T::Notices()[0].text, row.notice) << row.name;
            EXPECT_EQ(T::Notices()[0].parent.data(), &parent) << row.name;
            EXPECT_EQ(start, before) << row.name;
            EXPECT_EQ(stop, beforeStop) << row.name;
            EXPECT_FALSE(scene.IsModified()) << row.name;
            EXPECT_EQ(change.count(), 0) << row.name;
        }
    }
}

// The scene keeps a pointer to the segment whose times are shown. It has to turn null when that
// segment goes, or the next typed times would be applied to a destroyed item.
TEST_F(TimeScheduleSceneTest, ShownSegmentGoneLeavesNothingToEdit)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    TimeScheduleItem* item = scene.AddTimeItem(Tm("08:00"), Tm("10:00"), TimeScheduleData::SwingCardType);
    item->SetGeometry(192, 48, Tm("08:00"), Tm("10:00"), true);
    ASSERT_EQ(scene.GetLastItem(), item);
    // Deleting needs both flags: the segment is selected, and the scene is the current day.
    item->setSelected(true);
    scene.SetSelected(true);
    QSignalSpy deleted(&scene, SIGNAL(SignalTimeItemDeleteSelect()));
    scene.OnDeleteSelectItem();
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(scene.TimeItems().isEmpty());
    EXPECT_EQ(scene.GetLastItem(), nullptr);
    scene.ModifyTimeItemLastSelect(Tm("11:00"), Tm("12:00"), nullptr);
    EXPECT_TRUE(scene.TimeItems().isEmpty());
    EXPECT_TRUE(T::Notices().empty());

    TimeScheduleItem* second = scene.AddTimeItem(Tm("13:00"), Tm("14:00"), TimeScheduleData::SwingCardType);
    second->SetGeometry(static_cast<int>(second->x()), second->GetWidth(), Tm("13:00"), Tm("14:00"), true);
    ASSERT_EQ(scene.GetLastItem(), second);
    // clear() is a second way to lose the segment, without the delete slot, and has to reset the
    // pointer too.
    scene.clear();
    EXPECT_EQ(scene.GetLastItem(), nullptr);
    scene.ModifyTimeItemLastSelect(Tm("11:00"), Tm("12:00"), nullptr);
    EXPECT_TRUE(T::Notices().empty());
}

TEST_F(TimeScheduleSceneTest, FlagsLimitsAndDeletionOutsideTheCurrentDay)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    scene.SetMaxItemCount(3);
    // Limits out of range are ignored, not clamped: after 3, the calls with 9 and -1 still leave
    // 3.
    scene.SetMaxItemCount(9);
    scene.SetMaxItemCount(-1);
    EXPECT_EQ(scene.GetMaxItemCount(), 3);

    QSignalSpy save(&scene, SIGNAL(SignalSetSaveBtnEnable(bool)));
    scene.SetModified(true);
    // Setting the same value again stays silent, so two calls give one signal. Going back to false
    // does emit.
    scene.SetModified(true);
    ASSERT_EQ(save.count(), 1);
    EXPECT_TRUE(save.at(0).at(0).toBool());
    scene.SetModified(false);
    EXPECT_EQ(save.count(), 2);

    TimeScheduleItem* item = scene.AddTimeItem(Tm("08:00"), Tm("10:00"), TimeScheduleData::SwingCardType);
    item->setSelected(true);
    QSignalSpy deleted(&scene, SIGNAL(SignalTimeItemDeleteSelect()));
    scene.OnDeleteSelectItem(); // not the current day
    EXPECT_EQ(scene.TimeItems().size(), 1);
    EXPECT_EQ(deleted.count(), 0);
    EXPECT_FALSE(scene.IsModified());

    item->setSelected(false);
    scene.SetSelected(true);
    scene.OnDeleteSelectItem(); // current day, nothing selected
    EXPECT_EQ(scene.TimeItems().size(), 1);
    // Being the current day is enough for the signal and the modified flag, although no segment
    // was selected and none is removed.
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(scene.IsModified());

    // Steps are given in seconds and kept in whole pixels: 1800 / 150 is 12, and 299 / 150 is cut
    // to 1.
    scene.SetMoveStep(1800);
    scene.SetResizeStep(299);
    EXPECT_EQ(scene.GetMoveStep(), 12);
    EXPECT_EQ(scene.GetResizeStep(), 1);
}

TEST_F(TimeScheduleSceneTest, DrawingStaysBetweenNeighboursAndTrimsTimes)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    // Ends at pixel 303 while its stop lies 90 s past that pixel's minute.
    scene.AddTimeItem(Tm("08:00"), Tm("12:38:30"), TimeScheduleData::SwingCardType);
    scene.AddTimeItem(Tm("20:00"), Tm("21:00"), TimeScheduleData::SwingCardType);
    scene.OnTypeChange(TimeScheduleData::Face);
    QSignalSpy save(&scene, SIGNAL(SignalSetSaveBtnEnable(bool)));

    Drag(scene, 340.5, 250); // leftwards, against the first segment
    QList<TimeScheduleItem*> items = scene.TimeItems();
    ASSERT_EQ(items.size(), 3);
    TimeScheduleItem* drawn = items.last();
    // The drag asks for pixels 250 to 340 but stops at 303, where the neighbour ends (45510 s /
    // 150 = 303.4), which leaves a width of 340 - 303 = 37. Without trimming, the new segment
    // would start at 12:37 and overlap the neighbour by 90 seconds.
    EXPECT_EQ(drawn->x(), 303);
    EXPECT_EQ(drawn->GetWidth(), 37);
    EXPECT_EQ(drawn->GetItemType(), TimeScheduleData::Face);
    QTime start;
    QTime stop;
    drawn->GetGeometry(start, stop);
    EXPECT_EQ(start, Tm("12:38:30")); // pixel 303 is 12:37, trimmed to the neighbour's stop
    // The right edge lies at pixel 340, which is 51000 s, exactly 14:10.
    EXPECT_EQ(stop, Tm("14:10"));
    EXPECT_EQ(save.count(), 1);
    EXPECT_EQ(scene.GetDrawingItem(), nullptr);

    Drag(scene, 400.5, 520); // rightwards, against the second segment at 480
    items = scene.TimeItems();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.last()->x(), 400);
    // The right edge stays at 479, one pixel short of the neighbour at 480, whereas the leftward
    // drag came to rest right at the neighbour's end.
    EXPECT_EQ(items.last()->GetWidth(), 79);

    scene.SetMaxItemCount(4);
    Drag(scene, 10.5, 60); // a full day draws nothing
    EXPECT_EQ(scene.TimeItems().size(), 4);
}

// A move keeps the width and a resize keeps the opposite edge. Moving from 150 by -60 would give
// 90, so the neighbour holds the segment at 120; moving from 540 by 50 stops at 576 - 20 = 556.
// The left edge pulled to 120 leaves the right one at 170, hence the width of 50. A step of 1800 s
// makes 12 pixels the smallest width.
TEST_F(TimeScheduleSceneTest, MovesAndResizesStayInsideTheDayAndClearOfNeighbours)
{
    struct Row {
        const char* name;
        int resizeStepSecs;
        int x;
        int width;
        qreal pressX; // scene x of the press
        qreal toX;
        int expectedX;
        int expectedWidth;
    };
    // A fixed neighbour lies at 100..120; the segment under test is placed by each row.
    const Row rows[] = {
        {"move against the previous neighbour", 0, 150, 20, 160.5, 100.5, 120, 20},
        {"move against the day's right edge", 0, 540, 20, 550.5, 600.5, 556, 20},
        {"move freely", 0, 300, 20, 310.5, 340.5, 330, 20},
        {"right edge kept at one step", 1800, 200, 12, 211.5, 100.5, 200, 12},
        {"right edge shrinks to one step", 1800, 200, 24, 223.5, 100.5, 200, 12},
        {"left edge against the neighbour", 0, 150, 20, 150.5, 50.5, 120, 50},
        {"right edge grows to the day's end", 0, 540, 20, 559.5, 700.5, 540, 36},
    };
    for (const Row& row : rows) {
        TimeScheduleDayScene scene(kDay, nullptr);
        // The step has to be set before the segment is built, because the constructor takes it as
        // a plain number.
        scene.SetResizeStep(row.resizeStepSecs);
        scene.AddTimeItem(Tm("04:10"), Tm("05:00"), TimeScheduleData::SwingCardType);
        auto* item = new TimeScheduleItem(1, scene.GetResizeStep(), &scene);
        // addItem() hands ownership to the scene, which deletes the segment when it is destroyed.
        scene.addItem(item);
        // The times are null here, so those read after the drag must come from the pixels. A null
        // time sorts before 05:00 and would fail the last check.
        item->SetGeometry(row.x, row.width, QTime(), QTime(), false);
        Drag(scene, row.pressX, row.toX);
        EXPECT_EQ(item->x(), row.expectedX) << row.name;
        EXPECT_EQ(item->GetWidth(), row.expectedWidth) << row.name;
        QTime start;
        QTime stop;
        item->GetGeometry(start, stop);
        EXPECT_GE(start, Tm("05:00")) << row.name; // never before the neighbour's stop
    }
}

TEST_F(TimeScheduleSceneTest, EdgeZonesAndCursors)
{
    struct Row {
        const char* name;
        int x;
        int width;
        bool editable;
        qreal pointX; // item coordinates
        Qt::CursorShape cursor;
        int edge; // -2: not checked
    };
    // The edge is -1 for left, 1 for right and 0 while it is undecided. At the ends of the day one
    // direction is left: pixel 575 can grow to the left, pixel 0 to the right. Elsewhere a narrow
    // segment lies in both zones, and the choice waits for the drag.
    const Row rows[] = {
        {"last pixel, its left side", 575, 1, true, 0.5, Qt::SizeHorCursor, -1},
        {"first pixel, its right side", 0, 1, true, 0.5, Qt::SizeHorCursor, 1},
        {"one pixel elsewhere lies in both zones", 300, 1, true, 0.5, Qt::SizeHorCursor, 0},
        {"narrow segment pressed in the middle", 300, 3, true, 1.5, Qt::SizeHorCursor, 0},
        {"body of a wide segment", 300, 20, true, 10, Qt::OpenHandCursor, -2},
        {"right edge of a wide segment", 300, 20, true, 19, Qt::SizeHorCursor, 1},
        {"editing off", 300, 20, false, 1, Qt::ArrowCursor, -2},
    };
    for (const Row& row : rows) {
        TimeScheduleDayScene scene(kDay, nullptr);
        auto* item = new TimeScheduleItem(1, 1, &scene);
        scene.addItem(item);
        item->SetGeometry(row.x, row.width, QTime(), QTime(), false);
        item->SetEnableEdit(row.editable);
        // The point is passed to GetCursorShape() alone, and GetResizeEdge() reports the edge that
        // results from it, so the two calls must stay in this order.
        EXPECT_EQ(item->GetCursorShape(QPointF(row.pointX, 5)), row.cursor) << row.name;
        if (row.edge != -2) {
            EXPECT_EQ(item->GetResizeEdge(), row.edge) << row.name;
        }
    }

    // In both zones the first drag decides the edge: leftwards makes it the left one.
    TimeScheduleDayScene scene(kDay, nullptr);
    auto* item = new TimeScheduleItem(1, 1, &scene);
    scene.addItem(item);
    item->SetGeometry(300, 3, QTime(), QTime(), false);
    // 301.5 is the middle of a segment from 300 to 303, and the move of 11 pixels to the left
    // settles the edge.
    SendMouse(scene, QEvent::GraphicsSceneMousePress, 301.5);
    SendMouse(scene, QEvent::GraphicsSceneMouseMove, 290.5);
    EXPECT_EQ(item->GetResizeEdge(), -1);
    SendMouse(scene, QEvent::GraphicsSceneMouseRelease, 290.5);
}

TEST_F(TimeScheduleSceneTest, EditingOffStillReportsPresses)
{
    TimeScheduleDayScene scene(kDay, nullptr);
    TimeScheduleItem* item = scene.AddTimeItem(Tm("08:00"), Tm("10:00"), TimeScheduleData::Face);
    scene.SetEnableEdit(false);
    EXPECT_FALSE(item->IsEnableEdit());
    QSignalSpy change(&scene,
                      SIGNAL(SignalTimeItemChange(QTime, QTime, QPoint, Doorward::TimeScheduleData::ScheduleItemType)));
    // The press at 200.5 hits the segment, which covers 192 to 240, and reports its times once.
    // The drag of 60 pixels moves nothing, yet the segment becomes the last one, so its times can
    // still be shown.
    Drag(scene, 200.5, 260.5);
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0).at(0).toTime(), Tm("08:00"));
    EXPECT_EQ(item->x(), 192);
    EXPECT_EQ(scene.GetLastItem(), item);
}

TEST_F(TimeScheduleSceneTest, LockedViewPassesNoMouseMoves)
{
    struct Row {
        const char* name;
        bool locked;
        int expectedItems;
    };
    const Row rows[] = {{"drag-locked day view", true, 0}, {"plain graphics view", false, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TimeScheduleDayScene scene(kDay, nullptr);
        // Declared after the scene, the view is destroyed before the scene it shows.
        std::unique_ptr<QGraphicsView> view;
        if (row.locked)
            view = std::make_unique<Doorward::CTimeSchedlueGraphicsView>(&scene, nullptr);
        else
            view = std::make_unique<QGraphicsView>(&scene);
        // Without a frame and with the size of the day, viewport pixels equal scene coordinates,
        // so the press at (100, 7) has the same position in the scene.
        view->setFrameShape(QFrame::NoFrame);
        view->setFixedSize(576, 14);
        view->setSceneRect(kDay);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        QTest::mousePress(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(100, 7));
        // A move during a drag has no button of its own but reports the left one as held. The
        // plain view turns it into a drawn segment; with the locked view the scene gets no move,
        // and press and release alone draw nothing.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 7), view->viewport()->mapToGlobal(QPoint(200, 7)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 7));
        EXPECT_EQ(scene.TimeItems().size(), row.expectedItems) << row.name;
    }
}
