#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include "Viewhub/ClientAlarmEventPool.h"

#include <QFrame>

#include <ctime>

namespace TesselGUIToolkit {
class CTabWidget;
}

namespace Doorward {

class CClientAlarmIntake;
class CDialInfoQueryWnd;
class CEventSearchWidget;
class CNoticeInfoQueryWnd;
class CUnlockInfoQueryWnd;

// The "Information Query" page. Besides its tabs it is the module's receiver of the host's live
// alarms: every access alarm becomes a stored event, and a capture picture address that the
// host reports later is written into that event.
class CInformationQueryFrame : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    static constexpr int kQueryRight = 6;

    explicit CInformationQueryFrame(QWidget* parent = nullptr);
    ~CInformationQueryFrame() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    CEventSearchWidget* GetEventSearchWidget() const { return m_pEventSearchWidget; }
    CClientAlarmIntake* GetAlarmIntake() const { return m_pIntake; }
    CUnlockInfoQueryWnd* GetUnlockWnd() const { return m_pUnlockWnd; }
    CDialInfoQueryWnd* GetDialWnd() const { return m_pDialWnd; }
    CNoticeInfoQueryWnd* GetNoticeWnd() const { return m_pNoticeWnd; }
    TesselGUIToolkit::CTabWidget* GetTabWidget() const { return m_pTabWidget; }

public slots:
    void OnClientAlarm(QObject* pEvent);
    void OnUpdatePicURL(uint idAlarm, uint uPulseNo, orvane::StrGUID strRelatedChannelGUID, QString strUrl,
                        time_t tTrigger);

private:
    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    CEventSearchWidget* m_pEventSearchWidget = nullptr;
    CDialInfoQueryWnd* m_pDialWnd = nullptr;
    CUnlockInfoQueryWnd* m_pUnlockWnd = nullptr;
    CNoticeInfoQueryWnd* m_pNoticeWnd = nullptr;
    CClientAlarmIntake* m_pIntake = nullptr;
};

} // namespace Doorward
