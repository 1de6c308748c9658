#pragma once

#include "controller/DBOperation/DBBaseOperation.h"

#include <QString>

namespace Doorward {

class CBaseDBExportImpl;

// Imports database files (see CDBImportImpl) on a thread of its own.
class CDBImportOperation : public CDBBaseOperation {
    Q_OBJECT

public:
    explicit CDBImportOperation(bool withDialog);
    ~CDBImportOperation() override;

    void SetPath(const QString& path);
    QString GetErrorMsg();

protected:
    int Operate() override;

private:
    CBaseDBExportImpl* m_pImpl;
};

} // namespace Doorward
