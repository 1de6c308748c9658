#include "FuzzNewInputs.h"
#include "ReplayKept.h"

namespace {

// Every kept reply, whole and cut at every length, and with each byte flipped in turn: the
// parsers neither crash nor read past the text (the sanitizers watch).
TEST(GantryReplyReplay, KeptInputsAndTheirCuts)
{
    EXPECT_GE(DoorwardTest::ReplayKeptInputs({"/gantry/replies", "/gantry/event-replies", "/fuzz/gantry-replies"}), 10);
}

// New inputs mutated from the kept ones, from the run's printed seed (see FuzzNewInputs.h): about
// a quarter of a minute in all (four shares) under the sanitizers.
constexpr int kRunsPerShare = 60000;
class GantryReplyNewInputs : public ::testing::TestWithParam<int> {};

TEST_P(GantryReplyNewInputs, RunFromTheSeed)
{
    EXPECT_EQ(DoorwardTest::Fuzz::RunNewInputs(
                  "gantry-replies", {"/gantry/replies", "/gantry/event-replies", "/fuzz/gantry-replies"},
                  "fuzz/gantry-replies", GetParam(), DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare)),
              DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare));
}

INSTANTIATE_TEST_SUITE_P(Shares, GantryReplyNewInputs, ::testing::Range(0, DoorwardTest::Fuzz::kShares));

} // namespace
