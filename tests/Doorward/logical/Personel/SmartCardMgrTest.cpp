// The smart-card collection settings: one ParamsConfig row of kind 7, read at creation and
// rewritten by each save.
#include "AccessDBTestSupport.h"

#include "logical/Personel/SmartCardMgr.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"

#include <gtest/gtest.h>

namespace DoorwardTest {
namespace {

using Doorward::CSmartCardMgr;

// Checks that the four card settings are taken from one bar-separated text in ParamsConfig and
// written back in the same form. The fixture drops the settings singleton around each test, since
// an object left from an earlier one would still hold that test's values. Tests then go through
// Started, which creates the object and lets it read the table, so rows have to be in place before
// that call. Values renders the getters in the form of the stored text, so memory and table are
// compared with the same literals.
class CSmartCardMgrTest : public CAccessDBTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, so the settings object is dropped
        // while the base is still in place.
        CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        CAccessDBTest::TearDown();
    }

    // An empty parameter table without refusals and no settings object, for the next row.
    void StartOver()
    {
        Keel::Testing::ResetSingleton<CSmartCardMgr>();
        // The trigger names have to match those that RefuseRowsWhere creates for this table. IF
        // EXISTS covers the first case, when there are none yet.
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse_INSERT_ParamsConfig"));
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER IF EXISTS refuse_UPDATE_ParamsConfig"));
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
    }

    // The four values as one text, for comparison.
    // As start-up makes it: created, then read by Init (the constructor reads nothing).
    static CSmartCardMgr* Started()
    {
        CSmartCardMgr* mgr = Keel::CSingleton<CSmartCardMgr>::Instance();
        mgr->Init();
        return mgr;
    }

    static std::string Values(const CSmartCardMgr& mgr)
    {
        return std::to_string(mgr.GetCardMode()) + "|" + std::to_string(mgr.GetCardSenderType()) + "|" +
               std::to_string(mgr.GetFingerReaderType()) + "|" + std::to_string(mgr.GetIdentificationReaderType());
    }
};

TEST_F(CSmartCardMgrTest, ReadsTheStoredRowAtCreation)
{
    struct Row {
        const char* name;
        std::string stored; // content of a kind-7 row; empty for no row
        std::string deviceGuid;
        std::string values;
    };
    // No row and a short row differ: without a row the defaults 0|2|4|6 stay, but "1|2" turns the
    // two missing readers to 0, not to 4 and 6. In "x|2||7" both x and the empty third part give
    // 0, and the 7 keeps its fourth place.
    const Row rows[] = {
        {"no row keeps the defaults", "", "", "0|2|4|6"},
        {"a full row", "2|2|5|7", "", "2|2|5|7"},
        {"missing parts read as 0", "1|2", "", "1|2|0|0"},
        {"parts that are no numbers read as 0", "x|2||7", "", "0|2|0|7"},
        {"a row of a device counts as well", "1|2|5|6", "DEV-1", "1|2|5|6"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        // With a row of another kind present, the read has to select by kind; in the first case it
        // must not disturb the defaults.
        ASSERT_TRUE(Raw().Execute("INSERT INTO ParamsConfig VALUES(1, 'other kind', '')"));
        if (!row.stored.empty()) {
            ASSERT_TRUE(Raw().Execute("INSERT INTO ParamsConfig VALUES(7, ?, ?)", {row.stored, row.deviceGuid}));
        }
        EXPECT_EQ(row.values, Values(*Started()));
    }
}

TEST_F(CSmartCardMgrTest, TheFirstSaveAddsTheRowAndLaterSavesChangeIt)
{
    CSmartCardMgr* mgr = Started();
    const auto save = [mgr](int mode, int sender, int finger, int idReader) {
        return mgr->SetCollectDevConfig(static_cast<Doorward::CardMode>(mode),
                                        static_cast<Doorward::CardSenderType>(sender),
                                        static_cast<Doorward::FingerReaderType>(finger),
                                        static_cast<Swipedesk::IdentificationReaderType>(idReader));
    };
    ASSERT_TRUE(save(1, 2, 5, 7));
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsType = 7 AND ParamsContent = '1|2|5|7'"));
    ASSERT_TRUE(save(2, 2, 4, 6));
    // Still one row, so the second save was an update and not another insert.
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsType = 7"));
    EXPECT_EQ(1, CountRows("ParamsConfig", "ParamsContent = '2|2|4|6'"));
    EXPECT_EQ("2|2|4|6", Values(*mgr));

    // A new object reads what was saved.
    Keel::Testing::ResetSingleton<CSmartCardMgr>();
    EXPECT_EQ("2|2|4|6", Values(*Started()));
}

TEST_F(CSmartCardMgrTest, AFailedSaveKeepsThePreviousValues)
{
    struct Row {
        const char* name;
        bool storedFirst; // a row exists, so the save is an update
        std::string refuse;
        std::string values;
    };
    // The stored row decides which statement the save issues, and that one is refused. The values
    // to keep are the defaults in the first case and those read from the row in the second.
    const Row rows[] = {
        {"a refused insert", false, "INSERT", "0|2|4|6"},
        {"a refused update", true, "UPDATE", "1|2|5|7"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        if (row.storedFirst) {
            ASSERT_TRUE(Raw().Execute("INSERT INTO ParamsConfig VALUES(7, '1|2|5|7', '')"));
        }
        CSmartCardMgr* mgr = Started();
        // The condition "1" holds for every row, so each statement of this kind on the table is
        // refused.
        RefuseRowsWhere("ParamsConfig", row.refuse, "1");
        EXPECT_FALSE(mgr->SetCollectDevConfig(
            Doorward::CardAndFingerAndIdentification, static_cast<Doorward::CardSenderType>(2),
            static_cast<Doorward::FingerReaderType>(5), static_cast<Swipedesk::IdentificationReaderType>(7)));
        EXPECT_EQ(row.values, Values(*mgr));
        EXPECT_EQ(row.storedFirst ? 1 : 0, CountRows("ParamsConfig", "ParamsType = 7"));
    }
}

} // namespace
} // namespace DoorwardTest
