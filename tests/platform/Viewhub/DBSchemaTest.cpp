// Checks the SQLite layouts that Viewhub::DBSchema declares against what the database accessors
// expect of them. One test builds the four layouts in memory, twice over, and compares the tables,
// indexes, columns and Unit rows that SQLite reports with lists written out by hand below. A
// second test takes a long table of SQL statements, filters it by database kind, and runs it in
// order on one database per kind, so rows written early are found, changed or counted by later
// statements. A third test checks the name lookups on their own. CMemDb owns the connection and
// the SQLite calls, while Bind and Row carry the values and the expectations.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "Viewhub/DBSchema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Viewhub::DBSchema::TableDecl;
using Viewhub::DBSchema::UnitRow;
namespace DBSchema = Viewhub::DBSchema;

// A value bound to one '?' of a statement.
struct Bind {
    // Two of the kinds share a member: Text and Blob both keep their bytes in s, while Int uses i
    // whatever the width of the number. BindAll picks the SQLite call from this tag alone, so a
    // value with the wrong tag would still bind, but with another storage class.
    enum Kind { Int, Text, Blob };
    // The constructors are left implicit so that a row can mix values in one brace list, such as
    // {"G1", 3, "D1", 1}. This int overload is needed for a literal 0, which could otherwise
    // convert equally well to long long or to a null const char* and would not compile.
    Bind(int v) : kind(Int), i(v) {}
    // Takes numbers that do not fit an int, such as kHighSerial. Both number constructors store
    // into the same 64-bit member, so BindAll needs only one path for integers.
    Bind(long long v) : kind(Int), i(v) {}
    // Copies the text up to its terminating zero, so the pointer need not outlive the call. It
    // must not be null, because std::string cannot be built from a null pointer; there is
    // accordingly no way to bind SQL NULL through this type.
    Bind(const char* t) : kind(Text), s(t) {}
    // Builds a text value first and then changes its tag, so the bytes still end at the first zero
    // of the argument. BlobOf("jpeg") therefore holds four bytes, without a terminator, which
    // agrees with the ImageSize of 4 in the face rows.
    static Bind BlobOf(const char* bytes)
    {
        Bind b(bytes);
        b.kind = Blob;
        return b;
    }
    Kind kind;
    // Read only when kind is Int; for the other kinds it stays 0 and is ignored.
    long long i = 0;
    std::string s;
};

// A fresh in-memory database.
class CMemDb {
public:
    // SQLite gives each ":memory:" connection a database of its own, so two CMemDb objects never
    // see each other's tables. The check is the non-fatal EXPECT because a fatal gtest assertion
    // returns from the function, which a constructor does not allow.
    CMemDb() { EXPECT_EQ(SQLITE_OK, sqlite3_open(":memory:", &m_db)); }
    // sqlite3_close succeeds only when no prepared statement is left on the connection. Code that
    // takes a statement from Prepare must therefore finalize it before the CMemDb goes out of
    // scope.
    ~CMemDb() { sqlite3_close(m_db); }
    // The object owns its connection. A copy would hold the same pointer, and the second
    // destructor would close a handle that is already closed.
    CMemDb(const CMemDb&) = delete;
    CMemDb& operator=(const CMemDb&) = delete;

    // Lends the connection for calls such as sqlite3_errmsg and sqlite3_changes. Ownership stays
    // here, so callers must not close it or keep it longer than the object.
    sqlite3* Handle() const { return m_db; }

    // Runs SQL that needs no values and whose rows nobody reads, since no callback is given.
    // sqlite3_exec works through all statements in the text and stops at the first that fails. The
    // failure is recorded with the SQL beside it, so a caller such as Apply may ignore the
    // returned flag and go on.
    bool Exec(const std::string& sql)
    {
        // Starts as null because SQLite fills it only on failure, and the report below tests it
        // before printing.
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK)
            ADD_FAILURE() << sql << "\n  -> " << (error ? error : "?");
        // SQLite allocates the message and the caller has to release it with sqlite3_free. This
        // comes after the report, which still reads the text; on success the pointer is null and
        // the call does nothing.
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    // Runs a query and returns every row as texts ("<null>" for NULL).
    std::vector<std::vector<std::string>> Rows(const std::string& sql, const std::vector<Bind>& binds = {})
    {
        std::vector<std::vector<std::string>> rows;
        // Prepare has already recorded a failure when it returns null, so only an empty result is
        // passed on. A caller that indexes into the rows has to check their number first, as the
        // index lookup in the layout test does.
        sqlite3_stmt* stmt = Prepare(sql);
        if (!stmt)
            return rows;
        BindAll(stmt, binds);
        // The loop goes on only while SQLite hands out a row. Texts are copied out during each
        // pass, because the next step invalidates the column pointers.
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                row.push_back(Text(stmt, c));
            rows.push_back(row);
        }
        // Releases the statement before the result is returned; otherwise it would still be open
        // when the destructor closes the connection.
        sqlite3_finalize(stmt);
        return rows;
    }

    // Compiles the first statement of the text and hands it to the caller, who must finalize it.
    // On failure the error is recorded here and null comes back, so callers need only test the
    // pointer. When tail is given, it is set to point into the buffer of sql behind that first
    // statement, so the string must live as long as the tail is read. SQLite keeps what it needs
    // of the text itself, which lets a temporary string be passed when no tail is wanted.
    sqlite3_stmt* Prepare(const std::string& sql, const char** tail = nullptr)
    {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, tail) != SQLITE_OK) {
            ADD_FAILURE() << sql << "\n  -> " << sqlite3_errmsg(m_db);
            return nullptr;
        }
        return stmt;
    }

    // Binds the values in list order to the parameters of a statement that has not been stepped
    // yet. It needs no connection, hence static, and RunStatement and UnindexedSteps share it so
    // that a statement and its query plan get the same values.
    static void BindAll(sqlite3_stmt* stmt, const std::vector<Bind>& binds)
    {
        for (size_t i = 0; i < binds.size(); ++i) {
            // SQLite numbers parameters from 1 while the vector counts from 0, so binds[0] goes to
            // the first '?'.
            const int pos = static_cast<int>(i) + 1;
            const Bind& b = binds[i];
            int rc = SQLITE_OK;
            // Text and blobs are bound as SQLITE_TRANSIENT, which makes SQLite copy the bytes at
            // once. Apply depends on this: its list of values is a temporary that is gone before
            // the statement is stepped. Integers are passed by value, so they have no such
            // concern.
            if (b.kind == Bind::Int)
                rc = sqlite3_bind_int64(stmt, pos, b.i);
            else if (b.kind == Bind::Text)
                rc = sqlite3_bind_text(stmt, pos, b.s.c_str(), -1, SQLITE_TRANSIENT);
            else
                rc = sqlite3_bind_blob(stmt, pos, b.s.data(), static_cast<int>(b.s.size()), SQLITE_TRANSIENT);
            // A value too many shows up here, as SQLite refuses a position beyond the last '?'. A
            // value too few does not, since the parameter left over simply stays NULL;
            // RunStatement compares the two counts for that reason.
            EXPECT_EQ(SQLITE_OK, rc) << "parameter " << pos;
        }
    }

    // Reads a column of the current row as text whatever its type, so a count of 1 is compared as
    // "1" and the number 3000000000 as "3000000000". The string is copied because SQLite's pointer
    // lasts only until the next step or finalize. NULL gets a marker of its own, which keeps it
    // apart from an empty text.
    static std::string Text(sqlite3_stmt* stmt, int column)
    {
        const unsigned char* text = sqlite3_column_text(stmt, column);
        return text ? reinterpret_cast<const char*>(text) : "<null>";
    }

    // Creates a layout and writes the Unit rows of a fresh file, as the start-up check does.
    void Apply(const std::vector<TableDecl>& decls, const std::string& dbName)
    {
        // Runs the declarations in list order, which is why an index has to stand after its table.
        // The same list is also applied to a database that already holds it, so the statements
        // must accept objects that exist.
        for (const TableDecl& decl : decls)
            Exec(decl.createSql);
        // The rows depend on the database name: the face file, for instance, stores its own file
        // name under the key 'name'. They are written after the tables, because the Unit table
        // must exist by then.
        for (const UnitRow& row : DBSchema::UnitRows(dbName)) {
            sqlite3_stmt* stmt = Prepare(DBSchema::kUnitInsertSql);
            // A fatal check leaves Apply alone, not the test that called it, so later checks in
            // the test still run and report what is missing.
            ASSERT_NE(nullptr, stmt);
            BindAll(stmt, {row.key.c_str(), row.value.c_str()});
            // An insert returns no rows, so a single step has to finish with SQLITE_DONE. On the
            // second pass of the layout test the keys are already there, and the insert must
            // finish in the same way then.
            EXPECT_EQ(SQLITE_DONE, sqlite3_step(stmt)) << row.key << ": " << sqlite3_errmsg(m_db);
            sqlite3_finalize(stmt);
        }
    }

private:
    // Null until the constructor opens the connection, so that the destructor has a defined value
    // to pass on; sqlite3_close accepts null and does nothing.
    sqlite3* m_db = nullptr;
};

// Reduces a result to the set of its first column, so two lists can be compared without regard to
// order or repeats. A query given to it must return at least one column, because at(0) throws on
// an empty row.
std::set<std::string> Names(const std::vector<std::vector<std::string>>& rows)
{
    std::set<std::string> names;
    for (const auto& row : rows)
        names.insert(row.at(0));
    return names;
}

// ---- the layouts as the accessors know them -----------------------------------------------

const std::set<std::string> kDoorwardTables = {
    "AccessGroup",
    "AccessGroupObject",
    "AccessGroupPersonel",
    "CardTable",
    "CardDeleteTable",
    "CardStatusTable",
    "CardParamTable",
    "Personel",
    "PersonelPhoto",
    "PersonelPrivateData",
    "Fingerprint",
    "Orgnization",
    "OrgnizationBindDevTable",
    "ParamsConfig",
    "Unit",
    "ACCSchedule",
    "ACCScheduleWeekPlan",
    "ACCScheduleHoliday",
    "ACCScheduleHolidayGroup",
    "ACCAntiBack",
    "ACCMultiAntiBack",
    "ACCMultiAntiBackReader",
    "ACCCardPassWordAuth",
    "ACCFirstCardDoorRel",
    "ACCFirstCardCardRel",
    "ACCMultiAuthCardGroup",
    "AuthGroup",
    "CustomWiegand",
    "CustomWiegandOutputRule",
    "FloorRelay",
    "ACCBlackListPersonalInfo",
    "ACCBlackListUpLoadResult",
    "ACCMissAlarm",
    "DialLog",
    "NoticeLog",
    "UnlockLog",
};

// The expected state of one database after Apply. The tables and unit members are compared
// exactly, so an extra entry fails just as a missing one does, while indexes names only those that
// must be present and lets others exist beside them.
struct LayoutCase {
    const char* name;
    // A reference and not a copy: the layout test compares the address of this list with the one
    // TablesFor returns, which a copied vector could not match.
    const std::vector<TableDecl>& decls;
    std::string dbName;
    std::set<std::string> tables;
    std::map<std::string, std::string> unit;
    std::set<std::string> indexes; // indexes the readers rely on by name
};

// Serves both as the name given to the face layout and as the value expected in its Unit row. The
// person statements also store it as FaceDBName, and FaceStatements reads it back with GetDBName.
const char kFaceFile[] = "FaceTable20240131235959";

// Lists the databases with their expected contents. The names and versions are written out here
// and not taken from DBSchema, so a changed declaration has to be changed here as well before the
// test passes. Note that the stored name need not be the file name: "EventDB_20240101_20240107"
// holds "AccessCCDB", while the face file holds its own name.
std::vector<LayoutCase> Layouts()
{
    return {
        {"access-control",
         DBSchema::AccessControlTables(),
         "Doorward",
         kDoorwardTables,
         {{"name", "Doorward"}, {"version", "2.7.1.0"}, {"Scene", ""}},
         {}},
        {"event",
         DBSchema::EventDBTables(),
         "EventDB_20240101_20240107",
         {"ACCAlarm", "IdentityCardInfo", "Unit"},
         {{"name", "AccessCCDB"}, {"version", "2.7.2.0"}, {"last_compatible_vision", "2.7.2.0"}},
         {"tm_time_index"}},
        {"face",
         DBSchema::FaceDBTables(),
         kFaceFile,
         {"FaceTable", "Unit"},
         {{"name", kFaceFile}, {"version", "2.6.2.0"}, {"last_compatible_vision", "2.6.2.0"}},
         {}},
        {"video-intercom",
         DBSchema::VideoIntercomTables(),
         "VideoIntercom",
         {"Unit", "DialLog", "NoticeLog", "UnlockLog"},
         {{"name", "VideoIntercom"}, {"version", "2.7.1.0"}},
         {}},
    };
}

// Every layout builds on an empty file, builds again over itself without harm, holds exactly
// the tables its database has, and its declared column lists are what SQLite reports.
TEST(DBSchemaTest, EveryLayoutBuildsTwiceWithItsTablesIndexesAndUnitRows)
{
    for (const LayoutCase& layout : Layouts()) {
        SCOPED_TRACE(layout.name);
        // Each layout gets a new database, so a table left by one layout cannot hide that it is
        // missing from the next.
        CMemDb db;
        db.Apply(layout.decls, layout.dbName);
        // The second pass meets the tables, indexes and Unit rows of the first. A CREATE without
        // tolerance for existing objects, or an insert that fails on a key already there, would be
        // reported here.
        db.Apply(layout.decls, layout.dbName);
        // Compares addresses, not contents: looking the layout up by database name must lead to
        // the very same list object.
        EXPECT_EQ(&layout.decls, &DBSchema::TablesFor(layout.dbName));

        // The comparison is exact and includes tables that SQLite makes for itself. A column
        // declared AUTOINCREMENT, for example, would fail here, because SQLite then adds a table
        // called sqlite_sequence.
        EXPECT_EQ(layout.tables, Names(db.Rows("SELECT name FROM sqlite_master WHERE type = 'table'")));

        // Filled while the declarations are walked, so at any point it holds just the tables seen
        // so far. That is what lets the index check below detect a wrong order and not only a
        // missing table.
        std::set<std::string> declared;
        std::set<std::string> indexes;
        for (const TableDecl& decl : layout.decls) {
            SCOPED_TRACE(decl.name);
            // A declaration with indexOf set describes an index on that table; one where it is
            // null describes a table. The two kinds share one list but need different checks, so
            // the index branch ends with continue.
            if (decl.indexOf) {
                EXPECT_TRUE(declared.count(decl.indexOf)) << "index declared before its table";
                const auto rows =
                    db.Rows("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = ?", {decl.name});
                // Fatal, because the next line reads rows[0]. If the index is missing, the test
                // ends here and the remaining layouts are not looked at.
                ASSERT_EQ(1u, rows.size());
                // Finding the index by name is not enough: it must also sit on the table it was
                // declared for.
                EXPECT_EQ(decl.indexOf, rows[0][0]);
                indexes.insert(decl.name);
                continue;
            }
            // insert().second is false when the name is already in the set, which catches a second
            // declaration of the same table. SQLite itself might not complain about it, as
            // building over an existing table is allowed here.
            EXPECT_TRUE(declared.insert(decl.name).second) << "declared twice";
            std::vector<std::string> reported;
            for (const auto& row : db.Rows(std::string("PRAGMA table_info(") + decl.name + ")"))
                reported.push_back(row.at(1));
            // For an unknown table, table_info returns no rows and no error. Without this check,
            // an empty report and an empty ColumnsOf would agree with each other and pass.
            EXPECT_FALSE(reported.empty());
            EXPECT_EQ(reported, DBSchema::ColumnsOf(layout.decls, decl.name));
            // This overload gets no layout and searches by table name alone. Unit appears in all
            // four layouts, and the three log tables appear in both "Doorward" and
            // "VideoIntercom", so this line holds only while tables that share a name also share
            // their columns and column order.
            EXPECT_EQ(reported, DBSchema::ColumnsOf(decl.name));
        }
        // Looks in the indexes that were both declared and found in the database. Only the event
        // layout names one, tm_time_index; for the others the loop has nothing to do.
        for (const std::string& index : layout.indexes)
            EXPECT_TRUE(indexes.count(index)) << index;

        std::map<std::string, std::string> unit;
        for (const auto& row : db.Rows("SELECT Key, Value FROM Unit"))
            unit[row.at(0)] = row.at(1);
        // Compares the whole map, so a surplus key fails as well as a wrong value. Because Apply
        // has run twice by now, it also shows that the second run left the stored values as they
        // should be.
        EXPECT_EQ(layout.unit, unit);
    }
}

// ---- the accessors' statements --------------------------------------------------------------

enum DbKind { kDoorward = 1, kEvent = 2, kFace = 4, kIntercom = 8 };

using Cols = std::vector<std::string>;

// Column orders of the tables read by position (SELECT *) or written without a column list.
const Cols kAccessGroupCols = {"AcessGroupID", "GroupName",      "PlanTemplate",
                               "Remark",       "DownloadStatus", "OrgnizationGuid"};
// The group key is spelled AccessGroupID here and in AccessGroupPersonel, but AcessGroupID in
// AccessGroup. The statements use each spelling with its own table, and SQLite rejects the other
// one as an unknown column, so neither can be changed on one side alone.
const Cols kAccessGroupObjectCols = {"AccessGroupID", "DoorID", "DeviceID", "ObjectType"};
const Cols kAccessGroupPersonelCols = {"AccessGroupID", "PersonelID"};
const Cols kCardTableCols = {"CardID",       "CardHolderID",  "CardNo",         "CardType",
                             "CardPassword", "EffectiveDate", "ExpireDate",     "FirstCardDevID",
                             "MaxCardTimes", "CardGroup",     "Fingers",        "DownloadFlag",
                             "BindFace",     "SmartCardFlag", "CardIdentifier", "CardStatus"};
// The device column is called DevGuid in this table and DeviceGuid in CardStatusTable, so a
// condition cannot be carried over from one to the other unchanged.
const Cols kCardDeleteCols = {"CardGuid", "CardNo", "DevGuid"};
const Cols kCardStatusCols = {"CardGuid",  "GroupGuid",  "DeviceGuid",       "CardNo",         "DoorRight",
                              "PlanIndex", "DownStatus", "FingerDownStatus", "FaceDownStatus", "RemoveFlag"};
const Cols kCardParamCols = {
    "CardNo",     "PersonelName", "OrganizationCode", "CardType",     "MaxCardTimes",  "PersonelCode", "EffectiveDate",
    "ExpireDate", "CardPassword", "ScheduleType",     "ScheduleCode", "PersonelPhone", "RoomNo"};
// Two columns with similar names close this list at either end: PersonelOrgID in second place
// takes a text such as "O1", and ORGID in last place takes a number. ModifyPersonelOrgIDAndORGID
// sets both in one statement.
const Cols kPersonelCols = {"PersonelID",
                            "PersonelOrgID",
                            "PersonelName",
                            "PersonelGender",
                            "PersonelCode",
                            "Credentials",
                            "CredentialsNo",
                            "PersonelBirthDate",
                            "PersonelPhone",
                            "PersonelEmail",
                            "PersonelPost",
                            "HomeAddress",
                            "OriginPlace",
                            "Nation",
                            "Country",
                            "City",
                            "Education",
                            "RightInDev",
                            "AuthenticationType",
                            "JoinAttendance",
                            "OrgnizationShift",
                            "HiredStartDate",
                            "HiredEndDate",
                            "BindDeviceType",
                            "BindDeviceID",
                            "DeviceParentID",
                            "RoomNo",
                            "PersonelIndex",
                            "FaceDBName",
                            "ORGID"};
const Cols kPhotoCols = {"PhotoHolderID", "PhotoIndex", "PhotoType", "PhotoContent"};
const Cols kPrivateDataCols = {"HolderID", "PrivateIndex", "PrivateContent"};
const Cols kFingerprintCols = {"FingerHolderID", "FingerNumber", "FingerContent", "FingerQuality", "FingerType"};
// The comparison with these names is exact, and SQLite reports a column in its declared spelling.
// The update statements write OrgId instead of OrgID, which still works because SQLite ignores the
// case of column names in a statement.
const Cols kOrgnizationCols = {"OrgID", "OrgParentID", "OrgName", "OrgLevel", "OrgRemark", "OrgIndex", "ID"};
const Cols kBindDevCols = {"OrgnizationGuid", "OutDoorDevGuid"};
const Cols kParamsConfigCols = {"ParamsType", "ParamsContent", "DeviceGUID"};
const Cols kScheduleCols = {"schedule_guid",  "schedule_name",      "schedule_index",
                            "week_time_guid", "holiday_group_guid", "mark"};
// The odd spelling wednessday_time_group is the column's real name. The insert and update
// statements for week plans use it too, so a change has to reach the declaration, this list and
// those statements together.
const Cols kWeekPlanCols = {"week_time_guid",
                            "week_time_index",
                            "week_time_name",
                            "monday_time_group",
                            "tuesday_time_group",
                            "wednessday_time_group",
                            "thursday_time_group",
                            "friday_time_group",
                            "saturday_time_group",
                            "sunday_time_group",
                            "mark"};
const Cols kHolidayCols = {"holiday_guid", "holiday_group_guid", "holiday_index",
                           "start_date",   "end_date",           "time_group"};
const Cols kHolidayGroupCols = {"holiday_group_guid", "holiday_group_name", "mark", "holiday_group_index"};
const Cols kAntiBackCols = {"IDAntiBack",    "DeviceGUID",     "ReaderGUID",        "NextReaderList",
                            "IsFirstReader", "EnableAntiBack", "IsDownLoadAntiBack"};
const Cols kMultiAntiBackCols = {"IDAntiBack",         "EnableAntiBack",   "AntiBackMode",    "AntiBackRule",
                                 "AntiBackServerGUID", "AntiBackSectorID", "FirstReaderGUID", "FollowDeviceList"};
const Cols kMultiAntiBackReaderCols = {"IDAntiBack", "DeviceGUID", "ReaderGUID", "NextReaderList", "EnableAntiBack"};
const Cols kCardPassWordAuthCols = {"IDCardPassWordAuth",         "CardGUID", "CardAuthPassWord", "DeviceGUID",
                                    "IsDownLoadCardPassWordAuth", "Enable"};
const Cols kFirstCardDoorCols = {"IDFirstCard",     "DeviceGUID",         "DoorGUID",
                                 "EnableFirstCard", "FirstCardOpenDelay", "IsDownLoadFirstCard"};
const Cols kFirstCardCardCols = {"IDFirstCardCardRel", "DeviceGUID", "CardGUID", "IsFirstCard"};
const Cols kMultiAuthCardGroupCols = {"IDMultiAuthCardGroup", "DeviceGUID",  "CardGroupName", "ValidBeginTime",
                                      "ValidEndTime",         "CardGroupID", "SwingCardNum",  "IsDownLoadCardGroup"};
const Cols kAuthGroupCols = {"GUID",     "DeviceGUID", "DoorNo",  "Internal", "PlanTemplate",
                             "AuthType", "Offline",    "GroupNo", "SwipCount"};
// Thirteen columns, of which AddCustomWiegand writes the first twelve. DeviceList is the one left
// over, and the statement after the insert reads what the column supplies by itself.
const Cols kCustomWiegandCols = {"IDCustomWiegand", "EnableCustomWiegand", "NameCustomWiegand", "TotalLength",
                                 "CheckType",       "OddBeginBit",         "OddLength",         "EvenBeginBit",
                                 "EvenLength",      "XorBeginBit",         "XorPerLength",      "XorTotalLength",
                                 "DeviceList"};
const Cols kOutputRuleCols = {"IDCustomWiegand", "OutputType", "BeginBit", "RuleLength", "DecimalDigits"};
const Cols kFloorRelayCols = {"ID", "DeviceGUID", "FloorGUID", "RelayGUID", "RelayType"};
const Cols kMissAlarmCols = {"Id", "DeviceID", "SerialNo", "Status"};
// ID comes last and is missing from the column lists of the two inserts, so the table has to
// number the rows. The readers that sort by ID depend on that numbering following the order of
// insertion.
const Cols kDialLogCols = {"GUIID",    "DeviceGUIID", "DialType", "OccurTime", "DurationTime",
                           "BellTime", "DeviceType",  "PersonID", "ClearFlag", "ID"};
// The order matters for writing as well as reading: one insert gives 15 values with no column
// list, so its first value lands in GUIID and its fifth, 100, in SendTime. A column added or moved
// in the table would shift the values behind it.
const Cols kNoticeLogCols = {"GUIID",       "Receiver",  "Subject",   "Content",  "SendTime",
                             "InfoType",    "SendState", "PicNum",    "PicPath",  "FailedRecv",
                             "SucceedRecv", "UnReader",  "ClearFlag", "VideoNum", "VideoPath"};
const Cols kUnlockLogCols = {"GUIID",       "UnlockType", "DeviceGUIID", "DeviceType",         "OccurTime",
                             "ControlInfo", "PictureUrl", "AlarmID",     "StorageServerGUIID", "ClearFlag"};
// Has 44 names while the event insert has 43, since the insert leaves out DistractNo. SerialNo is
// thus at index 43 in this list but at index 42 in the values of EventValues, and the two must not
// be mixed up.
const Cols kACCAlarmCols = {"Id",
                            "IdAlarm",
                            "iMajor",
                            "iMinor",
                            "iEventCode",
                            "tmTime",
                            "IdHost",
                            "HostName",
                            "iSubDevNo",
                            "iDoorNo",
                            "IdDoor",
                            "DoorName",
                            "iCardReaderType",
                            "iCardReaderNo",
                            "IdCardReader",
                            "CardReaderName",
                            "iAlarmInNo",
                            "IdAlarmIn",
                            "AlarmInName",
                            "iAlarmOutNo",
                            "CardNo",
                            "CardHolder",
                            "IdCardHolder",
                            "iDirection",
                            "iVerifyNo",
                            "iRoleId",
                            "iWhiteListNo",
                            "iReportChannel",
                            "iCaseSensorNo",
                            "PicData",
                            "PicData2",
                            "PicChannel",
                            "iEventType",
                            "EnterNum",
                            "ExitNum",
                            "TrigCamera",
                            "SetAttendancePoint",
                            "CardType",
                            "IdOrgnization",
                            "OrgnizationName",
                            "Mac",
                            "SwipeCardType",
                            "DistractNo",
                            "SerialNo"};
const Cols kIdentityCardCols = {"Guid",           "Name",      "Sex",    "Nation",
                                "Birth",          "Address",   "IdNum",  "IssuingAuthority",
                                "TermOfValidity", "StartDate", "EndDate"};
// Checked against two statements, SELECT * in QueryFaceAt and a written-out column list in
// "SaveFace stored row". Both must give the same order, with each template followed by its size
// and its quality.
const Cols kFaceTableCols = {"HolderID",  "CollectionMode", "Template1",        "Template1Size", "Template1Quality",
                             "Template2", "Template2Size",  "Template2Quality", "FaceImage",     "ImageSize"};

// One statement of an accessor, with '?' where the accessor formats a value. Rows run in order
// on one database per kind, so the inserts give the later readers rows to find.
struct Row {
    // Only the name, the databases, the text and the values are required; without further calls a
    // row just has to prepare, take its values and run to its end. The values are matched to the
    // '?' by position, so their order follows the SQL text and not the table: in an update, the
    // key of the WHERE part comes last.
    Row(const char* name, int dbs, std::string sql, std::vector<Bind> binds = {})
        : name(name), dbs(dbs), sql(std::move(sql)), binds(std::move(binds))
    {
    }
    // The setters return the row itself, so expectations can be chained onto a temporary inside a
    // brace list. The list copies the finished row before the temporary ends, and the order of the
    // calls makes no difference.
    Row& Columns(const Cols& cols)
    {
        columns = cols;
        return *this;
    }
    // For queries where finding something is the point but the first value is of no interest.
    // Without it, a reader that returns nothing passes.
    Row& FindsRow()
    {
        expectRow = true;
        return *this;
    }
    // Zero is a real expectation, used for deletes whose key matches nothing; only the default of
    // -1 switches the check off. Set it on inserts, updates and deletes alone, because SQLite does
    // not reset its count for a SELECT and would report that of an earlier write.
    Row& Changes(int n)
    {
        expectChanges = n;
        return *this;
    }
    // Asks for the query plan to be examined after the statement has run. Rows without it may scan
    // a table or sort, such as QueryFingerprintByFingerType, and nothing is said about them.
    Row& Indexed()
    {
        indexed = true;
        return *this;
    }
    // Also requires a row, so an empty result cannot slip past the comparison. The value is
    // compared as text even where the column holds a number: First("6") matches a ParamsType of 6.
    Row& First(const char* text)
    {
        firstValue = text;
        expectRow = true;
        return *this;
    }

    const char* name;
    // A mask of DbKind bits, tested with & when the statements are run. A row with kDoorward |
    // kIntercom, which is 1 | 8 = 9, therefore runs once on each of those two databases.
    int dbs;
    std::string sql;
    std::vector<Bind> binds;
    Cols columns;                     // a positional reader: the name expected at each position
    bool expectRow = false;           // the earlier inserts must make it find a row
    int expectChanges = -1;           // rows a write must touch
    bool indexed = false;             // a key lookup: no table scan, no sort for ORDER BY
    const char* firstValue = nullptr; // column 0 of the first row, as text
};

// The 43 values of an event insert: text where the column is text, numbers elsewhere.
std::vector<Bind> EventValues(const char* id, const char* host, long long serial, const char* time)
{
    std::vector<Bind> v;
    // Starts each position with a different number, i + 1, and the lines below replace only those
    // that later queries look at. Index i belongs to the name in place i + 1 of kEventInsertHead;
    // v[5], for example, is the sixth name, tmTime.
    for (int i = 0; i < 43; ++i)
        v.push_back(i + 1);
    v[0] = id;
    // Later queries filter on this 5 and must find the event. QueryEventByIMajorAndTmTime asks for
    // 3 instead, finds nothing, and for that reason carries no expectation of a row.
    v[2] = 5;        // iMajor
    v[5] = time;     // tmTime
    v[6] = host;     // IdHost
    // Matches the pattern "%Gate A%" of the two Query rows. Their second pattern, "%Gate B%",
    // matches nothing here, so the OR has to work for the event to be found.
    v[7] = "Gate A"; // HostName
    v[14] = "R1";    // IdCardReader
    v[20] = "1001";  // CardNo
    v[22] = "P1";    // IdCardHolder
    v[32] = 1;       // iEventType: identity card
    v[42] = serial;  // SerialNo
    return v;
}

// Only the first half of the statement; the text ends in a space so that Values(43) can follow
// directly. SQLite accepts the single-quoted names as identifiers in this place. The number of
// names, the argument of Values and the length of the EventValues list must stay equal, or the
// insert fails to prepare or the parameter count is wrong.
const char kEventInsertHead[] =
    "INSERT INTO ACCAlarm ('Id','IdAlarm','iMajor','iMinor','iEventCode','tmTime','IdHost','HostName','iSubDevNo',"
    "'iDoorNo','IdDoor','DoorName','iCardReaderType','iCardReaderNo','IdCardReader','CardReaderName','iAlarmInNo',"
    "'IdAlarmIn','AlarmInName','iAlarmOutNo','CardNo','CardHolder','IdCardHolder','iDirection','iVerifyNo',"
    "'iRoleId','iWhiteListNo','iReportChannel','iCaseSensorNo','PicData','PicData2','PicChannel','iEventType',"
    "'EnterNum','ExitNum','TrigCamera', 'SetAttendancePoint', 'CardType','IdOrgnization','OrgnizationName', "
    "'Mac', 'SwipeCardType', 'SerialNo') ";

std::string Values(int n)
{
    // Writes n placeholders with commas between them, the first having none because i is 0 there:
    // Values(3) gives "VALUES(?,?,?);". The callers pass 10, 11, 15 and 43. With n = 0 the result
    // would be "VALUES();", which SQLite does not accept.
    std::string text = "VALUES(";
    for (int i = 0; i < n; ++i)
        text += i ? ",?" : "?";
    return text + ");";
}

// Too large for a signed 32-bit integer, whose limit is 2147483647. It is stored in both ACCAlarm
// and ACCMissAlarm and must come back unchanged: QueryMaxSerialNoByIdHost expects the text
// "3000000000".
const long long kHighSerial = 3000000000LL; // above 2^31
// Read as seconds since 1970, this lies beyond 2147483647, the last second a signed 32-bit time
// can hold, which falls in January 2038. The log rows use it both as a stored time and as the
// upper end of BETWEEN, which includes its bounds, so a row with exactly this time must be found.
const long long kAfter2038 = 2200000000LL;

// DialLog, NoticeLog and UnlockLog are part of both layouts, so their statements run on both. Each
// database starts empty, and the same GUIIDs can be inserted in each without a clash.
const int kLogs = kDoorward | kIntercom;

// The statements, grouped by the tables they serve; each group keeps its function small.
std::vector<Row> AccessGroupStatements()
{
    // Group G1 is added first and the updates must each hit exactly that row. The deletes name G0,
    // which was never added, so they prove that the statement runs while leaving G1, its object
    // and its person for the readers. AddAccessGroup and the two other inserts have no column
    // list, so SQLite refuses them when the number of values differs from the number of columns.
    return {
        Row("AddAccessGroup", kDoorward, "INSERT INTO AccessGroup VALUES(?, ?, ?, ?, ?, ?)",
            {"G1", "Gate 'A'", "T1", "remark", 1, "O1@O2"}),
        Row("QueryAllAccessGroup", kDoorward, "SELECT * FROM AccessGroup").Columns(kAccessGroupCols).First("G1"),
        Row("ModifyGroupName", kDoorward, "UPDATE AccessGroup SET GroupName = ? WHERE AcessGroupID = ?",
            {"Gate B", "G1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyPlanTemplate", kDoorward, "UPDATE AccessGroup SET PlanTemplate = ? WHERE AcessGroupID = ?",
            {"T2", "G1"})
            .Changes(1),
        Row("ModifyRemark", kDoorward, "UPDATE AccessGroup SET Remark = ? WHERE AcessGroupID = ?", {"r", "G1"})
            .Changes(1),
        Row("ModifyDownloadStatus", kDoorward, "UPDATE AccessGroup SET DownloadStatus = ? WHERE AcessGroupID = ?",
            {3, "G1"})
            .Changes(1),
        Row("ModifyOrgnizationGuid", kDoorward, "UPDATE AccessGroup SET OrgnizationGuid = ? WHERE AcessGroupID = ?",
            {"O1", "G1"})
            .Changes(1),
        Row("DeleteAccessGroupByAcessGroupID", kDoorward, "DELETE FROM AccessGroup WHERE AcessGroupID = ?", {"G0"})
            .Changes(0),
        Row("AddAccessGroupObject", kDoorward, "INSERT INTO AccessGroupObject values(?, ?, ?, ?)", {"G1", 3, "D1", 1}),
        Row("QueryAccessGroupObjectByAccessGroupID", kDoorward,
            "SELECT * FROM AccessGroupObject WHERE AccessGroupID = ?", {"G1"})
            .Columns(kAccessGroupObjectCols)
            .First("G1")
            .Indexed(),
        Row("DeleteAccessGroupObject door", kDoorward,
            "DELETE FROM AccessGroupObject WHERE AccessGroupID = ? AND DoorID = ? AND ObjectType = ? ", {"G0", 3, 1})
            .Indexed(),
        Row("DeleteAccessGroupObject device", kDoorward,
            "DELETE FROM AccessGroupObject WHERE AccessGroupID = ? AND DeviceID = ? AND ObjectType = ? ",
            {"G0", "D1", 2}),
        Row("DeleteAccessGroupObjectByAccessGroupID", kDoorward,
            "DELETE FROM AccessGroupObject WHERE AccessGroupID = ?", {"G0"}),
        Row("AddAccessGroupPersonel", kDoorward, "INSERT INTO AccessGroupPersonel values(?, ?)", {"G1", "P1"}),
        Row("QueryAccessGroupPersonelByAccessGroupID", kDoorward,
            "SELECT * FROM AccessGroupPersonel WHERE AccessGroupID = ?", {"G1"})
            .Columns(kAccessGroupPersonelCols)
            .First("G1")
            .Indexed(),
        Row("DeleteAccessGroupPersonelByAccessGroupIDAndPersonelID", kDoorward,
            "DELETE FROM AccessGroupPersonel WHERE AccessGroupID = ? AND PersonelID = ?", {"G0", "P1"})
            .Indexed(),
        Row("DeleteAccessGroupPersonelByAccessGroupID", kDoorward,
            "DELETE FROM AccessGroupPersonel WHERE AccessGroupID = ?", {"G0"}),

    };
}

// Cards, card states and the card import staging
std::vector<Row> CardStatements()
{
    // Card C1 and its state row for device D1 and group G1 carry the later statements, whose
    // deletes use other keys or flags: RemoveFlag is back at 0 when rows with flag 1 are deleted,
    // hence Changes(0). Import rows are paged by the pair (CardNo, rowid), where rowid separates
    // equal card numbers. Starting after ("1000", 0), the pair ("1001", 1) is greater, so the
    // stored row is returned and its rowid, 1, is the first value.
    return {
        Row("AddCard", kDoorward,
            "INSERT INTO CardTable (CardID, CardHolderID, CardNo, CardType, CardPassword, EffectiveDate, ExpireDate, "
            "FirstCardDevID, MaxCardTimes, CardGroup, Fingers, DownloadFlag,BindFace, SmartCardFlag, CardIdentifier, "
            "CardStatus) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ",
            {"C1", "P1", "1001", 1, "coded", "2024-01-01 00:00:00", "2034-01-01 00:00:00", "D1", 0,
             "D1_00000000000000000000000000000001", 2, 0, 1, 0, "id'1", 0}),
        Row("ModifyCard", kDoorward,
            "UPDATE CardTable SET CardHolderID = ?, CardNo = ?, CardType = ?, CardPassword = ?, EffectiveDate = ?, "
            "ExpireDate = ?, FirstCardDevID = ?,MaxCardTimes = ?, CardGroup = ?, Fingers = ?, DownloadFlag = ?, "
            "BindFace = ?, SmartCardFlag = ?, CardIdentifier = ?, CardStatus = ? WHERE CardID = ?",
            {"P1", "1001", 1, "coded", "2024-01-01 00:00:00", "2034-01-01 00:00:00", "D1", 0, "", 2, 0, 1, 0, "", 0,
             "C1"})
            .Changes(1)
            .Indexed(),
        Row("QueryAllCard", kDoorward, "SELECT * FROM CardTable").Columns(kCardTableCols).First("C1"),
        Row("QueryCardByCardHolderID", kDoorward, "SELECT * FROM CardTable WHERE CardHolderID = ? ", {"P1"})
            .Columns(kCardTableCols)
            .First("C1")
            .Indexed(),
        Row("ModifyCardGroup", kDoorward, "UPDATE CardTable SET CardGroup = ? WHERE CardNo = ?", {"D1_1", "1001"})
            .Changes(1)
            .Indexed(),
        Row("ModifyFirstCardDevID", kDoorward, "UPDATE CardTable SET FirstCardDevID = ? WHERE CardNo = ?",
            {"D1,D2", "1001"})
            .Changes(1)
            .Indexed(),
        Row("ModifyCardHolderID", kDoorward, "UPDATE CardTable SET CardHolderID = ? WHERE CardID = ?", {"P1", "C1"})
            .Changes(1),
        Row("ModifyCardNo", kDoorward, "UPDATE CardTable SET CardNo = ? WHERE CardID = ?", {"1001", "C1"}).Changes(1),
        Row("ModifyCardIdentifier", kDoorward, "UPDATE CardTable SET CardIdentifier = ? WHERE CardID = ?", {"x", "C1"})
            .Changes(1),
        Row("ModifyCardPassword", kDoorward, "UPDATE CardTable SET CardPassword = ? WHERE CardID = ?", {"coded2", "C1"})
            .Changes(1),
        Row("ModifyEffectiveDate", kDoorward, "UPDATE CardTable SET EffectiveDate = ? WHERE CardID = ?",
            {"2024-02-01 00:00:00", "C1"})
            .Changes(1),
        Row("ModifyExpireDate", kDoorward, "UPDATE CardTable SET ExpireDate = ? WHERE CardID = ?",
            {"2035-02-01 00:00:00", "C1"})
            .Changes(1),
        Row("ModifyCardType", kDoorward, "UPDATE CardTable SET CardType = ? WHERE CardID = ?", {2, "C1"}).Changes(1),
        Row("ModifyMaxCardTimes", kDoorward, "UPDATE CardTable SET MaxCardTimes = ? WHERE CardID = ?", {9, "C1"})
            .Changes(1),
        Row("ModifyFingers", kDoorward, "UPDATE CardTable SET Fingers = ? WHERE CardID = ?", {1, "C1"}).Changes(1),
        Row("ModifyDownloadFlag", kDoorward, "UPDATE CardTable SET DownloadFlag = ? WHERE CardID = ?", {1, "C1"})
            .Changes(1),
        Row("ModifyBindFace", kDoorward, "UPDATE CardTable SET BindFace = ? WHERE CardID = ?;", {0, "C1"}).Changes(1),
        Row("ModifyCardStatus", kDoorward, "UPDATE CardTable SET CardStatus = ? WHERE CardID = ?", {1, "C1"})
            .Changes(1),
        Row("DeleteCardByCardID", kDoorward, "DELETE FROM CardTable WHERE CardID = ?", {"C0"}).Changes(0),
        Row("DeleteCardByCardHolderID", kDoorward, "DELETE FROM CardTable WHERE CardHolderID = ?", {"P0"})
            .Changes(0)
            .Indexed(),
        Row("AddCardDelete check", kDoorward, "SELECT * FROM CardDeleteTable WHERE CardNo = ? AND DevGuid = ? ",
            {"1001", "D1"})
            .Columns(kCardDeleteCols)
            .Indexed(),
        Row("AddCardDelete", kDoorward, "INSERT INTO CardDeleteTable (CardGuid, CardNo, DevGuid) VALUES (?, ?, ?) ",
            {"C1", "1001", "D1"}),
        Row("QueryCardDeleteByDevGuid", kDoorward, "SELECT * FROM CardDeleteTable WHERE DevGuid = ? ", {"D1"})
            .Columns(kCardDeleteCols)
            .First("C1")
            .Indexed(),
        Row("DeleteCardDeleteByDevGuidAndCardGuid", kDoorward,
            "DELETE FROM CardDeleteTable WHERE DevGuid = ? AND CardGuid = ?", {"D0", "C1"})
            .Indexed(),
        Row("DeleteCardDeleteByDevGuid", kDoorward, "DELETE FROM CardDeleteTable WHERE DevGuid = ?", {"D0"}),
        Row("DeleteCardDeleteByCardGuid", kDoorward, "DELETE FROM CardDeleteTable WHERE CardGuid = ?", {"C0"})
            .Indexed(),

        // card status
        Row("AddCardStatus", kDoorward,
            "INSERT INTO CardStatusTable(CardGuid, GroupGuid,DeviceGuid,CardNo,DoorRight,PlanIndex,DownStatus,"
            "FingerDownStatus,FaceDownStatus,RemoveFlag) VALUES(?,?,?,?,?,?,?,?,?,?)",
            {"C1", "G1", "D1", "1001", "1,0,0,2147483648", 5, 2, 2, 2, 0}),
        Row("QueryCardStatusByCardGuidAndDeviceGuidAndGroupGuid", kDoorward,
            "SELECT * FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?", {"C1", "D1", "G1"})
            .Columns(kCardStatusCols)
            .First("C1")
            .Indexed(),
        Row("ModifyDoorRightAndDownStatus", kDoorward,
            "UPDATE CardStatusTable SET DoorRight = ?, DownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND "
            "GroupGuid = ?",
            {"3,0,0,0", 3, "C1", "D1", "G1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyCardNoAndDownStatus", kDoorward,
            "UPDATE CardStatusTable SET CardNo = ?,DownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND "
            "GroupGuid = ?",
            {"1001", 3, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyRemoveFlag remove", kDoorward,
            "UPDATE CardStatusTable SET RemoveFlag = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
            {1, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyRemoveFlag state", kDoorward,
            "UPDATE CardStatusTable SET DownStatus = ?, RemoveFlag = ? WHERE CardGuid = ? AND DeviceGuid = ? AND "
            "GroupGuid = ?",
            {6, 0, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyFaceDownStatus", kDoorward,
            "UPDATE CardStatusTable SET FaceDownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
            {3, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyFingerDownStatus", kDoorward,
            "UPDATE CardStatusTable SET FingerDownStatus = ? WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
            {3, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyDownStatus", kDoorward,
            "UPDATE CardStatusTable SET DownStatus = ?,FingerDownStatus = ?, FaceDownStatus = ? WHERE CardGuid = ? "
            "AND DeviceGuid = ? AND GroupGuid = ?",
            {0, 0, 0, "C1", "D1", "G1"})
            .Changes(1),
        Row("ModifyRemoveFlagByDeviceGuidAndGroupGuid", kDoorward,
            "UPDATE CardStatusTable SET RemoveFlag = ? WHERE DeviceGuid = ? AND GroupGuid = ?", {0, "D1", "G1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyGroupStatus remove", kDoorward, "UPDATE CardStatusTable SET RemoveFlag = ? WHERE GroupGuid = ?",
            {0, "G1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyGroupStatus state", kDoorward, "UPDATE CardStatusTable SET DownStatus = ? WHERE GroupGuid = ?",
            {3, "G1"})
            .Changes(1),
        Row("ModifyDownStatusAndPlanIndexByGroupGuid", kDoorward,
            "UPDATE CardStatusTable SET DownStatus = ?, PlanIndex = ? WHERE GroupGuid = ?", {3, 6, "G1"})
            .Changes(1),
        Row("QueryDevicesByGroupGuid", kDoorward,
            "SELECT * FROM CardStatusTable WHERE GroupGuid = ? GROUP BY DeviceGuid", {"G1"})
            .Columns(kCardStatusCols)
            .First("C1")
            .Indexed(),
        Row("QueryCardStatusByDeviceGuidAndGroupGuid", kDoorward,
            "SELECT * FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ?", {"D1", "G1"})
            .Columns(kCardStatusCols)
            .First("C1")
            .Indexed(),
        Row("QueryCardStatusByDeviceGuid", kDoorward, "SELECT * FROM CardStatusTable WHERE DeviceGuid = ?", {"D1"})
            .Columns(kCardStatusCols)
            .First("C1")
            .Indexed(),
        Row("QueryFullCardStatusByDeviceGuid delete", kDoorward,
            "DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ? AND RemoveFlag = ?", {"D1", "G1", 1})
            .Changes(0)
            .Indexed(),
        Row("DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag", kDoorward,
            "DELETE FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ? AND RemoveFlag = ?",
            {"C1", "D1", "G1", 1})
            .Changes(0),
        Row("DeleteCardStatusByDeviceGuidAndGroupGuidAndFlag", kDoorward,
            "DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ? AND DownStatus = ?", {"D1", "G1", 1})
            .Changes(0),
        Row("DeleteCardStatusByDeviceGuidAndGroupGuid", kDoorward,
            "DELETE FROM CardStatusTable WHERE DeviceGuid = ? AND GroupGuid = ?", {"D0", "G1"}),
        Row("DeleteCardStatusByGroupGuid", kDoorward, "DELETE FROM CardStatusTable WHERE GroupGuid = ?", {"G0"}),
        Row("DeleteCardStatusByDeviceGuid", kDoorward, "DELETE FROM CardStatusTable WHERE DeviceGuid = ?", {"D0"}),

        // card import staging
        Row("DeleteAllCardParam", kDoorward, "DELETE FROM CardParamTable"),
        Row("AddCardParam", kDoorward,
            "INSERT INTO CardParamTable (CardNo, PersonelName, OrganizationCode, CardType, MaxCardTimes, PersonelCode, "
            "EffectiveDate, ExpireDate, CardPassword, ScheduleType, ScheduleCode, PersonelPhone,RoomNo ) VALUES (?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"1001", "Ann", 1, 1, 0, 7, "2024-01-01 00:00:00", "2034-01-01 00:00:00", "coded", 0, 1, "555", 101}),
        Row("QueryCardParamCount", kDoorward, "SELECT COUNT(*) FROM CardParamTable").First("1"),
        Row("QueryCardParamPage", kDoorward, "SELECT * FROM CardParamTable ORDER BY CardNo LIMIT ? OFFSET ?", {1000, 0})
            .Columns(kCardParamCols)
            .First("1001")
            .Indexed(),
        Row("QueryCardParamPage first by key", kDoorward,
            "SELECT rowid, * FROM CardParamTable ORDER BY CardNo, rowid LIMIT ?", {1000})
            .First("1")
            .Indexed(),
        Row("QueryCardParamPage next by key", kDoorward,
            "SELECT rowid, * FROM CardParamTable WHERE (CardNo, rowid) > (?, ?) ORDER BY CardNo, rowid LIMIT ?",
            {"1000", 0, 1000})
            .First("1")
            .Indexed(),
        Row("QueryAllCardParam", kDoorward, "SELECT * FROM CardParamTable").Columns(kCardParamCols).FindsRow(),

    };
}

// Persons, photos, private data, fingerprints and the scene
std::vector<Row> PersonStatements()
{
    // Person P1 is inserted with its 30 values and then rewritten by ModifyPersonel, which keeps
    // PersonelOrgID at "O1" so that the lookup by organisation still finds it. Names such as
    // "O'Neil" and the private text with a quote and a line break are bound, so they need no
    // escaping. QueryScene has to run before ModifyScene, because the latter overwrites the Unit
    // row that Apply wrote.
    return {
        Row("AddPersonel", kDoorward,
            "INSERT INTO Personel (PersonelID, PersonelOrgID, PersonelName, PersonelGender, PersonelCode, Credentials, "
            "CredentialsNo, PersonelBirthDate, PersonelPhone, PersonelEmail, PersonelPost, HomeAddress, OriginPlace, "
            "Nation, Country, City, Education, RightInDev, AuthenticationType, JoinAttendance, OrgnizationShift,"
            "HiredStartDate, HiredEndDate, BindDeviceType, BindDeviceID, DeviceParentID, RoomNo, PersonelIndex,"
            "FaceDBName,ORGID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,?, ?, ?, ?, ?, ?, "
            "?, ?,?) ",
            {"P1",
             "O1",
             "O'Neil",
             1,
             "7",
             1,
             "c1",
             "1990-01-01",
             "c2",
             "c3",
             "post",
             "home",
             "origin",
             "nation",
             "country",
             "city",
             1,
             1,
             3,
             0,
             0,
             "2000-01-01 00:00:00",
             "2030-01-01 00:00:00",
             0,
             "",
             "",
             "",
             1,
             "",
             1}),
        Row("ModifyPersonel", kDoorward,
            "UPDATE Personel SET  PersonelOrgID = ?, PersonelName = ?, PersonelGender = ?, PersonelCode = ?, "
            "Credentials = ?, CredentialsNo = ?, PersonelBirthDate = ?, PersonelPhone = ?, PersonelEmail = ?, "
            "PersonelPost = ?, HomeAddress = ?, OriginPlace = ?, Nation = ?, Country = ?, City = ?, Education = ?, "
            "RightInDev = ?, AuthenticationType = ?, JoinAttendance = ?, OrgnizationShift = ?,HiredStartDate = ?, "
            "HiredEndDate = ?, BindDeviceType = ?, BindDeviceID = ?, DeviceParentID = ?, RoomNo = ?, PersonelIndex = "
            "?, ORGID = ? WHERE  PersonelID = ? ",
            {"O1",
             "Ann",
             2,
             "7",
             1,
             "c1",
             "1990-01-01",
             "c2",
             "c3",
             "post",
             "home",
             "origin",
             "nation",
             "country",
             "city",
             1,
             1,
             3,
             1,
             0,
             "2000-01-01 00:00:00",
             "2030-01-01 00:00:00",
             1,
             "D9",
             "D8",
             "101",
             2,
             1,
             "P1"})
            .Changes(1)
            .Indexed(),
        Row("QueryAllPersonel", kDoorward, "SELECT * FROM Personel ").Columns(kPersonelCols).First("P1"),
        Row("QueryPersonelByPersonelOrgID", kDoorward, "SELECT * FROM Personel WHERE PersonelOrgID = ?", {"O1"})
            .Columns(kPersonelCols)
            .First("P1")
            .Indexed(),
        Row("QueryFaceDBNameByPersonelID", kDoorward, "SELECT * FROM Personel WHERE PersonelID = ? ", {"P1"})
            .Columns(kPersonelCols)
            .First("P1")
            .Indexed(),
        Row("ModifyFaceDBName", kDoorward, "UPDATE Personel SET FaceDBName = ? WHERE PersonelID = ?", {kFaceFile, "P1"})
            .Changes(1),
        Row("ModifyBindDeviceIDAndDeviceParentID", kDoorward,
            "UPDATE Personel SET BindDeviceID = ?, DeviceParentID = ? WHERE PersonelID = ?", {"D9", "D8", "P1"})
            .Changes(1),
        Row("ModifyDeviceParentID", kDoorward, "UPDATE Personel SET DeviceParentID = ? WHERE PersonelID = ?",
            {"D7", "P1"})
            .Changes(1),
        Row("ModifyBindDeviceType", kDoorward, "UPDATE Personel SET BindDeviceType = ? WHERE PersonelID = ?", {2, "P1"})
            .Changes(1),
        Row("ModifyPersonelOrgIDAndORGID", kDoorward,
            "UPDATE Personel SET PersonelOrgID = ?, ORGID = ? WHERE PersonelID = ?", {"O1", 1, "P1"})
            .Changes(1),
        Row("ModifyPersonelIndex", kDoorward, "UPDATE Personel SET PersonelIndex = ? WHERE PersonelID = ?", {4, "P1"})
            .Changes(1),
        Row("DeletePersonelByPersonelID", kDoorward, "DELETE FROM Personel WHERE PersonelID = ?", {"P0"}).Changes(0),
        Row("DeletePersonelByPersonelOrgID", kDoorward, "DELETE FROM Personel WHERE PersonelOrgID = ?", {"O0"})
            .Changes(0)
            .Indexed(),
        Row("AddPersonelPhoto", kDoorward,
            "INSERT INTO PersonelPhoto (PhotoHolderID, PhotoIndex, PhotoType, PhotoContent) VALUES (?, ?,  ?, ?) ",
            {"P1", 1, 2, "base64"}),
        Row("QueryPersonelPhotoByPhotoHolderID", kDoorward, "SELECT* FROM PersonelPhoto WHERE PhotoHolderID = ? ",
            {"P1"})
            .Columns(kPhotoCols)
            .First("P1")
            .Indexed(),
        Row("ModifyPhotoContent", kDoorward, "UPDATE PersonelPhoto SET PhotoContent = ? WHERE PhotoHolderID = ?",
            {"base64b", "P1"})
            .Changes(1),
        Row("DeletePersonelPhotoByPhotoHolderID", kDoorward, "DELETE FROM PersonelPhoto WHERE PhotoHolderID = ?",
            {"P0"}),
        Row("AddPrivateData", kDoorward,
            "INSERT INTO PersonelPrivateData(HolderID, PrivateIndex, PrivateContent) VALUES(?, ?, ?)",
            {"P1", 1, "it's\nhere"}),
        Row("QueryPrivateDataByHolderID", kDoorward, "SELECT * FROM PersonelPrivateData WHERE HolderID = ?", {"P1"})
            .Columns(kPrivateDataCols)
            .First("P1")
            .Indexed(),
        Row("QueryPrivateDataByHolderIDAndPrivateIndex", kDoorward,
            "SELECT * FROM PersonelPrivateData WHERE HolderID = ? AND PrivateIndex = ?", {"P1", 1})
            .Columns(kPrivateDataCols)
            .First("P1")
            .Indexed(),
        Row("ModifyPrivateContent", kDoorward, "UPDATE PersonelPrivateData SET PrivateContent = ? WHERE HolderID = ?",
            {"x", "P1"})
            .Changes(1),
        Row("DeletePrivateDataByHolderID", kDoorward, "DELETE FROM PersonelPrivateData WHERE HolderID = ?", {"P0"}),
        Row("AddFingerprint", kDoorward,
            "INSERT INTO Fingerprint(FingerHolderID, FingerNumber, FingerContent, FingerQuality, FingerType) "
            "VALUES(?, ?, ?, ?, ?)",
            {"P1", 2, "template", 80, 1}),
        Row("ModifyFingerprintByFingerHolderIDAndFingerNumber", kDoorward,
            "UPDATE Fingerprint SET FingerContent = ? , FingerQuality = ?,FingerType = ? WHERE FingerHolderID = ? AND "
            "FingerNumber = ?;",
            {"template2", 90, 1, "P1", 2})
            .Changes(1)
            .Indexed(),
        Row("QueryFingerprintByFingerHolderID", kDoorward, "SELECT * FROM Fingerprint WHERE FingerHolderID = ?", {"P1"})
            .Columns(kFingerprintCols)
            .First("P1")
            .Indexed(),
        Row("QueryFingerprintByFingerType", kDoorward, "SELECT * FROM Fingerprint WHERE FingerType = ?", {1})
            .Columns(kFingerprintCols)
            .First("P1"),
        Row("QueryFingerprintByFingerHolderIDAndFingerNumber", kDoorward,
            "SELECT * FROM Fingerprint WHERE FingerHolderID = ? AND FingerNumber = ?", {"P1", 2})
            .Columns(kFingerprintCols)
            .First("P1")
            .Indexed(),
        Row("DeleteFingerprintByFingerHolderIDAndFingerNumber", kDoorward,
            "DELETE FROM Fingerprint WHERE FingerHolderID = ? AND FingerNumber = ?", {"P0", 2}),
        Row("DeleteFingerprintByFingerHolderID", kDoorward, "DELETE FROM Fingerprint WHERE FingerHolderID = ?", {"P0"}),
        Row("QueryScene", kDoorward, "SELECT Value FROM Unit WHERE Key = 'Scene'").First(""),
        Row("ModifyScene", kDoorward, "UPDATE Unit SET value = ? WHERE Key = 'Scene'", {"Resident"}).Changes(1),

    };
}

// Organisations and module parameters
std::vector<Row> OrgnizationStatements()
{
    // QueryMaxID expects the 7 that AddOrgnization stored, so it must stay ahead of
    // ModifyOrgnizationByOrgId, which sets ID to 1. The deletes name O0 and leave O1 in place,
    // along with its binding to device D5. In the parameter rows the first column is the number
    // ParamsType, so 6 is compared as the text "6"; the update needs both that type and the device
    // to match.
    return {
        Row("AddOrgnization", kDoorward,
            "INSERT INTO Orgnization (OrgID, OrgParentID, OrgName, OrgLevel, OrgRemark, OrgIndex,ID) VALUES (?, ?, ?, "
            "?, ?, ?, ?) ",
            {"O1", "", "Workers' Hall", 0, "remark", 0, 7}),
        Row("QueryAllOrgnization", kDoorward, "SELECT * FROM Orgnization").Columns(kOrgnizationCols).First("O1"),
        Row("QueryOrgnizationByOrgParentID", kDoorward, "SELECT * FROM Orgnization WHERE OrgParentID = ? ", {""})
            .Columns(kOrgnizationCols)
            .First("O1")
            .Indexed(),
        Row("QueryMaxID", kDoorward, "SELECT MAX(ID) FROM Orgnization;").First("7"),
        Row("ModifyOrgnizationByOrgId", kDoorward,
            "UPDATE Orgnization SET OrgParentID = ?,  OrgName = ?, OrgLevel = ?, OrgRemark = ?, OrgIndex = ?, ID = ? "
            "WHERE OrgId = ?",
            {"", "Hall", 0, "r", 1, 1, "O1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyOrgName", kDoorward, "UPDATE Orgnization SET OrgName = ? WHERE OrgId = ?", {"H", "O1"}).Changes(1),
        Row("ModifyOrgParentID", kDoorward, "UPDATE Orgnization SET OrgParentID = ? WHERE OrgId = ?", {"", "O1"})
            .Changes(1),
        Row("ModifyOrgRemark", kDoorward, "UPDATE Orgnization SET OrgRemark = ? WHERE OrgId = ?", {"r2", "O1"})
            .Changes(1),
        Row("ModifyOrgLevel", kDoorward, "UPDATE Orgnization SET OrgLevel = ? WHERE OrgId = ?", {1, "O1"}).Changes(1),
        Row("ModifyOrgIndex", kDoorward, "UPDATE Orgnization SET OrgIndex = ? WHERE OrgId = ?", {2, "O1"}).Changes(1),
        Row("DeleteOrgnizationByOrgID", kDoorward, "DELETE FROM Orgnization WHERE OrgID = ?", {"O0"}),
        Row("DeleteOrgnizationByOrgParentID", kDoorward, "DELETE FROM Orgnization WHERE OrgParentID = ?", {"O0"}),
        Row("AddOrgnizationBindDev", kDoorward,
            "INSERT INTO OrgnizationBindDevTable (OrgnizationGuid, OutDoorDevGuid) VALUES (?, ?) ", {"O1", "D5"}),
        Row("QueryOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid", kDoorward,
            "SELECT * FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? AND OutDoorDevGuid = ?", {"O1", "D5"})
            .Columns(kBindDevCols)
            .First("O1")
            .Indexed(),
        Row("QueryOrgnizationBindDevByOrgnizationGuid", kDoorward,
            "SELECT * FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? ", {"O1"})
            .Columns(kBindDevCols)
            .First("O1"),
        Row("QueryAllOrgnizationBindDev", kDoorward, "SELECT * FROM OrgnizationBindDevTable GROUP BY  OutDoorDevGuid")
            .Columns(kBindDevCols)
            .First("O1"),
        Row("DeleteOrgnizationBindDevByOrgnizationGuidAndOutDoorDevGuid", kDoorward,
            "DELETE FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ? AND OutDoorDevGuid = ?", {"O0", "D5"}),
        Row("DeleteOrgnizationBindDevByOrgnizationGuid", kDoorward,
            "DELETE FROM OrgnizationBindDevTable WHERE OrgnizationGuid = ?", {"O0"}),

        // module parameters
        Row("AddParamsConfig", kDoorward,
            "INSERT INTO ParamsConfig (ParamsType, ParamsContent, DeviceGUID) "
            "VALUES (?, ?, ?)",
            {6, "1,2,", "D1"}),
        Row("QueryParamsConfig all", kDoorward, "SELECT * FROM ParamsConfig").Columns(kParamsConfigCols).First("6"),
        Row("QueryParamsConfig device", kDoorward, "SELECT * FROM ParamsConfig WHERE DeviceGUID = ?", {"D1"})
            .Columns(kParamsConfigCols)
            .First("6"),
        Row("ModifyParamsContent", kDoorward,
            "UPDATE ParamsConfig SET ParamsContent = ? WHERE ParamsType = ? AND DeviceGUID = ?", {"3,", 6, "D1"})
            .Changes(1),

    };
}

// Schedules
std::vector<Row> ScheduleStatements()
{
    // The count of holidays is 1 because H1 is the only one inserted, so another insert before
    // that query would break it. Schedules hold their holiday groups as one text, "HG1;HG2", not
    // as rows of their own. Deletes use H0, HG0, S0 and W0, which match nothing and leave the rows
    // for the queries after them. The week plan insert gives Wednesday two periods joined by a
    // semicolon, and the column must take that text.
    return {
        Row("AddHolidayGroup", kDoorward,
            "INSERT INTO ACCScheduleHolidayGroup (holiday_group_guid, holiday_group_name, mark, holiday_group_index) "
            "VALUES(?, ?, ?, ?) ",
            {"HG1", "O'Brien", "don't", 1}),
        Row("ModifyHolidayGroupByHolidayGroupGuid", kDoorward,
            "UPDATE ACCScheduleHolidayGroup SET  holiday_group_name = ?, mark = ?,  holiday_group_index = ? WHERE "
            "holiday_group_guid = ?",
            {"n", "m", 2, "HG1"})
            .Changes(1)
            .Indexed(),
        Row("QueryHolidayGroupByHolidayGroupGuid", kDoorward,
            "SELECT * FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ?", {"HG1"})
            .Columns(kHolidayGroupCols)
            .First("HG1")
            .Indexed(),
        Row("QueryAllHolidayGroup", kDoorward, "SELECT * FROM ACCScheduleHolidayGroup")
            .Columns(kHolidayGroupCols)
            .First("HG1"),
        Row("DeleteHolidayGroupByHolidayGroupGuid", kDoorward,
            "DELETE FROM ACCScheduleHolidayGroup WHERE holiday_group_guid = ? ", {"HG0"}),
        Row("AddHoliday", kDoorward,
            "INSERT INTO ACCScheduleHoliday (holiday_guid, holiday_group_guid, holiday_index, start_date, end_date, "
            "time_group) VALUES(?, ?, ?, ?,?,?) ",
            {"H1", "HG1", 1, "1704038400", "1704124800", "08:00:00-12:00:00"}),
        Row("QueryHolidayCount", kDoorward, "SELECT COUNT(*) FROM ACCScheduleHoliday").First("1"),
        Row("ModifyHolidayByHolidayGuid", kDoorward,
            "UPDATE ACCScheduleHoliday SET  start_date = ?, end_date = ?, time_group = ? WHERE holiday_guid = ?",
            {"1704038400", "1704211200", "", "H1"})
            .Changes(1)
            .Indexed(),
        Row("QueryHolidayByHolidayGroupGuid", kDoorward,
            "SELECT * FROM ACCScheduleHoliday WHERE holiday_group_guid = ?", {"HG1"})
            .Columns(kHolidayCols)
            .First("H1")
            .Indexed(),
        Row("DeleteHolidayByHolidayGuid", kDoorward, "DELETE FROM ACCScheduleHoliday WHERE holiday_guid = ? ", {"H0"}),
        Row("DeleteHolidayByHolidayGroupGuid", kDoorward,
            "DELETE FROM ACCScheduleHoliday WHERE holiday_group_guid = ? ", {"HG0"}),
        Row("AddSchedule", kDoorward,
            "INSERT INTO ACCSchedule (schedule_guid, schedule_name, schedule_index, week_time_guid, "
            "holiday_group_guid, "
            "mark) VALUES(?, ?, ?,?,?,?) ",
            {"S1", "Default Enable Schedule Template", 1, "W1", "HG1;HG2", ""}),
        Row("QueryAllSchedule", kDoorward, "SELECT * FROM ACCSchedule").Columns(kScheduleCols).First("S1"),
        Row("ModifyScheduleByScheduleGuid", kDoorward,
            "UPDATE ACCSchedule SET schedule_name = ?,  schedule_index = ?, week_time_guid = ?, holiday_group_guid = "
            "?, "
            "mark = ? WHERE schedule_guid = ?",
            {"n", 1, "W1", "", "m", "S1"})
            .Changes(1)
            .Indexed(),
        Row("DeleteScheduleByScheduleGuid", kDoorward, "DELETE FROM ACCSchedule WHERE schedule_guid = ? ", {"S0"}),
        Row("AddWeekPlan", kDoorward,
            "INSERT INTO ACCScheduleWeekPlan (week_time_guid, week_time_index, week_time_name, monday_time_group, "
            "tuesday_time_group, wednessday_time_group, thursday_time_group, friday_time_group, saturday_time_group, "
            "sunday_time_group, mark) VALUES (?, ?, ?,?,?,?,?,?,?, ?,?) ",
            {"W1", 1, "Enable Week Plan by Default", "00:00:00-23:59:59", "00:00:00-23:59:59",
             "08:00:00-12:00:00;13:00:00-17:00:00", "00:00:00-23:59:59", "00:00:00-23:59:59", "", "", ""}),
        Row("QueryWeekPlanByWeekTimeGuid", kDoorward, "SELECT * FROM ACCScheduleWeekPlan WHERE week_time_guid = ? ",
            {"W1"})
            .Columns(kWeekPlanCols)
            .First("W1")
            .Indexed(),
        Row("QueryAllWeekPlan", kDoorward, "SELECT * FROM ACCScheduleWeekPlan").Columns(kWeekPlanCols).First("W1"),
        Row("ModifyWeekPlan", kDoorward,
            "UPDATE ACCScheduleWeekPlan SET week_time_index = ?,  week_time_name = ?, monday_time_group = ?, "
            "tuesday_time_group = ?, wednessday_time_group = ?, thursday_time_group = ?, friday_time_group = ?, "
            "saturday_time_group = ?, sunday_time_group = ?, mark = ? WHERE week_time_guid = ?",
            {1, "n", "", "", "", "", "", "", "", "m", "W1"})
            .Changes(1)
            .Indexed(),
        Row("DeleteWeekPlanByWeekTimeGuid", kDoorward, "DELETE FROM ACCScheduleWeekPlan WHERE week_time_guid = ? ",
            {"W0"}),

    };
}

// The advanced functions
std::vector<Row> AdvancedStatements()
{
    // Order matters in several places. The lookup of the password "coded" comes before
    // ModifyCardPassWord replaces it with "coded2". The queries for IsFirstCard = 1 stand before
    // ModifyIsFirstCard clears the flag, and the query for 0 stands after it.
    // DeleteAllMultiAntiBack expects one row in each of its two tables, so another insert there
    // changes both counts. "AddCustomWiegand check" reads a table that is still empty and tests
    // only the column names.
    return {
        Row("AddAntiBack", kDoorward, "INSERT INTO ACCAntiBack VALUES(?, ?, ?, ?, ?, ?, ?)",
            {"AB1", "D1", "R1", "R2,R3", 1, 1, 0}),
        Row("QueryAntiBackByDeviceGUID", kDoorward, "SELECT * FROM ACCAntiBack WHERE DeviceGUID = ?", {"D1"})
            .Columns(kAntiBackCols)
            .First("AB1")
            .Indexed(),
        Row("QueryAntiBackByDeviceGUIDAndEnableAntiBack", kDoorward,
            "SELECT * FROM ACCAntiBack WHERE DeviceGUID = ? AND EnableAntiBack = ?", {"D1", 1})
            .FindsRow(),
        Row("QueryAntiBackByReaderGUIDAndDeviceGUID", kDoorward,
            "SELECT * FROM ACCAntiBack WHERE ReaderGUID = ? AND DeviceGUID = ?", {"R1", "D1"})
            .Columns(kAntiBackCols)
            .FindsRow(),
        Row("ModifyIsDownLoadAntiBack", kDoorward, "UPDATE ACCAntiBack SET IsDownLoadAntiBack = ? WHERE DeviceGUID = ?",
            {1, "D1"})
            .Changes(1),
        Row("DeleteAntiBackByReaderGUID", kDoorward, "DELETE FROM ACCAntiBack WHERE ReaderGUID = ?", {"R0"}),
        Row("DeleteAntiBackByDeviceGUID", kDoorward, "DELETE FROM ACCAntiBack WHERE DeviceGUID = ?", {"D0"}),

        // cross-device anti-passback
        Row("AddMultiAntiBack", kDoorward,
            "INSERT INTO ACCMultiAntiBack('IDAntiBack','EnableAntiBack','AntiBackMode','AntiBackRule',"
            "'AntiBackServerGUID','AntiBackSectorID','FirstReaderGUID','FollowDeviceList') VALUES (?,?,?,?,?,?,?,?);",
            {"MA1", 1, 2, 3, "D1", -4, "R1", "D2;D3"}),
        Row("AddMultiAntiBack reader", kDoorward,
            "INSERT INTO ACCMultiAntiBackReader('IDAntiBack','DeviceGUID','ReaderGUID','NextReaderList',"
            "'EnableAntiBack') VALUES (?,?,?,?,?);",
            {"MA1", "D1", "R1", "R2", 1}),
        Row("QueryAllMultiAntiBack", kDoorward, "SELECT * FROM ACCMultiAntiBack")
            .Columns(kMultiAntiBackCols)
            .First("MA1"),
        Row("QueryMultiAntiBackReaderByIDAntiBack", kDoorward,
            "SELECT * FROM ACCMultiAntiBackReader WHERE IDAntiBack = ?", {"MA1"})
            .Columns(kMultiAntiBackReaderCols)
            .First("MA1"),
        Row("DeleteMultiAntiBackByIDAntiBack", kDoorward, "DELETE FROM ACCMultiAntiBack WHERE IDAntiBack = ? ",
            {"MA0"}),
        Row("DeleteMultiAntiBackByIDAntiBack readers", kDoorward,
            "DELETE FROM ACCMultiAntiBackReader WHERE IDAntiBack = ? ", {"MA0"}),
        Row("DeleteAllMultiAntiBack", kDoorward, "DELETE FROM ACCMultiAntiBack;").Changes(1),
        Row("DeleteAllMultiAntiBack readers", kDoorward, "DELETE FROM ACCMultiAntiBackReader;").Changes(1),

        // card and password
        Row("AddCardPassWordAuthInfo", kDoorward,
            "INSERT INTO ACCCardPassWordAuth (IDCardPassWordAuth, CardGUID, CardAuthPassWord, DeviceGUID, "
            "IsDownLoadCardPassWordAuth, Enable) VALUES (?, ?, ?, ?, ?, ?)",
            {"CP1", "C1", "coded", "D1", 0, 1}),
        Row("QueryCardPassWordAuthByDeviceGUIDAndCardGUID", kDoorward,
            "SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardGUID = ?", {"D1", "C1"})
            .Columns(kCardPassWordAuthCols)
            .First("CP1")
            .Indexed(),
        Row("QueryCardPassWordAuthByCardGUID", kDoorward, "SELECT * FROM ACCCardPassWordAuth WHERE CardGUID = ?",
            {"C1"})
            .FindsRow()
            .Indexed(),
        Row("IsCardPasswordExsitByDeviceGuid", kDoorward,
            "SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardAuthPassWord = ?", {"D1", "coded"})
            .FindsRow()
            .Indexed(),
        Row("QueryAllCardPassWordAuthInfoByDeviceGUID", kDoorward,
            "SELECT * FROM ACCCardPassWordAuth WHERE DeviceGUID = ?", {"D1"})
            .Columns(kCardPassWordAuthCols)
            .First("CP1")
            .Indexed(),
        Row("ModifyCardPassWord", kDoorward,
            "UPDATE ACCCardPassWordAuth SET CardAuthPassWord = ? WHERE DeviceGUID = ? AND CardGUID = ?",
            {"coded2", "D1", "C1"})
            .Changes(1),
        Row("ModifyEnable", kDoorward, "UPDATE ACCCardPassWordAuth SET Enable = ? WHERE CardGUID = ?", {0, "C1"})
            .Changes(1),
        Row("DeleteCardPassWordAuthByDeviceGUIDAndCardGUID", kDoorward,
            "DELETE FROM ACCCardPassWordAuth WHERE DeviceGUID = ? AND CardGUID = ?", {"D0", "C1"}),

        // first card
        Row("AddFirstCardDoorRel", kDoorward,
            "INSERT INTO ACCFirstCardDoorRel(IDFirstCard, DeviceGUID, DoorGUID, EnableFirstCard, FirstCardOpenDelay, "
            "IsDownLoadFirstCard)VALUES(?, ?, ?, ?, ?, ?)",
            {"FD1", "D1", "DR1", 1, 10, 0}),
        Row("IsFirstCardDoorRelExistByDoorGUIDAndDeviceGUID", kDoorward,
            "SELECT * FROM ACCFirstCardDoorRel WHERE DoorGUID = ? AND DeviceGUID = ?", {"DR1", "D1"})
            .Columns(kFirstCardDoorCols)
            .First("FD1"),
        Row("QueryFirstCardDoorRelByDeviceGUID", kDoorward, "SELECT * FROM ACCFirstCardDoorRel WHERE DeviceGUID = ? ",
            {"D1"})
            .Columns(kFirstCardDoorCols)
            .First("FD1"),
        Row("DeleteFirstCardDoorRelByDoorGUIDAndDeviceGUID", kDoorward,
            "DELETE FROM ACCFirstCardDoorRel WHERE DoorGUID = ? AND DeviceGUID = ? ", {"DR0", "D1"}),
        Row("DeleteFirstCardDoorRelByDeviceGUID", kDoorward, "DELETE FROM ACCFirstCardDoorRel WHERE DeviceGUID = ? ",
            {"D0"}),
        Row("AddFirstCardCardRel", kDoorward,
            "INSERT INTO ACCFirstCardCardRel(IDFirstCardCardRel, DeviceGUID, CardGUID) VALUES(?, ?, ?)",
            {"FC1", "D1", "C1"}),
        // The insert leaves IsFirstCard to the column: the new relation must read as a first card.
        Row("QueryFirstCardCardRelByDeviceGUIDAndCardGUIDAndIsFirstCard", kDoorward,
            "SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND CardGUID  = ? AND IsFirstCard  = ?",
            {"D1", "C1", 1})
            .Columns(kFirstCardCardCols)
            .First("FC1")
            .Indexed(),
        Row("QueryFirstCardCardRelByDeviceGUIDAndIsFirstCard", kDoorward,
            "SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND IsFirstCard = ?", {"D1", 1})
            .Columns(kFirstCardCardCols)
            .First("FC1")
            .Indexed(),
        Row("QueryFirstCardCardRelByCardGUID", kDoorward, "SELECT * FROM ACCFirstCardCardRel WHERE CardGUID  = ?",
            {"C1"})
            .First("FC1")
            .Indexed(),
        Row("ModifyIsFirstCard", kDoorward,
            "UPDATE ACCFirstCardCardRel SET IsFirstCard  = ? WHERE DeviceGUID = ? AND CardGUID = ?", {0, "D1", "C1"})
            .Changes(1)
            .Indexed(),
        Row("QueryFirstCardCardRelByCardGUIDAndDeviceGUIDAndIsFirstCard", kDoorward,
            "SELECT * FROM ACCFirstCardCardRel WHERE CardGUID = ? AND DeviceGUID = ? AND IsFirstCard = ? ",
            {"C1", "D1", 0})
            .First("FC1")
            .Indexed(),
        Row("QueryFirstCardCardRelByDeviceGUID", kDoorward, "SELECT * FROM ACCFirstCardCardRel WHERE DeviceGUID = ?",
            {"D1"})
            .Columns(kFirstCardCardCols)
            .First("FC1"),
        Row("DeleteFirstCardCardRelByDeviceGUIDAndCardGUID", kDoorward,
            "DELETE FROM ACCFirstCardCardRel WHERE DeviceGUID = ? AND CardGUID = ? ", {"D0", "C1"}),
        Row("DeleteFirstCardCardRelByDeviceGUID", kDoorward, "DELETE FROM ACCFirstCardCardRel WHERE DeviceGUID = ?",
            {"D0"}),

        // multi-authentication
        Row("AddCardGroup", kDoorward,
            "INSERT INTO ACCMultiAuthCardGroup(IDMultiAuthCardGroup, DeviceGUID, CardGroupName, ValidBeginTime, "
            "ValidEndTime, CardGroupID)VALUES(?, ?, ?, ?, ?, ?)",
            {"MG1", "D1", "Guards' group", "2024-01-01 00:00:00", "2025-01-01 00:00:00", 2}),
        Row("QueryCardGroupByDeviceGUIDOrderByCardGroupID", kDoorward,
            "SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? ORDER BY CardGroupID ASC", {"D1"})
            .Columns(kMultiAuthCardGroupCols)
            .First("MG1")
            .Indexed(),
        Row("QueryCardGroupByIDMultiAuthCardGroup", kDoorward,
            "SELECT * FROM ACCMultiAuthCardGroup WHERE IDMultiAuthCardGroup = ?", {"MG1"})
            .Columns(kMultiAuthCardGroupCols)
            .First("MG1")
            .Indexed(),
        Row("QueryCardGroupByDeviceGUIDAndCardGroupName", kDoorward,
            "SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND CardGroupName = ?", {"D1", "Guards' group"})
            .FindsRow(),
        Row("QueryCardGroupByDeviceGUIDAndIDMultiAuthCardGroup", kDoorward,
            "SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND IDMultiAuthCardGroup = ?", {"D1", "MG1"})
            .FindsRow(),
        Row("QueryCardGroupByDeviceGUID", kDoorward, "SELECT * FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ?", {"D1"})
            .FindsRow(),
        // The insert leaves the two trailing integers to their defaults, which the getters read.
        Row("QueryCardGroupField6ByIDMultiAuthCardGroup default", kDoorward,
            "SELECT SwingCardNum, IsDownLoadCardGroup FROM ACCMultiAuthCardGroup WHERE IDMultiAuthCardGroup = ?",
            {"MG1"})
            .First("0"),
        Row("ModifySwingCardNum", kDoorward,
            "UPDATE ACCMultiAuthCardGroup SET SwingCardNum = ? WHERE IDMultiAuthCardGroup = ?", {3, "MG1"})
            .Changes(1),
        Row("DeleteCardGroupByDeviceGUIDAndCardGroupID", kDoorward,
            "DELETE FROM ACCMultiAuthCardGroup WHERE DeviceGUID = ? AND CardGroupID = ?", {"D1", 9})
            .Indexed(),
        Row("DeleteCardGroupByIDMultiAuthCardGroup", kDoorward,
            "DELETE FROM ACCMultiAuthCardGroup WHERE IDMultiAuthCardGroup = ?", {"MG0"}),
        Row("AddAuthGroup", kDoorward,
            "INSERT INTO AuthGroup(GUID, DeviceGUID, DoorNo, Internal, PlanTemplate, AuthType, Offline, GroupNo, "
            "SwipCount)VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"AG1", "D1", 1, 10, "T1", 2, 0, "1,2", "1,1"}),
        Row("QueryAuthGroupByDeviceGUID", kDoorward, "SELECT * FROM AuthGroup WHERE DeviceGUID = ?", {"D1"})
            .Columns(kAuthGroupCols)
            .First("AG1")
            .Indexed(),
        Row("DeleteAuthGroupByGUID", kDoorward, "DELETE FROM AuthGroup WHERE GUID = ?", {"AG0"}),

        // custom Wiegand
        Row("AddCustomWiegand check", kDoorward, "SELECT * FROM CustomWiegand").Columns(kCustomWiegandCols),
        Row("AddCustomWiegand", kDoorward,
            "INSERT INTO CustomWiegand('IDCustomWiegand','EnableCustomWiegand','NameCustomWiegand','TotalLength',"
            "'CheckType','OddBeginBit','OddLength','EvenBeginBit','EvenLength','XorBeginBit','XorPerLength',"
            "'XorTotalLength') VALUES (?, ?,?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ;",
            {0, 0, "", 0, 0, 0, 0, 0, 0, 0, 0, 0}),
        // The seeding insert does not write DeviceList: it must read back empty, not NULL.
        Row("QueryCustomWiegandByIDCustomWiegand DeviceList", kDoorward,
            "SELECT DeviceList FROM CustomWiegand WHERE IDCustomWiegand = ?;", {0})
            .First(""),
        Row("QueryCustomWiegandByIDCustomWiegand", kDoorward, "SELECT * FROM CustomWiegand WHERE IDCustomWiegand = ?;",
            {0})
            .Columns(kCustomWiegandCols)
            .First("0"),
        Row("ModifyCustomWiegand", kDoorward,
            "UPDATE CustomWiegand SET EnableCustomWiegand = ?, NameCustomWiegand = ?, TotalLength = ?, CheckType = ?, "
            "OddBeginBit = ?, OddLength = ?, EvenBeginBit = ?, EvenLength = ?, XorBeginBit = ?, XorPerLength = ?, "
            "XorTotalLength = ?, DeviceList = ? WHERE IDCustomWiegand = ?;",
            {1, "W26", 26, 0, 0, 13, 13, 13, 0, 0, 0, "D1;D2", 0})
            .Changes(1),
        Row("DeleteOutputRuleByIDCustomWiegand", kDoorward,
            "DELETE FROM CustomWiegandOutputRule WHERE IDCustomWiegand = ?;", {0}),
        Row("ModifyCustomWiegand rule", kDoorward,
            "INSERT INTO CustomWiegandOutputRule('IDCustomWiegand','OutputType','BeginBit','RuleLength',"
            "'DecimalDigits') VALUES (?,?,?,?,?) ;",
            {0, 1, 1, 24, 8}),
        Row("QueryOutputRuleByIDCustomWiegand", kDoorward,
            "SELECT * FROM CustomWiegandOutputRule WHERE IDCustomWiegand = ?;", {0})
            .Columns(kOutputRuleCols)
            .First("0"),

    };
}

// Floor relays, the face blacklist and missing events
std::vector<Row> DeviceStatements()
{
    // Upload results are sorted by time, so BL1 of 2024-01-01 comes before BL2 of 2024-01-02. The
    // update then moves BL1 to 2024-01-03, which would put BL2 first; the query must therefore
    // stay before it. The delete with IN (?, ?) removes both rows, hence Changes(2). The missing
    // event M1 is found, updated and deleted by its serial number of 3000000000, so a key cut to
    // 32 bits would match nothing.
    return {
        Row("AddFloorRelay", kDoorward,
            "INSERT INTO FloorRelay(ID, DeviceGUID, FloorGUID, RelayGUID, RelayType) VALUES(?, ?, ?, ?, ?)",
            {"FR1", "E1", "F1", "RL1", 2}),
        Row("IsFloorRelayExistByDeviceGUIDAndFloorGUID", kDoorward,
            "SELECT * FROM FloorRelay WHERE DeviceGUID = ? AND FloorGUID  = ?", {"E1", "F1"})
            .Columns(kFloorRelayCols)
            .First("FR1")
            .Indexed(),
        Row("QueryFloorRelayByDeviceGUID", kDoorward, "SELECT * FROM FloorRelay WHERE DeviceGUID = ?", {"E1"})
            .Columns(kFloorRelayCols)
            .First("FR1")
            .Indexed(),
        Row("QueryFloorRelayByDeviceGUIDAndFloorGUID", kDoorward,
            "SELECT * FROM FloorRelay WHERE DeviceGUID = ? and FloorGUID = ?", {"E1", "F1"})
            .First("FR1"),
        Row("QueryFloorRelayByDeviceGUIDAndRelayGUID", kDoorward,
            "SELECT * FROM FloorRelay WHERE DeviceGUID = ? and RelayGUID = ?", {"E1", "RL1"})
            .First("FR1"),
        Row("ModifyRelayGUID", kDoorward, "UPDATE FloorRelay SET RelayGUID = ? WHERE DeviceGUID = ? AND FloorGUID = ? ",
            {"RL1", "E1", "F1"})
            .Changes(1),
        Row("ModifyFloorRelayByRelayGUID", kDoorward,
            "UPDATE FloorRelay SET DeviceGUID = ?, FloorGUID = ?, RelayType = ? WHERE RelayGUID = ?",
            {"E1", "F1", 1, "RL1"})
            .Changes(1)
            .Indexed(),
        Row("DeleteFloorRelayByDeviceGUIDAndFloorGUID", kDoorward,
            "DELETE FROM FloorRelay WHERE DeviceGUID = ? AND FloorGUID = ? ", {"E0", "F1"}),
        Row("DeleteFloorRelayByDeviceGUID", kDoorward, "DELETE FROM FloorRelay WHERE DeviceGUID = ?", {"E0"}),

        // face blacklist
        Row("AddPersonalInfo", kDoorward,
            "INSERT INTO ACCBlackListPersonalInfo (IDPersonalInfo, PersonalName, Sex, VirtualCardNo, PhotoContent) "
            "VALUES (?, ?, ?, ?, ?)",
            {"BL1", "O'Hara", 1, "900", "photo"}),
        Row("QueryAllPersonalInfo", kDoorward,
            "SELECT IDPersonalInfo, PersonalName, Sex, VirtualCardNo, PhotoContent FROM ACCBlackListPersonalInfo")
            .First("BL1"),
        Row("ModifyPersonalInfoByIDPersonalInfo", kDoorward,
            "UPDATE ACCBlackListPersonalInfo SET PersonalName = ?, VirtualCardNo = ?, Sex = ? WHERE IDPersonalInfo = ?",
            {"n", "901", 2, "BL1"})
            .Changes(1)
            .Indexed(),
        Row("DeletePersonalInfoByIDPersonalInfo", kDoorward,
            "DELETE FROM ACCBlackListPersonalInfo WHERE IDPersonalInfo = ?", {"BL0"}),
        Row("AddUpLoadResult", kDoorward,
            "INSERT INTO ACCBlackListUpLoadResult (PersonalInfoGUID, DeviceGUID, UpLoadResult, UpLoadTime) "
            "VALUES (?, ?, ?, ?)",
            {"BL1", "D1", 1, "2024-01-01 00:00:00"}),
        Row("AddUpLoadResults", kDoorward, "INSERT INTO ACCBlackListUpLoadResult VALUES(?, ?, ?, ?);",
            {"BL2", "D1", 3, "2024-01-02 00:00:00"}),
        Row("QueryAllUpLoadResult", kDoorward,
            "SELECT PersonalInfoGUID, DeviceGUID, UpLoadResult, UpLoadTime FROM ACCBlackListUpLoadResult order by "
            "UpLoadTime ASC")
            .First("BL1"),
        Row("ModifyUpLoadResults", kDoorward,
            "UPDATE ACCBlackListUpLoadResult SET UpLoadResult = ?, UpLoadTime = ? WHERE PersonalInfoGUID = ? AND "
            "DeviceGUID = ?",
            {2, "2024-01-03 00:00:00", "BL1", "D1"})
            .Changes(1)
            .Indexed(),
        Row("DeleteUpLoadResultByDeviceGUIDAndPersonalInfoGUIDs", kDoorward,
            "DELETE FROM ACCBlackListUpLoadResult WHERE DeviceGUID = ? AND PersonalInfoGUID IN (?, ?)",
            {"D1", "BL1", "BL2"})
            .Changes(2)
            .Indexed(),
        Row("DeleteUpLoadResultByPersonalInfoGUIDAndDeviceGUID", kDoorward,
            "DELETE FROM ACCBlackListUpLoadResult WHERE PersonalInfoGUID = ? AND DeviceGUID = ?", {"BL0", "D1"}),
        Row("DeleteUpLoadResultByPersonalInfoGUID", kDoorward,
            "DELETE FROM ACCBlackListUpLoadResult WHERE PersonalInfoGUID = ?", {"BL0"})
            .Indexed(),
        Row("DeleteUpLoadResultByDeviceGUID", kDoorward, "DELETE FROM ACCBlackListUpLoadResult WHERE DeviceGUID = ?",
            {"D0"}),

        // missing events; serial numbers above 2^31 are kept whole
        Row("AddMissEvents", kDoorward, "INSERT INTO ACCMissAlarm VALUES(?, ?, ?, ?);", {"M1", "D1", kHighSerial, 0}),
        Row("QueryAllMissEvent", kDoorward, "SELECT * FROM ACCMissAlarm").Columns(kMissAlarmCols).First("M1"),
        Row("QueryMissEventByDeviceID", kDoorward, "SELECT * FROM ACCMissAlarm WHERE DeviceID = ?", {"D1"})
            .Columns(kMissAlarmCols)
            .First("M1")
            .Indexed(),
        Row("QueryMissEventByDeviceIDAndSerialNo", kDoorward,
            "SELECT * FROM ACCMissAlarm WHERE DeviceID = ? AND SerialNo = ?", {"D1", kHighSerial})
            .First("M1")
            .Indexed(),
        Row("ModifyMissEventStatus", kDoorward,
            "UPDATE ACCMissAlarm SET Status = ? WHERE DeviceID = ? AND SerialNo = ?", {1, "D1", kHighSerial})
            .Changes(1)
            .Indexed(),
        Row("DeleteMissEventByDeviceIDAndSerialNo", kDoorward,
            "DELETE FROM ACCMissAlarm WHERE DeviceID = ? AND SerialNo = ?", {"D1", kHighSerial})
            .Changes(1),

    };
}

// Intercom logs, in "Doorward" and in "VideoIntercom"
std::vector<Row> LogStatements()
{
    // L1 is inserted first but has the later time, 300 against 100 for L2. L1 must come first both
    // by falling time and by ID, whereas sorting by rising time would give L2; this tells the ID
    // order apart from a time order. The range 100 to 300 touches both rows at its very ends,
    // which BETWEEN includes. N2 is the only notice with InfoType 4, so it may be deleted only
    // after the query for that type.
    return {
        Row("AddDialLog", kLogs,
            "INSERT INTO DialLog (GUIID, DeviceGUIID, DialType, OccurTime, DurationTime, BellTime, DeviceType, "
            "PersonID, ClearFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"L1", "D1", 1, 300, 10, 5, 3, "it's", 0}),
        Row("AddDialLog later", kLogs,
            "INSERT INTO DialLog (GUIID, DeviceGUIID, DialType, OccurTime, DurationTime, BellTime, DeviceType, "
            "PersonID, ClearFlag) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"L2", "D1", 3, 100, 0, 9, 3, "p", 0}),
        Row("QueryAllDialLog", kLogs, "SELECT * FROM DialLog ORDER BY OccurTime Desc")
            .Columns(kDialLogCols)
            .First("L1")
            .Indexed(),
        // ID numbers the rows in the order of insertion.
        Row("QueryDialLogByOccurTime any", kLogs, "SELECT * FROM DialLog WHERE OccurTime BETWEEN ? AND ? ORDER BY ID",
            {100, 300})
            .Columns(kDialLogCols)
            .First("L1"),
        Row("QueryDialLogByOccurTime device", kLogs,
            "SELECT * FROM DialLog WHERE DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID", {3, 100, 300})
            .First("L1"),
        Row("QueryDialLogByOccurTime dial", kLogs,
            "SELECT * FROM DialLog WHERE DialType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID", {3, 100, 300})
            .First("L2"),
        Row("QueryDialLogByOccurTime both", kLogs,
            "SELECT * FROM DialLog WHERE DialType = ? AND DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY ID",
            {1, 3, 100, 300})
            .First("L1"),
        Row("ModifyClearFlag dial", kLogs, "UPDATE DialLog Set ClearFlag = ? WHERE GUIID = ? ", {1, "L1"})
            .Changes(1)
            .Indexed(),
        Row("DeleteDialLogByGUIID", kLogs, "DELETE FROM DialLog WHERE GUIID = ?", {"L0"}),
        Row("AddNoticeLog", kLogs,
            "INSERT INTO NoticeLog (GUIID, Receiver, Subject, Content, SendTime, InfoType, SendState, PicNum, PicPath, "
            "FailedRecv, SucceedRecv, UnReader, ClearFlag, VideoNum, VideoPath) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?, ?, ?, ?)",
            {"N1", "P1;P2", "Mind the 'gap'", "text", kAfter2038, 3, 0, 1, "a.jpg", "", "P1", "P2", 0, 1, "v.mp4"}),
        Row("AddNoticeLog by position", kLogs, "INSERT INTO NoticeLog " + Values(15),
            {"N2", "P1", "s", "c", 100, 4, 0, 0, "", "", "", "", 0, 0, ""}),
        Row("QueryAllNoticeLog", kLogs, "SELECT * FROM NoticeLog ORDER BY SendTime Desc")
            .Columns(kNoticeLogCols)
            .First("N1")
            .Indexed(),
        Row("QueryNoticeLogBySendTime any", kLogs,
            "SELECT * FROM NoticeLog WHERE SendTime BETWEEN ? AND ? ORDER BY SendTime Desc", {0, kAfter2038})
            .First("N1")
            .Indexed(),
        Row("QueryNoticeLogBySendTime type", kLogs,
            "SELECT * FROM NoticeLog WHERE InfoType = ? AND SendTime BETWEEN ? AND ? ORDER BY SendTime Desc",
            {4, 0, kAfter2038})
            .First("N2"),
        Row("QueryNoticeLogByGUIID", kLogs, "SELECT * FROM NoticeLog WHERE GUIID = ?", {"N1"})
            .Columns(kNoticeLogCols)
            .First("N1")
            .Indexed(),
        Row("ModifyNoticeLogByGUIID", kLogs,
            "UPDATE NoticeLog SET Receiver = ?, FailedRecv = ?, SucceedRecv = ?, UnReader = ? WHERE GUIID = ?",
            {"P1", "", "P1", "", "N1"})
            .Changes(1),
        Row("ModifyUnReader", kLogs, "UPDATE NoticeLog SET UnReader = ? WHERE GUIID = ?", {"", "N1"}).Changes(1),
        Row("ModifyClearFlag notice", kLogs, "UPDATE NoticeLog Set ClearFlag = ? WHERE GUIID = ? ", {1, "N1"})
            .Changes(1),
        Row("DeleteNoticeLogByGUID", kLogs, "DELETE FROM NoticeLog WHERE GUIID = ?", {"N2"}).Changes(1),
        Row("AddUnlockLog", kLogs, "INSERT INTO UnlockLog " + Values(10),
            {"U1", 3, "D1", 1, kAfter2038, "1001", "", 77, "S1", 0}),
        Row("QueryAllUnlockLog", kLogs, "SELECT * FROM UnlockLog ORDER BY OccurTime Desc")
            .Columns(kUnlockLogCols)
            .First("U1")
            .Indexed(),
        Row("QueryUnlockLogByOccurTime any", kLogs,
            "SELECT * FROM UnlockLog WHERE OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc", {0, kAfter2038})
            .First("U1")
            .Indexed(),
        Row("QueryUnlockLogByOccurTime device", kLogs,
            "SELECT * FROM UnlockLog WHERE DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc",
            {1, 0, kAfter2038})
            .First("U1"),
        Row("QueryUnlockLogByOccurTime unlock", kLogs,
            "SELECT * FROM UnlockLog WHERE UnlockType = ? AND OccurTime BETWEEN ? AND ? ORDER BY OccurTime Desc",
            {3, 0, kAfter2038})
            .First("U1"),
        Row("QueryUnlockLogByOccurTime both", kLogs,
            "SELECT * FROM UnlockLog WHERE UnlockType = ? AND DeviceType = ? AND OccurTime BETWEEN ? AND ? ORDER BY "
            "OccurTime Desc",
            {3, 1, 0, kAfter2038})
            .First("U1"),
        Row("ModifyPictureUrl", kLogs, "UPDATE UnlockLog SET PictureUrl = ? WHERE AlarmID = ? AND OccurTime = ?",
            {"http://x/'a'.jpg", 77, kAfter2038})
            .Changes(1)
            .Indexed(),
        Row("ModifyClearFlag unlock", kLogs, "UPDATE UnlockLog Set ClearFlag = ? WHERE GUIID = ? ", {1, "U1"})
            .Changes(1),
        Row("DeleteUnlockLogByGUIID", kLogs, "DELETE FROM UnlockLog WHERE GUIID = ?", {"U0"}),

    };
}

// Weekly event databases
std::vector<Row> EventStatements()
{
    // One event, E1, serves the whole group, and DeleteAllEvent closes it by removing exactly that
    // row. Times are texts of fixed width, year first, so comparing them as text gives the order
    // in time: "2024-01-03 08:00:00" lies between the two bounds. The statements keep spellings
    // like "?OR", which SQLite splits into a placeholder and the word OR. The identity card row
    // uses the event's Id as its Guid.
    return {
        Row("AddEvent", kEvent, kEventInsertHead + Values(43),
            EventValues("E1", "H1", kHighSerial, "2024-01-03 08:00:00")),
        Row("AddEvent identity card", kEvent,
            "INSERT INTO IdentityCardInfo ('Guid','Name','Sex','Nation','Birth','Address','IdNum','IssuingAuthority',"
            "'TermOfValidity','StartDate','EndDate') " +
                Values(11),
            {"E1", "Ann", 2, 1, "19900101", "Street 1", "123", "Office", 1, "20200101", "20300101"}),
        Row("QueryEventByIdHostAndSerialNo", kEvent, "SELECT * FROM ACCAlarm WHERE IdHost = ? AND SerialNo = ?",
            {"H1", kHighSerial})
            .Columns(kACCAlarmCols)
            .First("E1")
            .Indexed(),
        Row("QueryMaxSerialNoByIdHost", kEvent, "Select max(SerialNo) from ACCAlarm where IdHost = ? and SerialNo != ?",
            {"H1", 1})
            .First("3000000000")
            .Indexed(),
        Row("ModifyEventTwoPictures", kEvent,
            "UPDATE ACCAlarm SET PicData = ?,PicData2 = ?,PicChannel = ? WHERE Id = ? ", {"a", "b", "1", "E1"})
            .Changes(1)
            .Indexed(),
        Row("ModifyEventPicture", kEvent, "UPDATE ACCAlarm SET PicData = ?,PicChannel = ? WHERE Id = ? ",
            {"a", "1", "E1"})
            .Changes(1),
        Row("Query count", kEvent,
            "SELECT COUNT(*) AS ConditionCount FROM ACCAlarm WHERE iMajor=5 AND ( HostName LIKE ?OR HostName LIKE ? "
            ")AND "
            "tmTime BETWEEN ? AND ? ORDER BY tmTime DESC;",
            {"%Gate A%", "%Gate B%", "2024-01-01 00:00:00", "2024-01-07 23:59:59"})
            .First("1")
            .Indexed(),
        Row("Query page", kEvent,
            "SELECT * FROM ACCAlarm WHERE iMajor=5 AND ( HostName LIKE ?OR HostName LIKE ? )AND tmTime BETWEEN ? AND ? "
            "ORDER BY tmTime DESC limit 0 , 100;",
            {"%Gate A%", "%Gate B%", "2024-01-01 00:00:00", "2024-01-07 23:59:59"})
            .Columns(kACCAlarmCols)
            .First("E1")
            .Indexed(),
        Row("Query identity card", kEvent, "SELECT * FROM IdentityCardInfo WHERE Guid = ?;", {"E1"})
            .Columns(kIdentityCardCols)
            .First("E1")
            .Indexed(),
        Row("QueryEventByIMajorAndTmTime", kEvent,
            "SELECT * FROM ACCAlarm WHERE iMajor=3 AND tmTime BETWEEN ? AND ? ORDER BY tmTime DESC;",
            {"2024-01-01 00:00:00", "2024-01-07 23:59:59"})
            .Indexed(),
        Row("QueryEventByIdCardReaderAndIMajor", kEvent,
            "SELECT * FROM ACCAlarm WHERE IdCardReader = ? AND iMajor = ? ORDER BY tmTime DESC limit 0,50;", {"R1", 5})
            .First("E1")
            .Indexed(),
        Row("QueryEventByIdCardHolderAndIMajor", kEvent,
            "SELECT * FROM ACCAlarm WHERE IdCardHolder = ? AND iMajor = ? ORDER BY tmTime DESC limit 0,50;", {"P1", 5})
            .First("E1")
            .Indexed(),
        Row("QueryEventsWithCardNo", kEvent,
            "SELECT DISTINCT * FROM ACCAlarm WHERE CardNo IS NOT NULL AND ( tmTime BETWEEN ? AND ?) ORDER BY tmTime",
            {"2024-01-01 00:00:00", "2024-01-07 23:59:59"})
            .First("E1"),
        Row("QueryEventByIdHostAndTmTime", kEvent,
            "SELECT * FROM ACCAlarm WHERE IdHost = ? AND tmTime BETWEEN ? AND ? ORDER BY tmTime DESC;",
            {"H1", "2024-01-01 00:00:00", "2024-01-07 23:59:59"})
            .First("E1"),
        Row("DeleteAllEvent", kEvent, "DELETE FROM ACCAlarm").Changes(1),

    };
}

// Face-template files and every database's own name and version
std::vector<Row> FaceStatements()
{
    // The first two rows run while the table is still empty, so they check columns and plan but
    // expect no row. The insert and update give sizes that fit the blobs: 2 for "t1" and "t2", 4
    // for "jpeg". In "LIMIT ?,1" the first number is the offset, so 0 fetches the first face.
    // GetDBName and GetVersion appear several times with different masks, because the same query
    // must give another answer in each kind of database.
    return {
        Row("SaveFace check", kFace, "SELECT HolderID FROM 'FaceTable' WHERE HolderID = ?", {"P1"}).Indexed(),
        Row("SaveFace stored row", kFace,
            "SELECT HolderID, CollectionMode, Template1, Template1Size, Template1Quality, Template2, "
            "Template2Size, Template2Quality, FaceImage, ImageSize FROM 'FaceTable' WHERE HolderID = ?",
            {"P1"})
            .Columns(kFaceTableCols)
            .Indexed(),
        Row("SaveFace insert", kFace,
            "INSERT INTO FaceTable(HolderID,CollectionMode, Template1,Template1Size,Template1Quality,Template2,"
            "Template2Size,Template2Quality,FaceImage,ImageSize) VALUES(?,?,?,?,?,?,?,?,?,?)",
            {"P1", 3, Bind::BlobOf("t1"), 2, 90, Bind::BlobOf("t2"), 2, 80, Bind::BlobOf("jpeg"), 4}),
        Row("SaveFace update", kFace,
            "UPDATE FaceTable SET CollectionMode = ?, Template1 = ?, Template1Size = ?,Template1Quality = ?,Template2 "
            "= "
            "?, Template2Size = ?, Template2Quality = ?, FaceImage = ?, ImageSize = ? WHERE HolderID = ?",
            {1, Bind::BlobOf("t1"), 2, 91, Bind::BlobOf("t2"), 2, 81, Bind::BlobOf("jpeg"), 4, "P1"})
            .Changes(1)
            .Indexed(),
        Row("LoadFaceDBs count", kFace, "SELECT COUNT(*) AS Number FROM 'FaceTable'").First("1"),
        Row("QueryFaceAt", kFace, "SELECT * FROM 'FaceTable'  LIMIT ?,1", {0}).Columns(kFaceTableCols).First("P1"),
        Row("QueryFaceByHolderID", kFace, "SELECT * FROM 'FaceTable' WHERE HolderID = ?", {"P1"}).First("P1"),
        Row("HasFace", kFace, "SELECT HolderID FROM 'FaceTable' WHERE HolderID = ?", {"P1"}).First("P1").Indexed(),
        Row("DeleteFaceByHolderID", kFace, "DELETE FROM 'FaceTable' WHERE HolderID = ?", {"P1"}).Changes(1),

        Row("GetDBName", kDoorward, "SELECT Value FROM Unit WHERE Key = 'name'").First("Doorward"),
        Row("GetDBName", kIntercom, "SELECT Value FROM Unit WHERE Key = 'name'").First("VideoIntercom"),
        Row("GetDBName", kEvent, "SELECT Value FROM Unit WHERE Key = 'name'").First("AccessCCDB"),
        Row("GetDBName", kFace, "SELECT Value FROM Unit WHERE Key = 'name'").First(kFaceFile),
        Row("GetVersion", kDoorward | kIntercom, "SELECT Value FROM Unit WHERE Key = 'version'").First("2.7.1.0"),
        Row("GetVersion", kEvent, "SELECT Value FROM Unit WHERE Key = 'version'").First("2.7.2.0"),
        Row("GetVersion", kFace, "SELECT Value FROM Unit WHERE Key = 'version'").First("2.6.2.0"),
    };
}

// Joins the groups into one list and keeps the order inside each, on which the rows depend. A new
// group function has to be added to this list by hand, otherwise its statements are never run.
std::vector<Row> Statements()
{
    std::vector<Row> rows;
    for (auto group :
         {&AccessGroupStatements, &CardStatements, &PersonStatements, &OrgnizationStatements, &ScheduleStatements,
          &AdvancedStatements, &DeviceStatements, &LogStatements, &EventStatements, &FaceStatements}) {
        // Calls the group function through its pointer; each call builds fresh rows, which are
        // then copied to the end of the common list.
        const std::vector<Row> more = group();
        rows.insert(rows.end(), more.begin(), more.end());
    }
    return rows;
}

// Lines of the query plan that show a table read whole or a sort that an index should spare.
std::vector<std::string> UnindexedSteps(CMemDb& db, const Row& row)
{
    // Collects the offending lines of the plan, so an empty result means the statement is served
    // by an index. Returning the lines and not a flag lets the caller's comparison print what
    // SQLite intends to do.
    std::vector<std::string> bad;
    // With this prefix SQLite describes the plan and does not carry out the statement, so
    // examining a write changes no rows and does not disturb the statements after it.
    sqlite3_stmt* stmt = db.Prepare("EXPLAIN QUERY PLAN " + row.sql);
    // Answers with a line of its own, since an empty list would count as a good plan.
    if (!stmt)
        return {"no plan"};
    CMemDb::BindAll(stmt, row.binds);
    bool usesIndex = false;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        // The description is the last column of a plan row; the numbers before it are not needed.
        const std::string detail = CMemDb::Text(stmt, sqlite3_column_count(stmt) - 1);
        // A line starts with SCAN when a table or index is read from end to end, and with SEARCH
        // when only matching entries are visited. compare with a length of 4 also copes with a
        // shorter line.
        const bool scan = detail.compare(0, 4, "SCAN") == 0;
        // Plan lines name an index after the word USING, and a lookup by integer primary key is
        // worded the same way. The spaces keep the word from matching inside a table or index
        // name.
        const bool using_ = detail.find(" USING ") != std::string::npos;
        usesIndex = usesIndex || using_;
        // A scan is accepted if it goes through an index, as it then yields rows in key order and
        // spares the sort: QueryAllDialLog reads the table by time in this way. A temporary B-tree
        // for ORDER BY means that SQLite sorts the rows itself. One built for GROUP BY is not
        // counted.
        if ((scan && !using_) || detail.find("TEMP B-TREE FOR ORDER BY") != std::string::npos)
            bad.push_back(detail);
    }
    sqlite3_finalize(stmt);
    // Covers plans in which no line was objectionable but no index appeared either, for instance a
    // plan without any lines.
    if (!usesIndex)
        bad.push_back("no index used");
    return bad;
}

// Runs one row of the table in a fixed order: what can be known from the prepared statement, then
// the execution, then the results, and the plan last. It returns nothing because gtest's fatal
// assertions need a void function, and a failure in one row does not stop the rows after it.
void RunStatement(CMemDb& db, const Row& row)
{
    const char* tail = nullptr;
    sqlite3_stmt* stmt = db.Prepare(row.sql, &tail);
    // Must come before the next line, which builds a string from tail; SQLite sets that pointer
    // only when it has tried to compile the text. Prepare has already reported the reason for a
    // failure.
    ASSERT_NE(nullptr, stmt);
    // Prepare compiles only the first statement, and anything behind it would silently not run.
    // Spaces and semicolons are allowed, because many texts end with one of them.
    EXPECT_EQ(std::string::npos, std::string(tail).find_first_not_of(" ;")) << "one statement per text";
    // SQLite treats a parameter without a value as NULL, so a row with too few values would run
    // and most likely match nothing. Comparing the counts shows the mistake directly.
    EXPECT_EQ(static_cast<int>(row.binds.size()), sqlite3_bind_parameter_count(stmt));

    // The names come from the compiled statement, so this works even when the query finds no rows,
    // as with the empty CardDeleteTable. An empty list means that the statement's columns are not
    // checked.
    if (!row.columns.empty()) {
        std::vector<std::string> names;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c)
            names.push_back(sqlite3_column_name(stmt, c));
        EXPECT_EQ(row.columns, names);
    }

    CMemDb::BindAll(stmt, row.binds);
    int rows = 0;
    std::string first;
    int rc = SQLITE_ROW;
    // Steps to the end even though only the first value is kept, since an error can occur at a
    // later row and the number of rows is needed below. Inserts, updates and deletes finish at the
    // first step without entering the body.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The count is raised in the same expression, so column 0 is copied for the first row
        // alone.
        if (rows++ == 0)
            first = CMemDb::Text(stmt, 0);
    }
    // Anything but SQLITE_DONE is an error, such as a violated constraint on an insert. The
    // message is read before finalize, while it still belongs to this statement.
    EXPECT_EQ(SQLITE_DONE, rc) << sqlite3_errmsg(db.Handle());
    sqlite3_finalize(stmt);

    if (row.expectRow) {
        EXPECT_GE(rows, 1);
    }
    // The test for rows avoids a second, misleading report: First also sets expectRow, so a
    // missing row has been reported just above.
    if (row.firstValue && rows > 0) {
        EXPECT_EQ(row.firstValue, first);
    }
    // SQLite counts the rows of the latest insert, update or delete on the connection, so this
    // must be read before another write runs. An update counts the rows it matches even if the
    // value stays the same: ModifyCardHolderID writes "P1" over "P1" and still reports 1.
    if (row.expectChanges >= 0) {
        EXPECT_EQ(row.expectChanges, sqlite3_changes(db.Handle()));
    }
    if (row.indexed) {
        EXPECT_EQ(std::vector<std::string>(), UnindexedSteps(db, row));
    }
}

// The accessors' statements, in their own wording with '?' for their values, prepare and run
// on the schema: positional readers see the columns in the order they read them, inserts
// without a column list fit the column count, defaults the accessors rely on hold, and key
// lookups are served by an index.
TEST(DBSchemaTest, AccessorStatementsRunAgainstTheSchema)
{
    // Here kind is a single DbKind bit, unlike the mask in Row. The dbName selects both the tables
    // and the Unit rows.
    struct Database {
        int kind;
        const char* name;
        std::string dbName;
    };
    // One entry for each DbKind value. A kind without an entry here would have its statements
    // skipped without any failure, so a new kind has to be added to this list as well.
    const std::vector<Database> databases = {
        {kDoorward, "access-control", "Doorward"},
        {kEvent, "event", "EventDB_20240101_20240107"},
        {kFace, "face", kFaceFile},
        {kIntercom, "video-intercom", "VideoIntercom"},
    };
    const std::vector<Row> statements = Statements();
    for (const Database& database : databases) {
        SCOPED_TRACE(database.name);
        // The database is made once per kind and not per statement, because rows must survive from
        // one statement to the next.
        CMemDb db;
        db.Apply(DBSchema::TablesFor(database.dbName), database.dbName);
        for (const Row& row : statements) {
            // Skips statements meant for other databases; their tables may not exist here and
            // preparing them would fail.
            if (!(row.dbs & database.kind))
                continue;
            // Adds the accessor's name and its SQL to failures reported inside RunStatement, where
            // the row would otherwise be hard to tell.
            SCOPED_TRACE(row.name + std::string(": ") + row.sql);
            RunStatement(db, row);
        }
    }
}

// Names read from a foreign file are taken only when they name a declared table or column,
// spelled exactly; index names and unknown databases give nothing.
TEST(DBSchemaTest, ForeignNamesAreCheckedAgainstTheDeclarations)
{
    const auto& doorward = DBSchema::AccessControlTables();
    // Expected answers for one pair of names. A column can be known only together with its table,
    // so no case has column_known without table_known.
    struct Case {
        const char* name;
        std::string table;
        std::string column;
        bool table_known;
        bool column_known;
    };
    // Several cases differ from a real name in one respect only: letter case, added quotes, or
    // text appended to it. The words TEXT and DEFAULT belong to column declarations and must not
    // be taken for column names. ACCAlarm is a declared table, but of the event layout, so it is
    // unknown when only the "Doorward" list is searched.
    const std::vector<Case> cases = {
        {"declared column", "CardTable", "CardNo", true, true},
        {"last column", "Personel", "ORGID", true, true},
        {"other case", "cardtable", "CardNo", false, false},
        {"column of other case", "CardTable", "cardno", true, false},
        {"column of another table", "CardTable", "PersonelName", true, false},
        {"hostile table", "CardTable; DROP TABLE Personel", "CardNo", false, false},
        {"hostile column", "CardTable", "CardNo) VALUES(1); --", true, false},
        {"quoted table", "\"CardTable\"", "CardNo", false, false},
        {"index name", "CardTable_CardNo_index", "CardNo", false, false},
        {"type word", "CardTable", "TEXT", true, false},
        {"default word", "CustomWiegand", "DEFAULT", true, false},
        {"event table", "ACCAlarm", "SerialNo", false, false},
        {"SQLite's own", "sqlite_master", "name", false, false},
        {"empty", "", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.table_known, DBSchema::HasTable(doorward, c.table));
        EXPECT_EQ(c.column_known, DBSchema::HasColumn(doorward, c.table, c.column));
        // ColumnsOf has to agree with HasTable: an unknown table gives an empty list, and a
        // declared one never does.
        EXPECT_EQ(c.table_known, !DBSchema::ColumnsOf(doorward, c.table).empty());
    }

    // The lookup over every database finds the event table too; an index is no table anywhere.
    EXPECT_EQ(kACCAlarmCols, DBSchema::ColumnsOf("ACCAlarm"));
    // DialLog stands in two layouts, so a search over all of them has two places to find it; the
    // expected columns are the same for both.
    EXPECT_EQ(kDialLogCols, DBSchema::ColumnsOf("DialLog"));
    EXPECT_TRUE(DBSchema::ColumnsOf("tm_time_index").empty());
    // The database name must match as a whole; "Doorward" with something appended finds no layout.
    EXPECT_TRUE(DBSchema::TablesFor("Doorward.bak").empty());
    // Letter case counts for database names too, as it does for tables and columns.
    EXPECT_TRUE(DBSchema::TablesFor("doorward").empty());
    // An unknown name gives no Unit rows at all, so nothing is made up for a database that has no
    // layout.
    EXPECT_TRUE(DBSchema::UnitRows("Other").empty());
}

} // namespace
