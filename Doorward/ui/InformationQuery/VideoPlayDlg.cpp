#include "ui/InformationQuery/VideoPlayDlg.h"

#include "playwindow/InstantPlaybackDisplayWnd.h"
#include "playwindow/PlaybackMenuManager.h"

#include "TesselGUIToolkit/ToolButton.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>

namespace Doorward {

namespace {

const QSize kNormalSize(355, 300);

QString ButtonStyle(bool maximised)
{
    const QString icon = maximised ? "qproperty-icon:url(:/Orvane/Dialog/Images/Public/Control/Dialog/Normal.png)"
                                   : "qproperty-icon:url(:/Orvane/Dialog/Images/Public/Control/Dialog/FullScreen.png)";
    const QString hover = maximised ? "TesselGUIToolkit--CBaseDialog TesselGUIToolkit--CToolButton:hover"
                                    : "TesselGUIToolkit--CBaseDialog QToolButton:hover";
    return QString("TesselGUIToolkit--CToolButton{qproperty-minimumSize:24px 23px;qproperty-maximumSize:24px 23px;"
                   "qproperty-iconSize:24px 23px;%1;qproperty-autoRaise:true;}"
                   "%2{border-image:url(:/Orvane/Dialog/Images/Public/Control/Dialog/DialogBtnHover.png);}")
        .arg(icon, hover);
}

// A double click on the title bar switches between maximised and normal size.
class CTitleDoubleClickFilter : public QObject {
public:
    CTitleDoubleClickFilter(CVideoPlayDlg* dialog) : QObject(dialog), m_pDialog(dialog) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            m_pDialog->OnMaxNormalSwitch();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    CVideoPlayDlg* m_pDialog;
};

} // namespace

CVideoPlayDlg::CVideoPlayDlg(QWidget* parent) : TesselGUIToolkit::CBaseDialog(parent)
{
    SetCloseBtnVisible(true);
    setFixedSize(kNormalSize);
    SetTitle(QCoreApplication::translate("CVideoPlayDlg", "PlayBack"));
    m_pPlugin = new CVideoPlayPlugin;
    const QList<TesselPlayWindow::PlaybackMenuType> types{TesselPlayWindow::kMenuSequencePlay};
    QWidget* setUp = GetSetUpUiWidget();
    if (setUp)
        setUp->setObjectName("m_pPlayFrame");
    auto* menu = new TesselPlayWindow::CPlaybackMenuManager(this);
    menu->InitMenu(types);
    m_pDisplayWnd = new TesselPlayWindow::CInstantPlaybackDisplayWnd(menu, setUp);
    if (m_pDisplayWnd)
        SetContentWnd(m_pDisplayWnd);
    SetTitleDoubleClickEnable(true);
    m_pMaxBtn = new TesselGUIToolkit::CToolButton(this);
    m_pMaxBtn->setFocusPolicy(Qt::ClickFocus);
    AddTitleWidget(m_pMaxBtn);
    m_pMaxBtn->setStyleSheet(ButtonStyle(false));
    connect(m_pMaxBtn, &QAbstractButton::clicked, this, &CVideoPlayDlg::OnMaxNormalSwitch);
}

CVideoPlayDlg::~CVideoPlayDlg()
{
    if (m_pDisplayWnd && m_pDisplayWnd->IsSequencePlaybacking() && m_pCurrentCamera) {
        m_pDisplayWnd->StopPlayback();
        m_pCurrentCamera = nullptr;
    }
    delete m_pPlugin;
}

bool CVideoPlayDlg::StartPlayback(orvane::ICamera* camera, time_t begin, time_t end, time_t playFrom)
{
    if (!m_pDisplayWnd || !camera)
        return false;
    if (!m_pDisplayWnd->StartPlayback(camera, begin, end, playFrom))
        return false;
    m_pCurrentCamera = camera;
    return true;
}

void CVideoPlayDlg::StopPlayback()
{
    if (m_pDisplayWnd && m_pCurrentCamera) {
        m_pDisplayWnd->StopPlayback();
        m_pCurrentCamera = nullptr;
    }
}

bool CVideoPlayDlg::IsSequencePlaybacking() const
{
    return m_pDisplayWnd && m_pDisplayWnd->IsSequencePlaybacking();
}

void CVideoPlayDlg::closeEvent(QCloseEvent* event)
{
    emit SignalWindowClosed();
    StopPlayback();
    hide();
    event->accept();
}

void CVideoPlayDlg::SetTitleDoubleClickEnable(bool enable)
{
    if (enable && m_pTitleBar)
        m_pTitleBar->installEventFilter(new CTitleDoubleClickFilter(this));
}

void CVideoPlayDlg::OnMaxNormalSwitch()
{
    if (IsMaximize()) {
        ShowNormal(this, kNormalSize);
        m_pMaxBtn->setStyleSheet(ButtonStyle(false));
    } else {
        Maximize();
        m_pMaxBtn->setStyleSheet(ButtonStyle(true));
    }
}

void CVideoPlayDlg::OnCifBtnClicked() {}
void CVideoPlayDlg::On4CifBtnClicked() {}
void CVideoPlayDlg::OnShowMax() {}
void CVideoPlayDlg::OnShowNormal() {}
void CVideoPlayDlg::OnUpdateTitleStyle() {}
void CVideoPlayDlg::OnGroupRowsAboutToBeRemoved(QModelIndex, int, int) {}
void CVideoPlayDlg::OnPlayBackFailed() {}

} // namespace Doorward
