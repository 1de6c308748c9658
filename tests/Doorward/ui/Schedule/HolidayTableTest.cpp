/*
 * Exercises the holiday list widget through its own calls, its date editors and its clicked
 * signal, and compares what a page shows with what GetHolidayDatas reads back. The helpers build
 * holidays on distinct days of March 2025 and load them on the first page; the tests then turn
 * pages, edit, add or delete. A page has eight rows, so list index i is shown in row i % 8 of page
 * i / 8: the ninth holiday is row 0 of the second page. GUI test mode is started before each test
 * and the toolkit's test records are reset after it, which a loop over cases that script answers
 * has to repeat itself.
 */
#include "ui/Schedule/HolidaySelectTable.h"
#include "ui/Schedule/HolidayTableDelegate.h"
#include "ui/Schedule/HolidayTableWidget.h"

#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"

#include "GuiTestMode.h"
#include "SceneMouse.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

using Doorward::CHolidayTableWidget;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuHolidayData;
namespace T = TesselGUIToolkit::Testing;

namespace {

// Makes a one-day holiday, the end being copied from the start. Without segments its schedule is
// empty.
stuHolidayData Day(int month, int day, std::vector<ScheduleData> segments = {})
{
    stuHolidayData holiday;
    holiday.dateStart = QDate(2025, month, day);
    holiday.dateEnd = holiday.dateStart;
    holiday.vecSchedule = std::move(segments);
    return holiday;
}

// Element i falls on day i + 1 of March, so a date alone tells which holiday survived a delete.
// The count must stay at 31 or below, because QDate(2025, 3, 32) is not a valid date.
QVector<stuHolidayData> Days(int count)
{
    QVector<stuHolidayData> list;
    for (int i = 0; i < count; ++i)
        list.append(Day(3, i + 1));
    return list;
}

ScheduleData Open(const QTime& start, const QTime& end)
{
    return ScheduleData(start, end, ScheduleData::kItemTypeOpen, 0);
}

// Column 1 holds the start date and column 2 the end date. The result is null when the cell has no
// widget or no date editor, so a caller that uses it directly relies on the row being filled.
TesselGUIToolkit::CYearMonthDayEdit* DateEdit(CHolidayTableWidget& table, int row, int column)
{
    QWidget* cell = table.GetItemWidget(row, column);
    return cell ? cell->findChild<TesselGUIToolkit::CYearMonthDayEdit*>() : nullptr;
}

// The serial is counted over the whole list, not per page: row 1 of the second page reads "10". A
// blank row gives an empty string.
QString Serial(CHolidayTableWidget& table, int row)
{
    return table.GetIndex(row, 0).data().toString();
}

// Shows the list on its first page, as the editor loads a group.
void Load(CHolidayTableWidget& table, const QVector<stuHolidayData>& list)
{
    table.ResetTable();
    table.SetHolidayDatas(list);
    table.ShowCurrentPage();
}

// Emits the table's signal instead of moving the mouse, so where the icons are painted plays no
// part. On column 4, IconRole1 deletes the selected segment, IconRole2 empties the row's strip and
// IconRole3 deletes the holiday.
void ClickIcon(CHolidayTableWidget& table, int row, TesselGUIToolkit::CItemDataRole role)
{
    emit table.SignalClicked(table.GetIndex(row, 4), role);
}

class HolidayTableTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
};

} // namespace

// A new holiday goes to the end of the list, and the widget turns to the page that holds it. With
// 12 holidays and the first page shown, the new one has index 12, so the second page appears with
// it in row 12 - 8 = 4, serial 13. At 16 both pages are full, and a further add changes neither
// the list nor the page.
TEST_F(HolidayTableTest, AddingPagesEightRowsAtATime)
{
    struct Case {
        const char* name;
        int before;         // holidays already listed
        bool startOnSecond; // the second page is shown before the add
        bool firstPageAfter;
        int newRow; // -1: nothing added
        const char* newSerial;
    };
    const Case cases[] = {
        {"first holiday", 0, false, true, 0, "1"},
        {"eighth", 7, false, true, 7, "8"},
        {"ninth opens an empty second page", 8, false, false, 0, "9"},
        {"tenth on the second page", 9, true, false, 1, "10"},
        {"thirteenth from the first page", 12, false, false, 4, "13"},
        {"seventeenth is refused", 16, false, true, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHolidayTableWidget table;
        Load(table, Days(c.before));
        if (c.startOnSecond)
            table.OnNextHolidays();
        table.OnAddHoliday();
        EXPECT_EQ(table.GetRowCount(), CHolidayTableWidget::kPageRows);
        EXPECT_EQ(table.IsFirstPage(), c.firstPageAfter);
        const int expected = c.newRow < 0 ? c.before : c.before + 1;
        EXPECT_EQ(table.GetHolidayDatas().size(), expected);
        if (c.newRow >= 0) {
            EXPECT_EQ(Serial(table, c.newRow), QString::fromLatin1(c.newSerial));
            ASSERT_NE(DateEdit(table, c.newRow, 1), nullptr);
            EXPECT_EQ(DateEdit(table, c.newRow, 1)->date(), QDate::currentDate());
            // The row below the new one must still be blank. Row 7 is the last of its page and has
            // no row below it, so the second operand lets that case pass whatever Serial returns.
            EXPECT_TRUE(Serial(table, c.newRow + 1).isEmpty() || c.newRow == 7);
        }
    }
}

TEST_F(HolidayTableTest, NewTableAndPageTurnsThatChangeNothing)
{
    CHolidayTableWidget table;
    EXPECT_EQ(table.GetRowCount(), 8);
    EXPECT_TRUE(table.IsFirstPage());
    EXPECT_FALSE(table.GetTimeFrame()->isVisible());
    EXPECT_EQ(table.columnWidth(0), 70);
    EXPECT_EQ(table.columnWidth(3), 302);
    EXPECT_EQ(table.header()->sectionResizeMode(3), QHeaderView::Fixed);

    // Eight holidays fill the first page exactly, so there is no second page to turn to; that page
    // opens only when a ninth holiday is added.
    Load(table, Days(8));
    table.OnNextHolidays();
    EXPECT_TRUE(table.IsFirstPage());
    table.OnPreHolidays();
    EXPECT_TRUE(table.IsFirstPage());
    EXPECT_EQ(Serial(table, 7), QStringLiteral("8"));
}

// The same eight rows serve both pages, so edited dates must reach the list before a page turn
// fills the editors with other holidays. Row 1 of the second page is list index 8 + 1 = 9.
TEST_F(HolidayTableTest, EditedDatesSurvivePageTurnsAndTheMinimumDateHolds)
{
    CHolidayTableWidget table;
    Load(table, Days(10));
    // The start moves before the end. The other way round the row would hold 3 March to 22
    // February for a moment, a range that ends before it starts.
    DateEdit(table, 2, 1)->setDate(QDate(2025, 2, 20));
    DateEdit(table, 2, 2)->setDate(QDate(2025, 2, 22));
    DateEdit(table, 3, 1)->setDate(QDate(1969, 12, 31)); // refused: stays at its minimum or above
    table.OnNextHolidays();
    EXPECT_EQ(Serial(table, 0), QStringLiteral("9"));
    EXPECT_EQ(Serial(table, 1), QStringLiteral("10"));
    EXPECT_TRUE(Serial(table, 2).isEmpty());
    DateEdit(table, 1, 2)->setDate(QDate(2025, 3, 31));
    table.OnPreHolidays();
    const QVector<stuHolidayData> list = table.GetHolidayDatas();
    EXPECT_EQ(list[2].dateStart, QDate(2025, 2, 20));
    EXPECT_EQ(list[2].dateEnd, QDate(2025, 2, 22));
    // Any date from 1970-01-01 on is accepted, so the check holds whether the editor keeps 4 March
    // or falls back to its minimum.
    EXPECT_GE(list[3].dateStart, QDate(1970, 1, 1));
    EXPECT_EQ(list[9].dateEnd, QDate(2025, 3, 31));
    EXPECT_EQ(DateEdit(table, 2, 1)->date(), QDate(2025, 2, 20));
}

// Deleting row 0 of the second page removes list index 8. With ten holidays, 10 March moves up
// into that row and takes serial 9; with nine, the second page would be empty, so the first is
// shown again. A blank row removes nothing even with an accepting answer scripted.
TEST_F(HolidayTableTest, DeletingAHolidayAsksAndKeepsTheOthers)
{
    struct Case {
        const char* name;
        int holidays;
        bool onSecondPage;
        int row;
        int answer;
        int remaining;
        bool firstPageAfter;
        QDate firstOfSecondPage; // the holiday then shown in row 0 of the second page, if any
    };
    const Case cases[] = {
        {"declined", 10, false, 1, 0, 10, true, {}},
        {"row 0 of the second page of ten", 10, true, 0, 1, 9, false, QDate(2025, 3, 10)},
        {"one of nine back to the first page", 9, true, 0, 1, 8, true, {}},
        {"a blank row", 3, false, 5, 1, 3, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T::ScriptAnswers({c.answer});
        CHolidayTableWidget table;
        Load(table, Days(c.holidays));
        if (c.onSecondPage)
            table.OnNextHolidays();
        ClickIcon(table, c.row, TesselGUIToolkit::IconRole3);
        const QVector<stuHolidayData> list = table.GetHolidayDatas();
        ASSERT_EQ(list.size(), c.remaining);
        EXPECT_EQ(table.IsFirstPage(), c.firstPageAfter);
        // No case removes one of the first eight holidays, so these must keep their dates and
        // order. The bound is the smaller of 8 and the list size because the blank-row case has
        // just three.
        for (int i = 0; i < qMin(8, list.size()); ++i)
            EXPECT_EQ(list[i].dateStart, QDate(2025, 3, i + 1)) << i;
        if (c.firstOfSecondPage.isValid()) {
            EXPECT_EQ(DateEdit(table, 0, 1)->date(), c.firstOfSecondPage);
            EXPECT_EQ(Serial(table, 0), QStringLiteral("9"));
        }
        // Each case needs its own scripted answer and a clean record, so the reset and the new
        // start of test mode repeat what TearDown and SetUp do between tests.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
    }
}

TEST_F(HolidayTableTest, SegmentsAreDrawnReadBackAndEditedInTheirOwnRow)
{
    CHolidayTableWidget table;
    QVector<stuHolidayData> list = Days(6);
    list[2].vecSchedule = {Open(QTime(8, 0), QTime(10, 0)), Open(QTime(12, 0), QTime(12, 0))};
    list[5].vecSchedule = {Open(QTime(14, 0), QTime(16, 0))};
    Load(table, list);
    ASSERT_NE(table.GetDayScene(2), nullptr);
    // The empty segment is not drawn, and is gone once the rows are read back.
    EXPECT_EQ(table.GetDayScene(2)->GetTimeItems().size(), 1u);
    EXPECT_EQ(table.GetHolidayDatas()[2].vecSchedule.size(), 1u);

    const auto x = [](const QTime& at) { return TesselGUIToolkit::ScheduleTimeItem::TimeToX(at, 292); };
    // Both clicks land in the middle of a drawn segment: 15:00 in 14:00-16:00 and 9:00 in
    // 8:00-10:00. The second click must take the selection away from row 5, as the single time
    // frame edits the selected segment of one row.
    DoorwardTest::ClickOnScene(*table.GetDayScene(5), x(QTime(15, 0)), 5);
    DoorwardTest::ClickOnScene(*table.GetDayScene(2), x(QTime(9, 0)), 5);
    EXPECT_TRUE(table.GetDayScene(2)->IsSelected());
    EXPECT_FALSE(table.GetDayScene(5)->IsSelected());
    // The table is not shown in this test, so isVisible would be false whatever the clicks did.
    // isHidden looks at the frame's own state.
    EXPECT_FALSE(table.GetTimeFrame()->isHidden());
    emit table.GetTimeFrame()->SignalEditingFinished(QTime(7, 0), QTime(11, 0));
    const QVector<stuHolidayData> edited = table.GetHolidayDatas();
    ASSERT_EQ(edited[2].vecSchedule.size(), 1u);
    EXPECT_EQ(edited[2].vecSchedule[0].timeStart, QTime(7, 0));
    EXPECT_EQ(edited[2].vecSchedule[0].timeEnd, QTime(11, 0));
    EXPECT_EQ(edited[5].vecSchedule, list[5].vecSchedule);

    // Delete without a selection warns; the clear icon empties the row's strip.
    ClickIcon(table, 5, TesselGUIToolkit::IconRole1);
    // Row 5 lost its selection to row 2, so IconRole1 finds nothing there and brings the message.
    // In row 2 the edited segment is still selected, and the same icon removes it.
    ASSERT_EQ(T::Messages().size(), 1u);
    EXPECT_EQ(T::Messages()[0].lines.join(QString()), QStringLiteral("Please select a time duration!"));
    ClickIcon(table, 2, TesselGUIToolkit::IconRole1);
    EXPECT_TRUE(table.GetHolidayDatas()[2].vecSchedule.empty());
    ClickIcon(table, 5, TesselGUIToolkit::IconRole2);
    EXPECT_TRUE(table.GetHolidayDatas()[5].vecSchedule.empty());

    // Clicks change nothing while the table is not editable.
    table.SetEditable(false);
    // An accepting answer is ready, so a click that got through would delete the holiday and leave
    // five.
    T::ScriptAnswers({1});
    ClickIcon(table, 0, TesselGUIToolkit::IconRole3);
    EXPECT_EQ(table.GetHolidayDatas().size(), 6);
    T::ClearDefaultAnswer();
}

TEST_F(HolidayTableTest, RowHeightsAndSelectTableColumns)
{
    CHolidayTableWidget holidays;
    Doorward::CHolidaySelectTable groups;
    QStyleOptionViewItem option;
    // One index serves both delegates: the expected heights, 45 and 40, depend on the delegate and
    // not on the table the cell comes from.
    const QModelIndex cell = holidays.GetIndex(0, 0);
    EXPECT_EQ(holidays.itemDelegate()->sizeHint(option, cell).height(), 45);
    EXPECT_EQ(groups.GetDelegate()->sizeHint(option, cell).height(), 40);
    EXPECT_EQ(groups.GetModel()->columnCount(), 3);
    const int widths[] = {70, 160, 100};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(groups.columnWidth(column), widths[column]) << column;
    EXPECT_EQ(groups.GetModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Holiday Group Name"));
}
