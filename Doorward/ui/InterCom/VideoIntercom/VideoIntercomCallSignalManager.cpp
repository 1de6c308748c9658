#include "ui/InterCom/VideoIntercom/VideoIntercomCallSignalManager.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"

#include <QMetaObject>

#include <vector>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

CPublicClientController* Controller()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}

void Start(int userId)
{
    if (CPublicClientController* controller = Controller())
        controller->StartVideoIntercom(userId);
}

// Stops a login's listening when the host still holds its handle.
void StopWhenOpen(int userId)
{
    CPublicClientController* controller = Controller();
    if (controller && controller->GetVideoIntercomHandleByUserID(userId) != -1)
        controller->StopVideoIntercom(userId);
}

} // namespace

CVideoIntercomCallSignalManager::CVideoIntercomCallSignalManager() = default;

CVideoIntercomCallSignalManager::~CVideoIntercomCallSignalManager() = default;

void CVideoIntercomCallSignalManager::Init()
{
    if (m_bInit)
        return;
    m_mapListened.clear();
    m_pDeviceManager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!m_pDeviceManager) {
        KLOG_WARN(kLogger, "No host device manager: intercom devices cannot call this client.");
        return;
    }
    ++m_uRound;
    std::vector<orvane::IAbstractZebDevice*> devices;
    m_pDeviceManager->GetAllDevices(devices);
    for (orvane::IAbstractZebDevice* device : devices) {
        if (!device)
            continue;
        const int userId = device->GetUserID();
        if (userId != -1)
            Start(userId);
        device->RegisterObserver(this);
        m_mapListened.emplace(device->GetDeviceGUID(), userId);
        m_pDeviceManager->ReleaseDevice(device);
    }
    m_pDeviceManager->RegisterObserver(this);
    m_bInit = true;
}

void CVideoIntercomCallSignalManager::UnInit()
{
    if (!m_bInit)
        return;
    m_bInit = false;
    ++m_uRound; // notices still queued are dropped
    m_pDeviceManager->UnregisterObserver(this);
    CPublicClientController* controller = Controller();
    for (const auto& [guid, userId] : m_mapListened) {
        if (userId != -1 && controller)
            controller->StopVideoIntercom(userId);
    }
    std::vector<orvane::IAbstractZebDevice*> devices;
    m_pDeviceManager->GetAllDevices(devices);
    for (orvane::IAbstractZebDevice* device : devices) {
        if (!device)
            continue;
        if (m_mapListened.count(device->GetDeviceGUID()) != 0)
            device->UnregisterObserver(this);
        m_pDeviceManager->ReleaseDevice(device);
    }
    m_pDeviceManager = nullptr;
}

void CVideoIntercomCallSignalManager::OnNotify(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    const unsigned round = m_uRound.load();
    PostToGui(
        this,
        [this, param, round] {
            if (m_bInit && round == m_uRound.load())
                OnNotifyAbstractZebDeviceManager(param);
        },
        Qt::QueuedConnection);
}

void CVideoIntercomCallSignalManager::OnNotify(const orvane::IAbstractZebDeviceObserver::Param& param)
{
    const unsigned round = m_uRound.load();
    PostToGui(
        this,
        [this, param, round] {
            if (m_bInit && round == m_uRound.load())
                OnNotifyAbstractZebDevice(param);
        },
        Qt::QueuedConnection);
}

void CVideoIntercomCallSignalManager::OnNotifyAbstractZebDeviceManager(
    const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    if (!m_pDeviceManager)
        return;
    if (param.nType == 0) {
        orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(param.strDeviceGUID);
        if (!device)
            return;
        const int userId = device->GetUserID();
        if (userId != -1)
            Start(userId);
        // A device announced twice is still observed once.
        if (m_mapListened.count(param.strDeviceGUID) == 0)
            device->RegisterObserver(this);
        m_mapListened[param.strDeviceGUID] = userId;
        m_pDeviceManager->ReleaseDevice(device);
    } else if (param.nType == 1) {
        auto it = m_mapListened.find(param.strDeviceGUID);
        if (it == m_mapListened.end())
            return;
        StopWhenOpen(it->second);
        m_mapListened.erase(it);
    }
}

void CVideoIntercomCallSignalManager::OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param)
{
    if (!m_pDeviceManager)
        return;
    if (param.nType == 0 || param.nType == 7) {
        DeviceInfo info;
        if (!m_pDeviceManager->GetDeviceInfo(info, param.strDeviceGUID))
            return;
        if (param.nType == 0 || info.iLoginID != -1)
            Start(info.iLoginID);
        auto it = m_mapListened.find(param.strDeviceGUID);
        if (it != m_mapListened.end())
            it->second = info.iLoginID;
    } else if (param.nType == 2) {
        auto it = m_mapListened.find(param.strDeviceGUID);
        if (it == m_mapListened.end())
            return;
        StopWhenOpen(it->second);
        it->second = -1;
    }
}

} // namespace Doorward
