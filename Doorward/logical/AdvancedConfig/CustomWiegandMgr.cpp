/*
 * Stores the custom Wiegand formats through the session class and applies a format to its devices.
 * SetCustomWiegandRule builds one access-layer record with MakeRuleCfg, sends it to each listed
 * device and folds the answers into a single result. Storing and sending are separate calls, and
 * neither starts the other.
 */
#include "logical/AdvancedConfig/CustomWiegandMgr.h"

#include "logical/HostPointerHolder.h"

namespace Doorward {
namespace {

// The stored output type in the device's numbering.
int DeviceOutputType(int stored)
{
    // The two numberings differ in order, so a stored value cannot be passed straight through: 1
    // becomes 3, 2 becomes 1 and 3 becomes 2. Other values become 0.
    switch (stored) {
    case 1:
        return 3;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return 0;
    }
}

} // namespace

CCustomWiegandMgr::CCustomWiegandMgr() : m_pDeviceManager(CHostPointerHolder::Instance()->GetDeviceManager())
{
    CustomWiegandSession::AddCustomWiegand();
}

bool CCustomWiegandMgr::QueryCustomWiegandByID(int id, CustomWiegandParam& out)
{
    bool ok = false;
    CustomWiegandSession::QueryCustomWiegandByIDCustomWiegand(id, out, ok);
    return ok;
}

bool CCustomWiegandMgr::ModifyCustomWiegand(const CustomWiegandParam& format)
{
    bool ok = false;
    CustomWiegandSession::ModifyCustomWiegand(format, ok);
    return ok;
}

conduit::CustomWiegandRuleCfg CCustomWiegandMgr::MakeRuleCfg(const CustomWiegandParam& format)
{
    conduit::CustomWiegandRuleCfg cfg;
    cfg.name = format.NameCustomWiegand;
    cfg.totalLength = format.TotalLength;
    // Only the fields of the chosen check are copied. The fields of the other check keep the
    // record's own defaults, and so do both sets when CheckType is neither 0 nor 1.
    if (format.CheckType == 0) {
        cfg.oddBeginBit = format.OddBeginBit;
        cfg.oddLength = format.OddLength;
        cfg.evenBeginBit = format.EvenBeginBit;
        cfg.evenLength = format.EvenLength;
    } else if (format.CheckType == 1) {
        cfg.xorBeginBit = format.XorBeginBit;
        cfg.xorPerLength = format.XorPerLength;
        cfg.xorTotalLength = format.XorTotalLength;
    }
    for (const CustomWiegandOutputRule& r : format.OutputRules)
        cfg.items.push_back({DeviceOutputType(r.OutputType), r.BeginBit, r.RuleLength, r.DecimalDigits});
    return cfg;
}

int CCustomWiegandMgr::SetCustomWiegandRule(const CustomWiegandParam& format)
{
    if (format.DeviceList.empty())
        return kAllAccepted;
    const conduit::CustomWiegandRuleCfg cfg = MakeRuleCfg(format);
    size_t accepted = 0;
    for (const std::string& device : format.DeviceList)
        accepted += SetDeviceWiegandRule(device, cfg) ? 1 : 0;
    // A refusal does not stop the loop above. With three devices, 3 accepted gives kAllAccepted, 1
    // or 2 give kSomeAccepted and 0 gives kNoneAccepted.
    if (accepted == format.DeviceList.size())
        return kAllAccepted;
    return accepted > 0 ? kSomeAccepted : kNoneAccepted;
}

bool CCustomWiegandMgr::SetDeviceWiegandRule(const std::string& device, const conduit::CustomWiegandRuleCfg& rule)
{
    return Keel::CSingleton<conduit::CCustomWiegandRuleConfig>::Instance()->Set(device, rule);
}

} // namespace Doorward
