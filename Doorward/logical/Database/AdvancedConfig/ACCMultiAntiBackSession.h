#pragma once

#include "logical/Database/AdvancedConfig/ACCMultiAntiBackReaderSession.h"

#include <cstdint>
#include <string>
#include <vector>

// The one cross-device anti-passback configuration of the system (table ACCMultiAntiBack)
// with its readers (ACCMultiAntiBackReaderSession). A final ok is set to whether everything
// the operation ran succeeded; the writes are all or nothing.
namespace Doorward {

// The configuration with its readers.
struct MultiAntiBackParam {
    int32_t EnableAntiBack = 0;
    int32_t AntiBackMode = 0;
    int32_t AntiBackRule = 0;
    int32_t AntiBackSectorID = 0;
    std::string IDAntiBack;
    std::string AntiBackServerGUID;
    std::string FirstReaderGUID;
    std::string FollowDeviceList; // the follower devices, joined by ";"
    std::vector<MultiAntiBackReaderInfo> Readers;
};

namespace ACCMultiAntiBackSession {

// Replaces configuration by the first stored one and its readers; left as it was when there
// is none or its readers cannot be read.
void QueryAllMultiAntiBack(MultiAntiBackParam& configuration, bool& ok);
// Stores the configuration and its readers (each reader row takes the reader's own
// IDAntiBack); deletes nothing.
void AddMultiAntiBack(const MultiAntiBackParam& configuration, bool& ok);
// Deletes every configuration and every reader.
void DeleteAllMultiAntiBack(bool& ok);
// Deletes the configuration and the readers of that id.
void DeleteMultiAntiBackByIDAntiBack(const std::string& idAntiBack, bool& ok);
// Replaces whatever is stored by configuration: on any failure the stored one stays.
void ReplaceAllMultiAntiBack(const MultiAntiBackParam& configuration, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace ACCMultiAntiBackSession
} // namespace Doorward
