#include "controller/DBOperation/AbstractDBOperation.h"

#include "Viewhub/DBSchema.h"

namespace Doorward {

const std::string kAccessControllerDBName = Viewhub::DBSchema::kAccessControlDBName;

CAbstractDBOperation::~CAbstractDBOperation() = default;

bool CAbstractDBOperation::ImportDB(const QString& path)
{
    const QString name = QString::fromStdString(kAccessControllerDBName);
    if (!path.endsWith(name, Qt::CaseSensitive))
        return false;
    return ImportSingleDB2x(m_strImportMsg, path, name);
}

void CAbstractDBOperation::GetDBNames(std::vector<std::string>& names)
{
    names.clear();
    names.push_back(kAccessControllerDBName);
}

} // namespace Doorward
