#pragma once

#include "logical/Database/AdvancedConfig/AdvancedConfigRecords.h"

#include <string>
#include <vector>

// The anti-passback table of single devices. A final ok is set to whether the statement ran.
namespace Doorward {
namespace ACCAntiBackSession {

// Stores the rule under a new GUID (the record's own IDAntiBack is not used) and returns it.
std::string AddAntiBack(const ACCAntiBackInfo& rule, bool& ok);
// True when the device has a row with EnableAntiBack = 1.
bool QueryAntiBackByDeviceGUIDAndEnableAntiBack(const std::string& deviceGuid, bool& ok);
// False only when the query ran and found no row of the reader; true otherwise (see ok).
bool IsAntiBackExistByReaderGUID(const std::string& readerGuid, bool& ok);
// Appends the device's rules.
void QueryAntiBackByDeviceGUID(std::vector<ACCAntiBackInfo>& rules, const std::string& deviceGuid, bool& ok);
// Fills IDAntiBack, NextReaderList and the three integers of rule from the first row of the
// reader on the device; rule is left as it was when there is none.
void QueryAntiBackByReaderGUIDAndDeviceGUID(ACCAntiBackInfo& rule, const std::string& readerGuid,
                                            const std::string& deviceGuid, bool& ok);
// NextReaderList of the reader's first row; the text is left as it was when there is none.
void QueryAntiBackByReaderGUID(std::string& nextReaderList, const std::string& readerGuid, bool& ok);
void DeleteAntiBackByDeviceGUID(const std::string& deviceGuid, bool& ok);
void DeleteAntiBackByReaderGUID(const std::string& readerGuid, bool& ok);
void ModifyIsDownLoadAntiBack(const std::string& deviceGuid, int downloaded, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCAntiBackSession
} // namespace Doorward
