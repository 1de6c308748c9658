#pragma once

#include "logical/Database/AccessGroupObjectSession.h"

#include <QString>

#include <functional>

class QStandardItem;

namespace Doorward {

// Node types and item values the access-group dialog's trees and lists carry.
enum AccessGroupNodeType {
    kNodeDoorGroup = 1,
    kNodeDevice = 74,
    kNodeDoor = 82,
    kNodePersonel = 87,
    kNodeOrgnization = 88
};
enum AccessGroupItemRole {
    kRoleNodeType = 657,
    kRoleDeviceGuid = 715,
    kRoleDoorDeviceGuid = 847,
    kRoleDoorID = 848,
    kRoleOrgID = 956,
    kRoleOrgKey = 960,
    kRolePersonelID = 976,
};

// One checked door or device of the door side.
struct CheckedDoorEntry {
    QString strName;
    QString strGroup; // the door group's name for a door, empty for a device
    AccessGroupObjectInfo object;
};

// One chosen resource as the dialog hands it to its opener.
struct GroupDoorRecord {
    int ResourceType = 0;     // 1 a door, 2 a whole device
    int ResourceID = -1;      // the host's id of the door resource; -1 for a whole device
    char DeviceGUID[65] = {}; // NUL-terminated
};

// One checked person of the person tree.
struct CheckedPersonelEntry {
    QString strName;
    QString strPersonelID;
    QString strPersonelOrgID;
    QString strOrgPath;
    QString strOrgIDPath;
};

// The texts of the item's ancestors, top first, joined by "/", and their OrgIDs the same way;
// empty for a null or an organisation item.
QString GetItemPath(QStandardItem* item, QString& idPath);

// Visits, in tree order, every checked item of the node type below parent, walking into
// organisation items whether they are checked or not.
void ForEachCheckedItem(QStandardItem* parent, int nodeType, const std::function<void(QStandardItem*)>& visit);

} // namespace Doorward
