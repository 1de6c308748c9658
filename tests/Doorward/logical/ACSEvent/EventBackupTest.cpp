/*
 * Runs event backups through CBackupAlarmSearchObject and checks the CSV file, the signals and the
 * events the object holds afterwards. A test stores its events, loads them with SearchAlarms,
 * attaches a CBackupSignals and calls StartBackup. The rows are written while the event loop runs,
 * so WaitFinished has to turn that loop before a file can be read back. Files are read by Python's
 * csv module, which judges the quoting independently of the writer.
 */
#include "EventDBTestSupport.h"
#include "PythonReader.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/CSVConvert.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

using namespace Doorward;

// What a backup signalled.
struct CBackupSignals {
    // The lambdas capture this, so the collector must stay at one address and be alive whenever
    // the backup signals. Attach it before StartBackup, or the first progress signals are lost.
    explicit CBackupSignals(CBackupAlarmSearchObject& backup)
    {
        QObject::connect(&backup, &CBackupAlarmSearchObject::SignalUpdataProgress,
                         [this](int done, int total) { progress.emplace_back(done, total); });
        QObject::connect(&backup, &CBackupAlarmSearchObject::SignalBacupFinished,
                         [this](bool ok) { finished.push_back(ok); });
        QObject::connect(&backup, &CBackupAlarmSearchObject::SignalShowNotice,
                         [this](const QString& text) { notices.push_back(text); });
    }
    // Pairs of rows done and rows in total, in order of arrival.
    std::vector<std::pair<int, int>> progress;
    // One entry for each finished signal, so comparing with a one-element vector also catches a
    // second signal.
    std::vector<bool> finished;
    std::vector<QString> notices;
};

class EventBackupTest : public DoorwardTest::CEventDBTest {
protected:
    void SetUp() override
    {
        CEventDBTest::SetUp();
        // The manager is a singleton that keeps the last search result; without the reset one
        // test's result could be seen by the next.
        Keel::Testing::ResetSingleton<CAlarmManager>();
    }

    // Runs the event loop until the backup has finished; fails instead of hanging.
    static bool WaitFinished(const CBackupSignals& seen)
    {
        QElapsedTimer watchdog;
        watchdog.start();
        // Each pass handles events for about 10 ms at most, so the 30 s limit is looked at again
        // even while the backup keeps queueing work. On a timeout the list is still empty and the
        // result is false.
        while (seen.finished.empty() && watchdog.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return !seen.finished.empty();
    }

    static ACCAlarmInfoStruct Stored(const std::string& id, int64_t time, const std::string& holder,
                                     const std::string& cardNo)
    {
        ACCAlarmInfoStruct e = Event(id, time);
        e.CardHolder = holder;
        e.CardNo = cardNo;
        // The comma makes the door name need quoting in every row built from this event.
        e.DoorName = "Front, east";
        e.iDirection = 1;
        e.Mac = "00:11:22:33:44:55";
        return e;
    }

    static ACCAlarmSearchParamStruct Span(int64_t begin, int64_t end)
    {
        ACCAlarmSearchParamStruct p;
        p.tmBegin = begin;
        p.tmEnd = end;
        // Larger than the biggest set stored here, 40 events, so the page size does not cut a
        // backup short.
        p.iPageSize = 1000;
        return p;
    }

    // The file as a standard CSV reader (Python's csv module) reads it.
    static std::vector<std::vector<std::string>> ReadBack(const std::string& path)
    {
        return DoorwardTest::ReadCsvWithPython(QString::fromStdString(path));
    }
};

TEST_F(EventBackupTest, NamesWithCommasAndFormulaStartsSurviveARoundTrip)
{
    // The events lie a minute apart, which fixes their order in the file: e5 becomes row 1 and e1
    // row 5, behind the header in row 0.
    const int64_t t = At("2026-03-10 08:00:00");
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("e1", t, "Smith, Anna", "1001")));
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("e2", t + 60, "=HYPERLINK(\"x\")", "")));
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("e3", t + 120, "+Plain", "-7")));
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("e4", t + 180, "Zoë \"Z\" Ørsted", "12,34")));
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("e5", t + 240, "'quoted", "'0019")));

    CBackupAlarmSearchObject backup;
    ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
    ASSERT_EQ(backup.Alarms().size(), 5u);
    CBackupSignals seen(backup);
    // The upper-case extension is deliberate: it has to be accepted like the lower-case one.
    const std::string path = m_home.PathUtf8() + "events.CSV";
    ASSERT_TRUE(backup.StartBackup(QString::fromStdString(path), false));
    ASSERT_TRUE(WaitFinished(seen));
    EXPECT_EQ(seen.finished, std::vector<bool>{true});
    EXPECT_FALSE(backup.IsBackingUp());
    // 0 of 5 is signalled twice before the first row counts as done, then once per row: seven
    // signals for five events. The stop test below relies on that second 0.
    const std::vector<std::pair<int, int>> expected = {{0, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}};
    EXPECT_EQ(seen.progress, expected);

    auto rows = ReadBack(path);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].front(), "Serial No.");
    EXPECT_EQ(rows[0].back(), "Card Identifier");
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), 12u);
    // Newest first, as the search gives them. The card number carries exactly one apostrophe.
    EXPECT_EQ(rows[1][0], "1");
    EXPECT_EQ(rows[1][2], "''quoted") << "a holder's own apostrophe is kept behind the neutralising one";
    // A card number gets its apostrophe whatever it starts with, so the stored '0019 reads back
    // with two.
    EXPECT_EQ(rows[1][4], "''0019");
    EXPECT_EQ(rows[2][2], "Zoë \"Z\" Ørsted");
    EXPECT_EQ(rows[2][4], "'12,34");
    // Drops the rows of e5 and e4, so e3 moves to index 1. Its serial number was written into the
    // file and stays 3.
    rows.erase(rows.begin() + 1, rows.begin() + 3);
    EXPECT_EQ(rows[1][0], "3");
    // A formula start stays behind the apostrophe that keeps a spreadsheet from running it.
    EXPECT_EQ(rows[1][2], "'+Plain");
    // Starting like a formula does not earn the card number a second apostrophe: -7 gets one, just
    // as 1001 does.
    EXPECT_EQ(rows[1][4], "'-7");
    EXPECT_EQ(rows[2][2], "'=HYPERLINK(\"x\")");
    EXPECT_EQ(rows[2][4], "") << "no lone apostrophe for an event without a card";
    EXPECT_EQ(rows[3][2], "Smith, Anna");
    EXPECT_EQ(rows[3][4], "'1001");
    EXPECT_EQ(rows[3][5], "2026-03-10 08:00:00");
    EXPECT_EQ(rows[3][6], "Enter");
    EXPECT_EQ(rows[3][7], "Front, east");
    EXPECT_EQ(rows[3][8], "00:11:22:33:44:55");
    EXPECT_EQ(rows[3][11], "") << "no card of the module has that number";
}

// An event of kind 2 carries no time in its display record: its row keeps its event text and an
// empty time cell, where the epoch's date would name a moment that never happened.
TEST_F(EventBackupTest, AnEventWithoutATimeLeavesItsTimeCellEmpty)
{
    const int64_t t = At("2026-03-10 08:00:00");
    ACCAlarmInfoStruct timeless = Stored("k2", t, "H", "1");
    timeless.iEventType = 2;
    ASSERT_TRUE(EventDBSession::AddEvent(timeless));
    ASSERT_TRUE(EventDBSession::AddEvent(Stored("k0", t + 60, "H", "2")));
    CBackupAlarmSearchObject backup;
    ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
    // The search goes by the stored time, so the event of kind 2 is found in the span although its
    // row will show no time.
    ASSERT_EQ(backup.Alarms().size(), 2u);
    CBackupSignals seen(backup);
    const std::string path = m_home.PathUtf8() + "timeless.csv";
    ASSERT_TRUE(backup.StartBackup(QString::fromStdString(path), false));
    ASSERT_TRUE(WaitFinished(seen));
    const auto rows = ReadBack(path);
    ASSERT_EQ(rows.size(), 3u);
    // Newest first: k0, stored 60 s after k2, is row 1 with 08:01:00, and k2 is row 2.
    EXPECT_EQ(rows[1][5], "2026-03-10 08:01:00") << "the event of kind 0 keeps its time";
    EXPECT_EQ(rows[2][5], "") << "the event of kind 2 has no time to write";
    EXPECT_FALSE(rows[2][1].empty()) << "its event text is still written";
}

TEST_F(EventBackupTest, AFailedRowWriteEndsWithFailure)
{
    const int64_t t = At("2026-03-10 08:00:00");
    // Time, MAC and door name alone take 19 + 17 + 11 = 47 characters a row, so 40 rows need at
    // least 1880 bytes, far beyond the limit of 400 set below.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(EventDBSession::AddEvent(Stored("f" + std::to_string(i), t + i, "Holder", "123456")));
    CBackupAlarmSearchObject backup;
    ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
    CBackupSignals seen(backup);
    ASSERT_TRUE(backup.StartBackup(QString::fromStdString(m_home.PathUtf8() + "full.csv"), false));

    // The file may not grow beyond a few rows: the later writes fail as on a full disk.
    struct rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    small.rlim_cur = 400;
    // Crossing the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the backup can report.
    void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool done = WaitFinished(seen);
    // Limit and handler are put back before the next ASSERT, which would leave the test at once
    // and keep the limit for everything that runs after it.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_TRUE(done);
    EXPECT_EQ(seen.finished, std::vector<bool>{false});
}

TEST_F(EventBackupTest, AWrongExtensionAndAStopEndTheBackup)
{
    const int64_t t = At("2026-03-10 08:00:00");
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(EventDBSession::AddEvent(Stored("s" + std::to_string(i), t + i, "Holder", "9")));
    CBackupAlarmSearchObject backup;
    ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
    CBackupSignals seen(backup);
    EXPECT_FALSE(backup.StartBackup(QString::fromStdString(m_home.PathUtf8() + "events.txt"), false));
    EXPECT_EQ(seen.notices, std::vector<QString>{"The format is not supported."});
    // Stopping when no backup has started must not signal an end, so the list of finished signals
    // stays empty.
    backup.StopBackup();
    EXPECT_TRUE(seen.finished.empty());

    // Loads the events again for the second start, because a backup that has ended no longer holds
    // them.
    ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
    seen.progress.clear();
    // The operator stops while the first row's event-loop run is under way.
    bool stopAsked = false;
    QObject::connect(&backup, &CBackupAlarmSearchObject::SignalUpdataProgress, &backup, [&](int done, int total) {
        // The collector was connected first, so its list already includes the current signal. A
        // size of 2 with done at 0 is therefore the second 0 of 5, which belongs to the first row.
        if (done == 0 && total == 5 && seen.progress.size() >= 2 && !stopAsked) {
            stopAsked = true;
            // Queued, the stop runs from the event loop and not inside the signal, so the row
            // under way is still written. That gives the two rows expected below.
            QMetaObject::invokeMethod(
                &backup, [&] { backup.StopBackup(); }, Qt::QueuedConnection);
        }
    });
    const std::string path = m_home.PathUtf8() + "stopped.csv";
    ASSERT_TRUE(backup.StartBackup(QString::fromStdString(path), false));
    ASSERT_TRUE(WaitFinished(seen));
    EXPECT_EQ(seen.finished, std::vector<bool>{false});
    EXPECT_EQ(ReadBack(path).size(), 2u) << "the header and the first row";
}

// At its end a backup lets its events go and takes the page's results back from the manager,
// whether it wrote its last row or was stopped.
TEST_F(EventBackupTest, TheEndOfABackupTakesThePagesResultsBack)
{
    const int64_t t = At("2026-03-10 08:00:00");
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(EventDBSession::AddEvent(Stored("r" + std::to_string(i), t + i, "Holder", "5")));
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    // The page's search: its first page of two events.
    ACCAlarmSearchParamStruct page = Span(t - 10, t + 1000);
    page.iPageSize = 2;
    page.iPageIndex = 1;
    int total = 0;
    manager->ExecuteSearchEvent(page, total);
    // The page's result is copied before a backup runs, as the yardstick for both rounds.
    std::vector<ACCAlarmInfoStruct> shown;
    int shownTotal = 0, shownPage = 0;
    manager->GetSearchResult(shown, shownTotal, shownPage);
    ASSERT_EQ(shown.size(), 2u);
    const auto ids = [](const std::vector<ACCAlarmInfoStruct>& events) {
        std::vector<std::string> out;
        for (const ACCAlarmInfoStruct& e : events)
            out.push_back(e.Id);
        return out;
    };
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "written whole");
        CBackupAlarmSearchObject backup;
        ASSERT_TRUE(backup.SearchAlarms(Span(t - 10, t + 1000)));
        ASSERT_EQ(backup.Alarms().size(), 6u);
        CBackupSignals seen(backup);
        ASSERT_TRUE(backup.StartBackup(QString::fromStdString(m_home.PathUtf8() + "taken-back.csv"), false));
        // The stopped round does not turn the event loop before the check, so the page's results
        // must be back by the time StopBackup returns. Six events held before and two after show
        // that they were exchanged.
        if (stopped)
            backup.StopBackup();
        else
            ASSERT_TRUE(WaitFinished(seen));
        EXPECT_EQ(ids(backup.Alarms()), ids(shown));
    }
}

// Local times around the switches of summer time: every stored second is found and shown in
// order, the repeated autumn hour twice.
TEST_F(EventBackupTest, TimesAcrossSummerTimeSwitchesKeepTheirOrder)
{
    // Summer time in the European Union switches at 01:00 UTC on both days. Steps of 1800 s from
    // 00:30 UTC give 02:30, 02:00, 02:30 and 03:00 in Berlin in autumn, and 01:30, 03:00, 03:30
    // and 04:00 in spring.
    const int64_t autumn = QDateTime(QDate(2026, 10, 25), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    const int64_t spring = QDateTime(QDate(2026, 3, 29), QTime(0, 30), Qt::UTC).toSecsSinceEpoch();
    std::vector<int64_t> times;
    for (int64_t base : {spring, autumn})
        for (int i = 0; i < 4; ++i)
            times.push_back(base + i * 1800);
    for (size_t i = 0; i < times.size(); ++i)
        ASSERT_TRUE(EventDBSession::AddEvent(Stored("d" + std::to_string(i), times[i], "H", "1")));
    CBackupAlarmSearchObject backup;
    ASSERT_TRUE(backup.SearchAlarms(Span(spring - 3600, autumn + 4 * 3600)));
    ASSERT_EQ(backup.Alarms().size(), times.size());
    CBackupSignals seen(backup);
    const std::string path = m_home.PathUtf8() + "dst.csv";
    ASSERT_TRUE(backup.StartBackup(QString::fromStdString(path), false));
    ASSERT_TRUE(WaitFinished(seen));
    const auto rows = ReadBack(path);
    ASSERT_EQ(rows.size(), times.size() + 1);
    for (size_t i = 1; i < rows.size(); ++i) {
        // The list rises in time and the file falls: row 1 is times[7], the last autumn event, and
        // row 8 is times[0].
        const int64_t t = times[times.size() - i]; // newest first
        // The expected text is made in the zone the test runs under, so the check is not tied to
        // one TZ value.
        EXPECT_EQ(rows[i][5], QDateTime::fromSecsSinceEpoch(t).toString("yyyy-MM-dd hh:mm:ss").toStdString()) << i;
    }
    // The event page's record of each stored event names the same second and the same local text.
    for (const ACCAlarmInfoStruct& event : backup.Alarms()) {
        AlarmDisplayRecord shown;
        CAlarmSearchObject::ConvertAlarmInfoToDisplay(shown, event);
        EXPECT_EQ(shown.dtTime.toSecsSinceEpoch(), event.tmTime);
        EXPECT_EQ(shown.dtTime.toString("yyyy-MM-dd hh:mm:ss"),
                  QDateTime::fromSecsSinceEpoch(event.tmTime).toString("yyyy-MM-dd hh:mm:ss"))
            << event.tmTime;
    }
}

} // namespace
