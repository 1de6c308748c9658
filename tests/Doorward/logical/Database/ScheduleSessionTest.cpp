/*
 * Checks the text form of time segments and the database sessions for holiday groups, holidays,
 * templates and week plans. The segment tests run texts through the reader and lists through the
 * writer, then feed what was written back to the reader. The session tests build records with
 * small helpers, store them through the sessions and look at the tables directly where the stored
 * form matters. The whole-table rewrites of the four families share one test, driven by a table of
 * callbacks, so they are held to the same rule: a failed rewrite leaves the old rows.
 */
#include "AccessDBTestSupport.h"

#include "logical/Database/ACCScheduleHolidayGroupSession.h"
#include "logical/Database/ACCScheduleHolidaySession.h"
#include "logical/Database/ACCScheduleSession.h"
#include "logical/Database/ACCScheduleWeekPlanSession.h"
#include "logical/Database/ScheduleTimeSegment.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using TesselGUIToolkit::ScheduleData;
using namespace Doorward;

// Closes a quoted value and its bracket, then adds a second statement. If it ever became part of
// the SQL text, CardTable would be dropped, which a later test looks for.
const char kHostile[] = "x'); DROP TABLE CardTable; --";

// A segment list as "start-end" texts, so a whole list compares in one line.
std::vector<std::string> Spans(const std::vector<ScheduleData>& segments)
{
    // Milliseconds are printed so that a stray fraction shows in the comparison. An invalid QTime
    // formats as empty text, so a null segment would appear as a lone dash.
    std::vector<std::string> spans;
    for (const ScheduleData& s : segments)
        spans.push_back(s.timeStart.toString("hh:mm:ss.zzz").toStdString() + "-" +
                        s.timeEnd.toString("hh:mm:ss.zzz").toStdString());
    return spans;
}

TEST(ScheduleTimeSegmentTest, ReadingKeepsOnlyWellFormedPieces)
{
    struct Row {
        const char* name;
        const char* text;
        std::vector<std::string> spans;
    };
    // Pieces are split at ';' and their sides at '-', and empty parts do not count. So
    // "08:00:00--12:00:00" still has two sides and is kept, "08:00:00-" has one and
    // "08:00:00-09:00:00-10:00:00" has three, and both are dropped. A bad piece costs only itself;
    // the good ones around it are kept in order. Each side must be a valid time of day, which ends
    // at 23:59:59, but the two sides are not compared with each other.
    const Row rows[] = {
        {"empty text", "", {}},
        {"two segments in order",
         "08:00:00-12:00:00;14:00:00-18:00:00",
         {"08:00:00.000-12:00:00.000", "14:00:00.000-18:00:00.000"}},
        {"piece without a dash is skipped", "08:00:00;09:00:00-10:00:00", {"09:00:00.000-10:00:00.000"}},
        {"piece of three parts is skipped",
         "08:00:00-09:00:00-10:00:00;11:00:00-12:00:00",
         {"11:00:00.000-12:00:00.000"}},
        {"trailing and doubled separators add nothing",
         "08:00:00-09:00:00;;10:00:00-11:00:00;",
         {"08:00:00.000-09:00:00.000", "10:00:00.000-11:00:00.000"}},
        {"a piece with one empty side is skipped",
         "08:00:00-;-09:00:00;10:00:00-11:00:00",
         {"10:00:00.000-11:00:00.000"}},
        {"an hour out of range is dropped, not kept as a null segment",
         "25:00:00-26:00:00;08:00:00-09:00:00",
         {"08:00:00.000-09:00:00.000"}},
        {"one bad side drops the segment", "08:00:00-25:00:00", {}},
        {"24:00:00 is no time of the day", "00:00:00-24:00:00", {}},
        {"letters are no time", "ab:cd:ef-08:00:00", {}},
        {"end before start is kept as written", "18:00:00-08:00:00", {"18:00:00.000-08:00:00.000"}},
        {"a whole day", "00:00:00-23:59:59", {"00:00:00.000-23:59:59.000"}},
        {"a doubled dash reads as one", "08:00:00--12:00:00", {"08:00:00.000-12:00:00.000"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<ScheduleData> segments;
        StringToTimeSegments(segments, row.text);
        EXPECT_EQ(Spans(segments), row.spans);
        // The text carries neither type nor value, so the reader fills in open and 0 for each
        // segment.
        for (const ScheduleData& s : segments) {
            EXPECT_TRUE(s.timeStart.isValid());
            EXPECT_TRUE(s.timeEnd.isValid());
            EXPECT_EQ(s.enumType, ScheduleData::kItemTypeOpen);
            EXPECT_EQ(s.nValue, 0);
        }
    }
}

TEST(ScheduleTimeSegmentTest, WritingJoinsTheTimesOnly)
{
    // Close and 7 differ from the open and 0 that reading fills in, so the round trip below shows
    // that neither of them is written.
    auto seg = [](QTime start, QTime end) { return ScheduleData(start, end, ScheduleData::kItemTypeClose, 7); };
    struct Row {
        const char* name;
        std::vector<ScheduleData> segments;
        const char* text;
    };
    // Milliseconds are cut off, not rounded: 09:30:15.999 is written as 09:30:15. A segment whose
    // two times are equal is still written out, so the disabled day gives a text and not an empty
    // one.
    const Row rows[] = {
        {"no segment", {}, ""},
        {"one segment has no separator", {seg(QTime(8, 0), QTime(12, 0))}, "08:00:00-12:00:00"},
        {"two segments",
         {seg(QTime(8, 0), QTime(12, 0)), seg(QTime(14, 0), QTime(18, 0))},
         "08:00:00-12:00:00;14:00:00-18:00:00"},
        {"milliseconds are not kept", {seg(QTime(8, 0, 0, 500), QTime(9, 30, 15, 999))}, "08:00:00-09:30:15"},
        {"end before start", {seg(QTime(18, 0), QTime(8, 0))}, "18:00:00-08:00:00"},
        {"the disabled day", {seg(QTime(0, 0), QTime(0, 0))}, "00:00:00-00:00:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The writer must replace this content. The reader works the other way and adds to the
        // list it is given.
        std::string text = "previous content";
        TimeSegmentsToString(text, row.segments);
        EXPECT_EQ(text, row.text);

        // What is written reads back as the same times, milliseconds dropped.
        std::vector<ScheduleData> back;
        StringToTimeSegments(back, text);
        // Stops here on a mismatch, because the loop uses the index of one list to reach into the
        // other.
        ASSERT_EQ(back.size(), row.segments.size());
        for (size_t i = 0; i < back.size(); ++i) {
            const QTime start = row.segments[i].timeStart;
            const QTime end = row.segments[i].timeEnd;
            // The expected times are rebuilt from hour, minute and second, so a start of
            // 08:00:00.500 is compared as 08:00:00.000.
            EXPECT_EQ(back[i],
                      ScheduleData(QTime(start.hour(), start.minute(), start.second()),
                                   QTime(end.hour(), end.minute(), end.second()), ScheduleData::kItemTypeOpen, 0));
        }
    }
}

TEST(ScheduleTimeSegmentTest, ReadingAppendsToTheList)
{
    // The reader does not clear its output, so a caller who wants only the new segments must pass
    // an empty list.
    std::vector<ScheduleData> segments = {ScheduleData(QTime(1, 0), QTime(2, 0), ScheduleData::kItemTypeOpen, 0)};
    StringToTimeSegments(segments, "03:00:00-04:00:00");
    EXPECT_EQ(Spans(segments), (std::vector<std::string>{"01:00:00.000-02:00:00.000", "03:00:00.000-04:00:00.000"}));
}

class ScheduleSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    // Every stored row of a table as text, in key order, to see that nothing changed.
    std::string TableText(const std::string& table, const std::string& key)
    {
        // SELECT * takes in each column, so a changed value shows as well as a missing row.
        // Ordering by the key makes two snapshots of the same rows give the same text.
        Rowvault::CSQLite3Recordset rs;
        EXPECT_TRUE(Raw().Query("SELECT * FROM " + table + " ORDER BY " + key, {}, rs));
        std::string text;
        for (; !rs.IsEOF(); rs.Next()) {
            for (int c = 0; c < rs.GetFieldCount(); ++c)
                text += rs.GetString(c) + "|";
            text += "\n";
        }
        return text;
    }
};

// The remark is derived from the name, so groups with different names differ in two columns.
ScheduleHolidayGroupInfo Group(const std::string& guid, const std::string& name, int index)
{
    ScheduleHolidayGroupInfo g;
    g.holiday_group_guid = guid;
    g.holiday_group_name = name;
    g.mark = "remark of " + name;
    g.holiday_group_index = index;
    return g;
}

ScheduleHolidayInfo Holiday(const std::string& guid, const std::string& group, int64_t start, int64_t end)
{
    ScheduleHolidayInfo h;
    h.holiday_guid = guid;
    h.holiday_group_guid = group;
    // The modify test below counts on this 3 to see that a holiday keeps its number.
    h.holiday_index = 3;
    h.start_date = start;
    h.end_date = end;
    h.time_group = "08:00:00-12:00:00";
    return h;
}

ScheduleInfo Template(const std::string& guid, const std::string& name, int index)
{
    ScheduleInfo s;
    s.schedule_guid = guid;
    s.schedule_name = name;
    s.schedule_index = index;
    // Neither this week plan nor the groups listed in the next line have to exist: templates are
    // stored in these tests without such rows. The groups are held as one text joined by ';'.
    s.week_time_guid = "W1";
    s.holiday_group_guid = "HG1;HG2;HG3";
    s.mark = "mark of " + name;
    return s;
}

ScheduleWeekPlanInfo Plan(const std::string& guid, const std::string& name, int index)
{
    ScheduleWeekPlanInfo p;
    p.week_time_guid = guid;
    p.week_time_index = index;
    // The days hold different texts, so a value landing in the wrong column would show. Wednesday
    // has two segments and Thursday is empty, to cover both shapes.
    p.monday_time_group = "01:00:00-02:00:00";
    p.tuesday_time_group = "02:00:00-03:00:00";
    p.wednessday_time_group = "08:00:00-12:00:00;13:00:00-17:00:00";
    p.thursday_time_group = "";
    p.friday_time_group = "05:00:00-06:00:00";
    p.saturday_time_group = "06:00:00-07:00:00";
    p.sunday_time_group = "07:00:00-08:00:00";
    p.week_time_name = name;
    p.mark = "mark of " + name;
    return p;
}

int64_t LocalMidnight(int year, int month, int day)
{
    // Local midnight, because the test turns the seconds back into a date with fromSecsSinceEpoch,
    // which yields local time. With midnight in UTC, a zone west of Greenwich would get the day
    // before.
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime).toSecsSinceEpoch();
}

TEST_F(ScheduleSessionTest, HolidayDatesRoundTripBefore1970AndAfter2038)
{
    struct Row {
        const char* name;
        QDate start;
        QDate end;
    };
    // Dates before 1970 give negative seconds. A signed 32-bit count of seconds runs out on 19
    // January 2038 UTC and an unsigned one on 7 February 2106, so the end dates of the last two
    // rows fit only in a wider type.
    const Row rows[] = {
        {"an ordinary span", QDate(2024, 10, 1), QDate(2024, 10, 7)},
        {"before 1970", QDate(1969, 7, 20), QDate(1969, 12, 31)},
        {"across 1970", QDate(1969, 12, 31), QDate(1970, 1, 2)},
        {"after 2038", QDate(2038, 1, 19), QDate(2040, 2, 29)},
        {"beyond unsigned 32 bits", QDate(2106, 2, 8), QDate(2200, 1, 1)},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a group of its own, G1, G2 and so on, so the query by group returns
        // exactly one holiday although earlier rows stay in the table.
        const std::string group = "G" + std::to_string(++n);
        const int64_t start = LocalMidnight(row.start.year(), row.start.month(), row.start.day());
        const int64_t end = LocalMidnight(row.end.year(), row.end.month(), row.end.day());
        ASSERT_TRUE(ACCScheduleHolidaySession::AddHoliday(Holiday("H-" + group, group, start, end)));

        // The column keeps the plain decimal text.
        Rowvault::CSQLite3Recordset raw;
        ASSERT_TRUE(Raw().Query("SELECT start_date, end_date FROM ACCScheduleHoliday WHERE holiday_guid = ?",
                                {"H-" + group}, raw));
        EXPECT_EQ(raw.GetString(0), std::to_string(start));
        EXPECT_EQ(raw.GetString(1), std::to_string(end));

        std::vector<ScheduleHolidayInfo> got;
        ASSERT_TRUE(ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(got, group));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].start_date, start);
        EXPECT_EQ(got[0].end_date, end);
        // Comparing calendar dates as well checks that the seconds still name the same local day.
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(got[0].start_date).date(), row.start);
        EXPECT_EQ(QDateTime::fromSecsSinceEpoch(got[0].end_date).date(), row.end);
    }
}

TEST_F(ScheduleSessionTest, HolidayDateTextsThatAreNoNumberReadAsZero)
{
    struct Row {
        const char* name;
        const char* text;
        int64_t expected;
    };
    // The whole text has to be a number: "86400x" and " 86400" read as 0, not as 86400, while a
    // leading minus is accepted. A value too large for 64 bits also becomes 0 and is not clamped
    // to the largest one.
    const Row rows[] = {
        {"letters", "abc", 0},
        {"a number followed by letters", "86400x", 0},
        {"blank around a number", " 86400", 0},
        {"empty", "", 0},
        {"a negative number", "-86400", -86400},
        {"beyond 64 bits", "99999999999999999999", 0},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string guid = "H" + std::to_string(++n);
        // Written around the session, since AddHoliday takes its dates as integers and could not
        // store such texts.
        ASSERT_TRUE(Raw().Execute("INSERT INTO ACCScheduleHoliday VALUES(?, 'G', 1, ?, '0', '')", {guid, row.text}));
        std::vector<ScheduleHolidayInfo> got;
        ASSERT_TRUE(ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(got, "G"));
        // Earlier rows stay in group G, so the third pass must return three holidays. An
        // unreadable date thus neither fails the read nor hides its row, and the row under test is
        // picked out by its guid.
        ASSERT_EQ(got.size(), static_cast<size_t>(n));
        for (const ScheduleHolidayInfo& h : got) {
            if (h.holiday_guid == guid) {
                EXPECT_EQ(h.start_date, row.expected);
            }
        }
    }
}

TEST_F(ScheduleSessionTest, HolidayOperationsKeyedByAnEmptyGuidRunNothing)
{
    ASSERT_TRUE(ACCScheduleHolidaySession::AddHoliday(Holiday("H1", "G1", 0, 86400)));
    // A holiday with an empty group can be stored. It is the row that a delete by empty group
    // would remove if it ran, and the count of 2 below shows that it did not.
    ASSERT_TRUE(ACCScheduleHolidaySession::AddHoliday(Holiday("H2", "", 0, 86400)));

    std::vector<ScheduleHolidayInfo> holidays = {Holiday("kept", "kept", 1, 2)};
    // An empty guid is refused with false and the output stays as it was. An unknown group,
    // further down, gives true and an emptied list, so the result tells the two apart.
    EXPECT_FALSE(ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(holidays, ""));
    ASSERT_EQ(holidays.size(), 1u);
    EXPECT_EQ(holidays[0].holiday_guid, "kept");
    std::map<std::string, bool> guids = {{"kept", true}};
    EXPECT_FALSE(ACCScheduleHolidaySession::QueryHolidayGuidsByHolidayGroupGuid(guids, ""));
    EXPECT_EQ(guids.size(), 1u);
    EXPECT_FALSE(ACCScheduleHolidaySession::DeleteHolidayByHolidayGuid(""));
    EXPECT_FALSE(ACCScheduleHolidaySession::DeleteHolidayByHolidayGroupGuid(""));
    EXPECT_EQ(CountRows("ACCScheduleHoliday"), 2) << "the row of the empty group is still there";

    // A group with no holidays is an answer: true and nothing.
    EXPECT_TRUE(ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(holidays, "G-none"));
    EXPECT_TRUE(holidays.empty());
    // The map still holds "kept" from the refused call above. Equality with H1 alone shows that a
    // query which runs empties the map before filling it.
    EXPECT_TRUE(ACCScheduleHolidaySession::QueryHolidayGuidsByHolidayGroupGuid(guids, "G1"));
    EXPECT_EQ(guids, (std::map<std::string, bool>{{"H1", true}}));

    // A modify changes dates and segments only; the holiday keeps its group and number.
    ScheduleHolidayInfo moved = Holiday("H1", "G-other", 86400, 172800);
    // These values differ from what is stored, 3 and group G1, so the read below can tell which of
    // the fields the modify takes over.
    moved.holiday_index = 9;
    moved.time_group = "09:00:00-10:00:00";
    EXPECT_TRUE(ACCScheduleHolidaySession::ModifyHolidayByHolidayGuid(moved));
    ASSERT_TRUE(ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(holidays, "G1"));
    ASSERT_EQ(holidays.size(), 1u);
    EXPECT_EQ(holidays[0].holiday_index, 3);
    EXPECT_EQ(holidays[0].start_date, 86400);
    EXPECT_EQ(holidays[0].end_date, 172800);
    EXPECT_EQ(holidays[0].time_group, "09:00:00-10:00:00");

    EXPECT_EQ(ACCScheduleHolidaySession::QueryHolidayCount(), 2);
    EXPECT_TRUE(ACCScheduleHolidaySession::DeleteAllHoliday());
    EXPECT_EQ(ACCScheduleHolidaySession::QueryHolidayCount(), 0);
    ASSERT_TRUE(Raw().Execute("DROP TABLE ACCScheduleHoliday"));
    // The count separates an empty table, 0, from a query that failed, -1. A caller has to check
    // for the negative value before using the result as a size.
    EXPECT_EQ(ACCScheduleHolidaySession::QueryHolidayCount(), -1);
}

// Each schedule family's whole-table rewrite, driven through the same steps.
struct RewriteFamily {
    const char* name;
    // Table and key names are joined into SQL texts and a trigger name, so they must match the
    // schema exactly.
    const char* table;
    const char* key;
    // Stores one row under the key with old-style values; replace builds rows with other names,
    // numbers or dates, so old and new rows differ beyond their keys.
    std::function<bool(const std::string& key)> add;
    std::function<bool(const std::vector<std::string>& keys)> replace;
    // Adds the keys to the list in the order the session returns them and passes on the result of
    // the read.
    std::function<bool(std::vector<std::string>& keys)> readKeys;
};

// The callbacks capture nothing and take all they need as arguments, so the list can be returned
// by value. Another table joins the rewrite test through one more entry here.
std::vector<RewriteFamily> RewriteFamilies()
{
    return {
        {"holiday groups", "ACCScheduleHolidayGroup", "holiday_group_guid",
         [](const std::string& k) { return ACCScheduleHolidayGroupSession::AddHolidayGroup(Group(k, "n" + k, 1)); },
         [](const std::vector<std::string>& keys) {
             std::vector<ScheduleHolidayGroupInfo> rows;
             for (const std::string& k : keys)
                 rows.push_back(Group(k, "new " + k, 2));
             return ACCScheduleHolidayGroupSession::ReplaceAllHolidayGroup(rows);
         },
         [](std::vector<std::string>& keys) {
             std::vector<ScheduleHolidayGroupInfo> rows;
             const bool ok = ACCScheduleHolidayGroupSession::QueryAllHolidayGroup(rows);
             for (const ScheduleHolidayGroupInfo& r : rows)
                 keys.push_back(r.holiday_group_guid);
             return ok;
         }},
        {"holidays", "ACCScheduleHoliday", "holiday_guid",
         [](const std::string& k) { return ACCScheduleHolidaySession::AddHoliday(Holiday(k, "G", 0, 1)); },
         [](const std::vector<std::string>& keys) {
             std::vector<ScheduleHolidayInfo> rows;
             for (const std::string& k : keys)
                 rows.push_back(Holiday(k, "G", 5, 6));
             return ACCScheduleHolidaySession::ReplaceAllHoliday(rows);
         },
         [](std::vector<std::string>& keys) {
             std::vector<ScheduleHolidayInfo> rows;
             // Holidays are read by group here, so add and replace both have to put their rows
             // into group G; a row in another group would be missed.
             const bool ok = ACCScheduleHolidaySession::QueryHolidayByHolidayGroupGuid(rows, "G");
             for (const ScheduleHolidayInfo& r : rows)
                 keys.push_back(r.holiday_guid);
             return ok;
         }},
        {"templates", "ACCSchedule", "schedule_guid",
         [](const std::string& k) { return ACCScheduleSession::AddSchedule(Template(k, "n" + k, 1)); },
         [](const std::vector<std::string>& keys) {
             std::vector<ScheduleInfo> rows;
             for (const std::string& k : keys)
                 rows.push_back(Template(k, "new " + k, 2));
             return ACCScheduleSession::ReplaceAllSchedule(rows);
         },
         [](std::vector<std::string>& keys) {
             std::vector<ScheduleInfo> rows;
             const bool ok = ACCScheduleSession::QueryAllSchedule(rows);
             for (const ScheduleInfo& r : rows)
                 keys.push_back(r.schedule_guid);
             return ok;
         }},
        {"week plans", "ACCScheduleWeekPlan", "week_time_guid",
         [](const std::string& k) { return ACCScheduleWeekPlanSession::AddWeekPlan(Plan(k, "n" + k, 1)); },
         [](const std::vector<std::string>& keys) {
             std::vector<ScheduleWeekPlanInfo> rows;
             for (const std::string& k : keys)
                 rows.push_back(Plan(k, "new " + k, 2));
             return ACCScheduleWeekPlanSession::ReplaceAllWeekPlan(rows);
         },
         [](std::vector<std::string>& keys) {
             std::vector<ScheduleWeekPlanInfo> rows;
             const bool ok = ACCScheduleWeekPlanSession::QueryAllWeekPlan(rows);
             for (const ScheduleWeekPlanInfo& r : rows)
                 keys.push_back(r.week_time_guid);
             return ok;
         }},
    };
}

TEST_F(ScheduleSessionTest, AFailedWholeTableRewriteKeepsTheOldRows)
{
    for (const RewriteFamily& family : RewriteFamilies()) {
        SCOPED_TRACE(family.name);
        ASSERT_TRUE(family.add("OLD-1"));
        ASSERT_TRUE(family.add("OLD-2"));
        // Taken with both old rows in place. Later comparisons with this text catch a lost old
        // row, a leftover new one and a changed column alike.
        const std::string before = TableText(family.table, family.key);

        // The second of three new rows is refused: nothing of the rewrite may stay.
        RefuseRowsWhere(family.table, "INSERT", "NEW." + std::string(family.key) + " = 'NEW-2'");
        // NEW-1 is acceptable by itself, so a rewrite that kept its good rows would leave it
        // behind and differ from the snapshot.
        EXPECT_FALSE(family.replace({"NEW-1", "NEW-2", "NEW-3"}));
        EXPECT_EQ(TableText(family.table, family.key), before);

        // A refused delete fails the rewrite as well.
        RefuseRowsWhere(family.table, "DELETE", "1");
        // The condition "1" holds for each row, so any delete is refused. The insert refusal is
        // still active but names only NEW-2, so with NEW-1 alone it is the delete that fails the
        // rewrite.
        EXPECT_FALSE(family.replace({"NEW-1"}));
        EXPECT_EQ(TableText(family.table, family.key), before);
        // The trigger has to go before the next rewrite, which must be able to remove the old
        // rows. The one on inserts stays, which is why the next key list leaves out NEW-2.
        ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_" + std::string(family.table)));

        // The connection is usable again, and a sound rewrite replaces the rows.
        EXPECT_TRUE(family.replace({"NEW-1", "NEW-3"}));
        std::vector<std::string> keys;
        EXPECT_TRUE(family.readKeys(keys));
        // Sorted because the order of the read is not what is being checked.
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, (std::vector<std::string>{"NEW-1", "NEW-3"}));
    }
}

TEST_F(ScheduleSessionTest, TextsSurviveQuotesAndHostileValues)
{
    // Name and mark begin differently, so the two would not compare equal if they were swapped on
    // the way.
    const std::string name = std::string("O'Brien ") + kHostile;
    const std::string mark = std::string("don't ") + kHostile;

    ScheduleHolidayGroupInfo group = Group("G1", name, 4);
    group.mark = mark;
    ASSERT_TRUE(ACCScheduleHolidayGroupSession::AddHolidayGroup(group));
    ScheduleInfo schedule = Template("S1", name, 5);
    schedule.mark = mark;
    ASSERT_TRUE(ACCScheduleSession::AddSchedule(schedule));
    ScheduleWeekPlanInfo plan = Plan("W1", name, 6);
    plan.mark = mark;
    ASSERT_TRUE(ACCScheduleWeekPlanSession::AddWeekPlan(plan));
    // sqlite_master lists the tables of the database; a count of 1 means CardTable is still there
    // after the three inserts.
    EXPECT_EQ(CountRows("sqlite_master", "name = 'CardTable'"), 1);

    ScheduleHolidayGroupInfo gotGroup;
    ASSERT_TRUE(ACCScheduleHolidayGroupSession::QueryHolidayGroupByHolidayGroupGuid(gotGroup, "G1"));
    EXPECT_EQ(gotGroup.holiday_group_name, name);
    EXPECT_EQ(gotGroup.mark, mark);
    EXPECT_EQ(gotGroup.holiday_group_index, 4);

    std::vector<ScheduleInfo> schedules = {Template("stale", "stale", 0)};
    ASSERT_TRUE(ACCScheduleSession::QueryAllSchedule(schedules));
    ASSERT_EQ(schedules.size(), 1u) << "the list is emptied before reading";
    EXPECT_EQ(schedules[0].schedule_name, name);
    EXPECT_EQ(schedules[0].mark, mark);
    EXPECT_EQ(schedules[0].schedule_index, 5);
    EXPECT_EQ(schedules[0].week_time_guid, "W1");
    // The joined group list comes back as the single text that was stored; the session does not
    // split it.
    EXPECT_EQ(schedules[0].holiday_group_guid, "HG1;HG2;HG3");

    // Every day lands in its own member, though the record's order is not the table's.
    ScheduleWeekPlanInfo gotPlan;
    ASSERT_TRUE(ACCScheduleWeekPlanSession::QueryWeekPlanByWeekTimeGuid(gotPlan, "W1"));
    // The index is 6 here, against 4 for the group and 5 for the template, so each kind of record
    // is checked with its own number.
    EXPECT_EQ(gotPlan.week_time_index, 6);
    EXPECT_EQ(gotPlan.week_time_name, name);
    EXPECT_EQ(gotPlan.mark, mark);
    EXPECT_EQ(gotPlan.monday_time_group, plan.monday_time_group);
    EXPECT_EQ(gotPlan.tuesday_time_group, plan.tuesday_time_group);
    EXPECT_EQ(gotPlan.wednessday_time_group, "08:00:00-12:00:00;13:00:00-17:00:00");
    EXPECT_EQ(gotPlan.thursday_time_group, "");
    EXPECT_EQ(gotPlan.friday_time_group, plan.friday_time_group);
    EXPECT_EQ(gotPlan.saturday_time_group, plan.saturday_time_group);
    EXPECT_EQ(gotPlan.sunday_time_group, plan.sunday_time_group);
}

TEST_F(ScheduleSessionTest, LookupsAndModifiesOfMissingRows)
{
    ScheduleHolidayGroupInfo group = Group("kept", "kept", 1);
    // Finding no row is not a failure: the call returns true and leaves the record alone. A caller
    // learns whether the row exists from the record, not from the result.
    EXPECT_TRUE(ACCScheduleHolidayGroupSession::QueryHolidayGroupByHolidayGroupGuid(group, "none"));
    EXPECT_EQ(group.holiday_group_guid, "kept");
    ScheduleWeekPlanInfo plan = Plan("kept", "kept", 1);
    EXPECT_TRUE(ACCScheduleWeekPlanSession::QueryWeekPlanByWeekTimeGuid(plan, "none"));
    EXPECT_EQ(plan.week_time_name, "kept");

    EXPECT_TRUE(ACCScheduleSession::ModifyScheduleByScheduleGuid(Template("none", "x", 1)));
    EXPECT_TRUE(ACCScheduleWeekPlanSession::ModifyWeekPlan(Plan("none", "x", 1)));
    EXPECT_TRUE(ACCScheduleHolidayGroupSession::ModifyHolidayGroupByHolidayGroupGuid(Group("none", "x", 1)));
    // A modify that matches no row also returns true, and the sum of 0 shows that it does not
    // insert the row instead.
    EXPECT_EQ(CountRows("ACCSchedule") + CountRows("ACCScheduleWeekPlan") + CountRows("ACCScheduleHolidayGroup"), 0);

    // A missing table is a failure, and the readers' lists come back empty.
    ASSERT_TRUE(Raw().Execute("DROP TABLE ACCSchedule"));
    // Seeded so that the emptied list is visible. This failure clears the output, whereas the
    // holiday query refused for an empty guid leaves its list untouched.
    std::vector<ScheduleInfo> schedules = {Template("stale", "stale", 0)};
    EXPECT_FALSE(ACCScheduleSession::QueryAllSchedule(schedules));
    EXPECT_TRUE(schedules.empty());
    EXPECT_FALSE(ACCScheduleSession::AddSchedule(Template("S1", "x", 1)));
}

} // namespace
