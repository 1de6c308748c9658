#include "logical/ACSEvent/SyncEventListener.h"

#include "logical/ACSEvent/SyncEventThread.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

namespace Doorward {

CSyncEventListener::CSyncEventListener(QObject* parent) : QObject(parent)
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!controller)
        return;
    connect(controller, &CPublicClientController::SignalEnableSyncEvent, this, &CSyncEventListener::OnEnableSyncEvent);
    connect(controller, &CPublicClientController::SignalDisableSyncEvent, this,
            &CSyncEventListener::OnDisableSyncEvent);
}

bool CSyncEventListener::Init()
{
    return true;
}

bool CSyncEventListener::UnInit()
{
    Keel::CSingleton<CSyncEventThread>::Instance()->StopThread();
    return true;
}

void CSyncEventListener::OnEnableSyncEvent()
{
    Keel::CSingleton<CSyncEventThread>::Instance()->StartThread();
}

void CSyncEventListener::OnDisableSyncEvent()
{
    Keel::CSingleton<CSyncEventThread>::Instance()->StopThread();
}

} // namespace Doorward
