// Changes of the schedule managers: all or nothing, deletions that reach the templates,
// holidays, dates and notices.
#include "ScheduleMgrTestSupport.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Testing.h"
#include "Rowvault/Testing.h"

#include <QVariant>

#include <cstdlib>
#include <functional>
#include <set>
#include <thread>

namespace DoorwardTest {
namespace {

using namespace Doorward;
using Rowvault::Testing::FailNext;
using Rowvault::Testing::Op;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayData;
using TesselGUIToolkit::stuHolidayGroup;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

// Checks that the managers of week plans, holiday groups and templates keep three things in step:
// their tables, their lists in memory and the notices to observers. A typical case calls
// FreshStart and Seed, records TablesText and ListsText, runs one change and calls Flush before it
// reads the notice log, since notices are delivered later by a loop. Deleting a plan or a group
// also rewrites templates, so the managers are tested together. ResetManagers discards the lists,
// and what is read after it comes from the tables.
constexpr int kEngineError = 1; // SQLITE_ERROR

class ScheduleChangeTest : public CScheduleMgrTest {};

TEST_F(ScheduleChangeTest, FailedOrRefusedChangeLeavesTablesListsAndObserversAsBefore)
{
    // Both functions are handed the seeded identifiers, because Seed runs anew for each case and
    // the lambdas are built before it.
    struct Row {
        const char* name;
        std::function<void(const Seeded&)> inject; // makes a step of the change fail
        std::function<bool(const Seeded&)> change;
    };
    // For changes that the manager itself must refuse, with the engine working normally.
    const auto none = [](const Seeded&) {};
    // Builds an injector for one statement. The lambda keeps only the pointer, so the text has to
    // be a literal or outlive the cases. The text must also tell the tables apart: ACCSchedule
    // begins the other table names too, hence "UPDATE ACCSchedule SET" for templates.
    const auto fail = [](const char* statement) {
        return [statement](const Seeded&) { FailNext(statement, kEngineError); };
    };
    // When the commit fails, the statements before it have already succeeded. The lists and the
    // notices may therefore follow only after the commit, not after the last statement.
    const auto failCommit = [](const Seeded&) { FailNext(Op::Commit, "", kEngineError); };
    // The engine refuses the update of T4's row only, after T3's row has been written.
    const auto refuseT4 = [this](const Seeded& s) {
        // Letting T3 through leaves the rollback a written template row to undo, which a failure
        // at the first template would not test.
        RefuseRowsWhere("ACCSchedule", "UPDATE", "OLD.schedule_guid = '" + s.t4 + "'");
    };
    // A valid edit of a listed plan: name and third day change and all seven days stay, so the
    // injected failure is the only reason for it to be refused.
    const auto renamePlan = [](const Seeded& s) {
        stuWeekData plan = WeekPlan(s.p3);
        plan.strName = "Renamed";
        plan.vecDays[2].vecSchedule = {Segment(QTime(7, 0), QTime(9, 0))};
        return ModifyWeekPlan(plan);
    };
    // G1 holds two holidays. The list given here changes the first, leaves out the second and adds
    // one, so a single edit updates the group row, reads the stored holidays, deletes, updates,
    // inserts and commits. The cases below make each of these steps fail in turn.
    const auto editHolidays = [](const Seeded& s) {
        const HolidayGroupPair pair = HolidayGroup(s.g1);
        stuHolidayGroup group = pair.first;
        group.strRemark = "edited";
        stuHolidayData changed = pair.second[0];
        changed.dateEnd = changed.dateStart.addDays(2);
        return ModifyHolidayGroup(group, {changed, Holiday(QDate(2024, 5, 1), QDate(2024, 5, 1))});
    };
    const auto retemplate = [](const Seeded& s) {
        stuSchedule schedule = Template(s.t3);
        schedule.strName = "Renamed";
        schedule.vecHolidayGroupGuids.clear();
        return ModifyTemplate(schedule);
    };
    // Deletion goes by position in the list and not by identifier, so the position is looked up
    // when the change runs.
    const auto deletePlan = [](const Seeded& s) { return WeekPlans()->Delete(WeekPlanRow(s.p3)); };
    const auto deleteGroup = [](const Seeded& s) { return HolidayGroups()->Delete(HolidayGroupRow(s.g1)); };
    const auto deleteTemplate = [](const Seeded& s) { return Templates()->Delete(TemplateRow(s.t3)); };

    const Row rows[] = {
        // A step of the change fails in the engine.
        {"week plan update refused", fail("UPDATE ACCScheduleWeekPlan"), renamePlan},
        {"week plan update not committed", failCommit, renamePlan},
        {"week plan row not deleted", fail("DELETE FROM ACCScheduleWeekPlan"), deletePlan},
        {"second template not moved off the deleted plan", refuseT4, deletePlan},
        {"week plan deletion not committed", failCommit, deletePlan},
        {"holiday group row not updated", fail("UPDATE ACCScheduleHolidayGroup"), editHolidays},
        {"stored holidays not read",
         [](const Seeded&) { FailNext(Op::Query, "FROM ACCScheduleHoliday WHERE", kEngineError); }, editHolidays},
        {"dropped holiday not deleted", fail("DELETE FROM ACCScheduleHoliday WHERE holiday_guid"), editHolidays},
        {"kept holiday not updated", fail("UPDATE ACCScheduleHoliday SET"), editHolidays},
        {"new holiday not inserted", fail("INSERT INTO ACCScheduleHoliday"), editHolidays},
        {"holiday group edit not committed", failCommit, editHolidays},
        {"holiday group row not deleted", fail("DELETE FROM ACCScheduleHolidayGroup"), deleteGroup},
        {"deleted group's holidays not deleted", fail("DELETE FROM ACCScheduleHoliday WHERE holiday_group_guid"),
         deleteGroup},
        {"second template not freed of the deleted group", refuseT4, deleteGroup},
        {"holiday group deletion not committed", failCommit, deleteGroup},
        {"template update refused", fail("UPDATE ACCSchedule SET"), retemplate},
        {"template row not deleted", fail("DELETE FROM ACCSchedule WHERE"), deleteTemplate},
        // The change is refused before anything is written.
        {"week plan of six days", none,
         [](const Seeded& s) {
             stuWeekData plan = WeekPlan(s.p3);
             plan.vecDays.pop_back();
             return ModifyWeekPlan(plan);
         }},
        {"week plan that is not listed", none,
         [](const Seeded& s) {
             // The copy is valid in everything but its identifier, so only the look-up in the list
             // can refuse it.
             stuWeekData plan = WeekPlan(s.p3);
             plan.strGuid = "NOT-LISTED";
             return ModifyWeekPlan(plan);
         }},
        {"week plan record of another type", none,
         [](const Seeded& s) { return WeekPlans()->Modify(QVariant::fromValue(Template(s.t3)), QVariant()); }},
        {"week plan position past the end", none,
         [](const Seeded&) { return WeekPlans()->Delete(WeekPlans()->GetCount()); }},
        {"week plan position -1", none, [](const Seeded&) { return WeekPlans()->Delete(-1); }},
        {"template that is not listed", none,
         [](const Seeded& s) {
             stuSchedule schedule = Template(s.t3);
             schedule.strGuid = "NOT-LISTED";
             return ModifyTemplate(schedule);
         }},
        {"template position past the end", none,
         [](const Seeded&) { return Templates()->Delete(Templates()->GetCount()); }},
        {"holiday group that is not listed", none,
         [](const Seeded& s) {
             stuHolidayGroup group = HolidayGroup(s.g1).first;
             group.strGuid = "NOT-LISTED";
             return ModifyHolidayGroup(group, {});
         }},
        {"holiday of another group", none,
         [](const Seeded& s) {
             // The holiday is stored under G1 but handed in with G2. Accepting it would let an
             // edit of one group take a record from another.
             const stuHolidayData foreign = HolidayGroup(s.g1).second[0];
             return ModifyHolidayGroup(HolidayGroup(s.g2).first, {foreign});
         }},
        {"holiday listed twice", none,
         [](const Seeded& s) {
             // Both entries carry the same identifier, so the list would ask for two updates of
             // one stored holiday.
             const HolidayGroupPair pair = HolidayGroup(s.g1);
             return ModifyHolidayGroup(pair.first, {pair.second[0], pair.second[0]});
         }},
        {"holiday without a valid date", none,
         [](const Seeded& s) { return ModifyHolidayGroup(HolidayGroup(s.g1).first, {Holiday(QDate(), QDate())}); }},
        {"holidays not given", none,
         [](const Seeded& s) {
             // An invalid QVariant means that no list was given and is refused. An empty list is
             // something else: it is accepted and deletes the group's holidays.
             return HolidayGroups()->Modify(QVariant::fromValue(HolidayGroup(s.g1).first), QVariant());
         }},
        {"holiday group position -1", none, [](const Seeded&) { return HolidayGroups()->Delete(-1); }},
        {"holiday group position past the end", none,
         [](const Seeded&) { return HolidayGroups()->Delete(HolidayGroups()->GetCount()); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshStart();
        const Seeded s = Seed();
        // Both texts are taken before the injection, so the reads behind them cannot use up the
        // failure meant for the change.
        const std::string tables = TablesText();
        const std::string lists = ListsText();
        {
            CNoticeLog log;
            row.inject(s);
            EXPECT_FALSE(row.change(s));
            // A failure the change never reached would stay armed and hit the reads below or the
            // next case.
            Rowvault::Testing::ClearFailures();
            // Notices arrive through a loop, so an empty log proves something only after the loop
            // has been flushed.
            ASSERT_TRUE(Flush());
            // The message behind << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(log.Notices().empty()) << log.Notices().front();
        }
        EXPECT_EQ(TablesText(), tables);
        EXPECT_EQ(ListsText(), lists);
        // The connection is usable again afterwards.
        EXPECT_FALSE(WeekPlans()->Add("after").empty());
    }
}

TEST_F(ScheduleChangeTest, ChangeOfARecordWhoseRowIsGoneMatchesNothingAndFails)
{
    struct Row {
        const char* name;
        const char* removeRow; // deletes the record's row behind the manager's back
        std::function<std::string(const Seeded&)> guid;
        std::function<bool(const Seeded&)> change;
    };
    // P4 is used by no template, so its missing row is the only thing in the way of the deletion.
    // G2 is named by T3, so a group deletion that went on past the missing row would show in T3's
    // list of groups.
    const Row rows[] = {
        {"week plan changed", "DELETE FROM ACCScheduleWeekPlan WHERE week_time_guid = ?",
         [](const Seeded& s) { return s.p4; },
         [](const Seeded& s) {
             stuWeekData plan = WeekPlan(s.p4);
             plan.strRemark = "changed";
             return ModifyWeekPlan(plan);
         }},
        {"week plan deleted", "DELETE FROM ACCScheduleWeekPlan WHERE week_time_guid = ?",
         [](const Seeded& s) { return s.p4; }, [](const Seeded& s) { return WeekPlans()->Delete(WeekPlanRow(s.p4)); }},
        {"template changed", "DELETE FROM ACCSchedule WHERE schedule_guid = ?", [](const Seeded& s) { return s.t4; },
         [](const Seeded& s) {
             stuSchedule schedule = Template(s.t4);
             schedule.strRemark = "changed";
             return ModifyTemplate(schedule);
         }},
        {"template deleted", "DELETE FROM ACCSchedule WHERE schedule_guid = ?", [](const Seeded& s) { return s.t4; },
         [](const Seeded& s) { return Templates()->Delete(TemplateRow(s.t4)); }},
        {"holiday group changed", "DELETE FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ?",
         [](const Seeded& s) { return s.g2; },
         [](const Seeded& s) { return ModifyHolidayGroup(HolidayGroup(s.g2).first, {}); }},
        {"holiday group deleted", "DELETE FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ?",
         [](const Seeded& s) { return s.g2; },
         [](const Seeded& s) { return HolidayGroups()->Delete(HolidayGroupRow(s.g2)); }},
        {"holiday changed", "DELETE FROM ACCScheduleHoliday WHERE holiday_group_guid = ?",
         [](const Seeded& s) { return s.g2; },
         [](const Seeded& s) {
             // Here the row of G2 is still present and only its holiday is gone. The group could
             // be updated but the holiday could not, and the edit has to fail as a whole.
             const HolidayGroupPair pair = HolidayGroup(s.g2);
             stuHolidayData holiday = pair.second[0];
             holiday.dateEnd = holiday.dateEnd.addDays(1);
             return ModifyHolidayGroup(pair.first, {holiday});
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshStart();
        const Seeded s = Seed();
        // The manager goes on listing the record. An UPDATE or DELETE that matches no row is no
        // error to the engine, so the failure has to come from the number of rows changed.
        Raw().Execute(row.removeRow, {row.guid(s)});
        // Taken after the removal: the tables are expected without the row, while the lists are
        // expected to hold the record still.
        const std::string tables = TablesText();
        const std::string lists = ListsText();
        CNoticeLog log;
        EXPECT_FALSE(row.change(s));
        ASSERT_TRUE(Flush());
        EXPECT_TRUE(log.Notices().empty());
        EXPECT_EQ(TablesText(), tables);
        EXPECT_EQ(ListsText(), lists);
    }
}

TEST_F(ScheduleChangeTest, FailedAdditionListsNothingAndSaysSo)
{
    struct Row {
        const char* name;
        const char* statement;
        std::function<std::string()> add;
        Notice expected; // guid filled in below
    };
    // The opening bracket in "INSERT INTO ACCSchedule (" keeps the template case from matching the
    // week plan and holiday group tables. The two numbers in a notice are the list position and
    // the template number, with -1 for none, and a failed addition has neither. Holiday group
    // additions are announced without a name.
    const Row rows[] = {
        {"week plan",
         "INSERT INTO ACCScheduleWeekPlan",
         [] { return WeekPlans()->Add("Late"); },
         {"week plan", CWeekPlanMgrObserver::kAddFailed, "", "Late", -1, -1, true}},
        {"holiday group",
         "INSERT INTO ACCScheduleHolidayGroup",
         [] { return HolidayGroups()->Add("Late"); },
         {"holiday group", CHolidayGroupMgrObserver::kAddFailed, "", "", -1, -1, true}},
        {"template",
         "INSERT INTO ACCSchedule (",
         [] { return Templates()->Add("Late"); },
         {"template", CSchedulePublicMgrObserver::kAddFailed, "", "Late", -1, -1, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshStart();
        Seed();
        const std::string tables = TablesText();
        const std::string lists = ListsText();
        CNoticeLog log;
        // The identifier the failed addition tries is known in advance.
        Keel::Testing::SetGuidSequence("FAILED00-0000-0000-0000-");
        // Armed only after Seed, whose own inserts would match the same text.
        FailNext(row.statement, kEngineError);
        EXPECT_EQ(row.add(), "");
        // Ended here so that Seed does not draw from this sequence in the next case.
        Keel::Testing::ClearGuidSequence();
        ASSERT_TRUE(Flush());
        Notice expected = row.expected;
        // The prefix set above followed by a twelve-digit counter that starts at 1, so the
        // addition drew the first identifier of the sequence.
        expected.guid = "FAILED00-0000-0000-0000-000000000001";
        const std::vector<Notice> notices = log.Notices();
        // Unlike a failed change or deletion, which stays silent, a failed addition is announced,
        // and exactly once.
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], expected);
        EXPECT_EQ(TablesText(), tables);
        EXPECT_EQ(ListsText(), lists);
    }
}

TEST_F(ScheduleChangeTest, DeletedWeekPlanLeavesNoTemplateBehind)
{
    struct Row {
        const char* name;
        std::function<std::string(const Seeded&)> deleted;
        std::function<std::string(const Seeded&)> target; // the plan its templates move to
        std::function<std::vector<std::string>(const Seeded&)> moved;
    };
    // The replacement is the plan of the enable template, T1, which uses P1. So T3 and T4 move
    // from P3 to P1. If P1 itself is deleted it cannot serve, and T1 moves to P2, the first plan
    // left in the list.
    const Row rows[] = {
        {"a plan of two templates: to the enable template's plan", [](const Seeded& s) { return s.p3; },
         [](const Seeded& s) { return s.p1; },
         [](const Seeded& s) {
             return std::vector<std::string>{s.t3, s.t4};
         }},
        {"the enable template's own plan: to the first other plan", [](const Seeded& s) { return s.p1; },
         [](const Seeded& s) { return s.p2; }, [](const Seeded& s) { return std::vector<std::string>{s.t1}; }},
        {"a plan no template uses", [](const Seeded& s) { return s.p4; }, [](const Seeded&) { return std::string(); },
         [](const Seeded&) { return std::vector<std::string>{}; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshStart();
        const Seeded s = Seed();
        const std::string deleted = row.deleted(s);
        // Position and name are read before the deletion, because the notice must carry them and
        // the record cannot be looked up afterwards.
        const int position = WeekPlanRow(deleted);
        const std::string name = WeekPlan(deleted).strName.toStdString();
        const std::vector<std::string> moved = row.moved(s);
        std::vector<Notice> expected;
        for (const std::string& guid : moved) {
            const stuSchedule schedule = Template(guid);
            expected.push_back({"template", CSchedulePublicMgrObserver::kModified, guid, schedule.strName.toStdString(),
                                -1, schedule.nIndex, true});
        }
        // The vectors are compared in order, so the moved templates must be announced before the
        // plan whose deletion moved them.
        expected.push_back({"week plan", CWeekPlanMgrObserver::kDeleted, deleted, name, position, -1, true});
        {
            CNoticeLog log;
            ASSERT_TRUE(WeekPlans()->Delete(position));
            ASSERT_TRUE(Flush());
            EXPECT_EQ(log.Notices(), expected);
        }
        // For the plan no template uses, this loop has no passes and the empty target is never
        // compared.
        for (const std::string& guid : moved)
            EXPECT_EQ(Template(guid).strWeekPlanGuid.toStdString(), row.target(s)) << guid;
        EXPECT_EQ(CountRows("ACCSchedule", "week_time_guid = ?", {deleted}), 0);
        // An empty identifier is the answer when no template names the plan.
        EXPECT_EQ(Templates()->FindTemplateByWeekPlan(deleted), "");
        EXPECT_EQ(WeekPlanRow(deleted), -1);
        EXPECT_EQ(CountRows("ACCScheduleWeekPlan", "week_time_guid = ?", {deleted}), 0);
        // What is listed is what is stored.
        const std::string lists = ListsText();
        ResetManagers();
        EXPECT_EQ(ListsText(), lists);
    }
}

TEST_F(ScheduleChangeTest, LastWeekPlanStaysWhileATemplateUsesIt)
{
    // With T1 on P1, the templates of each plan deleted below move to P1, until it is the only
    // plan and every template uses it.
    const Seeded s = Seed();
    for (const std::string& plan : {s.p4, s.p3, s.p2})
        ASSERT_TRUE(WeekPlans()->Delete(WeekPlanRow(plan))) << plan;
    ASSERT_EQ(WeekPlans()->GetCount(), 1);
    for (const stuSchedule& schedule : Templates()->GetScheduleData())
        EXPECT_EQ(schedule.strWeekPlanGuid.toStdString(), s.p1) << schedule.strName.toStdString();
    // Delivers the notices of the three deletions before the log is opened, so the empty log below
    // speaks for the refused calls alone.
    ASSERT_TRUE(Flush());

    const std::string tables = TablesText();
    CNoticeLog log;
    // No other plan is left for the templates to move to, so the deletion has to be refused as a
    // whole.
    EXPECT_FALSE(WeekPlans()->Delete(0));
    // The same rule asked of the template manager directly: without a replacement it changes no
    // template and answers false.
    EXPECT_FALSE(Templates()->ReplaceDeletedWeekPlan(QString::fromStdString(s.p1)));
    ASSERT_TRUE(Flush());
    EXPECT_TRUE(log.Notices().empty());
    EXPECT_EQ(TablesText(), tables);
    EXPECT_EQ(WeekPlans()->GetCount(), 1);
}

TEST_F(ScheduleChangeTest, DeletedHolidayGroupLeavesEveryTemplate)
{
    const Seeded s = Seed();
    const QString g2 = QString::fromStdString(s.g2);
    const int position = HolidayGroupRow(s.g1);
    // T3 names the group twice and still brings one notice, since notices go by template and not
    // by entry removed. The group's own notice comes last, as with week plans.
    const std::vector<Notice> expected = {
        {"template", CSchedulePublicMgrObserver::kModified, s.t3, "Staff", -1, Template(s.t3).nIndex, true},
        {"template", CSchedulePublicMgrObserver::kModified, s.t4, "Cleaners", -1, Template(s.t4).nIndex, true},
        {"holiday group", CHolidayGroupMgrObserver::kDeleted, s.g1, "Public holidays", position, -1, true},
    };
    {
        CNoticeLog log;
        ASSERT_TRUE(HolidayGroups()->Delete(position));
        ASSERT_TRUE(Flush());
        EXPECT_EQ(log.Notices(), expected);
    }

    struct Row {
        const char* name;
        std::string guid;
        std::vector<QString> groups;
    };
    // T3 named G1 twice beside G2 and must keep G2 alone, so every occurrence goes and not just
    // the first. T4 named only G1 and ends with an empty list.
    const Row rows[] = {
        {"listed twice beside another group", s.t3, {g2}},
        {"listed alone", s.t4, {}},
        {"never listed", s.t1, {}},
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "listed" : "after a restart");
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(Template(row.guid).vecHolidayGroupGuids == row.groups);
        }
        EXPECT_EQ(Templates()->FindTemplateByHolidayGroup(s.g1), "");
        EXPECT_EQ(HolidayGroupRow(s.g1), -1);
        EXPECT_EQ(HolidayGroup(s.g2).second.size(), 1);
        // The first pass has checked the lists as the deletion left them. After this reset the
        // second pass reads them from the tables, which shows that the same state was stored.
        ResetManagers();
    }
    EXPECT_EQ(CountRows("ACCScheduleHolidayGroup", "holiday_group_guid = ?", {s.g1}), 0);
    EXPECT_EQ(CountRows("ACCScheduleHoliday", "holiday_group_guid = ?", {s.g1}), 0);
    EXPECT_EQ(CountRows("ACCScheduleHoliday", "holiday_group_guid = ?", {s.g2}), 1);
    // One column holds all groups of a template as one text, so the search needs a wildcard on
    // both sides.
    EXPECT_EQ(CountRows("ACCSchedule", "holiday_group_guid LIKE ?", {"%" + s.g1 + "%"}), 0);

    // Once nothing names it, taking a group out of the templates changes nothing.
    EXPECT_FALSE(Templates()->RemoveDeletedHolidayGroup(QString::fromStdString(s.g1)));
    // The answer says whether a template was changed and not whether an error occurred: G1 is
    // named nowhere by now and gives false, while T3 still names G2 and gives true.
    EXPECT_TRUE(Templates()->RemoveDeletedHolidayGroup(g2));
    EXPECT_TRUE(Template(s.t3).vecHolidayGroupGuids.empty());
}

TEST_F(ScheduleChangeTest, ModifyBringsTheStoredHolidaysInLineWithTheList)
{
    const Seeded s = Seed();
    // G1 holds numbers 1 and 2, G2 number 3.
    const HolidayGroupPair before = HolidayGroup(s.g1);
    ASSERT_EQ(before.second.size(), 2);
    ASSERT_EQ(before.second[0].nIndex, 1);
    ASSERT_EQ(before.second[1].nIndex, 2);
    ASSERT_EQ(HolidayGroup(s.g2).second[0].nIndex, 3);
    // Holiday numbers are shared by all groups, so the next one follows G2's 3 and not G1's 2.
    ASSERT_EQ(HolidayGroups()->GetNextHolidayIndex(), 4);

    // Keep the first as it is, change the second (its number may not be changed by the
    // caller), add two.
    stuHolidayData kept = before.second[0];
    stuHolidayData changed = before.second[1];
    // Only the start moves; the end stays at the seeded 26 December, which is what the table below
    // expects.
    changed.dateStart = QDate(2024, 12, 24);
    changed.vecSchedule = {Segment(QTime(10, 0), QTime(12, 30))};
    changed.nIndex = 99;
    stuHolidayGroup group = before.first;
    group.strName = "Bank holidays";
    group.strRemark = "national";
    {
        CNoticeLog log;
        // The changed holiday is put before the kept one on purpose: the position in this list
        // must not decide which stored record an entry belongs to.
        ASSERT_TRUE(ModifyHolidayGroup(group, {changed, kept, Holiday(QDate(2024, 3, 8), QDate(2024, 3, 8)),
                                               Holiday(QDate(2024, 4, 1), QDate(2024, 4, 2))}));
        ASSERT_TRUE(Flush());
        // One notice stands for the whole edit, however many holidays it updates or inserts.
        const std::vector<Notice> expected = {
            {"holiday group", CHolidayGroupMgrObserver::kModified, s.g1, "", -1, -1, true},
        };
        EXPECT_EQ(log.Notices(), expected);
    }

    struct Row {
        const char* name;
        QDate start;
        QDate end;
        int number;
        size_t segments;
    };
    // The order expected is by number, 1, 2, 4, 5, and neither by date nor as handed in: 24
    // December comes before 8 March, and the kept holiday is first again. Number 3 is skipped
    // because G2 holds it.
    const Row rows[] = {
        {"kept", QDate(2024, 1, 1), QDate(2024, 1, 1), 1, 0},
        {"changed, keeps its number", QDate(2024, 12, 24), QDate(2024, 12, 26), 2, 1},
        {"new, lowest number free in all groups", QDate(2024, 3, 8), QDate(2024, 3, 8), 4, 0},
        {"second new, the next free", QDate(2024, 4, 1), QDate(2024, 4, 2), 5, 0},
    };
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "listed" : "after a restart");
        const HolidayGroupPair after = HolidayGroup(s.g1);
        EXPECT_EQ(after.first.strName, "Bank holidays");
        EXPECT_EQ(after.first.strRemark, "national");
        // An ASSERT, because the loop below indexes four entries.
        ASSERT_EQ(after.second.size(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(rows[i].name);
            EXPECT_EQ(after.second[i].dateStart, rows[i].start);
            EXPECT_EQ(after.second[i].dateEnd, rows[i].end);
            EXPECT_EQ(after.second[i].nIndex, rows[i].number);
            EXPECT_EQ(after.second[i].vecSchedule.size(), rows[i].segments);
            // The new holidays were built from two dates alone, so their group has to be filled in
            // by the save.
            EXPECT_EQ(after.second[i].strGroupGuid.toStdString(), s.g1);
            EXPECT_FALSE(after.second[i].strGuid.isEmpty());
        }
        // Unchanged identifiers show that both records were updated in place and not deleted and
        // inserted again.
        EXPECT_EQ(after.second[0].strGuid, kept.strGuid);
        EXPECT_EQ(after.second[1].strGuid, changed.strGuid);
        ResetManagers();
    }
    EXPECT_EQ(CountRows("ACCScheduleHoliday", "holiday_group_guid = ?", {s.g1}), 4);

    // A shorter list deletes the rest; their numbers are free again.
    const HolidayGroupPair full = HolidayGroup(s.g1);
    ASSERT_TRUE(ModifyHolidayGroup(full.first, {full.second[1]}));
    EXPECT_EQ(CountRows("ACCScheduleHoliday", "holiday_group_guid = ?", {s.g1}), 1);
    EXPECT_EQ(HolidayGroup(s.g1).second.size(), 1);
    // G1 now keeps only number 2 and G2 has 3, so the lowest free number is 1 and two holidays are
    // left in total. The next number is thus a search for a gap and not the highest plus one.
    EXPECT_EQ(HolidayGroups()->GetNextHolidayIndex(), 1);
    EXPECT_EQ(HolidayGroups()->GetHolidayCount(), 2);
    // An empty list deletes them all.
    ASSERT_TRUE(ModifyHolidayGroup(full.first, {}));
    EXPECT_EQ(CountRows("ACCScheduleHoliday", "holiday_group_guid = ?", {s.g1}), 0);
    EXPECT_TRUE(HolidayGroup(s.g1).second.isEmpty());
}

TEST_F(ScheduleChangeTest, HolidayDatesRoundTripBeyondThirtyTwoBits)
{
    // The expected counts are the local midnights of this zone.
    ASSERT_STREQ(std::getenv("TZ"), "CST-8");
    struct Row {
        const char* name;
        QDate date;
        const char* stored; // seconds of local midnight
    };
    // In TZ notation CST-8 lies eight hours ahead of UTC, so local midnight of 31 December 1969 is
    // 32 hours before the epoch: -32 * 3600 = -115200. The next two values lie just past
    // 2147483647 and 4294967295, where a 32-bit step in either direction would wrap.
    const Row rows[] = {
        {"before 1970", QDate(1969, 12, 31), "-115200"},
        {"past the signed 32-bit end", QDate(2038, 1, 20), "2147529600"},
        {"past the unsigned 32-bit end", QDate(2107, 1, 1), "4323254400"},
        {"a leap day", QDate(2020, 2, 29), "1582905600"},
    };
    const std::string group = HolidayGroups()->Add("Calendar");
    QVector<stuHolidayData> holidays;
    // Each holiday ends a day after it starts, so mixing up the two dates would show.
    for (const Row& row : rows)
        holidays.push_back(Holiday(row.date, row.date.addDays(1)));
    ASSERT_TRUE(ModifyHolidayGroup(HolidayGroup(group).first, holidays));

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "listed" : "after a restart");
        const QVector<stuHolidayData> stored = HolidayGroup(group).second;
        // New holidays are numbered in the order given and listed by number, so entry i belongs to
        // rows[i].
        ASSERT_EQ(stored.size(), 4);
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(rows[i].name);
            EXPECT_EQ(stored[i].dateStart, rows[i].date);
            EXPECT_EQ(stored[i].dateEnd, rows[i].date.addDays(1));
            // Looks at the column itself, because a wrong conversion that is undone on reading
            // would pass the two checks above.
            EXPECT_EQ(StoredStartDate(stored[i].strGuid.toStdString()), rows[i].stored);
        }
        ResetManagers();
    }
}

TEST_F(ScheduleChangeTest, ConcurrentAdditionsTakeDistinctNumbers)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 10;
    // Seed is not called here. Two built-in templates exist and no holiday group, so added
    // templates are numbered from 3 and groups from 1.
    ASSERT_EQ(Templates()->GetCount(), 2);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value, because the outer loop changes it while the threads already run.
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) {
                EXPECT_FALSE(Templates()->Add(QString("template %1-%2").arg(t).arg(i)).empty());
                EXPECT_FALSE(HolidayGroups()->Add(QString("group %1-%2").arg(t).arg(i)).empty());
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    // A set drops duplicates, so its size counts distinct numbers. With 2 + 4 * 10 = 42 of them,
    // lowest 1 and highest 42, they can only be 1 to 42 without a gap. The same reasoning gives 1
    // to 40 for the groups.
    std::set<int> templateNumbers;
    for (const stuSchedule& schedule : Templates()->GetScheduleData())
        templateNumbers.insert(schedule.nIndex);
    std::set<int> groupNumbers;
    for (const HolidayGroupPair& pair : HolidayGroups()->GetHolidayGroupData())
        groupNumbers.insert(pair.first.nIndex);
    // Every number once, with no gap: 1 and 2 the built-ins, then one per addition.
    EXPECT_EQ(templateNumbers.size(), size_t(2 + kThreads * kEach));
    EXPECT_EQ(*templateNumbers.begin(), 1);
    EXPECT_EQ(*templateNumbers.rbegin(), 2 + kThreads * kEach);
    EXPECT_EQ(groupNumbers.size(), size_t(kThreads * kEach));
    EXPECT_EQ(*groupNumbers.begin(), 1);
    EXPECT_EQ(*groupNumbers.rbegin(), kThreads * kEach);
    // The threads interleave differently in each run, but the lists they leave must equal what a
    // reload from the tables gives.
    const std::string lists = ListsText();
    ResetManagers();
    EXPECT_EQ(ListsText(), lists);
}

TEST_F(ScheduleChangeTest, EachChangeIsAnnouncedOnTheNotificationLoopAfterItReturns)
{
    struct Row {
        const char* name;
        // Makes the change and answers the notice it must bring; given what prepare answered.
        std::function<Notice(const Seeded&, const std::string&)> change;
        // The default lets a case leave prepare out; only the deletion of an unused holiday group
        // needs it.
        std::function<std::string()> prepare = [] { return std::string(); };
    };
    const Row rows[] = {
        {"week plan added",
         [](const Seeded&, const std::string&) {
             // The identifier exists only once Add has returned, which is why the change itself
             // builds the notice to expect.
             const std::string guid = WeekPlans()->Add("Weekend");
             return Notice{"week plan", CWeekPlanMgrObserver::kAdded, guid, "Weekend", -1, -1, true};
         }},
        {"week plan changed",
         [](const Seeded& s, const std::string&) {
             stuWeekData plan = WeekPlan(s.p4);
             plan.strName = "Late shift";
             EXPECT_TRUE(ModifyWeekPlan(plan));
             return Notice{"week plan", CWeekPlanMgrObserver::kModified, s.p4, "Late shift", -1, -1, true};
         }},
        {"week plan deleted",
         [](const Seeded& s, const std::string&) {
             // P4 is chosen because no template uses it; deleting a plan in use would bring
             // template notices as well.
             const int row = WeekPlanRow(s.p4);
             EXPECT_TRUE(WeekPlans()->Delete(row));
             return Notice{"week plan", CWeekPlanMgrObserver::kDeleted, s.p4, "Night shift", row, -1, true};
         }},
        {"holiday group added",
         [](const Seeded&, const std::string&) {
             const std::string guid = HolidayGroups()->Add("Strikes");
             return Notice{"holiday group", CHolidayGroupMgrObserver::kAdded, guid, "", -1, -1, true};
         }},
        {"holiday group changed",
         [](const Seeded& s, const std::string&) {
             const HolidayGroupPair pair = HolidayGroup(s.g2);
             EXPECT_TRUE(ModifyHolidayGroup(pair.first, {}));
             return Notice{"holiday group", CHolidayGroupMgrObserver::kModified, s.g2, "", -1, -1, true};
         }},
        {"holiday group deleted",
         [](const Seeded&, const std::string& guid) {
             const int row = HolidayGroupRow(guid);
             EXPECT_TRUE(HolidayGroups()->Delete(row));
             return Notice{"holiday group", CHolidayGroupMgrObserver::kDeleted, guid, "Unused", row, -1, true};
         },
         // A group no template lists, so the deletion is its only notice.
         [] { return HolidayGroups()->Add("Unused"); }},
        {"template added",
         [](const Seeded&, const std::string&) {
             const std::string guid = Templates()->Add("Visitors");
             return Notice{"template", CSchedulePublicMgrObserver::kAdded, guid, "Visitors", -1, Template(guid).nIndex,
                           true};
         }},
        {"template changed",
         [](const Seeded& s, const std::string&) {
             stuSchedule schedule = Template(s.t4);
             schedule.strRemark = "evenings";
             EXPECT_TRUE(ModifyTemplate(schedule));
             return Notice{"template", CSchedulePublicMgrObserver::kModified, s.t4, "Cleaners", -1, schedule.nIndex,
                           true};
         }},
        {"template deleted",
         [](const Seeded& s, const std::string&) {
             const int row = TemplateRow(s.t4);
             // The notice of a deleted template carries both its former position and its number,
             // so both are read before the deletion.
             const int number = Template(s.t4).nIndex;
             EXPECT_TRUE(Templates()->Delete(row));
             return Notice{"template", CSchedulePublicMgrObserver::kDeleted, s.t4, "Cleaners", row, number, true};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FreshStart();
        const Seeded s = Seed();
        const std::string prepared = row.prepare();
        // Delivers what Seed and prepare have caused before the log opens; the notice of the group
        // added by prepare would otherwise count as a second one.
        ASSERT_TRUE(Flush());
        CNoticeLog log;
        // While the loop is paused, queued notices stay undelivered. One that is in the log right
        // after the change would have been sent from within the call itself.
        Keel::CMessageLoopForNotify::Instance()->Pause();
        const Notice expected = row.change(s, prepared);
        // Nothing reaches an observer while the change runs.
        EXPECT_TRUE(log.Notices().empty());
        Keel::CMessageLoopForNotify::Instance()->Resume();
        ASSERT_TRUE(Flush());
        const std::vector<Notice> notices = log.Notices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0], expected);
        // For additions the expected identifier is whatever Add returned, so a failed addition
        // could give an empty one on both sides and still compare equal. This check rules that
        // out.
        EXPECT_FALSE(notices[0].guid.empty());
    }
}

} // namespace
} // namespace DoorwardTest
