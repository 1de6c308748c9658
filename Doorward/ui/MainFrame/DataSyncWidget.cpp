#include "ui/MainFrame/DataSyncWidget.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/PushButton.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace Doorward {

namespace {
CDataSyncWidget* g_pInstance = nullptr;
}

CDataSyncWidget* CDataSyncWidget::GetInstance(QWidget* parent)
{
    if (!g_pInstance)
        g_pInstance = new CDataSyncWidget(parent);
    return g_pInstance;
}

CDataSyncWidget::CDataSyncWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialog(parent)
{
    // The form.
    QWidget* area = GetSetUpUiWidget();
    area->resize(276, 88);
    m_pGridLayout = new QGridLayout(area);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setHorizontalSpacing(6);
    m_pGridLayout->setVerticalSpacing(3);
    m_pGridLayout->setContentsMargins(6, 3, 6, 6);
    m_pTipLabel = new QLabel(area);
    m_pTipLabel->setObjectName(QStringLiteral("m_pTipLabel"));
    m_pTipLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pGridLayout->addWidget(m_pTipLabel, 0, 0, 1, 2);
    m_pBtnNow = new TesselGUIToolkit::CPushButton(area);
    m_pBtnNow->setObjectName(QStringLiteral("m_pBtnNow"));
    m_pBtnNow->setText(QCoreApplication::translate("uiSyncData", "Apply Now"));
    m_pGridLayout->addWidget(m_pBtnNow, 1, 0);
    m_pBtnLater = new TesselGUIToolkit::CPushButton(area);
    m_pBtnLater->setObjectName(QStringLiteral("m_pBtnLater"));
    m_pBtnLater->setText(QCoreApplication::translate("uiSyncData", " Apply Later"));
    m_pGridLayout->addWidget(m_pBtnLater, 1, 1);
    area->setWindowTitle(QCoreApplication::translate("uiSyncData", "Form"));

    SetTitle(QCoreApplication::translate("CDataSyncWidget", "Data Sync Notify"));
    SetCloseBtnVisible(true);
    setFixedSize(320, 125);
    setObjectName(QStringLiteral("CDataSyncWidget"));

    connect(m_pBtnNow, &QAbstractButton::clicked, this, &CDataSyncWidget::OnSyncNow);
    connect(m_pBtnLater, &QAbstractButton::clicked, this, &CDataSyncWidget::OnSyncLater);
    // Closing the prompt means "later".
    TesselGUIToolkit::CBaseDialogWithBottom::ReConnect(GetCloseBtn(), &QAbstractButton::clicked, this,
                                                       &CDataSyncWidget::OnSyncLater);

    m_pTipLabel->setWordWrap(true);
    m_pTipLabel->setText(
        QStringLiteral("<p style='line-height:18px'>") +
        QCoreApplication::translate("CDataSyncWidget",
                                    "Data is changed.Click Apply Now to apply the updated data to the devices.") +
        QCoreApplication::translate("CDataSyncWidget",
                                    "Or you can apply it to devices later in permission interface.") +
        QStringLiteral("</p>"));
}

CDataSyncWidget::~CDataSyncWidget()
{
    if (g_pInstance == this)
        g_pInstance = nullptr;
}

void CDataSyncWidget::AddGroup(const std::string& strGroupGuid)
{
    m_strCurrentGroup = strGroupGuid;
    if (std::find(m_vecGroups.begin(), m_vecGroups.end(), strGroupGuid) == m_vecGroups.end())
        m_vecGroups.push_back(strGroupGuid);
}

bool CDataSyncWidget::RemoveGroup(const std::string& strGroupGuid)
{
    auto it = std::find(m_vecGroups.begin(), m_vecGroups.end(), strGroupGuid);
    if (it == m_vecGroups.end())
        return false;
    m_vecGroups.erase(it);
    return true;
}

std::vector<std::string> CDataSyncWidget::GetGroups() const
{
    return m_vecGroups;
}
std::string CDataSyncWidget::GetCurrentGroup() const
{
    return m_strCurrentGroup;
}
void CDataSyncWidget::SetPromptBlocked(bool blocked)
{
    m_bPromptBlocked = blocked;
}
bool CDataSyncWidget::IsPromptBlocked() const
{
    return m_bPromptBlocked;
}

void CDataSyncWidget::ShowIfPending()
{
    if (m_vecGroups.empty())
        return;
    show();
    raise();
}

void CDataSyncWidget::OnSyncNow()
{
    hide();
    emit SignalDataSync(m_strCurrentGroup);
}

void CDataSyncWidget::OnSyncLater()
{
    hide();
    m_vecGroups.clear();
    emit SignalHideUI();
}

} // namespace Doorward
