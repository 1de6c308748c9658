#include "Streamloom/FrameArt.h"
#include "Streamloom/StreamloomRecords.h"

#include <QPainter>
#include <QString>

#include <gtest/gtest.h>

#include <cstring>

using Streamloom::CFrameArt;

namespace {

struct StampRow {
    const char* name;
    int64_t recordMs;
    int64_t second;
    int frame;
};

const StampRow kStampRows[] = {
    {"epoch", 0, 0, 0},
    {"lastFrameOfSecond", 1999, 1, 24},
    {"secondFrame", 1040, 1, 1},
    {"modernTime", 1798761600123LL, 1798761600, 3},
    {"highBitsSet", 4294967295000LL + 960, 4294967295LL, 24},
};

} // namespace

TEST(FrameArtTest, StripDecodesToRecordTimeAtFullAndScaledSize)
{
    for (const StampRow& row : kStampRows) {
        SCOPED_TRACE(row.name);
        const QImage frame = CFrameArt::Make("Gate camera", row.recordMs);
        ASSERT_EQ(frame.size(), QSize(CFrameArt::kWidth, CFrameArt::kHeight));
        CFrameArt::Stamp got;
        ASSERT_TRUE(CFrameArt::Decode(frame, got));
        EXPECT_EQ(got.i64Second, row.second);
        EXPECT_EQ(got.iFrame, row.frame);
        // A window shows the picture scaled: the strip still reads.
        for (QSize size : {QSize(352, 288), QSize(1280, 720)}) {
            CFrameArt::Stamp scaled;
            ASSERT_TRUE(CFrameArt::Decode(frame.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), scaled));
            EXPECT_EQ(scaled.i64Second, row.second);
            EXPECT_EQ(scaled.iFrame, row.frame);
        }
    }
}

TEST(FrameArtTest, PicturesWithoutAValidStripAreRefused)
{
    QImage blank(CFrameArt::kWidth, CFrameArt::kHeight, QImage::Format_RGB32);
    blank.fill(Qt::black);
    CFrameArt::Stamp s;
    EXPECT_FALSE(CFrameArt::Decode(blank, s));
    EXPECT_FALSE(CFrameArt::Decode(QImage(), s));

    // One flipped data block breaks the parity.
    QImage frame = CFrameArt::Make("cam", 1798761600123LL);
    ASSERT_TRUE(CFrameArt::Decode(frame, s));
    const int blockW = CFrameArt::kWidth / 44;
    const int x = 10 * blockW + blockW / 2;
    const QColor was = frame.pixelColor(x, CFrameArt::kHeight - 10);
    {
        QPainter p(&frame);
        p.fillRect(10 * CFrameArt::kWidth / 44, CFrameArt::kHeight - 32, blockW, 32,
                   qGray(was.rgb()) >= 128 ? Qt::black : Qt::white);
    }
    EXPECT_FALSE(CFrameArt::Decode(frame, s));
}

TEST(FrameArtTest, MarkerMovesWithRecordTimeAndFramesDiffer)
{
    const int64_t t = 1798761600000LL;
    EXPECT_LT(CFrameArt::MarkerX(t), CFrameArt::MarkerX(t + 1000));
    EXPECT_GT(CFrameArt::MarkerX(t + 1000), CFrameArt::MarkerX(t + 40)) << "forward motion";
    const QImage a = CFrameArt::Make("cam", t);
    const QImage b = CFrameArt::Make("cam", t + 1000);
    EXPECT_NE(a, b);
    // The marker is drawn where MarkerX says, in the pattern band.
    const int barH = CFrameArt::kHeight - 32 - 120;
    EXPECT_EQ(a.pixelColor(CFrameArt::MarkerX(t), barH / 2), QColor(255, 140, 0));
}

TEST(FrameArtTest, LibraryVersionCarriesThe64BitMark)
{
    EXPECT_NE(std::strstr(Streamloom::StreamloomLibVersion(), "Win64"), nullptr);
    Streamloom::CPlayBase base;
    EXPECT_FALSE(base.IsSupportFishEyeAndEagleFuc());
    base.SetSupportFishEyeAndEagle(true);
    EXPECT_TRUE(base.IsSupportFishEyeAndEagleFuc());
}
