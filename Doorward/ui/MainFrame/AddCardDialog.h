#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <string>

class QLabel;

namespace TesselGUIToolkit {
class CValidateLineEditCSVEx;
}

namespace Doorward {

class CCardMode;

// One card for the add-person guide: the card-mode page gives the card's attributes and its
// number (typed, or read from the desk's card issuer or a controller); the field shows the last
// number the page delivered. The owner builds the card from GetCardNo and the page's fields.
class CAddCardDialog : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CAddCardDialog(QWidget* parent);

    // The last number received, kept across openings of the dialog.
    QString GetCardNo() const { return m_strCardNo; }
    CCardMode* CardMode() const { return widget; }
    TesselGUIToolkit::CValidateLineEditCSVEx* CardNoEdit() const { return m_pEdit_CardNum; }

public slots:
    void OnReceiveCardNo(std::string strCardNo);
    void OnClickedOk();

private:
    QString m_strCardNo;
    CCardMode* widget = nullptr;
    QLabel* label_4 = nullptr;
    TesselGUIToolkit::CValidateLineEditCSVEx* m_pEdit_CardNum = nullptr;
};

} // namespace Doorward
