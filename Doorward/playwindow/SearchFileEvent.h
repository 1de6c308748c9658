#pragma once

#include "Rewinder/RewinderRecords.h"

#include <QEvent>
#include <QMetaType>

namespace TesselPlayWindow {

// One search report of the library, as the GUI thread reads it: 1 started, 2 interrupted,
// 3 failed, 4 succeeded, 5 to 7 cloud-play notices.
class CSearchFileEvent : public QEvent {
public:
    CSearchFileEvent();
    explicit CSearchFileEvent(const Rewinder::CSearchObserver::Param& param);
    CSearchFileEvent(const CSearchFileEvent&) = default;
    CSearchFileEvent& operator=(const CSearchFileEvent&) = default;
    ~CSearchFileEvent() override {}

    static int TypeOfReportKind(int kind);

    int GetType() const { return m_iType; }
    const orvane::CameraStruct& GetCamera() const { return m_camera; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    static void Register();

    int m_iType = 0;
    orvane::CameraStruct m_camera;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::CSearchFileEvent)
