/*
 * Drives an instant playback window the way an operator would, by menu codes, clicks and dialogs,
 * and checks the outcome through controller state, emitted signals, log entries and the time
 * decoded from the picture. The fixture builds the menu first and hands it to the window, so a
 * code emitted by the menu reaches the window and from there its controller. A test usually starts
 * with StartAt, sends codes with Menu, waits for state changes with WaitFor and lets the stream
 * run on with Pump. Tables of cases share one window, so a case stops its playback before the next
 * begins.
 */
#include "PlayWindowFixture.h"

#include "playwindow/InstantPlaybackController.h"
#include "playwindow/InstantPlaybackDisplayWnd.h"
#include "playwindow/PlaybackAbility.h"
#include "playwindow/PlaybackMenuManager.h"

#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "Viewhub/EmailConfigDlg.h"
#include "Viewhub/SendEmailDlg.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace TesselPlayWindow;

namespace {

// The menu and the window both get m_top as parent and are not deleted here. The menu must exist
// before the window, whose constructor takes it.
class PlaybackDisplayWndTest : public DoorwardTest::CPlayWindowTest {
protected:
    void SetUp() override
    {
        CPlayWindowTest::SetUp();
        m_menu = new CPlaybackMenuManager(&m_top);
        // Two codes get entries, and that is enough: Menu() emits the signal itself, so codes
        // without an entry, such as kMenuPause, still reach the window. The direction test needs
        // these two as real actions.
        m_menu->InitMenu({kMenuReversePlay, kMenuSequencePlay});
        m_video->hide();
        m_window = new CInstantPlaybackDisplayWnd(m_menu, &m_top);
        // The position is relative to m_top. The screenshot test crops with this same rectangle.
        m_window->setGeometry(10, 10, 352, 288);
        m_window->show();
        QApplication::processEvents();
    }
    // Needs a live controller of this type, because the cast result is dereferenced at once. The
    // sound test deletes the controller and makes no call to this afterwards.
    CBaseCameraPlaybackController& Controller()
    {
        return *qobject_cast<CBaseCameraPlaybackController*>(m_window->GetController());
    }
    // Emits the menu's signal directly, so an action's enabled or visible state plays no part.
    // Events are processed once; a change that takes longer, such as a stop or a turn, has to be
    // awaited with WaitFor by the caller.
    void Menu(int code)
    {
        PlaybackMenuParam p;
        p.iMenuType = code;
        emit m_menu->SignalPlaybackMenuTriggered(p);
        QApplication::processEvents();
    }
    // Plays from the given time inside the hour beginning at kFrom. It returns true once the
    // started signal has come and the controller also reports that it is playing; a refused start
    // returns false without waiting.
    bool StartAt(int64_t from)
    {
        // The spy exists before the start call, so a signal emitted during that call is counted
        // too.
        QSignalSpy started(m_window, &CInstantPlaybackDisplayWnd::SignalPlaybackStarted);
        if (!m_window->StartPlayback(&m_camera, kFrom, kFrom + 3600, from))
            return false;
        return WaitFor([&]() { return started.count() >= 1 && Controller().IsPlaybacking(); });
    }

    CPlaybackMenuManager* m_menu = nullptr;
    CInstantPlaybackDisplayWnd* m_window = nullptr;
};

TEST_F(PlaybackDisplayWndTest, PlaysACameraIntoItselfAndAScreenshotShowsTheFrameOfTheOsdTime)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_top, 10000));
    QSignalSpy stopped(m_window, &CInstantPlaybackDisplayWnd::SignalPlaybackStopped);
    ASSERT_TRUE(StartAt(kFrom + 12));
    EXPECT_TRUE(m_window->IsSequencePlaybacking());
    // Two seconds of stream from +12 bring the playback to +14, the value expected below.
    Pump(Controller(), 2000);
    // Lets the window system catch up with the drawing before the screen is read.
    QApplication::sync();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(m_top.windowHandle()->winId());
    ASSERT_FALSE(shot.isNull());
    shot.save(m_home.Path() + "playback-display-window.png");
    // The grab covers m_top, so the playback picture is cut out at x 10, y 10, 352 by 288. The
    // time decoded from those pixels must match the controller's OSD time, and the next check ties
    // both to the expected second.
    EXPECT_EQ(Decoded(shot.toImage().copy(m_window->geometry())), Controller().GetOSDTime());
    EXPECT_EQ(Controller().GetOSDTime(), kFrom + 14);
    // The display size is the window's own, for the temperature query.
    int w = 0, h = 0;
    m_window->GetDisplaySize(w, h);
    EXPECT_EQ(QSize(w, h), m_window->size());
    m_window->StopPlayback();
    ASSERT_TRUE(WaitFor([&]() { return stopped.count() >= 1; }));
    EXPECT_FALSE(m_window->IsSequencePlaybacking());
}

TEST_F(PlaybackDisplayWndTest, MenuActionsSteerThePlaybackByItsState)
{
    ASSERT_TRUE(StartAt(kFrom + 5));
    CBaseCameraPlaybackController& c = Controller();
    // The pause code is a toggle: the first one pauses, the second resumes.
    Menu(kMenuPause);
    EXPECT_TRUE(c.IsPause());
    Menu(kMenuPause);
    EXPECT_FALSE(c.IsPause());
    // Speed 0 is normal and one Fast step makes it 1. Without this step the return to 0 below
    // would prove nothing.
    Menu(kMenuFast);
    EXPECT_EQ(m_window->GetPlaybackSpeed(), 1);
    Menu(kMenuSequencePlay); // forward playing: back to normal speed
    EXPECT_EQ(m_window->GetPlaybackSpeed(), 0);
    Menu(kMenuStop);
    // The next code acts according to the state it finds, so the stop has to be complete before it
    // is sent.
    ASSERT_TRUE(WaitFor([&]() { return !c.IsPlaybacking(); }));
    // Stopped: reverse play starts from the latest time, i.e. the end of the last file.
    Menu(kMenuReversePlay);
    ASSERT_TRUE(WaitFor([&]() { return c.IsReversePlaybacking(); }));
    Pump(c);
    EXPECT_GE(c.GetOSDTime(), kFrom + 140);
    EXPECT_LE(c.GetOSDTime(), kFrom + 150);
    // Three more seconds in reverse from +150 at the latest give about +147, which is why the
    // bound is +148. Forward play could not drop below it from the end of the recording.
    Pump(c, 3000);
    EXPECT_LT(c.GetOSDTime(), kFrom + 148) << "reverse play runs backwards";
    // Read just before the turn, as the point from which forward play must carry on.
    const int64_t back = c.GetOSDTime();
    // Reverse playing: sequence play goes forward from the time shown.
    Menu(kMenuSequencePlay);
    ASSERT_TRUE(WaitFor([&]() { return c.IsSequencePlaybacking(); }));
    Pump(c);
    EXPECT_NEAR(static_cast<double>(c.GetOSDTime()), static_cast<double>(back), 1.0);
    // A code without an action changes nothing.
    Menu(kMenuDownload);
    EXPECT_TRUE(c.IsSequencePlaybacking());
}

// Reverse Play and Sequence Play from each of the four running states, picked from the menu:
// a paused playback given the other direction turns round, the same direction resumes, and a
// playback at a changed speed given its own direction goes back to normal speed.
TEST_F(PlaybackDisplayWndTest, PlayDirectionCodesTurnOrResumeByDirectionAndPause)
{
    enum Direction { kForward, kReverse };
    struct Case {
        const char* name;
        Direction from;
        bool paused;
        int code;
        Direction to;
        int speed = 0; // the speed it plays at when the code comes: Fast steps up, Slow down
    };
    // Rows that change direction leave speed at its default of 0. Speeds 1 and -1 appear just
    // where the direction stays the same, because there the code's visible effect is the return to
    // normal speed.
    const Case cases[] = {
        {"forward playing, reverse play", kForward, false, kMenuReversePlay, kReverse},
        {"forward paused, reverse play", kForward, true, kMenuReversePlay, kReverse},
        {"reverse playing, reverse play", kReverse, false, kMenuReversePlay, kReverse},
        {"reverse playing fast, reverse play", kReverse, false, kMenuReversePlay, kReverse, 1},
        {"reverse playing slow, reverse play", kReverse, false, kMenuReversePlay, kReverse, -1},
        {"reverse paused, reverse play", kReverse, true, kMenuReversePlay, kReverse},
        {"forward playing, sequence play", kForward, false, kMenuSequencePlay, kForward},
        {"forward playing fast, sequence play", kForward, false, kMenuSequencePlay, kForward, 1},
        {"forward playing slow, sequence play", kForward, false, kMenuSequencePlay, kForward, -1},
        {"forward paused, sequence play", kForward, true, kMenuSequencePlay, kForward},
        {"reverse playing, sequence play", kReverse, false, kMenuSequencePlay, kForward},
        {"reverse paused, sequence play", kReverse, true, kMenuSequencePlay, kForward},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CBaseCameraPlaybackController& c = Controller();
        ASSERT_TRUE(StartAt(kFrom + 60));
        // StartAt starts forward, so a reverse case runs a little first and then turns round at
        // the time it has reached. This uses the controller directly, leaving the menu code as the
        // step under test.
        if (k.from == kReverse) {
            Pump(c);
            ASSERT_TRUE(c.StartReversePlayback(c.GetOSDTime(), false));
            ASSERT_TRUE(WaitFor([&]() { return c.IsReversePlaybacking(); }));
        }
        Pump(c, 500);
        // For speed 1 this loop sends one Fast and the next loop none; for -1 it is the other way
        // round, with one Slow; for 0 neither runs.
        for (int step = 0; step < k.speed; ++step)
            Menu(kMenuFast);
        for (int step = 0; step > k.speed; --step)
            Menu(kMenuSlow);
        // Confirms the starting speed, since the later check for 0 has meaning only if a changed
        // speed was really in force.
        ASSERT_EQ(m_window->GetPlaybackSpeed(), k.speed);
        if (k.paused) {
            ASSERT_TRUE(c.Pause(true));
            ASSERT_TRUE(c.IsPause());
        }
        // Taken after the pause and speed steps, so it is the time shown when the code arrives.
        const int64_t shown = c.GetOSDTime();
        if (k.paused) {
            // Paused, the menu offers both directions: the operator picks one.
            QAction* action = m_menu->FindAction(k.code);
            ASSERT_NE(action, nullptr);
            ASSERT_TRUE(action->isEnabled());
            // Goes through the real action, unlike Menu(). A disabled QAction ignores trigger(),
            // hence the check that it is enabled.
            action->trigger();
            QApplication::processEvents();
        } else {
            Menu(k.code);
        }
        if (k.to == kForward)
            ASSERT_TRUE(WaitFor([&]() { return c.IsSequencePlaybacking(); }));
        else
            ASSERT_TRUE(WaitFor([&]() { return c.IsReversePlaybacking(); }));
        EXPECT_FALSE(c.IsPause());
        EXPECT_EQ(m_window->GetPlaybackSpeed(), 0);
        // It plays on from the time shown, in the new direction.
        Pump(c);
        // One second of tolerance allows for the frame at which the new run begins.
        EXPECT_NEAR(static_cast<double>(c.GetOSDTime()), static_cast<double>(shown), 1.0);
        // Three seconds at normal speed tell the directions apart: with 60 shown, forward reaches
        // about 63, above 61, and reverse about 57, below 59.
        Pump(c, 3000);
        if (k.to == kForward)
            EXPECT_GT(c.GetOSDTime(), shown + 1);
        else
            EXPECT_LT(c.GetOSDTime(), shown - 1);
        m_window->StopPlayback();
        ASSERT_TRUE(WaitFor([&]() { return !c.IsPlaybacking(); }));
        // The playback's own notices of the run are handled before the next case starts.
        Pump(c);
        // The ability manager is a single instance shared by the cases, so a reverse playback
        // still registered there would carry over into the next case.
        ASSERT_TRUE(WaitFor([&]() { return !CPlaybackAbilityManager::Instance()->HasReversePlayback(); }));
    }
}

TEST_F(PlaybackDisplayWndTest, ARefusedStartReportsFailureAndReturnsFalse)
{
    // The camera is set to refuse the search before the start is tried, so the failure comes from
    // the device side and not from the arguments.
    PutCamera([](Site::RecorderCamera& rc) { rc.faults.bRefuseSearch = true; });
    QSignalSpy failed(m_window, &CInstantPlaybackDisplayWnd::SignalStartPlaybackFailed);
    EXPECT_FALSE(m_window->StartPlayback(&m_camera, kFrom, kFrom + 3600, kFrom));
    // Gives a failure signal that is delivered through the event loop the chance to arrive.
    QApplication::processEvents();
    EXPECT_GE(failed.count(), 1);
    EXPECT_FALSE(m_window->IsSequencePlaybacking());
}

TEST_F(PlaybackDisplayWndTest, SoundEventsAreRelayedAndAVolumeWithoutControllerIsZero)
{
    struct Case {
        int type;
        bool soundEnabled;
        const char* expect; // which signal: "changed-on", "changed-off", "value", "enable", ""
    };
    // Types 20 and 21 carry on and off in the type itself: 20 must report true although its sound
    // flag is false. Type 23 passes the flag on, and type 5 must emit none of the three signals.
    const Case cases[] = {{20, false, "changed-on"},
                          {21, false, "changed-off"},
                          {23, true, "enable"},
                          {23, false, "enable-off"},
                          {5, false, ""}};
    QSignalSpy changed(m_window, &CInstantPlaybackDisplayWnd::SignalSoundChanged);
    QSignalSpy value(m_window, &CInstantPlaybackDisplayWnd::SignalSoundValueChanged);
    QSignalSpy enable(m_window, &CInstantPlaybackDisplayWnd::SignalSoundEnable);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << ", sound " << k.soundEnabled);
        // The spies outlive the cases, so they are emptied to make a count of 1 belong to the
        // current event.
        changed.clear();
        value.clear();
        enable.clear();
        CPlaybackRemoteEvent e(k.type);
        e.SetSoundEnabled(k.soundEnabled);
        // The counts are read straight after the emit with no event processing between, so the
        // relay has to happen within this call.
        emit Controller().SignalPlaybackEvent(e);
        const std::string what = k.expect;
        EXPECT_EQ(changed.count(), what.rfind("changed", 0) == 0 ? 1 : 0) << k.type;
        if (what == "changed-on" || what == "changed-off") {
            EXPECT_EQ(changed.at(0).at(0).toBool(), what == "changed-on");
        }
        // Matches by prefix, so "enable" and "enable-off" both expect one signal; its value is
        // then compared with the flag.
        EXPECT_EQ(enable.count(), what.rfind("enable", 0) == 0 ? 1 : 0) << k.type;
        if (!enable.isEmpty()) {
            EXPECT_EQ(enable.at(0).at(0).toBool(), k.soundEnabled);
        }
        EXPECT_EQ(value.count(), 0);
    }
    // The window must notice that its controller has gone and return null, not keep the old
    // pointer.
    delete m_window->GetController();
    ASSERT_EQ(m_window->GetController(), nullptr);
    // Calls the slot by name, since no controller is left to emit the event. The argument type is
    // written with its namespace because Qt matches it by name, and the direct connection means
    // the slot has finished when the call returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_window, "OnPlaybackEvent", Qt::DirectConnection,
                                          Q_ARG(TesselPlayWindow::CPlaybackRemoteEvent, CPlaybackRemoteEvent(22))));
    ASSERT_EQ(value.count(), 1);
    EXPECT_EQ(value.at(0).at(0).toUInt(), 0u);
    // Without a controller every forwarded query answers no.
    EXPECT_FALSE(m_window->StartPlayback(&m_camera, kFrom, kFrom + 3600, kFrom));
    EXPECT_FALSE(m_window->Snapshot());
    EXPECT_FALSE(m_window->IsReversePlaybackSupported());
}

TEST_F(PlaybackDisplayWndTest, HideAllActionHidesTheMenusCodedActions)
{
    ASSERT_TRUE(m_menu->IsActionVisible(kMenuSequencePlay));
    // The controller's signal, not a call on the menu, must hide the action. The check before it
    // shows that the action was visible until then.
    emit Controller().SignalInitPlayState();
    EXPECT_FALSE(m_menu->IsActionVisible(kMenuSequencePlay));
}

TEST_F(PlaybackDisplayWndTest, AClickOnAThermalPictureShowsThePointTemperatureOnlyWhileDisplayIsOn)
{
    PutCamera([](Site::RecorderCamera& rc) {
        rc.bThermal = true;
        rc.fPointTemperature = 36.5f;
    });
    ASSERT_TRUE(StartAt(kFrom + 5));
    // The tooltip text is read through a static call, so text left by earlier activity would spoil
    // the check that the first click shows nothing.
    TesselGUIToolkit::CToolTip::HideText();
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(TesselGUIToolkit::CToolTip::CurrentText(), QString()) << "temperature display is off";
    Menu(kMenuTemperature);
    ASSERT_TRUE(Controller().IsTemperatureDisplayOn());
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    EXPECT_EQ(TesselGUIToolkit::CToolTip::CurrentText(), QString("Current Temperature:36.5") + QChar(0x2103));
    // The same code switches the display off again.
    Menu(kMenuTemperature);
    EXPECT_FALSE(Controller().IsTemperatureDisplayOn());
}

TEST_F(PlaybackDisplayWndTest, EmailSnapshotChecksRightSizeAndConfigurationThenMailsThePicture)
{
    struct Case {
        const char* name;
        bool playing = true;
        bool rightGranted = true;
        uint64_t pictureBytes = 0; // 0: as encoded
        bool configured = true;
        int configAnswer = -1;       // the answer to "configure email?", when asked
        bool configConfirmed = true; // the configuration window is filled and confirmed
        bool sizeNotice = false;
        bool mailed = false;
    };
    // The limit is 5 * 1024 * 1024 = 5242880 bytes: a picture of exactly that size is mailed, one
    // byte more brings the notice and no mail.
    const Case cases[] = {
        {"configured", true, true, 0, true, -1, true, false, true},
        {"just 5 MB", true, true, 5242880, true, -1, true, false, true},
        {"over 5 MB", true, true, 5242881, true, -1, true, true, false},
        {"right refused", true, false, 0, true, -1, true, false, false},
        {"stopped", false, true, 0, true, -1, true, false, false},
        {"no configuration, declined", true, true, 0, false, 0, true, false, false},
        {"no configuration, configured now", true, true, 0, false, 1, true, false, true},
        {"no configuration, window cancelled", true, true, 0, false, 1, false, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PutCamera([&](Site::RecorderCamera& rc) { rc.u64SnapshotBytes = k.pictureBytes; });
        Host()->SetOtherOperRight(200, k.rightGranted);
        Host()->SetEmailConfig(k.configured ? CPublicClientController::EmailConfig{"smtp.site", 25, "ops@site"}
                                            : CPublicClientController::EmailConfig{});
        // Mails, logs and notices collect on shared objects, so they are cleared for the counts
        // below to cover one case.
        Host()->ClearSentEmails();
        Host()->ClearOperationLogs();
        NoticeMgr()->ClearNotices();
        // An answer is scripted only where the question is expected; -1 means that it should not
        // be asked.
        if (k.configAnswer >= 0)
            TesselGUIToolkit::Testing::ScriptAnswers({k.configAnswer});
        ASSERT_TRUE(StartAt(kFrom + 5));
        Pump(Controller(), 400);
        if (!k.playing) {
            Controller().StopPlayback();
            ASSERT_TRUE(WaitFor([&]() { return !Controller().IsPlaybacking(); }));
        }
        QStringList ran;
        CSendEmailDlg* form = nullptr;
        // Handles the dialogs that run during the menu code, so it must be installed before
        // Menu(). It works them in the order they open, and "ran" records which ones came.
        TesselGUIToolkit::Testing::SetExecHandler([&](QDialog* d) {
            if (auto* config = qobject_cast<CEmailConfigDlg*>(d)) {
                ran << "config";
                if (!k.configConfirmed) {
                    TesselGUIToolkit::Testing::ClickCancel(d);
                    return;
                }
                TesselGUIToolkit::Testing::FindChild<QLineEdit>(config, "m_pServerEdit")->setText("smtp.site");
                TesselGUIToolkit::Testing::FindChild<QLineEdit>(config, "m_pSenderEdit")->setText("ops@site");
                TesselGUIToolkit::Testing::ClickConfirm(d);
            } else if ((form = qobject_cast<CSendEmailDlg*>(d))) {
                ran << "mail";
                // Without a recipient, or without a configuration, the form stays open.
                TesselGUIToolkit::Testing::ClickConfirm(d);
                EXPECT_TRUE(d->isVisible());
                if (Host()->CheckEmailConfigEmpty()) {
                    TesselGUIToolkit::Testing::ClickCancel(d);
                    return;
                }
                // The trailing separator is deliberate: the mail must list one receiver, with no
                // empty second one.
                TesselGUIToolkit::Testing::FindChild<QLineEdit>(d, "m_pReceiverEdit")->setText("guard@site; ");
                TesselGUIToolkit::Testing::ClickConfirm(d);
            } else {
                ran << "other";
                d->reject();
            }
        });
        Menu(kMenuEmailSnapshot);
        // The handler captures locals of this loop pass by reference, so it is removed before they
        // go out of scope.
        TesselGUIToolkit::Testing::SetExecHandler(nullptr);
        int snapshots = 0;
        for (const CPublicClientController::OperationLog& log : Host()->OperationLogs())
            snapshots += log.iType == 806;
        // One entry of type 806 is expected whenever playback runs and the right is granted, even
        // if no mail follows. The over 5 MB and declined cases show that the picture is taken
        // before size and configuration are judged.
        EXPECT_EQ(snapshots, k.playing && k.rightGranted ? 1 : 0);
        EXPECT_EQ(NoticeTexts().contains("The size of file(s) should be less than 5M."), k.sizeNotice);
        const bool asked = k.configAnswer >= 0;
        // The configuration window opens on answer 1; answer 0 ends the matter without it.
        EXPECT_EQ(ran.contains("config"), asked && k.configAnswer == 1);
        EXPECT_FALSE(ran.contains("other"));
        if (!k.configured && k.configAnswer == 1) {
            EXPECT_EQ(Host()->CheckEmailConfigEmpty(), !k.configConfirmed);
        }
        ASSERT_EQ(Host()->SentEmails().size(), k.mailed ? 1u : 0u);
        if (k.mailed) {
            const CPublicClientController::SentEmail& mail = Host()->SentEmails().front();
            const std::string path = Controller().GetLastSnapshotPath();
            CPublicClientController::PictureFileInfo picture;
            ASSERT_TRUE(Host()->FindPictureFileByPath(path, picture));
            EXPECT_EQ(mail.listReceivers, QStringList{"guard@site"});
            EXPECT_EQ(mail.listAttachments, QStringList{QString::fromStdString(path)});
            EXPECT_EQ(mail.strSubject, "Email Snapshot");
            EXPECT_EQ(mail.strContent,
                      "Camera Name: Gate camera\nCreate Time: " +
                          QDateTime::fromSecsSinceEpoch(picture.i64Time).toString("yyyy-MM-dd hh:mm:ss"));
            if (k.pictureBytes) {
                EXPECT_EQ(static_cast<uint64_t>(QFileInfo(QString::fromStdString(path)).size()), k.pictureBytes);
            }
            // The attachment is the picture shown.
            EXPECT_EQ(Decoded(QImage(QString::fromStdString(path))), Controller().GetOSDTime());
        }
        // A cancelled configuration window does not stop the mail form from opening. Its confirm
        // then leaves it open, the handler cancels it, and so "mail" is recorded although nothing
        // was sent.
        EXPECT_EQ(ran.contains("mail"), k.mailed || (!k.configured && k.configAnswer == 1 && !k.configConfirmed));
        if (Controller().IsPlaybacking()) {
            Controller().StopPlayback();
            ASSERT_TRUE(WaitFor([&]() { return !Controller().IsPlaybacking(); }));
        }
    }
}

TEST_F(PlaybackDisplayWndTest, CustomAddTagPausesWhileItsDialogRunsThenRestoresThePause)
{
    struct Case {
        const char* name;
        bool paused;
    };
    // The running case must be paused for the dialog and then resume; the paused case must stay
    // paused afterwards, so the earlier state has to be remembered and not simply undone.
    for (const Case& k : {Case{"running", false}, Case{"paused", true}}) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(StartAt(kFrom + 5));
        Pump(Controller(), 400);
        if (k.paused)
            Menu(kMenuPause);
        ASSERT_EQ(Controller().IsPause(), k.paused);
        QString title;
        bool pausedInDialog = false;
        TesselGUIToolkit::Testing::SetExecHandler([&](QDialog* d) {
            // The title the dialog's own title bar shows.
            auto* shown = d->findChild<QLabel*>(QStringLiteral("TitleLabel"));
            // isVisibleTo asks whether the label would show if the dialog did, so the check does
            // not depend on the dialog being on screen.
            title = shown && shown->isVisibleTo(d) ? shown->text() : QString();
            // Read from inside the dialog, the only moment at which the temporary pause of the
            // running case can be seen.
            pausedInDialog = Controller().IsPause();
            d->reject();
        });
        Menu(kMenuCustomAddTag);
        TesselGUIToolkit::Testing::SetExecHandler(nullptr);
        EXPECT_EQ(title, "Add Custom Tag");
        EXPECT_TRUE(pausedInDialog);
        EXPECT_EQ(Controller().IsPause(), k.paused);
        m_window->StopPlayback();
        ASSERT_TRUE(WaitFor([&]() { return !Controller().IsPlaybacking(); }));
    }
    // Stopped: no dialog.
    int ran = 0;
    TesselGUIToolkit::Testing::SetExecHandler([&](QDialog* d) {
        ++ran;
        d->reject();
    });
    Menu(kMenuCustomAddTag);
    TesselGUIToolkit::Testing::SetExecHandler(nullptr);
    EXPECT_EQ(ran, 0);
}

TEST(PlaybackDisplayWndText, TemperatureTextsByRuleKindAndUnit)
{
    struct Case {
        bool point;
        int kind;
        int unit;
        QString expect;
    };
    // Kind 3 gives the current value alone, kind 2 average, maximum and minimum, and kind 1 adds
    // the difference; the arguments 2, 3, 4, 5 fill those four in order. Point texts use the
    // degree sign characters while rule texts spell out degreeC and degreeF. Unit 7 adds no
    // suffix.
    const Case cases[] = {
        {true, 3, 0, QString("Current Temperature:36.66") + QChar(0x2103)},
        {true, 3, 1, QString("Current Temperature:0") + QChar(0x2109)},
        {true, 2, 2, "Average Temperature:2K\nMaximum Temperature:3K\nMinimum Temperature:4K"},
        {true, 1, 7, "Average Temperature:2\nMaximum Temperature:3\nMinimum Temperature:4\nTemperature Difference:5"},
        {false, 3, 0, "Current Temperature:36.66degreeC"},
        {false, 2, 1, "Average Temperature:2degreeF\nMaximum Temperature:3degreeF\nMinimum Temperature:4degreeF"},
    };
    for (const Case& k : cases) {
        // Unit 1 gets a current value of 0 so that a zero reading is shown as "0" and not left
        // out.
        const float current = k.unit == 1 ? 0.0f : 36.66f;
        const QString text = k.point
                                 ? CBasePlaybackDisplayWnd::PointTemperatureText(k.kind, k.unit, current, 2, 3, 4, 5)
                                 : CBasePlaybackDisplayWnd::RuleTemperatureText(k.kind, k.unit, current, 2, 3, 4, 5);
        EXPECT_EQ(text, k.expect) << k.kind << " " << k.unit;
    }
}

} // namespace
