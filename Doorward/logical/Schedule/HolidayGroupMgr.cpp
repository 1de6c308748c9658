#include "logical/Schedule/HolidayGroupMgr.h"

#include "logical/Database/ACCScheduleHolidayGroupSession.h"
#include "logical/Database/ACCScheduleHolidaySession.h"
#include "logical/Database/ScheduleTimeSegment.h"
#include "logical/Schedule/ScheduleConvert.h"
#include "logical/Schedule/ScheduleListUtil.h"
#include "logical/Schedule/ScheduleMetaTypes.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/ScheduleTransaction.h"

#include "Keel/Guid.h"

#include <QSet>

#include <boost/thread/locks.hpp>

#include <map>

namespace Doorward {

using TesselGUIToolkit::HolidayGroupPair;
using TesselGUIToolkit::stuHolidayData;
using TesselGUIToolkit::stuHolidayGroup;
using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

namespace {

stuHolidayGroup StructToGroup(const ScheduleHolidayGroupInfo& row)
{
    stuHolidayGroup group;
    group.strGuid = ScheduleConvert::ToQString(row.holiday_group_guid);
    group.strName = ScheduleConvert::ToQString(row.holiday_group_name);
    group.strRemark = ScheduleConvert::ToQString(row.mark);
    group.nIndex = row.holiday_group_index;
    return group;
}

ScheduleHolidayGroupInfo GroupToStruct(const stuHolidayGroup& group)
{
    ScheduleHolidayGroupInfo row;
    row.holiday_group_guid = ScheduleConvert::ToStdString(group.strGuid);
    row.holiday_group_name = ScheduleConvert::ToStdString(group.strName);
    row.mark = ScheduleConvert::ToStdString(group.strRemark);
    row.holiday_group_index = group.nIndex;
    return row;
}

stuHolidayData StructToHoliday(const ScheduleHolidayInfo& row)
{
    stuHolidayData holiday;
    holiday.strGuid = ScheduleConvert::ToQString(row.holiday_guid);
    holiday.strGroupGuid = ScheduleConvert::ToQString(row.holiday_group_guid);
    holiday.nIndex = row.holiday_index;
    holiday.dateStart = ScheduleConvert::SecondsToDate(row.start_date);
    holiday.dateEnd = ScheduleConvert::SecondsToDate(row.end_date);
    StringToTimeSegments(holiday.vecSchedule, row.time_group);
    return holiday;
}

// Only called with valid dates.
ScheduleHolidayInfo HolidayToStruct(const stuHolidayData& holiday)
{
    ScheduleHolidayInfo row;
    row.holiday_guid = ScheduleConvert::ToStdString(holiday.strGuid);
    row.holiday_group_guid = ScheduleConvert::ToStdString(holiday.strGroupGuid);
    row.holiday_index = holiday.nIndex;
    ScheduleConvert::DateToSeconds(holiday.dateStart, row.start_date);
    ScheduleConvert::DateToSeconds(holiday.dateEnd, row.end_date);
    TimeSegmentsToString(row.time_group, holiday.vecSchedule);
    return row;
}

bool HasValidDates(const stuHolidayData& holiday)
{
    int64_t seconds = 0;
    return ScheduleConvert::DateToSeconds(holiday.dateStart, seconds) &&
           ScheduleConvert::DateToSeconds(holiday.dateEnd, seconds);
}

} // namespace

CHolidayGroupMgr::CHolidayGroupMgr()
{
    // Nothing is read here: construction runs under the creation lock, and reading waits for
    // the connection. Start-up calls Init on the GUI thread before any batch can run.
}

CHolidayGroupMgr::~CHolidayGroupMgr() = default;

bool CHolidayGroupMgr::InitManagerPrivate()
{
    RegisterScheduleMetaTypes();
    m_nScheduleType = kScheduleMgrHolidayGroup;
    Load();
    return true;
}

bool CHolidayGroupMgr::UnInitManagerPrivate()
{
    return true;
}

void CHolidayGroupMgr::Load()
{
    // Read under the connection and the change lock, in the order changes take them.
    CScheduleTransaction tx;
    tx.Begin();
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    QVector<HolidayGroupPair> groups;
    std::vector<ScheduleHolidayGroupInfo> rows;
    ACCScheduleHolidayGroupSession::QueryAllHolidayGroup(rows);
    for (const ScheduleHolidayGroupInfo& row : rows) {
        HolidayGroupPair pair(StructToGroup(row), QVector<stuHolidayData>());
        std::vector<ScheduleHolidayInfo> holidays;
        ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(holidays, row.holiday_group_guid);
        for (const ScheduleHolidayInfo& holiday : holidays)
            pair.second.push_back(StructToHoliday(holiday));
        groups.push_back(pair);
    }
    tx.Commit();
    WriteLock lock(m_lock);
    m_vecGroups = groups;
    RebuildIndexLocked();
}

std::string CHolidayGroupMgr::Add(QString name)
{
    CScheduleTransaction tx;
    const bool began = tx.Begin();
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    stuHolidayGroup group;
    group.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
    group.strName = name;
    group.nIndex = GetNextGroupIndex();
    const ScheduleHolidayGroupInfo row = GroupToStruct(group);
    if (!began || !ACCScheduleHolidayGroupSession::AddHolidayGroup(row) || !tx.Commit()) {
        Post(CHolidayGroupMgrObserver::kAddFailed, row.holiday_group_guid);
        return std::string();
    }
    WriteLock lock(m_lock);
    m_vecGroups.push_back(HolidayGroupPair(StructToGroup(row), QVector<stuHolidayData>()));
    RebuildIndexLocked();
    Post(CHolidayGroupMgrObserver::kAdded, row.holiday_group_guid);
    return row.holiday_group_guid;
}

bool CHolidayGroupMgr::Modify(const QVariant& record, const QVariant& extra)
{
    if (record.userType() != qMetaTypeId<stuHolidayGroup>() ||
        extra.userType() != qMetaTypeId<QVector<stuHolidayData>>())
        return false;
    const stuHolidayGroup group = record.value<stuHolidayGroup>();
    const QVector<stuHolidayData> given = extra.value<QVector<stuHolidayData>>();

    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    int row = -1;
    QVector<stuHolidayData> listed;
    std::set<int32_t> numbers; // holiday numbers in use, this group's own counted as they are kept
    {
        ReadLock lock(m_lock);
        row = m_rowByGuid.value(group.strGuid, -1);
        if (row < 0)
            return false;
        listed = m_vecGroups[row].second;
        for (int i = 0; i < m_vecGroups.size(); ++i) {
            if (i == row)
                continue;
            for (const stuHolidayData& holiday : m_vecGroups[i].second)
                numbers.insert(holiday.nIndex);
        }
    }

    // Every holiday that has a GUID must be one of the group's, once.
    QHash<QString, stuHolidayData> givenByGuid;
    QVector<stuHolidayData> fresh;
    QSet<QString> listedGuids;
    for (const stuHolidayData& holiday : listed)
        listedGuids.insert(holiday.strGuid);
    for (const stuHolidayData& holiday : given) {
        if (!HasValidDates(holiday))
            return false;
        if (holiday.strGuid.isEmpty()) {
            fresh.push_back(holiday);
            continue;
        }
        if (!listedGuids.contains(holiday.strGuid) || givenByGuid.contains(holiday.strGuid))
            return false;
        givenByGuid.insert(holiday.strGuid, holiday);
    }

    // Kept holidays stay in their stored order with their group and number; new ones follow,
    // as the table will return them.
    QVector<stuHolidayData> holidays;
    for (const stuHolidayData& old : listed) {
        const auto it = givenByGuid.constFind(old.strGuid);
        if (it == givenByGuid.constEnd())
            continue;
        stuHolidayData kept = it.value();
        kept.strGroupGuid = group.strGuid;
        kept.nIndex = old.nIndex;
        numbers.insert(kept.nIndex);
        holidays.push_back(kept);
    }
    QSet<QString> freshGuids;
    for (stuHolidayData holiday : fresh) {
        holiday.strGuid = ScheduleConvert::ToQString(Keel::GuidUtil::CreateGuid());
        holiday.strGroupGuid = group.strGuid;
        holiday.nIndex = LowestFreeNumber(numbers);
        numbers.insert(holiday.nIndex);
        freshGuids.insert(holiday.strGuid);
        holidays.push_back(holiday);
    }

    if (!UpdateHolidayGroup(group, tx) || !UpdateHolidays(holidays, group.strGuid, freshGuids, tx) || !tx.Commit())
        return false;

    // The listed copy becomes what the rows now hold.
    HolidayGroupPair stored(StructToGroup(GroupToStruct(group)), QVector<stuHolidayData>());
    for (const stuHolidayData& holiday : holidays)
        stored.second.push_back(StructToHoliday(HolidayToStruct(holiday)));
    WriteLock lock(m_lock);
    m_vecGroups[row] = stored;
    Post(CHolidayGroupMgrObserver::kModified, ScheduleConvert::ToStdString(group.strGuid));
    return true;
}

bool CHolidayGroupMgr::UpdateHolidayGroup(const stuHolidayGroup& group, CScheduleTransaction& tx)
{
    return ACCScheduleHolidayGroupSession::ModifyHolidayGroupByHolidayGroupGuid(GroupToStruct(group)) &&
           tx.ChangedOneRow();
}

bool CHolidayGroupMgr::UpdateHolidays(const QVector<stuHolidayData>& holidays, const QString& groupGuid,
                                      const QSet<QString>& fresh, CScheduleTransaction& tx)
{
    // Whatever the group has stored and the new list no longer holds goes, stray rows included.
    std::map<std::string, bool> stored;
    if (!ACCScheduleHolidaySession::QueryHolidayGuidsByHolidayGroupGuid(stored,
                                                                        ScheduleConvert::ToStdString(groupGuid)))
        return false;
    for (const stuHolidayData& holiday : holidays)
        stored.erase(ScheduleConvert::ToStdString(holiday.strGuid));
    for (const auto& gone : stored) {
        if (!ACCScheduleHolidaySession::DeleteHolidayByHolidayGuid(gone.first) || !tx.ChangedOneRow())
            return false;
    }
    for (const stuHolidayData& holiday : holidays) {
        const ScheduleHolidayInfo row = HolidayToStruct(holiday);
        if (fresh.contains(holiday.strGuid)) {
            if (!ACCScheduleHolidaySession::AddHoliday(row))
                return false;
        } else if (!ACCScheduleHolidaySession::ModifyHolidayByHolidayGuid(row) || !tx.ChangedOneRow()) {
            return false;
        }
    }
    return true;
}

bool CHolidayGroupMgr::Delete(int row)
{
    // Fetched first: creating the template manager uses the connection.
    CSchedulePublicMgr* templates = CSchedulePublicMgr::Instance();
    CScheduleTransaction tx;
    if (!tx.Begin())
        return false;
    std::lock_guard<std::recursive_mutex> change(ChangeMutex());
    stuHolidayGroup group;
    {
        ReadLock lock(m_lock);
        if (row < 0 || row >= m_vecGroups.size())
            return false;
        group = m_vecGroups[row].first;
    }
    const std::string guid = ScheduleConvert::ToStdString(group.strGuid);
    std::vector<TesselGUIToolkit::stuSchedule> changed;
    templates->CollectForDeletedHolidayGroup(group.strGuid, changed);

    if (!ACCScheduleHolidayGroupSession::DeleteHolidayGroupByHolidayGroupGuid(guid) || !tx.ChangedOneRow() ||
        !ACCScheduleHolidaySession::DeleteHolidayByHolidayGroupGuid(guid) ||
        !CSchedulePublicMgr::StoreTemplateRows(changed, tx) || !tx.Commit())
        return false;

    // The templates' change notices come before the group's deletion notice.
    templates->ApplyStoredTemplates(changed);
    WriteLock lock(m_lock);
    m_vecGroups.remove(row);
    RebuildIndexLocked();
    Post(CHolidayGroupMgrObserver::kDeleted, guid, ScheduleConvert::ToStdString(group.strName), row);
    return true;
}

bool CHolidayGroupMgr::IsInUse(int /*row*/)
{
    return false;
}

bool CHolidayGroupMgr::FindByGuid(QVariant* record, std::string guid)
{
    if (!record)
        return false;
    ReadLock lock(m_lock);
    TesselGUIToolkit::HolidayGroupPair group;
    if (!ScheduleListUtil::CopyRecordOfGuid(m_rowByGuid, m_vecGroups, ScheduleConvert::ToQString(guid), group))
        return false;
    record->setValue(group);
    return true;
}

bool CHolidayGroupMgr::IsEditable(int /*row*/)
{
    return true;
}

int CHolidayGroupMgr::GetCount()
{
    ReadLock lock(m_lock);
    return m_vecGroups.size();
}

bool CHolidayGroupMgr::IsNameUnique(const QString& name)
{
    ReadLock lock(m_lock);
    return ScheduleListUtil::NoRecordNamed(m_vecGroups, name, [](const auto& r) { return r.first.strName; });
}

int CHolidayGroupMgr::GetNextGroupIndex()
{
    std::set<int32_t> numbers;
    ReadLock lock(m_lock);
    for (const HolidayGroupPair& pair : m_vecGroups)
        numbers.insert(pair.first.nIndex);
    return LowestFreeNumber(numbers);
}

int CHolidayGroupMgr::GetNextHolidayIndex()
{
    std::set<int32_t> numbers;
    ReadLock lock(m_lock);
    for (const HolidayGroupPair& pair : m_vecGroups) {
        for (const stuHolidayData& holiday : pair.second)
            numbers.insert(holiday.nIndex);
    }
    return LowestFreeNumber(numbers);
}

int CHolidayGroupMgr::GetHolidayCount()
{
    return ACCScheduleHolidaySession::QueryHolidayCount();
}

QVector<HolidayGroupPair> CHolidayGroupMgr::GetHolidayGroupData()
{
    ReadLock lock(m_lock);
    return m_vecGroups;
}

void CHolidayGroupMgr::RebuildIndexLocked()
{
    ScheduleListUtil::RebuildRowIndex(m_rowByGuid, m_vecGroups, [](const auto& r) { return r.first.strGuid; });
}

void CHolidayGroupMgr::Post(int32_t operType, const std::string& guid, const std::string& name, int32_t row)
{
    CHolidayGroupMgrObserver::Param param(operType);
    param.strGuid = guid;
    param.strName = name;
    param.nRow = row;
    PostNotification(param);
}

} // namespace Doorward
