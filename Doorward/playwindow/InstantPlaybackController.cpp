/*
 * Plays a camera's recordings in two stages joined by signals. StartPlayback ends what is running,
 * clears the old state and starts a file search; when that succeeds, OnSearchFileSucc hands the
 * files and the session to the base class and starts playback at the remembered time. StopPlayback
 * undoes both stages.
 */
#include "playwindow/InstantPlaybackController.h"

#include "playwindow/SearchCameraFileController.h"

namespace TesselPlayWindow {

CInstantPlaybackController::CInstantPlaybackController(CPlaybackMenuManager* menu, QObject* parent)
    : CBaseCameraWithSearchController(parent)
{
    auto* search = new CSearchCameraFileController(this);
    SetFileSearchController(search);
    connect(search, &CAbstractSearchFileController::SignalSearchFileFailed, this,
            &CInstantPlaybackController::SignalSearchCameraFileFailed);
    // An interrupted search is reported just like a failed one.
    connect(search, &CAbstractSearchFileController::SignalSearchFileInterrupt, this,
            &CInstantPlaybackController::SignalSearchCameraFileFailed);
    connect(search, &CAbstractSearchFileController::SignalSearchFileSucc, this,
            &CInstantPlaybackController::OnSearchFileSucc);
    connect(search, &CAbstractSearchFileController::SignalNimboPlay, this,
            &CInstantPlaybackController::OnCameraNimboPlay);
    SetMenu(menu);
}

CInstantPlaybackController::~CInstantPlaybackController()
{
    // Called while this class's part still exists, so the virtual Clear resolves to the version
    // here and the search is cleared as well.
    StopPlayback();
}

CSearchCameraFileController* CInstantPlaybackController::GetCameraFileSearch() const
{
    return qobject_cast<CSearchCameraFileController*>(GetFileSearchController());
}

bool CInstantPlaybackController::StartPlayback(QWidget* playWindow, const orvane::ICamera* camera, int64_t begin,
                                               int64_t end, int64_t playFrom)
{
    // Kept for OnSearchFileSucc, because the search reports its files later by signal.
    m_i64PlayFrom = playFrom;
    SetPlayWindow(playWindow);
    if (IsPlaybacking())
        CBaseCameraPlaybackController::StopPlayback();
    Clear();
    CSearchCameraFileController* search = GetCameraFileSearch();
    if (!search) {
        emit SignalSearchCameraFileFailed();
        return false;
    }
    if (camera)
        ReadPlaybackAbility(camera->GetCameraStruct());
    // The result is the search's own; playback begins only in OnSearchFileSucc.
    return search->SearchRecordFiles(camera, begin, end);
}

void CInstantPlaybackController::OnSearchFileSucc()
{
    CSearchCameraFileController* search = GetCameraFileSearch();
    if (!search || !search->GetCamera())
        return;
    std::vector<Rewinder::CPlaybackFile*> files;
    search->GetFiles(files);
    if (!SetParams(search->GetCamera(), files, false))
        emit SignalSignalStartPlaybackFailed();
    emit SignalSearchFileSucc();
    SetNimboSession(search->GetSession());
    if (!StartSequencePlayback(m_i64PlayFrom))
        emit SignalSignalStartPlaybackFailed();
}

void CInstantPlaybackController::OnCameraNimboPlay(int iType, int iErrorModule, int iErrorCode)
{
    OnNimboPlayCallback(iType, iErrorModule, iErrorCode);
}

void CInstantPlaybackController::StopPlayback()
{
    CBaseCameraPlaybackController::StopPlayback();
    Clear();
    if (!GetNimboSession().empty()) {
        if (CSearchCameraFileController* search = GetCameraFileSearch())
            search->FreeSession();
        // Emptying the stored session keeps a second call, such as the destructor's, from freeing
        // it again.
        SetNimboSession(std::string());
    }
}

void CInstantPlaybackController::Clear()
{
    // The search's results go together with the playback state, so a new start does not meet old
    // files.
    if (CAbstractSearchFileController* search = GetFileSearchController())
        search->ClearSearch();
    CBaseCameraPlaybackController::Clear();
}

} // namespace TesselPlayWindow
