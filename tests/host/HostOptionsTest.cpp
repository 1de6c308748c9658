/*
 * Checks the host's command line at two levels. The first tests call ReadOptions and StartWindow
 * inside the test process and compare the error text, the option values and the window start they
 * return. The later ones start the host program through RunHost and judge it by its exit code, its
 * stdout and stderr, and whether a data folder appeared. The exact wording of a refusal is held by
 * the first level, while the program runs look only for its beginning. The process tests get a
 * temporary home from their fixture, so the data path they name lies inside it.
 */
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include "HostOptions.h"
#include "ProcessExit.h"
#include "TempHome.h"

namespace {

// Puts a program name in front, as a process's argument list has it: {"--size", "800"} becomes
// {"doorward-host", "--size", "800"}. RunHost below takes its options without that name.
QStringList Command(const QStringList& options)
{
    return QStringList{QStringLiteral("doorward-host")} + options;
}

// Every value the host cannot follow is refused with a text that names it, before anything
// starts.
TEST(HostOptionsTest, BadAndMissingValuesAreRefusedWithWhatIsWrong)
{
    struct Row {
        const char* name;
        QStringList options;
        // Compared whole, so a change of wording in a message must be made here too. The texts for
        // a missing value and an unknown option are in the wording of Qt's QCommandLineParser,
        // which names the unknown option without its dashes.
        const char* error;
    };
    // The counts -1 and 100001 lie one step outside each end of the accepted range; the largest
    // accepted count, 100000, is read in a later test. In the row "right in words" a sound 3 comes
    // before the bad x, so one good value of a repeated option must not hide a bad one.
    const Row rows[] = {
        {"size without a height", {"--size", "800"}, "bad window size 800 (expected WIDTHxHEIGHT)"},
        {"size of no width", {"--size", "0x600"}, "bad window size 0x600 (expected WIDTHxHEIGHT)"},
        {"size of a negative height", {"--size", "800x-1"}, "bad window size 800x-1 (expected WIDTHxHEIGHT)"},
        {"size of three parts", {"--size", "800x600x2"}, "bad window size 800x600x2 (expected WIDTHxHEIGHT)"},
        {"size in words", {"--size", "wide"}, "bad window size wide (expected WIDTHxHEIGHT)"},
        {"negative event count", {"--generate-events", "-1"}, "bad event count -1 (expected 0 to 100000)"},
        {"event count past the most", {"--generate-events", "100001"}, "bad event count 100001 (expected 0 to 100000)"},
        {"event count in words", {"--generate-events", "ten"}, "bad event count ten (expected 0 to 100000)"},
        {"right in words", {"--refuse-right", "3", "--refuse-right", "x"}, "bad right x (expected a number)"},
        {"size with its value missing", {"--smoke", "--size"}, "Missing value after '--size'."},
        {"module with its value missing", {"--module"}, "Missing value after '--module'."},
        {"unknown option", {"--pages", "Person"}, "Unknown option 'pages'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HostOptions options = ReadOptions(Command(row.options));
        EXPECT_EQ(options.error.toStdString(), row.error);
        // A refusal must not look like a request for help, because the program ends the two with
        // different exit codes.
        EXPECT_FALSE(options.help);
    }
}

// The window starts at 1600 x 1000 where the screen's available geometry holds it; on a
// smaller screen it takes that geometry, maximised, so its frame and title buttons are on the
// screen (its pages scroll); --size still sets it; a platform without a screen takes the size.
TEST(HostOptionsTest, TheWindowStartsAtItsSizeWhereTheScreenHoldsItAndTakesASmallerScreen)
{
    struct Row {
        const char* name;
        QStringList options;
        QRect available;
        QSize size;
        // False unless a row says otherwise, so the rows that keep their asked size leave it out.
        bool maximised = false;
    };
    // An exact fit counts as holding the window: 1600 x 1000 is not maximised, while 1600 x 973 is
    // 27 pixels too low and is taken whole. The screen that starts at x 1600 shows that its width
    // and height decide, not its position. A size given with --size is neither cut nor maximised,
    // even when it is larger than the screen.
    const Row rows[] = {
        {"a 1024 x 768 screen", {}, {0, 0, 1024, 768}, {1024, 768}, true},
        {"a 1024 x 768 screen with a panel", {}, {0, 27, 1024, 741}, {1024, 741}, true},
        {"a 1600 x 1000 screen", {}, {0, 0, 1600, 1000}, {1600, 1000}},
        {"a 1600 x 1000 screen with a panel", {}, {0, 0, 1600, 973}, {1600, 973}, true},
        {"a 1920 x 1080 screen on the right", {}, {1600, 0, 1920, 1080}, {1600, 1000}},
        {"no screen of its own", {}, {}, {1600, 1000}},
        {"--size on a 1600 x 1000 screen", {"--size", "1024x768"}, {0, 0, 1600, 1000}, {1024, 768}},
        {"--size larger than a 1024 x 768 screen", {"--size", "1600x1000"}, {0, 0, 1024, 768}, {1600, 1000}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HostOptions options = ReadOptions(Command(row.options));
        // Ends the whole test at the first refused row, since a window start computed from refused
        // options would tell nothing.
        ASSERT_TRUE(options.error.isEmpty()) << options.error.toStdString();
        // The available geometry is passed in as a plain rectangle, so screens of many sizes are
        // tried without a display; the empty rectangle stands for no screen.
        const WindowStart start = StartWindow(options, row.available);
        EXPECT_EQ(start.size, row.size);
        EXPECT_EQ(start.maximised, row.maximised);
    }
}

TEST(HostOptionsTest, SoundValuesAreReadAndAbsentOnesStayUnset)
{
    const HostOptions none = ReadOptions(Command({}));
    EXPECT_TRUE(none.error.isEmpty()) << none.error.toStdString();
    EXPECT_TRUE(none.ShowsWindow());
    EXPECT_FALSE(none.windowSize);
    // An absent count reads as 0, which is also the lowest count accepted.
    EXPECT_EQ(none.generateEvents, 0);
    // Passes only when each of these is unset; a failure does not say which one was set.
    EXPECT_FALSE(none.module || none.data || none.site || none.importDb || none.screenshot || none.page || none.tab ||
                 none.clientLanguage || none.stationCall || none.dialog || none.textReport);
    EXPECT_TRUE(none.refusedRights.empty());

    const HostOptions given = ReadOptions(Command({"--check",
                                                   "--size",
                                                   "800x600",
                                                   "--generate-events",
                                                   "100000",
                                                   "--refuse-right",
                                                   "3",
                                                   "--refuse-right",
                                                   "12",
                                                   "--page",
                                                   "",
                                                   "--tab",
                                                   "Card",
                                                   "--client-language",
                                                   "2",
                                                   "--data",
                                                   "/tmp/d",
                                                   "--module",
                                                   "/m/libDoorward.so",
                                                   "--site",
                                                   "site.json",
                                                   "--import-db",
                                                   "old.db",
                                                   "--download-all",
                                                   "--no-sync-event",
                                                   "--dialog",
                                                   "a,b",
                                                   "--text-report",
                                                   "t.csv",
                                                   "--screenshot",
                                                   "s.png",
                                                   "--station-call",
                                                   "{G}",
                                                   "--pulse-audio"}));
    ASSERT_TRUE(given.error.isEmpty()) << given.error.toStdString();
    EXPECT_TRUE(given.check);
    EXPECT_FALSE(given.smoke);
    // With --check no window is shown, although a page, a dialog and a screenshot are also asked
    // for.
    EXPECT_FALSE(given.ShowsWindow());
    EXPECT_EQ(given.windowSize, QSize(800, 600));
    EXPECT_EQ(given.generateEvents, 100000);
    // The repeated option adds up in the order given, and the last value does not replace the
    // first.
    EXPECT_EQ(given.refusedRights, (std::vector<int>{3, 12}));
    // A page given empty is asked for (and unknown), not left out.
    ASSERT_TRUE(given.page);
    EXPECT_TRUE(given.page->isEmpty());
    // The fallbacks differ from the expected values, so an unset option fails its comparison
    // instead of an empty optional being read. The empty page above needs its own presence check,
    // because there an empty fallback would equal the expected text.
    EXPECT_EQ(given.tab.value_or(QString()), QStringLiteral("Card"));
    EXPECT_EQ(given.clientLanguage.value_or(-1), 2);
    EXPECT_EQ(given.data.value_or(QString()), QStringLiteral("/tmp/d"));
    EXPECT_EQ(given.module.value_or(QString()), QStringLiteral("/m/libDoorward.so"));
    EXPECT_EQ(given.site.value_or(QString()), QStringLiteral("site.json"));
    EXPECT_EQ(given.importDb.value_or(QString()), QStringLiteral("old.db"));
    EXPECT_TRUE(given.downloadAll);
    EXPECT_TRUE(given.noSyncEvent);
    EXPECT_EQ(given.dialog.value_or(QString()), QStringLiteral("a,b"));
    EXPECT_EQ(given.textReport.value_or(QString()), QStringLiteral("t.csv"));
    EXPECT_EQ(given.screenshot.value_or(QString()), QStringLiteral("s.png"));
    EXPECT_EQ(given.stationCall.value_or(QString()), QStringLiteral("{G}"));
    EXPECT_TRUE(given.pulseAudio);

    // Help is still recognised beside a bad size; the program run below shows which of the two
    // wins.
    const HostOptions help = ReadOptions(Command({"--help", "--size", "bad"}));
    EXPECT_TRUE(help.help);
}

using DoorwardTest::HostRun;

HostRun RunHost(const QStringList& options)
{
    return DoorwardTest::RunHostProgram(options);
}

// The host itself: a refused command line is said on stderr, exits with the usage code and
// starts nothing (not even the data folder); --help shows the options and exits with 0.
class HostCommandLineTest : public DoorwardTest::CTempHomeTest {};

TEST_F(HostCommandLineTest, ARefusedCommandLineSaysWhyAndStartsNothing)
{
    // Only named, never created here, so its existence after a run would mean that the host had
    // begun to start.
    const QString data = m_home.Path() + QStringLiteral("never-made");
    struct Row {
        const char* name;
        QStringList options;
        const char* said;
    };
    // Each row also gives a run mode and a data folder, so the one bad option is what has to stop
    // the host.
    const Row rows[] = {
        {"bad size", {"--smoke", "--data", data, "--size", "800"}, "doorward-host: bad window size 800"},
        {"bad right", {"--check", "--data", data, "--refuse-right", "x"}, "doorward-host: bad right x"},
        {"missing value",
         {"--check", "--data", data, "--generate-events"},
         "doorward-host: Missing value after '--generate-events'."},
        {"unknown option", {"--check", "--data", data, "--chek"}, "doorward-host: Unknown option 'chek'."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const HostRun r = RunHost(row.options);
        // The code tells a bad command line from later failures: the tests in HostTest.cpp expect
        // 2 for a file that is not the module, 3 for a module that did not start and 4 for a
        // refused import.
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(row.said))) << r.err.toStdString();
        // A host that gets past its command line prints this line, as the smoke run in
        // HostTest.cpp expects.
        EXPECT_FALSE(r.out.contains(QStringLiteral("Data folder:"))) << r.out.toStdString();
        // The rows share one path, so a folder made by one row fails the rows after it as well.
        EXPECT_FALSE(QFileInfo::exists(data));
    }
}

TEST_F(HostCommandLineTest, HelpListsTheOptionsAndExitsWithZero)
{
    // The bad size would be refused with code 1 by itself; beside --help it is passed over and the
    // run ends with 0.
    const HostRun r = RunHost({QStringLiteral("--help"), QStringLiteral("--size"), QStringLiteral("bad")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Stand-in host for the Doorward access-control module.")));
    // A sample of the options, each with its value's name as the help prints it; a new option does
    // not have to be added here.
    for (const char* option : {"--module <path>", "--data <dir>", "--text-report <file>", "--refuse-right <n>",
                               "--generate-events <count>", "--station-call <GUID>"})
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(option))) << option << "\n" << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Data folder:")));
}

} // namespace
