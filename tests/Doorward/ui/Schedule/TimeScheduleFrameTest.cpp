/*
 * Tests a weekly schedule frame whose seven rows, counted from Monday as 0, hold one day's time
 * segments each. A test fills the frame from a map of row to segments, acts through day buttons,
 * scene mouse events, slots or the time edit's signal, and reads the result back from the frame or
 * from a row's scene. Loading comes before these steps and leaves the frame unmodified. Later
 * edits mark the row they touch, and a click or a press makes one row current in place of the
 * former one.
 */
#include "ui/Schedule/TimeScheduleDayScene.h"
#include "ui/Schedule/TimeScheduleFrame.h"
#include "ui/Schedule/TimeScheduleItem.h"

#include "TesselGUIToolkit/ScheduleTimeFrame.h"

#include "GuiTestMode.h"

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>

#include <gtest/gtest.h>

using Doorward::TimeScheduleData;
using Doorward::TimeScheduleFrame;
using Doorward::TimeScheduleItem;
using Doorward::TimeScheduleWeek;
namespace T = TesselGUIToolkit::Testing;

namespace {

QTime Tm(int h, int m, int s = 0)
{
    return QTime(h, m, s);
}

TimeScheduleData Seg(QTime start, QTime stop, TimeScheduleData::ScheduleItemType type = TimeScheduleData::SwingCardType)
{
    return TimeScheduleData(start, stop, type);
}

// A row missing from the map also reads as an empty vector here, since value() falls back to a
// default, so tests that care about the rows themselves look at the keys.
std::vector<TimeScheduleData> Shown(const TimeScheduleFrame& frame, int row)
{
    return frame.GetWeekScheduleData().value(row);
}

// Sends press and release straight to the scene, without a view, so x is a scene coordinate.
void PressScene(QGraphicsScene* scene, qreal x)
{
    for (QEvent::Type type : {QEvent::GraphicsSceneMousePress, QEvent::GraphicsSceneMouseRelease}) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(QPointF(x, 7));
        event.setButton(Qt::LeftButton);
        // buttons() tells what is still held after the event, so it is empty on release, while
        // button() names the one that changed.
        event.setButtons(type == QEvent::GraphicsSceneMousePress ? Qt::LeftButton : Qt::NoButton);
        QApplication::sendEvent(scene, &event);
    }
}

class TimeScheduleFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        T::SetGuiLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { T::Reset(); }
};

} // namespace

TEST_F(TimeScheduleFrameTest, LoadingShowsWhatFitsAndHandsItBack)
{
    TimeScheduleFrame frame;
    ASSERT_EQ(frame.RowCount(), 7);
    EXPECT_EQ(frame.GetDayButton(0)->text(), QStringLiteral("Mon"));
    EXPECT_EQ(frame.GetDayButton(6)->text(), QStringLiteral("Sun"));
    EXPECT_TRUE(frame.GetScheduleTimeFrame()->isHidden());

    TimeScheduleWeek week;
    // The segments run from 00:00-01:00:30 to 18:00-19:00:30. A row takes the first eight, and the
    // 30 seconds, less than a pixel of the bar, must come back unrounded.
    for (int i = 0; i < 10; ++i)
        week[0].push_back(Seg(Tm(i * 2, 0), Tm(i * 2 + 1, 0, 30)));
    // The first two spans are dropped: one is empty, and the other lasts 60 seconds, so both its
    // ends fall on the same pixel. The Face segment alone stays in the row.
    week[2] = {Seg(Tm(8, 0), Tm(8, 0)), Seg(Tm(8, 0), Tm(8, 1)), Seg(Tm(9, 0), Tm(10, 0), TimeScheduleData::Face)};
    week[9] = {Seg(Tm(1, 0), Tm(2, 0))}; // no such row
    QSignalSpy save(&frame, SIGNAL(SignalSetSaveBtnEnable(bool)));
    frame.SetWeekScheduleData(week);

    const TimeScheduleWeek shown = frame.GetWeekScheduleData();
    // The seven rows are reported even when they are empty, and the entry for row 9 leaves no key
    // behind.
    EXPECT_EQ(shown.keys(), QList<int>({0, 1, 2, 3, 4, 5, 6}));
    const std::vector<TimeScheduleData> firstEight(week[0].begin(), week[0].begin() + 8);
    EXPECT_EQ(shown.value(0), firstEight);
    EXPECT_EQ(shown.value(2), std::vector<TimeScheduleData>({Seg(Tm(9, 0), Tm(10, 0), TimeScheduleData::Face)}));
    EXPECT_TRUE(shown.value(1).empty());
    EXPECT_FALSE(frame.IsModified());
    EXPECT_EQ(save.count(), 0);

    // Loading again replaces what a row held, cut to the new limit: row 0 ends with three
    // segments, not with three more than its eight.
    frame.SetMaxItemCount(3);
    frame.SetWeekScheduleData(week);
    EXPECT_EQ(Shown(frame, 0).size(), 3u);
}

TEST_F(TimeScheduleFrameTest, ClearingMarksEveryRowModifiedOnce)
{
    TimeScheduleFrame frame;
    TimeScheduleWeek week;
    week[3] = {Seg(Tm(8, 0), Tm(9, 0))};
    frame.SetWeekScheduleData(week);
    // Row 5 is marked before the spy exists, so its own signal is not counted. Clearing then marks
    // the other six rows, the empty ones included.
    frame.GetDayScene(5)->SetModified(true);
    QSignalSpy save(&frame, SIGNAL(SignalSetSaveBtnEnable(bool)));
    frame.ClearSchedule();
    EXPECT_EQ(save.count(), 6); // row 5 was modified already
    EXPECT_TRUE(Shown(frame, 3).empty());
    EXPECT_TRUE(frame.IsModified());
    frame.SetModified(false);
    EXPECT_FALSE(frame.IsModified());
}

TEST_F(TimeScheduleFrameTest, CopyingReplacesTheTargetRowOnly)
{
    struct Row {
        const char* name;
        const char* slot; // "OnCopy" counts the target from 1, "CopyDaySchedule" from 0
        int from;
        int to;
        bool copied; // onto row 3
    };
    // OnCopy with 2 and 3 names row 2 twice, so nothing happens, while 2 and 4 reach row 3.
    // CopyDaySchedule with the same 2 and 3 does copy onto row 3. Row 7 and source -1 lie outside
    // the seven rows and are ignored.
    const Row rows[] = {
        {"onto itself", "OnCopy", 2, 3, false},
        {"Wednesday to Thursday", "OnCopy", 2, 4, true},
        {"no holiday row", "CopyDaySchedule", 2, 7, false},
        {"no source", "CopyDaySchedule", -1, 3, false},
        {"zero-based copy", "CopyDaySchedule", 2, 3, true},
    };
    // The 15 and 45 seconds are lost in pixels, so they show that a copy carries the exact times
    // along with the type.
    const std::vector<TimeScheduleData> wednesday = {Seg(Tm(8, 0, 15), Tm(9, 0), TimeScheduleData::Face),
                                                     Seg(Tm(13, 0), Tm(14, 0, 45))};
    const std::vector<TimeScheduleData> thursday = {Seg(Tm(20, 0), Tm(21, 0))};
    for (const Row& row : rows) {
        TimeScheduleFrame frame;
        TimeScheduleWeek week;
        week[2] = wednesday;
        week[3] = thursday;
        frame.SetWeekScheduleData(week);
        // The slot is called by name through the meta-object. The frame lives in this thread, so
        // the call runs at once and the copy is finished before the checks.
        if (QString::fromLatin1(row.slot) == QStringLiteral("OnCopy"))
            QMetaObject::invokeMethod(&frame, "OnCopy", Q_ARG(int, row.from), Q_ARG(int, row.to));
        else
            frame.CopyDaySchedule(row.from, row.to);
        EXPECT_EQ(Shown(frame, 3), row.copied ? wednesday : thursday) << row.name;
        EXPECT_EQ(Shown(frame, 2), wednesday) << row.name;
        EXPECT_EQ(frame.GetDayScene(3)->IsModified(), row.copied) << row.name;
    }
}

TEST_F(TimeScheduleFrameTest, DayButtonMakesItsRowCurrent)
{
    TimeScheduleFrame frame;
    TimeScheduleWeek week;
    week[0] = {Seg(Tm(8, 0), Tm(9, 0))};
    week[1] = {Seg(Tm(8, 0), Tm(9, 0)), Seg(Tm(10, 0), Tm(11, 0))};
    frame.SetWeekScheduleData(week);
    QSignalSpy selected(&frame, SIGNAL(SignalScenceSelected(bool)));

    frame.GetDayButton(0)->click();
    EXPECT_EQ(frame.GetCurrentDay(), 0);
    EXPECT_TRUE(frame.GetDayScene(0)->IsSelected());
    frame.GetDayButton(1)->click();
    EXPECT_EQ(frame.GetCurrentDay(), 1);
    EXPECT_FALSE(frame.GetDayScene(0)->IsSelected());
    EXPECT_TRUE(frame.GetDayScene(1)->IsSelected());
    EXPECT_EQ(frame.GetDayButton(1)->objectName(), QStringLiteral("SelectedDayBtn"));
    EXPECT_TRUE(frame.GetDayButton(1)->font().underline());
    EXPECT_TRUE(frame.GetDayButton(0)->objectName().isEmpty());
    EXPECT_FALSE(frame.GetDayButton(0)->font().underline());
    for (TimeScheduleItem* item : frame.GetDayScene(1)->TimeItems())
        EXPECT_TRUE(item->isSelected());
    // The time edit appears when a single segment is pressed, as the next test shows; picking a
    // whole day leaves it hidden.
    EXPECT_TRUE(frame.GetScheduleTimeFrame()->isHidden());
    // last() needs a non-empty list, hence the fatal check. The argument is true for Tuesday,
    // which has segments, and false below for the empty Friday.
    ASSERT_FALSE(selected.isEmpty());
    EXPECT_TRUE(selected.last().at(0).toBool());

    frame.GetDayButton(4)->click(); // an empty day
    EXPECT_FALSE(selected.last().at(0).toBool());
}

TEST_F(TimeScheduleFrameTest, PressedSegmentTakesTheTimeEditAndTypedTimesApply)
{
    TimeScheduleFrame frame;
    // isVisible() is true only when the parents are shown too, so the frame has to be on screen
    // before the time edit is checked.
    frame.resize(700, 500);
    frame.show();
    TimeScheduleWeek week;
    week[0] = {Seg(Tm(8, 0), Tm(9, 0))};
    week[2] = {Seg(Tm(8, 0), Tm(10, 0), TimeScheduleData::Face), Seg(Tm(12, 0), Tm(13, 0))};
    frame.SetWeekScheduleData(week);
    frame.GetDayButton(0)->click();
    QSignalSpy type(&frame, SIGNAL(SignalItemTypeChanged(int)));

    // At 150 seconds a pixel, 200.5 is 08:21:15, and the segment covers pixels 192 to 240. The
    // press has to take the selection away from Monday, which was chosen before.
    PressScene(frame.GetDayScene(2), 200.5); // inside 08:00-10:00
    EXPECT_EQ(frame.GetCurrentDay(), 2);
    EXPECT_TRUE(frame.GetDayScene(2)->IsSelected());
    EXPECT_FALSE(frame.GetDayScene(0)->IsSelected());
    EXPECT_EQ(frame.GetDayButton(2)->objectName(), QStringLiteral("SelectedDayBtn"));
    EXPECT_TRUE(frame.GetDayButton(0)->objectName().isEmpty());
    ASSERT_EQ(type.count(), 1);
    EXPECT_EQ(type.at(0).at(0).toInt(), static_cast<int>(TimeScheduleData::Face));

    TesselGUIToolkit::CScheduleTimeFrame* edit = frame.GetScheduleTimeFrame();
    EXPECT_TRUE(edit->isVisible());
    QStringList texts;
    for (QLabel* label : edit->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Face  "))) << texts.join('|').toStdString();
    QList<QTime> times;
    for (QTimeEdit* timeEdit : edit->findChildren<QTimeEdit*>())
        times << timeEdit->time();
    EXPECT_TRUE(times.contains(Tm(8, 0)) && times.contains(Tm(10, 0)));
    // Placed just below Wednesday's bar.
    QWidget* outer = frame.GetDayScene(2)->views().first()->parentWidget();
    EXPECT_EQ(edit->y(), outer->mapTo(&frame, QPoint(0, 0)).y() + 41);

    // Emitting the signal by hand has the effect of an operator who finishes typing. The overlap
    // leaves the segment untouched and raises one notice with the frame as its parent.
    emit edit->SignalEditingFinished(Tm(11, 0), Tm(12, 30)); // overlaps 12:00-13:00
    EXPECT_EQ(Shown(frame, 2)[0], Seg(Tm(8, 0), Tm(10, 0), TimeScheduleData::Face));
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].parent.data(), &frame);

    // These times end before 12:00, so they are taken to the second, and the type stays Face.
    emit edit->SignalEditingFinished(Tm(10, 30, 5), Tm(11, 45));
    EXPECT_EQ(Shown(frame, 2)[0], Seg(Tm(10, 30, 5), Tm(11, 45), TimeScheduleData::Face));
    EXPECT_TRUE(frame.GetDayScene(2)->IsModified());
    EXPECT_FALSE(frame.GetDayScene(0)->IsModified());
}

// Segments take the frame's flag when they are loaded, and a later change is passed on to existing
// segments and to the time edit.
TEST_F(TimeScheduleFrameTest, EnablingReachesEverySegment)
{
    TimeScheduleFrame frame;
    TimeScheduleWeek week;
    week[4] = {Seg(Tm(8, 0), Tm(9, 0))};
    frame.SetWeekScheduleData(week); // loading applies the frame's flag, false at first
    EXPECT_FALSE(frame.GetDayScene(4)->TimeItems().first()->IsEnableEdit());
    frame.SetScheduleEnabled(true);
    EXPECT_TRUE(frame.GetDayScene(4)->TimeItems().first()->IsEnableEdit());
    EXPECT_TRUE(frame.GetScheduleTimeFrame()->isEnabled());
    frame.SetScheduleEnabled(false);
    EXPECT_FALSE(frame.GetDayScene(4)->TimeItems().first()->IsEnableEdit());
    EXPECT_FALSE(frame.GetScheduleTimeFrame()->isEnabled());
}
