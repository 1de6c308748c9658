#pragma once

#include <string>

namespace orvane {

// The host's current client configuration. Read from the module's threads.
class IClientConfig {
public:
    virtual ~IClientConfig() {}
    // The daily event synchronisation time, "hh:mm:ss".
    virtual std::string GetEventSyncTime() = 0;
};

} // namespace orvane
