#include "Conduit/Conduit.h"

#include "Keel/Error.h"
#include "Conduit/SiteAccess.h"
#include "Site/Site.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace conduit {

namespace {
constexpr int kDefaultReadTimeoutMs = 5000;
std::atomic<int> g_readTimeoutMs{kDefaultReadTimeoutMs};
} // namespace

void SetReadTimeoutMs(int ms)
{
    g_readTimeoutMs.store(ms > 0 ? ms : kDefaultReadTimeoutMs);
}

int ReadTimeoutMs()
{
    return g_readTimeoutMs.load();
}

namespace detail {

bool Fail(int code)
{
    Keel::Error::SetLastError(kErrorSource, code);
    return false;
}

namespace {

// The device is known and online; false (with the error set and the call logged) otherwise.
bool FindOnline(const std::string& device, const char* object, Site::DeviceLayout& spec)
{
    Site::CSite& site = Site::CSite::Instance();
    if (!site.FindDevice(device, spec)) {
        site.Log({"Conduit", object, device, 0, "unknown device"});
        return Fail(kUnknownDevice);
    }
    if (!spec.online) {
        site.Log({"Conduit", object, device, 0, "offline"});
        return Fail(kDeviceOffline);
    }
    const Site::DeviceScript script = site.Script(device);
    if (!site.WaitLatency(script)) {
        site.Log({"Conduit", object, device, 0, "timed out"});
        return Fail(kTimedOut);
    }
    const auto fault = script.objectFaults.find(object);
    if (fault != script.objectFaults.end()) {
        site.Log({"Conduit", object, device, 0, "fault " + std::to_string(fault->second)});
        return Fail(fault->second);
    }
    return true;
}

} // namespace

bool ReadDevice(const std::string& device, const char* object, Site::AccessState& state, Site::DeviceLayout& spec)
{
    if (!FindOnline(device, object, spec))
        return false;
    Site::CSite& site = Site::CSite::Instance();
    const Site::DeviceScript script = site.Script(device);
    if (script.readStallMs > 0) {
        // The caller waits at most the read timeout, however long the device keeps silent.
        const int timeout = ReadTimeoutMs();
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(script.readStallMs, timeout)));
        if (script.readStallMs > timeout) {
            site.Log({"Conduit", object, device, 0, "timed out"});
            return Fail(kTimedOut);
        }
    }
    if (script.failReads) {
        site.Log({"Conduit", object, device, 0, "read failed"});
        return Fail(kReadFailed);
    }
    state = site.ReadAccess(device);
    site.Log({"Conduit", object, device, 0, "get"});
    return true;
}

bool CanWrite(const std::string& device, const char* object, Site::DeviceLayout& spec)
{
    if (!FindOnline(device, object, spec))
        return false;
    Site::CSite& site = Site::CSite::Instance();
    const int refuse = site.Script(device).refuseCode;
    if (refuse != 0) {
        site.Log({"Conduit", object, device, 0, "refused"});
        return Fail(refuse);
    }
    return true;
}

bool Keep(const std::string& device, const char* object,
          const std::function<void(Site::AccessState&, const Site::DeviceLayout&)>& edit)
{
    Site::CSite& site = Site::CSite::Instance();
    if (site.EditAccess(device, edit))
        return true;
    site.Log({"Conduit", object, device, 0, "not kept"});
    return Fail(kNotKept);
}

bool NotSupported()
{
    return Fail(kNotSupported);
}

} // namespace detail

namespace {

using detail::Fail;
using detail::ReadDevice;

// The device answers list texts with a trailing separator.
std::string WithTrailing(const std::string& text, char separator)
{
    return text.empty() ? text : text + separator;
}

} // namespace

bool CMultiDoorLockConfig::Get(const std::string& device, MultiDoorLockConfigRecord& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CMultiDoorLockConfig::Get", state, spec))
        return false;
    MultiDoorLockConfigRecord out;
    out.iGroupCount = static_cast<int>(state.advanced.interlockGroups.size());
    out.vecDoorIds = state.advanced.interlockGroups;
    record = out;
    return true;
}

bool CPhoneControlConfig::Get(const std::string& device, PhoneControlConfigRecord& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CPhoneControlConfig::Get", state, spec))
        return false;
    PhoneControlConfigRecord out;
    for (const auto& e : state.advanced.phoneWhiteList) {
        out.vecEntries.push_back({e[0], WithTrailing(e[1], ','), WithTrailing(e[2], ','), WithTrailing(e[3], ','),
                                  WithTrailing(e[4], ','), WithTrailing(e[5], ','), WithTrailing(e[6], ',')});
    }
    out.iCount = static_cast<int>(out.vecEntries.size());
    record = out;
    return true;
}

bool CStatusPeriodConfig::Get(const std::string& device, StatusPeriodConfigRecord& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CStatusPeriodConfig::Get", state, spec))
        return false;
    if (std::none_of(spec.doors.begin(), spec.doors.end(),
                     [&](const Site::DoorLayout& d) { return d.number == record.iDoorNo; }))
        return Fail(kBadRecord);
    StatusPeriodConfigRecord out;
    out.iDoorNo = record.iDoorNo;
    const auto it = state.advanced.doorPeriods.find(record.iDoorNo);
    if (it != state.advanced.doorPeriods.end()) {
        for (int d = 0; d < 7; ++d)
            out.days[d] = WithTrailing(it->second[d], ';');
    }
    record = out;
    return true;
}

bool CCardRearderVerfiyConfig::Get(const std::string& device, ReaderVerifyPlan& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CCardRearderVerfiyConfig::Get", state, spec))
        return false;
    if (std::none_of(spec.readers.begin(), spec.readers.end(),
                     [&](const Site::ReaderLayout& r) { return r.number == record.nReaderNo; }))
        return Fail(kBadRecord);
    ReaderVerifyPlan out;
    out.nReaderNo = record.nReaderNo;
    const auto it = state.advanced.readerPlans.find(record.nReaderNo);
    if (it != state.advanced.readerPlans.end()) {
        std::string* days[7] = {&out.strMonday, &out.strTuesday,  &out.strWednesday, &out.strThursday,
                                &out.strFriday, &out.strSaturday, &out.strSunday};
        for (int d = 0; d < 7; ++d)
            *days[d] = it->second[d];
    }
    record = out;
    return true;
}

bool CAntiPathInfoConfig::Get(const std::string& device, AntiPathInfo& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CAntiPathInfoConfig::Get", state, spec))
        return false;
    AntiPathInfo out;
    out.enabled = state.advanced.antiPassbackEnabled ? 1 : 0;
    out.firstReaderId = state.advanced.antiPassbackFirstReader;
    for (const auto& p : state.advanced.antiPassbackPaths)
        out.paths.push_back({p.first, p.second});
    record = out;
    return true;
}

bool CCardPwdConfig::Get(const std::string& device, CardPwdCfg& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CCardPwdConfig::Get", state, spec))
        return false;
    record.cards.clear();
    for (const auto& c : state.advanced.cardPasswords)
        record.cards.push_back({c.isValid, c.cardNo, c.password});
    return true;
}

bool CCustomWiegandRuleConfig::Get(const std::string& device, CustomWiegandRuleCfg& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!ReadDevice(device, "CCustomWiegandRuleConfig::Get", state, spec))
        return false;
    if (!state.advanced.hasWiegandRule)
        return Fail(kBadRecord);
    const auto& rule = state.advanced.wiegandRule;
    CustomWiegandRuleCfg out;
    out.name = rule.name;
    out.totalLength = rule.totalLength;
    int* checks[7] = {&out.oddBeginBit, &out.oddLength,    &out.evenBeginBit,  &out.evenLength,
                      &out.xorBeginBit, &out.xorPerLength, &out.xorTotalLength};
    for (int i = 0; i < 7; ++i)
        *checks[i] = rule.checks[i];
    for (const auto& item : rule.items)
        out.items.push_back({item[0], item[1], item[2], item[3]});
    record = out;
    return true;
}

bool CCustomWiegandRuleConfig::Set(const std::string& device, const CustomWiegandRuleCfg& record)
{
    Site::CSite& site = Site::CSite::Instance();
    Site::DeviceLayout spec;
    if (!detail::CanWrite(device, "CCustomWiegandRuleConfig::Set", spec))
        return false;
    Site::AdvancedState::WiegandRule rule;
    rule.name = record.name;
    rule.totalLength = record.totalLength;
    rule.checks = {record.oddBeginBit, record.oddLength,    record.evenBeginBit,  record.evenLength,
                   record.xorBeginBit, record.xorPerLength, record.xorTotalLength};
    for (const auto& item : record.items)
        rule.items.push_back({item.outputType, item.beginBit, item.length, item.decimalDigits});
    if (!detail::Keep(device, "CCustomWiegandRuleConfig::Set",
                      [&](Site::AccessState& state, const Site::DeviceLayout&) {
                          state.advanced.hasWiegandRule = true;
                          state.advanced.wiegandRule = rule;
                      }))
        return false;
    site.Log({"Conduit", "CCustomWiegandRuleConfig::Set", device, 0, std::to_string(rule.items.size()) + " items"});
    return true;
}

} // namespace conduit
