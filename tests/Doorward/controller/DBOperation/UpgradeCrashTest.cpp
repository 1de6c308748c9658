// A start-up killed anywhere on the upgrade road of an older file loses no migration: the next
// clean start finishes them, whatever moment the kill hit.
#include "ChildProcess.h"
#include "ModuleStartSupport.h"

#include "Viewhub/DBSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

namespace {

using DoorwardTest::ChildRun;
using DoorwardTest::CModuleStartTest;
namespace Seed = DoorwardTest::Seed;

const int kPersons = 300;
const int kMembersG1 = 40; // door on dev-1 and the whole of dev-2: two rows per card
const int kMembersG2 = 20; // door on dev-1: one row per card
const int kCardRows = kMembersG1 * 2 + kMembersG2;

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class UpgradeCrashTest : public CModuleStartTest {
protected:
    // Runs the helper process over the data folder; a child that does not end within the
    // watchdog's time is killed and fails the test.
    ChildRun RunChild(long killAfter, const std::string& importFile = std::string())
    {
        std::vector<std::string> args{std::to_string(killAfter), kKey};
        if (!importFile.empty())
            args.insert(args.end(), {"import", importFile});
        return DoorwardTest::RunChild(UPGRADE_CRASH_CHILD, args, Dir() + "child.out");
    }

    // The folder as it was before the first start: the old file and the key file only.
    void PutBackOldFolder(const QByteArray& oldFile)
    {
        for (const std::string& name : DoorwardTest::FilesIn(Dir())) {
            if (name != "doorward.keys")
                QFile::remove(QString::fromStdString(Dir() + name));
        }
        DoorwardTest::WriteFile(Live(), oldFile);
    }

    static long CallsOf(const ChildRun& run)
    {
        long n = 0;
        for (const std::string& line : run.lines)
            std::sscanf(line.c_str(), "calls %ld", &n);
        return n;
    }

    // Files of the data folder and "maintain/" that hold a plain database: an engine file
    // header or a row's text readable without a key. Empty files hold nothing.
    std::vector<std::string> PlainFiles(const char* marker) const
    {
        std::vector<std::string> plain;
        for (const std::string& dir : {Dir(), Dir() + "maintain/"}) {
            for (const std::string& name : DoorwardTest::FilesIn(dir)) {
                const QByteArray bytes = DoorwardTest::Bytes(dir + name);
                if (bytes.startsWith("SQLite format 3") || bytes.contains(marker))
                    plain.push_back(dir + name);
            }
        }
        return plain;
    }

    // Every result the three migrations leave, as one comparable text per check.
    std::vector<std::string> MigrationResults() const
    {
        return {
            "version " + Value("SELECT Value FROM Unit WHERE Key = 'version'"),
            "pending " + Value("SELECT Value FROM Unit WHERE Key = 'PendingMigrations'"),
            "numbered organisations " + Value("SELECT count(DISTINCT ID) FROM Orgnization WHERE ID > 0"),
            "persons with their organisation's number " +
                Value("SELECT count(*) FROM Personel p JOIN Orgnization o ON o.OrgID = p.PersonelOrgID "
                      "WHERE p.ORGID = o.ID AND o.ID > 0"),
            "card state rows " + Value("SELECT count(*) FROM CardStatusTable"),
            "distinct card state rows " +
                Value("SELECT count(*) FROM (SELECT DISTINCT CardGuid, GroupGuid, DeviceGuid FROM CardStatusTable)"),
            "group states " + Value("SELECT group_concat(DownloadStatus) FROM "
                                    "(SELECT DownloadStatus FROM AccessGroup ORDER BY AcessGroupID)"),
        };
    }
};

// Each kill point costs two starts of the module, so the points are dealt out over a few
// shards that ctest runs side by side.
constexpr int kShards = 3;

class UpgradeCrashShardTest : public UpgradeCrashTest, public ::testing::WithParamInterface<int> {
protected:
    bool Mine(int ordinal) const { return ordinal % kShards == GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Shards, UpgradeCrashShardTest, ::testing::Range(0, kShards));

TEST_P(UpgradeCrashShardTest, AStartKilledAnywhereOnTheUpgradeRoadLosesNoMigration)
{
    MakeOldDB("2.6.1.0", [] {
        for (int o = 0; o < 3; ++o)
            Seed::Orgnization("org-" + std::to_string(o), "", "Organisation " + std::to_string(o));
        for (int p = 0; p < kPersons; ++p)
            Seed::Person("p-" + std::to_string(p), "org-" + std::to_string(p % 3));
        Seed::Group("g-1", 2);
        Seed::Group("g-2", 5);
        Seed::Door("g-1", "dev-1", 7);
        Seed::WholeDevice("g-1", "dev-2");
        Seed::Door("g-2", "dev-1", 8);
        for (int m = 0; m < kMembersG1 + kMembersG2; ++m) {
            const std::string person = "p-" + std::to_string(m);
            Seed::Member(m < kMembersG1 ? "g-1" : "g-2", person);
            Seed::Card("c-" + std::to_string(m), person, std::to_string(100000 + m));
        }
    });
    const QByteArray oldFile = DoorwardTest::Bytes(Live());
    ASSERT_FALSE(oldFile.isEmpty());

    // One start that nobody kills: how many calls the road takes, and where the upgraded
    // file replaces the old one (the first open of the live file after the last open of the
    // new file).
    const ChildRun whole = RunChild(0);
    ASSERT_EQ(0, whole.exitCode);
    long calls = 0;
    long lastOpenOfNew = 0;
    std::vector<long> opensOfLive;
    for (const std::string& line : whole.lines) {
        long n = 0;
        char path[4096] = {0};
        if (std::sscanf(line.c_str(), "calls %ld", &n) == 1) {
            calls = n;
        } else if (std::sscanf(line.c_str(), "open %ld %4095s", &n, path) == 2) {
            if (EndsWith(path, "/Doorward.new"))
                lastOpenOfNew = n;
            else if (EndsWith(path, "/Doorward"))
                opensOfLive.push_back(n);
        }
    }
    long firstOpenAfter = 0;
    for (long n : opensOfLive) {
        if (n > lastOpenOfNew) {
            firstOpenAfter = n;
            break;
        }
    }
    ASSERT_GT(calls, 50);
    ASSERT_GT(lastOpenOfNew, 0);
    ASSERT_GT(firstOpenAfter, lastOpenOfNew);
    const std::vector<std::string> expected = MigrationResults();
    const std::string current = Viewhub::DBSchema::kCurrentVersion;
    ASSERT_EQ("version " + current, expected[0]);
    ASSERT_EQ("pending <none>", expected[1]);
    ASSERT_EQ("numbered organisations 3", expected[2]);
    ASSERT_EQ("persons with their organisation's number " + std::to_string(kPersons), expected[3]);
    ASSERT_EQ("card state rows " + std::to_string(kCardRows), expected[4]);
    ASSERT_EQ("distinct card state rows " + std::to_string(kCardRows), expected[5]);

    // Kill points: spread over the whole road, and the calls after the last step on the new
    // file and around the first step on it in place (the migrations' list was lost there).
    std::set<long> points;
    for (int i = 1; i <= 3; ++i)
        points.insert(std::max(1L, calls * i / 4));
    for (long n = lastOpenOfNew; n <= lastOpenOfNew + 3; ++n)
        points.insert(n);
    for (long n = firstOpenAfter - 1; n <= firstOpenAfter + 2 && n < calls; ++n)
        points.insert(n);
    int ordinal = 0;
    for (long point : points) {
        if (!Mine(ordinal++))
            continue;
        SCOPED_TRACE("killed after call " + std::to_string(point) + " of " + std::to_string(calls) +
                     " (the new file is last opened at " + std::to_string(lastOpenOfNew) + ", in place at " +
                     std::to_string(firstOpenAfter) + ")");
        PutBackOldFolder(oldFile);
        const ChildRun killed = RunChild(point);
        ASSERT_TRUE(killed.killed);
        const ChildRun clean = RunChild(0);
        ASSERT_EQ(0, clean.exitCode);
        EXPECT_EQ(expected, MigrationResults());
        EXPECT_EQ("ok", Value("PRAGMA integrity_check"));
    }
}

TEST_P(UpgradeCrashShardTest, AnImportKilledAnywhereLeavesNoPlainDataBehind)
{
    // The file to import lies outside the data folder, plain, as an export of another tool.
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const std::string source = outside.path().toStdString() + "/Doorward";
    DoorwardTest::MakeDB(source, "", "Doorward", Viewhub::DBSchema::kCurrentVersion,
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                         "INSERT INTO Orgnization (OrgID, OrgName) SELECT 'org-' || i, 'Plain organisation ' || i "
                         "FROM n");
    DoorwardTest::MakeDB(Live(), kKey, "Doorward", Viewhub::DBSchema::kCurrentVersion,
                         "INSERT INTO Orgnization (OrgID) VALUES ('live')");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Dir() + "maintain")));

    const ChildRun whole = RunChild(0, source);
    ASSERT_EQ(0, whole.exitCode);
    const long calls = CallsOf(whole);
    ASSERT_GT(calls, 5);
    EXPECT_EQ(std::vector<std::string>{}, PlainFiles("Plain organisation"));
    // Kill points spread over the copy, and every call of its first and last steps.
    std::set<long> points;
    for (long n = 1; n <= 6 && n < calls; ++n)
        points.insert(n);
    for (int i = 1; i < 6; ++i)
        points.insert(calls * i / 6);
    for (long n = std::max(1L, calls - 6); n < calls; ++n)
        points.insert(n);
    int ordinal = 0;
    for (long point : points) {
        if (!Mine(ordinal++))
            continue;
        SCOPED_TRACE("import killed after call " + std::to_string(point) + " of " + std::to_string(calls));
        QDir(QString::fromStdString(Dir() + "maintain")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Dir() + "maintain")));
        const ChildRun killed = RunChild(point, source);
        ASSERT_TRUE(killed.killed);
        EXPECT_EQ(std::vector<std::string>{}, PlainFiles("Plain organisation"));
        const bool waiting = DoorwardTest::Exists(Dir() + "maintain/Doorward");

        // The next start takes a complete copy, or keeps the database in use, and clears the
        // work files.
        const ChildRun clean = RunChild(0);
        ASSERT_EQ(0, clean.exitCode);
        EXPECT_EQ(waiting ? "300" : "0", Value("SELECT count(*) FROM Orgnization WHERE OrgID LIKE 'org-%'"));
        for (const std::string& name : DoorwardTest::FilesIn(Dir() + "maintain/"))
            ADD_FAILURE() << "left in maintain/: " << name;
        if (waiting) {
            // The database in use is back for the next kill point.
            DoorwardTest::WriteFile(Live(), QByteArray());
            QFile::remove(QString::fromStdString(Live()));
            DoorwardTest::MakeDB(Live(), kKey, "Doorward", Viewhub::DBSchema::kCurrentVersion,
                                 "INSERT INTO Orgnization (OrgID) VALUES ('live')");
        }
    }
}

} // namespace
