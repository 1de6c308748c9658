#include "ReplayKept.h"

namespace {

// Every kept reply, whole and cut at every length, and with each byte flipped in turn: the
// parsers neither crash nor read past the text (the sanitizers watch).
TEST(GantryReplyReplay, KeptInputsAndTheirCuts)
{
    EXPECT_GE(DoorwardTest::ReplayKeptInputs({"/gantry/replies", "/gantry/event-replies", "/fuzz/gantry-replies"}), 10);
}

} // namespace
