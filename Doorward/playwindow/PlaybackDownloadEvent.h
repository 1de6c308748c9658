#pragma once

#include "Rewinder/RewinderRecords.h"

#include <QEvent>
#include <QMetaType>

#include <string>

namespace TesselPlayWindow {

// A download report of recorded video. Declared with the play events; nothing in the window
// downloads, so nothing makes one.
class CPlaybackDownloadEvent : public QEvent {
public:
    CPlaybackDownloadEvent();
    explicit CPlaybackDownloadEvent(const Rewinder::CDownloadObserver::Param& param);
    CPlaybackDownloadEvent(const CPlaybackDownloadEvent&) = default;
    CPlaybackDownloadEvent& operator=(const CPlaybackDownloadEvent&) = default;
    ~CPlaybackDownloadEvent() override {}

    int GetType() const { return m_iType; }
    const orvane::CameraStruct& GetCamera() const { return m_camera; }
    int GetWord(int i) const { return i >= 0 && i < 2 ? m_iWords[i] : 0; }
    // Texts 0 and 1 before the times, 2 and 3 after them.
    const std::string& GetText(int i) const { return m_strTexts[i >= 0 && i < 4 ? i : 0]; }
    int64_t GetBeginTime() const { return m_i64Begin; }
    int64_t GetEndTime() const { return m_i64End; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    static void Register();

    int m_iType = 0; // the report kind 1 to 6, else 0
    orvane::CameraStruct m_camera;
    int m_iWords[2] = {-1, -1};
    std::string m_strTexts[4];
    int64_t m_i64Begin = -1;
    int64_t m_i64End = -1;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::CPlaybackDownloadEvent)
