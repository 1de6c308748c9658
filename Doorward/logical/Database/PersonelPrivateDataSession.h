#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Doorward {

// One numbered text attached to a person.
struct PersonelPrivateDataRecord {
    char HolderID[65] = {}; // the person's PersonelID, at most 64 bytes
    int32_t PrivateIndex = 0;
    std::string PrivateContent;
};
// The name the entities know the record by.
using PrivateDataRecord = PersonelPrivateDataRecord;

// The person private-data table: (HolderID, PrivateIndex, PrivateContent) rows. Readers append
// to the caller's vector without clearing it and change nothing when the statement fails.
namespace PersonelPrivateDataSession {

bool BeginTransaction();
bool CommitTransaction();

bool AddPrivateData(const PersonelPrivateDataRecord& record);
bool QueryPrivateDataByHolderID(std::vector<PersonelPrivateDataRecord>& records, const std::string& holderId);
// The last matching row into record; the record stays as it was when none matches.
bool QueryPrivateDataByHolderIDAndPrivateIndex(PersonelPrivateDataRecord& record, int privateIndex,
                                               const std::string& holderId);
// The first matching row's content; empty when none matches.
bool QueryPrivateContentByHolderIDAndPrivateIndex(std::string& content, int privateIndex, const std::string& holderId);
// Gives every row of the holder the content, whatever its index.
bool ModifyPrivateContent(const std::string& holderId, const std::string& content);
bool DeletePrivateDataByHolderID(const std::string& holderId);
bool DeleteAllPrivateData();

} // namespace PersonelPrivateDataSession
} // namespace Doorward
