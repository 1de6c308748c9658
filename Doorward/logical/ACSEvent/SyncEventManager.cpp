#include "logical/ACSEvent/SyncEventManager.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/AlarmManager.h"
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
        m_pending.clear();
        m_storeFailed.clear();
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
    return BuildSearchEventXml(xml, param, kSyncSourceIndex, false);
}

bool CSyncEventManager::SendSearchEvent(const ACCAlarmSearchParamStruct& param)
{
    std::string xml;
    if (!CreateSearchEventXml(xml, param))
        return false;
    const int result = SendSearchEventXml(param, xml);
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
    // Every reply as it came, before it is read, so that one that cannot be read is seen too.
    // It carries card numbers: at Info the device alone, at Debug the reply with them masked.
    KLOG_INFO(kLogger, "Sync device [%s] event callback.", deviceId.c_str());
    KLOG_DEBUG(kLogger, "Sync device [%s] event callback. Xml: %s", deviceId.c_str(),
               MaskedSearchEventReply(xml).c_str());
    ACCSearchAlarmInfoStruct reply;
    if (!ParseSearchEvent(reply, xml)) {
        KLOG_ERROR(kLogger, "[SearchEventCallBack] Parse search event callback XML failed");
        return;
    }
    if (reply.iSourceIndex != kSyncSourceIndex)
        return;
    const std::string& id = deviceId;
    switch (reply.iStatus) {
    case 0: {
        if (!CompleteEvent(id, reply.iEventCode, reply.struAlarmInfo))
            return;
        bool full = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto& waiting = m_pending[id];
            waiting.push_back(std::move(reply.struAlarmInfo));
            full = waiting.size() >= kStoreBatch;
        }
        if (full)
            StorePending(id, false, false);
        break;
    }
    case 1:
        StorePending(id, true, false);
        break;
    case 2:
        StorePending(id, true, true);
        break;
    default:
        break;
    }
}

CAlarmManager* CSyncEventManager::Store() const
{
    return m_pStore ? m_pStore : Keel::CSingleton<CAlarmManager>::Instance();
}

bool CSyncEventManager::CompleteEvent(const std::string& deviceId, int eventId, ACCAlarmInfoStruct& event)
{
    event.IdAlarm = 0;
    event.Id = Keel::GuidUtil::CreateGuid();
    event.IdHost = deviceId;
    ConvertEventCodeToMajorMinor(&event.iMajor, &event.iMinor, &eventId);
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!manager) {
        KLOG_INFO(kLogger, "Device is not find");
        return false;
    }
    orvane::IAbstractZebDevice* device = manager->GetDevice(deviceId);
    if (!device)
        return false;
    event.HostName = device->GetName();
    int kind = 0;
    event.iEventCode = ConvertEventCodeToHostEvent(&kind, &eventId);
    CAlarmManager::FillResourceName(*device, kind, event);
    manager->ReleaseDevice(device);
    return true;
}

void CSyncEventManager::StorePending(const std::string& deviceId, bool final, bool deviceFailed)
{
    std::vector<ACCAlarmInfoStruct> events;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_pending.find(deviceId);
        if (it != m_pending.end()) {
            events.swap(it->second);
            m_pending.erase(it);
        }
    }
    std::vector<std::pair<std::string, uint32_t>> keys;
    keys.reserve(events.size());
    for (const ACCAlarmInfoStruct& e : events)
        keys.emplace_back(e.IdHost, e.SerialNo);
    // Runs on the work thread once the events are in the store (or not).
    auto stored = [this, deviceId, final, deviceFailed, keys](const std::vector<bool>& inStore) {
        bool allIn = true;
        // A row is only given up once its event is in the store: it is asked for again
        // otherwise. The rows go in one transaction of their own.
        const bool inTransaction = EventDBSession::BeginTransaction();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (!inStore[i]) {
                allIn = false;
                continue;
            }
            if (EventDBSession::DeleteMissEventByDeviceIDAndSerialNo(keys[i].first, keys[i].second))
                KLOG_INFO(kLogger, "del SerialNo : %u is success", keys[i].second);
            else
                KLOG_INFO(kLogger, "del SerialNo : %u is fail", keys[i].second);
        }
        if (inTransaction && !EventDBSession::CommitTransaction())
            KLOG_WARN(kLogger, "Device %s: the rows of the stored events stay; the next pass finds them stored",
                      deviceId.c_str());
        if (!allIn) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_storeFailed.insert(deviceId);
        }
        if (!final)
            return;
        bool failed = deviceFailed;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            failed = failed || m_storeFailed.count(deviceId) > 0;
        }
        if (failed)
            AddFailedDevice(deviceId, deviceId);
        else
            AddFinishedDevice(deviceId, deviceId);
    };
    if (!Store()->PostStoreFetchedEvents(std::move(events), stored)) {
        KLOG_ERROR(kLogger, "Device %s: the fetched events could not be stored (the work thread refused them)",
                   deviceId.c_str());
        if (final)
            AddFailedDevice(deviceId, deviceId);
    }
}

} // namespace Doorward
