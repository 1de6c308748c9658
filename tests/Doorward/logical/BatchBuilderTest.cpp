#include "logical/BatchBuilder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

using Doorward::CBatchBuilder;

namespace {

struct Built {
    int value;
    std::thread::id thread;
};

} // namespace

// Items come back in row order whatever the number of batches; loads smaller than a batch are
// built on the caller's thread, full batches on workers.
TEST(BatchBuilderTest, KeepsRowOrderAcrossBatches)
{
    const size_t batch = 4;
    for (int rows : {0, 1, 3, 4, 5, 8, 43}) {
        SCOPED_TRACE(rows);
        CBatchBuilder<int, Built> builder(
            [](const int& row) {
                return Built{row * 2, std::this_thread::get_id()};
            },
            batch);
        for (int i = 0; i < rows; ++i)
            builder.Add(i);
        const std::vector<Built> items = builder.Finish();
        ASSERT_EQ(items.size(), static_cast<size_t>(rows));
        bool onWorker = false;
        for (int i = 0; i < rows; ++i) {
            EXPECT_EQ(items[static_cast<size_t>(i)].value, i * 2);
            onWorker = onWorker || items[static_cast<size_t>(i)].thread != std::this_thread::get_id();
        }
        EXPECT_EQ(onWorker, static_cast<size_t>(rows) >= batch);
        // A finished builder starts over empty.
        builder.Add(7);
        const std::vector<Built> again = builder.Finish();
        ASSERT_EQ(again.size(), 1u);
        EXPECT_EQ(again[0].value, 14);
    }
}

// A failure while making an item reaches the caller of Finish; a builder given up half way
// waits for its workers instead of leaving them running on freed memory.
TEST(BatchBuilderTest, FailuresReachTheCallerAndWorkersAreWaitedFor)
{
    {
        CBatchBuilder<int, int> builder(
            [](const int& row) {
                if (row == 9)
                    throw std::runtime_error("bad row");
                return row;
            },
            4);
        for (int i = 0; i < 20; ++i)
            builder.Add(i);
        EXPECT_THROW(builder.Finish(), std::runtime_error);
    }
    std::atomic<int> made{0};
    {
        CBatchBuilder<int, int> builder(
            [&made](const int& row) {
                std::this_thread::yield();
                ++made;
                return row;
            },
            2);
        for (int i = 0; i < 10; ++i)
            builder.Add(i);
    }
    EXPECT_EQ(made.load(), 10);
}
