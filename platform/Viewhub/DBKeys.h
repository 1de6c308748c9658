#pragma once

#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"
#include "Schemalift/DataEncryptionMgr.h"

#include <algorithm>
#include <string>

namespace Viewhub {

// The two keys of one database maintenance run: the module's database key and the secret of
// the copies in "maintain/". Read once at the start of the run and wiped when it ends; never
// logged. When the installation's key cannot be used, `usable` is false (with the reason) and
// the run must write nothing: an empty module key would mean plain files.
struct CDBKeys {
    std::string module;
    std::string maintain;
    bool usable = true;
    std::string reason;

    CDBKeys()
    {
        usable = Rowvault::CSQLite3Conn::GetStaticKey(module, reason);
        maintain = Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetMaintainDBSecret();
    }
    ~CDBKeys()
    {
        std::fill(module.begin(), module.end(), '\0');
        std::fill(maintain.begin(), maintain.end(), '\0');
    }
    CDBKeys(const CDBKeys&) = delete;
    CDBKeys& operator=(const CDBKeys&) = delete;
};

} // namespace Viewhub
