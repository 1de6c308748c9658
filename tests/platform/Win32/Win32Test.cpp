#include "Win32/DiskSpace.h"
#include "Win32/Gdi.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

TEST(Win32Test, SurfaceDrawsAndRecordsTheGdiCalls) {
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter painter(&image);
        Win32::CDrawSurface surface(&painter);
        HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF); // red in 0x00BBGGRR
        HGDIOBJ old = SelectObject(&surface, pen);
        EXPECT_EQ(old, nullptr);
        POINT was{-1, -1};
        MoveToEx(&surface, 10, 20, &was);
        EXPECT_EQ(was.x, 0);
        LineTo(&surface, 90, 20);
        EXPECT_EQ(SelectObject(&surface, old), pen) << "the previous pen comes back";
        EXPECT_TRUE(DeleteObject(pen));
        const std::vector<Win32::GdiCall> calls = surface.Calls();
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[1].eKind, Win32::GdiCall::kMoveTo);
        EXPECT_EQ(calls[2].eKind, Win32::GdiCall::kLineTo);
        EXPECT_EQ(calls[2].point, QPoint(90, 20));
        EXPECT_EQ(calls[2].colour, 0x0000FFu);
    }
    EXPECT_EQ(image.pixelColor(50, 20), QColor(Qt::red));
    EXPECT_FALSE(LineTo(nullptr, 1, 1));
}

TEST(Win32Test, FreeSpaceIsRealUnlessOverridden) {
    EXPECT_GT(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
    Win32::Testing::SetFreeBytesOverride(0);
    EXPECT_EQ(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
    Win32::Testing::SetFreeBytesOverride(-1);
    EXPECT_GT(Win32::FreeBytesAvailable(QDir::tempPath().toStdString()), 0);
}
