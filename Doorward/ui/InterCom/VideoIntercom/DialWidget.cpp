#include "ui/InterCom/VideoIntercom/DialWidget.h"

#include <QHideEvent>
#include <QResizeEvent>

namespace Doorward {

CDialWidget::CDialWidget(QWidget* parent) : QWidget(parent) {}
CDialWidget::~CDialWidget() = default;

void CDialWidget::SetDialInfo(const std::string&, long userID, long callHandle, const QString&, int)
{
    m_lUserID = userID;
    m_lCallHandle = callHandle;
}

bool CDialWidget::IsCallRunning() const { return false; }
QString CDialWidget::GetDeviceTypeText(int) { return QString(); }

void CDialWidget::OnSlotReceiveDeviceResponse(int) {}
void CDialWidget::OnSlotAnswer() {}
void CDialWidget::OnSlotHangUp() { emit SignalClientHangUp(); }
void CDialWidget::OnSlotCall() {}
void CDialWidget::OnSlotCallTimer() {}
void CDialWidget::OnSlotTimeOutTimer() {}
void CDialWidget::OnSlotDelayTimer() {}
void CDialWidget::OnSlotUnlock() {}
void CDialWidget::OnSlotAcsUnlock() {}
void CDialWidget::OnSlotCloselock() {}
void CDialWidget::OnSlotRemainOpenlock() {}
void CDialWidget::OnSlotRemainlock() {}
void CDialWidget::OnSlotVolumeChanged(int) {}
void CDialWidget::OnSlotMicrophoneChanged(int) {}
void CDialWidget::OnSlotPlayRing() {}
void CDialWidget::OnSlotStopRing() {}
void CDialWidget::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }
void CDialWidget::resizeEvent(QResizeEvent* event) { QWidget::resizeEvent(event); }
void CDialWidget::SendCallCommand(int) {}
void CDialWidget::StartPreview() {}
void CDialWidget::StopPreview() {}
bool CDialWidget::StartVoice() { return false; }
void CDialWidget::StopVoice() {}
void CDialWidget::RefreshVolume() {}
void CDialWidget::ControlDoor(unsigned long, unsigned int) {}
bool CDialWidget::IsAcsDoorOnline(unsigned long&) { return false; }

} // namespace Doorward
