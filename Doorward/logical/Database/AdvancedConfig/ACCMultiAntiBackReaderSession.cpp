/*
 * Loads the readers of one cross-device anti-passback configuration, picked by IDAntiBack, from
 * ACCMultiAntiBackReader into the caller's vector.
 */
#include "logical/Database/AdvancedConfig/ACCMultiAntiBackReaderSession.h"

#include "logical/Database/AccessControllerDBConn.h"

namespace Doorward {
namespace ACCMultiAntiBackReaderSession {

void QueryMultiAntiBackReaderByIDAntiBack(const std::string& idAntiBack, std::vector<MultiAntiBackReaderInfo>& readers,
                                          bool& ok)
{
    Rowvault::CSQLite3Recordset rs;
    ok = CAccessControllerDBConn::Instance()->Query("SELECT * FROM ACCMultiAntiBackReader WHERE IDAntiBack = ?",
                                                    {idAntiBack}, rs);
    // A failed query leaves readers as it was; an id without rows does too, but with ok true.
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        MultiAntiBackReaderInfo reader;
        // Columns are fetched by name, so their order in the table does not matter, but renaming
        // one breaks its read.
        reader.IDAntiBack = rs.GetString("IDAntiBack");
        reader.DeviceGUID = rs.GetString("DeviceGUID");
        reader.ReaderGUID = rs.GetString("ReaderGUID");
        reader.NextReaderList = rs.GetString("NextReaderList");
        reader.EnableAntiBack = rs.GetInt("EnableAntiBack");
        readers.push_back(std::move(reader));
    }
}

} // namespace ACCMultiAntiBackReaderSession
} // namespace Doorward
