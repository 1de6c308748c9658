#include "Viewhub/DBParser.h"

#include "Rowvault/SQLite3Conn.h"

#include <gtest/gtest.h>

namespace {

// Opens the shared reader to the test.
class CUnitReader : public Viewhub::CDBParser {
public:
    using Viewhub::CDBParser::ReadUnitValue;
};

// The Unit key is a value of the statement, never part of its text: a key with quotes reads
// its own row, and a key that would change the statement matches nothing.
TEST(DBParserUnitTest, UnitKeyIsBound)
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(":memory:", false, "");
    conn.Execute("CREATE TABLE Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, Value LONGVARCHAR)");
    conn.Execute("INSERT INTO Unit VALUES ('name', 'Doorward'), ('version', '2.7.1.0'), ('it''s', 'quoted')");

    struct Row {
        const char* key;
        const char* value;
    };
    const Row rows[] = {
        {"version", "2.7.1.0"},
        {"name", "Doorward"},
        {"it's", "quoted"},
        {"x' OR '1'='1", ""},
        {"version'; DROP TABLE Unit; --", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.value, CUnitReader::ReadUnitValue(conn, row.key, "Viewhub"));
    }
    EXPECT_EQ("2.7.1.0", CUnitReader::ReadUnitValue(conn, "version", "Viewhub")) << "the table is still there";
}

} // namespace
