#pragma once

#include "TesselGUIToolkit/BaseDialog.h"

#include <QString>

#include <string>

namespace Doorward {

class CDialWidget;

// The modal window every intercom call runs in: it frames the call window, shows the title the
// call window asks for, hands device commands on to it and closes when the call has ended.
// A close while the call runs (Escape) ends the call as the operator's hang-up first.
class CDialDialog : public TesselGUIToolkit::CBaseDialog {
    Q_OBJECT

public:
    explicit CDialDialog(QWidget* parent = nullptr);
    ~CDialDialog() override;

    // direction 1: the operator calls; any other value: a device calls.
    void SetDialInfo(const std::string& personID, long userID, long callHandle, const QString& callNumber,
                     int direction);
    CDialWidget* GetDialWidget() const { return m_pDialWidget; }

public slots:
    void OnSetTitle(QString strTitle);
    void OnSlotClientHangUp();
    void OnSlotDeviceHangUp();
    void OnSlotTimeOut();
    void OnSlotDeviceResponse(int iCmdType);
    void reject() override;

signals:
    void SignalHangUp();
    void SignalReceiveDeviceResponse(int iCmdType);

private:
    void CloseAfterEnd();

    CDialWidget* m_pDialWidget = nullptr;
    bool m_bClosingAfterEnd = false;
};

} // namespace Doorward
