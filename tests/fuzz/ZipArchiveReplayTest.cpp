#include "FuzzNewInputs.h"
#include "ReplayKept.h"

namespace {

// Every kept archive, whole and cut at every length, and with each byte flipped in turn: the
// extraction never writes outside its folder and leaves nothing after a failure.
TEST(ZipArchiveReplay, KeptArchivesTheirCutsAndFlips)
{
    EXPECT_GE(DoorwardTest::ReplayKeptInputs({"/fuzz/zip-archives"}), 6);
}

// New inputs mutated from the kept ones, from the run's printed seed (see FuzzNewInputs.h): about
// a quarter of a minute in all (four shares) under the sanitizers.
constexpr int kRunsPerShare = 15000;
class ZipArchiveNewInputs : public ::testing::TestWithParam<int> {};

TEST_P(ZipArchiveNewInputs, RunFromTheSeed)
{
    EXPECT_EQ(DoorwardTest::Fuzz::RunNewInputs("zip-archives", {"/fuzz/zip-archives"}, "fuzz/zip-archives", GetParam(),
                                               DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare)),
              DoorwardTest::Fuzz::RunsPerShare(kRunsPerShare));
}

INSTANTIATE_TEST_SUITE_P(Shares, ZipArchiveNewInputs, ::testing::Range(0, DoorwardTest::Fuzz::kShares));

} // namespace
