/*
 * Builds a tree of controllers and their parts from the device manager, one submodel per device
 * that passes the filter. Reload drops the submodels and handles and builds them again, while
 * Rename updates texts in place. Manager notices arrive on another thread and are queued to the
 * model's own. The device handles kept by Reload also decide which doors and readers the lookups
 * give out. Handles taken from the manager are given back on the next Reload or in the destructor.
 */
#include "Viewhub/IACSDeviceManagerModel.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <algorithm>

namespace Viewhub {

namespace {

// Alarm inputs are numbered from 1; a controller has at most this many.
constexpr int kMaxAlarmInNo = 64;

// Every row carries its node type and the GUID of its controller, so a view can tell what a row is
// and whose it is without climbing to the root.
TesselGUIToolkit::CStandardItem* NewNode(const std::string& name, int type, const std::string& owner)
{
    auto* item = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(name));
    item->setEditable(false);
    item->setData(type, NodeTypeRole);
    item->setData(QString::fromStdString(owner), OwnerDeviceGuidRole);
    return item;
}

} // namespace

// Builds a tree of two levels, with the controller as the single root row and its parts directly
// below. The parts are grouped by kind: doors, readers, zones, alarm inputs, alarm outputs, then
// the channel controller. Each kind stores its GUID and number under roles of its own, so a role
// that belongs to another kind yields an empty value.
CIZebDeviceModel::CIZebDeviceModel(const ::DeviceInfo& device, const std::vector<::DoorInfo>& doors,
                                   const std::vector<::CardReaderInfo>& readers, QObject* parent,
                                   const ExtraNodes& extra, bool checkable)
    : TesselGUIToolkit::CStandardItemModel(parent), m_strDeviceGUID(device.strDeviceGUID),
      m_strDeviceName(device.mainInfo.strName)
{
    TesselGUIToolkit::CStandardItem* root = NewNode(device.mainInfo.strName, ControllerNode, device.strDeviceGUID);
    // Only the controller row gets a check box; the rows below it don't.
    if (checkable) {
        root->setCheckable(true);
        root->setCheckState(Qt::Unchecked);
    }
    for (const ::DoorInfo& door : doors) {
        TesselGUIToolkit::CStandardItem* item = NewNode(door.strName, DoorNode, device.strDeviceGUID);
        item->setData(QString::fromStdString(door.strDoorGUID), DoorGuidRole);
        item->setData(door.iDoorNo, DoorNoRole);
        root->appendRow(item);
    }
    for (const ::CardReaderInfo& reader : readers) {
        TesselGUIToolkit::CStandardItem* item = NewNode(reader.strName, CardReaderNode, device.strDeviceGUID);
        item->setData(QString::fromStdString(reader.strReaderGUID), CardReaderGuidRole);
        item->setData(reader.iReaderNo, CardReaderNoRole);
        root->appendRow(item);
    }
    for (const ::AlarmInInfo& zone : extra.zones) {
        TesselGUIToolkit::CStandardItem* item = NewNode(zone.strName, ZoneNode, device.strDeviceGUID);
        item->setData(QString::fromStdString(zone.strAlarmInGUID), ZoneGuidRole);
        item->setData(zone.iAlarmInNo, ZoneNoRole);
        root->appendRow(item);
    }
    for (const ::AlarmInInfo& input : extra.alarmIns) {
        TesselGUIToolkit::CStandardItem* item = NewNode(input.strName, AlarmInNode, device.strDeviceGUID);
        item->setData(QString::fromStdString(input.strAlarmInGUID), AlarmInGuidRole);
        item->setData(input.iAlarmInNo, AlarmInNoRole);
        root->appendRow(item);
    }
    for (const ::AlarmOutInfo& output : extra.alarmOuts) {
        TesselGUIToolkit::CStandardItem* item = NewNode(output.strName, AlarmOutNode, device.strDeviceGUID);
        item->setData(QString::fromStdString(output.strAlarmOutGUID), AlarmOutGuidRole);
        item->setData(output.iAlarmOutNo, AlarmOutNoRole);
        root->appendRow(item);
    }
    if (extra.channelController) {
        // Has no name of its own, so it borrows the controller's: "Gate" gives "Gate Channel
        // Controller". Its number is fixed at 1.
        TesselGUIToolkit::CStandardItem* item =
            NewNode(device.mainInfo.strName + " Channel Controller", ChannelControllerNode, device.strDeviceGUID);
        item->setData(1, ChannelControllerNoRole);
        root->appendRow(item);
    }
    appendRow(root);
}

// Turns the host thread's list notices into a rebuild on the model's thread; a rename only
// renames the rows, so the tree keeps its current node.
class CIACSDeviceManagerModel::CListObserver : public orvane::IAbstractZebDeviceManagerObserver {
public:
    // Keeps a plain pointer to the model, which is why the model unregisters this observer before
    // it goes.
    explicit CListObserver(CIACSDeviceManagerModel* model) : m_pModel(model) {}
    void OnNotify(const Param& param) override
    {
        if (param.nType == 2) {
            // The GUID is copied into the queued call, because param belongs to the notifying
            // thread's call. Both methods are found by name at run time, so they must stay
            // invokable through Qt's meta-object system and keep these names.
            QMetaObject::invokeMethod(m_pModel, "Rename", Qt::QueuedConnection,
                                      Q_ARG(QString, QString::fromStdString(param.strDeviceGUID)));
            return;
        }
        // Every type other than 2 leads to a full rebuild. Several notices in a row queue several
        // rebuilds.
        QMetaObject::invokeMethod(m_pModel, "Reload", Qt::QueuedConnection);
    }

private:
    CIACSDeviceManagerModel* m_pModel;
};

// The model is filled at once, before the observer registers, so it has its rows when the
// constructor returns. Without a manager it stays empty and registers nothing.
CIACSDeviceManagerModel::CIACSDeviceManagerModel(const ZebDeviceNodeParam& filter,
                                                 orvane::IAbstractZebDeviceManager* manager,
                                                 const ControllerDeviceAbilityParam& ability, QObject* parent)
    : TesselGUIToolkit::CCombination_Model(parent), m_filter(filter), m_ability(ability), m_pManager(manager)
{
    SetColumnCount(1);
    Reload();
    if (m_pManager != nullptr) {
        m_pObserver = std::make_unique<CListObserver>(this);
        m_pManager->RegisterObserver(m_pObserver.get());
    }
}

// The observer has to leave while it and the model still exist, and the handles go back after
// that.
CIACSDeviceManagerModel::~CIACSDeviceManagerModel()
{
    // After this no notice reaches the observer; a rebuild already posted dies with the model.
    if (m_pObserver)
        m_pManager->UnregisterObserver(m_pObserver.get());
    ReleaseDevices();
}

// Gives back doors and readers before the devices they belong to. The containers are cleared, so a
// second call releases nothing twice. Without a manager they are empty, as they are filled only
// from one, and the null pointer is never used.
void CIACSDeviceManagerModel::ReleaseDevices()
{
    for (const auto& d : m_doors)
        m_pManager->ReleaseDoor(d.second);
    m_doors.clear();
    for (const auto& r : m_readers)
        m_pManager->ReleaseCardReader(r.second);
    m_readers.clear();
    for (orvane::IAbstractZebDevice* device : m_vecDevices)
        m_pManager->ReleaseDevice(device);
    m_vecDevices.clear();
}

// An empty type list means access controllers only, not every type. A list that is given replaces
// this default, so access controllers must be named in it to appear.
bool CIACSDeviceManagerModel::Listed(const ::DeviceInfo& info) const
{
    if (!m_filter.bShowDevices)
        return false;
    if (m_filter.vecDeviceTypes.empty())
        return info.iDeviceType == kAccessControllerType;
    return std::find(m_filter.vecDeviceTypes.begin(), m_filter.vecDeviceTypes.end(), info.iDeviceType) !=
           m_filter.vecDeviceTypes.end();
}

// Each nonzero ability flag asks for the capability at the same position. If flags 0 and 3 are set
// and the device has only 0, the device is left out. A device may have more than was asked for.
bool CIACSDeviceManagerModel::HasAbilities(orvane::IAbstractZebDevice* device) const
{
    bool asked = false;
    for (unsigned char flag : m_ability.abyAbility)
        asked = asked || flag != 0;
    // With no flag set every device passes, and its capabilities aren't read.
    if (!asked)
        return true;
    const ::DeviceCapabilities& caps = device->GetCapabilities();
    for (size_t i = 0; i < m_ability.abyAbility.size(); ++i) {
        if (m_ability.abyAbility[i] != 0 && caps.abyAbility[i] == 0)
            return false;
    }
    return true;
}

// The submodels go first, then the handles, then both are built anew. Device, door and reader
// pointers obtained from this model before the call are invalid afterwards, so callers must fetch
// them again.
void CIACSDeviceManagerModel::Reload()
{
    DeleteAllModels();
    ReleaseDevices();
    if (m_pManager != nullptr) {
        std::vector<::DeviceInfo> devices;
        m_pManager->GetDeviceList(devices);
        for (const ::DeviceInfo& info : devices) {
            if (!Listed(info))
                continue;
            orvane::IAbstractZebDevice* device = m_pManager->GetDevice(info.strDeviceGUID);
            // The device may have gone between the list call and this one, so a missing one is
            // skipped.
            if (device == nullptr)
                continue;
            if ((!m_filter.bShowOffline && !device->IsOnline()) || !HasAbilities(device)) {
                // A device that is filtered out isn't kept in m_vecDevices, so ReleaseDevices
                // would not find it and its handle must go back here.
                m_pManager->ReleaseDevice(device);
                continue;
            }
            // From here on the device counts as owned, which opens its doors and readers to the
            // lookups below.
            m_vecDevices.push_back(device);
            std::vector<::DoorInfo> doors;
            std::vector<::CardReaderInfo> readers;
            // Kinds whose flag is off keep an empty list and so get no rows.
            if (m_filter.abNodes[ZebDeviceNodeParam::DoorFlag])
                m_pManager->GetDeviceDoors(doors, info.strDeviceGUID);
            if (m_filter.abNodes[ZebDeviceNodeParam::CardReaderFlag])
                m_pManager->GetSubDevices(readers, info.strDeviceGUID);
            ExtraNodes extra;
            if (m_filter.abNodes[ZebDeviceNodeParam::ZoneFlag] || m_filter.abNodes[ZebDeviceNodeParam::AlarmInFlag]) {
                // The zones are the alarm inputs, numbered alike.
                std::vector<::AlarmInInfo> inputs;
                ::AlarmInInfo input;
                for (int n = 0; n <= kMaxAlarmInNo; ++n) {
                    // Numbers without an input are passed over, so gaps in the numbering are fine
                    // and rows keep the input's own number.
                    if (device->GetAlarmInInfo(n, input))
                        inputs.push_back(input);
                }
                // Zones take a copy before the alarm inputs take the vector by move. In the
                // opposite order the zones would get a moved-from list when both flags are set.
                if (m_filter.abNodes[ZebDeviceNodeParam::ZoneFlag])
                    extra.zones = inputs;
                if (m_filter.abNodes[ZebDeviceNodeParam::AlarmInFlag])
                    extra.alarmIns = std::move(inputs);
            }
            if (m_filter.abNodes[ZebDeviceNodeParam::AlarmOutFlag])
                device->GetAlarmOutList(extra.alarmOuts);
            if (m_filter.abNodes[ZebDeviceNodeParam::ChannelControllerFlag])
                extra.channelController = device->GetCapabilities().bChannelController;
            AddModel(new CIZebDeviceModel(info, doors, readers, nullptr, extra,
                                          m_filter.abNodes[ZebDeviceNodeParam::CheckableFlag]));
        }
    }
    // Sent after every rebuild, even when the list came out empty, so listeners also learn that
    // the devices have gone.
    emit SignalDataChanged();
}

// Finds the submodel of the given device and asks the manager for the current name of each door
// and reader in it. Rows of other kinds, and those the manager no longer knows, keep their text.
// No row is added or removed, so indexes into the tree stay valid.
void CIACSDeviceManagerModel::Rename(const QString& deviceGuid)
{
    if (m_pManager == nullptr)
        return;
    QList<QAbstractItemModel*> models;
    GetAllModels(models);
    for (QAbstractItemModel* sub : models) {
        // The combined model hands out its parts as base pointers, and the cast picks the device
        // trees.
        auto* device = qobject_cast<CIZebDeviceModel*>(sub);
        if (!device || device->GetDeviceGUID() != deviceGuid.toStdString())
            continue;
        const QModelIndex root = device->index(0, 0);
        for (int r = 0; r < device->rowCount(root); ++r) {
            const QModelIndex node = device->index(r, 0, root);
            std::string name;
            ::DoorInfo door;
            ::CardReaderInfo reader;
            const std::string doorGuid = node.data(DoorGuidRole).toString().toStdString();
            const std::string readerGuid = node.data(CardReaderGuidRole).toString().toStdString();
            if (node.data(NodeTypeRole).toInt() == DoorNode && m_pManager->GetDoorInfo(doorGuid, door))
                name = door.strName;
            else if (node.data(NodeTypeRole).toInt() == CardReaderNode &&
                     m_pManager->GetCardReaderInfo(readerGuid, reader))
                name = reader.strName;
            else
                continue;
            const QString text = TesselGUIToolkit::ConvertToUnicode(name);
            // Unchanged texts aren't written, which spares the views needless change signals.
            if (node.data(Qt::DisplayRole).toString() != text)
                device->setData(node, text, Qt::DisplayRole);
        }
    }
}

// Searches the kept devices, so one that the filter left out gives null even if the manager knows
// it. The handle stays with this model and callers must not release it.
orvane::IAbstractZebDevice* CIACSDeviceManagerModel::FindDeviceByDeviceGUID(const std::string& guid) const
{
    for (orvane::IAbstractZebDevice* device : m_vecDevices) {
        if (device->GetDeviceGUID() == guid)
            return device;
    }
    return nullptr;
}

bool CIACSDeviceManagerModel::Owned(const std::string& deviceGuid) const
{
    return FindDeviceByDeviceGUID(deviceGuid) != nullptr;
}

// Fills out only when the manager knows the door and its controller is listed here; otherwise out
// keeps its value. The local record keeps a refused door's data from reaching the caller.
bool CIACSDeviceManagerModel::GetDoor(const std::string& doorGuid, ::DoorInfo& out) const
{
    ::DoorInfo door;
    if (m_pManager == nullptr || !m_pManager->GetDoorInfo(doorGuid, door) || !Owned(door.strDeviceGUID))
        return false;
    out = door;
    return true;
}

// Follows the same rule as the door lookup: a reader of a controller that isn't listed is reported
// as not found.
bool CIACSDeviceManagerModel::GetCardReader(const std::string& readerGuid, ::CardReaderInfo& out) const
{
    ::CardReaderInfo reader;
    if (m_pManager == nullptr || !m_pManager->GetCardReaderInfo(readerGuid, reader) || !Owned(reader.strDeviceGUID))
        return false;
    out = reader;
    return true;
}

} // namespace Viewhub

namespace Viewhub {

// Takes a handle from the manager on the first request and returns the same one afterwards, so
// each GUID holds at most one. The model owns it until the next Reload or its own end, and callers
// don't release it. Failed lookups aren't remembered and ask the manager again.
orvane::IAbstractACSDoor* CIACSDeviceManagerModel::GetDoor(const std::string& doorGuid) const
{
    const auto it = m_doors.find(doorGuid);
    if (it != m_doors.end())
        return it->second;
    if (m_pManager == nullptr)
        return nullptr;
    orvane::IAbstractACSDoor* door = m_pManager->GetDoor(doorGuid);
    if (door == nullptr)
        return nullptr;
    if (!Owned(door->GetDeviceGUID())) {
        // The ownership check needs the handle, so it is fetched first and given back at once when
        // the controller isn't listed.
        m_pManager->ReleaseDoor(door);
        return nullptr;
    }
    m_doors[doorGuid] = door;
    return door;
}

// Caches reader handles just as the door version does, in a map of their own because they go back
// through ReleaseCardReader.
orvane::IAbstractACSCardReader* CIACSDeviceManagerModel::GetCardReader(const std::string& readerGuid) const
{
    const auto it = m_readers.find(readerGuid);
    if (it != m_readers.end())
        return it->second;
    if (m_pManager == nullptr)
        return nullptr;
    orvane::IAbstractACSCardReader* reader = m_pManager->GetCardReader(readerGuid);
    if (reader == nullptr)
        return nullptr;
    if (!Owned(reader->GetDeviceGUID())) {
        m_pManager->ReleaseCardReader(reader);
        return nullptr;
    }
    // Stored only after the ownership check, so every cached reader belongs to a device kept by
    // the last Reload.
    m_readers[readerGuid] = reader;
    return reader;
}

} // namespace Viewhub
