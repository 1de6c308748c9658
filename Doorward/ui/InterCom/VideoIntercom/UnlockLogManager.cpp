/*
 * Keeps the unlock records in two maps that change together: one by GUID, the other from alarm
 * number and time to GUIDs. Signals of the alarm listener feed them: an unlock event becomes a new
 * record through AddUnlockLog, and a picture address finds its records through UpdatePictureUrl.
 * Each writer opens a CStoreTransaction, then takes the exclusive lock, and touches the maps only
 * after the commit. Init loads the table and registers Reload for rollbacks; UnInit withdraws the
 * registrations and empties the maps.
 */
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"

#include "logical/HostPointerHolder.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
constexpr int kRollbackOrder = 72;

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

} // namespace

CUnlockLogManager::CUnlockLogManager()
{
    ConnectListener();
}

void CUnlockLogManager::ConnectListener()
{
    // The listener is made again by every start of the module; each one is joined once.
    auto* listener = TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::Instance();
    if (!listener)
        return;
    // Init may meet the listener that the constructor has already joined. Without UniqueConnection
    // each unlock would then arrive twice and be stored as two records under different GUIDs.
    connect(listener, &CVideoIntercomAlarmListener::SignalUnlockEvent, this, &CUnlockLogManager::OnUnlockEvent,
            Qt::UniqueConnection);
    connect(listener, &CVideoIntercomAlarmListener::SignalClientAlarmEventUrl, this,
            &CUnlockLogManager::OnUpdateClientAlarmEventUrl, Qt::UniqueConnection);
}

CUnlockLogManager::~CUnlockLogManager()
{
    // Withdraws the rollback listener, whose lambda holds this; after an earlier UnInit it returns
    // at once.
    UnInit();
}

void CUnlockLogManager::Init()
{
    if (m_bInit)
        return;
    ConnectListener();
    m_hostDevices.Start(this);
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Reload(); });
    std::vector<UnlockLogInfo> rows;
    if (!UnlockLogSession::QueryAllUnlockLog(rows))
        KLOG_ERROR(kLogger, "The unlock log could not be read; it starts empty.");
    {
        WriteLock lock(m_mutex);
        // An unlock stored between the query and this lock may be in both the rows and the maps;
        // InsertLocked ignores the GUID it already knows.
        for (const UnlockLogInfo& row : rows)
            InsertLocked(row);
    }
    // Set after a failed read too, so a further Init does not try again; the log then fills from
    // new events or a Reload.
    m_bInit = true;
}

void CUnlockLogManager::UnInit()
{
    if (!m_bInit)
        return;
    // Both registrations are withdrawn before the maps are emptied, since a Reload after that
    // would fill them again.
    m_hostDevices.Stop(this);
    CAccessControllerDBConn::RemoveRollbackListener(this);
    {
        WriteLock lock(m_mutex);
        ClearLocked();
    }
    m_bInit = false;
}

void CUnlockLogManager::InsertLocked(const UnlockLogInfo& unlock)
{
    const std::string guid(unlock.GUIID);
    if (!m_mapUnlockLogs.emplace(guid, unlock).second)
        return; // a repeated GUID keeps its first record
    // The record holds the alarm number signed, the signals bring it unsigned; the cast makes the
    // keys meet. Alarm 4000000000 is stored as -294967296 and comes back here as 4000000000.
    // Several records may share one key, hence the set.
    m_mapByAlarm[AlarmKey(static_cast<uint32_t>(unlock.AlarmID), unlock.OccurTime)].insert(guid);
}

void CUnlockLogManager::ClearLocked()
{
    m_mapUnlockLogs.clear();
    m_mapByAlarm.clear();
}

void CUnlockLogManager::Reload()
{
    std::vector<UnlockLogInfo> rows;
    // Read into a local list first: when the read fails, the maps keep what they had.
    if (!UnlockLogSession::QueryAllUnlockLog(rows)) {
        KLOG_ERROR(kLogger, "The unlock log could not be read again after a failed batch.");
        return;
    }
    WriteLock lock(m_mutex);
    // Emptied and refilled under one lock, so that no reader sees a half-filled log.
    ClearLocked();
    for (const UnlockLogInfo& row : rows)
        InsertLocked(row);
}

void CUnlockLogManager::OnUnlockEvent(int iUnlockType, std::string strDeviceID, int iDeviceType,
                                      std::string strControlInfo, time_t tmOccurTime, uint iAlarmID,
                                      std::string iStorageServerID)
{
    UnlockLogInfo unlock;
    unlock.UnlockType = iUnlockType;
    DBSessionUtil::CopyFixedText(unlock.DeviceGUIID, strDeviceID);
    unlock.DeviceType = iDeviceType;
    unlock.OccurTime = static_cast<int64_t>(tmOccurTime);
    unlock.ControlInfo = std::move(strControlInfo);
    unlock.AlarmID = static_cast<int32_t>(iAlarmID);
    DBSessionUtil::CopyFixedText(unlock.StorageServerGUIID, iStorageServerID);
    // The GUID is still unset here; AddUnlockLog makes it and logs a refused row itself.
    AddUnlockLog(unlock);
}

void CUnlockLogManager::OnUpdateClientAlarmEventUrl(uint idAlarm, uint /*uPulseNo*/,
                                                    std::string /*strRelatedChannelGUID*/, QString strUrl,
                                                    time_t tmTrigger)
{
    UpdatePictureUrl(idAlarm, strUrl.toStdString(), static_cast<int64_t>(tmTrigger));
}

bool CUnlockLogManager::AddUnlockLog(UnlockLogInfo& unlock)
{
    DBSessionUtil::CopyFixedText(unlock.GUIID, Keel::GuidUtil::CreateGuid());
    // Keep this order, transaction first and lock second, in every writer: two methods taking them
    // in opposite orders could wait for each other. Locals end in reverse, so the lock is free
    // again before tx is destroyed.
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    if (!UnlockLogSession::AddUnlockLog(unlock) || !tx.Commit()) {
        KLOG_ERROR(kLogger, "An unlock record could not be stored (device %s, unlock type %d).", unlock.DeviceGUIID,
                   unlock.UnlockType);
        return false;
    }
    InsertLocked(unlock);
    return true;
}

bool CUnlockLogManager::UpdatePictureUrl(unsigned int alarmId, std::string url, int64_t occurTime)
{
    // Most alarms are no intercom unlock: they are turned away without a transaction.
    {
        ReadLock lock(m_mutex);
        if (m_mapByAlarm.count(AlarmKey(alarmId, occurTime)) == 0)
            return false;
    }
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    // Looked up again, because the maps may have been reloaded or emptied between the shared and
    // the exclusive lock.
    auto key = m_mapByAlarm.find(AlarmKey(alarmId, occurTime));
    if (key == m_mapByAlarm.end() || key->second.empty())
        return false;
    // Only checks that the index leads to a cached record; the address goes to all records of the
    // key below.
    auto it = m_mapUnlockLogs.find(*key->second.begin());
    if (it == m_mapUnlockLogs.end())
        return false;
    if (!UnlockLogSession::ModifyPictureUrl(static_cast<int32_t>(alarmId), url, occurTime) || !tx.Commit()) {
        KLOG_ERROR(kLogger, "The picture address of alarm %u could not be stored.", alarmId);
        return false;
    }
    // The statement sets every row of that alarm and time; memory follows.
    for (const std::string& guid : key->second) {
        auto same = m_mapUnlockLogs.find(guid);
        if (same != m_mapUnlockLogs.end())
            same->second.PictureUrl = url;
    }
    return true;
}

bool CUnlockLogManager::ClearUnlockLog(const std::string& guid)
{
    {
        ReadLock lock(m_mutex);
        auto it = m_mapUnlockLogs.find(guid);
        if (it == m_mapUnlockLogs.end())
            return false;
        // An already cleared record counts as success and costs no transaction.
        if (it->second.ClearFlag)
            return true;
    }
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    auto it = m_mapUnlockLogs.find(guid);
    if (it == m_mapUnlockLogs.end())
        return false;
    // Two callers may both have passed the shared check; the second finds the flag set here and
    // leaves without a commit.
    if (it->second.ClearFlag)
        return true;
    if (!UnlockLogSession::ModifyClearFlag(guid) || !tx.Commit()) {
        KLOG_ERROR(kLogger, "The unlock record %s could not be cleared.", guid.c_str());
        return false;
    }
    it->second.ClearFlag = true;
    return true;
}

bool CUnlockLogManager::QueryUnlockLogs(std::vector<UnlockLogInfo>& out, int unlockType, int deviceType, int64_t begin,
                                        int64_t end) const
{
    // Records are copied out under the shared lock, so the caller may use them after later
    // changes.
    ReadLock lock(m_mutex);
    out.clear();
    for (const auto& entry : m_mapUnlockLogs) {
        const UnlockLogInfo& unlock = entry.second;
        // With unlockType 0, deviceType 3, begin 100 and end 200, records of device type 3 at 100
        // and at 200 match, one at 201 does not. A begin after end matches nothing, and the answer
        // is still true.
        if ((unlockType == 0 || unlock.UnlockType == unlockType) &&
            (deviceType == 0 || unlock.DeviceType == deviceType) && begin <= unlock.OccurTime &&
            unlock.OccurTime <= end)
            out.push_back(unlock);
    }
    return true;
}

bool CUnlockLogManager::GetAllUnlockLogs(std::vector<UnlockLogInfo>& out) const
{
    ReadLock lock(m_mutex);
    out.clear();
    out.reserve(m_mapUnlockLogs.size());
    for (const auto& entry : m_mapUnlockLogs)
        out.push_back(entry.second);
    return true;
}

void CUnlockLogManager::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    // Records are matched by their own GUID: a device's GUID names none of them, so a removed
    // device's unlocks stay.
    if (param.nType == 1)
        ClearUnlockLog(param.strDeviceGUID);
}

} // namespace Doorward
