#include "Site/Site.h"
#include "Site/SiteEvents.h"

#include "Keel/TestingCore.h"
#include "ScopedUmask.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Each case stands for one start of the host: the site forgets its logs, loads again and
// its devices number their next passages.
class SiteSerialsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toStdString();
        m_file = m_folder + "/" + Site::CSiteEvents::kSerialsFile;
    }
    void TearDown() override { Site::CSite::Instance().Reset(); }

    // A fresh start of the site: on the data folder, or on none when folder is empty.
    static void Start(const std::string& folder)
    {
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(Site::SiteLayout(), folder);
    }
    static std::vector<uint32_t> Generate(const std::string& guid, int count)
    {
        std::vector<uint32_t> serials;
        for (int i = 0; i < count; ++i)
            serials.push_back(Site::CSiteEvents::Instance().Generate(guid, Site::SiteEvent()).serialNo);
        return serials;
    }
    std::string FileText() const
    {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void WriteFile(const std::string& text) const
    {
        std::ofstream out(m_file, std::ios::binary | std::ios::trunc);
        out << text;
    }

    QTemporaryDir m_dir;
    std::string m_folder, m_file;
};

TEST_F(SiteSerialsTest, DevicesGoOnFromTheirLastSerialAfterARestartOnTheSameFolder)
{
    {
        // Even a process that lets everyone read its files keeps the numbers to its owner.
        const DoorwardTest::CScopedUmask umask(0);
        Start(m_folder);
        EXPECT_EQ(Generate("dev-a", 3), (std::vector<uint32_t>{1, 2, 3}));
        EXPECT_EQ(Generate("dev-b", 1), (std::vector<uint32_t>{1}));
    }
    EXPECT_EQ(DoorwardTest::ModeOf(m_file), 0600);
    // While the site runs the file holds the blocks reserved ahead.
    EXPECT_EQ(FileText(), "1000 dev-a\n1000 dev-b\n");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{QString::fromLatin1(Site::CSiteEvents::kEventsFile),
                           QString::fromLatin1(Site::CSiteEvents::kSerialsFile)}))
        << "no temporary file is left";

    // A clean stop writes the exact numbers.
    Start(m_folder);
    EXPECT_EQ(FileText(), "3 dev-a\n1 dev-b\n");
    EXPECT_EQ(Generate("dev-a", 2), (std::vector<uint32_t>{4, 5}));
    EXPECT_EQ(Generate("dev-b", 1), (std::vector<uint32_t>{2}));
    EXPECT_EQ(Generate("dev-new", 1), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 1, 10).size(), 5u) << "the log holds every run's events";

    // A third start continues again: the numbers of the second run were kept too.
    Start(m_folder);
    EXPECT_EQ(Generate("dev-a", 1), (std::vector<uint32_t>{6}));
    EXPECT_EQ(Generate("dev-b", 1), (std::vector<uint32_t>{3}));
    EXPECT_EQ(Generate("dev-new", 1), (std::vector<uint32_t>{2}));
}

// A site loaded with no data folder (the tests' own sites) numbers from 1 after each reset,
// as it always did, and leaves a data folder's numbers alone.
TEST_F(SiteSerialsTest, ASiteWithoutAFolderNumbersFromOneAndTouchesNoFile)
{
    Start(m_folder);
    Generate("dev-a", 4);
    Start(std::string());
    EXPECT_EQ(Generate("dev-a", 2), (std::vector<uint32_t>{1, 2}));
    // Loaded again in the same run, the site keeps numbering on from its log.
    Site::CSite::Instance().Load(Site::SiteLayout());
    EXPECT_EQ(Generate("dev-a", 1), (std::vector<uint32_t>{3}));
    EXPECT_EQ(FileText(), "4 dev-a\n");
}

// A line that cannot be read sends only its own device back to 1; the others go on.
TEST_F(SiteSerialsTest, ADamagedLineRestartsOnlyItsDevice)
{
    WriteFile("7 dev-a\n"
              "x dev-b\n"
              "0 dev-c\n"
              "4294967296 dev-d\n"
              "-3 dev-e\n"
              "9\n"
              " dev-f\n"
              "4294967294 dev-g\n"
              "12 dev with spaces\n");
    Start(m_folder);
    const struct {
        const char* guid;
        uint32_t next;
    } rows[] = {{"dev-a", 8}, {"dev-b", 1}, {"dev-c", 1},           {"dev-d", 1},
                {"dev-e", 1}, {"dev-f", 1}, {"dev-g", 4294967295u}, {"dev with spaces", 13}};
    for (const auto& row : rows)
        EXPECT_EQ(Generate(row.guid, 1), std::vector<uint32_t>{row.next}) << row.guid;
}

// An event costs no write while its device's block lasts; a run killed at any moment (the
// file as it leaves it) is followed by numbers above every one it handed out.
TEST_F(SiteSerialsTest, NumbersAreReservedInBlocksAndAKilledRunsAreNeverHandedOutAgain)
{
    Start(m_folder);
    Generate("dev-a", 1);
    const QString reserved = QString::fromStdString(FileText());
    ASSERT_EQ(reserved, QStringLiteral("1000 dev-a\n"));
    // The temporary file and rename of a write would give the file a new inode.
    struct stat before;
    ASSERT_EQ(::stat(m_file.c_str(), &before), 0);
    EXPECT_EQ(Generate("dev-a", 999).back(), 1000u);
    struct stat within;
    ASSERT_EQ(::stat(m_file.c_str(), &within), 0);
    EXPECT_EQ(before.st_ino, within.st_ino) << "no write inside the block";
    EXPECT_EQ(Generate("dev-a", 1), std::vector<uint32_t>{1001});
    EXPECT_EQ(FileText(), "2000 dev-a\n");
    Generate("dev-a", 9);

    // Killed now: the file stays as the run left it, and no clean stop writes the exact numbers.
    const std::string killed = FileText();
    Start(m_folder);
    WriteFile(killed);
    Site::CSite::Instance().Load(Site::SiteLayout(), m_folder);
    EXPECT_EQ(Generate("dev-a", 1), std::vector<uint32_t>{2001}) << "above every number of the killed run (1010)";
}

// A device's event log survives a restart, as a real device keeps it: a synchronisation after
// the restart still fetches what the last run recorded. A record cut short by a kill ends what
// is read, with a warning naming the file, and the next events follow the whole ones.
TEST_F(SiteSerialsTest, TheEventLogsAreKeptAcrossARestartAndADamagedTailIsCutOff)
{
    Start(m_folder);
    for (const char* card : {"1001", "1002", "1003"}) {
        Site::SiteEvent passage;
        passage.cardNo = card;
        passage.direction = 2;
        passage.picture = "jpeg";
        Site::CSiteEvents::Instance().Generate("dev-a", passage);
    }
    Generate("dev-b", 1);
    Start(m_folder);
    const std::vector<Site::SiteEvent> kept = Site::CSiteEvents::Instance().Logged("dev-a", 1, 100);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[2].serialNo, 3u);
    EXPECT_EQ(kept[2].cardNo, "1003");
    EXPECT_EQ(kept[2].direction, 2);
    EXPECT_EQ(kept[2].picture, "jpeg") << "the capture is kept with the log";
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-b", 1, 100).size(), 1u);

    // Killed while it wrote a record: the file ends in half a record.
    const std::string events = m_folder + "/" + Site::CSiteEvents::kEventsFile;
    {
        std::ofstream out(events, std::ios::binary | std::ios::app);
        out << std::string("\0\0\0\x40half", 8);
    }
    {
        Keel::Testing::LogCapture capture;
        Start(m_folder);
        int warnings = 0;
        for (const auto& entry : capture.Entries())
            warnings += entry.level == Keel::details::LogLevel::Warn && entry.text.find(events) != std::string::npos;
        EXPECT_EQ(warnings, 1);
    }
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 1, 100).size(), 3u);
    EXPECT_EQ(Generate("dev-a", 1), std::vector<uint32_t>{4});
    Start(m_folder);
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 1, 100).size(), 4u)
        << "the new event follows the whole ones";
}

// One damaged record costs that record alone: the ones after it are kept (a synchronisation
// can still fetch them), the warning says what it passed over (the spans, however many records
// each held, and their bytes), and the file is left whole and in order, so the next start reads
// it without a word, finds the kept events' captures and new events follow.
TEST_F(SiteSerialsTest, ADamagedRecordIsPassedOverAndTheRecordsAfterItAreKept)
{
    const std::string events = m_folder + "/" + Site::CSiteEvents::kEventsFile;
    auto warningsNaming = [&](const Keel::Testing::LogCapture& capture, const std::string& text) {
        int n = 0;
        for (const auto& entry : capture.Entries())
            n += entry.level == Keel::details::LogLevel::Warn && entry.text.find(events) != std::string::npos &&
                 entry.text.find(text) != std::string::npos;
        return n;
    };
    // What the warning says: the spans passed over and the records' worth of bytes they held, or
    // the tail cut off.
    struct Says {
        int spans = 1;
        int records = 1;
        bool tail = false;
        std::string Text(int record) const
        {
            if (tail)
                return "a tail of " + std::to_string(record) + " bytes that does not read cut off";
            return std::to_string(spans) + (spans == 1 ? " damaged span" : " damaged spans") + " of " +
                   std::to_string(records * record) + " bytes in all passed over";
        }
    };
    struct Row {
        std::string name;
        std::function<void(QByteArray&, int record)> spoil; // record: the size of one record
        size_t kept;
        Says says;
    };
    std::vector<Row> rows = {
        {"a byte flipped a quarter in",
         [](QByteArray& b, int record) { b[100 * record + record / 2] = char(b[100 * record + record / 2] ^ 0x20); },
         399,
         {}},
        {"two records' checks spoilt",
         [](QByteArray& b, int record) {
             b[11 * record - 1] = char(b[11 * record - 1] ^ 1);
             b[301 * record - 2] = char(b[301 * record - 2] ^ 1);
         },
         398,
         {2, 2}},
        // Two records in a row make one span: its bytes tell how much was passed over, not how
        // many records it held.
        {"two adjacent records' checks spoilt",
         [](QByteArray& b, int record) {
             b[101 * record - 1] = char(b[101 * record - 1] ^ 1);
             b[102 * record - 1] = char(b[102 * record - 1] ^ 1);
         },
         398,
         {1, 2}},
        // A spoilt length cannot tell where the next record starts: the loader finds it as the
        // first offset from which a whole record reads.
        {"a length that runs past the end", [](QByteArray& b, int record) { b[390 * record] = char(0x7f); }, 399, {}},
        // Only where no record reads any more is the rest cut off.
        {"the last record's length runs past the end",
         [](QByteArray& b, int record) { b[399 * record] = char(0x7f); },
         399,
         {0, 0, true}},
    };
    // A bit flipped in each byte of record 100's length, the lowest and the highest bit.
    const char* const lengthBytes[] = {"first", "second", "third", "last"};
    for (int byte = 0; byte < 4; ++byte) {
        for (const int bit : {0x01, 0x80}) {
            rows.push_back({std::string("the length's ") + lengthBytes[byte] + " byte, bit " + std::to_string(bit),
                            [byte, bit](QByteArray& b, int record) {
                                b[100 * record + byte] = char(b[100 * record + byte] ^ bit);
                            },
                            399,
                            {}});
        }
    }
    // Captures of events before, between and after the damaged records, found again by their
    // events at each start.
    const std::set<int> captured = {5, 50, 150, 350};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(QString::fromStdString(events));
        QFile::remove(QString::fromStdString(m_file));
        Start(m_folder);
        for (int i = 0; i < 400; ++i) {
            Site::SiteEvent passage;
            passage.cardNo = std::to_string(10000 + i);
            if (captured.count(i + 1))
                passage.picture = "capture " + std::to_string(i + 1);
            Site::CSiteEvents::Instance().Generate("dev-a", passage);
        }
        Start(std::string()); // the log is let go of
        QFile file(QString::fromStdString(events));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        ASSERT_EQ(bytes.size() % 400, 0) << "records of one size";
        const int record = bytes.size() / 400;
        row.spoil(bytes, record);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        {
            Keel::Testing::LogCapture capture;
            Start(m_folder);
            EXPECT_EQ(warningsNaming(capture, row.says.Text(record)), 1) << row.says.Text(record);
        }
        const std::vector<Site::SiteEvent> kept = Site::CSiteEvents::Instance().Logged("dev-a", 1, 1000);
        EXPECT_EQ(kept.size(), row.kept);
        ASSERT_FALSE(kept.empty());
        EXPECT_EQ(kept.front().cardNo, "10000");
        EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 200, 200).size(), 1u) << "past the damage";
        EXPECT_EQ(Generate("dev-a", 1), std::vector<uint32_t>{401});
        {
            Keel::Testing::LogCapture capture;
            Start(m_folder);
            EXPECT_EQ(warningsNaming(capture, ""), 0) << "the file is whole again";
        }
        const std::vector<Site::SiteEvent> again = Site::CSiteEvents::Instance().Logged("dev-a", 1, 1000);
        EXPECT_EQ(again.size(), row.kept + 1);
        EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 401, 401).size(), 1u);
        // The rewritten log holds its events in serial order, which the captures are found by.
        EXPECT_TRUE(std::is_sorted(again.begin(), again.end(), [](const Site::SiteEvent& a, const Site::SiteEvent& b) {
            return a.serialNo < b.serialNo;
        }));
        for (const Site::SiteEvent& e : again) {
            if (captured.count(static_cast<int>(e.serialNo))) {
                EXPECT_EQ(e.picture, "capture " + std::to_string(e.serialNo)) << e.serialNo;
            }
        }
    }
}

// A device keeps the captures of its newest passages, as a real one keeps them for a while:
// after a restart the newest ones are served again, the older ones are gone from memory and
// from the data folder, and the folder holds no more than the limit.
TEST_F(SiteSerialsTest, TheNewestCapturesOfEachDeviceAreKeptAcrossARestart)
{
    const size_t limit = Site::CSiteEvents::kCaptureLimit;
    const QString captures = QString::fromStdString(m_folder + "/" + Site::CSiteEvents::kCapturesFolder);
    auto picture = [](uint32_t serial) { return "jpeg of " + std::to_string(serial); };
    {
        const DoorwardTest::CScopedUmask umask(0);
        Start(m_folder);
        for (size_t i = 0; i < limit + 3; ++i) {
            Site::SiteEvent passage;
            passage.picture = picture(static_cast<uint32_t>(i + 1));
            Site::CSiteEvents::Instance().Generate("dev-a", passage);
        }
        Generate("dev-a", 1); // no capture
        Site::SiteEvent other;
        other.picture = "other device";
        Site::CSiteEvents::Instance().Generate("{dev/b}", other);
    }
    EXPECT_EQ(DoorwardTest::ModeOf(captures.toStdString()), 0700);
    const QStringList files = QDir(captures).entryList(QDir::Files);
    EXPECT_EQ(static_cast<size_t>(files.size()), limit + 1) << "the limit per device, and the other device's one";
    for (const QString& file : files)
        EXPECT_EQ(DoorwardTest::ModeOf((captures + "/" + file).toStdString()), 0600);
    EXPECT_TRUE(Site::CSiteEvents::Instance().Logged("dev-a", 1, 1).at(0).picture.empty())
        << "past the limit the oldest goes from memory too";

    Start(m_folder);
    const std::vector<Site::SiteEvent> kept = Site::CSiteEvents::Instance().Logged("dev-a", 1, 100000);
    ASSERT_EQ(kept.size(), limit + 4);
    for (const Site::SiteEvent& e : kept) {
        const bool captured = e.serialNo > 3 && e.serialNo <= limit + 3;
        EXPECT_EQ(e.picture, captured ? picture(e.serialNo) : std::string()) << e.serialNo;
    }
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("{dev/b}", 1, 1).at(0).picture, "other device");

    // The next capture lets the oldest kept one go.
    Site::SiteEvent next;
    next.picture = "newest";
    EXPECT_EQ(Site::CSiteEvents::Instance().Generate("dev-a", next).serialNo, limit + 5);
    EXPECT_TRUE(Site::CSiteEvents::Instance().Logged("dev-a", 4, 4).at(0).picture.empty());
    Start(m_folder);
    EXPECT_TRUE(Site::CSiteEvents::Instance().Logged("dev-a", 4, 4).at(0).picture.empty());
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", 5, 5).at(0).picture, picture(5));
    EXPECT_EQ(Site::CSiteEvents::Instance().Logged("dev-a", limit + 5, limit + 5).at(0).picture, "newest");
    EXPECT_EQ(static_cast<size_t>(QDir(captures).entryList(QDir::Files).size()), limit + 1);
}

// The numbers are written whole to a temporary file that is renamed over the old one: when
// that write fails the old file stays as it was, the run goes on numbering, and a later
// successful write keeps every number given.
TEST_F(SiteSerialsTest, AFailedWriteLeavesTheLastWholeFileAndTheRunGoesOn)
{
    Start(m_folder);
    Generate("dev-a", 1000);
    const std::string part = m_file + ".part";
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(part))) << "a folder in the temporary file's place";
    {
        Keel::Testing::LogCapture capture;
        EXPECT_EQ(Generate("dev-a", 2), (std::vector<uint32_t>{1001, 1002}));
        int warnings = 0;
        for (const auto& entry : capture.Entries()) {
            if (entry.level == Keel::details::LogLevel::Warn && entry.text.find(m_file) != std::string::npos)
                ++warnings;
        }
        EXPECT_EQ(warnings, 1) << "one warning naming the file, not one per event";
    }
    EXPECT_EQ(FileText(), "1000 dev-a\n");

    // A restart now goes on from the last number kept: the event log holds the two numbers the
    // failed write could not reserve.
    Start(m_folder);
    EXPECT_EQ(Generate("dev-a", 1), (std::vector<uint32_t>{1003}));
    EXPECT_EQ(FileText(), "1000 dev-a\n");

    // A leftover temporary file of a killed run is overwritten, never read.
    ASSERT_TRUE(QDir().rmdir(QString::fromStdString(part)));
    {
        std::ofstream leftover(part, std::ios::binary);
        leftover << "99999 dev-a\n";
    }
    Start(m_folder);
    EXPECT_EQ(FileText(), "1003 dev-a\n");
    EXPECT_EQ(Generate("dev-a", 1), (std::vector<uint32_t>{1004}));
    EXPECT_EQ(FileText(), "2000 dev-a\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(part)));
}

} // namespace
