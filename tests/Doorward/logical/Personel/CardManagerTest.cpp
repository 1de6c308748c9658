// The card store: issuing at the limit, deleting alone and by holder, the indexes by number and
// holder following the cards, and shut-down.
#include "PersonelTestSupport.h"

#include "logical/Personel/CardManager.h"

#include "Keel/Singleton.h"
#include "Viewhub/CustomConfigMgr.h"

#include <gtest/gtest.h>

namespace DoorwardTest {
namespace {

using Doorward::CCard;
using Doorward::CCardManager;
using Doorward::CRefPtr;
using ManagerRecorder = CNoticeRecorder<orvane::ICardMgrObserver>;

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

void SetCardLimit(const std::string& limit)
{
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount,
                                                                            limit);
}

class CCardManagerTest : public CPersonelStoreTest {};

TEST_F(CCardManagerTest, AddCardAnswersWithItsCodeAtTheLimit)
{
    struct Row {
        const char* name;
        std::string limit; // host setting; empty for none
        std::string number;
        bool refuseInsert;
        int32_t code;
    };
    const Row rows[] = {
        {"a free number under the default limit", "", "9001", false, CCardManager::kAddCardOk},
        {"a number already issued", "", "1001", false, CCardManager::kAddCardNoExists},
        {"limit equal to the number of cards", "2", "9001", false, CCardManager::kAddCardLimitReached},
        {"limit one above the number of cards", "3", "9001", false, CCardManager::kAddCardOk},
        {"limit below the number of cards", "1", "9001", false, CCardManager::kAddCardLimitReached},
        {"a limit that is no number counts as none", "lots", "9001", false, CCardManager::kAddCardOk},
        {"the table refuses the row", "", "9001", true, CCardManager::kAddCardWriteFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        InsertCardRow("CARD-1", "P-1", "1001");
        InsertCardRow("CARD-2", "P-2", "1002");
        Cards()->Init();
        SetCardLimit(row.limit);
        if (row.refuseInsert)
            RefuseRowsWhere("CardTable", "INSERT", "1");
        ManagerRecorder recorder;
        Cards()->RegisterObserver(&recorder);

        Doorward::CardInfo info = MakeCardInfo("P-3", row.number);
        int32_t code = -1;
        CRefPtr<CCard> card = Cards()->AddCard(info, code);
        EXPECT_EQ(row.code, code);
        const bool issued = row.code == CCardManager::kAddCardOk;
        EXPECT_EQ(issued, static_cast<bool>(card));
        EXPECT_EQ(issued ? 3 : 2, Cards()->GetCardCount());
        EXPECT_EQ(issued ? 3 : 2, CountRows("CardTable"));
        const auto notices = recorder.Delivered();
        if (issued) {
            ASSERT_EQ(1u, notices.size());
            EXPECT_EQ(orvane::ICardMgrObserver::CardAdded, notices[0].iChangeType);
            EXPECT_EQ(card->GetCardID(), notices[0].strCardID);
            EXPECT_EQ(card->GetCardID(), std::string(info.CardID)) << "the caller's record carries the new id";
            EXPECT_EQ(card.get(), Cards()->GetCardByCardNo(row.number).get());
        } else {
            EXPECT_TRUE(notices.empty());
        }
        Cards()->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CCardManagerTest, HolderCardsComeIssuedFirstThenInTableOrder)
{
    InsertCardRow("CARD-B", "P-1", "1002");
    InsertCardRow("CARD-X", "P-2", "2001");
    InsertCardRow("CARD-A", "P-1", "1001");
    Cards()->Init();
    Doorward::CardInfo info = MakeCardInfo("P-1", "1003");
    int32_t code = -1;
    CRefPtr<CCard> issued = Cards()->AddCard(info, code);
    ASSERT_TRUE(issued);

    std::vector<CRefPtr<CCard>> cards;
    EXPECT_TRUE(Cards()->GetCardsByHolderID("P-1", cards));
    std::vector<std::string> ids;
    for (const auto& card : cards)
        ids.push_back(card->GetCardID());
    EXPECT_EQ((std::vector<std::string>{issued->GetCardID(), "CARD-B", "CARD-A"}), ids);

    std::vector<CRefPtr<CCard>> none;
    EXPECT_FALSE(Cards()->GetCardsByHolderID("", none));
    EXPECT_TRUE(none.empty());
}

TEST_F(CCardManagerTest, IndexesFollowNumberAndHolderChanges)
{
    InsertCardRow("CARD-1", "P-1", "1001");
    InsertCardRow("CARD-2", "P-1", "1002");
    Cards()->Init();
    ManagerRecorder recorder;
    Cards()->RegisterObserver(&recorder);

    EXPECT_TRUE(Cards()->ModifyCardNo("CARD-1", "7007"));
    EXPECT_FALSE(Cards()->ModifyCardNo("CARD-1", "7007")) << "the present number is no change";
    EXPECT_FALSE(Cards()->ModifyCardNo("CARD-9", "8008"));
    EXPECT_EQ("CARD-1", Cards()->GetCardByCardNo("7007")->GetCardID());
    EXPECT_FALSE(Cards()->GetCardByCardNo("1001"));
    ASSERT_EQ(1u, recorder.Delivered().size());
    EXPECT_EQ(orvane::ICardMgrObserver::CardNoChanged, recorder.Delivered()[0].iChangeType);

    ASSERT_TRUE(Cards()->GetCardByID("CARD-2")->SetCardHolderID("P-2"));
    std::vector<std::string> first;
    std::vector<std::string> second;
    Cards()->GetCardIDsByHolderID("P-1", first);
    Cards()->GetCardIDsByHolderID("P-2", second);
    EXPECT_EQ(std::vector<std::string>{"CARD-1"}, first);
    EXPECT_EQ(std::vector<std::string>{"CARD-2"}, second);

    // A number freed by one card may be issued again.
    Doorward::CardInfo info = MakeCardInfo("P-3", "1001");
    int32_t code = -1;
    EXPECT_TRUE(Cards()->AddCard(info, code));
    EXPECT_EQ(CCardManager::kAddCardOk, code);
    Cards()->SyncUnregisterObserver(&recorder);
}

TEST_F(CCardManagerTest, DeleteCardsByHolderKeepsEveryCardWhenOneRowStays)
{
    struct Row {
        const char* name;
        std::string refuse; // condition on OLD. for refused deletes; empty for none
        int left;           // cards of P-1 afterwards
    };
    const Row rows[] = {
        {"every row deleted", "", 0},
        {"one row refused", "OLD.CardID = 'CARD-2'", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOver();
        InsertCardRow("CARD-1", "P-1", "1001");
        InsertCardRow("CARD-2", "P-1", "1002");
        InsertCardRow("CARD-3", "P-1", "1003");
        InsertCardRow("CARD-9", "P-9", "1009");
        Cards()->Init();
        if (!row.refuse.empty())
            RefuseRowsWhere("CardTable", "DELETE", row.refuse);
        ManagerRecorder recorder;
        Cards()->RegisterObserver(&recorder);

        Cards()->DeleteCardsByHolderID("P-1");
        std::vector<CRefPtr<CCard>> cards;
        Cards()->GetCardsByHolderID("P-1", cards);
        EXPECT_EQ(row.left, static_cast<int>(cards.size()));
        EXPECT_EQ(row.left, CountRows("CardTable", "CardHolderID = 'P-1'"));
        EXPECT_EQ(3 - row.left, static_cast<int>(recorder.Delivered().size()));
        for (const auto& notice : recorder.Delivered())
            EXPECT_EQ(orvane::ICardMgrObserver::CardDeleted, notice.iChangeType);
        EXPECT_TRUE(Cards()->GetCardByID("CARD-9")) << "another holder's card stays";
        Cards()->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CCardManagerTest, ADeletedCardDiesOnTheLoopAfterItsLastHolder)
{
    InsertCardRow("CARD-1", "P-1", "1001");
    Cards()->Init();
    ManagerRecorder recorder;
    Cards()->RegisterObserver(&recorder);
    CRefPtr<CCard> held = Cards()->GetCardByID("CARD-1");
    ASSERT_TRUE(held);

    EXPECT_FALSE(Cards()->DeleteCard("CARD-7"));
    EXPECT_TRUE(Cards()->DeleteCard("CARD-1"));
    EXPECT_FALSE(Cards()->GetCardByID("CARD-1"));
    EXPECT_FALSE(Cards()->GetCardByCardNo("1001"));
    ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(kLoopWaitMs));
    // Still held here: the card stays whole but invalid, and its number change reaches no index.
    EXPECT_FALSE(held->IsValid());
    EXPECT_EQ("1001", held->GetCardNo());
    const auto notices = recorder.Delivered();
    ASSERT_EQ(1u, notices.size());
    EXPECT_EQ(orvane::ICardMgrObserver::CardDeleted, notices[0].iChangeType);
    EXPECT_EQ("CARD-1", notices[0].strCardID);
    held = nullptr;
    EXPECT_TRUE(Keel::CMessageLoopForNotify::Instance()->WaitIdle(kLoopWaitMs))
        << "the destroy task finishes once it holds the last reference";
    Cards()->SyncUnregisterObserver(&recorder);
}

TEST_F(CCardManagerTest, UnInitDropsCardsAndObservers)
{
    InsertCardRow("CARD-1", "P-1", "1001");
    Cards()->Init();
    ManagerRecorder recorder;
    Cards()->RegisterObserver(&recorder);
    CRefPtr<CCard> held = Cards()->GetCardByID("CARD-1");

    Cards()->UnInit();
    std::vector<CRefPtr<CCard>> all;
    Cards()->GetAllCards(all);
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(0, Cards()->GetCardCount());
    Doorward::CardInfo info = MakeCardInfo("P-1", "1002");
    int32_t code = -1;
    EXPECT_TRUE(Cards()->AddCard(info, code));
    EXPECT_TRUE(recorder.Delivered().empty()) << "observers are forgotten at shut-down";
    // A card held past shut-down stays usable.
    EXPECT_TRUE(held->SetCardNo("1003"));
    EXPECT_FALSE(Cards()->GetCardByCardNo("1003"));
}

} // namespace
} // namespace DoorwardTest
