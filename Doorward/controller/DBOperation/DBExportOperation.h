#pragma once

#include "controller/DBOperation/DBBaseOperation.h"

#include <QString>

namespace Doorward {

class CBaseDBExportImpl;

// Exports the module's databases (see CDBExportImpl) on a thread of its own.
class CDBExportOperation : public CDBBaseOperation {
    Q_OBJECT

public:
    explicit CDBExportOperation(bool withDialog);
    ~CDBExportOperation() override;

    void SetPath(const QString& path);
    QString GetErrorMsg();

protected:
    int Operate() override;

private:
    CBaseDBExportImpl* m_pImpl;
};

} // namespace Doorward
