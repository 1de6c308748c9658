#include "playwindow/BaseCameraWithSearchController.h"

namespace TesselPlayWindow {

CBaseCameraWithSearchController::CBaseCameraWithSearchController(QObject* parent)
    : CBaseCameraPlaybackController(parent)
{
}

CBaseCameraWithSearchController::~CBaseCameraWithSearchController()
{
    m_pLabelSearch.clear();
    m_pFileSearch.clear();
}

void CBaseCameraWithSearchController::ClearWithSearch(bool bClearSearch)
{
    CBaseCameraPlaybackController::Clear();
    if (!bClearSearch)
        return;
    if (m_pLabelSearch)
        m_pLabelSearch->ClearSearch();
    if (m_pFileSearch)
        m_pFileSearch->ClearSearch();
}

} // namespace TesselPlayWindow
