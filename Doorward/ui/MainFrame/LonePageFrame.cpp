/*
 * Looks up an advanced configuration page by its tab text and hosts it as the sole content of a
 * top-level frame. FromEnvironment reads the wanted text and builds a frame only if FindPage has a
 * match. The frame keeps a reference to the page's table entry and reads it again for its name,
 * title and rights, so the entry must outlive the frame.
 */
#include "ui/MainFrame/LonePageFrame.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"
#include "ui/AdvancedConfig/AdvanceFunctionPages.h"

#include <QCoreApplication>

#include <QGridLayout>

namespace Doorward {

CLonePageFrame::CLonePageFrame(const AdvanceFunctionPage& page, QWidget* parent) : QFrame(parent), m_page(page)
{
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // create is called unchecked here: FindPage passes over entries without one, and a direct
    // caller must do the same.
    m_pPage = m_page.create(this);
    m_pPage->setObjectName(QString::fromLatin1(m_page.objectName));
    layout->addWidget(m_pPage, 0, 0);
    // Comes last because it hands m_pPage to the entry's setRight.
    RefreshRights();
}

CLonePageFrame::~CLonePageFrame() = default;

CLonePageFrame* CLonePageFrame::FromEnvironment()
{
    const AdvanceFunctionPage* page = FindPage(qEnvironmentVariable("DOORWARD_LONE_PAGE"));
    return page ? new CLonePageFrame(*page, nullptr) : nullptr;
}

const AdvanceFunctionPage* CLonePageFrame::FindPage(const QString& tabText)
{
    if (tabText.isEmpty())
        return nullptr;
    for (const AdvanceFunctionPage& page : AdvanceFunctionPages()) {
        // The match is exact and case-sensitive against the untranslated text, so the same value
        // works in every client language.
        if (page.tabText && page.create && tabText == QLatin1String(page.tabText))
            return &page;
    }
    return nullptr;
}

QString CLonePageFrame::GetFrameName()
{
    return QString::fromLatin1(m_page.tabText);
}

QString CLonePageFrame::GetFrameTitle()
{
    return QCoreApplication::translate("Doorward::CAdvanceFunctionTabWidget", m_page.tabText);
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
    // Without a controller the right counts as missing. An entry with no setRight is left as it
    // was created.
    const bool right = controller && controller->CheckAcsOperRight(kAcsPermissionType, kAdvancedConfigRight, this,
                                                                   kShowNoPrivilegeWay);
    if (m_page.setRight)
        m_page.setRight(m_pPage, right);
}

} // namespace Doorward
