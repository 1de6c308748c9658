#include "ui/AccessGroup/DoorGroupMgrModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/IGroupManager.h"

#include <QIcon>

namespace Doorward {

QString GetItemPath(QStandardItem* item, QString& idPath)
{
    idPath.clear();
    if (!item || item->data(kRoleNodeType).toInt() == kNodeOrgnization)
        return QString();
    QStringList names, ids;
    for (QStandardItem* p = item->parent(); p; p = p->parent()) {
        names.prepend(p->text());
        ids.prepend(p->data(kRoleOrgID).toString());
    }
    idPath = ids.join(QLatin1Char('/'));
    return names.join(QLatin1Char('/'));
}

void ForEachCheckedItem(QStandardItem* parent, int nodeType, const std::function<void(QStandardItem*)>& visit)
{
    for (int r = 0; r < parent->rowCount(); ++r) {
        QStandardItem* it = parent->child(r);
        const int type = it->data(kRoleNodeType).toInt();
        if (type == kNodeOrgnization)
            ForEachCheckedItem(it, nodeType, visit);
        else if (type == nodeType && it->checkState() == Qt::Checked)
            visit(it);
    }
}

CDoorGroupMgrModel::CDoorGroupMgrModel(QObject* parent) : CStandardItemModel(parent)
{
    auto* groups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    if (!groups)
        return;
    std::vector<orvane::IResourceGroup*> handles;
    groups->GetAllGroups(handles);
    for (orvane::IResourceGroup* g : handles) {
        std::vector<GroupResourceInfo> doors;
        groups->GetGroupResources(g->GetGroupID(), doors);
        if (!doors.empty()) {
            auto* groupItem = new TesselGUIToolkit::CStandardItem(
                QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Group.png")),
                TesselGUIToolkit::ConvertToUnicode(g->GetGroupName()));
            groupItem->SetItemData({{kRoleNodeType, int(kNodeDoorGroup)}});
            groupItem->setEditable(false);
            groupItem->setCheckable(true);
            for (GroupResourceInfo& door : doors) {
                auto* doorItem = new TesselGUIToolkit::CStandardItem(
                    QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/door_closed_sml.png")),
                    TesselGUIToolkit::ConvertToUnicode(door.strName));
                doorItem->SetItemData({{kRoleNodeType, int(kNodeDoor)},
                                       {kRoleDoorID, door.iDoorID},
                                       {kRoleDoorDeviceGuid, QString::fromStdString(door.strDeviceGUID)}});
                doorItem->setEditable(false);
                doorItem->setCheckable(true);
                groupItem->appendRow(doorItem);
                groups->ReleaseResource(door);
            }
            appendRow(groupItem);
        }
        groups->ReleaseGroup(g);
    }
}

void CDoorGroupMgrModel::GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const
{
    for (int r = 0; r < rowCount(); ++r) {
        QStandardItem* group = item(r);
        if (!group || group->data(kRoleNodeType).toInt() != kNodeDoorGroup)
            continue;
        for (int c = 0; c < group->rowCount(); ++c) {
            QStandardItem* door = group->child(c);
            if (!door || door->checkState() != Qt::Checked)
                continue;
            CheckedDoorEntry e;
            e.strName = door->text();
            e.strGroup = group->text();
            e.object.ObjectType = 1;
            e.object.DoorID = door->data(kRoleDoorID).toInt();
            DBSessionUtil::CopyFixedText(e.object.DeviceID, door->data(kRoleDoorDeviceGuid).toString().toStdString());
            entries.push_back(e);
        }
    }
}

} // namespace Doorward
