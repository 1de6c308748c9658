#include "logical/AdvancedConfig/CrossDeviceAntiBackMgr.h"

#include "Conduit/CrossAntiBack.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Error.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/StringUtil.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <algorithm>
#include <map>

namespace Doorward {
namespace {

std::vector<std::string> Split(const std::string& text)
{
    std::vector<std::string> out;
    Keel::StringUtil::SplitString(out, text, ';');
    return out;
}

std::string DeviceCode(const DeviceInfo& device)
{
    const std::string& text = device.strSerialNo;
    return text.size() <= 9 ? text : text.substr(text.size() - 9);
}

// Where a configuration is kept: the server, else its first device.
std::string TargetOf(const MultiAntiBackParam& config, const std::vector<std::string>& devices)
{
    if (config.AntiBackMode == 1)
        return config.AntiBackServerGUID;
    return devices.empty() ? std::string() : devices.front();
}

// Every save stores the configuration under a new GUID, its readers with it.
void GiveNewId(MultiAntiBackParam& config)
{
    config.IDAntiBack = Keel::GuidUtil::CreateGuid();
    for (MultiAntiBackReaderInfo& r : config.Readers)
        r.IDAntiBack = config.IDAntiBack;
}

} // namespace

CCrossDeviceAntiBackMgr::CCrossDeviceAntiBackMgr()
    : m_pDeviceManager(CHostPointerHolder::Instance()->GetDeviceManager())
{
}

bool CCrossDeviceAntiBackMgr::LGCQueryAntiInfoByModAndRule(MultiAntiBackParam& out)
{
    bool ok = false;
    ACCMultiAntiBackSession::QueryAllMultiAntiBack(out, ok);
    return ok;
}

bool CCrossDeviceAntiBackMgr::TransAntiBackStructDB(const MultiAntiBackParam& config,
                                                    conduit::AntiSubMarineBackCfg& out)
{
    // The host hands its device manager over after this singleton may have been made.
    if (!m_pDeviceManager)
        m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!m_pDeviceManager)
        return false;
    conduit::AntiSubMarineBackCfg cfg;
    cfg.enabled = config.EnableAntiBack == 1;
    cfg.rule = config.AntiBackRule;
    if (config.AntiBackMode == 0)
        cfg.sectorId = config.AntiBackSectorID;
    else
        cfg.serverDevice = config.AntiBackServerGUID;

    const std::vector<std::string> follow = Split(config.FollowDeviceList);
    std::map<std::string, DeviceInfo> devices;
    std::map<std::string, CardReaderInfo> readers;
    for (const std::string& g : follow) {
        DeviceInfo device;
        std::vector<CardReaderInfo> subs;
        if (!m_pDeviceManager->GetDeviceInfo(device, g) || !m_pDeviceManager->GetSubDevices(subs, g))
            return false;
        devices.emplace(g, device);
        for (const CardReaderInfo& r : subs)
            readers.emplace(r.strReaderGUID, r);
    }
    if (!config.FirstReaderGUID.empty()) {
        const auto first = readers.find(config.FirstReaderGUID);
        if (first != readers.end()) {
            cfg.firstReaderNo = first->second.iReaderNo;
            cfg.firstReaderText = first->second.strName;
        }
    }
    for (const std::string& g : follow) {
        conduit::AntiSubMarineBackDeviceCfg device;
        device.deviceGuid = g;
        device.deviceCode = DeviceCode(devices[g]);
        for (const MultiAntiBackReaderInfo& row : config.Readers) {
            if (row.DeviceGUID != g)
                continue;
            // A reader none of the devices has goes out with number -1.
            const CardReaderInfo& self = readers.emplace(row.ReaderGUID, CardReaderInfo()).first->second;
            conduit::AntiSubMarineBackReaderCfg reader;
            reader.enabled = row.EnableAntiBack == 1;
            reader.readerNo = self.iReaderNo;
            for (const std::string& next : Split(row.NextReaderList)) {
                const auto follower = readers.find(next);
                if (follower == readers.end())
                    return false;
                reader.nextReaders.push_back({follower->second.iReaderNo, follower->second.strName});
            }
            device.readers.push_back(reader);
        }
        cfg.devices.push_back(device);
    }
    out = cfg;
    return true;
}

std::vector<std::string> CCrossDeviceAntiBackMgr::KeepingDevices(const MultiAntiBackParam& stored)
{
    if (stored.EnableAntiBack != 1)
        return {};
    std::vector<std::string> devices = Split(stored.FollowDeviceList);
    if (stored.AntiBackMode == 1 && !stored.AntiBackServerGUID.empty() &&
        std::find(devices.begin(), devices.end(), stored.AntiBackServerGUID) == devices.end())
        devices.push_back(stored.AntiBackServerGUID);
    return devices;
}

bool CCrossDeviceAntiBackMgr::LGCCrossDeviceAntiBackSet(MultiAntiBackParam& config)
{
    MultiAntiBackParam old;
    if (!LGCQueryAntiInfoByModAndRule(old)) {
        KLOG_ERROR("ACC", "Failed to invoke LGCQueryAntiInfoByModAndRule.");
        return false;
    }
    // Devices that missed the word to drop an older route are named in every save until one
    // reaches them: a list that cannot be read would forget them, so nothing is sent.
    std::vector<std::string> remembered;
    if (!CPendingDeviceWork::UnclearedAntiPassbackDevices(remembered)) {
        KLOG_ERROR("ACC", "Failed to read the devices that still hold an old cross anti back route.");
        return false;
    }
    const std::vector<std::string> previous = KeepingDevices(old);
    std::string target;
    bool kept = true;
    if (config.EnableAntiBack != 0) {
        conduit::AntiSubMarineBackCfg out;
        if (!TransAntiBackStructDB(config, out)) {
            KLOG_ERROR("ACC", "Failed to invoke TransAntiBackStructDB.");
            return false;
        }
        out.previousDevices = previous;
        for (const std::string& device : remembered) {
            if (std::find(out.previousDevices.begin(), out.previousDevices.end(), device) == out.previousDevices.end())
                out.previousDevices.push_back(device);
        }
        target = config.AntiBackMode == 1 ? config.AntiBackServerGUID
                                          : (out.devices.empty() ? std::string() : out.devices.front().deviceGuid);
        if (target.empty())
            return false;
        std::vector<std::string> offlineBefore;
        for (const std::string& device : out.previousDevices) {
            if (device != target && !HearsTarget(device))
                offlineBefore.push_back(device);
        }
        if (!Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance()->Set(target, out)) {
            KLOG_ERROR("ACC", "Failed to set cross anti back param to devices!");
            return false;
        }
        // A device off line before or after the word may have missed it.
        std::vector<std::string> missed;
        for (const std::string& device : out.previousDevices) {
            if (device != target && (!HearsTarget(device) || std::find(offlineBefore.begin(), offlineBefore.end(),
                                                                       device) != offlineBefore.end()))
                missed.push_back(device);
        }
        kept = CPendingDeviceWork::SetUnclearedAntiPassbackDevices(missed);
    } else {
        if (old.EnableAntiBack == 1) {
            target = TargetOf(old, previous);
            if (target.empty())
                return false;
            if (!Keel::CSingleton<conduit::CAntiSubMarineBackDel>::Instance()->Set(target, previous)) {
                KLOG_ERROR("ACC", "Failed to delect cross anti back param to devices!");
                return false;
            }
        }
        // A disabled route must not stay enforced on a device that missed an earlier word.
        if (!remembered.empty())
            kept = CPendingDeviceWork::SetUnclearedAntiPassbackDevices(ClearRememberedDevices(remembered));
    }
    // A device that still holds an old route and is no longer remembered would enforce it for
    // good: such a save does not stand, and the devices get the stored configuration back.
    if (!kept) {
        KLOG_ERROR("ACC", "Failed to keep the devices that still hold an old cross anti back route.");
        RestoreDevices(old, config, target);
        return false;
    }
    // The old rows go and the new ones come in one transaction.
    GiveNewId(config);
    bool ok = false;
    ACCMultiAntiBackSession::ReplaceAllMultiAntiBack(config, ok);
    if (!ok) {
        KLOG_ERROR("ACC", "Failed to invoke LGCSaveAntiBackInfo");
        RestoreDevices(old, config, target);
        return false;
    }
    return true;
}

void CCrossDeviceAntiBackMgr::RestoreDevices(const MultiAntiBackParam& old, const MultiAntiBackParam& config,
                                             const std::string& target)
{
    const std::string oldTarget = old.EnableAntiBack == 1 ? TargetOf(old, Split(old.FollowDeviceList)) : std::string();
    // A new target that the old configuration did not use drops what it was just given.
    if (config.EnableAntiBack != 0 && !target.empty() && target != oldTarget) {
        std::vector<std::string> devices = Split(config.FollowDeviceList);
        if (config.AntiBackMode == 1)
            devices.push_back(config.AntiBackServerGUID);
        if (!Keel::CSingleton<conduit::CAntiSubMarineBackDel>::Instance()->Set(target, devices))
            KLOG_ERROR("ACC", "Failed to delect cross anti back param to devices!");
    }
    if (old.EnableAntiBack != 1)
        return;
    conduit::AntiSubMarineBackCfg back;
    if (oldTarget.empty() || !TransAntiBackStructDB(old, back) ||
        !Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance()->Set(oldTarget, back))
        KLOG_ERROR("ACC", "Failed to set cross anti back param to devices!");
}

std::vector<std::string> CCrossDeviceAntiBackMgr::ClearRememberedDevices(const std::vector<std::string>& devices)
{
    auto* config = Keel::CSingleton<conduit::CAntiSubMarineBackConfig>::Instance();
    std::vector<std::string> left;
    for (const std::string& device : devices) {
        if (!HearsTarget(device)) {
            left.push_back(device);
            continue;
        }
        conduit::AntiSubMarineBackCfg kept;
        if (!config->Get(device, kept)) {
            // A device that answers that it keeps no route has nothing left to clear.
            const Keel::Error::ErrorCode e = Keel::Error::GetLastError();
            if (e.source != conduit::kErrorSource || e.code != conduit::kBadRecord)
                left.push_back(device);
            continue;
        }
        std::vector<std::string> route;
        for (const conduit::AntiSubMarineBackDeviceCfg& d : kept.devices)
            route.push_back(d.deviceGuid);
        if (std::find(route.begin(), route.end(), device) == route.end())
            route.push_back(device);
        if (!Keel::CSingleton<conduit::CAntiSubMarineBackDel>::Instance()->Set(device, route)) {
            KLOG_ERROR("ACC", "Failed to delect cross anti back param to devices!");
            left.push_back(device);
        }
    }
    return left;
}

bool CCrossDeviceAntiBackMgr::HearsTarget(const std::string& device)
{
    orvane::IAbstractZebDevice* host = m_pDeviceManager ? m_pDeviceManager->GetDevice(device) : nullptr;
    // A device the host no longer knows keeps nothing that could be cleared.
    if (!host)
        return true;
    const bool online = host->IsOnline();
    m_pDeviceManager->ReleaseDevice(host);
    return online;
}

bool CCrossDeviceAntiBackMgr::LGCRemoveAntiBackInfo()
{
    bool ok = false;
    ACCMultiAntiBackSession::DeleteAllMultiAntiBack(ok);
    return ok;
}

bool CCrossDeviceAntiBackMgr::LGCSaveAntiBackInfo(MultiAntiBackParam& config)
{
    GiveNewId(config);
    bool ok = false;
    ACCMultiAntiBackSession::AddMultiAntiBack(config, ok);
    return ok;
}

bool CCrossDeviceAntiBackMgr::LGCClearAntiBackRecord(const QList<std::string>& devices, std::string target)
{
    const std::vector<std::string> list(devices.begin(), devices.end());
    if (!Keel::CSingleton<conduit::CAntiSubMarineBackRecordDel>::Instance()->Set(target, list)) {
        KLOG_ERROR("ACC", "Failed to delete cross anti back card record param to devices!");
        return false;
    }
    return true;
}

} // namespace Doorward
