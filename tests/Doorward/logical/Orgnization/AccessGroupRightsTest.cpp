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

// A changed week plan or holiday group marks the rows of every group of its template to be sent
// again and then the group modified, each in a commit of its own. Rows whose commit failed stay
// as they were and the group is not marked; a mark whose commit failed leaves the group as its
// table holds it, in memory too, with no notice calling it modified, and its changed rows for the
// next download. Either failure is the result. Whatever failed, a changes-only download of a
// group that reads modified sends its changed cards: the group's status never promises a change
// its rows do not carry.
TEST_F(AccessGroupRightsTest, ATemplatesGroupsAreMarkedOnlyByCommitsThatStood)
{
    struct Row {
        const char* name;
        int failingCommit; // the commit of the mark that fails, from 1; 0 for none
        int status;        // the group's status afterwards
        int down;          // its rows' DownStatus afterwards
        bool stands;
        std::vector<std::string> sent; // the card numbers a changes-only download sends then
    };
    const Row rows[] = {
        {"nothing fails", 0, Doorward::kGroupModified, Doorward::kCardChanged, true, {"1", "2"}},
        {"the rows' commit fails", 1, Doorward::kGroupDownloadSucceeded, 0, false, {}},
        {"the group's commit fails", 2, Doorward::kGroupDownloadSucceeded, Doorward::kCardChanged, false, {"1", "2"}},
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
        // Downloaded: nothing of the cards is left to send.
        ASSERT_TRUE(Raw().Execute(
            "UPDATE CardStatusTable SET DownStatus = 0, FingerDownStatus = 0, FaceDownStatus = 0 WHERE GroupGuid = ?",
            {id}));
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

        // The changes-only download the page offers for a modified group.
        const bool modified = g->GetDownloadStatus() == Doorward::kGroupModified;
        Site().ClearCallLog();
        ASSERT_TRUE(Mgr().StartGroupDownload({id}, true, false));
        Settle();
        bool documentSent = false;
        for (const Site::CallEntry& e : Site().CallLog())
            documentSent |= e.function == "Gantry_SetDevConfig" && e.device == "dev-A" && e.command == 3002;
        std::vector<std::string> sent;
        Site::XmlNode doc;
        if (documentSent && Site().LastDocument("dev-A", 3002, doc)) {
            const Site::XmlNode* auths = doc.Child("data")->Child("cardAuthorities");
            const Site::XmlNode* added = auths ? auths->Child("addAuthorities") : nullptr;
            for (const Site::XmlNode* a : added ? added->Children("auth") : std::vector<const Site::XmlNode*>())
                sent.push_back(a->Attr("cardNo"));
        }
        EXPECT_EQ(row.sent, sent);
        EXPECT_FALSE(modified && sent.empty()) << "the group reads modified with nothing to send";
    }
}

} // namespace
} // namespace DoorwardTest
