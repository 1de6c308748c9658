#include "AccessDBTestSupport.h"

#include "Keel/Testing.h"
#include "logical/AdvancedConfig/AdvancedConfigMgr.h"
#include "logical/Database/ParamsConfigSession.h"

#include <gtest/gtest.h>

namespace {

using Doorward::AdvancedConfigMgr;
using Doorward::ParamsConfigInfo;

class CAdvancedConfigMgrTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        CAccessDBTest::TearDown();
    }
    std::vector<int> Ids()
    {
        std::vector<int> ids;
        AdvancedConfigMgr::Instance()->GetAdvancedConfigInfo(ids);
        return ids;
    }
    // A new manager reads what is stored, as at the next start.
    std::vector<int> Reloaded()
    {
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        return Ids();
    }
    int Rows() { return CountRows("ParamsConfig", "ParamsType = ?", {Rowvault::CSQLite3Value(9)}); }
};

TEST_F(CAdvancedConfigMgrTest, StoredContentReadsAsIds)
{
    struct Row {
        const char* name;
        std::string content;
        std::vector<int> expected;
    };
    const std::vector<Row> rows = {{"plain list", "3|4|11", {3, 4, 11}},
                                   {"empty and text parts count as 0", "3||x|11", {3, 0, 0, 11}},
                                   {"empty content is one empty part", "", {0}},
                                   {"unknown values are kept", "0|99|-2", {0, 99, -2}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Raw().Execute("DELETE FROM ParamsConfig"));
        ParamsConfigInfo info;
        info.ParamsType = 9;
        info.ParamsContent = row.content;
        ASSERT_TRUE(Doorward::ParamsConfigSession::AddParamsConfig(info)) << row.name;
        EXPECT_EQ(row.expected, Reloaded()) << row.name;
    }
}

TEST_F(CAdvancedConfigMgrTest, FirstSetInsertsLaterSetsUpdateAndGetFollows)
{
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(0, Rows());
    ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({3, 4, 11}));
    EXPECT_EQ(1, Rows());
    EXPECT_EQ(std::vector<int>({3, 4, 11}), Ids()) << "the list follows what was stored";
    ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({5}));
    EXPECT_EQ(1, Rows()) << "the second save updates the row";
    EXPECT_EQ(std::vector<int>({5}), Ids());
    EXPECT_EQ(std::vector<int>({5}), Reloaded());
}

TEST_F(CAdvancedConfigMgrTest, FailedWritesLeaveMemoryAndTableAgreeing)
{
    RefuseRowsWhere("ParamsConfig", "INSERT", "NEW.ParamsType = 9");
    EXPECT_FALSE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({3}));
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(0, Rows());
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_INSERT_ParamsConfig"));
    // The flag stayed clear, so the next save inserts.
    ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({3}));
    EXPECT_EQ(1, Rows());
    EXPECT_EQ(std::vector<int>({3}), Reloaded());
}

TEST_F(CAdvancedConfigMgrTest, AFailedUpdateKeepsTheStoredList)
{
    ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({3, 4}));
    RefuseRowsWhere("ParamsConfig", "UPDATE", "1");
    EXPECT_FALSE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({7}));
    EXPECT_EQ(std::vector<int>({3, 4}), Ids());
    EXPECT_EQ(1, Rows()) << "a failed update does not fall back to an insert";
    EXPECT_EQ(std::vector<int>({3, 4}), Reloaded());
}

} // namespace
