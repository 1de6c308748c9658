#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The readers of the cross-device anti-passback configuration (table ACCMultiAntiBackReader),
// with the readers that may follow each one. A final ok is set to whether the query ran.
namespace Doorward {

// One reader of the configuration.
struct MultiAntiBackReaderInfo {
    std::string IDAntiBack; // the configuration it belongs to
    std::string DeviceGUID;
    std::string ReaderGUID;
    std::string NextReaderList; // the follower readers, as the anti-passback manager writes them
    int32_t EnableAntiBack = 0;
};

namespace ACCMultiAntiBackReaderSession {

// Appends the readers of the configuration.
void QueryMultiAntiBackReaderByIDAntiBack(const std::string& idAntiBack, std::vector<MultiAntiBackReaderInfo>& readers,
                                          bool& ok);

} // namespace ACCMultiAntiBackReaderSession
} // namespace Doorward
