/*
 * Wraps the advanced function tab widget as one page of the main frame. It supplies the name,
 * title and icon through the base frame's interface, and RefreshRights asks the client controller
 * for the operator's right and passes it down to the tabs.
 */
#include "ui/AdvancedConfig/AdvancedConfigFrame.h"

#include "ui/AdvancedConfig/AdvanceFunctionTabWidget.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QGridLayout>

namespace Doorward {

namespace {
// The right asked for in RefreshRights; one answer covers all the tabs.
constexpr int kConfigRight = 7;
}

// The tab widget is created here, so RefreshRights can use it without a null check.
CAdvancedConfigFrame::CAdvancedConfigFrame(QWidget* parent) : QFrame(parent)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("UiAdvancedConfigFrame"));
    resize(748, 519);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Plain);
    setWindowTitle(QCoreApplication::translate("UiAdvancedConfigFrame", "Frame"));
    m_pGridLayout = new QGridLayout(this);
    m_pGridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_pGridLayout->setSpacing(0);
    m_pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pAdvancedWidge = new CAdvanceFunctionTabWidget(this);
    m_pAdvancedWidge->setObjectName(QStringLiteral("m_pAdvancedWidge"));
    m_pGridLayout->addWidget(m_pAdvancedWidge, 0, 0, 1, 1);
}

CAdvancedConfigFrame::~CAdvancedConfigFrame() = default;

QString CAdvancedConfigFrame::GetFrameName()
{
    return QStringLiteral("AdvancedConfigFrame");
}

QString CAdvancedConfigFrame::GetFrameTitle()
{
    return tr("Advanced Config");
}

QPixmap CAdvancedConfigFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/Advanced.png"));
}

QWidget* CAdvancedConfigFrame::GetFrameWidget()
{
    return this;
}

// Without a controller the right counts as refused. The tab widget remembers the answer, so pages
// opened later get it without another query.
void CAdvancedConfigFrame::RefreshRights()
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const bool right = host && host->CheckAcsOperRight(kAcsPermissionType, kConfigRight, this, kShowNoPrivilegeWay);
    m_pAdvancedWidge->SetOperationRight(right);
}

} // namespace Doorward
