#pragma once

#include "Rewinder/RewinderRecords.h"

#include <QEvent>
#include <QMetaType>

#include <string>

namespace TesselPlayWindow {

// A live-view report. Declared with the play events; the window shows no live video, so
// nothing makes one.
class CLiveViewEvent : public QEvent {
public:
    CLiveViewEvent();
    explicit CLiveViewEvent(const Rewinder::LiveViewParam& param);
    CLiveViewEvent(int type, int word, const std::string& text, int errorModule, int errorCode);
    CLiveViewEvent(const CLiveViewEvent&) = default;
    CLiveViewEvent& operator=(const CLiveViewEvent&) = default;
    ~CLiveViewEvent() override {}

    int GetType() const { return m_iType; }
    int GetWord() const { return m_iWord; }
    const std::string& GetText() const { return m_strText; }
    int GetErrorModule() const { return m_iErrorModule; }
    int GetErrorCode() const { return m_iErrorCode; }

private:
    static void Register();

    int m_iType = 1;
    int m_iWord = -1;
    std::string m_strText;
    int m_iErrorModule = 0;
    int m_iErrorCode = 0;
};

} // namespace TesselPlayWindow

Q_DECLARE_METATYPE(TesselPlayWindow::CLiveViewEvent)
