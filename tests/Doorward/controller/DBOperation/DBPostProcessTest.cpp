/*
 * Runs orvane::DBPostProcessV260 with a scripted outcome for the VideoIntercom merge and checks
 * its result, the merge call and the logged errors. The left-over file may disappear after a
 * successful merge but has to survive a failed one, as it then still holds the data that was not
 * merged.
 */
#include "DBTestUtil.h"

#include "controller/DBOperation/DBPostProcess.h"

#include "Keel/TestingCore.h"
#include "Schemalift/Testing.h"

#include <gtest/gtest.h>

namespace {

using DoorwardTest::CDBKeys;

class DBPostProcessTest : public DoorwardTest::CTempHomeTest {
protected:
    std::string Path(const std::string& name) const { return m_home.PathUtf8() + name; }
};

TEST_F(DBPostProcessTest, MergesALeftOverIntercomDatabaseAndRemovesItOnlyOnSuccess)
{
    struct Row {
        const char* name;
        bool present;
        bool mergeSucceeds;
        bool result;
        bool sourceKept;
        const char* error; // the Error line, "" for none
    };
    const Row rows[] = {
        {"nothing to merge", false, true, true, false, ""},
        {"merged", true, true, true, false, ""},
        {"merge fails", true, false, false, true, "InitDatabase error, failed to ImportVideoIntercomDB."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CDBKeys keys("", "");
        // Plain text is enough as content, because the merge itself is scripted and just the
        // presence of the file matters.
        if (row.present)
            DoorwardTest::WriteFile(Path("VideoIntercom"), "left over");
        // The outcome has to be set before the call under test. In the first row it goes unused,
        // since no merge is attempted.
        Schemalift::Testing::ScriptVideoIntercomUpdate(row.mergeSucceeds);

        Keel::Testing::LogCapture capture;
        EXPECT_EQ(row.result, orvane::DBPostProcessV260());
        EXPECT_EQ(row.sourceKept, DoorwardTest::Exists(Path("VideoIntercom")));
        const auto calls = Schemalift::Testing::VideoIntercomCalls();
        // The count is per row: one merge when the file is there, none when it is absent, which
        // still counts as success. The ASSERT also protects calls[0] below.
        ASSERT_EQ(row.present ? 1u : 0u, calls.size());
        if (row.present) {
            EXPECT_EQ(Path("VideoIntercom"), calls[0].source);
            EXPECT_EQ(Path("Doorward"), calls[0].target);
            EXPECT_EQ("Community", calls[0].community);
        }
        std::string errors;
        for (const auto& entry : capture.Entries()) {
            // Other levels and loggers are ignored. The matching texts are joined, so a second
            // error line would fail the comparison just as a missing one would.
            if (entry.level == Keel::details::LogLevel::Error && entry.logger == "ACC")
                errors += entry.text;
        }
        EXPECT_EQ(row.error, errors);
    }
}

} // namespace
