// The writing side of the event store and the row reader; the searches are in
// EventDBSessionQuery.cpp.
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"

#include "Keel/CodePage.h"
#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"

#include <sqlite3.h>

namespace Doorward {
namespace EventDBSession {

using Rowvault::CSQLite3Recordset;
using Rowvault::CSQLite3Value;
using Params = std::vector<CSQLite3Value>;

namespace {

CDatabaseEventQueryOperate& EventDBs()
{
    return *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
}

const char kInsertEventSql[] =
    "INSERT INTO ACCAlarm ('Id','IdAlarm','iMajor','iMinor','iEventCode','tmTime','IdHost','HostName','iSubDevNo',"
    "'iDoorNo','IdDoor','DoorName','iCardReaderType','iCardReaderNo','IdCardReader','CardReaderName','iAlarmInNo',"
    "'IdAlarmIn','AlarmInName','iAlarmOutNo','CardNo','CardHolder','IdCardHolder','iDirection','iVerifyNo','iRoleId',"
    "'iWhiteListNo','iReportChannel','iCaseSensorNo','PicData','PicData2','PicChannel','iEventType','EnterNum',"
    "'ExitNum','TrigCamera', 'SetAttendancePoint', 'CardType','IdOrgnization','OrgnizationName', 'Mac', "
    "'SwipeCardType', 'SerialNo') "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?);";

const char kInsertIdentityCardSql[] =
    "INSERT INTO IdentityCardInfo ('Guid','Name','Sex','Nation','Birth','Address','IdNum','IssuingAuthority',"
    "'TermOfValidity','StartDate','EndDate') "
    "VALUES(?,?,?,?,?,?,?,?,?,?,?);";

const char kTwoPicturesSql[] = "UPDATE ACCAlarm SET PicData = ?,PicData2 = ?,PicChannel = ? WHERE Id = ? ";
const char kOnePictureSql[] = "UPDATE ACCAlarm SET PicData = ?,PicChannel = ? WHERE Id = ? ";
const char kMaxSerialSql[] = "Select max(SerialNo) from ACCAlarm where IdHost = ? and SerialNo != ?";
const char kSerialSql[] = "SELECT * FROM ACCAlarm WHERE IdHost = ? AND SerialNo = ?";
const char kIdSql[] = "SELECT Id FROM ACCAlarm WHERE Id = ?";
const char kDeleteAllSql[] = "DELETE FROM ACCAlarm";

// Binds the event's values onto the kept insert in column order, without copying them: every
// text lives in the event or in converted until the statement has run.
int BindEvent(sqlite3_stmt* stmt, const ACCAlarmInfoStruct& e, std::string (&converted)[7])
{
    int rc = SQLITE_OK;
    int index = 0;
    const auto text = [&](const std::string& t) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(stmt, ++index, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
    };
    const auto number = [&](long long n) {
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_int64(stmt, ++index, n);
    };
    const auto local = [&](int slot, const std::string& t) {
        converted[slot] = Keel::LocalToUTF8(t);
        text(converted[slot]);
    };
    text(e.Id);
    // The host's alarm id is kept as its unsigned 32-bit pattern (-1 as 4294967295).
    number(static_cast<uint32_t>(e.IdAlarm));
    number(e.iMajor);
    number(e.iMinor);
    number(e.iEventCode);
    converted[0] = TimeText(e.tmTime);
    text(converted[0]);
    text(e.IdHost);
    local(1, e.HostName);
    number(e.iSubDevNo);
    number(e.iDoorNo);
    text(e.IdDoor);
    local(2, e.DoorName);
    number(e.iCardReaderType);
    number(e.iCardReaderNo);
    text(e.IdCardReader);
    local(3, e.CardReaderName);
    number(e.iAlarmInNo);
    text(e.IdAlarmIn);
    local(4, e.AlarmInName);
    number(e.iAlarmOutNo);
    text(e.CardNo);
    local(5, e.CardHolder);
    text(e.IdCardHolder);
    number(e.iDirection);
    number(e.iVerifyNo);
    number(e.iRoleId);
    number(e.iWhiteListNo);
    number(e.iReportChannel);
    number(e.iCaseSensorNo);
    text(e.PicData);
    text(e.PicData2);
    text(e.PicChannel);
    number(e.iEventType);
    number(e.EnterNum);
    number(e.ExitNum);
    number(e.TrigCamera);
    number(e.SetAttendancePoint);
    number(e.CardType);
    text(e.IdOrgnization);
    local(6, e.OrgnizationName);
    text(e.Mac);
    number(e.SwipeCardType);
    // One unsigned form for serial numbers everywhere, so numbers above 2^31 compare right.
    number(static_cast<long long>(e.SerialNo));
    return rc;
}

Params IdentityCardValues(const ACCAlarmInfoStruct& e)
{
    return {CSQLite3Value(e.Id),
            CSQLite3Value(e.Name),
            CSQLite3Value(e.Sex),
            CSQLite3Value(e.Nation),
            CSQLite3Value(e.Birth),
            CSQLite3Value(e.Address),
            CSQLite3Value(e.IdNum),
            CSQLite3Value(e.IssuingAuthority),
            CSQLite3Value(e.TermOfValidity),
            CSQLite3Value(e.StartDate),
            CSQLite3Value(e.EndDate)};
}

bool RunPictureUpdate(const char* sql, const Params& params, int64_t eventTime)
{
    int changes = 0;
    bool ran = false;
    if (eventTime == 0) {
        ran = EventDBs().ExecuteOnCurrent(sql, params, &changes);
    } else {
        const std::string name = CEventDBConn::DBNameOf(static_cast<time_t>(eventTime));
        ran = !name.empty() && EventDBs().ExecuteOnDB(sql, params, name, &changes);
    }
    // A picture that found no event was not attached.
    return ran && changes > 0;
}

} // namespace

bool AddEvent(const ACCAlarmInfoStruct& event)
{
    const std::string name = CEventDBConn::DBNameOf(static_cast<time_t>(event.tmTime));
    if (name.empty())
        return false;
    std::string converted[7];
    bool ok = EventDBs().ExecutePreparedOnDB(
        kInsertEventSql, [&](sqlite3_stmt* stmt) { return BindEvent(stmt, event, converted); }, name);
    if (event.iEventType == 1)
        ok = EventDBs().ExecutePreparedOnDB(kInsertIdentityCardSql, IdentityCardValues(event), name) && ok;
    return ok;
}

bool ModifyEventTwoPictures(const std::string& id, const std::string& picData, const std::string& picData2,
                            const std::string& picChannel, int64_t eventTime)
{
    return RunPictureUpdate(
        kTwoPicturesSql,
        {CSQLite3Value(picData), CSQLite3Value(picData2), CSQLite3Value(picChannel), CSQLite3Value(id)}, eventTime);
}

bool ModifyEventPicture(const std::string& id, const std::string& picData, const std::string& picChannel,
                        int64_t eventTime)
{
    return RunPictureUpdate(kOnePictureSql, {CSQLite3Value(picData), CSQLite3Value(picChannel), CSQLite3Value(id)},
                            eventTime);
}

ESerialLookup QueryMaxSerialNoByIdHost(const std::string& idHost, uint32_t excludedSerialNo, int64_t eventTime,
                                       uint32_t& maxSerialNo)
{
    maxSerialNo = 0;
    const std::string name = CEventDBConn::DBNameOf(static_cast<time_t>(eventTime));
    if (name.empty())
        return ESerialLookup::kUnknown;
    CDatabaseEventQueryOperate& dbs = EventDBs();
    if (!dbs.DBExists(name))
        return ESerialLookup::kNotFound; // no file for that week: nothing of it is stored
    CSQLite3Recordset rs;
    if (!dbs.QueryOnDB(kMaxSerialSql, {CSQLite3Value(idHost), CSQLite3Value(static_cast<long long>(excludedSerialNo))},
                       name, rs))
        return ESerialLookup::kUnknown;
    if (rs.IsEOF() || rs.IsNull(0))
        return ESerialLookup::kNotFound;
    maxSerialNo = static_cast<uint32_t>(rs.GetInt64(0));
    return ESerialLookup::kFound;
}

namespace {

// Whether the query finds a row in the file of the week of eventTime.
ESerialLookup FindInWeek(const char* sql, const CDatabaseEventQueryOperate::Params& params, int64_t eventTime)
{
    const std::string name = CEventDBConn::DBNameOf(static_cast<time_t>(eventTime));
    if (name.empty())
        return ESerialLookup::kUnknown;
    CDatabaseEventQueryOperate& dbs = EventDBs();
    if (!dbs.DBExists(name))
        return ESerialLookup::kNotFound;
    CSQLite3Recordset rs;
    if (!dbs.QueryOnDB(sql, params, name, rs))
        return ESerialLookup::kUnknown;
    return rs.IsEOF() ? ESerialLookup::kNotFound : ESerialLookup::kFound;
}

} // namespace

ESerialLookup QueryEventByIdHostAndSerialNo(const std::string& idHost, uint32_t serialNo, int64_t eventTime)
{
    return FindInWeek(kSerialSql, {CSQLite3Value(idHost), CSQLite3Value(static_cast<long long>(serialNo))}, eventTime);
}

ESerialLookup QueryEventById(const std::string& id, int64_t eventTime)
{
    return FindInWeek(kIdSql, {CSQLite3Value(id)}, eventTime);
}

bool DeleteAllEvent()
{
    return EventDBs().ExecuteOnCurrent(kDeleteAllSql);
}

std::string TimeText(int64_t t)
{
    return Keel::TimeUtil::TimeT2StrUTCDatetime(static_cast<time_t>(t));
}

int64_t ReadTime(const CSQLite3Recordset& rs, const std::string& column)
{
    const time_t t = Keel::TimeUtil::StrUTCDatetime2TimeT(rs.GetString(column));
    if (t != -1)
        return t;
    // Seconds written by hand or by tools; the wrapper's reading of them.
    return rs.GetDateTime(column);
}

bool ReadEventRecord(ACCAlarmInfoStruct& e, const CSQLite3Recordset& rs)
{
    if (rs.IsEOF())
        return false;
    e.Id = rs.GetString("Id");
    e.IdAlarm = static_cast<int32_t>(static_cast<uint32_t>(rs.GetInt64("IdAlarm")));
    e.iMajor = rs.GetInt("iMajor");
    e.iMinor = rs.GetInt("iMinor");
    e.iEventCode = rs.GetInt("iEventCode");
    e.tmTime = ReadTime(rs, "tmTime");
    e.IdHost = rs.GetString("IdHost");
    e.HostName = Keel::UTF8ToLocal(rs.GetString("HostName"));
    e.iSubDevNo = rs.GetInt("iSubDevNo");
    e.iDoorNo = rs.GetInt("iDoorNo");
    e.IdDoor = rs.GetString("IdDoor");
    e.DoorName = Keel::UTF8ToLocal(rs.GetString("DoorName"));
    e.iCardReaderType = rs.GetInt("iCardReaderType");
    e.iCardReaderNo = rs.GetInt("iCardReaderNo");
    e.IdCardReader = rs.GetString("IdCardReader");
    e.CardReaderName = Keel::UTF8ToLocal(rs.GetString("CardReaderName"));
    e.iAlarmInNo = rs.GetInt("iAlarmInNo");
    e.IdAlarmIn = rs.GetString("IdAlarmIn");
    e.AlarmInName = Keel::UTF8ToLocal(rs.GetString("AlarmInName"));
    e.iAlarmOutNo = rs.GetInt("iAlarmOutNo");
    e.CardNo = rs.GetString("CardNo");
    e.CardHolder = Keel::UTF8ToLocal(rs.GetString("CardHolder"));
    e.IdCardHolder = rs.GetString("IdCardHolder");
    e.iDirection = rs.GetInt("iDirection");
    e.iVerifyNo = rs.GetInt("iVerifyNo");
    e.iRoleId = rs.GetInt("iRoleId");
    e.iWhiteListNo = rs.GetInt("iWhiteListNo");
    e.iReportChannel = rs.GetInt("iReportChannel");
    e.iCaseSensorNo = rs.GetInt("iCaseSensorNo");
    e.PicData = rs.GetString("PicData");
    e.PicData2 = rs.GetString("PicData2");
    e.PicChannel = rs.GetString("PicChannel");
    e.iEventType = rs.GetInt("iEventType");
    e.EnterNum = rs.GetInt("EnterNum");
    e.ExitNum = rs.GetInt("ExitNum");
    e.TrigCamera = rs.GetInt("TrigCamera");
    e.SetAttendancePoint = rs.GetInt("SetAttendancePoint");
    e.CardType = rs.GetInt("CardType");
    e.IdOrgnization = rs.GetString("IdOrgnization");
    e.OrgnizationName = Keel::UTF8ToLocal(rs.GetString("OrgnizationName"));
    e.Mac = rs.GetString("Mac");
    e.SwipeCardType = rs.GetInt("SwipeCardType");
    e.SerialNo = static_cast<uint32_t>(rs.GetInt64("SerialNo"));
    return true;
}

bool CompareEventTimeDesc(const ACCAlarmInfoStruct& a, const ACCAlarmInfoStruct& b)
{
    return a.tmTime > b.tmTime;
}

} // namespace EventDBSession
} // namespace Doorward
