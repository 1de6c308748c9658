// Searching stored events across the weekly files.
#include "EventDBTestSupport.h"

#include "logical/Database/ACSEvent/EventDBSession.h"

#include <algorithm>
#include <functional>
#include <memory>

using namespace Doorward;
using DoorwardTest::CEventDBTest;

namespace {

const int64_t kDay = 86400;

class EventQueryTest : public CEventDBTest {
protected:
    // Stores the events of one week in one transaction of that week's file.
    void AddWeek(const std::vector<ACCAlarmInfoStruct>& events)
    {
        ASSERT_FALSE(events.empty());
        const std::string file = CEventDBConn::DBNameOf(static_cast<time_t>(events.front().tmTime));
        ASSERT_TRUE(EventDBSession::AddEvent(events.front()));
        ASSERT_TRUE(EventDBs().SetCurrentDB(file));
        ASSERT_TRUE(EventDBs().BeginTransaction());
        for (size_t i = 1; i < events.size(); ++i)
            ASSERT_TRUE(EventDBSession::AddEvent(events[i]));
        ASSERT_TRUE(EventDBs().CommitTransaction());
    }

    // count events a minute apart from Tuesday 00:00 of the week that starts at monday.
    static std::vector<ACCAlarmInfoStruct> WeekOfEvents(const std::string& prefix, int64_t monday, int count)
    {
        std::vector<ACCAlarmInfoStruct> events;
        for (int i = 0; i < count; ++i)
            events.push_back(Event(prefix + std::to_string(i), monday + kDay + 60 * i));
        return events;
    }

    static std::vector<std::string> IdsOf(const std::vector<ACCAlarmInfoStruct>& events)
    {
        std::vector<std::string> ids;
        for (const ACCAlarmInfoStruct& e : events)
            ids.push_back(e.Id);
        return ids;
    }
};

// Pages are newest first over the weeks of the span, and each file gives only its share.
TEST_F(EventQueryTest, PagesAcrossTwoWeeks)
{
    struct Row {
        const char* name;
        int newer; // matches in the newer week
        int older; // matches in the older week
        int pageIndex;
        int pageSize;
    };
    const Row rows[] = {
        {"page 1: all 60 of the newer week, then 40", 60, 500, 1, 100},
        {"page 2: the older week's rows 70 to 169", 30, 500, 2, 100},
        {"page 6 holds the last 60", 60, 500, 6, 100},
        {"page 7 is past the end", 60, 500, 7, 100},
        {"page 0 counts as page 1", 60, 500, 0, 100},
        {"a page inside the newer week", 250, 40, 2, 100},
        {"page size 0 gives the total only", 60, 500, 1, 0},
    };
    // Each row has a fortnight of its own; the next row's weeks lie outside its span.
    const int64_t firstMonday = At("2024-01-01 00:00:00");
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const int64_t olderMonday = firstMonday + 14 * kDay * index;
        const int64_t newerMonday = olderMonday + 7 * kDay;
        const std::string tag = "r" + std::to_string(index++) + "-";
        std::vector<ACCAlarmInfoStruct> older = WeekOfEvents(tag + "old-", olderMonday, row.older);
        std::vector<ACCAlarmInfoStruct> newer = WeekOfEvents(tag + "new-", newerMonday, row.newer);
        AddWeek(older);
        AddWeek(newer);

        std::vector<ACCAlarmInfoStruct> all = older;
        all.insert(all.end(), newer.begin(), newer.end());
        std::sort(all.begin(), all.end(), EventDBSession::CompareEventTimeDesc);
        const size_t offset = static_cast<size_t>(std::max(0, row.pageIndex - 1) * row.pageSize);
        std::vector<ACCAlarmInfoStruct> expected;
        for (size_t i = offset; i < all.size() && i < offset + static_cast<size_t>(row.pageSize); ++i)
            expected.push_back(all[i]);

        ACCAlarmSearchParamStruct p;
        p.tmBegin = olderMonday;
        p.tmEnd = newerMonday + 7 * kDay - 1;
        p.iPageIndex = row.pageIndex;
        p.iPageSize = row.pageSize;
        std::vector<ACCAlarmInfoStruct> page(3); // emptied by the query
        int total = -1;
        ASSERT_TRUE(EventDBSession::Query(page, total, p));
        EXPECT_EQ(total, row.newer + row.older);
        EXPECT_EQ(IdsOf(page), IdsOf(expected));
    }
}

// The condition pages give each file the same window; a page index below 1 is the first.
TEST_F(EventQueryTest, ConditionPagesClampANegativeOffset)
{
    const int64_t monday = At("2024-01-01 00:00:00");
    std::vector<ACCAlarmInfoStruct> older = WeekOfEvents("old-", monday, 3);
    std::vector<ACCAlarmInfoStruct> newer = WeekOfEvents("new-", monday + 7 * kDay, 5);
    AddWeek(older);
    AddWeek(newer);
    ACCAlarmSearchParamStruct p;
    p.tmBegin = monday;
    p.tmEnd = monday + 14 * kDay;
    p.iPageIndex = 0; // an offset of -2
    p.iPageSize = 2;
    std::vector<ACCAlarmInfoStruct> all, page;
    ASSERT_TRUE(EventDBSession::QueryEventByConditionAndPage(all, page, p));
    EXPECT_EQ(IdsOf(all),
              (std::vector<std::string>{"new-4", "new-3", "new-2", "new-1", "new-0", "old-2", "old-1", "old-0"}));
    EXPECT_EQ(IdsOf(page), (std::vector<std::string>{"new-4", "new-3", "old-2", "old-1"}));

    int total = 0;
    ASSERT_TRUE(EventDBSession::QueryEventByConditionPaged(page, total, p, 1, 2));
    EXPECT_EQ(total, 8);
    EXPECT_EQ(IdsOf(page), (std::vector<std::string>{"new-3", "new-2", "old-1", "old-0"}));
}

// Reader and holder lookups: at most 50 per file, newest week first.
TEST_F(EventQueryTest, LatestEventsOfAReaderAndAHolder)
{
    const int64_t monday = At("2024-01-01 00:00:00");
    std::vector<std::vector<ACCAlarmInfoStruct>> weeks;
    const int counts[] = {60, 70, 10};
    for (int w = 0; w < 3; ++w) {
        std::vector<ACCAlarmInfoStruct> events =
            WeekOfEvents("w" + std::to_string(w) + "-", monday + 7 * kDay * w, counts[w]);
        for (ACCAlarmInfoStruct& e : events) {
            e.IdCardReader = "reader'1";
            e.IdCardHolder = "person'1";
        }
        ACCAlarmInfoStruct door = Event("door-event-" + std::to_string(w), monday + 7 * kDay * w + 2 * kDay);
        door.iMajor = 2; // not a card-reader event
        door.IdCardReader = "reader'1";
        door.IdCardHolder = "person'1";
        events.push_back(door);
        AddWeek(events);
        events.pop_back();
        std::sort(events.begin(), events.end(), EventDBSession::CompareEventTimeDesc);
        weeks.push_back(events);
    }
    std::vector<std::string> expected;
    for (int w = 2; w >= 0; --w) {
        for (size_t i = 0; i < weeks[w].size() && i < 50; ++i)
            expected.push_back(weeks[w][i].Id);
    }
    ASSERT_EQ(expected.size(), 110u);

    std::vector<ACCAlarmInfoStruct> byReader;
    ASSERT_TRUE(EventDBSession::QueryEventByIdCardReaderAndIMajor(byReader, "reader'1"));
    EXPECT_EQ(IdsOf(byReader), expected);

    std::vector<ACCAlarmInfoStruct> byHolder(1, Event("kept", monday - kDay));
    ASSERT_TRUE(EventDBSession::QueryEventByIdCardHolderAndIMajor(byHolder, "person'1"));
    expected.push_back("kept"); // the whole vector is sorted, what it held included
    EXPECT_EQ(IdsOf(byHolder), expected);
}

// Texts are matched as the search asks: quotes literally, "%" and "_" as patterns.
TEST_F(EventQueryTest, SearchTextsWithQuotesAndPatterns)
{
    const int64_t t = At("2024-03-13 08:00:00");
    struct Stored {
        const char* id;
        std::function<void(ACCAlarmInfoStruct&)> set;
    };
    const Stored stored[] = {
        {"card-quote", [](ACCAlarmInfoStruct& e) { e.CardNo = "12'34"; }},
        {"card-plain", [](ACCAlarmInfoStruct& e) { e.CardNo = "1234"; }},
        {"card-x", [](ACCAlarmInfoStruct& e) { e.CardNo = "12x4"; }},
        {"card-pct", [](ACCAlarmInfoStruct& e) { e.CardNo = "12%4"; }},
        {"holder-quote", [](ACCAlarmInfoStruct& e) { e.CardHolder = "O'Brien"; }},
        {"holder-plain", [](ACCAlarmInfoStruct& e) { e.CardHolder = "OBrien"; }},
        {"door-plain", [](ACCAlarmInfoStruct& e) { e.DoorName = "Main Door"; }},
        {"door-quote", [](ACCAlarmInfoStruct& e) { e.DoorName = "Main 'Door'"; }},
        {"gate-a", [](ACCAlarmInfoStruct& e) { e.HostName = "Gate A"; }},
        {"gate-b", [](ACCAlarmInfoStruct& e) { e.HostName = "Gate B"; }},
        {"gate-c", [](ACCAlarmInfoStruct& e) { e.HostName = "Gate's C"; }},
        {"org", [](ACCAlarmInfoStruct& e) { e.OrgnizationName = "R&D 'Lab'"; }},
    };
    std::set<std::string> every;
    int n = 0;
    for (const Stored& s : stored) {
        ACCAlarmInfoStruct e = Event(s.id, t + n++);
        s.set(e);
        ASSERT_TRUE(EventDBSession::AddEvent(e));
        every.insert(s.id);
    }

    struct Row {
        const char* name;
        std::function<void(ACCAlarmSearchParamStruct&)> set;
        std::set<std::string> found;
        bool allMatches = false; // QueryEventByCondition instead of a page
    };
    const std::vector<Row> rows = {
        {"a quote in a card number", [](ACCAlarmSearchParamStruct& p) { p.CardNo = "2'3"; }, {"card-quote"}},
        {"_ is any one character",
         [](ACCAlarmSearchParamStruct& p) { p.CardNo = "2_4"; },
         {"card-plain", "card-x", "card-pct"}},
        {"% is any run",
         [](ACCAlarmSearchParamStruct& p) { p.CardNo = "2%4"; },
         {"card-quote", "card-plain", "card-x", "card-pct"}},
        {"a quote in a holder's name", [](ACCAlarmSearchParamStruct& p) { p.CardHolder = "O'B"; }, {"holder-quote"}},
        {"the name without it", [](ACCAlarmSearchParamStruct& p) { p.CardHolder = "OB"; }, {"holder-plain"}},
        {"a door by part of its name",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 1;
             p.LocationName = "Main Door";
         },
         {"door-plain"}},
        {"a door name in quotes",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 1;
             p.LocationName = "'Door'";
         },
         {"door-quote"}},
        {"either of two devices",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = "Gate A;Gate B";
         },
         {"gate-a", "gate-b"}},
        {"a device name with a quote",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = "Gate's C";
         },
         {"gate-c"}},
        {"a device list with empty pieces",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = ";Gate A;;";
         },
         {"gate-a"}},
        {"a device list without a name restricts nothing",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = ";;";
         },
         every},
        {"an organisation in quotes", [](ACCAlarmSearchParamStruct& p) { p.OrgnizationName = "'Lab'"; }, {"org"}},
        {"all matches: a device list is one text",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = "Gate A;Gate B";
         },
         {},
         true},
        {"all matches: part of device names",
         [](ACCAlarmSearchParamStruct& p) {
             p.iLocationType = 0;
             p.LocationName = "Gate";
         },
         {"gate-a", "gate-b", "gate-c"},
         true},
        {"no condition", [](ACCAlarmSearchParamStruct&) {}, every},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ACCAlarmSearchParamStruct p;
        p.tmBegin = t - 60;
        p.tmEnd = t + 60;
        p.iPageSize = 100;
        row.set(p);
        std::vector<ACCAlarmInfoStruct> events;
        if (row.allMatches) {
            ASSERT_TRUE(EventDBSession::QueryEventByCondition(events, p));
        } else {
            int total = -1;
            ASSERT_TRUE(EventDBSession::Query(events, total, p));
            EXPECT_EQ(total, static_cast<int>(row.found.size()));
        }
        std::set<std::string> found;
        for (const ACCAlarmInfoStruct& e : events)
            found.insert(e.Id);
        EXPECT_EQ(found, row.found);
        EXPECT_EQ(events.size(), row.found.size());
    }
    // Stored and read back unchanged.
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    ACCAlarmSearchParamStruct p;
    p.tmBegin = t - 60;
    p.tmEnd = t + 60;
    p.iPageSize = 100;
    p.CardHolder = "O'B";
    ASSERT_TRUE(EventDBSession::Query(events, total, p));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].CardHolder, "O'Brien");
}

TEST_F(EventQueryTest, CardLogKinds)
{
    struct Row {
        int minor;
        int kind;
        bool accepted;
    };
    const Row rows[] = {
        {99, 1, true}, {99, 2, false}, {99, 3, false},  {99, 4, true},  {99, 5, false},
        {99, 6, true}, {99, 7, true},  {99, 8, true},   {99, 0, false}, {99, 9, false},
        {13, 3, true}, {114, 2, true}, {117, 2, false}, {117, 1, true}, {2, 5, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("minor " + std::to_string(row.minor) + ", kind " + std::to_string(row.kind));
        EXPECT_EQ(EventDBSession::IsCardLogMinor(row.minor, row.kind), row.accepted);
    }

    // The search keeps card-reader events of the span whose minor code counts for the kind.
    const int64_t t = At("2024-03-13 08:00:00");
    auto add = [](const std::string& id, int64_t time, int major, int minor) {
        ACCAlarmInfoStruct e = Event(id, time);
        e.iMajor = major;
        e.iMinor = minor;
        e.IdCardHolder = "p-" + id;
        e.CardNo = "c-" + id;
        e.SetAttendancePoint = 2;
        ASSERT_TRUE(EventDBSession::AddEvent(e));
    };
    add("kept", t, 3, 99);
    add("kept-older-week", t - 7 * kDay, 3, 99);
    add("other-minor", t + 1, 3, 5);
    add("door-event", t + 2, 2, 99);
    add("outside", t + 30 * kDay, 3, 99);
    std::vector<CardLogRow*> rows4;
    ASSERT_TRUE(EventDBSession::QueryEventByIMajorAndTmTime(rows4, t - 8 * kDay, t + kDay, 4));
    std::vector<std::unique_ptr<CardLogRow>> owned(rows4.begin(), rows4.end());
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(owned[0]->IdCardHolder, "p-kept");
    EXPECT_EQ(owned[0]->CardNo, "c-kept");
    EXPECT_EQ(owned[0]->tmTime, t);
    EXPECT_EQ(owned[0]->iMinor, 99);
    EXPECT_EQ(owned[0]->SetAttendancePoint, 2);
    EXPECT_EQ(owned[1]->IdCardHolder, "p-kept-older-week");
}

} // namespace
