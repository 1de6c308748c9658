/*
 * Runs the photo dialog, first alone and then from the person dialog's button, against a simulated
 * camera whose picture is a JPEG string set on the Site::CDesk singleton. Plugging and unplugging
 * reach an open dialog through the Qt event queue, so a test that does either calls Settle()
 * before it looks at the dialog. Modal dialogs are answered by the handler given to
 * T::SetExecHandler, which has to be in place before exec() or the click that leads to it. Desk
 * and handler outlive a test, so the fixture clears them.
 */
#include "ui/Personel/PhotoWidget.h"

#include "ui/Personel/AddPersonel.h"

#include "GuiTestMode.h"
#include "TempHome.h"

#include "Keel/StringUtil.h"
#include "Site/Desk.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/PublicClientController.h"

#include <QBuffer>
#include <QCameraInfo>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// One solid colour fills the frame, so later scaling or cropping cannot change what a sampled
// pixel should be.
std::string Jpeg(QColor colour)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes.toStdString();
}

// JPEG is lossy, so colours are compared per channel with slack: a difference of 23 passes, 24
// fails.
bool Near(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
           std::abs(a.blue() - b.blue()) < 24;
}

class PhotoWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A real camera would be counted beside the simulated one. After the skip the test body
        // does not run, but TearDown still does.
        if (!QCameraInfo::availableCameras().isEmpty())
            GTEST_SKIP() << "this machine has a camera of its own";
        DoorwardTest::StartGuiTestMode(10000);
        Site::CDesk::Instance().Reset();
    }
    void TearDown() override
    {
        Site::CDesk::Instance().Reset();
        T::Reset();
    }
    static void Settle()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    static void Capture(QDialog* d) { d->findChild<QPushButton*>(QStringLiteral("m_pBtnCapture"))->click(); }
};

TEST_F(PhotoWidgetTest, ACameraPluggedInWhileOpenStartsAndOkTakesTheLastPreview)
{
    CPhotoWidget dialog;
    EXPECT_EQ(QSize(596, 355), dialog.size());
    EXPECT_EQ(QStringLiteral("Take Photo"), dialog.GetTitle());
    EXPECT_FALSE(dialog.IsCameraOpen());
    Capture(&dialog);
    auto* preview = dialog.findChild<QLabel*>(QStringLiteral("m_pLabelPhoto"));
    EXPECT_TRUE(preview->pixmap(Qt::ReturnByValue).isNull()) << "no camera, no picture";

    Site::CDesk::Instance().SetCamera(true, Jpeg(Qt::red));
    Settle();
    EXPECT_TRUE(dialog.IsCameraOpen()) << "the live picture starts without reopening the dialog";
    EXPECT_EQ(1, dialog.CameraCount());
    Capture(&dialog);
    // No Settle() here: the camera stays plugged in and just its picture changes, so the next
    // capture has to fetch the blue frame itself.
    Site::CDesk::Instance().SetCamera(true, Jpeg(Qt::blue));
    Capture(&dialog);
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    ASSERT_EQ(QDialog::Accepted, dialog.exec());
    const QImage result = dialog.GetImage();
    ASSERT_FALSE(result.isNull());
    EXPECT_EQ(QSize(384, 216), result.size());
    EXPECT_TRUE(Near(Qt::blue, result.pixelColor(100, 100))) << "the second capture is the one taken";
}

TEST_F(PhotoWidgetTest, UnpluggingClosesTheCameraAndOkWithoutPreviewGivesNoPicture)
{
    Site::CDesk::Instance().SetCamera(true, Jpeg(Qt::green));
    CPhotoWidget dialog;
    ASSERT_TRUE(dialog.IsCameraOpen());
    Site::CDesk::Instance().SetCamera(false);
    Settle();
    EXPECT_FALSE(dialog.IsCameraOpen());
    EXPECT_EQ(0, dialog.CameraCount());
    // With the camera gone this press must leave the preview empty; OK is still accepted below,
    // but hands back a null image.
    Capture(&dialog);
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    ASSERT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_TRUE(dialog.GetImage().isNull());
}

TEST_F(PhotoWidgetTest, TheTakenPictureBecomesThePersonsPhotoAndNoPictureKeepsIt)
{
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    (void)controller;
    DoorwardTest::CTempHome home;
    Site::CDesk::Instance().SetCamera(true, Jpeg(Qt::yellow));
    CAddPersonel person(std::string("org"), false, nullptr);
    auto* take = person.findChild<QPushButton*>(QStringLiteral("m_pBtnTackPhoto"));
    ASSERT_TRUE(take);
    EXPECT_EQ(QStringLiteral("Take Photo"), take->text());

    // The cast limits the capture to the photo dialog; a different dialog opened by the click is
    // simply confirmed.
    T::SetExecHandler([](QDialog* d) {
        if (qobject_cast<CPhotoWidget*>(d))
            Capture(d);
        T::ClickConfirm(d);
    });
    take->click();
    std::string photo;
    person.GetPhoto(&photo);
    ASSERT_FALSE(photo.empty());
    // The photo is kept as hex text, two digits to a byte, and has to be decoded before QImage can
    // read it.
    const std::string bytes = Keel::StringUtil::HexString2Value(photo);
    const QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    // Half of the dialog's 384 x 216 picture in each direction.
    EXPECT_EQ(QSize(192, 108), image.size());
    EXPECT_TRUE(Near(Qt::yellow, image.pixelColor(50, 50)));

    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    take->click();
    std::string after;
    person.GetPhoto(&after);
    EXPECT_EQ(photo, after) << "OK before any capture leaves the photo";
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

} // namespace
