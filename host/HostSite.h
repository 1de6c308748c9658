#pragma once

#include <QJsonArray>
#include <QString>

#include "Viewhub/IAbstractZebDeviceManager.h"

// The host's device list, read from a site file (the embedded default or one the user names).
class CHostDeviceManager : public orvane::IAbstractZebDeviceManager {
public:
    // Reads the site file; on failure returns false and says why in error.
    bool Load(const QString& path, QString& error);
    int DeviceCount() const { return m_devices.size(); }
    QString SiteName() const { return m_siteName; }

private:
    QString m_siteName;
    QJsonArray m_devices;
};
