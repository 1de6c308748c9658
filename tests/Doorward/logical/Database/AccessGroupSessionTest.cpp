#include "AccessDBTestSupport.h"

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/DBSessionUtil.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Doorward;

const char kHostile[] = "x'); DROP TABLE CardTable; --";

AccessGroupObjectInfo Object(const std::string& group, int door, const std::string& device, int type)
{
    AccessGroupObjectInfo o;
    DBSessionUtil::CopyFixedText(o.AccessGroupID, group);
    o.DoorID = door;
    DBSessionUtil::CopyFixedText(o.DeviceID, device);
    o.ObjectType = type;
    return o;
}

std::vector<std::string> ObjectTexts(const std::string& group)
{
    std::vector<AccessGroupObjectInfo> objects;
    EXPECT_TRUE(AccessGroupObjectSession::QueryAccessGroupObjectByAccessGroupID(objects, group));
    std::vector<std::string> texts;
    for (const AccessGroupObjectInfo& o : objects)
        texts.push_back(std::string(o.AccessGroupID) + "/" + std::to_string(o.DoorID) + "/" + o.DeviceID + "/" +
                        std::to_string(o.ObjectType));
    std::sort(texts.begin(), texts.end());
    return texts;
}

std::vector<AccessGroupInfo> AllGroups()
{
    std::vector<AccessGroupInfo> groups;
    EXPECT_TRUE(AccessGroupSession::QueryAllAccessGroup(groups));
    return groups;
}

class AccessGroupSessionTest : public DoorwardTest::CAccessDBTest {};

TEST_F(AccessGroupSessionTest, GroupRoundTripsWithQuotesAndHostileTextAndStartsNotDownloaded)
{
    struct Case {
        const char* name;
        std::string guid, groupName, plan, remark, orgs;
    };
    const std::vector<Case> cases = {
        {"plain", "G1", "Gate", "T1", "remark", "O1@O2"},
        {"quotes", "G2", "Gate 'A'", "T'2", "it''s", "O'1"},
        {"hostile everywhere", kHostile, kHostile, kHostile, kHostile, kHostile},
        {"no organisation", "G4", "Empty", "T1", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AccessGroupSession::AddAccessGroup(c.guid, c.groupName, c.plan, c.remark, c.orgs));
    }
    ASSERT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1) << "the hostile text ran as SQL";

    const std::vector<AccessGroupInfo> groups = AllGroups();
    ASSERT_EQ(groups.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(groups[i].AcessGroupID, cases[i].guid);
        EXPECT_EQ(groups[i].GroupName, cases[i].groupName);
        EXPECT_EQ(groups[i].PlanTemplate, cases[i].plan);
        EXPECT_EQ(groups[i].Remark, cases[i].remark);
        EXPECT_EQ(groups[i].OrgnizationGuid, cases[i].orgs);
        EXPECT_EQ(groups[i].DownloadStatus, 1);
    }
}

TEST_F(AccessGroupSessionTest, LongTextIsStoredWholeAndCutOnACharacterBoundaryWhenRead)
{
    const std::string e = "\xC3\xA9"; // two bytes
    struct Case {
        const char* name;
        std::string text;
    };
    // Name and remark are read whole, however many bytes they hold.
    const std::vector<Case> cases = {
        {"70 plain characters", std::string(70, 'n')},
        {"two-byte character across byte 64", std::string(63, 'a') + e + "zz"},
        {"two-byte character ending at byte 64", std::string(62, 'b') + e + "zz"},
        {"200-character remark", std::string(200, 'r')},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const std::string guid = "G" + std::to_string(i);
        ASSERT_TRUE(AccessGroupSession::AddAccessGroup(guid, c.text, "T1", c.text, ""));
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT GroupName, Remark FROM AccessGroup WHERE AcessGroupID = ?", {guid}, rs);
        EXPECT_EQ(rs.GetString(0), c.text) << "stored whole";
        EXPECT_EQ(rs.GetString(1), c.text) << "stored whole";
    }
    const std::vector<AccessGroupInfo> groups = AllGroups();
    ASSERT_EQ(groups.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(groups[i].GroupName, cases[i].text);
        EXPECT_EQ(groups[i].Remark, cases[i].text);
    }
}

TEST_F(AccessGroupSessionTest, ModifiersChangeOnlyTheirGroupAndField)
{
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G1", "One", "T1", "r1", "O1"));
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G2", "Two", "T2", "r2", "O2"));
    struct Case {
        const char* name;
        std::function<bool()> modify;
        std::function<std::string(const AccessGroupInfo&)> field;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"name", [] { return AccessGroupSession::ModifyGroupName("Gate 'B'", "G1"); },
         [](const AccessGroupInfo& g) { return std::string(g.GroupName); }, "Gate 'B'"},
        {"template", [] { return AccessGroupSession::ModifyPlanTemplate("T9", "G1"); },
         [](const AccessGroupInfo& g) { return std::string(g.PlanTemplate); }, "T9"},
        {"remark", [] { return AccessGroupSession::ModifyRemark(kHostile, "G1"); },
         [](const AccessGroupInfo& g) { return std::string(g.Remark); }, kHostile},
        {"status", [] { return AccessGroupSession::ModifyDownloadStatus(6, "G1"); },
         [](const AccessGroupInfo& g) { return std::to_string(g.DownloadStatus); }, "6"},
        {"organisations, list longer than its count says",
         [] { return AccessGroupSession::ModifyOrgnizationGuid(std::string(400, 'o') + "@O7", 1, "G1"); },
         [](const AccessGroupInfo& g) { return g.OrgnizationGuid; }, std::string(400, 'o') + "@O7"},
        {"organisations emptied", [] { return AccessGroupSession::ModifyOrgnizationGuid("", 0, "G1"); },
         [](const AccessGroupInfo& g) { return g.OrgnizationGuid; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.modify());
        const std::vector<AccessGroupInfo> groups = AllGroups();
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(c.field(groups[0]), c.expected);
        EXPECT_EQ(std::string(groups[1].GroupName) + groups[1].PlanTemplate + groups[1].Remark +
                      std::to_string(groups[1].DownloadStatus) + groups[1].OrgnizationGuid,
                  "TwoT2r21O2")
            << "the other group changed";
    }
    // A change of a group that does not exist runs and touches nothing.
    EXPECT_TRUE(AccessGroupSession::ModifyGroupName("Ghost", "G0"));
    EXPECT_TRUE(AccessGroupSession::DeleteAccessGroupByAcessGroupID("G0"));
    EXPECT_EQ(CountRows("AccessGroup"), 2);
    EXPECT_TRUE(AccessGroupSession::DeleteAccessGroupByAcessGroupID("G1"));
    ASSERT_EQ(AllGroups().size(), 1u);
    EXPECT_EQ(std::string(AllGroups()[0].AcessGroupID), "G2");
}

TEST_F(AccessGroupSessionTest, StatusReadsGiveIdAndStatusUnderBothNames)
{
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G1", "One", "T1", "", ""));
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G2", "Two", "T1", "", ""));
    ASSERT_TRUE(AccessGroupSession::ModifyDownloadStatus(16, "G2")); // a bit state of old files
    for (auto read :
         {&AccessGroupSession::QueryAllAccessGroupDownloadStatus, &AccessGroupSession::QueryAllAccessGroupStatus}) {
        SCOPED_TRACE(read == &AccessGroupSession::QueryAllAccessGroupStatus ? "QueryAllAccessGroupStatus"
                                                                            : "QueryAllAccessGroupDownloadStatus");
        std::vector<AccessGroupStatusInfo> statuses(1); // appended to, not cleared
        ASSERT_TRUE(read(statuses));
        ASSERT_EQ(statuses.size(), 3u);
        EXPECT_EQ(std::string(statuses[1].AcessGroupID) + ":" + std::to_string(statuses[1].DownloadStatus) + " " +
                      statuses[2].AcessGroupID + ":" + std::to_string(statuses[2].DownloadStatus),
                  "G1:1 G2:16");
    }
}

TEST_F(AccessGroupSessionTest, ObjectDeletesMatchDoorsByIdAndDevicesByDeviceAndType)
{
    const std::vector<AccessGroupObjectInfo> rows = {
        Object("G1", 3, "D1", 1),  Object("G1", 4, "D1", 1), Object("G1", -1, "D1", 2),
        Object("G1", -1, "D2", 2), Object("G2", 3, "D1", 1), Object("G2", -1, "D1", 2),
    };
    struct Case {
        const char* name;
        AccessGroupObjectInfo deleted;
        std::vector<std::string> g1Left;
    };
    const std::vector<Case> cases = {
        {"door 3, whatever device the record names",
         Object("G1", 3, "other", 1),
         {"G1/-1/D1/2", "G1/-1/D2/2", "G1/4/D1/1"}},
        {"whole device D1", Object("G1", 99, "D1", 2), {"G1/-1/D2/2", "G1/3/D1/1", "G1/4/D1/1"}},
        {"device type does not match a door row",
         Object("G1", 3, "D1", 3),
         {"G1/-1/D1/2", "G1/-1/D2/2", "G1/3/D1/1", "G1/4/D1/1"}},
        {"door not in the group", Object("G1", 7, "D1", 1), {"G1/-1/D1/2", "G1/-1/D2/2", "G1/3/D1/1", "G1/4/D1/1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(AccessGroupObjectSession::DeleteAccessGroupObjectByAccessGroupID("G1"));
        ASSERT_TRUE(AccessGroupObjectSession::DeleteAccessGroupObjectByAccessGroupID("G2"));
        for (const AccessGroupObjectInfo& o : rows)
            ASSERT_TRUE(AccessGroupObjectSession::AddAccessGroupObject(o));
        ASSERT_TRUE(AccessGroupObjectSession::DeleteAccessGroupObject(c.deleted));
        EXPECT_EQ(ObjectTexts("G1"), c.g1Left);
        EXPECT_EQ(ObjectTexts("G2"), (std::vector<std::string>{"G2/-1/D1/2", "G2/3/D1/1"})) << "other group";
    }
    ASSERT_TRUE(AccessGroupObjectSession::DeleteAccessGroupObjectByAccessGroupID("G1"));
    EXPECT_EQ(ObjectTexts("G1"), std::vector<std::string>());
    EXPECT_EQ(ObjectTexts("G2").size(), 2u);
}

TEST_F(AccessGroupSessionTest, PersonsOfAGroupAreListedAndDeletedByGroup)
{
    std::vector<std::string> persons;
    ASSERT_TRUE(AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(persons, "G1"));
    EXPECT_TRUE(persons.empty()) << "a group without persons";

    ASSERT_TRUE(AccessGroupPersonelSession::AddAccessGroupPersonel("P1", "G1"));
    ASSERT_TRUE(AccessGroupPersonelSession::AddAccessGroupPersonel(kHostile, "G1"));
    ASSERT_TRUE(AccessGroupPersonelSession::AddAccessGroupPersonel("P3", "G2"));
    Rowvault::CSQLite3Recordset rs;
    Raw().Query("SELECT AccessGroupID, PersonelID FROM AccessGroupPersonel WHERE PersonelID = 'P1'", rs);
    EXPECT_EQ(rs.GetString(0) + "/" + rs.GetString(1), "G1/P1") << "group first, then person";

    ASSERT_TRUE(AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(persons, "G1"));
    std::sort(persons.begin(), persons.end());
    EXPECT_EQ(persons, (std::vector<std::string>{"P1", kHostile}));

    ASSERT_TRUE(AccessGroupPersonelSession::DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID("P1", "G2"));
    EXPECT_EQ(CountRows("AccessGroupPersonel"), 3) << "P1 is not in G2";
    ASSERT_TRUE(AccessGroupPersonelSession::DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID("P1", "G1"));
    ASSERT_TRUE(AccessGroupPersonelSession::DeleteAccessGroupPersonelByAccessGroupID("G1"));
    persons.clear();
    ASSERT_TRUE(AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(persons, "G2"));
    EXPECT_EQ(persons, std::vector<std::string>{"P3"});
    EXPECT_EQ(CountRows("AccessGroupPersonel"), 1);
}

TEST_F(AccessGroupSessionTest, MissingTableGivesFalseWithoutExceptionAndLeavesTheOutputAlone)
{
    ASSERT_TRUE(Raw().Execute("DROP TABLE AccessGroup"));
    ASSERT_TRUE(Raw().Execute("DROP TABLE AccessGroupObject"));
    ASSERT_TRUE(Raw().Execute("DROP TABLE AccessGroupPersonel"));
    std::vector<AccessGroupInfo> groups(1);
    std::vector<AccessGroupStatusInfo> statuses(1);
    std::vector<AccessGroupObjectInfo> objects(1);
    std::vector<std::string> persons(1, "kept");
    struct Case {
        const char* name;
        std::function<bool()> call;
    };
    const std::vector<Case> cases = {
        {"add group", [] { return AccessGroupSession::AddAccessGroup("G1", "n", "t", "r", ""); }},
        {"query groups", [&] { return AccessGroupSession::QueryAllAccessGroup(groups); }},
        {"query statuses", [&] { return AccessGroupSession::QueryAllAccessGroupDownloadStatus(statuses); }},
        {"modify status", [] { return AccessGroupSession::ModifyDownloadStatus(2, "G1"); }},
        {"add object", [] { return AccessGroupObjectSession::AddAccessGroupObject(Object("G1", 1, "D1", 1)); }},
        {"query objects",
         [&] { return AccessGroupObjectSession::QueryAccessGroupObjectByAccessGroupID(objects, "G1"); }},
        {"delete object", [] { return AccessGroupObjectSession::DeleteAccessGroupObject(Object("G1", 1, "D1", 1)); }},
        {"add person", [] { return AccessGroupPersonelSession::AddAccessGroupPersonel("P1", "G1"); }},
        {"query persons",
         [&] { return AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(persons, "G1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool result = true;
        EXPECT_NO_THROW(result = c.call());
        EXPECT_FALSE(result);
    }
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(statuses.size(), 1u);
    EXPECT_EQ(objects.size(), 1u);
    EXPECT_EQ(persons, std::vector<std::string>{"kept"});
}

TEST_F(AccessGroupSessionTest, BeginsThroughTwoFamiliesNestAndTheSecondCommitIsHarmless)
{
    ASSERT_TRUE(AccessGroupObjectSession::BeginTransaction());
    ASSERT_TRUE(AccessGroupPersonelSession::BeginTransaction());
    ASSERT_TRUE(AccessGroupObjectSession::AddAccessGroupObject(Object("G1", 1, "D1", 1)));
    ASSERT_TRUE(AccessGroupPersonelSession::AddAccessGroupPersonel("P1", "G1"));
    EXPECT_EQ(CountRows("AccessGroupObject"), 0) << "not visible before the outermost commit";
    EXPECT_TRUE(AccessGroupObjectSession::CommitTransaction());
    EXPECT_EQ(CountRows("AccessGroupObject"), 0) << "an inner commit commits nothing";
    EXPECT_TRUE(AccessGroupPersonelSession::CommitTransaction());
    EXPECT_EQ(CountRows("AccessGroupObject"), 1);
    EXPECT_EQ(CountRows("AccessGroupPersonel"), 1);
    EXPECT_TRUE(AccessGroupSession::CommitTransaction()) << "a commit with nothing open";
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G1", "n", "t", "r", ""));
    EXPECT_EQ(CountRows("AccessGroup"), 1) << "the connection is usable afterwards";
}

TEST_F(AccessGroupSessionTest, FailureInsideATransactionLeavesNothingOfIt)
{
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("G0", "kept", "T", "", ""));
    ASSERT_TRUE(AccessGroupSession::BeginTransaction());
    EXPECT_TRUE(AccessGroupSession::AddAccessGroup("G1", "One", "T", "", ""));
    EXPECT_TRUE(AccessGroupObjectSession::AddAccessGroupObject(Object("G1", 1, "D1", 1)));
    EXPECT_FALSE(AccessGroupSession::AddAccessGroup("G0", "same key", "T", "", ""));
    EXPECT_FALSE(AccessGroupPersonelSession::AddAccessGroupPersonel("P1", "G1")) << "the transaction has failed";
    EXPECT_FALSE(AccessGroupSession::CommitTransaction());
    EXPECT_EQ(CountRows("AccessGroup"), 1);
    EXPECT_EQ(CountRows("AccessGroup", "AcessGroupID = 'G0' AND GroupName = 'kept'"), 1);
    EXPECT_EQ(CountRows("AccessGroupObject"), 0);
    EXPECT_EQ(CountRows("AccessGroupPersonel"), 0);
}

TEST_F(AccessGroupSessionTest, NoValueIsSplicedIntoAStatement)
{
    Rowvault::Testing::CStatementLog log;
    ASSERT_TRUE(AccessGroupSession::AddAccessGroup("GUID-7", "Name-7", "Plan-7", "Remark-7", "Org-7"));
    ASSERT_TRUE(AccessGroupSession::ModifyOrgnizationGuid("Org-8", 1, "GUID-7"));
    ASSERT_TRUE(AccessGroupObjectSession::AddAccessGroupObject(Object("GUID-7", 12345, "Dev-7", 1)));
    ASSERT_TRUE(AccessGroupObjectSession::DeleteAccessGroupObject(Object("GUID-7", 12345, "Dev-7", 2)));
    ASSERT_TRUE(AccessGroupPersonelSession::AddAccessGroupPersonel("Person-7", "GUID-7"));
    const std::vector<Rowvault::Testing::StatementRecord> records = log.Records();
    ASSERT_FALSE(records.empty());
    for (const Rowvault::Testing::StatementRecord& r : records)
        for (const char* value : {"GUID-7", "Name-7", "Plan-7", "Remark-7", "Org-", "12345", "Dev-7", "Person-7"})
            EXPECT_EQ(r.sql.find(value), std::string::npos) << value << " in " << r.sql;
}

} // namespace
