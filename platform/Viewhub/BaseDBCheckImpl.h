#pragma once

#include <QString>

namespace Viewhub {

// The check of one database that a module plugs into the host's CDBCheckOperation. Slot
// order is binding.
class CBaseDBCheckImpl {
public:
    virtual ~CBaseDBCheckImpl();
    // Whether the module's database file is there (beside the executable or in "maintain/").
    virtual bool CheckDBExisted() = 0;
    // The message of the last failed check.
    virtual QString GetErrorMsg() = 0;
};

} // namespace Viewhub
