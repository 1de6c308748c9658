/*
 * Supplies a tab with an empty widget behind it and, separately, a static call that emits the host
 * controller's guide help signal. Without a controller that call does nothing.
 */
#include "ui/MainFrame/GuideHelpFrame.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include <QCoreApplication>
#include "Viewhub/PublicClientController.h"

namespace Doorward {

CGuideHelpFrame::CGuideHelpFrame(QWidget* parent) : QFrame(parent) {}

CGuideHelpFrame::~CGuideHelpFrame() = default;

QString CGuideHelpFrame::GetFrameName()
{
    // Left untranslated, unlike the title, because CFrameManager finds pages by this name and it
    // must be the same in every language.
    return QStringLiteral("Help Interface");
}

QString CGuideHelpFrame::GetFrameTitle()
{
    return QCoreApplication::translate("CGuideHelpFrame", "Help Interface");
}

QPixmap CGuideHelpFrame::GetFrameIcon()
{
    return QPixmap(QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Tab/help.png"));
}

QWidget* CGuideHelpFrame::GetFrameWidget()
{
    return this;
}

void CGuideHelpFrame::RefreshRights() {}

void CGuideHelpFrame::ShowGuideHelp()
{
    if (CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        emit controller->SignalAccessControlGuideHelp();
}

} // namespace Doorward
