#pragma once

#include "AccessDBTestSupport.h"

#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace DoorwardTest {

// One notice of any of the three managers, in one form for all.
struct Notice {
    std::string source; // "week plan", "holiday group", "template"
    int kind = -1;
    std::string guid;
    std::string name;
    int row = -1;
    int index = -1; // templates only
    bool onLoop = false;

    bool operator==(const Notice& other) const
    {
        return source == other.source && kind == other.kind && guid == other.guid && name == other.name &&
               row == other.row && index == other.index && onLoop == other.onLoop;
    }
};
std::ostream& operator<<(std::ostream& out, const Notice& notice);

// Records the notices of all three managers in the order the notification loop delivers them.
// Registers on construction and leaves, waiting for a delivery under way, on destruction.
class CNoticeLog {
public:
    CNoticeLog();
    ~CNoticeLog();
    CNoticeLog(const CNoticeLog&) = delete;
    CNoticeLog& operator=(const CNoticeLog&) = delete;

    std::vector<Notice> Notices() const;
    void Append(const Notice& notice);

private:
    class CWeekPlanRecorder;
    class CHolidayGroupRecorder;
    class CTemplateRecorder;

    mutable std::mutex m_mutex;
    std::vector<Notice> m_notices;
    std::unique_ptr<CWeekPlanRecorder> m_pWeekPlans;
    std::unique_ptr<CHolidayGroupRecorder> m_pHolidayGroups;
    std::unique_ptr<CTemplateRecorder> m_pTemplates;
};

// What a seeded database holds besides the defaults: week plans P3 and P4, holiday groups G1
// (two holidays) and G2 (one), templates T3 (plan P3, groups G1, G2, G1) and T4 (plan P3,
// group G1).
struct Seeded {
    std::string p1, p2, p3, p4;
    std::string t1, t2, t3, t4;
    std::string g1, g2;
};

// A fresh access-control database per test; the schedule managers (and the access-group
// manager) are created anew by the first use in each test.
class CScheduleMgrTest : public CAccessDBTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // As after a restart of the module: the managers go and read their tables again on next
    // use.
    static void ResetManagers();
    // Empty schedule tables and no managers.
    void FreshStart();
    static bool Flush();

    // The managers as start-up leaves them: created, then read by Init.
    template <class Mgr> static Mgr* Started()
    {
        Mgr* mgr = Mgr::Instance();
        if (!mgr->IsInit())
            mgr->Init();
        return mgr;
    }
    static Doorward::CWeekPlanMgr* WeekPlans() { return Started<Doorward::CWeekPlanMgr>(); }
    static Doorward::CHolidayGroupMgr* HolidayGroups() { return Started<Doorward::CHolidayGroupMgr>(); }
    static Doorward::CSchedulePublicMgr* Templates() { return Started<Doorward::CSchedulePublicMgr>(); }

    // The records by GUID; a failed test when there is none.
    static TesselGUIToolkit::stuWeekData WeekPlan(const std::string& guid);
    static TesselGUIToolkit::HolidayGroupPair HolidayGroup(const std::string& guid);
    static TesselGUIToolkit::stuSchedule Template(const std::string& guid);
    // List positions; -1 when not listed.
    static int WeekPlanRow(const std::string& guid);
    static int HolidayGroupRow(const std::string& guid);
    static int TemplateRow(const std::string& guid);

    static bool ModifyWeekPlan(const TesselGUIToolkit::stuWeekData& plan);
    static bool ModifyTemplate(const TesselGUIToolkit::stuSchedule& schedule);
    static bool ModifyHolidayGroup(const TesselGUIToolkit::stuHolidayGroup& group,
                                   const QVector<TesselGUIToolkit::stuHolidayData>& holidays);

    static TesselGUIToolkit::stuHolidayData Holiday(const QDate& start, const QDate& end,
                                                    std::vector<TesselGUIToolkit::ScheduleData> segments = {});
    static TesselGUIToolkit::ScheduleData Segment(const QTime& start, const QTime& end);

    // Adds the records of Seeded through the managers.
    Seeded Seed();

    // Every row of the four schedule tables, in key order, as text.
    std::string TablesText();
    // The three managers' lists, in list order, as text.
    static std::string ListsText();
    // The stored start_date text of a holiday.
    std::string StoredStartDate(const std::string& holidayGuid);
};

} // namespace DoorwardTest
