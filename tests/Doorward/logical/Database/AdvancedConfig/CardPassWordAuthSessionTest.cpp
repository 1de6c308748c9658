/*
 * Checks that card passwords are written to ACCCardPassWordAuth only in coded form, come back in
 * the clear, and stay out of the log. Each test fills the table through Add, calls the session
 * class, then compares its answers with what direct SQL finds in the table. Success travels
 * through an ok reference beside the return value, so most tests preset ok to the opposite of what
 * they expect and see whether the call wrote it. Injected coding and database failures apply to
 * the next matching operation, so they are armed just before the call they are meant for.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/AdvancedConfig/CardPassWordAuthSession.h"

#include "Keel/Encrypt.h"
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

using Doorward::CardPassWordAuthParamStruct;
using Doorward::CardPassWordAuthSession;
using Keel::Testing::LogCapture;

// Builds an input row whose flags default to an enabled card with a download state of 0.
CardPassWordAuthParamStruct Row(const std::string& card, const std::string& device, const std::string& password,
                                bool enable = true, int downloaded = 0)
{
    CardPassWordAuthParamStruct r;
    // This text must not be used to find the row again: the tests address it by the guid that
    // AddCardPassWordAuthInfo returns.
    r.IDCardPassWordAuth = "not used";
    r.CardGUID = card;
    r.DeviceGUID = device;
    r.CardAuthPassWord = password;
    r.Enable = enable;
    r.IsDownLoadCardPassWordAuth = downloaded;
    return r;
}

// No log line may carry a password or a stored code.
void ExpectNotLogged(const LogCapture& capture, const std::vector<std::string>& secrets)
{
    // Every captured entry is searched whatever its level. A secret must not be the empty string,
    // because find("") matches at position 0 of any text and would fail on each entry.
    for (const LogCapture::Entry& e : capture.Entries())
        for (const std::string& s : secrets)
            EXPECT_EQ(e.text.find(s), std::string::npos) << "logged: " << e.text;
}

// Counts the entries of level Error that begin with the prefix. rfind with a start position of 0
// can match only at the front, so the same words later in a line do not count.
int ErrorLines(const LogCapture& capture, const std::string& prefix)
{
    int n = 0;
    for (const LogCapture::Entry& e : capture.Entries())
        n += e.level == Keel::details::LogLevel::Error && e.text.rfind(prefix, 0) == 0;
    return n;
}

class CardPassWordAuthSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    // Uses EXPECT because the ASSERT macros return without a value and do not compile in a
    // function that returns a string. After a failed insert the caller therefore goes on with an
    // empty id.
    std::string Add(const CardPassWordAuthParamStruct& row)
    {
        bool ok = false;
        const std::string id = CardPassWordAuthSession::AddCardPassWordAuthInfo(row, ok);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(id.empty());
        return id;
    }
    // Reads the column by direct SQL so that the caller sees the coded text, which the session's
    // own queries would have decoded.
    std::string StoredCode(const std::string& id)
    {
        Rowvault::CSQLite3Recordset rs;
        Raw().Query("SELECT CardAuthPassWord FROM ACCCardPassWordAuth WHERE IDCardPassWordAuth = ?", {id}, rs);
        return rs.GetString(0);
    }
};

TEST_F(CardPassWordAuthSessionTest, PasswordIsStoredCodedAndReadBackInTheClear)
{
    // The apostrophes would end a string literal early if a password were pasted into SQL text
    // instead of being bound.
    for (const std::string password : {"123456", "it's mine", "'", "0"}) {
        SCOPED_TRACE(password);
        // The card name carries its password, so the list read further down can pair the two
        // without knowing the row order.
        const std::string card = "CARD " + password;
        // A download state of 2 differs from the default 0, so reading back 2 shows that the
        // column itself was stored and read.
        const std::string id = Add(Row(card, "DEV-A", password, true, 2));
        const std::string stored = StoredCode(id);
        EXPECT_NE(stored, password);
        if (password.size() >= 6) { // shorter texts may turn up in any code by chance
            EXPECT_EQ(stored.find(password), std::string::npos) << "clear text inside the stored value";
        }
        std::string decoded;
        ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(decoded, stored));
        EXPECT_EQ(decoded, password);

        // Both flags start false while the stored row is enabled, so true can only come from the
        // call.
        bool ok = false, enable = false;
        EXPECT_EQ(CardPassWordAuthSession::QueyCardAuthPassWord("DEV-A", card, ok, enable), password);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(enable);
        EXPECT_TRUE(CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid("DEV-A", password, ok));
        EXPECT_TRUE(ok);
    }
    std::vector<CardPassWordAuthParamStruct> rows;
    bool ok = false;
    CardPassWordAuthSession::QueryAllCardPassWordAuthInfoByDeviceGUID(rows, "DEV-A", ok);
    EXPECT_TRUE(ok);
    // One row for each of the four passwords; the loop reuses DEV-A, so all of them belong to one
    // device.
    ASSERT_EQ(rows.size(), 4u);
    for (const CardPassWordAuthParamStruct& r : rows) {
        EXPECT_EQ(r.CardGUID, "CARD " + r.CardAuthPassWord);
        EXPECT_EQ(r.DeviceGUID, "DEV-A");
        EXPECT_EQ(r.IsDownLoadCardPassWordAuth, 2);
        EXPECT_TRUE(r.Enable);
    }
    EXPECT_EQ(CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUID("DEV-A", ok), 4);
}

TEST_F(CardPassWordAuthSessionTest, PasswordLookupStaysOnItsDevice)
{
    Add(Row("CARD-1", "DEV-A", "4711"));
    bool ok = false;
    struct Case {
        const char* device;
        const char* password;
        bool found;
    };
    // The misses differ from the stored row in one respect each: the device, or the last digit of
    // the password. A miss is an ordinary answer, so ok is true for all three cases.
    for (const Case& c : {Case{"DEV-A", "4711", true}, Case{"DEV-B", "4711", false}, Case{"DEV-A", "4712", false}}) {
        SCOPED_TRACE(std::string(c.device) + " " + c.password);
        EXPECT_EQ(CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid(c.device, c.password, ok), c.found);
        EXPECT_TRUE(ok);
    }
}

// ModifyEnable takes a card but no device, so one call must reach both CARD-1 rows and leave
// CARD-2 alone.
TEST_F(CardPassWordAuthSessionTest, EnableOfACardChangesItOnEveryDevice)
{
    Add(Row("CARD-1", "DEV-A", "1"));
    Add(Row("CARD-1", "DEV-B", "2"));
    Add(Row("CARD-2", "DEV-A", "3"));
    ASSERT_TRUE(CardPassWordAuthSession::ModifyEnable("CARD-1", false));
    EXPECT_EQ(CountRows("ACCCardPassWordAuth", "CardGUID = 'CARD-1' AND Enable = 0"), 2);
    EXPECT_EQ(CountRows("ACCCardPassWordAuth", "CardGUID = 'CARD-2' AND Enable = 1"), 1);
    // Presetting enable to true shows that false is read from the row. A disabled card still gives
    // its password, so the caller has to look at enable itself.
    bool ok = false, enable = true;
    EXPECT_EQ(CardPassWordAuthSession::QueyCardAuthPassWord("DEV-B", "CARD-1", ok, enable), "2");
    EXPECT_FALSE(enable);
}

TEST_F(CardPassWordAuthSessionTest, StoredTextThatDoesNotDecodeIsNeverAPassword)
{
    const std::string goodId = Add(Row("CARD-1", "DEV-A", "1111"));
    // Stored disabled on purpose: the lookup below starts with enable true, so a value copied from
    // this row would be noticed.
    const std::string badId = Add(Row("CARD-2", "DEV-A", "2222", false));
    const std::string code = StoredCode(badId);
    struct Tamper {
        const char* name;
        std::string stored;
    };
    std::string flipped = code;
    // An 'A' becomes 'B' and any other character becomes 'A', so the text is sure to change while
    // the new character stays within the Base64 alphabet.
    flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
    // The third text is the good row's code with four characters added, so it differs from a code
    // that decodes only by its tail.
    const std::vector<Tamper> tampers = {
        {"one character changed", flipped},
        {"clear text written by hand", "2222"},
        {"another row's code", StoredCode(goodId) + "AAAA"},
    };
    for (const Tamper& t : tampers) {
        SCOPED_TRACE(t.name);
        // Written by direct SQL, since the session would code the text first and so store
        // something that decodes.
        ASSERT_TRUE(Raw().Execute("UPDATE ACCCardPassWordAuth SET CardAuthPassWord = ? WHERE IDCardPassWordAuth = ?",
                                  {t.stored, badId}));
        LogCapture capture;

        std::vector<CardPassWordAuthParamStruct> rows;
        bool ok = false;
        CardPassWordAuthSession::QueryAllCardPassWordAuthInfoByDeviceGUID(rows, "DEV-A", ok);
        // A row that does not decode is left out of the list and logged, but the query itself
        // worked, so ok stays true.
        EXPECT_TRUE(ok);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].IDCardPassWordAuth, goodId);
        EXPECT_EQ(rows[0].CardAuthPassWord, "1111");
        EXPECT_EQ(ErrorLines(capture, "AESBase64Decode error, [" + badId + "]"), 1);

        bool enable = true;
        ok = true;
        EXPECT_EQ(CardPassWordAuthSession::QueyCardAuthPassWord("DEV-A", "CARD-2", ok, enable), "");
        EXPECT_FALSE(ok);
        EXPECT_TRUE(enable) << "left as the caller had it";
        // The capture still holds the line from the list read, so the single lookup brings the
        // count for this row from 1 to 2.
        EXPECT_EQ(ErrorLines(capture, "AESBase64Decode error, [" + badId + "]"), 2);
        ExpectNotLogged(capture, {t.stored, "2222", code});
    }
}

TEST_F(CardPassWordAuthSessionTest, AddThatInsertsNothingGivesNoGuid)
{
    struct Case {
        const char* name;
        std::function<void()> inject;
    };
    // The first failure comes before any statement runs, the second in the INSERT itself. Both
    // must give an empty guid, which callers can tell from a real one.
    const std::vector<Case> cases = {
        {"password cannot be coded", [] { Keel::Testing::FailNextEncode(); }},
        {"insert fails",
         [] { Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "ACCCardPassWordAuth", SQLITE_FULL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Begins before the failure is armed, so whatever the failing call logs is captured.
        LogCapture capture;
        c.inject();
        bool ok = true;
        EXPECT_EQ(CardPassWordAuthSession::AddCardPassWordAuthInfo(Row("CARD-1", "DEV-A", "s3cr3t"), ok), "");
        EXPECT_FALSE(ok);
        // Also lets the next case start from an empty table, as nothing clears it in between.
        EXPECT_EQ(CountRows("ACCCardPassWordAuth"), 0);
        ExpectNotLogged(capture, {"s3cr3t"});
    }
}

TEST_F(CardPassWordAuthSessionTest, CodingFailureChangesNothingAndIsLoggedWithoutThePassword)
{
    const std::string id = Add(Row("CARD-1", "DEV-A", "old"));
    const std::string before = StoredCode(id);
    LogCapture capture;

    // Armed after Add, which codes a password too and would have used up the failure.
    Keel::Testing::FailNextEncode();
    bool ok = true;
    CardPassWordAuthSession::ModifyCardPassWord("DEV-A", "CARD-1", "n3w-pass", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StoredCode(id), before);

    // The lookup must code the password it is given before it can compare it with stored codes.
    // "old" is in the table, so false with ok false means "not known", not "absent".
    Keel::Testing::FailNextEncode();
    ok = true;
    EXPECT_FALSE(CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid("DEV-A", "old", ok));
    EXPECT_FALSE(ok);

    // One line from the failed change and one from the failed lookup.
    EXPECT_EQ(ErrorLines(capture, "Base64Encode error, ["), 2);
    ExpectNotLogged(capture, {"n3w-pass", "old", before});

    // With no failure armed the same change goes through, and ok, left false by the lookup, has to
    // turn true.
    CardPassWordAuthSession::ModifyCardPassWord("DEV-A", "CARD-1", "n'ew", ok);
    EXPECT_TRUE(ok);
    bool enable = false;
    EXPECT_EQ(CardPassWordAuthSession::QueyCardAuthPassWord("DEV-A", "CARD-1", ok, enable), "n'ew");
}

TEST_F(CardPassWordAuthSessionTest, ExistenceTestsAnswerNoWhenTheQueryFailed)
{
    Add(Row("CARD-1", "DEV-A", "1234"));
    struct Case {
        const char* name;
        std::function<bool(bool&)> test;
    };
    const std::vector<Case> cases = {
        {"card on device",
         [](bool& ok) {
             return CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUIDAndCardGUID("DEV-A", "CARD-1", ok);
         }},
        {"card anywhere",
         [](bool& ok) { return CardPassWordAuthSession::QueryCardPassWordAuthByCardGUID("CARD-1", ok); }},
        {"password on device",
         [](bool& ok) { return CardPassWordAuthSession::IsCardPasswordExsitByDeviceGuid("DEV-A", "1234", ok); }},
    };
    // Each question is asked twice about a row that exists. The first answer shows that the row
    // can be found, so the false that follows comes from the failed query alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        EXPECT_TRUE(c.test(ok));
        EXPECT_TRUE(ok);
        Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCCardPassWordAuth", SQLITE_IOERR);
        EXPECT_FALSE(c.test(ok));
        EXPECT_FALSE(ok);
    }
    bool ok = true;
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "ACCCardPassWordAuth", SQLITE_IOERR);
    // A count of 0 is also what a device without cards gives; ok alone separates the two.
    EXPECT_EQ(CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUID("DEV-A", ok), 0);
    EXPECT_FALSE(ok);
}

TEST_F(CardPassWordAuthSessionTest, DeletesAddressTheirRows)
{
    // CARD-1 is on two devices and DEV-A has two cards, so a delete that ignored either part of
    // its key would take a row too many.
    Add(Row("CARD-1", "DEV-A", "1"));
    Add(Row("CARD-2", "DEV-A", "2"));
    Add(Row("CARD-1", "DEV-B", "3"));
    bool ok = false;
    ASSERT_TRUE(CardPassWordAuthSession::BeginTransaction());
    CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUIDAndCardGUID("DEV-A", "CARD-1", ok);
    EXPECT_TRUE(ok);
    ASSERT_TRUE(CardPassWordAuthSession::CommitTransaction());
    EXPECT_FALSE(CardPassWordAuthSession::QueryCardPassWordAuthByDeviceGUIDAndCardGUID("DEV-A", "CARD-1", ok));
    // The DEV-B row of CARD-1 outlives the delete on DEV-A.
    EXPECT_TRUE(CardPassWordAuthSession::QueryCardPassWordAuthByCardGUID("CARD-1", ok));
    CardPassWordAuthSession::DeleteCardPassWordAuthByDeviceGUID("DEV-A", ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(CountRows("ACCCardPassWordAuth"), 1);
    EXPECT_EQ(CountRows("ACCCardPassWordAuth", "DeviceGUID = 'DEV-B'"), 1);
}

} // namespace
