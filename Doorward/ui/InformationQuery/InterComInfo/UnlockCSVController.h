#pragma once

#include "logical/Database/UnlockLogSession.h"

#include "Keel/MiniCSV.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace Doorward {
namespace UnlockInfoUtil {

// The readable texts of an unlock record's kinds, shared by the tab and its export.
QString UnlockTypeText(int type);
QString DeviceTypeText(int type);

// Writes unlock records to a CSV file: a header line and one line per record, in the order
// given; cells follow the module's one CSV cell rule.
class CUnlockCSVController : public QObject {
    Q_OBJECT

public:
    explicit CUnlockCSVController(QObject* owner);
    ~CUnlockCSVController() override;

    bool Export(const QString& path, const std::vector<UnlockLogInfo>& records);
    QString GetError() const { return m_strError; }
    bool OpenFile(const QString& path);
    // Closes the file; false when a pending write or the close itself failed.
    bool CloseFile();

private:
    QObject* m_pOwner = nullptr;
    QString m_strError;
    std::unique_ptr<mini::csv::ofstream> m_pFile;
};

} // namespace UnlockInfoUtil
} // namespace Doorward
