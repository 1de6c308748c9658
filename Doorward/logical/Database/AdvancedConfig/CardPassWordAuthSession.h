#pragma once

#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"

#include <string>
#include <vector>

namespace Doorward {

// Card-and-password authentication: one password per card and device. The table never holds
// a password in the clear: it is coded (Keel::Encrypt::Base64AndAESEncode, deterministic, so
// equal passwords give equal codes) before it is written and decoded after it is read. A
// stored text that does not decode is never handed out as a password. Nothing here logs a
// password or a stored code; failures name the row or the card.
//
// A final ok is set to whether the operation's statement ran and its values could be coded.
class CardPassWordAuthSession {
public:
    // Stores the record under a new GUID (the record's own IDCardPassWordAuth is not used)
    // and returns it; "" with ok false when nothing was inserted.
    static std::string AddCardPassWordAuthInfo(const CardPassWordAuthParamStruct& row, bool& ok);
    // Existence tests: true only when the query ran and found a row.
    static bool QueryCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& deviceGuid, const std::string& cardGuid,
                                                             bool& ok);
    static bool QueryCardPassWordAuthByCardGUID(const std::string& cardGuid, bool& ok);
    // True when a row of the device holds this password (equal passwords have equal codes).
    static bool IsCardPasswordExsitByDeviceGuid(const std::string& deviceGuid, const std::string& password, bool& ok);
    static void ModifyCardPassWord(const std::string& deviceGuid, const std::string& cardGuid,
                                   const std::string& password, bool& ok);
    // Sets Enable of the card's rows on every device; true when the statement ran.
    static bool ModifyEnable(const std::string& cardGuid, bool enable);
    // Appends the device's rows with their passwords in the clear; a row whose stored text
    // does not decode is logged by its id and left out.
    static void QueryAllCardPassWordAuthInfoByDeviceGUID(std::vector<CardPassWordAuthParamStruct>& rows,
                                                         const std::string& deviceGuid, bool& ok);
    // The number of the device's rows (0 when the query failed).
    static int QueryCardPassWordAuthByDeviceGUID(const std::string& deviceGuid, bool& ok);
    // The password of the card's first row on the device, with its Enable flag. No row: ""
    // with enable unchanged. A stored text that does not decode: "" with ok false and enable
    // unchanged.
    static std::string QueyCardAuthPassWord(const std::string& deviceGuid, const std::string& cardGuid, bool& ok,
                                            bool& enable);
    static void DeleteCardPassWordAuthByDeviceGUID(const std::string& deviceGuid, bool& ok);
    static void DeleteCardPassWordAuthByDeviceGUIDAndCardGUID(const std::string& deviceGuid,
                                                              const std::string& cardGuid, bool& ok);

    static bool BeginTransaction();
    static bool CommitTransaction();
};

} // namespace Doorward
