#include "RowvaultFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <iterator>
#include <stdexcept>

using Rowvault::CSQLite3Conn;
using Rowvault::CSQlite3Error;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using RowvaultTest::CRowvaultTest;

namespace {

std::string LocalText(time_t t, const char* format)
{
    struct tm tm;
    localtime_r(&t, &tm);
    char buf[64];
    strftime(buf, sizeof buf, format, &tm);
    return buf;
}

time_t LocalMidnight(int year, int month, int day)
{
    struct tm tm = {};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return mktime(&tm);
}

// Switches the process time zone for one scope.
class CZone {
public:
    explicit CZone(const char* tz)
    {
        const char* old = getenv("TZ");
        m_old = old ? old : "";
        setenv("TZ", tz, 1);
        tzset();
    }
    ~CZone()
    {
        setenv("TZ", m_old.c_str(), 1);
        tzset();
    }

private:
    std::string m_old;
};

void ExpectNothingRead(const CSQLite3Recordset& rs, int col, const std::string& name)
{
    EXPECT_EQ("", rs.GetString(col));
    EXPECT_EQ("", rs.GetString(name));
    EXPECT_EQ(0, rs.GetInt(col));
    EXPECT_EQ(0, rs.GetInt(name));
    EXPECT_EQ(0, rs.GetInt64(col));
    EXPECT_EQ(0, rs.GetInt64(name));
    EXPECT_EQ(0.0, rs.GetDouble(col));
    EXPECT_EQ(0, rs.GetDateTime(col));
    EXPECT_EQ(0, rs.GetDateTime(name));
    EXPECT_EQ("", rs.GetStrDate(col));
    int len = -1;
    EXPECT_EQ(nullptr, rs.GetBlob(col, &len));
    EXPECT_EQ(0, len);
    len = -1;
    EXPECT_EQ(nullptr, rs.GetBlob(name, &len));
    EXPECT_EQ(0, len);
    EXPECT_EQ(nullptr, rs.GetBlob(name)); // the length is optional
}

} // namespace

// Reading where there is nothing to read gives ""/0/nullptr and never crashes.
TEST_F(CRowvaultTest, ReadsWithoutAValue)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("reads"), true, "");
    conn.Execute("CREATE TABLE t(a INTEGER, b TEXT, c BLOB); INSERT INTO t VALUES (NULL, NULL, NULL);");

    struct Row {
        const char* name;
        const char* sql; // nullptr: a record set no query filled
        int col;
        const char* colName;
        int type; // GetFieldType(col)
        bool eof;
    };
    const Row rows[] = {
        {"never filled", nullptr, 0, "a", 0, true},
        {"query without rows", "SELECT a, b, c FROM t WHERE a = 1", 0, "a", 0, true},
        {"unknown column name", "SELECT a, b, c FROM t", 5, "nosuch", 0, false},
        {"negative column", "SELECT a, b, c FROM t", -1, "", 0, false},
        {"NULL integer", "SELECT a, b, c FROM t", 0, "a", 5, false},
        {"NULL text", "SELECT a, b, c FROM t", 1, "B", 5, false},
        {"NULL blob", "SELECT a, b, c FROM t", 2, "c", 5, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSQLite3Recordset rs;
        if (row.sql)
            conn.Query(row.sql, rs);
        EXPECT_EQ(row.eof, rs.IsEOF());
        EXPECT_EQ(row.type, rs.GetFieldType(row.col));
        ExpectNothingRead(rs, row.col, row.colName);
    }

    // Past the last row reads nothing too, and stepping further stays at the end.
    CSQLite3Recordset rs;
    conn.Query("SELECT 1 AS one", rs);
    EXPECT_EQ(1, rs.GetInt("one"));
    EXPECT_FALSE(rs.Next());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_FALSE(rs.Next());
    EXPECT_EQ(0, rs.GetFieldType(0));
    ExpectNothingRead(rs, 0, "one");
}

// Each value keeps its own type per row; the readers convert as the engine does.
TEST_F(CRowvaultTest, TypedReads)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("typed"), true, "");
    conn.Execute("CREATE TABLE t(k INTEGER, v)");
    conn.Execute("INSERT INTO t VALUES (?, ?)", {1, 42});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {2, 2.5});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {3, "12abc"});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {4, CSQLite3Value::Blob(std::string("\x00\xFF", 2))});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {5, nullptr});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {6, int64_t(1) << 40});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {7, "  -3.75e1x"});
    conn.Execute("INSERT INTO t VALUES (?, ?)", {8, 1.0});

    struct Row {
        int type;
        const char* text;
        int asInt;
        int64_t asInt64;
        double asDouble;
    };
    const Row rows[] = {
        {1, "42", 42, 42, 42.0},
        {2, "2.5", 2, 2, 2.5},
        {3, "12abc", 12, 12, 12.0},
        {4, nullptr, 0, 0, 0.0},
        {5, "", 0, 0, 0.0},
        {1, "1099511627776", 0, int64_t(1) << 40, 1099511627776.0},
        {3, "  -3.75e1x", -3, -3, -37.5}, // the engine reads integers without exponents
        {2, "1.0", 1, 1, 1.0},
    };
    CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t ORDER BY k", rs);
    ASSERT_EQ(std::size(rows), rs.GetRowCount());
    for (const Row& row : rows) {
        SCOPED_TRACE(rs.GetString(0));
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(row.type, rs.GetFieldType(0));
        if (row.text) {
            EXPECT_EQ(row.text, rs.GetString(0));
        }
        EXPECT_EQ(row.asInt, rs.GetInt(0));
        EXPECT_EQ(row.asInt64, rs.GetInt64("V"));
        EXPECT_DOUBLE_EQ(row.asDouble, rs.GetDouble(0));
        if (row.type == 4) {
            int len = 0;
            const unsigned char* blob = rs.GetBlob("v", &len);
            ASSERT_EQ(2, len);
            EXPECT_EQ(0x00, blob[0]);
            EXPECT_EQ(0xFF, blob[1]);
        }
        rs.Next();
    }
    EXPECT_TRUE(rs.IsEOF());
}

TEST_F(CRowvaultTest, ColumnNamesAndLookup)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("names"), true, "");
    CSQLite3Recordset rs;
    conn.Query("SELECT 1 AS Alpha, 2 AS alpha, 3 AS BETA, 4 AS Gamma WHERE 1 = 0", rs);
    std::vector<std::string> names;
    rs.GetFieldNames(names);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "alpha", "BETA", "Gamma"}), names) << "names even without rows";
    EXPECT_EQ(4, rs.GetFieldCount());

    conn.Query("SELECT 1 AS Alpha, 2 AS alpha, 3 AS BETA, 4 AS Gamma", rs);
    struct Row {
        const char* name;
        int value;
    };
    const Row rows[] = {{"Alpha", 1}, {"alpha", 2}, {"ALPHA", 1}, {"beta", 3}, {"Gamma", 4}, {"gamm", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.value, rs.GetInt(row.name));
    }
}

// Date-time texts read back to the same seconds, in two time zones, after 2038 included.
TEST_F(CRowvaultTest, DateTimeReads)
{
    const char* zones[] = {"CST-8", "CET-1CEST,M3.5.0,M10.5.0/3"};
    const time_t times[] = {
        0,          time_t(1) << 31,
        4102444800, // 2100-01-01 00:00:00 UTC
        1711846800, // 2024-03-31 01:00:00 UTC: the spring change in Europe
        1729994400, // 2024-10-27 02:00:00 UTC: just after the autumn change
        1700000000,
    };
    for (const char* zone : zones) {
        SCOPED_TRACE(zone);
        CZone tz(zone);
        CSQLite3Conn conn;
        conn.Open(PathOf(std::string("dates") + (zone[1] == 'S' ? "1" : "2")), true, "");
        conn.Execute("CREATE TABLE t(d)"); // no affinity: integers stay integers
        for (time_t t : times) {
            const std::string text = LocalText(t, "%Y-%m-%d %H:%M:%S");
            SCOPED_TRACE(text);
            conn.Execute("DELETE FROM t");
            conn.Execute("INSERT INTO t VALUES (?)", {text});
            CSQLite3Recordset rs;
            conn.Query("SELECT d FROM t", rs);
            EXPECT_EQ(t, rs.GetDateTime(0));
            EXPECT_EQ(t, rs.GetDateTime("d"));
            EXPECT_EQ(text, rs.GetStrDate(0));
        }

        struct Row {
            const char* name;
            CSQLite3Value value;
            time_t expected;
        };
        const Row rows[] = {
            {"date alone is midnight", "2031-07-04", LocalMidnight(2031, 7, 4)},
            {"integer is seconds", CSQLite3Value(int64_t(5000000000)), 5000000000},
            {"not a date", "yesterday", 0},
            {"no such day", "2024-02-30 10:00:00", 0},
            {"month out of range", "2024-13-01 10:00:00", 0},
            {"cut short", "2024-01-01 10:00", 0},
            {"empty", "", 0},
            {"NULL", nullptr, 0},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            conn.Execute("DELETE FROM t");
            conn.Execute("INSERT INTO t VALUES (?)", {row.value});
            CSQLite3Recordset rs;
            conn.Query("SELECT d FROM t", rs);
            EXPECT_EQ(row.expected, rs.GetDateTime(0));
        }
    }
}

// Bound values arrive as they were given: quotes, NULs and blobs untouched, types kept.
TEST_F(CRowvaultTest, BoundValuesRoundTrip)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("bound"), true, "");
    conn.Execute("CREATE TABLE t(k INTEGER PRIMARY KEY, v)");

    struct Row {
        const char* name;
        CSQLite3Value value;
        int type;
    };
    const char* absent = nullptr;
    const Row rows[] = {
        {"quotes and SQL", "Gate 'A' \"B\"'); DROP TABLE t; --", 3},
        {"empty text", "", 3},
        {"text with NUL", std::string("a\0b", 3), 3},
        {"UTF-8 text", "\xE9\x97\xA8 1", 3},
        {"blob with zeros", CSQLite3Value::Blob("\x00\x01\x00\xFF", 4), 4},
        {"empty blob", CSQLite3Value::Blob("", 0), 4},
        {"null buffer blob", CSQLite3Value::Blob(nullptr, 10), 5},
        {"absent C text", absent, 5},
        {"largest integer", int64_t(9223372036854775807LL), 1},
        {"negative int", -17, 1},
        {"flag", true, 1},
        {"unsigned", 4000000000u, 1},
        {"fraction", 0.1, 2},
        {"NULL", nullptr, 5},
    };
    int key = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ++key;
        conn.Execute("INSERT INTO t (k, v) VALUES (?, ?)", {key, row.value});
        CSQLite3Recordset rs;
        conn.Query("SELECT v FROM t WHERE k = ?", {key}, rs);
        ASSERT_FALSE(rs.IsEOF());
        const CSQLite3Value& got = rs.GetValue(0);
        EXPECT_EQ(row.type, got.GetType());
        EXPECT_EQ(row.value.GetType(), got.GetType());
        EXPECT_EQ(row.value.AsText(), got.AsText());
        EXPECT_EQ(row.value.AsInt64(), got.AsInt64());
        EXPECT_EQ(row.value.AsDouble(), got.AsDouble());
        EXPECT_EQ(row.value.Size(), got.Size());
        // Look-ups by the same bound value find the row again.
        if (!row.value.IsNull()) {
            conn.Query("SELECT k FROM t WHERE v = ?", {row.value}, rs);
            EXPECT_EQ(key, rs.GetInt(0));
        }
    }
    CSQLite3Recordset rs;
    conn.Query("SELECT count(*) FROM t", rs);
    EXPECT_EQ(static_cast<int>(std::size(rows)), rs.GetInt(0)) << "the table survived every text";
}

// The streaming reader reads every kind of value as the record set does, in order, with bound
// values, and out-of-range columns as nothing.
TEST_F(CRowvaultTest, RowReaderReadsWhatTheRecordSetReads)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("rows"), true, "");
    conn.Execute("CREATE TABLE t(k INTEGER, v)");
    const CSQLite3Value values[] = {42,
                                    2.5,
                                    "12abc",
                                    CSQLite3Value::Blob(std::string("\x00\xFF", 2)),
                                    nullptr,
                                    int64_t(1) << 40,
                                    "2031-07-04 08:09:10",
                                    "2031-07-04",
                                    "",
                                    1.0};
    int k = 0;
    for (const CSQLite3Value& v : values)
        conn.Execute("INSERT INTO t VALUES (?, ?)", {++k, v});

    CSQLite3Recordset rs;
    conn.Query("SELECT v, k FROM t WHERE k > ? ORDER BY k", {0}, rs);
    int seen = 0;
    ASSERT_TRUE(conn.QueryRows("SELECT v, k FROM t WHERE k > ? ORDER BY k", {0}, [&](const Rowvault::CSQLite3Row& row) {
        SCOPED_TRACE(seen);
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(2, row.GetFieldCount());
        EXPECT_EQ(rs.GetInt(1), row.GetInt(1));
        const int type = rs.GetFieldType(0);
        EXPECT_EQ(type, row.GetFieldType(0));
        EXPECT_EQ(type == 5, row.IsNull(0));
        EXPECT_EQ(rs.GetInt64(0), row.GetInt64(0));
        EXPECT_DOUBLE_EQ(rs.GetDouble(0), row.GetDouble(0));
        EXPECT_EQ(rs.GetDateTime(0), row.GetDateTime(0));
        int rsLen = -1, rowLen = -1;
        const unsigned char* rsBlob = rs.GetBlob(0, &rsLen);
        const unsigned char* rowBlob = row.GetBlob(0, &rowLen);
        EXPECT_EQ(rsLen, rowLen);
        EXPECT_EQ(rsBlob == nullptr, rowBlob == nullptr);
        if (rsLen > 0 && rsLen == rowLen) {
            EXPECT_EQ(0, std::memcmp(rsBlob, rowBlob, static_cast<size_t>(rsLen)));
        }
        if (type != 4) { // a blob has no text of its own
            EXPECT_EQ(rs.GetString(0), row.GetString(0));
        }
        for (int col : {-1, 2}) {
            SCOPED_TRACE("column " + std::to_string(col));
            EXPECT_EQ(0, row.GetFieldType(col));
            EXPECT_TRUE(row.IsNull(col));
            EXPECT_EQ("", row.GetText(col));
            EXPECT_EQ(0, row.GetInt64(col));
            EXPECT_EQ(0, row.GetDateTime(col));
            EXPECT_EQ(nullptr, row.GetBlob(col));
        }
        rs.Next();
        ++seen;
    }));
    EXPECT_EQ(static_cast<int>(std::size(values)), seen);
    EXPECT_TRUE(rs.IsEOF());
}

// Failures of a streamed query are thrown like any query's; a visitor's own exception ends the
// query and leaves the connection usable.
TEST_F(CRowvaultTest, RowReaderFailures)
{
    CSQLite3Conn conn;
    conn.Open(PathOf("rowfail"), true, "");
    conn.Execute("CREATE TABLE t(v)");
    conn.Execute("INSERT INTO t VALUES (1)");
    conn.Execute("INSERT INTO t VALUES (2)");
    int seen = 0;
    auto count = [&](const Rowvault::CSQLite3Row&) { ++seen; };
    EXPECT_THROW(conn.QueryRows("SELECT nothing FROM nowhere", {}, count), CSQlite3Error);
    EXPECT_THROW(conn.QueryRows("SELECT v FROM t WHERE v = ?", {}, count), CSQlite3Error);
    EXPECT_THROW(conn.QueryRows("SELECT v FROM t; SELECT v FROM t", {}, count), CSQlite3Error);
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "FROM t", SQLITE_IOERR);
    EXPECT_THROW(conn.QueryRows("SELECT v FROM t", {}, count), CSQlite3Error);
    EXPECT_EQ(0, seen);
    // A read that breaks off after its first row.
    Rowvault::Testing::FailStreamAfter("FROM t", 1, SQLITE_IOERR);
    EXPECT_THROW(conn.QueryRows("SELECT v FROM t", {}, count), CSQlite3Error);
    EXPECT_EQ(1, seen);
    seen = 0;

    EXPECT_THROW(
        conn.QueryRows("SELECT v FROM t", {}, [&](const Rowvault::CSQLite3Row&) { throw std::runtime_error("stop"); }),
        std::runtime_error);
    EXPECT_TRUE(conn.QueryRows("SELECT v FROM t", {}, count));
    EXPECT_EQ(2, seen);
    EXPECT_TRUE(conn.Begin());
    EXPECT_TRUE(conn.Commit());
}

// Every odd value reads alike through the record set (held values) and the streamed row (the
// engine's column in place), as int, int64, double and text, and both read what the engine
// itself reads from the stored value.
TEST_F(CRowvaultTest, BothReadPathsConvertAsTheEngine)
{
    struct Row {
        const char* name;
        CSQLite3Value value;
    };
    const double inf = 1e308 * 10;
    const Row rows[] = {
        {"exponent text", "1e3"},
        {"leading blank", " 12"},
        {"trailing blank", "12 "},
        {"leading tab", "\t8"},
        {"hex text", "0x10"},
        {"negative zero text", "-0"},
        {"beyond the largest integer", "9223372036854775808"},
        {"below the smallest integer", "-9223372036854775809"},
        {"largest integer text", "9223372036854775807"},
        {"empty text", ""},
        {"word", "abc"},
        {"number then word", "12abc"},
        {"fraction text", "2.5"},
        {"bare fraction", ".5"},
        {"point without fraction", "5."},
        {"exponent without digits", "1e"},
        {"signed exponent", "  -3.75e1x"},
        {"plus sign", "+7"},
        {"decimal comma", "1,5"},
        {"huge exponent", "1e400"},
        {"inf word", "inf"},
        {"nan word", "NaN"},
        {"other digits", "\xD9\xA1\xD9\xA2"},
        {"blob of digits", CSQLite3Value::Blob("12", 2)},
        {"blob with zeros", CSQLite3Value::Blob(std::string("\x00\xFF", 2))},
        {"empty blob", CSQLite3Value::Blob("", 0)},
        {"NULL", nullptr},
        {"tenth", 0.1},
        {"one as real", 1.0},
        {"negative zero", -0.0},
        {"third", 1.0 / 3},
        {"large real", 1e300},
        {"below the integer range", -1e300},
        {"infinity", inf},
        {"seventeen digits", 123456789012345678.0},
        {"negative half", -2.5},
        {"small real", 1e-7},
        {"largest integer", int64_t(9223372036854775807LL)},
        {"smallest integer", int64_t(-9223372036854775807LL - 1)},
        {"beyond int", int64_t(4294967297LL)},
    };
    CSQLite3Conn conn;
    conn.Open(PathOf("odd"), true, "");
    conn.Execute("CREATE TABLE t(k INTEGER, v)"); // no affinity: every value keeps its type
    int k = 0;
    for (const Row& row : rows)
        conn.Execute("INSERT INTO t VALUES (?, ?)", {++k, row.value});

    struct Read {
        int asInt = 0;
        int64_t asInt64 = 0;
        double asDouble = 0.0;
        std::string asText;
    };
    // The engine's own reads, straight from a statement of the test.
    std::vector<Read> engine;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(conn.GetConnectPtr(), "SELECT v FROM t ORDER BY k", -1, &stmt, nullptr));
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        Read r;
        r.asInt = sqlite3_column_int(stmt, 0);
        r.asInt64 = sqlite3_column_int64(stmt, 0);
        r.asDouble = sqlite3_column_double(stmt, 0);
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text)
            r.asText.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
        engine.push_back(r);
    }
    sqlite3_finalize(stmt);
    ASSERT_EQ(std::size(rows), engine.size());

    CSQLite3Recordset rs;
    conn.Query("SELECT v FROM t ORDER BY k", rs);
    std::vector<Read> streamed;
    conn.QueryRows("SELECT v FROM t ORDER BY k", {}, [&](const Rowvault::CSQLite3Row& row) {
        streamed.push_back(Read{row.GetInt(0), row.GetInt64(0), row.GetDouble(0), row.GetString(0)});
    });
    ASSERT_EQ(std::size(rows), streamed.size());

    auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || a == b; };
    for (size_t i = 0; i < std::size(rows); ++i, rs.Next()) {
        SCOPED_TRACE(rows[i].name);
        ASSERT_FALSE(rs.IsEOF());
        const Read& e = engine[i];
        const Read held{rs.GetInt(0), rs.GetInt64(0), rs.GetDouble(0), rs.GetString(0)};
        for (const Read* got : {&held, static_cast<const Read*>(&streamed[i])}) {
            SCOPED_TRACE(got == &held ? "record set" : "streamed row");
            EXPECT_EQ(e.asInt, got->asInt);
            EXPECT_EQ(e.asInt64, got->asInt64);
            EXPECT_TRUE(same(e.asDouble, got->asDouble)) << e.asDouble << " vs " << got->asDouble;
            EXPECT_EQ(e.asText, got->asText);
        }
        // A held value converts by the same rule wherever it came from.
        EXPECT_EQ(e.asInt64, rows[i].value.AsInt64());
        EXPECT_TRUE(same(e.asDouble, rows[i].value.AsDouble()));
        EXPECT_EQ(e.asText, rows[i].value.AsText());
    }
    EXPECT_EQ(1, CSQLite3Value("1e3").AsInt()) << "the engine reads no exponent into an integer";
    EXPECT_EQ(1000.0, CSQLite3Value("1e3").AsDouble());
}
