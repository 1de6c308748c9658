#pragma once

#include <string>

namespace Doorward {

// The node a page shows and acts on.
struct NodeParam {
    int nNodeType = 0;
    int nNodeNo = 0;
    std::string strDeviceGUID;
    std::string strNodeGUID;
};

} // namespace Doorward
