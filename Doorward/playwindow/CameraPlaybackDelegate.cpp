#include "playwindow/CameraPlaybackDelegate.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

namespace TesselPlayWindow {

void CCameraPlaybackDelegate::HandlePlaybackEvent(const CPlaybackRemoteEvent& event)
{
    if (event.GetType() != 6)
        return;
    const QString text = TesselGUIToolkit::ConvertToUnicode(event.GetCamera().strName) + " " + tr("Playback complete.");
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInfoAtRightBottomANDAddEvent(
        text, TesselGUIToolkit::GetParentWindow(this));
}

} // namespace TesselPlayWindow
