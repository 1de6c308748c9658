#include "HostSite.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

bool CHostDeviceManager::Load(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open site file %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull()) {
        error = QStringLiteral("site file %1 is not valid JSON: %2 at offset %3")
                    .arg(path, parseError.errorString())
                    .arg(parseError.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("devices")).isArray()) {
        error = QStringLiteral("site file %1 has no \"devices\" list").arg(path);
        return false;
    }
    const QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
    for (int i = 0; i < devices.size(); ++i) {
        const QJsonObject dev = devices.at(i).toObject();
        if (dev.value(QStringLiteral("guid")).toString().isEmpty()) {
            error = QStringLiteral("site file %1: device %2 has no \"guid\"").arg(path).arg(i + 1);
            return false;
        }
    }
    m_siteName = root.value(QStringLiteral("name")).toString();
    m_devices = devices;
    return true;
}
