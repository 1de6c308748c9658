// The finger chart as drawn: each of the ten finger spots lies on its own finger of the hand
// picture, thumbs included, in the fingerprint tab's 409 x 215 picture and in the "Select
// Finger" dialog's 411 x 211 one.
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerSelectWidget.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPixmap>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Doorward::CFingerGatherWidget;
using Doorward::CFingerSelectWidget;

// The spots' anchors on the widget, left little finger to right little finger.
const QPoint kAnchors[10] = {{16, 79},   {53, 40},  {90, 21},  {135, 37}, {186, 115},
                             {224, 115}, {275, 37}, {323, 21}, {361, 40}, {396, 79}};

// Skin and its outline are warm; the widget's ground, white and grey are not.
bool OnHand(QRgb pixel)
{
    return qRed(pixel) - qBlue(pixel) >= 30;
}

// The fingers a chart misses: an anchor beside the hand, or two neighbours on one finger (no
// ground between them).
std::vector<std::string> Faults(const QImage& picture)
{
    std::vector<std::string> faults;
    for (int i = 0; i < 10; ++i) {
        const QPoint a = kAnchors[i];
        if (!QRect(QPoint(0, 0), picture.size()).contains(a) || !OnHand(picture.pixel(a)))
            faults.push_back("spot " + std::to_string(i) + " lies beside the hand");
        if (i == 9)
            continue;
        const QLineF between(a, kAnchors[i + 1]);
        bool ground = false;
        for (int step = 1; step < 100 && !ground; ++step)
            ground = !OnHand(picture.pixel(between.pointAt(step / 100.0).toPoint()));
        if (!ground)
            faults.push_back("spots " + std::to_string(i) + " and " + std::to_string(i + 1) + " share one finger");
    }
    return faults;
}

std::string Joined(const std::vector<std::string>& faults)
{
    std::string out;
    for (const std::string& f : faults)
        out += f + "\n";
    return out;
}

TEST(FingerChartTest, EverySpotLiesOnItsOwnFinger)
{
    CFingerGatherWidget tab;
    ASSERT_EQ(tab.size(), QSize(409, 215));
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(tab.FingerRect(i), QRect(kAnchors[i] - QPoint(11, 14), QSize(22, 28))) << "spot " << i;
    const std::vector<std::string> inTab = Faults(tab.grab().toImage());
    EXPECT_TRUE(inTab.empty()) << "fingerprint tab:\n" << Joined(inTab);

    CFingerSelectWidget dialog;
    ASSERT_EQ(dialog.FingerShow()->size(), QSize(411, 211));
    const std::vector<std::string> inDialog = Faults(dialog.FingerShow()->grab().toImage());
    EXPECT_TRUE(inDialog.empty()) << "Select Finger dialog:\n" << Joined(inDialog);
}

TEST(FingerChartTest, TheCheckTellsPicturesThatMissTheFingers)
{
    struct Row {
        const char* name;
        QColor fill;
        size_t faults;
    };
    const Row rows[] = {
        {"ground only: every spot beside the hand", QColor(240, 240, 240), 10},
        {"one block of skin: every pair on one finger", QColor(0xf1, 0xd3, 0xb8), 9},
    };
    for (const Row& row : rows) {
        QImage picture(409, 215, QImage::Format_RGB32);
        picture.fill(row.fill);
        const std::vector<std::string> faults = Faults(picture);
        EXPECT_EQ(faults.size(), row.faults) << row.name << ":\n" << Joined(faults);
    }
}

} // namespace
