#pragma once

#include "Viewhub/DBImportImplHelper.h"
#include "Viewhub/IAbstractDBOperation.h"

#include <QString>
#include <string>
#include <vector>

namespace Doorward {

// The module's one database name, shared by its check and its host database operation.
extern const std::string kAccessControllerDBName;

// The database operation the module hands to the host: the host imports an access-control
// database file through it and learns which databases the module owns. Called on the host's
// thread.
class CAbstractDBOperation : public orvane::IAbstractDBOperation, public Viewhub::CDBImportImplHelper {
public:
    CAbstractDBOperation() = default;
    ~CAbstractDBOperation() override;

    // False unless the path ends with "Doorward" (case-sensitive); otherwise the host's import.
    bool ImportDB(const QString& path) override;
    // Exactly one name: "Doorward".
    void GetDBNames(std::vector<std::string>& names) override;

    // The message of the last import.
    QString GetImportMsg() const { return m_strImportMsg; }

private:
    QString m_strImportMsg;
};

} // namespace Doorward
