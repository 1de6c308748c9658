#pragma once

#include "controller/DBOperation/BaseDBExportImpl.h"

namespace Doorward {

// Writes the module's databases ("Doorward", the weekly event files, the face-template files)
// into one zip archive at the target path.
class CDBExportImpl : public CBaseDBExportImpl {
public:
    void SetPath(const QString& path) override;
    bool Run() override;
    QString GetErrorMsg() override;

private:
    QString m_strPath;
    QString m_strErrorMsg;
};

} // namespace Doorward
