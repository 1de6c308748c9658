// The searches of the event store.
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"

#include "Keel/CodePage.h"
#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Keel/TimeUtil.h"

#include <algorithm>
#include <climits>
#include <mutex>
#include <new>
#include <set>

namespace Doorward {
namespace EventDBSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using Params = std::vector<CSQLite3Value>;

namespace {

// Every span query's record sets are kept in one list that ClearRecordsets empties whole, so
// a search holds this from its first span query to its last release: no other search can
// free the record sets it is still reading.
std::recursive_mutex& SearchMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

CDatabaseEventQueryOperate& EventDBs()
{
    return *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
}

const char kEveryFileBegin[] = "00000000";
const char kEveryFileEnd[] = "99999999";
const int kCardReaderMajor = 3;

struct Statement {
    std::string sql;
    Params params;
};

// How a device list (LocationName with iLocationType 0) is matched.
enum class EDeviceList {
    kEachName,  // one alternative per name of the ";" list
    kWholeText, // the whole text as one name
};

std::string Contains(const std::string& text)
{
    // The search text keeps its LIKE meaning: "%" any run, "_" any one character.
    return "%" + text + "%";
}

// The search condition, from head to the time span and order. Values are bound, so quotes
// in them need no doubling; the names stored in UTF-8 are searched in UTF-8.
Statement Condition(const ACCAlarmSearchParamStruct& p, const char* head, EDeviceList devices, const char* tail)
{
    Statement st;
    st.sql = head;
    if (p.iMajor != -1) {
        st.sql += "iMajor=? AND ";
        st.params.emplace_back(p.iMajor);
    }
    if (p.iMinor != -1) {
        st.sql += " iMinor =? AND ";
        st.params.emplace_back(p.iMinor);
    }
    if (p.iCardReaderType != 0) {
        st.sql += " iCardReaderType =? AND ";
        st.params.emplace_back(p.iCardReaderType);
    }
    if (!p.CardNo.empty()) {
        st.sql += " CardNo LIKE ? AND ";
        st.params.emplace_back(Contains(p.CardNo));
    }
    if (!p.CardHolder.empty()) {
        st.sql += " CardHolder LIKE ? AND ";
        st.params.emplace_back(Contains(Keel::LocalToUTF8(p.CardHolder)));
    }
    if (!p.OrgnizationName.empty()) {
        st.sql += " OrgnizationName LIKE ? AND ";
        st.params.emplace_back(Contains(Keel::LocalToUTF8(p.OrgnizationName)));
    }
    if (p.iLocationType != -1) {
        const std::string location = Keel::LocalToUTF8(p.LocationName);
        const char* column = nullptr;
        switch (p.iLocationType) {
        case 0:
            if (devices == EDeviceList::kWholeText)
                column = " HostName LIKE ? AND ";
            break;
        case 1:
            column = " DoorName LIKE ? AND ";
            break;
        case 2:
            column = " CardReaderName LIKE ? AND ";
            break;
        case 3:
            column = " AlarmInName LIKE ? AND ";
            break;
        default:
            break;
        }
        if (column) {
            st.sql += column;
            st.params.emplace_back(Contains(location));
        } else if (p.iLocationType == 0) {
            std::vector<std::string> pieces;
            Keel::StringUtil::SplitString(pieces, location, ';');
            // A list without a name restricts nothing.
            for (size_t i = 0; i < pieces.size(); ++i) {
                st.sql += i == 0 ? "( HostName LIKE ?" : "OR HostName LIKE ?";
                st.params.emplace_back(Contains(pieces[i]));
            }
            if (!pieces.empty())
                st.sql += " )AND ";
        }
    }
    st.sql += "tmTime BETWEEN ? AND ? ORDER BY tmTime DESC";
    st.sql += tail;
    st.params.emplace_back(TimeText(p.tmBegin));
    st.params.emplace_back(TimeText(p.tmEnd));
    return st;
}

// Per-file match counts, in visiting order.
struct FileCount {
    std::string name;
    int64_t count = 0;
};

// The matches of every file that could be counted, in total; false when a file of the span
// could not be (it then has no count and gives no rows).
bool CountMatches(const Statement& condition, const std::string& begin, const std::string& end,
                  std::vector<FileCount>& counts, int64_t& total)
{
    std::vector<std::pair<std::string, int64_t>> perFile;
    const bool counted = EventDBs().CountSpan("SELECT COUNT(*) AS ConditionCount " + condition.sql + ";",
                                              condition.params, perFile, begin, end);
    total = 0;
    for (const auto& [name, count] : perFile) {
        total += count;
        counts.push_back({name, count});
    }
    return counted;
}

int ClampToInt(int64_t value)
{
    return static_cast<int>(std::max<int64_t>(INT_MIN, std::min<int64_t>(INT_MAX, value)));
}

// Which rows each file gives to the page of size S starting at the O-th match overall, the
// files taken in visiting order. Files wholly before or after the page get no window.
CDatabaseEventQueryOperate::Windows PageWindows(const std::vector<FileCount>& counts, int64_t O, int64_t S)
{
    CDatabaseEventQueryOperate::Windows windows;
    const size_t n = counts.size();
    if (n == 0)
        return windows;
    size_t first = 0, last = 0;
    int64_t running = 0;
    for (const FileCount& c : counts) {
        running += c.count;
        if (running < O)
            ++first;
        if (running < O + S)
            ++last;
    }
    if (last >= n)
        last = n - 1;
    int64_t before = 0;
    for (size_t i = 0; i < n; ++i) {
        const int64_t through = before + counts[i].count;
        int64_t skip = 0, take = 0;
        if (i == first) {
            skip = O - before;
            take = std::min(through - O, S);
        } else if (i > first && i < last) {
            take = counts[i].count;
        } else if (i > first && i == last) {
            take = O + S - before;
        }
        if (take > 0)
            windows[counts[i].name] = {ClampToInt(skip), ClampToInt(take)};
        before = through;
    }
    return windows;
}

// Appends the rows of every record set (at most limit events when limit > 0) and notes the
// file each event came from.
void ReadEvents(const std::vector<CSQLite3Recordset*>& sets, const std::vector<std::string>& names,
                std::vector<ACCAlarmInfoStruct>& events, std::vector<std::string>* files, size_t limit = 0)
{
    for (size_t i = 0; i < sets.size(); ++i) {
        CSQLite3Recordset& rs = *sets[i];
        for (; !rs.IsEOF(); rs.Next()) {
            if (limit > 0 && events.size() >= limit)
                return;
            ACCAlarmInfoStruct event;
            ReadEventRecord(event, rs);
            events.push_back(event);
            if (files)
                files->push_back(names[i]);
        }
    }
}

// Fills the identity-card fields of the identity-card events from events[from] on, whose
// files are files[0], files[1], ...: an event's IdentityCardInfo row is stored in the file of
// its ACCAlarm row. An event without such a row keeps its fields.
void ReadIdentityCards(std::vector<ACCAlarmInfoStruct>& events, size_t from, const std::vector<std::string>& files)
{
    CDatabaseEventQueryOperate& dbs = EventDBs();
    for (size_t i = from; i < events.size() && i - from < files.size(); ++i) {
        ACCAlarmInfoStruct& e = events[i];
        if (e.iEventType != 1)
            continue;
        CSQLite3Recordset rs;
        if (!dbs.QueryOnDB("SELECT * FROM IdentityCardInfo WHERE Guid = ?;", {CSQLite3Value(e.Id)}, files[i - from],
                           rs) ||
            rs.IsEOF())
            continue;
        e.Name = rs.GetString("Name");
        e.Birth = rs.GetString("Birth");
        e.Address = rs.GetString("Address");
        e.IdNum = rs.GetString("IdNum");
        e.IssuingAuthority = rs.GetString("IssuingAuthority");
        e.StartDate = rs.GetString("StartDate");
        e.EndDate = rs.GetString("EndDate");
        e.Sex = rs.GetInt("Sex");
        e.Nation = rs.GetInt("Nation");
        e.TermOfValidity = rs.GetInt("TermOfValidity");
    }
}

// Runs a statement over every listed file and appends every row.
void QueryEveryFile(const std::string& sql, const Params& params, std::vector<ACCAlarmInfoStruct>& events,
                    std::vector<std::string>* files)
{
    CDatabaseEventQueryOperate& dbs = EventDBs();
    std::vector<CSQLite3Recordset*> sets;
    std::vector<std::string> names;
    dbs.Execute(sql, params, sets, &names, kEveryFileBegin, kEveryFileEnd);
    ReadEvents(sets, names, events, files);
    dbs.ClearRecordsets();
}

} // namespace

bool Query(std::vector<ACCAlarmInfoStruct>& events, int& total, const ACCAlarmSearchParamStruct& param)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    events.clear();
    total = 0;
    // A page size below 0 asks for every matching event (the backup); 0 for the count alone.
    const bool all = param.iPageSize < 0;
    int64_t S = param.iPageSize;
    const int64_t O = all ? 0 : std::max<int64_t>(0, (static_cast<int64_t>(param.iPageIndex) - 1) * S);
    const std::string begin = Keel::TimeUtil::TimeT2StrShortDate(static_cast<time_t>(param.tmBegin));
    const std::string end = Keel::TimeUtil::TimeT2StrShortDate(static_cast<time_t>(param.tmEnd));

    KLOG_INFO("ACC", "Event count search begin.");
    const Statement condition = Condition(param, "FROM ACCAlarm WHERE ", EDeviceList::kEachName, "");
    std::vector<FileCount> counts;
    int64_t matches = 0;
    bool everyFileRead = CountMatches(condition, begin, end, counts, matches);
    total = ClampToInt(matches);
    if (all)
        S = matches;
    if (matches < O || S <= 0)
        return everyFileRead;

    CDatabaseEventQueryOperate& dbs = EventDBs();
    std::vector<CSQLite3Recordset*> sets;
    std::vector<std::string> names;
    everyFileRead = dbs.Execute("SELECT * " + condition.sql, condition.params, sets, &names, PageWindows(counts, O, S),
                                begin, end) &&
                    everyFileRead;
    std::vector<std::string> files;
    ReadEvents(sets, names, events, &files, static_cast<size_t>(S));
    dbs.ClearRecordsets();
    KLOG_INFO("ACC", "Event data search end.");

    ReadIdentityCards(events, 0, files);
    KLOG_INFO("ACC", "Event IdentityCardInfo search end.");
    return everyFileRead;
}

bool IsCardLogMinor(int minor, int kind)
{
    static const std::set<int> kAll = {2,  3,  13, 15, 18, 21, 28, 31, 35,  69,  71,  72,
                                       78, 81, 84, 87, 90, 93, 96, 99, 101, 105, 114, 117};
    static const std::set<int> kSwipes = {2, 28, 35, 69, 71, 72, 114};
    switch (kind) {
    case 1:
        return kAll.count(minor) > 0;
    case 2:
        return kSwipes.count(minor) > 0;
    case 3:
        return minor == 13;
    case 4:
        return minor == 99;
    case 5:
        return minor == 2 || minor == 13;
    case 6:
        return minor == 2 || minor == 99;
    case 7:
        return minor == 13 || minor == 99;
    case 8:
        return minor == 2 || minor == 13 || minor == 99;
    default:
        return false;
    }
}

bool QueryEventByIMajorAndTmTime(std::vector<CardLogRow*>& rows, int64_t tmBegin, int64_t tmEnd, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    CDatabaseEventQueryOperate& dbs = EventDBs();
    std::vector<CSQLite3Recordset*> sets;
    dbs.Execute("SELECT * FROM ACCAlarm WHERE iMajor=? AND tmTime BETWEEN ? AND ? ORDER BY tmTime DESC;",
                {CSQLite3Value(kCardReaderMajor), CSQLite3Value(TimeText(tmBegin)), CSQLite3Value(TimeText(tmEnd))},
                sets, nullptr, kEveryFileBegin, kEveryFileEnd);
    for (CSQLite3Recordset* rs : sets) {
        for (; !rs->IsEOF(); rs->Next()) {
            const int minor = rs->GetInt("iMinor");
            if (!IsCardLogMinor(minor, kind))
                continue;
            CardLogRow* row = new (std::nothrow) CardLogRow;
            if (!row)
                continue;
            row->iMinor = minor;
            row->SetAttendancePoint = rs->GetInt("SetAttendancePoint");
            row->IdCardHolder = rs->GetString("IdCardHolder");
            row->CardNo = rs->GetString("CardNo");
            row->tmTime = ReadTime(*rs, "tmTime");
            rows.push_back(row);
        }
    }
    dbs.ClearRecordsets();
    return true;
}

bool QueryEventByIdCardReaderAndIMajor(std::vector<ACCAlarmInfoStruct>& events, const std::string& idCardReader)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    QueryEveryFile("SELECT * FROM ACCAlarm WHERE IdCardReader = ? AND iMajor = ? ORDER BY tmTime DESC limit 0,50;",
                   {CSQLite3Value(idCardReader), CSQLite3Value(kCardReaderMajor)}, events, nullptr);
    return true;
}

bool QueryEventByIdCardHolderAndIMajor(std::vector<ACCAlarmInfoStruct>& events, const std::string& idCardHolder)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    QueryEveryFile("SELECT * FROM ACCAlarm WHERE IdCardHolder = ? AND iMajor = ? ORDER BY tmTime DESC limit 0,50;",
                   {CSQLite3Value(idCardHolder), CSQLite3Value(kCardReaderMajor)}, events, nullptr);
    std::sort(events.begin(), events.end(), CompareEventTimeDesc);
    return true;
}

bool QueryEventsWithCardNo(std::vector<ACCAlarmInfoStruct>& events, int64_t tmBegin, int64_t tmEnd, int kind)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    // The kinds' minor codes are fixed texts of this file, never outside input.
    std::string sql = "SELECT DISTINCT * FROM ACCAlarm WHERE CardNo IS NOT NULL";
    switch (kind) {
    case 1:
        sql += " AND(iMajor =3 AND ( iMinor = 2))";
        break;
    case 2:
        sql += " AND(iMajor =3 AND ( iMinor = 13 OR iMinor = 15 OR iMinor = 18 OR iMinor = 21))";
        break;
    case 3:
        sql += " AND(iMajor =3 AND ( iMinor = 2 OR iMinor = 3 OR iMinor = 13 OR iMinor = 15 OR iMinor = 18 OR "
               "iMinor = 21))";
        break;
    default:
        break;
    }
    sql += " AND ( tmTime BETWEEN ? AND ?) ORDER BY tmTime";
    QueryEveryFile(sql, {CSQLite3Value(TimeText(tmBegin)), CSQLite3Value(TimeText(tmEnd))}, events, nullptr);
    return true;
}

bool QueryEventByCondition(std::vector<ACCAlarmInfoStruct>& events, const ACCAlarmSearchParamStruct& param)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    const Statement st = Condition(param, "SELECT * FROM ACCAlarm WHERE ", EDeviceList::kWholeText, ";");
    QueryEveryFile(st.sql, st.params, events, nullptr);
    return true;
}

bool QueryEventByConditionPaged(std::vector<ACCAlarmInfoStruct>& events, int& total,
                                const ACCAlarmSearchParamStruct& param, int offset, int count)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    events.clear();
    total = 0;
    // A negative offset would read as a negative LIMIT term; a negative count as no limit.
    offset = std::max(0, offset);
    count = std::max(0, count);
    const Statement condition = Condition(param, "FROM ACCAlarm WHERE ", EDeviceList::kWholeText, "");
    std::vector<FileCount> counts;
    int64_t matches = 0;
    CountMatches(condition, kEveryFileBegin, kEveryFileEnd, counts, matches);
    total = ClampToInt(matches);
    if (matches < offset)
        return true;
    Params params = condition.params;
    params.emplace_back(count);
    params.emplace_back(offset);
    std::vector<std::string> files;
    QueryEveryFile("SELECT * " + condition.sql + " limit ? OFFSET ?;", params, events, &files);
    ReadIdentityCards(events, 0, files);
    return true;
}

bool QueryEventByConditionAndPage(std::vector<ACCAlarmInfoStruct>& all, std::vector<ACCAlarmInfoStruct>& page,
                                  const ACCAlarmSearchParamStruct& param)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    QueryEventByCondition(all, param);
    int dropped = 0;
    const int64_t offset = (static_cast<int64_t>(param.iPageIndex) - 1) * param.iPageSize;
    QueryEventByConditionPaged(page, dropped, param, ClampToInt(offset), param.iPageSize);
    return true;
}

bool QueryEventByIdHostAndTmTime(std::vector<ACCAlarmInfoStruct>& events, const std::string& idHost, int64_t tmBegin,
                                 int64_t tmEnd)
{
    std::lock_guard<std::recursive_mutex> lock(SearchMutex());
    const size_t from = events.size();
    std::vector<std::string> files;
    QueryEveryFile("SELECT * FROM ACCAlarm WHERE IdHost = ? AND tmTime BETWEEN ? AND ? ORDER BY tmTime DESC;",
                   {CSQLite3Value(idHost), CSQLite3Value(TimeText(tmBegin)), CSQLite3Value(TimeText(tmEnd))}, events,
                   &files);
    ReadIdentityCards(events, from, files);
    return true;
}

} // namespace EventDBSession
} // namespace Doorward
