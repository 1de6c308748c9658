#include "logical/ACSEvent/SyncEventManager.h"

#include "HostPointerHolder.h"
#include "logical/ACSEvent/EventClock.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/SyncEventReply.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Gantry/Gantry.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <tinyxml.h>

#include <cstring>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";
constexpr int kAccessControllerType = 102;

void Attr(TiXmlElement* e, const char* name, const std::string& value)
{
    e->SetAttribute(name, value.c_str());
}

TiXmlElement* Child(TiXmlElement* parent, const char* name)
{
    return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

} // namespace

CSyncEventManager::CSyncEventManager() = default;

CSyncEventManager::~CSyncEventManager() = default;

void CSyncEventManager::Init()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_asked.clear();
        m_answered.clear();
        m_finished.clear();
        m_failed.clear();
    }
    Gantry::Gantry_SetSyncEventCallBack(&CSyncEventManager::SyncEventCallBack, this);
}

void CSyncEventManager::UnInit()
{
    Gantry::Gantry_SetSyncEventCallBack(nullptr, nullptr);
}

bool CSyncEventManager::SyncAllDeviceEvents()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_asked.clear();
        m_answered.clear();
        m_finished.clear();
        m_failed.clear();
        m_passStart = EventClock().Now();
    }
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    std::vector<DeviceInfo> devices;
    if (!manager || !manager->GetDeviceList(devices))
        return true;
    for (const DeviceInfo& device : devices) {
        if (device.iDeviceType != kAccessControllerType)
            continue;
        const std::string& id = device.strDeviceGUID;
        const std::string& name = device.mainInfo.strName;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_asked.emplace(id, name);
        }
        bool any = false;
        uint32_t first = 0, last = 0;
        if (!EventDBSession::QueryMissEventRangeByDeviceID(id, any, first, last)) {
            AddFailedDevice(id, name);
            continue;
        }
        if (!any) {
            // Nothing missing: nothing to ask, and nothing to wait for.
            AddFinishedDevice(id, id);
            continue;
        }
        ACCAlarmSearchParamStruct param;
        param.IdHost = id;
        param.iMajor = 0;
        param.iMinor = 0;
        param.iStartSerialNo = first;
        param.iEndSerialNo = last;
        if (!SendSearchEvent(param))
            AddFailedDevice(id, name);
    }
    return true;
}

bool CSyncEventManager::IsAllDeviceAnswered()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_answered.size() >= m_asked.size())
        return true;
    if (EventClock().Now() - m_passStart < m_passBound)
        return false;
    for (const auto& [id, name] : m_asked) {
        if (m_answered.insert(id).second) {
            KLOG_WARN(kLogger, "Device %s did not answer the event synchronisation in time", id.c_str());
            m_failed.push_back(name);
        }
    }
    return true;
}

void CSyncEventManager::GetFailedDevices(std::vector<std::string>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_failed;
}

void CSyncEventManager::GetFinishedDevices(std::vector<std::string>& out) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    out = m_finished;
}

void CSyncEventManager::AddFinishedDevice(const std::string& deviceId, const std::string& shown)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_asked.count(deviceId) && m_answered.insert(deviceId).second)
        m_finished.push_back(shown);
}

void CSyncEventManager::AddFailedDevice(const std::string& deviceId, const std::string& shown)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_asked.count(deviceId) && m_answered.insert(deviceId).second)
        m_failed.push_back(shown);
}

bool CSyncEventManager::CreateSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param)
{
    TiXmlDocument doc;
    doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = doc.LinkEndChild(new TiXmlElement("table"))->ToElement();
    TiXmlElement* head = Child(root, "head");
    Attr(head, "version", "1.0");
    Attr(head, "charset", "utf-8");
    Attr(Child(root, "params"), "configCmd", "6000");
    TiXmlElement* data = Child(root, "data");
    Attr(Child(data, "batchIndex"), "id", "0");
    Attr(Child(data, "sourceIndex"), "id", std::to_string(kSyncSourceIndex));
    TiXmlElement* cond = Child(data, "searchEventCond");
    Attr(cond, "majorEventType", std::to_string(param.iMajor));
    Attr(cond, "minorEventType", std::to_string(param.iMinor));
    Attr(cond, "startTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(param.tmBegin)));
    Attr(cond, "endTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(param.tmEnd)));
    Attr(cond, "cardNo", param.CardNo);
    Attr(cond, "name", param.CardHolder);
    Attr(cond, "withCapture", std::to_string(param.iWithCapture));
    Attr(cond, "startSerialNo", std::to_string(param.iStartSerialNo));
    Attr(cond, "endSerialNo", std::to_string(param.iEndSerialNo));
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    xml = printer.CStr();
    return true;
}

bool CSyncEventManager::SendSearchEvent(const ACCAlarmSearchParamStruct& param)
{
    std::string xml;
    if (!CreateSearchEventXml(xml, param) || param.IdHost.size() >= sizeof(Gantry::struGantryDevTarget::szDevId))
        return false;
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof target);
    std::memcpy(target.szDevId, param.IdHost.data(), param.IdHost.size());
    const int result = Gantry::Gantry_SetDevConfig(target, xml.c_str());
    KLOG_DEBUG(kLogger, "Device %s send search event info, XML:/n %s", param.IdHost.c_str(), xml.c_str());
    if (result == 0)
        return true;
    KLOG_DEBUG(kLogger, "Device %s send search event info failed, errorcode: %d, XML:/n %s ", param.IdHost.c_str(),
               result, xml.c_str());
    return false;
}

bool CSyncEventManager::ParseSearchEvent(ACCSearchAlarmInfoStruct& reply, const char* xml)
{
    return ParseSearchEventReply(reply, xml);
}

void CSyncEventManager::SyncEventCallBack(const char* deviceId, const char* xml, void* user)
{
    if (!user || !deviceId)
        return;
    static_cast<CSyncEventManager*>(user)->OnReply(deviceId, xml);
}

void CSyncEventManager::OnReply(const std::string& deviceId, const char* xml)
{
    ACCSearchAlarmInfoStruct reply;
    if (!ParseSearchEvent(reply, xml)) {
        KLOG_ERROR(kLogger, "[SearchEventCallBack] Parse search event callback XML failed");
        return;
    }
    if (reply.iSourceIndex != kSyncSourceIndex)
        return;
    // The reply carries card numbers: a summary at Info, no reply text.
    KLOG_INFO(kLogger, "Sync device [%s] event callback. Status: %d, SerialNo: %u", deviceId.c_str(), reply.iStatus,
              reply.struAlarmInfo.SerialNo);
    switch (reply.iStatus) {
    case 0:
        StoreEvent(deviceId, reply.iEventCode, reply.struAlarmInfo);
        break;
    case 1:
        AddFinishedDevice(deviceId, deviceId);
        break;
    case 2:
        AddFailedDevice(deviceId, deviceId);
        break;
    default:
        break;
    }
}

void CSyncEventManager::StoreEvent(const std::string& deviceId, int eventId, ACCAlarmInfoStruct& event)
{
    event.IdAlarm = 0;
    event.Id = Keel::GuidUtil::CreateGuid();
    event.IdHost = deviceId;
    ConvertEventCodeToMajorMinor(&event.iMajor, &event.iMinor, &eventId);
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!manager) {
        KLOG_INFO(kLogger, "Device is not find");
        return;
    }
    orvane::IAbstractZebDevice* device = manager->GetDevice(deviceId);
    if (!device)
        return;
    event.HostName = device->GetName();
    int kind = 0;
    event.iEventCode = ConvertEventCodeToHostEvent(&kind, &eventId);
    if (kind == kResourceDoor) {
        DoorInfo door;
        if (device->GetDoorInfo(static_cast<unsigned>(event.iDoorNo), door))
            event.DoorName = door.strName;
    } else if (kind == kResourceCardReader) {
        CardReaderInfo reader;
        if (device->GetCardReaderInfo(event.iCardReaderNo, reader))
            event.CardReaderName = reader.strName;
    }
    manager->ReleaseDevice(device);

    const uint32_t serialNo = event.SerialNo;
    // The event's own week holds it, not the current one.
    const EventDBSession::ESerialLookup found =
        EventDBSession::QueryEventByIdHostAndSerialNo(deviceId, serialNo, event.tmTime);
    bool stored = found == EventDBSession::ESerialLookup::kFound;
    if (stored) {
        KLOG_INFO(kLogger, "SerialNo : %u is exist", serialNo);
    } else if (found == EventDBSession::ESerialLookup::kNotFound) {
        stored = EventDBSession::AddEvent(event);
        if (!stored)
            KLOG_INFO(kLogger, "insert SerialNo : %u is fail", serialNo);
    }
    // A row is only given up once its event is in the store: it is asked for again otherwise.
    if (!stored)
        return;
    if (EventDBSession::DeleteMissEventByDeviceIDAndSerialNo(deviceId, serialNo))
        KLOG_INFO(kLogger, "del SerialNo : %u is success", serialNo);
    else
        KLOG_INFO(kLogger, "del SerialNo : %u is fail", serialNo);
}

} // namespace Doorward
