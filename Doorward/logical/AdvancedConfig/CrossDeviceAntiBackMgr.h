#pragma once

#include "Keel/Singleton.h"
#include "logical/Database/AdvancedConfig/ACCMultiAntiBackSession.h"

#include <QList>

#include <string>

namespace conduit {
struct AntiSubMarineBackCfg;
}
namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

// The one cross-device anti-passback configuration: stored in its two tables, turned into the
// access layer's record and kept on the devices, removed from them when disabled, and the
// passage records of devices cleared. A save leaves the devices and the tables agreeing: when
// the tables cannot take the new configuration, the devices get the old one back. Devices that
// were off line when a route moved on still keep the old one; they are remembered in the
// pending device work and named again in every later save, enabling or disabling, until one
// reaches them. A save whose list of such devices cannot be read sends nothing, and one whose
// list cannot be written does not stand (the devices get the old configuration back), so no
// device is forgotten while it still keeps a replaced route.
class CCrossDeviceAntiBackMgr {
    friend class Keel::CSingleton<CCrossDeviceAntiBackMgr>;

public:
    bool LGCQueryAntiInfoByModAndRule(MultiAntiBackParam& out);
    bool LGCCrossDeviceAntiBackSet(MultiAntiBackParam& config);
    bool TransAntiBackStructDB(const MultiAntiBackParam& config, conduit::AntiSubMarineBackCfg& out);
    bool LGCRemoveAntiBackInfo();
    bool LGCSaveAntiBackInfo(MultiAntiBackParam& config);
    bool LGCClearAntiBackRecord(const QList<std::string>& devices, std::string target);

private:
    CCrossDeviceAntiBackMgr();
    // The devices of a stored configuration that keep it (server included); empty when it is
    // not enabled.
    static std::vector<std::string> KeepingDevices(const MultiAntiBackParam& stored);
    // Whether the device is on line, so that the route's target can reach it; true for a
    // device the host no longer knows.
    bool HearsTarget(const std::string& device);
    // A disabling save tells each remembered device to drop the route it still keeps; the
    // devices it could not reach, still remembered.
    std::vector<std::string> ClearRememberedDevices(const std::vector<std::string>& devices);
    // Puts the stored configuration back on the devices after a later step failed.
    void RestoreDevices(const MultiAntiBackParam& old, const MultiAntiBackParam& config, const std::string& target);

    orvane::IAbstractZebDeviceManager* m_pDeviceManager;
};

} // namespace Doorward
