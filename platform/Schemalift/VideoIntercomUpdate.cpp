#include "Schemalift/VideoIntercomUpdate.h"

#include "Schemalift/Hooks.h"

#include "Rowvault/CopyCommonTables.h"

namespace Schemalift {

bool CVideoIntercomUpdate::ImportVideoIntercomDB(const std::string& source, const std::string& target)
{
    bool result = false;
    const bool scripted = detail::TakeScriptedVideoIntercomUpdate(result);
    if (!scripted) {
        Rowvault::CopyOptions options;
        options.onlyTables = {"DialLog", "NoticeLog", "UnlockLog"};
        // The two files are different databases: their versions do not compare, and the
        // target's own log rows are kept, the source's added beside them.
        options.refuseNewerSource = false;
        options.clearTarget = false;
        // A merge retried after an interrupted start finds some rows already there.
        options.skipConflictingRows = true;
        Rowvault::CopyReport report;
        result = Rowvault::CopyCommonTables(source, target, options, report);
    }
    detail::RecordVideoIntercomUpdate(Testing::VideoIntercomCall{m_community, source, target, result, scripted});
    return result;
}

} // namespace Schemalift
