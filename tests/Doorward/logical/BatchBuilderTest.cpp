#include "logical/BatchBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using Doorward::CBatchBuilder;

namespace {

struct Built {
    int value;
    std::thread::id thread;
};

// Collects what is placed, and checks that placements never overlap.
struct Placed {
    std::mutex mutex;
    std::vector<Built> items;
    std::atomic<int> inside{0};
    bool overlapped = false;

    void Take(std::vector<Built>& batch)
    {
        if (inside.fetch_add(1) != 0)
            overlapped = true;
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.insert(items.end(), batch.begin(), batch.end());
        }
        std::this_thread::yield();
        inside.fetch_sub(1);
    }
};

} // namespace

// Items are placed in row order, one batch at a time, whatever the number of batches; loads
// smaller than a batch are made on the caller's thread, full batches on workers.
TEST(BatchBuilderTest, PlacesInRowOrderOneBatchAtATime)
{
    const size_t batch = 4;
    for (int rows : {0, 1, 3, 4, 5, 8, 43}) {
        SCOPED_TRACE(rows);
        Placed placed;
        CBatchBuilder<int, Built> builder(
            [](const int& row) {
                return Built{row * 2, std::this_thread::get_id()};
            },
            [&placed](std::vector<Built>& items) { placed.Take(items); }, batch);
        for (int i = 0; i < rows; ++i)
            builder.Add(i);
        builder.Finish();
        ASSERT_EQ(placed.items.size(), static_cast<size_t>(rows));
        EXPECT_FALSE(placed.overlapped);
        bool onWorker = false;
        for (int i = 0; i < rows; ++i) {
            EXPECT_EQ(placed.items[static_cast<size_t>(i)].value, i * 2);
            onWorker = onWorker || placed.items[static_cast<size_t>(i)].thread != std::this_thread::get_id();
        }
        EXPECT_EQ(onWorker, static_cast<size_t>(rows) >= batch);
        // A finished builder starts over empty.
        placed.items.clear();
        builder.Add(7);
        builder.Finish();
        ASSERT_EQ(placed.items.size(), 1u);
        EXPECT_EQ(placed.items[0].value, 14);
    }
}

// A failure while making an item reaches the caller of Finish and nothing after it is placed;
// an abandoned load waits for every batch already handed out.
TEST(BatchBuilderTest, FailuresStopPlacingAndAbandonWaitsForWorkers)
{
    std::vector<int> placed;
    {
        CBatchBuilder<int, int> builder(
            [](const int& row) {
                if (row == 9)
                    throw std::runtime_error("bad row");
                return row;
            },
            [&placed](std::vector<int>& items) { placed.insert(placed.end(), items.begin(), items.end()); }, 4);
        for (int i = 0; i < 20; ++i)
            builder.Add(i);
        EXPECT_THROW(builder.Finish(), std::runtime_error);
    }
    EXPECT_EQ(placed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));

    std::atomic<int> made{0};
    std::vector<int> kept;
    {
        CBatchBuilder<int, int> builder(
            [&made](const int& row) {
                std::this_thread::yield();
                ++made;
                return row;
            },
            [&kept](std::vector<int>& items) { kept.insert(kept.end(), items.begin(), items.end()); }, 2);
        for (int i = 0; i < 11; ++i)
            builder.Add(i);
        builder.Abandon();
        // Every handed-out batch is done now; the odd row left unbatched was dropped.
        EXPECT_EQ(made.load(), 10);
        EXPECT_EQ(kept.size(), 10u);
    }
}
