// The person operations of the organisation page, each step of them made to fail in turn (a
// refused row, a failed commit): an operation stands whole or not at all, and memory, the
// database and a fresh reload agree afterwards.
#include "../NetWork/StepFaultTestSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/PersonelService.h"

#include "logical/Personel/Personel.h"
#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"

#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/SQLite3Row.h"
#include "Rowvault/Testing.h"
#include "Viewhub/CustomConfigMgr.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/IPersonelManagerObserver.h"

#include <QCoreApplication>
#include <QSharedPointer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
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
using Doorward::Personels;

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

// p-1 (card c-1, face "face of p-1") and p-2 (card c-2) are members of the group, which holds
// door 1 of dev-A; c-1 has its right there; both persons belong to organisation A, beside an
// empty B.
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
        ASSERT_TRUE(Personels()->GetPersonelByID("p-1")->SetFaceInfo(Face("face of p-1")));
        m_faceFile = m_home.PathUtf8() + Doorward::PersonelSession::QueryFaceDBNameByPersonelID("p-1");
        const std::map<std::string, std::string> faces{{"p-1", "face of p-1"}};
        ASSERT_EQ(faces, Faces());
        Settle();
    }
    void TearDown() override
    {
        Rowvault::Testing::SetCallHook(nullptr);
        m_picker.reset();
        Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
            Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::string());
        CStepFaultTest::TearDown();
    }

    // The pictures of the face file by holder, read through a connection of its own.
    std::map<std::string, std::string> Faces()
    {
        std::map<std::string, std::string> faces;
        Rowvault::CSQLite3Conn raw;
        EXPECT_TRUE(raw.Open(m_faceFile, true, ""));
        EXPECT_TRUE(raw.QueryRows("SELECT HolderID, FaceImage FROM FaceTable", {},
                                  [&](const Rowvault::CSQLite3Row& r) { faces[r.GetString(0)] = r.GetString(1); }));
        return faces;
    }
    // The person's face as the module reads it after a restart of the face files and the stores.
    std::string ReloadedFace(const std::string& personelId)
    {
        Keel::Testing::ResetSingleton<Doorward::CFaceDBManager>();
        const CRefPtr<Doorward::CPersonel> person = Personels()->GetPersonelByID(personelId);
        Doorward::FaceTableRecord face;
        if (!person || !person->GetFaceInfo(face) || !face.FaceImage)
            return std::string();
        return std::string(reinterpret_cast<const char*>(face.FaceImage), static_cast<size_t>(face.ImageSize));
    }

    // The information page's card picker, kept from before the operation.
    void WatchPicker()
    {
        m_picker = Doorward::CCardPersonModel::Shared();
        PickerRows();
    }
    // The picker's rows as card id -> holder name, once every notice has reached it.
    std::map<std::string, std::string> PickerRows()
    {
        Settle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        std::map<std::string, std::string> rows;
        for (int r = 0; m_picker && r < m_picker->rowCount(); ++r) {
            const QModelIndex index = m_picker->index(r, 0);
            rows[index.data(Doorward::CCardPersonModel::CardIDRole).toString().toStdString()] =
                index.data().toString().toStdString();
        }
        return rows;
    }

    void ArmFaces(const StepFault& f)
    {
        if (f.faceOp) {
            Rowvault::CSQLite3Conn raw;
            ASSERT_TRUE(raw.Open(m_faceFile, true, ""));
            ASSERT_TRUE(raw.Execute(std::string("CREATE TRIGGER refuse_face BEFORE ") + f.faceOp +
                                    " ON FaceTable BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        if (f.failStoreCommitLast) {
            // Once a face file has committed, the next commit (the database's) fails; once only.
            auto armed = std::make_shared<std::atomic<bool>>(false);
            Rowvault::Testing::SetCallHook([armed](const Rowvault::Testing::StatementRecord& r) {
                const bool faceFile = r.path.find(Viewhub::DBSchema::kFaceDBFilePrefix) != std::string::npos;
                if (r.op == Rowvault::Testing::Op::Commit && r.result == 0 && faceFile && !armed->exchange(true))
                    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
            });
        }
    }
    void DisarmFaces(const StepFault& f)
    {
        Rowvault::Testing::SetCallHook(nullptr);
        Rowvault::Testing::ClearFailures();
        if (f.faceOp) {
            Rowvault::CSQLite3Conn raw;
            ASSERT_TRUE(raw.Open(m_faceFile, true, ""));
            ASSERT_TRUE(raw.Execute("DROP TRIGGER refuse_face"));
        }
    }

    // p-1 as the template of a batch add, moved to B with gender 2; genderBefore is p-2's, which
    // is another.
    void MakeBatchTemplate(CPersonelService::BatchTemplate& t, int& genderBefore)
    {
        const CRefPtr<Doorward::CPersonel> templ = Personels()->GetPersonelByID("p-1");
        Doorward::PersonelInfo info;
        templ->GetPersonelInfo(info);
        info.PersonelGender = 2;
        ASSERT_TRUE(templ->ModifyPersonel(info));
        Doorward::OrgnizationInfo b;
        m_orgB->GetOrgnizationInfo(b);
        ASSERT_TRUE(templ->SetOrgnization(m_orgB->GetOrgID(), b.ID));
        genderBefore = Personels()->GetPersonelByID("p-2")->GetPersonelGender();
        ASSERT_NE(2, genderBefore);
        t = CPersonelService::TemplateOf("p-1");
    }

    bool InGroup(const std::string& personelId) const
    {
        return Groups()->GetAcessGroupByID(m_group)->HasPersonel(personelId);
    }

    CRefPtr<COrgnization> m_orgA, m_orgB;
    std::string m_faceFile;
    QSharedPointer<Doorward::CCardPersonModel> m_picker;
};

// Rows that every write of a person's face shares.
constexpr StepFault kNothingFails{"NothingFails", nullptr, nullptr, nullptr, false, true};
constexpr StepFault kCommitFails{"TheCommitFails", nullptr, nullptr, nullptr, true};
constexpr StepFault kCommitFailsAfterTheFaceFiles{
    "TheCommitFailsAfterTheFaceFiles", nullptr, nullptr, nullptr, false, false, nullptr, true};
constexpr StepFault FaceRowRefused(const char* op)
{
    return {"TheFaceRowIsRefused", nullptr, nullptr, nullptr, false, false, op};
}

// ---- Delete ----

class PersonelDeleteTest : public PersonelServiceTest {};

TEST_P(PersonelDeleteTest, APersonGoesWithEverythingOnItOrStaysWhole)
{
    const StepFault& f = GetParam();
    WatchPicker();
    Arm(f);
    ArmFaces(f);
    std::vector<std::string> failed;
    const int deleted = CPersonelService::DeletePersonels({"p-1", "p-404"}, &failed);
    DisarmFaces(f);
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
    // The face goes with the person or stays with it, in the file and in the picker's rows.
    using Texts = std::map<std::string, std::string>;
    const Texts noFace, faceKept{{"p-1", "face of p-1"}};
    EXPECT_EQ(f.stands ? noFace : faceKept, Faces()) << f.name;
    const Texts rowsLeft{{"c-2", "Person 2"}}, rowsKept{{"c-1", "Person 1"}, {"c-2", "Person 2"}};
    EXPECT_EQ(f.stands ? rowsLeft : rowsKept, PickerRows()) << f.name;
    m_picker.reset();
    ExpectMemoryAsReloaded(f.name);
    EXPECT_EQ(f.stands ? "" : "face of p-1", ReloadedFace("p-1")) << f.name;
}

const StepFault kDeleteFaults[] = {
    kNothingFails,
    {"ThePersonRowIsRefused", "Personel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheRemovalMarkIsRefused", "CardStatusTable", "UPDATE", "OLD.CardGuid = 'c-1'"},
    {"TheGroupMembershipIsRefused", "AccessGroupPersonel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheCardRowIsRefused", "CardTable", "DELETE", "OLD.CardID = 'c-1'"},
    kCommitFails,
    FaceRowRefused("DELETE"),
    kCommitFailsAfterTheFaceFiles,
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
    edit.face = Face("new face of p-1");
    edit.fingers[3] = Doorward::FingerData{90, "finger of p-1"};
    WatchPicker();
    Arm(f);
    ArmFaces(f);
    std::vector<std::string> refused;
    const bool stood = CPersonelService::ModifyPersonel("p-1", edit, &refused);
    DisarmFaces(f);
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
    EXPECT_EQ(f.stands ? 1 : 0, CountRows("Fingerprint", "FingerHolderID = ?", {std::string("p-1")})) << f.name;
    using Texts = std::map<std::string, std::string>;
    const std::string face = f.stands ? "new face of p-1" : "face of p-1";
    const Texts faces{{"p-1", face}};
    EXPECT_EQ(faces, Faces()) << f.name;
    // The picker took the announced name; a modify that did not stand announces the kept one.
    // (The dropped card leaves the picker only with a modify that stood.)
    const Texts rowsLeft{{"c-2", "Person 2"}}, rowsKept{{"c-1", "Person 1"}, {"c-2", "Person 2"}};
    EXPECT_EQ(f.stands ? rowsLeft : rowsKept, PickerRows()) << f.name;
    m_picker.reset();
    ExpectMemoryAsReloaded(f.name);
    EXPECT_EQ(face, ReloadedFace("p-1")) << f.name;
}

const StepFault kModifyFaults[] = {
    kNothingFails,
    {"ThePersonRowIsRefused", "Personel", "UPDATE", "NEW.PersonelName = 'Renamed'"},
    {"TheRemovalMarkIsRefused", "CardStatusTable", "UPDATE", "OLD.CardGuid = 'c-1'"},
    {"TheCardRowIsRefused", "CardTable", "DELETE", "OLD.CardID = 'c-1'"},
    {"TheGroupMembershipIsRefused", "AccessGroupPersonel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"TheFingerprintIsRefused", "Fingerprint", "INSERT", "NEW.FingerHolderID = 'p-1'"},
    kCommitFails,
    FaceRowRefused("UPDATE"),
    kCommitFailsAfterTheFaceFiles,
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelModifyTest, testing::ValuesIn(kModifyFaults), StepFaultName);

// ---- Add ----

class PersonelAddTest : public PersonelServiceTest {};

// Anna joins organisation B and the group, with card 4711, a finger and a face, beside card 1,
// which c-1 holds already: that one is named and skipped.
TEST_P(PersonelAddTest, AnAddStandsWholeOrLeavesNothingOfThePerson)
{
    const StepFault& f = GetParam();
    CPersonelService::PersonelEdit edit;
    edit.info = MakePersonelInfo("Anna", "A-7", m_orgB->GetOrgID());
    edit.privateData[1] = "private of Anna";
    edit.cards = {MakeCardInfo("", "4711"), MakeCardInfo("", "1")};
    edit.fingers[2] = Doorward::FingerData{80, "finger of Anna"};
    edit.face = Face("face of Anna");
    edit.groups = {m_group, "no-such-group"};
    WatchPicker();
    const std::string before = StoresText();
    Arm(f);
    ArmFaces(f);
    std::vector<std::string> refused;
    const std::string id = CPersonelService::AddPersonel(m_orgB->GetOrgID(), edit, &refused);
    DisarmFaces(f);
    Disarm(f);
    Settle();

    EXPECT_EQ(f.stands, !id.empty()) << f.name;
    EXPECT_EQ(f.stands ? std::vector<std::string>{"1"} : std::vector<std::string>{}, refused) << f.name;
    const CRefPtr<Doorward::CPersonel> anna = Personels()->GetPersonelByCode("A-7");
    EXPECT_EQ(f.stands, static_cast<bool>(anna)) << f.name;
    const int stored = f.stands ? 1 : 0;
    EXPECT_EQ(stored, CountRows("Personel", "PersonelCode = ?", {std::string("A-7")})) << f.name;
    EXPECT_EQ(stored, CountRows("CardTable", "CardNo = ?", {std::string("4711")})) << f.name;
    EXPECT_EQ(stored, CountRows("PersonelPrivateData", "PrivateContent = ?", {std::string("private of Anna")}))
        << f.name;
    EXPECT_EQ(stored, CountRows("Fingerprint", "FingerContent = ?", {std::string("finger of Anna")})) << f.name;
    EXPECT_EQ(stored, CountRows("AccessGroupPersonel", "PersonelID = ?", {id})) << f.name;
    using Texts = std::map<std::string, std::string>;
    Texts faces{{"p-1", "face of p-1"}};
    if (f.stands) {
        faces[id] = "face of Anna";
        EXPECT_TRUE(m_orgB->HasPersonelID(id)) << f.name;
        EXPECT_TRUE(InGroup(id)) << f.name;
        EXPECT_EQ(1, anna->GetCardCount()) << f.name;
        EXPECT_EQ(m_orgB->GetOrgID(), anna->GetPersonelOrgID()) << f.name;
    } else {
        EXPECT_EQ(before, StoresText()) << f.name << ": nothing of the person stays in memory";
    }
    EXPECT_EQ(faces, Faces()) << f.name;
    const size_t pickerRows = f.stands ? 3u : 2u;
    EXPECT_EQ(pickerRows, PickerRows().size()) << f.name;
    m_picker.reset();
    ExpectMemoryAsReloaded(f.name);
    if (f.stands) {
        EXPECT_EQ("face of Anna", ReloadedFace(id)) << f.name;
    }
}

const StepFault kAddFaults[] = {
    kNothingFails,
    {"ThePersonRowIsRefused", "Personel", "INSERT", "NEW.PersonelCode = 'A-7'"},
    {"ThePrivateDataIsRefused", "PersonelPrivateData", "INSERT", "1"},
    {"TheCardRowIsRefused", "CardTable", "INSERT", "NEW.CardNo = '4711'"},
    {"TheFingerprintIsRefused", "Fingerprint", "INSERT", "1"},
    {"TheGroupMembershipIsRefused", "AccessGroupPersonel", "INSERT", "1"},
    kCommitFails,
    FaceRowRefused("INSERT"),
    kCommitFailsAfterTheFaceFiles,
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelAddTest, testing::ValuesIn(kAddFaults), StepFaultName);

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
    CPersonelService::BatchTemplate t;
    int genderBefore = 0;
    ASSERT_NO_FATAL_FAILURE(MakeBatchTemplate(t, genderBefore));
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

// ---- The person batch of a many-person delete or batch add ----

// What a many-person operation did with the person manager's batch: its batch notices and the
// commits of the access-control database.
class CBatchWatch {
public:
    CBatchWatch() { Personels()->RegisterObserver(&m_notices); }
    ~CBatchWatch() { Personels()->SyncUnregisterObserver(&m_notices); }
    // The batch notices in the order they came, the others left out.
    std::vector<int> BatchKinds()
    {
        std::vector<int> kinds;
        for (int kind : m_notices.Kinds()) {
            if (kind == orvane::IPersonelManagerObserver::BatchBegin ||
                kind == orvane::IPersonelManagerObserver::BatchEnd)
                kinds.push_back(kind);
        }
        return kinds;
    }
    int Commits() const
    {
        int commits = 0;
        for (const Rowvault::Testing::StatementRecord& r : m_log.Records()) {
            if (r.op == Rowvault::Testing::Op::Commit && r.path == Doorward::CAccessControllerDBConn::DatabasePath())
                ++commits;
        }
        return commits;
    }

private:
    CNoticeRecorder<orvane::IPersonelManagerObserver> m_notices;
    Rowvault::Testing::CStatementLog m_log;
};

const std::vector<int> kOneBatch{orvane::IPersonelManagerObserver::BatchBegin,
                                 orvane::IPersonelManagerObserver::BatchEnd};

class PersonelBatchDeleteTest : public PersonelServiceTest {};

// p-1 and p-2 in one call, with the fault on one of them or on the batch's commit: the batch is
// one transaction and one pair of notices whatever happens, a refused person is kept whole and
// named while the other goes, and a batch whose commit fails deletes nobody.
TEST_P(PersonelBatchDeleteTest, OneBatchAroundPersonsThatStandOnTheirOwn)
{
    const StepFault& f = GetParam();
    const std::string row = f.name;
    const bool p1Kept = row == "PersonOnesRowIsRefused" || row == "TheBatchsCommitFails";
    const bool p2Kept = row == "PersonTwosCardIsRefused" || row == "TheBatchsCommitFails";
    std::vector<std::string> failed;
    int deleted = -1;
    {
        CBatchWatch watch;
        Arm(f);
        deleted = CPersonelService::DeletePersonels({"p-1", "p-2"}, &failed);
        Disarm(f);
        Settle();
        EXPECT_EQ(kOneBatch, watch.BatchKinds()) << row;
        EXPECT_EQ(p1Kept && p2Kept ? 0 : 1, watch.Commits()) << row << ": one transaction for both persons";
    }
    EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction()) << row;

    EXPECT_EQ((p1Kept ? 0 : 1) + (p2Kept ? 0 : 1), deleted) << row;
    std::vector<std::string> named;
    if (p1Kept)
        named.push_back("Person 1");
    if (p2Kept)
        named.push_back("Person 2");
    EXPECT_EQ(named, failed) << row;
    const std::pair<const char*, bool> persons[] = {{"p-1", p1Kept}, {"p-2", p2Kept}};
    for (const auto& [id, kept] : persons) {
        EXPECT_EQ(kept, static_cast<bool>(Personels()->GetPersonelByID(id))) << row << ' ' << id;
        EXPECT_EQ(kept ? 1 : 0, CountRows("Personel", "PersonelID = ?", {std::string(id)})) << row << ' ' << id;
        EXPECT_EQ(kept ? 1 : 0, CountRows("AccessGroupPersonel", "PersonelID = ?", {std::string(id)}))
            << row << ' ' << id;
        EXPECT_EQ(kept, InGroup(id)) << row << ' ' << id;
        EXPECT_EQ(kept, m_orgA->HasPersonelID(id)) << row << ' ' << id << ": the organisation's member list";
    }
    EXPECT_EQ(p1Kept ? 1 : 0, CountRows("CardTable", "CardID = ?", {std::string("c-1")})) << row;
    EXPECT_EQ(p2Kept ? 1 : 0, CountRows("CardTable", "CardID = ?", {std::string("c-2")})) << row;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kBatchDeleteFaults[] = {
    {"NothingFails"},
    {"PersonOnesRowIsRefused", "Personel", "DELETE", "OLD.PersonelID = 'p-1'"},
    {"PersonTwosCardIsRefused", "CardTable", "DELETE", "OLD.CardID = 'c-2'"},
    {"TheBatchsCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelBatchDeleteTest, testing::ValuesIn(kBatchDeleteFaults), StepFaultName);

class PersonelBatchAddBracketTest : public PersonelServiceTest {};

// Codes 7, E2 (p-2) and 8 with p-1 of B as the template and the organisation and gender fields:
// one batch around all of them; a refused code leaves the others standing, and a batch whose
// commit fails leaves nothing of any code.
TEST_P(PersonelBatchAddBracketTest, OneBatchAroundCodesThatStandOnTheirOwn)
{
    const StepFault& f = GetParam();
    const std::string row = f.name;
    const bool stored = row != "TheBatchsCommitFails";
    const bool sevenStands = stored && row != "ANewPersonsRowIsRefused";
    CPersonelService::BatchTemplate t;
    int genderBefore = 0;
    ASSERT_NO_FATAL_FAILURE(MakeBatchTemplate(t, genderBefore));
    CPersonelService::BatchAddResult r;
    {
        CBatchWatch watch;
        Arm(f);
        r = CPersonelService::BatchAddPersonels(
            {"7", "E2", "8"}, {CPersonelService::kBatchOrgnization, CPersonelService::kBatchGender}, t);
        Disarm(f);
        Settle();
        EXPECT_EQ(kOneBatch, watch.BatchKinds()) << row;
        EXPECT_EQ(1, watch.Commits()) << row << ": one transaction for all codes";
    }
    EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction()) << row;

    EXPECT_EQ(stored, r.stored) << row;
    EXPECT_EQ(stored ? (sevenStands ? 2 : 1) : 0, r.added) << row;
    EXPECT_EQ(stored ? 1 : 0, r.updated) << row;
    EXPECT_EQ(stored ? (sevenStands ? 0 : 1) : 3, r.skipped) << row;
    const std::pair<const char*, bool> codes[] = {{"7", sevenStands}, {"8", stored}};
    for (const auto& [code, stands] : codes) {
        const CRefPtr<Doorward::CPersonel> person = Personels()->GetPersonelByCode(code);
        EXPECT_EQ(stands, static_cast<bool>(person)) << row << ' ' << code;
        EXPECT_EQ(stands ? 1 : 0, CountRows("Personel", "PersonelCode = ?", {std::string(code)})) << row << ' ' << code;
        if (person) {
            EXPECT_TRUE(m_orgB->HasPersonelID(person->GetPersonelID())) << row << ' ' << code;
        }
    }
    const CRefPtr<Doorward::CPersonel> two = Personels()->GetPersonelByID("p-2");
    const std::string twoOrg = stored ? m_orgB->GetOrgID() : m_orgA->GetOrgID();
    EXPECT_EQ(twoOrg, two->GetPersonelOrgID()) << row;
    EXPECT_EQ(stored ? 2 : genderBefore, two->GetPersonelGender()) << row;
    EXPECT_EQ(1, CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {std::string("p-2"), twoOrg})) << row;
    EXPECT_EQ(stored, m_orgB->HasPersonelID("p-2")) << row;
    EXPECT_EQ(!stored, m_orgA->HasPersonelID("p-2")) << row;
    ExpectMemoryAsReloaded(f.name);
}

const StepFault kBatchAddBracketFaults[] = {
    {"NothingFails"},
    {"ANewPersonsRowIsRefused", "Personel", "INSERT", "NEW.PersonelCode = '7'"},
    {"TheBatchsCommitFails", nullptr, nullptr, nullptr, true},
};
INSTANTIATE_TEST_SUITE_P(Steps, PersonelBatchAddBracketTest, testing::ValuesIn(kBatchAddBracketFaults), StepFaultName);

// Forty new codes of which every odd one is refused: the twenty even ones stand and the odd ones
// are skipped, in one pair of batch notices, and the work stays in proportion to the codes. A
// batch run again from the start after each refusal would insert some 230 rows for these 40
// codes (and read the stores again 20 times); after two such runs the rest go one by one.
TEST_F(PersonelServiceTest, ABatchWithManyRefusedCodesStaysInProportionToItsCodes)
{
    CPersonelService::BatchTemplate t;
    int genderBefore = 0;
    ASSERT_NO_FATAL_FAILURE(MakeBatchTemplate(t, genderBefore));
    std::vector<std::string> codes;
    for (int i = 1; i <= 40; ++i)
        codes.push_back(std::to_string(i));
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::to_string(Personels()->GetPersonelCount() + 100));
    const StepFault oddRefused{"OddCodesAreRefused", "Personel", "INSERT", "CAST(NEW.PersonelCode AS INTEGER) % 2 = 1"};
    CPersonelService::BatchAddResult r;
    int inserts = 0;
    {
        CBatchWatch watch;
        Rowvault::Testing::CStatementLog log;
        Arm(oddRefused);
        r = CPersonelService::BatchAddPersonels(codes, {CPersonelService::kBatchOrgnization}, t);
        Disarm(oddRefused);
        Settle();
        EXPECT_EQ(kOneBatch, watch.BatchKinds());
        for (const Rowvault::Testing::StatementRecord& rec : log.Records()) {
            if (rec.op == Rowvault::Testing::Op::Execute && rec.sql.rfind("INSERT INTO Personel (", 0) == 0)
                ++inserts;
        }
    }
    EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction());
    EXPECT_TRUE(r.stored);
    EXPECT_EQ(20, r.added);
    EXPECT_EQ(20, r.skipped);
    EXPECT_LE(inserts, 2 * static_cast<int>(codes.size())) << "person rows tried for 40 codes";
    for (const std::string& code : codes) {
        const bool stands = std::stoi(code) % 2 == 0;
        EXPECT_EQ(stands, static_cast<bool>(Personels()->GetPersonelByCode(code))) << code;
        EXPECT_EQ(stands ? 1 : 0, CountRows("Personel", "PersonelCode = ?", {code})) << code;
    }
    ExpectMemoryAsReloaded("odd codes refused");
}

// A step that throws in the middle of the batch: the batch still ends (its end notice, no
// transaction left to this thread), nothing of it stands, and memory is as the database.
TEST_F(PersonelServiceTest, ABatchThatThrowsStillEndsAndKeepsNothing)
{
    struct StepThrew : std::runtime_error {
        StepThrew() : std::runtime_error("step threw") {}
    };
    auto deletes = std::make_shared<std::atomic<int>>(0);
    {
        CBatchWatch watch;
        // After the row of the second person is gone.
        Rowvault::Testing::SetCallHook([deletes](const Rowvault::Testing::StatementRecord& r) {
            if (r.op == Rowvault::Testing::Op::Execute && r.result == 0 &&
                r.sql == "DELETE FROM Personel WHERE PersonelID = ?" && ++*deletes == 2)
                throw StepThrew();
        });
        std::vector<std::string> failed;
        EXPECT_THROW(CPersonelService::DeletePersonels({"p-1", "p-2"}, &failed), StepThrew);
        Rowvault::Testing::SetCallHook(nullptr);
        Settle();
        EXPECT_EQ(kOneBatch, watch.BatchKinds());
        EXPECT_EQ(0, watch.Commits());
    }
    EXPECT_EQ(2, deletes->load());
    EXPECT_FALSE(Doorward::CAccessControllerDBConn::Instance()->InOwnTransaction());
    for (const char* id : {"p-1", "p-2"}) {
        EXPECT_TRUE(Personels()->GetPersonelByID(id)) << id;
        EXPECT_EQ(1, CountRows("Personel", "PersonelID = ?", {std::string(id)})) << id;
        EXPECT_TRUE(m_orgA->HasPersonelID(id)) << id;
    }
    ExpectMemoryAsReloaded("throws");
    // The connection is free for the next batch.
    std::vector<std::string> failed;
    EXPECT_EQ(2, CPersonelService::DeletePersonels({"p-1", "p-2"}, &failed));
    EXPECT_EQ(0, CountRows("Personel", "PersonelID IN ('p-1', 'p-2')"));
}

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
