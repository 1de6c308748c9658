/*
 * Holds the module's database layouts as SQL text and answers questions about tables and columns
 * from that same text. The lists pair a CREATE statement with the name of its object, and for an
 * index also with its table; the layout and the Unit rows of a database are both chosen from its
 * name by matching tests. Column names are parsed out of the declaration on request, so a column
 * added there shows up in the answers without a second list, while the coded columns are named by
 * hand. The lists are built on first use and handed out as const references; nothing here opens a
 * database.
 */
#include "DBSchema.h"

#include "Keel/StringUtil.h"

#include <cctype>
#include <cstring>

namespace Viewhub {
namespace DBSchema {

namespace {

// Conventions of the declarations below:
// - Column order is binding: readers use SELECT * by position and several inserts carry no
//   column list.
// - Texts are TEXT, numbers, flags and times kept as numbers INTEGER, blobs BLOB; times kept
//   as date-time text are DATETIME like the event table's tmTime (the text stays text).
// - Only a row's own GUID is a key and NOT NULL. Other columns stay nullable and carry
//   defaults, so that the rows of an older file, which may lack later columns, are taken in.

// ---- access groups ---------------------------------------------------------------------

const char kAccessGroup[] = "CREATE TABLE IF NOT EXISTS AccessGroup("
                            "AcessGroupID TEXT NOT NULL PRIMARY KEY, GroupName TEXT, PlanTemplate TEXT, Remark TEXT, "
                            "DownloadStatus INTEGER DEFAULT 1, OrgnizationGuid TEXT DEFAULT '')";

// This table spells the group column AccessGroupID while AccessGroup's own key is AcessGroupID, so
// a join has to use both spellings. There is no key, so the schema accepts the same object twice
// in a group.
const char kAccessGroupObject[] =
    "CREATE TABLE IF NOT EXISTS AccessGroupObject("
    "AccessGroupID TEXT, DoorID INTEGER DEFAULT -1, DeviceID TEXT, ObjectType INTEGER DEFAULT 1)";
// IF NOT EXISTS goes by the name alone. Changing the columns of an index under its old name
// therefore does nothing in a file that already has it; such a change needs a new name or a drop
// first.
const char kAccessGroupObjectIndex[] =
    "CREATE INDEX IF NOT EXISTS AccessGroupObject_AccessGroupID_index ON AccessGroupObject(AccessGroupID)";

// A bare link table without a key: SQLite takes the same pair twice, and a delete by pair removes
// every copy.
const char kAccessGroupPersonel[] =
    "CREATE TABLE IF NOT EXISTS AccessGroupPersonel(AccessGroupID TEXT, PersonelID TEXT)";
// It holds both columns of the table, so the persons of a group can be read from the index without
// visiting the rows. The group leads, so a search by PersonelID alone has no direct way in.
const char kAccessGroupPersonelIndex[] = "CREATE INDEX IF NOT EXISTS AccessGroupPersonel_AccessGroupID_index "
                                         "ON AccessGroupPersonel(AccessGroupID, PersonelID)";

// ---- cards -----------------------------------------------------------------------------

const char kCardTable[] =
    "CREATE TABLE IF NOT EXISTS CardTable("
    "CardID TEXT NOT NULL PRIMARY KEY, CardHolderID TEXT, CardNo TEXT, CardType INTEGER DEFAULT 1, "
    "CardPassword TEXT, EffectiveDate DATETIME, ExpireDate DATETIME, FirstCardDevID TEXT DEFAULT '', "
    "MaxCardTimes INTEGER DEFAULT 0, CardGroup TEXT DEFAULT '', Fingers INTEGER DEFAULT 0, "
    "DownloadFlag INTEGER DEFAULT 0, BindFace INTEGER DEFAULT 0, SmartCardFlag INTEGER DEFAULT 0, "
    "CardIdentifier TEXT DEFAULT '', CardStatus INTEGER DEFAULT 0)";
const char kCardTableHolderIndex[] =
    "CREATE INDEX IF NOT EXISTS CardTable_CardHolderID_index ON CardTable(CardHolderID)";
// Not unique, so the schema itself does not stop two cards from sharing a number. The column is
// TEXT, which makes "007" and "7" different numbers.
const char kCardTableNoIndex[] = "CREATE INDEX IF NOT EXISTS CardTable_CardNo_index ON CardTable(CardNo)";

// No key and no defaults: a column that an insert leaves out is NULL, and an equality test will
// not find it.
const char kCardDeleteTable[] = "CREATE TABLE IF NOT EXISTS CardDeleteTable(CardGuid TEXT, CardNo TEXT, DevGuid TEXT)";
// Serves a device alone or a device with a card number. Within a device the entries are in text
// order, so "10" comes before "9".
const char kCardDeleteTableDevIndex[] =
    "CREATE INDEX IF NOT EXISTS CardDeleteTable_DevGuid_index ON CardDeleteTable(DevGuid, CardNo)";
// CardGuid is not part of the index above, so a search by card needs this one.
const char kCardDeleteTableCardIndex[] =
    "CREATE INDEX IF NOT EXISTS CardDeleteTable_CardGuid_index ON CardDeleteTable(CardGuid)";

// One row per card, group and device; callers keep it so (no unique key, so that a repeated
// add reports as the accessors always have).
const char kCardStatusTable[] =
    "CREATE TABLE IF NOT EXISTS CardStatusTable("
    "CardGuid TEXT, GroupGuid TEXT, DeviceGuid TEXT, CardNo TEXT, DoorRight TEXT DEFAULT '0,0,0,0', "
    "PlanIndex INTEGER DEFAULT 0, DownStatus INTEGER DEFAULT 0, FingerDownStatus INTEGER DEFAULT 0, "
    "FaceDownStatus INTEGER DEFAULT 0, RemoveFlag INTEGER DEFAULT 0)";
// Serves device; device and group; device, group and card.
const char kCardStatusTableDeviceIndex[] = "CREATE INDEX IF NOT EXISTS CardStatusTable_DeviceGuid_index "
                                           "ON CardStatusTable(DeviceGuid, GroupGuid, CardGuid)";
// The group stands second in the device index, which therefore cannot be entered by group alone;
// this one serves that search.
const char kCardStatusTableGroupIndex[] =
    "CREATE INDEX IF NOT EXISTS CardStatusTable_GroupGuid_index ON CardStatusTable(GroupGuid)";

// Staging of a card import; read back by name, in pages ordered by card number.
const char kCardParamTable[] =
    "CREATE TABLE IF NOT EXISTS CardParamTable("
    "CardNo TEXT, PersonelName TEXT, OrganizationCode INTEGER DEFAULT 0, CardType INTEGER DEFAULT 1, "
    "MaxCardTimes INTEGER DEFAULT 0, PersonelCode INTEGER DEFAULT 0, EffectiveDate DATETIME, "
    "ExpireDate DATETIME, CardPassword TEXT, ScheduleType INTEGER DEFAULT 0, "
    "ScheduleCode INTEGER DEFAULT 0, PersonelPhone TEXT, RoomNo INTEGER DEFAULT 0)";
// Lets the pages ordered by card number be read in index order without sorting the table for each
// page. The order is that of text, not of numbers.
const char kCardParamTableIndex[] = "CREATE INDEX IF NOT EXISTS CardParamTable_CardNo_index ON CardParamTable(CardNo)";

// ---- persons ---------------------------------------------------------------------------

const char kPersonel[] =
    "CREATE TABLE IF NOT EXISTS Personel("
    "PersonelID TEXT NOT NULL PRIMARY KEY, PersonelOrgID TEXT, PersonelName TEXT, "
    "PersonelGender INTEGER DEFAULT 1, PersonelCode TEXT, Credentials INTEGER DEFAULT 1, "
    "CredentialsNo TEXT, PersonelBirthDate TEXT, PersonelPhone TEXT, PersonelEmail TEXT, "
    "PersonelPost TEXT, HomeAddress TEXT, OriginPlace TEXT, Nation TEXT, Country TEXT, City TEXT, "
    "Education INTEGER DEFAULT 1, RightInDev INTEGER DEFAULT 1, AuthenticationType INTEGER DEFAULT 3, "
    "JoinAttendance INTEGER DEFAULT 0, OrgnizationShift INTEGER DEFAULT 0, HiredStartDate DATETIME, "
    "HiredEndDate DATETIME, BindDeviceType INTEGER DEFAULT 0, BindDeviceID TEXT DEFAULT '', "
    "DeviceParentID TEXT DEFAULT '', RoomNo TEXT DEFAULT '', PersonelIndex INTEGER DEFAULT 0, "
    "FaceDBName TEXT DEFAULT '', ORGID INTEGER DEFAULT 0)";
// For the persons of one organisation; without it that search would read the whole person table.
const char kPersonelOrgIndex[] = "CREATE INDEX IF NOT EXISTS Personel_PersonelOrgID_index ON Personel(PersonelOrgID)";

// Rows belong to a holder by value only and nothing makes holder and PhotoIndex unique. Two
// inserts that leave the index out both store 1.
const char kPersonelPhoto[] =
    "CREATE TABLE IF NOT EXISTS PersonelPhoto("
    "PhotoHolderID TEXT, PhotoIndex INTEGER DEFAULT 1, PhotoType INTEGER DEFAULT 1, PhotoContent TEXT)";
const char kPersonelPhotoIndex[] =
    "CREATE INDEX IF NOT EXISTS PersonelPhoto_PhotoHolderID_index ON PersonelPhoto(PhotoHolderID)";

// PrivateIndex falls back to 0 and is not unique per holder, so an insert that omits it can stand
// beside an earlier row with the same number.
const char kPersonelPrivateData[] = "CREATE TABLE IF NOT EXISTS PersonelPrivateData("
                                    "HolderID TEXT, PrivateIndex INTEGER DEFAULT 0, PrivateContent TEXT)";
// With the holder fixed, the entries come in PrivateIndex order, so a holder's rows can be listed
// in order without a sort.
const char kPersonelPrivateDataIndex[] = "CREATE INDEX IF NOT EXISTS PersonelPrivateData_HolderID_index "
                                         "ON PersonelPrivateData(HolderID, PrivateIndex)";

// FingerNumber has no default, unlike the columns after FingerContent. Left out, it is NULL and a
// search for a given finger number does not match the row.
const char kFingerprint[] =
    "CREATE TABLE IF NOT EXISTS Fingerprint("
    "FingerHolderID TEXT, FingerNumber INTEGER, FingerContent TEXT, FingerQuality INTEGER DEFAULT 0, "
    "FingerType INTEGER DEFAULT 0)";
// Serves all fingers of a holder as well as one finger of a holder. It is not unique, so replacing
// a finger means updating or deleting the old row first.
const char kFingerprintIndex[] =
    "CREATE INDEX IF NOT EXISTS Fingerprint_FingerHolderID_index ON Fingerprint(FingerHolderID, FingerNumber)";

// ---- organisations ---------------------------------------------------------------------

const char kOrgnization[] =
    "CREATE TABLE IF NOT EXISTS Orgnization("
    "OrgID TEXT NOT NULL PRIMARY KEY, OrgParentID TEXT DEFAULT '', OrgName TEXT, OrgLevel INTEGER DEFAULT 0, "
    "OrgRemark TEXT DEFAULT '', OrgIndex INTEGER DEFAULT 0, ID INTEGER DEFAULT 0)";
// For stepping from an organisation to its direct children; a whole subtree takes one such search
// per organisation in it.
const char kOrgnizationParentIndex[] =
    "CREATE INDEX IF NOT EXISTS Orgnization_OrgParentID_index ON Orgnization(OrgParentID)";

const char kOrgnizationBindDevTable[] =
    "CREATE TABLE IF NOT EXISTS OrgnizationBindDevTable(OrgnizationGuid TEXT, OutDoorDevGuid TEXT)";
// Holds the whole link row, so the devices bound to an organisation are answered from the index. A
// search by device alone reads the table or the whole index.
const char kOrgnizationBindDevTableIndex[] = "CREATE INDEX IF NOT EXISTS OrgnizationBindDevTable_OrgnizationGuid_index "
                                             "ON OrgnizationBindDevTable(OrgnizationGuid, OutDoorDevGuid)";

// ---- module parameters and Unit ----------------------------------------------------------

const char kParamsConfig[] =
    "CREATE TABLE IF NOT EXISTS ParamsConfig(ParamsType INTEGER, ParamsContent TEXT, DeviceGUID TEXT DEFAULT '')";

// The same declaration in every database of the module.
const char kUnit[] = "CREATE TABLE IF NOT EXISTS Unit(Key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY,Value LONGVARCHAR)";

// ---- schedules -------------------------------------------------------------------------

const char kACCSchedule[] =
    "CREATE TABLE IF NOT EXISTS ACCSchedule("
    "schedule_guid TEXT NOT NULL PRIMARY KEY, schedule_name TEXT, schedule_index INTEGER DEFAULT 0, "
    "week_time_guid TEXT, holiday_group_guid TEXT DEFAULT '', mark TEXT DEFAULT '')";

// The day columns run from Monday at position 3 to Sunday at position 9, counted from 0, with mark
// at 10. Reordering them would shift the days for a reader by position. The name
// wednessday_time_group is part of the stored layout and must be written that way in SQL.
const char kACCScheduleWeekPlan[] =
    "CREATE TABLE IF NOT EXISTS ACCScheduleWeekPlan("
    "week_time_guid TEXT NOT NULL PRIMARY KEY, week_time_index INTEGER DEFAULT 0, week_time_name TEXT, "
    "monday_time_group TEXT DEFAULT '', tuesday_time_group TEXT DEFAULT '', "
    "wednessday_time_group TEXT DEFAULT '', thursday_time_group TEXT DEFAULT '', "
    "friday_time_group TEXT DEFAULT '', saturday_time_group TEXT DEFAULT '', "
    "sunday_time_group TEXT DEFAULT '', mark TEXT DEFAULT '')";

// The dates are the decimal text of a local midnight's seconds: TEXT keeps them as written.
const char kACCScheduleHoliday[] =
    "CREATE TABLE IF NOT EXISTS ACCScheduleHoliday("
    "holiday_guid TEXT NOT NULL PRIMARY KEY, holiday_group_guid TEXT, holiday_index INTEGER DEFAULT 0, "
    "start_date TEXT, end_date TEXT, time_group TEXT DEFAULT '')";
// Gathers the holidays of one group. The rows point to their group by value only.
const char kACCScheduleHolidayIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCScheduleHoliday_holiday_group_guid_index ON ACCScheduleHoliday(holiday_group_guid)";

// No declaration here carries a FOREIGN KEY, so deleting a group leaves its ACCScheduleHoliday
// rows and any schedule naming it in place; the caller must clear them.
const char kACCScheduleHolidayGroup[] =
    "CREATE TABLE IF NOT EXISTS ACCScheduleHolidayGroup("
    "holiday_group_guid TEXT NOT NULL PRIMARY KEY, holiday_group_name TEXT, mark TEXT DEFAULT '', "
    "holiday_group_index INTEGER DEFAULT 0)";

// ---- advanced functions ----------------------------------------------------------------

const char kACCAntiBack[] =
    "CREATE TABLE IF NOT EXISTS ACCAntiBack("
    "IDAntiBack TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, ReaderGUID TEXT, NextReaderList TEXT DEFAULT '', "
    "IsFirstReader INTEGER DEFAULT 0, EnableAntiBack INTEGER DEFAULT 0, IsDownLoadAntiBack INTEGER DEFAULT 0)";
const char kACCAntiBackIndex[] = "CREATE INDEX IF NOT EXISTS ACCAntiBack_DeviceGUID_index ON ACCAntiBack(DeviceGUID)";

// Only the key is indexed, so a search by server or first reader goes through the whole table.
const char kACCMultiAntiBack[] =
    "CREATE TABLE IF NOT EXISTS ACCMultiAntiBack("
    "IDAntiBack TEXT NOT NULL PRIMARY KEY, EnableAntiBack INTEGER DEFAULT 0, AntiBackMode INTEGER DEFAULT 0, "
    "AntiBackRule INTEGER DEFAULT 0, AntiBackServerGUID TEXT, AntiBackSectorID INTEGER DEFAULT 0, "
    "FirstReaderGUID TEXT, FollowDeviceList TEXT DEFAULT '')";

// IDAntiBack is not a key here, so one value can stand on many rows, one for each reader of a
// rule. Without an index, collecting them reads the whole table.
const char kACCMultiAntiBackReader[] =
    "CREATE TABLE IF NOT EXISTS ACCMultiAntiBackReader("
    "IDAntiBack TEXT, DeviceGUID TEXT, ReaderGUID TEXT, NextReaderList TEXT DEFAULT '', "
    "EnableAntiBack INTEGER DEFAULT 0)";

// The two flags start differently: a row inserted without them is enabled (1) but marked as not
// downloaded (0).
const char kACCCardPassWordAuth[] =
    "CREATE TABLE IF NOT EXISTS ACCCardPassWordAuth("
    "IDCardPassWordAuth TEXT NOT NULL PRIMARY KEY, CardGUID TEXT, CardAuthPassWord TEXT, DeviceGUID TEXT, "
    "IsDownLoadCardPassWordAuth INTEGER DEFAULT 0, Enable INTEGER DEFAULT 1)";
// Serves a device alone and a device with a card. It does not make the pair unique; the key is the
// row's own identifier.
const char kACCCardPassWordAuthIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCCardPassWordAuth_DeviceGUID_index ON ACCCardPassWordAuth(DeviceGUID, CardGUID)";
// The card comes second in the index above, so finding the rows of a card on whatever device needs
// this separate one.
const char kACCCardPassWordAuthCardIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCCardPassWordAuth_CardGUID_index ON ACCCardPassWordAuth(CardGUID)";

// A relation inserted without flags is switched off and not downloaded, with a delay of 10. Apart
// from the key there is no index, so a search by device reads the table.
const char kACCFirstCardDoorRel[] =
    "CREATE TABLE IF NOT EXISTS ACCFirstCardDoorRel("
    "IDFirstCard TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, DoorGUID TEXT, EnableFirstCard INTEGER DEFAULT 0, "
    "FirstCardOpenDelay INTEGER DEFAULT 10, IsDownLoadFirstCard INTEGER DEFAULT 0)";

// The insert leaves IsFirstCard to its default: a new relation is a first card.
const char kACCFirstCardCardRel[] =
    "CREATE TABLE IF NOT EXISTS ACCFirstCardCardRel("
    "IDFirstCardCardRel TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, CardGUID TEXT, IsFirstCard INTEGER DEFAULT 1)";
const char kACCFirstCardCardRelIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCFirstCardCardRel_DeviceGUID_index ON ACCFirstCardCardRel(DeviceGUID, CardGUID)";
// Same reason as for the card passwords: the index by device cannot be entered by card alone.
const char kACCFirstCardCardRelCardIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCFirstCardCardRel_CardGUID_index ON ACCFirstCardCardRel(CardGUID)";

// The insert writes six columns; SwingCardNum and the download flag take their defaults.
const char kACCMultiAuthCardGroup[] =
    "CREATE TABLE IF NOT EXISTS ACCMultiAuthCardGroup("
    "IDMultiAuthCardGroup TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, CardGroupName TEXT, "
    "ValidBeginTime DATETIME, ValidEndTime DATETIME, CardGroupID INTEGER DEFAULT 0, "
    "SwingCardNum INTEGER DEFAULT 0, IsDownLoadCardGroup INTEGER DEFAULT 0)";
// Finds the groups of a device, or one group by its number in that device. CardGroupID defaults to
// 0 and is not unique, so the schema does not stop two groups from sharing a number.
const char kACCMultiAuthCardGroupIndex[] = "CREATE INDEX IF NOT EXISTS ACCMultiAuthCardGroup_DeviceGUID_index "
                                           "ON ACCMultiAuthCardGroup(DeviceGUID, CardGroupID)";

// GroupNo and SwipCount are TEXT although DoorNo and AuthType are INTEGER. SQLite stores a number
// written to them as text, 5 as "5", so sorting or comparing them follows text order.
const char kAuthGroup[] =
    "CREATE TABLE IF NOT EXISTS AuthGroup("
    "GUID TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, DoorNo INTEGER DEFAULT 0, Internal INTEGER DEFAULT 0, "
    "PlanTemplate TEXT, AuthType INTEGER DEFAULT 0, Offline INTEGER DEFAULT 0, GroupNo TEXT DEFAULT '', "
    "SwipCount TEXT DEFAULT '')";
const char kAuthGroupIndex[] = "CREATE INDEX IF NOT EXISTS AuthGroup_DeviceGUID_index ON AuthGroup(DeviceGUID)";

// Five slots numbered 0 to 4; the seeding insert does not write DeviceList.
const char kCustomWiegand[] =
    "CREATE TABLE IF NOT EXISTS CustomWiegand("
    "IDCustomWiegand INTEGER NOT NULL PRIMARY KEY, EnableCustomWiegand INTEGER DEFAULT 0, "
    "NameCustomWiegand TEXT DEFAULT '', TotalLength INTEGER DEFAULT 0, CheckType INTEGER DEFAULT 0, "
    "OddBeginBit INTEGER DEFAULT 0, OddLength INTEGER DEFAULT 0, EvenBeginBit INTEGER DEFAULT 0, "
    "EvenLength INTEGER DEFAULT 0, XorBeginBit INTEGER DEFAULT 0, XorPerLength INTEGER DEFAULT 0, "
    "XorTotalLength INTEGER DEFAULT 0, DeviceList TEXT DEFAULT '')";

// One format can have many rules, as IDCustomWiegand is not a key here. No column gives their
// order, so a reader that depends on it has to ask for it, for example by rowid.
const char kCustomWiegandOutputRule[] =
    "CREATE TABLE IF NOT EXISTS CustomWiegandOutputRule("
    "IDCustomWiegand INTEGER, OutputType INTEGER DEFAULT 0, BeginBit INTEGER DEFAULT 0, "
    "RuleLength INTEGER DEFAULT 0, DecimalDigits INTEGER DEFAULT 0)";

// The key is the row's own ID, so the schema lets one relay serve many floors and one floor use
// many relays.
const char kFloorRelay[] = "CREATE TABLE IF NOT EXISTS FloorRelay("
                           "ID TEXT NOT NULL PRIMARY KEY, DeviceGUID TEXT, FloorGUID TEXT DEFAULT '', RelayGUID TEXT, "
                           "RelayType INTEGER DEFAULT 0)";
const char kFloorRelayIndex[] =
    "CREATE INDEX IF NOT EXISTS FloorRelay_DeviceGUID_index ON FloorRelay(DeviceGUID, FloorGUID)";
// The index by device and floor does not contain the relay, so the search for the floors of a
// relay needs its own.
const char kFloorRelayRelayIndex[] = "CREATE INDEX IF NOT EXISTS FloorRelay_RelayGUID_index ON FloorRelay(RelayGUID)";

// PhotoContent is the last column and is held in the row, so a SELECT * over this table loads the
// pictures too; name the columns when only the persons are wanted.
const char kACCBlackListPersonalInfo[] =
    "CREATE TABLE IF NOT EXISTS ACCBlackListPersonalInfo("
    "IDPersonalInfo TEXT NOT NULL PRIMARY KEY, PersonalName TEXT, Sex INTEGER DEFAULT 0, VirtualCardNo TEXT, "
    "PhotoContent TEXT)";

// One row per person and device (the upload-result manager keeps it so).
const char kACCBlackListUpLoadResult[] =
    "CREATE TABLE IF NOT EXISTS ACCBlackListUpLoadResult("
    "PersonalInfoGUID TEXT, DeviceGUID TEXT, UpLoadResult INTEGER DEFAULT 0, UpLoadTime DATETIME)";
// Finds the results of a device, or the single row of a device and person. The index is not
// unique, so the one-row rule rests on the code that writes.
const char kACCBlackListUpLoadResultIndex[] = "CREATE INDEX IF NOT EXISTS ACCBlackListUpLoadResult_DeviceGUID_index "
                                              "ON ACCBlackListUpLoadResult(DeviceGUID, PersonalInfoGUID)";
// The person stands second in the index above; this one serves searches for a person over the
// devices.
const char kACCBlackListUpLoadResultPersonIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCBlackListUpLoadResult_PersonalInfoGUID_index "
    "ON ACCBlackListUpLoadResult(PersonalInfoGUID)";

// One row per missing serial number of a device; SerialNo holds the full unsigned 32-bit
// value (SQLite integers are 64-bit).
const char kACCMissAlarm[] = "CREATE TABLE IF NOT EXISTS ACCMissAlarm("
                             "Id TEXT NOT NULL PRIMARY KEY, DeviceID TEXT, SerialNo INTEGER, Status INTEGER DEFAULT 0)";
// With the device fixed the entries follow the serial number, so a single number or a range such
// as 100 to 200 is one short scan. It does not itself refuse a second row for a number.
const char kACCMissAlarmIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCMissAlarm_DeviceID_index ON ACCMissAlarm(DeviceID, SerialNo)";

// ---- intercom logs (also the layout of "VideoIntercom") ----------------------------------

// ID comes last and is assigned by SQLite on insert: a new row always gets a number above
// every stored one, so ORDER BY ID is the order of insertion. (INTEGER PRIMARY KEY without
// AUTOINCREMENT: the same ordering, and no sqlite_sequence table in the file.)
const char kDialLog[] =
    "CREATE TABLE IF NOT EXISTS DialLog("
    "GUIID TEXT NOT NULL UNIQUE, DeviceGUIID TEXT, DialType INTEGER DEFAULT 1, OccurTime INTEGER DEFAULT 0, "
    "DurationTime INTEGER DEFAULT -1, BellTime INTEGER DEFAULT -1, DeviceType INTEGER DEFAULT -1, "
    "PersonID TEXT, ClearFlag INTEGER DEFAULT 0, ID INTEGER PRIMARY KEY)";
// Serves time spans and ordering by time. Rows with an equal OccurTime have no order of their own
// in the column; ID tells which came first.
const char kDialLogIndex[] = "CREATE INDEX IF NOT EXISTS DialLog_OccurTime_index ON DialLog(OccurTime)";

// The key is text, and there is no ID column as in DialLog, so the order of sending comes from
// SendTime.
const char kNoticeLog[] = "CREATE TABLE IF NOT EXISTS NoticeLog("
                          "GUIID TEXT NOT NULL PRIMARY KEY, Receiver TEXT DEFAULT '', Subject TEXT, Content TEXT, "
                          "SendTime INTEGER DEFAULT 0, InfoType INTEGER DEFAULT 0, SendState INTEGER DEFAULT 0, "
                          "PicNum INTEGER DEFAULT 0, PicPath TEXT DEFAULT '', FailedRecv TEXT DEFAULT '', "
                          "SucceedRecv TEXT DEFAULT '', UnReader TEXT DEFAULT '', ClearFlag INTEGER DEFAULT 0, "
                          "VideoNum INTEGER DEFAULT 0, VideoPath TEXT DEFAULT '')";
const char kNoticeLogIndex[] = "CREATE INDEX IF NOT EXISTS NoticeLog_SendTime_index ON NoticeLog(SendTime)";

// AlarmID is -1 where the insert gives none, so many rows can share that value; a search by alarm
// must not use -1 as if it named one.
const char kUnlockLog[] = "CREATE TABLE IF NOT EXISTS UnlockLog("
                          "GUIID TEXT NOT NULL PRIMARY KEY, UnlockType INTEGER DEFAULT -1, DeviceGUIID TEXT, "
                          "DeviceType INTEGER DEFAULT -1, OccurTime INTEGER DEFAULT 0, ControlInfo TEXT DEFAULT '', "
                          "PictureUrl TEXT DEFAULT '', AlarmID INTEGER DEFAULT -1, StorageServerGUIID TEXT, "
                          "ClearFlag INTEGER DEFAULT 0)";
const char kUnlockLogIndex[] = "CREATE INDEX IF NOT EXISTS UnlockLog_OccurTime_index ON UnlockLog(OccurTime)";
// The snapshot address arrives later and finds its row by alarm id and time.
const char kUnlockLogAlarmIndex[] =
    "CREATE INDEX IF NOT EXISTS UnlockLog_AlarmID_index ON UnlockLog(AlarmID, OccurTime)";

// ---- event databases ---------------------------------------------------------------------

const char kACCAlarm[] =
    "CREATE TABLE IF NOT EXISTS ACCAlarm("
    "Id VARCHAR(32) NOT NULL UNIQUE PRIMARY KEY,IdAlarm INTEGER DEFAULT(-1),iMajor INTEGER NOT NULL,"
    "iMinor INTEGER NOT NULL,iEventCode INTEGER NOT NULL,tmTime DATETIME NOT NULL,IdHost VARCHAR(32),"
    "HostName VARCHAR(64),iSubDevNo INTEGER,iDoorNo INTEGER,IdDoor VARCHAR(32),DoorName VARCHAR(64),"
    "iCardReaderType INTEGER,iCardReaderNo INTEGER,IdCardReader VARCHAR(32),CardReaderName VARCHAR(64),"
    "iAlarmInNo INTEGER,IdAlarmIn VARCHAR(32),AlarmInName VARCHAR(64),iAlarmOutNo INTEGER,"
    "CardNo VARCHAR(32),CardHolder VARCHAR(32),IdCardHolder VARCHAR(32),iDirection INTEGER,"
    "iVerifyNo INTEGER,iRoleId INTEGER,iWhiteListNo INTEGER,iReportChannel INTEGER,iCaseSensorNo INTEGER,"
    "PicData VARCHAR(128),PicData2 VARCHAR(128),PicChannel VARCHAR(32),iEventType INTEGER DEFAULT(0),"
    "EnterNum INTEGER,ExitNum INTEGER,TrigCamera INTEGER DEFAULT(-1),SetAttendancePoint INTEGER DEFAULT(3),"
    "CardType INTEGER DEFAULT(1),IdOrgnization VARCHAR(32),OrgnizationName VARCHAR(32),Mac VARCHAR(32),"
    "SwipeCardType INTEGER DEFAULT(0),DistractNo INTEGER DEFAULT(0),SerialNo INTEGER DEFAULT(0))";
// Time spans and their ordering.
const char kACCAlarmTimeIndex[] = "CREATE INDEX IF NOT EXISTS tm_time_index ON ACCAlarm(tmTime COLLATE BINARY ASC)";
// Serial-number checks (duplicate and gap) of one device.
const char kACCAlarmSerialIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCAlarm_IdHost_SerialNo_index ON ACCAlarm(IdHost, SerialNo)";
// The latest events of one card reader or one card holder, newest first.
const char kACCAlarmReaderIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCAlarm_IdCardReader_index ON ACCAlarm(IdCardReader, tmTime)";
// With the holder fixed the entries are in time order, and SQLite can walk them backwards, so the
// newest rows come first without a sort.
const char kACCAlarmHolderIndex[] =
    "CREATE INDEX IF NOT EXISTS ACCAlarm_IdCardHolder_index ON ACCAlarm(IdCardHolder, tmTime)";

// SQLite does not enforce the lengths in VARCHAR(n): an address longer than 280 characters is
// stored whole. A reader must not size a fixed buffer by these numbers.
const char kIdentityCardInfo[] =
    "CREATE TABLE IF NOT EXISTS IdentityCardInfo("
    "Guid VARCHAR(128) NOT NULL UNIQUE PRIMARY KEY,Name VARCHAR(32),Sex INTEGER,Nation INTEGER,"
    "Birth VARCHAR(32),Address VARCHAR(280),IdNum VARCHAR(32),IssuingAuthority VARCHAR(128),"
    "TermOfValidity INTEGER,StartDate VARCHAR(32),EndDate VARCHAR(32))";

// ---- face-template files -----------------------------------------------------------------

const char kFaceTable[] = "CREATE TABLE IF NOT EXISTS FaceTable("
                          "HolderID VARCHAR(32) NOT NULL UNIQUE PRIMARY KEY,CollectionMode INTEGER,Template1 BLOB,"
                          "Template1Size INTEGER,Template1Quality INTEGER,Template2 BLOB,Template2Size INTEGER,"
                          "Template2Quality INTEGER,FaceImage BLOB,ImageSize INTEGER)";

// ---- lists -------------------------------------------------------------------------------

// Built on first use, so the lists are sound whenever they are first asked for.
const std::vector<TableDecl>& IntercomLogs()
{
    // An entry with a third value is an index and that value is its table; a table leaves it null,
    // which is how FindTable tells them apart. A table stands before its indexes, as CREATE INDEX
    // fails while the table is missing.
    static const std::vector<TableDecl> tables = {
        {"DialLog", kDialLog},
        {"DialLog_OccurTime_index", kDialLogIndex, "DialLog"},
        {"NoticeLog", kNoticeLog},
        {"NoticeLog_SendTime_index", kNoticeLogIndex, "NoticeLog"},
        {"UnlockLog", kUnlockLog},
        {"UnlockLog_OccurTime_index", kUnlockLogIndex, "UnlockLog"},
        {"UnlockLog_AlarmID_index", kUnlockLogAlarmIndex, "UnlockLog"},
    };
    return tables;
}

// Takes the first list by value so that it can grow it and give it back, while the second is
// copied from and left as it is. The order is kept: head first, then tail.
std::vector<TableDecl> Join(std::vector<TableDecl> head, const std::vector<TableDecl>& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // compare() cuts its range at the end of the text, so a text shorter than the prefix is
    // unequal rather than an error: "Ev" against "EventDB" compares two characters with seven and
    // gives false.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Works on the half-open range from begin to end. A text of blanks only moves begin up to end, the
// second loop stops at once and the result is empty.
std::string Trim(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast is needed because isspace is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

// First word of a column definition, without identifier quotes.
std::string LeadingName(const std::string& definition)
{
    // Guards the look at the first character; ParseColumns passes an empty piece for a stray comma
    // or an empty pair of parentheses.
    if (definition.empty())
        return std::string();
    const char open = definition[0];
    // A bracket closes with its partner and the other quotes close with themselves, so [Door No]
    // INTEGER gives Door No. For an unquoted name this value is not used.
    const char close = open == '[' ? ']' : open;
    if (open == '"' || open == '`' || open == '[') {
        const size_t end = definition.find(close, 1);
        // A quote that is never closed gives an empty name, which ParseColumns leaves out.
        return end == std::string::npos ? std::string() : definition.substr(1, end - 1);
    }
    // Stops at a blank or an opening parenthesis: "Key LONGVARCHAR NOT NULL" gives "Key", and
    // "CHECK(a > 0)" gives "CHECK", which the constraint test can then recognise.
    size_t end = 0;
    while (end < definition.size() && !std::isspace(static_cast<unsigned char>(definition[end])) &&
           definition[end] != '(')
        ++end;
    return definition.substr(0, end);
}

bool IsTableConstraint(const std::string& word)
{
    // Whole words are compared, so a column called UniqueNo is kept. The quotes are already off at
    // this point, so a column must not bear one of these words as its name, even quoted.
    for (const char* keyword : {"PRIMARY", "UNIQUE", "CHECK", "FOREIGN", "CONSTRAINT"}) {
        if (Keel::StringUtil::EqualsNoCase(word, keyword))
            return true;
    }
    return false;
}

// Column names of one CREATE TABLE text: the top-level comma-separated pieces between the
// outer parentheses, each but the table constraints naming a column.
std::vector<std::string> ParseColumns(const char* createSql)
{
    std::vector<std::string> columns;
    const std::string sql(createSql);
    // The first parenthesis opens the column list, which holds as long as the table name contains
    // none. A text without one yields no columns.
    const size_t open = sql.find('(');
    if (open == std::string::npos)
        return columns;
    // Depth counts the parentheses inside the column list, so 0 means directly between columns. In
    // "a INTEGER DEFAULT(-1), b TEXT" the inner pair goes to 1 and back to 0, and the comma then
    // ends the piece for a.
    int depth = 0;
    bool inQuote = false;
    std::string piece;
    for (size_t i = open + 1; i < sql.size(); ++i) {
        const char c = sql[i];
        // Inside a quoted text nothing counts as structure. DoorRight TEXT DEFAULT '0,0,0,0'
        // therefore stays one piece, though it has three commas. A doubled quote closes and
        // reopens at once, which leaves the state right.
        if (inQuote) {
            piece += c;
            if (c == '\'')
                inQuote = false;
            continue;
        }
        if (c == '\'') {
            inQuote = true;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' || c == ',') {
            // Only at depth 0 does a comma or closing parenthesis end a definition. Deeper down,
            // as in PRIMARY KEY(a, b), the comma is ordinary text and the parenthesis lowers the
            // depth.
            if (depth == 0) {
                const std::string definition = Trim(piece);
                const std::string name = LeadingName(definition);
                if (!name.empty() && !IsTableConstraint(name))
                    columns.push_back(name);
                piece.clear();
                // The closing parenthesis at depth 0 ends the column list after its last column
                // has been taken; whatever follows it in the text is not read.
                if (c == ')')
                    break;
                continue;
            }
            if (c == ')')
                --depth;
        }
        piece += c;
    }
    return columns;
}

} // namespace

// The layout of the main database, with the intercom logs appended, so those tables are declared
// once and stand in two layouts. A new table needs its constant and an entry here; without the
// entry neither FindTable nor the column queries know it.
const std::vector<TableDecl>& AccessControlTables()
{
    // A function-local static is built once, on the first call, and C++ guards that against
    // concurrent first calls. The returned reference stays valid until the program ends.
    static const std::vector<TableDecl> tables = Join(
        {
            {"Unit", kUnit},
            {"ParamsConfig", kParamsConfig},
            {"AccessGroup", kAccessGroup},
            {"AccessGroupObject", kAccessGroupObject},
            {"AccessGroupObject_AccessGroupID_index", kAccessGroupObjectIndex, "AccessGroupObject"},
            {"AccessGroupPersonel", kAccessGroupPersonel},
            {"AccessGroupPersonel_AccessGroupID_index", kAccessGroupPersonelIndex, "AccessGroupPersonel"},
            {"CardTable", kCardTable},
            {"CardTable_CardHolderID_index", kCardTableHolderIndex, "CardTable"},
            {"CardTable_CardNo_index", kCardTableNoIndex, "CardTable"},
            {"CardDeleteTable", kCardDeleteTable},
            {"CardDeleteTable_DevGuid_index", kCardDeleteTableDevIndex, "CardDeleteTable"},
            {"CardDeleteTable_CardGuid_index", kCardDeleteTableCardIndex, "CardDeleteTable"},
            {"CardStatusTable", kCardStatusTable},
            {"CardStatusTable_DeviceGuid_index", kCardStatusTableDeviceIndex, "CardStatusTable"},
            {"CardStatusTable_GroupGuid_index", kCardStatusTableGroupIndex, "CardStatusTable"},
            {"CardParamTable", kCardParamTable},
            {"CardParamTable_CardNo_index", kCardParamTableIndex, "CardParamTable"},
            {"Personel", kPersonel},
            {"Personel_PersonelOrgID_index", kPersonelOrgIndex, "Personel"},
            {"PersonelPhoto", kPersonelPhoto},
            {"PersonelPhoto_PhotoHolderID_index", kPersonelPhotoIndex, "PersonelPhoto"},
            {"PersonelPrivateData", kPersonelPrivateData},
            {"PersonelPrivateData_HolderID_index", kPersonelPrivateDataIndex, "PersonelPrivateData"},
            {"Fingerprint", kFingerprint},
            {"Fingerprint_FingerHolderID_index", kFingerprintIndex, "Fingerprint"},
            {"Orgnization", kOrgnization},
            {"Orgnization_OrgParentID_index", kOrgnizationParentIndex, "Orgnization"},
            {"OrgnizationBindDevTable", kOrgnizationBindDevTable},
            {"OrgnizationBindDevTable_OrgnizationGuid_index", kOrgnizationBindDevTableIndex, "OrgnizationBindDevTable"},
            {"ACCSchedule", kACCSchedule},
            {"ACCScheduleWeekPlan", kACCScheduleWeekPlan},
            {"ACCScheduleHoliday", kACCScheduleHoliday},
            {"ACCScheduleHoliday_holiday_group_guid_index", kACCScheduleHolidayIndex, "ACCScheduleHoliday"},
            {"ACCScheduleHolidayGroup", kACCScheduleHolidayGroup},
            {"ACCAntiBack", kACCAntiBack},
            {"ACCAntiBack_DeviceGUID_index", kACCAntiBackIndex, "ACCAntiBack"},
            {"ACCMultiAntiBack", kACCMultiAntiBack},
            {"ACCMultiAntiBackReader", kACCMultiAntiBackReader},
            {"ACCCardPassWordAuth", kACCCardPassWordAuth},
            {"ACCCardPassWordAuth_DeviceGUID_index", kACCCardPassWordAuthIndex, "ACCCardPassWordAuth"},
            {"ACCCardPassWordAuth_CardGUID_index", kACCCardPassWordAuthCardIndex, "ACCCardPassWordAuth"},
            {"ACCFirstCardDoorRel", kACCFirstCardDoorRel},
            {"ACCFirstCardCardRel", kACCFirstCardCardRel},
            {"ACCFirstCardCardRel_DeviceGUID_index", kACCFirstCardCardRelIndex, "ACCFirstCardCardRel"},
            {"ACCFirstCardCardRel_CardGUID_index", kACCFirstCardCardRelCardIndex, "ACCFirstCardCardRel"},
            {"ACCMultiAuthCardGroup", kACCMultiAuthCardGroup},
            {"ACCMultiAuthCardGroup_DeviceGUID_index", kACCMultiAuthCardGroupIndex, "ACCMultiAuthCardGroup"},
            {"AuthGroup", kAuthGroup},
            {"AuthGroup_DeviceGUID_index", kAuthGroupIndex, "AuthGroup"},
            {"CustomWiegand", kCustomWiegand},
            {"CustomWiegandOutputRule", kCustomWiegandOutputRule},
            {"FloorRelay", kFloorRelay},
            {"FloorRelay_DeviceGUID_index", kFloorRelayIndex, "FloorRelay"},
            {"FloorRelay_RelayGUID_index", kFloorRelayRelayIndex, "FloorRelay"},
            {"ACCBlackListPersonalInfo", kACCBlackListPersonalInfo},
            {"ACCBlackListUpLoadResult", kACCBlackListUpLoadResult},
            {"ACCBlackListUpLoadResult_DeviceGUID_index", kACCBlackListUpLoadResultIndex, "ACCBlackListUpLoadResult"},
            {"ACCBlackListUpLoadResult_PersonalInfoGUID_index", kACCBlackListUpLoadResultPersonIndex,
             "ACCBlackListUpLoadResult"},
            {"ACCMissAlarm", kACCMissAlarm},
            {"ACCMissAlarm_DeviceID_index", kACCMissAlarmIndex, "ACCMissAlarm"},
        },
        IntercomLogs());
    return tables;
}

// The layout shared by the event files. The name tm_time_index does not follow the
// table-and-column pattern of the others, so the third value of the entry is the only sign of its
// table.
const std::vector<TableDecl>& EventDBTables()
{
    static const std::vector<TableDecl> tables = {
        {"ACCAlarm", kACCAlarm},
        {"tm_time_index", kACCAlarmTimeIndex, "ACCAlarm"},
        {"ACCAlarm_IdHost_SerialNo_index", kACCAlarmSerialIndex, "ACCAlarm"},
        {"ACCAlarm_IdCardReader_index", kACCAlarmReaderIndex, "ACCAlarm"},
        {"ACCAlarm_IdCardHolder_index", kACCAlarmHolderIndex, "ACCAlarm"},
        {"IdentityCardInfo", kIdentityCardInfo},
        {"Unit", kUnit},
    };
    return tables;
}

const std::vector<TableDecl>& FaceDBTables()
{
    static const std::vector<TableDecl> tables = {
        {"FaceTable", kFaceTable},
        {"Unit", kUnit},
    };
    return tables;
}

// The intercom logs with a Unit table of their own. It draws on the same declarations as the main
// database, so a column changed there changes in both.
const std::vector<TableDecl>& VideoIntercomTables()
{
    static const std::vector<TableDecl> tables = Join({{"Unit", kUnit}}, IntercomLogs());
    return tables;
}

// Full names are tried before prefixes, and an event database is accepted by its common name as
// well as by a file name with the prefix. The comparison respects case. An unknown name gives an
// empty list, not an error, so a caller has to test for empty before it works with the result.
const std::vector<TableDecl>& TablesFor(const std::string& dbName)
{
    // An empty list that outlives the call, needed because the function returns a reference.
    static const std::vector<TableDecl> none;
    if (dbName == kAccessControlDBName)
        return AccessControlTables();
    if (dbName == kVideoIntercomDBName)
        return VideoIntercomTables();
    if (dbName == kEventDBName || StartsWith(dbName, kEventDBFilePrefix))
        return EventDBTables();
    if (StartsWith(dbName, kFaceDBFilePrefix))
        return FaceDBTables();
    return none;
}

// The branches must accept the same names as TablesFor, or a database would get tables without
// Unit rows or the reverse. An unknown name gives no rows.
std::vector<UnitRow> UnitRows(const std::string& dbName)
{
    if (dbName == kAccessControlDBName)
        return {{"name", kAccessControlDBName}, {"version", kCurrentVersion}, {"Scene", ""}};
    if (dbName == kVideoIntercomDBName)
        return {{"name", kVideoIntercomDBName}, {"version", kCurrentVersion}};
    // Whatever event file is asked for, the name row holds the common event name and not the
    // file's own. The key last_compatible_vision is stored data and has to be read with this
    // spelling.
    if (dbName == kEventDBName || StartsWith(dbName, kEventDBFilePrefix))
        return {{"name", kEventDBName},
                {"version", kEventDBVersion},
                {"last_compatible_vision", kEventDBLastCompatibleVersion}};
    // Here the name row repeats dbName as passed, so each face file states its own name, unlike
    // the event files. The last compatible version equals the current one.
    if (StartsWith(dbName, kFaceDBFilePrefix))
        return {{"name", dbName}, {"version", kFaceDBVersion}, {"last_compatible_vision", kFaceDBVersion}};
    return {};
}

// Finds a table's entry by exact, case-sensitive name. The pointer leads into decls and is good
// only while that vector lives and is not changed; null means no such table.
const TableDecl* FindTable(const std::vector<TableDecl>& decls, const std::string& table)
{
    for (const TableDecl& decl : decls) {
        // Index entries are passed over, so the name of an index gives null and its SQL does not
        // reach the column parser.
        if (decl.indexOf == nullptr && table == decl.name)
            return &decl;
    }
    return nullptr;
}

// Names come in declaration order, which is also the order of SELECT * in a file created from it.
// A table that is not in the list gives an empty result. The text is parsed anew on each call, so
// keep the result when looping over rows.
std::vector<std::string> ColumnsOf(const std::vector<TableDecl>& decls, const std::string& table)
{
    const TableDecl* decl = FindTable(decls, table);
    return decl ? ParseColumns(decl->createSql) : std::vector<std::string>();
}

std::vector<std::string> ColumnsOf(const std::string& table)
{
    // The first list that has the table wins. Unit stands in all three, with the same declaration,
    // so the order does not matter for it; the VideoIntercom layout is not searched because its
    // tables are in the first list too.
    for (const std::vector<TableDecl>* decls : {&AccessControlTables(), &EventDBTables(), &FaceDBTables()}) {
        if (const TableDecl* decl = FindTable(*decls, table))
            return ParseColumns(decl->createSql);
    }
    return {};
}

// The table and column pairs whose values are stored coded. They are plain text that the compiler
// does not check against the declarations, so renaming one of these columns means changing it here
// as well. CardPassword appears twice because the card table and the import staging table each
// have one.
const std::vector<CodedColumn>& CodedColumns()
{
    static const std::vector<CodedColumn> columns = {
        {"CardTable", "CardPassword"}, {"CardParamTable", "CardPassword"}, {"Personel", "CredentialsNo"},
        {"Personel", "PersonelPhone"}, {"Personel", "PersonelEmail"},      {"ACCCardPassWordAuth", "CardAuthPassWord"},
    };
    return columns;
}

// True for tables only; the name of an index gives false, as FindTable skips those entries.
bool HasTable(const std::vector<TableDecl>& decls, const std::string& table)
{
    return FindTable(decls, table) != nullptr;
}

// False both for an unknown table and for an unknown column, so use HasTable to tell them apart.
// The match respects case, although SQLite itself does not in column names.
bool HasColumn(const std::vector<TableDecl>& decls, const std::string& table, const std::string& column)
{
    for (const std::string& name : ColumnsOf(decls, table)) {
        if (name == column)
            return true;
    }
    return false;
}

} // namespace DBSchema
} // namespace Viewhub
