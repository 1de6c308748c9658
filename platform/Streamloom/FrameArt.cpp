#include "Streamloom/FrameArt.h"

#include <QDateTime>
#include <QPainter>

namespace Streamloom {

namespace {

// Strip layout: two sentinel blocks (white, black), 32 bits of second, 8 bits of frame, a
// parity bit for each of the two numbers: 44 blocks across the width.
constexpr int kBlocks = 44;
constexpr int kStripHeight = 32;

int Parity(uint32_t v)
{
    int p = 0;
    while (v) {
        p ^= static_cast<int>(v & 1u);
        v >>= 1;
    }
    return p;
}

void StripBits(const CFrameArt::Stamp& stamp, int bits[kBlocks])
{
    const uint32_t sec = static_cast<uint32_t>(stamp.i64Second);
    const uint32_t frame = static_cast<uint32_t>(stamp.iFrame) & 0xFFu;
    bits[0] = 1;
    bits[1] = 0;
    for (int i = 0; i < 32; ++i)
        bits[2 + i] = static_cast<int>((sec >> (31 - i)) & 1u);
    for (int i = 0; i < 8; ++i)
        bits[34 + i] = static_cast<int>((frame >> (7 - i)) & 1u);
    bits[42] = Parity(sec);
    bits[43] = Parity(frame);
}

} // namespace

CFrameArt::Stamp CFrameArt::StampOf(int64_t recordMs)
{
    Stamp s;
    int64_t sec = recordMs / 1000;
    int64_t rest = recordMs % 1000;
    if (rest < 0) {
        rest += 1000;
        --sec;
    }
    s.i64Second = sec;
    s.iFrame = static_cast<int>(rest * kFramesPerSecond / 1000);
    return s;
}

int CFrameArt::MarkerX(int64_t recordMs)
{
    // One sweep every ten record seconds.
    int64_t phase = recordMs % 10000;
    if (phase < 0)
        phase += 10000;
    return static_cast<int>(40 + phase * (kWidth - 80) / 10000);
}

QRect CFrameArt::CaptionBand(Caption caption)
{
    const int barH = kHeight - kStripHeight - 120;
    // Below a strip of the bars, which keeps the window's own labels along its top (a call's
    // running time, dark text on no background) on a light picture.
    if (caption == Caption::AtTop)
        return QRect(0, 80, kWidth, 104);
    return QRect(0, barH, kWidth, kHeight - kStripHeight - barH);
}

void CFrameArt::Draw(QImage& image, const QString& cameraName, int64_t recordMs, Caption caption)
{
    if (image.width() != kWidth || image.height() != kHeight || image.format() != QImage::Format_RGB32)
        image = QImage(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    // Colour bars of a test pattern.
    static const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    const int barH = kHeight - kStripHeight - 120;
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * kWidth / 7, 0, (i + 1) * kWidth / 7 - i * kWidth / 7, barH, bars[i]);
    p.fillRect(0, barH, kWidth, kHeight - barH, QColor(40, 40, 48));
    // The marker moves left to right with record time: reverse play moves it backwards.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 140, 0));
    p.drawEllipse(QPoint(MarkerX(recordMs), barH / 2), 28, 28);
    // Name and time.
    const Stamp stamp = StampOf(recordMs);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(28);
    p.setFont(f);
    const QRect band = CaptionBand(caption);
    // Near the top the text keeps to the right: a window's own call time stands at the top left.
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    if (caption == Caption::AtTop) {
        p.fillRect(band, QColor(40, 40, 48));
        align = Qt::AlignRight | Qt::AlignVCenter;
    }
    p.drawText(QRect(16, band.top() + 8, kWidth - 32, 40), align, cameraName);
    const QString when = QDateTime::fromSecsSinceEpoch(stamp.i64Second).toString("yyyy-MM-dd hh:mm:ss");
    p.drawText(QRect(16, band.top() + 56, kWidth - 32, 40), align, when);
    // The block strip.
    int bits[kBlocks];
    StripBits(stamp, bits);
    const int y = kHeight - kStripHeight;
    for (int i = 0; i < kBlocks; ++i) {
        const int x0 = i * kWidth / kBlocks;
        const int x1 = (i + 1) * kWidth / kBlocks;
        p.fillRect(x0, y, x1 - x0, kStripHeight, bits[i] ? Qt::white : Qt::black);
    }
}

QImage CFrameArt::Make(const QString& cameraName, int64_t recordMs, Caption caption)
{
    QImage image;
    Draw(image, cameraName, recordMs, caption);
    return image;
}

bool CFrameArt::Decode(const QImage& image, Stamp& stamp)
{
    if (image.isNull() || image.width() < kBlocks || image.height() < 8)
        return false;
    const int y = image.height() - (kStripHeight / 2) * image.height() / kHeight - 1;
    int bits[kBlocks];
    for (int i = 0; i < kBlocks; ++i) {
        const int x = static_cast<int>((i + 0.5) * image.width() / kBlocks);
        bits[i] = qGray(image.pixel(x, y)) >= 128 ? 1 : 0;
    }
    if (bits[0] != 1 || bits[1] != 0)
        return false;
    uint32_t sec = 0;
    for (int i = 0; i < 32; ++i)
        sec = (sec << 1) | static_cast<uint32_t>(bits[2 + i]);
    uint32_t frame = 0;
    for (int i = 0; i < 8; ++i)
        frame = (frame << 1) | static_cast<uint32_t>(bits[34 + i]);
    if (bits[42] != Parity(sec) || bits[43] != Parity(frame) || frame >= kFramesPerSecond)
        return false;
    stamp.i64Second = sec;
    stamp.iFrame = static_cast<int>(frame);
    return true;
}

} // namespace Streamloom
