#pragma once

#include "Viewhub/DBVersion.h"

namespace Doorward {

// The module reads and compares versions exactly as the host does; one implementation serves
// both.
using CDBVersion = Viewhub::CDBVersion;

} // namespace Doorward
