#pragma once

#include "Keel/Singleton.h"
#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace Doorward {

struct CardPwdInfo {
    int32_t Reserved = 0;
    std::string CardNo;
    std::string PassWord; // an entry without a password is not sent
};

// The card-and-password list of one device.
struct CardPwdParam {
    int32_t Reserved1 = 0;
    int32_t Reserved2 = 0;
    std::vector<CardPwdInfo> Cards;
};

// Downloads the card-and-password list of a controller and forwards the card-password table
// operations. Nothing here logs: the document carries the passwords.
class CCardPassWordAuthMgr {
public:
    bool LGCCardPassWordAuthSet(const std::string& device, CardPwdParam list);
    bool BuildCardPwdCfgXml(std::string& xml, const std::string& device, CardPwdParam list);

    std::string AddCardPassWordAuthInfo(const CardPassWordAuthParamStruct& row, bool& ok);
    bool QueryCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& device, const std::string& card, bool& ok);
    bool QueryCardPassWordAuthByCardGUID(const std::string& card, bool& ok);
    bool IsCardPasswordExsitByDeviceGuid(const std::string& device, const std::string& password, bool& ok);
    void ModifyCardPassWord(const CardPassWordAuthParamStruct& row, bool& ok);
    bool ModifyEnable(const std::string& card, bool enable);
    void QueryAllCardPassWordAuthInfoByDeviceGUID(std::vector<CardPassWordAuthParamStruct>& out,
                                                  const std::string& device, bool& ok);
    int QueryCardPassWordAuthByDeviceGUID(const std::string& device, bool& ok);
    std::string QueyCardAuthPassWord(const std::string& device, const std::string& card, bool& ok);
    void DeleteCardPassWordAuthByDeviceGUID(const std::string& device, bool& ok);

    bool IsCardPassWordChanged(const CardPassWordAuthParamStruct& row, bool& ok);
    void DeleteCardPassWordAuthByCards(const std::string& device, const std::list<std::string>& cards, bool& ok);
    // All the card rows go, or none (a failed delete rolls the others back).
    bool DeleteCardPassWordAuthByCardsInTransaction(const std::string& device, const std::list<std::string>& cards,
                                                    bool& ok);
};

} // namespace Doorward
