#pragma once

#include "controller/DBOperation/BaseDBExportImpl.h"

namespace Doorward {

// Takes in database files for the next start-up: one file, or every file of a zip archive,
// each of which must be one of the module's databases; they are copied into "maintain/",
// where the start-up maintenance restores them.
class CDBImportImpl : public CBaseDBExportImpl {
public:
    void SetPath(const QString& path) override;
    bool Run() override;
    QString GetErrorMsg() override;

private:
    QString m_strPath;
    QString m_strErrorMsg;
};

} // namespace Doorward
