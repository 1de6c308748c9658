#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One finger of a person.
struct FingerprintRecord {
    char FingerHolderID[65] = {}; // the person's PersonelID, at most 64 bytes
    int32_t FingerNumber = 0;
    std::string FingerContent; // the template as the enrolment code delivers it, any length
    int32_t FingerQuality = 0;
    int32_t FingerType = 0;
};

// The fingerprint table: one row per person and finger number. Readers append to the
// caller's vector without clearing it and change nothing when the statement fails.
namespace FingerprintSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddFingerprint(const FingerprintRecord& record);
bool ModifyFingerprintByFingerHolderIDAndFingerNumber(const std::string& holderId, int fingerNumber,
                                                      const std::string& content, int quality, int type);
bool QueryFingerprintByFingerHolderID(std::vector<FingerprintRecord>& records, const std::string& holderId);
bool QueryFingerprintByFingerType(std::vector<FingerprintRecord>& records, int type);
// The first matching row's template; empty when none matches.
bool QueryFingerprintByFingerHolderIDAndFingerNumber(std::string& content, const std::string& holderId,
                                                     int fingerNumber);
bool DeleteFingerprintByFingerHolderIDAndFingerNumber(const std::string& holderId, int fingerNumber);
bool DeleteFingerprintByFingerHolderID(const std::string& holderId);

} // namespace FingerprintSession
} // namespace Doorward
