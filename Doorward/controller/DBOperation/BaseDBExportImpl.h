#pragma once

#include <QString>

namespace Doorward {

// The work of a database import or export, run on the operation's thread.
class CBaseDBExportImpl {
public:
    virtual ~CBaseDBExportImpl() = default;
    virtual void SetPath(const QString& path) = 0;
    virtual bool Run() = 0;
    virtual QString GetErrorMsg() = 0;
};

} // namespace Doorward
