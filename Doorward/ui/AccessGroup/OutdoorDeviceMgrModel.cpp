#include "ui/AccessGroup/OutdoorDeviceMgrModel.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/DBSessionUtil.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QIcon>

namespace Doorward {

COutdoorDeviceMgrModel::COutdoorDeviceMgrModel(QObject* parent) : CStandardItemModel(parent)
{
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!devices)
        return;
    std::vector<DeviceInfo> list;
    devices->GetDeviceList(list);
    for (const DeviceInfo& d : list) {
        if (d.iDeviceType != kOutdoorDeviceType)
            continue;
        auto* it = new TesselGUIToolkit::CStandardItem(
            QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/Device.png")),
            TesselGUIToolkit::ConvertToUnicode(d.mainInfo.strName));
        it->SetItemData(
            {{kRoleNodeType, int(kNodeDevice)}, {kRoleDeviceGuid, QString::fromStdString(d.strDeviceGUID)}});
        it->setEditable(false);
        it->setCheckable(true);
        appendRow(it);
    }
}

void COutdoorDeviceMgrModel::GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const
{
    for (int r = 0; r < rowCount(); ++r) {
        QStandardItem* it = item(r);
        if (!it || it->checkState() != Qt::Checked || it->data(kRoleNodeType).toInt() != kNodeDevice)
            continue;
        CheckedDoorEntry e;
        e.strName = it->text();
        e.object.ObjectType = 2;
        e.object.DoorID = 0;
        DBSessionUtil::CopyFixedText(e.object.DeviceID, it->data(kRoleDeviceGuid).toString().toStdString());
        entries.push_back(e);
    }
}

} // namespace Doorward
