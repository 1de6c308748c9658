#pragma once

#include "Keel/Singleton.h"

#include <array>
#include <string>
#include <vector>

// The device access layer: one process-wide configuration object per kind of device
// parameter, each reached through Keel::CSingleton<T>::Instance(). Reads and writes are
// blocking and go to the simulated site, so they see what the gateway documents wrote to the
// same device. On false, Keel::Error holds (kErrorSource, code).
namespace conduit {

enum Result {
    kOk = 0,
    kUnknownDevice = 1,
    kDeviceOffline = 2,
    kNotSupported = 3, // the object does not take this operation
    kBadRecord = 4,    // the record names a node the device does not have
    kTimedOut = 6,     // the device did not answer within the read timeout or the site call time-out
    kReadFailed = 7,   // the device answered the read with an error
    kNotKept = 8,      // the device could not store the record written (its storage takes no writes)
};
constexpr int kErrorSource = 5;

// A read that takes longer than this gives false with kTimedOut, so a silent device never
// holds its caller longer. A setting; 0 or less restores the default of 5000 ms.
void SetReadTimeoutMs(int ms);
int ReadTimeoutMs();

namespace detail {
// Leaves (kErrorSource, kNotSupported) in Keel::Error; false.
bool NotSupported();
} // namespace detail

// The two operations of every object, in slot order, and the spellings callers use for them.
template <class Record> class CConfigObject {
public:
    virtual ~CConfigObject() = default;
    // Reads the device's record into the caller's; a failure leaves the caller's record as it was.
    virtual bool Get(const std::string&, Record&) { return detail::NotSupported(); }
    // Writes the caller's record to the device.
    virtual bool Set(const std::string&, const Record&) { return detail::NotSupported(); }

    bool GetConfig(const std::string& device, Record* record) { return record && Get(device, *record); }
    bool SetConfig(const std::string& device, const Record* record) { return record && Set(device, *record); }
};

struct MultiDoorLockConfigRecord {
    int iReserved = 0;
    int iGroupCount = 0;
    std::vector<std::string> vecDoorIds; // the door list of each group
};

struct PhoneControlEntry {
    std::string strPhoneNo;
    std::string strOpenDoors;
    std::string strCloseDoors;
    std::string strNormalOpens;
    std::string strNormalCloses;
    std::string strArmAlarmIns;
    std::string strDisarmAlarmIns;
};
struct PhoneControlConfigRecord {
    int iCount = 0;
    std::vector<PhoneControlEntry> vecEntries; // list texts come back ending with ","
};

struct StatusPeriodConfigRecord {
    int iDoorNo = 0;                 // set by the caller
    std::array<std::string, 7> days; // Monday first; "start,end,code;" per segment
};

struct ReaderVerifyPlan {
    int nReaderNo = 0; // set by the caller
    std::string strMonday, strTuesday, strWednesday, strThursday, strFriday, strSaturday, strSunday;
};

struct AntiPathEntry {
    int readerId = 0;
    std::string followReaderIds;
};
struct AntiPathInfo {
    int enabled = 0;
    int firstReaderId = 0; // 0 none
    int reserved = 0;
    std::vector<AntiPathEntry> paths;
};

struct CardPwdInfo {
    int isValid = 0;
    std::string cardNo;
    std::string passwd;
};
struct CardPwdCfg {
    int reserved1 = 0; // handed back unchanged
    int reserved2 = 0;
    std::vector<CardPwdInfo> cards; // in controller order
};

struct CustomWiegandRuleItem {
    int outputType = 0; // device numbering 0-3
    int beginBit = -1;
    int length = -1;
    int decimalDigits = -1;
};
// -1 marks a check part that does not apply.
struct CustomWiegandRuleCfg {
    std::string name;
    int totalLength = 0;
    int oddBeginBit = -1, oddLength = -1, evenBeginBit = -1, evenLength = -1;
    int xorBeginBit = -1, xorPerLength = -1, xorTotalLength = -1;
    std::vector<CustomWiegandRuleItem> items;
};

class CMultiDoorLockConfig : public CConfigObject<MultiDoorLockConfigRecord> {
public:
    bool Get(const std::string& device, MultiDoorLockConfigRecord& record) override;
};

class CPhoneControlConfig : public CConfigObject<PhoneControlConfigRecord> {
public:
    bool Get(const std::string& device, PhoneControlConfigRecord& record) override;
};

class CStatusPeriodConfig : public CConfigObject<StatusPeriodConfigRecord> {
public:
    bool Get(const std::string& device, StatusPeriodConfigRecord& record) override;
};

class CCardRearderVerfiyConfig : public CConfigObject<ReaderVerifyPlan> {
public:
    bool Get(const std::string& device, ReaderVerifyPlan& record) override;
};

class CAntiPathInfoConfig : public CConfigObject<AntiPathInfo> {
public:
    bool Get(const std::string& device, AntiPathInfo& record) override;
    bool GetAntiPathInfo(const std::string& device, AntiPathInfo& record) { return Get(device, record); }
};

class CCardPwdConfig : public CConfigObject<CardPwdCfg> {
public:
    bool Get(const std::string& device, CardPwdCfg& record) override;
};

// Set gives the device its rule; Get reads back the rule it holds (false when it has none).
class CCustomWiegandRuleConfig : public CConfigObject<CustomWiegandRuleCfg> {
public:
    bool Get(const std::string& device, CustomWiegandRuleCfg& record) override;
    bool Set(const std::string& device, const CustomWiegandRuleCfg& record) override;
};

} // namespace conduit
