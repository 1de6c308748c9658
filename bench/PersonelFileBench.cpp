// The person information file at the host's limits: exporting 10,000 persons with 50,000
// cards over 1,000 organisations, and importing that file into an empty module. Each is set
// against a bare loop doing the same work without the page's machinery: the bare export reads
// the same stores and writes the same bytes (checked), the bare import reads the same file and
// stores the same persons, cards and fingerprints (checked) without the row checks, progress
// or messages. Peak memory is reported as a counter, measured in a process of its own. And the
// import beside a bare insert of the very rows it stored, with its commits and the same key.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "ScaleReport.h"
#include "SideProcess.h"
#include "StoreBenchSupport.h"

#include "controller/Personel/BackupStaffInfoObject.h"
#include "controller/Personel/ErrInfoController.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"
#include "Keel/Encrypt.h"
#include "Keel/Guid.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/DBSchema.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

// Times the person file's export and import beside bare loops that must end with the same bytes or
// the same counts. The module lives in process-wide singletons, so a home is swapped in by
// ResetStores, then its tables, then LoadStores. The exports share one populated module and leave
// the path of its file in g_file; the imports read that file, each into an empty module. So order
// counts: the exports run before the imports, which drop the populated stores, and
// BM_ImportPersons leaves the counts that BM_BareImport is held to.
void ResetStores()
{
    ResetStoreSingletons();
}

void LoadStores()
{
    InitStores();
}

// Owns the populated home for the rest of the program, since the exported file in it is still read
// after the stores have moved on to other homes.
std::unique_ptr<DoorwardBench::CBenchHome> g_full;
// Path of the finished export; empty until one has been made, which is how ExportedFile knows that
// it must make it.
std::string g_file;

// The populated module, loaded, and one export file of it.
void UseFull()
{
    // Only the first call populates and loads. A later call does not bring the data back, so
    // nothing that needs the populated stores may run after an import has reset them.
    if (!g_full) {
        g_full = std::make_unique<DoorwardBench::CBenchHome>();
        ResetStores();
        Populate(1);
        LoadStores();
    }
}

// Runs one whole export of all fields into the folder and waits for its end; true only when the
// export started and its finish signal reported success.
bool Export(const QString& folder)
{
    CBackupStaffInfoObject object;
    std::vector<int> fields;
    for (int f = 0; f < CBackupStaffInfoObject::kFieldCount; ++f)
        fields.push_back(f);
    object.SetExportFields(fields);
    bool completed = false;
    QObject::connect(&object, &CBackupStaffInfoObject::SignalBacupFinished, [&](bool ok) { completed = ok; });
    // Removes the file of the run before, so a file found at this path afterwards comes from this
    // export.
    QFile::remove(CBackupStaffInfoObject::ExportFilePath(folder));
    if (!object.StartExport(folder))
        return false;
    // Delivers what was posted to the object at once, as no event loop runs here; a finish that
    // arrives through the queue would otherwise come after completed has been read.
    QCoreApplication::sendPostedEvents(&object);
    return completed;
}

void BM_ExportPersons(benchmark::State& state)
{
    UseFull();
    const QString folder = QString::fromStdString(g_full->Path());
    for (auto _ : state) {
        if (!Export(folder))
            state.SkipWithError("the export did not complete");
    }
    // Kept for BM_BareExport, which compares its bytes with this file, and for the imports, which
    // read it.
    g_file = CBackupStaffInfoObject::ExportFilePath(folder).toStdString();
    state.counters["persons"] = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess("BM_ExportPersons");
}

// The exported file the imports read; made here when an import runs without the export before it
// (alone in the process that measures its peak), and the mark then starts after the export.
const std::string& ExportedFile()
{
    if (g_file.empty()) {
        UseFull();
        const QString folder = QString::fromStdString(g_full->Path());
        const bool ok = Export(folder);
        // After a failed export the path stays empty, so the next caller tries again and does not
        // read a partial file.
        if (ok)
            g_file = CBackupStaffInfoObject::ExportFilePath(folder).toStdString();
        DoorwardBench::ResetHighWaterMark();
    }
    return g_file;
}

// Binary mode keeps line ends as they are, which the byte comparison needs. A file that cannot be
// opened gives an empty string, not an error.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Takes out line feeds only, so "a\nb" becomes "ab" while a carriage return stays.
std::string NoLineFeeds(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
    return text;
}

// The one source of the coding parameters for both bare loops, so that the fingerprints
// BareExportLines encodes and those BareImport decodes use the same ones.
Keel::Encrypt::AESParams FingerCoding()
{
    return Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetDefaultAESParams();
}

// The export as one plain loop: every person's 38 cells from the stores, the cell rule, the
// text mark of credential numbers and phones; the file's lines, written at once.
std::vector<std::string> BareExportLines()
{
    std::vector<int> fields;
    for (int f = 0; f < CBackupStaffInfoObject::kFieldCount; ++f)
        fields.push_back(f);
    std::vector<std::string> lines;
    // The preamble and the header line come first; BareImport skips exactly these before it reads
    // persons.
    lines.push_back(CBackupStaffInfoObject::RulesPreamble(false));
    lines.push_back(CBackupStaffInfoObject::MakeLine(CBackupStaffInfoObject::ExportHeaders(fields), {}));
    std::vector<CRefPtr<CPersonel>> all;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(all);
    COrgnizationManager* orgs = Keel::CSingleton<COrgnizationManager>::Instance();
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    Keel::Encrypt::CAESParamsSetRAII coding(FingerCoding());
    // One set of cells is reused for all persons to spare allocations, so every cell must be
    // assigned or cleared for each person, or a value of the person before would show through.
    std::vector<std::string> cells(CBackupStaffInfoObject::kImportColumns);
    for (const CRefPtr<CPersonel>& p : all) {
        PersonelInfo info;
        p->GetPersonelInfo(info);
        std::vector<std::string> nos;
        p->GetCardNos(nos);
        std::string cardNos;
        // The separator goes before each number but the first: "11" and "12" give "11;12", and a
        // person without cards gets an empty cell.
        for (size_t i = 0; i < nos.size(); ++i)
            cardNos += (i ? ";" : "") + nos[i];
        cells[0] = FixedText(info.PersonelCode);
        cells[1] = orgs->GetOrgnizationPath(FixedText(info.PersonelOrgID));
        cells[2] = NoLineFeeds(FixedText(info.PersonelName));
        cells[3] = std::to_string(info.PersonelGender);
        cells[4] = std::to_string(info.Credentials);
        cells[5] = NoLineFeeds(FixedText(info.CredentialsNo));
        cells[6] = FixedText(info.PersonelBirthDate);
        cells[7] = NoLineFeeds(FixedText(info.PersonelPhone));
        cells[8] = NoLineFeeds(FixedText(info.PersonelPost));
        cells[9] = NoLineFeeds(FixedText(info.HomeAddress));
        cells[10] = NoLineFeeds(FixedText(info.PersonelEmail));
        cells[11] = NoLineFeeds(FixedText(info.Country));
        cells[12] = NoLineFeeds(FixedText(info.City));
        cells[13] = std::to_string(info.Education);
        cells[14] = std::to_string(info.RightInDev);
        cells[15] = Keel::TimeUtil::TimeT2StringDatetime(info.HiredStartDate);
        cells[16] = Keel::TimeUtil::TimeT2StringDatetime(info.HiredEndDate);
        cells[17] = cardNos;
        // Fingerprints and finger cards are filled in only where they exist, so these twenty cells
        // start empty for each person.
        for (int f = 18; f < 38; ++f)
            cells[f].clear();
        std::map<int, FingerData> prints;
        p->GetFingerprints(prints);
        for (const auto& [finger, data] : prints) {
            std::string coded;
            // Finger 0 to 9 goes to cell 18 to 27, finger 3 to cell 21 for instance. A finger
            // outside that range or a print that fails to encode leaves its cell empty.
            if (finger >= 0 && finger < 10 && Keel::Encrypt::Base64AndAESEncode(coded, data.FingerContent))
                cells[18 + finger] = coded;
        }
        std::vector<std::string> cardIds;
        p->GetCardIDs(cardIds);
        for (const std::string& id : cardIds) {
            if (CRefPtr<CCard> card = cards->GetCardByID(id)) {
                // Each set bit is a finger tied to this card, and the card's number goes in that
                // finger's cell from 28 on. A mask of 5 has bits 0 and 2, so cells 28 and 30 are
                // written. When two cards claim one finger, the later card's number stands.
                const int mask = card->GetFingers();
                for (int i = 0; i < 10; ++i)
                    if (mask & (1 << i))
                        cells[28 + i] = card->GetCardNo();
            }
        }
        std::string line;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i)
                line += ',';
            std::string cell = Keel::CSVCell::ExportCell(cells[i]);
            // The text mark is added after the cell rule, and inside the opening quote when the
            // rule has quoted the cell: 123 becomes '123, and "1,2" becomes "'1,2". An empty cell
            // becomes the mark alone.
            if (i == 5 || i == 7)
                cell.insert(!cell.empty() && cell[0] == '"' ? 1 : 0, 1, '\'');
            line += cell;
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

void BM_BareExport(benchmark::State& state)
{
    UseFull();
    // Needs g_file, so BM_ExportPersons must have run before this in the same process.
    const std::string expected = ReadAll(g_file);
    const std::string out = g_full->Path() + "bare.csv";
    for (auto _ : state) {
        {
            // The inner block closes the file before it is read back, and keeps the closing within
            // the timed part.
            mini::csv::ofstream file(out);
            Keel::CSVConvert::CSVExport(file, BareExportLines());
        }
        state.PauseTiming();
        const std::string bytes = ReadAll(out);
        if (bytes != expected) {
            size_t at = 0;
            // Stops at the first differing byte, or at the end of the shorter text when one is the
            // beginning of the other.
            while (at < bytes.size() && at < expected.size() && bytes[at] == expected[at])
                ++at;
            // Shows 80 bytes of each side from 40 before the difference: one at 100 shows bytes 60
            // to 139. Below 41 the window starts at 0, so the subtraction cannot wrap.
            std::fprintf(stderr, "bare %zu bytes, page %zu; first difference at %zu: bare \"%s\" page \"%s\"\n",
                         bytes.size(), expected.size(), at, bytes.substr(at > 40 ? at - 40 : 0, 80).c_str(),
                         expected.substr(at > 40 ? at - 40 : 0, 80).c_str());
            state.SkipWithError("the bare export wrote other bytes than the page's");
            break;
        }
        state.ResumeTiming();
    }
}

// What a module holds after an import, as three totals. Comparing these is cheap, and tells that
// as much was stored, not that each value is equal.
struct ImportCounts {
    int persons = 0;
    int cards = 0;
    int fingers = 0;
};

// Walks all persons for their fingerprints, so it belongs in the paused part of a benchmark.
ImportCounts HeldCounts()
{
    ImportCounts held;
    std::vector<CRefPtr<CPersonel>> all;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(all);
    held.persons = static_cast<int>(all.size());
    held.cards = Keel::CSingleton<CCardManager>::Instance()->GetCardCount();
    for (const CRefPtr<CPersonel>& p : all) {
        std::map<int, FingerData> prints;
        p->GetFingerprints(prints);
        held.fingers += static_cast<int>(prints.size());
    }
    return held;
}

// Set by BM_ImportPersons after each good iteration and expected by BM_BareImport, which must
// therefore run later in the same process; until then it is all zeros.
ImportCounts g_importHeld;

// An empty module with its root organisation, as the import starts from.
void EmptyModule(std::unique_ptr<DoorwardBench::CBenchHome>& home)
{
    home = std::make_unique<DoorwardBench::CBenchHome>();
    ResetStores();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    // The tables have to be there before LoadStores, as the new home starts without them.
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        conn.Execute(decl.createSql);
    LoadStores();
    // The root has no parent and sits at level 1. BareImport hangs new organisations under it and
    // leaves out the first part of a path when it equals this name.
    Keel::CSingleton<COrgnizationManager>::Instance()->AddOrgnization("Organisation 0", "", "", 1, true);
}

// The import as one plain loop: the file's records split into cells, each person stored with
// its organisation path (made on first sight), cards and fingerprints; duplicate names and
// credential numbers skipped as the import skips them. No per-row checks, messages or
// progress.
void BareImport(const std::string& path)
{
    mini::csv::ifstream in(path);
    std::vector<std::string> lines;
    // Nothing is stored when the file cannot be read; the caller notices by the counts.
    if (!in.is_open() || !Keel::CSVConvert::CSVImport(in, lines))
        return;
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    COrgnizationManager* orgs = Keel::CSingleton<COrgnizationManager>::Instance();
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    OrgnizationInfo rootInfo;
    orgs->GetRootOrgnizationInfo(rootInfo);
    const CRefPtr<COrgnization> root = orgs->FindOrgnization(rootInfo.OrgID, std::string());
    // Organisations already met, by full path and by each leading part of a path, so that one
    // shared by many persons is looked up or added once.
    std::unordered_map<std::string, CRefPtr<COrgnization>> byPath;
    std::unordered_set<std::string> names, credentials;
    // The file gives no dates for cards, so each card is valid from the start of today until the
    // last second of the same day ten years on.
    const int64_t effective = QDate::currentDate().startOfDay().toSecsSinceEpoch();
    const int64_t expire = QDateTime(QDate::currentDate().addYears(10), QTime(23, 59, 59)).toSecsSinceEpoch();
    Keel::Encrypt::CAESParamsSetRAII coding(FingerCoding());
    // Paired with the call after the loop. Rows are left with continue and never with return, so
    // the batch is always ended.
    persons->BatchOperate(true);
    // Starts after the preamble and the one header line.
    for (size_t index = CBackupStaffInfoObject::kPreambleLines + 1; index < lines.size(); ++index) {
        std::vector<std::string> cell = Keel::CSVCell::SplitRow(lines[index]);
        // The cells are read by fixed position up to 37, so a line with another number of them is
        // passed over.
        if (cell.size() != static_cast<size_t>(CBackupStaffInfoObject::kImportColumns))
            continue;
        for (size_t i = 0; i < cell.size(); ++i) {
            std::string_view text = cell[i];
            // The reverse of the export's order: there the mark went on after the cell rule, so
            // here it comes off before ImportCell undoes that rule.
            if ((i == 5 || i == 7) && !text.empty() && text.front() == '\'')
                text.remove_prefix(1);
            cell[i] = Keel::CSVCell::ImportCell(text);
        }
        // The name is recorded first, so a row refused for its credential number still uses up its
        // name. A row refused for its name does not record its number, as the test stops there.
        // Empty credential numbers never count as duplicates.
        if (!names.insert(cell[2]).second || (!cell[5].empty() && !credentials.insert(cell[5]).second))
            continue;
        // A reference into the map, held while more paths are inserted below. That works because
        // unordered_map keeps references to its elements valid when it grows; a container that
        // moves its elements would break it.
        CRefPtr<COrgnization>& org = byPath[cell[1]];
        if (!org) {
            std::vector<std::string> parts;
            CBackupStaffInfoObject::SplitOrgPath(cell[1], parts);
            CRefPtr<COrgnization> at = root;
            std::string sofar;
            // Walks down from the root and makes what is missing. For "Organisation 0/A/B" the
            // first part is the root itself, then "Organisation 0/A" is added under it and
            // "Organisation 0/A/B" under that; a later "Organisation 0/A/C" finds A and adds only
            // C. A path without parts leaves the person at the root.
            for (size_t k = 0; k < parts.size(); ++k) {
                sofar += (k ? "/" : "") + parts[k];
                if (k == 0 && parts[k] == at->GetOrgName())
                    continue;
                CRefPtr<COrgnization>& known = byPath[sofar];
                if (!known)
                    known = orgs->AddOrgnization(parts[k], at->GetOrgID(), std::string(), at->GetOrgLevel() + 1, true);
                at = known;
            }
            org = at;
        }
        PersonelInfo info;
        DBSessionUtil::CopyFixedText(info.PersonelCode, cell[0]);
        DBSessionUtil::CopyFixedText(info.PersonelName, cell[2]);
        info.PersonelGender = std::atoi(cell[3].c_str());
        info.Credentials = std::atoi(cell[4].c_str());
        DBSessionUtil::CopyFixedText(info.CredentialsNo, cell[5]);
        DBSessionUtil::CopyFixedText(info.PersonelBirthDate, cell[6]);
        DBSessionUtil::CopyFixedText(info.PersonelPhone, cell[7]);
        DBSessionUtil::CopyFixedText(info.PersonelPost, cell[8]);
        DBSessionUtil::CopyFixedText(info.HomeAddress, cell[9]);
        DBSessionUtil::CopyFixedText(info.PersonelEmail, cell[10]);
        DBSessionUtil::CopyFixedText(info.Country, cell[11]);
        DBSessionUtil::CopyFixedText(info.City, cell[12]);
        info.Education = std::atoi(cell[13].c_str());
        info.RightInDev = std::atoi(cell[14].c_str());
        info.HiredStartDate = Keel::TimeUtil::StringDate2TimeT(cell[15]);
        info.HiredEndDate = Keel::TimeUtil::StringDate2TimeT(cell[16]);
        // The organisation is named in three fields of the person: its text id, its index and,
        // from its info record, its ID. They must all come from the same organisation.
        DBSessionUtil::CopyFixedText(info.PersonelOrgID, org->GetOrgID());
        info.PersonelIndex = org->GetOrgIndex();
        OrgnizationInfo orgInfo;
        org->GetOrgnizationInfo(orgInfo);
        info.ORGID = orgInfo.ID;
        const CRefPtr<CPersonel> person = persons->AddPersonel(info);
        // A refused person gets no cards or prints, and its organisation is not told of it.
        if (!person)
            continue;
        // The link is kept on both sides: the person carries the organisation's id, and the
        // organisation lists the person. The id is asked of the stored person, since info was not
        // given one here.
        org->AddPersonelID(person->GetPersonelID());
        std::vector<std::string> numbers;
        Keel::StringUtil::SplitString(numbers, cell[17], ";");
        for (const std::string& no : numbers) {
            CardInfo card;
            // The file carries card numbers only, so each card gets a fresh id.
            DBSessionUtil::CopyFixedText(card.CardID, Keel::GuidUtil::CreateGuid());
            DBSessionUtil::CopyFixedText(card.CardHolderID, person->GetPersonelID());
            DBSessionUtil::CopyFixedText(card.CardNo, no);
            card.EffectiveDate = effective;
            card.ExpireDate = expire;
            int32_t result = 0;
            // Only a card the manager accepted is tied to the person.
            if (CRefPtr<CCard> added = cards->AddCard(card, result))
                person->AddCard(added->GetCardID());
        }
        // Gathers the fingers by card number so that each card is set once with its full mask:
        // fingers 0 and 2 on one card give 1 | 4 = 5. Setting them one at a time would leave the
        // last finger only.
        std::map<std::string, int> masks;
        for (int f = 0; f < 10; ++f) {
            FingerData data;
            // An empty or undecodable print is left out, and its finger then does not count
            // towards a card's mask either.
            if (cell[18 + f].empty() || !Keel::Encrypt::AESBase64Decode(data.FingerContent, cell[18 + f]))
                continue;
            // The file has no column for quality, so a fixed value is given.
            data.FingerQuality = 100;
            person->SetFingerprint(f, data);
            if (!cell[28 + f].empty())
                masks[cell[28 + f]] |= 1 << f;
        }
        // Runs after the person's cards were added, since they are found by number through the
        // manager.
        for (const auto& [no, mask] : masks)
            if (CRefPtr<CCard> card = cards->GetCardByCardNo(no))
                card->SetFingers(mask);
    }
    persons->BatchOperate(false);
}

void BM_ImportPersons(benchmark::State& state)
{
    // Fetched before the loop: making the file needs the populated stores, which the first
    // iteration replaces.
    const std::string file = ExportedFile();
    for (auto _ : state) {
        state.PauseTiming();
        // Lives for one iteration and is destroyed at its end, after ResetStores has let go of the
        // stores that work in it.
        DoorwardBench::CBenchHome empty;
        ResetStores();
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            conn.Execute(decl.createSql);
        LoadStores();
        Keel::CSingleton<COrgnizationManager>::Instance()->AddOrgnization("Organisation 0", "", "", 1, true);
        state.ResumeTiming();
        CErrInfoController errors;
        CBackupStaffInfoObject object;
        StaffRows rows;
        const int total = object.ParseImportFile(rows, QString::fromStdString(file), &errors);
        int saved = 0;
        // Parsing stays outside the batch; only the saving step is bracketed.
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(true);
        CBackupStaffInfoObject::SaveImportedPersonels(rows, saved, &errors);
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(false);
        state.PauseTiming();
        // The shared data set repeats credential numbers, whose later holders the import refuses.
        const int held = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
        // All rows must be read, the saved count must match what the module holds, and at least
        // nine tenths must be taken: 9,000 of 10,000. The multiplication comes first, as 9 / 10
        // alone is 0 in integers. Each person held must also have all its cards.
        if (total != kPersons || saved != held || saved < kPersons * 9 / 10 ||
            Keel::CSingleton<CCardManager>::Instance()->GetCardCount() != held * kCardsPerPerson) {
            std::fprintf(stderr, "read %d, saved %d, cards %d, first message: %s\n", total, saved,
                         Keel::CSingleton<CCardManager>::Instance()->GetCardCount(),
                         errors.IsEmpty() ? "" : errors.GetErrors().front().toStdString().c_str());
            state.SkipWithError("the import did not take every person and card");
            ResetStores();
            break;
        }
        state.counters["saved"] = saved;
        // Taken before ResetStores, which drops the stores it counts.
        g_importHeld = HeldCounts();
        ResetStores();
        state.ResumeTiming();
    }
    state.counters["peak_MB"] = DoorwardBench::PeakInOwnProcess("BM_ImportPersons");
}

void BM_BareImport(benchmark::State& state)
{
    const std::string file = ExportedFile();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<DoorwardBench::CBenchHome> home;
        EmptyModule(home);
        state.ResumeTiming();
        BareImport(file);
        state.PauseTiming();
        const ImportCounts held = HeldCounts();
        // Guards the comparison of times: a bare loop that stored less would look faster than it
        // is.
        if (held.persons != g_importHeld.persons || held.cards != g_importHeld.cards ||
            held.fingers != g_importHeld.fingers) {
            std::fprintf(stderr, "bare import held %d persons, %d cards, %d fingers; the page's %d, %d, %d\n",
                         held.persons, held.cards, held.fingers, g_importHeld.persons, g_importHeld.cards,
                         g_importHeld.fingers);
            state.SkipWithError("the bare import stored other data than the page's");
            ResetStores();
            break;
        }
        ResetStores();
        state.ResumeTiming();
    }
}

// Every row a connection wrote, in the order written and cut at its commits, from the engine's
// own hooks: the table, the row id and whether the row was deleted.
class CWriteLog {
public:
    // Only where a row was written, not what was in it: the hook gives no column values, so
    // CFinalRows reads them afterwards.
    struct Write {
        std::string table;
        sqlite3_int64 rowid = 0;
        bool deleted = false;
    };
    // SQLite keeps one hook of each kind per connection, so a second log on the same connection
    // would silence the first.
    explicit CWriteLog(sqlite3* db) : m_db(db)
    {
        sqlite3_update_hook(m_db, &CWriteLog::OnRow, this);
        sqlite3_commit_hook(m_db, &CWriteLog::OnCommit, this);
    }
    // Removes the hooks, which hold a pointer to this object; the connection must therefore still
    // be open when the log is destroyed.
    ~CWriteLog()
    {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
    }
    // A copy would not be the object the hooks point to, and its destructor would take them away
    // from the original.
    CWriteLog(const CWriteLog&) = delete;
    CWriteLog& operator=(const CWriteLog&) = delete;
    const std::vector<std::vector<Write>>& Commits() const { return m_commits; }

private:
    static void OnRow(void* self, int op, const char*, const char* table, sqlite3_int64 rowid)
    {
        // Inserts and updates are logged alike, as both are later written by the same put. The
        // table name is copied into the entry.
        static_cast<CWriteLog*>(self)->m_open.push_back({table, rowid, op == SQLITE_DELETE});
    }
    static int OnCommit(void* self)
    {
        auto* me = static_cast<CWriteLog*>(self);
        me->m_commits.push_back(std::move(me->m_open));
        // A moved-from vector has no promised content, so it is cleared before the next
        // transaction's rows are added.
        me->m_open.clear();
        // Zero lets the commit go on; any other value would turn it into a rollback.
        return 0;
    }

    // Borrowed, never closed here.
    sqlite3* m_db;
    // Rows written since the last commit.
    std::vector<Write> m_open;
    std::vector<std::vector<Write>> m_commits;
};

// The rows of the written tables as the import left them, by table and row id, each with its
// column values; and the statement that puts such a row back by its id.
struct CFinalRows {
    struct Table {
        std::string insert;
        std::unordered_map<sqlite3_int64, std::vector<sqlite3_value*>> rows;
    };
    std::map<std::string, Table> tables;

    CFinalRows(sqlite3* db, const std::vector<std::vector<CWriteLog::Write>>& commits)
    {
        // The lookup alone creates the entry, so each written table appears once however many rows
        // it had.
        for (const auto& commit : commits)
            for (const CWriteLog::Write& w : commit)
                tables[w.table];
        for (auto& [name, table] : tables) {
            sqlite3_stmt* st = nullptr;
            // Column 0 is the row id and the table's own columns follow from 1. All rows of the
            // table are read, including any that were there before the log began.
            sqlite3_prepare_v2(db, ("SELECT rowid, * FROM \"" + name + "\"").c_str(), -1, &st, nullptr);
            const int columns = sqlite3_column_count(st);
            // The row id is named outright and the loop starts at 1, because a table whose integer
            // primary key stands for the row id may report that key's name for column 0. Columns a
            // and b of table T give INSERT OR REPLACE INTO "T"(rowid,"a","b") VALUES(?,?,?).
            std::string names = "rowid", marks = "?";
            for (int c = 1; c < columns; ++c) {
                names += std::string(",\"") + sqlite3_column_name(st, c) + "\"";
                marks += ",?";
            }
            table.insert = "INSERT OR REPLACE INTO \"" + name + "\"(" + names + ") VALUES(" + marks + ")";
            while (sqlite3_step(st) == SQLITE_ROW) {
                std::vector<sqlite3_value*>& values = table.rows[sqlite3_column_int64(st, 0)];
                // Duplicated because a column's value lasts only until the next step. The copies
                // belong to this object and are freed in its destructor, which is why it cannot be
                // copied.
                for (int c = 0; c < columns; ++c)
                    values.push_back(sqlite3_value_dup(sqlite3_column_value(st, c)));
            }
            sqlite3_finalize(st);
        }
    }
    ~CFinalRows()
    {
        for (auto& table : tables)
            for (auto& row : table.second.rows)
                for (sqlite3_value* v : row.second)
                    sqlite3_value_free(v);
    }
    CFinalRows(const CFinalRows&) = delete;
    CFinalRows& operator=(const CFinalRows&) = delete;
};

// The import file read whole and split plainly into lines and cells, as any reader of it must
// before it stores a row; the number of cells.
size_t PlainSplit(const std::string& file)
{
    const std::string bytes = ReadAll(file);
    std::vector<std::vector<std::string>> lines;
    size_t from = 0, cells = 0;
    while (from < bytes.size()) {
        size_t end = bytes.find('\n', from);
        if (end == std::string::npos)
            end = bytes.size();
        // Leaves a carriage return before the line feed out of the last cell: "a,b\r\n" gives "a"
        // and "b".
        const size_t stop = end > from && bytes[end - 1] == '\r' ? end - 1 : end;
        std::vector<std::string>& line = lines.emplace_back();
        for (size_t at = from;;) {
            // The search may run into a later line or find nothing; the minimum holds it to this
            // line's end. "a,,b" gives three cells, and an empty line gives one empty cell. Quotes
            // are not looked at, so a quoted comma splits too.
            const size_t comma = std::min(bytes.find(',', at), stop);
            line.emplace_back(bytes, at, comma - at);
            if (comma == stop)
                break;
            at = comma + 1;
        }
        cells += line.size();
        // For a last line without a line feed this passes the size, which ends the loop.
        from = end + 1;
    }
    // Makes the split cells count as used, so the optimiser cannot drop the work being timed.
    benchmark::DoNotOptimize(lines.data());
    return cells;
}

// The import's file read and split (PlainSplit), then the rows it stored written plainly into a
// fresh file of the same schema and key: each commit of the import again as one transaction
// holding the same rows in the same order, every row put by one prepared statement of its table
// (a row deleted later deleted again). Seconds.
double BareInsertOf(const std::string& file, const std::string& path, const CFinalRows& rows,
                    const std::vector<std::vector<CWriteLog::Write>>& commits)
{
    Rowvault::CSQLite3Conn conn;
    conn.Open(path, true, std::string());
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        conn.Execute(decl.createSql);
    // Opening the file and creating the tables come before the timer, as the import too is timed
    // from a module whose tables exist.
    sqlite3* db = conn.GetConnectPtr();
    DoorwardBench::CWallTimer timer;
    timer.Start();
    if (PlainSplit(file) == 0)
        return 0;
    // Prepared once per table and used for all commits, so the time goes to the rows and not to
    // parsing SQL.
    std::map<std::string, std::pair<sqlite3_stmt*, sqlite3_stmt*>> statements; // put, delete
    for (const auto& [name, table] : rows.tables) {
        auto& pair = statements[name];
        sqlite3_prepare_v2(db, table.insert.c_str(), -1, &pair.first, nullptr);
        sqlite3_prepare_v2(db, ("DELETE FROM \"" + name + "\" WHERE rowid=?").c_str(), -1, &pair.second, nullptr);
    }
    for (const auto& commit : commits) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const CWriteLog::Write& w : commit) {
            const auto& [put, del] = statements[w.table];
            const auto& table = rows.tables.at(w.table);
            const auto row = table.rows.find(w.rowid);
            // A row written in one commit and deleted in a later one has no final values, so its
            // earlier write is also done as a delete, which then finds nothing. A row written
            // several times gets its final values each time.
            if (w.deleted || row == table.rows.end()) {
                sqlite3_bind_int64(del, 1, w.rowid);
                sqlite3_step(del);
                sqlite3_reset(del);
                continue;
            }
            // Parameters count from 1 and the values from 0, so the row id in position 0 goes to
            // the first parameter. Every parameter is bound anew for each row, so nothing carries
            // over from the row before.
            for (size_t c = 0; c < row->second.size(); ++c)
                sqlite3_bind_value(put, static_cast<int>(c + 1), row->second[c]);
            sqlite3_step(put);
            // A statement must be reset before it can be bound and run again.
            sqlite3_reset(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    // Finalized before the connection is closed at the function's end, as an open statement would
    // hinder that.
    for (auto& statement : statements) {
        sqlite3_finalize(statement.second.first);
        sqlite3_finalize(statement.second.second);
    }
    timer.Stop();
    return timer.Seconds();
}

// The import of the file (parse and save step, as the page runs them) into an empty module, and
// in the same iteration a bare read and split of the same file followed by an insert of the very
// rows it stored with its commits and the same key; medians of the iterations and their ratios,
// with the commits and rows of the import.
void BM_ImportBesideBareInsert(benchmark::State& state)
{
    const std::string file = ExportedFile();
    std::vector<double> imports, bares, ratios;
    double commits = 0, writes = 0;
    for (auto _ : state) {
        std::unique_ptr<DoorwardBench::CBenchHome> empty;
        EmptyModule(empty);
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        // Hooked in after EmptyModule, so the creation of the tables and of the root organisation
        // is not in the log.
        auto log = std::make_unique<CWriteLog>(conn.GetConnectPtr());
        DoorwardBench::CWallTimer timer;
        timer.Start();
        CErrInfoController errors;
        CBackupStaffInfoObject object;
        StaffRows rows;
        object.ParseImportFile(rows, QString::fromStdString(file), &errors);
        int saved = 0;
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(true);
        CBackupStaffInfoObject::SaveImportedPersonels(rows, saved, &errors);
        Keel::CSingleton<CPersonelManager>::Instance()->BatchOperate(false);
        timer.Stop();
        // A copy, since the log is dropped next. Dropping it takes the hooks off while the
        // connection is still open.
        const std::vector<std::vector<CWriteLog::Write>> written = log->Commits();
        log.reset();
        if (saved < kPersons * 9 / 10) {
            state.SkipWithError("the import did not take the persons");
            ResetStores();
            break;
        }
        // Has to be read before ResetStores, while the module that was imported into is still
        // there.
        const CFinalRows finalRows(conn.GetConnectPtr(), written);
        const double bare = BareInsertOf(file, empty->Path() + "bare.db", finalRows, written);
        imports.push_back(timer.Seconds());
        bares.push_back(bare);
        // Taken per iteration, so both times come from the same moment and a slow spell of the
        // machine weighs on both.
        ratios.push_back(timer.Seconds() / bare);
        // Overwritten each time; the counters show the last iteration's commits and rows.
        commits = static_cast<double>(written.size());
        writes = 0;
        for (const auto& commit : written)
            writes += static_cast<double>(commit.size());
        ResetStores();
    }
    state.counters["import_ms"] = DoorwardBench::Median(imports) * 1000;
    state.counters["bare_ms"] = DoorwardBench::Median(bares) * 1000;
    state.counters["ratio"] = DoorwardBench::Median(ratios);
    // Without a finished iteration there is no smallest element to read, so 0 is given.
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["commits"] = commits;
    state.counters["rows_written"] = writes;
}

// Registered in the order they depend on each other: the export makes the file, the bare export
// needs it and the populated stores, and the import's counts come before the bare import. Real
// time is used because waiting for the disk is part of the cost and would not show in processor
// time.
BENCHMARK(BM_ExportPersons)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3))->UseRealTime();
BENCHMARK(BM_BareExport)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3))->UseRealTime();
BENCHMARK(BM_ImportPersons)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(2))->UseRealTime();
BENCHMARK(BM_BareImport)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(2))->UseRealTime();
BENCHMARK(BM_ImportBesideBareInsert)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(5))->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication, which picks its platform when it is built. The last argument 0
    // leaves a platform chosen by the caller in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    TesselGUIToolkit::Testing::SetTestMode(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::ReportBenchmarkSide();
    // Lets go of the stores while the application object still exists, and before g_full is
    // destroyed after main.
    ResetStores();
    return 0;
}
