/*
 * Declares a window that wraps an instant playback controller, so that owners can start, steer and
 * watch playback without handling the controller. Commands go in through the methods, state comes
 * back through the signals, and two private slots handle what cannot be relayed signal to signal.
 */
#pragma once

#include "playwindow/BasePlaybackDisplayWnd.h"
#include "playwindow/PlaybackRemoteEvent.h"

#include <cstdint>

namespace orvane {
class ICamera;
}

namespace TesselPlayWindow {

class CInstantPlaybackController;

// Plays one camera's recording around a moment with its own instant playback controller and
// relays the controller's state to its owner.
class CInstantPlaybackDisplayWnd : public CBasePlaybackDisplayWnd {
    Q_OBJECT

public:
    CInstantPlaybackDisplayWnd(CPlaybackMenuManager* menu, QWidget* parent = nullptr);
    ~CInstantPlaybackDisplayWnd() override;

    // begin and end bound the search for recordings; playFrom is the time at which playback then
    // starts.
    bool StartPlayback(const orvane::ICamera* camera, int64_t begin, int64_t end, int64_t playFrom);
    void StopPlayback();
    bool IsSequencePlaybacking() const;

    bool OpenSound();
    void CloseSound();
    bool IsOpenSound() const;
    uint16_t GetVolume() const;
    bool SetVolume(uint16_t volume);
    int GetPlaybackSpeed() const;
    bool GetPictureSize(unsigned& width, unsigned& height);
    bool IsClips() const;
    bool Snapshot();
    bool SetPlaybackTime(int64_t t);
    bool IsReversePlaybackSupported() const;

signals:
    void SignalStartPlaybackFailed();
    void SignalPlaybackStopped();
    void SignalPlaybackStarted();
    void SignalPlaySpeedChanged(int iSpeed);
    // The three sound signals are sent from OnPlaybackEvent; the others are relayed from the
    // controller.
    void SignalSoundChanged(bool bOpen);
    void SignalSoundValueChanged(uint uValue);
    void SignalSoundEnable(bool bEnable);
    void SignalRecordChanged(bool bRecord);
    void SignalScaleTypeChanged();

private slots:
    void OnPlaybackEvent(TesselPlayWindow::CPlaybackRemoteEvent eventPlayback);
    void OnHideAllAction();

private:
    // Both look at the same controller, Instant as the narrower type, and both can give null.
    CInstantPlaybackController* Instant() const;
    CBaseCameraPlaybackController* Camera() const;
};

} // namespace TesselPlayWindow
