#pragma once

#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDeviceObserver.h"

#include <string>
#include <vector>

namespace orvane {

// One device of the host, handed out counted by the device manager and given back to it.
class IAbstractZebDevice {
public:
    virtual ~IAbstractZebDevice() {}
    virtual std::string GetDeviceGUID() = 0;
    virtual std::string GetName() = 0;
    // 102 access controller (also when the host does not know better), 15 outdoor station,
    // 16 indoor station.
    virtual int GetDeviceType() = 0;
    // The network login handle; -1 when not logged in.
    virtual int GetUserID() = 0;
    virtual bool IsOnline() = 0;
    // Negative when unreachable now.
    virtual int GetLinkState() = 0;
    virtual const DeviceCapabilities& GetCapabilities() = 0;
    const DeviceCapabilities* GetDeviceCapabilities() { return &GetCapabilities(); }
    virtual DeviceInfoBlock GetDeviceInfoBlock() = 0;
    virtual DeviceInfo GetDeviceInfo() = 0;
    // Readers in number order.
    virtual bool GetCardReaders(std::vector<CardReaderInfo>& readers) = 0;
    virtual bool GetCardReaderInfo(int readerNo, CardReaderInfo& out) = 0;
    // Doors in number order from 1.
    virtual bool GetDoorList(std::vector<DoorInfo>& doors) = 0;
    virtual bool GetDoorInfo(unsigned doorNo, DoorInfo& out) = 0;
    // Case sensors and alarm inputs by number from 1; false when the device has none such.
    virtual bool GetCaseSensorInfo(int sensorNo, CaseSensorInfo& out) = 0;
    virtual bool GetAlarmInInfo(int alarmInNo, AlarmInInfo& out) = 0;
    // Alarm outputs in number order; none by default.
    virtual int GetAlarmOutCount() { return 0; }
    virtual bool GetAlarmOutList(std::vector<AlarmOutInfo>& outputs)
    {
        (void)outputs;
        return false;
    }
    // Alarm inputs in number order.
    virtual bool GetAlarmInList(std::vector<AlarmInInfo>& out)
    {
        out.clear();
        return false;
    }
    virtual bool RegisterObserver(IAbstractZebDeviceObserver* observer) = 0;
    virtual bool UnregisterObserver(IAbstractZebDeviceObserver* observer) = 0;

    // Intercom use.
    virtual std::string GetDeviceName() { return GetName(); }
    // Its second member is the network address text.
    virtual DeviceInfoBlock GetDeviceAddress() { return GetDeviceInfoBlock(); }
    virtual bool IsAvailable() { return IsOnline(); }
    // True when asked; ability non-zero: the device has a work status.
    virtual bool GetIntercomDeviceWorkStatusAbility(int& ability)
    {
        ability = 0;
        return true;
    }
    // The lock number and the status text ("online" ...); false without a work status.
    virtual bool GetIntercomDeviceWorkStatus(int& lockNo, std::string& status)
    {
        (void)lockNo, (void)status;
        return false;
    }
    // Switches the intercom device's card-issuing mode; out is the device's reply code (0 unless
    // it gives one). False when the device does not take it or is not reached.
    virtual bool SetCardIssueMode(int& out, bool enable)
    {
        (void)enable;
        out = 0;
        return false;
    }
    // The door-control options of the device's capability node; false when it has none.
    virtual bool GetDoorControlAbility(AbilityOptions& out)
    {
        out = AbilityOptions();
        return false;
    }
};

} // namespace orvane
