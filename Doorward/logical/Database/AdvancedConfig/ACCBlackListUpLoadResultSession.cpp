/*
 * Records per person and device how a blacklist upload ended, and lists, changes or deletes those
 * rows. The plural functions turn lists of person GUIDs into one batch or into a few large
 * statements, while the others run one statement and report through ok. Times are turned into text
 * on the way in and parsed on the way out. Single statements can be grouped with BeginTransaction
 * and CommitTransaction; the delete by person list opens a transaction itself.
 */
#include "logical/Database/AdvancedConfig/ACCBlackListUpLoadResultSession.h"

#include "logical/Database/AccessControllerDBConn.h"

#include "Keel/TimeUtil.h"

#include <algorithm>

namespace Doorward {
namespace ACCBlackListUpLoadResultSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;

namespace {

// The engine takes at most 999 values per statement; longer lists go in parts of this size,
// inside one transaction.
constexpr size_t kMaxListPart = 500;

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

// The inserts and updates here all format their time through this function, so the column holds
// one text form that sorting and GetDateTime can rely on.
std::string TimeText(time_t time)
{
    return Keel::TimeUtil::TimeT2StrDatetime(time);
}

} // namespace

void AddUpLoadResult(const BlackListUpLoadResult& result, bool& ok)
{
    ok = Conn().Execute("INSERT INTO ACCBlackListUpLoadResult(PersonalInfoGUID, DeviceGUID, UpLoadResult, UpLoadTime) "
                        "VALUES(?, ?, ?, ?)",
                        {result.PersonalInfoGUID, result.DeviceGUID, result.UpLoadResult,
                         TimeText(static_cast<time_t>(result.UpLoadTime))});
}

bool AddUpLoadResults(const std::string& deviceGuid, const std::vector<std::string>& succeeded,
                      const std::vector<std::string>& failed, time_t time)
{
    // Formatted once, so that all rows of the call carry the same text.
    const std::string when = TimeText(time);
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(succeeded.size() + failed.size());
    // With succeeded {A, B} and failed {C} the batch holds A with 3, B with 3 and C with 2. A
    // person in both lists is queued twice, the failed row second.
    for (const std::string& person : succeeded)
        rows.push_back({person, deviceGuid, static_cast<int>(kBlackListUpLoadSucceeded), when});
    for (const std::string& person : failed)
        rows.push_back({person, deviceGuid, static_cast<int>(kBlackListUpLoadFailed), when});
    // No column list: each row must be person, device, result, time in the table's order. Two
    // empty lists are not turned away here, as they are in ModifyUpLoadResults, but reach
    // ExecuteBatch as an empty batch.
    return Conn().ExecuteBatch("INSERT INTO ACCBlackListUpLoadResult VALUES(?, ?, ?, ?)", rows);
}

void QueryAllUpLoadResult(std::vector<BlackListUpLoadResult>& results, bool& ok)
{
    CSQLite3Recordset rs;
    ok = Conn().Query("SELECT PersonalInfoGUID, DeviceGUID, UpLoadResult, UpLoadTime FROM ACCBlackListUpLoadResult "
                      "order by UpLoadTime ASC",
                      rs);
    if (!ok)
        return;
    for (; !rs.IsEOF(); rs.Next()) {
        BlackListUpLoadResult info;
        info.PersonalInfoGUID = rs.GetString(0);
        info.DeviceGUID = rs.GetString(1);
        info.UpLoadResult = rs.GetInt(2);
        // Reverses TimeText: the stored text is read as a date and time and converted to the
        // record's integer.
        info.UpLoadTime = static_cast<int64_t>(rs.GetDateTime(3));
        results.push_back(std::move(info));
    }
}

void DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const std::string& personGuid, const std::string& deviceGuid,
                                                       bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCBlackListUpLoadResult WHERE PersonalInfoGUID = ? AND DeviceGUID = ?",
                        {personGuid, deviceGuid});
}

void DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const BlackListUpLoadResult& result, bool& ok)
{
    // Only the two GUIDs of the record select the rows; its result and time play no part.
    DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID(result.PersonalInfoGUID, result.DeviceGUID, ok);
}

bool DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs(std::string deviceGuid, const std::vector<std::string>& persons)
{
    // Without this check the loop would run zero times and an empty transaction could be reported
    // as a successful delete.
    if (persons.empty())
        return false;
    CAccessControllerDBConn& conn = Conn();
    if (!conn.Begin())
        return false;
    bool ok = true;
    // For 1200 persons the parts are 0 to 499, 500 to 999 and 1000 to 1199, binding 501, 501 and
    // 201 values with the device GUID, all under the limit of 999. The first part that fails ends
    // the loop.
    for (size_t first = 0; ok && first < persons.size(); first += kMaxListPart) {
        const size_t last = std::min(persons.size(), first + kMaxListPart);
        std::string sql = "DELETE FROM ACCBlackListUpLoadResult WHERE DeviceGUID = ? AND PersonalInfoGUID IN (";
        std::vector<CSQLite3Value> values;
        values.reserve(last - first + 1);
        // Bound first because the DeviceGUID placeholder stands before the list; the persons must
        // follow in the order of their placeholders.
        values.emplace_back(deviceGuid);
        for (size_t i = first; i < last; ++i) {
            // Adds one placeholder per person, so three persons give "IN (?, ?, ?)"; the GUIDs
            // themselves are bound and never become part of the SQL text.
            sql += i == first ? "?" : ", ?";
            values.emplace_back(persons[i]);
        }
        sql += ")";
        ok = conn.Execute(sql, values);
    }
    if (!ok)
        conn.Rollback();
    const bool committed = conn.Commit();
    return ok && committed;
}

void DeleteUpLoadResultByDeviceGUID(const std::string& deviceGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCBlackListUpLoadResult WHERE DeviceGUID = ?", {deviceGuid});
}

void DeleteUpLoadResultByPersonalInfoGUID(const std::string& personGuid, bool& ok)
{
    ok = Conn().Execute("DELETE FROM ACCBlackListUpLoadResult WHERE PersonalInfoGUID = ?", {personGuid});
}

void ModifyUpLoadResultByPersonalInfoGUIDAndDeviceGUID(const BlackListUpLoadResult& result, bool& ok)
{
    // The result and time come first because SET precedes WHERE. A pair without a row is not
    // inserted; the update then changes nothing.
    ok = Conn().Execute(
        "UPDATE ACCBlackListUpLoadResult SET UpLoadResult = ?, UpLoadTime = ? WHERE PersonalInfoGUID = ? "
        "AND DeviceGUID = ?",
        {result.UpLoadResult, TimeText(static_cast<time_t>(result.UpLoadTime)), result.PersonalInfoGUID,
         result.DeviceGUID});
}

bool ModifyUpLoadResults(const std::string& deviceGuid, const std::vector<std::string>& succeeded,
                         const std::vector<std::string>& failed, time_t time)
{
    if (deviceGuid.empty() || (succeeded.empty() && failed.empty()))
        return false;
    const std::string when = TimeText(time);
    // Each row is result, time, person, device, to match the UPDATE below; this differs from the
    // order in AddUpLoadResults, so rows cannot be shared between the two.
    std::vector<std::vector<CSQLite3Value>> rows;
    rows.reserve(succeeded.size() + failed.size());
    for (const std::string& person : succeeded)
        rows.push_back({static_cast<int>(kBlackListUpLoadSucceeded), when, person, deviceGuid});
    for (const std::string& person : failed)
        rows.push_back({static_cast<int>(kBlackListUpLoadFailed), when, person, deviceGuid});
    // Persons without a row on the device gain none here; their rows must have been added before.
    return Conn().ExecuteBatch("UPDATE ACCBlackListUpLoadResult SET UpLoadResult = ?, UpLoadTime = ? WHERE "
                               "PersonalInfoGUID = ? AND DeviceGUID = ?",
                               rows);
}

bool BeginTransaction()
{
    return Conn().Begin();
}

bool CommitTransaction()
{
    return Conn().Commit();
}

} // namespace ACCBlackListUpLoadResultSession
} // namespace Doorward
