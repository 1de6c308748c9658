#pragma once

#include "logical/Database/UnlockLogSession.h"

#include <QObject>
#include <QString>

#include <vector>

namespace Doorward {
namespace UnlockInfoUtil {

// The readable text of an unlock record's kind, shared by the tab and its export.
QString UnlockTypeText(int type);

// Writes unlock records to a CSV file: a header line and one line per record, in the order
// given; cells follow the module's one CSV cell rule.
class CUnlockCSVController : public QObject {
    Q_OBJECT

public:
    explicit CUnlockCSVController(QObject* owner);
    ~CUnlockCSVController() override;

    bool Export(const QString& path, const std::vector<UnlockLogInfo>& records);
    QString GetError() const { return m_strError; }

private:
    QObject* m_pOwner = nullptr;
    QString m_strError;
};

} // namespace UnlockInfoUtil
} // namespace Doorward
