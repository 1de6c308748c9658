// The desk reaches the module's application-modal dialogs: a desk program of its own process
// sends its presentation to the host's desk socket, which the host serves inside the dialog's
// event loop.
#include "controller/Auxiliary/CardSenderController.h"
#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/Auxiliary/FingerprintMgr.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/Card/CardMode.h"
#include "controller/Personel/CardResultModel.h"
#include "ui/Personel/EnrolmentCredentialTabs.h"
#include "ui/Personel/Finger/FingerGatherWidget.h"
#include "ui/Personel/Finger/FingerTab.h"
#include "ui/Personel/PhotoWidget.h"

#include "GuiTestMode.h"
#include "GuiWait.h"
#include "PersonelTestSupport.h"
#include "TempHome.h"

#include "DeskLink.h"
#include "DeskWindow.h"
#include "Ridgescan/Testing.h"
#include "Site/Desk.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "Swipedesk/Testing.h"
#include "TesselGUIToolkit/ObjectSingleton.h"

#include <QApplication>
#include <QCameraInfo>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// A request from a terminal needs no display: the desk runs with none.
QProcessEnvironment WithoutDisplay()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    return env;
}

struct DeskRun {
    int exitCode = -1;
    QString out;
    QString err;
};

class DeskLinkTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        // The desk program starts inside the dialog: give it time beyond the usual watchdog.
        DoorwardTest::StartGuiTestMode(60000);
        Swipedesk::Testing::Reset();
        Ridgescan::Testing::Reset();
        Site::CDesk::Instance().Reset();
        m_socket = Desk::SocketName(QFile::encodeName(m_home.Path()).chopped(1));
        QString error;
        ASSERT_TRUE(m_server.Listen(m_socket, error)) << error.toStdString();
    }
    void TearDown() override
    {
        TesselGUIToolkit::CObjectSingleton<CCardSenderController>::DestroyInstance();
        CAddPersonel::SetCredentialTabsFactory({});
        Swipedesk::Testing::Reset();
        Ridgescan::Testing::Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    // Runs doorward-desk on the test's data folder while the GUI thread keeps serving the desk,
    // as the host does inside a modal dialog.
    DeskRun RunDesk(const QStringList& request, const QString& folder = QString()) const
    {
        QProcess desk;
        desk.setProgram(DoorwardTest::BinDir() + QStringLiteral("/doorward-desk"));
        desk.setArguments(QStringList{QStringLiteral("--data"), folder.isEmpty() ? m_home.Path() : folder} + request);
        desk.setProcessEnvironment(WithoutDisplay());
        desk.start();
        DeskRun run;
        if (!DoorwardTest::WaitUntil([&] { return desk.state() == QProcess::NotRunning; }, 30000)) {
            desk.kill();
            desk.waitForFinished();
            ADD_FAILURE() << "doorward-desk did not end";
            return run;
        }
        run.exitCode = desk.exitStatus() == QProcess::NormalExit ? desk.exitCode() : -2;
        run.out = QString::fromUtf8(desk.readAllStandardOutput());
        run.err = QString::fromUtf8(desk.readAllStandardError());
        return run;
    }
    // True when the dialog runs application-modal and is the window that takes the input.
    static bool HoldsTheApplication(QDialog* dialog)
    {
        return dialog->windowModality() == Qt::ApplicationModal && QApplication::activeModalWidget() == dialog;
    }

    QString m_socket;
    CDeskServer m_server;
};

} // namespace

TEST_F(DeskLinkTest, ACardAtTheDeskReachesTheModalAddCardDialog)
{
    LoadStores();
    QWidget owner;
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&owner);
    CAddCard dialog;
    bool modal = false;
    DeskRun run;
    QStringList cards;
    T::SetExecHandler([&](QDialog* d) {
        modal = HoldsTheApplication(d);
        auto* read = dialog.CardMode()->findChild<QPushButton*>(QStringLiteral("m_pBtnRead"));
        QTest::mouseClick(dialog.CardMode()->findChild<QRadioButton*>(QStringLiteral("m_pRadioUSB")), Qt::LeftButton);
        QTest::mouseClick(read, Qt::LeftButton);
        run = RunDesk({QStringLiteral("card"), QStringLiteral("4711")});
        DoorwardTest::WaitUntil([&] { return dialog.ResultModel()->rowCount() > 0; });
        for (int row = 0; row < dialog.ResultModel()->rowCount(); ++row)
            cards << dialog.ResultModel()->index(row, 1).data().toString();
        QTest::mouseClick(read, Qt::LeftButton);
        T::ClickClose(d);
    });
    dialog.exec();
    EXPECT_TRUE(modal) << "the dialog did not hold the application while the desk presented";
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(QStringLiteral("Presented: card 4711\n"), run.out);
    EXPECT_EQ(QStringList{QStringLiteral("0000004711")}, cards);
    EXPECT_FALSE(Swipedesk::Testing::IsReading());
}

TEST_F(DeskLinkTest, AFingerAtTheDeskIsReadByTheModalPersonDialog)
{
    InsertPersonelRow("p-1", "Ann", "1");
    LoadStores();
    Ridgescan::struRidgescanInfo info;
    info.nDeviceType = 1;
    ASSERT_TRUE(Keel::CSingleton<CFingerprintMgr>::Instance()->SetFingerprintInfo(info));
    CAddPersonel::SetCredentialTabsFactory(CEnrolmentCredentialTabs::Factory());
    CAddPersonel dialog(QStringLiteral("p-1"), "", false, nullptr);
    auto* fingers = dialog.findChild<CFingerTab*>();
    ASSERT_TRUE(fingers);
    bool modal = false;
    DeskRun early;
    DeskRun run;
    T::SetExecHandler([&](QDialog* d) {
        modal = HoldsTheApplication(d);
        // The operator opens the finger tab, starts the reading and picks the finger.
        auto* inner = dialog.findChild<QTabWidget*>(QStringLiteral("m_pInnerTabWidget"));
        for (int i = 0; i < inner->count(); ++i) {
            if (inner->widget(i)->isAncestorOf(fingers) || inner->widget(i) == fingers)
                QTest::mouseClick(inner->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  inner->tabBar()->tabRect(i).center());
        }
        QTest::mouseClick(fingers->findChild<QPushButton*>(QStringLiteral("btn_start_reg_")), Qt::LeftButton);
        // No finger picked yet: nothing waits for one, and the desk says so.
        early = RunDesk({QStringLiteral("finger")});
        QTest::mouseClick(fingers->FingerWidget(), Qt::LeftButton, Qt::NoModifier,
                          fingers->FingerWidget()->FingerRect(3).center());
        run = RunDesk({QStringLiteral("finger")});
        DoorwardTest::WaitUntil([&] {
            std::map<int, FingerData> read;
            fingers->GetFingerprints(read);
            return read.count(3) > 0;
        });
        T::ClickClose(d);
    });
    dialog.exec();
    EXPECT_TRUE(modal) << "the dialog did not hold the application while the desk presented";
    EXPECT_EQ(3, early.exitCode) << early.out.toStdString();
    EXPECT_TRUE(early.err.contains(QStringLiteral("The desktop fingerprint reader is not collecting.")))
        << early.err.toStdString();
    EXPECT_TRUE(early.out.isEmpty()) << early.out.toStdString();
    EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
    EXPECT_EQ(QStringLiteral("Presented: finger\n"), run.out);
    std::map<int, FingerData> read;
    fingers->GetFingerprints(read);
    ASSERT_EQ(1u, read.count(3));
    EXPECT_EQ(80, read[3].FingerQuality);
    EXPECT_TRUE(fingers->FingerWidget()->IsMarked(3));
}

// The Take Photo dialog holds the application; the desk plugs the face camera in and out from
// its own process, and the open dialog follows: the live picture starts, Capture takes it, and
// unplugged the camera closes while the picture taken stays.
TEST_F(DeskLinkTest, TheDeskPlugsTheFaceCameraInAndOutOfTheOpenTakePhotoDialog)
{
    if (!QCameraInfo::availableCameras().isEmpty())
        GTEST_SKIP() << "this machine has a camera of its own";
    Site::CDesk::Instance().SetCamera(false);
    CPhotoWidget dialog;
    bool modal = false;
    bool openedAtFirst = true;
    bool openedPlugged = false;
    bool openedUnplugged = true;
    bool captured = false;
    DeskRun in;
    DeskRun out;
    T::SetExecHandler([&](QDialog* d) {
        modal = HoldsTheApplication(d);
        openedAtFirst = dialog.IsCameraOpen();
        in = RunDesk({QStringLiteral("camera"), QStringLiteral("in")});
        openedPlugged = DoorwardTest::WaitUntil([&] { return dialog.IsCameraOpen(); });
        auto* preview = dialog.findChild<QLabel*>(QStringLiteral("m_pLabelPhoto"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("m_pBtnCapture")), Qt::LeftButton);
        captured = DoorwardTest::WaitUntil([&] { return !preview->pixmap(Qt::ReturnByValue).isNull(); });
        out = RunDesk({QStringLiteral("camera"), QStringLiteral("out")});
        openedUnplugged = !DoorwardTest::WaitUntil([&] { return !dialog.IsCameraOpen(); });
        captured = captured && !preview->pixmap(Qt::ReturnByValue).isNull();
        T::ClickClose(d);
    });
    dialog.exec();
    EXPECT_TRUE(modal) << "the dialog did not hold the application while the desk plugged the camera";
    EXPECT_FALSE(openedAtFirst) << "no camera at first";
    EXPECT_EQ(0, in.exitCode) << in.err.toStdString();
    EXPECT_EQ(QStringLiteral("Presented: camera in\n"), in.out);
    EXPECT_TRUE(openedPlugged) << "the live picture did not start";
    EXPECT_TRUE(captured) << "Capture took no picture, or unplugging lost it";
    EXPECT_EQ(0, out.exitCode) << out.err.toStdString();
    EXPECT_FALSE(openedUnplugged) << "the camera stayed open once unplugged";
    EXPECT_FALSE(Site::CDesk::Instance().IsCameraPlugged());
}

// A card swiped at a controller's reader from the desk: the controller records it at that
// reader, as a legal card when it holds the card and as an invalid card otherwise, read back
// through the module's own event table.
TEST_F(DeskLinkTest, ACardSwipedAtAControllersReaderIsRecordedThere)
{
    Site::SiteLayout spec;
    Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
    Site::AddDoors(a, 2);
    spec.devices = {a};
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(spec);
    Site::CSiteEvents::Instance().Reset();
    ASSERT_TRUE(Site::CSite::Instance().EditAccess(
        "dev-A", [](Site::AccessState& state, const Site::DeviceLayout&) { state.cards["815"].cardNo = "815"; }));
    struct Row {
        QString card;
        int minor;
        QString text;
    };
    const Row rows[] = {
        {QStringLiteral("815"), 1, QStringLiteral("Legal Card Authenticated")},
        {QStringLiteral("4711"), 9, QStringLiteral("Invalid Card")},
    };
    const CACSAlarmDataConvert* texts = Keel::CSingleton<CACSAlarmDataConvert>::Instance();
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.card.toStdString());
        const DeskRun run =
            RunDesk({QStringLiteral("swipe"), row.card, QStringLiteral("Controller A/Door 2"), QStringLiteral("Exit")});
        EXPECT_EQ(0, run.exitCode) << run.err.toStdString();
        EXPECT_EQ(QStringLiteral("Presented: swipe %1 Controller A/Door 2 Exit\n").arg(row.card), run.out);
        const std::vector<Site::SiteEvent> logged = Site::CSiteEvents::Instance().Logged("dev-A", i + 1, 10);
        ASSERT_EQ(1u, logged.size());
        EXPECT_EQ(row.card.toStdString(), logged[0].cardNo);
        EXPECT_EQ(4, logged[0].readerNo);
        EXPECT_EQ(2, logged[0].doorNo);
        EXPECT_EQ(row.minor, logged[0].minor);
        int major = -1, minor = -1;
        ConvertEventCodeToMajorMinor(&major, &minor, &logged[0].eventId);
        EXPECT_EQ(3, major) << "a swipe is a card-reader event";
        EXPECT_EQ(row.text.toStdString(), texts->GetEventText(major, minor).toStdString());
    }
    Site::CSiteEvents::Instance().Reset();
    Site::CSite::Instance().Reset();
}

// The desk window and the host agree on the face camera whichever of them starts again: a
// host that starts with the camera out hears the desk's plugged camera once the desk reaches
// it, and a desk window that starts again shows the camera of the host it reaches.
TEST_F(DeskLinkTest, TheDeskWindowAndTheHostAgreeOnTheFaceCameraAfterEitherRestarts)
{
    const QString name = m_home.Path() + QStringLiteral("hosts.socket");
    std::unique_ptr<CDeskServer> host;
    auto startHost = [&] {
        host.reset();
        // A host starts with its camera out.
        Site::CDesk::Instance().SetCamera(false);
        host = std::make_unique<CDeskServer>();
        QString error;
        EXPECT_TRUE(host->Listen(name, error)) << error.toStdString();
    };
    std::unique_ptr<CDeskWindow> desk;
    QCheckBox* box = nullptr;
    auto startDesk = [&] {
        desk.reset();
        desk = std::make_unique<CDeskWindow>(name);
        desk->show();
        box = desk->findChild<QCheckBox*>(QStringLiteral("m_pCheckCamera"));
        ASSERT_TRUE(box);
        ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return desk->IsLinked(); }));
    };
    startHost();
    startDesk();
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return !box->isChecked(); }));
    // The operator plugs the camera in at the desk.
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(DoorwardTest::WaitUntil([] { return Site::CDesk::Instance().IsCameraPlugged(); }));

    // The host starts again, with the camera out: the desk tells it, and Take Photo can see it.
    startHost();
    EXPECT_FALSE(Site::CDesk::Instance().IsCameraPlugged());
    EXPECT_TRUE(DoorwardTest::WaitUntil([] { return Site::CDesk::Instance().IsCameraPlugged(); }))
        << "the new host still has the camera out";
    EXPECT_TRUE(box->isChecked());

    // The desk starts again: it shows the host's camera, plugged in, and changes nothing.
    startDesk();
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return box->isChecked(); })) << "the new desk shows the camera out";
    EXPECT_TRUE(Site::CDesk::Instance().IsCameraPlugged());
    // Unplugged at the desk, then both start again: the new desk shows the new host's camera.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(DoorwardTest::WaitUntil([] { return !Site::CDesk::Instance().IsCameraPlugged(); }));
    desk.reset();
    startHost();
    Site::CDesk::Instance().SetCamera(true);
    startDesk();
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return box->isChecked(); }));
    EXPECT_TRUE(Site::CDesk::Instance().IsCameraPlugged());
    desk.reset();
    host.reset();
}

// A desk window that no host serves keeps trying: opened before any host, or left open while
// the host is gone for longer than one try, it links to the host that starts and tells it the
// camera its box shows.
TEST_F(DeskLinkTest, TheDeskWindowLinksToAHostThatStartsAfterItOrAfterAGap)
{
    const QString name = m_home.Path() + QStringLiteral("late.socket");
    // Real time with no host, three tries' worth, as the operator waits.
    const auto noHostFor = [](int ms) {
        QEventLoop gap;
        QTimer::singleShot(ms, &gap, &QEventLoop::quit);
        gap.exec();
    };
    std::unique_ptr<CDeskServer> host;
    const auto startHost = [&](bool camera) {
        Site::CDesk::Instance().SetCamera(camera);
        host = std::make_unique<CDeskServer>();
        QString error;
        EXPECT_TRUE(host->Listen(name, error)) << error.toStdString();
    };
    CDeskWindow desk(name);
    desk.show();
    auto* box = desk.findChild<QCheckBox*>(QStringLiteral("m_pCheckCamera"));
    auto* result = desk.findChild<QLabel*>(QStringLiteral("m_pLabelResult"));
    ASSERT_TRUE(box && result);
    // The operator plugs the camera in before any host runs.
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(result->text().startsWith(QStringLiteral("no host serves the desk at")))
        << result->text().toStdString();
    noHostFor(1500);
    EXPECT_FALSE(desk.IsLinked());

    startHost(false);
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return desk.IsLinked(); })) << "the window never linked to the host";
    EXPECT_TRUE(DoorwardTest::WaitUntil([] { return Site::CDesk::Instance().IsCameraPlugged(); }))
        << "the host still has the camera out";

    // The host stops; the operator unplugs the camera while none runs; a host starts again with
    // the camera in.
    host.reset();
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return !desk.IsLinked(); }));
    QTest::mouseClick(box, Qt::LeftButton);
    ASSERT_FALSE(box->isChecked());
    noHostFor(1500);
    EXPECT_FALSE(desk.IsLinked());
    startHost(true);
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] { return desk.IsLinked(); })) << "the window never linked again";
    EXPECT_TRUE(DoorwardTest::WaitUntil([] { return !Site::CDesk::Instance().IsCameraPlugged(); }))
        << "the new host still has the camera in";
    EXPECT_FALSE(box->isChecked());
    host.reset();
}

// A request a reader cannot take comes back with the host's reason (exit 3); a wrong use of the
// desk's arguments (a card number that is not one, a missing one) is told by the desk itself,
// naming the argument and its form (exit 1), also where no host runs.
TEST_F(DeskLinkTest, RefusalsComeBackToTheDeskWithTheirReason)
{
    struct Row {
        const char* name;
        QStringList request;
        int exitCode;
        const char* err;
    };
    const Row rows[] = {
        {"no reader reading", {"card", "12"}, 3, "doorward-desk: refused: The desktop card reader is not reading.\n"},
        {"no finger reader collecting",
         {"finger"},
         3,
         "doorward-desk: refused: The desktop fingerprint reader is not collecting.\n"},
        {"no ID-card reader reading",
         {"idcard"},
         3,
         "doorward-desk: refused: The desktop ID-card reader is not reading.\n"},
        {"a swipe at a reader the site does not have",
         {"swipe", "12", "Nowhere/Door", "1"},
         3,
         "doorward-desk: refused: The site has no card reader \"Nowhere/Door 1\" (DEVICE/READER).\n"},
        {"a card number that is not one",
         {"card", "12a"},
         1,
         "doorward-desk: the card NUMBER \"12a\" is not a number from 0 to 4294967295 (card NUMBER)\n"},
        {"a card number past 32 bits",
         {"card", "4294967296"},
         1,
         "doorward-desk: the card NUMBER \"4294967296\" is not a number from 0 to 4294967295 (card NUMBER)\n"},
        {"a card without its number",
         {"card"},
         1,
         "doorward-desk: card takes the card NUMBER alone, a number from 0 to 4294967295 (card NUMBER)\n"},
        {"a swipe of a number that is not one",
         {"swipe", "12ab", "Controller A/Door 1 Entry"},
         1,
         "doorward-desk: the card NUMBER \"12ab\" is not a number from 0 to 4294967295 (swipe NUMBER "
         "DEVICE/READER)\n"},
        {"a swipe without its reader",
         {"swipe", "12"},
         1,
         "doorward-desk: swipe takes the card NUMBER and the DEVICE/READER (swipe NUMBER DEVICE/READER)\n"},
        {"a camera neither in nor out",
         {"camera", "on"},
         1,
         "doorward-desk: unknown request; the requests are: card NUMBER, swipe NUMBER DEVICE/READER, finger, idcard, "
         "camera in, camera out, camera\n"},
        {"an unknown request",
         {"face"},
         1,
         "doorward-desk: unknown request; the requests are: card NUMBER, swipe NUMBER DEVICE/READER, finger, idcard, "
         "camera in, camera out, camera\n"},
    };
    const QString elsewhere = m_home.Path() + QStringLiteral("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DeskRun run = RunDesk(row.request);
        EXPECT_EQ(row.exitCode, run.exitCode) << run.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(row.err).toStdString(), run.err.toStdString());
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        if (row.exitCode == 1) {
            // A folder no host holds: still a wrong use, told the same way.
            const DeskRun alone = RunDesk(row.request, elsewhere);
            EXPECT_EQ(1, alone.exitCode) << alone.err.toStdString();
            EXPECT_EQ(run.err.toStdString(), alone.err.toStdString());
        }
    }
    // A request longer than any of ours is refused and the connection dropped.
    QLocalSocket socket;
    socket.connectToServer(m_socket);
    ASSERT_TRUE(DoorwardTest::WaitUntil([&] { return socket.state() == QLocalSocket::ConnectedState; }));
    socket.write(QByteArray(1000, 'x') + '\n');
    QByteArray answer;
    EXPECT_TRUE(DoorwardTest::WaitUntil([&] {
        answer += socket.readAll();
        return socket.state() == QLocalSocket::UnconnectedState;
    }));
    EXPECT_EQ(QByteArray("refused the request is too long\n"), answer);

    // A folder no host holds: the desk says so.
    QProcess desk;
    desk.setProcessEnvironment(WithoutDisplay());
    desk.start(DoorwardTest::BinDir() + QStringLiteral("/doorward-desk"),
               {QStringLiteral("--data"), elsewhere, QStringLiteral("finger")});
    ASSERT_TRUE(desk.waitForFinished(30000));
    EXPECT_EQ(2, desk.exitCode());
    EXPECT_TRUE(QString::fromUtf8(desk.readAllStandardError()).contains(QStringLiteral("no host serves the desk")));
}

// The desk window shows its whole result: a line longer than the window is wide wraps, and the
// window grows to show every line of it (the socket's path makes the line long).
TEST_F(DeskLinkTest, TheDeskWindowShowsItsWholeResult)
{
    const QString name = m_home.Path() + QStringLiteral("a-folder-whose-name-runs-on-for-a-while/desk.socket");
    CDeskWindow desk(name);
    desk.show();
    auto* result = desk.findChild<QLabel*>(QStringLiteral("m_pLabelResult"));
    ASSERT_TRUE(result);
    QTest::mouseClick(desk.findChild<QPushButton*>(QStringLiteral("m_pBtnCard")), Qt::LeftButton);
    ASSERT_TRUE(result->text().startsWith(QStringLiteral("no host serves the desk at ")))
        << result->text().toStdString();
    ASSERT_TRUE(result->text().endsWith(QStringLiteral("; start doorward-host on that data folder")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_GT(result->heightForWidth(result->width()), result->fontMetrics().height() * 2)
        << "the line wraps at the window's width";
    EXPECT_GE(result->height(), result->heightForWidth(result->width())) << "the label is cut";
    EXPECT_TRUE(desk.rect().contains(result->geometry())) << "the label lies outside the window";
}
