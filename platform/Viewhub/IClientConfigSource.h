#pragma once

#include "Viewhub/IClientConfig.h"

namespace orvane {

// Where the module finds the host's client configuration. Safe from any thread.
class IClientConfigSource {
public:
    virtual ~IClientConfigSource() {}
    // Null while the host has no current configuration.
    virtual IClientConfig* GetClientConfig() = 0;
};

} // namespace orvane
