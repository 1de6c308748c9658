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
#include "logical/PostToGui.h"

#include "Keel/CSVCell.h"
#include "Keel/CodePage.h"
#include "Keel/Encrypt.h"
#include "Keel/Guid.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"
#include "Schemalift/DataEncryptionMgr.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/CustomConfigMgr.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cstring>
#include <set>

#include <unordered_map>
#include <unordered_set>

namespace Doorward {

namespace {

constexpr int kCellCredentialsNo = 5;
constexpr int kCellPhone = 7;
constexpr int kFingerField = 18;

QString TrObj(const char* text)
{
    return QCoreApplication::translate("Doorward::CBackupStaffInfoObject", text);
}

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

CCardManager* Cards()
{
    return Keel::CSingleton<CCardManager>::Instance();
}

std::string Utf8(const QString& text)
{
    return text.toStdString();
}

std::string Local(const QString& text)
{
    return TesselGUIToolkit::ConvertFromUnicode(text);
}

QString FromLocal(const std::string& text)
{
    return TesselGUIToolkit::ConvertToUnicode(text);
}

QString WithoutLineFeeds(QString text)
{
    return text.remove(QLatin1Char('\n'));
}

bool IsUtf8(const std::string& text)
{
    // Most cells are plain ASCII, which is UTF-8 as it stands; the codec judges the rest.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return true;
    static QTextCodec* const utf8 = QTextCodec::codecForMib(106);
    QTextCodec::ConverterState state;
    utf8->toUnicode(text.data(), static_cast<int>(text.size()), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// The patterns a person row is checked by, each matched as a whole text; compiled once for a
// file, not once a row.
struct RowPatterns {
    // The name and card patterns mark their own ends; the others are anchored whole.
    static QRegularExpression Whole(const char* pattern)
    {
        return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    }
    static bool Matches(const QRegularExpression& re, const std::string& text)
    {
        return re.match(QString::fromStdString(text)).hasMatch();
    }
    const QRegularExpression name{QStringLiteral("^[^()\\/:*?\"<>|]{1,32}$")};
    const QRegularExpression card{QStringLiteral("^[0-9a-zA-Z]{1,20}$")};
    const QRegularExpression oneOrTwo = Whole("[1-2]"); // gender, device operate role
    const QRegularExpression credentialType = Whole("[1-9]");
    const QRegularExpression education = Whole("[1-5]");
    const QRegularExpression credentialsNo = Whole("[0-9a-zA-Z-]{1,32}");
    const QRegularExpression phone = Whole("[0-9]{1,16}");
};

// The dates an import gives where a file leaves them out, all of one day, taken once as the
// import starts: Qt reads the local zone afresh for each of them, some fifty times a person.
struct ImportDates {
    ImportDates()
    {
        const QDate day = QDate::currentDate();
        const QDate tenYearsOn = day.addYears(10);
        today = Utf8(day.toString(QStringLiteral("yyyy-MM-dd")));
        midnight = day.startOfDay().toSecsSinceEpoch();
        tenYearsOnMidnight = tenYearsOn.startOfDay().toSecsSinceEpoch();
        tenYearsOnLastSecond = QDateTime(tenYearsOn, QTime(23, 59, 59)).toSecsSinceEpoch();
    }
    std::string today; // "yyyy-MM-dd"
    int64_t midnight = 0;
    int64_t tenYearsOnMidnight = 0;
    int64_t tenYearsOnLastSecond = 0;
};

int ToInt(const std::string& cell)
{
    return QString::fromStdString(cell).toInt();
}

// The fingerprint coding parameters of the installation, current for one person's cells.
Keel::Encrypt::AESParams FingerParams()
{
    return Keel::CSingleton<Schemalift::CDataEncryptionMgr>::Instance()->GetDefaultAESParams();
}

} // namespace

CBackupStaffInfoObject::CBackupStaffInfoObject(QObject* parent) : QObject(parent)
{
    // The signal itself is posted (PostToGui, queued): a direct connection.
    connect(this, &CBackupStaffInfoObject::SignalBackupContext, this, &CBackupStaffInfoObject::OnStartBackupContext);
}

CBackupStaffInfoObject::~CBackupStaffInfoObject() = default;

QString CBackupStaffInfoObject::StaffFieldName(int field)
{
    static const char* const kNames[kFieldCount] = {"Personel ID",
                                                    "Orgnization",
                                                    "Personel Name",
                                                    "Gender",
                                                    "Credential Type",
                                                    "Credential No",
                                                    "Birth Date",
                                                    "Phone",
                                                    "Job Title",
                                                    "Address",
                                                    "Mail",
                                                    "Country",
                                                    "City",
                                                    "Education",
                                                    "Device Operate Role",
                                                    "Hire Start Date",
                                                    "Hire End Date",
                                                    "Card No.",
                                                    "Finger"};
    if (field < 0 || field >= kFieldCount)
        return QString();
    return QCoreApplication::translate("QObject", kNames[field]);
}

std::string CBackupStaffInfoObject::RulesPreamble(bool templateForm)
{
    const auto t = [](const char* s) { return TrObj(s); };
    const QStringList rules = {
        QStringLiteral("1.") + t("The items with asterisk are required."),
        QStringLiteral("2.") + t("Gender") + QStringLiteral(" 1:") + t("Male") + QStringLiteral(" 2:") + t("Female"),
        QStringLiteral("3.") + t("Credentials Type") + QStringLiteral(" 1:") + t("ID Card") + QStringLiteral(" 2:") +
            t("Student Card") + QStringLiteral(" 3:") + t("Officer Card") + QStringLiteral(" 4:") +
            t("Hong Kong and Macao Passport") + QStringLiteral(" 5:") + t("Driver's license") + QStringLiteral(" 6:") +
            t("Passport") + QStringLiteral(" 7:") + t("Other"),
        QStringLiteral("4.") + t("Education Type") + QStringLiteral(" 1:") + t("Senior Middle School") +
            QStringLiteral(" 2:") + t("Junior College Education") + QStringLiteral(" 3:") +
            t("Regular College Course") + QStringLiteral(" 4:") + t("Master") + QStringLiteral(" 5:") + t("Doctor"),
        QStringLiteral("5.") + t("Device Operate Role") + QStringLiteral(" 1:") + t("Normal User") +
            QStringLiteral(" 2:") + t("Administrator"),
        QStringLiteral("6.") + t("The Date Format") + (templateForm ? QStringLiteral(":") : QStringLiteral(" ")) +
            t("YYYY/MM/DD"),
        QStringLiteral("7.") + t("Please separate multiple card numbers with ';'"),
        QStringLiteral("8.") +
            t("f1 ~ f10 in turn from the little finger to the right thumb little finger fingerprint data."),
        QStringLiteral("9.") + t("f1card ~ f10card in order from the little finger to the right thumb little finger "
                                 "fingerprint data associated card number."),
    };
    // Nine rules, each a cell after a cell holding a line feed: ten lines of the file, written
    // as they stand (the rules hold no delimiter).
    std::string line = Local(t("Rules:"));
    for (const QString& rule : rules)
        line += ",\n," + Local(rule);
    return line;
}

QStringList CBackupStaffInfoObject::TemplateHeaders()
{
    QStringList headers;
    for (int f = 0; f < 18; ++f)
        headers.append((f < 4 ? QStringLiteral("*") : QString()) + StaffFieldName(f));
    for (int i = 1; i <= 10; ++i)
        headers.append(QCoreApplication::translate("Doorward::CStaffImportResultModel", "f%1").arg(i));
    for (int i = 1; i <= 10; ++i)
        headers.append(QCoreApplication::translate("Doorward::CStaffImportResultModel", "f%1card").arg(i));
    return headers;
}

QStringList CBackupStaffInfoObject::ExportHeaders(const std::vector<int>& fields)
{
    QStringList headers;
    for (int f : fields) {
        if (f != kFingerField) {
            headers.append(StaffFieldName(f));
            continue;
        }
        for (int i = 1; i <= 10; ++i)
            headers.append(TrObj("f%1").arg(i));
        for (int i = 1; i <= 10; ++i)
            headers.append(TrObj("f%1card").arg(i));
    }
    return headers;
}

std::string CBackupStaffInfoObject::MakeLine(const QStringList& cells, const std::vector<int>& apostropheCells)
{
    std::string line;
    for (int i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += ',';
        std::string cell = Keel::CSVCell::ExportCell(Local(cells[i]));
        if (std::find(apostropheCells.begin(), apostropheCells.end(), i) != apostropheCells.end()) {
            // The text mark goes inside the quotes of a quoted cell, so the field stays whole.
            cell.insert(!cell.empty() && cell[0] == '"' ? 1 : 0, 1, '\'');
        }
        line += cell;
    }
    return line;
}

QStringList CBackupStaffInfoObject::ExportCells(const StaffInfoRecord& record, const std::vector<int>& fields)
{
    const PersonelInfo& info = record.Info;
    QStringList cells;
    for (int f : fields) {
        switch (f) {
        case 0:
            cells.append(QString::fromStdString(FixedText(info.PersonelCode)));
            break;
        case 1:
            cells.append(WithoutLineFeeds(FromLocal(Orgs()->GetOrgnizationPath(FixedText(info.PersonelOrgID)))));
            break;
        case 2:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.PersonelName))));
            break;
        case 3:
            cells.append(QString::number(info.PersonelGender));
            break;
        case 4:
            cells.append(QString::number(info.Credentials));
            break;
        case 5:
            cells.append(WithoutLineFeeds(QString::fromStdString(FixedText(info.CredentialsNo))));
            break;
        case 6:
            cells.append(WithoutLineFeeds(QString::fromStdString(FixedText(info.PersonelBirthDate))));
            break;
        case 7:
            cells.append(WithoutLineFeeds(QString::fromStdString(FixedText(info.PersonelPhone))));
            break;
        case 8:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.PersonelPost))));
            break;
        case 9:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.HomeAddress))));
            break;
        case 10:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.PersonelEmail))));
            break;
        case 11:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.Country))));
            break;
        case 12:
            cells.append(WithoutLineFeeds(FromLocal(FixedText(info.City))));
            break;
        case 13:
            cells.append(QString::number(info.Education));
            break;
        case 14:
            cells.append(QString::number(info.RightInDev));
            break;
        case 15:
            cells.append(QString::fromStdString(Keel::TimeUtil::TimeT2StringDatetime(info.HiredStartDate)));
            break;
        case 16:
            cells.append(QString::fromStdString(Keel::TimeUtil::TimeT2StringDatetime(info.HiredEndDate)));
            break;
        case 17:
            cells.append(FromLocal(record.CardNos));
            break;
        case kFingerField: {
            QStringList fingers, fingerCards;
            for (int i = 0; i < 10; ++i) {
                fingers.append(QString());
                fingerCards.append(QString());
            }
            if (CRefPtr<CPersonel> p = Personels()->GetPersonelByID(FixedText(info.PersonelID))) {
                std::map<int, FingerData> prints;
                p->GetFingerprints(prints);
                Keel::Encrypt::CAESParamsSetRAII params(FingerParams());
                for (const auto& [finger, data] : prints) {
                    std::string coded;
                    if (finger >= 0 && finger < 10 && Keel::Encrypt::Base64AndAESEncode(coded, data.FingerContent))
                        fingers[finger] = QString::fromStdString(coded);
                }
                std::vector<std::string> cardIds;
                p->GetCardIDs(cardIds);
                for (const std::string& id : cardIds) {
                    CRefPtr<CCard> card = Cards()->GetCardByID(id);
                    if (!card)
                        continue;
                    const int mask = card->GetFingers();
                    for (int i = 0; i < 10; ++i) {
                        if (mask & (1 << i))
                            fingerCards[i] = QString::fromStdString(card->GetCardNo());
                    }
                }
            }
            cells.append(fingers);
            cells.append(fingerCards);
            break;
        }
        default:
            break;
        }
    }
    return cells;
}

void CBackupStaffInfoObject::SplitOrgPath(const std::string& path, std::vector<std::string>& names)
{
    std::string copy = path;
    if (!copy.empty() && copy.back() == '/')
        copy.pop_back();
    if (!copy.empty() && copy.front() == '/')
        copy.erase(0, 1);
    while (!copy.empty()) {
        const size_t slash = copy.find('/');
        if (slash == std::string::npos) {
            names.push_back(copy);
            return;
        }
        if (slash > 0)
            names.push_back(copy.substr(0, slash));
        copy.erase(0, slash + 1);
    }
}

bool CBackupStaffInfoObject::WriteTemplate(const QString& path)
{
    if (QFile::exists(path))
        QFile::remove(path);
    CCSVParser parser;
    if (!parser.OpenFile(path, "wb+"))
        return false;
    parser.AppendLine(RulesPreamble(true));
    parser.AppendLine(MakeLine(TemplateHeaders(), {}));
    const bool ok = parser.WriteRows();
    parser.CloseFile();
    return ok;
}

int CBackupStaffInfoObject::ParseImportFile(StaffRows& rows, const QString& path, CErrInfoController* errors)
{
    rows.clear();
    const auto error = [errors](const QString& text) {
        if (errors)
            errors->AddError(text);
    };
    if (path.isEmpty()) {
        error(TrObj("Please select the import file."));
        return 0;
    }
    std::vector<std::vector<std::string>> lines;
    std::set<size_t> openQuotes;
    if (!m_csvParser.ReadFile(path, lines, &openQuotes)) {
        error(TrObj("Opening file failed."));
        return 0;
    }
    const auto nonEmpty = [](const std::vector<std::string>& cells) {
        int n = 0;
        for (const std::string& c : cells)
            n += c.empty() ? 0 : 1;
        return n;
    };
    if (lines.size() < kPreambleLines + 1 || nonEmpty(lines[kPreambleLines]) != kImportColumns) {
        error(TrObj("The opened file can not match the template."));
        return 0;
    }
    const ImportDates dates;
    const RowPatterns patterns;
    Keel::Encrypt::CAESParamsSetRAII params(FingerParams());
    int total = 0;
    for (size_t index = kPreambleLines + 1; index < lines.size(); ++index) {
        const std::vector<std::string>& raw = lines[index];
        const int line = static_cast<int>(index) + 1;
        const auto lineError = [errors, line](const QString& text) {
            if (errors)
                errors->AddLineError(text, line);
        };
        // Whatever its cells, such a line is a row the writer meant and cannot be read whole.
        if (openQuotes.count(index)) {
            ++total;
            lineError(TrObj("A quotation mark opened in this line is not closed."));
            continue;
        }
        if (raw.size() != kImportColumns)
            continue;
        ++total;
        // The file declares no encoding: it is read as UTF-8, and a row that is not is refused
        // whole rather than stored as bytes no page can show.
        const auto broken = std::find_if(raw.begin(), raw.end(), [](const std::string& c) { return !IsUtf8(c); });
        if (broken != raw.end()) {
            lineError(TrObj("Column %1 is not UTF-8 text; save the file with UTF-8 encoding.")
                          .arg(static_cast<int>(broken - raw.begin()) + 1));
            continue;
        }
        // The reader has restored every cell already; only the text mark of credential numbers
        // and phones is left to take off.
        std::vector<std::string> cell(raw);
        for (int i : {kCellCredentialsNo, kCellPhone}) {
            if (!cell[i].empty() && cell[i].front() == '\'')
                cell[i].erase(0, 1);
        }

        StaffInfoRecord rec;
        PersonelInfo& info = rec.Info;
        DBSessionUtil::CopyFixedText(info.PersonelCode, cell[0]);
        rec.OrgPath = cell[1];
        DBSessionUtil::CopyFixedText(info.PersonelName, cell[2]);
        info.PersonelGender = ToInt(cell[3]);
        info.Credentials = ToInt(cell[4]);
        DBSessionUtil::CopyFixedText(info.CredentialsNo, cell[5]);
        std::string birth = cell[6];
        if (birth.empty())
            birth = dates.today;
        else
            Keel::StringUtil::StringReplace(birth, "/", "-");
        DBSessionUtil::CopyFixedText(info.PersonelBirthDate, birth);
        DBSessionUtil::CopyFixedText(info.PersonelPhone, cell[7]);
        // Free texts keep the length the person page allows, counted in characters.
        info.PersonelPost = DBSessionUtil::CutToCharacters(cell[8], PersonelTextLimit::kPost);
        info.HomeAddress = DBSessionUtil::CutToCharacters(cell[9], PersonelTextLimit::kAddress);
        info.PersonelEmail = DBSessionUtil::CutToCharacters(cell[10], PersonelTextLimit::kEmail);
        info.Country = DBSessionUtil::CutToCharacters(cell[11], PersonelTextLimit::kCountry);
        info.City = DBSessionUtil::CutToCharacters(cell[12], PersonelTextLimit::kCity);
        info.Education = ToInt(cell[13]);
        info.RightInDev = ToInt(cell[14]);
        const time_t start = Keel::TimeUtil::StringDate2TimeT(cell[15]);
        info.HiredStartDate = start > 0 ? start : dates.midnight;
        const time_t end = Keel::TimeUtil::StringDate2TimeT(cell[16]);
        info.HiredEndDate = end > 0 ? end : dates.tenYearsOnMidnight;
        rec.CardNos = cell[17];
        for (int f = 0; f < 10; ++f) {
            std::string decoded;
            if (!cell[18 + f].empty() && !Keel::Encrypt::AESBase64Decode(decoded, cell[18 + f]))
                decoded.clear();
            rec.Fingerprints[f] = decoded;
            rec.FingerCards[f] = cell[28 + f];
        }

        if (FixedText(info.PersonelCode).empty()) {
            lineError(TrObj("Person ID cannot be empty!"));
            continue;
        }
        const QString name = FromLocal(FixedText(info.PersonelName));
        if (name.isEmpty()) {
            lineError(TrObj("Person name cannot be empty!"));
            continue;
        }
        if (!patterns.name.match(name).hasMatch()) {
            lineError(TrObj("Illegal staff name.") +
                      (name.size() > PersonelTextLimit::kName
                           ? TrObj("Staff name cannot be more than 32 characters.")
                           : TrObj("Input cannot contain any of the following characters:") +
                                 QStringLiteral(" / \\ : * ? \" < > |")));
            continue;
        }
        if (!RowPatterns::Matches(patterns.oneOrTwo, cell[3])) {
            lineError(TrObj("Illegal gender type.") + TrObj("Gender value 1 for male and 2 for female."));
            continue;
        }
        if (!RowPatterns::Matches(patterns.credentialType, cell[4]))
            info.Credentials = 1;
        if (!RowPatterns::Matches(patterns.education, cell[13]))
            info.Education = 1;
        if (!RowPatterns::Matches(patterns.oneOrTwo, cell[14]))
            info.RightInDev = 1;
        const std::string credentialsNo = FixedText(info.CredentialsNo);
        if (!credentialsNo.empty() && !RowPatterns::Matches(patterns.credentialsNo, credentialsNo)) {
            DBSessionUtil::CopyFixedText(info.CredentialsNo, "");
            lineError(TrObj("Illegal ID No..") + TrObj("Only alpha, digit and - are allowed."));
        }
        const std::string phone = FixedText(info.PersonelPhone);
        if (!phone.empty() && !RowPatterns::Matches(patterns.phone, phone)) {
            DBSessionUtil::CopyFixedText(info.PersonelPhone, "");
            lineError(TrObj("Illegal phone No.."));
        }
        std::vector<std::string> cardNos;
        Keel::StringUtil::SplitString(cardNos, rec.CardNos, ";");
        if (cardNos.size() > static_cast<size_t>(kMaxCardsPerPersonel))
            lineError(TrObj("Only the first five cards can be added."));
        bool cardsOk = true;
        for (const std::string& no : cardNos) {
            if (!RowPatterns::Matches(patterns.card, no)) {
                cardsOk = false;
                break;
            }
        }
        if (!rec.CardNos.empty() && !cardsOk) {
            lineError(TrObj("Illegal card No.."));
            continue;
        }
        bool fingerCardsOk = true;
        for (std::string& fc : rec.FingerCards) {
            if (!fc.empty() && !RowPatterns::Matches(patterns.card, fc)) {
                fc.clear();
                fingerCardsOk = false;
            }
        }
        if (!fingerCardsOk)
            lineError(TrObj("Some fingerprint associated card number is illegal."));
        rows[line] = rec;
    }
    return total;
}

namespace {

// The organisations by name, kept current while an import creates them, so resolving a path
// costs its parts, not the tree.
class COrgResolver {
public:
    COrgResolver()
    {
        std::vector<CRefPtr<COrgnization>> all;
        Orgs()->GetAllOrgnizations(all);
        for (const CRefPtr<COrgnization>& o : all)
            m_byName.emplace(o->GetOrgName(), o);
    }

    // The level the path would reach if resolved now (the root is level 1): each part found
    // gives its organisation's level, each part to be created one more than the part before.
    int LevelReached(const std::vector<std::string>& parts) const
    {
        CRefPtr<COrgnization> current = Root();
        int level = current ? current->GetOrgLevel() : 0;
        bool first = true;
        for (const std::string& name : parts) {
            // An organisation still to be created has no children yet: a part after it can only
            // be a namesake found elsewhere, as when nothing has been reached.
            current = Find(name, current, first);
            level = current ? current->GetOrgLevel() : level + 1;
            first = false;
        }
        return level;
    }

    // The organisation a path names, creating missing parts under the organisation reached so
    // far. Among namesakes the one under the organisation reached so far wins; a single
    // namesake elsewhere serves when there is none there.
    CRefPtr<COrgnization> Resolve(const std::vector<std::string>& parts)
    {
        CRefPtr<COrgnization> current = Root();
        bool first = true;
        for (const std::string& name : parts) {
            CRefPtr<COrgnization> next = Find(name, current, first);
            if (!next) {
                const std::string parentId = current ? current->GetOrgID() : std::string();
                const int level = current ? current->GetOrgLevel() + 1 : 1;
                next = Orgs()->AddOrgnization(name, parentId, std::string(), level, true);
                if (next)
                    m_byName.emplace(name, next);
            }
            if (next)
                current = next;
            first = false;
        }
        return current;
    }

private:
    static CRefPtr<COrgnization> Root()
    {
        OrgnizationInfo root;
        if (!Orgs()->GetRootOrgnizationInfo(root))
            return CRefPtr<COrgnization>();
        return Orgs()->FindOrgnization(root.OrgID, std::string());
    }

    // The organisation a part names, seen from the organisation reached so far; null when the
    // part is to be created.
    CRefPtr<COrgnization> Find(const std::string& name, const CRefPtr<COrgnization>& current, bool first) const
    {
        // An exported path begins with the root's own name: that first part is the root itself,
        // even when a child of the root bears the same name (its path is "Root/Root").
        if (first && current && current->GetOrgName() == name)
            return current;
        CRefPtr<COrgnization> elsewhere;
        int namesakes = 0;
        const auto range = m_byName.equal_range(name);
        for (auto it = range.first; it != range.second; ++it) {
            if (current && it->second->GetParentID() == current->GetOrgID())
                return it->second;
            if (!current || it->second->GetOrgID() != current->GetOrgID()) {
                elsewhere = it->second;
                ++namesakes;
            }
        }
        return namesakes == 1 ? elsewhere : CRefPtr<COrgnization>();
    }

    std::unordered_multimap<std::string, CRefPtr<COrgnization>> m_byName;
};

int OrgNumberOf(const CRefPtr<COrgnization>& org)
{
    OrgnizationInfo info;
    org->GetOrgnizationInfo(info);
    return info.ID;
}

} // namespace

void CBackupStaffInfoObject::SaveImportedPersonels(const StaffRows& rows, int& saved, CErrInfoController* errors)
{
    saved = 0;
    const auto T = [](const char* text) { return TrObj(text); };
    int remaining = Personels()->GetPersonelLimit() - Personels()->GetPersonelCount();
    const ImportDates dates;

    // Keys already taken: by existing persons, then by the rows saved so far, so two rows of
    // one file cannot give two persons one name or credential number.
    std::unordered_map<std::string, CRefPtr<CPersonel>> byCode;
    std::unordered_map<std::string, std::string> nameOwner;        // name -> person code
    std::unordered_map<std::string, std::string> credentialsOwner; // credential number -> person code
    {
        std::vector<CRefPtr<CPersonel>> all;
        Personels()->GetAllPersonels(all);
        for (const CRefPtr<CPersonel>& p : all) {
            byCode.emplace(p->GetPersonelCode(), p);
            nameOwner.emplace(p->GetPersonelName(), p->GetPersonelCode());
            if (!p->GetCredentialsNo().empty())
                credentialsOwner.emplace(p->GetCredentialsNo(), p->GetPersonelCode());
        }
    }
    COrgResolver resolver;

    for (const auto& [line, row] : rows) {
        const auto report = [errors, line = line](const QString& text) {
            if (errors)
                errors->AddLineError(text, line);
        };
        PersonelInfo info = row.Info;
        const std::string code = FixedText(info.PersonelCode);
        const std::string name = FixedText(info.PersonelName);
        const std::string credentialsNo = FixedText(info.CredentialsNo);
        if (!name.empty()) {
            auto it = nameOwner.find(name);
            if (it != nameOwner.end() && it->second != code) {
                report(T("The name is exist."));
                continue;
            }
        }
        if (!credentialsNo.empty()) {
            auto it = credentialsOwner.find(credentialsNo);
            if (it != credentialsOwner.end() && it->second != code) {
                report(T("The same credentials no.,can not be duplicated."));
                continue;
            }
        }
        if (row.OrgPath.empty())
            continue;
        std::vector<std::string> parts;
        SplitOrgPath(row.OrgPath, parts);
        if (parts.empty())
            continue;
        if (resolver.LevelReached(parts) > COrgnizationManager::kMaxOrgLevel) {
            report(T("Department depth can't be bigger than 10."));
            continue;
        }
        const CRefPtr<COrgnization> org = resolver.Resolve(parts);
        if (!org) {
            report(T("Department depth can't be bigger than 10."));
            continue;
        }

        CRefPtr<CPersonel> personel;
        auto existing = byCode.find(code);
        if (existing != byCode.end() && existing->second) {
            personel = existing->second;
            PersonelInfo old;
            personel->GetPersonelInfo(old);
            std::memcpy(info.PersonelID, old.PersonelID, sizeof info.PersonelID);
            std::memcpy(info.PersonelOrgID, old.PersonelOrgID, sizeof info.PersonelOrgID);
            info.PersonelIndex = old.PersonelIndex;
            info.ORGID = old.ORGID;
            // Fields the file does not carry stay as they are.
            info.AuthenticationType = old.AuthenticationType;
            info.JoinAttendance = old.JoinAttendance;
            info.OrgnizationShift = old.OrgnizationShift;
            info.BindDeviceType = old.BindDeviceType;
            std::memcpy(info.BindDeviceID, old.BindDeviceID, sizeof info.BindDeviceID);
            std::memcpy(info.DeviceParentID, old.DeviceParentID, sizeof info.DeviceParentID);
            std::memcpy(info.RoomNo, old.RoomNo, sizeof info.RoomNo);
            info.OriginPlace = old.OriginPlace;
            info.Nation = old.Nation;
            personel->ModifyPersonel(info);
            ++saved;
        } else {
            if (remaining <= 0) {
                report(T("No more person can be added."));
                return;
            }
            DBSessionUtil::CopyFixedText(info.PersonelOrgID, org->GetOrgID());
            info.PersonelIndex = org->GetOrgIndex();
            info.ORGID = OrgNumberOf(org);
            personel = Personels()->AddPersonel(info);
            if (!personel) {
                report(T("Add personel failed."));
                continue;
            }
            byCode[code] = personel;
            --remaining;
            ++saved;
            org->AddPersonelID(personel->GetPersonelID());
        }
        if (!name.empty())
            nameOwner.emplace(name, code);
        if (!credentialsNo.empty())
            credentialsOwner.emplace(credentialsNo, code);

        if (!row.CardNos.empty()) {
            if (personel->GetCardCount() >= kMaxCardsPerPersonel) {
                report(T("No more card can be added for %1.").arg(FromLocal(name)));
            } else {
                std::vector<std::string> numbers;
                Keel::StringUtil::SplitString(numbers, row.CardNos, ";");
                for (const std::string& no : numbers) {
                    if (no.empty())
                        continue;
                    if (CRefPtr<CCard> held = Cards()->GetCardByCardNo(no)) {
                        if (!personel->HasCard(held->GetCardID()))
                            report(T("Card no.(%1) has existed.").arg(QString::fromStdString(no)));
                        continue;
                    }
                    if (personel->GetCardCount() >= kMaxCardsPerPersonel)
                        break;
                    CardInfo card;
                    DBSessionUtil::CopyFixedText(card.CardID, Keel::GuidUtil::CreateGuid());
                    DBSessionUtil::CopyFixedText(card.CardHolderID, personel->GetPersonelID());
                    DBSessionUtil::CopyFixedText(card.CardNo, no);
                    card.EffectiveDate = dates.midnight;
                    card.ExpireDate = dates.tenYearsOnLastSecond;
                    int32_t result = 0;
                    if (CRefPtr<CCard> added = Cards()->AddCard(card, result))
                        personel->AddCard(added->GetCardID());
                    else
                        report(T("Card no.(%1) can not be added.").arg(QString::fromStdString(no)));
                }
            }
        }

        std::map<std::string, int> masks;
        for (int f = 0; f < 10; ++f) {
            if (row.Fingerprints[f].empty())
                continue;
            FingerData data;
            data.FingerQuality = 100;
            data.FingerContent = row.Fingerprints[f];
            personel->SetFingerprint(f, data);
            if (!row.FingerCards[f].empty())
                masks[row.FingerCards[f]] |= 1 << f;
        }
        // A row binds fingers to its own person's cards only.
        for (const auto& [no, mask] : masks) {
            const CRefPtr<CCard> card = Cards()->GetCardByCardNo(no);
            if (!card)
                continue;
            if (!personel->HasCard(card->GetCardID())) {
                report(T("Card no.(%1) belongs to another person; no fingerprint was bound to it.")
                           .arg(QString::fromStdString(no)));
                continue;
            }
            card->SetFingers(mask);
        }
    }
}

void CBackupStaffInfoObject::SetExportFields(const std::vector<int>& fields)
{
    m_vecFields.clear();
    for (int f = 0; f < kFieldCount; ++f) {
        if (std::find(fields.begin(), fields.end(), f) != fields.end())
            m_vecFields.push_back(f);
    }
}

QString CBackupStaffInfoObject::ExportFilePath(const QString& folder)
{
    return folder + TrObj("Person Information") + QStringLiteral(".csv");
}

bool CBackupStaffInfoObject::StartExport(const QString& folder)
{
    m_vecRows.clear();
    m_bWriteFailed = false;
    const QString path = ExportFilePath(folder);
    const QString info = TrObj("Information");
    if (path.size() > kMaxPathLength) {
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(
            info, TrObj("The file path length is %1, which should not more than 218.").arg(path.size()));
        return false;
    }
    if (QFile::exists(path) &&
        !TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            info, TrObj("A file with the same name exists in the directory, Replace it?"), nullptr, QPixmap())) {
        m_strMessage = TrObj("Export has been canceled.");
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(m_strMessage);
        return false;
    }
    if (!m_csvParser.OpenFile(path, "wb+")) {
        m_strMessage = TrObj("Opening file failed.");
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(m_strMessage);
        return false;
    }
    m_csvParser.AppendLine(RulesPreamble(false));
    if (!m_csvParser.WriteRows()) {
        m_csvParser.CloseFile();
        m_strMessage = TrObj("Writing the file failed.");
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(m_strMessage);
        return false;
    }
    std::vector<CRefPtr<CPersonel>> all;
    Personels()->GetAllPersonels(all);
    m_vecRows.reserve(all.size());
    for (const CRefPtr<CPersonel>& p : all) {
        StaffInfoRecord rec;
        p->GetPersonelInfo(rec.Info);
        std::vector<std::string> nos;
        p->GetCardNos(nos);
        for (size_t i = 0; i < nos.size(); ++i)
            rec.CardNos += (i ? ";" : "") + nos[i];
        m_vecRows.push_back(std::move(rec));
    }
    m_nDone = 0;
    m_nTotal = static_cast<int>(m_vecRows.size());
    // Queued even on this thread: writing starts from the event loop, once the caller has returned.
    PostToGui(
        this, [this] { emit SignalBackupContext(); }, Qt::QueuedConnection);
    return true;
}

void CBackupStaffInfoObject::StopExport()
{
    m_nDone = 0;
    m_nTotal = 0;
    m_csvParser.CloseFile();
}

void CBackupStaffInfoObject::OnStartBackupContext()
{
    if (m_nDone >= m_nTotal)
        return;
    const int total = m_nTotal;
    const std::vector<int> apostrophes = [this] {
        std::vector<int> at;
        int column = 0;
        for (int f : m_vecFields) {
            if (f == kCellCredentialsNo || f == kCellPhone)
                at.push_back(column);
            column += f == kFingerField ? 20 : 1;
        }
        return at;
    }();
    for (int k = 0; k < total && m_nTotal > 0; ++k) {
        if (k == 0)
            m_csvParser.AppendLine(MakeLine(ExportHeaders(m_vecFields), {}));
        m_csvParser.AppendLine(MakeLine(ExportCells(m_vecRows[k], m_vecFields), apostrophes));
        if (!m_csvParser.WriteRows()) {
            // A full disk or a vanished folder: the export says so instead of "Exported.".
            m_bWriteFailed = true;
            m_strMessage = TrObj("Writing the file failed.");
            m_nDone = 0;
            m_nTotal = 0;
            m_csvParser.CloseFile();
            emit SignalBacupFinished(false);
            return;
        }
        m_nDone = k;
        emit SignalUpdataProgress(k, total);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    if (m_nTotal == 0) {
        m_csvParser.CloseFile();
        emit SignalBacupFinished(false);
        return;
    }
    m_nDone = m_nTotal;
    emit SignalUpdataProgress(m_nDone, m_nTotal);
    m_csvParser.CloseFile();
    m_nDone = 0;
    m_nTotal = 0;
    emit SignalBacupFinished(true);
}

} // namespace Doorward
