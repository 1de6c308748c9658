#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

class QPainter;

namespace qrcodegen {
class QrCode;
}

namespace SkerryCommDialog {

// Encodes a text as a QR symbol and paints it with a 12 % margin on each side.
class CSkerryQREncode : public QObject {
    Q_OBJECT

public:
    explicit CSkerryQREncode(QObject* parent = nullptr);
    ~CSkerryQREncode() override;

    // A text too long for any symbol leaves no symbol.
    void SetText(QString text);
    QString GetText() const;
    int GetModuleCount() const;
    void Paint(QPainter* painter, int width, int height) const;
    QImage GetImage(int side) const;
    bool SaveImage(QString fileName, int side) const;

private:
    QString m_strText;
    std::unique_ptr<qrcodegen::QrCode> m_pQrCode;
};

} // namespace SkerryCommDialog
