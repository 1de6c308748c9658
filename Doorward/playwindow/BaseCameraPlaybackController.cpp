#include "playwindow/BaseCameraPlaybackController.h"

#include "controller/Playback/DeviceNetworkError.h"
#include "logical/PostToGui.h"
#include "playwindow/CameraPlaybackDelegate.h"
#include "playwindow/CustomCaptureDialog.h"
#include "playwindow/PlaybackMenuManager.h"
#include "playwindow/PlaybackThermometricData.h"

#include "Featurebook/ConfigCapXML.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SystemStatusMonitor.h"

#include <QDateTime>

#include <algorithm>

namespace TesselPlayWindow {

namespace {

// Keys of the state mapper (enabled, visible) and the actions they drive.
struct MappedAction {
    int code;
    int enabledKey;
    int visibleKey; // 0: not mapped
};
const MappedAction kMapped[] = {{1, 1, 2},   {2, 3, 4},   {3, 5, 6},   {4, 7, 8},   {8, 9, 10},
                                {7, 11, 12}, {5, 15, 16}, {6, 17, 18}, {24, 40, 0}, {15, 41, 42}};
const MappedAction* Mapped(int code)
{
    for (const MappedAction& m : kMapped)
        if (m.code == code)
            return &m;
    return nullptr;
}

// Actions enabled while something is shown: zoom, temperature, precise position, snapshots.
const int kShownActions[] = {9, 15, 16, 17, 18, 19, 20, 21};

// Host log types.
constexpr int kLogPlaybackStart = 802;
constexpr int kLogPlaybackStop = 803;
constexpr int kLogSnapshot = 806;
constexpr int kLogClipStart = 807;
constexpr int kLogClipSaved = 808;

constexpr int kDeviceClassFishEye = 47;
constexpr int kCategoryCloud = 100;
constexpr int kAccessKindKeyed = 4;
constexpr int kCurFileKindTag = 4;
constexpr int kOsdMs = 300;
const char* const kLogger = "PlayWindow";

CPublicClientController* Host()
{
    return TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
}
Viewhub::CInformationMgr* Notices()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}
CSystemStatusMonitor* Status()
{
    return TesselGUIToolkit::CUiSingleton<CSystemStatusMonitor>::Instance();
}
int64_t Now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The thermometry callback of the library: on its thread, it touches only the data object.
void ThermometricDataCallback(int, const Rewinder::AdditionData* data, void* user)
{
    if (data && data->pData && user)
        static_cast<CPlaybackThermometricData*>(user)->SetThermometricData(data->pData,
                                                                           CPlaybackThermometricData::kBlockSize);
}

int StreamKindParam(int cameraKind)
{
    switch (cameraKind) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 3:
        return 2;
    default:
        return -1;
    }
}

} // namespace

CBaseCameraPlaybackController::CBaseCameraPlaybackController(QObject* parent)
    : CAbstractPlaybackController(parent), m_pPlaybackDelegate(new CCameraPlaybackDelegate(this)),
      m_pPlayback(std::make_unique<Rewinder::CPlaybackCamera>()), m_timerOSD(this), m_i64RecordStart(Now())
{
    m_pPlayback->RegisterObserver(this);
    qRegisterMetaType<time_t>("time_t");
    // The player's reports are emitted on the controller's thread (PostToGui): a direct connection.
    connect(this, &CBaseCameraPlaybackController::SignalPlaybackEvent, this,
            &CBaseCameraPlaybackController::OnPlaybackEvent);
    connect(&m_timerOSD, &QTimer::timeout, this, &CBaseCameraPlaybackController::OnTimerout);
    qRegisterMetaType<QMap<int, QPolygon>>("QMap<int,QPolygon>");
    m_pThermometricData = std::make_unique<CPlaybackThermometricData>();
    connect(m_pThermometricData.get(), &CPlaybackThermometricData::SignalRealPlaybackRect, this,
            &CBaseCameraPlaybackController::OnRealRects);
}

CBaseCameraPlaybackController::~CBaseCameraPlaybackController()
{
    ClearOwn();
    if (m_pPlayback) {
        m_pPlayback->SyncUnregisterObserver(this);
        CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
        m_pPlayback.reset();
    }
}

// ---- small helpers ----

QWidget* CBaseCameraPlaybackController::ParentWidget()
{
    return TesselGUIToolkit::GetParentWindow(this);
}

QString CBaseCameraPlaybackController::CameraName() const
{
    return TesselGUIToolkit::ConvertToUnicode(m_struCamera.strName);
}

void CBaseCameraPlaybackController::ShowError(const QString& errorText, const QString& name, const QString& caption)
{
    Notices()->ShowLastErrorInfo(errorText, name, caption, ParentWidget());
}

void CBaseCameraPlaybackController::ShowLastError(const QString& caption)
{
    CPublicClientController* host = Host();
    ShowError(host ? host->GetErrorInfo() : QString(), CameraName(), caption);
}

void CBaseCameraPlaybackController::ShowCameraNotice(const QString& text)
{
    Notices()->ShowInformationAtScreenRightBottom(text, ParentWidget(), false, false, false);
}

void CBaseCameraPlaybackController::SetEnabled(int code, bool on)
{
    if (const MappedAction* m = Mapped(code)) {
        if (code == 24)
            SetSoundEnabledValue(on);
        else
            SetMappedValue(m->enabledKey, on);
        return;
    }
    if (m_pMenu)
        m_pMenu->SetActionEnabled(code, on);
}

void CBaseCameraPlaybackController::SetVisible(int code, bool on)
{
    const MappedAction* m = Mapped(code);
    if (m && m->visibleKey) {
        SetMappedValue(m->visibleKey, on);
        return;
    }
    if (m_pMenu)
        m_pMenu->SetActionVisible(code, on);
}

void CBaseCameraPlaybackController::SetSoundEnabledValue(bool enabled)
{
    if (!SetMappedValue(40, enabled))
        return;
    CPlaybackRemoteEvent event(23);
    event.SetSoundEnabled(enabled);
    emit SignalPlaybackEvent(event);
}

// ---- set-up ----

int CBaseCameraPlaybackController::GetPort()
{
    return m_pPlayback ? static_cast<int>(m_pPlayback->GetPort()) : -1;
}

void CBaseCameraPlaybackController::RegisterDrawFun(Rewinder::DrawFun fn, long user, unsigned n)
{
    if (m_pPlayback)
        m_pPlayback->RegisterDrawFun(fn, user, n);
}

void CBaseCameraPlaybackController::SetPlaybackDelegate(QObject* delegate)
{
    m_pPlaybackDelegate = qobject_cast<CAbstractCameraPlaybackDelegate*>(delegate);
}

void CBaseCameraPlaybackController::SetPlayWindow(QWidget* window)
{
    if (window != m_pPlayWindow)
        m_pPlayWindow = window;
}

void CBaseCameraPlaybackController::SetMenu(CPlaybackMenuManager* menu)
{
    if (menu == m_pMenu)
        return;
    if (m_pMenu)
        for (const MappedAction& m : kMapped)
            if (QAction* action = m_pMenu->FindAction(m.code))
                RemoveMapping(action);
    m_pMenu = menu;
    if (m_pMenu) {
        for (const MappedAction& m : kMapped) {
            QAction* action = m_pMenu->FindAction(m.code);
            if (!action)
                continue;
            AddMapping(m.enabledKey, "enabled", action);
            if (m.visibleKey)
                AddMapping(m.visibleKey, "visible", action);
        }
    }
    PublishIdle();
}

bool CBaseCameraPlaybackController::SetParams(const orvane::ICamera* camera,
                                              const std::vector<Rewinder::CPlaybackFile*>& files, bool)
{
    if (!m_pPlayWindow || !camera || !m_pPlayback)
        return false;
    PublishIdle();
    const orvane::CameraStruct record = camera->GetCameraStruct();
    const bool ok = m_pPlayback->SetParams(m_pPlayWindow->winId(), camera, files);
    if (ok) {
        m_struCamera = record;
        m_pCamera = camera;
        emit SignalParamChanged();
        PublishReady();
    } else {
        m_struCamera = orvane::CameraStruct();
        m_pCamera = nullptr;
        CPublicClientController* host = Host();
        ShowError(host ? host->GetErrorInfo() : QString(), QString(), QString());
        emit SignalParamChanged();
    }
    return ok;
}

void CBaseCameraPlaybackController::Clear()
{
    ClearOwn();
}

void CBaseCameraPlaybackController::ClearOwn()
{
    StopPlayback();
    emit SignalAboutToClear(m_struCamera.uCameraID);
    if (m_pPlayback)
        m_pPlayback->DisableParams();
    m_struCamera = orvane::CameraStruct();
    m_pCamera = nullptr;
    PublishIdle();
    ResetPlaybackAbility();
    emit SignalParamChanged();
    m_bPlayTimePending = false;
}

// ---- state publications ----

void CBaseCameraPlaybackController::PublishIdle()
{
    PublishStopped();
    SetVisible(1, IsSupportReversePlay());
    SetEnabled(1, false);
    SetVisible(2, true);
    SetEnabled(2, false);
    SetVisible(10, true);
    SetEnabled(10, false);
    SetVisible(14, IsSupportConvertPlay());
    SetEnabled(14, false);
    SetVisible(22, true);
    SetVisible(23, !IsCategory100());
    SetEnabled(23, false);
    SetVisible(26, true);
    SetEnabled(26, false);
    SetVisible(27, m_bPanoramicCapable);
    SetEnabled(27, false);
    emit SignalInitPlayState();
    emit SignalPlayStateChanged();
}

void CBaseCameraPlaybackController::PublishReady()
{
    const bool c = IsCategory100();
    SetVisible(1, IsSupportReversePlay());
    SetEnabled(1, true);
    SetVisible(2, true);
    SetEnabled(2, true);
    SetVisible(3, false);
    SetVisible(4, true);
    SetVisible(5, !c);
    SetVisible(6, !c);
    SetVisible(7, false);
    SetVisible(8, true);
    for (int code : kShownActions)
        SetVisible(code, true);
    SetVisible(14, IsSupportConvertPlay());
    SetEnabled(14, true);
    SetVisible(22, true);
    SetVisible(23, !c);
    SetEnabled(23, true);
    SetVisible(24, true);
    SetVisible(26, true);
    SetEnabled(26, false);
    SetVisible(27, m_bPanoramicCapable);
    SetEnabled(27, false);
    SetVisible(28, true);
    ApplyTagRule();
    emit SignalReadyPlayState();
    emit SignalPlayStateChanged();
    m_bPlayTimePending = true;
}

void CBaseCameraPlaybackController::PublishOpening()
{
    for (int code : {1, 2, 3, 5, 6, 7, 8, 10, 14, 26, 27})
        SetEnabled(code, false);
    SetEnabled(4, true);
    SetEnabled(23, true);
    SetMappedValue(40, false); // the sound action, without an event
}

void CBaseCameraPlaybackController::PublishPlaying()
{
    if (!m_pPlayback || !m_pPlayback->IsPlaybacking())
        return;
    if (m_pPlayWindow)
        m_pPlayWindow->setUpdatesEnabled(false);
    m_timerOSD.start(kOsdMs);
    const bool forward = m_pPlayback->IsSequencePlaybacking();
    const bool reverse = m_pPlayback->IsReversePlaybacking();
    const bool converting = m_pPlayback->IsConvertPlaybacking();
    SetVisible(1, forward && IsSupportReversePlay() && !converting);
    SetEnabled(1, forward);
    SetVisible(2, !forward || converting);
    SetEnabled(2, !forward || converting);
    SetVisible(3, true);
    SetEnabled(3, true);
    SetEnabled(4, true);
    SetVisible(7, reverse);
    SetEnabled(7, reverse);
    SetVisible(8, forward);
    SetEnabled(8, forward);
    for (int code : kShownActions)
        SetEnabled(code, true);
    SetVisible(14, IsSupportConvertPlay() && !converting);
    SetEnabled(14, !converting);
    SetVisible(22, true);
    SetEnabled(22, true);
    SetEnabled(24, !reverse);
    if (m_pMenu) {
        QAction* channel = m_pMenu->FindAction(25);
        SetEnabled(25, channel && channel->menu() && !channel->menu()->actions().isEmpty());
    }
    SetVisible(26, true);
    SetEnabled(26, true);
    SetVisible(27, m_bPanoramicCapable);
    SetEnabled(27, true);
    if (m_bTemperatureDisplay) {
        SetMappedValue(41, true);
        SetMappedValue(42, true);
        SetTemperatureDisplay(true);
    }
    ApplySpeedRule();
    ApplyTagRule();
    emit SignalPlaySpeedChanged(GetPlaybackSpeed());
}

void CBaseCameraPlaybackController::PublishHeldColumn()
{
    // Paused and single frame: both starts offered, no pause, stop possible.
    SetVisible(1, IsSupportReversePlay());
    SetEnabled(1, true);
    SetVisible(2, true);
    SetEnabled(2, true);
    SetVisible(3, false);
    SetEnabled(3, false);
    SetEnabled(4, true);
}

void CBaseCameraPlaybackController::PublishPaused()
{
    if (!m_pPlayback || !m_pPlayback->IsPause())
        return;
    PublishHeldColumn();
    SetEnabled(7, false);
    SetEnabled(8, false);
    for (int code : kShownActions)
        SetEnabled(code, true);
    SetVisible(14, IsSupportConvertPlay());
    SetEnabled(14, true);
    SetVisible(22, true);
    SetEnabled(22, true);
    ApplySpeedRule();
}

void CBaseCameraPlaybackController::PublishSingleFrame()
{
    if (!m_pPlayback || !m_pPlayback->IsFrame())
        return;
    const bool reverse = m_pPlayback->IsReversePlaybacking();
    PublishHeldColumn();
    SetEnabled(7, reverse);
    SetEnabled(8, !reverse);
    for (int code : kShownActions)
        SetEnabled(code, true);
    SetVisible(22, true);
    SetEnabled(22, true);
    ApplySpeedRule();
}

void CBaseCameraPlaybackController::PublishStopped()
{
    if (m_pPlayback && (m_pPlayback->IsPlaybacking() || m_pPlayback->IsAbortToPlayback()))
        return;
    if (m_pPlayWindow)
        m_pPlayWindow->setUpdatesEnabled(true);
    const bool enabled = m_pPlayback && m_pPlayback->IsEnable();
    SetVisible(1, IsSupportReversePlay());
    SetEnabled(1, enabled);
    SetVisible(2, true);
    SetEnabled(2, enabled);
    SetVisible(3, false);
    SetEnabled(3, false);
    SetEnabled(4, false);
    SetVisible(5, !IsCategory100());
    SetEnabled(5, false);
    SetVisible(6, !IsCategory100());
    SetEnabled(6, false);
    SetEnabled(7, false);
    SetEnabled(8, false);
    for (int code : kShownActions)
        SetEnabled(code, false);
    SetEnabled(11, false);
    SetEnabled(12, false);
    SetVisible(14, IsSupportConvertPlay());
    SetEnabled(14, enabled);
    SetEnabled(22, false);
    SetEnabled(24, false);
    SetEnabled(25, false);
    SetEnabled(26, false);
    SetEnabled(27, false);
    ApplySpeedRule();
    if (m_pMenu)
        m_pMenu->hide();
    m_timerOSD.stop();
}

void CBaseCameraPlaybackController::ApplySpeedRule()
{
    if (!m_pPlayback || !m_pPlayback->IsPlaybacking()) {
        SetEnabled(5, false);
        SetEnabled(6, false);
        return;
    }
    SetVisible(5, !IsCategory100());
    SetVisible(6, !IsCategory100());
    if (m_pPlayback->IsPause() || m_pPlayback->IsFrame()) {
        SetEnabled(5, false);
        SetEnabled(6, false);
        return;
    }
    const int speed = m_pPlayback->GetPlaybackSpeed();
    if (!m_bCategory100Camera) {
        SetEnabled(5, speed != 4);
        SetEnabled(6, speed != -4);
    } else {
        if (speed == 4)
            SetEnabled(5, false);
        if (speed == -4)
            SetEnabled(6, false);
    }
}

void CBaseCameraPlaybackController::ApplyTagRule()
{
    SetVisible(10, IsSupportTag());
    SetEnabled(10, true);
    SetEnabled(13, true);
    bool add = false;
    if (m_pPlayback && m_pPlayback->IsPlaybacking()) {
        const Rewinder::CPlaybackFile* file = m_pPlayback->GetCurPlayFile();
        add = !(file && file->GetFileKind() == kCurFileKindTag && m_pPlayback->IsGetStreamFromNAS());
    }
    SetEnabled(11, add);
    SetEnabled(12, add);
}

// ---- reports ----

void CBaseCameraPlaybackController::OnNotify(const Rewinder::CPlaybackObserver::Param& param)
{
    Doorward::PostToGui(this, [this, event = CPlaybackRemoteEvent(param)] { emit SignalPlaybackEvent(event); });
}

void CBaseCameraPlaybackController::OnPlaybackEvent(CPlaybackRemoteEvent event)
{
    CPlaybackAbilityManager* abilities = CPlaybackAbilityManager::Instance();
    CPublicClientController* host = Host();
    auto stopped = [&]() {
        if (event.GetFlag())
            abilities->RemoveReversePlayback(m_pPlayback.get());
        PublishStopped();
        emit SignalPlaybackStopped();
        emit SignalPlayStateChanged();
        if (host)
            host->WritePlaybackLog(kLogPlaybackStop, m_struCamera);
    };
    switch (event.GetType()) {
    case 1:
        PublishOpening();
        if (event.GetFlag())
            abilities->AddReversePlayback(m_pPlayback.get());
        else
            abilities->RemoveReversePlayback(m_pPlayback.get());
        if (host)
            host->WritePlaybackLog(kLogPlaybackStart, m_struCamera);
        break;
    case 2:
        PublishPlaying();
        emit SignalPlaybackStarted();
        emit SignalPlayStateChanged();
        RestoreSound();
        break;
    case 3:
        PublishOpening();
        break;
    case 4:
        PublishPlaying();
        emit SignalSwitchFile();
        RestoreSound();
        break;
    case 5:
    case 6:
        stopped();
        break;
    case 7:
        ShowError(host ? host->GetErrorInfoByCode(event.GetErrorModule(), event.GetErrorCode()) : QString(),
                  TesselGUIToolkit::ConvertToUnicode(event.GetCamera().strName), tr("Playback failed!"));
        stopped();
        break;
    case 8:
        PublishPaused();
        emit SignalPlayStateChanged();
        break;
    case 9:
        emit SignalPlayStateChanged();
        break;
    case 10:
        PublishPlaying();
        emit SignalCancelPause();
        emit SignalPlayStateChanged();
        break;
    case 11:
        emit SignalPlaySpeedChanged(GetPlaybackSpeed());
        ApplySpeedRule();
        break;
    case 12:
        PublishSingleFrame();
        emit SignalPlayStateChanged();
        break;
    case 13:
        PublishPlaying();
        emit SignalPlayStateChanged();
        break;
    default:
        if (!HandleToolEvent(event))
            return;
        break;
    }
    if (m_pPlaybackDelegate)
        m_pPlaybackDelegate->HandlePlaybackEvent(event);
}

void CBaseCameraPlaybackController::RememberSound(bool remember)
{
    m_bRestoreSound = remember;
    m_bSoundWasOpen = remember && m_pPlayback->IsOpenSound();
    m_uVolume = remember ? m_pPlayback->GetVolume() : 0;
}

void CBaseCameraPlaybackController::RestoreSound()
{
    if (!m_bRestoreSound || !m_bSoundWasOpen)
        return;
    // Once: a later file switch must not reopen what the operator closed.
    m_bRestoreSound = false;
    if (OpenSound())
        SetVolume(m_uVolume);
}

// ---- starts ----

bool CBaseCameraPlaybackController::PlayByTime(int64_t t)
{
    if (t == -1 || !m_pPlayback || !m_pPlayback->IsEnable())
        return false;
    if (!CheckPlaybackRight(m_struCamera, ParentWidget(), true) || m_pPlayback->IsAbortToPlayback())
        return false;
    if (m_pPlayback->SetPlaybackTime(t, false, false)) {
        emit SignalPlayStateChanged();
        return true;
    }
    ShowLastError(tr("Playback failed!"));
    return false;
}

bool CBaseCameraPlaybackController::StartSequencePlayback(int64_t t)
{
    if (!m_pPlayback || !m_pCamera || !GetMappedValue(3).toBool())
        return false;
    if (!CheckPlaybackRight(m_struCamera, ParentWidget(), true) || m_pPlayback->IsAbortToPlayback())
        return false;
    if (m_pPlayback->IsSequencePlaybacking() && !m_pPlayback->IsConvertPlaybacking())
        return false;
    RememberSound(m_pPlayback->IsReversePlaybacking());
    Rewinder::PlaybackParam param;
    param.i64StartTime = t;
    param.bPause = false;
    param.iStreamKind = StreamKindParam(m_pCamera->GetStreamKind());
    m_bPanoramicCapable = m_pCamera->GetDeviceClass() == kDeviceClassFishEye ||
                          CPlaybackAbilityManager::Instance()->IsSupportPanoramicView(m_struCamera);
    param.bPanoramic = m_bPanoramicCapable;
    param.eagleEye = m_pCamera->GetEagleEyeParam();
    UpdatePanoramicView(-1);
    m_bCategory100Camera = m_pCamera->GetDeviceCategory() == kCategoryCloud;
    if (m_bCategory100Camera)
        m_pPlayback->SetNimboSession(m_strNimboSession);
    if (m_pPlayback->StartSequencePlayback(param)) {
        PublishPlaying();
        emit SignalPlayStateChanged();
        return true;
    }
    ShowLastError(tr("Playback failed!"));
    return false;
}

bool CBaseCameraPlaybackController::StartReversePlayback(int64_t t, bool convert)
{
    if (!m_pPlayback || !m_pCamera)
        return false;
    if (!CheckPlaybackRight(m_struCamera, ParentWidget(), true) || m_pPlayback->IsAbortToPlayback() ||
        m_pPlayback->IsReversePlaybacking())
        return false;
    CPlaybackAbilityManager* abilities = CPlaybackAbilityManager::Instance();
    if (abilities->HasReversePlayback()) {
        ShowCameraNotice(tr("No more reverse play allowed."));
        return false;
    }
    RememberSound(m_pPlayback->IsSequencePlaybacking());
    Rewinder::PlaybackParam param;
    param.i64StartTime = t;
    param.bPause = false;
    param.bConvert = convert;
    param.iStreamKind = StreamKindParam(m_pCamera->GetStreamKind());
    if (m_pPlayback->StartReversePlayback(param)) {
        PublishPlaying();
        abilities->AddReversePlayback(m_pPlayback.get());
        emit SignalPlayStateChanged();
        return true;
    }
    ShowLastError(tr("Playback failed!"));
    return false;
}

bool CBaseCameraPlaybackController::StartConvertPlayback(int resolution, int bitRate, int frameRate, int64_t t)
{
    if (!CheckPlaybackRight(m_struCamera, ParentWidget(), true) || !m_pPlayback || !m_pCamera)
        return false;
    Rewinder::PlaybackParam param;
    param.i64StartTime = t;
    param.bPause = false;
    param.bConvert = true;
    param.iResolution = resolution;
    param.iBitRate = bitRate;
    param.iFrameRate = frameRate;
    if (m_pPlayback->StartSequencePlayback(param)) {
        PublishPlaying();
        emit SignalPlayStateChanged();
        return true;
    }
    ShowLastError(tr("Playback failed!"));
    return false;
}

void CBaseCameraPlaybackController::StopPlayback()
{
    if (m_pPlayback && (m_pPlayback->IsPlaybacking() || m_pPlayback->IsAbortToPlayback())) {
        if (m_pPlayback->IsReversePlaybacking())
            CPlaybackAbilityManager::Instance()->RemoveReversePlayback(m_pPlayback.get());
        m_pPlayback->StopPlayback(false, 0, 0);
        PublishStopped();
        emit SignalPlayStateChanged();
    }
    SetTemperatureDisplay(false);
}

// ---- controls ----

bool CBaseCameraPlaybackController::CanControl() const
{
    return m_pPlayback && m_pPlayback->IsPlaybacking();
}

bool CBaseCameraPlaybackController::Control(bool ok)
{
    if (ok)
        return true;
    ShowLastError(tr("Playback failed!"));
    return false;
}

bool CBaseCameraPlaybackController::Pause(bool bPause)
{
    if (!CanControl() || m_pPlayback->IsFrame()) {
        KLOG_WARN(kLogger, "CBaseCameraPlaybackController::Pause");
        return false;
    }
    if (!Control(m_pPlayback->Pause(bPause)))
        return false;
    if (bPause)
        PublishPaused();
    else
        PublishPlaying();
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::Frame()
{
    if (!CanControl() || m_pPlayback->IsPause())
        return false;
    if (!Control(m_pPlayback->Frame()))
        return false;
    PublishSingleFrame();
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::Normal()
{
    if (!CanControl() || !Control(m_pPlayback->Normal()))
        return false;
    PublishPlaying();
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::Fast()
{
    if (!CanControl() || m_pPlayback->IsPause() || m_pPlayback->IsFrame() || !Control(m_pPlayback->Fast()))
        return false;
    emit SignalPlayStateChanged();
    return true;
}

bool CBaseCameraPlaybackController::Slow()
{
    if (!CanControl() || m_pPlayback->IsPause() || m_pPlayback->IsFrame() || !Control(m_pPlayback->Slow()))
        return false;
    emit SignalPlayStateChanged();
    return true;
}

// ---- queries ----

bool CBaseCameraPlaybackController::IsPlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsPlaybacking();
}
bool CBaseCameraPlaybackController::IsPause() const
{
    return m_pPlayback && m_pPlayback->IsPause();
}
bool CBaseCameraPlaybackController::IsFrame() const
{
    return m_pPlayback && m_pPlayback->IsFrame();
}
bool CBaseCameraPlaybackController::IsReversePlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsReversePlaybacking();
}
bool CBaseCameraPlaybackController::IsSequencePlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsSequencePlaybacking();
}
bool CBaseCameraPlaybackController::IsConvertPlaybacking() const
{
    return m_pPlayback && m_pPlayback->IsConvertPlaybacking();
}
bool CBaseCameraPlaybackController::RefreshPlay()
{
    return m_pPlayback && m_pPlayback->RefreshPlay();
}
int CBaseCameraPlaybackController::GetPlaybackSpeed() const
{
    return m_pPlayback ? m_pPlayback->GetPlaybackSpeed() : 0;
}
int64_t CBaseCameraPlaybackController::GetOSDTime() const
{
    return m_pPlayback ? m_pPlayback->GetOSDTime() : 0;
}
int CBaseCameraPlaybackController::GetStreamHandle() const
{
    return m_pPlayback ? m_pPlayback->GetStreamHandle() : 0;
}

void CBaseCameraPlaybackController::OnTimerout()
{
    if (m_pPlayback && m_pPlayback->IsClips() && !Status()->IsRecordSapceEnough()) {
        Notices()->ShowInfoAtRightBottomANDAddEvent(InsufficientSpaceText(), ParentWidget());
        StopClips();
        return;
    }
    const int64_t osd = GetOSDTime();
    if (osd == -1)
        return;
    KLOG_DEBUG(kLogger, "OSD time %s",
               QDateTime::fromSecsSinceEpoch(osd).toString("yyyy-MM-dd hh:mm:ss").toUtf8().constData());
    if (m_bPlayTimePending) {
        emit SignalSetPlayTime(static_cast<time_t>(osd));
        m_bPlayTimePending = false;
    }
    emit SignalUpdateOSDTime(static_cast<time_t>(osd));
}

// ---- snapshots and recording ----

bool CBaseCameraPlaybackController::TakeSnapshot()
{
    if (!CheckSnapshotRight(m_struCamera, ParentWidget(), true))
        return false;
    if (!Status()->IsSnapshotSpaceEnough()) {
        Notices()->ShowInfoAtRightBottomANDAddEvent(InsufficientSpaceText(), ParentWidget());
        return false;
    }
    if (!IsPlaybacking())
        return false;
    if (CPublicClientController* host = Host())
        m_pPlayback->SetSnapshotPicType(host->GetSnapshotPicType());
    if (!m_pPlayback->Snapshot()) {
        ShowLastError(tr("Snapshot failed!"));
        return false;
    }
    return true;
}

bool CBaseCameraPlaybackController::Snapshot()
{
    if (!TakeSnapshot())
        return false;
    const std::string path = GetLastSnapshotPath();
    Notices()->ShowSnapshotAtScreenRightBottom(QString::fromStdString(path), ParentWidget());
    if (CPublicClientController* host = Host())
        host->WriteSnapshotLog(kLogSnapshot, m_struCamera, path);
    return true;
}

bool CBaseCameraPlaybackController::SnapshotWithCustomName()
{
    if (!TakeSnapshot())
        return false;
    CPublicClientController* host = Host();
    const QString path = TesselGUIToolkit::ConvertToUnicode(GetLastSnapshotPath());
    const int cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString name = cut < 0 ? path : path.mid(cut + 1);
    CCustomCaptureDialog dialog(ParentWidget());
    dialog.SetTitle(tr("Custom Snap Name"));
    dialog.SetName(name);
    dialog.SetNameValidator(new TesselGUIToolkit::CRegExpValidator(64, &dialog));
    dialog.SetPicture(path, name);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const std::string final = TesselGUIToolkit::ConvertFromUnicode(dialog.GetFilePath());
    m_pPlayback->SetLastSnapshotPath(final);
    Notices()->ShowSnapshotAtScreenRightBottom(dialog.GetFilePath(), ParentWidget());
    if (host)
        host->WriteSnapshotLog(kLogSnapshot, m_struCamera, final);
    return true;
}

std::string CBaseCameraPlaybackController::GetLastSnapshotPath() const
{
    return m_pPlayback ? m_pPlayback->GetLastSnapshotPath() : std::string();
}

bool CBaseCameraPlaybackController::StartClips()
{
    if (!CheckClipRight(m_struCamera, ParentWidget(), true))
        return false;
    if (!Status()->IsRecordSapceEnough()) {
        Notices()->ShowInfoAtRightBottomANDAddEvent(InsufficientSpaceText(), ParentWidget());
        return false;
    }
    if (!IsPlaybacking() || m_pPlayback->IsClips())
        return false;
    if (!m_pPlayback->StartClips()) {
        ShowLastError(tr("start recording failed."));
        return false;
    }
    return true;
}

void CBaseCameraPlaybackController::StopClips()
{
    if (m_pPlayback)
        m_pPlayback->StopClips();
}

bool CBaseCameraPlaybackController::IsClips() const
{
    return m_pPlayback && m_pPlayback->IsClips();
}

// ---- sound ----

bool CBaseCameraPlaybackController::OpenSound()
{
    if (!IsPlaybacking())
        return false;
    if (m_pPlayback->OpenSound())
        return true;
    ShowLastError(tr("open sound failed."));
    return false;
}

bool CBaseCameraPlaybackController::SetVolume(uint16_t volume)
{
    if (!IsPlaybacking())
        return false;
    if (m_pPlayback->SetVolume(volume))
        return true;
    ShowLastError(tr("set volume failed."));
    return false;
}

void CBaseCameraPlaybackController::CloseSound()
{
    if (m_pPlayback)
        m_pPlayback->CloseSound();
}

bool CBaseCameraPlaybackController::IsOpenSound() const
{
    return m_pPlayback && m_pPlayback->IsOpenSound();
}
uint16_t CBaseCameraPlaybackController::GetVolume() const
{
    return m_pPlayback ? m_pPlayback->GetVolume() : 0;
}

// ---- tool events ----

bool CBaseCameraPlaybackController::HandleToolEvent(const CPlaybackRemoteEvent& event)
{
    CPublicClientController* host = Host();
    const orvane::CameraStruct& camera = event.GetCamera();
    const Streamloom::VideoFileInfo& file = event.GetFileInfo();
    switch (event.GetType()) {
    case 15:
        if (m_pMenu)
            m_pMenu->SetRecordState(true);
        emit SignalRecordChanged(true);
        m_i64RecordStart = Now();
        break;
    case 16:
        if (m_pMenu)
            m_pMenu->SetRecordState(false);
        emit SignalRecordChanged(false);
        break;
    case 17: {
        Notices()->ShowInformationAtScreenRightBottom(QString::fromStdString(file.strFilePath), ParentWidget(), true,
                                                      false, false);
        const int64_t now = Now();
        if (host) {
            host->WriteVideoLog(kLogClipStart, m_i64RecordStart, camera, file.strFilePath, file.strFileName,
                                file.i64StartTime, file.i64EndTime);
            host->WriteVideoLog(kLogClipSaved, now, camera, file.strFilePath, file.strFileName, file.i64StartTime,
                                file.i64EndTime);
        }
        m_i64RecordStart = now;
        break;
    }
    case 18:
    case 19:
        ShowError(host ? host->GetErrorInfoByCode(event.GetErrorModule(), event.GetErrorCode()) : QString(),
                  TesselGUIToolkit::ConvertToUnicode(camera.strName), tr("Clipping failed."));
        break;
    case 20:
        if (m_pMenu)
            m_pMenu->SetSoundState(true);
        break;
    case 21:
        if (m_pMenu)
            m_pMenu->SetSoundState(false);
        break;
    case 24:
        emit SignalPictureSizeChanged();
        break;
    case 25:
        if (host)
            host->WriteSnapshotLog(kLogSnapshot, m_struCamera, file.strFilePath);
        break;
    case 28: {
        const QString name = TesselGUIToolkit::ConvertToUnicode(camera.strName);
        if (camera.strStreamKey.empty()) {
            if (camera.iAccessKind == kAccessKindKeyed) {
                ShowCameraNotice(name + " " + tr("The video is encrypted. Input the stream key to view the video."));
                emit SignalNimboPlayException(19, 104);
            } else {
                ShowCameraNotice(name + " " +
                                 tr(" stream is encrypted.  Please go to the Modify Camera interface to set the "
                                    "Encryption Key and restart playback."));
            }
        } else if (IsStreamKeyInvalid(m_pCamera)) {
            const QString current =
                m_pCamera ? TesselGUIToolkit::ConvertToUnicode(m_pCamera->GetCameraStruct().strName) : QString();
            ShowCameraNotice(current + " " +
                             tr("Invalid encryption key. Go to camera interface to modify encryption key and "
                                "restart playback."));
            return false;
        }
        break;
    }
    case 31:
        emit SignalNimboStreamKeyInput();
        break;
    default:
        break;
    }
    return true;
}

bool CBaseCameraPlaybackController::IsStreamKeyInvalid(const orvane::ICamera* camera)
{
    if (!camera)
        return false;
    const orvane::CameraStruct record = camera->GetCameraStruct();
    Featurebook::NetworkCap cap{std::string()};
    int status = 0;
    if (!Featurebook::ConfigCapXML::GetCheckInfoCfg(cap, status, record.iLoginHandle) || !cap.bCheckInfo)
        return false;
    const std::string guid = Keel::GuidUtil::CreateGuid();
    const std::string source = guid.substr(0, 32) + record.strStreamKey;
    char target[128] = {0};
    if (Rewinder::SHAEncrypt(target, source.c_str(), 1) == 0)
        return false;
    Featurebook::CheckInfoCfg check{std::string()};
    check.strChallenge = guid;
    check.strDigest = target;
    Featurebook::ResponseStatus response{std::string()};
    if (Featurebook::ConfigCapXML::SetCheckInfoCfg(check, response, status, record.iLoginHandle))
        return false;
    // The capability library's stream-key check leaves its answer in this thread's last error.
    return Doorward::DeviceNetworkLastError() == Featurebook::kErrStreamKeyMismatch;
}

void CBaseCameraPlaybackController::OnNimboPlayCallback(int iType, int iErrorModule, int iErrorCode)
{
    if (m_pPlayback)
        m_pPlayback->NimboPlayCallback(iType, iErrorModule, iErrorCode);
    if (iType == 0)
        emit SignalNimboPlayException(iErrorModule, iErrorCode);
}

// ---- panoramic view ----

void CBaseCameraPlaybackController::UpdatePanoramicView(int state)
{
    if (!m_pMenu)
        return;
    if (state == -1) {
        CPublicClientController* host = Host();
        orvane::ICamera* camera = host ? host->GetICameraByID(m_struCamera.uCameraID) : nullptr;
        const orvane::CameraStruct::EagleEye record =
            camera ? camera->GetEagleEyeParam() : orvane::CameraStruct::EagleEye();
        m_bPanoramicOn = record.iOn != 0;
        m_pMenu->SetPanoramicViewState(m_bPanoramicOn);
        if (m_pPlayback)
            m_pPlayback->SetEagleEyePlayBackParam(record);
        return;
    }
    const bool on = state != 0;
    m_pMenu->SetPanoramicViewState(on);
    emit SignalEagleStateChanged(on);
}

void CBaseCameraPlaybackController::SwitchPanoramicView(int param, bool* bOn)
{
    if (!m_pPlayback || !m_pCamera || !m_bPanoramicCapable || !bOn)
        return;
    if (m_pPlayback->IsPlaybacking()) {
        if (!m_pPlayback->EagleEyeSetParam(param, bOn) && *bOn)
            ShowLastError(tr("Switch EagleEye failed!"));
        CPublicClientController* host = Host();
        if (orvane::ICamera* camera = host ? host->GetICameraByID(m_struCamera.uCameraID) : nullptr) {
            orvane::CameraStruct::EagleEye record = camera->GetEagleEyeParam();
            record.iOn = *bOn ? 1 : 0;
            camera->SetEagleEyeParam(record);
            m_pPlayback->SetEagleEyePlayBackParam(record);
            if (*bOn) {
                float values[4] = {record.fX, record.fY, record.fZ, 0};
                tagFRAMOTSRTransformParam rotate;
                rotate.pfValues = values;
                rotate.iMode = 0;
                m_pPlayback->EagleEyeRotate(&rotate);
            }
        }
    }
    m_bPanoramicOn = *bOn;
}

bool CBaseCameraPlaybackController::RotatePanoramicView(tagFRAMOTSRTransformParam* param)
{
    if (!m_pPlayback || !m_pCamera || !m_bPanoramicCapable || !m_pPlayback->IsPlaybacking() || !param ||
        !param->pfValues)
        return false;
    CPublicClientController* host = Host();
    if (!m_pPlayback->EagleEyeRotate(param)) {
        ShowLastError(tr("Rotate EagleEye failed!"));
        return false;
    }
    orvane::ICamera* camera = host ? host->GetICameraByID(m_struCamera.uCameraID) : nullptr;
    orvane::CameraStruct::EagleEye record = camera ? camera->GetEagleEyeParam() : orvane::CameraStruct::EagleEye();
    if (!camera)
        record.fX = record.fY = record.fZ = 0;
    record.iOn = 1;
    record.fX += param->pfValues[0];
    record.fY += param->pfValues[1];
    record.fZ += param->pfValues[3];
    if (camera)
        camera->SetEagleEyeParam(record);
    m_pPlayback->SetEagleEyePlayBackParam(record);
    return true;
}

// ---- thermometry ----

void CBaseCameraPlaybackController::SetTemperatureDisplay(bool on)
{
    m_bTemperatureDisplay = on;
    if (m_pThermometricData && m_pPlayback) {
        if (on) {
            m_pPlayback->ReisterPlaybackThermometricDataFun(GetPort(), &ThermometricDataCallback,
                                                            m_pThermometricData.get());
            m_pPlayback->OpenShowRegion();
        } else {
            m_pPlayback->CloseShowRegion();
            m_pPlayback->ReisterPlaybackThermometricDataFun(GetPort(), nullptr, nullptr);
        }
    }
    if (m_pMenu)
        m_pMenu->SetTemperatureState(on);
}

bool CBaseCameraPlaybackController::GetPictureSize(unsigned& width, unsigned& height)
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->GetPictureSize(width, height)) {
        ShowLastError(QString());
        return false;
    }
    m_pThermometricData->SetShowSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

bool CBaseCameraPlaybackController::GetTemperatureData(Streamloom::TemperatureData& data, int w, int h, float x,
                                                       float y)
{
    return m_pPlayback && m_pPlayback->GetTemperatureData(data, w, h, x, y);
}

void CBaseCameraPlaybackController::OnRealRects(QMap<int, QPolygon> vcPolygons)
{
    if (!vcPolygons.isEmpty())
        m_mapRealRects = vcPolygons;
}

void CBaseCameraPlaybackController::GetRealRects(QMap<int, QPolygon>& out) const
{
    if (!m_mapRealRects.isEmpty())
        out = m_mapRealRects;
}

// ---- digital zoom ----

void CBaseCameraPlaybackController::OnDrawDigitalZoom(QVector<Streamloom::Sharp> vsSharp)
{
    if (!m_pPlayback)
        return;
    const std::list<Streamloom::Sharp> shapes(vsSharp.begin(), vsSharp.end());
    m_pPlayback->SetRegion(shapes, 0);
}

bool CBaseCameraPlaybackController::SetDisplayRegion(float left, float top, float right, float bottom)
{
    if (!IsPlaybacking())
        return false;
    if (!m_pPlayback->SetDisplayRegion(left, top, right, bottom)) {
        ShowLastError(QString());
        return false;
    }
    return true;
}

} // namespace TesselPlayWindow
