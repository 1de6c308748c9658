#include "logical/Database/PersonelPrivateDataSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include <cstring>

namespace Doorward {
namespace PersonelPrivateDataSession {

namespace {

using Rowvault::CSQLite3Recordset;

const char kSelectOneSql[] = "SELECT * FROM PersonelPrivateData WHERE HolderID = ? AND PrivateIndex = ?";

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

void ReadRow(const CSQLite3Recordset& rs, PersonelPrivateDataRecord& record)
{
    DBSessionUtil::CopyFixedText(record.HolderID, rs.GetString(0));
    record.PrivateIndex = rs.GetInt(1);
    record.PrivateContent = rs.GetString(2);
}

} // namespace

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

bool AddPrivateData(const PersonelPrivateDataRecord& record)
{
    return Conn().Execute("INSERT INTO PersonelPrivateData(HolderID, PrivateIndex, PrivateContent) VALUES(?, ?, ?)",
                          {std::string(record.HolderID, strnlen(record.HolderID, sizeof(record.HolderID))),
                           record.PrivateIndex, record.PrivateContent});
}

bool QueryPrivateDataByHolderID(std::vector<PersonelPrivateDataRecord>& records, const std::string& holderId)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM PersonelPrivateData WHERE HolderID = ?", {holderId}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        PersonelPrivateDataRecord record;
        ReadRow(rs, record);
        records.push_back(std::move(record));
    }
    return true;
}

bool QueryPrivateDataByHolderIDAndPrivateIndex(PersonelPrivateDataRecord& record, int privateIndex,
                                               const std::string& holderId)
{
    CSQLite3Recordset rs;
    if (!Conn().Query(kSelectOneSql, {holderId, privateIndex}, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next())
        ReadRow(rs, record);
    return true;
}

bool QueryPrivateContentByHolderIDAndPrivateIndex(std::string& content, int privateIndex, const std::string& holderId)
{
    CSQLite3Recordset rs;
    if (!Conn().Query(kSelectOneSql, {holderId, privateIndex}, rs))
        return false;
    content = rs.IsEOF() ? std::string() : rs.GetString(2);
    return true;
}

bool ModifyPrivateContent(const std::string& holderId, const std::string& content)
{
    return Conn().Execute("UPDATE PersonelPrivateData SET PrivateContent = ? WHERE HolderID = ?", {content, holderId});
}

bool DeletePrivateDataByHolderID(const std::string& holderId)
{
    return Conn().Execute("DELETE FROM PersonelPrivateData WHERE HolderID = ?", {holderId});
}

bool DeleteAllPrivateData()
{
    return Conn().Execute("DELETE FROM PersonelPrivateData", {});
}

} // namespace PersonelPrivateDataSession
} // namespace Doorward
