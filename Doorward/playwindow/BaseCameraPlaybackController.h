/*
 * Ties one recorded-video playback object to a camera, a display window, a context menu and a
 * delegate. Callers supply these through setters and then drive playback, sound, snapshots and
 * panoramic view through methods that mostly report success as a bool, while state changes go out
 * as Qt signals. The window, menu and delegate are only watched through guarded pointers; the
 * playback and thermometry objects are owned here. Library notifications enter through OnNotify,
 * possibly off the GUI thread, and SignalPlaybackEvent and OnPlaybackEvent have matching by-value
 * signatures, so a queued connection can carry an event between threads.
 */
#pragma once

#include "playwindow/AbstractPlaybackController.h"
#include "playwindow/PlaybackAbility.h"
#include "playwindow/PlaybackMenuManager.h"
#include "playwindow/PlaybackPermission.h"
#include "playwindow/PlaybackRemoteEvent.h"
#include "playwindow/PlaybackString.h"

#include "Rewinder/PlaybackCamera.h"
#include "Streamloom/StreamloomRecords.h"
#include "TesselGUIToolkit/DataObjectMapper.h"
#include "Viewhub/CameraStruct.h"

#include <QMap>
#include <QPointer>
#include <QPolygon>
#include <QTimer>
#include <QVector>
#include <QWidget>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace TesselPlayWindow {

class CAbstractCameraPlaybackDelegate;
// A forward declaration is enough for the unique_ptr member below, but the constructor and
// destructor must be defined where this type is complete, because they can need to delete it.
class CPlaybackThermometricData;

// Plays one camera's recorded video in one display window and keeps the playback context
// menu in step with what the playback does. GUI thread only, except OnNotify.
class CBaseCameraPlaybackController : public CAbstractPlaybackController,
                                      public Rewinder::CPlaybackObserver,
                                      public CPlaybackAbility,
                                      public CPlaybackPermission,
                                      public CPlaybackString,
                                      public TesselGUIToolkit::CDataObjectMapper {
    Q_OBJECT

public:
    explicit CBaseCameraPlaybackController(QObject* parent = nullptr);
    // Has to stay out of line: a destructor defaulted in this header would instantiate the deleter
    // of m_pThermometricData on an incomplete type and fail to compile.
    ~CBaseCameraPlaybackController() override;

    int GetPort() override;
    void RegisterDrawFun(Rewinder::DrawFun fn, long user, unsigned n) override;
    bool SetDisplayRegion(float left, float top, float right, float bottom) override;
    // Takes a plain QObject, while m_pPlaybackDelegate holds the narrower delegate type, so the
    // pointer has to be converted before it can be stored.
    virtual void SetPlaybackDelegate(QObject* delegate);
    // Virtual, so a subclass can extend it; called during construction or destruction of this
    // class, it would still run this class's version and not the subclass's.
    virtual void Clear();

    // May be called off the GUI thread, so it must not touch widgets, the menu or m_timerOSD
    // directly; a QTimer can only be started and stopped from the thread it lives in.
    void OnNotify(const Rewinder::CPlaybackObserver::Param& param) override;

    void SetPlayWindow(QWidget* window);
    void SetMenu(CPlaybackMenuManager* menu);
    // Returns null before a menu is set and again once the menu has been destroyed, so check the
    // result on each use.
    CPlaybackMenuManager* GetMenu() const { return m_pMenu; }
    bool SetParams(const orvane::ICamera* camera, const std::vector<Rewinder::CPlaybackFile*>& files, bool);

    bool PlayByTime(int64_t t);
    bool StartSequencePlayback(int64_t t);
    bool StartReversePlayback(int64_t t, bool convert);
    bool StartConvertPlayback(int resolution, int bitRate, int frameRate, int64_t t);
    void StopPlayback();

    bool Pause(bool bPause);
    bool Frame();
    bool Normal();
    bool Fast();
    bool Slow();

    bool IsPlaybacking() const;
    bool IsPause() const;
    bool IsFrame() const;
    bool IsReversePlaybacking() const;
    bool IsSequencePlaybacking() const;
    bool IsConvertPlaybacking() const;
    bool RefreshPlay();
    int GetPlaybackSpeed() const;
    int64_t GetOSDTime() const;
    int GetStreamHandle() const;
    // Returns a copy, so changing the result does not alter the controller's own record.
    orvane::CameraStruct GetCameraStruct() const { return m_struCamera; }
    const orvane::ICamera* GetCamera() const { return m_pCamera; }
    // The library object (tests read its frames).
    Rewinder::CPlaybackCamera* GetPlaybackCamera() const { return m_pPlayback.get(); }

    // Snapshots and recording.
    bool Snapshot();
    bool SnapshotWithCustomName();
    std::string GetLastSnapshotPath() const;
    bool StartClips();
    void StopClips();
    bool IsClips() const;
    // Sound.
    bool OpenSound();
    // The parameter is unsigned 16-bit, so a negative int passed here wraps before the call: -1
    // arrives as 65535, not as an error.
    bool SetVolume(uint16_t volume);
    void CloseSound();
    bool IsOpenSound() const;
    uint16_t GetVolume() const;
    // Panoramic view of fish-eye pictures.
    void UpdatePanoramicView(int state);
    void SwitchPanoramicView(int param, bool* bOn);
    bool RotatePanoramicView(tagFRAMOTSRTransformParam* param);
    bool IsPanoramicOn() const { return m_bPanoramicOn; }
    // Thermometry.
    void SetTemperatureDisplay(bool on);
    bool IsTemperatureDisplayOn() const { return m_bTemperatureDisplay; }
    // The pointer is borrowed: the controller keeps ownership, and the result may be null when no
    // thermometry object exists.
    CPlaybackThermometricData* GetThermometricData() const { return m_pThermometricData.get(); }
    bool GetPictureSize(unsigned& width, unsigned& height);
    bool GetTemperatureData(Streamloom::TemperatureData& data, int w, int h, float x, float y);
    void GetRealRects(QMap<int, QPolygon>& out) const;
    // Cloud play and stream keys.
    void OnNimboPlayCallback(int iType, int iErrorModule, int iErrorCode);
    std::string GetNimboSession() const { return m_strNimboSession; }
    // Taken by value and then moved into the field, so a caller that passes a temporary or uses
    // std::move avoids a string copy.
    void SetNimboSession(std::string session) { m_strNimboSession = std::move(session); }
    bool IsStreamKeyInvalid(const orvane::ICamera* camera);

signals:
    void SignalInitPlayState();
    void SignalReadyPlayState();
    void SignalPlaybackStarted();
    void SignalSwitchFile();
    void SignalPlaybackStopped();
    void SignalUpdateOSDTime(time_t tmOSD);
    void SignalSetPlayTime(time_t tmPlay);
    void SignalPlaySpeedChanged(int iSpeed);
    void SignalSyncPause();
    void SignalCancelPause();
    void SignalRecordChanged(bool bRecord);
    void SignalPictureSizeChanged();
    void SignalPlayStateChanged();
    void SignalAboutToClear(uint uCameraID);
    void SignalEagleStateChanged(bool bState);
    void SignalNimboPlayException(int iErrorModule, int iErrorCode);
    void SignalNimboStreamKeyInput();
    void SignalParamChanged();
    // The event type is written with its namespace because moc records parameter types as text;
    // string-based connections and queued delivery match on that text. Queued delivery also needs
    // the type registered with Qt's meta-type system.
    void SignalPlaybackEvent(TesselPlayWindow::CPlaybackRemoteEvent eventPlayback);

public slots:
    void OnDrawDigitalZoom(QVector<Streamloom::Sharp> vsSharp);
    // QMap and QPolygon are implicitly shared, so passing them by value costs little until one
    // side modifies its copy.
    void OnRealRects(QMap<int, QPolygon> vcPolygons);
    void OnPlaybackEvent(TesselPlayWindow::CPlaybackRemoteEvent eventPlayback);
    void OnTimerout();

protected:
    QWidget* ParentWidget();
    void ShowError(const QString& errorText, const QString& name, const QString& caption);
    // The host's last error with the camera's name.
    void ShowLastError(const QString& caption);
    QString CameraName() const;

private:
    void ClearOwn();
    void PublishIdle();
    void PublishReady();
    void PublishOpening();
    void PublishPlaying();
    void PublishHeldColumn();
    void PublishPaused();
    void PublishSingleFrame();
    void PublishStopped();
    void ApplySpeedRule();
    void ApplyTagRule();
    void SetSoundEnabledValue(bool enabled);
    void SetEnabled(int code, bool on);
    void SetVisible(int code, bool on);
    void RememberSound(bool remember);
    void RestoreSound();
    bool Control(bool ok);
    bool CanControl() const;
    // Handling of the tool events; false when the event must not reach the delegate.
    bool HandleToolEvent(const CPlaybackRemoteEvent& event);
    void ShowCameraNotice(const QString& text);
    // The right, the disk space and the library's snapshot, each refusal reported.
    bool TakeSnapshot();

    // QPointer resets itself to null when the object is destroyed, so the delegate, window and
    // menu may go away before the controller; test each one before use.
    QPointer<CAbstractCameraPlaybackDelegate> m_pPlaybackDelegate;
    std::unique_ptr<Rewinder::CPlaybackCamera> m_pPlayback;
    QPointer<QWidget> m_pPlayWindow;
    QPointer<CPlaybackMenuManager> m_pMenu;
    // A plain pointer, unlike the guarded ones above: nothing resets it when the camera object
    // goes away, so its lifetime has to be ensured from outside.
    const orvane::ICamera* m_pCamera = nullptr;
    orvane::CameraStruct m_struCamera;
    QTimer m_timerOSD;
    int64_t m_i64RecordStart = 0;
    bool m_bPlayTimePending = false;
    bool m_bRestoreSound = false;
    bool m_bSoundWasOpen = false;
    uint16_t m_uVolume = 0;
    bool m_bTemperatureDisplay = false;
    QMap<int, QPolygon> m_mapRealRects;
    bool m_bPanoramicCapable = false;
    bool m_bPanoramicOn = false;
    std::string m_strNimboSession;
    bool m_bCategory100Camera = false;
    // Declared last and therefore destroyed first, while m_pPlayback and the other fields still
    // exist; moving it above m_pPlayback would reverse that order.
    std::unique_ptr<CPlaybackThermometricData> m_pThermometricData;
};

} // namespace TesselPlayWindow
