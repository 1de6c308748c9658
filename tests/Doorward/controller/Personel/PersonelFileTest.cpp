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
#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/CustomConfigMgr.h"

#include "Keel/Encrypt.h"
#include "Schemalift/DataEncryptionMgr.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

using namespace Doorward;

namespace {

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

// Binary mode keeps the CR LF line ends for byte comparisons. A file that can't be opened reads as
// an empty string.
std::string ReadBytes(const QString& path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Opening truncates the file, so a caller that wants to append must have read the old content
// first.
void WriteBytes(const QString& path, const std::string& bytes)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << bytes;
}

// The 38 cells of a person row.
std::vector<std::string> RowCells(const std::string& code, const std::string& org, const std::string& name,
                                  const std::string& cards = std::string(),
                                  const std::string& credentialsNo = std::string(),
                                  const std::string& phone = std::string())
{
    // Cells count from 0, whereas messages name columns from 1. Of the cells the tests use, 3 is
    // the gender, 4 the credentials type, 13 the education, 14 the role, 15 and 16 the hire dates,
    // 17 the card numbers joined by semicolons, 18 the template of finger 0, and 28 to 37 the card
    // numbers bound to fingers 0 to 9.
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
    return cells;
}

// A line of the file's own form: cells joined as they stand.
std::string Line(const std::vector<std::string>& cells)
{
    // Nothing is quoted or escaped, so a test can put a lone quotation mark or a broken byte into
    // the file; a comma inside a value would split it into two cells.
    std::string line;
    for (size_t i = 0; i < cells.size(); ++i)
        line += (i ? "," : "") + cells[i];
    return line + "\r\n";
}

// A person row of 38 cells in the file's own form.
std::string Row(const std::string& code, const std::string& org, const std::string& name,
                const std::string& cards = std::string(), const std::string& credentialsNo = std::string(),
                const std::string& phone = std::string())
{
    return Line(RowCells(code, org, name, cards, credentialsNo, phone));
}

// The records of a CSV file as Python's csv module reads them (UTF-8, no translation of line
// ends), so the file is checked by a reader that shares no code with the module.
std::vector<std::vector<std::string>> ReadWithPythonCsv(const QString& path)
{
    // The arguments go to the process without a shell, so the path needs no quoting. With -c,
    // Python puts the path at sys.argv[1].
    QProcess python;
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    json.dump(list(csv.reader(f)), sys.stdout)\n"),
                  path});
    std::vector<std::vector<std::string>> rows;
    // Also false when python3 could not be started. The process is killed and waited for, so the
    // QProcess is not destroyed while its program runs.
    if (!python.waitForFinished(60000)) {
        python.kill();
        python.waitForFinished(5000);
        // ADD_FAILURE does not leave the function; the empty result then stops the caller at its
        // ASSERT on the number of records.
        ADD_FAILURE() << "python3 did not finish reading " << path.toStdString();
        return rows;
    }
    if (python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "python3 could not read the file: " << python.readAllStandardError().toStdString();
        return rows;
    }
    for (const QJsonValue& row : QJsonDocument::fromJson(python.readAllStandardOutput()).array()) {
        std::vector<std::string> cells;
        for (const QJsonValue& cell : row.toArray())
            cells.push_back(cell.toString().toStdString());
        rows.push_back(cells);
    }
    return rows;
}

// A cell as a spreadsheet-safe file holds it: a formula start or a leading apostrophe gets one
// apostrophe in front.
std::string Neutralised(const std::string& value)
{
    // "-5" becomes "'-5" and "Smith, John" stays as it is. A leading apostrophe is doubled as
    // well, so "'=x" becomes "''=x" and a reader that drops one apostrophe gets the original back.
    if (!value.empty() && std::string("=+-@\t\r'").find(value[0]) != std::string::npos)
        return "'" + value;
    return value;
}

// A text of exactly `units` editor characters, three-byte characters but the last, a
// four-byte one (two units), after a tag that keeps texts of different fields apart.
std::string Wide(int units, const std::string& tag)
{
    // The editor counts UTF-16 units. Wide(32, "L3") is 2 tag characters, 28 three-byte ones and a
    // last one of two units, which makes 32 units in 90 bytes. The tag must be ASCII, because its
    // bytes are counted as units, and at most units - 2 long, or the text exceeds the length asked
    // for.
    std::string text = tag;
    for (int i = static_cast<int>(tag.size()); i < units - 2; ++i)
        text += "\xE5\x90\x8D";
    return text + "\xF0\x9F\x98\x80";
}

// One row of an import file and the message it gives, with its line number.
struct ImportCase {
    const char* what;
    std::string row;
    QString message; // empty: the row is taken without a message
};

class PersonelFileTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        LoadStores();
        Orgs()->Init();
        // The empty second argument means no parent, and the fourth is the level. Organisations
        // added below it pass their parent's ID and a level one higher.
        m_root = Orgs()->AddOrgnization("Root", "", "", 1, true);
        ASSERT_TRUE(m_root);
        ASSERT_TRUE(m_dir.isValid());
    }

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }
    // The trailing slash belongs to the folder form that both StartExport and ExportFilePath are
    // given here, so the tests look for the file where the export puts it.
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
        // The return value counts the person rows read, including those refused with a message;
        // `saved` counts what the second step accepted.
        const int total = object.ParseImportFile(rows, path, &m_errors);
        int count = 0;
        // Only the saving is enclosed in the batch. The store collects the changes from here until
        // BatchOperate(false), which tells whether they were stored.
        Personels()->BatchOperate(true);
        CBackupStaffInfoObject::SaveImportedPersonels(rows, count, &m_errors);
        // Kept instead of checked, since one test needs a batch that fails. The count was filled
        // in before the batch closed, so it does not say whether the rows reached the table.
        m_bBatchStored = Personels()->BatchOperate(false);
        if (saved)
            *saved = count;
        return total;
    }

    // Imports the rows of the cases after the template, and a line of too few cells that is
    // skipped without a message; checks the rows counted and the messages in line order. The
    // number of persons saved.
    int ImportExpecting(const std::vector<ImportCase>& cases)
    {
        std::vector<std::string> rows;
        for (const ImportCase& c : cases)
            rows.push_back(c.row);
        // Three cells instead of 38: the line must neither raise the count nor add a message.
        rows.push_back("too,few,cells\r\n");
        int saved = 0;
        EXPECT_EQ(static_cast<int>(cases.size()), Import(ImportFile(rows), &saved));
        QStringList expected;
        for (const ImportCase& c : cases) {
            if (!c.message.isEmpty())
                expected.append(c.message);
        }
        // The whole list is compared, so an unexpected message, a missing one or a wrong order
        // fails as well.
        EXPECT_EQ(expected, m_errors.GetErrors());
        return saved;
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
        // The handler writes to locals by reference; that holds because the sender is a local of
        // the same function and lives no longer than the call.
        QObject::connect(&object, &CBackupStaffInfoObject::SignalBacupFinished, [&](bool ok) {
            finished = true;
            completed = ok;
        });
        if (!object.StartExport(folder))
            return false;
        // No event loop runs in these tests, so events posted to the object are delivered here by
        // hand. Without this, a finish signal that depends on them would not arrive and the export
        // would count as failed.
        QCoreApplication::sendPostedEvents(&object);
        return finished && completed;
    }

    CRefPtr<CPersonel> AddPersonel(const std::string& name, const std::string& code, const CRefPtr<COrgnization>& org)
    {
        PersonelInfo info = DoorwardTest::MakePersonelInfo(name, code, org->GetOrgID());
        // The person's record names its organisation twice: by OrgID, passed to MakePersonelInfo,
        // and by the ID of the organisation's own record, copied into ORGID.
        OrgnizationInfo o;
        org->GetOrgnizationInfo(o);
        info.ORGID = o.ID;
        CRefPtr<CPersonel> p = Personels()->AddPersonel(info);
        EXPECT_TRUE(p);
        // The organisation keeps its own list of persons, so the link is made on both sides.
        // EXPECT_TRUE goes on after a failure, hence the test for null.
        if (p)
            org->AddPersonelID(p->GetPersonelID());
        return p;
    }

    CRefPtr<CCard> AddCard(const CRefPtr<CPersonel>& p, const std::string& no)
    {
        CardInfo card = DoorwardTest::MakeCardInfo(p->GetPersonelID(), no);
        // The card's ID is derived from its number, so cards with different numbers get different
        // IDs: "901" becomes "card-901".
        DBSessionUtil::CopyFixedText(card.CardID, "card-" + no);
        int32_t result = 0;
        CRefPtr<CCard> c = Cards()->AddCard(card, result);
        EXPECT_TRUE(c) << no;
        // The card already names its holder; the person must be told of the card as well, or its
        // own card list would lack it.
        if (c)
            p->AddCard(c->GetCardID());
        return c;
    }

    // Deletes every person and card, as an operator emptying the module before a re-import.
    void DeleteEveryone()
    {
        // The persons are copied into a vector first, so deleting them does not disturb the list
        // being walked. Organisations stay, which lets tests compare organisation IDs before and
        // after.
        std::vector<CRefPtr<CPersonel>> all;
        Personels()->GetAllPersonels(all);
        for (const CRefPtr<CPersonel>& p : all) {
            // Cards left behind would keep their numbers taken, and the import would report them
            // as existing instead of giving them to the new persons.
            Cards()->DeleteCardsByHolderID(p->GetPersonelID());
            p->DeleteAllFingerprints();
            ASSERT_TRUE(Personels()->DeletePersonel(p->GetPersonelID()));
        }
        ASSERT_EQ(0, Personels()->GetPersonelCount());
    }

    // Deletes every person, imports the file, which must save all its persons without a message,
    // and restarts the stores, so what is compared afterwards is what the tables give back.
    void ImportIntoAnEmptyModule(const QString& file, int persons)
    {
        DeleteEveryone();
        int saved = 0;
        EXPECT_EQ(persons, Import(file, &saved));
        EXPECT_EQ(persons, saved);
        EXPECT_TRUE(m_errors.IsEmpty()) << m_errors.GetErrors().join(QLatin1Char('\n')).toStdString();
        // Without the reload, a value kept in memory but never written would pass the comparisons.
        // Persons go down before the cards and come up after them, because persons refer to cards.
        Personels()->UnInit();
        Cards()->UnInit();
        Cards()->Init();
        Personels()->Init();
    }

    QTemporaryDir m_dir;
    CErrInfoController m_errors;
    CRefPtr<COrgnization> m_root;
    // What the last BatchOperate(false) returned; it stays false until a test has imported
    // something.
    bool m_bBatchStored = false;
};

TEST(OrgPathSplit, TrailingAndLeadingSlashesAndEmptyParts)
{
    struct Case {
        const char* path;
        std::vector<std::string> names;
    };
    // Empty parts are dropped wherever they stand, so "A//B" is two names and "/" is none. No
    // stores are needed, hence a plain TEST without the fixture.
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
    // A golden file that can't be read gives an empty string, which would equal an empty template;
    // this stops the test before that comparison.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(golden, ReadBytes(path));
}

// Export, an independent reader of the export, then the re-import of the export into an
// emptied module: every hostile or wide value, the cards and the fingerprints come back as
// they went, also for a person of a level-10 organisation.
TEST_F(PersonelFileTest, ExportThenImportGivesBackPersonsCardsAndFingerprints)
{
    const CRefPtr<COrgnization> sales = Orgs()->AddOrgnization("Sales", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(sales);
    // Root (level 1) down to level 10, with wide names.
    CRefPtr<COrgnization> deepest = sales;
    // Levels 3 to 10, each below the one before, complete a chain of ten together with Root and
    // Sales. The names are 32 units of mostly three-byte characters, so the exported path is far
    // longer in bytes than in characters.
    for (int level = 3; level <= COrgnizationManager::kMaxOrgLevel; ++level) {
        deepest = Orgs()->AddOrgnization(Wide(32, "L" + std::to_string(level)), deepest->GetOrgID(), "", level, true);
        ASSERT_TRUE(deepest) << level;
    }
    ASSERT_EQ(COrgnizationManager::kMaxOrgLevel, deepest->GetOrgLevel());
    namespace L = PersonelTextLimit;
    // The table names organisations by this enum, and orgOf turns it into the object; rows that
    // leave it out belong to Root.
    enum class Org { Root, Sales, Deepest };
    struct Case {
        const char* what;
        std::string code, name, credentials, phone, post;
        std::string address, mail, country, city;
        Org org = Org::Root;
    };
    // The values hold what a CSV file or a spreadsheet could change: separators, quotation marks,
    // formula starts, apostrophes that are already there, leading zeros and non-ASCII text. The
    // wide row fills name, post, address, mail, country and city to their limits, so a text cut by
    // even one character shows up.
    const std::vector<Case> cases = {
        {"comma and formulas", "1", "Smith, John", "AB-12", "0123456789", "=SUM(A1)", "'=x", "@mail", "+49", "-5",
         Org::Sales},
        {"leading apostrophes", "2", "O'Brien", "", "", "+1 engineer", "'+49 street", "'plain", "'", "''b"},
        {"formula name", "3", "=1+2", "X1", "", "@home", "", "", "", ""},
        {"quotes and a comma", "4", "Lee; Ann", "-12", "007", "chef, de cuisine", "say \"hi\"", "a\"b@c", "x\"", "\""},
        {"outside ASCII", "5", "Zo\xc3\xab \xc3\x9cnal", "", "", "", "", "", "", ""},
        {"wide at every limit", "6", Wide(L::kName, "n"), "", "", Wide(L::kPost, "p"), Wide(L::kAddress, "a"),
         Wide(L::kEmail, "m"), Wide(L::kCountry, "c"), Wide(L::kCity, "y"), Org::Deepest},
        {"level-10 organisation", "7", "Deep", "X2", "1", "post", "street", "d@e", "land", "town", Org::Deepest},
    };
    const auto orgOf = [&](Org org) { return org == Org::Root ? m_root : org == Org::Sales ? sales : deepest; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<CPersonel> p = AddPersonel(c.name, c.code, orgOf(c.org));
        ASSERT_TRUE(p) << c.what;
        // The stored record is read, changed and written back, so fields not set here keep the
        // values AddPersonel gave them.
        PersonelInfo info;
        p->GetPersonelInfo(info);
        DBSessionUtil::CopyFixedText(info.CredentialsNo, c.credentials);
        DBSessionUtil::CopyFixedText(info.PersonelPhone, c.phone);
        info.PersonelPost = c.post;
        info.HomeAddress = c.address;
        info.PersonelEmail = c.mail;
        info.Country = c.country;
        info.City = c.city;
        info.PersonelGender = 2;
        ASSERT_TRUE(p->ModifyPersonel(info)) << c.what;
        // Each person gets two cards, for code "4" the numbers 904 and 914, so their order and the
        // semicolon between them are tested too.
        AddCard(p, "90" + c.code);
        AddCard(p, "91" + c.code);
        std::map<int, FingerData> fingers;
        // Fingers 0 and 9 sit at the two ends of the finger columns, where a column counted
        // wrongly by one would show.
        fingers[0] = FingerData{100, "template-left-" + c.code};
        fingers[9] = FingerData{100, "template-right-" + c.code};
        ASSERT_TRUE(p->ModifyFingerprints(fingers));
        // Bit i stands for finger i, so this mask is 1 + 512 = 513. Just the second card is bound,
        // which shows that the export writes the bound card and not simply the person's first one.
        ASSERT_TRUE(Cards()->GetCardByCardNo("91" + c.code)->SetFingers(1 | (1 << 9)));
    }
    ASSERT_TRUE(Export(Folder()));
    const QString file = CBackupStaffInfoObject::ExportFilePath(Folder());

    // Python's reader sees ten preamble lines, the header and one record of 38 cells per
    // person, each cell the value with the spreadsheet marks the file is meant to carry.
    const std::vector<std::vector<std::string>> read = ReadWithPythonCsv(file);
    // Seven cases make 18 records. A line break leaking out of a value would raise the number, and
    // the ASSERT also makes begin() + 11 below valid.
    ASSERT_EQ(11 + cases.size(), read.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is found by person number, so the test does not depend on the order of the
        // export. Python returns a blank line as an empty record, which is why the size is tested
        // before r[0].
        const auto row = std::find_if(read.begin() + 11, read.end(),
                                      [&](const std::vector<std::string>& r) { return !r.empty() && r[0] == c.code; });
        ASSERT_NE(read.end(), row);
        ASSERT_EQ(38u, row->size());
        const std::vector<std::string>& r = *row;
        EXPECT_EQ(Orgs()->GetOrgnizationPath(orgOf(c.org)->GetOrgID()), r[1]);
        EXPECT_EQ(Neutralised(c.name), r[2]);
        // Number-like texts always get a text mark on top of the neutralising one: the phone "007"
        // is written "'007", which keeps its zeros in a spreadsheet, the credentials "-12" become
        // "''-12", and an empty value becomes a lone apostrophe.
        EXPECT_EQ("'" + Neutralised(c.credentials), r[5]) << "one text mark more";
        EXPECT_EQ("'" + Neutralised(c.phone), r[7]) << "one text mark more";
        EXPECT_EQ(Neutralised(c.post), r[8]);
        EXPECT_EQ(Neutralised(c.address), r[9]);
        EXPECT_EQ(Neutralised(c.mail), r[10]);
        EXPECT_EQ(Neutralised(c.country), r[11]);
        EXPECT_EQ(Neutralised(c.city), r[12]);
        EXPECT_EQ("90" + c.code + ";91" + c.code, r[17]);
        // The card of finger i is in cell 28 + i, which puts finger 9 into cell 37, the last one.
        EXPECT_EQ("91" + c.code, r[28]) << "the card of finger 0";
        EXPECT_EQ("91" + c.code, r[37]) << "the card of finger 9";
    }

    ImportIntoAnEmptyModule(file, static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The persons were created anew by the import, so they are looked up by number and not
        // through the objects made above.
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByCode(c.code);
        ASSERT_TRUE(p);
        PersonelInfo info;
        p->GetPersonelInfo(info);
        EXPECT_EQ(c.name, info.PersonelName);
        EXPECT_EQ(c.credentials, FixedText(info.CredentialsNo));
        EXPECT_EQ(c.phone, FixedText(info.PersonelPhone));
        EXPECT_EQ(c.post, info.PersonelPost);
        EXPECT_EQ(c.address, info.HomeAddress);
        EXPECT_EQ(c.mail, info.PersonelEmail);
        EXPECT_EQ(c.country, info.Country);
        EXPECT_EQ(c.city, info.City);
        EXPECT_EQ(2, info.PersonelGender);
        EXPECT_EQ(orgOf(c.org)->GetOrgID(), p->GetPersonelOrgID());
        std::vector<std::string> nos;
        p->GetCardNos(nos);
        EXPECT_EQ((std::vector<std::string>{"90" + c.code, "91" + c.code}), nos);
        std::map<int, FingerData> fingers;
        p->GetFingerprints(fingers);
        // The size is asserted first, because operator[] on the map would add an empty entry for a
        // missing finger.
        ASSERT_EQ(2u, fingers.size());
        EXPECT_EQ("template-left-" + c.code, fingers[0].FingerContent);
        EXPECT_EQ("template-right-" + c.code, fingers[9].FingerContent);
        EXPECT_EQ(1 | (1 << 9), Cards()->GetCardByCardNo("91" + c.code)->GetFingers());
        // The first card had no finger bound before the export and must not gain one from the
        // import.
        EXPECT_EQ(0, Cards()->GetCardByCardNo("90" + c.code)->GetFingers());
    }
}

TEST_F(PersonelFileTest, BadRowsAreReportedByLineAndTheRestIsImported)
{
    // A message does not always mean a refused row. An empty number, a bad name, a bad card number
    // and a repeated name or credentials number refuse the person; a bad phone or a card someone
    // holds costs just that value. Repeats are found within the file itself, since the store is
    // empty at the start, and the first of two equal rows wins.
    const std::vector<ImportCase> cases = {
        {"good", Row("10", "Root", "Ann", "5001"), ""},
        {"no number", Row("", "Root", "Bob"), "Line 13:Person ID cannot be empty!"},
        {"bad name", Row("11", "Root", "A/B"),
         "Line 14:Illegal staff name.Input cannot contain any of the following characters: / \\ : * ? \" < > |"},
        {"bad phone", Row("12", "Root", "Cid", "", "", "12ab"), "Line 15:Illegal phone No.."},
        {"bad card", Row("13", "Root", "Dan", "12-34"), "Line 16:Illegal card No.."},
        {"same name in the file", Row("14", "Root", "Ann"), "Line 17:The name is exist."},
        {"same credentials in the file", Row("15", "Root", "Eve", "", "ID1"), ""},
        {"again", Row("16", "Root", "Fay", "", "ID1"), "Line 19:The same credentials no.,can not be duplicated."},
        {"card held", Row("17", "Root", "Gus", "5001"), "Line 20:Card no.(5001) has existed."},
    };
    const int saved = ImportExpecting(cases);
    for (const char* code : {"10", "12", "15", "17"})
        EXPECT_TRUE(Personels()->GetPersonelByCode(code)) << code;
    for (const char* code : {"11", "13", "14", "16"})
        EXPECT_FALSE(Personels()->GetPersonelByCode(code)) << code;
    // Nine rows are read and five of them refused. Numbers 12 and 17 count as saved although they
    // gave messages.
    EXPECT_EQ(4, saved);
    EXPECT_TRUE(Personels()->GetPersonelByCode("10")->GetCardCount() == 1);
    EXPECT_EQ(0, Personels()->GetPersonelByCode("17")->GetCardCount());
}

TEST_F(PersonelFileTest, PathsPreferTheNamesakeUnderTheOrganisationReachedSoFar)
{
    const CRefPtr<COrgnization> x = Orgs()->AddOrgnization("X", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> y = Orgs()->AddOrgnization("Y", m_root->GetOrgID(), "", 2, true);
    // The B below Y is created before the one below X, so a search that took the first B by name
    // would put P1 into the wrong organisation.
    const CRefPtr<COrgnization> bUnderY = Orgs()->AddOrgnization("B", y->GetOrgID(), "", 3, true);
    const CRefPtr<COrgnization> bUnderX = Orgs()->AddOrgnization("B", x->GetOrgID(), "", 3, true);
    // Lone exists below Y alone, yet the file asks for "X/Lone": the existing one is taken and no
    // second Lone is made below X.
    const CRefPtr<COrgnization> lone = Orgs()->AddOrgnization("Lone", y->GetOrgID(), "", 3, true);
    ASSERT_TRUE(bUnderX && bUnderY && lone);
    EXPECT_EQ(3,
              Import(ImportFile({Row("1", "Root/X/B", "P1"), Row("2", "X/Lone", "P2"), Row("3", "New/Sub/", "P3")})));
    EXPECT_TRUE(m_errors.IsEmpty()) << m_errors.GetErrors().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(bUnderX->GetOrgID(), Personels()->GetPersonelByCode("1")->GetPersonelOrgID());
    EXPECT_EQ(lone->GetOrgID(), Personels()->GetPersonelByCode("2")->GetPersonelOrgID())
        << "a single namesake elsewhere serves";
    // "New/Sub/" doesn't start with the root's name, so New is looked for directly below Root and
    // Sub below New. The trailing slash adds no further part.
    const CRefPtr<COrgnization> created = Orgs()->FindOrgnizationByNameAndParent(
        Orgs()->FindOrgnizationByNameAndParent(m_root->GetOrgID(), "New")->GetOrgID(), "Sub");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->GetOrgID(), Personels()->GetPersonelByCode("3")->GetPersonelOrgID());
    // Root is level 1 and New level 2, so levels of organisations made by the import are counted
    // from the root.
    EXPECT_EQ(3, created->GetOrgLevel());
}

// A child named like the root is written "Root/Root" and the root's persons "Root": read back
// from the root down, each keeps its own persons and the tree does not grow.
TEST_F(PersonelFileTest, AChildNamedLikeTheRootKeepsItsPersonsThroughARoundTrip)
{
    // Three organisations now share one name, and just the number of parts in a path tells them
    // apart.
    const CRefPtr<COrgnization> child = Orgs()->AddOrgnization("Root", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(child);
    const CRefPtr<COrgnization> grandchild = Orgs()->AddOrgnization("Root", child->GetOrgID(), "", 3, true);
    ASSERT_TRUE(grandchild);
    struct Case {
        const char* code;
        const char* name;
        CRefPtr<COrgnization> org;
        const char* path;
    };
    const std::vector<Case> cases = {
        {"1", "AtRoot", m_root, "Root"},
        {"2", "InChild", child, "Root/Root"},
        {"3", "InGrandchild", grandchild, "Root/Root/Root"},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(AddPersonel(c.name, c.code, c.org)) << c.name;
    // Counted before the export and again at the end: a path resolved too deep would add another
    // Root below the last one.
    std::vector<CRefPtr<COrgnization>> orgsBefore;
    Orgs()->GetAllOrgnizations(orgsBefore);
    ASSERT_TRUE(Export(Folder()));
    const QString file = CBackupStaffInfoObject::ExportFilePath(Folder());
    const std::vector<std::vector<std::string>> read = ReadWithPythonCsv(file);
    ASSERT_EQ(11 + cases.size(), read.size());
    for (const Case& c : cases) {
        const auto row = std::find_if(read.begin() + 11, read.end(),
                                      [&](const std::vector<std::string>& r) { return !r.empty() && r[0] == c.code; });
        ASSERT_NE(read.end(), row) << c.name;
        EXPECT_EQ(c.path, (*row)[1]) << c.name;
    }

    ImportIntoAnEmptyModule(file, static_cast<int>(cases.size()));
    for (const Case& c : cases) {
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByCode(c.code);
        ASSERT_TRUE(p) << c.name;
        // Organisation IDs can be compared because DeleteEveryone removes persons and cards but no
        // organisations.
        EXPECT_EQ(c.org->GetOrgID(), p->GetPersonelOrgID()) << c.name;
        EXPECT_EQ(c.path, Orgs()->GetOrgnizationPath(p->GetPersonelOrgID())) << c.name;
    }
    std::vector<CRefPtr<COrgnization>> orgsAfter;
    Orgs()->GetAllOrgnizations(orgsAfter);
    EXPECT_EQ(orgsBefore.size(), orgsAfter.size()) << "no organisation is created";
}

TEST_F(PersonelFileTest, APersonWithFiveCardsKeepsThemAndLaterRowsAreStillSaved)
{
    const CRefPtr<CPersonel> full = AddPersonel("Full", "1", m_root);
    // Cards 700 to 704 fill the person up to the five that may be held.
    for (int i = 0; i < 5; ++i)
        AddCard(full, "70" + std::to_string(i));
    int saved = 0;
    // The first row carries the number of a person already stored, so it updates that person. It
    // counts as saved even though its card is turned down, and the row after it is handled
    // normally.
    EXPECT_EQ(2, Import(ImportFile({Row("1", "Root", "Full", "7999"), Row("2", "Root", "Next", "8000")}), &saved));
    EXPECT_EQ(QStringList{QStringLiteral("Line 12:No more card can be added for Full.")}, m_errors.GetErrors());
    EXPECT_EQ(2, saved);
    EXPECT_EQ(5, full->GetCardCount());
    // The card must not exist at all: one created before the limit was noticed would be left
    // without belonging to the person.
    EXPECT_FALSE(Cards()->GetCardByCardNo("7999"));
    ASSERT_TRUE(Personels()->GetPersonelByCode("2"));
    EXPECT_EQ(1, Personels()->GetPersonelByCode("2")->GetCardCount());
}

TEST_F(PersonelFileTest, ARowThatCannotBeStoredIsReportedAndTheBatchLeavesNothingHalfDone)
{
    RefuseRowsWhere("Personel", "INSERT", "NEW.PersonelCode = '2'");
    EXPECT_EQ(3, Import(ImportFile({Row("1", "Root", "A"), Row("2", "Root", "B"), Row("3", "Root", "C")})));
    ASSERT_FALSE(m_errors.IsEmpty());
    // Just the first message is compared; what may follow it when the batch closes is left open.
    EXPECT_EQ(QStringLiteral("Line 13:Add personel failed."), m_errors.GetErrors().front());
    // The refused row fails the batch: the stores read the table again, and memory, the
    // table and a reload agree that nothing of it stayed.
    EXPECT_FALSE(m_bBatchStored);
    // Persons 1 and 3 could be stored on their own but go with the refused row: a batch is kept as
    // a whole or not at all.
    EXPECT_EQ(0, CountRows("Personel"));
    EXPECT_EQ(0, Personels()->GetPersonelCount());
    Personels()->UnInit();
    Personels()->Init();
    EXPECT_EQ(0, Personels()->GetPersonelCount());
}

TEST_F(PersonelFileTest, AFailedWriteEndsTheExportAsFailed)
{
    AddPersonel("A", "1", m_root);
    // Writes to /dev/full fail as on a full disk. Systems without the device skip the test.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no full device";
    CBackupStaffInfoObject object;
    object.SetExportFields({0, 2});
    // The export file is a link to a device that takes no byte.
    const QString folder = Folder();
    // The link sits at the path the export will use, so opening the file succeeds and the failure
    // comes with the writing.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), CBackupStaffInfoObject::ExportFilePath(folder)));
    namespace T = TesselGUIToolkit::Testing;
    // The link makes the target look like an existing file, which raises the question whether to
    // replace it. In test mode the default answer is given without a dialog that would wait for a
    // user.
    T::SetTestMode(true);
    T::SetDefaultAnswer(1); // replace the file
    EXPECT_FALSE(object.StartExport(folder));
    // Test mode is global, so it is taken back for later tests; the check before it is an EXPECT,
    // which does not leave the function and skip this.
    T::Reset();
    EXPECT_EQ(QStringLiteral("Writing the file failed."), object.GetMessage());
}

// Rows a careless or hostile file holds are refused by line, each with its message, and every
// other row of the file is still read and saved.
TEST_F(PersonelFileTest, HostileRowsAreRefusedByLineAndTheRestIsSaved)
{
    // Alice holds card 111; a row for Bob names it as the card of his finger.
    const CRefPtr<CPersonel> alice = AddPersonel("Alice", "1", m_root);
    const CRefPtr<CCard> alicesCard = AddCard(alice, "111");
    ASSERT_TRUE(alicesCard);
    std::string finger;
    {
        // The template cell holds encrypted, Base64-coded text, so it is made with the store's
        // default AES parameters. They are set for this block only and released before the import
        // runs.
        Keel::Encrypt::CAESParamsSetRAII params(
            Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetDefaultAESParams());
        ASSERT_TRUE(Keel::Encrypt::Base64AndAESEncode(finger, "template-of-bob"));
    }
    // The cells are taken by value, so the caller's row is not changed. Cells 18 and 28 are the
    // template and the card of finger 0.
    const auto withFinger = [&finger](std::vector<std::string> cells, const std::string& card) {
        cells[18] = finger;
        cells[28] = card;
        return Line(cells);
    };
    // Root/L2/.../L10 reaches level 10; one part more would reach 11.
    std::string level10 = "Root";
    // Gives "Root/L2/L3" and so on up to L10: ten names for ten levels.
    for (int level = 2; level <= 10; ++level)
        level10 += "/L" + std::to_string(level);
    const std::vector<ImportCase> cases = {
        {"a name in Latin-1", Row("10", "Root", "M\xfcller"),
         "Line 12:Column 3 is not UTF-8 text; save the file with UTF-8 encoding."},
        {"an unclosed quote", Row("11", "Root", "\"Open, Name"),
         "Line 13:A quotation mark opened in this line is not closed."},
        {"the line after it", Row("12", "Root", "After"), ""},
        {"a path ending at level 10", Row("13", level10, "Ten"), ""},
        {"a path reaching level 11", Row("14", level10 + "/L11", "Eleven"),
         "Line 16:Department depth can't be bigger than 10."},
        {"a path of ten names under the root", Row("15", "L2/L3/L4/L5/L6/L7/L8/L9/L10/L11", "Under"),
         "Line 17:Department depth can't be bigger than 10."},
        {"another person's card for a finger", withFinger(RowCells("16", "Root", "Bob", "222"), "111"),
         "Line 18:Card no.(111) belongs to another person; no fingerprint was bound to it."},
        {"own card for a finger", withFinger(RowCells("17", "Root", "Cyd", "333"), "333"), ""},
    };
    const int saved = ImportExpecting(cases);
    // From here on the answers come from the tables and not from what the import left in memory.
    Personels()->UnInit();
    Cards()->UnInit();
    Cards()->Init();
    Personels()->Init();
    for (const char* code : {"12", "13", "16", "17"})
        EXPECT_TRUE(Personels()->GetPersonelByCode(code)) << code;
    for (const char* code : {"10", "11", "14", "15"})
        EXPECT_FALSE(Personels()->GetPersonelByCode(code)) << code;
    EXPECT_EQ(4, saved);
    // Nothing not UTF-8 was stored.
    EXPECT_EQ(0, CountRows("Personel", "PersonelName = ?", {std::string("M\xfcller")}));
    EXPECT_EQ(0, CountRows("Orgnization", "OrgName = 'L11'"));
    // Alice's card is as it was; Bob has his fingerprint and his own card; Cyd's card is bound.
    EXPECT_EQ(0, Cards()->GetCardByCardNo("111")->GetFingers());
    EXPECT_EQ(alice->GetPersonelID(), Cards()->GetCardByCardNo("111")->GetCardHolderID());
    const CRefPtr<CPersonel> bob = Personels()->GetPersonelByCode("16");
    ASSERT_TRUE(bob);
    // The count covers card 222 alone; naming card 111 for a finger did not hand it over to Bob.
    EXPECT_EQ(1, bob->GetCardCount());
    std::map<int, FingerData> prints;
    bob->GetFingerprints(prints);
    ASSERT_EQ(1u, prints.size());
    EXPECT_EQ("template-of-bob", prints[0].FingerContent);
    // Bit 0 is set for finger 0. Bob's card 222 below stays at 0, so it is not bound in place of
    // the refused one.
    EXPECT_EQ(1, Cards()->GetCardByCardNo("333")->GetFingers());
    EXPECT_EQ(0, Cards()->GetCardByCardNo("222")->GetFingers());
}

// What a row leaves out or gets wrong and the import corrects: the dates of today where a date is
// missing, numbers outside their lists set to 1, texts outside their patterns emptied, a gender
// outside its list refused; the cards made valid from today for ten years.
TEST_F(PersonelFileTest, MissingDatesAreTodaysAndValuesOutsideTheirPatternsAreCorrected)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> cells; // cell number and value, over a plain row
        QString message;                                // empty: taken without a message
        bool stored = true;
        // The values expected in the store after the import, not those in the file; 1 is both what
        // RowCells writes for credentials and what an unlisted number falls back to.
        int credentials = 1, education = 1, role = 1;
        std::string credentialsNo, phone;
        // "today" is a marker replaced by the current date in the comparison. Given dates change
        // their slashes to dashes and get no padding: "2001/2/3" is stored as "2001-2-3".
        std::string birth = "1990-05-01";
        bool hiredToday = false, tenYearsOn = false; // hire start and end of today's dates
    };
    // Missing dates and unlisted numbers are corrected silently, while an emptied text gives a
    // message and a bad gender refuses the row. The numbers 11, 12 and 22 consist of digits that
    // are allowed singly, so a check that looked at one digit would let them pass. A phone may
    // have 16 digits and not 17.
    const std::vector<Case> cases = {
        {"dates missing", {{6, ""}, {15, ""}, {16, ""}}, "", true, 1, 1, 1, "", "", "today", true, true},
        {"dates unreadable", {{15, "2020-01"}, {16, "soon"}}, "", true, 1, 1, 1, "", "", "1990-05-01", true, true},
        {"dates given",
         {{6, "2001/2/3"}, {15, "2020-01-02 03:04:05"}, {16, "2030/1/2"}},
         "",
         true,
         1,
         1,
         1,
         "",
         "",
         "2001-2-3"},
        {"numbers in their lists", {{4, "9"}, {13, "5"}, {14, "2"}}, "", true, 9, 5, 2},
        {"numbers outside their lists", {{4, "0"}, {13, "6"}, {14, "3"}}, "", true, 1, 1, 1},
        {"numbers of two digits", {{4, "11"}, {13, "12"}, {14, "22"}}, "", true, 1, 1, 1},
        {"texts in their patterns",
         {{5, "AB-12"}, {7, "0123456789012345"}},
         "",
         true,
         1,
         1,
         1,
         "AB-12",
         "0123456789012345"},
        {"credential number outside its pattern",
         {{5, "AB_12"}},
         "Illegal ID No..Only alpha, digit and - are allowed."},
        {"phone of seventeen digits", {{7, "01234567890123456"}}, "Illegal phone No.."},
        {"gender outside its list", {{3, "3"}}, "Illegal gender type.Gender value 1 for male and 2 for female.", false},
        {"gender of two digits", {{3, "12"}}, "Illegal gender type.Gender value 1 for male and 2 for female.", false},
    };
    std::vector<std::string> rows;
    for (size_t i = 0; i < cases.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        // Each person needs a name and card numbers of its own, or the checks for repeats would
        // interfere; person 3 gets cards 703 and 803.
        std::vector<std::string> cells = RowCells(n, "Root", "Person " + n, "70" + n + ";80" + n);
        cells[15] = "2020-01-02 03:04:05";
        cells[16] = "2030/1/2";
        // Applied after the two hire dates above, so a case can blank or replace them too.
        for (const auto& [at, value] : cases[i].cells)
            cells[static_cast<size_t>(at)] = value;
        rows.push_back(Line(cells));
    }
    // Taken before the import and compared again after it. If the day changed in between, the
    // expected dates can't be known and the test is skipped.
    const QDate today = QDate::currentDate();
    EXPECT_EQ(static_cast<int>(cases.size()), Import(ImportFile(rows)));
    if (QDate::currentDate() != today)
        GTEST_SKIP() << "the import ran across midnight";
    // Midnight in local time, the start of the day both for hire dates filled in and for the
    // cards.
    const int64_t midnight = today.startOfDay().toSecsSinceEpoch();
    const QDate later = today.addYears(10);
    QStringList expected;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const std::string n = std::to_string(i + 1);
        if (!c.message.isEmpty())
            expected.append(QStringLiteral("Line %1:").arg(12 + i) + c.message);
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByCode(n);
        // Checked in both directions: a refused row must have left no person, and the remaining
        // checks are then passed over.
        ASSERT_EQ(c.stored, static_cast<bool>(p));
        if (!p)
            continue;
        PersonelInfo info;
        p->GetPersonelInfo(info);
        EXPECT_EQ(c.credentials, info.Credentials);
        EXPECT_EQ(c.education, info.Education);
        EXPECT_EQ(c.role, info.RightInDev);
        EXPECT_EQ(c.credentialsNo, FixedText(info.CredentialsNo));
        EXPECT_EQ(c.phone, FixedText(info.PersonelPhone));
        EXPECT_EQ(c.birth == "today" ? today.toString(QStringLiteral("yyyy-MM-dd")).toStdString() : c.birth,
                  FixedText(info.PersonelBirthDate));
        if (c.hiredToday)
            EXPECT_EQ(midnight, info.HiredStartDate);
        else
            EXPECT_EQ(Keel::TimeUtil::StringDate2TimeT("2020-01-02 03:04:05"), info.HiredStartDate);
        if (c.tenYearsOn)
            EXPECT_EQ(later.startOfDay().toSecsSinceEpoch(), info.HiredEndDate);
        else
            EXPECT_EQ(Keel::TimeUtil::StringDate2TimeT("2030/1/2"), info.HiredEndDate);
        // The validity of the cards does not follow the hire dates: they run from midnight today
        // to the last second of the same day ten years later, also for rows that give their own
        // dates.
        for (const std::string& no : {"70" + n, "80" + n}) {
            const CRefPtr<CCard> card = Cards()->GetCardByCardNo(no);
            ASSERT_TRUE(card) << no;
            CardInfo held;
            card->GetCardInfo(held);
            EXPECT_EQ(midnight, held.EffectiveDate) << no;
            EXPECT_EQ(QDateTime(later, QTime(23, 59, 59)).toSecsSinceEpoch(), held.ExpireDate) << no;
        }
    }
    EXPECT_EQ(expected, m_errors.GetErrors());
}

} // namespace
