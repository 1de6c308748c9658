#include "playwindow/AbstractSearchFileController.h"

#include "logical/PostToGui.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

namespace TesselPlayWindow {

CAbstractSearchFileController::CAbstractSearchFileController(QObject* parent) : QObject(parent)
{
    // The search's reports are emitted on the controller's thread (PostToGui): a direct connection.
    connect(this, &CAbstractSearchFileController::SignalSearchFileEvent, this,
            &CAbstractSearchFileController::OnSearchFileEvent);
}

void CAbstractSearchFileController::OnNotifySearch(const Rewinder::CSearchObserver::Param& param)
{
    Doorward::PostToGui(this, [this, event = CSearchFileEvent(param)] { emit SignalSearchFileEvent(event); });
}

void CAbstractSearchFileController::OnSearchFileEvent(CSearchFileEvent event)
{
    switch (event.GetType()) {
    case 1:
        emit SignalSearchFileStart();
        break;
    case 2:
        m_bSearching = false;
        emit SignalSearchFileInterrupt();
        emit SignalSearchFileComplete();
        break;
    case 3: {
        m_bSearching = false;
        emit SignalSearchFileFailed();
        emit SignalSearchFileComplete();
        CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowLastErrorInfo(
            host ? host->GetErrorInfoByCode(event.GetErrorModule(), event.GetErrorCode()) : QString(),
            TesselGUIToolkit::ConvertToUnicode(event.GetCamera().strName), GetFailedText(),
            TesselGUIToolkit::GetParentWindow(this));
        break;
    }
    case 4:
        m_bSearching = false;
        emit SignalSearchFileSucc();
        emit SignalSearchFileComplete();
        break;
    case 5:
        emit SignalNimboPlay(0, event.GetErrorModule(), event.GetErrorCode());
        break;
    case 6:
        emit SignalNimboPlay(1, 0, 0);
        break;
    case 7:
        emit SignalNimboPlay(2, 0, 0);
        break;
    default:
        break;
    }
}

} // namespace TesselPlayWindow
