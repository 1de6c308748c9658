#include "logical/Schedule/SchedulePublicMgr.h"

#include "logical/Database/ACCScheduleSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Schedule/ScheduleConvert.h"
#include "logical/Schedule/ScheduleListUtil.h"
#include "logical/Schedule/ScheduleMetaTypes.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/ScheduleTransaction.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include "Keel/Guid.h"
#include "Keel/StringUtil.h"

#include <boost/thread/locks.hpp>

#include <algorithm>

namespace Doorward {

using TesselGUIToolkit::stuSchedule;
using TesselGUIToolkit::stuWeekData;
using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

namespace {

const char kGroupSeparator[] = ";";

stuSchedule StructToSchedule(const ScheduleInfo& row)
{
    stuSchedule schedule;
    schedule.strGuid = ScheduleConvert::ToQString(row.schedule_guid);
    schedule.strName = ScheduleConvert::ToQString(row.schedule_name);
    schedule.strRemark = ScheduleConvert::ToQString(row.mark);
    schedule.nIndex = row.schedule_index;
    schedule.strWeekPlanGuid = ScheduleConvert::ToQString(row.week_time_guid);
    std::vector<std::string> groups;
    Keel::StringUtil::SplitString(groups, row.holiday_group_guid, kGroupSeparator);
    for (const std::string& group : groups)
        schedule.vecHolidayGroupGuids.push_back(ScheduleConvert::ToQString(group));
    // The built-ins are known by their numbers, wherever their rows stand.
    schedule.bEditable = row.schedule_index != CSchedulePublicMgr::kEnableTemplateIndex &&
                         row.schedule_index != CSchedulePublicMgr::kDisableTemplateIndex;
    return schedule;
}

ScheduleInfo ScheduleToStruct(const stuSchedule& schedule)
{
    ScheduleInfo row;
    row.schedule_guid = ScheduleConvert::ToStdString(schedule.strGuid);
    row.schedule_name = ScheduleConvert::ToStdString(schedule.strName);
    row.schedule_index = schedule.nIndex;
    row.week_time_guid = ScheduleConvert::ToStdString(schedule.strWeekPlanGuid);
    row.mark = ScheduleConvert::ToStdString(schedule.strRemark);
    for (const QString& group : schedule.vecHolidayGroupGuids) {
        if (!row.holiday_group_guid.empty())
            row.holiday_group_guid += kGroupSeparator;
        row.holiday_group_guid += ScheduleConvert::ToStdString(group);
    }
    return row;
}

// The plan numbered index, else the first plan that is not avoid; null when there is none.
const stuWeekData* PlanFor(const QVector<stuWeekData>& plans, int32_t index, const stuWeekData* avoid)
{
    for (const stuWeekData& plan : plans) {
        if (plan.nIndex == index && &plan != avoid)
            return &plan;
    }
    for (const stuWeekData& plan : plans) {
        if (&plan != avoid)
            return &plan;
    }
    return nullptr;
}

} // namespace

CSchedulePublicMgr::CSchedulePublicMgr() : m_pWeekPlanMgr(CWeekPlanMgr::Instance())
{
    // Nothing is read here (see CWeekPlanMgr::CWeekPlanMgr).
}

CSchedulePublicMgr::~CSchedulePublicMgr() = default;

bool CSchedulePublicMgr::InitManagerPrivate()
{
    RegisterScheduleMetaTypes();
    // The built-in templates name the default week plans.
    if (!m_pWeekPlanMgr->IsInit())
        m_pWeekPlanMgr->Init();
    {
        // The emptiness test and the built-ins in one transaction: two first starts cannot
        // both fill the table.
        CScheduleTransaction tx;
        std::vector<ScheduleInfo> rows;
        // A failed read says nothing about the table being empty: no built-ins then.
        if (tx.Begin() && ACCScheduleSession::QueryAllSchedule(rows) && rows.empty())
            CreateDefaultTemplates();
        tx.Commit();
    }
    m_nScheduleType = kScheduleMgrTemplate;
    Load();
    return true;
}

bool CSchedulePublicMgr::UnInitManagerPrivate()
{
    return true;
}

void CSchedulePublicMgr::CreateDefaultTemplates()
{
    const QVector<stuWeekData> plans = m_pWeekPlanMgr->GetWeekPlanData();
    // The default plans by their numbers; a table without them lends its first two plans.
    const stuWeekData* enablePlan = PlanFor(plans, 1, nullptr);
    const stuWeekData* disablePlan = PlanFor(plans, 2, enablePlan);
    if (!enablePlan || !disablePlan)
        return;

    stuSchedule enable;
    enable.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    enable.nIndex = kEnableTemplateIndex;
    enable.strName = "Default Enable Schedule Template";
    enable.strRemark = "Default Enable Schedule Template indicates the persons have permission in every 24-hour-day "
                       "in a week.";
    enable.strWeekPlanGuid = enablePlan->strGuid;
    stuSchedule disable;
    disable.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    disable.nIndex = kDisableTemplateIndex;
    disable.strName = "Default Disable Schedule Template";
    disable.strRemark = "Default Disable Schedule Template indicates the persons have no permission in every "
                        "24-hour-day in a week.";
    disable.strWeekPlanGuid = disablePlan->strGuid;

    CScheduleTransaction tx;
    if (tx.Begin() && ACCScheduleSession::AddSchedule(ScheduleToStruct(enable)) &&
        ACCScheduleSession::AddSchedule(ScheduleToStruct(disable)))
        tx.Commit();
}

void CSchedulePublicMgr::Load()
{
    // Read under the connection and the change lock, in the order changes take them.
    CScheduleTransaction tx;
    tx.Begin();
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    std::vector<ScheduleInfo> rows;
    ACCScheduleSession::QueryAllSchedule(rows);
    tx.Commit();
    WriteLock lock(m_lock);
    m_vecSchedules.clear();
    for (const ScheduleInfo& row : rows)
        m_vecSchedules.push_back(StructToSchedule(row));
    RebuildIndexLocked();
}

std::string CSchedulePublicMgr::Add(QString name)
{
    CScheduleTransaction tx;
    const bool began = tx.Begin();
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    const QVector<stuWeekData> plans = m_pWeekPlanMgr->GetWeekPlanData();
    if (plans.isEmpty())
        return std::string();
    std::set<int32_t> numbers;
    {
        ReadLock lock(m_lock);
        for (const stuSchedule& schedule : m_vecSchedules)
            numbers.insert(schedule.nIndex);
    }
    stuSchedule schedule;
    schedule.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    schedule.strName = name;
    schedule.nIndex = LowestFreeNumber(numbers);
    schedule.strWeekPlanGuid = plans.front().strGuid;
    const ScheduleInfo row = ScheduleToStruct(schedule);
    if (!began || !ACCScheduleSession::AddSchedule(row) || !tx.Commit()) {
        Post(CSchedulePublicMgrObserver::kAddFailed, row.schedule_guid, row.schedule_name, -1);
        return std::string();
    }
    WriteLock lock(m_lock);
    m_vecSchedules.push_back(StructToSchedule(row));
    RebuildIndexLocked();
    Post(CSchedulePublicMgrObserver::kAdded, row.schedule_guid, row.schedule_name, row.schedule_index);
    return row.schedule_guid;
}

bool CSchedulePublicMgr::Modify(const QVariant& record, const QVariant& /*extra*/)
{
    if (record.userType() != qMetaTypeId<stuSchedule>())
        return false;
    const stuSchedule schedule = record.value<stuSchedule>();
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    {
        ReadLock lock(m_lock);
        if (!m_rowByGuid.contains(schedule.strGuid))
            return false;
    }
    return CommitAndApply({schedule}, tx);
}

bool CSchedulePublicMgr::Delete(int row)
{
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    stuSchedule schedule;
    {
        ReadLock lock(m_lock);
        if (row < 0 || row >= m_vecSchedules.size())
            return false;
        schedule = m_vecSchedules[row];
    }
    if (!ACCScheduleSession::DeleteScheduleByScheduleGuid(ScheduleConvert::ToStdString(schedule.strGuid)) ||
        !tx.ChangedOneRow() || !tx.Commit())
        return false;

    WriteLock lock(m_lock);
    m_vecSchedules.remove(row);
    RebuildIndexLocked();
    Post(CSchedulePublicMgrObserver::kDeleted, ScheduleConvert::ToStdString(schedule.strGuid),
         ScheduleConvert::ToStdString(schedule.strName), schedule.nIndex, row);
    return true;
}

bool CSchedulePublicMgr::IsInUse(int row)
{
    std::string guid;
    {
        ReadLock lock(m_lock);
        if (row < 0 || row >= m_vecSchedules.size())
            return false;
        guid = ScheduleConvert::ToStdString(m_vecSchedules[row].strGuid);
    }
    // Asked without this manager's lock: the access groups have their own.
    std::vector<CRefPtr<CAcessGroup>> groups;
    return Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupsByPlanTemplate(groups, guid);
}

bool CSchedulePublicMgr::FindByGuid(QVariant* record, std::string guid)
{
    if (!record)
        return false;
    stuSchedule schedule;
    if (!GetSchedule(guid, schedule))
        return false;
    record->setValue(schedule);
    return true;
}

bool CSchedulePublicMgr::IsEditable(int /*row*/)
{
    return true;
}

int CSchedulePublicMgr::GetCount()
{
    ReadLock lock(m_lock);
    return m_vecSchedules.size();
}

bool CSchedulePublicMgr::IsNameUnique(const QString& name)
{
    ReadLock lock(m_lock);
    return ScheduleListUtil::NoRecordNamed(m_vecSchedules, name, [](const auto& r) { return r.strName; });
}

QVector<stuSchedule> CSchedulePublicMgr::GetScheduleData()
{
    ReadLock lock(m_lock);
    return m_vecSchedules;
}

bool CSchedulePublicMgr::GetSchedule(const std::string& guid, stuSchedule& schedule)
{
    ReadLock lock(m_lock);
    return ScheduleListUtil::CopyRecordOfGuid(m_rowByGuid, m_vecSchedules, ScheduleConvert::ToQString(guid), schedule);
}

CSchedulePublicMgr* CSchedulePublicMgr::Started()
{
    CWeekPlanMgr* weekPlans = CWeekPlanMgr::Instance();
    if (!weekPlans->IsInit())
        weekPlans->Init();
    CHolidayGroupMgr* holidayGroups = CHolidayGroupMgr::Instance();
    if (!holidayGroups->IsInit())
        holidayGroups->Init();
    CSchedulePublicMgr* templates = CSchedulePublicMgr::Instance();
    if (!templates->IsInit())
        templates->Init();
    return templates;
}

std::string CSchedulePublicMgr::GetEnableTemplateGuid()
{
    ReadLock lock(m_lock);
    for (const stuSchedule& schedule : m_vecSchedules) {
        if (schedule.nIndex == kEnableTemplateIndex)
            return ScheduleConvert::ToStdString(schedule.strGuid);
    }
    return std::string();
}

std::vector<std::string> CSchedulePublicMgr::FindTemplatesByHolidayGroup(const std::string& holidayGroupGuid)
{
    const QString group = ScheduleConvert::ToQString(holidayGroupGuid);
    std::vector<std::string> found;
    ReadLock lock(m_lock);
    for (const stuSchedule& schedule : m_vecSchedules) {
        const auto& groups = schedule.vecHolidayGroupGuids;
        if (std::find(groups.begin(), groups.end(), group) != groups.end())
            found.push_back(ScheduleConvert::ToStdString(schedule.strGuid));
    }
    return found;
}

std::vector<std::string> CSchedulePublicMgr::FindTemplatesByWeekPlan(const std::string& weekPlanGuid)
{
    const QString plan = ScheduleConvert::ToQString(weekPlanGuid);
    std::vector<std::string> found;
    ReadLock lock(m_lock);
    for (const stuSchedule& schedule : m_vecSchedules) {
        if (schedule.strWeekPlanGuid == plan)
            found.push_back(ScheduleConvert::ToStdString(schedule.strGuid));
    }
    return found;
}

std::string CSchedulePublicMgr::FindTemplateByHolidayGroup(const std::string& holidayGroupGuid)
{
    const std::vector<std::string> found = FindTemplatesByHolidayGroup(holidayGroupGuid);
    return found.empty() ? std::string() : found.front();
}

std::string CSchedulePublicMgr::FindTemplateByWeekPlan(const std::string& weekPlanGuid)
{
    const std::vector<std::string> found = FindTemplatesByWeekPlan(weekPlanGuid);
    return found.empty() ? std::string() : found.front();
}

bool CSchedulePublicMgr::ReplaceDeletedWeekPlan(QString weekPlanGuid)
{
    if (weekPlanGuid.isEmpty())
        return false;
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    std::vector<stuSchedule> changed;
    return CollectForDeletedWeekPlan(weekPlanGuid, changed) && CommitAndApply(changed, tx);
}

bool CSchedulePublicMgr::RemoveDeletedHolidayGroup(QString holidayGroupGuid)
{
    if (holidayGroupGuid.isEmpty())
        return false;
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    std::vector<stuSchedule> changed;
    CollectForDeletedHolidayGroup(holidayGroupGuid, changed);
    return !changed.empty() && CommitAndApply(changed, tx);
}

bool CSchedulePublicMgr::CollectForDeletedWeekPlan(const QString& weekPlanGuid, std::vector<stuSchedule>& changed)
{
    changed.clear();
    if (weekPlanGuid.isEmpty())
        return true;
    QString target;
    {
        ReadLock lock(m_lock);
        for (const stuSchedule& schedule : m_vecSchedules) {
            if (schedule.strWeekPlanGuid == weekPlanGuid)
                changed.push_back(schedule);
            else if (schedule.nIndex == kEnableTemplateIndex && target.isEmpty())
                target = schedule.strWeekPlanGuid;
        }
    }
    if (changed.empty())
        return true;
    // Read with none of this manager's locks held.
    const QVector<stuWeekData> plans = m_pWeekPlanMgr->GetWeekPlanData();
    const auto exists = [&plans](const QString& guid) {
        return std::any_of(plans.begin(), plans.end(),
                           [&guid](const stuWeekData& plan) { return plan.strGuid == guid; });
    };
    if (target.isEmpty() || !exists(target)) {
        target.clear();
        for (const stuWeekData& plan : plans) {
            if (plan.strGuid != weekPlanGuid) {
                target = plan.strGuid;
                break;
            }
        }
    }
    if (target.isEmpty()) {
        changed.clear();
        return false;
    }
    for (stuSchedule& schedule : changed)
        schedule.strWeekPlanGuid = target;
    return true;
}

void CSchedulePublicMgr::CollectForDeletedHolidayGroup(const QString& holidayGroupGuid,
                                                       std::vector<stuSchedule>& changed)
{
    changed.clear();
    if (holidayGroupGuid.isEmpty())
        return;
    ReadLock lock(m_lock);
    for (const stuSchedule& schedule : m_vecSchedules) {
        const auto& groups = schedule.vecHolidayGroupGuids;
        if (std::find(groups.begin(), groups.end(), holidayGroupGuid) == groups.end())
            continue;
        stuSchedule copy = schedule;
        auto& kept = copy.vecHolidayGroupGuids;
        kept.erase(std::remove(kept.begin(), kept.end(), holidayGroupGuid), kept.end());
        changed.push_back(std::move(copy));
    }
}

bool CSchedulePublicMgr::StoreTemplateRows(const std::vector<stuSchedule>& changed, CScheduleTransaction& tx)
{
    for (const stuSchedule& schedule : changed) {
        if (!ACCScheduleSession::ModifyScheduleByScheduleGuid(ScheduleToStruct(schedule)) || !tx.ChangedOneRow())
            return false;
    }
    return true;
}

void CSchedulePublicMgr::ApplyStoredTemplates(const std::vector<stuSchedule>& changed)
{
    WriteLock lock(m_lock);
    for (const stuSchedule& schedule : changed) {
        const ScheduleInfo row = ScheduleToStruct(schedule);
        const auto it = m_rowByGuid.constFind(schedule.strGuid);
        if (it != m_rowByGuid.constEnd())
            m_vecSchedules[it.value()] = StructToSchedule(row);
        Post(CSchedulePublicMgrObserver::kModified, row.schedule_guid, row.schedule_name, row.schedule_index);
    }
}

bool CSchedulePublicMgr::CommitAndApply(const std::vector<stuSchedule>& changed, CScheduleTransaction& tx)
{
    if (!StoreTemplateRows(changed, tx) || !tx.Commit())
        return false;
    ApplyStoredTemplates(changed);
    return true;
}

void CSchedulePublicMgr::RebuildIndexLocked()
{
    ScheduleListUtil::RebuildRowIndex(m_rowByGuid, m_vecSchedules, [](const auto& r) { return r.strGuid; });
}

void CSchedulePublicMgr::Post(int32_t operType, const std::string& guid, const std::string& name, int32_t index,
                              int32_t row)
{
    CSchedulePublicMgrObserver::Param param(operType);
    param.strGuid = guid;
    param.strName = name;
    param.nIndex = index;
    param.nRow = row;
    PostNotification(param);
}

} // namespace Doorward
