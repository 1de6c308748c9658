#include "ui/MainFrame/AccessControllerMainFrame.h"

#include "ui/MainFrame/BaseFrame.h"
#include "ui/MainFrame/CustomEvent.h"
#include "ui/MainFrame/DataSyncWidget.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/MainFrame/GuideHelpFrame.h"

#include "TesselGUIToolkit/TabScene.h"
#include "TesselGUIToolkit/TabView.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMetaObject>
#include <QResizeEvent>
#include <QStackedWidget>

namespace Doorward {

namespace {

const int kLeftWidth = 45;
const int kPageX = 47;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CAccessControllerMainFrame", text);
}

CFrameManager* Frames()
{
    return CFrameManager::Instance();
}

} // namespace

CAccessControllerMainFrame::CAccessControllerMainFrame(QWidget* parent) : QFrame(parent)
{
    m_pLeftFrame = new QFrame(this);

    // The form's own properties.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UiDoorwardMainFrame"));
    resize(571, 374);
    setStyleSheet(QString());
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setWindowTitle(QCoreApplication::translate("UiDoorwardMainFrame", "Frame"));
    QMetaObject::connectSlotsByName(this);

    Frames()->CreateFrames(this);
    InitTabs();

    if (!m_pDataSyncWidget) {
        m_pDataSyncWidget = CDataSyncWidget::GetInstance(this);
        if (m_pDataSyncWidget) {
            connect(m_pDataSyncWidget, &CDataSyncWidget::SignalDataSync, this,
                    &CAccessControllerMainFrame::OnDataSyncNotify);
            connect(m_pDataSyncWidget, &CDataSyncWidget::SignalHideUI, this, &CAccessControllerMainFrame::OnHideSyncUI);
        }
    }

    CBaseFrame* group = Frames()->FindFrame(QStringLiteral("AccessGroupFrame"));
    if (!group || !group->GetFrameWidget())
        return;
    m_pAccessGroupFrame = group->GetFrameWidget();
    // The access-group page is reached through its slots and signals by name: the frame found
    // under that name is any page class that declares them.
    QMetaObject::invokeMethod(m_pAccessGroupFrame, "SetDataSyncWidget", Qt::DirectConnection,
                              Q_ARG(CDataSyncWidget*, m_pDataSyncWidget));
    connect(m_pAccessGroupFrame, SIGNAL(SignalShowDataSynUI(const std::string&)), this,
            SLOT(OnShowSyncUI(const std::string&)));
}

CAccessControllerMainFrame::~CAccessControllerMainFrame()
{
    if (m_pDataSyncWidget) {
        m_pDataSyncWidget->close();
        delete m_pDataSyncWidget;
        m_pDataSyncWidget = nullptr;
    }
    Frames()->DestroyFrames();
}

void CAccessControllerMainFrame::InitTabs()
{
    m_pStackedWidget = new QStackedWidget(this);
    m_pLeftFrame->setObjectName(QStringLiteral("pLeftFrame"));
    m_pLeftFrame->setStyleSheet(
        QStringLiteral("QGraphicsView,QFrame{border-image:url(:/Orvane/Tab/Images/Public/Control/Tab/TabBg.png);}"));

    m_pTabScene = new TesselGUIToolkit::CTabScene(this, false);
    m_pTabScene->m_nOrientation = 1;
    m_pTabScene->m_nShowTitle = 0;
    m_pLeftFrame->setFixedWidth(kLeftWidth);
    connect(m_pTabScene, &TesselGUIToolkit::CTabScene::SignalCurrentChanged, this,
            &CAccessControllerMainFrame::OnTabChanged);

    auto* view = new TesselGUIToolkit::CTabView(m_pTabScene, m_pLeftFrame);
    // The bar is narrower than a scrolling view asks to be at least; its icons fit it.
    view->setMinimumSize(1, 1);
    auto* leftLayout = new QGridLayout(m_pLeftFrame);
    leftLayout->setSpacing(0);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(view, 0, 0);

    m_pMainLayout = new QGridLayout(this);
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(0, 0, 0, 0);
    m_pMainLayout->addWidget(m_pLeftFrame, 0, 0);
    m_pMainLayout->addWidget(m_pStackedWidget, 0, 1);

    QVector<CBaseFrame*> frames;
    Frames()->GetFrames(&frames);
    int index = 0;
    for (CBaseFrame* frame : frames) {
        if (!frame)
            continue;
        m_pTabScene->InsertTab(index, QIcon(frame->GetFrameIcon()), frame->GetFrameTitle(),
                               QVariant(QStringList{frame->GetFrameName()}), true);
        m_pTabScene->SetCloseBtnVisiable(index, false);
        m_pTabScene->SetTabToolTip(index, frame->GetFrameTitle());
        ++index;
    }
    m_pTabScene->SetCurrentIndex(0);
}

QString CAccessControllerMainFrame::GetTabFrameName(int index) const
{
    const QVariant data = m_pTabScene->TabData(index);
    if (!data.isValid())
        return QString();
    return data.toStringList().value(0);
}

int CAccessControllerMainFrame::FindTabIndex(const QString& name) const
{
    if (name.isEmpty() || !m_pTabScene || m_pTabScene->Count() == 0)
        return -1;
    for (int i = 0; i < m_pTabScene->Count(); ++i) {
        const QVariant data = m_pTabScene->TabData(i);
        if (!data.isValid())
            return -1;
        const QStringList list = data.toStringList();
        if (!list.isEmpty() && list.first() == name)
            return i;
    }
    return -1;
}

void CAccessControllerMainFrame::OnTabChanged(int iIndex)
{
    if (!m_pTabScene->TabData(iIndex).isValid())
        return;
    const QString name = GetTabFrameName(iIndex);
    CBaseFrame* frame = Frames()->FindFrame(name);
    if (name == QLatin1String("Help Interface")) {
        CGuideHelpFrame::ShowGuideHelp();
        m_pTabScene->SetCurrentIndex(m_iCurrentTabIndex);
        return;
    }
    m_iCurrentTabIndex = iIndex;
    QWidget* page = frame ? frame->GetFrameWidget() : nullptr;
    if (!page)
        return;
    if (QWidget* old = m_pStackedWidget->widget(0)) {
        m_pStackedWidget->removeWidget(old);
        old->hide();
    }
    m_pStackedWidget->addWidget(page);
    page->show();
    m_pStackedWidget->update();
}

void CAccessControllerMainFrame::customEvent(QEvent* event)
{
    if (event->type() != static_cast<QEvent::Type>(CCustomEvent::kSwitchFrameType))
        return;
    auto* custom = static_cast<CCustomEvent*>(event);
    const int index = FindTabIndex(custom->GetPairData(QVariant(CCustomEvent::kFrameNameKey)).toString());
    if (index >= 0)
        m_pTabScene->SetCurrentIndex(index);
}

void CAccessControllerMainFrame::OnShowSyncUI(const std::string& strGroupGuid)
{
    if (!m_pDataSyncWidget)
        return;
    m_pDataSyncWidget->AddGroup(strGroupGuid);
    if (m_pDataSyncWidget->isHidden() && !m_pDataSyncWidget->IsPromptBlocked()) {
        m_bSyncUIPending = true;
        m_pDataSyncWidget->show();
        m_pDataSyncWidget->raise();
    }
}

void CAccessControllerMainFrame::OnDataSyncNotify()
{
    if (m_pDataSyncWidget) {
        const std::vector<std::string> groups = m_pDataSyncWidget->GetGroups();
        if (m_pAccessGroupFrame)
            QMetaObject::invokeMethod(m_pAccessGroupFrame, "DownloadGroups", Qt::DirectConnection,
                                      Q_ARG(std::vector<std::string>, groups));
    }
    m_bSyncUIPending = false;
}

void CAccessControllerMainFrame::OnHideSyncUI()
{
    m_bSyncUIPending = false;
}

void CAccessControllerMainFrame::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (m_pDataSyncWidget && m_bSyncUIPending && m_pDataSyncWidget->isHidden()) {
        m_pDataSyncWidget->show();
        m_pDataSyncWidget->raise();
    }
}

void CAccessControllerMainFrame::hideEvent(QHideEvent* event)
{
    if (m_pDataSyncWidget && m_pDataSyncWidget->isVisible())
        m_pDataSyncWidget->hide();
    QFrame::hideEvent(event);
}

void CAccessControllerMainFrame::resizeEvent(QResizeEvent* event)
{
    const int h = event->size().height();
    const int w = event->size().width();
    m_pLeftFrame->setGeometry(0, 0, kLeftWidth, h);
    if (m_pStackedWidget)
        m_pStackedWidget->setGeometry(kPageX, 0, w - kPageX, h);
    QFrame::resizeEvent(event);
}

int CAccessControllerMainFrame::SuspendCurrentPage()
{
    if (!m_pLeftFrame)
        return -1;
    m_iSavedTabIndex = m_pTabScene->CurrentIndex();
    m_pLeftFrame->setVisible(false);
    return 0;
}

int CAccessControllerMainFrame::ResumeCurrentPage()
{
    if (!m_pLeftFrame)
        return -1;
    m_pLeftFrame->setVisible(true);
    m_pTabScene->SetCurrentIndex(m_iSavedTabIndex);
    return 0;
}

int CAccessControllerMainFrame::SetCurrentTab(const int& index)
{
    if (!m_pLeftFrame)
        return -1;
    m_pTabScene->SetCurrentIndex(index);
    return 0;
}

QString CAccessControllerMainFrame::GetModuleName()
{
    return QStringLiteral("Doorward");
}
QString CAccessControllerMainFrame::GetTitle()
{
    return Tr("Access Controller");
}
QString CAccessControllerMainFrame::GetDescription()
{
    return Tr("Config the person,card and time zone of the access controller and video intercom device operation.");
}
QPixmap CAccessControllerMainFrame::GetControlPanelIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/ControlPanel/Images/ControlPanel/Doorward.png"));
}
QString CAccessControllerMainFrame::GetNavigateTitle()
{
    return Tr("Access Controller");
}
QPixmap CAccessControllerMainFrame::GetNavigateIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Navigate/Images/Public/Component/Navigate/Doorward.png"));
}
QString CAccessControllerMainFrame::GetMenuTitle()
{
    return Tr("Access Controller");
}
QPixmap CAccessControllerMainFrame::GetMenuIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Menu/Images/System/Menu/Doorward.png"));
}
QWidget* CAccessControllerMainFrame::GetWidget()
{
    return this;
}
void CAccessControllerMainFrame::ReservedSlot10()
{
    RefreshPageRights();
}
bool CAccessControllerMainFrame::ReservedSlot11()
{
    return true;
}
void CAccessControllerMainFrame::ReservedSlot12() {}

void CAccessControllerMainFrame::RefreshPageRights()
{
    QVector<CBaseFrame*> frames;
    Frames()->GetFrames(&frames);
    for (CBaseFrame* frame : frames)
        frame->RefreshRights();
}

bool CAccessControllerMainFrame::ReservedSlot14()
{
    return false;
}
void CAccessControllerMainFrame::ReservedSlot15() {}
QString CAccessControllerMainFrame::ReservedSlot16()
{
    return QString();
}
void CAccessControllerMainFrame::ReservedSlot17() {}

TesselGUIToolkit::CTabScene* CAccessControllerMainFrame::GetTabScene() const
{
    return m_pTabScene;
}
QStackedWidget* CAccessControllerMainFrame::GetStackedWidget() const
{
    return m_pStackedWidget;
}
QFrame* CAccessControllerMainFrame::GetLeftFrame() const
{
    return m_pLeftFrame;
}
CDataSyncWidget* CAccessControllerMainFrame::GetDataSyncWidget() const
{
    return m_pDataSyncWidget;
}
bool CAccessControllerMainFrame::IsSyncUIPending() const
{
    return m_bSyncUIPending;
}

} // namespace Doorward
