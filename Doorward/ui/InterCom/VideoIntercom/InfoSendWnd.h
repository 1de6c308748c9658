#pragma once

#include "logical/Database/NoticeLogSession.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;
class QTimer;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CLineEdit;
class CPushButton;
class CTableWidget;
class CTextEdit;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

// The notice composer: subject, information type, text, up to six JPEG pictures and one MP4
// video to the chosen households' indoor stations; the notices sent so far, newest first, can
// be loaded back into the form; the households a send did not reach can be chosen again.
class CInfoSendWnd : public QWidget {
    Q_OBJECT

public:
    explicit CInfoSendWnd(QWidget* parent = nullptr);
    ~CInfoSendWnd() override;

private slots:
    void OnSendNoticeClicked();
    void OnSlotBtnSendObject();
    void OnSlotBtnAddPic();
    void OnSlotBtnAddVideo();
    void OnSlotClosePicWidget(int iIndex);
    void OnSlotCloseVideoWidget(int iIndex);
    void OnSlotBtnClear();
    void OnSlotBtnSend();
    void OnEditTextChanged(const QString& strText);
    void OnSlotFailLabelMouseEnter();
    void OnSlotFailLabelMouseLeave();
    void OnSlotFailLabelMouseClicked();
    void OnTimeOut();
    void OnSignalNoticeClick(const QString& strGUID);
    void OnAddNotice(const NoticeInfo& struNoticeInfo);

private:
    bool CheckInput();
    void InitInfoType();
    void InitNoticeList();
    void SendNotice();
};

} // namespace Doorward
