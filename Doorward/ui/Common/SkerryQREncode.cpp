/*
 * Turns a text into a QR symbol with the qrcodegen library and draws it. SetText has to come
 * first: it builds the symbol that Paint, GetImage and SaveImage use, and without one Paint draws
 * nothing and GetImage gives plain white.
 */
#include "ui/Common/SkerryQREncode.h"

#include <QPainter>

#include <qrcodegen.hpp>

#include <stdexcept>

namespace SkerryCommDialog {

CSkerryQREncode::CSkerryQREncode(QObject* parent) : QObject(parent) {}

CSkerryQREncode::~CSkerryQREncode() = default;

void CSkerryQREncode::SetText(QString text)
{
    m_strText = text;
    m_pQrCode.reset();
    const std::string utf8 = text.toStdString();
    try {
        const std::vector<qrcodegen::QrSegment> segments = qrcodegen::QrSegment::makeSegments(utf8.c_str());
        // The library takes the smallest version from 1 to 40 that holds the text, picks the mask
        // itself (-1), and raises the error correction above LOW where that needs no larger
        // version.
        m_pQrCode.reset(new qrcodegen::QrCode(
            qrcodegen::QrCode::encodeSegments(segments, qrcodegen::QrCode::Ecc::LOW, 1, 40, -1, true)));
    } catch (const std::exception&) {
        // Too long for a version-40 symbol: no symbol, a blank image.
        m_pQrCode.reset();
    }
}

QString CSkerryQREncode::GetText() const
{
    return m_strText;
}

int CSkerryQREncode::GetModuleCount() const
{
    return m_pQrCode ? m_pQrCode->getSize() : 0;
}

void CSkerryQREncode::Paint(QPainter* painter, int width, int height) const
{
    if (!painter || !m_pQrCode)
        return;
    painter->setBrush(Qt::black);
    const int n = qMax(1, m_pQrCode->getSize());
    // For a side of 200 and 25 modules the margin is 24 and a module is (200 - 48) / 25 = 6.08
    // wide.
    const double mx = width * 0.12;
    const double my = height * 0.12;
    const double w = (width - 2 * mx) / n;
    const double h = (height - 2 * my) / n;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (m_pQrCode->getModule(x, y))
                painter->drawRect(QRectF(mx + x * w, my + y * h, w, h));
        }
    }
}

QImage CSkerryQREncode::GetImage(int side) const
{
    QImage image(side, side, QImage::Format_Mono);
    QPainter painter(&image);
    painter.setBrush(Qt::white);
    // Paint keeps this pen, so the modules get no outline that would thicken them.
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, 0, side, side);
    if (m_pQrCode)
        Paint(&painter, side, side);
    painter.end();
    return image;
}

bool CSkerryQREncode::SaveImage(QString fileName, int side) const
{
    if (fileName.isEmpty() || side == 0)
        return false;
    return GetImage(side).save(fileName);
}

} // namespace SkerryCommDialog
