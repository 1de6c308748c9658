#include "Win32/DiskSpace.h"
#include "Win32/Gdi.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

TEST(Win32Test, SurfaceDrawsAndRecordsTheGdiCalls)
{
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Win32::CDrawSurface surface(&painter);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF); // red in 0x00BBGGRR
        HGDIOBJ old = SelectObject(&surface, pen);
        EXPECT_EQ(old, nullptr);
        // Preset to -1 so that the 0 below shows the call filled it in; a new surface starts at
        // the origin.
        POINT was{-1, -1};
        MoveToEx(&surface, 10, 20, &was);
        EXPECT_EQ(was.x, 0);
        LineTo(&surface, 90, 20);
        EXPECT_EQ(SelectObject(&surface, old), pen) << "the previous pen comes back";
        EXPECT_TRUE(DeleteObject(pen));
        const std::vector<Win32::GdiCall> calls = surface.Calls();
        // The four are the two pen selections with the move and the line between them; creating
        // and deleting the pen involve no surface.
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[1].eKind, Win32::GdiCall::kMoveTo);
        EXPECT_EQ(calls[2].eKind, Win32::GdiCall::kLineTo);
        EXPECT_EQ(calls[2].point, QPoint(90, 20));
        EXPECT_EQ(calls[2].colour, 0x0000FFu);
    }
    // Read after the inner block, when surface and painter are gone and the drawing is finished.
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::red));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
}

// GDI leaves out the end point. From x = 10 to 20 the pixels 10 to 19 are painted; from 20 down to
// 10 they are 20 to 11. A line whose start equals its end therefore paints nothing.
TEST(Win32Test, LinesRunFromTheCurrentPointUpToTheirEndAsGdiDrawsThem)
{
    struct Row {
        const char* name;
        QPoint from, to;
        std::vector<QPoint> painted, clear;
    };
    const Row rows[] = {
        {"rightwards", {10, 5}, {20, 5}, {{10, 5}, {15, 5}, {19, 5}}, {{9, 5}, {20, 5}, {15, 4}, {15, 6}}},
        {"leftwards", {20, 5}, {10, 5}, {{20, 5}, {11, 5}}, {{10, 5}, {21, 5}}},
        {"downwards", {7, 2}, {7, 30}, {{7, 2}, {7, 29}}, {{7, 30}, {7, 1}, {6, 10}, {8, 10}}},
        {"upwards", {7, 30}, {7, 2}, {{7, 30}, {7, 3}}, {{7, 2}, {7, 31}}},
        {"diagonal", {0, 0}, {20, 20}, {{0, 0}, {10, 10}}, {{10, 0}, {0, 10}}},
        {"a point draws nothing", {5, 5}, {5, 5}, {}, {{5, 5}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            QPainter painter(&image);
            Win32::CDrawSurface surface(&painter);
            HPEN pen = CreatePen(PS_SOLID, 1, 0x00FF00);
            HGDIOBJ old = SelectObject(&surface, pen);
            MoveToEx(&surface, row.from.x(), row.from.y(), nullptr);
            LineTo(&surface, row.to.x(), row.to.y());
            SelectObject(&surface, old);
            DeleteObject(pen);
        }
        for (const QPoint& p : row.painted)
            EXPECT_EQ(image.pixelColor(p), QColor(Qt::green)) << p.x() << "," << p.y();
        for (const QPoint& p : row.clear)
            EXPECT_EQ(image.pixelColor(p), QColor(Qt::black)) << p.x() << "," << p.y();
    }
}

TEST(Win32Test, FreeSpaceIsRealUnlessOverridden)
{
    EXPECT_GT(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
    Win32::Testing::SetFreeBytesOverride(0);
    EXPECT_EQ(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
    // Zero is a valid override meaning a full disk, so a negative value is what switches back to
    // the real figure.
    Win32::Testing::SetFreeBytesOverride(-1);
    EXPECT_GT(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
}
