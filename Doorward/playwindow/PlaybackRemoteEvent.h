#pragma once

#include "Rewinder/RewinderRecords.h"

#include <QEvent>
#include <QMetaType>

namespace TesselPlayWindow {

// One playback report of the library, as the GUI thread reads it.
class CPlaybackRemoteEvent : public QEvent {
public:
    CPlaybackRemoteEvent();
    explicit CPlaybackRemoteEvent(int type);
    explicit CPlaybackRemoteEvent(const Rewinder::CPlaybackObserver::Param& param);
    CPlaybackRemoteEvent(const CPlaybackRemoteEvent&) = default;
    CPlaybackRemoteEvent& operator=(const CPlaybackRemoteEvent&) = default;
    ~CPlaybackRemoteEvent() override {}

    // The event type of a report kind; 0 for a kind without one.
    static int TypeOfReportKind(int kind);

    int GetType() const { return m_iType; }
    bool GetFlag() const { return m_bFlag; }
    const orvane::CameraStruct& GetCamera() const { return m_camera; }
    int GetFirstWord() const { return m_iFirstWord; }
    int GetSecondWord() const { return m_iSecondWord; }
    const Streamloom::VideoFileInfo& GetFileInfo() const { return m_file; }
    bool GetSoundEnabled() const { return m_bSoundEnabled; }
    void SetSoundEnabled(bool enabled) { m_bSoundEnabled = enabled; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    static void Register();

    int m_iType = 0;
    bool m_bFlag = false;
    orvane::CameraStruct m_camera;
    int m_iFirstWord = -1;
    int m_iSecondWord = -1;
    Streamloom::VideoFileInfo m_file;
    bool m_bSoundEnabled = false;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::CPlaybackRemoteEvent)
