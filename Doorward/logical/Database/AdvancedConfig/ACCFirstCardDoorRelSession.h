#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The first-card settings of the doors of access controllers (table ACCFirstCardDoorRel). A
// final ok is set to whether the statement ran.
namespace Doorward {

// One door's first-card setting.
struct FirstCardDoorRelInfo {
    std::string IDFirstCard;
    std::string DeviceGUID;
    std::string DoorGUID;
    int32_t EnableFirstCard = 0;
    int32_t FirstCardOpenDelay = 10; // sent to the device as the door's first-card open delay
    int32_t IsDownLoadFirstCard = 0;
};

namespace ACCFirstCardDoorRelSession {

// Stores the setting under a new GUID (the record's own IDFirstCard is not used) and returns
// it; an empty text, with ok false, when the row could not be stored.
std::string AddFirstCardDoorRel(const FirstCardDoorRelInfo& record, bool& ok);
// True when the door has a row; false when it has none or the query failed (see ok).
bool IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID(const std::string& doorGuid, const std::string& deviceGuid,
                                                    bool& ok);
// Appends the device's door rows.
void QueryFirstCardDoorRelByDeviceGUID(std::vector<FirstCardDoorRelInfo>& records, const std::string& deviceGuid,
                                       bool& ok);
// Fills IDFirstCard and the three integers of record from the door's row; DeviceGUID and
// DoorGUID stay as the caller set them, and with no row record is left as it was.
void QueryFirstCardDoorRelByDoorGUIDAndDeviceGUID(FirstCardDoorRelInfo& record, const std::string& doorGuid,
                                                  const std::string& deviceGuid, bool& ok);
void DeleteFirstCardDoorRelByDeviceGUID(const std::string& deviceGuid, bool& ok);
void DeleteFirstCardDoorRelByDoorGUIDAndDeviceGUID(const std::string& doorGuid, const std::string& deviceGuid,
                                                   bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCFirstCardDoorRelSession
} // namespace Doorward
