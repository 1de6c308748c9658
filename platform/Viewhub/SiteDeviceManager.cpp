#include "Viewhub/SiteDeviceManager.h"

#include "Site/Site.h"

namespace Viewhub {
namespace {

bool IsHostDevice(const Site::DeviceLayout& d)
{
    return d.hostType != Site::kTypeDesk;
}

DeviceCapabilities CapabilitiesOf(const Site::DeviceLayout& d)
{
    DeviceCapabilities c;
    c.bFingerDownload = d.caps.fingerDownload;
    c.bFaceDownload = d.caps.faceDownload;
    c.iFaceDataKind = d.caps.faceDataKind;
    c.bChangesDownload = d.caps.changesDownload;
    c.bIDCardDevice = d.caps.idCardDevice;
    c.bFingerSupport = d.caps.fingerSupport;
    c.bFaceSupport = d.caps.faceSupport;
    // Devices that take face pictures model them, and keep what they could not model.
    c.bModelFailRecord = d.caps.faceDownload;
    c.IsElevatorController = d.caps.elevatorController;
    c.strReaderModes = d.caps.readerModes;
    c.iReaderModePerSection = d.caps.readerModePerSection;
    c.vecFunctions = d.caps.functions;
    for (int flag : d.caps.abilityFlags) {
        if (flag >= 0 && flag < static_cast<int>(c.abyAbility.size()))
            c.abyAbility[flag] = 1;
    }
    c.bEventSearchByName = d.caps.eventSearchByName;
    c.bEventSearchWithPicture = d.caps.eventSearchWithPicture;
    c.struNoticeVideoAbility.bSupport = d.caps.noticeVideo;
    c.struNoticeVideoAbility.dwMaxVideoSize = d.caps.noticeVideoMaxBytes;
    c.struVideoIntercomCap.bSupportCardIssue = d.caps.cardIssueMode;
    c.struVideoIntercomCap.bSupportCardIssueSwitch = d.caps.cardIssueMode;
    // Access controllers number their events; the module checks those numbers for gaps.
    c.iEventSerialCheck = d.hostType == Site::kTypeAccessController ? 1 : 0;
    c.bChannelController = d.channelController;
    c.zoneItem.bConfigurable = d.caps.zoneConfigurable;
    c.zoneItem.strKeywords1 = d.caps.zoneDetectorTypes;
    c.zoneItem.strKeywords2 = d.caps.zoneTypes;
    c.zoneItem.strKeywords3 = d.caps.zoneSensitivities;
    c.zoneItem.bControl = d.caps.zoneArmControl;
    c.iAlarmOutEnabled = d.caps.alarmOutEnabled;
    c.iAlarmOutDelayMin = d.caps.alarmOutDelayMin;
    c.iAlarmOutDelayMax = d.caps.alarmOutDelayMax;
    c.iAlarmOutSwitch = d.caps.alarmOutSwitch;
    return c;
}

DeviceInfo InfoOf(const Site::DeviceLayout& d, int loginId)
{
    DeviceInfo info;
    info.mainInfo.strSiteName = Site::CSite::Instance().Name();
    info.mainInfo.strName = d.name;
    info.iDeviceType = d.hostType;
    info.block.strIP = d.ip;
    info.block.iPort = d.port;
    info.block.iKind = d.infoKind;
    info.abilities = d.hostAbilities;
    info.strDeviceGUID = d.guid;
    info.iLoginID = loginId;
    info.strSerialNo = "SIM" + d.guid;
    info.capabilities = CapabilitiesOf(d);
    return info;
}

DoorInfo DoorOf(const Site::DeviceLayout& d, const Site::DoorLayout& door)
{
    DoorInfo info;
    info.strResourceGUID = door.guid;
    info.strOwnerGUID = d.guid;
    info.strDeviceGUID = d.guid;
    info.strDoorGUID = door.guid;
    info.strName = door.name;
    info.iDoorNo = door.number;
    return info;
}

CardReaderInfo ReaderOf(const Site::DeviceLayout& d, const Site::ReaderLayout& reader)
{
    CardReaderInfo info;
    info.strResourceGUID = reader.guid;
    info.strOwnerGUID = d.guid;
    info.strDeviceGUID = d.guid;
    info.strReaderGUID = reader.guid;
    info.strName = reader.name;
    info.iReaderNo = reader.deployNo > 0 ? reader.deployNo : reader.number;
    info.iDoorNo = reader.doorNo;
    return info;
}

CaseSensorInfo CaseSensorOf(const Site::DeviceLayout& d, const Site::InputLayout& input)
{
    CaseSensorInfo info;
    info.strResourceGUID = input.guid;
    info.strOwnerGUID = d.guid;
    info.strDeviceGUID = d.guid;
    info.iCaseSensorNo = input.number;
    info.strName = input.name;
    info.iLinkedCamera = input.camera;
    return info;
}

AlarmInInfo AlarmInOf(const Site::DeviceLayout& d, const Site::InputLayout& input)
{
    AlarmInInfo info;
    info.strResourceGUID = input.guid;
    info.strOwnerGUID = d.guid;
    info.strDeviceGUID = d.guid;
    info.strAlarmInGUID = input.guid;
    info.iAlarmInNo = input.number;
    info.strName = input.name;
    info.iLinkedCamera = input.camera;
    return info;
}

const Site::InputLayout* InputByNumber(const std::vector<Site::InputLayout>& inputs, int number)
{
    for (const Site::InputLayout& i : inputs) {
        if (i.number == number)
            return &i;
    }
    return nullptr;
}

bool FindHostDevice(const std::string& guid, Site::DeviceLayout& d)
{
    return Site::CSite::Instance().FindDevice(guid, d) && IsHostDevice(d);
}

} // namespace

// A device as the host saw it when the handle was made; the state queries ask the site.
class CSiteDeviceManager::CDevice : public orvane::IAbstractZebDevice {
public:
    CDevice(const Site::DeviceLayout& spec, std::shared_ptr<DeviceObservers> observers)
        : m_spec(spec), m_caps(CapabilitiesOf(spec)), m_observers(std::move(observers))
    {
    }
    std::string GetDeviceGUID() override { return m_spec.guid; }
    std::string GetName() override { return m_spec.name; }
    int GetDeviceType() override { return m_spec.hostType; }
    int GetUserID() override { return Site::CSite::Instance().LoginIdOf(m_spec.guid); }
    bool IsOnline() override { return GetUserID() >= 0; }
    int GetLinkState() override { return IsOnline() ? 0 : -1; }
    const DeviceCapabilities& GetCapabilities() override { return m_caps; }
    DeviceInfoBlock GetDeviceInfoBlock() override { return InfoOf(m_spec, -1).block; }
    DeviceInfo GetDeviceInfo() override { return InfoOf(m_spec, GetUserID()); }
    bool GetIntercomDeviceWorkStatusAbility(int& ability) override
    {
        ability = m_spec.workStatus.empty() ? 0 : 1;
        return true;
    }
    bool GetIntercomDeviceWorkStatus(int& lockNo, std::string& status) override
    {
        if (m_spec.workStatus.empty() || !IsOnline())
            return false;
        lockNo = m_spec.workStatusLock;
        status = m_spec.workStatus;
        return true;
    }
    bool GetDoorControlAbility(AbilityOptions& out) override
    {
        return ParseAbilityOptions(m_spec.doorControlNode, out);
    }
    bool SetCardIssueMode(int& out, bool enable) override
    {
        out = 0;
        if (!m_spec.caps.cardIssueMode || !IsOnline())
            return false;
        Site::CSite& site = Site::CSite::Instance();
        const bool done = site.EditAccess(m_spec.guid, [enable](Site::AccessState& state, const Site::DeviceLayout&) {
            state.cardIssueMode = enable ? 1 : 0;
        });
        site.Log({"Viewhub", "SetCardIssueMode", m_spec.guid, 0, enable ? "on" : "off"});
        return done;
    }
    bool GetCardReaders(std::vector<CardReaderInfo>& readers) override
    {
        for (const Site::ReaderLayout& r : m_spec.readers)
            readers.push_back(ReaderOf(m_spec, r));
        return true;
    }
    bool GetCardReaderInfo(int readerNo, CardReaderInfo& out) override
    {
        for (const Site::ReaderLayout& r : m_spec.readers) {
            if (r.number == readerNo) {
                out = ReaderOf(m_spec, r);
                return true;
            }
        }
        return false;
    }
    bool GetDoorList(std::vector<DoorInfo>& doors) override
    {
        for (const Site::DoorLayout& d : m_spec.doors)
            doors.push_back(DoorOf(m_spec, d));
        return true;
    }
    bool GetDoorInfo(unsigned doorNo, DoorInfo& out) override
    {
        for (const Site::DoorLayout& d : m_spec.doors) {
            if (d.number == static_cast<int>(doorNo)) {
                out = DoorOf(m_spec, d);
                return true;
            }
        }
        return false;
    }
    bool GetCaseSensorInfo(int sensorNo, CaseSensorInfo& out) override
    {
        const Site::InputLayout* input = InputByNumber(m_spec.caseSensors, sensorNo);
        if (input)
            out = CaseSensorOf(m_spec, *input);
        return input != nullptr;
    }
    bool GetAlarmInInfo(int alarmInNo, AlarmInInfo& out) override
    {
        const Site::InputLayout* input = InputByNumber(m_spec.alarmInputs, alarmInNo);
        if (input)
            out = AlarmInOf(m_spec, *input);
        return input != nullptr;
    }
    int GetAlarmOutCount() override { return static_cast<int>(m_spec.alarmOutputs.size()); }
    bool GetAlarmOutList(std::vector<AlarmOutInfo>& outputs) override
    {
        // A device scripted to fail this list cannot hand its outputs out.
        if (Site::CSite::Instance().Script(m_spec.guid).objectFaults.count("AlarmOutList"))
            return false;
        for (const Site::InputLayout& o : m_spec.alarmOutputs) {
            AlarmOutInfo info;
            info.strResourceGUID = o.guid;
            info.strOwnerGUID = m_spec.guid;
            info.strDeviceGUID = m_spec.guid;
            info.strAlarmOutGUID = o.guid;
            info.strName = o.name;
            info.iAlarmOutNo = o.number;
            outputs.push_back(info);
        }
        return true;
    }
    bool GetAlarmInList(std::vector<AlarmInInfo>& out) override
    {
        out.clear();
        for (const Site::InputLayout& input : m_spec.alarmInputs)
            out.push_back(AlarmInOf(m_spec, input));
        return true;
    }
    bool RegisterObserver(orvane::IAbstractZebDeviceObserver* observer) override
    {
        return m_observers->Register(observer);
    }
    bool UnregisterObserver(orvane::IAbstractZebDeviceObserver* observer) override
    {
        return m_observers->Unregister(observer);
    }

private:
    Site::DeviceLayout m_spec;
    DeviceCapabilities m_caps;
    std::shared_ptr<DeviceObservers> m_observers;
};

CSiteDeviceManager::CSiteDeviceManager()
    : m_observers(std::make_shared<CHostObserverList<orvane::IAbstractZebDeviceManagerObserver>>())
{
    m_siteObserver = Site::CSite::Instance().AddChangeObserver(
        [this](int kind, const std::string& guid) { OnSiteChange(kind, guid); });
}

CSiteDeviceManager::~CSiteDeviceManager()
{
    Site::CSite::Instance().RemoveChangeObserver(m_siteObserver);
    std::lock_guard<std::mutex> lock(m_mutex);
    for (orvane::IAbstractZebDevice* d : m_handles)
        delete d;
    for (orvane::IAbstractZebFloor* f : m_floorHandles)
        delete f;
    for (orvane::IAbstractZebRelay* r : m_relayHandles)
        delete r;
}

std::shared_ptr<CSiteDeviceManager::DeviceObservers> CSiteDeviceManager::DeviceObserversOf(const std::string& guid)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<DeviceObservers>& list = m_deviceObservers[guid];
    if (!list)
        list = std::make_shared<DeviceObservers>();
    return list;
}

void CSiteDeviceManager::OnSiteChange(int kind, const std::string& guid)
{
    switch (kind) {
    case 0:
    case 1: {
        orvane::IAbstractZebDeviceManagerObserver::Param p;
        p.nType = kind;
        p.strDeviceGUID = guid;
        m_observers->Post(p);
        if (kind == 1) {
            orvane::IAbstractZebDeviceObserver::Param d;
            d.strDeviceGUID = guid;
            d.nType = 1;
            DeviceObserversOf(guid)->Post(d);
        }
        break;
    }
    case 2:
    case 3: {
        orvane::IAbstractZebDeviceObserver::Param d;
        d.strDeviceGUID = guid;
        d.nType = kind == 2 ? 0 : 2;
        DeviceObserversOf(guid)->Post(d);
        break;
    }
    case 4: {
        // A door or reader renamed: the device trees show the new name.
        orvane::IAbstractZebDeviceManagerObserver::Param p;
        p.nType = 2;
        p.strDeviceGUID = guid;
        m_observers->Post(p);
        break;
    }
    default:
        break;
    }
}

bool CSiteDeviceManager::PostDeviceNotice(const std::string& guid, int rawKind, const std::string& name)
{
    orvane::IAbstractZebDeviceObserver::Param d;
    d.strDeviceGUID = guid;
    d.nType = rawKind;
    d.strName = name;
    return DeviceObserversOf(guid)->Post(d);
}

bool CSiteDeviceManager::RegisterObserver(orvane::IAbstractZebDeviceManagerObserver* observer)
{
    return m_observers->Register(observer);
}

bool CSiteDeviceManager::UnregisterObserver(orvane::IAbstractZebDeviceManagerObserver* observer)
{
    return m_observers->Unregister(observer);
}

bool CSiteDeviceManager::GetDeviceList(std::vector<DeviceInfo>& devices)
{
    Site::CSite& site = Site::CSite::Instance();
    for (const Site::DeviceLayout& d : site.Devices()) {
        if (IsHostDevice(d))
            devices.push_back(InfoOf(d, site.LoginIdOf(d.guid)));
    }
    return true;
}

bool CSiteDeviceManager::GetDeviceInfo(DeviceInfo& out, const std::string& deviceGuid)
{
    Site::DeviceLayout d;
    if (!FindHostDevice(deviceGuid, d))
        return false;
    out = InfoOf(d, Site::CSite::Instance().LoginIdOf(deviceGuid));
    return true;
}

orvane::IAbstractZebDevice* CSiteDeviceManager::GetDevice(const std::string& guid)
{
    Site::DeviceLayout d;
    if (!FindHostDevice(guid, d))
        return nullptr;
    auto* device = new CDevice(d, DeviceObserversOf(guid));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handles.insert(device);
    return device;
}

bool CSiteDeviceManager::GetAllDevices(std::vector<orvane::IAbstractZebDevice*>& devices)
{
    for (const Site::DeviceLayout& d : Site::CSite::Instance().Devices()) {
        if (!IsHostDevice(d))
            continue;
        auto* device = new CDevice(d, DeviceObserversOf(d.guid));
        std::lock_guard<std::mutex> lock(m_mutex);
        m_handles.insert(device);
        devices.push_back(device);
    }
    return true;
}

template <class T> T* CSiteDeviceManager::HandOut(std::unordered_set<T*>& handles, T* object)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    handles.insert(object);
    return object;
}

template <class T> void CSiteDeviceManager::ReleaseCounted(std::unordered_set<T*>& handles, T* object)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!handles.erase(object)) {
            ++m_nBadReleases;
            return;
        }
    }
    delete object;
}

void CSiteDeviceManager::ReleaseDevice(orvane::IAbstractZebDevice* device)
{
    ReleaseCounted(m_handles, device);
}

bool CSiteDeviceManager::GetDeviceInfoByUserID(DeviceInfo& out, int loginId)
{
    Site::DeviceLayout d;
    if (!Site::CSite::Instance().FindDeviceByLoginId(loginId, d) || !IsHostDevice(d))
        return false;
    out = InfoOf(d, Site::CSite::Instance().LoginIdOf(d.guid));
    return true;
}

bool CSiteDeviceManager::GetSubDevices(std::vector<CardReaderInfo>& out, const std::string& deviceGuid)
{
    Site::DeviceLayout d;
    if (!FindHostDevice(deviceGuid, d))
        return false;
    for (const Site::ReaderLayout& r : d.readers)
        out.push_back(ReaderOf(d, r));
    return true;
}

bool CSiteDeviceManager::GetDeviceDoors(std::vector<DoorInfo>& out, const std::string& deviceGuid)
{
    Site::DeviceLayout d;
    if (!FindHostDevice(deviceGuid, d))
        return false;
    for (const Site::DoorLayout& door : d.doors)
        out.push_back(DoorOf(d, door));
    return true;
}

bool CSiteDeviceManager::GetDoorInfo(const std::string& doorGuid, DoorInfo& out)
{
    for (const Site::DeviceLayout& d : Site::CSite::Instance().Devices()) {
        for (const Site::DoorLayout& door : d.doors) {
            if (door.guid == doorGuid) {
                out = DoorOf(d, door);
                return true;
            }
        }
    }
    return false;
}

bool CSiteDeviceManager::GetCardReaderInfo(const std::string& readerGuid, CardReaderInfo& out)
{
    for (const Site::DeviceLayout& d : Site::CSite::Instance().Devices()) {
        for (const Site::ReaderLayout& r : d.readers) {
            if (r.guid == readerGuid) {
                out = ReaderOf(d, r);
                return true;
            }
        }
    }
    return false;
}

bool CSiteDeviceManager::GetLinkedCameras(int objectType, const std::string& objectGuid, int /*eventType*/,
                                          std::vector<int>& cameras)
{
    // The site links one camera to an object for all of its events.
    int camera = -1;
    bool found = false;
    for (const Site::DeviceLayout& d : Site::CSite::Instance().Devices()) {
        if (!IsHostDevice(d))
            continue;
        if (objectType == 13 && d.guid == objectGuid) {
            camera = d.camera;
            found = true;
        }
        for (const Site::DoorLayout& door : d.doors) {
            if (objectType == 14 && door.guid == objectGuid) {
                camera = door.camera;
                found = true;
            }
        }
        for (const Site::ReaderLayout& r : d.readers) {
            if (objectType == 15 && r.guid == objectGuid) {
                camera = r.camera;
                found = true;
            }
        }
        for (const Site::InputLayout& i : objectType == 16 ? d.caseSensors : d.alarmInputs) {
            if ((objectType == 16 || objectType == 17) && i.guid == objectGuid) {
                camera = i.camera;
                found = true;
            }
        }
        if (found)
            break;
    }
    if (!found || camera < 0)
        return false;
    cameras.push_back(camera);
    return true;
}

namespace {
// Renames a door or reader at the host; refused while its device refuses renames.
bool RenameAtSite(const std::string& deviceGuid, const std::string& nodeGuid, const std::string& name)
{
    Site::CSite& site = Site::CSite::Instance();
    if (site.Script(deviceGuid).refuseRenames)
        return false;
    return site.RenameNode(nodeGuid, name);
}

std::string DeviceNameOf(const std::string& deviceGuid)
{
    Site::DeviceLayout d;
    return Site::CSite::Instance().FindDevice(deviceGuid, d) ? d.name : std::string();
}

// A door or card reader as the host saw it when the handle was made.
template <class Interface, class Info> class CSiteNode : public Interface {
public:
    CSiteNode(Info info, std::string nodeGuid, int number)
        : m_info(std::move(info)), m_strNodeGUID(std::move(nodeGuid)), m_nNumber(number)
    {
    }
    std::string GetDeviceGUID() const override { return m_info.strDeviceGUID; }
    int GetDoorNo() const override { return m_nNumber; }
    std::string GetName() const override { return m_info.strName; }
    std::string GetDeviceName() const override { return DeviceNameOf(m_info.strDeviceGUID); }
    bool SetName(const std::string& name) override
    {
        if (!RenameAtSite(m_info.strDeviceGUID, m_strNodeGUID, name))
            return false;
        m_info.strName = name;
        return true;
    }

private:
    Info m_info;
    std::string m_strNodeGUID;
    int m_nNumber;
};
using CSiteDoor = CSiteNode<orvane::IAbstractACSDoor, DoorInfo>;
using CSiteCardReader = CSiteNode<orvane::IAbstractACSCardReader, CardReaderInfo>;
} // namespace

orvane::IAbstractACSCardReader* CSiteDeviceManager::GetCardReader(const std::string& readerGuid)
{
    CardReaderInfo info;
    if (!GetCardReaderInfo(readerGuid, info))
        return nullptr;
    return HandOut<orvane::IAbstractACSCardReader>(m_readerHandles,
                                                   new CSiteCardReader(info, info.strReaderGUID, info.iReaderNo));
}

void CSiteDeviceManager::ReleaseCardReader(orvane::IAbstractACSCardReader* reader)
{
    ReleaseCounted(m_readerHandles, reader);
}

orvane::IAbstractACSDoor* CSiteDeviceManager::GetDoor(const std::string& doorGuid)
{
    DoorInfo info;
    if (!GetDoorInfo(doorGuid, info))
        return nullptr;
    return HandOut<orvane::IAbstractACSDoor>(m_doorHandles, new CSiteDoor(info, info.strDoorGUID, info.iDoorNo));
}

void CSiteDeviceManager::ReleaseDoor(orvane::IAbstractACSDoor* door)
{
    ReleaseCounted(m_doorHandles, door);
}

int CSiteDeviceManager::GetLiveDoorCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_doorHandles.size() + m_readerHandles.size());
}

int CSiteDeviceManager::GetLiveDeviceCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_handles.size());
}

int CSiteDeviceManager::GetBadReleaseCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nBadReleases;
}

namespace {

class CSiteFloor : public orvane::IAbstractZebFloor {
public:
    CSiteFloor(const std::string& device, int number)
        : m_guid(device + ":floor:" + std::to_string(number)), m_name("Floor " + std::to_string(number)),
          m_number(number)
    {
    }
    std::string GetGUID() override { return m_guid; }
    std::string GetName() override { return m_name; }
    int GetFloorNo() override { return m_number; }

private:
    std::string m_guid, m_name;
    int m_number;
};

class CSiteRelay : public orvane::IAbstractZebRelay {
public:
    CSiteRelay(const std::string& device, int number)
        : m_guid(device + ":relay:" + std::to_string(number)), m_number(number)
    {
    }
    std::string GetGUID() override { return m_guid; }
    int GetBoardNo() override { return (m_number - 1) / 16 + 1; }
    int GetIndexInBoard() override { return (m_number - 1) % 16 + 1; }
    int GetRelayNo() override { return m_number; }

private:
    std::string m_guid;
    int m_number;
};

} // namespace

bool CSiteDeviceManager::ListDeviceFloors(const std::string& deviceGuid, int held,
                                          std::vector<orvane::IAbstractZebFloor*>& out)
{
    Site::DeviceLayout d;
    if (!Site::CSite::Instance().FindDevice(deviceGuid, d) || !IsHostDevice(d))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int n = 1; n <= d.floors; ++n) {
        if (held) {
            auto* floor = new CSiteFloor(d.guid, n);
            m_floorHandles.insert(floor);
            out.push_back(floor);
            continue;
        }
        std::unique_ptr<orvane::IAbstractZebFloor>& kept = m_keptFloors[d.guid + ":floor:" + std::to_string(n)];
        if (!kept)
            kept = std::make_unique<CSiteFloor>(d.guid, n);
        out.push_back(kept.get());
    }
    return true;
}

void CSiteDeviceManager::ReleaseFloor(orvane::IAbstractZebFloor* floor)
{
    ReleaseCounted(m_floorHandles, floor);
}

bool CSiteDeviceManager::ListDeviceRelays(const std::string& deviceGuid, std::vector<orvane::IAbstractZebRelay*>& out)
{
    Site::DeviceLayout d;
    if (!Site::CSite::Instance().FindDevice(deviceGuid, d) || !IsHostDevice(d))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int block = 0; block < 3; ++block) {
        for (int n = 1; n <= d.floors && n <= 128; ++n) {
            auto* relay = new CSiteRelay(d.guid, 128 * block + n);
            m_relayHandles.insert(relay);
            out.push_back(relay);
        }
    }
    return true;
}

void CSiteDeviceManager::ReleaseRelay(orvane::IAbstractZebRelay* relay)
{
    ReleaseCounted(m_relayHandles, relay);
}

int CSiteDeviceManager::GetLiveFloorRelayCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(m_floorHandles.size() + m_relayHandles.size());
}

} // namespace Viewhub

#include "Viewhub/GroupManager.h"

namespace Viewhub {

bool FillGroupsFromSite(CGroupManager& groups, const std::vector<Site::GroupLayout>& spec, QString& error)
{
    for (size_t i = 0; i < spec.size(); ++i) {
        const Site::GroupLayout& group = spec[i];
        if (group.id < 0 || !groups.AddGroup(group.id, group.name)) {
            error = QStringLiteral("site group %1 has no id of its own").arg(i + 1);
            return false;
        }
        for (size_t d = 0; d < group.doors.size(); ++d) {
            const Site::GroupDoorLayout& door = group.doors[d];
            GroupResourceInfo resource;
            resource.iIndex = static_cast<int>(d);
            resource.strName = door.doorName;
            resource.iDoorID = door.doorId;
            resource.iDoorNo = door.doorNo;
            resource.strDeviceGUID = door.deviceGuid;
            resource.strOwnerGUID = door.deviceGuid;
            if (!groups.AddDoorResource(group.id, resource)) {
                error = QStringLiteral("site group %1: door resource %2 has no id of its own in the group")
                            .arg(group.id)
                            .arg(door.doorId);
                return false;
            }
        }
    }
    return true;
}

} // namespace Viewhub
