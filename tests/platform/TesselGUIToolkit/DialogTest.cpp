#include "ToolkitFixture.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ChaseDialog.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"

#include "Keel/Error.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <atomic>
#include <thread>
#include <vector>

using namespace TesselGUIToolkit;
namespace T = TesselGUIToolkit::Testing;

namespace {

class Probe : public QObject {
    Q_OBJECT
public:
    int confirmed = 0;
public slots:
    void OnConfirm() { ++confirmed; }
};

struct Job {
    std::atomic<int> calls{0};
    int Answer()
    {
        ++calls;
        return 42;
    }
    void Nothing() { ++calls; }
    QString Join(QString a, int b)
    {
        ++calls;
        return a + QString::number(b);
    }
    // Reads its arguments only when it runs, so they must be the job's own copies.
    int Count(const std::vector<int>& values, const QString& text, int extra, int* out)
    {
        ++calls;
        *out = static_cast<int>(values.size()) + text.size() + extra;
        return *out;
    }
    bool FailWith(int code)
    {
        Keel::Error::SetLastError(13, code);
        return false;
    }
};

} // namespace

TEST_F(ToolkitTest, ReConnectReplacesTheConfirmDefault)
{
    CBaseDialogWithBottom dialog;
    Probe probe;
    CBaseDialogWithBottom::ReConnect(dialog.GetConfirmBtn(), SIGNAL(clicked()), &probe, SLOT(OnConfirm()));
    int result = -1;
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d); // must not accept any more
        T::ClickCancel(d);
    });
    result = dialog.exec();
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(probe.confirmed, 1);
}

TEST_F(ToolkitTest, ConfirmAcceptsAndCloseOrEscapeReject)
{
    struct Row {
        const char* name;
        std::function<void(QDialog*)> act;
        int expected;
    };
    const Row rows[] = {
        {"confirm", [](QDialog* d) { T::ClickConfirm(d); }, QDialog::Accepted},
        {"cancel", [](QDialog* d) { T::ClickCancel(d); }, QDialog::Rejected},
        {"close button", [](QDialog* d) { T::ClickClose(d); }, QDialog::Rejected},
        {"escape", [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); }, QDialog::Rejected},
    };
    for (const Row& row : rows) {
        CBaseDialogWithBottom dialog;
        T::SetExecHandler(row.act);
        EXPECT_EQ(dialog.exec(), row.expected) << row.name;
    }
    EXPECT_EQ(T::ExecCount(), 4);
}

TEST_F(ToolkitTest, ALongTipLineShowsItsStartAndItsWholeTextAsToolTip)
{
    const QString advice = QStringLiteral("Collect fingerprint succeeded.Only click the confirm button of staff "
                                          "information dialog can really collect the finger print.");
    CBaseDialogWithBottom dialog;
    dialog.setFixedSize(560, 300);
    dialog.SetTipLabelVisible(true);
    dialog.show();
    QLabel* tip = dialog.GetTipLabel();
    tip->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    struct Row {
        const char* name;
        QString text;
        bool shortened;
    };
    const Row rows[] = {
        {"a message longer than the line", advice, true},
        {"a message that fits", QStringLiteral("Collect fingerprint failed."), false},
        {"a long one again", advice, true},
    };
    for (const Row& row : rows) {
        tip->setText(row.text);
        QCoreApplication::processEvents();
        ASSERT_TRUE(tip->isVisible()) << row.name;
        tip->repaint();
        const QString shown = tip->property("shownText").toString();
        EXPECT_EQ(!shown.isEmpty(), row.shortened) << row.name << ": " << shown.toStdString();
        EXPECT_EQ(tip->toolTip(), row.shortened ? row.text : QString()) << row.name;
        if (row.shortened) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << row.name;
            EXPECT_TRUE(row.text.startsWith(shown.left(shown.size() - 1))) << row.name;
            EXPECT_LE(tip->fontMetrics().horizontalAdvance(shown), tip->contentsRect().width()) << row.name;
        }
        // The buttons keep their room: the line never pushes them out of the dialog.
        EXPECT_LE(dialog.GetCancelBtn()->geometry().right(), dialog.GetCancelBtn()->parentWidget()->width())
            << row.name;
    }
    // Its red stays.
    EXPECT_EQ(tip->palette().color(tip->foregroundRole()), QColor(255, 0, 0));
}

TEST_F(ToolkitTest, EscapeFollowsARedirectedCloseButton)
{
    CBaseDialogWithBottom dialog;
    Probe probe;
    CBaseDialogWithBottom::ReConnect(dialog.GetCloseBtn(), SIGNAL(clicked()), &probe, SLOT(OnConfirm()));
    T::SetExecHandler([](QDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        d->done(7);
    });
    EXPECT_EQ(dialog.exec(), 7);
    EXPECT_EQ(probe.confirmed, 1);
}

TEST_F(ToolkitTest, WatchdogEndsAnUnhandledModalAndReportsIt)
{
    T::SetModalWatchdogMs(50);
    QStringList reported;
    T::SetFailureHandler([&](const QString& text) { reported << text; });
    CBaseDialog dialog;
    dialog.SetTitle(QStringLiteral("Forgotten"));
    EXPECT_EQ(dialog.exec(), 0);
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains(QStringLiteral("Forgotten")));
}

TEST_F(ToolkitTest, ChaseDialogStoppedBeforeExecReturnsAtOnce)
{
    CChaseDialog accepted(nullptr, QStringLiteral(":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif"),
                          QStringLiteral("Loading..."));
    accepted.OnStopChaseByAccept();
    EXPECT_EQ(accepted.exec(), QDialog::Accepted);
    CChaseDialog stopped(nullptr, QStringLiteral(":/no/such.gif"), QStringLiteral("Processing..."));
    stopped.OnImmediatelyStopChase();
    EXPECT_EQ(stopped.exec(), QDialog::Rejected);
    // Escape offers no way out.
    CChaseDialog busy(nullptr, QString(), QStringLiteral("Busy"));
    QTimer::singleShot(0, &busy, [&busy] {
        QTest::keyClick(&busy, Qt::Key_Escape);
        EXPECT_TRUE(busy.isVisible());
        busy.OnStopChaseByAccept();
    });
    EXPECT_EQ(busy.exec(), QDialog::Accepted);
}

TEST_F(ToolkitTest, RunWithChaseDialogReturnsResultsAndRecordsTheRun)
{
    Job job;
    CWaitWatcher* watcher = CUiSingleton<CWaitWatcher>::Instance();
    QWidget parent;
    EXPECT_EQ(
        watcher->RunWithChaseDialog(&job, &Job::Answer, &parent, QStringLiteral("anim"), QStringLiteral("Loading...")),
        42);
    watcher->RunWithChaseDialog(&job, &Job::Nothing, nullptr, QString(), QStringLiteral("Processing..."));
    EXPECT_EQ(watcher->RunWithChaseDialog(&job, &Job::Join, QStringLiteral("n"), 7, nullptr, QString(), QString()),
              QStringLiteral("n7"));
    // Any number of arguments; a caller's value that goes away after the call started is
    // still the job's copy.
    int out = 0;
    {
        std::vector<int> values{1, 2, 3};
        EXPECT_EQ(watcher->RunWithChaseDialog(&job, &Job::Count, std::move(values), QStringLiteral("ab"), 10, &out,
                                              nullptr, QString(), QStringLiteral("Processing...")),
                  15);
    }
    EXPECT_EQ(out, 15);
    EXPECT_EQ(job.calls.load(), 4);
    ASSERT_EQ(T::ChaseRuns().size(), 4u);
    EXPECT_EQ(T::ChaseRuns()[0].text, QStringLiteral("Loading..."));
    EXPECT_EQ(T::ChaseRuns()[0].animation, QStringLiteral("anim"));
    EXPECT_EQ(T::ChaseRuns()[0].parent.data(), &parent);
}

TEST_F(ToolkitTest, RunWithChaseDialogCarriesTheJobsLastErrorBack)
{
    Job job;
    Keel::Error::SetLastError(0, 0);
    CWaitWatcher* watcher = CUiSingleton<CWaitWatcher>::Instance();
    EXPECT_FALSE(watcher->RunWithChaseDialog(&job, &Job::FailWith, 77, nullptr, QString(), QString()));
    EXPECT_EQ(Keel::Error::GetLastError().source, 13);
    EXPECT_EQ(Keel::Error::GetLastError().code, 77);
    // A job that records nothing leaves no stale error of an earlier job on its pool thread.
    EXPECT_EQ(watcher->RunWithChaseDialog(&job, &Job::Answer, nullptr, QString(), QString()), 42);
    EXPECT_EQ(Keel::Error::GetLastError().code, 0);
}

TEST_F(ToolkitTest, QuestionsTakeScriptedAnswersAndRecordThem)
{
    QWidget parent;
    T::ScriptAnswers({1, 0, 5});
    EXPECT_EQ(CWarningDlg::CheckMessageInfo(QStringLiteral("Information"), QStringLiteral("Delete?"), &parent), 1);
    EXPECT_EQ(CWarningDlg::CheckMessageInfo(QStringLiteral("Information"), QStringLiteral("Again?"), &parent), 0);
    // Any answer other than 1 reads as "no", so "== 1" and "non-zero" callers agree.
    EXPECT_EQ(CWarningDlg::CheckMessageInfo(QStringLiteral("Info"), QStringLiteral("Third?"), nullptr), 0);
    CWarningDlg::ShowMessageInfo(QStringLiteral("Information"), QStringList{QStringLiteral("a"), QStringLiteral("b")},
                                 &parent);
    ASSERT_EQ(T::Messages().size(), 4u);
    EXPECT_EQ(T::Messages()[1].lines, QStringList{QStringLiteral("Again?")});
    EXPECT_EQ(T::Messages()[3].kind, T::Message::Warning);
    EXPECT_EQ(T::Messages()[3].lines.size(), 2);
    EXPECT_EQ(T::Messages()[0].parent.data(), &parent);

    QStringList reported;
    T::SetFailureHandler([&](const QString& text) { reported << text; });
    EXPECT_EQ(CWarningDlg::CheckMessageInfo(QStringLiteral("Information"), QStringLiteral("Unscripted?")), 0);
    EXPECT_EQ(reported.size(), 1);
    T::SetDefaultAnswer(1);
    EXPECT_EQ(CWarningDlg::CheckMessageInfo(QStringLiteral("Information"), QStringLiteral("Default?")), 1);
}

TEST_F(ToolkitTest, NoticesAreRecordedWithoutAWindow)
{
    QWidget parent;
    CInformationDlg::ShowInformationAtScreenRightBottom(QStringLiteral("Saved."), &parent);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("Saved."));
    EXPECT_TRUE(parent.findChildren<CInformationDlg*>().isEmpty());
}

#include "DialogTest.moc"
