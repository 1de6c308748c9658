#pragma once

#include <string>

namespace Keel {

// Between the local 8-bit code page and UTF-8. The local code page on Linux is UTF-8 (as the
// GUI toolkit's codec-less conversion also assumes), so both return the text unchanged.
std::string LocalToUTF8(const std::string& text);
std::string UTF8ToLocal(const std::string& text);

} // namespace Keel
