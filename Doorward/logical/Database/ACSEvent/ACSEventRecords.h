#pragma once

#include <cstdint>
#include <string>

// Records of access events, shared by the event store, the alarm manager, the event searches
// and the event pages. Plain values: copied whole between threads, never shared.
namespace Doorward {

// One access event: a row of ACCAlarm and, for an identity-card event, of IdentityCardInfo
// (whose Guid is the event's Id). Names meant for people are in the local code page; the
// event store keeps them in UTF-8. Times are seconds since 1970.
struct ACCAlarmInfoStruct {
    int32_t IdAlarm = -1; // the host's alarm id; -1 when none
    std::string Id;       // the event's own GUID, the table's key
    int32_t iMajor = -1;
    int32_t iMinor = -1;
    int32_t iEventCode = -1;
    int64_t tmTime = 0;
    std::string IdHost; // device GUID
    std::string HostName;
    int32_t iSubDevNo = -1;
    int32_t iDoorNo = 0;
    std::string IdDoor;
    std::string DoorName;
    int32_t iCardReaderType = 0;
    int32_t iCardReaderNo = 0;
    std::string IdCardReader;
    std::string CardReaderName;
    int32_t iAlarmInNo = 0;
    std::string IdAlarmIn;
    std::string AlarmInName;
    int32_t iAlarmOutNo = 0;
    int32_t CardType = 0;
    std::string CardNo;
    std::string CardHolder;
    std::string IdCardHolder; // person GUID
    std::string IdOrgnization;
    std::string OrgnizationName;
    int32_t iDirection = 0;
    int32_t iVerifyNo = 0;
    int32_t iRoleId = 0;
    int32_t iWhiteListNo = 0;
    int32_t iReportChannel = 0;
    int32_t iCaseSensorNo = 0;
    // Three numbers of a device's reply that are carried but not stored.
    int32_t iRs485No = 0;
    int32_t iAccessChannel = 0;
    int32_t iEmployeeNo = 0;
    int32_t SwipeCardType = 0;
    std::string PicData;    // first picture URL
    std::string PicData2;   // second picture URL
    int32_t iEventType = 0; // 1: an identity-card event, whose fields below are stored too
    uint32_t SerialNo = 0;  // the device's serial number of the event
    std::string Mac;
    // Identity-card data (IdentityCardInfo).
    std::string Name;
    std::string Birth;
    std::string Address;
    std::string IdNum;
    std::string IssuingAuthority;
    std::string StartDate;
    std::string EndDate;
    int32_t Sex = 0;
    int32_t Nation = 1;
    int32_t TermOfValidity = 0;
    int32_t EnterNum = 0;
    int32_t ExitNum = 0;
    int32_t TrigCamera = -1; // the camera linked to the event's resource; -1 none
    std::string PicChannel;
    int32_t SetAttendancePoint = 3;
};

// One reply of a device event search: the reply's numbers and the event it carries.
struct ACCSearchAlarmInfoStruct {
    int32_t iBatchIndex = 0;
    int32_t iSourceIndex = 0;
    int32_t iStatus = 0;
    int32_t iEventCode = 0;
    std::string IndexCode;
    ACCAlarmInfoStruct struAlarmInfo;
};

// Where an access-event search looks (ACCAlarmSearchParamStruct::iSearchKind).
constexpr int32_t kSearchEventDatabases = 0;
constexpr int32_t kSearchDevices = 1;

// The code a finished search reports (the iError of the search-finished notice, the event
// page's ierrorCode).
constexpr int32_t kSearchDatabaseDone = 0;
constexpr int32_t kSearchDeviceNothingStored = 1; // the device reported status 3
constexpr int32_t kSearchDeviceDone = 2;          // the device reported status 1; results stored
// The event databases were searched, but a file of the span could not be read: the results
// are those of the other files.
constexpr int32_t kSearchDatabaseIncomplete = 3;

// One access-event search request.
struct ACCAlarmSearchParamStruct {
    int32_t iSearchKind = kSearchEventDatabases;
    int32_t iWithCapture = 0;
    int32_t iMajor = -1;         // -1 any
    int32_t iMinor = -1;         // -1 any
    std::string IdHost;          // device search: the device to ask
    std::string CardHolder;      // part of the name; empty any
    std::string OrgnizationName; // part of the name; empty any
    std::string IdOrgnization;   // the organisation chosen, carried with its name
    std::string CardNo;          // part of the number; empty any
    int64_t tmBegin = 0;         // inclusive
    int64_t tmEnd = 0;           // inclusive
    // What LocationName names: -1 nothing, 0 devices (names separated by ";"), 1 a door,
    // 2 a card reader, 3 an alarm input.
    int32_t iLocationType = -1;
    std::string LocationName;
    int32_t iPageIndex = 1; // from 1
    int32_t iPageSize = 0;
    int32_t iCardReaderType = 0; // 0 any
    uint32_t iStartSerialNo = 0; // device search
    uint32_t iEndSerialNo = 0;   // device search
    int32_t iEnableSearch = 0;   // device search
    int32_t iCardLogKind = 1;    // card-log search: which minor codes count
};

// One row found by the card-log search; allocated by the search, owned and deleted by the
// caller.
struct CardLogRow {
    std::string IdCardHolder;
    int64_t tmTime = 0;
    std::string CardNo;
    int32_t SetAttendancePoint = 0;
    int32_t iMinor = 0;
};

} // namespace Doorward
