/*
 * Drives the schedule template editor, as a frame, as a frame paired with a template tree, and as
 * a dialog, and checks that it and the schedule manager agree after saves, refusals and deletions.
 * Changes made through the manager reach the widgets by notification, so a test calls Deliver()
 * before it reads the widgets' lists. Outcomes are read back as the last notice, as the record
 * fetched again from the manager, and as the editor's own stored copy. Notices, scripted answers
 * and armed failures are shared harness state, which TearDown() clears between tests.
 */
#include "controller/Schedule/GroupTreeModel.h"
#include "ui/Schedule/GroupTreeView.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidaySelectTable.h"
#include "ui/Schedule/MarkTextEdit.h"
#include "ui/Schedule/SchedulePublicFrame.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "ScheduleMgrTestSupport.h"

#include <QCoreApplication>
#include <QStandardItem>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;
namespace T = TesselGUIToolkit::Testing;

namespace {

// Handed to FailNext() as the error of an armed statement. The tests compare the resulting notice
// and records, not this number.
constexpr int kEngineError = 1;
// Compared as exact text. The same notice is expected for an engine error, a deleted week plan and
// an unknown week plan guid.
const char kFailed[] = "Saving failed, please check the database connection.";
const char kSaved[] = "Saving parameters succeeded.";

// Gives a null string when nothing was reported, so comparing it with an expected text fails
// instead of reading an empty list. An older notice stays the last one until T::Reset(), so a step
// that must prove its own notice resets first.
QString LastNotice()
{
    return T::Notices().empty() ? QString() : T::Notices().back().text;
}

class TemplateEditorTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        // The base fixture comes up first because Seed() fills the store it provides, and the
        // records must exist before a test body builds its widgets.
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        seeded = Seed();
    }
    void TearDown() override
    {
        // Goes first so that a failure still armed, for instance after an ASSERT ended the test
        // early, cannot strike the base teardown or a later test.
        Rowvault::Testing::ClearFailures();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    // Notices travel over the notification loop, then queued to this thread.
    static void Deliver()
    {
        ASSERT_TRUE(Flush());
        // Dispatches what is already queued for this thread without running an event loop. Before
        // the flush the queue might not hold the notices yet, so the order matters.
        QCoreApplication::sendPostedEvents();
    }

    // Searches by the guid kept as item data, not by position, and gives -1 when the list has no
    // such plan. Tests use the -1 to prove that an item is gone.
    static int ComboItem(const CScheduleFrame& editor, const std::string& guid)
    {
        return editor.GetWeekPlanCombo()->findData(QString::fromStdString(guid));
    }

    // The editor as the operator sees it, at the smallest screen it is made for.
    static void Show(QWidget& editor)
    {
        editor.resize(1024, 768);
        editor.show();
        // A failed ASSERT returns from this helper alone, so callers wrap Show() in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    }

    // The operator picks the week plan's row in the box's popup.
    static bool PickWeekPlan(CScheduleFrame& editor, const std::string& guid)
    {
        // The popup is driven by visible text, so the guid is first turned into its item's text. A
        // missing item is recorded as a failure, and the pick then goes on with an empty text.
        TesselGUIToolkit::CComboBox* box = editor.GetWeekPlanCombo();
        EXPECT_GE(ComboItem(editor, guid), 0) << "no item of plan " << guid << " in " << box->count();
        return DoorwardTest::PickInPopup(box, box->itemText(ComboItem(editor, guid)));
    }

    // The operator opens the editor's holiday group tab.
    static bool OpenHolidayTab(CScheduleFrame& editor)
    {
        // Climbs from the tree through its parents to the nearest tab widget, so the tests need no
        // accessor for it. Without one, the function reports a failure and returns false before
        // ClickTab() could get a null pointer.
        QTabWidget* tabs = nullptr;
        for (QWidget* w = editor.GetHolidayGroupTree(); w && !tabs; w = w->parentWidget())
            tabs = qobject_cast<QTabWidget*>(w);
        if (!tabs)
            ADD_FAILURE() << "the holiday group tree lies on no tab";
        return tabs && DoorwardTest::ClickTab(tabs, QStringLiteral("Holiday Group"));
    }

    // The operator clicks the holiday group's row in the editor's tree.
    static bool PickTreeGroup(CScheduleFrame& editor, const std::string& guid)
    {
        if (!OpenHolidayTab(editor))
            return false;
        CGroupTreeView* tree = editor.GetHolidayGroupTree();
        // The row is the group's position in the manager, used as a row of the tree's model. Both
        // must list the same groups, so deliver pending notices before calling this.
        return DoorwardTest::ClickRow(tree->m_pGroupTreeView, tree->GetModel()->index(HolidayGroupRow(guid), 0));
    }

    // The operator clicks a cell of the chosen groups' table.
    static bool ClickCell(CScheduleFrame& editor, int row, int column)
    {
        return DoorwardTest::ClickRow(editor.GetSelectTable(), editor.GetSelectTable()->GetIndex(row, column));
    }

    // Rows and columns count from 0: column 0 shows the running number, column 1 the group's name.
    // A blank row reads as an empty string.
    static QString Cell(CScheduleFrame& editor, int row, int column)
    {
        return editor.GetSelectTable()->GetIndex(row, column).data().toString();
    }

    // Guids of the seeded records. The tests rely on t1 being a built-in template, t3 being named
    // "Staff" with plan p3, t4 holding plan p3 and group g1, and exactly two holiday groups
    // existing.
    DoorwardTest::Seeded seeded;
};

} // namespace

// Proves that a save resolves the plan by guid. Once Night shift is deleted, Spare's item still
// stands one place further down than its row in the manager, so a save by position would miss it.
TEST_F(TemplateEditorTest, SavesTheWeekPlanChosenByItsGuid)
{
    const std::string spare = WeekPlans()->Add(QStringLiteral("Spare"));
    ASSERT_FALSE(spare.empty());
    Deliver();
    CSchedulePublicFrame frame;
    frame.SetScheduleData(Template(seeded.t4));
    ASSERT_EQ(frame.GetWeekPlanCombo()->currentIndex(), ComboItem(frame, seeded.p3));
    // Another view deletes Night shift; the list has not heard of it yet, so its items and
    // the manager's positions no longer agree.
    ASSERT_TRUE(WeekPlans()->Delete(WeekPlanRow(seeded.p4)));

    struct Case {
        const char* name;
        std::string chosen;
        QString notice;
        std::string storedPlan;
    };
    // The order counts, as both cases save through one frame: the refused save must leave p3
    // stored, and the next one then replaces it with Spare.
    const Case cases[] = {
        {"the deleted plan's item", seeded.p4, kFailed, seeded.p3},
        {"the plan after it", spare, kSaved, spare},
    };
    // The stale item is set, not picked: a shown popup runs the event loop, which may deliver
    // the deletion before the pick.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frame.GetWeekPlanCombo()->setCurrentIndex(ComboItem(frame, c.chosen));
        frame.OnSaveData();
        EXPECT_EQ(LastNotice(), c.notice);
        EXPECT_EQ(Template(seeded.t4).strWeekPlanGuid.toStdString(), c.storedPlan);
        // The editor's own stored copy must follow the manager's record, so a refused save may not
        // move it to the rejected plan.
        EXPECT_EQ(frame.GetStoredScheduleData().strWeekPlanGuid.toStdString(), c.storedPlan);
    }
    Deliver();
    EXPECT_EQ(ComboItem(frame, seeded.p4), -1); // the deletion notice took its item away
}

// Leaving an edited row asks first, and answer 1 leads to a save. The test takes that path twice,
// with the update failing and then succeeding.
TEST_F(TemplateEditorTest, FailedSaveKeepsTheStoredRecordAndTheTreeRow)
{
    CSchedulePublicFrame editor;
    CGroupTreeView tree;
    tree.SetScheduleMgr(Templates());
    tree.SetEditWidget(&editor);
    tree.SetEnableEdit(true);
    // The tree is filled by hand in the manager's order, so TemplateRow() also gives the right row
    // in the tree.
    const QVector<stuSchedule> list = Templates()->GetScheduleData();
    for (int i = 0; i < list.size(); ++i)
        tree.SetRowData(i, QVariant::fromValue(list[i]));
    const int row = TemplateRow(seeded.t3);
    tree.SelectRow(row, false);
    editor.SetScheduleData(Template(seeded.t3));
    editor.GetNameEdit()->setText(QStringLiteral("  Staff   late "));
    // The failure and the answer must both be in place before SelectRow(), because question and
    // save happen inside that call.
    Rowvault::Testing::FailNext("UPDATE ACCSchedule ", kEngineError);
    T::ScriptAnswers({1});
    tree.SelectRow(TemplateRow(seeded.t4), false); // leaving asks, and the save fails
    ASSERT_EQ(T::Messages().size(), 1u);
    EXPECT_EQ(LastNotice(), kFailed);
    EXPECT_EQ(Template(seeded.t3).strName, QStringLiteral("Staff"));
    EXPECT_EQ(editor.GetStoredScheduleData().strName, QStringLiteral("Staff"));
    EXPECT_EQ(tree.GetModel()->item(row)->text(), QStringLiteral("Staff"));
    // The row carries the name twice, as its text and inside the record under ScheduleDataRole.
    // Neither may take the unsaved name.
    EXPECT_EQ(tree.GetModel()->item(row)->data(ScheduleDataRole).value<stuSchedule>().strName, QStringLiteral("Staff"));

    // The same leave again, now stored: the row and the editor take the saved record.
    editor.SetScheduleData(tree.GetModel()->item(TemplateRow(seeded.t4))->data(ScheduleDataRole).value<stuSchedule>());
    // No answer is scripted for this move: the editor has just been loaded with t4 and holds no
    // edits.
    tree.SelectRow(row, false);
    editor.SetScheduleData(Template(seeded.t3));
    editor.GetNameEdit()->setText(QStringLiteral("  Staff   late "));
    T::ScriptAnswers({1});
    tree.SelectRow(TemplateRow(seeded.t4), false);
    EXPECT_EQ(LastNotice(), kSaved);
    // Outer blanks are dropped and inner runs shrink to one, so "  Staff   late " is stored as
    // "Staff late".
    EXPECT_EQ(Template(seeded.t3).strName, QStringLiteral("Staff late"));
    EXPECT_EQ(tree.GetModel()->item(row)->text(), QStringLiteral("Staff late"));
}

TEST_F(TemplateEditorTest, ChoosingHolidayGroups)
{
    const std::string g3 = HolidayGroups()->Add(QStringLiteral("Summer"));
    const std::string g4 = HolidayGroups()->Add(QStringLiteral("Winter"));
    const std::string g5 = HolidayGroups()->Add(QStringLiteral("Spring"));
    Deliver();
    CSchedulePublicFrame frame;
    frame.SetScheduleData(Template(seeded.t4)); // holds G1
    ASSERT_EQ(frame.GetSelectedHolidayGroups().size(), 1);
    EXPECT_TRUE(frame.GetClearButton()->isEnabled());
    EXPECT_FALSE(frame.GetRemoveButton()->isEnabled());

    struct Step {
        const char* name;
        std::string pick; // empty: no group current in the tree
        QString notice;   // empty: added
        int selected;
    };
    // The steps build on each other: the choice starts with g1, the duplicate leaves it at 1,
    // three additions bring it to 4, and the fifth group is refused.
    const Step steps[] = {
        {"already chosen", seeded.g1, QStringLiteral("The select holiday group is already exists."), 1},
        {"second", seeded.g2, {}, 2},
        {"third", g3, {}, 3},
        {"fourth", g4, {}, 4},
        {"fifth refused", g5, QStringLiteral("The maximum holiday group per schedule is 4."), 4},
    };
    ASSERT_NO_FATAL_FAILURE(Show(frame));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Clears earlier notices, so an empty list proves that this step raised none. The GUI test
        // mode is started again after the reset, as SetUp() does.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        ASSERT_TRUE(PickTreeGroup(frame, s.pick));
        ASSERT_TRUE(DoorwardTest::Click(frame.GetSelectButton()));
        EXPECT_EQ(frame.GetSelectedHolidayGroups().size(), s.selected);
        if (s.notice.isEmpty()) {
            EXPECT_TRUE(T::Notices().empty());
        } else {
            EXPECT_EQ(LastNotice(), s.notice);
        }
    }
    // The table keeps 8 rows although 4 groups are the limit, so row index 4 is blank even with a
    // full choice.
    EXPECT_EQ(frame.GetSelectTable()->GetRowCount(), 8);
    EXPECT_TRUE(Cell(frame, 4, 1).isEmpty());

    // Removing row 2 of 4 renumbers the rest; a blank row removes nothing.
    ASSERT_TRUE(ClickCell(frame, 6, 1));
    EXPECT_FALSE(frame.GetRemoveButton()->isEnabled());
    ASSERT_TRUE(ClickCell(frame, 1, 1));
    ASSERT_TRUE(frame.GetRemoveButton()->isEnabled());
    ASSERT_TRUE(DoorwardTest::Click(frame.GetRemoveButton()));
    ASSERT_EQ(frame.GetSelectedHolidayGroups().size(), 3);
    // The choice was g1, g2, Summer, Winter. Without g2, Summer moves up to index 1 and takes
    // number 2, and index 3 falls blank.
    EXPECT_EQ(Cell(frame, 1, 0), QStringLiteral("2"));
    EXPECT_EQ(Cell(frame, 1, 1), QStringLiteral("Summer"));
    EXPECT_TRUE(Cell(frame, 3, 0).isEmpty());

    // A chosen group renamed and one deleted elsewhere.
    HolidayGroupPair summer = HolidayGroup(g3);
    summer.first.strName = QStringLiteral("High summer");
    ASSERT_TRUE(ModifyHolidayGroup(summer.first, summer.second));
    ASSERT_TRUE(HolidayGroups()->Delete(HolidayGroupRow(seeded.g1)));
    Deliver();
    // One delivery carries both changes: g1, Summer, Winter becomes High summer, Winter, with
    // numbering again from 1.
    ASSERT_EQ(frame.GetSelectedHolidayGroups().size(), 2);
    EXPECT_EQ(Cell(frame, 0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(frame, 0, 1), QStringLiteral("High summer"));
    EXPECT_EQ(Cell(frame, 1, 1), QStringLiteral("Winter"));

    ASSERT_TRUE(DoorwardTest::Click(frame.GetSaveButton()));
    EXPECT_EQ(LastNotice(), kSaved);
    // Read before Clear is clicked, so these checks concern what the save stored, in the order of
    // the table.
    const stuSchedule stored = Template(seeded.t4);
    ASSERT_EQ(stored.vecHolidayGroupGuids.size(), 2u);
    EXPECT_EQ(stored.vecHolidayGroupGuids[0].toStdString(), g3);
    ASSERT_TRUE(DoorwardTest::Click(frame.GetClearButton()));
    EXPECT_TRUE(frame.GetSelectedHolidayGroups().isEmpty());
    EXPECT_FALSE(frame.GetClearButton()->isEnabled());
}

// Covers records the editor cannot take as they are: a built-in template, which it shows locked,
// and one whose guids point at nothing.
TEST_F(TemplateEditorTest, BuiltInsAndUnknownReferences)
{
    CSchedulePublicFrame frame;
    stuSchedule enable = Template(seeded.t1);
    // Changes a copy of the built-in record. The editor must still show its fixed name, not the
    // one the record carries.
    enable.strName = QStringLiteral("renamed in the table");
    frame.SetScheduleData(enable);
    EXPECT_EQ(frame.GetNameEdit()->text(), QStringLiteral("Default Enable Schedule Template"));
    EXPECT_TRUE(
        frame.GetRemarkEdit()->toolTip().startsWith(QStringLiteral("Default Enable Schedule Template indicates")));
    for (QWidget* control :
         std::initializer_list<QWidget*>{frame.GetNameEdit(), frame.GetSaveButton(), frame.GetWeekPlanCombo(),
                                         frame.GetSelectButton(), frame.GetClearButton()})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();

    // Also a copy, so the manager keeps t3 with plan p3, which the refused save further down is
    // checked against.
    stuSchedule odd = Template(seeded.t3);
    odd.strWeekPlanGuid = QStringLiteral("no such plan");
    odd.vecHolidayGroupGuids = {QStringLiteral("no such group"), QString::fromStdString(seeded.g2)};
    frame.SetScheduleData(odd);
    EXPECT_EQ(frame.GetWeekPlanCombo()->currentIndex(), -1);
    // value(0) gives an empty default when there is no entry, so this holds whether the preview
    // has no data or an empty first day.
    EXPECT_TRUE(frame.GetWeekPreview()->GetCurTemplateData().value(0).empty());
    ASSERT_EQ(frame.GetSelectedHolidayGroups().size(), 1);
    EXPECT_EQ(Cell(frame, 0, 1), QStringLiteral("Works outing"));
    frame.OnSaveData();
    EXPECT_EQ(LastNotice(), kFailed);
    EXPECT_EQ(Template(seeded.t3).strWeekPlanGuid.toStdString(), seeded.p3);

    // Choosing the plan shows it read-only; the next save drops the unknown group.
    frame.GetWeekPlanCombo()->setCurrentIndex(ComboItem(frame, seeded.p3));
    EXPECT_EQ(frame.GetWeekPreview()->GetCurTemplateData().value(0).size(), 2u);
    frame.OnSaveData();
    EXPECT_EQ(LastNotice(), kSaved);
    // Two group guids went in, one unknown. The editor listed the known one, and that one alone is
    // stored.
    EXPECT_EQ(Template(seeded.t3).vecHolidayGroupGuids.size(), 1u);
}

TEST_F(TemplateEditorTest, DialogStaysOpenUntilTheWholeTemplateIsStored)
{
    struct Case {
        const char* name;
        const char* failing;
        bool accepted;
        int added;
    };
    // Storing a new template takes an insert and then an update. If the update fails, the template
    // already exists, so the count rises by 1 although the dialog is not accepted.
    const Case cases[] = {
        {"stored", nullptr, true, 1},
        {"adding refused", "INSERT INTO ACCSchedule ", false, 0},
        {"the rest refused after the add", "UPDATE ACCSchedule ", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, since the cases before it leave their templates behind.
        const int before = Templates()->GetCount();
        CSchedulePublicDialog dialog;
        EXPECT_EQ(dialog.GetWeekPlanCombo()->currentIndex(), 0);
        ASSERT_NO_FATAL_FAILURE(Show(dialog));
        ASSERT_TRUE(DoorwardTest::TypeInto(dialog.GetNameEdit(), QStringLiteral("Visitors %1").arg(c.name)));
        ASSERT_TRUE(PickWeekPlan(dialog, seeded.p3));
        ASSERT_TRUE(PickTreeGroup(dialog, seeded.g2));
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetSelectButton()));
        // Armed right before the confirm click, so the failure falls on the dialog's save and not
        // on the steps that prepare it.
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(LastNotice(), c.accepted ? QString(kSaved) : QString(kFailed));
        EXPECT_EQ(Templates()->GetCount(), before + c.added);
        // The failure is used up, so a second confirm must finish the job. After a refused insert
        // the count goes from before to before + 1. After a refused update it stays at before + 1,
        // because the retry must complete the added template, not add another.
        if (!c.accepted) {
            ASSERT_TRUE(DoorwardTest::Click(dialog.GetConfirmBtn()));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(Templates()->GetCount(), before + 1);
        }
        const stuSchedule stored = Template(dialog.GetStoredScheduleData().strGuid.toStdString());
        EXPECT_EQ(stored.strWeekPlanGuid.toStdString(), seeded.p3);
        ASSERT_EQ(stored.vecHolidayGroupGuids.size(), 1u);
        EXPECT_EQ(stored.vecHolidayGroupGuids[0].toStdString(), seeded.g2);
    }
}

TEST_F(TemplateEditorTest, AddingWeekPlansAndHolidayGroupsFromTheEditorWithinTheirLimits)
{
    CSchedulePublicFrame frame;
    frame.SetScheduleData(Template(seeded.t3));
    // A week plan added through the editor becomes its current one; the dialogs' own saves
    // run from the exec handler.
    T::SetExecHandler([](QDialog* dialog) {
        // One handler serves both dialogs, so the cast tells them apart. It stands in for the
        // operator while the dialog's exec runs.
        if (auto* plan = qobject_cast<CWeekPlanDialog*>(dialog)) {
            plan->GetNameEdit()->setText(QStringLiteral("Weekend"));
            plan->GetConfirmBtn()->click();
        } else if (auto* group = qobject_cast<CHolidayGrpDialog*>(dialog)) {
            group->GetNameEdit()->setText(QStringLiteral("Harvest"));
            group->GetConfirmBtn()->click();
        }
    });
    frame.GetAddWeekPlanButton()->click();
    frame.GetHolidayGroupTree()->GetAddButton()->click();
    EXPECT_EQ(T::ExecCount(), 2);
    Deliver();
    EXPECT_EQ(frame.GetWeekPlanCombo()->currentText(), QStringLiteral("Weekend"));
    // Two seeded groups plus Harvest.
    EXPECT_EQ(frame.GetHolidayGroupTree()->GetModel()->rowCount(), 3);
    // One added elsewhere is listed but not chosen.
    WeekPlans()->Add(QStringLiteral("Elsewhere"));
    Deliver();
    EXPECT_EQ(frame.GetWeekPlanCombo()->currentText(), QStringLiteral("Weekend"));
    EXPECT_GE(frame.GetWeekPlanCombo()->findText(QStringLiteral("Elsewhere")), 0);

    // At the limits nothing opens.
    for (int i = WeekPlans()->GetCount(); i < 128; ++i)
        ASSERT_FALSE(WeekPlans()->Add(QStringLiteral("Plan %1").arg(i)).empty());
    // Both loops start from the present count, so they stop exactly at 128 plans and 64 groups
    // whatever was added above.
    for (int i = HolidayGroups()->GetCount(); i < 64; ++i)
        ASSERT_FALSE(HolidayGroups()->Add(QStringLiteral("Group %1").arg(i)).empty());
    // Also sets the exec count back from 2, so the final 0 proves that neither click opened a
    // dialog.
    T::Reset();
    DoorwardTest::StartGuiTestMode();
    // Nothing is delivered between the filling and this click, so the limit must hold even before
    // the editor's lists have caught up.
    frame.GetAddWeekPlanButton()->click();
    EXPECT_EQ(LastNotice(), QStringLiteral("At most 128 week plans can be added."));
    frame.GetHolidayGroupTree()->GetAddButton()->click();
    EXPECT_EQ(LastNotice(), QStringLiteral("The maximum holiday group is 64."));
    EXPECT_EQ(T::ExecCount(), 0);
}
