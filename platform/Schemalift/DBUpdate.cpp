#include "Schemalift/DBUpdate.h"

#include "Schemalift/Hooks.h"

#include "Rowvault/CopyCommonTables.h"

namespace Schemalift {

bool CDBUpdate::ImportData(const std::string& first, const std::string& second)
{
    bool result = false;
    std::string error;
    const bool scripted = detail::TakeScriptedDBUpdate(result, error);
    if (!scripted) {
        Rowvault::CopyReport report;
        result = Rowvault::CopyCommonTables(first, second, Rowvault::CopyOptions(), report);
        error = report.errorMessage;
    }
    if (!result)
        m_lastError = error;
    detail::RecordDBUpdate(Testing::DBUpdateCall{first, second, result, result ? std::string() : error, scripted});
    return result;
}

} // namespace Schemalift
