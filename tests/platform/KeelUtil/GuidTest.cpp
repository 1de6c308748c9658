/*
 * Checks CreateGuid in its two modes: random identifiers made by several threads at once, and the
 * counted ones that SetGuidSequence switches on. That switch outlasts the call that sets it, so
 * the fixture clears it after each test.
 */
#include "Keel/Guid.h"
#include "Keel/TestingUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Keel::GuidUtil::CreateGuid;

// "8-4-4-4-12" upper-case hex, version 4, RFC 4122 variant.
bool HasGuidForm(const std::string& g)
{
    if (g.size() != 36)
        return false;
    for (size_t i = 0; i < g.size(); ++i) {
        const char c = g[i];
        // With groups of 8, 4, 4, 4 and 12 digits the dashes fall at 8, 8+1+4 = 13, 18 and 23.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    // Index 14 opens the third group and holds the version; index 19 opens the fourth, whose
    // leading bits 10 leave 8, 9, A or B.
    return g[14] == '4' && (g[19] == '8' || g[19] == '9' || g[19] == 'A' || g[19] == 'B');
}

class GuidTest : public ::testing::Test {
protected:
    void TearDown() override { Keel::Testing::ClearGuidSequence(); }
};

TEST_F(GuidTest, RandomGuidsHaveTheFormAndAreUniqueAcrossThreads)
{
    const int kThreads = 4, kEach = 5000;
    // Sized before the threads start and never resized, so each thread appends to its own list
    // without a lock.
    std::vector<std::vector<std::string>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&made, t] {
            for (int i = 0; i < kEach; ++i)
                made[t].push_back(CreateGuid());
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::set<std::string> all;
    for (const auto& list : made) {
        for (const std::string& g : list) {
            ASSERT_EQ(g.size(), 36u) << g;
            ASSERT_TRUE(HasGuidForm(g)) << g;
            all.insert(g);
        }
    }
    EXPECT_EQ(all.size(), static_cast<size_t>(kThreads * kEach));
    // Callers shorten identifiers to 24 characters; those must stay distinct too.
    std::set<std::string> prefixes;
    // The first 24 characters take in four groups and their dashes, so two identifiers differing
    // in the last 12 digits alone would fail here.
    for (const std::string& g : all)
        prefixes.insert(g.substr(0, 24));
    EXPECT_EQ(prefixes.size(), all.size());
}

TEST_F(GuidTest, SequenceHookGivesPredictableGuids)
{
    struct Row {
        const char* name;
        std::string prefix;
        std::vector<std::string> expected;
    };
    // The counter is zero-padded to 36 characters in total: 5 of TEST- plus 31 digits. A
    // 36-character prefix still gets its number, making 37.
    const Row rows[] = {
        {"guid-shaped prefix",
         "00000000-0000-0000-0000-",
         {"00000000-0000-0000-0000-000000000001", "00000000-0000-0000-0000-000000000002"}},
        {"short prefix padded to 36",
         "TEST-",
         {"TEST-" + std::string(30, '0') + "1", "TEST-" + std::string(30, '0') + "2"}},
        {"prefix that leaves no room", std::string(36, 'X'), {std::string(36, 'X') + "1", std::string(36, 'X') + "2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Keel::Testing::SetGuidSequence(row.prefix);
        for (const std::string& expected : row.expected)
            EXPECT_EQ(CreateGuid(), expected);
    }
    Keel::Testing::SetGuidSequence("00000000-0000-0000-0000-");
    EXPECT_EQ(CreateGuid(), "00000000-0000-0000-0000-000000000001") << "setting a sequence restarts it";

    Keel::Testing::ClearGuidSequence();
    const std::string random = CreateGuid();
    EXPECT_TRUE(HasGuidForm(random)) << random;
    EXPECT_NE(random.substr(0, 24), "00000000-0000-0000-0000-");
}

} // namespace
