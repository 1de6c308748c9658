#pragma once

#include <string>
#include <vector>

namespace Doorward {

// One CardDeleteTable row: a card number that is to be taken off a device.
struct CardDeleteInfo {
    std::string CardGuid;
    std::string CardNo;
    std::string DevGuid;
};

// Card numbers waiting to be taken off devices. Writers return true when their statement ran
// (also when it matched no row); the reader appends, and on failure appends nothing.
namespace CardDeleteTableSession {

// Records the row unless the card number is already recorded for the device: false when it
// is, when the check failed or when the insert failed.
bool AddCardDelete(const CardDeleteInfo& row);
bool QueryCardDeleteByDevGuid(std::vector<CardDeleteInfo>& rows, const std::string& devGuid);
bool DeleteCardDeleteByDevGuidAndCardGuid(const std::string& devGuid, const std::string& cardGuid);
bool DeleteCardDeleteByDevGuid(const std::string& devGuid);
bool DeleteCardDeleteByCardGuid(const std::string& cardGuid);

bool BeginTransaction();
bool CommitTransaction();

} // namespace CardDeleteTableSession
} // namespace Doorward
