#pragma once

#include "ui/InterCom/VideoIntercom/IAbstractDialLogManagerObserver.h"

#include "logical/Database/DialLogSession.h"
#include "logical/ObserverableWrap.h"
#include "ui/InterCom/VideoIntercom/HostDeviceWatch.h"

#include "Keel/NonThreadSafe.h"
#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <QObject>

#include <boost/thread/shared_mutex.hpp>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Doorward {

// The intercom call log: every call record of the DialLog table, in memory from Init on, keyed
// by the record's GUID. Clearing a record hides it from the live call log only: the record
// stays cached with its ClearFlag set, and queries still return it. Memory follows the table:
// a change that the database refuses changes nothing here and answers false.
// Reached as Keel::CSingleton<CDialLogManager>::Instance().
class CDialLogManager : public QObject,
                        public Keel::CSingleton<CDialLogManager>,
                        public Keel::CNoncopyable,
                        public Keel::CNonThreadSafe,
                        public CObserverableWrap<CDialLogManager, IAbstractDialLogManagerObserver>,
                        public orvane::IAbstractZebDeviceManagerObserver {
    Q_OBJECT
    friend class Keel::CSingleton<CDialLogManager>;

public:
    // Registers with the host's device manager (when there is one) and reads the table.
    void Init();
    void UnInit();
    bool IsInit() const { return m_bInit; }

    // Stores a new record under a new GUID, written into call; observers get a kAdded notice.
    // False (nothing cached, nothing announced) when the row could not be stored.
    bool AddDialLog(DialLogInfo& call);
    // Hides the record from the live log (kCleared notice); true for an unknown GUID or one
    // already cleared, false when the table refused the change.
    bool ClearDialLog(std::string guid);
    // Hides every record not yet hidden, in one transaction; no notice. False when the
    // transaction failed (nothing changed then).
    bool ClearAllDialLogs();
    // Hides, one by one, the records of a device (a device the host removed).
    bool ClearDeviceDialLogs(const std::string& deviceGuid);

    bool GetDialLog(DialLogInfo& out, std::string guid) const;
    bool GetDialLog(std::string guid, DialLogInfo& out) const { return GetDialLog(out, std::move(guid)); }
    // Empties out, then every record in GUID order, cleared ones included.
    bool GetAllDialLogs(std::vector<DialLogInfo>& out) const;
    // Appends the records of the dial type and device type (0 for any) from begin to end, both
    // included, in GUID order; cleared ones included.
    bool QueryDialLogs(std::vector<DialLogInfo>& out, int dialType, int deviceType, int64_t begin, int64_t end) const;

    // Device-manager notice: a removed device's calls leave the live log.
    void OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param) override;

private:
    CDialLogManager();
    ~CDialLogManager() override;

    // After a failed enclosing batch: memory becomes the table again.
    void Reload();

    bool m_bInit = false;
    mutable boost::shared_mutex m_mutex;
    std::map<std::string, DialLogInfo> m_mapDialLogs;
    CHostDeviceWatch m_hostDevices;
};

} // namespace Doorward
