// Storing events, attaching pictures, serial-number lookups and the row reader.
#include "EventDBTestSupport.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include "ScopedZone.h"

#include <algorithm>
#include <map>

#include <sqlite3.h>

using namespace Doorward;
using DoorwardTest::CEventDBTest;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using ESerialLookup = EventDBSession::ESerialLookup;

namespace {

class EventStorageTest : public CEventDBTest {};

// Every stored field with a value of its own, texts with quotes and non-ASCII names.
ACCAlarmInfoStruct FullEvent(const std::string& id, int64_t time)
{
    ACCAlarmInfoStruct e;
    e.IdAlarm = -1;
    e.Id = id;
    e.iMajor = 3;
    e.iMinor = 99;
    e.iEventCode = 0x30063;
    e.tmTime = time;
    e.IdHost = "host-guid";
    e.HostName = "Gate's \xE5\x8C\x97 host";
    e.iSubDevNo = 7;
    e.iDoorNo = 2;
    e.IdDoor = "door-guid";
    e.DoorName = "Main 'Door'";
    e.iCardReaderType = 4;
    e.iCardReaderNo = 5;
    e.IdCardReader = "reader-guid";
    e.CardReaderName = "Reader \"In\"";
    e.iAlarmInNo = 6;
    e.IdAlarmIn = "alarmin-guid";
    e.AlarmInName = "Zone 100%_";
    e.iAlarmOutNo = 8;
    e.CardType = 9;
    e.CardNo = "12'34";
    e.CardHolder = "O'Brien \xC3\xA9";
    e.IdCardHolder = "person-guid";
    e.IdOrgnization = "org-guid";
    e.OrgnizationName = "R&D 'Lab'";
    e.iDirection = 1;
    e.iVerifyNo = 10;
    e.iRoleId = 11;
    e.iWhiteListNo = 12;
    e.iReportChannel = 13;
    e.iCaseSensorNo = 14;
    e.SwipeCardType = 15;
    e.PicData = "http://pic/1?a='b'";
    e.PicData2 = "http://pic/2";
    e.iEventType = 1;
    e.SerialNo = 3000000000u;
    e.Mac = "00:11:22:33:44:55";
    e.Name = "Li 'Na'";
    e.Birth = "1990-01-02";
    e.Address = "1 Road's End";
    e.IdNum = "110101199001020000";
    e.IssuingAuthority = "Bureau";
    e.StartDate = "2020-01-01";
    e.EndDate = "2030-01-01";
    e.Sex = 2;
    e.Nation = 3;
    e.TermOfValidity = 16;
    e.EnterNum = 17;
    e.ExitNum = 18;
    e.TrigCamera = 19;
    e.PicChannel = "channel-guid";
    e.SetAttendancePoint = 20;
    return e;
}

void ExpectSameStoredFields(const ACCAlarmInfoStruct& a, const ACCAlarmInfoStruct& b)
{
#define DW_EXPECT_FIELD(f) EXPECT_EQ(a.f, b.f) << #f
    DW_EXPECT_FIELD(IdAlarm);
    DW_EXPECT_FIELD(Id);
    DW_EXPECT_FIELD(iMajor);
    DW_EXPECT_FIELD(iMinor);
    DW_EXPECT_FIELD(iEventCode);
    DW_EXPECT_FIELD(tmTime);
    DW_EXPECT_FIELD(IdHost);
    DW_EXPECT_FIELD(HostName);
    DW_EXPECT_FIELD(iSubDevNo);
    DW_EXPECT_FIELD(iDoorNo);
    DW_EXPECT_FIELD(IdDoor);
    DW_EXPECT_FIELD(DoorName);
    DW_EXPECT_FIELD(iCardReaderType);
    DW_EXPECT_FIELD(iCardReaderNo);
    DW_EXPECT_FIELD(IdCardReader);
    DW_EXPECT_FIELD(CardReaderName);
    DW_EXPECT_FIELD(iAlarmInNo);
    DW_EXPECT_FIELD(IdAlarmIn);
    DW_EXPECT_FIELD(AlarmInName);
    DW_EXPECT_FIELD(iAlarmOutNo);
    DW_EXPECT_FIELD(CardType);
    DW_EXPECT_FIELD(CardNo);
    DW_EXPECT_FIELD(CardHolder);
    DW_EXPECT_FIELD(IdCardHolder);
    DW_EXPECT_FIELD(IdOrgnization);
    DW_EXPECT_FIELD(OrgnizationName);
    DW_EXPECT_FIELD(iDirection);
    DW_EXPECT_FIELD(iVerifyNo);
    DW_EXPECT_FIELD(iRoleId);
    DW_EXPECT_FIELD(iWhiteListNo);
    DW_EXPECT_FIELD(iReportChannel);
    DW_EXPECT_FIELD(iCaseSensorNo);
    DW_EXPECT_FIELD(SwipeCardType);
    DW_EXPECT_FIELD(PicData);
    DW_EXPECT_FIELD(PicData2);
    DW_EXPECT_FIELD(iEventType);
    DW_EXPECT_FIELD(SerialNo);
    DW_EXPECT_FIELD(Mac);
    DW_EXPECT_FIELD(Name);
    DW_EXPECT_FIELD(Birth);
    DW_EXPECT_FIELD(Address);
    DW_EXPECT_FIELD(IdNum);
    DW_EXPECT_FIELD(IssuingAuthority);
    DW_EXPECT_FIELD(StartDate);
    DW_EXPECT_FIELD(EndDate);
    DW_EXPECT_FIELD(Sex);
    DW_EXPECT_FIELD(Nation);
    DW_EXPECT_FIELD(TermOfValidity);
    DW_EXPECT_FIELD(EnterNum);
    DW_EXPECT_FIELD(ExitNum);
    DW_EXPECT_FIELD(TrigCamera);
    DW_EXPECT_FIELD(PicChannel);
    DW_EXPECT_FIELD(SetAttendancePoint);
#undef DW_EXPECT_FIELD
}

ACCAlarmSearchParamStruct EveryEventOf(int64_t begin, int64_t end)
{
    ACCAlarmSearchParamStruct p;
    p.tmBegin = begin;
    p.tmEnd = end;
    p.iPageSize = 100;
    return p;
}

TEST_F(EventStorageTest, AnEventComesBackAsStored)
{
    const int64_t t = 1710333045; // 2024-03-13 12:30:45 UTC, the same week in every zone tested
    const ACCAlarmInfoStruct stored = FullEvent("full", t);
    ASSERT_TRUE(EventDBSession::AddEvent(stored));
    const std::string file = "EventDB_20240311_20240317";
    // The raw columns: the alarm id as its unsigned pattern, names in UTF-8 as given.
    EXPECT_EQ(ValueInFile(file, "SELECT IdAlarm FROM ACCAlarm WHERE Id = ?", {CSQLite3Value("full")}), "4294967295");
    EXPECT_EQ(ValueInFile(file, "SELECT SerialNo FROM ACCAlarm WHERE Id = ?", {CSQLite3Value("full")}), "3000000000");
    EXPECT_EQ(ValueInFile(file, "SELECT CardHolder FROM ACCAlarm WHERE Id = ?", {CSQLite3Value("full")}),
              "O'Brien \xC3\xA9");
    // The time in UTC, whatever the local zone.
    EXPECT_EQ(ValueInFile(file, "SELECT tmTime FROM ACCAlarm WHERE Id = ?", {CSQLite3Value("full")}),
              "2024-03-13 12:30:45");
    EXPECT_EQ(ValueInFile(file, "SELECT DistractNo FROM ACCAlarm WHERE Id = ?", {CSQLite3Value("full")}), "0");

    std::vector<ACCAlarmInfoStruct> found;
    int total = 0;
    ASSERT_TRUE(EventDBSession::Query(found, total, EveryEventOf(t - 60, t + 60)));
    EXPECT_EQ(total, 1);
    ASSERT_EQ(found.size(), 1u);
    ExpectSameStoredFields(found[0], stored);
}

TEST_F(EventStorageTest, IdentityCardRowsOnlyForIdentityCardEvents)
{
    const int64_t t = At("2024-03-13 12:00:00");
    ACCAlarmInfoStruct card = Event("card", t);
    card.iEventType = 1; // empty identity-card texts
    ACCAlarmInfoStruct plain = Event("plain", t + 1);
    plain.Name = "not stored";
    ASSERT_TRUE(EventDBSession::AddEvent(card));
    ASSERT_TRUE(EventDBSession::AddEvent(plain));
    const std::string file = "EventDB_20240311_20240317";
    EXPECT_EQ(ValueInFile(file, "SELECT Nation FROM IdentityCardInfo WHERE Guid = ?", {CSQLite3Value("card")}), "1");
    EXPECT_EQ(ValueInFile(file, "SELECT Name FROM IdentityCardInfo WHERE Guid = ?", {CSQLite3Value("card")}), "");
    EXPECT_EQ(ValueInFile(file, "SELECT Guid FROM IdentityCardInfo WHERE Guid = ?", {CSQLite3Value("plain")}),
              "<no row>");

    // A second insert of a stored Id fails; its identity-card row is refused as well.
    EXPECT_FALSE(EventDBSession::AddEvent(card));
    EXPECT_EQ(IdsInFile(file), (std::set<std::string>{"card", "plain"}));
}

TEST_F(EventStorageTest, ReadingPastTheEndLeavesTheRecord)
{
    CSQLite3Recordset empty;
    ACCAlarmInfoStruct e = FullEvent("untouched", 5);
    EXPECT_FALSE(EventDBSession::ReadEventRecord(e, empty));
    ExpectSameStoredFields(e, FullEvent("untouched", 5));
}

TEST_F(EventStorageTest, PicturesReachTheRowOfTheirEventOnly)
{
    const int64_t older = At("2024-01-03 10:00:00"); // EventDB_20240101_20240107
    const int64_t current = At("2024-01-10 10:00:00");
    const std::string olderFile = "EventDB_20240101_20240107";
    const std::string currentFile = "EventDB_20240108_20240114";

    struct Row {
        const char* name;
        bool two;            // both pictures, else one
        const char* eventId; // the event to update
        int64_t time;        // the time passed with the update
        bool result;
        const char* file;    // where the event lies
        const char* picData; // its PicData afterwards
    };
    const Row rows[] = {
        {"time 0: the current file", false, "now", 0, true, "EventDB_20240108_20240114", "p-now"},
        {"time 0: an older event is not in the current file", true, "then", 0, false, "EventDB_20240101_20240107", ""},
        {"the event's time: its own week", true, "then", older, true, "EventDB_20240101_20240107", "p-then"},
        {"a time of another week finds nothing", false, "then", current, false, "EventDB_20240101_20240107", ""},
        {"an unknown Id with time 0", false, "missing", 0, false, "EventDB_20240108_20240114", "<no row>"},
    };
    ASSERT_TRUE(EventDBSession::AddEvent(Event("now", current)));
    ASSERT_TRUE(EventDBSession::AddEvent(Event("then", older)));
    ASSERT_TRUE(EventDBs().SetCurrentDB(currentFile));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string pic = std::string("p-") + row.eventId;
        const bool result = row.two
                                ? EventDBSession::ModifyEventTwoPictures(row.eventId, pic, pic + "-2", "ch", row.time)
                                : EventDBSession::ModifyEventPicture(row.eventId, pic, "ch", row.time);
        EXPECT_EQ(result, row.result);
        EXPECT_EQ(ValueInFile(row.file, "SELECT PicData FROM ACCAlarm WHERE Id = ?", {CSQLite3Value(row.eventId)}),
                  row.picData);
        if (row.two && row.result) {
            EXPECT_EQ(ValueInFile(row.file, "SELECT PicData2 FROM ACCAlarm WHERE Id = ?", {CSQLite3Value(row.eventId)}),
                      pic + "-2");
        }
        // Nothing else moved: the other file's rows keep their empty pictures.
        const std::string other = std::string(row.file) == olderFile ? currentFile : olderFile;
        EXPECT_EQ(ValueInFile(other, "SELECT group_concat(PicData, '') FROM ACCAlarm", {}), "");
        // Back to untouched rows for the next case.
        EXPECT_TRUE(EventDBs().ExecuteOnDB("UPDATE ACCAlarm SET PicData = '', PicData2 = ''", olderFile));
        EXPECT_TRUE(EventDBs().ExecuteOnDB("UPDATE ACCAlarm SET PicData = '', PicData2 = ''", currentFile));
    }
}

// Serial lookups read the file of the event's own week and tell a failed lookup apart.
TEST_F(EventStorageTest, SerialLookupsUseTheEventsWeek)
{
    const int64_t weekA = At("2024-01-03 10:00:00");
    const int64_t weekB = At("2024-01-10 10:00:00");
    const int64_t weekC = At("2024-01-17 10:00:00"); // no file
    auto add = [](const std::string& id, const std::string& host, uint32_t serial, int64_t t) {
        ACCAlarmInfoStruct e = Event(id, t);
        e.IdHost = host;
        e.SerialNo = serial;
        ASSERT_TRUE(EventDBSession::AddEvent(e));
    };
    add("a1", "dev'1", 5, weekA);
    add("a2", "dev'1", 3000000000u, weekA + 1);
    add("a3", "dev2", 4000000000u, weekA + 2);
    add("b1", "dev'1", 7, weekB);
    ASSERT_TRUE(EventDBs().SetCurrentDB("EventDB_20240108_20240114"));

    struct MaxRow {
        const char* name;
        int64_t time;
        uint32_t excluded;
        ESerialLookup result;
        uint32_t max;
    };
    const MaxRow maxRows[] = {
        {"largest in the week, above 2^31", weekA, 1, ESerialLookup::kFound, 3000000000u},
        {"the largest left out", weekA, 3000000000u, ESerialLookup::kFound, 5},
        {"only the left-out one in the current week", weekB, 7, ESerialLookup::kNotFound, 0},
        {"a week without a file", weekC, 0, ESerialLookup::kNotFound, 0},
    };
    for (const MaxRow& row : maxRows) {
        SCOPED_TRACE(row.name);
        uint32_t max = 12345;
        EXPECT_EQ(EventDBSession::QueryMaxSerialNoByIdHost("dev'1", row.excluded, row.time, max), row.result);
        EXPECT_EQ(max, row.max);
    }
    EXPECT_FALSE(Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->DBExists("EventDB_20240115_20240121"));

    struct FindRow {
        const char* name;
        uint32_t serial;
        int64_t time;
        ESerialLookup result;
    };
    const FindRow findRows[] = {
        {"in its own older week", 5, weekA, ESerialLookup::kFound},
        {"above 2^31", 3000000000u, weekA, ESerialLookup::kFound},
        {"not in the current week", 5, weekB, ESerialLookup::kNotFound},
        {"another device's serial", 4000000000u, weekA, ESerialLookup::kNotFound},
    };
    for (const FindRow& row : findRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("dev'1", row.serial, row.time), row.result);
    }

    // A lookup that fails is unknown, never "none" or 0.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "max(SerialNo)", SQLITE_IOERR);
    uint32_t max = 12345;
    EXPECT_EQ(EventDBSession::QueryMaxSerialNoByIdHost("dev'1", 0, weekA, max), ESerialLookup::kUnknown);
    EXPECT_EQ(max, 0u);
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "SerialNo = ?", SQLITE_IOERR);
    EXPECT_EQ(EventDBSession::QueryEventByIdHostAndSerialNo("dev'1", 5, weekA), ESerialLookup::kUnknown);
}

// Under a zone with summer time, events of the spring gap's edges and of both passes of the
// repeated autumn hour come back at their own seconds, in time order, inside exactly the spans
// that hold them, page after page across the files.
TEST_F(EventStorageTest, TimesAcrossClockChangesReadBackInOrder)
{
    DoorwardTest::CScopedZone zone(DoorwardTest::kSummerTimeZone);
    const int64_t spring = 1711846800; // 2024-03-31 01:00 UTC: 02:00 local becomes 03:00
    const int64_t autumn = 1729990800; // 2024-10-27 01:00 UTC: 03:00 local becomes 02:00
    std::vector<int64_t> times;
    for (const int64_t change : {spring, autumn}) {
        for (int64_t t = change - 7200; t <= change + 7200; t += 600)
            times.push_back(t);
        for (int64_t t = change - 2; t <= change + 2; ++t)
            times.push_back(t);
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    // The two passes of 02:30 local share one local text.
    ASSERT_EQ(Keel::TimeUtil::TimeT2StrDatetime(autumn - 1800), Keel::TimeUtil::TimeT2StrDatetime(autumn + 1800));
    std::map<std::string, int64_t> stored;
    for (size_t i = 0; i < times.size(); ++i) {
        const std::string id = "t" + std::to_string(i);
        ACCAlarmInfoStruct e = Event(id, times[i]);
        e.IdHost = "host";
        ASSERT_TRUE(EventDBSession::AddEvent(e));
        stored[id] = times[i];
    }

    struct Span {
        const char* name;
        int64_t begin;
        int64_t end;
    };
    const Span spans[] = {
        {"across both changes", spring - 7200, autumn + 7200},
        {"the first pass of the repeated hour", autumn - 3600, autumn - 1},
        {"the second pass of the repeated hour", autumn, autumn + 3599},
        {"the seconds either side of the spring gap", spring - 1, spring},
        {"the last two seconds before the switch back", autumn - 2, autumn - 1},
    };
    for (const Span& span : spans) {
        SCOPED_TRACE(span.name);
        std::vector<int64_t> expected;
        for (auto it = times.rbegin(); it != times.rend(); ++it) {
            if (*it >= span.begin && *it <= span.end)
                expected.push_back(*it);
        }
        ASSERT_FALSE(expected.empty());

        // Small pages, so that pages straddle the two weekly files.
        ACCAlarmSearchParamStruct p = EveryEventOf(span.begin, span.end);
        p.iPageSize = 7;
        std::vector<int64_t> paged;
        int total = -1;
        for (p.iPageIndex = 1;; ++p.iPageIndex) {
            std::vector<ACCAlarmInfoStruct> page;
            ASSERT_TRUE(EventDBSession::Query(page, total, p));
            for (const ACCAlarmInfoStruct& e : page) {
                EXPECT_EQ(e.tmTime, stored.at(e.Id)) << e.Id;
                paged.push_back(e.tmTime);
            }
            if (page.empty() || p.iPageIndex > 100)
                break;
        }
        EXPECT_EQ(total, static_cast<int>(expected.size()));
        EXPECT_EQ(paged, expected);

        // The device's events in the span, read back in each file's order (newest first).
        std::vector<ACCAlarmInfoStruct> ofHost;
        ASSERT_TRUE(EventDBSession::QueryEventByIdHostAndTmTime(ofHost, "host", span.begin, span.end));
        std::vector<int64_t> hostTimes;
        for (const ACCAlarmInfoStruct& e : ofHost)
            hostTimes.push_back(e.tmTime);
        EXPECT_EQ(hostTimes, expected);
    }
}

} // namespace
