#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Which cards are first cards of which access controller (table ACCFirstCardCardRel). A final
// ok is set to whether the statement ran; an existence answer is true only when the query ran
// and found a row.
namespace Doorward {

// One card's first-card relation to a device.
struct FirstCardCardRelInfo {
    std::string IDFirstCardCardRel;
    std::string DeviceGUID;
    std::string CardGUID;
    int32_t IsFirstCard = 1; // 1 while the card is a first card of the device, 0 once cleared
};

namespace ACCFirstCardCardRelSession {

// Stores the relation as a first card (IsFirstCard 1) under a new GUID (the record's own
// IDFirstCardCardRel is not used) and returns it; an empty text, with ok false, when the row
// could not be stored.
std::string AddFirstCardCardRel(const FirstCardCardRelInfo& record, bool& ok);
// The card is a first card of the device.
bool QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard(const std::string& deviceGuid,
                                                                const std::string& cardGuid, bool& ok);
// The card has a relation to any device.
bool QueryFirstCardCardRelByCardGUID(const std::string& cardGuid, bool& ok);
// The card has a cleared relation (IsFirstCard 0) to the device.
bool QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard(const std::string& cardGuid,
                                                                const std::string& deviceGuid);
// Appends the device's first cards (IsFirstCard 1).
void QueryFirstCardCardRelByDeviceGUIDAndIsFirstCard(std::vector<FirstCardCardRelInfo>& records,
                                                     const std::string& deviceGuid, bool& ok);
// Appends every relation of the device.
void QueryFirstCardCardRelByDeviceGUID(std::vector<FirstCardCardRelInfo>& records, const std::string& deviceGuid,
                                       bool& ok);
void DeleteFirstCardCardRelByDeviceGUID(const std::string& deviceGuid, bool& ok);
void DeleteFirstCardCardRelByDeviceGUIDAndCardGUID(const std::string& deviceGuid, const std::string& cardGuid,
                                                   bool& ok);
void ModifyIsFirstCard(const std::string& deviceGuid, const std::string& cardGuid, int value, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCFirstCardCardRelSession
} // namespace Doorward
