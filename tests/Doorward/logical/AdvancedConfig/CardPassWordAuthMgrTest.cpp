/*
 * Checks a manager that stores card passwords by device and card and sends password lists to a
 * controller. The fixture loads a simulated site with one controller, dev-A, after the base has
 * set up its database, and undoes both in reverse order. A list sent through the manager is
 * checked from two sides: the document text the site logged, and what the conduit singleton reads
 * back from the device. The database tests add rows through the manager, then judge single calls
 * by their result, the ok flag and the row count.
 */
#include "AccessDBTestSupport.h"
#include "GoldenDocument.h"

#include "Conduit/Conduit.h"
#include "Keel/Testing.h"
#include "Site/Site.h"
#include "logical/AdvancedConfig/CardPassWordAuthMgr.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <fstream>
#include <sstream>

namespace {

using Doorward::CardPassWordAuthParamStruct;
using Doorward::CCardPassWordAuthMgr;

class CCardPassWordTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        spec.devices = {a};
        Site::CSite::Instance().Load(spec);
    }
    void TearDown() override
    {
        Site::CSite::Instance().Reset();
        CAccessDBTest::TearDown();
    }
    // An ASSERT in this void helper leaves the helper only: a failed insert marks the test as
    // failed, yet the calling test goes on.
    void AddRow(const std::string& card, const std::string& password)
    {
        CardPassWordAuthParamStruct row;
        row.CardGUID = card;
        row.DeviceGUID = "dev-A";
        row.CardAuthPassWord = password;
        bool ok = false;
        m_mgr.AddCardPassWordAuthInfo(row, ok);
        ASSERT_TRUE(ok);
    }
    CCardPassWordAuthMgr m_mgr;
};

TEST_F(CCardPassWordTest, TheListReachesTheControllerAndReadsBack)
{
    Doorward::CardPwdParam list;
    // Card 1001 is listed twice and both entries are expected on the device, so entries are not
    // merged by card number. The ampersand has to survive being written into XML and read back.
    list.Cards = {{0, "1001", "123456"}, {0, "1002", ""}, {0, "1001", "6543&21"}};
    ASSERT_TRUE(m_mgr.LGCCardPassWordAuthSet("dev-A", list));
    const std::string sent = Site::CSite::Instance().LastDocumentText("dev-A", 4013);
    DoorwardTest::ExpectGoldenDocument(sent, "card-password-4013.xml");

    conduit::CardPwdCfg read;
    // A marker value: the read must leave this field as the caller set it.
    read.reserved1 = 7;
    ASSERT_TRUE(Keel::CSingleton<conduit::CCardPwdConfig>::Instance()->Get("dev-A", read));
    EXPECT_EQ(7, read.reserved1);
    ASSERT_EQ(2u, read.cards.size()) << "the entry without a password is not sent";
    EXPECT_EQ("1001", read.cards[0].cardNo);
    EXPECT_EQ("123456", read.cards[0].passwd);
    EXPECT_EQ(1, read.cards[0].isValid);
    EXPECT_EQ("6543&21", read.cards[1].passwd);

    // Only empty passwords: an empty list is still sent and clears the device's.
    Doorward::CardPwdParam empty;
    empty.Cards = {{0, "1003", ""}};
    ASSERT_TRUE(m_mgr.LGCCardPassWordAuthSet("dev-A", empty));
    const std::string cleared = Site::CSite::Instance().LastDocumentText("dev-A", 4013);
    DoorwardTest::ExpectGoldenDocument(cleared, "card-password-empty-4013.xml");
    ASSERT_TRUE(Keel::CSingleton<conduit::CCardPwdConfig>::Instance()->Get("dev-A", read));
    EXPECT_TRUE(read.cards.empty());

    EXPECT_FALSE(m_mgr.LGCCardPassWordAuthSet(std::string(256, 'd'), list));
    // The same list succeeded above, so the lost connection alone explains the failure.
    Site::CSite::Instance().SetOnline("dev-A", false);
    EXPECT_FALSE(m_mgr.LGCCardPassWordAuthSet("dev-A", list));
    // Scanned last, so that the notes of successful and failed sends alike are shown not to carry
    // the password.
    for (const Site::CallEntry& e : Site::CSite::Instance().CallLog())
        EXPECT_EQ(std::string::npos, e.note.find("123456"));
}

TEST_F(CCardPassWordTest, PasswordChangesAreSeen)
{
    AddRow("card-1", "1111");
    struct Row {
        const char* name;
        std::string card;
        std::string password;
        bool changed;
    };
    // The last row has no stored counterpart. Its empty password equals what a missing row reads
    // as, so it counts as unchanged, and the missing row is no error: ok must still become true.
    const std::vector<Row> rows = {{"same password", "card-1", "1111", false},
                                   {"other password", "card-1", "2222", true},
                                   {"no stored row reads as empty", "card-9", "", false}};
    for (const Row& row : rows) {
        CardPassWordAuthParamStruct r;
        r.DeviceGUID = "dev-A";
        r.CardGUID = row.card;
        r.CardAuthPassWord = row.password;
        bool ok = false;
        EXPECT_EQ(row.changed, m_mgr.IsCardPassWordChanged(r, ok)) << row.name;
        EXPECT_TRUE(ok) << row.name;
    }
}

TEST_F(CCardPassWordTest, DeletingCardsInATransactionIsAllOrNothing)
{
    AddRow("card-1", "1111");
    AddRow("card-2", "2222");
    AddRow("card-3", "3333");
    // The refused row is the second of three, so a delete may already have gone through when the
    // failure comes. Only a rollback then leaves three rows.
    RefuseRowsWhere("ACCCardPassWordAuth", "DELETE", "OLD.CardGUID = 'card-2'");
    bool ok = true;
    EXPECT_FALSE(m_mgr.DeleteCardPassWordAuthByCardsInTransaction("dev-A", {"card-1", "card-2", "card-3"}, ok));
    EXPECT_FALSE(ok);
    EXPECT_EQ(3, CountRows("ACCCardPassWordAuth")) << "the delete before the failure is rolled back";

    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_ACCCardPassWordAuth"));
    // Three rows less card-1 and card-3 leave one, card-2: the delete touches the named cards
    // only.
    EXPECT_TRUE(m_mgr.DeleteCardPassWordAuthByCardsInTransaction("dev-A", {"card-1", "card-3"}, ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(1, CountRows("ACCCardPassWordAuth"));
    bool found = false;
    EXPECT_TRUE(m_mgr.QueryCardPassWordAuthByDeviceGUIDAndCardGUID("dev-A", "card-2", found));
}

} // namespace
