/*
 * Reads a JSON site file and turns its groups into the host's resource groups. Load checks the
 * file before it stores anything, so a failed call leaves the earlier site in place. FillGroups
 * works on the lists Load kept and looks each door up among the devices; before a successful Load
 * there are none, and it returns true having added nothing.
 */
#include "HostSite.h"

#include "Viewhub/GroupManager.h"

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
    // A document whose top level is a list gives an empty object here and so ends at the missing
    // "devices".
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("devices")).isArray()) {
        error = QStringLiteral("site file %1 has no \"devices\" list").arg(path);
        return false;
    }
    const QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
    for (int i = 0; i < devices.size(); ++i) {
        const QJsonObject dev = devices.at(i).toObject();
        // An entry that is no object, or whose guid is not a string, yields an empty text and is
        // refused as well.
        if (dev.value(QStringLiteral("guid")).toString().isEmpty()) {
            error = QStringLiteral("site file %1: device %2 has no \"guid\"").arg(path).arg(i + 1);
            return false;
        }
    }
    // "groups" may be absent, which leaves the site without groups, but a null there counts as a
    // wrong type.
    const QJsonValue groups = root.value(QStringLiteral("groups"));
    if (!groups.isUndefined() && !groups.isArray()) {
        error = QStringLiteral("site file %1: \"groups\" is not a list").arg(path);
        return false;
    }
    m_siteName = root.value(QStringLiteral("name")).toString();
    m_devices = devices;
    m_groups = groups.toArray();
    return true;
}

bool CHostDeviceManager::FillGroups(Viewhub::CGroupManager& groups, QString& error) const
{
    for (int i = 0; i < m_groups.size(); ++i) {
        const QJsonObject group = m_groups.at(i).toObject();
        const int groupId = group.value(QStringLiteral("id")).toInt(-1);
        const QString groupName = group.value(QStringLiteral("name")).toString();
        // The sign is tested first, so a missing id, read as -1, never reaches AddGroup. Groups
        // added before a failure are not taken back here.
        if (groupId < 0 || !groups.AddGroup(groupId, groupName.toStdString())) {
            error = QStringLiteral("site group %1 has no id of its own").arg(i + 1);
            return false;
        }
        const QJsonArray doors = group.value(QStringLiteral("doors")).toArray();
        for (int d = 0; d < doors.size(); ++d) {
            const QJsonObject entry = doors.at(d).toObject();
            const QString deviceGuid = entry.value(QStringLiteral("device")).toString();
            const int doorNo = entry.value(QStringLiteral("door")).toInt(-1);
            // A null name means not found, so a door needs a name text to count as on the site.
            // The search runs to the end: were a GUID or a door index listed twice, the last match
            // would name the door.
            QString doorName;
            for (const QJsonValue& value : m_devices) {
                const QJsonObject dev = value.toObject();
                if (dev.value(QStringLiteral("guid")).toString() != deviceGuid)
                    continue;
                for (const QJsonValue& door : dev.value(QStringLiteral("doors")).toArray()) {
                    if (door.toObject().value(QStringLiteral("index")).toInt(-1) == doorNo)
                        doorName = door.toObject().value(QStringLiteral("name")).toString();
                }
            }
            if (doorName.isNull()) {
                error = QStringLiteral("site group %1: door %2 of device %3 is not on the site")
                            .arg(groupId)
                            .arg(doorNo)
                            .arg(deviceGuid);
                return false;
            }
            GroupResourceInfo resource;
            resource.iIndex = d;
            resource.strName = doorName.toStdString();
            // For an entry with device A, door 2 and id 17, iDoorNo is 2, iDoorID is 17, and the
            // name is that of A's door with index 2.
            resource.iDoorID = entry.value(QStringLiteral("id")).toInt(-1);
            resource.iDoorNo = doorNo;
            resource.strDeviceGUID = deviceGuid.toStdString();
            resource.strOwnerGUID = resource.strDeviceGUID;
            if (!groups.AddDoorResource(groupId, resource)) {
                error = QStringLiteral("site group %1: door resource %2 has no id of its own in the group")
                            .arg(groupId)
                            .arg(resource.iDoorID);
                return false;
            }
        }
    }
    return true;
}
