/*
 * Checks the conversions between time_t, text and device date records under fixed time zones, so
 * that the expected seconds do not depend on the machine. Each zone is put in force by a
 * CScopedZone before the conversions run, since the local ones read the zone of the process. Many
 * rows sit on the European clock changes of 2024, where local time skips an hour in March and
 * repeats one in October. The functions are also checked against each other: formatting against
 * parsing, and the offset-based writer against the C library's local text.
 */
#include "Keel/TimeUtil.h"

#include "ScopedZone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// POSIX zone strings count hours west of UTC as positive, so CST-8 lies eight hours east. It names
// no summer time.
const char kChina[] = "CST-8";
// The rows below show it one hour ahead of UTC in winter and two in summer.
const char* const kEurope = DoorwardTest::kSummerTimeZone;

using DoorwardTest::CScopedZone;

using namespace Keel::TimeUtil;

struct RoundTripRow {
    const char* name;
    const char* zone;
    time_t seconds;
    const char* text;
    // -2 stands for "the same as seconds". -1 could not serve as the marker, because it is a real
    // value in this table.
    time_t parsed = -2; // what the text reads back as, when not the same second
};

TEST(TimeUtilTest, DatetimeTextRoundTripsUnderTwoZones)
{
    // 1729990800 and 1729987200 both read 02:00:00 in Europe, one in winter time and the other an
    // hour earlier in summer time. The text cannot tell them apart and the parsers choose the
    // earlier, so that row needs its own parsed value.
    const RoundTripRow rows[] = {
        {"epoch", kChina, 0, "1970-01-01 08:00:00"},
        {"2^31", kChina, 2147483648LL, "2038-01-19 11:14:08"},
        {"2100 new year", kChina, 4102416000LL, "2100-01-01 00:00:00"},
        {"European switch day, no summer time here", kChina, 1711846799, "2024-03-31 08:59:59"},
        {"far future", kChina, 7272388800LL, "2200-06-15 12:00:00"},
        {"second before epoch", kChina, -1, "1970-01-01 07:59:59"},
        {"epoch", kEurope, 0, "1970-01-01 01:00:00"},
        {"2^31", kEurope, 2147483648LL, "2038-01-19 04:14:08"},
        {"2100 new year", kEurope, 4102441200LL, "2100-01-01 00:00:00"},
        {"last second of winter time", kEurope, 1711846799, "2024-03-31 01:59:59"},
        {"first second of summer time", kEurope, 1711846800, "2024-03-31 03:00:00"},
        {"last summer second before the switch back", kEurope, 1729990799, "2024-10-27 02:59:59"},
        {"repeated hour names its earlier second", kEurope, 1729990800, "2024-10-27 02:00:00", 1729987200},
        {"summer time after 2038", kEurope, 7272410400LL, "2200-06-15 12:00:00"},
    };
    for (const RoundTripRow& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + ": " + row.name);
        // Declared inside the loop, ahead of every conversion, because neighbouring rows may need
        // different zones.
        CScopedZone zone(row.zone);
        const std::string text = row.text;
        const time_t parsed = row.parsed == -2 ? row.seconds : row.parsed;
        EXPECT_EQ(TimeT2StrDatetime(row.seconds), text);
        EXPECT_EQ(TimeT2StringDatetime(row.seconds), text);
        EXPECT_EQ(StrDatetime2TimeT(text), parsed);
        EXPECT_EQ(StringDate2TimeT(text), parsed);
        EXPECT_EQ(TimeT2StrDate(row.seconds), text.substr(0, 10));
        // The short form is the date without its dashes: 2024-03-31 becomes 20240331.
        EXPECT_EQ(TimeT2StrShortDate(row.seconds), text.substr(0, 4) + text.substr(5, 2) + text.substr(8, 2));
        EXPECT_EQ(TimeT2StrTime(row.seconds), text.substr(11));
        // Adding the local offset and then writing the sum as UTC gives the local text: for second
        // 0 in the +8 zone, 28800 seconds read 08:00:00.
        EXPECT_EQ(TimeT2StrUTCDatetime(row.seconds + LocalOffset(row.seconds)), text) << "the local offset";
        // The text already present must survive, as AppendDatetimeAt adds to the end and does not
        // assign.
        std::string appended = "x,";
        AppendDatetimeAt(appended, row.seconds, LocalOffset(row.seconds));
        EXPECT_EQ(appended, "x," + text) << "at the offset of its own instant";
    }
}

// The text at a known offset is the local text of every second, across both switches of the
// summer rule and over a whole year, once the offset is the one of that second.
TEST(TimeUtilTest, DatetimeAtTheOffsetOfItsInstantIsTheLocalText)
{
    // The last zone lies three and a half hours west, so the offset is negative and not a whole
    // number of hours.
    for (const char* zoneName : {kEurope, kChina, "UTC0", "<-0330>3:30"}) {
        CScopedZone zone(zoneName);
        SCOPED_TRACE(zoneName);
        const auto same = [](time_t t) {
            std::string text;
            AppendDatetimeAt(text, t, LocalOffset(t));
            return text == TimeT2StrDatetime(t);
        };
        // 3700 seconds is a little over an hour, so each walk covers the entire skipped or
        // repeated hour and some ordinary time on both sides.
        for (const time_t change : {time_t(1711846800), time_t(1729990800)})
            for (time_t t = change - 3700; t <= change + 3700; ++t)
                ASSERT_TRUE(same(t)) << t;
        // Starts 400 days before 2024 and runs to its end. The step of 997 seconds does not divide
        // a day, so the time of day keeps shifting from one day to the next.
        for (time_t t = 1704067200 - 86400 * 400; t < 1735689600; t += 997)
            ASSERT_TRUE(same(t)) << t;
    }
}

// A run's offsets are the zone's at every instant, whichever way the run walks: second by
// second over both changes forwards and backwards, in jumps across years and before 1970, and
// under a zone whose summer time moves the clock by half an hour at a half hour of UTC.
TEST(TimeUtilTest, ARunOfOffsetsIsTheZonesOffsetAtEveryInstant)
{
    // Standard time is 10:30 east and summer time 11:00 east, from the first Sunday of October to
    // the first Sunday of April. Both changes come at 02:00 local time, the default when the rule
    // names no hour.
    const char* const halfHour = "<+1030>-10:30<+11>-11,M10.1.0,M4.1.0";
    for (const char* zoneName : {kEurope, kChina, "UTC0", halfHour}) {
        CScopedZone zone(zoneName);
        SCOPED_TRACE(zoneName);
        // The changes of 2024 in each zone's rule (March and October in Europe, April and October
        // for the half-hour zone; the others have none and are walked there all the same).
        std::vector<time_t> changes = {1711846800, 1729990800};
        // Comparing pointers is enough here, because the loop's list holds this very pointer. The
        // April change is 02:00 at +11, or 15:00 UTC the day before; the October one is 02:00 at
        // +10:30, or 15:30 UTC.
        if (zoneName == halfHour)
            changes = {1712415600, 1728142200};
        // One object per walk, and new ones for each zone, so that nothing kept from one direction
        // or zone can influence another.
        CLocalOffsetRun forward, backward, jumping;
        for (const time_t change : changes) {
            for (time_t t = change - 3700; t <= change + 3700; ++t)
                ASSERT_EQ(forward.At(t), LocalOffset(t)) << t;
            // Between the two changes this run also leaps months forward before walking back
            // again, so it meets both directions.
            for (time_t t = change + 3700; t >= change - 3700; --t)
                ASSERT_EQ(backward.At(t), LocalOffset(t)) << t;
        }
        // Begins 800 days before 1970. Steps of three days and 997 seconds land at a different
        // time of day each time and cross several years of changes.
        for (time_t t = -86400LL * 800; t < 1735689600; t += 86400 * 3 + 997)
            ASSERT_EQ(jumping.At(t), LocalOffset(t)) << t;
    }
}

// Fields outside four-digit years, and before 1970, as the C library's texts write them.
TEST(TimeUtilTest, DatetimeAtAnOffsetWritesEveryYear)
{
    struct Row {
        const char* name;
        time_t seconds;
        long offset;
        const char* text;
    };
    // The fields are those of seconds plus offset. Half an hour west of second 0 is -1800, which
    // must round down to the previous day and give 23:30:00; division that truncates towards zero
    // would stay on 1 January. In the last row the minus sign counts towards the four characters
    // of the year.
    const Row rows[] = {
        {"epoch", 0, 0, "1970-01-01 00:00:00"},
        {"an hour east", 0, 3600, "1970-01-01 01:00:00"},
        {"half an hour west", 0, -1800, "1969-12-31 23:30:00"},
        {"second before epoch", -1, 0, "1969-12-31 23:59:59"},
        {"leap day before 1970", -58017600, 0, "1968-02-29 12:00:00"},
        {"1900, not a leap year", -2203891200LL, 0, "1900-03-01 00:00:00"},
        {"first century leap day", 951782400, 28800, "2000-02-29 08:00:00"},
        {"last second of 9999", 253402300799LL, 0, "9999-12-31 23:59:59"},
        {"five-digit year", 253402300800LL, 0, "10000-01-01 00:00:00"},
        {"year 0", -62167219200LL, 0, "0000-01-01 00:00:00"},
        {"year -1", -62167219201LL, 0, "-001-12-31 23:59:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text;
        AppendDatetimeAt(text, row.seconds, row.offset);
        EXPECT_EQ(text, row.text);
        EXPECT_EQ(TimeT2StrUTCDatetime(row.seconds + row.offset), row.text) << "the C library's fields";
    }
}

// In both result columns -1 means that the parser refuses the text.
struct ParseRow {
    const char* text;
    time_t strict;  // StrDatetime2TimeT
    time_t lenient; // StringDate2TimeT
};

TEST(TimeUtilTest, ParsersAcceptTheirFormsAndRefuseOthers)
{
    CScopedZone zone(kChina);
    // The lenient parser also takes slashes, single digits and a bare date, which means local
    // midnight: 1709604672 less 10:11:12 (36672 seconds) is 1709568000. Neither parser carries an
    // out-of-range field over, as mktime would: 30 February, hour 24 and second 60 are refused.
    // Both separators of a date must match, and a blank at either end is an error.
    const ParseRow rows[] = {
        {"2024-03-05 10:11:12", 1709604672, 1709604672},
        {"2024/03/05 10:11:12", -1, 1709604672},
        {"2024-03-05", -1, 1709568000},
        {"2024/03/05", -1, 1709568000},
        {"2024/3/5", -1, 1709568000},
        {"2024/3/5 9:05:00", -1, 1709600700},
        {"2024-02-29", -1, 1709136000},
        {"1999-12-31 23:59:59", 946655999, 946655999},
        {"2044-03-05", -1, 2340720000LL},
        {"", -1, -1},
        {"2024", -1, -1},
        {"2024-03", -1, -1},
        {"2024.03.05", -1, -1},
        {"05/03/2024", -1, -1},
        {"2024-03/05", -1, -1},
        {"2024-003-05", -1, -1},
        {"2024-13-01", -1, -1},
        {"2024-00-10", -1, -1},
        {"2024-02-30", -1, -1},
        {"2023-02-29", -1, -1},
        {"2024-03-05 10:11", -1, -1},
        {"2024-03-05T10:11:12", -1, -1},
        {"2024-03-05 10:11:12 ", -1, -1},
        {" 2024-03-05 10:11:12", -1, -1},
        {"2024-03-05 24:00:00", -1, -1},
        {"2024-03-05 10:60:00", -1, -1},
        {"2024-03-05 10:11:60", -1, -1},
        {"2024-3-05 10:11:12", -1, 1709604672},
        {"2024-03-05 1:11:12", -1, 1709568000 + 3600 + 11 * 60 + 12},
        {"+024-03-05 10:11:12", -1, -1},
        {"2024-03-05 10:11:12x", -1, -1},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        EXPECT_EQ(StrDatetime2TimeT(row.text), row.strict);
        EXPECT_EQ(StringDate2TimeT(row.text), row.lenient);
        // The UTC reader takes exactly the strict form (the same fields, eight hours on).
        EXPECT_EQ(StrUTCDatetime2TimeT(row.text), row.strict == -1 ? -1 : row.strict + 8 * 3600);
    }
}

// UTC texts do not depend on the zone, and every second has its own text.
TEST(TimeUtilTest, UTCDatetimeTextIsTheSameSecondUnderEveryZone)
{
    struct Row {
        const char* name;
        time_t seconds;
        const char* text;
    };
    // 1729989000 and 1729992600 are both 02:30:00 on a European clock; in UTC they keep separate
    // texts, 00:30:00 and 01:30:00.
    const Row rows[] = {
        {"epoch", 0, "1970-01-01 00:00:00"},
        {"second before epoch", -1, "1969-12-31 23:59:59"},
        {"leap day", 1709164800, "2024-02-29 00:00:00"},
        {"inside the European spring gap", 1711848600, "2024-03-31 01:30:00"},
        {"first pass of the repeated hour", 1729989000, "2024-10-27 00:30:00"},
        {"second pass of the repeated hour", 1729992600, "2024-10-27 01:30:00"},
        {"2^31", 2147483648LL, "2038-01-19 03:14:08"},
        {"first century leap day", 951782400, "2000-02-29 00:00:00"},
        {"far future", 253402300799LL, "9999-12-31 23:59:59"},
    };
    for (const char* zoneName : {kChina, kEurope, "UTC0"}) {
        CScopedZone zone(zoneName);
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(zoneName) + ": " + row.name);
            EXPECT_EQ(TimeT2StrUTCDatetime(row.seconds), row.text);
            EXPECT_EQ(StrUTCDatetime2TimeT(row.text), row.seconds);
        }
    }
}

// Over both switches of the summer rule, each second's UTC text reads back to that second and
// the texts sort as the seconds do, where the local texts repeat.
TEST(TimeUtilTest, UTCDatetimeTextsOrderAcrossTheClockChanges)
{
    CScopedZone zone(kEurope);
    for (const time_t change : {time_t(1711846800), time_t(1729990800)}) {
        SCOPED_TRACE("clock change at " + std::to_string(change));
        // Empty, so it sorts before any text and the first comparison passes.
        std::string previous;
        int repeatedLocal = 0;
        std::string previousLocal;
        for (time_t t = change - 3700; t <= change + 3700; ++t) {
            const std::string text = TimeT2StrUTCDatetime(t);
            ASSERT_EQ(StrUTCDatetime2TimeT(text), t) << text;
            // Comparing strings works as comparing times because the fields have fixed widths and
            // run from year to second.
            ASSERT_LT(previous, text);
            previous = text;
            const std::string local = TimeT2StrDatetime(t);
            // In autumn 02:59:59 is followed by 02:00:00, which counts once; from there the texts
            // rise again, although they repeat an hour already seen. In spring the step from
            // 01:59:59 to 03:00:00 goes forward and counts nothing.
            if (local <= previousLocal)
                ++repeatedLocal;
            previousLocal = local;
        }
        // The local form steps back once in autumn; the stored form never does.
        EXPECT_EQ(repeatedLocal, change == 1729990800 ? 1 : 0);
    }
}

TEST(TimeUtilTest, LocalTimesThatSummerTimeSkipsOrRepeatsReadTheSameEveryTime)
{
    CScopedZone zone(kEurope);
    struct Row {
        const char* name;
        const char* text;
        time_t expected;
        const char* writtenBack;
    };
    // A skipped time is read with the winter offset: 02:30 less one hour is 01:30 UTC, or
    // 1711848600, which the clock shows as 03:30. A repeated time is read with the summer offset,
    // giving the earlier of its two seconds.
    const Row rows[] = {
        {"skipped hour moves forward past the gap", "2024-03-31 02:30:00", 1711848600, "2024-03-31 03:30:00"},
        {"first skipped second", "2024-03-31 02:00:00", 1711846800, "2024-03-31 03:00:00"},
        {"repeated hour takes the summer-time second", "2024-10-27 02:30:00", 1729989000, "2024-10-27 02:30:00"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StrDatetime2TimeT(row.text), row.expected);
        EXPECT_EQ(TimeT2StrDatetime(StrDatetime2TimeT(row.text)), row.writtenBack);
    }
}

struct DeviceRow {
    const char* name;
    const char* zone;
    tagQUIL_DATE_ date;
    time_t start;
    time_t end;
    const char* text;
};

TEST(TimeUtilTest, DeviceDatesGiveWholeLocalDays)
{
    // The end is the last second of the local day, not the start plus a fixed 86399. On the switch
    // day it lies 1711922399 - 1711839600 = 82799 seconds after the start, one second short of 23
    // hours. Dates that do not exist give -1 for both ends and an empty text.
    const DeviceRow rows[] = {
        {"ordinary day", kChina, {2024, 3, 5}, 1709568000, 1709568000 + 86399, "2024-03-05"},
        {"twenty years on", kChina, {2044, 3, 5}, 2340720000LL, 2340806399LL, "2044-03-05"},
        {"23-hour summer switch day", kEurope, {2024, 3, 31}, 1711839600, 1711922399, "2024-03-31"},
        {"no date (zeros)", kChina, {0, 0, 0}, -1, -1, ""},
        {"no such day", kChina, {2024, 2, 30}, -1, -1, ""},
        {"month 13", kChina, {2024, 13, 1}, -1, -1, ""},
    };
    for (const DeviceRow& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + ": " + row.name);
        CScopedZone zone(row.zone);
        // The flag picks the end of the day: true for its first second, false for its last.
        EXPECT_EQ(DVRData2Time(row.date, true), row.start);
        EXPECT_EQ(DVRData2Time(row.date, false), row.end);
        EXPECT_EQ(DVRData2strDate(row.date), row.text);
    }
}

TEST(TimeUtilTest, DeviceTimeRecordReadsFieldByField)
{
    struct Row {
        const char* name;
        const char* zone;
        tagQUIL_TIME_EX time;
        time_t expected;
    };
    // The fields are local time, so 03:00:00 on the switch day is the first second after the gap.
    // Hour 24 is refused, as it is in the text parsers.
    const Row rows[] = {
        {"ordinary", kChina, {2024, 3, 5, 10, 11, 12, 0}, 1709604672},
        {"first summer second", kEurope, {2024, 3, 31, 3, 0, 0, 0}, 1711846800},
        {"after 2038", kEurope, {2200, 6, 15, 12, 0, 0, 0}, 7272410400LL},
        {"zeros", kChina, {0, 0, 0, 0, 0, 0, 0}, -1},
        {"hour 24", kChina, {2024, 3, 5, 24, 0, 0, 0}, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.zone) + ": " + row.name);
        CScopedZone zone(row.zone);
        EXPECT_EQ(DVRTime2TimeTEx(row.time), row.expected);
    }
    // The record arrives as raw device bytes: little-endian year, then one byte per field.
    const unsigned char wire[8] = {0xE8, 0x07, 3, 5, 10, 11, 12, 0};
    tagQUIL_TIME_EX fromWire;
    // The copy below is valid only while the record has no padding; a change of its layout stops
    // the build here. The first two bytes, 0xE8 and 0x07, make 0x07E8 = 2024, so the record equals
    // the "ordinary" row.
    static_assert(sizeof fromWire == sizeof wire, "record size");
    std::memcpy(&fromWire, wire, sizeof wire);
    CScopedZone zone(kChina);
    EXPECT_EQ(DVRTime2TimeTEx(fromWire), 1709604672);
}

} // namespace
