#include "playwindow/BasePlaybackDisplayWnd.h"

#include "playwindow/BaseCameraPlaybackController.h"
#include "playwindow/BaseCameraWithSearchController.h"
#include "playwindow/DigitalZoomDelegate.h"
#include "playwindow/PlaybackAbility.h"
#include "playwindow/PlaybackEditTag.h"
#include "playwindow/PlaybackThermometricData.h"
#include "playwindow/SearchLabelFileController.h"

#include "Rewinder/PlaybackCamera.h"
#include "Streamloom/StreamloomRecords.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/PrintCaptureDialog.h"
#include "TesselGUIToolkit/TagEditDialog.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "TesselGUIToolkit/WarningExDlg.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SendEmailDlg.h"

#include <QAction>
#include <QApplication>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>
#include <cstring>

namespace TesselPlayWindow {

namespace {

const char* const kTimeFormat = "yyyy-MM-dd hh:mm:ss";
constexpr int kEmailSnapshotRight = 200;
constexpr qint64 kMaxEmailAttachment = 5242880;

QStringList TemperatureLines(int ruleKind, const QString& unit, float current, float average, float maximum,
                             float minimum, float difference)
{
    auto line = [&](const char* text, float value) {
        return QCoreApplication::translate("TesselPlayWindow::CBasePlaybackDisplayWnd", text)
                   .arg(static_cast<double>(value)) +
               unit;
    };
    if (ruleKind == 3)
        return {line("Current Temperature:%1", current)};
    QStringList lines{line("Average Temperature:%1", average), line("Maximum Temperature:%1", maximum),
                      line("Minimum Temperature:%1", minimum)};
    if (ruleKind != 2)
        lines << line("Temperature Difference:%1", difference);
    return lines;
}

} // namespace

CBasePlaybackDisplayWnd::CBasePlaybackDisplayWnd(CPlaybackMenuManager* menu, QWidget* parent)
    : CBasePlayDisplayWnd(parent)
{
    SetPlaybackMenuManager(menu);
    Init();
}

CBasePlaybackDisplayWnd::CBasePlaybackDisplayWnd(QWidget* parent) : CBasePlayDisplayWnd(parent)
{
    Init();
    connect(this, &CBasePlayDisplayWnd::SignalPlaybackDisplayWndSizeChanged, this,
            &CBasePlaybackDisplayWnd::OnPlaybackDisplayWndSizeChanged);
}

CBasePlaybackDisplayWnd::~CBasePlaybackDisplayWnd()
{
    // The controller and the menu outlive this part of the window while its bases go: their
    // signals must no longer reach it.
    if (CAbstractPlaybackController* controller = GetController())
        disconnect(controller, nullptr, this, nullptr);
    if (m_pMenuManager)
        disconnect(m_pMenuManager, nullptr, this, nullptr);
}

void CBasePlaybackDisplayWnd::Init()
{
    AddDrawDelegate(new CDigitalZoomDelegate(this));
    connect(this, &CBasePlayDisplayWnd::SignalPlaybackEagleStateChanged, this,
            &CBasePlaybackDisplayWnd::OnPlaybackEagleStateChanged);
    setAttribute(Qt::WA_AcceptTouchEvents);
}

CBaseCameraPlaybackController* CBasePlaybackDisplayWnd::CameraController() const
{
    return qobject_cast<CBaseCameraPlaybackController*>(GetController());
}

void CBasePlaybackDisplayWnd::SetController(CAbstractPlaybackController* controller)
{
    CBasePlayDisplayWnd::SetController(controller);
    CBaseCameraPlaybackController* camera = CameraController();
    if (!camera)
        return;
    camera->SetPlayWindow(this);
    camera->SetMenu(m_pMenuManager);
    connect(camera, &CBaseCameraPlaybackController::SignalSwitchFile, this,
            &CBasePlaybackDisplayWnd::OnResetDigitalZoomState);
    connect(camera, &CBaseCameraPlaybackController::SignalPlaybackStopped, this, &CBasePlayDisplayWnd::OnCloseAllDraw);
    connect(camera, &CBaseCameraPlaybackController::SignalEagleStateChanged, this,
            &CBasePlayDisplayWnd::OnResetEagleState);
}

void CBasePlaybackDisplayWnd::SetPlaybackMenuManager(CPlaybackMenuManager* menu)
{
    if (!menu)
        return;
    if (m_pMenuManager)
        disconnect(m_pMenuManager, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, this,
                   &CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu);
    SetPlayWndMenu(menu);
    m_pMenuManager = menu;
    connect(menu, &CPlaybackMenuManager::SignalPlaybackMenuTriggered, this,
            &CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu);
    if (CBaseCameraPlaybackController* camera = CameraController())
        camera->SetMenu(menu);
}

void CBasePlaybackDisplayWnd::SetSyncPlaybackPartner(CSyncPlaybackPartner* partner)
{
    m_pSyncPartner = partner;
}

void CBasePlaybackDisplayWnd::OnPlaybackDisplayWndSizeChanged()
{
    int width = 0, height = 0;
    GetDisplaySize(width, height);
    if (m_pThermometricData)
        m_pThermometricData->SetShowSize(width, height);
}

void CBasePlaybackDisplayWnd::OnPlaybackEagleStateChanged(bool bState)
{
    CBaseCameraPlaybackController* camera = CameraController();
    if (!camera)
        return;
    // 1177 is the library's panoramic switch; the controller builds its parameter block.
    bool on = bState;
    camera->SwitchPanoramicView(1177, &on);
    if (bState) {
        m_bEagleEye = on;
    } else if (!on) {
        m_bEagleEye = false;
        m_bEagleDrag = false;
    }
}

bool CBasePlaybackDisplayWnd::IsSupportEagleEye() const
{
    CBaseCameraPlaybackController* camera = CameraController();
    if (!camera)
        return false;
    if (std::strstr(Streamloom::StreamloomLibVersion(), "Win64")) {
        Rewinder::CPlaybackCamera* playback = camera->GetPlaybackCamera();
        return playback && playback->GetPlayBase()->IsSupportFishEyeAndEagleFuc();
    }
    return TesselGUIToolkit::IsContainD3DDLL();
}

void CBasePlaybackDisplayWnd::InsertTag(int64_t tmTime, const QString& name)
{
    auto* search = qobject_cast<CBaseCameraWithSearchController*>(GetController());
    if (!search)
        return;
    auto* labels = qobject_cast<CSearchLabelFileController*>(search->GetLabelSearchController());
    if (!labels)
        return;
    labels->InsertLabel(tmTime, search->GetStreamHandle(), TesselGUIToolkit::ConvertFromUnicode(name));
}

void CBasePlaybackDisplayWnd::OnBasePlaybackDisplayMenu(TesselPlayWindow::PlaybackMenuParam param)
{
    CBaseCameraPlaybackController* c = CameraController();
    if (!c)
        return;
    const bool playing = c->IsPlaybacking();
    const bool paused = c->IsPause();
    const bool forward = c->IsSequencePlaybacking();
    const bool reverse = c->IsReversePlaybacking();
    const bool converting = c->IsConvertPlaybacking();
    switch (param.iMenuType) {
    case kMenuReversePlay:
        if (forward)
            c->StartReversePlayback(c->GetOSDTime(), false);
        else if (paused)
            c->Pause(false);
        else if (reverse)
            c->Normal();
        else
            c->StartReversePlayback(QDate(7999, 12, 31).startOfDay().toTime_t(), false);
        break;
    case kMenuSequencePlay:
        if (m_pSyncPartner && m_pSyncPartner->IsSyncPlaybacking() &&
            !CPlaybackAbilityManager::Instance()->IsSupportSyncPlayback(c->GetCameraStruct())) {
            if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"),
                                                                tr("The camera is not support synchronous playback.") +
                                                                    tr("Do you want to stop synchronous playback?"),
                                                                this) == 0)
                return;
            m_pSyncPartner->StopSyncPlayback();
        }
        if (reverse || converting)
            c->StartSequencePlayback(c->GetOSDTime());
        else if (paused)
            c->Pause(false);
        else if (forward)
            c->Normal();
        else
            c->StartSequencePlayback(-1);
        break;
    case kMenuPause:
        c->Pause(!paused);
        break;
    case kMenuStop:
        c->StopPlayback();
        break;
    case kMenuFast:
        c->Fast();
        break;
    case kMenuSlow:
        c->Slow();
        break;
    case kMenuReverseFrame:
    case kMenuForwardFrame:
        c->Frame();
        break;
    case kMenuDigitalZoom:
        if (IsDrawDelegateOpened(1))
            CloseDrawDelegate(1);
        else
            OpenDrawDelegate(1);
        break;
    case kMenuQuickAddTag:
        InsertTag(c->GetOSDTime(), QString());
        break;
    case kMenuCustomAddTag: {
        if (!playing)
            break;
        const bool wasPaused = paused;
        c->Pause(true);
        TesselGUIToolkit::CTagEditDialog dialog(this);
        dialog.SetTitle(tr("Add Custom Tag"));
        dialog.SetTagTime(QDateTime::fromTime_t(static_cast<uint>(c->GetOSDTime())).toString(kTimeFormat));
        connect(&dialog, &TesselGUIToolkit::CTagEditDialog::SignalSaveInput, this,
                &CBasePlaybackDisplayWnd::OnAddCustomTag);
        dialog.exec();
        // The controller may have gone while the dialog ran.
        if (CBaseCameraPlaybackController* again = CameraController())
            again->Pause(wasPaused);
        break;
    }
    case kMenuEditTag: {
        if (!m_pEditTag) {
            auto* search = qobject_cast<CBaseCameraWithSearchController*>(GetController());
            if (!search)
                break;
            m_pEditTag = new CPlaybackEditTag(
                qobject_cast<CSearchLabelFileController*>(search->GetLabelSearchController()), this);
            m_pEditTag->setModal(true);
            connect(m_pEditTag, &CPlaybackEditTag::SignalSetPlaybackTime, this,
                    &CBasePlaybackDisplayWnd::OnSetPlaybackTime);
            if (auto* action = qobject_cast<QAction*>(sender()))
                connect(action, &QAction::changed, this, &CBasePlaybackDisplayWnd::OnEditTagActionChanged);
        }
        const QRect screen = QApplication::desktop()->screenGeometry(this);
        m_pEditTag->move(screen.left() + (screen.width() - m_pEditTag->width()) / 2,
                         screen.top() + (screen.height() - m_pEditTag->height()) / 2);
        m_pEditTag->show();
        break;
    }
    case kMenuConvertPlay:
        c->StartConvertPlayback(param.iResolution, param.iBitRate, param.iFrameRate, c->GetOSDTime());
        break;
    case kMenuTemperature:
        m_bTemperature = c->IsTemperatureDisplayOn();
        c->SetTemperatureDisplay(!m_bTemperature);
        if (m_pMenuManager)
            m_pMenuManager->SetTemperatureState(!m_bTemperature);
        break;
    case kMenuPrecisePosition:
        if (m_pSyncPartner && m_pSyncPartner->IsSyncPlaybacking())
            m_pSyncPartner->LocateAllWindows(static_cast<time_t>(param.dtPrecisePosition.toTime_t()), 0);
        else
            c->PlayByTime(param.dtPrecisePosition.toTime_t());
        break;
    case kMenuSnapshot:
        // The controller's snapshot shows the new picture at the bottom right itself.
        c->Snapshot();
        break;
    case kMenuPrintSnapshot:
        if (c->Snapshot()) {
            TesselGUIToolkit::CPrintCaptureDialog dialog(this);
            dialog.SetName(QString::fromStdString(c->GetCameraStruct().strName));
            dialog.SetTime(QDateTime::currentDateTime().toString(kTimeFormat));
            dialog.SetPixmapPath(TesselGUIToolkit::ConvertToUnicode(c->GetLastSnapshotPath()));
            dialog.LoadPrint();
            dialog.exec();
        }
        break;
    case kMenuEmailSnapshot:
        EmailSnapshot(c);
        break;
    case kMenuCustomSnapshot:
        c->SnapshotWithCustomName();
        break;
    case kMenuRecording:
        if (c->IsClips())
            c->StopClips();
        else
            c->StartClips();
        break;
    case kMenuSound:
        if (c->IsOpenSound())
            c->CloseSound();
        else
            c->OpenSound();
        break;
    case kMenuPanoramicView:
        if (!IsSupportEagleEye()) {
            TesselGUIToolkit::CWarningExDlg dialog(this, true, QPixmap());
            dialog.exec();
            break;
        }
        m_bEagleEye = c->IsPanoramicOn();
        c->UpdatePanoramicView(m_bEagleEye ? 0 : 1);
        break;
    default:
        break;
    }
}

void CBasePlaybackDisplayWnd::EmailSnapshot(CBaseCameraPlaybackController* c)
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!host || !c->IsPlaybacking() ||
        !host->CheckOtherOperRight(kEmailSnapshotRight, this, Viewhub::kNoPrivilegeShow) || !c->Snapshot())
        return;
    const std::string path = c->GetLastSnapshotPath();
    CPublicClientController::PictureFileInfo picture;
    const bool recorded = host->FindPictureFileByPath(path, picture);
    const QString file = TesselGUIToolkit::ConvertToUnicode(path);
    if (QFileInfo(file).size() > kMaxEmailAttachment) {
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
            tr("The size of file(s) should be less than 5M."), this);
        return;
    }
    if (host->CheckEmailConfigEmpty()) {
        if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Do you want to configure email?"),
                                                            this) != 1)
            return;
        host->ShowEmailConfigDlg(this);
        // The window may have lost its controller while the configuration ran.
        c = CameraController();
        if (!c)
            return;
    }
    // A picture the host has no record of was taken just now.
    const QDateTime created = recorded ? QDateTime::fromSecsSinceEpoch(picture.i64Time) : QDateTime::currentDateTime();
    CSendEmailDlg dialog(this);
    dialog.SetAttachFiles(QStringList{file});
    dialog.SetSubject(tr("Email Snapshot"));
    dialog.SetContent(tr("Camera Name:") + QLatin1Char(' ') + QString::fromStdString(c->GetCameraStruct().strName) +
                      QLatin1Char('\n') + tr("Create Time:") + QLatin1Char(' ') + created.toString(kTimeFormat));
    dialog.exec();
}

void CBasePlaybackDisplayWnd::OnEditTagActionChanged()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action && !action->isEnabled() && m_pEditTag)
        m_pEditTag->hide();
}

void CBasePlaybackDisplayWnd::OnAddCustomTag(QString strTagTime, QString strTagName)
{
    const QDateTime time = QDateTime::fromString(strTagTime, kTimeFormat);
    InsertTag(time.isValid() ? time.toSecsSinceEpoch() : -1, strTagName);
}

void CBasePlaybackDisplayWnd::OnSetPlaybackTime(time_t tmTime)
{
    if (auto* search = qobject_cast<CBaseCameraWithSearchController*>(GetController()))
        search->PlayByTime(static_cast<int64_t>(tmTime));
}

void CBasePlaybackDisplayWnd::Rotate(float x, float y, float z, float value)
{
    CBaseCameraPlaybackController* c = CameraController();
    if (!c)
        return;
    float values[4] = {x, y, z, value};
    tagFRAMOTSRTransformParam param;
    param.pfValues = values;
    param.iMode = 0;
    c->RotatePanoramicView(&param);
}

bool CBasePlaybackDisplayWnd::event(QEvent* e)
{
    const bool touch =
        e->type() == QEvent::TouchBegin || e->type() == QEvent::TouchUpdate || e->type() == QEvent::TouchEnd;
    if (!touch || !m_bEagleEye)
        return QFrame::event(e);
    auto* t = static_cast<QTouchEvent*>(e);
    const auto points = t->touchPoints();
    if (points.size() == 2 && e->type() == QEvent::TouchUpdate) {
        const double d1 = QLineF(points[0].pos(), points[1].pos()).length();
        const double d0 = QLineF(points[0].startPos(), points[1].startPos()).length();
        Rotate(0, 0, 0, static_cast<float>(static_cast<int>(d1 - d0) / 1200.0));
    }
    e->accept();
    return true;
}

void CBasePlaybackDisplayWnd::mousePressEvent(QMouseEvent* event)
{
    CBaseCameraPlaybackController* c = CameraController();
    if (!c)
        return;
    m_bEagleEye = c->IsPanoramicOn();
    if (m_bEagleEye) {
        m_ptLast = event->pos();
        m_bEagleDrag = true;
    }
    m_pThermometricData = c->GetThermometricData();
    if (!m_pThermometricData)
        return;
    ShowTemperatureTip(event->pos());
    CBasePlayDisplayWnd::mousePressEvent(event);
}

void CBasePlaybackDisplayWnd::ShowTemperatureTip(const QPoint& pos)
{
    CBaseCameraPlaybackController* c = CameraController();
    int width = 0, height = 0;
    GetDisplaySize(width, height);
    m_pThermometricData->SetShowSize(width, height);
    QMap<int, QPolygon> regions;
    c->GetRealRects(regions);
    m_bTemperature = c->IsTemperatureDisplayOn();
    if (!m_bTemperature)
        return;
    // A window not yet sized has no point to normalise the click by: only the rules answer then.
    if (width > 0 && height > 0) {
        Streamloom::TemperatureData data;
        std::memset(&data, 0, sizeof(data));
        if (c->GetTemperatureData(data, width, height, static_cast<float>(pos.x()) / width,
                                  static_cast<float>(pos.y()) / height)) {
            if (data.byValid)
                TesselGUIToolkit::CToolTip::ShowText(mapToGlobal(pos),
                                                     PointTemperatureText(data.iRuleKind, data.iUnit, data.fCurrent,
                                                                          data.fAverage, data.fMax, data.fMin,
                                                                          data.fDiff),
                                                     this);
            else
                TesselGUIToolkit::CToolTip::HideText();
            return;
        }
    }
    for (auto it = regions.cbegin(); it != regions.cend(); ++it) {
        QPolygon region = it.value();
        if (region.size() == 1) {
            const QPoint p = region[0];
            region = QPolygon({p + QPoint(-5, -5), p + QPoint(5, -5), p + QPoint(5, 5), p + QPoint(-5, 5)});
        } else if (region.size() == 2) {
            const QPoint a = region[0], b = region[1];
            region = QPolygon({a + QPoint(0, -5), a + QPoint(0, 5), b + QPoint(0, -5), b + QPoint(0, 5)});
        }
        if (!region.containsPoint(pos, Qt::WindingFill)) {
            TesselGUIToolkit::CToolTip::HideText();
            continue;
        }
        const CPlaybackThermometricData::RuleTemperature r = m_pThermometricData->GetRuleTemperature(it.key());
        if (!r.bInvalid)
            TesselGUIToolkit::CToolTip::ShowText(
                mapToGlobal(pos),
                RuleTemperatureText(static_cast<int>(r.iRuleType), static_cast<int>(r.iTemperatureUnit),
                                    r.fCurrentTemperature, r.fAverageTemperature, r.fMaxTemperature, r.fMinTemperature,
                                    r.fTemperatureDifference),
                this);
        return;
    }
}

QString CBasePlaybackDisplayWnd::PointTemperatureText(int ruleKind, int unit, float current, float average,
                                                      float maximum, float minimum, float difference)
{
    QString suffix;
    if (unit == 0)
        suffix = QString(QChar(0x2103));
    else if (unit == 1)
        suffix = QString(QChar(0x2109));
    else if (unit == 2)
        suffix = "K";
    return TemperatureLines(ruleKind, suffix, current, average, maximum, minimum, difference).join('\n');
}

QString CBasePlaybackDisplayWnd::RuleTemperatureText(int ruleKind, int unit, float current, float average,
                                                     float maximum, float minimum, float difference)
{
    QString suffix;
    if (unit == 0)
        suffix = tr("degreeC");
    else if (unit == 1)
        suffix = tr("degreeF");
    else if (unit == 2)
        suffix = "K";
    return TemperatureLines(ruleKind, suffix, current, average, maximum, minimum, difference).join('\n');
}

void CBasePlaybackDisplayWnd::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bEagleEye && m_bEagleDrag && width() > 0 && height() > 0) {
        m_ptCurrent = event->pos();
        const float qx = static_cast<float>(m_ptCurrent.x() - m_ptLast.x()) / static_cast<float>(width());
        const float qy = static_cast<float>(m_ptCurrent.y() - m_ptLast.y()) / static_cast<float>(height());
        const float x = static_cast<float>(qx * 3.1415926 * 8.0);
        const float y = static_cast<float>(qy * 3.1415926 * 4.0);
        if (m_bEagleEye)
            Rotate(x, y, 0, 0);
        m_ptLast = m_ptCurrent;
    }
    CBasePlayDisplayWnd::mouseMoveEvent(event);
}

void CBasePlaybackDisplayWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bEagleEye && m_bEagleDrag) {
        m_bEagleDrag = false;
        m_ptLast = m_ptCurrent = event->pos();
    }
    CBasePlayDisplayWnd::mouseReleaseEvent(event);
}

void CBasePlaybackDisplayWnd::wheelEvent(QWheelEvent* event)
{
    if (m_bEagleEye)
        Rotate(0, 0, 0, static_cast<float>(event->angleDelta().y() / 120.0 * 0.3));
    CBaseCameraPlaybackController* c = CameraController();
    if (!c || !c->IsFrame() || IsDrawDelegateOpened(1))
        return;
    if (event->angleDelta().y() < 0 && std::abs(event->angleDelta().y()) >= std::abs(event->angleDelta().x()))
        c->Frame();
    CBasePlayDisplayWnd::wheelEvent(event);
}

void CBasePlaybackDisplayWnd::paintEvent(QPaintEvent* event)
{
    CBaseCameraPlaybackController* c = CameraController();
    if (c && c->IsPlaybacking())
        c->RefreshPlay();
    CBasePlayDisplayWnd::paintEvent(event);
}

} // namespace TesselPlayWindow
