#pragma once

#include "Conduit/Conduit.h"

#include <string>
#include <vector>

// Cross-device anti-passback: the configuration is kept on one target device (the server, or
// the first device of the route), which learns the readers of every device taking part.
namespace conduit {

struct AntiSubMarineBackNextReader {
    int readerNo = -1;
    std::string readerText;
};
struct AntiSubMarineBackReaderCfg {
    bool enabled = false;
    int readerNo = -1;
    std::vector<AntiSubMarineBackNextReader> nextReaders;
};
struct AntiSubMarineBackDeviceCfg {
    std::string deviceGuid;
    std::string deviceCode; // the last nine characters of the host's device text
    std::vector<AntiSubMarineBackReaderCfg> readers;
};
struct AntiSubMarineBackCfg {
    bool enabled = false;
    int sectorId = -1;
    std::string serverDevice;
    int rule = 0;
    int firstReaderNo = -1;
    std::string firstReaderText;
    std::vector<AntiSubMarineBackDeviceCfg> devices;
    std::vector<std::string> previousDevices;
};

// Set keeps the configuration on the target; Get reads back what the target keeps (false when
// it keeps none).
class CAntiSubMarineBackConfig : public CConfigObject<AntiSubMarineBackCfg> {
public:
    bool Get(const std::string& target, AntiSubMarineBackCfg& record) override;
    bool Set(const std::string& target, const AntiSubMarineBackCfg& record) override;
};

// Removes the configuration the target keeps for these devices.
class CAntiSubMarineBackDel : public CConfigObject<std::vector<std::string>> {
public:
    bool Set(const std::string& target, const std::vector<std::string>& devices) override;
};

// Clears the passage records the target keeps for these devices.
class CAntiSubMarineBackRecordDel : public CConfigObject<std::vector<std::string>> {
public:
    bool Set(const std::string& target, const std::vector<std::string>& devices) override;
};

} // namespace conduit
