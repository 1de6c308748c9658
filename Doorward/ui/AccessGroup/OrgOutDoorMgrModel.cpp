#include "ui/AccessGroup/OrgOutDoorMgrModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QIcon>

namespace Doorward {

namespace {

COrgnizationManager* Orgnizations()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

TesselGUIToolkit::CStandardItem* OrgItem(const std::string& name, const std::string& orgId)
{
    auto* it = new TesselGUIToolkit::CStandardItem(
        QIcon(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/Orgnazation.png")),
        TesselGUIToolkit::ConvertToUnicode(name));
    it->SetItemData({{kRoleNodeType, int(kNodeOrgnization)}, {kRoleOrgID, QString::fromStdString(orgId)}});
    it->setEditable(false);
    it->setCheckable(true);
    return it;
}

} // namespace

COrgOutDoorMgrModel::COrgOutDoorMgrModel(QObject* parent) : CStandardItemModel(parent)
{
    orvane::OrgnizationInfo root;
    if (!Orgnizations()->GetRootOrgnizationInfo(root))
        return;
    m_pRootItem = OrgItem(root.OrgName, root.OrgID);
    insertRow(0, m_pRootItem);
    AddChildren(m_pRootItem, root.OrgID);
}

void COrgOutDoorMgrModel::AddChildren(QStandardItem* item, const std::string& orgId)
{
    std::vector<CRefPtr<COrgnization>> children;
    Orgnizations()->GetChildOrgnizations(orgId, children);
    for (const CRefPtr<COrgnization>& child : children) {
        QStandardItem* it = OrgItem(child->GetOrgName(), child->GetOrgID());
        item->appendRow(it);
        AddChildren(it, child->GetOrgID());
    }
}

void COrgOutDoorMgrModel::RefreshOutdoorDevices(const QString& path)
{
    if (!m_pRootItem || path == m_strLastPath)
        return;
    ClearDevices(m_pRootItem);
    QStandardItem* current = m_pRootItem;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (!current)
            break;
        if (part == QLatin1String("*")) {
            for (int r = 0; r < current->rowCount(); ++r) {
                QStandardItem* child = current->child(r);
                if (child->data(kRoleNodeType).toInt() == kNodeOrgnization)
                    AddSubtreeDevices(child);
            }
            continue;
        }
        current = FindItemByOrgID(current, part);
        if (current)
            AddOrgDevices(current);
    }
    m_strLastPath = path;
}

QStandardItem* COrgOutDoorMgrModel::FindItemByOrgID(QStandardItem* item, const QString& orgId) const
{
    if (!item || orgId.isEmpty())
        return nullptr;
    if (item->data(kRoleOrgID).toString() == orgId && item->data(kRoleNodeType).toInt() == kNodeOrgnization)
        return item;
    for (int r = 0; r < item->rowCount(); ++r) {
        if (QStandardItem* found = FindItemByOrgID(item->child(r), orgId))
            return found;
    }
    return nullptr;
}

void COrgOutDoorMgrModel::ClearDevices(QStandardItem* item)
{
    for (int r = 0; r < item->rowCount(); ++r) {
        if (item->child(r)->data(kRoleNodeType).toInt() == kNodeOrgnization)
            ClearDevices(item->child(r));
    }
    int last = -1;
    for (int r = 0; r < item->rowCount(); ++r) {
        if (item->child(r)->data(kRoleNodeType).toInt() == kNodeDevice)
            last = r;
    }
    if (last >= 0)
        item->removeRows(0, last + 1);
}

void COrgOutDoorMgrModel::AddSubtreeDevices(QStandardItem* item)
{
    for (int r = 0; r < item->rowCount(); ++r) {
        if (item->child(r)->data(kRoleNodeType).toInt() == kNodeOrgnization)
            AddSubtreeDevices(item->child(r));
    }
    AddOrgDevices(item);
}

void COrgOutDoorMgrModel::AddOrgDevices(QStandardItem* item)
{
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    CRefPtr<COrgnization> org = Orgnizations()->FindOrgnization(item->data(kRoleOrgID).toString().toStdString(), "");
    if (!org || !devices)
        return;
    std::vector<std::string> guids;
    org->GetBindOutDoorDevGuids(guids);
    int row = 0;
    for (const std::string& guid : guids) {
        DeviceInfo info;
        if (!devices->GetDeviceInfo(info, guid))
            continue;
        auto* it = new TesselGUIToolkit::CStandardItem(
            QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Device.png")),
            TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
        it->SetItemData({{kRoleNodeType, int(kNodeDevice)}, {kRoleDeviceGuid, QString::fromStdString(guid)}});
        it->setEditable(false);
        it->setCheckable(true);
        item->insertRow(row++, it);
    }
}

void COrgOutDoorMgrModel::GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const
{
    ForEachCheckedItem(invisibleRootItem(), kNodeDevice, [&](QStandardItem* it) {
        CheckedDoorEntry e;
        e.strName = it->text();
        QString ids;
        e.strGroup = GetItemPath(it, ids);
        e.object.ObjectType = 2;
        e.object.DoorID = 0;
        DBSessionUtil::CopyFixedText(e.object.DeviceID, it->data(kRoleDeviceGuid).toString().toStdString());
        entries.push_back(e);
    });
}

void COrgOutDoorMgrModel::GetDeviceIDs(std::vector<std::string>& deviceIds) const
{
    if (m_pRootItem)
        CollectDeviceIDs(m_pRootItem, deviceIds);
}

void COrgOutDoorMgrModel::CollectDeviceIDs(QStandardItem* item, std::vector<std::string>& deviceIds) const
{
    for (int r = 0; r < item->rowCount(); ++r) {
        QStandardItem* it = item->child(r);
        const int type = it->data(kRoleNodeType).toInt();
        if (type == kNodeOrgnization) {
            CollectDeviceIDs(it, deviceIds);
        } else if (type == kNodeDevice) {
            const std::string guid = it->data(kRoleDeviceGuid).toString().toStdString();
            if (!guid.empty())
                deviceIds.push_back(guid);
        }
    }
}

} // namespace Doorward
