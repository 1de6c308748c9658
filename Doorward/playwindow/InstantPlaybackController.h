/*
 * Declares the controller that joins a recording search to forward playback. StartPlayback begins
 * the search, and the slots continue from its signals.
 */
#pragma once

#include "playwindow/BaseCameraWithSearchController.h"

namespace TesselPlayWindow {

class CPlaybackMenuManager;
class CSearchCameraFileController;

// Plays one camera's recordings around a moment in one step: search, then forward playback.
class CInstantPlaybackController : public CBaseCameraWithSearchController {
    Q_OBJECT

public:
    explicit CInstantPlaybackController(CPlaybackMenuManager* menu, QObject* parent = nullptr);
    ~CInstantPlaybackController() override;

    bool StartPlayback(QWidget* playWindow, const orvane::ICamera* camera, int64_t begin, int64_t end,
                       int64_t playFrom);
    // Calls the base version by its qualified name; an unqualified call would recurse endlessly.
    bool PlayByTime(int64_t t) { return CBaseCameraPlaybackController::PlayByTime(t); }
    bool IsSequencePlaybacking() const { return CBaseCameraPlaybackController::IsSequencePlaybacking(); }
    // Does more than the base method of the same name: it also clears the search and frees the
    // session.
    void StopPlayback();
    void Clear() override;
    CSearchCameraFileController* GetCameraFileSearch() const;

signals:
    void SignalSearchCameraFileFailed();
    void SignalSignalStartPlaybackFailed();
    void SignalSearchFileSucc();
    void SignalSearchLabelFileComplete();
    void SignalInsertLabelFile(uint uIndex);
    void SignalDeleteLabelFile(uint uIndex);

public slots:
    void OnSearchFileSucc();
    void OnCameraNimboPlay(int iType, int iErrorModule, int iErrorCode);

private:
    // Written by StartPlayback and read when the search succeeds, so the latest request decides
    // the time.
    int64_t m_i64PlayFrom = 0;
};

} // namespace TesselPlayWindow
