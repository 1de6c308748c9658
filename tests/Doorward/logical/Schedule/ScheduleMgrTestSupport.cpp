/*
 * Gives the schedule tests their fixture, a recorder for manager notices and text dumps for
 * comparing states. SetUp, TearDown and FreshStart all pass through ResetManagers, which drains
 * the notification loop before the singletons go, so the next accessor call in a test loads from
 * the tables again. CNoticeLog registers one recorder with each schedule manager; a delivered
 * Param becomes a Notice and is appended under a mutex. Seed builds its records through the
 * managers' own Add and Modify. TablesText then shows the database and ListsText the lists in
 * memory, so a test can compare either before and after a step.
 */
#include "ScheduleMgrTestSupport.h"

#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Testing.h"
#include "Rowvault/SQLite3Recordset.h"
#include "Rowvault/Testing.h"

#include <QVariant>

#include <sstream>

namespace DoorwardTest {

using namespace Doorward;
using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuHolidayData;
using TesselGUIToolkit::stuHolidayGroup;
using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;

// GoogleTest uses this to print notices when a comparison fails. It has to stay in the namespace
// of Notice, where argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Notice& notice)
{
    return out << "{" << notice.source << " kind " << notice.kind << " guid '" << notice.guid << "' name '"
               << notice.name << "' row " << notice.row << " index " << notice.index
               << (notice.onLoop ? " on the loop}" : " off the loop}");
}

namespace {

// Must be called from within OnNotify: IsLoopThread asks about the calling thread, so a later call
// would describe the reader and not the delivery. The index is left at its default, as only the
// template recorder fills it.
template <class Param> Notice ToNotice(const char* source, const Param& param)
{
    Notice notice;
    notice.source = source;
    notice.kind = param.nOperType;
    notice.guid = param.strGuid;
    notice.name = param.strName;
    notice.row = param.nRow;
    notice.onLoop = Keel::CMessageLoopForNotify::Instance()->IsLoopThread();
    return notice;
}

} // namespace

// Registers through Instance() and not through the test accessor, so watching a manager does not
// load it. The destructor calls Instance() again, so a log has to be destroyed before
// ResetManagers replaces the manager it was registered with.
class CNoticeLog::CWeekPlanRecorder : public CWeekPlanMgrObserver {
public:
    explicit CWeekPlanRecorder(CNoticeLog& log) : m_log(log) { CWeekPlanMgr::Instance()->RegisterObserver(this); }
    ~CWeekPlanRecorder() { CWeekPlanMgr::Instance()->SyncUnregisterObserver(this); }
    void OnNotify(const Param& param) override
    {
        // Not fatal, so a notice with a wrong reserved field is reported and still lands in the
        // log.
        EXPECT_EQ(param.nReserved, 0);
        m_log.Append(ToNotice("week plan", param));
    }

private:
    CNoticeLog& m_log;
};

class CNoticeLog::CHolidayGroupRecorder : public CHolidayGroupMgrObserver {
public:
    explicit CHolidayGroupRecorder(CNoticeLog& log) : m_log(log)
    {
        CHolidayGroupMgr::Instance()->RegisterObserver(this);
    }
    ~CHolidayGroupRecorder() { CHolidayGroupMgr::Instance()->SyncUnregisterObserver(this); }
    void OnNotify(const Param& param) override
    {
        EXPECT_EQ(param.nReserved, 0);
        m_log.Append(ToNotice("holiday group", param));
    }

private:
    CNoticeLog& m_log;
};

class CNoticeLog::CTemplateRecorder : public CSchedulePublicMgrObserver {
public:
    explicit CTemplateRecorder(CNoticeLog& log) : m_log(log) { CSchedulePublicMgr::Instance()->RegisterObserver(this); }
    ~CTemplateRecorder() { CSchedulePublicMgr::Instance()->SyncUnregisterObserver(this); }
    void OnNotify(const Param& param) override
    {
        EXPECT_EQ(param.nReserved, 0);
        Notice notice = ToNotice("template", param);
        // Of the three recorders this one alone carries the record's number over, so an expected
        // template notice must set index, while the other two sources leave it at the default.
        notice.index = param.nIndex;
        m_log.Append(notice);
    }

private:
    CNoticeLog& m_log;
};

// Registration happens in the initialisers, so all three managers are being watched once the
// constructor returns.
CNoticeLog::CNoticeLog()
    : m_pWeekPlans(new CWeekPlanRecorder(*this)), m_pHolidayGroups(new CHolidayGroupRecorder(*this)),
      m_pTemplates(new CTemplateRecorder(*this))
{
}

// Defined here because the recorder classes are complete only in this file, and deleting them
// needs the full types.
CNoticeLog::~CNoticeLog() = default;

// Returns a copy made under the lock, so the caller can walk through it while more notices arrive.
// Call Flush first to be sure that everything posted so far is included.
std::vector<Notice> CNoticeLog::Notices() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notices;
}

void CNoticeLog::Append(const Notice& notice)
{
    // Notices are appended on the thread that delivers them, while the test thread may be reading.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notices.push_back(notice);
}

// The base class comes first, as it sets up the database the managers will read; the reset then
// removes managers that still hold an earlier test's lists. TearDown goes the opposite way.
void CScheduleMgrTest::SetUp()
{
    CAccessDBTest::SetUp();
    ResetManagers();
}

void CScheduleMgrTest::TearDown()
{
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle());
    ResetManagers();
    CAccessDBTest::TearDown();
}

// Resume comes before Flush, since a loop that a test left paused must run again before its queue
// can drain. Afterwards each manager starts unloaded, and pointers taken earlier are no longer
// valid.
void CScheduleMgrTest::ResetManagers()
{
    // Nothing may be delivering while a manager goes.
    Keel::CMessageLoopForNotify::Instance()->Resume();
    EXPECT_TRUE(Flush());
    Keel::Testing::ResetSingleton<CHolidayGroupMgr>();
    Keel::Testing::ResetSingleton<CSchedulePublicMgr>();
    Keel::Testing::ResetSingleton<CWeekPlanMgr>();
    Keel::Testing::ResetSingleton<CAcessGroupManager>();
}

// For tests that run several cases in one body. The managers go first, so none is left holding
// lists of rows that are then deleted beneath it. Of the data only the four schedule tables are
// emptied; access groups stay.
void CScheduleMgrTest::FreshStart()
{
    ResetManagers();
    Rowvault::Testing::Reset();
    Raw().Execute("DELETE FROM ACCSchedule; DELETE FROM ACCScheduleWeekPlan; DELETE FROM ACCScheduleHolidayGroup; "
                  "DELETE FROM ACCScheduleHoliday");
    for (const char* trigger : {"refuse_UPDATE_ACCSchedule", "refuse_DELETE_ACCSchedule"})
        Raw().Execute(std::string("DROP TRIGGER IF EXISTS ") + trigger);
}

bool CScheduleMgrTest::Flush()
{
    return Keel::CMessageLoopForNotify::Instance()->Flush();
}

// An unknown GUID is reported with its text but does not stop the test: value() on the empty
// variant then yields a default-constructed record. The other two lookups by GUID report a miss in
// the same way.
stuWeekData CScheduleMgrTest::WeekPlan(const std::string& guid)
{
    QVariant found;
    EXPECT_TRUE(WeekPlans()->FindByGuid(&found, guid)) << guid;
    return found.value<stuWeekData>();
}

// The pair holds the group itself in first and its holidays in second.
HolidayGroupPair CScheduleMgrTest::HolidayGroup(const std::string& guid)
{
    QVariant found;
    EXPECT_TRUE(HolidayGroups()->FindByGuid(&found, guid)) << guid;
    return found.value<HolidayGroupPair>();
}

stuSchedule CScheduleMgrTest::Template(const std::string& guid)
{
    stuSchedule schedule;
    EXPECT_TRUE(Templates()->GetSchedule(guid, schedule)) << guid;
    return schedule;
}

// Finds the position that IsEditable, IsInUse and Delete expect, which is not the record's number:
// default plan 1 stands at position 0. The result holds only until records are added or removed. A
// missing GUID gives -1 without a test failure.
int CScheduleMgrTest::WeekPlanRow(const std::string& guid)
{
    const QVector<stuWeekData> plans = WeekPlans()->GetWeekPlanData();
    for (int i = 0; i < plans.size(); ++i) {
        if (plans[i].strGuid.toStdString() == guid)
            return i;
    }
    return -1;
}

int CScheduleMgrTest::HolidayGroupRow(const std::string& guid)
{
    const QVector<HolidayGroupPair> groups = HolidayGroups()->GetHolidayGroupData();
    for (int i = 0; i < groups.size(); ++i) {
        if (groups[i].first.strGuid.toStdString() == guid)
            return i;
    }
    return -1;
}

int CScheduleMgrTest::TemplateRow(const std::string& guid)
{
    const QVector<stuSchedule> schedules = Templates()->GetScheduleData();
    for (int i = 0; i < schedules.size(); ++i) {
        if (schedules[i].strGuid.toStdString() == guid)
            return i;
    }
    return -1;
}

// Modify takes two variants, and the second matters only for holiday groups, so it stays empty
// here.
bool CScheduleMgrTest::ModifyWeekPlan(const stuWeekData& plan)
{
    return WeekPlans()->Modify(QVariant::fromValue(plan), QVariant());
}

bool CScheduleMgrTest::ModifyTemplate(const stuSchedule& schedule)
{
    return Templates()->Modify(QVariant::fromValue(schedule), QVariant());
}

// FindByGuid hands out group and holidays as one pair, but Modify wants them as two separate
// variants.
bool CScheduleMgrTest::ModifyHolidayGroup(const stuHolidayGroup& group, const QVector<stuHolidayData>& holidays)
{
    return HolidayGroups()->Modify(QVariant::fromValue(group), QVariant::fromValue(holidays));
}

// Leaves the GUID, group GUID and number at their defaults; only the dates and segments come from
// the caller.
stuHolidayData CScheduleMgrTest::Holiday(const QDate& start, const QDate& end, std::vector<ScheduleData> segments)
{
    stuHolidayData holiday;
    holiday.dateStart = start;
    holiday.dateEnd = end;
    holiday.vecSchedule = std::move(segments);
    return holiday;
}

ScheduleData CScheduleMgrTest::Segment(const QTime& start, const QTime& end)
{
    return ScheduleData(start, end, ScheduleData::kItemTypeOpen, 0);
}

// Expects untouched defaults and no other records. Plans and groups are made before the templates,
// because the templates refer to both by GUID.
Seeded CScheduleMgrTest::Seed()
{
    Seeded s;
    const QVector<stuSchedule> builtIns = Templates()->GetScheduleData();
    const QVector<stuWeekData> defaults = WeekPlans()->GetWeekPlanData();
    EXPECT_EQ(builtIns.size(), 2);
    EXPECT_EQ(defaults.size(), 2);
    // A fatal assertion is not allowed in a function that returns a value, so this check protects
    // the indexing below and returns with empty GUIDs.
    if (builtIns.size() != 2 || defaults.size() != 2)
        return s;
    s.p1 = defaults[0].strGuid.toStdString();
    s.p2 = defaults[1].strGuid.toStdString();
    s.t1 = builtIns[0].strGuid.toStdString();
    s.t2 = builtIns[1].strGuid.toStdString();

    s.p3 = WeekPlans()->Add("Office hours");
    s.p4 = WeekPlans()->Add("Night shift");
    // Modify receives the whole record, so the stored one is fetched, changed and written back,
    // which keeps its GUID and number. Only day 0 changes, to 8:00-12:00 and 13:00-18:00.
    stuWeekData office = WeekPlan(s.p3);
    office.vecDays[0].vecSchedule = {Segment(QTime(8, 0), QTime(12, 0)), Segment(QTime(13, 0), QTime(18, 0))};
    office.strRemark = "weekdays";
    EXPECT_TRUE(ModifyWeekPlan(office));

    s.g1 = HolidayGroups()->Add("Public holidays");
    s.g2 = HolidayGroups()->Add("Works outing");
    // One holiday of a single day without segments, and one of two days, 25 to 26 December, with a
    // segment from 9:00 to 11:00.
    EXPECT_TRUE(ModifyHolidayGroup(HolidayGroup(s.g1).first, {Holiday(QDate(2024, 1, 1), QDate(2024, 1, 1)),
                                                              Holiday(QDate(2024, 12, 25), QDate(2024, 12, 26),
                                                                      {Segment(QTime(9, 0), QTime(11, 0))})}));
    EXPECT_TRUE(ModifyHolidayGroup(HolidayGroup(s.g2).first, {Holiday(QDate(2024, 6, 7), QDate(2024, 6, 7))}));

    s.t3 = Templates()->Add("Staff");
    s.t4 = Templates()->Add("Cleaners");
    stuSchedule staff = Template(s.t3);
    staff.strWeekPlanGuid = QString::fromStdString(s.p3);
    // G1 is listed twice, so a list that was sorted or stripped of repeats on its way through the
    // database would differ.
    staff.vecHolidayGroupGuids = {QString::fromStdString(s.g1), QString::fromStdString(s.g2),
                                  QString::fromStdString(s.g1)};
    EXPECT_TRUE(ModifyTemplate(staff));
    stuSchedule cleaners = Template(s.t4);
    // The same plan and group as Staff, so lookups by P3 or G1 have two candidates. No seeded
    // template uses P4.
    cleaners.strWeekPlanGuid = QString::fromStdString(s.p3);
    cleaners.vecHolidayGroupGuids = {QString::fromStdString(s.g1)};
    EXPECT_TRUE(ModifyTemplate(cleaners));
    // Delivers the notices caused by seeding, so a log created after this call starts without
    // them.
    EXPECT_TRUE(Flush());
    return s;
}

// Reads the tables directly, past the managers. Sorting by the first column makes the text
// independent of row order, so a pure change of order does not show here. SELECT * picks up every
// column, including ones added later.
std::string CScheduleMgrTest::TablesText()
{
    std::ostringstream out;
    for (const char* table : {"ACCScheduleWeekPlan", "ACCSchedule", "ACCScheduleHolidayGroup", "ACCScheduleHoliday"}) {
        Rowvault::CSQLite3Recordset rs;
        Raw().Query(std::string("SELECT * FROM ") + table + " ORDER BY 1", rs);
        out << table << ":\n";
        for (; !rs.IsEOF(); rs.Next()) {
            for (int c = 0; c < rs.GetFieldCount(); ++c)
                out << rs.GetString(c) << "|";
            out << "\n";
        }
    }
    return out.str();
}

namespace {

void Write(std::ostream& out, const std::vector<ScheduleData>& segments)
{
    for (const ScheduleData& segment : segments) {
        out << segment.timeStart.toString("hh:mm:ss.zzz").toStdString() << "-"
            << segment.timeEnd.toString("hh:mm:ss.zzz").toStdString() << "/" << segment.enumType << "/"
            << segment.nValue << " ";
    }
}

} // namespace

// Keeps the order of the managers' lists, so a changed order does show. On freshly reset managers
// this call is itself the first use and triggers the load.
std::string CScheduleMgrTest::ListsText()
{
    std::ostringstream out;
    for (const stuWeekData& plan : WeekPlans()->GetWeekPlanData()) {
        out << "plan " << plan.strGuid.toStdString() << " #" << plan.nIndex << " " << plan.strName.toStdString() << " ("
            << plan.strRemark.toStdString() << ") " << plan.bEditable << "\n";
        for (const TesselGUIToolkit::stuDayData& day : plan.vecDays) {
            out << "  day " << day.nDay << " '" << day.strDayName.toStdString() << "' ";
            Write(out, day.vecSchedule);
            out << "\n";
        }
    }
    for (const HolidayGroupPair& pair : HolidayGroups()->GetHolidayGroupData()) {
        out << "group " << pair.first.strGuid.toStdString() << " #" << pair.first.nIndex << " "
            << pair.first.strName.toStdString() << " (" << pair.first.strRemark.toStdString() << ")\n";
        for (const stuHolidayData& holiday : pair.second) {
            out << "  holiday " << holiday.strGuid.toStdString() << " of " << holiday.strGroupGuid.toStdString() << " #"
                << holiday.nIndex << " " << holiday.dateStart.toString(Qt::ISODate).toStdString() << ".."
                << holiday.dateEnd.toString(Qt::ISODate).toStdString() << " ";
            Write(out, holiday.vecSchedule);
            out << "\n";
        }
    }
    for (const stuSchedule& schedule : Templates()->GetScheduleData()) {
        out << "template " << schedule.strGuid.toStdString() << " #" << schedule.nIndex << " "
            << schedule.strName.toStdString() << " (" << schedule.strRemark.toStdString() << ") plan "
            << schedule.strWeekPlanGuid.toStdString() << " groups";
        // Written in list order with repeats, so 'G1 G2 G1' and 'G1 G2' give different text.
        for (const QString& group : schedule.vecHolidayGroupGuids)
            out << " " << group.toStdString();
        out << " " << schedule.bEditable << "\n";
    }
    return out.str();
}

// Returns the column as the text the database holds, without passing through QDate, so the stored
// format itself can be checked. The GUID is that of the holiday, not of its group.
std::string CScheduleMgrTest::StoredStartDate(const std::string& holidayGuid)
{
    Rowvault::CSQLite3Recordset rs;
    Raw().Query("SELECT start_date FROM ACCScheduleHoliday WHERE holiday_guid = ?", {holidayGuid}, rs);
    return rs.GetString(0);
}

} // namespace DoorwardTest
