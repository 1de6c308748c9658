/*
 * Drives the session functions that add, list, change and delete calls, notices and unlocks, using
 * a database supplied by the shared fixture. Small builders make a filled record from a GUID and a
 * time, the Add functions store it, and the Query functions bring it back for comparison. Raw
 * statements and row counts from the fixture prepare or check what the session functions do not
 * show. Where the three logs can be asked the same question, one table of cases serves them all,
 * with the rows reduced to their GUIDs. Steps inside a test build on rows left by earlier steps,
 * so their order matters.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/DialLogSession.h"
#include "logical/Database/NoticeLogSession.h"
#include "logical/Database/UnlockLogSession.h"

#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <functional>

namespace {

using namespace Doorward;

// Spliced into a statement, the quote and the parenthesis would end the text value and its list,
// and the rest would run as a statement of its own. Tests store it and expect the same characters
// back.
const char kHostile[] = "x'); DROP TABLE CardTable; --";
// 2100-01-01 00:00:00 UTC and a second past the unsigned 32-bit range.
const int64_t k2100 = 4102444800LL;
// This is 4294967301, of which only 5 is left when it is cut to 32 bits. The test of late times
// uses that remainder to tell a full comparison from a cut one.
const int64_t kPast32Bits = 4294967296LL + 5;

// Fills a char array inside a record; N is deduced from the array, so a plain pointer does not
// compile. The text may have at most N - 1 bytes, which leaves room for the terminator. ASSERT_LT
// returns from Put only: a longer text marks the test as failed and leaves the field as it was,
// while the caller carries on.
template <size_t N> void Put(char (&field)[N], const std::string& text)
{
    ASSERT_LT(text.size(), N);
    // Clearing the whole array supplies the terminating zero, because the copy below does not
    // bring one.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size());
}

// Only the GUID, the time and the two types vary. The first test reads the 30 and the 5 back, so a
// change to either here needs the same change there.
DialLogInfo Call(const std::string& guid, int64_t time, int dialType = 1, int deviceType = 1)
{
    DialLogInfo c;
    Put(c.GUIID, guid);
    Put(c.DeviceGUIID, "DEV-1");
    c.DialType = dialType;
    c.OccurTime = time;
    c.DurationTime = 30;
    c.BellTime = 5;
    c.DeviceType = deviceType;
    Put(c.PersonID, "1-1-101");
    return c;
}

// The texts are assigned without the length limit of Put, which lets a later test grow them to
// many kilobytes. The subject contains the GUID, so notices with different GUIDs also differ in
// subject.
NoticeInfo Notice(const std::string& guid, int64_t time, int infoType = 4)
{
    NoticeInfo n;
    n.GUIID = guid;
    n.Receiver = "P1;P2";
    n.Subject = "subject of " + guid;
    n.Content = "content";
    n.SendTime = time;
    n.InfoType = infoType;
    n.PicNum = 1;
    n.PicPath = "pic.jpg";
    n.UnReader = "P1;P2";
    return n;
}

// Every unlock gets alarm id 7, so among these rows a lookup by alarm id and time is decided by
// the time. The tests of ModifyPictureUrl pass the same 7 and depend on it.
UnlockLogInfo Unlock(const std::string& guid, int64_t time, int unlockType = 3, int deviceType = 1)
{
    UnlockLogInfo u;
    Put(u.GUIID, guid);
    u.UnlockType = unlockType;
    Put(u.DeviceGUIID, "DEV-1");
    u.DeviceType = deviceType;
    u.OccurTime = time;
    u.ControlInfo = "12345678";
    u.AlarmID = 7;
    Put(u.StorageServerGUIID, "SS-1");
    return u;
}

// Keeps the order of the rows, so a comparison of the result also checks how a list is sorted. The
// explicit conversion to std::string lets one template serve char arrays and strings alike.
template <typename T> std::vector<std::string> Guids(const std::vector<T>& rows)
{
    std::vector<std::string> guids;
    for (const T& r : rows)
        guids.push_back(std::string(r.GUIID));
    return guids;
}

// A reader of records as a reader of their GUIDs, so the lists of all three logs fit one table.
template <typename T> std::function<bool(std::vector<std::string>&)> Listing(std::function<bool(std::vector<T>&)> query)
{
    // The query is captured by value because the returned function outlives this call. Each run
    // reads into a new vector and replaces the caller's list, so nothing from an earlier case can
    // mix in, although the readers themselves append.
    return [query](std::vector<std::string>& guids) {
        std::vector<T> rows;
        const bool ok = query(rows);
        guids = Guids(rows);
        return ok;
    };
}

// Adds nothing to the shared fixture and only gives these tests a suite name of their own. Raw and
// CountRows are inherited.
class LogSessionTest : public DoorwardTest::CAccessDBTest {};

TEST_F(LogSessionTest, DialLogKeepsValuesWholeAndCutsLongTextsOnACharacterBoundary)
{
    // Values that would break or redirect a spliced statement are stored as they are.
    DialLogInfo call = Call("G1", 100);
    // Nine bytes of prefix and 29 of hostile text make 38, well within the 64 bytes that this test
    // expects the field to give back.
    Put(call.PersonID, std::string("Gate 'A' ") + kHostile);
    ASSERT_TRUE(DialLogSession::AddDialLog(call));
    // SQLite lists its tables in sqlite_master, so a count of 1 means that CardTable outlived the
    // insert.
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);

    // Texts longer than a field, as an older file or another writer may hold them.
    const std::string ascii70(70, 'p');
    // Bytes 0 to 62 are q, byte 63 is 0xC3 and byte 64 is 0xA9. A plain cut after 64 bytes would
    // keep the first half of the character, so the reader has to stop one byte earlier and return
    // 63 letters.
    const std::string umlautAt63 = std::string(63, 'q') + "\xC3\xA9" + "rest"; // "é" crosses byte 64
    // Goes in as a raw statement because the fixed fields of a record cannot hold these texts.
    // Time 50 puts G2 behind G1 at 100 in the newest-first list, and the indexes 0 and 1 below
    // rely on that.
    ASSERT_TRUE(Raw().Execute("INSERT INTO DialLog (GUIID, DeviceGUIID, PersonID, OccurTime) VALUES(?, ?, ?, 50)",
                              {"G2", umlautAt63, ascii70}));

    std::vector<DialLogInfo> calls;
    ASSERT_TRUE(DialLogSession::QueryAllDialLog(calls));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_STREQ(calls[0].GUIID, "G1");
    EXPECT_EQ(std::string(calls[0].PersonID), std::string("Gate 'A' ") + kHostile);
    EXPECT_EQ(calls[0].DialType, 1);
    EXPECT_EQ(calls[0].OccurTime, 100);
    EXPECT_EQ(calls[0].DurationTime, 30);
    EXPECT_EQ(calls[0].BellTime, 5);
    EXPECT_EQ(calls[0].DeviceType, 1);
    EXPECT_FALSE(calls[0].ClearFlag);
    EXPECT_EQ(std::string(calls[1].PersonID), ascii70.substr(0, 64));
    EXPECT_EQ(std::string(calls[1].DeviceGUIID), std::string(63, 'q')) << "no half character is left behind";

    // A query matching nothing is an answer; a reader appends to what the caller has.
    std::vector<DialLogInfo> none;
    // The two zeros switch the type filters off, so the span alone decides, and both 50 and 100
    // lie outside 1000 to 2000.
    EXPECT_TRUE(DialLogSession::QueryDialLogByOccurTime(none, 0, 0, 1000, 2000));
    EXPECT_TRUE(none.empty());
    ASSERT_TRUE(DialLogSession::QueryAllDialLog(calls));
    // The two rows from the first read are still in the vector and the second read adds the same
    // two again.
    EXPECT_EQ(calls.size(), 4u);

    // Clearing keeps the row.
    ASSERT_TRUE(DialLogSession::ModifyClearFlag("G1"));
    // Without this the new rows would land behind the four old ones, and calls[0] would be a copy
    // from before the flag was set.
    calls.clear();
    ASSERT_TRUE(DialLogSession::QueryAllDialLog(calls));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].ClearFlag);
    EXPECT_FALSE(calls[1].ClearFlag);

    // Deleting a row that is not there is no failure.
    EXPECT_TRUE(DialLogSession::DeleteDialLogByGUIID("none"));
    EXPECT_TRUE(DialLogSession::DeleteDialLogByGUIID("G2"));
    // G1 is the row that remains, so the call with the unknown GUID removed nothing.
    EXPECT_EQ(CountRows("DialLog"), 1);

    // A missing table is a failure, not an exception.
    ASSERT_TRUE(Raw().Execute("DROP TABLE DialLog"));
    // Emptied so that the check for an empty vector sees only what the failed read leaves behind.
    calls.clear();
    EXPECT_FALSE(DialLogSession::QueryAllDialLog(calls));
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(DialLogSession::AddDialLog(Call("G3", 1)));
    EXPECT_FALSE(DialLogSession::ModifyClearFlag("G1"));
    EXPECT_FALSE(DialLogSession::DeleteAllDialLog());
}

TEST_F(LogSessionTest, SortOrdersOfEveryList)
{
    // Added out of time order, so insertion order and time order differ.
    for (const auto& [guid, time] : std::vector<std::pair<std::string, int64_t>>{{"A", 300}, {"B", 100}, {"C", 200}}) {
        // Newest first gives A, C, B, the order added gives A, B, C, and oldest first would give
        // B, C, A. All three differ, so a list in the wrong order cannot pass.
        ASSERT_TRUE(DialLogSession::AddDialLog(Call(guid, time)));
        ASSERT_TRUE(NoticeLogSession::AddNoticeLog(Notice(guid, time)));
        ASSERT_TRUE(UnlockLogSession::AddUnlockLog(Unlock(guid, time)));
    }
    struct Row {
        const char* name;
        std::function<bool(std::vector<std::string>&)> list;
        std::vector<std::string> expected;
    };
    // Listing needs its record type spelled out, since it cannot be deduced from a function or a
    // lambda. The span queries are wrapped in lambdas that fix the extra arguments: zeros for no
    // filter and 0 to 1000, which covers all three times.
    const std::vector<Row> rows = {
        {"every call, newest first", Listing<DialLogInfo>(DialLogSession::QueryAllDialLog), {"A", "C", "B"}},
        {"calls of a span, in the order added",
         Listing<DialLogInfo>([](auto& r) { return DialLogSession::QueryDialLogByOccurTime(r, 0, 0, 0, 1000); }),
         {"A", "B", "C"}},
        {"every notice, newest first", Listing<NoticeInfo>(NoticeLogSession::QueryAllNoticeLog), {"A", "C", "B"}},
        {"notices of a span, newest first",
         Listing<NoticeInfo>([](auto& r) { return NoticeLogSession::QueryNoticeLogBySendTime(r, 0, 0, 1000); }),
         {"A", "C", "B"}},
        {"every unlock, newest first", Listing<UnlockLogInfo>(UnlockLogSession::QueryAllUnlockLog), {"A", "C", "B"}},
        {"unlocks of a span, newest first",
         Listing<UnlockLogInfo>([](auto& r) { return UnlockLogSession::QueryUnlockLogByOccurTime(r, 0, 0, 0, 1000); }),
         {"A", "C", "B"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<std::string> guids;
        EXPECT_TRUE(row.list(guids));
        EXPECT_EQ(guids, row.expected);
    }
}

TEST_F(LogSessionTest, SpansIncludeBothEndsAndFiltersOnlyWhenNotZero)
{
    // Times at and just outside the span [200, 300], with types that the filters tell apart.
    struct Entry {
        const char* guid;
        int64_t time;
        int kind;   // dial type, information type or unlock type
        int device; // device type (not in notices)
    };
    // The first and last entries miss the span by one second each, so a span that is a second too
    // wide shows up in the case without filters, and one that leaves out its ends loses begin or
    // end.
    const Entry entries[] = {
        {"before", 199, 1, 1}, {"begin", 200, 1, 2}, {"middle", 250, 2, 1}, {"end", 300, 2, 2}, {"after", 301, 1, 1},
    };
    for (const Entry& e : entries) {
        // The same kind number goes into the dial type, the information type and the unlock type,
        // so one case can state what all three logs must return.
        ASSERT_TRUE(DialLogSession::AddDialLog(Call(e.guid, e.time, e.kind, e.device)));
        ASSERT_TRUE(NoticeLogSession::AddNoticeLog(Notice(e.guid, e.time, e.kind)));
        ASSERT_TRUE(UnlockLogSession::AddUnlockLog(Unlock(e.guid, e.time, e.kind, e.device)));
    }
    struct Row {
        const char* name;
        int kind;
        int device;
        std::vector<std::string> calls;   // in the order added
        std::vector<std::string> unlocks; // newest first
        std::vector<std::string> notices; // newest first; notices have no device filter
    };
    // In the case named both, kind 1 and device 2 fit begin; middle fails on both values and end
    // on its kind. Notices are asked for kind 1 alone, and begin is the only such notice in the
    // span, so the answer is the same. With a device but no kind, notices return all three rows.
    const Row rows[] = {
        {"no filter", 0, 0, {"begin", "middle", "end"}, {"end", "middle", "begin"}, {"end", "middle", "begin"}},
        {"device type only", 0, 2, {"begin", "end"}, {"end", "begin"}, {"end", "middle", "begin"}},
        {"kind only", 2, 0, {"middle", "end"}, {"end", "middle"}, {"end", "middle"}},
        {"both", 1, 2, {"begin"}, {"begin"}, {"begin"}},
        {"nothing matches", 3, 0, {}, {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The vectors are new in each round because the readers append to what they are given.
        std::vector<DialLogInfo> calls;
        EXPECT_TRUE(DialLogSession::QueryDialLogByOccurTime(calls, row.kind, row.device, 200, 300));
        EXPECT_EQ(Guids(calls), row.calls);
        std::vector<UnlockLogInfo> unlocks;
        EXPECT_TRUE(UnlockLogSession::QueryUnlockLogByOccurTime(unlocks, row.kind, row.device, 200, 300));
        EXPECT_EQ(Guids(unlocks), row.unlocks);
        std::vector<NoticeInfo> notices;
        EXPECT_TRUE(NoticeLogSession::QueryNoticeLogBySendTime(notices, row.kind, 200, 300));
        EXPECT_EQ(Guids(notices), row.notices);
    }
}

TEST_F(LogSessionTest, TimesAfter2038AreKeptAndFound)
{
    for (const int64_t time : {k2100, kPast32Bits}) {
        SCOPED_TRACE(time);
        const std::string guid = "T" + std::to_string(time);
        ASSERT_TRUE(DialLogSession::AddDialLog(Call(guid, time)));
        ASSERT_TRUE(NoticeLogSession::AddNoticeLog(Notice(guid, time)));
        ASSERT_TRUE(UnlockLogSession::AddUnlockLog(Unlock(guid, time)));

        std::vector<DialLogInfo> calls;
        // Begin and end are the same second. In the second round the rows of the first are still
        // stored, so a size of 1 also shows that the span keeps them out.
        ASSERT_TRUE(DialLogSession::QueryDialLogByOccurTime(calls, 0, 0, time, time));
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].OccurTime, time);
        std::vector<NoticeInfo> notices;
        ASSERT_TRUE(NoticeLogSession::QueryNoticeLogBySendTime(notices, 0, time, time));
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_EQ(notices[0].SendTime, time);
        std::vector<UnlockLogInfo> unlocks;
        ASSERT_TRUE(UnlockLogSession::QueryUnlockLogByOccurTime(unlocks, 0, 0, time, time));
        ASSERT_EQ(unlocks.size(), 1u);
        EXPECT_EQ(unlocks[0].OccurTime, time);

        // The snapshot address finds its row by alarm id and the full time.
        ASSERT_TRUE(UnlockLogSession::ModifyPictureUrl(7, "http://x/" + guid, time));
        // The return value does not say whether a row was changed, so the row is counted by its
        // GUID and its new address.
        EXPECT_EQ(CountRows("UnlockLog", "GUIID = ? AND PictureUrl = ?", {guid, "http://x/" + guid}), 1);
    }
    // The cut-off 32-bit value of the later time must not match it.
    ASSERT_TRUE(UnlockLogSession::ModifyPictureUrl(7, "wrong", kPast32Bits & 0xFFFFFFFF));
    // The mask leaves 5, a time that no unlock here has. The call succeeds all the same, so only
    // this count shows that the row at 4294967301 was left alone.
    EXPECT_EQ(CountRows("UnlockLog", "PictureUrl = 'wrong'"), 0);
}

TEST_F(LogSessionTest, NoticeLargerThan5000BytesIsStoredWhole)
{
    // Builds texts such as R0-O'Hara;R1-O'Hara; with a quote in every entry. An entry takes nine
    // bytes plus the digits of its number, so 8000 entries make 72000 + 30890 = 102890 bytes.
    auto list = [](char tag, size_t count) {
        std::string text;
        for (size_t i = 0; i < count; ++i)
            text += tag + std::to_string(i) + "-O'Hara;";
        return text;
    };
    NoticeInfo notice = Notice("N1", 1000, 3);
    notice.Receiver = list('R', 8000); // each list far beyond 64 KB
    notice.Subject = std::string(200, 's') + "'";
    notice.Content = std::string(kHostile) + std::string(20000, 'c');
    notice.PicPath = std::string(7000, 'p');
    notice.FailedRecv = list('F', 8000);
    notice.SucceedRecv = list('S', 8000);
    notice.UnReader = list('U', 8000);
    notice.VideoNum = 1;
    notice.VideoPath = std::string(3000, 'v');
    // Set before the insert, so reading it back shows that AddNoticeLog stores the flag itself,
    // without a call to ModifyClearFlag.
    notice.ClearFlag = true;
    // Stops the test if a change to the builder makes the lists too short to prove anything about
    // texts above 64 KB.
    ASSERT_GT(notice.Receiver.size(), 65536u);
    ASSERT_TRUE(NoticeLogSession::AddNoticeLog(notice));

    NoticeInfo got;
    ASSERT_TRUE(NoticeLogSession::QueryNoticeLogByGUIID(got, "N1"));
    EXPECT_EQ(got.GUIID, "N1");
    EXPECT_EQ(got.Receiver, notice.Receiver);
    EXPECT_EQ(got.Subject, notice.Subject);
    EXPECT_EQ(got.Content, notice.Content);
    EXPECT_EQ(got.SendTime, 1000);
    EXPECT_EQ(got.InfoType, 3);
    EXPECT_EQ(got.PicNum, 1);
    EXPECT_EQ(got.PicPath, notice.PicPath);
    EXPECT_EQ(got.FailedRecv, notice.FailedRecv);
    EXPECT_EQ(got.SucceedRecv, notice.SucceedRecv);
    EXPECT_EQ(got.UnReader, notice.UnReader);
    EXPECT_TRUE(got.ClearFlag);
    EXPECT_EQ(got.VideoNum, 1);
    EXPECT_EQ(got.VideoPath, notice.VideoPath);

    // Receiver updates of any size take effect and say so.
    const std::string receivers = list('X', 9000);
    const std::string unread = list('Y', 9000);
    // The empty second argument replaces the long FailedRecv from the insert: an empty text is
    // stored as a value and not taken to mean no change.
    ASSERT_TRUE(NoticeLogSession::ModifyNoticeLogByGUIID(receivers, "", receivers, unread, "N1"));
    ASSERT_TRUE(NoticeLogSession::QueryNoticeLogByGUIID(got, "N1"));
    EXPECT_EQ(got.Receiver, receivers);
    EXPECT_EQ(got.FailedRecv, "");
    EXPECT_EQ(got.SucceedRecv, receivers);
    EXPECT_EQ(got.UnReader, unread);
    ASSERT_TRUE(NoticeLogSession::ModifyUnReader(receivers, "N1"));
    ASSERT_TRUE(NoticeLogSession::QueryNoticeLogByGUIID(got, "N1"));
    EXPECT_EQ(got.UnReader, receivers);

    // And a failed one says so too.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "UPDATE NoticeLog", SQLITE_IOERR);
    // The failure is set for an executed UPDATE of NoticeLog, so the read after it still works and
    // shows the list stored by the earlier update.
    EXPECT_FALSE(NoticeLogSession::ModifyUnReader("P1", "N1"));
    ASSERT_TRUE(NoticeLogSession::QueryNoticeLogByGUIID(got, "N1"));
    EXPECT_EQ(got.UnReader, receivers);
}

TEST_F(LogSessionTest, NoticeLookupDeleteAndClearAddressOneRow)
{
    ASSERT_TRUE(NoticeLogSession::AddNoticeLog(Notice("N1", 1)));
    ASSERT_TRUE(NoticeLogSession::AddNoticeLog(Notice("N2", 2)));

    NoticeInfo kept = Notice("kept", 9);
    // A GUID without a row is a successful read that leaves the record as it was. A caller who
    // needs to know whether the notice exists has to look at the record, not at the return value.
    EXPECT_TRUE(NoticeLogSession::QueryNoticeLogByGUIID(kept, "none"));
    EXPECT_EQ(kept.GUIID, "kept");

    ASSERT_TRUE(NoticeLogSession::ModifyClearFlag("N2"));
    ASSERT_TRUE(NoticeLogSession::DeleteNoticeLogByGUID("N1"));
    std::vector<NoticeInfo> notices;
    ASSERT_TRUE(NoticeLogSession::QueryAllNoticeLog(notices));
    // A delete that reached beyond N1 would leave this list empty, and the ASSERT then also keeps
    // notices[0] from being read.
    ASSERT_EQ(Guids(notices), std::vector<std::string>{"N2"});
    EXPECT_TRUE(notices[0].ClearFlag);
}

TEST_F(LogSessionTest, UnlockPictureAddressArrivesLater)
{
    UnlockLogInfo unlock = Unlock("U1", 5000);
    unlock.ControlInfo = std::string(600, '9'); // held whole, not cut
    ASSERT_TRUE(UnlockLogSession::AddUnlockLog(unlock));
    // Has the same alarm id as U1 and a time one second later, so an update that looked at the
    // alarm id alone would change this row too.
    ASSERT_TRUE(UnlockLogSession::AddUnlockLog(Unlock("U2", 5001)));

    struct Row {
        const char* name;
        int alarm;
        int64_t time;
        const char* url;
        const char* expectedU1;
    };
    // The cases share one row, and the two misses come first, while U1 still has no address. Moved
    // behind the match, they would find its address instead of the empty text. Time 5002 belongs
    // to neither unlock.
    const Row rows[] = {
        {"another time changes nothing", 7, 5002, "http://a", ""},
        {"another alarm changes nothing", 8, 5000, "http://b", ""},
        {"alarm id and time find the row", 7, 5000, "http://host/pic?id='1'", "http://host/pic?id='1'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // True also when no row matches, so the address read back below is what decides the case.
        EXPECT_TRUE(UnlockLogSession::ModifyPictureUrl(row.alarm, row.url, row.time));
        std::vector<UnlockLogInfo> unlocks;
        // A span of the single second 5000 leaves out U2 at 5001.
        ASSERT_TRUE(UnlockLogSession::QueryUnlockLogByOccurTime(unlocks, 0, 0, 5000, 5000));
        ASSERT_EQ(unlocks.size(), 1u);
        EXPECT_EQ(unlocks[0].PictureUrl, row.expectedU1);
        EXPECT_EQ(unlocks[0].ControlInfo, unlock.ControlInfo);
        EXPECT_EQ(unlocks[0].AlarmID, 7);
        EXPECT_EQ(unlocks[0].UnlockType, 3);
        EXPECT_EQ(unlocks[0].DeviceType, 1);
        EXPECT_STREQ(unlocks[0].DeviceGUIID, "DEV-1");
        EXPECT_STREQ(unlocks[0].StorageServerGUIID, "SS-1");
    }
    EXPECT_EQ(CountRows("UnlockLog", "PictureUrl = ''"), 1) << "the other unlock has no address";
}

} // namespace
