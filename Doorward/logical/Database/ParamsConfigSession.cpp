#include "logical/Database/ParamsConfigSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ParamsConfigSession {

using Rowvault::CSQLite3Recordset;

bool AddParamsConfig(const ParamsConfigInfo& row)
{
    return CAccessControllerDBConn::Instance()->Execute("INSERT INTO ParamsConfig VALUES(?, ?, ?)",
                                                        {row.ParamsType, row.ParamsContent, row.DeviceGUID});
}

bool QueryParamsConfig(std::vector<ParamsConfigInfo>& rows, const std::string& deviceGuid)
{
    CSQLite3Recordset rs;
    const bool ok = deviceGuid.empty() ? CAccessControllerDBConn::Instance()->Query("SELECT * FROM ParamsConfig", rs)
                                       : CAccessControllerDBConn::Instance()->Query(
                                             "SELECT * FROM ParamsConfig WHERE DeviceGUID = ?", {deviceGuid}, rs);
    if (!ok)
        return false;
    for (; !rs.IsEOF(); rs.Next()) {
        ParamsConfigInfo info;
        info.ParamsType = rs.GetInt(0);
        info.ParamsContent = rs.GetString(1);
        info.DeviceGUID = rs.GetString(2);
        rows.push_back(std::move(info));
    }
    return true;
}

bool ModifyParamsContent(const ParamsConfigInfo& row)
{
    return CAccessControllerDBConn::Instance()->Execute(
        "UPDATE ParamsConfig SET ParamsContent = ? WHERE ParamsType = ? AND DeviceGUID = ?",
        {row.ParamsContent, row.ParamsType, row.DeviceGUID});
}

bool BeginTransaction()
{
    return CAccessControllerDBConn::Instance()->Begin();
}

bool CommitTransaction()
{
    return CAccessControllerDBConn::Instance()->Commit();
}

} // namespace ParamsConfigSession
} // namespace Doorward
