#pragma once

#include "Conduit/Conduit.h"
#include "Keel/Singleton.h"
#include "logical/Database/AdvancedConfig/CustomWiegandSession.h"

#include <string>

namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

using CustomWiegandParam = CustomWiegandInfo;
using CustomWiegandOutputRule = CustomWiegandOutputRuleInfo;

// The five custom Wiegand formats: stored, and applied to their devices through the access
// layer.
class CCustomWiegandMgr {
public:
    enum SetResult { kAllAccepted = 0, kSomeAccepted = 1, kNoneAccepted = 2 };

    CCustomWiegandMgr();
    bool QueryCustomWiegandByID(int id, CustomWiegandParam& out);
    bool ModifyCustomWiegand(const CustomWiegandParam& format);
    int SetCustomWiegandRule(const CustomWiegandParam& format);
    bool SetDeviceWiegandRule(const std::string& device, const conduit::CustomWiegandRuleCfg& rule);
    // The access layer's record for a format.
    static conduit::CustomWiegandRuleCfg MakeRuleCfg(const CustomWiegandParam& format);

private:
    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
};

} // namespace Doorward
