#pragma once

#include "TempHome.h"

#include "Rowvault/SQLite3Conn.h"

#include <string>
#include <vector>

namespace DoorwardTest {

// Creates every table of a fresh "Doorward" file in the data folder from the one schema
// source, with its Unit rows, as the start-up check leaves it.
void CreateAccessControlDB(const std::string& path);

// A data folder with a fresh access-control database and a fresh module connection; the
// connection singleton and every test hook are reset around each test.
class CAccessDBTest : public CTempHomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string DBPath() const;
    // A second connection to the same file, beside the module's, to look at what was really
    // stored (opened with the module's key).
    Rowvault::CSQLite3Conn& Raw();
    // Rows of a table, optionally restricted by a WHERE text with bound values.
    int CountRows(const std::string& table, const std::string& where = std::string(),
                  const std::vector<Rowvault::CSQLite3Value>& values = {});
    // Makes the engine refuse every statement of kind op ("INSERT", "UPDATE", "DELETE") on the
    // table whose row meets condition (written over NEW. or OLD.), as a real failure in the
    // middle of a batch.
    void RefuseRowsWhere(const std::string& table, const std::string& op, const std::string& condition);

private:
    Rowvault::CSQLite3Conn m_raw;
};

} // namespace DoorwardTest
