#include "Schemalift/DataEncryptionMgr.h"

#include "Schemalift/Hooks.h"

#include "Keel/Secrets.h"

namespace Schemalift {

std::string CDataEncryptionMgr::GetMaintainDBSecret()
{
    std::string secret;
    if (detail::MaintainSecretOverride(secret))
        return secret;
    return Keel::Secrets::GetMaintainSecret();
}

Keel::Encrypt::AESParams CDataEncryptionMgr::GetDefaultAESParams()
{
    return Keel::Encrypt::GetDefaultAESParams();
}

} // namespace Schemalift
