/*
 * Tests the tree that lists week plans, schedule templates and holiday groups, together with its
 * add and delete buttons. The rows are filled by hand from a manager's list; later changes reach
 * the tree as notices, so a test that adds, deletes or renames calls Deliver() before it looks at
 * the rows. Clicks, typed names and scripted answers stand for the operator, and the tree has to
 * be shown before it can be clicked. The limit test uses a stub manager with a fixed count, the
 * others use the fixture's managers.
 */
#include "ui/Schedule/GroupTreeView.h"

#include "controller/Schedule/GroupTreeModel.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "ui/Schedule/AddShowWidget.h"

#include "TesselGUIToolkit/ValidateLineEditEx.h"

#include "Keel/Singleton.h"

#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "ScheduleMgrTestSupport.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;
namespace T = TesselGUIToolkit::Testing;

namespace {

// A manager of a given kind and count, for the limits.
class CCountingMgr : public CScheduleTemplateMgr {
public:
    // The kind lives in the base class's m_nScheduleType; setting it here lets one stub stand for
    // week plans, holiday groups or templates.
    CCountingMgr(int32_t type, int count) : m_count(count) { m_nScheduleType = type; }
    std::string Add(QString) override
    {
        // The call is counted but nothing is stored, so GetCount() keeps returning the number
        // given at construction.
        ++adds;
        return std::string();
    }
    bool Modify(const QVariant&, const QVariant&) override { return false; }
    bool Delete(int) override { return false; }
    bool IsInUse(int) override { return false; }
    bool FindByGuid(QVariant*, std::string) override { return false; }
    bool IsEditable(int) override { return true; }
    int GetCount() override { return m_count; }
    bool IsNameUnique(const QString&) override { return true; }
    int adds = 0;

private:
    int m_count;
};

class GroupTreeViewTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        // The managers are set up before GUI test mode starts, and TearDown() undoes the two in
        // the reverse order.
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
    }
    void TearDown() override
    {
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    // Notices travel over the notification loop, then queued to this thread.
    static void Deliver()
    {
        // Flushing comes first, because it is what gets the notices queued to this thread;
        // sendPostedEvents() then handles them at once without an event loop. In the reverse order
        // the notices would still be waiting when the test checks the tree. A failed assertion
        // leaves this helper, not the calling test.
        ASSERT_TRUE(Flush());
        QCoreApplication::sendPostedEvents();
    }

    // Row i takes entry i of the manager's list, so a row number in the tests is also a position
    // in that list. The manager is set before the rows are filled.
    static void FillWeekPlans(CGroupTreeView& tree)
    {
        tree.SetScheduleMgr(WeekPlans());
        const QVector<stuWeekData> list = WeekPlans()->GetWeekPlanData();
        for (int i = 0; i < list.size(); ++i)
            tree.SetRowData(i, QVariant::fromValue(list[i]));
    }

    // The row must exist, because the item is used without a null check; tests assert the row
    // count first where it could differ.
    static QString RowText(CGroupTreeView& tree, int row) { return tree.GetModel()->item(row)->text(); }

    // Shows the tree, so that the operator can reach its rows and buttons.
    static void Show(CGroupTreeView& tree)
    {
        tree.show();
        // show() merely asks for the window. Waiting until it is exposed makes sure the rows and
        // buttons have a place on screen before a click is aimed at them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));
    }

    // The operator clicks the row in the tree's list.
    static bool ClickTreeRow(CGroupTreeView& tree, int row)
    {
        // The list inside the widget is found by its object name, so renaming that object makes
        // this return false and the calling assertion fail.
        auto* rows = DoorwardTest::FindByName<QAbstractItemView>(&tree, QStringLiteral("m_pGroupTreeView"));
        return rows && DoorwardTest::ClickRow(rows, tree.GetModel()->index(row, 0));
    }

    // Answers the name entry as the operator: types the name and clicks OK.
    static void AnswerNameEntry(QDialog* dialog, const QString& name)
    {
        // The cast proves that the dialog being run is the name entry and not some other popup. If
        // an assertion fails here, only this helper is left and the dialog stays unanswered.
        auto* popup = qobject_cast<CAddShowWidget*>(dialog);
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(DoorwardTest::TypeInto(popup->GetLineEdit(), name));
        ASSERT_TRUE(DoorwardTest::ClickButton(dialog, QStringLiteral("ConfirmBtn")));
    }
};

} // namespace

TEST_F(GroupTreeViewTest, RowsShowTheListWithBuiltInNames)
{
    // Seeding puts two more week plans and two more templates behind the built-in pairs, which
    // makes four rows in either tree. Rows 0 and 1 are the built-ins and row 2 is the first seeded
    // record, here seeded.p3.
    const DoorwardTest::Seeded seeded = Seed();
    CGroupTreeView weekPlans;
    FillWeekPlans(weekPlans);
    ASSERT_EQ(weekPlans.GetModel()->rowCount(), 4);
    EXPECT_EQ(RowText(weekPlans, 0), QStringLiteral("Enable Week Plan by Default"));
    EXPECT_EQ(RowText(weekPlans, 1), QStringLiteral("Disable Week Plan by Default"));
    // The row carries its whole record under WeekPlanDataRole, so the guid can be read back from
    // the item and not just the text.
    EXPECT_EQ(weekPlans.GetModel()->item(2)->data(WeekPlanDataRole).value<stuWeekData>().strGuid.toStdString(),
              seeded.p3);
    EXPECT_FALSE(weekPlans.GetModel()->item(2)->isEditable());

    CGroupTreeView templates;
    templates.SetScheduleMgr(Templates());
    const QVector<stuSchedule> list = Templates()->GetScheduleData();
    for (int i = 0; i < list.size(); ++i)
        templates.SetRowData(i, QVariant::fromValue(list[i]));
    // The same tree shows different built-in names for templates; the record type passed to
    // SetRowData() and the manager's kind go together.
    EXPECT_EQ(RowText(templates, 0), QStringLiteral("Default Enable Schedule Template"));
    EXPECT_EQ(RowText(templates, 1), QStringLiteral("Default Disable Schedule Template"));
    EXPECT_EQ(templates.GetModel()->rowCount(), 4);
}

TEST_F(GroupTreeViewTest, DeleteStaysOffOnBuiltInsAndWithoutTheRight)
{
    // Nothing is seeded in this test, so the list holds just the two built-in plans and neither of
    // them may be deleted, even with the right granted.
    CGroupTreeView onlyBuiltIns;
    FillWeekPlans(onlyBuiltIns);
    onlyBuiltIns.SetEnableEdit(true);
    Show(onlyBuiltIns);
    for (int row : {0, 1}) {
        ASSERT_TRUE(ClickTreeRow(onlyBuiltIns, row));
        EXPECT_FALSE(onlyBuiltIns.GetDeleteButton()->isEnabled()) << row;
    }

    // The new plan lands at row 2, behind the two built-ins. Its notices are delivered before the
    // second tree is built, so that tree gets the row from the list alone.
    WeekPlans()->Add(QStringLiteral("Night shift"));
    Deliver();
    CGroupTreeView tree;
    FillWeekPlans(tree);
    Show(tree);
    // Add follows the right alone, while Delete needs the right and a row that is not built in.
    // The last entry reuses row 2, so that the right is the sole difference from the entry before
    // it.
    struct Row {
        const char* name;
        bool right;
        int row;
        bool addEnabled;
        bool deleteEnabled;
    };
    const Row rows[] = {
        {"built-in enable plan", true, 0, true, false},
        {"built-in disable plan", true, 1, true, false},
        {"own plan", true, 2, true, true},
        {"own plan without the right", false, 2, false, false},
    };
    for (const Row& row : rows) {
        // The right is set before the click, so the button states are checked after both the right
        // and the selection have changed.
        tree.SetEnableEdit(row.right);
        ASSERT_TRUE(ClickTreeRow(tree, row.row));
        EXPECT_EQ(tree.GetAddButton()->isEnabled(), row.addEnabled) << row.name;
        EXPECT_EQ(tree.GetDeleteButton()->isEnabled(), row.deleteEnabled) << row.name;
    }

    CGroupTreeView groups;
    groups.SetScheduleMgr(HolidayGroups());
    // One default-made group is enough here, since no row is selected and the button is expected
    // to follow the right without looking at the record.
    groups.SetRowData(0, QVariant::fromValue(HolidayGroupPair()));
    EXPECT_FALSE(groups.GetDeleteButton()->isEnabled()); // no right granted before it is asked
    groups.SetEnableEdit(true);
    EXPECT_TRUE(groups.GetDeleteButton()->isEnabled()); // follows the right alone
    groups.SetEnableEdit(false);
    EXPECT_FALSE(groups.GetDeleteButton()->isEnabled());
}

TEST_F(GroupTreeViewTest, AddIsRefusedAtTheLimitOfEachKind)
{
    struct Row {
        const char* name;
        int32_t type;
        int count;
        QString notice; // empty: the name entry opens
    };
    // Both sides of the limits are covered: with 127 week plans the 128th may still be added, with
    // 128 the next is refused. The same holds for 63 and 64 holiday groups and for 254 and 255
    // templates.
    const Row rows[] = {
        {"128 week plans", kScheduleMgrWeekPlan, 128, QStringLiteral("At most 128 week plans can be added.")},
        {"127 week plans", kScheduleMgrWeekPlan, 127, QString()},
        {"64 holiday groups", kScheduleMgrHolidayGroup, 64, QStringLiteral("The maximum holiday group is 64.")},
        {"63 holiday groups", kScheduleMgrHolidayGroup, 63, QString()},
        {"255 templates", kScheduleMgrTemplate, 255, QStringLiteral("The maximum template is 255.")},
        {"254 templates", kScheduleMgrTemplate, 254, QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The reset comes first because the test mode started by SetUp() is still on, and the
        // counters and notices below must start from zero for this row.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        CCountingMgr mgr(row.type, row.count);
        CGroupTreeView tree;
        tree.SetScheduleMgr(&mgr);
        Show(tree);
        QString title;
        // The handler runs while the name entry is executing, so the title is taken before the
        // answer closes the popup.
        T::SetExecHandler([&](QDialog* dialog) {
            auto* popup = qobject_cast<CAddShowWidget*>(dialog);
            ASSERT_NE(popup, nullptr);
            title = popup->GetTitle();
            AnswerNameEntry(dialog, QStringLiteral(" New   one "));
        });
        // By the time the click returns, the name entry has been opened and answered, or the
        // notice shown, so the checks need no waiting.
        ASSERT_TRUE(DoorwardTest::Click(tree.GetAddButton()));
        if (row.notice.isEmpty()) {
            EXPECT_EQ(T::ExecCount(), 1) << row.name;
            EXPECT_EQ(mgr.adds, 1) << row.name;
            EXPECT_TRUE(T::Notices().empty()) << row.name;
            EXPECT_FALSE(title.isEmpty()) << row.name;
        } else {
            // At the limit the operator is not asked for a name at all: no dialog runs and the
            // manager sees no add.
            EXPECT_EQ(T::ExecCount(), 0) << row.name;
            EXPECT_EQ(mgr.adds, 0) << row.name;
            ASSERT_EQ(T::Notices().size(), 1u) << row.name;
            EXPECT_EQ(T::Notices()[0].text, row.notice) << row.name;
        }
    }
}

TEST_F(GroupTreeViewTest, AddedRecordIsAppendedAndSelectedDeletedRowGoes)
{
    CGroupTreeView tree;
    FillWeekPlans(tree);
    tree.SetEnableEdit(true);
    // Row 0 is selected beforehand so that the later move to the added row is a real change. It is
    // done before the spy exists and therefore is not counted.
    tree.SelectRow(0, false);
    // QSignalSpy records arguments through Qt's meta types, so the pointer type has to be
    // registered before the spy is created.
    qRegisterMetaType<const QModelIndex*>("const QModelIndex*");
    QSignalSpy selection(&tree, SIGNAL(SignalSelectionChanged(const QModelIndex*)));
    Show(tree);
    T::SetExecHandler([](QDialog* dialog) { AnswerNameEntry(dialog, QStringLiteral("  Late   shift ")); });
    ASSERT_TRUE(DoorwardTest::Click(tree.GetAddButton()));
    // The click reaches the manager, but the row is appended when the manager's notice arrives;
    // without this step the tree could still have two rows.
    Deliver();
    ASSERT_EQ(tree.GetModel()->rowCount(), 3);
    EXPECT_EQ(RowText(tree, 2), QStringLiteral("Late shift"));
    // Row 2 is the record just added, after the built-ins at 0 and 1. Delete is enabled because
    // the selection moved from a built-in plan to an own one.
    EXPECT_EQ(tree.GetCurrentIndex().row(), 2);
    EXPECT_TRUE(tree.GetDeleteButton()->isEnabled());
    EXPECT_GE(selection.count(), 1);
    EXPECT_EQ(WeekPlans()->GetCount(), 3);

    // The answers are used up in order: 0 declines the first question and 1 confirms the second.
    // The count therefore stays at 3 after the first click and drops to 2 after the second.
    T::ScriptAnswers({0, 1});
    ASSERT_TRUE(DoorwardTest::Click(tree.GetDeleteButton())); // declined
    Deliver();
    EXPECT_EQ(WeekPlans()->GetCount(), 3);
    ASSERT_TRUE(DoorwardTest::Click(tree.GetDeleteButton())); // confirmed
    Deliver();
    EXPECT_EQ(WeekPlans()->GetCount(), 2);
    EXPECT_EQ(tree.GetModel()->rowCount(), 2);
    // Both clicks must have asked, the declined one too; index 1 is the confirmed question.
    ASSERT_EQ(T::Messages().size(), 2u);
    EXPECT_EQ(T::Messages()[1].lines.join('\n'), QStringLiteral("Delete the selected items?"));
    EXPECT_EQ(T::Messages()[1].title, QStringLiteral("Information"));
}

TEST_F(GroupTreeViewTest, ChangedHolidayGroupRowTakesItsNewName)
{
    const DoorwardTest::Seeded seeded = Seed();
    CGroupTreeView tree;
    tree.SetScheduleMgr(HolidayGroups());
    const QVector<HolidayGroupPair> list = HolidayGroups()->GetHolidayGroupData();
    for (int i = 0; i < list.size(); ++i)
        tree.SetRowData(i, QVariant::fromValue(list[i]));
    // The first row is selected while another one is changed, which lets the end of the test show
    // that a rename does not move the selection.
    tree.SelectRow(0, false);
    // The group is copied out, renamed and written back with its holidays untouched, so the name
    // is the one thing that differs.
    HolidayGroupPair second = HolidayGroup(seeded.g2);
    second.first.strName = QStringLiteral("Harvest days");
    ASSERT_TRUE(ModifyHolidayGroup(second.first, second.second));
    Deliver();
    // The row is looked up by guid after the change, so the check does not depend on where the
    // second group stands in the list.
    const int row = HolidayGroupRow(seeded.g2);
    EXPECT_EQ(RowText(tree, row), QStringLiteral("Harvest days"));
    EXPECT_EQ(tree.GetCurrentIndex().row(), 0);
}

TEST_F(GroupTreeViewTest, DeletingATemplateInUseNamesItsGroups)
{
    const DoorwardTest::Seeded seeded = Seed();
    CAcessGroupManager* groups = Keel::CSingleton<CAcessGroupManager>::Instance();
    groups->Init();
    // Both access groups refer to template t3, which puts it in use twice; t4 is left without a
    // group for the second case.
    ASSERT_TRUE(groups->AddAcessGroup("Front door", seeded.t3, "", "", false).get() != nullptr);
    ASSERT_TRUE(groups->AddAcessGroup("Back door", seeded.t3, "", "", false).get() != nullptr);

    CGroupTreeView tree;
    tree.SetScheduleMgr(Templates());
    const QVector<stuSchedule> list = Templates()->GetScheduleData();
    for (int i = 0; i < list.size(); ++i)
        tree.SetRowData(i, QVariant::fromValue(list[i]));
    tree.SetEnableEdit(true);
    Show(tree);

    struct Row {
        const char* name;
        std::string guid;
        QString question;
    };
    const Row rows[] = {
        {"used by two groups", seeded.t3,
         QStringLiteral("The template is used by the group:\nFront door\nBack door\n"
                        "Deleting it will reset the template to default.Sure to delete it?")},
        {"used by none", seeded.t4, QStringLiteral("Delete the selected items?")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Messages of the previous case are dropped, so exactly one question is expected per case.
        // The scripted 0 declines it, which keeps the template in the list.
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        T::ScriptAnswers({0});
        ASSERT_TRUE(ClickTreeRow(tree, TemplateRow(row.guid)));
        ASSERT_TRUE(DoorwardTest::Click(tree.GetDeleteButton()));
        ASSERT_EQ(T::Messages().size(), 1u) << row.name;
        const QString asked = T::Messages()[0].lines.join('\n');
        // The groups come in the manager's order; both must be named, one per line.
        if (row.guid == seeded.t3) {
            // Either order of the two group names is accepted by swapping just those two lines in
            // the expected text; the sentences around them must match exactly.
            EXPECT_TRUE(asked == row.question || asked == QString(row.question)
                                                              .replace(QStringLiteral("Front door\nBack door"),
                                                                       QStringLiteral("Back door\nFront door")))
                << asked.toStdString();
        } else {
            EXPECT_EQ(asked, row.question) << row.name;
        }
        Deliver();
        EXPECT_GE(TemplateRow(row.guid), 0) << row.name; // declined: nothing deleted
    }
    // The group manager is a singleton and lives on after this test, so what Init() set up is
    // taken down again here.
    groups->UnInit();
}
