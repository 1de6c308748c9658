#include "ui/InformationQuery/InformationQueryFrame.h"

#include "logical/ACSEvent/ClientAlarmIntake.h"
#include "ui/InformationQuery/ACSInfomation/EventSearchWidget.h"
#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/UnlockInfoQueryWnd.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace Doorward {

namespace {

QString FormText(const char* text)
{
    return QCoreApplication::translate("UiInfoQueryFram", text);
}

struct TabDef {
    const char* page;
    const char* layout;
    const char* text;
};

const TabDef kTabs[] = {
    {"m_pTabAccessEvent", "m_pGridLayoutAccessEvent", QT_TRANSLATE_NOOP("UiInfoQueryFram", "Access Event")},
    {"m_pTabCallLog", "m_pGridLayoutCallLog", QT_TRANSLATE_NOOP("UiInfoQueryFram", "Call Log")},
    {"m_pTabDoorOpenRecord", "m_pGridLayoutOpenDoorLog", QT_TRANSLATE_NOOP("UiInfoQueryFram", "Open Door Log")},
    {"m_pTabNotice", "m_pGridLayoutNotice", QT_TRANSLATE_NOOP("UiInfoQueryFram", "Information Notice")},
};

} // namespace

CInformationQueryFrame::CInformationQueryFrame(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("UiInfoQueryFram"));
    setWindowTitle(FormText("Frame"));
    resize(641, 461);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    m_pTabWidget = new TesselGUIToolkit::CTabWidget(this);
    m_pTabWidget->setObjectName(QStringLiteral("m_pTabWidget"));
    grid->addWidget(m_pTabWidget, 0, 0);
    QGridLayout* layouts[4] = {};
    for (int i = 0; i < 4; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(kTabs[i].page));
        layouts[i] = new QGridLayout(page);
        layouts[i]->setObjectName(QString::fromLatin1(kTabs[i].layout));
        layouts[i]->setContentsMargins(0, 0, 0, 0);
        const int index = m_pTabWidget->addTab(page, FormText(kTabs[i].text));
        m_pTabWidget->setTabToolTip(index, FormText(kTabs[i].text));
    }
    m_pEventSearchWidget = new CEventSearchWidget(m_pTabWidget->widget(0));
    layouts[0]->addWidget(m_pEventSearchWidget, 0, 0, 1, 1);
    m_pDialWnd = new CDialInfoQueryWnd(m_pTabWidget->widget(1));
    layouts[1]->addWidget(m_pDialWnd, 0, 0, 1, 1);
    m_pUnlockWnd = new CUnlockInfoQueryWnd(m_pTabWidget->widget(2));
    layouts[2]->addWidget(m_pUnlockWnd, 0, 0, 1, 1);
    m_pNoticeWnd = new CNoticeInfoQueryWnd(m_pTabWidget->widget(3));
    layouts[3]->addWidget(m_pNoticeWnd, 0, 0, 1, 1);
    m_pTabWidget->setCurrentIndex(0);

    // The page is the module's one receiver of the host's live alarms.
    m_pIntake = new CClientAlarmIntake(this);
    if (auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance()) {
        connect(controller, &CPublicClientController::SignalClientAlarmEvent, this,
                &CInformationQueryFrame::OnClientAlarm);
        connect(controller, &CPublicClientController::SignalClientAlarmEventUrl, this,
                [this](unsigned int id, unsigned int pulse, const orvane::StrGUID& channel, const QString& url,
                       time_t t, unsigned int) { OnUpdatePicURL(id, pulse, channel, url, t); });
    }
}

CInformationQueryFrame::~CInformationQueryFrame() = default;

QString CInformationQueryFrame::GetFrameName()
{
    return QStringLiteral("InformationFrame");
}

QString CInformationQueryFrame::GetFrameTitle()
{
    return tr("Information Query");
}

QPixmap CInformationQueryFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/Infomation.png"));
}

QWidget* CInformationQueryFrame::GetFrameWidget()
{
    return this;
}

void CInformationQueryFrame::RefreshRights()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const bool right =
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kQueryRight, this, kShowNoPrivilegeWay);
    m_pEventSearchWidget->SetOperRight(right);
    m_pDialWnd->SetOperRight(right);
    m_pUnlockWnd->SetOperRight(right);
    m_pNoticeWnd->SetOperRight(right);
}

void CInformationQueryFrame::OnClientAlarm(QObject* pEvent)
{
    m_pIntake->OnClientAlarm(pEvent);
}

void CInformationQueryFrame::OnUpdatePicURL(uint idAlarm, uint uPulseNo, orvane::StrGUID strRelatedChannelGUID,
                                            QString strUrl, time_t tTrigger)
{
    m_pIntake->OnUpdatePicURL(idAlarm, uPulseNo, strRelatedChannelGUID, strUrl, tTrigger);
}

} // namespace Doorward
