/*
 * Drives the CSV code through real files in a temporary home and compares the written bytes, not
 * just the values read back. Two layers are covered. CSVExport and CSVImport move whole lines and
 * deal with line ends, while the CSVCell functions turn cells into quoted, apostrophe-guarded
 * fields and back. CSVExportRows and CSVImportRows join the two, and the round-trip test reads one
 * file both ways to show that they agree on where a record ends. Most tests walk a table of named
 * rows, with SCOPED_TRACE putting the row's name into a failure message.
 */
#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Keel::CSVConvert::CSVExport;
using Keel::CSVConvert::CSVImport;

// Binary mode keeps CR and LF as stored, which the byte comparisons depend on. A file that cannot
// be opened reads as an empty string.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream closes when the function returns, so the bytes are
// in the file before the code under test opens it.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class CSVConvertTest : public DoorwardTest::CTempHomeTest {
protected:
    // Adds no separator, so the name follows the home path directly. It may contain a folder part,
    // as "missing/out.csv" does below.
    std::string File(const char* name) const { return m_home.PathUtf8() + name; }
};

TEST_F(CSVConvertTest, ExportWritesWindowsLineEndsAndReadsBack)
{
    // readBack is separate from lines because the trip is not symmetric: a line feed inside one
    // entry is written as a line end and comes back as a break between two entries.
    struct Row {
        const char* name;
        Lines lines;
        std::string bytes;
        Lines readBack;
    };
    // In the second row one entry with two line feeds becomes three lines in the file, so two
    // entries go in and four come out. In the third row the entry's own line feed becomes CR LF
    // and the normal line end follows it, which leaves an empty line between header and data. An
    // existing CR LF must not grow into CR CR LF, and a CR without a line feed passes through
    // unchanged.
    const Row rows[] = {
        {"plain lines",
         {"No.,Name,Card", "1,Zhang,0001"},
         "No.,Name,Card\r\n1,Zhang,0001\r\n",
         {"No.,Name,Card", "1,Zhang,0001"}},
        {"line feed inside a line",
         {"rules:\n1. one\n2. two", "a,b"},
         "rules:\r\n1. one\r\n2. two\r\na,b\r\n",
         {"rules:", "1. one", "2. two", "a,b"}},
        {"header ending with its own line feed",
         {"Name,Card\n", "x,y"},
         "Name,Card\r\n\r\nx,y\r\n",
         {"Name,Card", "", "x,y"}},
        {"CR LF inside a line stays one line end", {"a\r\nb"}, "a\r\nb\r\n", {"a", "b"}},
        {"lone CR is data", {"a\rb"}, "a\rb\r\n", {"a\rb"}},
        {"no quoting or escaping added", {"\"x\",y##,&quot;"}, "\"x\",y##,&quot;\r\n", {"\"x\",y##,&quot;"}},
        {"empty line", {""}, "\r\n", {""}},
        {"nothing", {}, "", {}},
        {"utf-8 text, no byte-order mark",
         {"\xE5\xBC\xA0\xE4\xB8\x89"},
         "\xE5\xBC\xA0\xE4\xB8\x89\r\n",
         {"\xE5\xBC\xA0\xE4\xB8\x89"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = File("out.csv");
        // The old content is longer than most of the new ones, so an export that overwrote without
        // truncating would leave a tail and fail the byte comparison.
        WriteBytes(path, "an older and much longer content that must disappear\n");
        {
            mini::csv::ofstream out(path);
            ASSERT_TRUE(out.is_open());
            EXPECT_TRUE(CSVExport(out, row.lines));
            // The state is checked after closing, so that an error raised while the last bytes go
            // out is seen as well.
            out.close();
            EXPECT_FALSE(out.fail());
        }
        EXPECT_EQ(ReadBytes(path), row.bytes);

        mini::csv::ifstream in(path);
        ASSERT_TRUE(in.is_open());
        // The leftover entry shows that import replaces the contents of the vector and does not
        // append to them.
        Lines back = {"left over"};
        EXPECT_TRUE(CSVImport(in, back));
        EXPECT_EQ(back, row.readBack);
    }
}

TEST_F(CSVConvertTest, ImportTakesCrLfOrLf)
{
    struct Row {
        const char* name;
        std::string bytes;
        Lines lines;
    };
    // A line end closes a line and does not open another, so "a,b\nc,d\n" gives two lines, not
    // three, while a last line without one still counts. An empty file is a success with no lines.
    // In "a\r\r\n" just the CR next to the line feed belongs to the line end; the first one stays
    // as data.
    const Row rows[] = {
        {"CR LF", "a,b\r\nc,d\r\n", {"a,b", "c,d"}},
        {"LF", "a,b\nc,d\n", {"a,b", "c,d"}},
        {"mixed", "a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"last line without line end", "a\r\nb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"empty file", "", {}},
        {"CR before CR LF", "a\r\r\n", {"a\r"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = File("in.csv");
        WriteBytes(path, row.bytes);
        // Opens through open() on a default-constructed stream, where the other tests pass the
        // path to the constructor.
        mini::csv::ifstream in;
        in.open(path);
        Lines lines;
        EXPECT_TRUE(CSVImport(in, lines));
        EXPECT_EQ(lines, row.lines);
    }
}

TEST_F(CSVConvertTest, StreamsThatCannotWorkReportFailure)
{
    const Lines lines = {"a,b"};

    mini::csv::ofstream neverOpened;
    EXPECT_FALSE(neverOpened.is_open());
    EXPECT_FALSE(CSVExport(neverOpened, lines));

    mini::csv::ofstream noFolder(File("missing/out.csv"));
    EXPECT_FALSE(noFolder.is_open());
    EXPECT_FALSE(CSVExport(noFolder, lines));

    // A full disk: the bytes are accepted into the buffer but cannot be stored.
    mini::csv::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    // The device opens normally and refuses the data when it is written out. As nothing closes the
    // stream before this check, the export has to flush before it can report the failure.
    EXPECT_FALSE(CSVExport(full, lines));

    mini::csv::ifstream missing(File("missing.csv"));
    EXPECT_FALSE(missing.is_open());
    // A failed import must empty the vector too, so that a caller who ignores the result does not
    // go on with old lines.
    Lines read = {"left over"};
    EXPECT_FALSE(CSVImport(missing, read));
    EXPECT_TRUE(read.empty());
}

TEST_F(CSVConvertTest, FieldSettingsDoNotChangeWholeLines)
{
    mini::csv::ofstream out(File("settings.csv"));
    ASSERT_TRUE(out.is_open());
    // These settings are meant for streaming single fields. The line below contains both the new
    // delimiter and the new quote character, so applying either setting to it would change the
    // bytes.
    out.set_delimiter(';', "$$");
    out.enable_surround_quote_on_str(true, '\'', "\\'");
    EXPECT_TRUE(CSVExport(out, {"a,b;'c'", "d"}));
    out.close();
    EXPECT_EQ(ReadBytes(File("settings.csv")), "a,b;'c'\r\nd\r\n");
}

// Hostile and odd cells: each is written so that no spreadsheet runs it and no field runs
// into another, and reads back as it was, through a file as well as through one line.
TEST_F(CSVConvertTest, CellsRoundTripNeutralisedAndQuoted)
{
    struct Row {
        const char* name;
        std::string cell;
        std::string field; // as written in the line
    };
    // A comma, quote, CR or LF makes the field quoted, with inner quotes doubled. A leading =, +,
    // -, @, tab or CR gets an apostrophe in front, placed inside the quotes when both apply: \r=1
    // becomes "'\r=1". A leading apostrophe gets a second one, so that reading can take one off
    // and still return the cell's own: '=1 is written as ''=1 and comes back as '=1. A sign
    // further inside, or after a blank, is left alone.
    const Row rows[] = {
        {"plain", "Zhang San", "Zhang San"},
        {"empty", "", ""},
        {"comma", "a,b", "\"a,b\""},
        {"quotes", "say \"hi\"", "\"say \"\"hi\"\"\""},
        {"only a quote", "\"", "\"\"\"\""},
        {"line feed", "line1\nline2", "\"line1\nline2\""},
        {"CR LF", "a\r\nb", "\"a\r\nb\""},
        {"formula", "=1+2", "'=1+2"},
        {"command formula", "=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"plus", "+31 20 123", "'+31 20 123"},
        {"minus", "-5", "'-5"},
        {"at", "@SUM(A1)", "'@SUM(A1)"},
        {"leading tab", "\t=1", "'\t=1"},
        {"leading CR", "\r=1", "\"'\r=1\""},
        {"formula with a comma", "=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
        {"own apostrophe", "'quoted", "''quoted"},
        {"apostrophe before a formula sign", "'=1", "''=1"},
        {"two apostrophes", "''", "'''"},
        {"lone apostrophe", "'", "''"},
        {"sign inside", "a=b-c", "a=b-c"},
        {"leading blank before a sign", " =1", " =1"},
        {"utf-8", "\xE5\xBC\xA0\xE4\xB8\x89,\xE9\x97\xA8", "\"\xE5\xBC\xA0\xE4\xB8\x89,\xE9\x97\xA8\""},
        {"utf-8 formula", "=\xE9\x97\xA8", "'=\xE9\x97\xA8"},
    };
    std::vector<std::vector<std::string>> table;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.field, Keel::CSVCell::ExportCell(row.cell));
        // The existing "x," must survive and no further separator may appear: AppendCell adds the
        // field and leaves the commas to its caller.
        std::string appended = "x,";
        Keel::CSVCell::AppendCell(appended, row.cell);
        EXPECT_EQ("x," + row.field, appended) << "appended into a line, the same field";
        // The cell stands twice in the middle so that a field running into its neighbour would
        // show. The empty last cell has to survive as a trailing comma: the plain row gives
        // "1,Zhang San,Zhang San," and splits into four cells again.
        const std::vector<std::string> cells = {"1", row.cell, row.cell, ""};
        const std::string line = Keel::CSVCell::JoinRow(cells);
        EXPECT_EQ("1," + row.field + "," + row.field + ",", line);
        EXPECT_EQ(cells, Keel::CSVCell::SplitRow(line));
        table.push_back(cells);
    }

    // Through a file: rows of cells, and the same records as whole lines.
    const std::string path = File("cells.csv");
    {
        // The inner scope destroys the writer, and so closes the file, before the readers open it.
        mini::csv::ofstream out(path);
        ASSERT_TRUE(Keel::CSVConvert::CSVExportRows(out, table));
    }
    mini::csv::ifstream in(path);
    std::vector<std::vector<std::string>> back;
    ASSERT_TRUE(Keel::CSVConvert::CSVImportRows(in, back));
    // The table holds one cell with LF and another with CR LF. Both must come back as they were,
    // so line ends inside quotes may not be converted the way CSVExport converts them in plain
    // lines.
    EXPECT_EQ(table, back);

    mini::csv::ifstream again(path);
    Lines lines;
    ASSERT_TRUE(CSVImport(again, lines));
    // The sizes must match before the loop below uses one index for both vectors.
    ASSERT_EQ(table.size(), lines.size()) << "a line break inside a field does not end the record";
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(table[i], Keel::CSVCell::SplitRow(lines[i])) << "record " << i;
}

// Cells marked as text get exactly one apostrophe of their own, inside the quotes where the
// cell needs them; an empty cell stays empty.
TEST_F(CSVConvertTest, TextCellsCarryOneApostrophe)
{
    struct Row {
        const char* name;
        std::string cell;
        std::string field;
    };
    // The apostrophe is added whether or not the cell starts with a sign, and the two rules do not
    // add up: -7 becomes '-7, not ''-7. This table checks the written form and does not read it
    // back.
    const Row rows[] = {
        {"digits", "1019", "'1019"},           {"empty", "", ""},
        {"own apostrophe", "'0019", "''0019"}, {"formula sign", "-7", "'-7"},
        {"comma", "12,34", "\"'12,34\""},      {"quote", "a\"b", "\"'a\"\"b\""},
        {"line feed", "1\n2", "\"'1\n2\""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.field, Keel::CSVCell::ExportTextCell(row.cell));
        std::string appended = "x,";
        Keel::CSVCell::AppendCell(appended, row.cell, true);
        EXPECT_EQ("x," + row.field, appended);
        // The list {1} holds zero-based columns to write as text. Column 2 carries the same cell
        // unmarked, so for 1019 the line is a,'1019,1019.
        const std::string line = Keel::CSVCell::JoinRow({"a", row.cell, row.cell}, ',', {1});
        EXPECT_EQ("a," + row.field + "," + Keel::CSVCell::ExportCell(row.cell), line);
    }
}

// Reading files made elsewhere: lenient where the quoting rules are broken, and an apostrophe
// that no export put there stays.
TEST_F(CSVConvertTest, ForeignRecordsSplitLeniently)
{
    struct Row {
        const char* name;
        std::string record;
        std::vector<std::string> cells;
    };
    // An empty record is one empty cell, not none. A quote has meaning just at the start of a
    // field; later ones, as in O"Neil, are data. Text after a closing quote is joined to the cell,
    // and a quote left open takes the rest of the record, commas included. An apostrophe is
    // removed where export would have put it, before a sign or another apostrophe, so 'abc keeps
    // its own.
    const Row rows[] = {
        {"empty record", "", {""}},
        {"empty cells", ",,", {"", "", ""}},
        {"quote inside an unquoted field", "O\"Neil,2", {"O\"Neil", "2"}},
        {"text after a closing quote", "\"ab\"cd,e", {"abcd", "e"}},
        {"quoted field left open", "1,\"ab,c", {"1", "ab,c"}},
        {"foreign apostrophe", "'abc,'5", {"'abc", "'5"}},
        {"quoted empty", "\"\",x", {"", "x"}},
        {"semicolons are data", "a;b", {"a;b"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.cells, Keel::CSVCell::SplitRow(row.record));
    }
    // The extra parentheses keep the macro from splitting the braced list at its commas. With ';'
    // as separator the roles swap: a comma is plain data, and a semicolon inside a cell now calls
    // for quotes.
    EXPECT_EQ((std::vector<std::string>{"a", "b,c"}), Keel::CSVCell::SplitRow("a;\"b,c\"", ';'));
    EXPECT_EQ("\"a;b\"", Keel::CSVCell::ExportCell("a;b", ';'));
}

} // namespace
