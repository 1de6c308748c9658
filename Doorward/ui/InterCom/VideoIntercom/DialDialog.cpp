#include "ui/InterCom/VideoIntercom/DialDialog.h"

#include "ui/InterCom/VideoIntercom/DialWidget.h"

#include <QCoreApplication>

namespace Doorward {

CDialDialog::CDialDialog(QWidget* parent) : TesselGUIToolkit::CBaseDialog(parent)
{
    setObjectName(QStringLiteral("CDialDialog"));
    m_pDialWidget = new CDialWidget(GetSetUpUiWidget());
    SetContentWnd(m_pDialWidget);
    SetCloseBtnVisible(false);
    setFixedSize(550, 400);
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    connect(m_pDialWidget, &CDialWidget::SignalSetTitle, this, &CDialDialog::OnSetTitle);
    connect(m_pDialWidget, &CDialWidget::SignalClientHangUp, this, &CDialDialog::OnSlotClientHangUp);
    connect(m_pDialWidget, &CDialWidget::SignalTimeOut, this, &CDialDialog::OnSlotTimeOut);
    connect(m_pDialWidget, &CDialWidget::SignalDeviceHangUp, this, &CDialDialog::OnSlotDeviceHangUp);
    connect(this, &CDialDialog::SignalReceiveDeviceResponse, m_pDialWidget, &CDialWidget::OnSlotReceiveDeviceResponse);
}

CDialDialog::~CDialDialog() = default;

void CDialDialog::SetDialInfo(const std::string& personID, long userID, long callHandle, const QString& callNumber,
                              int direction)
{
    SetTitle(direction == 1 ? QCoreApplication::translate("CDialDialog", "Dial")
                            : QCoreApplication::translate("CDialDialog", "Device call"));
    m_pDialWidget->SetDialInfo(personID, userID, callHandle, callNumber, direction);
}

void CDialDialog::OnSetTitle(QString strTitle)
{
    SetTitle(strTitle);
}

void CDialDialog::CloseAfterEnd()
{
    // The call window has ended the call: the close hangs nothing up again.
    m_bClosingAfterEnd = true;
    close();
    m_bClosingAfterEnd = false;
    emit SignalHangUp();
}

void CDialDialog::OnSlotClientHangUp()
{
    CloseAfterEnd();
}

void CDialDialog::OnSlotDeviceHangUp()
{
    CloseAfterEnd();
}

void CDialDialog::OnSlotTimeOut()
{
    CloseAfterEnd();
}

void CDialDialog::OnSlotDeviceResponse(int iCmdType)
{
    emit SignalReceiveDeviceResponse(iCmdType);
}

void CDialDialog::reject()
{
    // Escape or a close from outside: a call still running is hung up by the operator, so
    // the ring, video and talk stop and the call is logged; the call window's end signal
    // then closes the dialog.
    if (!m_bClosingAfterEnd && m_pDialWidget->IsCallRunning()) {
        m_pDialWidget->OnSlotHangUp();
        return;
    }
    TesselGUIToolkit::CBaseDialog::reject();
}

} // namespace Doorward
