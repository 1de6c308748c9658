#include "logical/Database/FingerprintSession.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"

#include <cstring>

namespace Doorward {
namespace FingerprintSession {

namespace {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

bool ReadFingers(const std::string& sql, const std::vector<CSQLite3Value>& values,
                 std::vector<FingerprintRecord>& records)
{
    CSQLite3Recordset rs;
    if (!Conn().Query(sql, values, rs))
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        FingerprintRecord record;
        DBSessionUtil::CopyFixedText(record.FingerHolderID, rs.GetString(0));
        record.FingerNumber = rs.GetInt(1);
        record.FingerContent = rs.GetString(2);
        record.FingerQuality = rs.GetInt(3);
        record.FingerType = rs.GetInt(4);
        records.push_back(std::move(record));
    }
    return true;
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

bool AddFingerprint(const FingerprintRecord& record)
{
    return Conn().Execute(
        "INSERT INTO Fingerprint(FingerHolderID, FingerNumber, FingerContent, FingerQuality, FingerType) "
        "VALUES(?, ?, ?, ?, ?)",
        {std::string(record.FingerHolderID, strnlen(record.FingerHolderID, sizeof(record.FingerHolderID))),
         record.FingerNumber, record.FingerContent, record.FingerQuality, record.FingerType});
}

bool ModifyFingerprintByFingerHolderIDAndFingerNumber(const std::string& holderId, int fingerNumber,
                                                      const std::string& content, int quality, int type)
{
    return Conn().Execute("UPDATE Fingerprint SET FingerContent = ? , FingerQuality = ?,FingerType = ? WHERE "
                          "FingerHolderID = ? AND FingerNumber = ?;",
                          {content, quality, type, holderId, fingerNumber});
}

bool QueryFingerprintByFingerHolderID(std::vector<FingerprintRecord>& records, const std::string& holderId)
{
    return ReadFingers("SELECT * FROM Fingerprint WHERE FingerHolderID = ?", {holderId}, records);
}

bool QueryFingerprintByFingerType(std::vector<FingerprintRecord>& records, int type)
{
    return ReadFingers("SELECT * FROM Fingerprint WHERE FingerType = ?", {type}, records);
}

bool QueryFingerprintByFingerHolderIDAndFingerNumber(std::string& content, const std::string& holderId,
                                                     int fingerNumber)
{
    CSQLite3Recordset rs;
    if (!Conn().Query("SELECT * FROM Fingerprint WHERE FingerHolderID = ? AND FingerNumber = ?",
                      {holderId, fingerNumber}, rs))
        return false;
    content = rs.IsEOF() ? std::string() : rs.GetString(2);
    return true;
}

bool DeleteFingerprintByFingerHolderIDAndFingerNumber(const std::string& holderId, int fingerNumber)
{
    return Conn().Execute("DELETE FROM Fingerprint WHERE FingerHolderID = ? AND FingerNumber = ?",
                          {holderId, fingerNumber});
}

bool DeleteFingerprintByFingerHolderID(const std::string& holderId)
{
    return Conn().Execute("DELETE FROM Fingerprint WHERE FingerHolderID = ?", {holderId});
}

} // namespace FingerprintSession
} // namespace Doorward
