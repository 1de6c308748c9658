#include "PersonelTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Encrypt.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/CustomConfigMgr.h"

#include <algorithm>
#include <utility>

namespace DoorwardTest {

using Doorward::CAcessGroup;
using Doorward::CAcessGroupManager;
using Doorward::CCard;
using Doorward::CCardManager;
using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;

namespace {

void ResetStores()
{
    // Deliveries and destructions of the previous test finish first.
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    Keel::Testing::ResetSingleton<CPersonelManager>();
    Keel::Testing::ResetSingleton<CCardManager>();
    Keel::Testing::ResetSingleton<Doorward::COrgnizationManager>();
    // The face files are found by a scan of the data folder, which is new for every test.
    Keel::Testing::ResetSingleton<Doorward::CFaceDBManager>();
    Viewhub::CCustomConfigMgr* config = Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance();
    config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount, std::string());
    config->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::string());
}

} // namespace

void CPersonelStoreTest::SetUp()
{
    ResetStores();
    CAccessDBTest::SetUp();
}

void CPersonelStoreTest::TearDown()
{
    ResetStores();
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    CAccessDBTest::TearDown();
}

void CPersonelStoreTest::StartOver()
{
    ResetStores();
    std::vector<std::string> triggers;
    {
        Rowvault::CSQLite3Recordset rs;
        ASSERT_TRUE(Raw().Query("SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE 'refuse_%'", rs));
        for (; !rs.IsEOF(); rs.Next())
            triggers.push_back(rs.GetString(0));
    }
    for (const std::string& trigger : triggers)
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER \"" + trigger + "\""));
    for (const char* table : {"CardTable", "Personel", "Fingerprint", "PersonelPhoto", "PersonelPrivateData",
                              "Orgnization", "ParamsConfig"})
        ASSERT_TRUE(Raw().Execute(std::string("DELETE FROM ") + table));
    ASSERT_TRUE(Raw().Execute("UPDATE Unit SET Value = '' WHERE Key = 'Scene'"));
}

void CPersonelStoreTest::InsertCardRow(const std::string& cardId, const std::string& holderId,
                                       const std::string& cardNo, const std::string& cardGroup,
                                       const std::string& firstCardDevID)
{
    std::string password;
    ASSERT_TRUE(Keel::Encrypt::Base64AndAESEncode(password, std::string()));
    const std::string date = Keel::TimeUtil::TimeT2StrDatetime(0);
    ASSERT_TRUE(Raw().Execute("INSERT INTO CardTable(CardID, CardHolderID, CardNo, CardType, CardPassword, "
                              "EffectiveDate, ExpireDate, FirstCardDevID, MaxCardTimes, CardGroup, Fingers, "
                              "DownloadFlag, BindFace, SmartCardFlag, CardIdentifier, CardStatus) "
                              "VALUES(?, ?, ?, 1, ?, ?, ?, ?, 0, ?, 0, 0, 0, 0, '', 0)",
                              {cardId, holderId, cardNo, password, date, date, firstCardDevID, cardGroup}));
}

void CPersonelStoreTest::InsertPersonelRow(const std::string& personelId, const std::string& name,
                                           const std::string& code, const std::string& orgId)
{
    Doorward::PersonelInfo info = MakePersonelInfo(name, code, orgId);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelID, personelId);
    ASSERT_TRUE(Doorward::PersonelSession::AddPersonel(info));
}

void CPersonelStoreTest::InsertFingerRow(const std::string& holderId, int fingerNumber, const std::string& content,
                                         int quality)
{
    ASSERT_TRUE(
        Raw().Execute("INSERT INTO Fingerprint VALUES(?, ?, ?, ?, 1)", {holderId, fingerNumber, content, quality}));
}

void CPersonelStoreTest::LoadStores()
{
    Keel::CSingleton<CCardManager>::Instance()->Init();
    Keel::CSingleton<CPersonelManager>::Instance()->Init();
}

std::string CPersonelStoreTest::ColumnText(const std::string& table, const std::string& column,
                                           const std::string& keyColumn, const std::string& key)
{
    Rowvault::CSQLite3Recordset rs;
    EXPECT_TRUE(Raw().Query("SELECT " + column + " FROM " + table + " WHERE " + keyColumn + " = ?", {key}, rs));
    return rs.IsEOF() ? std::string("<no row>") : rs.GetString(0);
}

Doorward::FaceTableRecord Face(const std::string& picture)
{
    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    face.SetFaceImage(picture.data(), static_cast<int32_t>(picture.size()));
    return face;
}

Doorward::CardInfo MakeCardInfo(const std::string& holderId, const std::string& cardNo)
{
    Doorward::CardInfo info;
    Doorward::DBSessionUtil::CopyFixedText(info.CardHolderID, holderId);
    Doorward::DBSessionUtil::CopyFixedText(info.CardNo, cardNo);
    return info;
}

Doorward::PersonelInfo MakePersonelInfo(const std::string& name, const std::string& code, const std::string& orgId)
{
    Doorward::PersonelInfo info;
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelName, name);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelCode, code);
    Doorward::DBSessionUtil::CopyFixedText(info.PersonelOrgID, orgId);
    return info;
}

std::string SortedLinesText(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

std::string StoresText()
{
    std::vector<std::string> lines;
    std::vector<CRefPtr<CCard>> cards;
    Keel::CSingleton<CCardManager>::Instance()->GetAllCards(cards);
    for (const auto& card : cards) {
        lines.push_back(
            "card " + card->GetCardID() + " no=" + card->GetCardNo() + " holder=" + card->GetCardHolderID() +
            " byNo=" + (Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(card->GetCardNo()) ? "1" : "0"));
    }
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    for (const auto& person : persons) {
        std::vector<std::string> cardIds;
        person->GetCardIDs(cardIds);
        std::sort(cardIds.begin(), cardIds.end());
        std::string line =
            "person " + person->GetPersonelID() + " name=" + person->GetPersonelName() +
            " code=" + person->GetPersonelCode() + " byName=" +
            (Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByName(person->GetPersonelName()) ? "1" : "0") +
            " cards=";
        for (const std::string& id : cardIds)
            line += id + ",";
        lines.push_back(line);
    }
    std::vector<CRefPtr<CAcessGroup>> groups;
    Keel::CSingleton<CAcessGroupManager>::Instance()->GetAllAcessGroups(groups);
    for (const auto& group : groups) {
        std::vector<std::string> members;
        group->GetPersonelIDs(members);
        std::sort(members.begin(), members.end());
        std::string line = "group " + group->GetAcessGroupID() + " name=" + group->GetGroupName() + " doors=";
        std::vector<Doorward::AccessGroupDoorRecord> doors;
        group->GetDoors(doors);
        for (const auto& door : doors)
            line += std::to_string(door.DoorID) + "@" + door.DeviceID + ",";
        line += " members=";
        for (const std::string& id : members)
            line += id + ",";
        lines.push_back(line);
    }
    return SortedLinesText(std::move(lines));
}

std::string ReloadedStoresText()
{
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs));
    Keel::Testing::ResetSingleton<CPersonelManager>();
    Keel::Testing::ResetSingleton<CCardManager>();
    Keel::Testing::ResetSingleton<CAcessGroupManager>();
    Keel::CSingleton<CCardManager>::Instance()->Init();
    Keel::CSingleton<CPersonelManager>::Instance()->Init();
    Keel::CSingleton<CAcessGroupManager>::Instance()->Init();
    return StoresText();
}

} // namespace DoorwardTest
