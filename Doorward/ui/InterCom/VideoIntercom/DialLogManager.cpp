/*
 * Keeps the intercom call records in a map that mirrors their database table. Init fills the map
 * and registers for device notices and database rollbacks; UnInit takes both registrations back
 * before it empties the map. A change goes to the table first, is committed, then enters the map,
 * and a notice is posted once the lock is released. Reads take the shared lock and hand out
 * copies, so a caller holds no reference into the map. A rollback replaces the whole map with what
 * the table holds.
 */
#include "ui/InterCom/VideoIntercom/DialLogManager.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/StoreTransaction.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
// Rollback listeners run in ascending order; the intercom logs depend on no other store.
constexpr int kRollbackOrder = 70;

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

// Only the kind and the GUID travel in a notice; an observer that wants the record reads it back
// through GetDialLog.
IAbstractDialLogManagerObserver::Param Notice(int kind, const std::string& guid)
{
    IAbstractDialLogManagerObserver::Param param;
    param.nType = kind;
    param.strGUIID = guid;
    return param;
}

} // namespace

CDialLogManager::CDialLogManager() = default;

CDialLogManager::~CDialLogManager()
{
    UnInit();
}

void CDialLogManager::Init()
{
    // A second Init without UnInit between them would register the same listener again, so it
    // returns here.
    if (m_bInit)
        return;
    m_hostDevices.Start(this);
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Reload(); });
    std::vector<DialLogInfo> rows;
    // A failed read does not stop the start: m_bInit still becomes true and new calls can be
    // added.
    if (!DialLogSession::QueryAllDialLog(rows))
        KLOG_ERROR(kLogger, "The call log could not be read; it starts empty.");
    {
        WriteLock lock(m_mutex);
        for (const DialLogInfo& row : rows)
            m_mapDialLogs.emplace(std::string(row.GUIID), row); // a repeated GUID keeps its first row
    }
    m_bInit = true;
}

void CDialLogManager::UnInit()
{
    if (!m_bInit)
        return;
    m_hostDevices.Stop(this);
    CAccessControllerDBConn::RemoveRollbackListener(this);
    {
        WriteLock lock(m_mutex);
        m_mapDialLogs.clear();
    }
    m_bInit = false;
}

void CDialLogManager::Reload()
{
    // The table is read into a local list before the lock is taken. Readers wait only for the
    // exchange, and a failed read leaves the old map in place. Observers get no notice of a
    // reload.
    std::vector<DialLogInfo> rows;
    if (!DialLogSession::QueryAllDialLog(rows)) {
        KLOG_ERROR(kLogger, "The call log could not be read again after a failed batch.");
        return;
    }
    WriteLock lock(m_mutex);
    m_mapDialLogs.clear();
    for (const DialLogInfo& row : rows)
        m_mapDialLogs.emplace(std::string(row.GUIID), row);
}

bool CDialLogManager::AddDialLog(DialLogInfo& call)
{
    DBSessionUtil::CopyFixedText(call.GUIID, Keel::GuidUtil::CreateGuid());
    // The key is read back from the record's own field, so the map key and the stored row hold the
    // same text.
    const std::string guid(call.GUIID);
    {
        // Declared before the lock, so on leaving the block the lock is released first and the
        // transaction destroyed after it. Reload needs the same mutex, which a thread cannot take
        // twice.
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        if (!DialLogSession::AddDialLog(call) || !tx.Commit()) {
            KLOG_ERROR(kLogger, "A call record could not be stored (device %s, dial type %d).", call.DeviceGUIID,
                       call.DialType);
            return false;
        }
        m_mapDialLogs[guid] = call;
    }
    // Posted outside the block: an observer that reads the record back must not meet the write
    // lock.
    PostNotification(Notice(IAbstractDialLogManagerObserver::kAdded, guid));
    return true;
}

bool CDialLogManager::ClearDialLog(std::string guid)
{
    {
        // A first look under the shared lock spares a transaction when there is nothing to clear.
        // The check is repeated under the write lock, because another thread may clear the record
        // between the two locks.
        ReadLock lock(m_mutex);
        auto it = m_mapDialLogs.find(guid);
        if (it == m_mapDialLogs.end() || it->second.ClearFlag)
            return true;
    }
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        auto it = m_mapDialLogs.find(guid);
        if (it == m_mapDialLogs.end() || it->second.ClearFlag)
            return true;
        if (!DialLogSession::ModifyClearFlag(guid) || !tx.Commit()) {
            KLOG_ERROR(kLogger, "The call record %s could not be cleared.", guid.c_str());
            return false;
        }
        it->second.ClearFlag = true;
    }
    PostNotification(Notice(IAbstractDialLogManagerObserver::kCleared, guid));
    return true;
}

bool CDialLogManager::ClearAllDialLogs()
{
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    // The pointers stay valid because map nodes do not move and the write lock is held to the end.
    // The flags are set only after the commit: with three records, one of them already cleared,
    // two rows are changed and then two flags.
    std::vector<DialLogInfo*> cleared;
    for (auto& [guid, call] : m_mapDialLogs) {
        if (call.ClearFlag)
            continue;
        if (!DialLogSession::ModifyClearFlag(guid)) {
            tx.Commit();
            KLOG_ERROR(kLogger, "The call log could not be cleared (record %s refused).", guid.c_str());
            return false;
        }
        cleared.push_back(&call);
    }
    if (!tx.Commit()) {
        KLOG_ERROR(kLogger, "The call log could not be cleared (the transaction failed).");
        return false;
    }
    for (DialLogInfo* call : cleared)
        call->ClearFlag = true;
    return true;
}

bool CDialLogManager::ClearDeviceDialLogs(const std::string& deviceGuid)
{
    // An empty GUID would match the records stored without a device, so it clears nothing.
    if (deviceGuid.empty())
        return true;
    std::vector<std::string> guids;
    {
        // The GUIDs are gathered first and the lock dropped, since ClearDialLog takes the mutex
        // itself and posts a notice for each record.
        ReadLock lock(m_mutex);
        for (const auto& [guid, call] : m_mapDialLogs) {
            if (!call.ClearFlag && deviceGuid == call.DeviceGUIID)
                guids.push_back(guid);
        }
    }
    bool ok = true;
    // The call stands left of the &&, so one refused record does not keep the rest from being
    // cleared.
    for (const std::string& guid : guids)
        ok = ClearDialLog(guid) && ok;
    return ok;
}

bool CDialLogManager::GetDialLog(DialLogInfo& out, std::string guid) const
{
    ReadLock lock(m_mutex);
    // For an unknown GUID out stays untouched.
    auto it = m_mapDialLogs.find(guid);
    if (it == m_mapDialLogs.end())
        return false;
    out = it->second;
    return true;
}

bool CDialLogManager::GetAllDialLogs(std::vector<DialLogInfo>& out) const
{
    ReadLock lock(m_mutex);
    out.clear();
    out.reserve(m_mapDialLogs.size());
    for (const auto& entry : m_mapDialLogs)
        out.push_back(entry.second);
    return true;
}

bool CDialLogManager::QueryDialLogs(std::vector<DialLogInfo>& out, int dialType, int deviceType, int64_t begin,
                                    int64_t end) const
{
    // The map is ordered by GUID, not by time, so a query walks all records. A begin later than
    // end appends nothing.
    ReadLock lock(m_mutex);
    for (const auto& entry : m_mapDialLogs) {
        const DialLogInfo& call = entry.second;
        if ((dialType == 0 || call.DialType == dialType) && (deviceType == 0 || call.DeviceType == deviceType) &&
            begin <= call.OccurTime && call.OccurTime <= end)
            out.push_back(call);
    }
    return true;
}

void CDialLogManager::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    // Other notice types are ignored. The result is dropped here; ClearDialLog has already logged
    // a refusal.
    if (param.nType == 1)
        ClearDeviceDialLogs(param.strDeviceGUID);
}

} // namespace Doorward
