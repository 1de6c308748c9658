/*
 * Ties a playback window to a controller of its own. The constructor creates the controller and
 * connects its signals to the window's, so an owner need only listen to the window. Calls go the
 * other way: the methods fetch the controller through Instant or Camera and forward to it, falling
 * back to false, 0 or no action when there is none.
 */
#include "playwindow/InstantPlaybackDisplayWnd.h"

#include "playwindow/AbstractDrawDelegate.h"
#include "playwindow/InstantPlaybackController.h"

namespace TesselPlayWindow {

CInstantPlaybackDisplayWnd::CInstantPlaybackDisplayWnd(CPlaybackMenuManager* menu, QWidget* parent)
    : CBasePlaybackDisplayWnd(menu, parent)
{
    // The window is the controller's QObject parent and therefore deletes it.
    auto* controller = new CInstantPlaybackController(menu, this);
    SetController(controller);
    connect(controller, &CBaseCameraPlaybackController::SignalPlaySpeedChanged, this,
            &CInstantPlaybackDisplayWnd::SignalPlaySpeedChanged);
    // A failed start and a failed search both leave as SignalStartPlaybackFailed, so the owner has
    // one failure to handle.
    connect(controller, &CInstantPlaybackController::SignalSignalStartPlaybackFailed, this,
            &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
    connect(controller, &CInstantPlaybackController::SignalSearchCameraFileFailed, this,
            &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
    connect(controller, &CBaseCameraPlaybackController::SignalPlaybackStopped, this,
            &CInstantPlaybackDisplayWnd::SignalPlaybackStopped);
    connect(controller, &CBaseCameraPlaybackController::SignalPlaybackStarted, this,
            &CInstantPlaybackDisplayWnd::SignalPlaybackStarted);
    connect(controller, &CBaseCameraPlaybackController::SignalRecordChanged, this,
            &CInstantPlaybackDisplayWnd::SignalRecordChanged);
    // A new picture size goes out as a change of scale type, without the size; GetPictureSize
    // supplies that.
    connect(controller, &CBaseCameraPlaybackController::SignalPictureSizeChanged, this,
            &CInstantPlaybackDisplayWnd::SignalScaleTypeChanged);
    connect(controller, &CBaseCameraPlaybackController::SignalPlaybackEvent, this,
            &CInstantPlaybackDisplayWnd::OnPlaybackEvent);
    connect(controller, &CBaseCameraPlaybackController::SignalInitPlayState, this,
            &CInstantPlaybackDisplayWnd::OnHideAllAction);
    // 1 is the draw type that CDigitalZoomDelegate reports. Its band shapes go straight to the
    // controller; without such a delegate nothing is connected.
    if (CAbstractDrawDelegate* zoom = FindDrawDelegate(1))
        connect(zoom, &CAbstractDrawDelegate::SignalDrawDigitalZoom, controller,
                &CBaseCameraPlaybackController::OnDrawDigitalZoom);
}

CInstantPlaybackDisplayWnd::~CInstantPlaybackDisplayWnd()
{
    // The controller is a child and still reports while the bases go: not to this part any more.
    if (CAbstractPlaybackController* controller = GetController())
        disconnect(controller, nullptr, this, nullptr);
}

// Null when no controller is set or it is of another type, which is why the callers test the
// result.
CInstantPlaybackController* CInstantPlaybackDisplayWnd::Instant() const
{
    return qobject_cast<CInstantPlaybackController*>(GetController());
}

// Casts to the base camera controller, which is enough for sound, volume, speed, size and
// snapshots.
CBaseCameraPlaybackController* CInstantPlaybackDisplayWnd::Camera() const
{
    return qobject_cast<CBaseCameraPlaybackController*>(GetController());
}

// False means the search could not be started. A failure that shows only after the search has
// answered comes through the same signal, when this method has already returned true.
bool CInstantPlaybackDisplayWnd::StartPlayback(const orvane::ICamera* camera, int64_t begin, int64_t end,
                                               int64_t playFrom)
{
    CInstantPlaybackController* c = Instant();
    if (!c || !c->StartPlayback(this, camera, begin, end, playFrom)) {
        emit SignalStartPlaybackFailed();
        return false;
    }
    return true;
}

void CInstantPlaybackDisplayWnd::StopPlayback()
{
    if (CInstantPlaybackController* c = Instant())
        c->StopPlayback();
}

bool CInstantPlaybackDisplayWnd::IsSequencePlaybacking() const
{
    CInstantPlaybackController* c = Instant();
    return c && c->IsSequencePlaybacking();
}

bool CInstantPlaybackDisplayWnd::OpenSound()
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->OpenSound();
}

void CInstantPlaybackDisplayWnd::CloseSound()
{
    if (CBaseCameraPlaybackController* c = Camera())
        c->CloseSound();
}

bool CInstantPlaybackDisplayWnd::IsOpenSound() const
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->IsOpenSound();
}

// 0 is also the answer without a controller, so it does not prove that the sound is turned down.
uint16_t CInstantPlaybackDisplayWnd::GetVolume() const
{
    CBaseCameraPlaybackController* c = Camera();
    return c ? c->GetVolume() : 0;
}

bool CInstantPlaybackDisplayWnd::SetVolume(uint16_t volume)
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->SetVolume(volume);
}

int CInstantPlaybackDisplayWnd::GetPlaybackSpeed() const
{
    CBaseCameraPlaybackController* c = Camera();
    return c ? c->GetPlaybackSpeed() : 0;
}

// Without a controller the result is false and neither argument is written, so callers must check
// it before using them.
bool CInstantPlaybackDisplayWnd::GetPictureSize(unsigned& width, unsigned& height)
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->GetPictureSize(width, height);
}

bool CInstantPlaybackDisplayWnd::IsClips() const
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->IsClips();
}

bool CInstantPlaybackDisplayWnd::Snapshot()
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->Snapshot();
}

// Goes through Instant, as starting and stopping do, and gives false when that controller is not
// there.
bool CInstantPlaybackDisplayWnd::SetPlaybackTime(int64_t t)
{
    CInstantPlaybackController* c = Instant();
    return c && c->PlayByTime(t);
}

bool CInstantPlaybackDisplayWnd::IsReversePlaybackSupported() const
{
    CBaseCameraPlaybackController* c = Camera();
    return c && c->IsSupportReversePlay();
}

// Turns the sound events into the window's signals: 20 reports sound on, 21 sound off, 22 a new
// volume and 23 whether sound is available. Other types are dropped here.
void CInstantPlaybackDisplayWnd::OnPlaybackEvent(TesselPlayWindow::CPlaybackRemoteEvent eventPlayback)
{
    switch (eventPlayback.GetType()) {
    case 20:
        emit SignalSoundChanged(true);
        break;
    case 21:
        emit SignalSoundChanged(false);
        break;
    case 22: {
        CBaseCameraPlaybackController* c = Camera();
        // The volume is read from the controller when the event is handled, not from the event, so
        // the value sent is the current one.
        emit SignalSoundValueChanged(c ? static_cast<uint>(c->GetVolume()) : 0u);
        break;
    }
    case 23:
        emit SignalSoundEnable(eventPlayback.GetSoundEnabled());
        break;
    default:
        break;
    }
}

// Runs on the controller's SignalInitPlayState and hides the menu's actions; without a menu
// manager it does nothing.
void CInstantPlaybackDisplayWnd::OnHideAllAction()
{
    if (CPlaybackMenuManager* menu = GetPlaybackMenuManager())
        menu->SetAllActionsVisible(false);
}

} // namespace TesselPlayWindow
