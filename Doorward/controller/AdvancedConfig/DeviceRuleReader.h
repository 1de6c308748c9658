#pragma once

#include "Conduit/Conduit.h"
#include "Conduit/DeviceParameters.h"

#include <string>

namespace Doorward {

// The device reads of the advanced configuration pages: the anti-passback path, a card
// reader's verify plan, the card passwords and the card list a controller holds. Each answers
// whether the device gave its record; the caller's thread and step are kept (a page that reads
// behind its busy dialog calls these from that job).
class CDeviceRuleReader {
public:
    static bool GetAntiPathInfo(const std::string& deviceGuid, conduit::AntiPathInfo& info);
    // The plan of the reader `plan.nReaderNo` of the controller.
    static bool GetReaderVerifyPlan(const std::string& deviceGuid, conduit::ReaderVerifyPlan& plan);
    static bool GetCardPasswords(const std::string& deviceGuid, conduit::CardPwdCfg& config);
    static bool GetDeviceCards(const std::string& deviceGuid, conduit::AllCardParam& cards);
};

} // namespace Doorward
