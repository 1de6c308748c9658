#include "ui/InterCom/InterComFrame.h"

#include "ui/InterCom/VideoIntercom/DialLogWidget.h"
#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomMgr.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("UiInterComFrame", text);
}

struct TabDef {
    const char* page;
    const char* text;
    const char* icon;
    const char* selectedIcon;
};

const TabDef kTabs[] = {
    {"m_pTabVideo", QT_TRANSLATE_NOOP("UiInterComFrame", "Video Intercom"), "videointercom.png",
     "videointercom_sel.png"},
    {"m_pTabDialLog", QT_TRANSLATE_NOOP("UiInterComFrame", "Dial Log"), "DailLog.png", "DailLog_sel.png"},
    {"m_pSendNotice", QT_TRANSLATE_NOOP("UiInterComFrame", "Send Notice"), "sendnotice.png", "sendnotice_sel.png"},
};

const char kImages[] = ":/Orvane/Doorward/Images/Doorward/VideoIntercom/";

} // namespace

CInterComFrame::CInterComFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("UiInterComFrame"));
    setWindowTitle(FormText("Frame"));
    setFrameShape(QFrame::NoFrame);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pTabWidgetVideoIntercom = new TesselGUIToolkit::CTabWidget(this);
    m_pTabWidgetVideoIntercom->setObjectName(QStringLiteral("m_pTabWidgetVideoIntercom"));
    grid->addWidget(m_pTabWidgetVideoIntercom, 0, 0);
    QGridLayout* layouts[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kTabs[i].page));
        layouts[i] = new QGridLayout(page);
        layouts[i]->setContentsMargins(0, 0, 0, 0);
        const int index = m_pTabWidgetVideoIntercom->addTab(page, FormText(kTabs[i].text));
        m_pTabWidgetVideoIntercom->setTabToolTip(index, FormText(kTabs[i].text));
    }
    m_pVideoIntercomMgr = new CVideoIntercomMgr(m_pTabWidgetVideoIntercom->widget(0));
    layouts[0]->addWidget(m_pVideoIntercomMgr, 0, 0);
    m_pDialLogWidget = new CDialLogWidget(m_pTabWidgetVideoIntercom->widget(1));
    layouts[1]->addWidget(m_pDialLogWidget, 0, 0);
    connect(m_pDialLogWidget, &CDialLogWidget::SignalCallDevice, m_pVideoIntercomMgr,
            &CVideoIntercomMgr::OnSignalCallDevice);
    m_pInfoSendWnd = new CInfoSendWnd(m_pTabWidgetVideoIntercom->widget(2));
    layouts[2]->addWidget(m_pInfoSendWnd, 0, 0);
    m_pTabWidgetVideoIntercom->setCurrentIndex(0);
    OnCurrentTabChanged(0);
    connect(m_pTabWidgetVideoIntercom, &QTabWidget::currentChanged, this, &CInterComFrame::OnCurrentTabChanged);
    // Nothing is usable before the operator's right is known.
    for (QWidget* content : {static_cast<QWidget*>(m_pVideoIntercomMgr), static_cast<QWidget*>(m_pDialLogWidget),
                             static_cast<QWidget*>(m_pInfoSendWnd)})
        content->setEnabled(false);
    RefreshRights();
}

CInterComFrame::~CInterComFrame() = default;

QString CInterComFrame::GetFrameName()
{
    return QStringLiteral("InterComFrame");
}

QString CInterComFrame::GetFrameTitle()
{
    return QCoreApplication::translate("CInterComFrame", "InterCom");
}

QPixmap CInterComFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/VoiceCom.png"));
}

QWidget* CInterComFrame::GetFrameWidget()
{
    return this;
}

void CInterComFrame::RefreshRights()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const bool right =
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kIntercomRight, this, kShowNoPrivilegeWay);
    m_pVideoIntercomMgr->setEnabled(right);
    m_pDialLogWidget->setEnabled(right);
    m_pInfoSendWnd->setEnabled(right);
}

void CInterComFrame::SetTabIcon(int index, bool selected)
{
    m_strTabIcons[index] =
        QString::fromLatin1(kImages) + QString::fromLatin1(selected ? kTabs[index].selectedIcon : kTabs[index].icon);
    m_pTabWidgetVideoIntercom->setTabIcon(index, QIcon(m_strTabIcons[index]));
}

QString CInterComFrame::GetTabIconPath(int index) const
{
    return index >= 0 && index < 3 ? m_strTabIcons[index] : QString();
}

void CInterComFrame::OnCurrentTabChanged(int iIndex)
{
    for (int i = 0; i < 3; ++i)
        SetTabIcon(i, i == iIndex);
}

} // namespace Doorward
