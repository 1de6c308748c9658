#include "controller/Schedule/ScheduleRecordCompare.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TesselGUIToolkit;

namespace {

ScheduleData Seg(int fromHour, int toHour)
{
    return ScheduleData(QTime(fromHour, 0), QTime(toHour, 0), ScheduleData::kItemTypeOpen, 0);
}

stuWeekData Plan(int index)
{
    stuWeekData plan;
    plan.nIndex = index;
    plan.strGuid = QStringLiteral("p");
    plan.strName = QStringLiteral("Day shift");
    plan.strRemark = QStringLiteral("front");
    plan.vecDays[0].vecSchedule = {Seg(8, 12), Seg(13, 17)};
    plan.vecDays[6].vecSchedule = {Seg(10, 11)};
    return plan;
}

} // namespace

TEST(ScheduleRecordCompareTest, WeekPlans)
{
    struct Row {
        const char* name;
        int index;
        std::function<void(stuWeekData&)> edit;
        bool modified;
    };
    const Row rows[] = {
        {"unchanged", 3, [](stuWeekData&) {}, false},
        {"name", 3, [](stuWeekData& p) { p.strName = QStringLiteral("day shift"); }, true},
        {"remark", 3, [](stuWeekData& p) { p.strRemark.clear(); }, true},
        {"a segment removed", 3, [](stuWeekData& p) { p.vecDays[0].vecSchedule.pop_back(); }, true},
        {"a segment's end", 3, [](stuWeekData& p) { p.vecDays[6].vecSchedule[0].timeEnd = QTime(11, 30); }, true},
        {"a segment's value", 3, [](stuWeekData& p) { p.vecDays[6].vecSchedule[0].nValue = 5; }, true},
        {"GUID and day names are not compared", 3,
         [](stuWeekData& p) {
             p.strGuid = QStringLiteral("other");
             p.vecDays[2].strDayName = QStringLiteral("Day 2");
         },
         false},
        {"built-in plan 1 never counts", 1, [](stuWeekData& p) { p.strName = QStringLiteral("x"); }, false},
        {"built-in plan 2 never counts", 2, [](stuWeekData& p) { p.vecDays[0].vecSchedule.clear(); }, false},
    };
    for (const Row& row : rows) {
        const stuWeekData stored = Plan(row.index);
        stuWeekData current = stored;
        row.edit(current);
        EXPECT_EQ(Doorward::IsWeekPlanModified(stored, current), row.modified) << row.name;
    }
}

TEST(ScheduleRecordCompareTest, HolidayGroups)
{
    HolidayGroupPair stored;
    stored.first.strName = QStringLiteral("Feasts");
    stored.first.nIndex = 1; // numbers do not exempt holiday groups
    stuHolidayData holiday;
    holiday.dateStart = QDate(2026, 5, 1);
    holiday.dateEnd = QDate(2026, 5, 3);
    holiday.vecSchedule = {Seg(8, 12)};
    stored.second = {holiday, holiday};
    struct Row {
        const char* name;
        std::function<void(HolidayGroupPair&)> edit;
        bool modified;
    };
    const Row rows[] = {
        {"unchanged", [](HolidayGroupPair&) {}, false},
        {"name", [](HolidayGroupPair& g) { g.first.strName = QStringLiteral("Feast"); }, true},
        {"remark", [](HolidayGroupPair& g) { g.first.strRemark = QStringLiteral("r"); }, true},
        {"a holiday more", [](HolidayGroupPair& g) { g.second.append(g.second[0]); }, true},
        {"an end date", [](HolidayGroupPair& g) { g.second[1].dateEnd = QDate(2026, 5, 4); }, true},
        {"a segment", [](HolidayGroupPair& g) { g.second[0].vecSchedule.clear(); }, true},
        {"holiday GUIDs are not compared", [](HolidayGroupPair& g) { g.second[0].strGuid = QStringLiteral("h"); },
         false},
    };
    for (const Row& row : rows) {
        HolidayGroupPair current = stored;
        row.edit(current);
        EXPECT_EQ(Doorward::IsHolidayGroupModified(stored, current), row.modified) << row.name;
    }
}

TEST(ScheduleRecordCompareTest, Templates)
{
    struct Row {
        const char* name;
        int index;
        std::function<void(stuSchedule&)> edit;
        bool modified;
    };
    const Row rows[] = {
        {"unchanged", 4, [](stuSchedule&) {}, false},
        {"week plan", 4, [](stuSchedule& s) { s.strWeekPlanGuid = QStringLiteral("p2"); }, true},
        {"a group more", 4, [](stuSchedule& s) { s.vecHolidayGroupGuids.push_back(QStringLiteral("g3")); }, true},
        {"groups reordered", 4, [](stuSchedule& s) { std::swap(s.vecHolidayGroupGuids[0], s.vecHolidayGroupGuids[1]); },
         true},
        {"name", 4, [](stuSchedule& s) { s.strName = QStringLiteral("T"); }, true},
        {"built-in template", 2, [](stuSchedule& s) { s.strWeekPlanGuid = QStringLiteral("p2"); }, false},
    };
    for (const Row& row : rows) {
        stuSchedule stored;
        stored.nIndex = row.index;
        stored.strName = QStringLiteral("Office");
        stored.strWeekPlanGuid = QStringLiteral("p1");
        stored.vecHolidayGroupGuids = {QStringLiteral("g1"), QStringLiteral("g2")};
        stuSchedule current = stored;
        row.edit(current);
        EXPECT_EQ(Doorward::IsScheduleModified(stored, current), row.modified) << row.name;
    }
}
