#include "Viewhub/InformationMgr.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Testing.h"

namespace Viewhub {

CInformationMgr::CInformationMgr() = default;
CInformationMgr::~CInformationMgr() = default;

void CInformationMgr::ShowInformationAtScreenRightBottom(const QString& text, QWidget* parent, bool, bool, bool)
{
    m_vecNotices.push_back({text, parent});
    if (TesselGUIToolkit::Testing::IsTestMode())
        return;
    // Shown in the toolkit's notice window, but recorded only here: tests tell the two apart.
    auto* notice = new TesselGUIToolkit::CInformationDlg(text, parent);
    notice->adjustSize();
    notice->show();
}

void CInformationMgr::ShowEventInformation(const QString& text)
{
    ShowInformationAtScreenRightBottom(text);
}

const std::vector<CInformationMgr::Notice>& CInformationMgr::Notices() const
{
    return m_vecNotices;
}

void CInformationMgr::ClearNotices()
{
    m_vecNotices.clear();
}

} // namespace Viewhub
