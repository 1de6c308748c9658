#pragma once

#include <QJsonArray>
#include <QString>

#include "Viewhub/IAbstractZebDeviceManager.h"

namespace Viewhub {
class CGroupManager;
}

// The host's device list, read from a site file (the embedded default or one the user names).
class CHostDeviceManager : public orvane::IAbstractZebDeviceManager {
public:
    // Reads the site file; on failure returns false and says why in error.
    bool Load(const QString& path, QString& error);
    int DeviceCount() const { return m_devices.size(); }
    QString SiteName() const { return m_siteName; }

    // Fills the host's resource groups from the site's "groups": each group's doors name a
    // device of the site and one of its door numbers, and carry the host's numeric DoorID.
    // False, with the reason in error, for a group or door the site does not hold.
    bool FillGroups(Viewhub::CGroupManager& groups, QString& error) const;
    int GroupCount() const { return m_groups.size(); }

private:
    QString m_siteName;
    QJsonArray m_devices;
    QJsonArray m_groups;
};
