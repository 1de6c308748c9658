/*
 * Runs scripted controls against the playback clock and compares its reports, position, speed and
 * playing state with a table. Each row starts a new clock over the same two files, applies its
 * steps in order and checks the totals at the end. Waiting means moving the site's manual clock
 * and then calling Advance, so the results do not depend on real time. Two further tests cover a
 * start without files and a start in the paused state.
 */
#include "Rewinder/PlaybackClock.h"

#include "Site/Clock.h"

#include <gtest/gtest.h>

#include <vector>

using Rewinder::CPlaybackClock;

namespace {

enum class Op { Wait, Pause, Resume, Frame, Normal, Fast, Slow, Seek, Stop };

// One scripted action. The defaults suit a control that takes no value and succeeds, so {Op::Fast}
// is enough, while {Op::Fast, 0, false} expects a refusal.
struct Step {
    Op op;
    int64_t arg = 0; // ms waited on the site's clock, or the seek target
    bool ok = true;  // what the control returns
};

struct ClockRow {
    const char* name;
    int64_t start;
    bool reverse;
    std::vector<Step> steps;
    // In these rows a start gives 1 and 2, a change of file 4, a stop 5, the end of the files 6,
    // pause 8, resume 10, a speed change 11, a single frame 12 and the return from single frames
    // 13.
    std::vector<int> reports; // every report, starts included
    int64_t position;
    int speed = 0;
    bool playing = true;
};

// Two files with a ten-second gap: [100 s, 110 s) and [120 s, 130 s).
const std::vector<CPlaybackClock::Span> kFiles = {{120000, 130000}, {100000, 110000}};

// Speed n plays at 2 to the power n: at 4, 500 ms cover 8000 ms, and at -4, 1600 ms cover 100 ms.
// A fifth step is refused and reports nothing. Gaps take no time: 3000 ms from 109000 use 1000 up
// to 110000 and continue from 120000 to 122000.
const ClockRow kRows[] = {
    {"forwardAtNormalSpeed", 101000, false, {{Op::Wait, 2000}}, {1, 2}, 103000},
    {"gapIsSkippedWithNextFileReport", 109000, false, {{Op::Wait, 3000}}, {1, 2, 4}, 122000},
    {"endOfLastFileCompletes", 129000, false, {{Op::Wait, 5000}}, {1, 2, 6}, 130000, 0, false},
    {"startInGapPlaysNextFile", 112000, false, {}, {1, 2}, 120000},
    {"startBeyondLastFilePlaysFromItsEnd", 4294967295000LL, true, {{Op::Wait, 1000}}, {1, 2}, 129000},
    {"reverseCrossesGapBackwards", 121000, true, {{Op::Wait, 2000}}, {1, 2, 4}, 109000},
    {"reverseReachesFirstBeginning", 101000, true, {{Op::Wait, 4000}}, {1, 2, 6}, 100000, 0, false},
    {"speedFourIsSixteenTimes",
     100000,
     false,
     {{Op::Fast}, {Op::Fast}, {Op::Fast}, {Op::Fast}, {Op::Fast, 0, false}, {Op::Wait, 500}},
     {1, 2, 11, 11, 11, 11},
     108000,
     4},
    {"speedMinusFourIsASixteenth",
     100000,
     false,
     {{Op::Slow}, {Op::Slow}, {Op::Slow}, {Op::Slow}, {Op::Slow, 0, false}, {Op::Wait, 1600}},
     {1, 2, 11, 11, 11, 11},
     100100,
     -4},
    {"pauseHoldsAndResumeGoesOn",
     100000,
     false,
     {{Op::Wait, 1000}, {Op::Pause}, {Op::Wait, 5000}, {Op::Resume}, {Op::Wait, 1000}},
     {1, 2, 8, 10},
     102000},
    {"singleFramesStepFortyMs",
     100000,
     false,
     {{Op::Frame}, {Op::Frame}, {Op::Frame}, {Op::Wait, 3000}},
     {1, 2, 12, 12, 12},
     100080},
    {"normalLeavesSingleFrame",
     100000,
     false,
     {{Op::Frame}, {Op::Frame}, {Op::Normal}, {Op::Wait, 1000}},
     {1, 2, 12, 12, 13},
     101040},
    {"normalAfterFastResetsSpeed", 100000, false, {{Op::Fast}, {Op::Normal}, {Op::Wait, 1000}}, {1, 2, 11, 11}, 101000},
    {"seekIntoOtherFileReportsIt", 100000, false, {{Op::Seek, 125000}, {Op::Wait, 1000}}, {1, 2, 4}, 126000},
    {"stopReportsFiveOnceAndRefusesAfter",
     100000,
     false,
     {{Op::Stop}, {Op::Stop, 0, false}, {Op::Fast, 0, false}},
     {1, 2, 5},
     100000,
     0,
     false},
};

} // namespace

TEST(PlaybackClockTest, ScriptedControlsGiveReportsAndPositions)
{
    for (const ClockRow& row : kRows) {
        SCOPED_TRACE(row.name);
        Site::CManualClock site;
        site.Set(5000000);
        CPlaybackClock clock(&site);
        // kFiles lists the later file first, while the rows expect playback in time order, so the
        // clock may not rely on the caller's order.
        clock.SetFiles(kFiles);
        // Every control appends to this one list, so the final comparison also catches a report
        // that is extra or out of order.
        std::vector<int> reports;
        ASSERT_TRUE(clock.Start(row.start, row.reverse, false, reports));
        for (const Step& s : row.steps) {
            // Wait has no result of its own, so ok stays true and matches the default in Step.
            bool ok = true;
            switch (s.op) {
            case Op::Wait:
                // Setting the site's clock alone moves nothing here; Advance then turns the
                // elapsed time into a new position and any reports.
                site.Set(site.NowMs() + s.arg);
                clock.Advance(reports);
                break;
            case Op::Pause:
                ok = clock.Pause(true, reports);
                break;
            case Op::Resume:
                ok = clock.Pause(false, reports);
                break;
            case Op::Frame:
                // The first call only enters single-frame mode and later ones step 40 ms, so three
                // calls from 100000 end at 100080.
                ok = clock.Frame(reports);
                break;
            case Op::Normal:
                // Leaving single frames reports 13, whereas going back from a changed speed
                // reports 11 like any other speed change.
                ok = clock.Normal(reports);
                break;
            case Op::Fast:
                ok = clock.Fast(reports);
                break;
            case Op::Slow:
                ok = clock.Slow(reports);
                break;
            case Op::Seek:
                ok = clock.Seek(s.arg, reports);
                break;
            case Op::Stop:
                ok = clock.Stop(reports);
                break;
            }
            EXPECT_EQ(ok, s.ok);
        }
        EXPECT_EQ(reports, row.reports);
        EXPECT_EQ(clock.PositionMs(), row.position);
        EXPECT_EQ(clock.Speed(), row.speed);
        EXPECT_EQ(clock.IsPlaying(), row.playing);
    }
}

// Without SetFiles there is nothing to play: the start fails, leaves the report list empty and
// does not count as playing.
TEST(PlaybackClockTest, NothingToPlayIsRefused)
{
    Site::CManualClock site;
    CPlaybackClock clock(&site);
    std::vector<int> reports;
    EXPECT_FALSE(clock.Start(0, false, false, reports));
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(clock.IsPlaying());
}

TEST(PlaybackClockTest, StartPausedHoldsUntilResumed)
{
    Site::CManualClock site;
    CPlaybackClock clock(&site);
    clock.SetFiles(kFiles);
    std::vector<int> reports;
    // The third argument starts the clock paused, which adds an 8 after the usual 1 and 2. The ten
    // seconds set next must leave the position at 100000.
    ASSERT_TRUE(clock.Start(100000, false, true, reports));
    site.Set(10000);
    clock.Advance(reports);
    EXPECT_EQ(clock.PositionMs(), 100000);
    EXPECT_TRUE(clock.IsPause());
    EXPECT_EQ(reports, (std::vector<int>{1, 2, 8}));
}
