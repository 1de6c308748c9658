#pragma once

#include <string>

namespace Keel {
namespace ImageUtil {

// Picture format of the file, from its first bytes: 1 JPEG, 2 PNG, 3 BMP, 4 GIF, 0 any other
// readable file (empty ones included), -1 when the file cannot be read.
// The path is in the local 8-bit code page.
int CheckImageFormat(const std::string& path);

} // namespace ImageUtil
} // namespace Keel
