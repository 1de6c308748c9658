#include "AccessDBTestSupport.h"

#include "logical/Database/ParamsConfigSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <tuple>

namespace {

using Doorward::ParamsConfigInfo;
namespace Session = Doorward::ParamsConfigSession;

ParamsConfigInfo Param(int type, const std::string& content, const std::string& device = std::string())
{
    ParamsConfigInfo info;
    info.ParamsType = type;
    info.ParamsContent = content;
    info.DeviceGUID = device;
    return info;
}

using Key = std::tuple<int, std::string, std::string>;

std::vector<Key> Keys(const std::vector<ParamsConfigInfo>& rows)
{
    std::vector<Key> keys;
    for (const ParamsConfigInfo& r : rows)
        keys.emplace_back(r.ParamsType, r.DeviceGUID, r.ParamsContent);
    std::sort(keys.begin(), keys.end());
    return keys;
}

class ParamsConfigSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        DoorwardTest::CAccessDBTest::SetUp();
        for (const ParamsConfigInfo& p : m_rows)
            ASSERT_TRUE(Session::AddParamsConfig(p));
    }

    const std::vector<ParamsConfigInfo> m_rows = {
        Param(1, "issuer", "DEV-A"),
        Param(2, "finger", "DEV-A"),
        Param(1, "issuer b", "DEV-B"),
        Param(9, "1,0,1,"),
    };
};

TEST_F(ParamsConfigSessionTest, QueryByDeviceAndForAllAppendsWithoutClearing)
{
    struct Row {
        const char* name;
        std::string device;
        std::vector<ParamsConfigInfo> expected;
    };
    const std::vector<Row> rows = {
        {"every device", "", m_rows},
        {"one device", "DEV-A", {m_rows[0], m_rows[1]}},
        {"unknown device", "DEV-Z", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ParamsConfigInfo> got;
        ASSERT_TRUE(Session::QueryParamsConfig(got, row.device));
        EXPECT_EQ(Keys(got), Keys(row.expected));
        // A second query appends again: every row twice.
        ASSERT_TRUE(Session::QueryParamsConfig(got, row.device));
        std::vector<ParamsConfigInfo> twice = row.expected;
        twice.insert(twice.end(), row.expected.begin(), row.expected.end());
        EXPECT_EQ(Keys(got), Keys(twice));
    }
}

TEST_F(ParamsConfigSessionTest, FailedQueryLeavesTheVectorAsItWas)
{
    std::vector<ParamsConfigInfo> got = {Param(77, "caller's")};
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ParamsConfig", SQLITE_IOERR);
    EXPECT_FALSE(Session::QueryParamsConfig(got, ""));
    EXPECT_EQ(Keys(got), Keys({Param(77, "caller's")}));
}

TEST_F(ParamsConfigSessionTest, ModifyChangesOnlyTheAddressedRowAndSucceedsWithoutOne)
{
    struct Row {
        const char* name;
        ParamsConfigInfo change;
        int changedIndex; // -1: no row matches
    };
    const std::vector<Row> rows = {
        {"type and device match", Param(1, "new issuer", "DEV-A"), 0},
        {"device-less row", Param(9, "0,0,0,"), 3},
        {"type of another device", Param(2, "nothing", "DEV-B"), -1},
        {"no such type", Param(5, "nothing", "DEV-A"), -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ParamsConfigInfo> before;
        ASSERT_TRUE(Session::QueryParamsConfig(before, ""));
        EXPECT_TRUE(Session::ModifyParamsContent(row.change));
        std::vector<ParamsConfigInfo> expected = m_rows;
        if (row.changedIndex >= 0)
            expected[static_cast<size_t>(row.changedIndex)].ParamsContent = row.change.ParamsContent;
        std::vector<ParamsConfigInfo> after;
        ASSERT_TRUE(Session::QueryParamsConfig(after, ""));
        EXPECT_EQ(Keys(after), Keys(expected));
        // Back to the fixture's rows for the next case.
        if (row.changedIndex >= 0) {
            ASSERT_TRUE(Session::ModifyParamsContent(m_rows[static_cast<size_t>(row.changedIndex)]));
        }
    }
}

TEST_F(ParamsConfigSessionTest, AnyTextIsStoredUnchanged)
{
    const std::vector<std::string> texts = {
        "it's", "''",         "a'b'c'", "'); DELETE FROM ParamsConfig; --", "50% of a_b", "\xE9\x97\xA8 \xE7\xA6\x81",
        "",     "semi;colon",
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i]);
        const std::string device = "O'Brien " + std::to_string(i);
        ASSERT_TRUE(Session::AddParamsConfig(Param(50, texts[i], device)));
        std::vector<ParamsConfigInfo> got;
        ASSERT_TRUE(Session::QueryParamsConfig(got, device));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].ParamsContent, texts[i]);
        EXPECT_EQ(got[0].DeviceGUID, device);
        ASSERT_TRUE(Session::ModifyParamsContent(Param(50, texts[i] + "'", device)));
        got.clear();
        ASSERT_TRUE(Session::QueryParamsConfig(got, device));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].ParamsContent, texts[i] + "'");
    }
    EXPECT_EQ(CountRows("ParamsConfig"), static_cast<int>(m_rows.size() + texts.size()));
}

} // namespace
