#pragma once

#include "logical/Database/UnlockLogSession.h"
#include "ui/InterCom/VideoIntercom/HostDeviceWatch.h"

#include "Keel/NonThreadSafe.h"
#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <QObject>
#include <QString>

#include <boost/thread/shared_mutex.hpp>

#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Doorward {

// The door unlocks intercom devices report: every record of the UnlockLog table, in memory
// from Init on, keyed by the record's GUID, with the picture address the host delivers later
// for the same alarm. Cleared records stay cached with their ClearFlag set. Memory follows the
// table: a change the database refuses changes nothing here and answers false.
// Reached as Keel::CSingleton<CUnlockLogManager>::Instance().
class CUnlockLogManager : public QObject,
                          public Keel::CSingleton<CUnlockLogManager>,
                          public Keel::CNoncopyable,
                          public Keel::CNonThreadSafe,
                          public orvane::IAbstractZebDeviceManagerObserver {
    Q_OBJECT
    friend class Keel::CSingleton<CUnlockLogManager>;

public:
    void Init();
    void UnInit();
    bool IsInit() const { return m_bInit; }

    // Stores a new record under a new GUID, written into unlock; false (nothing cached) when
    // the row could not be stored.
    bool AddUnlockLog(UnlockLogInfo& unlock);
    // Sets the picture address of the first record (in GUID order) of that alarm at that time;
    // false when there is none or the table refused it.
    bool UpdatePictureUrl(unsigned int alarmId, std::string url, int64_t occurTime);
    // Marks the record cleared; false when there is none or the table refused it.
    bool ClearUnlockLog(const std::string& guid);
    // Empties out, then the records of the unlock type and device type (0 for any) from begin
    // to end, both included, in GUID order; cleared ones included.
    bool QueryUnlockLogs(std::vector<UnlockLogInfo>& out, int unlockType, int deviceType, int64_t begin,
                         int64_t end) const;
    bool GetAllUnlockLogs(std::vector<UnlockLogInfo>& out) const;

    // Device-manager notice. A removed device's unlock records are kept: they are the history of
    // who opened which door.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override;

public slots:
    // The intercom alarm listener's unlock and picture-address signals.
    void OnUnlockEvent(int iUnlockType, std::string strDeviceID, int iDeviceType, std::string strControlInfo,
                       time_t tmOccurTime, uint iAlarmID, std::string iStorageServerID);
    void OnUpdateClientAlarmEventUrl(uint idAlarm, uint uPulseNo, std::string strRelatedChannelGUID, QString strUrl,
                                     time_t tmTrigger);

private:
    CUnlockLogManager();
    ~CUnlockLogManager() override;

    void ConnectListener();
    using AlarmKey = std::pair<uint32_t, int64_t>;
    // With the exclusive lock held.
    void InsertLocked(const UnlockLogInfo& unlock);
    void ClearLocked();
    void Reload();

    bool m_bInit = false;
    mutable boost::shared_mutex m_mutex;
    std::map<std::string, UnlockLogInfo> m_mapUnlockLogs;
    // The records of each alarm and time, by GUID: a picture address finds its record at once.
    std::map<AlarmKey, std::set<std::string>> m_mapByAlarm;
    CHostDeviceWatch m_hostDevices;
};

} // namespace Doorward
