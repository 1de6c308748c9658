#pragma once

#include <QWidget>

class QFrame;

namespace TesselGUIToolkit {
class CLabel;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAlarmSwitchButton;

// The title strip of a configuration tab: a title, an optional labelled switch and the buttons
// "Copy to", "Add", "Delete" and "Save". Every click is relayed as a signal.
class CControlToolWidget : public QWidget {
    Q_OBJECT

public:
    explicit CControlToolWidget(QWidget* parent = nullptr);
    ~CControlToolWidget() override;

    void SetTitle(const QString& title);
    QString GetTitle() const;
    void SetAddBtnHidden(bool hidden);
    void SetCopyToBtnHidden(bool hidden);
    void SetDeleteBtnHidden(bool hidden);
    void SetSaveBtnHidden(bool hidden);
    void SetAddBtnEnabled(bool enabled);
    void SetCopyToBtnEnabled(bool enabled);
    void SetDeleteBtnEnabled(bool enabled);
    void SetSaveBtnEnabled(bool enabled);
    void SetSwitchBtnEnabled(bool enabled);
    bool IsAddBtnEnabled() const;
    bool IsCopyToBtnEnabled() const;
    bool IsDeleteBtnEnabled() const;
    bool IsSaveBtnEnabled() const;
    bool IsSwitchBtnEnabled() const;
    void SetSwitchBtnVisible(bool visible);
    void SetSwitchTexts(const QString& offText, const QString& onText);
    void SetSwitchState(int state);
    int GetSwitchState() const;
    void SetAddBtnText(const QString& text);
    void SetCopyToBtnText(const QString& text);
    void SetSaveBtnText(const QString& text);
    void SetDeleteBtnText(const QString& text);

    CAlarmSwitchButton* GetSwitchWidget() const { return m_pSwitchWidget; }

    int m_iSwitchState = 0;

signals:
    void SignalAddBtnClicked();
    void SignalDeleteBtnClicked();
    void SignalSaveBtnClicked();
    void SignalCopyToBtnClicked();
    void SignalSwitchBtnClicked();

private:
    QFrame* m_pTittleFrame = nullptr;
    TesselGUIToolkit::CLabel* m_pOperationLabelName = nullptr;
    CAlarmSwitchButton* m_pSwitchWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pCopyToBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAddBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pSaveBtn = nullptr;
};

} // namespace Doorward
