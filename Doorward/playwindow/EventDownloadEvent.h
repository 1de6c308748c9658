#pragma once

#include "Rewinder/RewinderRecords.h"

#include <QEvent>
#include <QMetaType>

#include <string>

namespace TesselPlayWindow {

// A download report of an event's video. Declared with the play events; nothing in the window
// downloads, so nothing makes one.
class CEventDownloadEvent : public QEvent {
public:
    CEventDownloadEvent();
    explicit CEventDownloadEvent(const Rewinder::CDownloadObserver::Param& param);
    CEventDownloadEvent(const CEventDownloadEvent&) = default;
    CEventDownloadEvent& operator=(const CEventDownloadEvent&) = default;
    ~CEventDownloadEvent() override {}

    int GetType() const { return m_iType; }
    const orvane::CameraStruct& GetCamera() const { return m_camera; }
    int GetWord(int i) const { return i >= 0 && i < 4 ? m_iWords[i] : 0; }
    const std::string& GetFilePath() const { return m_strFilePath; }
    int64_t GetBeginTime() const { return m_i64Begin; }
    int64_t GetEndTime() const { return m_i64End; }
    const std::string& GetFileName() const { return m_strFileName; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    static void Register();

    int m_iType = 0; // the report kind 1 to 6, else 0
    orvane::CameraStruct m_camera;
    int m_iWords[4] = {-1, 0, 0, 0};
    std::string m_strFilePath;
    int64_t m_i64Begin = -1;
    int64_t m_i64End = -1;
    std::string m_strFileName;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::CEventDownloadEvent)
