#pragma once

#include "logical/Database/DialLogSession.h"

#include <QObject>
#include <QString>

#include <vector>

namespace Doorward {
namespace DialInfoUtil {

// The texts of a call record, shared by the tab and its export.
QString DialTypeText(int type);
QString DurationText(const DialLogInfo& call);
// The host's name of the device, empty when unknown.
QString DeviceNameOf(const DialLogInfo& call);
// The person's full path name, empty when the person is not kept.
QString PersonPathOf(const DialLogInfo& call);

// Writes call records to a CSV file: a header line and one line per record, in the order given.
class CDialCSVController : public QObject {
    Q_OBJECT

public:
    explicit CDialCSVController(QObject* owner);
    ~CDialCSVController() override;

    bool Export(const QString& path, const std::vector<DialLogInfo>& records);
    QString GetError() const { return m_strError; }

private:
    QObject* m_pOwner = nullptr;
    QString m_strError;
};

} // namespace DialInfoUtil
} // namespace Doorward
