// The card-status rows of the access groups, each change with one of its steps made to fail (a
// refused row, a failed commit): the change stands with all its rows or not at all, and memory,
// the tables and a fresh reload agree.
#include "../NetWork/StepFaultTestSupport.h"

#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AccessGroupRights.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/Singleton.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace DoorwardTest {
namespace {

using Doorward::AccessGroupObjectInfo;
using Doorward::CAccessGroupRights;
using Doorward::CAcessGroup;
using Doorward::CAcessGroupManager;
using Doorward::CRefPtr;
using Doorward::GroupData;

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

AccessGroupObjectInfo Door(int doorId)
{
    AccessGroupObjectInfo o;
    o.ObjectType = CAccessGroupRights::kObjectDoor;
    o.DoorID = doorId;
    Doorward::DBSessionUtil::CopyFixedText(o.DeviceID, "dev-A");
    return o;
}

// Persons p-1 and p-2 with cards c-1 and c-2; dev-A has doors 101 (number 1) and 102 (number 2).
class AccessGroupRightsTest : public CStepFaultTest {
protected:
    void SetUp() override
    {
        CStepFaultTest::SetUp();
        AddCard(1);
        AddCard(2);
        // Listening for failed batches, as at start-up.
        Groups()->Init();
        LoadStores({});
        GroupResourceInfo door;
        door.iDoorID = 102;
        door.iDoorNo = 2;
        door.strName = "Door 2";
        door.strDeviceGUID = "dev-A";
        ASSERT_TRUE(m_groups->AddDoorResource(1, door));
        Settle();
    }

    int Rows(const std::string& group) { return CountRows("CardStatusTable", "GroupGuid = ?", {group}); }
    std::string Mask(int n, const std::string& group)
    {
        Rowvault::CSQLite3Recordset rs;
        if (!Raw().Query("SELECT DoorRight FROM CardStatusTable WHERE CardGuid = ? AND GroupGuid = ?",
                         {"c-" + std::to_string(n), group}, rs) ||
            rs.IsEOF())
            return "none";
        return rs.GetString(0);
    }
};

class GroupFillTest : public AccessGroupRightsTest {};

TEST_P(GroupFillTest, ANewGroupGetsItsMembersAndEveryRowOrNothing)
{
    const StepFault& f = GetParam();
    const CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup("New", "", "", "", false);
    ASSERT_TRUE(g);
    const std::string id = g->GetAcessGroupID();
    GroupData data;
    data.PersonelIDs = {"p-1", "p-2"};
    data.Objects = {Door(101), Door(102)};
    Arm(f);
    const bool stood = CAccessGroupRights::FillGroup(g, data);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands, stood) << f.name;
    EXPECT_EQ(f.stands, g->HasPersonel("p-1") && g->HasPersonel("p-2")) << f.name;
    EXPECT_EQ(f.stands, g->HasDoor(101) && g->HasDoor(102)) << f.name;
    EXPECT_FALSE(!f.stands && (g->HasPersonel("p-1") || g->HasDoor(101))) << f.name << ": part of a failed fill";
    EXPECT_EQ(f.stands ? 2 : 0, Rows(id)) << f.name;
    EXPECT_EQ(f.stands ? "3,0,0,0" : "none", Mask(2, id)) << f.name << ": both doors in one mask";
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kFillFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"ACardRowIsRefused", "CardStatusTable", "INSERT", "NEW.CardGuid = 'c-2'"},
    {"AMemberRowIsRefused", "AccessGroupPersonel", "INSERT", "NEW.PersonelID = 'p-2'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, GroupFillTest, testing::ValuesIn(kFillFaults), StepFaultName);

class GroupEditTest : public AccessGroupRightsTest {};

// A group of p-1 and p-2 on doors 101 and 102 loses door 102 and p-2.
TEST_P(GroupEditTest, AnEditRewritesTheMasksAndMembersOrLeavesTheGroupAsItWas)
{
    const StepFault& f = GetParam();
    const CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup("Edited", "", "", "", false);
    ASSERT_TRUE(g);
    const std::string id = g->GetAcessGroupID();
    GroupData data;
    data.PersonelIDs = {"p-1", "p-2"};
    data.Objects = {Door(101), Door(102)};
    ASSERT_TRUE(CAccessGroupRights::FillGroup(g, data));
    Settle();
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(101)};
    Arm(f);
    const bool stood = CAccessGroupRights::ApplyChanges(g, data);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands, stood) << f.name;
    EXPECT_EQ(!f.stands, g->HasDoor(102)) << f.name;
    EXPECT_EQ(!f.stands, g->HasPersonel("p-2")) << f.name;
    EXPECT_TRUE(g->HasDoor(101) && g->HasPersonel("p-1")) << f.name;
    EXPECT_EQ(f.stands ? "1,0,0,0" : "3,0,0,0", Mask(1, id)) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kEditFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"AMaskIsRefused", "CardStatusTable", "UPDATE", "OLD.CardGuid = 'c-2'"},
    {"TheLeavingMemberIsRefused", "AccessGroupPersonel", "DELETE", "OLD.PersonelID = 'p-2'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, GroupEditTest, testing::ValuesIn(kEditFaults), StepFaultName);

class GroupDeleteTest : public AccessGroupRightsTest {};

TEST_P(GroupDeleteTest, AGroupGoesWithItsRowsOrStaysWithThem)
{
    const StepFault& f = GetParam();
    AddRow(1, "dev-A");
    AddRow(2, "dev-A");
    Arm(f);
    const bool stood = CAccessGroupRights::DeleteGroupWithRows(m_group);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands, stood) << f.name;
    EXPECT_EQ(f.stands, !Groups()->GetAcessGroupByID(m_group)) << f.name;
    EXPECT_EQ(f.stands ? 0 : 1, CountRows("AccessGroup", "AcessGroupID = ?", {m_group})) << f.name;
    EXPECT_EQ(f.stands ? 0 : 2, Rows(m_group)) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kDeleteFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"TheGroupRowIsRefused", "AccessGroup", "DELETE", "1"},
    {"ItsCardRowsAreRefused", "CardStatusTable", "DELETE", "OLD.CardGuid = 'c-2'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, GroupDeleteTest, testing::ValuesIn(kDeleteFaults), StepFaultName);

// Two persons join the group by one notice: a refused row of the second person's card leaves
// neither card with a row, and the group still shows a change waiting for its devices.
TEST_F(AccessGroupRightsTest, ANoticesRowsStandAllOrNoneAndTheGroupWaitsForItsDevices)
{
    const CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(m_group);
    ASSERT_TRUE(g);
    ASSERT_TRUE(g->SetDownloadStatus(Doorward::kGroupDownloadSucceeded));
    ASSERT_TRUE(g->AddPersonel("p-1", false, false));
    ASSERT_TRUE(g->AddPersonel("p-2", false, false));
    Doorward::CAccessGroupObserver::Param added(5, m_group, 0);
    added.strObjectID = "p-1,p-2";
    const StepFault refused{"a row is refused", "CardStatusTable", "INSERT", "NEW.CardGuid = 'c-2'"};
    Arm(refused);
    EXPECT_TRUE(CAccessGroupRights::ApplyGroupNotice(added));
    Disarm(refused);
    Settle();
    EXPECT_EQ(0, Rows(m_group));
    EXPECT_EQ(Doorward::kGroupModified, g->GetDownloadStatus());

    // Once the rows can be written the same notice writes both.
    EXPECT_TRUE(CAccessGroupRights::ApplyGroupNotice(added));
    EXPECT_EQ(2, Rows(m_group));
    EXPECT_EQ("1,0,0,0", Mask(2, m_group));
    ExpectMemoryAsReloaded("the notice");
}

// A changed week plan or holiday group marks every group of its template modified and its rows
// to be sent again, each group's mark and rows in commits of their own. A mark whose commit
// failed leaves the group as its table holds it, in memory too, with no notice calling it
// modified (the page would offer a download of a change that did not stand); rows whose commit
// failed stay as they were. Either failure is the result.
TEST_F(AccessGroupRightsTest, ATemplatesGroupsAreMarkedOnlyByCommitsThatStood)
{
    struct Row {
        const char* name;
        int failingCommit; // the commit of the mark that fails, from 1; 0 for none
        int status;        // the group's status afterwards
        int down;          // its rows' DownStatus afterwards
        bool stands;
    };
    const Row rows[] = {
        {"nothing fails", 0, Doorward::kGroupModified, Doorward::kCardChanged, true},
        {"the group's commit fails", 1, Doorward::kGroupDownloadSucceeded, 0, false},
        {"the rows' commit fails", 2, Doorward::kGroupModified, 0, false},
    };
    const std::thread::id self = std::this_thread::get_id();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string planTemplate = std::string("template of ") + row.name;
        const CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup(row.name, planTemplate, "", "", false);
        ASSERT_TRUE(g);
        const std::string id = g->GetAcessGroupID();
        GroupData data;
        data.PersonelIDs = {"p-1", "p-2"};
        data.Objects = {Door(101)};
        ASSERT_TRUE(CAccessGroupRights::FillGroup(g, data));
        ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
        ASSERT_TRUE(g->SetDownloadStatus(Doorward::kGroupDownloadSucceeded));
        Settle();
        CNoticeRecorder<Doorward::CAccessGroupObserver> observer;
        g->RegisterObserver(&observer);

        int commits = 0;
        if (row.failingCommit == 1)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
        else if (row.failingCommit > 1)
            Rowvault::Testing::SetCallHook([&](const Rowvault::Testing::StatementRecord& r) {
                if (r.thread == self && r.op == Rowvault::Testing::Op::Commit && ++commits == row.failingCommit - 1)
                    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
            });
        const bool stood = CAccessGroupRights::MarkTemplateGroups(planTemplate);
        Rowvault::Testing::SetCallHook(nullptr);
        Rowvault::Testing::ClearFailures();
        Settle();

        EXPECT_EQ(row.stands, stood);
        EXPECT_EQ(row.status, g->GetDownloadStatus()) << "memory";
        EXPECT_EQ(1, CountRows("AccessGroup", "AcessGroupID = ? AND DownloadStatus = ?", {id, row.status}));
        EXPECT_EQ(2, CountRows("CardStatusTable", "GroupGuid = ? AND DownStatus = ?", {id, row.down}));
        for (const Doorward::CAccessGroupObserver::Param& p : observer.Delivered())
            EXPECT_FALSE(p.nType == 9 && p.nDownloadStatus != row.status)
                << "a notice says the group is in status " << p.nDownloadStatus;
        g->SyncUnregisterObserver(&observer);
        ExpectMemoryAsReloaded(row.name);
    }
}

} // namespace
} // namespace DoorwardTest
