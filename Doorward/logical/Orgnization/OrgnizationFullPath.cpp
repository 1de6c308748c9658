/*
 * Wraps the manager's path lookup, turning its empty answer for an unknown organisation into false
 * and leaving the caller's text alone.
 */
#include "logical/Orgnization/OrgnizationFullPath.h"

#include "logical/Orgnization/OrgnizationManager.h"

#include "Keel/Singleton.h"

namespace Doorward {

bool GetOrgnizationFullPath(std::string& out, const std::string& orgId)
{
    const std::string path = Keel::CSingleton<COrgnizationManager>::Instance()->GetOrgnizationPath(orgId);
    if (path.empty())
        return false;
    out = path;
    return true;
}

} // namespace Doorward
