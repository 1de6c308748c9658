#include "AccessDBTestSupport.h"

#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelPhotoSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Database/UnitSession.h"

#include "Keel/Encrypt.h"
#include "Keel/TestingCore.h"
#include "Keel/TestingUtil.h"
#include "Rowvault/Testing.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace {

using Doorward::PersonelInfo;
using Doorward::DBSessionUtil::CopyFixedText;
using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
namespace Personel = Doorward::PersonelSession;
namespace Photo = Doorward::PersonelPhotoSession;

PersonelInfo Person(const std::string& id, const std::string& org = "ORG-1", const std::string& name = "Ann")
{
    PersonelInfo info;
    CopyFixedText(info.PersonelID, id);
    CopyFixedText(info.PersonelOrgID, org);
    CopyFixedText(info.PersonelName, name);
    return info;
}

// Every field of a record as one text, so a mismatch shows which field differs.
std::string Dump(const PersonelInfo& p)
{
    std::ostringstream out;
    out << "PersonelIndex=" << p.PersonelIndex << " PersonelID=" << p.PersonelID << " PersonelOrgID=" << p.PersonelOrgID
        << " PersonelName=" << p.PersonelName << " PersonelGender=" << p.PersonelGender
        << " PersonelCode=" << p.PersonelCode << " Credentials=" << p.Credentials
        << " CredentialsNo=" << p.CredentialsNo << " PersonelBirthDate=" << p.PersonelBirthDate
        << " PersonelPhone=" << p.PersonelPhone << " PersonelEmail=" << p.PersonelEmail
        << " PersonelPost=" << p.PersonelPost << " HomeAddress=" << p.HomeAddress << " OriginPlace=" << p.OriginPlace
        << " Nation=" << p.Nation << " Country=" << p.Country << " City=" << p.City << " Education=" << p.Education
        << " RightInDev=" << p.RightInDev << " AuthenticationType=" << p.AuthenticationType
        << " JoinAttendance=" << p.JoinAttendance << " OrgnizationShift=" << p.OrgnizationShift
        << " HiredStartDate=" << p.HiredStartDate << " HiredEndDate=" << p.HiredEndDate
        << " BindDeviceType=" << p.BindDeviceType << " BindDeviceID=" << p.BindDeviceID
        << " DeviceParentID=" << p.DeviceParentID << " RoomNo=" << p.RoomNo << " ORGID=" << p.ORGID;
    return out.str();
}

const PersonelInfo* FindPerson(const std::vector<PersonelInfo>& persons, const std::string& id)
{
    for (const PersonelInfo& p : persons) {
        if (id == p.PersonelID)
            return &p;
    }
    return nullptr;
}

std::vector<std::string> Ids(const std::vector<PersonelInfo>& persons)
{
    std::vector<std::string> ids;
    for (const PersonelInfo& p : persons)
        ids.push_back(p.PersonelID);
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::string Code(const std::string& plain)
{
    std::string coded;
    EXPECT_TRUE(Keel::Encrypt::Base64AndAESEncode(coded, plain));
    return coded;
}

std::string Repeat(const std::string& unit, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += unit;
    return text;
}

class PersonelSessionTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        DoorwardTest::CAccessDBTest::SetUp();
        Keel::Testing::ResetSingleton<Doorward::CFaceDBManager>();
    }
    void TearDown() override
    {
        Keel::Testing::ResetSingleton<Doorward::CFaceDBManager>();
        DoorwardTest::CAccessDBTest::TearDown();
    }

    std::string Stored(const std::string& table, const std::string& column, const std::string& keyColumn,
                       const std::string& key)
    {
        CSQLite3Recordset rs;
        Raw().Query("SELECT " + column + " FROM " + table + " WHERE " + keyColumn + " = ?", {key}, rs);
        return rs.GetString(0);
    }
    std::string StoredPersonel(const std::string& column, const std::string& id)
    {
        return Stored("Personel", column, "PersonelID", id);
    }
};

TEST_F(PersonelSessionTest, EveryFieldRoundTripsWithQuotesAndHostileTexts)
{
    struct Row {
        const char* name;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"apostrophe", "Gate 'A'"},
        {"hostile", "x'); DROP TABLE CardTable; --"},
        {"format characters", "\"%s%d%n\" 100% \\"},
        {"utf-8 and a quote", "\xE5\xBC\xA0\xE4\xB8\x89 O'Neil"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PersonelInfo in = Person("P" + std::to_string(++n), row.text, row.text);
        in.PersonelIndex = 7;
        in.PersonelGender = 2;
        CopyFixedText(in.PersonelCode, row.text);
        in.Credentials = 3;
        CopyFixedText(in.CredentialsNo, row.text);
        CopyFixedText(in.PersonelBirthDate, "1990-02-28");
        CopyFixedText(in.PersonelPhone, row.text);
        CopyFixedText(in.PersonelEmail, row.text);
        CopyFixedText(in.PersonelPost, row.text);
        CopyFixedText(in.HomeAddress, row.text);
        CopyFixedText(in.OriginPlace, row.text);
        CopyFixedText(in.Nation, row.text);
        CopyFixedText(in.Country, row.text);
        CopyFixedText(in.City, row.text);
        in.Education = 4;
        in.RightInDev = 2;
        in.AuthenticationType = 5;
        in.JoinAttendance = true;
        in.OrgnizationShift = true;
        in.HiredStartDate = 1262275200;
        in.HiredEndDate = 4102444800; // after 2038
        in.BindDeviceType = 9;
        CopyFixedText(in.BindDeviceID, row.text);
        CopyFixedText(in.DeviceParentID, row.text);
        CopyFixedText(in.RoomNo, "1'0");
        in.ORGID = 12;
        ASSERT_TRUE(Personel::AddPersonel(in));

        std::vector<PersonelInfo> all;
        ASSERT_TRUE(Personel::QueryAllPersonel(all));
        const PersonelInfo* out = FindPerson(all, in.PersonelID);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Dump(*out), Dump(in));

        // A rewrite of every column round-trips the same way.
        PersonelInfo changed = in;
        CopyFixedText(changed.PersonelName, row.text + "'");
        CopyFixedText(changed.PersonelEmail, "'" + row.text);
        changed.JoinAttendance = false;
        changed.HiredEndDate = 0;
        ASSERT_TRUE(Personel::ModifyPersonel(changed));
        all.clear();
        ASSERT_TRUE(Personel::QueryAllPersonel(all));
        out = FindPerson(all, in.PersonelID);
        ASSERT_NE(out, nullptr);
        EXPECT_EQ(Dump(*out), Dump(changed));
        EXPECT_EQ(StoredPersonel("FaceDBName", in.PersonelID), "");
    }
    EXPECT_EQ(CountRows("sqlite_master", "type = 'table' AND name = 'CardTable'"), 1);
}

TEST_F(PersonelSessionTest, LongStoredIdsAreCutOnACharacterBoundaryAndFreeTextsReadWhole)
{
    const std::string han = "\xE4\xB8\xAD"; // one character, three bytes
    struct Row {
        const char* name;
        const char* column;
        std::string stored;
        bool coded;
        std::function<std::string(const PersonelInfo&)> field;
        std::string expected;
    };
    const std::vector<Row> rows = {
        {"name of 70 characters", "PersonelName", std::string(70, 'n'), false,
         [](const PersonelInfo& p) { return p.PersonelName; }, std::string(70, 'n')},
        {"name of 22 three-byte characters", "PersonelName", Repeat(han, 22), false,
         [](const PersonelInfo& p) { return p.PersonelName; }, Repeat(han, 22)},
        {"address of 43 three-byte characters", "HomeAddress", Repeat(han, 43), false,
         [](const PersonelInfo& p) { return p.HomeAddress; }, Repeat(han, 43)},
        {"phone of 31 kept whole", "PersonelPhone", std::string(31, '1'), true,
         [](const PersonelInfo& p) { return std::string(p.PersonelPhone); }, std::string(31, '1')},
        {"phone of 40 cut", "PersonelPhone", std::string(40, '2'), true,
         [](const PersonelInfo& p) { return std::string(p.PersonelPhone); }, std::string(31, '2')},
        {"e-mail of 130 kept whole", "PersonelEmail", std::string(130, 'f'), true,
         [](const PersonelInfo& p) { return p.PersonelEmail; }, std::string(130, 'f')},
        {"credential number of 40 cut", "CredentialsNo", std::string(40, 'c'), true,
         [](const PersonelInfo& p) { return std::string(p.CredentialsNo); }, std::string(32, 'c')},
        {"room number", "RoomNo", "1234567", false, [](const PersonelInfo& p) { return std::string(p.RoomNo); },
         "12345"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Personel::DeleteAllPersonel());
        ASSERT_TRUE(Personel::AddPersonel(Person("P1")));
        ASSERT_TRUE(Raw().Execute(std::string("UPDATE Personel SET ") + row.column + " = ? WHERE PersonelID = 'P1'",
                                  {row.coded ? Code(row.stored) : row.stored}));
        std::vector<PersonelInfo> all;
        ASSERT_TRUE(Personel::QueryAllPersonel(all));
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(row.field(all[0]), row.expected);
    }
}

TEST_F(PersonelSessionTest, CodedColumnsAreNeverStoredInClear)
{
    PersonelInfo in = Person("P1");
    CopyFixedText(in.CredentialsNo, "ID-4711-0815");
    CopyFixedText(in.PersonelPhone, "+86 138 0000 1111");
    CopyFixedText(in.PersonelEmail, "ann@example.org");
    PersonelInfo changed = in;
    CopyFixedText(changed.CredentialsNo, "ID-9999-0001");
    CopyFixedText(changed.PersonelPhone, "+86 139 2222 3333");
    CopyFixedText(changed.PersonelEmail, "ann.b@example.org");

    struct Row {
        const char* name;
        std::function<bool()> write;
        const PersonelInfo* expected;
    };
    const std::vector<Row> rows = {
        {"added", [&] { return Personel::AddPersonel(in); }, &in},
        {"rewritten", [&] { return Personel::ModifyPersonel(changed); }, &changed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.write());
        const std::vector<std::pair<const char*, std::string>> columns = {
            {"CredentialsNo", row.expected->CredentialsNo},
            {"PersonelPhone", row.expected->PersonelPhone},
            {"PersonelEmail", row.expected->PersonelEmail},
        };
        for (const auto& column : columns) {
            SCOPED_TRACE(column.first);
            const std::string stored = StoredPersonel(column.first, "P1");
            EXPECT_EQ(stored.find(column.second), std::string::npos);
            std::string plain;
            ASSERT_TRUE(Keel::Encrypt::AESBase64Decode(plain, stored));
            EXPECT_EQ(plain, column.second);
        }
    }
}

TEST_F(PersonelSessionTest, RowThatDoesNotDecodeIsLeftOutAndLoggedOnce)
{
    const std::string spoiled = "bm90IGEgY29kZQ=="; // Base64, but of no code of ours
    struct Row {
        const char* column;
    };
    const std::vector<Row> rows = {{"CredentialsNo"}, {"PersonelPhone"}, {"PersonelEmail"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.column);
        ASSERT_TRUE(Personel::DeleteAllPersonel());
        for (const char* id : {"P1", "P2", "P3"})
            ASSERT_TRUE(Personel::AddPersonel(Person(id)));
        ASSERT_TRUE(Raw().Execute(std::string("UPDATE Personel SET ") + row.column + " = ? WHERE PersonelID = 'P2'",
                                  {spoiled}));

        Keel::Testing::LogCapture capture;
        std::vector<PersonelInfo> all;
        ASSERT_TRUE(Personel::QueryAllPersonel(all));
        EXPECT_EQ(Ids(all), (std::vector<std::string>{"P1", "P3"}));
        std::vector<PersonelInfo> ofOrg;
        ASSERT_TRUE(Personel::QueryPersonelByPersonelOrgID(ofOrg, "ORG-1"));
        EXPECT_EQ(Ids(ofOrg), (std::vector<std::string>{"P1", "P3"}));

        int errors = 0;
        for (const Keel::Testing::LogCapture::Entry& entry : capture.Entries()) {
            if (entry.level != Keel::details::LogLevel::Error)
                continue;
            ++errors;
            EXPECT_NE(entry.text.find("Personel"), std::string::npos) << entry.text;
            EXPECT_NE(entry.text.find("P2"), std::string::npos) << entry.text;
            EXPECT_EQ(entry.text.find(spoiled), std::string::npos) << entry.text;
        }
        EXPECT_EQ(errors, 2); // once for each of the two reads
    }
}

TEST_F(PersonelSessionTest, ReadersMatchingNothingSucceedAndAMissingTableFails)
{
    ASSERT_TRUE(Personel::AddPersonel(Person("P1", "ORG-1")));
    struct Row {
        const char* name;
        std::function<bool(std::vector<PersonelInfo>&)> read;
    };
    const std::vector<Row> rows = {
        {"persons of another organisation",
         [](std::vector<PersonelInfo>& v) { return Personel::QueryPersonelByPersonelOrgID(v, "ORG-none"); }},
        {"hostile organisation id",
         [](std::vector<PersonelInfo>& v) { return Personel::QueryPersonelByPersonelOrgID(v, "x' OR '1'='1"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<PersonelInfo> got = {Person("caller's")};
        ASSERT_TRUE(row.read(got));
        EXPECT_EQ(Ids(got), (std::vector<std::string>{"caller's"}));
    }
    EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P-none"), "");

    ASSERT_TRUE(Raw().Execute("DROP TABLE Personel"));
    std::vector<PersonelInfo> got = {Person("caller's")};
    EXPECT_FALSE(Personel::QueryAllPersonel(got));
    EXPECT_FALSE(Personel::QueryPersonelByPersonelOrgID(got, "ORG-1"));
    EXPECT_EQ(Ids(got), (std::vector<std::string>{"caller's"}));
    EXPECT_EQ(Personel::QueryFaceDBNameByPersonelID("P1"), "");
    EXPECT_FALSE(Personel::AddPersonel(Person("P2")));
    EXPECT_FALSE(Personel::ModifyPersonelIndex(3, "P1"));
    EXPECT_FALSE(Personel::DeletePersonelByPersonelID("P1"));
}

TEST_F(PersonelSessionTest, NestedBeginsAreHarmlessAndAFailureKeepsNothing)
{
    // Two families begin and commit in turn: the inner pair neither commits nor ends the batch.
    ASSERT_TRUE(Personel::BeginTransaction());
    ASSERT_TRUE(Doorward::OrgnizationSession::BeginTransaction());
    ASSERT_TRUE(Personel::AddPersonel(Person("P1")));
    ASSERT_TRUE(Doorward::OrgnizationSession::CommitTransaction());
    EXPECT_EQ(CountRows("Personel"), 0) << "committed by the inner commit";
    ASSERT_TRUE(Personel::CommitTransaction());
    EXPECT_EQ(CountRows("Personel"), 1);
    EXPECT_TRUE(Personel::CommitTransaction()) << "a commit with nothing open is harmless";

    RefuseRowsWhere("Personel", "INSERT", "NEW.PersonelID = 'P3'");
    ASSERT_TRUE(Personel::BeginTransaction());
    EXPECT_TRUE(Personel::AddPersonel(Person("P2")));
    EXPECT_FALSE(Personel::AddPersonel(Person("P3")));
    EXPECT_FALSE(Personel::ModifyPersonelIndex(5, "P1")) << "the failed batch takes no further statement";
    EXPECT_FALSE(Personel::CommitTransaction());
    EXPECT_EQ(CountRows("Personel"), 1);
    EXPECT_EQ(StoredPersonel("PersonelIndex", "P1"), "0");
}

TEST_F(PersonelSessionTest, ACodingFailureWritesNothing)
{
    ASSERT_TRUE(Personel::AddPersonel(Person("P1", "ORG-1", "Before")));
    struct Row {
        const char* name;
        std::function<bool()> write;
    };
    const std::vector<Row> rows = {
        {"add", [] { return Personel::AddPersonel(Person("P2", "ORG-1", "After")); }},
        {"rewrite", [] { return Personel::ModifyPersonel(Person("P1", "ORG-1", "After")); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Keel::Testing::FailNextEncode(1);
        EXPECT_FALSE(row.write());
        Keel::Testing::FailNextEncode(0);
        EXPECT_EQ(CountRows("Personel"), 1);
        EXPECT_EQ(StoredPersonel("PersonelName", "P1"), "Before");
    }
}

TEST_F(PersonelSessionTest, ListingAnOrganisationDerivesTheBindDeviceType)
{
    struct Row {
        const char* id;
        const char* bindDeviceId;
        const char* roomNo;
        int storedType;
        int expectedByOrg;
    };
    const std::vector<Row> rows = {
        {"P1", "DEV-1", "101", 7, 1},
        {"P2", "DEV-2", "", 7, 2},
        {"P3", "", "102", 7, 7},
    };
    for (const Row& row : rows) {
        PersonelInfo p = Person(row.id);
        CopyFixedText(p.BindDeviceID, row.bindDeviceId);
        CopyFixedText(p.RoomNo, row.roomNo);
        p.BindDeviceType = row.storedType;
        ASSERT_TRUE(Personel::AddPersonel(p));
    }
    std::vector<PersonelInfo> ofOrg, all;
    ASSERT_TRUE(Personel::QueryPersonelByPersonelOrgID(ofOrg, "ORG-1"));
    ASSERT_TRUE(Personel::QueryAllPersonel(all));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        const PersonelInfo* byOrg = FindPerson(ofOrg, row.id);
        const PersonelInfo* stored = FindPerson(all, row.id);
        ASSERT_NE(byOrg, nullptr);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(byOrg->BindDeviceType, row.expectedByOrg);
        EXPECT_EQ(stored->BindDeviceType, row.storedType) << "the full list keeps the stored value";
    }
}

TEST_F(PersonelSessionTest, NarrowUpdatesAndDeletesTouchOnlyTheirRows)
{
    struct Row {
        const char* name;
        std::function<bool()> change;
        std::vector<std::pair<const char*, std::string>> expectedP1; // column -> stored text
    };
    const std::vector<Row> updates = {
        {"face file name",
         [] { return Personel::ModifyFaceDBName("P1", "FaceTable20240101000000"); },
         {{"FaceDBName", "FaceTable20240101000000"}}},
        {"bound device and parent",
         [] { return Personel::ModifyBindDeviceIDAndDeviceParentID("DEV-'9", "PARENT-8", "P1"); },
         {{"BindDeviceID", "DEV-'9"}, {"DeviceParentID", "PARENT-8"}}},
        {"parent", [] { return Personel::ModifyDeviceParentID("PARENT-7", "P1"); }, {{"DeviceParentID", "PARENT-7"}}},
        {"bind type", [] { return Personel::ModifyBindDeviceType(2, "P1"); }, {{"BindDeviceType", "2"}}},
        {"organisation",
         [] { return Personel::ModifyPersonelOrgIDAndORGID("P1", "ORG-2", 42); },
         {{"PersonelOrgID", "ORG-2"}, {"ORGID", "42"}}},
        {"index", [] { return Personel::ModifyPersonelIndex(17, "P1"); }, {{"PersonelIndex", "17"}}},
        {"a person without a row", [] { return Personel::ModifyPersonelIndex(3, "P-none"); }, {}},
    };
    ASSERT_TRUE(Personel::AddPersonel(Person("P1")));
    ASSERT_TRUE(Personel::AddPersonel(Person("P2")));
    const std::vector<std::string> columns = {"FaceDBName",    "BindDeviceID", "DeviceParentID", "BindDeviceType",
                                              "PersonelOrgID", "ORGID",        "PersonelIndex"};
    std::vector<std::string> p2Before;
    for (const std::string& c : columns)
        p2Before.push_back(StoredPersonel(c, "P2"));
    for (const Row& row : updates) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.change());
        for (const auto& expected : row.expectedP1)
            EXPECT_EQ(StoredPersonel(expected.first, "P1"), expected.second) << expected.first;
        for (size_t i = 0; i < columns.size(); ++i)
            EXPECT_EQ(StoredPersonel(columns[i], "P2"), p2Before[i]) << columns[i];
    }

    struct DeleteRow {
        const char* name;
        std::function<bool()> remove;
        std::vector<std::string> left;
    };
    const std::vector<DeleteRow> deletes = {
        {"one person", [] { return Personel::DeletePersonelByPersonelID("P3"); }, {"P1", "P2", "P4"}},
        {"a person without a row", [] { return Personel::DeletePersonelByPersonelID("P-none"); }, {"P1", "P2", "P4"}},
        {"an organisation", [] { return Personel::DeletePersonelByPersonelOrgID("ORG-1"); }, {"P1", "P4"}},
        {"everybody", [] { return Personel::DeleteAllPersonel(); }, {}},
    };
    ASSERT_TRUE(Personel::AddPersonel(Person("P3")));
    ASSERT_TRUE(Personel::AddPersonel(Person("P4", "ORG-3")));
    for (const DeleteRow& row : deletes) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.remove());
        std::vector<PersonelInfo> all;
        ASSERT_TRUE(Personel::QueryAllPersonel(all));
        EXPECT_EQ(Ids(all), row.left);
    }
}

TEST_F(PersonelSessionTest, SceneReadsOnlyItsExactTextsAndWritesThem)
{
    struct ReadRow {
        std::string stored;
        int scene;
    };
    const std::vector<ReadRow> reads = {
        {"Resident", 1}, {"NonResident", 2}, {"resident", 0}, {"Resident ", 0}, {"", 0},
    };
    for (const ReadRow& row : reads) {
        SCOPED_TRACE(row.stored);
        ASSERT_TRUE(Raw().Execute("UPDATE Unit SET Value = ? WHERE Key = 'Scene'", {row.stored}));
        EXPECT_EQ(Doorward::UnitSession::QueryScene(), row.scene);
    }

    struct WriteRow {
        int scene;
        std::string stored;
    };
    const std::vector<WriteRow> writes = {{1, "Resident"}, {2, "NonResident"}, {3, ""}, {0, ""}};
    for (const WriteRow& row : writes) {
        SCOPED_TRACE(row.scene);
        ASSERT_TRUE(Raw().Execute("UPDATE Unit SET Value = 'before' WHERE Key = 'Scene'"));
        ASSERT_TRUE(Doorward::UnitSession::ModifyScene(row.scene));
        EXPECT_EQ(Stored("Unit", "Value", "Key", "Scene"), row.stored);
    }

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "Scene", SQLITE_IOERR);
    ASSERT_TRUE(Raw().Execute("UPDATE Unit SET Value = 'Resident' WHERE Key = 'Scene'"));
    EXPECT_EQ(Doorward::UnitSession::QueryScene(), 0) << "a failed read";

    ASSERT_TRUE(Raw().Execute("DELETE FROM Unit WHERE Key = 'Scene'"));
    EXPECT_EQ(Doorward::UnitSession::QueryScene(), 0);
    EXPECT_TRUE(Doorward::UnitSession::ModifyScene(1));
    EXPECT_EQ(CountRows("Unit", "Key = 'Scene'"), 0) << "the row is never created";
}

TEST_F(PersonelSessionTest, PhotoIsAddedWhenThePersonHasNoneAndUpdatedAfterwards)
{
    const std::string big = Repeat("it's a \"photo\";\n", 20000); // far beyond any statement buffer
    struct Row {
        const char* name;
        std::string content;
        int rowsAfter;
    };
    const std::vector<Row> rows = {
        {"first photo adds the row", "photo-1", 1},
        {"second photo updates it", big, 1},
        {"hostile content", "x'); DROP TABLE PersonelPhoto; --", 1},
    };
    std::string content = "stale";
    ASSERT_TRUE(Photo::QueryPersonelPhotoByPhotoHolderID(content, "P1"));
    EXPECT_EQ(content, "") << "no row reads as no photo";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(Photo::ModifyPhotoContent(row.content, "P1"));
        EXPECT_EQ(CountRows("PersonelPhoto", "PhotoHolderID = 'P1'"), row.rowsAfter);
        EXPECT_EQ(Stored("PersonelPhoto", "PhotoIndex", "PhotoHolderID", "P1"), "1");
        EXPECT_EQ(Stored("PersonelPhoto", "PhotoType", "PhotoHolderID", "P1"), "1");
        ASSERT_TRUE(Photo::QueryPersonelPhotoByPhotoHolderID(content, "P1"));
        EXPECT_EQ(content, row.content);
    }

    ASSERT_TRUE(Photo::AddPersonelPhoto("added", "P2"));
    EXPECT_EQ(Stored("PersonelPhoto", "PhotoType", "PhotoHolderID", "P2"), "2");
    ASSERT_TRUE(Photo::DeletePersonelPhotoByPhotoHolderID("P2"));
    EXPECT_EQ(CountRows("PersonelPhoto", "PhotoHolderID = 'P2'"), 0);
    EXPECT_EQ(CountRows("PersonelPhoto", "PhotoHolderID = 'P1'"), 1);
}

TEST_F(PersonelSessionTest, FailedPhotoWritesAndReadsAreReported)
{
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "UPDATE PersonelPhoto", SQLITE_IOERR);
    EXPECT_FALSE(Photo::ModifyPhotoContent("photo", "P1"));
    EXPECT_EQ(CountRows("PersonelPhoto"), 0) << "a failed update adds no row";

    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT INTO PersonelPhoto", SQLITE_FULL);
    EXPECT_FALSE(Photo::ModifyPhotoContent("photo", "P1"));
    EXPECT_EQ(CountRows("PersonelPhoto"), 0);

    std::string content = "caller's";
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Query, "PersonelPhoto", SQLITE_IOERR);
    EXPECT_FALSE(Photo::QueryPersonelPhotoByPhotoHolderID(content, "P1"));
    EXPECT_EQ(content, "caller's");
}

} // namespace
