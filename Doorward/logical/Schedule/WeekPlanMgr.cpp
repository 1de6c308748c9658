#include "logical/Schedule/WeekPlanMgr.h"

#include "logical/Database/ACCScheduleWeekPlanSession.h"
#include "logical/Database/ScheduleTimeSegment.h"
#include "logical/Schedule/ScheduleConvert.h"
#include "logical/Schedule/ScheduleListUtil.h"
#include "logical/Schedule/ScheduleMetaTypes.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/ScheduleTransaction.h"

#include "Keel/Guid.h"

#include <QCoreApplication>

#include <boost/thread/locks.hpp>

namespace Doorward {

using TesselGUIToolkit::ScheduleData;
using TesselGUIToolkit::stuWeekData;
using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

namespace {

constexpr int kDaysPerWeek = 7;

// The day columns of a row, Monday first.
std::string ScheduleWeekPlanInfo::*const kDayColumns[kDaysPerWeek] = {
    &ScheduleWeekPlanInfo::monday_time_group,     &ScheduleWeekPlanInfo::tuesday_time_group,
    &ScheduleWeekPlanInfo::wednessday_time_group, &ScheduleWeekPlanInfo::thursday_time_group,
    &ScheduleWeekPlanInfo::friday_time_group,     &ScheduleWeekPlanInfo::saturday_time_group,
    &ScheduleWeekPlanInfo::sunday_time_group,
};

stuWeekData StructToWeekPlan(const ScheduleWeekPlanInfo& row)
{
    stuWeekData plan;
    plan.strGuid = ScheduleConvert::ToQString(row.week_time_guid);
    plan.nIndex = row.week_time_index;
    plan.strName = ScheduleConvert::ToQString(row.week_time_name);
    plan.strRemark = ScheduleConvert::ToQString(row.mark);
    plan.bEditable = row.week_time_index >= CWeekPlanMgr::kFirstEditableIndex;
    for (int day = 0; day < kDaysPerWeek; ++day) {
        plan.vecDays[day].nDay = day;
        StringToTimeSegments(plan.vecDays[day].vecSchedule, row.*kDayColumns[day]);
    }
    return plan;
}

// Only called with seven days.
ScheduleWeekPlanInfo WeekPlanToStruct(const stuWeekData& plan)
{
    ScheduleWeekPlanInfo row;
    row.week_time_guid = ScheduleConvert::ToStdString(plan.strGuid);
    row.week_time_index = plan.nIndex;
    row.week_time_name = ScheduleConvert::ToStdString(plan.strName);
    row.mark = ScheduleConvert::ToStdString(plan.strRemark);
    for (int day = 0; day < kDaysPerWeek; ++day)
        TimeSegmentsToString(row.*kDayColumns[day], plan.vecDays[day].vecSchedule);
    return row;
}

// A plan with the same segment on all seven days.
ScheduleWeekPlanInfo DefaultPlanRow(int32_t index, const char* name, const char* remark, const QTime& end)
{
    stuWeekData plan;
    plan.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    plan.nIndex = index;
    // Stored in the client's language of the first start, as the pages show them.
    plan.strName = QCoreApplication::translate("QObject", name);
    plan.strRemark = QCoreApplication::translate("QObject", remark);
    for (TesselGUIToolkit::stuDayData& day : plan.vecDays)
        day.vecSchedule.emplace_back(QTime(0, 0, 0), end, ScheduleData::kItemTypeOpen, 0);
    return WeekPlanToStruct(plan);
}

} // namespace

CWeekPlanMgr::CWeekPlanMgr()
{
    // Nothing is read here: construction runs under the creation lock, and reading waits for
    // the connection. Start-up calls Init on the GUI thread before any batch can run.
}

CWeekPlanMgr::~CWeekPlanMgr() = default;

bool CWeekPlanMgr::InitManagerPrivate()
{
    RegisterScheduleMetaTypes();
    {
        // The emptiness test and the defaults in one transaction: two first starts cannot
        // both fill the table.
        CScheduleTransaction tx;
        std::vector<ScheduleWeekPlanInfo> rows;
        // A failed read says nothing about the table being empty: no defaults then.
        if (tx.Begin() && ACCScheduleWeekPlanSession::QueryAllWeekPlan(rows) && rows.empty())
            CreateDefaultWeekPlans();
        tx.Commit();
    }
    m_nScheduleType = kScheduleMgrWeekPlan;
    Load();
    return true;
}

bool CWeekPlanMgr::UnInitManagerPrivate()
{
    return true;
}

void CWeekPlanMgr::CreateDefaultWeekPlans()
{
    const ScheduleWeekPlanInfo enable =
        DefaultPlanRow(1, QT_TRANSLATE_NOOP("QObject", "Enable Week Plan by Default"),
                       QT_TRANSLATE_NOOP("QObject", "Enabling week plan will take effect of all the card usage in one "
                                                    "week, and cannot be edited and deleted."),
                       QTime(23, 59, 59));
    const ScheduleWeekPlanInfo disable =
        DefaultPlanRow(2, QT_TRANSLATE_NOOP("QObject", "Disable Week Plan by Default"),
                       QT_TRANSLATE_NOOP("QObject", "The disabled week plan cannot be deleted. When disabled week plan "
                                                    "is on, swiping card is invalid for the whole day."),
                       QTime(0, 0, 0));
    // Both or neither: a lone default would leave the templates without their second plan.
    CScheduleTransaction tx;
    if (tx.Begin() && ACCScheduleWeekPlanSession::AddWeekPlan(enable) &&
        ACCScheduleWeekPlanSession::AddWeekPlan(disable))
        tx.Commit();
}

void CWeekPlanMgr::Load()
{
    {
        // Read under the connection and the change lock, in the order changes take them, so
        // no change is half applied to the list meanwhile.
        CScheduleTransaction tx;
        tx.Begin();
        std::lock_guard<std::recursive_mutex> change(ChangeMutex());
        std::vector<ScheduleWeekPlanInfo> rows;
        ACCScheduleWeekPlanSession::QueryAllWeekPlan(rows);
        tx.Commit();
        WriteLock lock(m_lock);
        m_vecWeekPlans.clear();
        for (const ScheduleWeekPlanInfo& row : rows)
            m_vecWeekPlans.push_back(StructToWeekPlan(row));
        RebuildIndexLocked();
    }
    Post(CWeekPlanMgrObserver::kLoaded, std::string(), std::string());
}

std::string CWeekPlanMgr::Add(QString name)
{
    CScheduleTransaction tx;
    const bool began = tx.Begin();
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    std::set<int32_t> numbers;
    {
        ReadLock lock(m_lock);
        for (const stuWeekData& plan : m_vecWeekPlans)
            numbers.insert(plan.nIndex);
    }
    stuWeekData plan;
    plan.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    plan.strName = name;
    plan.nIndex = LowestFreeNumber(numbers);
    const ScheduleWeekPlanInfo row = WeekPlanToStruct(plan);
    if (!began || !ACCScheduleWeekPlanSession::AddWeekPlan(row) || !tx.Commit()) {
        Post(CWeekPlanMgrObserver::kAddFailed, row.week_time_guid, row.week_time_name);
        return std::string();
    }
    WriteLock lock(m_lock);
    m_vecWeekPlans.push_back(StructToWeekPlan(row));
    RebuildIndexLocked();
    Post(CWeekPlanMgrObserver::kAdded, row.week_time_guid, row.week_time_name);
    return row.week_time_guid;
}

bool CWeekPlanMgr::Modify(const QVariant& record, const QVariant& /*extra*/)
{
    if (record.userType() != qMetaTypeId<stuWeekData>())
        return false;
    const stuWeekData plan = record.value<stuWeekData>();
    // Anything but a whole week would store a row of no plan at all.
    if (plan.vecDays.size() != static_cast<size_t>(kDaysPerWeek))
        return false;

    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    {
        ReadLock lock(m_lock);
        if (!m_rowByGuid.contains(plan.strGuid))
            return false;
    }
    const ScheduleWeekPlanInfo row = WeekPlanToStruct(plan);
    if (!ACCScheduleWeekPlanSession::ModifyWeekPlan(row) || !tx.ChangedOneRow() || !tx.Commit())
        return false;

    WriteLock lock(m_lock);
    // The change lock keeps the position where it was looked up.
    m_vecWeekPlans[m_rowByGuid.value(plan.strGuid)] = StructToWeekPlan(row);
    Post(CWeekPlanMgrObserver::kModified, row.week_time_guid, row.week_time_name);
    return true;
}

bool CWeekPlanMgr::Delete(int row)
{
    // Fetched first: creating the template manager uses the connection.
    CSchedulePublicMgr* templates = CSchedulePublicMgr::Instance();
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    stuWeekData plan;
    {
        ReadLock lock(m_lock);
        if (row < 0 || row >= m_vecWeekPlans.size())
            return false;
        plan = m_vecWeekPlans[row];
    }
    std::vector<TesselGUIToolkit::stuSchedule> moved;
    if (!templates->CollectForDeletedWeekPlan(plan.strGuid, moved))
        return false;

    if (!ACCScheduleWeekPlanSession::DeleteWeekPlanByWeekTimeGuid(ScheduleConvert::ToStdString(plan.strGuid)) ||
        !tx.ChangedOneRow() || !CSchedulePublicMgr::StoreTemplateRows(moved, tx) || !tx.Commit())
        return false;

    // The templates' change notices come before the plan's deletion notice.
    templates->ApplyStoredTemplates(moved);
    WriteLock lock(m_lock);
    m_vecWeekPlans.remove(row);
    RebuildIndexLocked();
    Post(CWeekPlanMgrObserver::kDeleted, ScheduleConvert::ToStdString(plan.strGuid),
         ScheduleConvert::ToStdString(plan.strName), row);
    return true;
}

bool CWeekPlanMgr::IsInUse(int /*row*/)
{
    return false;
}

bool CWeekPlanMgr::FindByGuid(QVariant* record, std::string guid)
{
    if (!record)
        return false;
    ReadLock lock(m_lock);
    TesselGUIToolkit::stuWeekData plan;
    if (!ScheduleListUtil::CopyRecordOfGuid(m_rowByGuid, m_vecWeekPlans, ScheduleConvert::ToQString(guid), plan))
        return false;
    record->setValue(plan);
    return true;
}

bool CWeekPlanMgr::IsEditable(int row)
{
    ReadLock lock(m_lock);
    return row >= 0 && row < m_vecWeekPlans.size() && m_vecWeekPlans[row].bEditable;
}

int CWeekPlanMgr::GetCount()
{
    ReadLock lock(m_lock);
    return m_vecWeekPlans.size();
}

bool CWeekPlanMgr::IsNameUnique(const QString& name)
{
    ReadLock lock(m_lock);
    return ScheduleListUtil::NoRecordNamed(m_vecWeekPlans, name, [](const auto& r) { return r.strName; });
}

QVector<stuWeekData> CWeekPlanMgr::GetWeekPlanData()
{
    ReadLock lock(m_lock);
    return m_vecWeekPlans;
}

void CWeekPlanMgr::RebuildIndexLocked()
{
    ScheduleListUtil::RebuildRowIndex(m_rowByGuid, m_vecWeekPlans, [](const auto& r) { return r.strGuid; });
}

void CWeekPlanMgr::Post(int32_t operType, const std::string& guid, const std::string& name, int32_t row)
{
    CWeekPlanMgrObserver::Param param(operType);
    param.strGuid = guid;
    param.strName = name;
    param.nRow = row;
    PostNotification(param);
}

} // namespace Doorward
