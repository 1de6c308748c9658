/*
 * Tests the two holiday group editors, the frame for a stored group and the dialog for a new one,
 * from the operator's input to what the manager then holds. A test loads or opens an editor, shows
 * it, changes names, dates or time segments and clicks save or confirm. It then compares three
 * states that may differ: the edits in the form, the editor's own stored copy, and the manager's
 * group. Failures injected into the database show which of them survive a refused save.
 */
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/Schedule/MarkTextEdit.h"

#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/YearMonthDayEdit.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "ScheduleMgrTestSupport.h"

#include <QMetaObject>
#include <QTest>

#include <gtest/gtest.h>

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayData;
namespace T = TesselGUIToolkit::Testing;

namespace {

constexpr int kEngineError = 1;
const char kFailed[] = "Saving failed, please check the database connection.";
const char kSaved[] = "Saving parameters succeeded.";

// With no notice shown this gives a null string, so comparing it with an expected text fails the
// check where calling back() on an empty list would be undefined.
QString LastNotice()
{
    return T::Notices().empty() ? QString() : T::Notices().back().text;
}

QDate May(int day)
{
    return QDate(2025, 5, day);
}

class HolidayEditorTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        // Seeding runs after the managers are up and again for each test, so the guids in seeded
        // belong to the records of the running test.
        seeded = Seed();
    }
    void TearDown() override
    {
        // A failure that was armed but not met by any statement is dropped here, before it could
        // hit the base class's teardown or the next test.
        Rowvault::Testing::ClearFailures();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    // Rows of (start, end) days of May as the table's holidays.
    static void SetDates(CHolidayFrame& editor, const std::vector<std::pair<int, int>>& spans)
    {
        // The list is copied out before the table is reset, and the spans are added behind the
        // holidays already there. A frame with one stored holiday and the span {20, 21} thus ends
        // up with two.
        QVector<stuHolidayData> list = editor.GetHolidayTable()->GetHolidayDatas();
        for (const auto& span : spans)
            list.append(Holiday(May(span.first), May(span.second)));
        editor.GetHolidayTable()->ResetTable();
        editor.GetHolidayTable()->SetHolidayDatas(list);
        // Setting the data is followed by an explicit redraw of the page, so the table shows what
        // the list holds.
        editor.GetHolidayTable()->ShowCurrentPage();
    }

    // Shows the editor, so that the operator can reach its controls.
    static void Show(QWidget& editor)
    {
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    DoorwardTest::Seeded seeded;
};

} // namespace

TEST_F(HolidayEditorTest, FrameChecksDatesWithTheirLines)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> spans;
        QString notice;
    };
    // Both ends of a holiday count: 1-3 and 3-5 share May 3 and are refused, while 1-2 and 3-4
    // only touch. A start equal to its end is one day and allowed. Lines in the notices count from
    // 1, so 10-12 in the second place and 12-13 in the seventh, sharing May 12, are reported as
    // "2,7".
    const Case cases[] = {
        {"sharing one day", {{1, 3}, {3, 5}}, QStringLiteral("Holiday cannot be duplicated.(the lines 1,2 )")},
        {"apart", {{1, 2}, {3, 4}}, kSaved},
        {"a single day", {{5, 5}}, kSaved},
        {"third reversed",
         {{1, 1}, {2, 2}, {6, 5}},
         QStringLiteral("Start time cannot be later than the end time.(the line 3 )")},
        {"second and seventh overlap",
         {{1, 1}, {10, 12}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {12, 13}},
         QStringLiteral("Holiday cannot be duplicated.(the lines 2,7 )")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, because the cases that succeed replace the stored holidays.
        const HolidayGroupPair before = HolidayGroup(seeded.g2);
        CHolidayPublicFrame frame;
        // The group keeps its own guid and name but starts with no holidays, so the lines named in
        // a notice are those of the case's spans.
        frame.SetHolidayGroupData(HolidayGroupPair(before.first, {}));
        frame.SetEnableEdit(true);
        Show(frame);
        SetDates(frame, c.spans);
        ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
        EXPECT_EQ(LastNotice(), c.notice);
        const HolidayGroupPair after = HolidayGroup(seeded.g2);
        if (c.notice == kSaved) {
            ASSERT_EQ(after.second.size(), static_cast<int>(c.spans.size()));
            EXPECT_EQ(after.second[0].dateStart, May(c.spans[0].first));
        } else {
            // The check ran before anything was written: the number of stored holidays is the one
            // from before the click.
            EXPECT_EQ(after.second.size(), before.second.size()); // nothing stored
        }
    }
}

TEST_F(HolidayEditorTest, FrameNamesAndAFailedSaveThatKeepsEditsAndTheStoredGroup)
{
    struct NameCase {
        const char* name;
        QString typed;
        QString notice;
    };
    // Saving under the unchanged name must pass, so the duplicate check may not count the edited
    // group itself. The stored name is "Works outing" after each of the three cases, whether the
    // save was refused or not.
    const NameCase names[] = {
        {"blanks only", QStringLiteral("   "), QStringLiteral("Name cannot be empty. Please enter again.")},
        {"another group's name", QStringLiteral("Public holidays"),
         QStringLiteral("The name is duplicated. Please enter again.")},
        {"own name unchanged", QStringLiteral("Works outing"), kSaved},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        CHolidayPublicFrame frame;
        frame.SetHolidayGroupData(HolidayGroup(seeded.g2));
        frame.SetEnableEdit(true);
        Show(frame);
        ASSERT_TRUE(DoorwardTest::TypeInto(frame.GetNameEdit(), c.typed));
        ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
        EXPECT_EQ(LastNotice(), c.notice);
        EXPECT_EQ(HolidayGroup(seeded.g2).first.strName, QStringLiteral("Works outing"));
    }

    CHolidayPublicFrame frame;
    const HolidayGroupPair stored = HolidayGroup(seeded.g2);
    frame.SetHolidayGroupData(stored);
    frame.SetEnableEdit(true);
    Show(frame);
    ASSERT_TRUE(DoorwardTest::TypeInto(frame.GetNameEdit(), QStringLiteral("  Team   day ")));
    SetDates(frame, {{20, 21}});
    // The trailing blank matters: without it the text would also be the beginning of the insert
    // into ACCScheduleHolidayGroup. The failure is meant for the new holiday's row, after the form
    // has passed its own checks.
    Rowvault::Testing::FailNext("INSERT INTO ACCScheduleHoliday ", kEngineError);
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kFailed);
    EXPECT_EQ(frame.LastSaveResult(), ScheduleSaveResult::ModifyFailed);
    // The database, the manager and the editor's stored group keep the old group; the form
    // keeps the edits, which a retry stores.
    EXPECT_EQ(HolidayGroup(seeded.g2).first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(HolidayGroup(seeded.g2).second.size(), 1);
    // The editor must not take over its edits as stored when the save fails, or the reset below
    // would bring back values that the database does not have.
    EXPECT_EQ(frame.GetStoredHolidayGroupData().first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(frame.GetStoredHolidayGroupData().second.size(), 1);
    HolidayGroupPair edited;
    frame.GetCurHolidayGroupData(edited);
    // One stored holiday plus the appended 20-21 May: the form still shows what the operator
    // entered.
    EXPECT_EQ(edited.second.size(), 2);
    // The reset fills the form from the stored copy again, which drops the typed name and the
    // second holiday.
    frame.ResetHolidayGroupData();
    frame.GetCurHolidayGroupData(edited);
    EXPECT_EQ(edited.first.strName, QStringLiteral("Works outing"));
    EXPECT_EQ(edited.second.size(), 1);

    // The same edits are entered once more because the reset removed them. The failure was used up
    // by the first attempt, so this save goes through.
    ASSERT_TRUE(DoorwardTest::TypeInto(frame.GetNameEdit(), QStringLiteral("  Team   day ")));
    SetDates(frame, {{20, 21}});
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    const HolidayGroupPair after = HolidayGroup(seeded.g2);
    // The typed "  Team   day " is stored trimmed, with the inner run of blanks reduced to one.
    EXPECT_EQ(after.first.strName, QStringLiteral("Team day"));
    ASSERT_EQ(after.second.size(), 2);
    // After a successful save the editor's copy must carry the guids of the stored holidays. They
    // are what lets the next save recognise a holiday instead of adding it anew.
    for (const stuHolidayData& holiday : frame.GetStoredHolidayGroupData().second) {
        EXPECT_EQ(holiday.strGroupGuid.toStdString(), seeded.g2);
        EXPECT_FALSE(holiday.strGuid.isEmpty());
    }
    // A second save changes the same holidays rather than replacing them.
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    EXPECT_EQ(HolidayGroup(seeded.g2).second[1].strGuid, after.second[1].strGuid);
}

TEST_F(HolidayEditorTest, DialogStaysOpenUntilTheWholeGroupIsStored)
{
    struct Case {
        const char* name;
        const char* failing;
        bool accepted;
        int addedGroups;
    };
    // A null statement means that no failure is armed. In the third case the group's own insert
    // succeeds and its holidays fail, so the group count has already grown by one although the
    // dialog reports a failed save.
    const Case cases[] = {
        {"stored", nullptr, true, 1},
        {"adding refused", "INSERT INTO ACCScheduleHolidayGroup", false, 0},
        {"holidays refused after the add", "INSERT INTO ACCScheduleHoliday ", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Groups added by earlier cases stay in the manager, so the counts are compared with this
        // case's starting value, and the case name keeps the typed group names distinct.
        const int before = HolidayGroups()->GetCount();
        CHolidayGrpDialog dialog;
        Show(dialog);
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.GetNameEdit(), QStringLiteral("Outing %1").arg(c.name)));
        SetDates(dialog, {{8, 9}});
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(LastNotice(), c.accepted ? QString(kSaved) : QString(kFailed));
        EXPECT_EQ(HolidayGroups()->GetCount(), before + c.addedGroups);
        // The entered holiday is still in the table after a refusal, so the operator can confirm
        // again without typing it anew.
        EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 1);
        if (!c.accepted) {
            // The retry must end with exactly one more group than at the start. After "holidays
            // refused after the add" that means completing the group already added, not adding a
            // second one.
            ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(HolidayGroups()->GetCount(), before + 1);
        }
        // The dialog's stored copy supplies the new group's guid, which the test could not know
        // beforehand.
        const HolidayGroupPair stored = HolidayGroup(dialog.GetStoredHolidayGroupData().first.strGuid.toStdString());
        ASSERT_EQ(stored.second.size(), 1);
        EXPECT_EQ(stored.second[0].dateStart, May(8));
    }
}

TEST_F(HolidayEditorTest, DialogPagesAndTheSixteenHolidayLimit)
{
    CHolidayGrpDialog dialog;
    Show(dialog);
    // A page has eight rows, shown even while there are no holidays; with a single page neither
    // page button is enabled.
    EXPECT_EQ(dialog.GetHolidayTable()->GetRowCount(), 8);
    EXPECT_FALSE(dialog.GetPreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
    EXPECT_TRUE(dialog.GetAddHolidayButton()->isEnabled());
    // Nine holidays are one more than a page holds, so the ninth opens the second page and the
    // table moves to it.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetAddHolidayButton()));
    EXPECT_FALSE(dialog.GetHolidayTable()->IsFirstPage());
    EXPECT_TRUE(dialog.GetPreviousButton()->isEnabled());
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
    ASSERT_TRUE(DoorwardTest::Click(dialog.GetPreviousButton()));
    EXPECT_TRUE(dialog.GetNextButton()->isEnabled());
    // Seven more clicks bring the total from 9 to 16, which is two full pages. They start from the
    // first page, so adding has to work from there as well.
    for (int i = 9; i < 16; ++i)
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetAddHolidayButton()));
    EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 16);
    EXPECT_FALSE(dialog.GetAddHolidayButton()->isEnabled());
    // Reaching the limit is not an error: the sixteenth holiday is accepted silently and just the
    // button goes off.
    EXPECT_TRUE(T::Notices().empty());
    // A click on the disabled button does nothing; the slot run anyway shows the limit.
    ASSERT_TRUE(DoorwardTest::ClickDisabled(dialog.GetAddHolidayButton()));
    EXPECT_TRUE(T::Notices().empty());
    EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 16);
    // The slot is called by name through the meta object, past the disabled button, to show that
    // it checks the limit itself and leaves the sixteen holidays as they are.
    ASSERT_TRUE(QMetaObject::invokeMethod(&dialog, "OnAddHoliday"));
    EXPECT_EQ(LastNotice(), QStringLiteral("The maximum holiday per holiday group is 16. "));
    EXPECT_EQ(dialog.GetHolidayTable()->GetHolidayDatas().size(), 16);
}

TEST_F(HolidayEditorTest, DisabledFrameLetsNothingBeEdited)
{
    CHolidayPublicFrame frame;
    frame.SetHolidayGroupData(HolidayGroup(seeded.g1));
    frame.SetEnableEdit(false);
    Show(frame);
    QWidget* const controls[] = {frame.GetNameEdit(), frame.GetRemarkEdit(), frame.GetSaveButton(),
                                 frame.GetAddHolidayButton(), frame.GetHolidayTable()};
    for (QWidget* control : controls)
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    // The operator clicks the first row's Delete Holiday icon on the disabled table and would
    // confirm: nothing is asked and nothing deleted.
    T::ScriptAnswers({1});
    CHolidayTableWidget* table = frame.GetHolidayTable();
    // Column 4 holds the row's operation icons; the click position is computed from the icon's
    // rectangle in viewport coordinates.
    const QModelIndex operation = table->GetIndex(0, 4);
    ASSERT_TRUE(DoorwardTest::ClickDisabled(table->viewport(),
                                            table->IconRect(operation, TesselGUIToolkit::IconRole3).center()));
    // With a confirming answer ready, a click that got through would have deleted the holiday.
    // Both the missing question and the unchanged count of two are therefore checked.
    EXPECT_TRUE(T::Messages().empty());
    EXPECT_EQ(frame.GetHolidayTable()->GetHolidayDatas().size(), 2);
    frame.SetEnableEdit(true);
    EXPECT_TRUE(frame.GetNameEdit()->isEnabled());
    EXPECT_TRUE(frame.GetHolidayTable()->isEnabled());
    EXPECT_FALSE(frame.GetNextButton()->isEnabled()); // two holidays: one page
}

TEST_F(HolidayEditorTest, AHolidayIsDrawnEditedAndDeletedWithTheMouse)
{
    CHolidayPublicFrame frame;
    frame.SetHolidayGroupData(HolidayGroup(seeded.g2));
    frame.SetEnableEdit(true);
    Show(frame);
    CHolidayTableWidget* table = frame.GetHolidayTable();
    // The new holiday comes below the stored one, dated today.
    ASSERT_TRUE(DoorwardTest::Click(frame.GetAddHolidayButton()));
    // Row 0 is the stored holiday, so the one just added is row 1, and its day scene is the one
    // drawn on.
    TesselGUIToolkit::ScheduleDayScene* day = table->GetDayScene(1);
    ASSERT_TRUE(day);
    ASSERT_TRUE(DoorwardTest::DrawOnDay(day, QTime(8, 0), QTime(12, 0)));
    ASSERT_TRUE(DoorwardTest::DrawOnDay(day, QTime(14, 0), QTime(18, 0)));
    ASSERT_EQ(day->GetTimeItems().size(), 2u);

    // The operator picks the afternoon segment and types its new times into the time editor.
    ASSERT_TRUE(DoorwardTest::ClickOnDay(day, QTime(16, 0)));
    TesselGUIToolkit::CScheduleTimeFrame* times = table->GetTimeFrame();
    ASSERT_TRUE(DoorwardTest::RetimeSegment(times, QTime(13, 0), QTime(17, 30)));
    // The segments are read again after the change. The afternoon one, now 13:00-17:30, still
    // follows 08:00-12:00 and so keeps index 1.
    std::vector<TesselGUIToolkit::ScheduleData> drawn = day->GetTimeItems();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].timeStart, QTime(13, 0));
    EXPECT_EQ(drawn[1].timeEnd, QTime(17, 30));

    // Then the morning one, deleted with the row's "Delete the Selected TimeSection" icon.
    ASSERT_TRUE(DoorwardTest::ClickOnDay(day, QTime(10, 0)));
    const QModelIndex operation = table->GetIndex(1, 4);
    ASSERT_TRUE(
        DoorwardTest::ClickAt(table->viewport(), table->IconRect(operation, TesselGUIToolkit::IconRole1).center()));
    drawn = day->GetTimeItems();
    ASSERT_EQ(drawn.size(), 1u);
    // With the morning segment gone, the retimed afternoon one moves up to index 0.
    EXPECT_EQ(drawn[0].timeStart, QTime(13, 0));

    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    HolidayGroupPair stored = HolidayGroup(seeded.g2);
    // The earlier holiday and the drawn one are both stored, in the order of the table rows, which
    // makes index 1 the new one.
    ASSERT_EQ(stored.second.size(), 2);
    EXPECT_EQ(stored.second[1].dateStart, QDate::currentDate());
    ASSERT_EQ(stored.second[1].vecSchedule.size(), 1u);
    EXPECT_EQ(stored.second[1].vecSchedule[0].timeStart, QTime(13, 0));
    EXPECT_EQ(stored.second[1].vecSchedule[0].timeEnd, QTime(17, 30));

    // The stored holiday goes with its row's "Delete Holiday" icon once the operator confirms.
    T::ScriptAnswers({1});
    ASSERT_TRUE(DoorwardTest::ClickAt(table->viewport(),
                                      table->IconRect(table->GetIndex(0, 4), TesselGUIToolkit::IconRole3).center()));
    ASSERT_EQ(T::Messages().size(), 1u);
    EXPECT_EQ(T::Messages().back().lines.join(QString()), QStringLiteral("Delete the selected items?"));
    // The confirmed deletion takes the holiday out of the table first; the manager's group is
    // compared after the save that follows.
    ASSERT_EQ(table->GetHolidayDatas().size(), 1);
    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    stored = HolidayGroup(seeded.g2);
    ASSERT_EQ(stored.second.size(), 1);
    // The remaining holiday is the drawn one, which kept its single segment although its row moved
    // up from 1 to 0.
    EXPECT_EQ(stored.second[0].vecSchedule.size(), 1u);
}
