#include "controller/AdvancedConfig/DeviceRuleReader.h"

#include "Keel/Singleton.h"

namespace Doorward {

bool CDeviceRuleReader::GetAntiPathInfo(const std::string& deviceGuid, conduit::AntiPathInfo& info)
{
    return Keel::CSingleton<conduit::CAntiPathInfoConfig>::Instance()->GetAntiPathInfo(deviceGuid, info);
}

bool CDeviceRuleReader::GetReaderVerifyPlan(const std::string& deviceGuid, conduit::ReaderVerifyPlan& plan)
{
    return Keel::CSingleton<conduit::CCardRearderVerfiyConfig>::Instance()->GetConfig(deviceGuid, &plan);
}

bool CDeviceRuleReader::GetCardPasswords(const std::string& deviceGuid, conduit::CardPwdCfg& config)
{
    return Keel::CSingleton<conduit::CCardPwdConfig>::Instance()->Get(deviceGuid, config);
}

bool CDeviceRuleReader::GetDeviceCards(const std::string& deviceGuid, conduit::AllCardParam& cards)
{
    return Keel::CSingleton<conduit::CAllCardParameters>::Instance()->GetAllCardParam(deviceGuid, cards);
}

} // namespace Doorward
