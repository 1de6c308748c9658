#include "Streamloom/StreamloomRecords.h"

namespace Streamloom {

const char* StreamloomLibVersion()
{
    // Callers look for "Win64" in this text; the panoramic answer comes from the play base.
    return "Streamloom simulated Win64-compatible 1.0";
}

} // namespace Streamloom
