/*
 * Tests how a chosen file name gets its png suffix, what symbol and image the encoder makes of a
 * text, and what a download from the dialog writes and reports. The dialog's file choice is
 * overridden, so a click on the confirm button runs through to a real file and a notice without
 * anyone at the screen. Notices are collected in global toolkit state, which the fixture resets
 * around a test and the download test resets again per row.
 */
#include "ui/Common/GenerateQRCode.h"
#include "ui/Common/SkerryQREncode.h"

#include "TempHome.h"
#include "TesselGUIToolkit/Testing.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// The dialog with its file choice scripted.
class ScriptedQRCode : public CGenerateQRCode {
public:
    using CGenerateQRCode::CGenerateQRCode;
    QString next;
    int asked = 0;

protected:
    // Replaces the file dialog, which would wait for a user; an empty name plays the part of a
    // cancelled choice.
    QString ChooseFileName() override
    {
        ++asked;
        return next;
    }
};

class QRCodeTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        T::Reset();
        T::SetTestMode(true);
    }
    void TearDown() override { T::Reset(); }
};

int DarkPixels(const QImage& image)
{
    int dark = 0;
    // The comparison adds 0 or 1, so the sum counts pixels darker than mid grey. An image without
    // pixels gives 0.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

} // namespace

TEST_F(QRCodeTest, PngSuffixIsAppendedUnlessPresentInLowerCase)
{
    struct Row {
        const char* chosen;
        const char* expected;
    };
    // The comparison is case-sensitive and other suffixes are not replaced, so card.PNG and
    // card.jpg both get a second suffix.
    const Row rows[] = {
        {"/tmp/card", "/tmp/card.png"},
        {"/tmp/card.png", "/tmp/card.png"},
        {"/tmp/card.PNG", "/tmp/card.PNG.png"},
        {"/tmp/card.jpg", "/tmp/card.jpg.png"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CGenerateQRCode::PngFileName(QString::fromLatin1(row.chosen)), QString::fromLatin1(row.expected))
            << row.chosen;
}

TEST_F(QRCodeTest, SymbolSizesAndATextTooLongForAnySymbol)
{
    SkerryCommDialog::CSkerryQREncode encoder;
    EXPECT_EQ(encoder.GetModuleCount(), 0);
    EXPECT_EQ(DarkPixels(encoder.GetImage(64)), 0);
    encoder.SetText(QStringLiteral("7"));
    // One digit fits the smallest QR symbol, 21 modules on a side.
    EXPECT_EQ(encoder.GetModuleCount(), 21);
    const QImage image = encoder.GetImage(152);
    EXPECT_EQ(image.size(), QSize(152, 152));
    // The 12 % margin stays white; the symbol's top-left finder pattern is dark.
    EXPECT_EQ(qGray(image.pixel(10, 10)), 255);
    // 12 % of 152 is about 18, leaving about 116 pixels for 21 modules, some 5.5 each. Pixel 21
    // therefore lies in the first module.
    EXPECT_LT(qGray(image.pixel(21, 21)), 128);

    // Even digits alone stop at 7089 in the largest symbol. The failure also drops the earlier
    // symbol: the count goes from 21 back to 0.
    encoder.SetText(QString(8000, QLatin1Char('x')));
    EXPECT_EQ(encoder.GetModuleCount(), 0);
    EXPECT_EQ(DarkPixels(encoder.GetImage(64)), 0);
    EXPECT_FALSE(encoder.SaveImage(QString(), 64));
    EXPECT_FALSE(encoder.SaveImage(QStringLiteral("/tmp/x.png"), 0));
}

TEST_F(QRCodeTest, DownloadExportsA512PngAndStaysOpen)
{
    QWidget owner;
    ScriptedQRCode dialog(&owner);
    dialog.SetCardNo(QStringLiteral("123456"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("m_pCardNoLabel"))->text(), QStringLiteral("123456"));
    EXPECT_FALSE(dialog.findChild<QLabel*>(QStringLiteral("m_pQRCodeImage"))->pixmap(Qt::ReturnByValue).isNull());

    struct Row {
        const char* name;
        QString chosen;
        QString written;
        const char* notice;
    };
    const Row rows[] = {
        {"cancelled", QString(), QString(), nullptr},
        {"suffix added", m_home.Path() + QStringLiteral("card"), m_home.Path() + QStringLiteral("card.png"),
         "Exported QR success!"},
        {"unwritable", QStringLiteral("/no/such/folder/card.png"), QString(), "Export QR Failure!"},
    };
    for (const Row& row : rows) {
        // A notice left from the row before would upset the count of exactly one below.
        T::Reset();
        T::SetTestMode(true);
        dialog.next = row.chosen;
        dialog.GetConfirmBtn()->click();
        if (!row.written.isEmpty()) {
            const QImage saved(row.written);
            EXPECT_EQ(saved.size(), QSize(512, 512)) << row.name;
        }
        if (row.notice) {
            ASSERT_EQ(T::Notices().size(), 1u) << row.name;
            EXPECT_EQ(T::Notices()[0].text, QString::fromLatin1(row.notice)) << row.name;
            // The notice hangs on the dialog's owner, not on the dialog itself.
            EXPECT_EQ(T::Notices()[0].parent.data(), &owner) << row.name;
        } else {
            EXPECT_TRUE(T::Notices().empty()) << row.name;
        }
        EXPECT_EQ(dialog.result(), 0) << row.name; // Download never closes the dialog
    }
    EXPECT_EQ(dialog.asked, 3);
}
