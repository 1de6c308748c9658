#include "Schemalift/DBUpdate.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "Schemalift/Testing.h"
#include "Schemalift/VideoIntercomUpdate.h"

#include "Rowvault/SQLite3Conn.h"
#include "Rowvault/Testing.h"

#include "Keel/Encrypt.h"
#include "Keel/Secrets.h"
#include "Keel/Singleton.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

using Rowvault::CSQLite3Conn;
using Rowvault::CSQLite3Recordset;

namespace {

class CSchemaliftTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        Schemalift::Testing::Reset();
        Rowvault::Testing::Reset();
        Rowvault::Testing::SetStaticKey("");
    }
    void TearDown() override
    {
        Schemalift::Testing::Reset();
        Rowvault::Testing::Reset();
    }

    std::string PathOf(const std::string& name) const { return m_home.PathUtf8() + name; }

    static void MakeDb(const std::string& path, const std::vector<std::string>& statements)
    {
        CSQLite3Conn conn;
        conn.Open(path, true, "");
        for (const std::string& sql : statements)
            conn.Execute(sql);
    }

    static std::vector<std::string> Column(const std::string& path, const std::string& sql)
    {
        CSQLite3Conn conn;
        conn.Open(path, true, "");
        CSQLite3Recordset rs;
        conn.Query(sql, rs);
        std::vector<std::string> values;
        for (; !rs.IsEOF(); rs.Next())
            values.push_back(rs.GetString(0));
        return values;
    }

    static std::string Unit(const std::string& name, const std::string& version)
    {
        return "CREATE TABLE Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, Value LONGVARCHAR);"
               "INSERT INTO Unit VALUES('name', '" +
               name +
               "');"
               "INSERT INTO Unit VALUES('version', '" +
               version + "');";
    }
};

Schemalift::CDataEncryptionMgr* Mgr()
{
    return Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance();
}

} // namespace

TEST_F(CSchemaliftTest, MaintainSecretIsTheInstallationSetting)
{
    // Default: the installation's setting, which is empty unless configured.
    EXPECT_EQ(Keel::Secrets::GetMaintainSecret(), Mgr()->GetMaintainDBSecret());
    Schemalift::Testing::SetMaintainDBSecret("maintenance secret");
    EXPECT_EQ("maintenance secret", Mgr()->GetMaintainDBSecret());
    Schemalift::Testing::SetMaintainDBSecret("");
    EXPECT_EQ("", Mgr()->GetMaintainDBSecret());
    Schemalift::Testing::ClearMaintainDBSecret();
    EXPECT_EQ(Keel::Secrets::GetMaintainSecret(), Mgr()->GetMaintainDBSecret());
}

// Texts coded under the layer's default parameters read back under the foundation
// library's own, and the other way round.
TEST_F(CSchemaliftTest, DefaultAESParamsAreTheFoundationDefaults)
{
    const Keel::Encrypt::AESParams params = Mgr()->GetDefaultAESParams();
    EXPECT_FALSE(params.key.empty());
    std::string coded, plain;
    {
        Keel::Encrypt::CAESParamsSetRAII scope(params);
        ASSERT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, "fingerprint template"));
    }
    ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(plain, coded));
    EXPECT_EQ("fingerprint template", plain);
}

TEST_F(CSchemaliftTest, ImportDataCopiesOrRefuses)
{
    struct Row {
        const char* name;
        const char* sourceVersion;
        bool result;
        const char* error;
        std::vector<std::string> rows;
    };
    const Row rows[] = {
        {"older file copied", "2.6.0.2", true, "", {"old row"}},
        {"newer file refused",
         "2.8.0.0",
         false,
         "The version of source DB  is higher than tagert DB.Source DB version: 2.8.0.0, target DB version: 2.7.1.0",
         {"fresh row"}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Schemalift::Testing::Reset();
        const std::string first = PathOf("first" + std::to_string(n)), second = PathOf("second" + std::to_string(n));
        ++n;
        MakeDb(first, {Unit("Doorward", row.sourceVersion), "CREATE TABLE Personel(Name TEXT)",
                       "INSERT INTO Personel VALUES ('old row')"});
        MakeDb(second, {Unit("Doorward", "2.7.1.0"), "CREATE TABLE Personel(Name TEXT)",
                        "INSERT INTO Personel VALUES ('fresh row')"});
        Schemalift::CDBUpdate update;
        EXPECT_EQ(row.result, update.ImportData(first, second));
        EXPECT_EQ(row.error, update.GetLastErrorMsg());
        EXPECT_EQ(row.rows, Column(second, "SELECT Name FROM Personel"));
        EXPECT_EQ((std::vector<std::string>{"2.7.1.0"}),
                  Column(second, "SELECT Value FROM Unit WHERE Key = 'version'"));

        const auto calls = Schemalift::Testing::DBUpdateCalls();
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(first, calls[0].first);
        EXPECT_EQ(second, calls[0].second);
        EXPECT_EQ(row.result, calls[0].result);
        EXPECT_EQ(row.error, calls[0].error);
        EXPECT_FALSE(calls[0].scripted);
    }
}

// Scripted answers come in queue order and touch no file; then the real copy runs again.
TEST_F(CSchemaliftTest, ImportDataScripted)
{
    const std::string missing = PathOf("missing");
    Schemalift::Testing::ScriptDBUpdate(false, "scripted failure");
    Schemalift::Testing::ScriptDBUpdate(true);
    Schemalift::CDBUpdate update;
    EXPECT_FALSE(update.ImportData(missing, missing + "2"));
    EXPECT_EQ("scripted failure", update.GetLastErrorMsg());
    EXPECT_TRUE(update.ImportData(missing, missing + "2"));
    EXPECT_FALSE(update.ImportData(missing, missing + "2")) << "the real copy needs both files";
    EXPECT_NE(0, access(missing.c_str(), F_OK));

    const auto calls = Schemalift::Testing::DBUpdateCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_TRUE(calls[0].scripted);
    EXPECT_FALSE(calls[0].result);
    EXPECT_TRUE(calls[1].scripted);
    EXPECT_TRUE(calls[1].result);
    EXPECT_FALSE(calls[2].scripted);
    EXPECT_FALSE(calls[2].result);
}

// The intercom logs are added to the target's, other tables are left alone, and the word and
// paths received are recorded.
TEST_F(CSchemaliftTest, VideoIntercomMerge)
{
    const std::string source = PathOf("VideoIntercom"), target = PathOf("Doorward");
    MakeDb(source, {Unit("VideoIntercom", "9.0.0.0"), "CREATE TABLE DialLog(Id TEXT PRIMARY KEY, Who TEXT)",
                    "INSERT INTO DialLog VALUES ('d1', 'a')", "INSERT INTO DialLog VALUES ('d2', 'b')",
                    "CREATE TABLE NoticeLog(Id TEXT)", "INSERT INTO NoticeLog VALUES ('n1')",
                    "CREATE TABLE Personel(Name TEXT)", "INSERT INTO Personel VALUES ('not merged')"});
    MakeDb(target, {Unit("Doorward", "2.7.1.0"), "CREATE TABLE DialLog(Id TEXT PRIMARY KEY, Who TEXT)",
                    "INSERT INTO DialLog VALUES ('d0', 'kept')", "INSERT INTO DialLog VALUES ('d1', 'kept too')",
                    "CREATE TABLE NoticeLog(Id TEXT)", "CREATE TABLE UnlockLog(Id TEXT)",
                    "CREATE TABLE Personel(Name TEXT)", "INSERT INTO Personel VALUES ('target person')"});

    Schemalift::CVideoIntercomUpdate update;
    update.SetCommunityTranslation("Community");
    ASSERT_TRUE(update.ImportVideoIntercomDB(source, target));
    EXPECT_EQ((std::vector<std::string>{"d0:kept", "d1:kept too", "d2:b"}),
              Column(target, "SELECT Id || ':' || Who FROM DialLog ORDER BY Id"));
    EXPECT_EQ((std::vector<std::string>{"n1"}), Column(target, "SELECT Id FROM NoticeLog"));
    EXPECT_EQ((std::vector<std::string>{"target person"}), Column(target, "SELECT Name FROM Personel"));
    EXPECT_EQ((std::vector<std::string>{"Doorward"}), Column(target, "SELECT Value FROM Unit WHERE Key = 'name'"));
    EXPECT_EQ(0, access(source.c_str(), F_OK)) << "the caller deletes the source";

    const auto calls = Schemalift::Testing::VideoIntercomCalls();
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ("Community", calls[0].community);
    EXPECT_EQ(source, calls[0].source);
    EXPECT_EQ(target, calls[0].target);
    EXPECT_TRUE(calls[0].result);
    EXPECT_FALSE(calls[0].scripted);
}

// A merge that fails part-way leaves the target as it was, so the next start can try again
// without doubling rows; a scripted answer touches nothing.
TEST_F(CSchemaliftTest, VideoIntercomMergeIsAllOrNothing)
{
    const std::string source = PathOf("VideoIntercom"), target = PathOf("Doorward");
    MakeDb(source, {"CREATE TABLE DialLog(Id TEXT)", "INSERT INTO DialLog VALUES ('d1')",
                    "CREATE TABLE NoticeLog(Id TEXT)", "INSERT INTO NoticeLog VALUES ('n1')"});
    MakeDb(target, {"CREATE TABLE DialLog(Id TEXT)", "CREATE TABLE NoticeLog(Id TEXT)"});

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT INTO \"NoticeLog\"", SQLITE_FULL);
    Schemalift::CVideoIntercomUpdate update;
    update.SetCommunityTranslation("Gemeinschaft");
    EXPECT_FALSE(update.ImportVideoIntercomDB(source, target));
    EXPECT_TRUE(Column(target, "SELECT Id FROM DialLog").empty());
    EXPECT_TRUE(Column(target, "SELECT Id FROM NoticeLog").empty());

    Schemalift::Testing::ScriptVideoIntercomUpdate(false);
    EXPECT_FALSE(update.ImportVideoIntercomDB(source, target));
    EXPECT_TRUE(update.ImportVideoIntercomDB(source, target));
    EXPECT_EQ((std::vector<std::string>{"d1"}), Column(target, "SELECT Id FROM DialLog"));

    const auto calls = Schemalift::Testing::VideoIntercomCalls();
    ASSERT_EQ(3u, calls.size());
    EXPECT_FALSE(calls[0].result);
    EXPECT_FALSE(calls[0].scripted);
    EXPECT_EQ("Gemeinschaft", calls[0].community);
    EXPECT_TRUE(calls[1].scripted);
    EXPECT_FALSE(calls[1].result);
    EXPECT_TRUE(calls[2].result);
}
