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
    // read, or where it stayed silent; its id where it reported failure.
    void GetFailedDevices(std::vector<std::string>& out) const;
    void GetFinishedDevices(std::vector<std::string>& out) const;
    void SetPassBound(int64_t seconds) { m_passBound = seconds; }

    bool SendSearchEvent(const ACCAlarmSearchParamStruct& param);
    static bool CreateSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param);
    static bool ParseSearchEvent(ACCSearchAlarmInfoStruct& reply, const char* xml);

    // The gateway's sync callback; user is the manager.
    static void SyncEventCallBack(const char* deviceId, const char* xml, void* user);

private:
    void OnReply(const std::string& deviceId, const char* xml);
    void StoreEvent(const std::string& deviceId, int eventId, ACCAlarmInfoStruct& event);
    // One answer per device and pass; a later one for the same device changes nothing.
    void AddFinishedDevice(const std::string& deviceId, const std::string& shown);
    void AddFailedDevice(const std::string& deviceId, const std::string& shown);

    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_asked; // device id -> name
    std::set<std::string> m_answered;
    std::vector<std::string> m_finished;
    std::vector<std::string> m_failed;
    int64_t m_passStart = 0;
    int64_t m_passBound = kDefaultPassBoundSeconds;
};

} // namespace Doorward
