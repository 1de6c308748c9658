// A person's side records: fingerprints written as differences against what is stored (read
// first, so nothing is stored twice or left behind), the template text, photo, face and private
// data.
#include "PersonelTestSupport.h"

#include "logical/Personel/FingerData.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Personel/SinceFinger.h"

#include "Keel/Singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace DoorwardTest {
namespace {

using Doorward::CPersonel;
using Doorward::CPersonelManager;
using Doorward::CRefPtr;
using Doorward::FingerData;
using FingerMap = std::map<int, FingerData>;
using PersonelRecorder = CNoticeRecorder<orvane::IPersonelObserver>;

CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

std::string PersonId(size_t row)
{
    return "P-" + std::to_string(row + 1);
}

// Every statement that reached the fingerprint table, in order: "INSERT 3", "UPDATE 1" ...
class CFingerprintTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        ASSERT_TRUE(Raw().Execute("CREATE TABLE FingerLog(holder TEXT, what TEXT)"));
        for (const char* op : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string row = std::string(op) == "DELETE" ? "OLD" : "NEW";
            ASSERT_TRUE(Raw().Execute(std::string("CREATE TRIGGER log_") + op + " AFTER " + op +
                                      " ON Fingerprint BEGIN INSERT INTO FingerLog VALUES(" + row +
                                      ".FingerHolderID, '" + op + " ' || " + row + ".FingerNumber); END"));
        }
    }

    std::vector<std::string> Writes(const std::string& holderId)
    {
        std::vector<std::string> writes;
        Rowvault::CSQLite3Recordset rs;
        EXPECT_TRUE(Raw().Query("SELECT what FROM FingerLog WHERE holder = ? ORDER BY rowid", {holderId}, rs));
        for (; !rs.IsEOF(); rs.Next())
            writes.push_back(rs.GetString(0));
        return writes;
    }

    // Two stored fingers per person, never read by the person.
    void StoreTwoFingers(size_t persons)
    {
        for (size_t i = 0; i < persons; ++i) {
            InsertPersonelRow(PersonId(i), "Ann", std::to_string(i));
            InsertFingerRow(PersonId(i), 1, "AA", 50);
            InsertFingerRow(PersonId(i), 2, "BB", 60);
        }
        LoadStores();
        ASSERT_TRUE(Raw().Execute("DELETE FROM FingerLog"));
    }
};

const FingerMap kStored = {{1, {50, "AA"}}, {2, {60, "BB"}}};

TEST_F(CFingerprintTest, ModifyFingerprintsWritesOnlyTheDifference)
{
    struct Row {
        const char* name;
        FingerMap given;
        std::vector<std::string> writes;
        std::vector<int> kinds;
    };
    const Row rows[] = {
        {"the stored fingers again", kStored, {}, {}},
        {"one quality changed", {{1, {55, "AA"}}, {2, {60, "BB"}}}, {"UPDATE 1"}, {7}},
        {"one content changed", {{1, {50, "AA"}}, {2, {60, "BC"}}}, {"UPDATE 2"}, {7}},
        {"one finger dropped", {{1, {50, "AA"}}}, {"DELETE 2"}, {7}},
        {"one finger added", {{1, {50, "AA"}}, {2, {60, "BB"}}, {3, {70, "CC"}}}, {"INSERT 3"}, {7}},
        {"every finger dropped", {}, {"DELETE 1", "DELETE 2"}, {7}},
        {"drop one, change one, add one",
         {{2, {61, "BB"}}, {4, {80, "DD"}}},
         {"DELETE 1", "UPDATE 2", "INSERT 4"},
         {7}},
    };
    StoreTwoFingers(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(i));
        ASSERT_TRUE(person);
        PersonelRecorder recorder;
        person->RegisterObserver(&recorder);
        EXPECT_TRUE(person->ModifyFingerprints(row.given));
        EXPECT_EQ(row.writes, Writes(PersonId(i)));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        FingerMap held;
        person->GetFingerprints(held);
        EXPECT_EQ(row.given, held);
        EXPECT_EQ(static_cast<int>(row.given.size()), CountRows("Fingerprint", "FingerHolderID = ?", {PersonId(i)}))
            << "one row per finger";
        person->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CFingerprintTest, SetFingerprintReadsTheStoredFingersFirst)
{
    struct Row {
        const char* name;
        int finger;
        FingerData data;
        std::vector<std::string> writes;
        std::vector<int> kinds;
    };
    const Row rows[] = {
        {"replace a stored finger never read", 1, {90, "EE"}, {"UPDATE 1"}, {7}},
        {"the stored finger again", 2, {60, "BB"}, {}, {}},
        {"a new finger", 3, {70, "CC"}, {"INSERT 3"}, {7}},
    };
    StoreTwoFingers(std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(i));
        ASSERT_TRUE(person);
        PersonelRecorder recorder;
        person->RegisterObserver(&recorder);
        EXPECT_TRUE(person->SetFingerprint(row.finger, row.data));
        EXPECT_EQ(row.writes, Writes(PersonId(i)));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        FingerData held;
        person->GetFingerprint(row.finger, held);
        EXPECT_EQ(row.data, held);
        EXPECT_EQ(1, CountRows("Fingerprint", "FingerHolderID = ? AND FingerNumber = ?", {PersonId(i), row.finger}));
        person->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CFingerprintTest, DeleteAllFingerprintsDeletesByHolderEvenWhenNeverRead)
{
    StoreTwoFingers(1);
    InsertPersonelRow("P-NONE", "Bob", "9");
    Persons()->Init();
    struct Row {
        const char* name;
        std::string personelId;
        std::vector<int> kinds;
    };
    const Row rows[] = {
        {"two stored fingers never read", PersonId(0), {7}},
        {"a person without fingers", "P-NONE", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(row.personelId);
        ASSERT_TRUE(person);
        PersonelRecorder recorder;
        person->RegisterObserver(&recorder);
        EXPECT_TRUE(person->DeleteAllFingerprints());
        EXPECT_EQ(0, CountRows("Fingerprint", "FingerHolderID = ?", {row.personelId}));
        EXPECT_EQ(row.kinds, recorder.Kinds());
        EXPECT_EQ(0, person->GetFingerprintCount());
        person->SyncUnregisterObserver(&recorder);
    }
}

TEST_F(CFingerprintTest, FingerTypeFollowsTheTemplateLength)
{
    struct Row {
        const char* name;
        size_t length;
        std::string type;
    };
    const Row rows[] = {
        {"a full 512-byte template", 1024, "1"},
        {"two characters short", 1022, "2"},
        {"two characters long", 1026, "2"},
    };
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        const int finger = static_cast<int>(i) + 1;
        ASSERT_TRUE(person->SetFingerprint(finger, {50, std::string(rows[i].length, 'A')}));
        Rowvault::CSQLite3Recordset rs;
        ASSERT_TRUE(Raw().Query("SELECT FingerType FROM Fingerprint WHERE FingerNumber = ?", {finger}, rs));
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rows[i].type, rs.GetString(0));
    }
}

TEST_F(CFingerprintTest, AFailedWriteLeavesFingersRowsAndObserversAlone)
{
    StoreTwoFingers(1);
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID(PersonId(0));
    ASSERT_TRUE(person);
    PersonelRecorder recorder;
    person->RegisterObserver(&recorder);
    RefuseRowsWhere("Fingerprint", "INSERT", "1");

    // The update of finger 1 runs before the refused insert; both are rolled back.
    EXPECT_FALSE(person->ModifyFingerprints({{1, {99, "AA"}}, {2, {60, "BB"}}, {3, {70, "CC"}}}));
    EXPECT_FALSE(person->SetFingerprint(5, {10, "FF"}));
    FingerMap held;
    person->GetFingerprints(held);
    EXPECT_EQ(kStored, held);
    Rowvault::CSQLite3Recordset rs;
    ASSERT_TRUE(Raw().Query("SELECT FingerQuality FROM Fingerprint WHERE FingerNumber = 1", rs));
    EXPECT_EQ(50, rs.GetInt(0));
    EXPECT_EQ(2, CountRows("Fingerprint"));
    EXPECT_TRUE(recorder.Kinds().empty());
    person->SyncUnregisterObserver(&recorder);
}

TEST_F(CFingerprintTest, TemplateTextBecomesTheReadersBytes)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<unsigned char> head; // the first bytes; every later byte is 0 unless filled says so
        bool filled = false;             // every byte is 0x01
    };
    const Row rows[] = {
        {"an odd trailing character is ignored", "0a5", {10, 0}},
        {"upper-case digits", "FF7e", {255, 126, 0}},
        {"characters that are no digits count as 0", "zz1g", {0, 16, 0}},
        {"a text shorter than two characters", "7", {0}},
        {"text beyond 1024 characters is not used", std::string(2048, '0').replace(0, 1026, 1026, '1'), {}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<unsigned char> buffer(513, 0xCC); // one guard byte past the template
        Doorward::HexStringToBytes(buffer.data(), row.text);
        EXPECT_EQ(0xCC, buffer[512]) << "no byte is written past the template";
        for (size_t i = 0; i < row.head.size(); ++i)
            EXPECT_EQ(row.head[i], buffer[i]) << "byte " << i;
        for (size_t i = row.head.size(); i < 512 && row.text.size() < 1024; ++i)
            ASSERT_EQ(0, buffer[i]) << "byte " << i;
        if (row.text.size() >= 1024) {
            for (size_t i = 0; i < 512; ++i)
                ASSERT_EQ(0x11, buffer[i]) << "byte " << i;
        }
    }
}

TEST_F(CFingerprintTest, DuplicateCheckReadsItsTemplateFromTheHolder)
{
    InsertPersonelRow("P-1", "Ann", "1");
    InsertFingerRow("P-1", 3, "0102", 50);
    LoadStores();
    struct Row {
        const char* name;
        std::string holder;
        int finger;
        bool result;
        unsigned char first;
        unsigned char second;
    };
    const Row rows[] = {
        {"a stored finger", "P-1", 3, true, 1, 2},
        {"an absent finger gives zeros", "P-1", 4, true, 0, 0},
        {"an unknown holder", "P-9", 3, false, 0xCC, 0xCC},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CRefPtr<Doorward::CSinceFinger> finger(new Doorward::CSinceFinger(row.holder, row.finger));
        std::vector<unsigned char> buffer(512, 0xCC);
        EXPECT_EQ(row.result, finger->GetFingerTemplate(buffer.data()));
        EXPECT_EQ(row.first, buffer[0]);
        EXPECT_EQ(row.second, buffer[1]);
    }
}

TEST_F(CFingerprintTest, PhotoFaceAndPrivateDataReportTheirWrites)
{
    InsertPersonelRow("P-1", "Ann", "1");
    LoadStores();
    CRefPtr<CPersonel> person = Persons()->GetPersonelByID("P-1");
    ASSERT_TRUE(person);
    PersonelRecorder recorder;
    person->RegisterObserver(&recorder);

    // A first photo creates the row, a second one replaces it.
    EXPECT_TRUE(person->SetPhoto("photo-1"));
    EXPECT_TRUE(person->SetPhoto("photo-2"));
    EXPECT_EQ("photo-2", person->GetPhoto());
    EXPECT_EQ(1, CountRows("PersonelPhoto"));

    Doorward::FaceTableRecord face;
    face.CollectionMode = 1;
    const unsigned char image[] = {1, 2, 3, 4};
    face.SetFaceImage(image, sizeof(image));
    EXPECT_TRUE(person->SetFaceInfo(face));
    Doorward::FaceTableRecord back;
    EXPECT_TRUE(person->GetFaceInfo(back));
    ASSERT_EQ(4, back.ImageSize);
    EXPECT_EQ(3, back.FaceImage[2]);
    EXPECT_EQ((std::vector<int>{9}), recorder.Kinds());

    const std::map<int, std::string> data = {{1, "one"}, {2, "two"}};
    EXPECT_TRUE(person->SetPrivateData(data));
    std::map<int, std::string> read = {{9, "stale"}};
    person->GetPrivateData(read);
    EXPECT_EQ(data, read);

    // Refused writes report false and keep what was there.
    RefuseRowsWhere("PersonelPrivateData", "INSERT", "1");
    RefuseRowsWhere("PersonelPhoto", "UPDATE", "1");
    RefuseRowsWhere("Personel", "UPDATE", "1");
    recorder.Clear();
    EXPECT_FALSE(person->SetPrivateData({{3, "three"}}));
    person->GetPrivateData(read);
    EXPECT_EQ(data, read) << "the deletes were rolled back";
    EXPECT_FALSE(person->SetPhoto("photo-3"));
    EXPECT_EQ("photo-2", person->GetPhoto());
    EXPECT_FALSE(person->SetFaceInfo(face));
    EXPECT_TRUE(recorder.Kinds().empty());

    EXPECT_TRUE(person->SetPrivateData({})) << "an empty set only deletes, which the table allows";
    person->GetPrivateData(read);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(0, CountRows("PersonelPrivateData"));
    person->SyncUnregisterObserver(&recorder);
}

} // namespace
} // namespace DoorwardTest
