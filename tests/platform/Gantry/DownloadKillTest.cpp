// A download killed with the devices' answers given: whatever moment the kill comes, a start on
// the data folder finds every card a device answered for.
#include "ChildProcess.h"
#include "Site/Site.h"

#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kDevices = 2;
constexpr int kCards = 20000; // on each device
// Must divide kCards: the finished run is checked against 2 * 20000 / 1000 = 40 answers, and a
// part batch at the end would add one for each device.
constexpr int kBatch = 1000;

TEST(DownloadKillTest, EveryCardADeviceAnsweredForSurvivesAKill)
{
    struct Row {
        const char* name;
        int killAfter; // answers read before the kill; -1 at "The download finished."
    };
    // The child sends each document to dev-1 and then to dev-2, so 23 answers are 12 batches from
    // dev-1 and 11 from dev-2.
    const Row rows[] = {
        {"killed right after the download finished", -1},
        {"killed right after the first answer", 1},
        {"killed right after an answer, with documents still coming", 23},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // Card numbers answered for, by device: FIRST to LAST each.
        std::map<std::string, std::vector<std::pair<long, long>>> answered;
        int answers = 0;
        bool finished = false;
        {
            // The child lives in this block so that it is killed and gone before the site below
            // opens the same folder.
            DoorwardTest::CLineChild child(DOWNLOAD_KILL_CHILD, {folder.path().toStdString(), std::to_string(kDevices),
                                                                 std::to_string(kCards), std::to_string(kBatch)});
            ASSERT_TRUE(child.Started());
            // With killAfter at -1 the loop ends only at the finishing line; otherwise it ends as
            // soon as that many answers are read.
            for (std::string line; !finished && (row.killAfter < 0 || answers < row.killAfter);) {
                ASSERT_TRUE(child.ReadLine(line)) << "the child ended or went silent before it was killed";
                char device[64] = {0};
                long first = 0, last = 0;
                if (std::sscanf(line.c_str(), "answered %63s %ld %ld", device, &first, &last) == 3) {
                    answered[device].emplace_back(first, last);
                    ++answers;
                } else {
                    ASSERT_EQ(line, "The download finished.");
                    finished = true;
                }
            }
            ASSERT_TRUE(child.Kill());
        }
        ASSERT_EQ(finished, row.killAfter < 0);
        if (finished) {
            ASSERT_EQ(answers, kDevices * kCards / kBatch);
        }

        Site::SiteLayout spec;
        // The ids must be those the child made, counted from 1, or the loaded devices would not
        // match the stored state.
        for (int d = 1; d <= kDevices; ++d)
            spec.devices.push_back(Site::MakeDevice("dev-" + std::to_string(d), "", "AccessController"));
        Site::CSite& site = Site::CSite::Instance();
        site.Load(spec, folder.path().toStdString());
        for (const auto& device : answered) {
            const Site::AccessState state = site.ReadAccess(device.first);
            int missing = 0;
            for (const auto& range : device.second) {
                for (long n = range.first; n <= range.second; ++n)
                    missing += state.cards.count(std::to_string(n)) == 0;
            }
            EXPECT_EQ(missing, 0) << device.first << " lost cards it answered for";
            // After an early kill a device may hold cards of a document it had not yet answered
            // for, so the exact count is checked for a finished run alone.
            if (finished) {
                EXPECT_EQ(state.cards.size(), static_cast<size_t>(kCards)) << device.first;
            }
        }
        // Lets go of the folder while it still exists; the temporary directory is removed at the
        // end of this iteration.
        site.Reset();
    }
}

} // namespace
