#include "PersonelTestSupport.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "controller/Personel/ErrInfoController.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/CustomConfigMgr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

CPersonelManager* Personels()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

std::string ReadBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// A person row of 38 cells in the file's own form.
std::string Row(const std::string& code, const std::string& org, const std::string& name,
                const std::string& cards = std::string(), const std::string& credentialsNo = std::string(),
                const std::string& phone = std::string())
{
    std::vector<std::string> cells(38);
    cells[0] = code;
    cells[1] = org;
    cells[2] = name;
    cells[3] = "1";
    cells[4] = "1";
    cells[5] = credentialsNo;
    cells[6] = "1990/05/01";
    cells[7] = phone;
    cells[17] = cards;
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i)
        line += (i ? "," : "") + cells[i];
    return line + "\r\n";
}

class PersonelFileTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        LoadStores();
        Orgs()->Init();
        m_root = Orgs()->AddOrgnization("Root", "", "", 1, true);
        ASSERT_TRUE(m_root);
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    QString Folder() const { return m_dir.path() + QLatin1Char('/'); }

    // The template followed by the given person rows.
    QString ImportFile(const std::vector<std::string>& rows)
    {
        const QString path = Path("import.csv");
        CBackupStaffInfoObject object;
        EXPECT_TRUE(object.WriteTemplate(path));
        std::string bytes = ReadBytes(path);
        for (const std::string& r : rows)
            bytes += r;
        WriteBytes(path, bytes);
        return path;
    }

    // Parses and saves; the number of person rows read.
    int Import(const QString& path, int* saved = nullptr)
    {
        CBackupStaffInfoObject object;
        StaffRows rows;
        const int total = object.ParseImportFile(rows, path, &m_errors);
        int count = 0;
        Personels()->BatchOperate(true);
        CBackupStaffInfoObject::SaveImportedPersonels(rows, count, &m_errors);
        m_bBatchStored = Personels()->BatchOperate(false);
        if (saved)
            *saved = count;
        return total;
    }

    // Runs a whole export of every field into the folder; true when it completed.
    bool Export(const QString& folder)
    {
        CBackupStaffInfoObject object;
        std::vector<int> fields;
        for (int f = 0; f < CBackupStaffInfoObject::kFieldCount; ++f)
            fields.push_back(f);
        object.SetExportFields(fields);
        bool finished = false, completed = false;
        QObject::connect(&object, &CBackupStaffInfoObject::SignalBacupFinished, [&](bool ok) {
            finished = true;
            completed = ok;
        });
        if (!object.StartExport(folder))
            return false;
        QCoreApplication::sendPostedEvents(&object);
        return finished && completed;
    }

    CRefPtr<CPersonel> AddPersonel(const std::string& name, const std::string& code,
                                   const CRefPtr<COrgnization>& org)
    {
        PersonelInfo info = DoorwardTest::MakePersonelInfo(name, code, org->GetOrgID());
        OrgnizationInfo o;
        org->GetOrgnizationInfo(o);
        info.ORGID = o.ID;
        CRefPtr<CPersonel> p = Personels()->AddPersonel(info);
        EXPECT_TRUE(p);
        if (p)
            org->AddPersonelID(p->GetPersonelID());
        return p;
    }

    CRefPtr<CCard> AddCard(const CRefPtr<CPersonel>& p, const std::string& no)
    {
        CardInfo card = DoorwardTest::MakeCardInfo(p->GetPersonelID(), no);
        DBSessionUtil::CopyFixedText(card.CardID, "card-" + no);
        int32_t result = 0;
        CRefPtr<CCard> c = Cards()->AddCard(card, result);
        EXPECT_TRUE(c) << no;
        if (c)
            p->AddCard(c->GetCardID());
        return c;
    }

    // Deletes every person and card, as an operator emptying the module before a re-import.
    void DeleteEveryone()
    {
        std::vector<CRefPtr<CPersonel>> all;
        Personels()->GetAllPersonels(all);
        for (const CRefPtr<CPersonel>& p : all) {
            Cards()->DeleteCardsByHolderID(p->GetPersonelID());
            p->DeleteAllFingerprints();
            ASSERT_TRUE(Personels()->DeletePersonel(p->GetPersonelID()));
        }
        ASSERT_EQ(0, Personels()->GetPersonelCount());
    }

    QTemporaryDir m_dir;
    CErrInfoController m_errors;
    CRefPtr<COrgnization> m_root;
    bool m_bBatchStored = false;
};

TEST(OrgPathSplit, TrailingAndLeadingSlashesAndEmptyParts)
{
    struct Case {
        const char* path;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{"A/B/C/", {"A", "B", "C"}}, Case{"/A/B/C", {"A", "B", "C"}}, Case{"A//B", {"A", "B"}},
                          Case{"", {}}, Case{"/", {}}, Case{"Root", {"Root"}}}) {
        std::vector<std::string> names;
        CBackupStaffInfoObject::SplitOrgPath(c.path, names);
        EXPECT_EQ(c.names, names) << c.path;
    }
}

TEST_F(PersonelFileTest, TemplateIsTheRulesAndHeadersOfTheGoldenFile)
{
    const QString path = Path("template.csv");
    ASSERT_TRUE(CBackupStaffInfoObject().WriteTemplate(path));
    const std::string golden = ReadBytes(QString::fromLatin1(DOORWARD_TEST_DATA_DIR "/personel/template.csv"));
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, ReadBytes(path));
}

TEST_F(PersonelFileTest, ExportThenImportGivesBackPersonsCardsAndFingerprints)
{
    const CRefPtr<COrgnization> sales = Orgs()->AddOrgnization("Sales", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(sales);
    struct Case {
        std::string name, code, credentials, phone, post;
    };
    // A comma, an apostrophe, a formula start, text outside ASCII and 32 three-byte
    // characters, whose 96 bytes are cut to 64 on a character boundary.
    std::string longName;
    for (int i = 0; i < 32; ++i)
        longName += "\xe5\x90\x8d";
    const std::vector<Case> cases = {
        {"Smith, John", "1", "AB-12", "0123456789", "=SUM(A1)"},
        {"O'Brien", "2", "", "", "+1 engineer"},
        {"=1+2", "3", "X1", "", "@home"},
        {"Zoë Ünal", "4", "", "007", "chef, de cuisine"},
        {longName, "5", "", "", ""},
    };
    std::map<std::string, std::string> cardOf;
    for (const Case& c : cases) {
        CRefPtr<CPersonel> p = AddPersonel(c.name, c.code, c.code == "1" ? sales : m_root);
        ASSERT_TRUE(p);
        PersonelInfo info;
        p->GetPersonelInfo(info);
        DBSessionUtil::CopyFixedText(info.CredentialsNo, c.credentials);
        DBSessionUtil::CopyFixedText(info.PersonelPhone, c.phone);
        DBSessionUtil::CopyFixedText(info.PersonelPost, c.post);
        info.PersonelGender = 2;
        p->ModifyPersonel(info);
        AddCard(p, "90" + c.code);
        AddCard(p, "91" + c.code);
        std::map<int, FingerData> fingers;
        fingers[0] = FingerData{100, "template-left-" + c.code};
        fingers[9] = FingerData{100, "template-right-" + c.code};
        ASSERT_TRUE(p->ModifyFingerprints(fingers));
        ASSERT_TRUE(Cards()->GetCardByCardNo("91" + c.code)->SetFingers(1 | (1 << 9)));
    }
    ASSERT_TRUE(Export(Folder()));
    const QString file = CBackupStaffInfoObject::ExportFilePath(Folder());
    const std::string bytes = ReadBytes(file);
    EXPECT_NE(std::string::npos, bytes.find("\"Smith, John\"")) << "a comma is quoted, not a new cell";
    EXPECT_NE(std::string::npos, bytes.find(",'=1+2,")) << "a formula start carries the text mark";
    EXPECT_NE(std::string::npos, bytes.find(",'0123456789,")) << "phones keep one leading apostrophe";

    DeleteEveryone();
    int saved = 0;
    EXPECT_EQ(5, Import(file, &saved));
    EXPECT_EQ(5, saved);
    EXPECT_TRUE(m_errors.IsEmpty()) << m_errors.GetErrors().join(QLatin1Char('\n')).toStdString();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByCode(c.code);
        ASSERT_TRUE(p);
        PersonelInfo info;
        p->GetPersonelInfo(info);
        const std::string expectedName = c.name.size() > 64 ? c.name.substr(0, 63) : c.name;
        EXPECT_EQ(expectedName, FixedText(info.PersonelName));
        EXPECT_EQ(c.credentials, FixedText(info.CredentialsNo));
        EXPECT_EQ(c.phone, FixedText(info.PersonelPhone));
        EXPECT_EQ(c.post, FixedText(info.PersonelPost));
        EXPECT_EQ(2, info.PersonelGender);
        EXPECT_EQ(c.code == "1" ? sales->GetOrgID() : m_root->GetOrgID(), p->GetPersonelOrgID());
        std::vector<std::string> nos;
        p->GetCardNos(nos);
        EXPECT_EQ((std::vector<std::string>{"90" + c.code, "91" + c.code}), nos);
        std::map<int, FingerData> fingers;
        p->GetFingerprints(fingers);
        ASSERT_EQ(2u, fingers.size());
        EXPECT_EQ("template-left-" + c.code, fingers[0].FingerContent);
        EXPECT_EQ("template-right-" + c.code, fingers[9].FingerContent);
        EXPECT_EQ(1 | (1 << 9), Cards()->GetCardByCardNo("91" + c.code)->GetFingers());
        EXPECT_EQ(0, Cards()->GetCardByCardNo("90" + c.code)->GetFingers());
    }
    // 32 three-byte characters do not fit 64 bytes: 21 whole characters stay.
    EXPECT_EQ(63u, FixedText([&] {
                  PersonelInfo i;
                  Personels()->GetPersonelByCode("5")->GetPersonelInfo(i);
                  return i;
              }().PersonelName).size());
}

TEST_F(PersonelFileTest, BadRowsAreReportedByLineAndTheRestIsImported)
{
    struct Case {
        const char* what;
        std::string row;
        QString message; // empty: the row is taken without a message
    };
    const std::vector<Case> cases = {
        {"good", Row("10", "Root", "Ann", "5001"), ""},
        {"no number", Row("", "Root", "Bob"), "Line 13:Person ID cannot be empty!"},
        {"bad name", Row("11", "Root", "A/B"), "Line 14:Illegal staff name.Input cannot contain any of the following characters: / \\ : * ? \" < > |"},
        {"bad phone", Row("12", "Root", "Cid", "", "", "12ab"), "Line 15:Illegal phone No.."},
        {"bad card", Row("13", "Root", "Dan", "12-34"), "Line 16:Illegal card No.."},
        {"same name in the file", Row("14", "Root", "Ann"), "Line 17:The name is exist."},
        {"same credentials in the file", Row("15", "Root", "Eve", "", "ID1"), ""},
        {"again", Row("16", "Root", "Fay", "", "ID1"), "Line 19:The same credentials no.,can not be duplicated."},
        {"card held", Row("17", "Root", "Gus", "5001"), "Line 20:Card no.(5001) has existed."},
    };
    std::vector<std::string> rows;
    for (const Case& c : cases)
        rows.push_back(c.row);
    rows.push_back("too,few,cells\r\n");
    int saved = 0;
    EXPECT_EQ(static_cast<int>(cases.size()), Import(ImportFile(rows), &saved));
    QStringList expected;
    for (const Case& c : cases) {
        if (!c.message.isEmpty())
            expected.append(c.message);
    }
    EXPECT_EQ(expected, m_errors.GetErrors());
    for (const char* code : {"10", "12", "15", "17"})
        EXPECT_TRUE(Personels()->GetPersonelByCode(code)) << code;
    for (const char* code : {"11", "13", "14", "16"})
        EXPECT_FALSE(Personels()->GetPersonelByCode(code)) << code;
    EXPECT_EQ(4, saved);
    EXPECT_TRUE(Personels()->GetPersonelByCode("10")->GetCardCount() == 1);
    EXPECT_EQ(0, Personels()->GetPersonelByCode("17")->GetCardCount());
}

TEST_F(PersonelFileTest, PathsPreferTheNamesakeUnderTheOrganisationReachedSoFar)
{
    const CRefPtr<COrgnization> x = Orgs()->AddOrgnization("X", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> y = Orgs()->AddOrgnization("Y", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> bUnderY = Orgs()->AddOrgnization("B", y->GetOrgID(), "", 3, true);
    const CRefPtr<COrgnization> bUnderX = Orgs()->AddOrgnization("B", x->GetOrgID(), "", 3, true);
    const CRefPtr<COrgnization> lone = Orgs()->AddOrgnization("Lone", y->GetOrgID(), "", 3, true);
    ASSERT_TRUE(bUnderX && bUnderY && lone);
    EXPECT_EQ(3, Import(ImportFile({Row("1", "Root/X/B", "P1"), Row("2", "X/Lone", "P2"), Row("3", "New/Sub/", "P3")})));
    EXPECT_TRUE(m_errors.IsEmpty()) << m_errors.GetErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bUnderX->GetOrgID(), Personels()->GetPersonelByCode("1")->GetPersonelOrgID());
    EXPECT_EQ(lone->GetOrgID(), Personels()->GetPersonelByCode("2")->GetPersonelOrgID())
        << "a single namesake elsewhere serves";
    const CRefPtr<COrgnization> created = Orgs()->FindOrgnizationByNameAndParent(
        Orgs()->FindOrgnizationByNameAndParent(m_root->GetOrgID(), "New")->GetOrgID(), "Sub");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetOrgID(), Personels()->GetPersonelByCode("3")->GetPersonelOrgID());
    EXPECT_EQ(3, created->GetOrgLevel());
}

TEST_F(PersonelFileTest, APersonWithFiveCardsKeepsThemAndLaterRowsAreStillSaved)
{
    const CRefPtr<CPersonel> full = AddPersonel("Full", "1", m_root);
    for (int i = 0; i < 5; ++i)
        AddCard(full, "70" + std::to_string(i));
    int saved = 0;
    EXPECT_EQ(2, Import(ImportFile({Row("1", "Root", "Full", "7999"), Row("2", "Root", "Next", "8000")}), &saved));
    EXPECT_EQ(QStringList{QStringLiteral("Line 12:No more card can be added for Full.")}, m_errors.GetErrors());
    EXPECT_EQ(2, saved);
    EXPECT_EQ(5, full->GetCardCount());
    EXPECT_FALSE(Cards()->GetCardByCardNo("7999"));
    ASSERT_TRUE(Personels()->GetPersonelByCode("2"));
    EXPECT_EQ(1, Personels()->GetPersonelByCode("2")->GetCardCount());
}

TEST_F(PersonelFileTest, ARowThatCannotBeStoredIsReportedAndTheBatchLeavesNothingHalfDone)
{
    RefuseRowsWhere("Personel", "INSERT", "NEW.PersonelCode = '2'");
    EXPECT_EQ(3, Import(ImportFile({Row("1", "Root", "A"), Row("2", "Root", "B"), Row("3", "Root", "C")})));
    ASSERT_FALSE(m_errors.IsEmpty());
    EXPECT_EQ(QStringLiteral("Line 13:Add personel failed."), m_errors.GetErrors().front());
    // The refused row fails the batch: the stores read the table again, and memory, the
    // table and a reload agree that nothing of it stayed.
    EXPECT_FALSE(m_bBatchStored);
    EXPECT_EQ(0, CountRows("Personel"));
    EXPECT_EQ(0, Personels()->GetPersonelCount());
    Personels()->UnInit();
    Personels()->Init();
    EXPECT_EQ(0, Personels()->GetPersonelCount());
}

TEST_F(PersonelFileTest, AFailedWriteEndsTheExportAsFailed)
{
    AddPersonel("A", "1", m_root);
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device";
    CBackupStaffInfoObject object;
    object.SetExportFields({0, 2});
    // The export file is a link to a device that takes no byte.
    const QString folder = Folder();
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), CBackupStaffInfoObject::ExportFilePath(folder)));
    namespace T = TesselGUIToolkit::Testing;
    T::SetTestMode(true);
    T::SetDefaultAnswer(1); // replace the file
    EXPECT_FALSE(object.StartExport(folder));
    T::Reset();
    EXPECT_EQ(QStringLiteral("Writing the file failed."), object.GetMessage());
}

} // namespace
