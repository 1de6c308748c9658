#include "playwindow/SearchLabelFileController.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"

namespace TesselPlayWindow {

namespace {
constexpr uint32_t kNoIndex = 0xFFFFFFFFu;
Viewhub::CInformationMgr* Notices()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}
} // namespace

CSearchLabelFileController::CSearchLabelFileController(QObject* parent)
    : CAbstractSearchFileController(parent), m_pSearch(std::make_unique<Rewinder::CSearchLabelFile>())
{
    qRegisterMetaType<std::string>("std::string");
    m_pSearch->RegisterObserver(this);
}

CSearchLabelFileController::~CSearchLabelFileController()
{
    ClearSearch();
    m_pSearch->SyncUnregisterObserver(this);
    m_pSearch.reset();
}

void CSearchLabelFileController::InterruptSearch()
{
    m_pSearch->InterruptSearch();
}
void CSearchLabelFileController::ClearFiles()
{
    m_pSearch->ClearFiles();
}

bool CSearchLabelFileController::GetFiles(std::vector<Rewinder::CPlaybackFile*>& files)
{
    files.clear();
    if (m_bSearching)
        return false;
    return m_pSearch->GetFiles(files);
}

void CSearchLabelFileController::ClearSearch()
{
    InterruptSearch();
    emit SignalAboutToClearSearch();
    ClearFiles();
    m_pCamera = nullptr;
    emit SignalClearSearch();
}

QString CSearchLabelFileController::GetFailedText()
{
    return tr("Failed to search label file.");
}

QString CSearchLabelFileController::CameraName() const
{
    return m_pCamera ? TesselGUIToolkit::ConvertToUnicode(m_pCamera->GetCameraStruct().strName) : QString();
}

void CSearchLabelFileController::ShowLastError(const QString& caption)
{
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    Notices()->ShowLastErrorInfo(host ? host->GetErrorInfo() : QString(), CameraName(), caption,
                                 TesselGUIToolkit::GetParentWindow(this));
}

bool CSearchLabelFileController::SearchLabelFiles(const orvane::ICamera* pCamera,
                                                  std::vector<Rewinder::CPlaybackFile*> recordFiles,
                                                  const std::string& strText)
{
    if (recordFiles.empty())
        return false;
    ClearSearch();
    m_pCamera = pCamera;
    m_bSearching = m_pSearch->SearchLabelFiles(pCamera, recordFiles, strText);
    if (!m_bSearching) {
        ShowLastError(GetFailedText());
        emit SignalSearchFileStart();
        emit SignalSearchFileFailed();
        emit SignalSearchFileComplete();
    }
    return m_bSearching;
}

uint32_t CSearchLabelFileController::InsertLabel(int64_t tmTime, int iStreamHandle, std::string strName)
{
    if (!m_pCamera || !m_pSearch)
        return kNoIndex;
    const uint32_t index = m_pSearch->InsertLabelFile(tmTime, iStreamHandle, std::move(strName));
    if (index != kNoIndex) {
        Notices()->ShowInformationAtScreenRightBottom(CameraName() + " " + tr("insert label successful."),
                                                      TesselGUIToolkit::GetParentWindow(this), false, false, false);
        emit SignalInsertLabelFile(index);
    } else {
        ShowLastError(tr("insert label failed!"));
    }
    return index;
}

bool CSearchLabelFileController::DeleteLabel(uint uIndex)
{
    if (!m_pCamera || !m_pSearch || !m_pSearch->DeleteLabelFiles(uIndex))
        return false;
    emit SignalDeleteLabelFile(uIndex);
    return true;
}

bool CSearchLabelFileController::ModifyLabel(uint uIndex, const std::string& strName)
{
    if (!m_pCamera || !m_pSearch || !m_pSearch->ModifyLabelFile(uIndex, strName))
        return false;
    emit SignalModifyLabelName(uIndex, strName);
    return true;
}

} // namespace TesselPlayWindow
