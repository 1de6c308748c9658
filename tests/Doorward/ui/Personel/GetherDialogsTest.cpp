#include "ui/MainFrame/GetherFaceDialog.h"
#include "ui/MainFrame/GetherFingerDialog.h"

#include "logical/Auxiliary/FingerprintMgr.h"
#include "logical/Personel/CheckFingerManager.h"
#include "ui/Personel/Face/FaceTabWidget.h"
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerTab.h"

#include "GuiTestMode.h"
#include "PersonelTestSupport.h"

#include "Keel/Testing.h"
#include "Ridgescan/Testing.h"
#include "Site/Desk.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class GetherDialogsTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Ridgescan::Testing::Reset();
        Site::CDesk::Instance().Reset();
        LoadStores();
        Ridgescan::struRidgescanInfo info;
        info.nDeviceType = 1;
        ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->SetFingerprintInfo(info));
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<CCheckFingerManager>();
        Ridgescan::Testing::Reset();
        Site::CDesk::Instance().Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    static void PressFinger(CFingerTab* tab, int finger)
    {
        const QPoint at = tab->FingerWidget()->FingerRect(finger).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tab->FingerWidget(), &press);
    }
    // Lays a finger on the desk reader and waits until the tab has stored it.
    static void LayFinger(CFingerTab* tab, int finger)
    {
        ASSERT_TRUE(Site::CDesk::Instance().PresentFinger(std::string(1024, '3'), 81));
        ASSERT_TRUE(Ridgescan::Testing::WaitIdle());
        QElapsedTimer watchdog;
        watchdog.start();
        std::map<int, FingerData> fingers;
        while (!fingers.count(finger) && watchdog.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            tab->GetFingerprints(fingers);
        }
        ASSERT_TRUE(fingers.count(finger)) << "the finger was not stored in time";
    }
};

TEST_F(GetherDialogsTest, TheFingerDialogShowsEachPromptInRedForFiveSecondsFromTheLast)
{
    CGetherFingerDialog dialog;
    EXPECT_EQ(QSize(537, 420), dialog.size());
    EXPECT_EQ(QStringLiteral("Gether Finger"), dialog.GetTitle());
    auto* timer = dialog.findChild<QTimer*>();
    ASSERT_TRUE(timer);
    emit dialog.FingerTab()->SignalShowInfo(QStringLiteral("Press finger."), true);
    EXPECT_EQ(QStringLiteral("Press finger."), dialog.GetTipLabel()->text());
    EXPECT_EQ(QStringLiteral("color: rgb(255, 0, 0);"), dialog.GetTipLabel()->styleSheet());
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    emit dialog.FingerTab()->SignalShowInfo(QStringLiteral("Collect fingerprint failed."), true);
    EXPECT_EQ(QStringLiteral("Collect fingerprint failed."), dialog.GetTipLabel()->text());
    EXPECT_TRUE(timer->isActive()) << "a new prompt starts the five seconds again";
    EXPECT_GT(timer->remainingTime(), 4000);
    emit dialog.FingerTab()->SignalShowInfo(QString(), true);
    EXPECT_EQ(QStringLiteral("Collect fingerprint failed."), dialog.GetTipLabel()->text())
        << "an empty text is ignored";
    QMetaObject::invokeMethod(timer, "timeout");
    EXPECT_TRUE(dialog.GetTipLabel()->text().isEmpty());
}

TEST_F(GetherDialogsTest, ConfirmingOrCancellingWhileGatheringStopsTheReader)
{
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirm" : "cancel");
        CGetherFingerDialog dialog;
        T::SetExecHandler([confirm](QDialog* d) {
            auto* finger = static_cast<CGetherFingerDialog*>(d);
            finger->FingerTab()->findChild<QPushButton*>("btn_start_reg_")->click();
            PressFinger(finger->FingerTab(), 2);
            LayFinger(finger->FingerTab(), 2);
            PressFinger(finger->FingerTab(), 5); // gathering the next finger when the dialog ends
            EXPECT_TRUE(finger->FingerTab()->IsGathering());
            if (confirm)
                T::ClickConfirm(d);
            else
                T::ClickCancel(d);
        });
        EXPECT_EQ(confirm ? QDialog::Accepted : QDialog::Rejected, dialog.exec()) << confirm;
        EXPECT_FALSE(dialog.FingerTab()->IsGathering()) << confirm;
        EXPECT_FALSE(Ridgescan::Testing::IsInitialised()) << confirm;
        std::map<int, FingerData> fingers;
        dialog.GetFingerprints(fingers);
        EXPECT_EQ(1u, fingers.count(2)) << confirm;
        EXPECT_EQ(confirm, !dialog.GetFingerPicture().isNull()) << "a snapshot only on confirm";
    }
}

TEST_F(GetherDialogsTest, TheFaceDialogHandsOverTheTabsFace)
{
    CGetherFaceDialog dialog;
    EXPECT_EQ(QSize(584, 480), dialog.size());
    EXPECT_EQ(QStringLiteral("Gether Face"), dialog.GetTitle());
    EXPECT_FALSE(dialog.HasFace());
    FaceTableRecord face;
    const std::string bytes(4000, 'x');
    face.SetFaceImage(bytes.data(), static_cast<int32_t>(bytes.size()));
    dialog.FaceTab()->SetFaceInfo(face);
    T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
    ASSERT_EQ(QDialog::Accepted, dialog.exec());
    EXPECT_TRUE(dialog.HasFace());
    FaceTableRecord out;
    dialog.GetFaceInfo(out);
    EXPECT_EQ(static_cast<int32_t>(bytes.size()), out.ImageSize);
}

} // namespace
