#include "Site/DeviceStore.h"
#include "Site/Site.h"

#include "Keel/TestingCore.h"
#include "ScopedUmask.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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
    void TearDown() override { Site::CSite::Instance().Reset(); }

    // A fresh start of the site on the data folder.
    void Start() const
    {
        Site::CSite::Instance().Reset();
        Site::CSite::Instance().Load(m_layout, m_folder);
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

// A file of the first layout (without the face blacklist and the renamed nodes) still reads.
TEST_F(DeviceStoreTest, AFileOfTheFirstLayoutStillReads)
{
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
    body.chop(8);  // the two empty lists the first layout did not have
    body[7] = 1;   // its version
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(body + QCryptographicHash::hash(body, QCryptographicHash::Sha256));
    file.close();
    Keel::Testing::LogCapture capture;
    Start();
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cards.count("1001"), 1u);
    EXPECT_EQ(Site::CSite::Instance().ReadAccess("dev-a").cardIssueMode, 0);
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

} // namespace
