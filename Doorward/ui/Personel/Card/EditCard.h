#pragma once

#include "logical/Database/CardTableSession.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;

namespace TesselGUIToolkit {
class CComboBox;
}

namespace Doorward {

// "Modify Card": edits a copy of one card of the card tab and hands it back on confirmation.
class CEditCard : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CEditCard(const CardInfo& card, QWidget* parent = nullptr);

    void GetCardInfo(CardInfo& out) const { out = m_stCardInfo; }

private slots:
    void OnClickedOk();
    void OnCardTypeChaned(int nIndex);

private:
    void InitCardInfo(const CardInfo& card);

    CardInfo m_stCardInfo;
    TesselGUIToolkit::CComboBox* m_pComboBox = nullptr;
    QLabel* label_6 = nullptr;
    QLineEdit* m_pEditMaxCardTimes = nullptr;
    QLineEdit* m_pEditCardIdentifier = nullptr;
    QLineEdit* m_pEditCardNo = nullptr;
    QLineEdit* m_pEditCardPwd = nullptr;
    QDateTimeEdit* m_pDateEditStart = nullptr;
    QDateTimeEdit* m_pDateEditEnd = nullptr;
};

} // namespace Doorward
