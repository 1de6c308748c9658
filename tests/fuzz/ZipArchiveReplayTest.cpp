#include "ReplayKept.h"

namespace {

// Every kept archive, whole and cut at every length, and with each byte flipped in turn: the
// extraction never writes outside its folder and leaves nothing after a failure.
TEST(ZipArchiveReplay, KeptArchivesTheirCutsAndFlips)
{
    EXPECT_GE(DoorwardTest::ReplayKeptInputs({"/fuzz/zip-archives"}), 6);
}

} // namespace
