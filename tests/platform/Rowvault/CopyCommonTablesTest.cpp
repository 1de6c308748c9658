/*
 * Builds small source and target databases on disk, runs CopyCommonTables from one to the other,
 * and reads the result back from the files. Setup goes through MakeDb and UnitRows, which gives a
 * file its version row. Checking goes mostly through Dump, which flattens a table to typed text so
 * that a whole table compares in one line. The helpers open connections of their own, so a test
 * sees what the copy left in the file. The static key, the scripted failures and the statement log
 * live outside the files, so a test sets them up before it calls the copy.
 */
#include "RowvaultFixture.h"

#include "Rowvault/CopyCommonTables.h"

#include <gtest/gtest.h>

#include <unistd.h>

using Rowvault::CopyCommonTables;
using Rowvault::CopyOptions;
using Rowvault::CopyReport;
using Rowvault::CSQLite3Conn;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using Rowvault::Testing::Op;
using RowvaultTest::CRowvaultTest;

namespace {

// Returns the whole Unit table as one string of three statements, name row first, which is the
// order Dump later shows. The version is spliced into the SQL as it stands, so it must not contain
// a single quote.
std::string UnitRows(const std::string& version)
{
    return "CREATE TABLE Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, Value LONGVARCHAR);"
           "INSERT INTO Unit VALUES('name', 'AccessCCDB');"
           "INSERT INTO Unit VALUES('version', '" +
           version + "');";
}

// All rows of a table as one text per row, in rowid order, each value with its type.
std::vector<std::string> Dump(const std::string& path, const std::string& table)
{
    CSQLite3Conn conn;
    // Opens with the static key, so a keyed file can be dumped only while the key it was made with
    // is still set.
    conn.Open(path, true, "");
    CSQLite3Recordset rs;
    // The name is quoted because the hostile-name test dumps a table whose name contains quotes
    // and semicolons. Without the ORDER BY, the expected lists would rest on an order SQL does not
    // promise.
    conn.Query("SELECT * FROM " + Rowvault::QuoteIdentifier(table) + " ORDER BY rowid", rs);
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.Next()) {
        std::string row;
        for (int c = 0; c < rs.GetFieldCount(); ++c) {
            const CSQLite3Value& v = rs.GetValue(c);
            // The number is the value's own type: 1 integer, 2 float, 3 text, 4 blob, 5 null. A
            // row (7, 'x') becomes "1:7|3:x", and a null becomes "5:" with no text after it, so a
            // null and an empty string ("3:") stay distinct.
            row += (c ? "|" : "") + std::to_string(v.GetType()) + ":" + v.AsText();
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Tables(const std::string& path)
{
    CSQLite3Conn conn;
    conn.Open(path, true, "");
    std::vector<std::string> names;
    // The tests compare this list in the order the tables were created, not alphabetically.
    Rowvault::ListTables(conn, names);
    return names;
}

} // namespace

// The tables both files have are copied with their values intact; Unit, tables and columns
// the target lacks stay behind, with a notice; the target's old rows are replaced.
TEST_F(CRowvaultTest, CopyCommonTables)
{
    const std::string source = PathOf("old"), target = PathOf("new");
    // Gone and Extra exist only on this side, so they are the column and the table that must be
    // filtered.
    MakeDb(source, {UnitRows("2.6.0.2"),
                    "CREATE TABLE ACCAlarm(id INTEGER, HostName VARCHAR(64), Remark TEXT, Score REAL, Pic BLOB,"
                    " Big INTEGER, Gone TEXT)",
                    "CREATE TABLE Extra(x)", "INSERT INTO Extra VALUES (1)",
                    "CREATE TABLE IdentityCardInfo(Guid TEXT, Name TEXT)"});
    {
        CSQLite3Conn conn;
        conn.Open(source, true, "");
        // The values are chosen to show damage: quotes of both kinds, a blob with a zero byte
        // inside, which a copy by C string would cut to nothing, and 2^40, which does not fit in
        // 32 bits.
        conn.Execute("INSERT INTO ACCAlarm VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {1, "Host 'one'", "it's \"quoted\"", 0.123456789012, CSQLite3Value::Blob("\x00\x7F\xFF", 3),
                      int64_t(1) << 40, "left behind"});
        conn.Execute("INSERT INTO ACCAlarm VALUES (?, ?, ?, ?, ?, ?, ?)",
                     {2, "host two", nullptr, -2.5, nullptr, -1, nullptr});
        conn.Execute("INSERT INTO IdentityCardInfo VALUES (?, ?)", {"G1", "Name"});
    }
    // Row 99 must disappear. Added exists only here, so copied rows must take its default 'new',
    // and OnlyNew must keep its row because the source has no such table.
    MakeDb(target, {UnitRows("2.7.1.0"),
                    "CREATE TABLE ACCAlarm(id INTEGER, HostName VARCHAR(64), Remark TEXT, Score REAL, Pic BLOB,"
                    " Big INTEGER, Added TEXT DEFAULT('new'))",
                    "INSERT INTO ACCAlarm (id) VALUES (99)", "CREATE TABLE IdentityCardInfo(Guid TEXT, Name TEXT)",
                    "CREATE TABLE OnlyNew(y)", "INSERT INTO OnlyNew VALUES (5)"});

    CopyOptions options;
    // The brackets make a converted value visible in the dump: HostName comes back as <Host
    // 'one'>, while an unconverted column comes back bare.
    options.convert = [](const std::string& s) { return "<" + s + ">"; };
    std::vector<std::string> filteredTables, filteredColumns;
    // Both callbacks write to local vectors by reference, so the vectors must outlive the copy.
    options.onTableFiltered = [&](const std::string& t) { filteredTables.push_back(t); };
    options.onColumnFiltered = [&](const std::string& t, const std::string& c) {
        filteredColumns.push_back(t + "." + c);
    };
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, options, report)) << report.errorMessage;

    // Only the name column passes through the code-page conversion; Remark keeps its bytes.
    EXPECT_EQ((std::vector<std::string>{
                  "1:1|3:<Host 'one'>|3:it's \"quoted\"|2:0.123456789012|4:" + std::string("\x00\x7F\xFF", 3) +
                      "|1:1099511627776|3:new",
                  "1:2|3:<host two>|5:|2:-2.5|5:|1:-1|3:new",
              }),
              Dump(target, "ACCAlarm"));
    // No brackets here: a column called Name in this table is not converted.
    EXPECT_EQ((std::vector<std::string>{"3:G1|3:Name"}), Dump(target, "IdentityCardInfo"));
    EXPECT_EQ((std::vector<std::string>{"3:name|3:AccessCCDB", "3:version|3:2.7.1.0"}), Dump(target, "Unit"));
    EXPECT_EQ((std::vector<std::string>{"1:5"}), Dump(target, "OnlyNew"));
    EXPECT_EQ((std::vector<std::string>{"Unit", "ACCAlarm", "IdentityCardInfo", "OnlyNew"}), Tables(target));
    // Unit is left behind too, but without a notice, so only Extra is listed.
    EXPECT_EQ((std::vector<std::string>{"Extra"}), filteredTables);
    EXPECT_EQ((std::vector<std::string>{"ACCAlarm.Gone"}), filteredColumns);
    EXPECT_EQ((std::vector<std::string>{"ACCAlarm", "IdentityCardInfo"}), report.copiedTables);
    // Two ACCAlarm rows and one IdentityCardInfo row; the rows of Unit and Extra do not count.
    EXPECT_EQ(3u, report.rowsCopied);
}

// Every value keeps its own type, whatever the column's other rows hold.
TEST_F(CRowvaultTest, CopyKeepsEachValuesType)
{
    const std::string source = PathOf("old"), target = PathOf("new");
    // The columns have no declared type, so SQLite stores each value as it is bound. Column a
    // holds null, integer and float in turn, so a type picked once per column, say from its first
    // row, would spoil the others.
    MakeDb(source, {UnitRows("2.7.1.0"), "CREATE TABLE T(a, b)", "INSERT INTO T VALUES (NULL, 5)",
                    "INSERT INTO T VALUES (7, 'x')", "INSERT INTO T VALUES (2.5, NULL)"});
    MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE T(a, b)"});
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, CopyOptions(), report)) << report.errorMessage;
    EXPECT_EQ((std::vector<std::string>{"5:|1:5", "1:7|3:x", "2:2.5|5:"}), Dump(target, "T"));
}

// A float that reaches a text column reads back as the same number: the engine's text where
// that is exact, enough digits where it is not.
TEST_F(CRowvaultTest, CopyKeepsFloatsExactInTextColumns)
{
    struct Row {
        const char* name;
        double value;
        const char* text = nullptr; // expected stored text when it is the engine's own
    };
    // SQLite's usual text form has 15 significant digits. That is enough for 0.1, but it turns 0.1
    // + 0.2 into 0.3, a different double, and rounds the largest double up to
    // 1.79769313486232e308, which reads back as infinity. Rows without a text are checked by value
    // only.
    const Row rows[] = {
        {"tenth", 0.1, "0.1"},
        {"one", 1.0, "1.0"},
        {"half", -2.5, "-2.5"},
        {"third", 1.0 / 3},
        {"sixteen digits", 0.1 + 0.2},
        {"large", 123456789.123456789},
        {"tiny", 4.9406564584124654e-324},
        {"huge", 1.7976931348623157e308},
    };
    const std::string source = PathOf("old"), target = PathOf("new");
    MakeDb(source, {UnitRows("2.7.1.0"), "CREATE TABLE T(k INTEGER, a, b, c)"});
    // TEXT and VARCHAR give a and b text affinity, so a float arriving there is stored as text; c
    // is the control column that stays a float.
    MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE T(k INTEGER, a TEXT, b VARCHAR(32), c REAL)"});
    {
        CSQLite3Conn conn;
        conn.Open(source, true, "");
        // Numbers the rows from 1 in table order, so that ORDER BY k below lines the results up
        // with the array.
        int k = 0;
        for (const Row& row : rows)
            conn.Execute("INSERT INTO T VALUES (?, ?, ?, ?)", {++k, row.value, row.value, row.value});
    }
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, CopyOptions(), report)) << report.errorMessage;

    CSQLite3Conn conn;
    conn.Open(target, true, "");
    CSQLite3Recordset rs;
    conn.Query("SELECT a, b, c FROM T ORDER BY k", rs);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_FALSE(rs.IsEOF());
        for (int col : {0, 1}) {
            EXPECT_EQ(CSQLite3Value::kText, rs.GetFieldType(col));
            // Exact equality is intended: the stored text must parse back to the very same double,
            // not to a near one.
            EXPECT_EQ(row.value, rs.GetDouble(col)) << rs.GetString(col);
            if (row.text) {
                EXPECT_EQ(row.text, rs.GetString(col));
            }
        }
        EXPECT_EQ(CSQLite3Value::kFloat, rs.GetFieldType(2));
        EXPECT_EQ(row.value, rs.GetDouble(2));
        rs.Next();
    }
}

// Versions are compared by their four parts, and a source above the target is refused before the
// target's rows change.
TEST_F(CRowvaultTest, CopyRefusesANewerSource)
{
    struct Row {
        const char* name;
        const char* source;
        const char* target; // nullptr: no version row
        bool copies;
        const char* text;
    };
    const Row rows[] = {
        {"older source", "2.6.0.2", "2.7.1.0", true, ""},
        {"equal versions", "2.7.1.0", "2.7.1.0", true, ""},
        {"newer source", "2.7.1.0", "2.6.0.2", false,
         "The version of source DB  is higher than tagert DB.Source DB version: 2.7.1.0, target DB version: 2.6.0.2"},
        {"parts compare as numbers", "10.0.0.0", "9.9.9.9", false,
         "The version of source DB  is higher than tagert DB.Source DB version: 10.0.0.0, target DB version: 9.9.9.9"},
        {"empty fields dropped", "2..7.1.1", "2.7.1.0", false,
         "The version of source DB  is higher than tagert DB.Source DB version: 2.7.1.1, target DB version: 2.7.1.0"},
        {"unreadable source is never newer", "2.7.1", "2.6.0.2", true, ""},
        {"unreadable target is older than any source", "2.6.0.2", nullptr, false,
         "The version of source DB  is higher than tagert DB.Source DB version: 2.6.0.2, target DB version: 0.0.0.0"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = PathOf("src" + std::to_string(n)), target = PathOf("dst" + std::to_string(n));
        ++n;
        MakeDb(source, {UnitRows(row.source), "CREATE TABLE T(v)", "INSERT INTO T VALUES ('src')"});
        // For a null target version the Unit table exists but is empty, so it is the row that is
        // missing and not the table.
        MakeDb(target, {row.target ? UnitRows(row.target) : "CREATE TABLE Unit(Key, Value)", "CREATE TABLE T(v)",
                        "INSERT INTO T VALUES ('dst')"});
        CopyReport report;
        EXPECT_EQ(row.copies, CopyCommonTables(source, target, CopyOptions(), report));
        // Refused is set exactly when the version check stops the copy, which lets a caller tell a
        // refusal from a failure.
        EXPECT_EQ(!row.copies, report.refused);
        EXPECT_EQ(row.text, report.errorMessage);
        EXPECT_EQ(std::vector<std::string>{row.copies ? "3:src" : "3:dst"}, Dump(target, "T"));
    }
}

// The target is emptied and filled in one transaction.
TEST_F(CRowvaultTest, CopyRunsInOneTransaction)
{
    const std::string source = PathOf("old"), target = PathOf("new");
    MakeDb(source, {UnitRows("2.7.1.0"), "CREATE TABLE A(v)", "CREATE TABLE B(v)", "INSERT INTO A VALUES (1)",
                    "INSERT INTO A VALUES (2)", "INSERT INTO B VALUES (3)"});
    MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE A(v)", "CREATE TABLE B(v)", "INSERT INTO B VALUES (9)"});

    // Started after both files are made, so the setup statements do not appear in it.
    Rowvault::Testing::CStatementLog log;
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, CopyOptions(), report)) << report.errorMessage;

    // The target's statements, in order, as one line each: kind letter and depth.
    std::string seen;
    for (const auto& r : log.Records()) {
        // What is left for the target is begins, commits and executed statements; the source's
        // reads are dropped by their path.
        if (r.path != target || r.op == Op::Open || r.op == Op::Query)
            continue;
        EXPECT_EQ(0, r.result) << r.sql;
        // A find from position 0 that returns 0 means the text starts with that word. Any other
        // statement becomes '?' and breaks the comparison below.
        const char kind = r.op == Op::Begin               ? 'B'
                          : r.op == Op::Commit            ? 'C'
                          : r.sql.rfind("DELETE", 0) == 0 ? 'D'
                          : r.sql.rfind("INSERT", 0) == 0 ? 'I'
                                                          : '?';
        seen += kind + std::to_string(r.depth) + " ";
    }
    // A statement is logged with the depth before it takes effect, so the begin shows 0 and the
    // commit 1. Both tables are emptied before the first insert; the three inserts are A's two
    // rows and B's one.
    EXPECT_EQ("B0 D1 D1 I1 I1 I1 C1 ", seen);
    EXPECT_EQ((std::vector<std::string>{"1:3"}), Dump(target, "B"));
}

// Any row the target does not take stops the copy and leaves the target as it was.
TEST_F(CRowvaultTest, CopyFailures)
{
    struct Row {
        const char* name;
        const char* match; // FailNext on the target's inserts
        int code;
        int count;
        int expectedCode;
        bool duplicateInSource = false; // a row the target's UNIQUE column refuses
    };
    // The failures on B come after A has been emptied and refilled, so the rollback has to undo
    // finished work on another table. The one on A comes right after the deletes. The matches
    // contain the double quotes because the copy quotes table names in its inserts. A count of 1
    // fails a single call, so a copy that skipped the row and went on would succeed and be caught.
    const Row rows[] = {
        {"duplicate key refused by the target", nullptr, 0, 0, SQLITE_CONSTRAINT, true},
        {"constraint scripted on one row", "INSERT INTO \"B\"", SQLITE_CONSTRAINT, 1, SQLITE_CONSTRAINT},
        {"disk failure", "INSERT INTO \"B\"", SQLITE_IOERR, 1, SQLITE_IOERR},
        {"full disk at the first row", "INSERT INTO \"A\"", SQLITE_FULL, 1, SQLITE_FULL},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string source = PathOf("src" + std::to_string(n)), target = PathOf("dst" + std::to_string(n));
        ++n;
        // "SELECT 1" is a harmless filler for the rows that need no duplicate.
        MakeDb(source, {UnitRows("2.7.1.0"), "CREATE TABLE A(v)", "CREATE TABLE B(v)", "INSERT INTO A VALUES (1)",
                        "INSERT INTO A VALUES (2)", row.duplicateInSource ? "INSERT INTO A VALUES (2)" : "SELECT 1",
                        "INSERT INTO B VALUES (3)"});
        // Only the target's A is UNIQUE, so the source can hold the value 2 twice and the conflict
        // first appears during the copy.
        MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE A(v UNIQUE)", "CREATE TABLE B(v)",
                        "INSERT INTO A VALUES (8)", "INSERT INTO B VALUES (9)"});
        // Drops any rule an earlier row did not use up, which could otherwise fail this row's
        // copy.
        Rowvault::Testing::ClearFailures();
        if (row.match)
            Rowvault::Testing::FailNext(Op::Execute, row.match, row.code, "", row.count);
        CopyReport report;
        EXPECT_FALSE(CopyCommonTables(source, target, CopyOptions(), report));
        // The low byte of an SQLite result code is the primary code. A unique violation may be
        // reported as the extended code 2067, and 2067 & 0xFF is 19, SQLITE_CONSTRAINT.
        EXPECT_EQ(row.expectedCode, report.errorCode & 0xFF);
        EXPECT_FALSE(report.errorMessage.empty());
        EXPECT_EQ((std::vector<std::string>{"1:8"}), Dump(target, "A"));
        EXPECT_EQ((std::vector<std::string>{"1:9"}), Dump(target, "B"));
    }
}

// Names from the source file never act as SQL: hostile table and column names are copied
// as names where the target has them, and filtered where it has not.
TEST_F(CRowvaultTest, CopyKeepsHostileNamesAsNames)
{
    const std::string source = PathOf("old"), target = PathOf("new");
    const std::string evil = "Evil\"; DROP TABLE Keep; --";
    const std::string evilColumn = "x\"); DELETE FROM Keep; --";
    const std::string stranger = "Unit\" (Key, Value) VALUES ('version', '9.9.9.9'); --";
    const std::string q = Rowvault::QuoteIdentifier(evil), c = Rowvault::QuoteIdentifier(evilColumn);
    MakeDb(source,
           {UnitRows("2.7.1.0"), "CREATE TABLE " + q + "(" + c + " TEXT)", "INSERT INTO " + q + " VALUES ('row')",
            "CREATE TABLE " + Rowvault::QuoteIdentifier(stranger) + "(Key, Value)",
            "INSERT INTO " + Rowvault::QuoteIdentifier(stranger) + " VALUES ('a', 'b')", "CREATE TABLE Keep(v)",
            "INSERT INTO Keep VALUES ('source')"});
    // The target has the first hostile table but not the third name, so one run covers both the
    // copied and the filtered case.
    MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE " + q + "(" + c + " TEXT)", "CREATE TABLE Keep(v)",
                    "INSERT INTO Keep VALUES ('target')"});

    std::vector<std::string> filtered;
    CopyOptions options;
    options.onTableFiltered = [&](const std::string& t) { filtered.push_back(t); };
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, options, report)) << report.errorMessage;
    EXPECT_EQ((std::vector<std::string>{"3:row"}), Dump(target, evil));
    // Keep still exists and holds the source's row, so neither the DROP nor the DELETE inside the
    // names ran.
    EXPECT_EQ((std::vector<std::string>{"3:source"}), Dump(target, "Keep"));
    EXPECT_EQ((std::vector<std::string>{"Unit", evil, "Keep"}), Tables(target));
    EXPECT_EQ((std::vector<std::string>{stranger}), filtered);
    EXPECT_EQ((std::vector<std::string>{"3:name|3:AccessCCDB", "3:version|3:2.7.1.0"}), Dump(target, "Unit"));
}

// An import from or into a missing file fails and creates nothing.
TEST_F(CRowvaultTest, CopyNeedsBothFiles)
{
    const std::string present = PathOf("present"), missing = PathOf("missing");
    MakeDb(present, {UnitRows("2.7.1.0"), "CREATE TABLE T(v)", "INSERT INTO T VALUES (1)"});
    // The missing file is tried on each side. Both cases use the same present file, so the first
    // must leave it intact for the second.
    const std::pair<std::string, std::string> cases[] = {{missing, present}, {present, missing}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first + " -> " + c.second);
        CopyReport report;
        EXPECT_FALSE(CopyCommonTables(c.first, c.second, CopyOptions(), report));
        EXPECT_EQ(SQLITE_CANTOPEN, report.errorCode);
        // Opening a connection on a path that does not exist normally creates the file, so the
        // copy has to fail without leaving one behind.
        EXPECT_NE(0, access(missing.c_str(), F_OK));
        EXPECT_EQ((std::vector<std::string>{"1:1"}), Dump(present, "T"));
    }
}

// Keyed files: both are opened with the static key.
TEST_F(CRowvaultTest, CopyBetweenKeyedFiles)
{
    // Must come before MakeDb, which then creates both files with this key; the copy and Dump find
    // the same key still set.
    Rowvault::Testing::SetStaticKey("installation key");
    const std::string source = PathOf("old"), target = PathOf("new");
    MakeDb(source, {UnitRows("2.6.0.2"), "CREATE TABLE T(v)", "INSERT INTO T VALUES ('kept')"});
    MakeDb(target, {UnitRows("2.7.1.0"), "CREATE TABLE T(v)"});
    CopyReport report;
    ASSERT_TRUE(CopyCommonTables(source, target, CopyOptions(), report)) << report.errorMessage;
    EXPECT_EQ((std::vector<std::string>{"3:kept"}), Dump(target, "T"));
}
