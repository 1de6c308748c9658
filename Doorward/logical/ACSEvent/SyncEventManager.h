#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"

#include <QObject>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Doorward {

class CAlarmManager;

// Fetches back the events that the serial check found missing: a pass asks every access
// controller, through the gateway, for the range of its missing serial numbers and stores what
// the devices send, removing the missing-event rows. It keeps, per pass, which devices finished
// and which failed.
class CSyncEventManager : public QObject, public Keel::CSingleton<CSyncEventManager>, public Keel::CNoncopyable {
    Q_OBJECT

public:
    static constexpr int kSyncSourceIndex = 2;
    static constexpr int64_t kDefaultPassBoundSeconds = 3600;

    CSyncEventManager();
    ~CSyncEventManager() override;

    void Init();
    void UnInit();

    // One pass over the host's access controllers; true.
    bool SyncAllDeviceEvents();
    // True when every device asked in the pass has finished or failed. A pass still open after
    // the bound (on the event clock) is given up: its silent devices count as failed.
    bool IsAllDeviceAnswered();
    // The failed devices: a device's name where the request could not be sent or its rows not
    // read, or where it stayed silent; its id where it reported failure or its fetched events
    // could not be stored.
    void GetFailedDevices(std::vector<std::string>& out) const;
    void GetFinishedDevices(std::vector<std::string>& out) const;
    void SetPassBound(int64_t seconds) { m_passBound = seconds; }
    // Where fetched events are stored (the one alarm manager by default).
    void SetEventStore(CAlarmManager* store) { m_pStore = store; }
    // Fetched events of a device are stored together, at its final reply or once this many
    // wait.
    static constexpr size_t kStoreBatch = 500;

    bool SendSearchEvent(const ACCAlarmSearchParamStruct& param);
    static bool CreateSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param);
    static bool ParseSearchEvent(ACCSearchAlarmInfoStruct& reply, const char* xml);

    // The gateway's sync callback; user is the manager.
    static void SyncEventCallBack(const char* deviceId, const char* xml, void* user);

private:
    void OnReply(const std::string& deviceId, const char* xml);
    // Completes a fetched event from the host's device; false when the host does not know the
    // device.
    bool CompleteEvent(const std::string& deviceId, int eventId, ACCAlarmInfoStruct& event);
    // Hands the device's waiting events to the store; with a final status the device is
    // counted once they are stored: finished when everything went in and the device said so.
    void StorePending(const std::string& deviceId, bool final, bool deviceFailed);
    CAlarmManager* Store() const;
    // One answer per device and pass; a later one for the same device changes nothing.
    void AddFinishedDevice(const std::string& deviceId, const std::string& shown);
    void AddFailedDevice(const std::string& deviceId, const std::string& shown);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_asked; // device id -> name
    std::set<std::string> m_answered;
    // Events fetched but not yet handed to the store, and devices whose storing failed in this
    // pass.
    std::map<std::string, std::vector<ACCAlarmInfoStruct>> m_pending;
    std::set<std::string> m_storeFailed;
    CAlarmManager* m_pStore = nullptr;
    std::vector<std::string> m_finished;
    std::vector<std::string> m_failed;
    int64_t m_passStart = 0;
    int64_t m_passBound = kDefaultPassBoundSeconds;
};

} // namespace Doorward
