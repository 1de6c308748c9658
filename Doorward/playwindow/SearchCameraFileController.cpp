#include "playwindow/SearchCameraFileController.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

namespace TesselPlayWindow {

CSearchCameraFileController::CSearchCameraFileController(QObject* parent)
    : CAbstractSearchFileController(parent), m_pSearch(std::make_unique<Rewinder::CSearchFileCamera>())
{
    m_pSearch->RegisterObserver(this);
}

CSearchCameraFileController::~CSearchCameraFileController()
{
    ClearSearch();
    m_pSearch->SyncUnregisterObserver(this);
    m_pSearch.reset();
}

bool CSearchCameraFileController::SearchRecordFiles(const orvane::ICamera* pCamera, int64_t begin, int64_t end)
{
    if (!pCamera)
        return false;
    ClearSearch();
    m_pCamera = pCamera;
    m_struCamera = pCamera->GetCameraStruct();
    m_i64Begin = begin;
    m_i64End = end;
    Rewinder::SearchCameraRecordFilesParam param;
    param.pCamera = pCamera;
    param.i64Begin = begin;
    param.i64End = end;
    param.iStreamType = m_struCamera.iStreamWord == 1 ? 1 : 0;
    m_bSearching = m_pSearch->SearchRecordFiles(param);
    if (!m_bSearching) {
        CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowLastErrorInfo(
            host ? host->GetErrorInfo() : QString(), TesselGUIToolkit::ConvertToUnicode(m_struCamera.strName),
            GetFailedText(), TesselGUIToolkit::GetParentWindow(this));
        emit SignalSearchFileStart();
        emit SignalSearchFileFailed();
        emit SignalSearchFileComplete();
    }
    m_pSearch->GetNimboSession(m_strSession);
    return m_bSearching;
}

void CSearchCameraFileController::InterruptSearch()
{
    m_pSearch->InterruptSearch();
}
void CSearchCameraFileController::ClearFiles()
{
    m_pSearch->ClearFiles();
}

bool CSearchCameraFileController::GetFiles(std::vector<Rewinder::CPlaybackFile*>& files)
{
    files.clear();
    if (m_bSearching)
        return false;
    return m_pSearch->GetFiles(files);
}

void CSearchCameraFileController::ClearSearch()
{
    InterruptSearch();
    emit SignalAboutToClearSearch();
    ClearFiles();
    m_pCamera = nullptr;
    m_struCamera = orvane::CameraStruct();
    m_i64Begin = -1;
    m_i64End = -1;
    emit SignalClearSearch();
}

uint64_t CSearchCameraFileController::CalculateTotalSizeByTime(int64_t begin, int64_t end)
{
    return m_pSearch->CalculateTotalSizeByTime(begin, end);
}

QString CSearchCameraFileController::GetFailedText()
{
    return tr("Failed to search file.");
}

void CSearchCameraFileController::FreeSession()
{
    m_pSearch->FreeSession();
    m_strSession.clear();
}

} // namespace TesselPlayWindow
