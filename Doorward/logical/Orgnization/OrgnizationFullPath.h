#pragma once

#include <string>

namespace Doorward {

// The organisation's names from the top down, joined by "/"; false, out unchanged, when the
// organisation has no path (unknown id).
bool GetOrgnizationFullPath(std::string& out, const std::string& orgId);

} // namespace Doorward
