#include "ui/MainFrame/LonePageFrame.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "ui/AdvancedConfig/DoorRulePages.h"

#include <QGridLayout>

namespace Doorward {

CLonePageFrame::CLonePageFrame(const AdvancedPageMaker& maker, QWidget* parent) : QFrame(parent), m_maker(maker)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pPage = m_maker.make(this);
    layout->addWidget(m_pPage, 0, 0);
    RefreshRights();
}

CLonePageFrame::~CLonePageFrame() = default;

CLonePageFrame* CLonePageFrame::FromEnvironment()
{
    const QString name = qEnvironmentVariable("DOORWARD_LONE_PAGE");
    const AdvancedPageMaker* maker = name.isEmpty() ? nullptr : FindDoorRulePageMaker(name);
    return maker ? new CLonePageFrame(*maker, nullptr) : nullptr;
}

QString CLonePageFrame::GetFrameName()
{
    return m_maker.strName;
}

QString CLonePageFrame::GetFrameTitle()
{
    return m_maker.strName;
}

QPixmap CLonePageFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/help.png"));
}

QWidget* CLonePageFrame::GetFrameWidget()
{
    return this;
}

void CLonePageFrame::RefreshRights()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    const bool right =
        controller && controller->CheckAcsOperRight(kAcsPermissionType, kAdvancedConfigRight, this, kShowNoPrivilegeWay);
    if (m_maker.setRight)
        m_maker.setRight(m_pPage, right);
}

} // namespace Doorward
