#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <cstdint>

class QDateTimeEdit;
class QLineEdit;

namespace Doorward {

// One card for the add-person guide: its number and validity period.
class CAddCardDialog : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CAddCardDialog(QWidget* parent);

    QString GetCardNo() const { return m_strCardNo; }
    int64_t GetEffectiveDate() const;
    int64_t GetExpireDate() const;
    QLineEdit* CardNoEdit() const { return m_pEdit_CardNum; }

public slots:
    void OnReceiveCardNo(std::string strCardNo);
    void OnClickedOk();

private:
    QString m_strCardNo;
    QLineEdit* m_pEdit_CardNum = nullptr;
    QDateTimeEdit* m_pEditStart = nullptr;
    QDateTimeEdit* m_pEditEnd = nullptr;
};

} // namespace Doorward
