// First use of the schedule managers: defaults and built-ins, numbering, editability, the
// records' Qt types and the lookups.
#include "ScheduleMgrTestSupport.h"

#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Rowvault/Testing.h"

#include <QMetaType>
#include <QVariant>

#include <functional>
#include <thread>

namespace DoorwardTest {
namespace {

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuHolidayData;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

constexpr int kEngineError = 1; // SQLITE_ERROR

// Adds nothing to the fixture; it only gives these tests a suite name. CScheduleMgrTest::SetUp
// resets the managers before each body, so the first accessor call in a body is the real first
// use.
class ScheduleFirstUseTest : public CScheduleMgrTest {};

TEST_F(ScheduleFirstUseTest, EmptyDatabaseGetsTheDefaultsOnceAndOnlyOnce)
{
    // Reaching the templates first must bring the week plans with it.
    ASSERT_EQ(Templates()->GetCount(), 2);
    // The plans are read as a snapshot, because their GUIDs are needed again below to check which
    // plan each template points at.
    const QVector<stuWeekData> plans = WeekPlans()->GetWeekPlanData();

    struct PlanRow {
        const char* name;
        const char* remark;
        QTime end;
    };
    // Both plans hold one open segment per day and differ only in where it ends. The enabled plan
    // runs from 00:00:00 to 23:59:59; the disabled one runs from 00:00:00 to 00:00:00, so it is a
    // segment of no length and not an empty list.
    const PlanRow planRows[] = {
        {"Enable Week Plan by Default",
         "Enabling week plan will take effect of all the card usage in one week, and cannot be edited and deleted.",
         QTime(23, 59, 59)},
        {"Disable Week Plan by Default",
         "The disabled week plan cannot be deleted. When disabled week plan is on, swiping card is invalid for the "
         "whole day.",
         QTime(0, 0, 0)},
    };
    // Has to be fatal: the loop below indexes plans[0] and plans[1] without a further check.
    ASSERT_EQ(plans.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(planRows[i].name);
        const stuWeekData& plan = plans[i];
        EXPECT_EQ(plan.strName, planRows[i].name);
        EXPECT_EQ(plan.strRemark, planRows[i].remark);
        // Numbers start at one and positions at zero, so the plan at position 0 has number 1.
        // IsEditable below takes the position.
        EXPECT_EQ(plan.nIndex, i + 1);
        EXPECT_FALSE(plan.bEditable);
        EXPECT_FALSE(WeekPlans()->IsEditable(i));
        EXPECT_FALSE(plan.strGuid.isEmpty());
        ASSERT_EQ(plan.vecDays.size(), 7u);
        for (int day = 0; day < 7; ++day) {
            EXPECT_EQ(plan.vecDays[day].nDay, day);
            // The whole vector is compared, so a day with a second segment fails as well as one
            // with wrong times.
            const std::vector<ScheduleData> whole = {
                ScheduleData(QTime(0, 0, 0), planRows[i].end, ScheduleData::kItemTypeOpen, 0)};
            EXPECT_TRUE(plan.vecDays[day].vecSchedule == whole) << "day " << day;
        }
    }

    struct TemplateRow {
        const char* name;
        const char* remark;
        int plan; // position of its week plan
    };
    const TemplateRow templateRows[] = {
        {"Default Enable Schedule Template",
         "Default Enable Schedule Template indicates the persons have permission in every 24-hour-day in a week.", 0},
        {"Default Disable Schedule Template",
         "Default Disable Schedule Template indicates the persons have no permission in every 24-hour-day in a week.",
         1},
    };
    const QVector<stuSchedule> templates = Templates()->GetScheduleData();
    ASSERT_EQ(templates.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(templateRows[i].name);
        EXPECT_EQ(templates[i].strName, templateRows[i].name);
        EXPECT_EQ(templates[i].strRemark, templateRows[i].remark);
        EXPECT_EQ(templates[i].nIndex, i + 1);
        EXPECT_FALSE(templates[i].bEditable);
        // The link is by GUID. The template at position 0 must carry the GUID of the plan at
        // position 0, and the template at position 1 that of the plan at position 1.
        EXPECT_EQ(templates[i].strWeekPlanGuid, plans[templateRows[i].plan].strGuid);
        EXPECT_TRUE(templates[i].vecHolidayGroupGuids.empty());
    }
    // The enable template is the one with number 1, which on a new database also stands at
    // position 0.
    EXPECT_EQ(Templates()->GetEnableTemplateGuid(), templates[0].strGuid.toStdString());
    EXPECT_EQ(HolidayGroups()->GetCount(), 0);
    EXPECT_EQ(CountRows("ACCScheduleWeekPlan"), 2);
    EXPECT_EQ(CountRows("ACCSchedule"), 2);

    // A second start finds the rows and adds nothing; the lists read back as they were.
    const std::string tables = TablesText();
    // The dumps hold the GUIDs, so defaults that were deleted and made again would show up as a
    // difference even with the same names and numbers.
    const std::string lists = ListsText();
    ResetManagers();
    // The lists come first on purpose: reading them is the first use of the new managers. Only
    // after that can the table dump show whether the second start wrote anything.
    EXPECT_EQ(ListsText(), lists);
    EXPECT_EQ(TablesText(), tables);
}

// The log has to exist before WeekPlans() is called, or the load notice could be delivered with
// nobody registered. Its recorders register through Instance(), which does not start a load.
TEST_F(ScheduleFirstUseTest, WeekPlanLoadNoticeFollowsTheFirstUse)
{
    // Creating the managers reads nothing and posts nothing; Init reads and posts the notice.
    std::unique_ptr<CNoticeLog> log(new CNoticeLog);
    // Without the flush an empty log would prove little, since a notice might still be waiting in
    // the loop's queue.
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(log->Notices().empty());
    WeekPlans();
    ASSERT_TRUE(Flush());
    const std::vector<Notice> notices = log->Notices();
    ASSERT_EQ(notices.size(), 1u);
    // Only the source, the kind and the thread are set. The other fields stay at the defaults of
    // Notice, as a load concerns the whole list and not one record.
    Notice loaded;
    loaded.source = "week plan";
    loaded.kind = CWeekPlanMgrObserver::kLoaded;
    loaded.onLoop = true;
    EXPECT_EQ(notices[0], loaded);
}

TEST_F(ScheduleFirstUseTest, FirstUseFromAWorkerThread)
{
    // The managers hold no widgets, so any thread may be the first to reach them.
    int count = -1;
    // The sum is 2 built-in templates plus 0 holiday groups. The start value of -1 would remain if
    // the lambda never stored a result, and join() makes the write visible before count is read.
    std::thread worker([&count] { count = Templates()->GetCount() + HolidayGroups()->GetCount(); });
    worker.join();
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(Templates()->isWidgetType());
    EXPECT_FALSE(WeekPlans()->isWidgetType());
    EXPECT_FALSE(HolidayGroups()->isWidgetType());
}

// Shows the dependency between the managers: templates refer to week plans, so a failed insert of
// the default plans leaves both lists empty, and a later Add of a template is refused.
TEST_F(ScheduleFirstUseTest, WithoutWeekPlansNoTemplateIsMade)
{
    // The default plans cannot be stored, so the built-ins have no plans to use.
    Rowvault::Testing::FailNext("INSERT INTO ACCScheduleWeekPlan", kEngineError);
    // The failure must be armed before this call, because reaching the templates is what makes the
    // default plans be written.
    ASSERT_EQ(Templates()->GetCount(), 0);
    ASSERT_EQ(WeekPlans()->GetCount(), 0);
    ASSERT_TRUE(Flush());
    // Created only after the flush, so notices from the first use are not in it and the check
    // below is about Add alone.
    CNoticeLog log;
    // A refused Add returns an empty GUID, posts no notice and writes no row; the three checks
    // that follow belong together.
    EXPECT_EQ(Templates()->Add("Orphan"), "");
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(log.Notices().empty());
    EXPECT_EQ(CountRows("ACCSchedule"), 0);
}

// LowestFreeNumber is static and works on the set alone, so a plain TEST without database or
// managers is enough.
TEST(ScheduleNumberTest, LowestFreeNumberStartsAtOne)
{
    struct Row {
        const char* name;
        std::set<int32_t> taken;
        int32_t expected;
    };
    // With {1, 2, 4} the numbers 1 and 2 are taken and 3 is not, so 3 comes back although 4 is in
    // use. With {-1, 0, 1} the first two are ignored and 1 is taken, which gives 2.
    const Row rows[] = {
        {"none taken", {}, 1},
        {"a gap", {1, 2, 4}, 3},
        {"one free at the start", {2, 3}, 1},
        {"no gap", {1, 2, 3}, 4},
        {"numbers below one do not count", {-1, 0, 1}, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CScheduleTemplateMgr::LowestFreeNumber(row.taken), row.expected);
    }
}

TEST_F(ScheduleFirstUseTest, AddTakesTheLowestFreeNumber)
{
    // The manager is held as a function and not as a pointer, since FreshStart replaces the
    // managers before each row and a stored pointer would be left dangling. Calling it late also
    // keeps the first use after prepare, where a failure may have been armed.
    struct Row {
        const char* name;
        std::function<void()> prepare;
        std::function<CScheduleTemplateMgr*()> manager;
        std::function<int(const std::string&)> number;
        int expected;
    };
    // The casts give the three lambdas the common base pointer as return type, so one table can
    // drive all three kinds.
    const auto weekPlans = [] { return static_cast<CScheduleTemplateMgr*>(WeekPlans()); };
    const auto groups = [] { return static_cast<CScheduleTemplateMgr*>(HolidayGroups()); };
    const auto templates = [] { return static_cast<CScheduleTemplateMgr*>(Templates()); };
    // Add returns only a GUID, so the number is read back from the stored record. For a holiday
    // group it sits in the first half of the pair.
    const auto planNumber = [](const std::string& guid) { return WeekPlan(guid).nIndex; };
    const auto groupNumber = [](const std::string& guid) { return HolidayGroup(guid).first.nIndex; };
    const auto templateNumber = [](const std::string& guid) { return Template(guid).nIndex; };
    // Numbers 1, 2 and 4: add records up to number 4, then delete number 3 again.
    const auto gapAtThree = [](CScheduleTemplateMgr* manager, const std::function<int(const std::string&)>& number) {
        // Week plans and templates start with their two defaults, so the loop adds two records;
        // holiday groups start empty and get four. The GUID that received number 3 is kept to
        // check the deletion.
        std::string third;
        while (manager->GetCount() < 4) {
            const std::string guid = manager->Add(QString("record %1").arg(manager->GetCount() + 1));
            // A fatal assertion in a lambda leaves only the lambda, and it needs a void return
            // type, so the GUID is kept in a local and not returned.
            ASSERT_FALSE(guid.empty());
            if (number(guid) == 3)
                third = guid;
        }
        ASSERT_FALSE(third.empty());
        // Added in number order after the defaults, number 3 stands at position 2.
        ASSERT_TRUE(manager->Delete(2));
        // Proves that position 2 really was number 3. If another record had gone, the expected
        // number would be wrong for a reason unrelated to Add.
        QVariant gone;
        ASSERT_FALSE(manager->FindByGuid(&gone, third));
    };
    // The open bracket in "INSERT INTO ACCSchedule (" matters: without it the text would also
    // begin an insert into ACCScheduleWeekPlan. In the rows with a failure the defaults are
    // missing but the later Add succeeds, so the failure is used up by the defaults and the new
    // record gets number 1.
    const Row rows[] = {
        {"holiday groups, none yet", [] {}, groups, groupNumber, 1},
        {"holiday groups 1, 2, 4", [&] { gapAtThree(HolidayGroups(), groupNumber); }, groups, groupNumber, 3},
        {"week plans whose defaults were not stored",
         [] { Rowvault::Testing::FailNext("INSERT INTO ACCScheduleWeekPlan", kEngineError); }, weekPlans, planNumber,
         1},
        {"week plans 1, 2, 4", [&] { gapAtThree(WeekPlans(), planNumber); }, weekPlans, planNumber, 3},
        {"templates whose built-ins were not stored",
         [] { Rowvault::Testing::FailNext("INSERT INTO ACCSchedule (", kEngineError); }, templates, templateNumber, 1},
        {"templates 1, 2, 4", [&] { gapAtThree(Templates(), templateNumber); }, templates, templateNumber, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // SetUp runs once for the whole table, so each row has to empty the schedule tables and
        // drop the managers itself.
        FreshStart();
        row.prepare();
        const std::string guid = row.manager()->Add("new");
        ASSERT_FALSE(guid.empty());
        EXPECT_EQ(row.number(guid), row.expected);
    }
}

TEST_F(ScheduleFirstUseTest, EditabilityAndBuiltInsFollowTheNumberNotThePosition)
{
    // Rows written in an order that does not match their numbers.
    const int planNumbers[] = {3, 2, 1, 5};
    // The rows go in behind the managers' backs and before their first use, so the load meets
    // filled tables. Number 3 is written first and number 1 third.
    for (int number : planNumbers) {
        Raw().Execute(
            "INSERT INTO ACCScheduleWeekPlan (week_time_guid, week_time_index, week_time_name) VALUES (?, ?, ?)",
            {"PLAN-" + std::to_string(number), number, "plan " + std::to_string(number)});
    }
    const int templateNumbers[] = {4, 1, 2};
    for (int number : templateNumbers) {
        Raw().Execute(
            "INSERT INTO ACCSchedule (schedule_guid, schedule_name, schedule_index, week_time_guid) VALUES (?, "
            "?, ?, 'PLAN-1')",
            {"TEMPLATE-" + std::to_string(number), "template " + std::to_string(number), number});
    }

    struct Row {
        const char* name;
        std::string guid;
        bool editable;
    };
    // Numbers 1 and 2 are fixed, higher ones may be edited. A rule based on position would get
    // plan 3 wrong, as it is first in the table, and also plan 1, which is third.
    const Row planRows[] = {
        {"plan 3 first in the table", "PLAN-3", true},
        {"plan 2", "PLAN-2", false},
        {"plan 1", "PLAN-1", false},
        {"plan 5", "PLAN-5", true},
    };
    for (const Row& row : planRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(WeekPlan(row.guid).bEditable, row.editable);
        // The flag in the record and the manager's answer for the position must agree; WeekPlanRow
        // turns the GUID into that position.
        EXPECT_EQ(WeekPlans()->IsEditable(WeekPlanRow(row.guid)), row.editable);
    }
    const Row templateRows[] = {
        {"template 4 first in the table", "TEMPLATE-4", true},
        {"template 1", "TEMPLATE-1", false},
        {"template 2", "TEMPLATE-2", false},
    };
    for (const Row& row : templateRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Template(row.guid).bEditable, row.editable);
    }
    // TEMPLATE-4 was written first, so taking the first entry of the list would give the wrong
    // GUID here.
    EXPECT_EQ(Templates()->GetEnableTemplateGuid(), "TEMPLATE-1");
    // Filled tables get no defaults.
    EXPECT_EQ(WeekPlans()->GetCount(), 4);
    EXPECT_EQ(Templates()->GetCount(), 3);
    // Four plans occupy positions 0 to 3, so -1 and 4 lie just outside on either side and must
    // give false, not an access beyond the list.
    EXPECT_FALSE(WeekPlans()->IsEditable(-1));
    EXPECT_FALSE(WeekPlans()->IsEditable(4));
}

TEST_F(ScheduleFirstUseTest, RecordsTravelAsQtTypesUnderTheirNames)
{
    ASSERT_EQ(Templates()->GetCount(), 2);
    struct Row {
        const char* name;
        int id;
    };
    // The id on the right comes from the C++ type, the one looked up below from the text. Qt
    // returns 0 for a name that is not registered, and that never equals the id of a registered
    // type.
    const Row rows[] = {
        {"TesselGUIToolkit::stuHolidayData", qMetaTypeId<stuHolidayData>()},
        {"TesselGUIToolkit::stuHolidayGroup", qMetaTypeId<TesselGUIToolkit::stuHolidayGroup>()},
        {"TesselGUIToolkit::stuSchedule", qMetaTypeId<stuSchedule>()},
        {"TesselGUIToolkit::stuWeekData", qMetaTypeId<stuWeekData>()},
        {"QVector<TesselGUIToolkit::stuHolidayData>", qMetaTypeId<QVector<stuHolidayData>>()},
        {"QPair<TesselGUIToolkit::stuHolidayGroup,QVector<TesselGUIToolkit::stuHolidayData> >",
         qMetaTypeId<HolidayGroupPair>()},
        {"CWeekPlanMgrObserver::Param", qMetaTypeId<CWeekPlanMgrObserver::Param>()},
        {"CHolidayGroupMgrObserver::Param", qMetaTypeId<CHolidayGroupMgrObserver::Param>()},
        {"CSchedulePublicMgrObserver::Param", qMetaTypeId<CSchedulePublicMgrObserver::Param>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(QMetaType::type(row.name), row.id);
    }
}

TEST_F(ScheduleFirstUseTest, FindByGuidFillsTheRecordOrLeavesItAlone)
{
    const Seeded s = Seed();
    struct Row {
        const char* name;
        CScheduleTemplateMgr* manager;
        std::string guid;
        int type; // the record type FindByGuid hands back
    };
    // Plain pointers are fine in this table, because the managers are not reset until after the
    // loop over it.
    const Row rows[] = {
        {"week plan", WeekPlans(), s.p3, qMetaTypeId<stuWeekData>()},
        {"holiday group", HolidayGroups(), s.g1, qMetaTypeId<HolidayGroupPair>()},
        {"template", Templates(), s.t3, qMetaTypeId<stuSchedule>()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QVariant found;
        ASSERT_TRUE(row.manager->FindByGuid(&found, row.guid));
        EXPECT_EQ(found.userType(), row.type);

        // An int serves as marker, since no record type could be mistaken for it. A failed lookup
        // that cleared or replaced the variant would be noticed.
        QVariant untouched(42);
        EXPECT_FALSE(row.manager->FindByGuid(&untouched, "NO-SUCH-GUID"));
        EXPECT_EQ(untouched, QVariant(42));
        // Case matters.
        EXPECT_FALSE(row.manager->FindByGuid(&untouched, QString::fromStdString(row.guid).toLower().toStdString()));
    }
    EXPECT_EQ(WeekPlan(s.p3).strName, "Office hours");
    EXPECT_EQ(HolidayGroup(s.g1).second.size(), 2);
    EXPECT_EQ(Template(s.t3).strName, "Staff");
    // Both Staff and Cleaners use P3, and the lookup must return Staff, the earlier one. G2 is
    // listed by Staff only. An unknown GUID gives an empty string.
    EXPECT_EQ(Templates()->FindTemplateByWeekPlan(s.p3), s.t3);
    EXPECT_EQ(Templates()->FindTemplateByHolidayGroup(s.g2), s.t3);
    EXPECT_EQ(Templates()->FindTemplateByHolidayGroup("NO-SUCH-GUID"), "");

    // Names are compared exactly.
    EXPECT_FALSE(Templates()->IsNameUnique("Staff"));
    EXPECT_TRUE(Templates()->IsNameUnique("staff"));
    EXPECT_FALSE(WeekPlans()->IsNameUnique("Office hours"));
    EXPECT_FALSE(HolidayGroups()->IsNameUnique("Works outing"));
    EXPECT_TRUE(HolidayGroups()->IsNameUnique("Works outing "));

    // The holiday-group list of a template survives a restart in its order, repeats included.
    const std::vector<QString> groups = Template(s.t3).vecHolidayGroupGuids;
    // The list was copied before the reset, so the comparison sets the old in-memory state against
    // what the new managers load from the database.
    ResetManagers();
    EXPECT_TRUE(Template(s.t3).vecHolidayGroupGuids == groups);
    EXPECT_EQ(groups.size(), 3u);
    // The count runs over all groups: two holidays in G1 and one in G2.
    EXPECT_EQ(HolidayGroups()->GetHolidayCount(), 3);
}

TEST_F(ScheduleFirstUseTest, InUseWhenAnAccessGroupNamesTheTemplateExactly)
{
    const Seeded s = Seed();
    CAcessGroupManager* groups = Keel::CSingleton<CAcessGroupManager>::Instance();
    groups->Init();
    ASSERT_TRUE(groups->AddAcessGroup("Front door", s.t3, "", "", false).get() != nullptr);
    // Differs from T4's GUID only in letter case.
    const std::string otherCase = QString::fromStdString(s.t4).toLower().toStdString();
    // Guards the case below: a GUID without capital letters would be unchanged by toLower, and the
    // second access group would then truly name T4.
    ASSERT_NE(otherCase, s.t4);
    ASSERT_TRUE(groups->AddAcessGroup("Back door", otherCase, "", "", false).get() != nullptr);

    struct Row {
        const char* name;
        int row;
        bool inUse;
    };
    // IsInUse takes a position. The seeded list has four templates, so GetCount() gives 4, the
    // first position past the end; it and -1 must both answer false.
    const Row rows[] = {
        {"named by a group", TemplateRow(s.t3), true},
        {"named only in other letter case", TemplateRow(s.t4), false},
        {"named by none", TemplateRow(s.t1), false},
        {"position past the end", Templates()->GetCount(), false},
        {"negative position", -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Templates()->IsInUse(row.row), row.inUse);
    }
    // The other two kinds are never in use.
    EXPECT_FALSE(WeekPlans()->IsInUse(WeekPlanRow(s.p3)));
    // Staff refers to both P3 and G1, yet IsInUse stays false for them: being used by a template
    // does not count here.
    EXPECT_FALSE(HolidayGroups()->IsInUse(HolidayGroupRow(s.g1)));
    groups->UnInit();
}

} // namespace
} // namespace DoorwardTest
