#pragma once

#include "Keel/Singleton.h"
#include "logical/Database/AdvancedConfig/ACCFirstCardCardRelSession.h"
#include "logical/Database/AdvancedConfig/ACCFirstCardDoorRelSession.h"

#include <list>
#include <string>
#include <vector>

namespace Doorward {

// The door settings and card relations of one device.
struct FirstCardParam {
    std::vector<FirstCardDoorRelInfo> Doors;
    std::vector<FirstCardCardRelInfo> Cards;
};

// First-card opening per door: the stored settings and card relations, and the download of a
// device's door settings. ok reports whether the table statements ran.
class CFirstCardMgr {
public:
    bool LGCFirstCardSet(const std::string& device);
    bool BuildFirstCardXml(std::string& xml, const std::string& device);
    bool BeforeFirstCardSet(const std::string& device, const std::string& extra);
    bool AfterFirstCardSet(const std::string& device);

    void QueryFirstCardDoorRelByDeviceGUID(std::vector<FirstCardDoorRelInfo>& out, const std::string& device, bool& ok);
    // The same into the door list of out.
    void QueryFirstCardDoorRelByDeviceGUID(FirstCardParam& out, const std::string& device, bool& ok)
    {
        QueryFirstCardDoorRelByDeviceGUID(out.Doors, device, ok);
    }
    bool IsFirstCardDoorRelExistByDoorGUID(const std::string& door, const std::string& device, bool& ok);
    std::string AddFirstCardDoorRel(const FirstCardDoorRelInfo& setting, bool& ok);
    // Replaces the door's row in one transaction: a failed step keeps the old row.
    std::string ReplaceFirstCardDoorRel(const FirstCardDoorRelInfo& setting, bool& ok);
    bool IsFirstCardDoorRelChanged(FirstCardDoorRelInfo& setting, bool& ok);
    void QueryFirstCardParam(FirstCardParam& out, const std::string& device, bool& ok);
    // Both deletes in one transaction; ok is false when either failed, and nothing is deleted then.
    void DeleteFirstCardByDeviceGUID(const std::string& device, bool& ok);

    bool IsFirstCard(const std::string& device, const std::string& card, bool& ok);
    bool QueryFirstCardCardRelByCardGUID(const std::string& card, bool& ok);
    void AddFirstCardCardRels(const std::vector<FirstCardCardRelInfo>& relations, bool& ok);
    // All or nothing: a failed row rolls the others back.
    bool ResetFirstCardFlags(const std::string& device, const std::list<std::string>& cards, bool& ok);
    bool DeleteFirstCardCardRels(const std::string& device, const std::list<std::string>& cards, bool& ok);
};

} // namespace Doorward
