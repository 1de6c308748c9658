#include "Site/DeviceStore.h"
#include "Site/Site.h"

#include "Keel/TestingCore.h"
#include "KilledFolder.h"
#include "ScopedUmask.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <set>
#include <string>

namespace {

// Each case stands for starts of the host on one data folder: the site loads its devices,
// the downloads give them their state, and the next start finds it again, as after a power cut.
class DeviceStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.path().toStdString();
        for (const char* guid : {"dev-a", "dev-b"}) {
            Site::DeviceLayout device;
            device.guid = guid;
            device.name = guid;
            m_layout.devices.push_back(device);
        }
    }
    void TearDown() override
    {
        Site::DeviceStore::Testing::FailWrites(0);
        Site::CSite::Instance().Reset();
    }

    // A fresh start of the site on the data folder, or on another.
    void Start() const { StartOn(m_folder); }
    void StartOn(const std::string& folder) const
    {
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(m_layout, folder);
    }
    // A download document's edit: a card with its finger and face, kept in the device's journal
    // and written whole later.
    static void Take(const std::string& guid, const std::string& cardNo, const std::string& passwd)
    {
        ASSERT_NE(0u, Site::CSite::Instance().EditAccessUnsaved(
                          guid, [&](Site::AccessState& s, const Site::DeviceLayout&, Site::AccessTouch& touch) {
                              s.cards[cardNo] = {"card-" + cardNo, cardNo, {{"cardNo", cardNo}, {"passwd", passwd}}};
                              s.fingers[cardNo][2] = "ridges";
                              s.faces[cardNo].type = 2;
                              s.faces[cardNo].data1 = std::string("\0\xff jpeg", 7);
                              touch.cards.insert(cardNo);
                          }));
    }
    std::string JournalOfA() const
    {
        return Site::DeviceStore::JournalOf(Site::DeviceStore::FileOf(m_folder, "dev-a"));
    }
    // What a download and the door rules leave on a device.
    static void Give(const std::string& guid, const std::string& cardNo)
    {
        ASSERT_TRUE(Site::CSite::Instance().EditAccess(guid, [&](Site::AccessState& s, const Site::DeviceLayout&) {
            Site::CardRecord card;
            card.id = "card-" + cardNo;
            card.cardNo = cardNo;
            card.attributes = {{"cardNo", cardNo}, {"passwd", "1234"}};
            s.cards[cardNo] = card;
            s.fingers[cardNo][2] = "ridges";
            s.faces[cardNo].type = 2;
            s.faces[cardNo].data1 = std::string("\0\xff jpeg", 7);
            s.weekSchedules.push_back({{"planNo", "1"}});
            s.holidayGroups.push_back({{"groupNo", "2"}});
            s.controls[{1, 2}] = 3;
            s.cardIssueMode = 1;
            s.advanced.floorRelays = {{3, "on"}};
            s.advanced.firstCardDoors[1] = {1, 10};
            s.advanced.parameters["door:1"] = {"5", "Front"};
            s.advanced.doorVerify[1].teams.push_back({0, 1, {{7, 2, 1}}});
            s.advanced.cardPasswords.push_back({cardNo, 1, "9999"});
            s.blacklist["p-" + cardNo] = {"9" + cardNo, "Anna", 2, std::string("\xff\xd8 face", 7)};
        }));
    }
    static std::string Summary(const std::string& guid)
    {
        const Site::AccessState s = Site::CSite::Instance().ReadAccess(guid);
        std::string text;
        for (const auto& card : s.cards)
            text += card.first + ":" + card.second.id + ":" + card.second.Get("passwd") + ";";
        for (const auto& finger : s.fingers)
            text += finger.first + "/" + finger.second[2] + ";";
        for (const auto& face : s.faces)
            text += face.first + "/" + std::to_string(face.second.type) + "/" +
                    std::to_string(face.second.data1.size()) + ";";
        text += std::to_string(s.weekSchedules.size()) + std::to_string(s.holidayGroups.size()) + ";";
        for (const auto& control : s.controls)
            text += std::to_string(control.first.first) + "," + std::to_string(control.first.second) + "=" +
                    std::to_string(control.second) + ";";
        text += std::to_string(s.cardIssueMode) + ";";
        for (const auto& relay : s.advanced.floorRelays)
            text += std::to_string(relay.first) + relay.second + ";";
        for (const auto& door : s.advanced.firstCardDoors)
            text += std::to_string(door.first) + ":" + std::to_string(door.second.second) + ";";
        for (const auto& node : s.advanced.parameters)
            text += node.first + "=" + node.second.back() + ";";
        for (const auto& door : s.advanced.doorVerify)
            text += std::to_string(door.second.teams.at(0).roles.at(0).id) + ";";
        for (const auto& password : s.advanced.cardPasswords)
            text += password.password + ";";
        for (const auto& person : s.blacklist)
            text += person.first + "=" + person.second.cardNo + "/" + person.second.name + "/" +
                    std::to_string(person.second.sex) + "/" + std::to_string(person.second.picture.size()) + ";";
        for (const auto& node : s.nodeNames)
            text += node.first + "=" + node.second + ";";
        return text;
    }
    int WarningsNaming(const Keel::Testing::LogCapture& capture, const std::string& path) const
    {
        int n = 0;
        for (const auto& entry : capture.Entries())
            n += entry.level == Keel::details::LogLevel::Warn && entry.text.find(path) != std::string::npos;
        return n;
    }

    QTemporaryDir m_dir;
    std::string m_folder;
    Site::SiteLayout m_layout;
};

TEST_F(DeviceStoreTest, EachDeviceKeepsWhatItWasGivenAcrossARestart)
{
    {
        const DoorwardTest::CScopedUmask umask(0);
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_TRUE(capture.Entries().empty()) << "a fresh folder has no device file to miss";
        Give("dev-a", "1001");
    }
    const std::string given = Summary("dev-a");
    ASSERT_EQ(
        given,
        "1001:card-1001:1234;1001/ridges;1001/2/7;11;1,2=3;1;3on;1:10;door:1=Front;7;9999;p-1001=91001/Anna/2/7;");
    const std::string file = Site::DeviceStore::FileOf(m_folder, "dev-a");
    EXPECT_EQ(DoorwardTest::ModeOf(file), 0600);
    EXPECT_EQ(QDir(m_dir.path()).entryList({QStringLiteral("site-device*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("site-device-dev-a")})
        << "no temporary file is left";

    Start();
    EXPECT_EQ(Summary("dev-a"), given);
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-b").cards.size(), 0u);
    // A change after the restart is kept too.
    ASSERT_TRUE(Site::CSite::Instance().EditAccess(
        "dev-a", [](Site::AccessState& s, const Site::DeviceLayout&) { s.cards.erase("1001"); }));
    Start();
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess("dev-a").cards.empty());
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cardIssueMode, 1);

    // Without a folder the devices keep nothing.
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(m_layout);
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cardIssueMode, -1);
}

// A damaged file (cut short, a byte changed, another format), or a device's file missing from a
// folder that holds the others', starts that device empty with a warning naming the file; the
// other devices keep theirs.
TEST_F(DeviceStoreTest, ADamagedOrMissingDeviceFileStartsThatDeviceEmptyWithAWarningNamingIt)
{
    const std::string fileA = Site::DeviceStore::FileOf(m_folder, "dev-a");
    struct Row {
        const char* name;
        std::function<void(QByteArray&)> spoil;
        const char* says;
    };
    const Row rows[] = {
        {"cut short", [](QByteArray& bytes) { bytes.chop(bytes.size() / 2); }, "is damaged"},
        {"a byte changed", [](QByteArray& bytes) { bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1); },
         "is damaged"},
        // Only the check at the end tells this one: every length and count still reads.
        {"a letter of a kept finger changed",
         [](QByteArray& bytes) {
             const int at = bytes.indexOf("ridges");
             ASSERT_GE(at, 0);
             bytes[at] = 's';
         },
         "is damaged"},
        {"empty", [](QByteArray& bytes) { bytes.clear(); }, "is damaged"},
        {"removed", nullptr, "is missing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        Give("dev-a", "1001");
        Give("dev-b", "2002");
        const std::string keptB = Summary("dev-b");
        QFile file(QString::fromStdString(fileA));
        if (row.spoil) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            QByteArray bytes = file.readAll();
            file.close();
            row.spoil(bytes);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
        } else {
            ASSERT_TRUE(file.remove());
        }
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_EQ(1, WarningsNaming(capture, fileA + " " + row.says));
        EXPECT_TRUE(Site::CSite::Instance().ReadAccess("dev-a").cards.empty());
        EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cardIssueMode, -1);
        EXPECT_EQ(Summary("dev-b"), keptB);
    }
}

// A device never given anything has no file, and no start warns of it; a file written once
// and gone is missed. A folder kept before the list of written files was kept has its files
// noted at its next start.
TEST_F(DeviceStoreTest, OnlyAFileWrittenOnceAndGoneIsMissed)
{
    const std::string fileA = Site::DeviceStore::FileOf(m_folder, "dev-a");
    const std::string fileB = Site::DeviceStore::FileOf(m_folder, "dev-b");
    Start();
    Give("dev-a", "1001");
    {
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_TRUE(capture.Entries().empty()) << "dev-b was never given anything";
    }
    // A device added to the site later has no file to miss either.
    Site::DeviceLayout added;
    added.guid = "dev-new";
    m_layout.devices.push_back(added);
    {
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_TRUE(capture.Entries().empty());
    }
    Give("dev-b", "2002");
    ASSERT_TRUE(QFile::remove(QString::fromStdString(fileB)));
    {
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_EQ(1, WarningsNaming(capture, fileB + " is missing"));
        EXPECT_EQ(0, WarningsNaming(capture, fileA));
        EXPECT_EQ(1u, capture.Entries().size());
    }
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.size(), 1u);

    // A folder kept without the list: the files it holds are noted at the start.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_folder + "/site-state-files")));
    Start();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(fileA)));
    {
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_EQ(1, WarningsNaming(capture, fileA + " is missing"));
    }
}

// Files of the earlier layouts still read: the first (without the face blacklist and the
// renamed nodes) and the second (without the number of the last journal record it holds).
TEST_F(DeviceStoreTest, AFileOfAnEarlierLayoutStillReads)
{
    struct Row {
        const char* name;
        char version;
        int chop; // the bytes at the end the layout did not have
    };
    const Row rows[] = {
        {"the first layout", 1, 8 + 8}, // the two empty lists and the journal's number
        {"the second layout", 2, 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start();
        ASSERT_TRUE(Site::CSite::Instance().EditAccess("dev-a", [](Site::AccessState& s, const Site::DeviceLayout&) {
            s.cards["1001"].cardNo = "1001";
            s.cardIssueMode = 0;
        }));
        const std::string fileA = Site::DeviceStore::FileOf(m_folder, "dev-a");
        QFile file(QString::fromStdString(fileA));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray body = file.readAll();
        file.close();
        body.chop(32); // the check
        body.chop(row.chop);
        body[7] = row.version;
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body + QCryptographicHash::hash(body, QCryptographicHash::Sha256));
        file.close();
        Keel::Testing::LogCapture capture;
        Start();
        EXPECT_TRUE(capture.Entries().empty());
        EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.count("1001"), 1u);
        EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cardIssueMode, 0);
    }
}

// A download document is kept as a record of what it touched alone, appended to the device's
// journal before its reply: the cost of it is the document's, not the device's whole state. A
// start after a kill replays the records after the state file, in order; a record a kill cut
// short at the journal's end is left out with a warning and cut off, and the next records follow
// the whole ones.
TEST_F(DeviceStoreTest, ADocumentIsAJournalRecordOfItsOwnAndAHalfRecordAtTheEndIsLeftOut)
{
    Start();
    // A device that holds many cards already, written whole.
    ASSERT_TRUE(Site::CSite::Instance().EditAccess("dev-a", [](Site::AccessState& s, const Site::DeviceLayout&) {
        for (int n = 0; n < 2000; ++n)
            s.cards[std::to_string(n)] = {"card", std::to_string(n), {{"cardNo", std::to_string(n)}}};
        s.weekSchedules = {{{"planNo", "1"}}};
    }));
    const qint64 stateSize = QFileInfo(QString::fromStdString(Site::DeviceStore::FileOf(m_folder, "dev-a"))).size();
    const QString journal = QString::fromStdString(JournalOfA());
    EXPECT_EQ(QFileInfo(journal).size(), 0) << "the whole write emptied the journal";
    Take("dev-a", "7001", "1");
    const qint64 oneRecord = QFileInfo(journal).size();
    EXPECT_GT(oneRecord, 0);
    EXPECT_LT(oneRecord * 50, stateSize) << "the record holds its document's card alone";
    EXPECT_EQ(DoorwardTest::ModeOf(journal.toStdString()), 0600);
    ASSERT_NE(0u, Site::CSite::Instance().EditAccessUnsaved(
                      "dev-a", [](Site::AccessState& s, const Site::DeviceLayout&, Site::AccessTouch& touch) {
                          s.cards.erase("100");
                          s.fingers.erase("7001");
                          s.weekSchedules = {{{"planNo", "9"}}, {{"planNo", "10"}}};
                          touch.cards = {"100", "7001"};
                          touch.lists = Site::AccessTouch::kWeekSchedules;
                      }));
    QTemporaryDir killed;
    ASSERT_TRUE(killed.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(m_dir.path(), killed.path()));
    // Killed in the middle of a third record's write.
    const QString killedJournal = killed.path() + QStringLiteral("/site-device-dev-a.journal");
    QFile file(killedJournal);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    file.write(whole.left(static_cast<int>(oneRecord / 2)));
    file.close();

    auto check = [](const std::set<std::string>& extra) {
        const Site::AccessState s = Site::CSite::Instance().ReadAccess("dev-a");
        EXPECT_EQ(s.cards.size(), 2000u - 1 + extra.size());
        EXPECT_EQ(s.cards.count("100"), 0u);
        for (const std::string& cardNo : extra) {
            ASSERT_EQ(s.cards.count(cardNo), 1u) << cardNo;
            EXPECT_EQ(s.cards.at(cardNo).Get("passwd"), "1");
            EXPECT_EQ(s.faces.at(cardNo).data1, std::string("\0\xff jpeg", 7));
        }
        EXPECT_EQ(s.fingers.count("7001"), 0u) << "the second record took the finger away";
        ASSERT_EQ(s.weekSchedules.size(), 2u);
        EXPECT_EQ(Site::AttrOf(s.weekSchedules[0], "planNo"), "9");
    };
    {
        Keel::Testing::LogCapture capture;
        StartOn(killed.path().toStdString());
        EXPECT_EQ(1, WarningsNaming(capture, killedJournal.toStdString() + " ends in " + std::to_string(oneRecord / 2) +
                                                 " bytes that do not read"));
        EXPECT_EQ(1u, capture.Entries().size());
    }
    check({"7001"});
    EXPECT_EQ(QFileInfo(killedJournal).size(), whole.size()) << "the half record is cut off";
    // The next document follows the whole records, and a start after a kill reads it too.
    Take("dev-a", "7002", "1");
    QTemporaryDir killedAgain;
    ASSERT_TRUE(killedAgain.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(killed.path(), killedAgain.path()));
    {
        Keel::Testing::LogCapture capture;
        StartOn(killedAgain.path().toStdString());
        EXPECT_TRUE(capture.Entries().empty());
    }
    check({"7001", "7002"});
    // A stop writes the state whole and empties the journal; the next start finds the same.
    Start();
    StartOn(killedAgain.path().toStdString());
    EXPECT_EQ(QFileInfo(killedAgain.path() + QStringLiteral("/site-device-dev-a.journal")).size(), 0);
    check({"7001", "7002"});
}

// A record damaged inside the journal, not only cut short at its end, ends the journal there: the
// records before it are replayed, it and the later ones are left out, with one warning naming the
// first record left out and the bytes from it on. Where that tail cannot be cut off, the records
// before it still stand and the warning says so.
TEST_F(DeviceStoreTest, ADamagedRecordEndsTheJournalAndTheRecordsBeforeItAreKept)
{
    struct Row {
        const char* name;
        // The journal's bytes and where its second and third records start.
        std::function<void(QByteArray&, int second, int third)> spoil;
        bool cutRefused = false;
        const char* says = "; they are left out and cut off;";
    };
    const Row rows[] = {
        // Every length still reads: only the check tells the record from the one written.
        {"a byte of the second record's body",
         [](QByteArray& bytes, int second, int) {
             const int at = bytes.indexOf("two", second);
             ASSERT_GT(at, second);
             bytes[at] = 's';
         }},
        {"a byte of the second record's check",
         [](QByteArray& bytes, int, int third) { bytes[third - 1] = char(bytes[third - 1] ^ 1); }},
        {"the second record cut short, its tail not to be cut off",
         [](QByteArray& bytes, int second, int) { bytes.truncate(second + 10); }, true,
         "; they are left out, and cannot be cut off: No space left on device;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        StartOn(folder.path().toStdString());
        const QString journal = QString::fromStdString(
            Site::DeviceStore::JournalOf(Site::DeviceStore::FileOf(folder.path().toStdString(), "dev-a")));
        Take("dev-a", "1", "one");
        const int second = static_cast<int>(QFileInfo(journal).size());
        Take("dev-a", "2", "two");
        const int third = static_cast<int>(QFileInfo(journal).size());
        Take("dev-a", "3", "three");
        QTemporaryDir killed;
        ASSERT_TRUE(killed.isValid());
        ASSERT_TRUE(DoorwardTest::CopyAsKilled(folder.path(), killed.path()));
        const QString killedJournal = killed.path() + QStringLiteral("/site-device-dev-a.journal");
        QFile file(killedJournal);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        file.close();
        row.spoil(bytes, second, third);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        {
            Keel::Testing::LogCapture capture;
            if (row.cutRefused)
                Site::DeviceStore::Testing::FailWrites(ENOSPC);
            StartOn(killed.path().toStdString());
            Site::DeviceStore::Testing::FailWrites(0);
            EXPECT_EQ(1, WarningsNaming(capture, killedJournal.toStdString() + " ends in " +
                                                     std::to_string(bytes.size() - second) +
                                                     " bytes that do not read, from record 2 on"));
            EXPECT_EQ(1, WarningsNaming(capture, killedJournal.toStdString() + std::string(" ends in")));
            EXPECT_EQ(1, WarningsNaming(capture, row.says));
            EXPECT_EQ(0, WarningsNaming(capture, "forgets"));
        }
        const Site::AccessState s = Site::CSite::Instance().ReadAccess("dev-a");
        EXPECT_EQ(s.cards.size(), 1u);
        EXPECT_EQ(s.cards.count("1"), 1u) << "the record before the damage is kept";
        EXPECT_EQ(QFileInfo(killedJournal).size(), row.cutRefused ? bytes.size() : second);
        Site::CSite::Instance().Reset(); // its stop writes into the folders while they are there
    }
}

// Records appended after a damaged tail that could not be cut off would not replay: the next
// document is written whole instead, which empties the journal, so a kill after it loses nothing.
TEST_F(DeviceStoreTest, ADocumentTakenBehindAnUncutDamagedTailSurvivesAKill)
{
    Start();
    Take("dev-a", "1", "one");
    const int second = static_cast<int>(QFileInfo(QString::fromStdString(JournalOfA())).size());
    Take("dev-a", "2", "two");
    QTemporaryDir killed;
    ASSERT_TRUE(killed.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(QString::fromStdString(m_folder), killed.path()));
    const QString killedJournal = killed.path() + QStringLiteral("/site-device-dev-a.journal");
    ASSERT_TRUE(QFile::resize(killedJournal, second + 10)) << "the second record cut short";
    Site::DeviceStore::Testing::FailWrites(ENOSPC);
    StartOn(killed.path().toStdString());
    Site::DeviceStore::Testing::FailWrites(0);
    ASSERT_EQ(QFileInfo(killedJournal).size(), second + 10) << "the damaged tail is still there";

    Take("dev-a", "3", "three");
    EXPECT_EQ(QFileInfo(killedJournal).size(), 0) << "the document was written whole, the journal emptied";
    QTemporaryDir killedAgain;
    ASSERT_TRUE(killedAgain.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(killed.path(), killedAgain.path()));
    Site::CSite::Instance().Reset(); // its stop writes into the folder while it is there
    StartOn(killedAgain.path().toStdString());
    const Site::AccessState s = Site::CSite::Instance().ReadAccess("dev-a");
    EXPECT_EQ(s.cards.count("1"), 1u);
    EXPECT_EQ(s.cards.count("2"), 0u) << "the damaged record stays left out";
    EXPECT_EQ(s.cards.count("3"), 1u) << "the document taken after the start survived the kill";
    // The journal takes records again, and they replay after a kill.
    Take("dev-a", "4", "four");
    EXPECT_GT(QFileInfo(killedAgain.path() + QStringLiteral("/site-device-dev-a.journal")).size(), 0);
    QTemporaryDir third;
    ASSERT_TRUE(third.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(killedAgain.path(), third.path()));
    Site::CSite::Instance().Reset();
    StartOn(third.path().toStdString());
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.count("4"), 1u);
}

// A kill between the state file written and the journal emptied leaves records the file holds
// already: the next start passes over them, so an older record does not undo a later change.
TEST_F(DeviceStoreTest, AJournalRecordTheStateFileHoldsIsPassedOverAtAStart)
{
    Start();
    Take("dev-a", "1", "old");
    QFile journal(QString::fromStdString(JournalOfA()));
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray record = journal.readAll();
    journal.close();
    ASSERT_FALSE(record.isEmpty());
    // A change written whole: the file holds the record, the journal is emptied.
    ASSERT_TRUE(Site::CSite::Instance().EditAccess("dev-a", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.cards["1"].attributes = {{"passwd", "new"}};
    }));
    EXPECT_EQ(journal.size(), 0);
    // Killed before the journal was emptied.
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly | QIODevice::Truncate));
    journal.write(record);
    journal.close();
    Start();
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.at("1").Get("passwd"), "new");
    // The records go on numbered after it, and are replayed.
    Take("dev-a", "2", "two");
    QTemporaryDir killed;
    ASSERT_TRUE(killed.isValid());
    ASSERT_TRUE(DoorwardTest::CopyAsKilled(m_dir.path(), killed.path()));
    StartOn(killed.path().toStdString());
    const Site::AccessState s = Site::CSite::Instance().ReadAccess("dev-a");
    EXPECT_EQ(s.cards.at("1").Get("passwd"), "new");
    EXPECT_EQ(s.cards.at("2").Get("passwd"), "two");
    Site::CSite::Instance().Reset(); // its stop writes into the folder while it is there
}

// A door or card reader renamed at the host keeps its name across a restart, and the host hears
// of the rename.
TEST_F(DeviceStoreTest, RenamedDoorsAndReadersKeepTheirNamesAcrossARestart)
{
    Site::AddDoors(m_layout.devices[0], 2);
    Start();
    std::vector<std::pair<int, std::string>> heard;
    const int observer = Site::CSite::Instance().AddChangeObserver(
        [&](int kind, const std::string& guid) { heard.emplace_back(kind, guid); });
    const Site::DeviceLayout before = Site::CSite::Instance().Devices().at(0);
    EXPECT_TRUE(Site::CSite::Instance().RenameNode(before.doors.at(0).guid, "Front Door"));
    EXPECT_TRUE(Site::CSite::Instance().RenameNode(before.readers.at(3).guid, "Yard Exit"));
    EXPECT_FALSE(Site::CSite::Instance().RenameNode("no-such-node", "X"));
    Site::CSite::Instance().RemoveChangeObserver(observer);
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{4, "dev-a"}, {4, "dev-a"}}));
    Start();
    const Site::DeviceLayout after = Site::CSite::Instance().Devices().at(0);
    EXPECT_EQ(after.doors.at(0).name, "Front Door");
    EXPECT_EQ(after.doors.at(1).name, before.doors.at(1).name);
    EXPECT_EQ(after.readers.at(3).name, "Yard Exit");
    EXPECT_EQ(after.readers.at(0).name, before.readers.at(0).name);
}

// On a disk that takes no more writes a document the device cannot keep is not taken: the edit
// gives 0 (its reply says failed) and the device holds what it had; so is a change written whole
// (a door rule, a rename), which gives false. A state whose write failed stays unsaved, so the
// next stop writes it, and the journal is emptied once the state file holds its records; nothing
// the device refused is written then.
TEST_F(DeviceStoreTest, OnAFullDiskADocumentIsNotTakenAndAFailedWriteIsTriedAgainAtTheStop)
{
    Site::AddDoors(m_layout.devices[0], 1);
    Start();
    Take("dev-a", "1", "one");
    Site::DeviceStore::Testing::FailWrites(ENOSPC);
    {
        Keel::Testing::LogCapture capture;
        EXPECT_EQ(0u, Site::CSite::Instance().EditAccessUnsaved(
                          "dev-a", [](Site::AccessState& s, const Site::DeviceLayout&, Site::AccessTouch& touch) {
                              s.cards.erase("1");
                              s.cards["2"].cardNo = "2";
                              touch.cards = {"1", "2"};
                          }));
        EXPECT_EQ(1, WarningsNaming(capture, "kept nothing of the document and answers it as failed"));
    }
    const Site::AccessState held = Site::CSite::Instance().ReadAccess("dev-a");
    EXPECT_EQ(held.cards.size(), 1u);
    EXPECT_EQ(held.cards.count("1"), 1u) << "the device holds what it kept before the document";
    // The quiet spell's write fails too, and so does a door rule's and a rename's.
    Site::CSite::Instance().SaveAccess("dev-a");
    const std::string heldB = Summary("dev-b");
    EXPECT_FALSE(Site::CSite::Instance().EditAccess("dev-b", [](Site::AccessState& s, const Site::DeviceLayout&) {
        s.cards["2002"].cardNo = "2002";
        s.cardIssueMode = 1;
    }));
    EXPECT_EQ(Summary("dev-b"), heldB) << "the device holds what it had";
    const std::string door = m_layout.devices[0].doors.at(0).guid;
    EXPECT_FALSE(Site::CSite::Instance().RenameNode(door, "Front Door"));
    EXPECT_EQ(Site::CSite::Instance().Devices().at(0).doors.at(0).name, "Door 1");
    Site::DeviceStore::Testing::FailWrites(0);
    Start();
    EXPECT_EQ(QFileInfo(QString::fromStdString(JournalOfA())).size(), 0) << "the stop wrote dev-a's state whole";
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.count("1"), 1u);
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.count("2"), 0u);
    EXPECT_EQ(Summary("dev-b"), heldB) << "the stop wrote nothing of the door rule the device refused";
    EXPECT_EQ(Site::CSite::Instance().Devices().at(0).doors.at(0).name, "Door 1");
    // Once the disk takes writes, the same change is kept.
    EXPECT_TRUE(Site::CSite::Instance().RenameNode(door, "Front Door"));
    Start();
    EXPECT_EQ(Site::CSite::Instance().Devices().at(0).doors.at(0).name, "Front Door");
}

} // namespace
