#include "Conduit/CrossAntiBack.h"

#include "Conduit/SiteAccess.h"

#include <algorithm>
#include <functional>

namespace conduit {

bool CAntiSubMarineBackConfig::Get(const std::string& target, AntiSubMarineBackCfg& record)
{
    Site::AccessState state;
    Site::DeviceLayout spec;
    if (!detail::ReadDevice(target, "CAntiSubMarineBackConfig::Get", state, spec))
        return false;
    if (!state.advanced.hasCrossAntiBack)
        return detail::Fail(kBadRecord);
    const Site::AdvancedState::CrossAntiBack& kept = state.advanced.crossAntiBack;
    AntiSubMarineBackCfg out;
    out.enabled = kept.enabled;
    out.sectorId = kept.sectorId;
    out.serverDevice = kept.server;
    out.rule = kept.rule;
    out.firstReaderNo = kept.firstReaderNo;
    out.firstReaderText = kept.firstReaderText;
    out.previousDevices = kept.previous;
    for (const auto& d : kept.devices) {
        AntiSubMarineBackDeviceCfg device{d.guid, d.code, {}};
        for (const auto& r : d.readers) {
            AntiSubMarineBackReaderCfg reader{r.enabled, r.number, {}};
            for (const auto& next : r.next)
                reader.nextReaders.push_back({next.first, next.second});
            device.readers.push_back(reader);
        }
        out.devices.push_back(device);
    }
    record = out;
    return true;
}

bool CAntiSubMarineBackConfig::Set(const std::string& target, const AntiSubMarineBackCfg& record)
{
    Site::DeviceLayout spec;
    if (!detail::CanWrite(target, "CAntiSubMarineBackConfig::Set", spec))
        return false;
    Site::CSite& site = Site::CSite::Instance();
    // Every device of the route must be one the target can reach.
    for (const auto& d : record.devices) {
        Site::DeviceLayout member;
        if (!site.FindDevice(d.deviceGuid, member))
            return detail::Fail(kBadRecord);
    }
    Site::AdvancedState::CrossAntiBack kept;
    kept.enabled = record.enabled;
    kept.sectorId = record.sectorId;
    kept.server = record.serverDevice;
    kept.rule = record.rule;
    kept.firstReaderNo = record.firstReaderNo;
    kept.firstReaderText = record.firstReaderText;
    kept.previous = record.previousDevices;
    for (const auto& d : record.devices) {
        Site::AdvancedState::CrossDevice device;
        device.guid = d.deviceGuid;
        device.code = d.deviceCode;
        for (const auto& r : d.readers) {
            Site::AdvancedState::CrossReader reader;
            reader.enabled = r.enabled;
            reader.number = r.readerNo;
            for (const auto& n : r.nextReaders)
                reader.next.emplace_back(n.readerNo, n.readerText);
            device.readers.push_back(reader);
        }
        kept.devices.push_back(device);
    }
    if (!detail::Keep(target, "CAntiSubMarineBackConfig::Set",
                      [&](Site::AccessState& state, const Site::DeviceLayout&) {
                          state.advanced.hasCrossAntiBack = true;
                          state.advanced.crossAntiBack = kept;
                      }))
        return false;
    site.Log({"Conduit", "CAntiSubMarineBackConfig::Set", target, 0, std::to_string(kept.devices.size()) + " devices"});
    // The target tells the devices of the previous route to drop what they keep of it, so a
    // route that moved on is no longer enforced where it was. A device that is offline now
    // misses the word and keeps its old setting, as a real one would.
    for (const std::string& previous : record.previousDevices) {
        if (previous == target || site.LoginIdOf(previous) < 0)
            continue;
        site.EditAccess(previous, [](Site::AccessState& state, const Site::DeviceLayout&) {
            state.advanced.hasCrossAntiBack = false;
            state.advanced.crossAntiBack = Site::AdvancedState::CrossAntiBack();
        });
    }
    return true;
}

namespace {

// Applies edit to the target's state when it takes writes, and logs the count of devices.
bool EditTarget(const std::string& target, const char* object, size_t devices,
                const std::function<void(Site::AdvancedState&)>& edit)
{
    Site::DeviceLayout spec;
    if (!detail::CanWrite(target, object, spec))
        return false;
    if (!detail::Keep(target, object,
                      [&](Site::AccessState& state, const Site::DeviceLayout&) { edit(state.advanced); }))
        return false;
    Site::CSite::Instance().Log({"Conduit", object, target, 0, std::to_string(devices) + " devices"});
    return true;
}

} // namespace

bool CAntiSubMarineBackDel::Set(const std::string& target, const std::vector<std::string>& devices)
{
    return EditTarget(target, "CAntiSubMarineBackDel::Set", devices.size(), [&](Site::AdvancedState& state) {
        auto& kept = state.crossAntiBack;
        kept.devices.erase(std::remove_if(kept.devices.begin(), kept.devices.end(),
                                          [&](const Site::AdvancedState::CrossDevice& d) {
                                              return std::find(devices.begin(), devices.end(), d.guid) != devices.end();
                                          }),
                           kept.devices.end());
        // Nothing left of the route: the target keeps no configuration.
        if (kept.devices.empty()) {
            state.hasCrossAntiBack = false;
            kept = Site::AdvancedState::CrossAntiBack();
        }
    });
}

bool CAntiSubMarineBackRecordDel::Set(const std::string& target, const std::vector<std::string>& devices)
{
    return EditTarget(target, "CAntiSubMarineBackRecordDel::Set", devices.size(), [&](Site::AdvancedState& state) {
        state.clearedPassageRecords = devices;
        ++state.passageRecordClears;
    });
}

} // namespace conduit
