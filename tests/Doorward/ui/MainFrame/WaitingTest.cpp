/*
 * Checks the two ways of waiting for a job, with and without a dialog, and RunWithChaseDialog,
 * which runs a member function and hands back its result. The wait cases end a wait by a Stop that
 * comes before it or from another thread. The run cases call methods of a small job object and
 * then compare its counter, the last error and the recorded chase runs with what was passed in.
 * The recorded runs and failures are shared state, which the fixture resets after each case.
 */
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/DBOperation/WaitingNoDlg.h"
#include "controller/DBOperation/WaitingWithDlg.h"

#include "Keel/Error.h"
#include "TesselGUIToolkit/Testing.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "GuiTestMode.h"

#include <thread>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

class WaitingTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
};

// Each method gives a different kind of evidence: Count a computed result, Touch a call without a
// result, Echo a text argument of its own, and Refuse a failure with an error set while the job
// runs.
struct Job {
    int calls = 0;
    int Count(int add)
    {
        calls += add;
        return calls;
    }
    void Touch() { ++calls; }
    QString Echo(const QString& text) { return text; }
    int Refuse()
    {
        Keel::Error::SetLastError(1, 23);
        return -1;
    }
};

} // namespace

TEST_F(WaitingTest, StopBeforeWaitReturnsAtOnce)
{
    // A watchdog stops a wait that missed the early Stop, so the test fails instead of hanging.
    bool rescued = false;
    CWaitingNoDlg plain;
    plain.Stop();
    QTimer::singleShot(3000, &plain, [&] {
        rescued = true;
        plain.Stop();
    });
    plain.Wait();
    EXPECT_FALSE(rescued);

    CWaitingWithDlg dialog(nullptr, QString(), QStringLiteral("Processing..."));
    dialog.Stop();
    QTimer::singleShot(3000, &dialog, [&] {
        rescued = true;
        // The rescue ends the dialog by accepting it, so it would differ from the early Stop in
        // the result as well, which is expected to be Rejected.
        dialog.OnStopChaseByAccept();
    });
    dialog.Wait();
    EXPECT_FALSE(rescued);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST_F(WaitingTest, StopFromAnotherThreadEndsTheWait)
{
    for (bool withDialog : {false, true}) {
        std::unique_ptr<CWaiting> waiting;
        if (withDialog)
            waiting.reset(new CWaitingWithDlg(nullptr, QString(), QStringLiteral("Processing...")));
        else
            waiting.reset(new CWaitingNoDlg());
        // The worker uses the pointer by reference, so it must be joined before the loop pass ends
        // and destroys the waiting object. The 30 ms delay lets Wait normally begin before Stop
        // arrives.
        std::thread worker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            waiting->Stop();
        });
        waiting->Wait();
        worker.join();
    }
    EXPECT_TRUE(T::Failures().isEmpty());
}

TEST_F(WaitingTest, RunWithChaseDialogReturnsTheResultAndCarriesTheLastError)
{
    Job job;
    const QString anim = QStringLiteral(":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif");
    EXPECT_EQ(RunWithChaseDialog(&job, &Job::Count, 5, nullptr, anim, QStringLiteral("Loading...")), 5);
    // Count has added 5 and Touch adds 1, hence the total of 6, which shows that each job ran
    // exactly once.
    RunWithChaseDialog(&job, &Job::Touch, nullptr, anim, QStringLiteral("Processing..."));
    EXPECT_EQ(job.calls, 6);
    // Clearing the error first means that source 1 and code 23 can only come from Refuse, carried
    // over to the calling thread.
    Keel::Error::SetLastError(0, 0);
    EXPECT_EQ(RunWithChaseDialog(&job, &Job::Refuse, nullptr, anim, QStringLiteral("Processing...")), -1);
    EXPECT_EQ(Keel::Error::GetLastError().source, 1);
    EXPECT_EQ(Keel::Error::GetLastError().code, 23);
    ASSERT_EQ(T::ChaseRuns().size(), 3u);
    EXPECT_EQ(T::ChaseRuns()[0].animation, anim);
}

TEST_F(WaitingTest, RunWithChaseDialogEndingWithTheParentShowsTheLoadingPicture)
{
    // A call that ends with the parent takes the loading picture and "Loading..."; a job whose
    // own last argument is a text still gets the picture and text it names.
    Job job;
    QWidget parent;
    EXPECT_EQ(RunWithChaseDialog(&job, &Job::Count, 2, &parent), 2);
    RunWithChaseDialog(&job, &Job::Touch, nullptr);
    // Echo's own argument is a text too, so this call and the next test that it is not mistaken
    // for the picture or the dialog text.
    EXPECT_EQ(RunWithChaseDialog(&job, &Job::Echo, QStringLiteral("x"), &parent), QStringLiteral("x"));
    EXPECT_EQ(RunWithChaseDialog(&job, &Job::Echo, QStringLiteral("y"), &parent, QStringLiteral("anim"),
                                 QStringLiteral("Processing...")),
              QStringLiteral("y"));
    const QString loading = QStringLiteral(":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif");
    ASSERT_EQ(T::ChaseRuns().size(), 4u);
    // Runs 0 to 2 named neither picture nor text and get the defaults; run 3 named both and is
    // checked separately below.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(T::ChaseRuns()[i].animation, loading);
        EXPECT_EQ(T::ChaseRuns()[i].text, QStringLiteral("Loading..."));
    }
    EXPECT_EQ(T::ChaseRuns()[0].parent, &parent);
    EXPECT_EQ(T::ChaseRuns()[1].parent, nullptr);
    EXPECT_EQ(T::ChaseRuns()[3].animation, QStringLiteral("anim"));
    EXPECT_EQ(T::ChaseRuns()[3].text, QStringLiteral("Processing..."));
    EXPECT_EQ(job.calls, 3);
}
