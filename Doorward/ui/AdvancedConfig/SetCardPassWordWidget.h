#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

namespace TesselGUIToolkit {
class CLabel;
class CLineEdit;
class CPasswordLineEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// Sets the password of one card; OK only reports, the opener checks and closes.
class CSetCardPassWordWidget : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CSetCardPassWordWidget(QWidget* parent = nullptr);
    ~CSetCardPassWordWidget() override;

    void SetCardNo(const QString& cardNo);
    void SetPassWord(const QString& password);
    void SetPassWordFocus();
    QString GetPassWord() const;
    TesselGUIToolkit::CPasswordLineEdit* GetPassWordLineEdit();
    TesselGUIToolkit::CLineEdit* CardNumberLineEdit() const { return m_pCardNumberLineEdit; }

signals:
    void SignalConfirmBtnClicked();

private:
    TesselGUIToolkit::CLabel* m_pCardNumLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pCardNumberLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pCardPassWordLabel = nullptr;
    TesselGUIToolkit::CPasswordLineEdit* m_pCardPassWordLineEdit = nullptr;
};

} // namespace Doorward
