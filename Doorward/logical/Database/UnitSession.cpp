#include "logical/Database/UnitSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include <string>

namespace Doorward {
namespace UnitSession {

namespace {

const char kResident[] = "Resident";
const char kNonResident[] = "NonResident";

} // namespace

int QueryScene()
{
    Rowvault::CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query("SELECT Value FROM Unit WHERE Key = 'Scene'", rs) || rs.IsEOF())
        return 0;
    const std::string value = rs.GetString(0);
    if (value == kResident)
        return 1;
    if (value == kNonResident)
        return 2;
    return 0;
}

bool ModifyScene(int scene)
{
    const std::string value = scene == 1 ? kResident : scene == 2 ? kNonResident : "";
    return CAccessControllerDBConn::Instance()->Execute("UPDATE Unit SET value = ? WHERE Key = 'Scene'", {value});
}

bool HasKey(const std::string& key, bool& has)
{
    Rowvault::CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query("SELECT Value FROM Unit WHERE Key = ?", {key}, rs))
        return false;
    has = !rs.IsEOF();
    return true;
}

bool InsertValue(const std::string& key, const std::string& value)
{
    return CAccessControllerDBConn::Instance()->Execute("INSERT INTO Unit VALUES(?, ?)", {key, value});
}

bool WriteValue(const std::string& key, const std::string& value)
{
    return CAccessControllerDBConn::Instance()->Execute("INSERT OR REPLACE INTO Unit VALUES(?, ?)", {key, value});
}

bool QueryValue(const std::string& key, std::string& value)
{
    Rowvault::CSQLite3Recordset rs;
    if (!CAccessControllerDBConn::Instance()->Query("SELECT Value FROM Unit WHERE Key = ?", {key}, rs))
        return false;
    value = rs.IsEOF() ? std::string() : rs.GetString(0);
    return true;
}

} // namespace UnitSession
} // namespace Doorward
