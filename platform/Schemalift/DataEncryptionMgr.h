#pragma once

#include "Keel/Encrypt.h"

#include <string>

namespace Schemalift {

// Secrets of the database maintenance, reached as Keel::CSingleton<CDataEncryptionMgr>.
// Both are settings of the installation, never constants; never log them.
class CDataEncryptionMgr {
public:
    CDataEncryptionMgr() = default;

    // Secret of the database copies in "maintain/"; empty means plain copies.
    std::string GetMaintainDBSecret();
    // The field-coding parameters of the installation, equal to the foundation library's own,
    // so that texts coded under either read back under the other.
    Keel::Encrypt::AESParams GetDefaultAESParams();
};

} // namespace Schemalift
