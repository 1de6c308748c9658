#include "controller/AccessGroup/AdvancedFunctionsObserver.h"

#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"

namespace Doorward {

CAdvancedFunctionsObserver::CAdvancedFunctionsObserver() : QObject(nullptr)
{
    Keel::CSingleton<CDoorAccessDownloadMgr>::Instance()->RegisterObserver(
        static_cast<CDoorAccessDownloadMgrObserver*>(this));
    Keel::CSingleton<CPersonelManager>::Instance()->RegisterObserver(
        static_cast<orvane::IPersonelManagerObserver*>(this));
}

CAdvancedFunctionsObserver::~CAdvancedFunctionsObserver()
{
    // After this returns no delivery, not even one already queued, can reach the bridge.
    Keel::CSingleton<CDoorAccessDownloadMgr>::Instance()->SyncUnregisterObserver(
        static_cast<CDoorAccessDownloadMgrObserver*>(this));
    Keel::CSingleton<CPersonelManager>::Instance()->SyncUnregisterObserver(
        static_cast<orvane::IPersonelManagerObserver*>(this));
}

void CAdvancedFunctionsObserver::OnNotify(const CDoorAccessDownloadMgrObserver::Param& param)
{
    emit SignalDoorAccessDownloadMgrState(param);
}

void CAdvancedFunctionsObserver::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    emit SignalPersonelManagerState(param);
}

void CAdvancedFunctionsObserver::OnNotify(const orvane::IPersonelObserver::Param& param)
{
    emit SignalPersonelState(param);
}

} // namespace Doorward
