/*
 * Hands text back unchanged in both directions, without checking its encoding.
 */
#include "Keel/CodePage.h"

namespace Keel {

std::string LocalToUTF8(const std::string& text)
{
    return text;
}

std::string UTF8ToLocal(const std::string& text)
{
    return text;
}

} // namespace Keel
