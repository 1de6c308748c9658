/*
 * Resets each utility hook through its own setter; a count of 0 cancels pending failures.
 */
#include "Keel/TestingUtil.h"

namespace Keel {
namespace Testing {

void ResetUtilHooks()
{
    SetExeDir(std::string());
    ClearGuidSequence();
    FailNextDeleteDir(0);
    FailNextEncode(0);
    FailNextDecode(0);
}

} // namespace Testing
} // namespace Keel
