#pragma once

#include "logical/Personel/Personel.h"

#include <QString>
#include <QWidget>

class QLabel;

namespace TesselGUIToolkit {
class CLineEdit;
class CTextEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

// The read-only details of the person holding the card of the selected event.
class CCardholderInfoWidget : public QWidget {
    Q_OBJECT

public:
    explicit CCardholderInfoWidget(QWidget* parent = nullptr);
    ~CCardholderInfoWidget() override;

    // Shows the person, or clears the panel for a null reference.
    void SetCardholderInfo(CRefPtr<CPersonel> person);
    static QString CredentialsText(int credentials);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ShowDefaultPhoto();

    QLabel* m_pHeadLabel = nullptr;
    TesselGUIToolkit::CLineEdit* m_pStuffNumberEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pNameEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pGenderEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pCertiTypeEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pCertiNumberEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pDepartmentEdit = nullptr;
    TesselGUIToolkit::CLineEdit* m_pPhoneEdit = nullptr;
    TesselGUIToolkit::CTextEdit* m_pAddressEdit = nullptr;
};

} // namespace Doorward
