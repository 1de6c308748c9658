#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QPointer>

class QLabel;

namespace SkerryCommDialog {
class CSkerryQREncode;
}

namespace Doorward {

// Shows a card number with its QR symbol and saves the symbol as a 512 x 512 PNG.
class CGenerateQRCode : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CGenerateQRCode(QWidget* parent = nullptr);
    ~CGenerateQRCode() override;

    void SetCardNo(const QString& cardNo);
    SkerryCommDialog::CSkerryQREncode* GetEncoder() const { return m_pQREncode; }

    // The export name: ".png" appended unless the name ends with it (case-sensitive).
    static QString PngFileName(const QString& chosen);

public slots:
    void OnSaveImageFile();

protected:
    // The standard save-file dialog; empty when cancelled.
    virtual QString ChooseFileName();

private:
    QLabel* m_pCaptionLabel = nullptr;
    QLabel* m_pCardNoLabel = nullptr;
    QLabel* m_pQRCodeImage = nullptr;
    SkerryCommDialog::CSkerryQREncode* m_pQREncode = nullptr;
    QPointer<QWidget> m_pParent;
};

} // namespace Doorward
