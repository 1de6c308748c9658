#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"

namespace Doorward {

CInfoSendWnd::CInfoSendWnd(QWidget* parent) : QWidget(parent) {}

CInfoSendWnd::~CInfoSendWnd() = default;

void CInfoSendWnd::OnSendNoticeClicked() {}
void CInfoSendWnd::OnSlotBtnSendObject() {}
void CInfoSendWnd::OnSlotBtnAddPic() {}
void CInfoSendWnd::OnSlotBtnAddVideo() {}
void CInfoSendWnd::OnSlotClosePicWidget(int) {}
void CInfoSendWnd::OnSlotCloseVideoWidget(int) {}
void CInfoSendWnd::OnSlotBtnClear() {}
void CInfoSendWnd::OnSlotBtnSend() {}
void CInfoSendWnd::OnEditTextChanged(const QString&) {}
void CInfoSendWnd::OnSlotFailLabelMouseEnter() {}
void CInfoSendWnd::OnSlotFailLabelMouseLeave() {}
void CInfoSendWnd::OnSlotFailLabelMouseClicked() {}
void CInfoSendWnd::OnTimeOut() {}
void CInfoSendWnd::OnSignalNoticeClick(const QString&) {}
void CInfoSendWnd::OnAddNotice(const NoticeInfo&) {}
bool CInfoSendWnd::CheckInput() { return false; }
void CInfoSendWnd::InitInfoType() {}
void CInfoSendWnd::InitNoticeList() {}
void CInfoSendWnd::SendNotice() {}

} // namespace Doorward
