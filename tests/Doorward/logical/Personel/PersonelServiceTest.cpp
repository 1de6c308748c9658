// The person operations of the organisation page, each step of them made to fail in turn (a
// refused row, a failed commit): an operation stands whole or not at all, and memory, the
// database and a fresh reload agree afterwards.
#include "../NetWork/StepFaultTestSupport.h"

#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelService.h"

#include "Keel/Singleton.h"
#include "Rowvault/Testing.h"
#include "Viewhub/CustomConfigMgr.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace DoorwardTest {
namespace {

using Doorward::CAcessGroupManager;
using Doorward::CCardManager;
using Doorward::COrgnization;
using Doorward::COrgnizationManager;
using Doorward::CPersonelManager;
using Doorward::CPersonelService;
using Doorward::CRefPtr;

CPersonelManager* Personels()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

// p-1 (card c-1) and p-2 (card c-2) are members of the group, which holds door 1 of dev-A;
// c-1 has its right there; both persons belong to organisation A, beside an empty B.
class PersonelServiceTest : public CStepFaultTest {
protected:
    void SetUp() override
    {
        CStepFaultTest::SetUp();
        AddCard(1);
        AddCard(2);
        // Listening for failed batches, as at start-up.
        Groups()->Init();
        LoadStores({1, 2});
        AddRow(1, "dev-A");
        Orgs()->Init();
        const CRefPtr<COrgnization> root = Orgs()->AddOrgnization("Root", "", "", 1, true);
        ASSERT_TRUE(root);
        m_orgA = Orgs()->AddOrgnization("A", root->GetOrgID(), "", 2, true);
        m_orgB = Orgs()->AddOrgnization("B", root->GetOrgID(), "", 2, true);
        ASSERT_TRUE(m_orgA && m_orgB);
        Doorward::OrgnizationInfo info;
        m_orgA->GetOrgnizationInfo(info);
        for (const char* id : {"p-1", "p-2"}) {
            ASSERT_TRUE(Personels()->GetPersonelByID(id)->SetOrgnization(m_orgA->GetOrgID(), info.ID));
            m_orgA->AddPersonelID(id);
        }
        Settle();
    }
    void TearDown() override
    {
        Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
            Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::string());
        CStepFaultTest::TearDown();
    }

    bool InGroup(const std::string& personelId) const
    {
        return Groups()->GetAcessGroupByID(m_group)->HasPersonel(personelId);
    }

    CRefPtr<COrgnization> m_orgA, m_orgB;
};

// ---- Delete ----

class PersonelDeleteTest : public PersonelServiceTest {};

TEST_P(PersonelDeleteTest, APersonGoesWithEverythingOnItOrStaysWhole)
{
    const StepFault& f = GetParam();
    Arm(f);
    std::vector<std::string> failed;
    const int deleted = CPersonelService::DeletePersonels({"p-1", "p-404"}, &failed);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands ? 1 : 0, deleted) << f.name;
    EXPECT_EQ(f.stands ? std::vector<std::string>{} : std::vector<std::string>{"Person 1"}, failed) << f.name;
    const int left = f.stands ? 0 : 1;
    EXPECT_EQ(left, CountRows("Personel", "PersonelID = ?", {std::string("p-1")})) << f.name;
    EXPECT_EQ(left, CountRows("CardTable", "CardID = ?", {std::string("c-1")})) << f.name;
    EXPECT_EQ(left, CountRows("AccessGroupPersonel", "PersonelID = ?", {std::string("p-1")})) << f.name;
    // The removal mark goes with the delete: a person kept whole keeps its right.
    EXPECT_EQ(f.stands ? Doorward::kRemoveRight : Doorward::kKeepRight, RowStatus(1, "dev-A", "RemoveFlag")) << f.name;
    EXPECT_EQ(f.stands, !Personels()->GetPersonelByID("p-1")) << f.name;
    EXPECT_EQ(f.stands, !Cards()->GetCardByID("c-1")) << f.name;
    EXPECT_EQ(!f.stands, InGroup("p-1")) << f.name;
    EXPECT_EQ(!f.stands, m_orgA->HasPersonelID("p-1")) << f.name << ": the organisation's member list";
    if (!f.stands) {
        EXPECT_EQ(1, Personels()->GetPersonelByID("p-1")->GetCardCount()) << f.name;
    }
    // The other person is never touched.
    EXPECT_TRUE(Personels()->GetPersonelByID("p-2") && Cards()->GetCardByID("c-2") && InGroup("p-2")) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kDeleteFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"ThePersonRowIsRefused", "Personel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheRemovalMarkIsRefused", "CardStatusTable", "UPDATE", "OLD.CardGuid = 'c-1'"},
    {"TheGroupMembershipIsRefused", "AccessGroupPersonel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheCardRowIsRefused", "CardTable", "DELETE", "OLD.CardID = 'c-1'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelDeleteTest, testing::ValuesIn(kDeleteFaults), StepFaultName);

// ---- Modify ----

class PersonelModifyTest : public PersonelServiceTest {};

// The dialog renamed p-1, dropped its card and took it out of its group.
TEST_P(PersonelModifyTest, AModifyStandsWholeOrLeavesThePersonAsItWas)
{
    const StepFault& f = GetParam();
    CPersonelService::PersonelEdit edit;
    Personels()->GetPersonelByID("p-1")->GetPersonelInfo(edit.info);
    Doorward::DBSessionUtil::CopyFixedText(edit.info.PersonelName, "Renamed");
    Arm(f);
    std::vector<std::string> refused;
    const bool stood = CPersonelService::ModifyPersonel("p-1", edit, &refused);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands, stood) << f.name;
    EXPECT_TRUE(refused.empty()) << f.name;
    EXPECT_EQ(f.stands ? "Renamed" : "Person 1", Personels()->GetPersonelByID("p-1")->GetPersonelName()) << f.name;
    EXPECT_EQ(f.stands ? 1 : 0, CountRows("Personel", "PersonelID = ? AND PersonelName = ?",
                                          {std::string("p-1"), std::string("Renamed")}))
        << f.name;
    EXPECT_EQ(f.stands ? 0 : 1, CountRows("CardTable", "CardID = ?", {std::string("c-1")})) << f.name;
    EXPECT_EQ(f.stands, !Cards()->GetCardByID("c-1")) << f.name;
    EXPECT_EQ(f.stands ? 0 : 1, Personels()->GetPersonelByID("p-1")->GetCardCount()) << f.name;
    EXPECT_EQ(!f.stands, InGroup("p-1")) << f.name;
    EXPECT_EQ(f.stands ? Doorward::kRemoveRight : Doorward::kKeepRight, RowStatus(1, "dev-A", "RemoveFlag")) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kModifyFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"ThePersonRowIsRefused", "Personel", "UPDATE", "NEW.PersonelName = 'Renamed'"},
    {"TheRemovalMarkIsRefused", "CardStatusTable", "UPDATE", "OLD.CardGuid = 'c-1'"},
    {"TheCardRowIsRefused", "CardTable", "DELETE", "OLD.CardID = 'c-1'"},
    {"TheGroupMembershipIsRefused", "AccessGroupPersonel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelModifyTest, testing::ValuesIn(kModifyFaults), StepFaultName);

// ---- Move ----

class PersonelMoveTest : public PersonelServiceTest {};

// p-1 and p-2 go from A to B; the fault hits p-1's move only.
TEST_P(PersonelMoveTest, AMoveThatDoesNotStandLeavesThePersonAndTheMemberLists)
{
    const StepFault& f = GetParam();
    Arm(f);
    const int moved = CPersonelService::MovePersonels({"p-1", "p-2"}, m_orgB->GetOrgID());
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands ? 2 : 1, moved) << f.name;
    const std::string p1Org = f.stands ? m_orgB->GetOrgID() : m_orgA->GetOrgID();
    EXPECT_EQ(p1Org, Personels()->GetPersonelByID("p-1")->GetPersonelOrgID()) << f.name;
    EXPECT_EQ(1, CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {std::string("p-1"), p1Org})) << f.name;
    EXPECT_EQ(!f.stands, m_orgA->HasPersonelID("p-1")) << f.name;
    EXPECT_EQ(f.stands, m_orgB->HasPersonelID("p-1")) << f.name;
    EXPECT_EQ(m_orgB->GetOrgID(), Personels()->GetPersonelByID("p-2")->GetPersonelOrgID()) << f.name;
    EXPECT_TRUE(m_orgB->HasPersonelID("p-2") && !m_orgA->HasPersonelID("p-2")) << f.name;
    EXPECT_EQ(0, CPersonelService::MovePersonels({"p-2"}, m_orgB->GetOrgID())) << f.name << ": already there";
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kMoveFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"ThePersonRowIsRefused", "Personel", "UPDATE", "OLD.PersonelID = 'p-1'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelMoveTest, testing::ValuesIn(kMoveFaults), StepFaultName);

// ---- Batch add ----

class PersonelBatchAddTest : public PersonelServiceTest {};

// With p-1 as the template (moved to B, gender 2) and the organisation and gender fields, over
// codes 7, E2 (p-2, updated) and 8, with room for one new person. The fault hits code 7 or
// p-2's update.
TEST_P(PersonelBatchAddTest, EachCodeStandsWholeOrNotAtAll)
{
    const StepFault& f = GetParam();
    const CRefPtr<Doorward::CPersonel> templ = Personels()->GetPersonelByID("p-1");
    Doorward::PersonelInfo info;
    templ->GetPersonelInfo(info);
    info.PersonelGender = 2;
    ASSERT_TRUE(templ->ModifyPersonel(info));
    Doorward::OrgnizationInfo b;
    m_orgB->GetOrgnizationInfo(b);
    ASSERT_TRUE(templ->SetOrgnization(m_orgB->GetOrgID(), b.ID));
    const int genderBefore = Personels()->GetPersonelByID("p-2")->GetPersonelGender();
    ASSERT_NE(2, genderBefore);
    const CPersonelService::BatchTemplate t = CPersonelService::TemplateOf("p-1");
    ASSERT_TRUE(t.present);
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::to_string(Personels()->GetPersonelCount() + 1));
    Arm(f);
    const CPersonelService::BatchAddResult r = CPersonelService::BatchAddPersonels(
        {"7", "E2", "8"}, {CPersonelService::kBatchOrgnization, CPersonelService::kBatchGender}, t);
    Disarm(f);
    Settle();

    const bool sevenStands = std::string(f.name) != "ANewPersonsRowIsRefused";
    const bool updateStands = std::string(f.name) != "TheUpdatedRecordIsRefused";
    // One place is left under the limit: code 8 gets it only when 7 did not stand.
    EXPECT_EQ(1, r.added) << f.name;
    EXPECT_EQ(updateStands ? 1 : 0, r.updated) << f.name;
    EXPECT_EQ(updateStands ? 1 : 2, r.skipped) << f.name;
    EXPECT_EQ(!sevenStands, static_cast<bool>(Personels()->GetPersonelByCode("8"))) << f.name;
    const CRefPtr<Doorward::CPersonel> seven = Personels()->GetPersonelByCode("7");
    EXPECT_EQ(sevenStands, static_cast<bool>(seven)) << f.name;
    EXPECT_EQ(sevenStands ? 1 : 0, CountRows("Personel", "PersonelCode = ?", {std::string("7")})) << f.name;
    if (seven) {
        EXPECT_TRUE(m_orgB->HasPersonelID(seven->GetPersonelID())) << f.name;
    }
    // The update is the whole move: organisation, gender and member lists, or none of them.
    const CRefPtr<Doorward::CPersonel> two = Personels()->GetPersonelByID("p-2");
    const std::string twoOrg = updateStands ? m_orgB->GetOrgID() : m_orgA->GetOrgID();
    EXPECT_EQ(twoOrg, two->GetPersonelOrgID()) << f.name;
    EXPECT_EQ(updateStands ? 2 : genderBefore, two->GetPersonelGender()) << f.name;
    EXPECT_EQ(1, CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {std::string("p-2"), twoOrg})) << f.name;
    EXPECT_EQ(updateStands, m_orgB->HasPersonelID("p-2")) << f.name;
    EXPECT_EQ(!updateStands, m_orgA->HasPersonelID("p-2")) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kBatchAddFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"ANewPersonsRowIsRefused", "Personel", "INSERT", "NEW.PersonelCode = '7'"},
    {"TheUpdatedRecordIsRefused", "Personel", "UPDATE", "OLD.PersonelID = 'p-2' AND NEW.PersonelGender = 2"},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelBatchAddTest, testing::ValuesIn(kBatchAddFaults), StepFaultName);

// ---- Batch issue ----

class CardIssueTest : public PersonelServiceTest {};

// Cards 500 and 501 for p-2, and number 1, which c-1 holds; the fault hits card 500.
TEST_P(CardIssueTest, ARefusedCardIsNamedAndLeavesNoTrace)
{
    const StepFault& f = GetParam();
    std::vector<Doorward::CardInfo> batch;
    for (const char* no : {"500", "1", "501"}) {
        Doorward::CardInfo card;
        Doorward::DBSessionUtil::CopyFixedText(card.CardHolderID, "p-2");
        Doorward::DBSessionUtil::CopyFixedText(card.CardNo, no);
        batch.push_back(card);
    }
    Arm(f);
    const CPersonelService::IssueResult r = CPersonelService::IssueBatchCards(batch);
    Disarm(f);
    Settle();

    EXPECT_EQ(std::vector<std::string>{"1"}, r.occupied) << f.name;
    EXPECT_EQ(f.stands ? std::vector<std::string>{} : std::vector<std::string>{"500"}, r.refused) << f.name;
    EXPECT_EQ(f.stands ? 3 : 2, Personels()->GetPersonelByID("p-2")->GetCardCount()) << f.name;
    EXPECT_EQ(f.stands, static_cast<bool>(Cards()->GetCardByCardNo("500"))) << f.name;
    EXPECT_EQ(f.stands ? 1 : 0, CountRows("CardTable", "CardNo = ?", {std::string("500")})) << f.name;
    EXPECT_EQ("p-2", Cards()->GetCardByCardNo("501")->GetCardHolderID()) << f.name;
    EXPECT_EQ("p-1", Cards()->GetCardByCardNo("1")->GetCardHolderID()) << f.name;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kIssueFaults[] = {
    {"NothingFails", nullptr, nullptr, nullptr, false, true},
    {"TheCardRowIsRefused", "CardTable", "INSERT", "NEW.CardNo = '500'"},
    {"TheCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, CardIssueTest, testing::ValuesIn(kIssueFaults), StepFaultName);

} // namespace
} // namespace DoorwardTest
