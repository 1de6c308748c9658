#include "controller/AccessGroup/CopyToDeviceModel.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QIcon>

#include <vector>

namespace Doorward {

namespace {

constexpr int kAccessControllerType = 102;

TesselGUIToolkit::CStandardItem* NewItem(const std::string& name, int type, int guidRole, const std::string& guid,
                                         const char* icon)
{
    auto* item =
        new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(icon)), TesselGUIToolkit::ConvertToUnicode(name));
    item->setCheckable(true);
    item->setCheckState(Qt::Unchecked);
    item->setData(type, CCopyToDeviceModel::NodeTypeRole);
    item->setData(TesselGUIToolkit::ConvertToUnicode(guid), guidRole);
    return item;
}

const char* const kDeviceIcon = ":/AccessControl/Icon/Images/AccessControl/Icon/device.png";
const char* const kDoorIcon = ":/AccessControl/Icon/Images/AccessControl/Icon/door_closed_sml.png";

orvane::IAbstractZebDeviceManager* Manager()
{
    return Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
}

} // namespace

CCopyToDeviceModel::CCopyToDeviceModel(const std::string& sourceGuid, int mode, QObject* parent)
    : TesselGUIToolkit::CStandardItemModel(parent), m_strSourceGuid(sourceGuid), m_iMode(mode)
{
    Build();
    connect(this, &QStandardItemModel::itemChanged, this, &CCopyToDeviceModel::OnCheckStateChanged);
}

CCopyToDeviceModel::~CCopyToDeviceModel() = default;

void CCopyToDeviceModel::Build()
{
    orvane::IAbstractZebDeviceManager* manager = Manager();
    if (manager == nullptr)
        return;
    std::vector<DeviceInfo> devices;
    manager->GetDeviceList(devices);
    for (const DeviceInfo& device : devices) {
        if (device.iDeviceType != kAccessControllerType)
            continue;
        if (m_iMode == DeviceMode && device.strDeviceGUID == m_strSourceGuid)
            continue;
        QStandardItem* item =
            NewItem(device.mainInfo.strName, DeviceNode, DeviceGuidRole, device.strDeviceGUID, kDeviceIcon);
        if (!AddChildren(item, device.strDeviceGUID) || (m_iMode != DeviceMode && item->rowCount() == 0)) {
            delete item;
            continue;
        }
        appendRow(item);
    }
}

bool CCopyToDeviceModel::AddChildren(QStandardItem* deviceItem, const std::string& deviceGuid)
{
    orvane::IAbstractZebDeviceManager* manager = Manager();
    if (manager == nullptr || deviceItem == nullptr)
        return false;
    if (m_iMode != DoorMode && m_iMode != CardReaderMode)
        return true;
    std::vector<DoorInfo> doors;
    manager->GetDeviceDoors(doors, deviceGuid);
    std::vector<CardReaderInfo> readers;
    if (m_iMode == CardReaderMode)
        manager->GetSubDevices(readers, deviceGuid);
    auto readerItem = [](const CardReaderInfo& reader) {
        return NewItem(reader.strName, CardReaderNode, CardReaderGuidRole, reader.strReaderGUID, kDoorIcon);
    };
    for (const DoorInfo& door : doors) {
        if (door.strDoorGUID == m_strSourceGuid)
            continue;
        QStandardItem* doorItem = NewItem(door.strName, DoorNode, DoorGuidRole, door.strDoorGUID, kDoorIcon);
        deviceItem->appendRow(doorItem);
        for (const CardReaderInfo& reader : readers) {
            if (reader.iDoorNo == door.iDoorNo && reader.strReaderGUID != m_strSourceGuid)
                doorItem->appendRow(readerItem(reader));
        }
    }
    for (const CardReaderInfo& reader : readers) {
        if (reader.iDoorNo == -1 && reader.strReaderGUID != m_strSourceGuid)
            deviceItem->appendRow(readerItem(reader));
    }
    return true;
}

void CCopyToDeviceModel::OnCheckStateChanged(QStandardItem* pItem)
{
    if (pItem == nullptr || pItem->type() != TesselGUIToolkit::CStandardItem::Type)
        return;
    bool ok = false;
    const int type = pItem->data(NodeTypeRole).toInt(&ok);
    if (!ok)
        return;
    int guidRole = 0;
    switch (m_iMode) {
    case DeviceMode:
        if (type != DeviceNode)
            return;
        guidRole = DeviceGuidRole;
        break;
    case DoorMode:
        if (type != DoorNode)
            return;
        guidRole = DoorGuidRole;
        break;
    case CardReaderMode:
        if (type != CardReaderNode)
            return;
        guidRole = CardReaderGuidRole;
        break;
    default:
        return;
    }
    const std::string guid = pItem->data(guidRole).toString().toStdString();
    switch (pItem->checkState()) {
    case Qt::Checked:
        m_lstChecked.append(guid);
        break;
    case Qt::Unchecked:
        m_lstChecked.removeAll(guid);
        break;
    default:
        break;
    }
}

} // namespace Doorward
