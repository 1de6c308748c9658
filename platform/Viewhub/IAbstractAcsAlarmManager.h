#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// A device event search the host asks for.
struct AcsEventSearchCondition {
    int64_t tmStart = 0;
    int64_t tmEnd = 0;
    int32_t iStartSerialNo = 0;
    int32_t iEndSerialNo = 0;
    std::string strDeviceID;
};

// Told about a search's progress with three ints (kind, 0, 0): 3 an event was stored or was
// already there, 1 the device reported failure, 0 finished. Runs on the module's event-search
// thread, so it must not block.
typedef void (*PFN_AcsEventCallBack)(const int* record, void* user);

// The module's access-event service, served to the host. The host calls by slot, so the order
// is binding.
class IAbstractAcsAlarmManager {
public:
    virtual ~IAbstractAcsAlarmManager() {}
    virtual bool SearchEvent(const AcsEventSearchCondition& condition) = 0;       // 1
    virtual void SetEventCallBack(PFN_AcsEventCallBack callBack, void* user) = 0; // 2
};

} // namespace orvane
