#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "Rowvault/SQLite3Recordset.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

// Stores access events in the weekly event databases and finds them again. Stateless: the
// files, their connections and the current database belong to CDatabaseEventQueryOperate.
// Every event goes to the file of the week of its own time; the six display names are kept
// in UTF-8. No database error leaves these operations: failures show in the results.
namespace Doorward {
namespace EventDBSession {

// The answer of a serial-number lookup. kUnknown means the lookup itself failed, so the
// caller must neither take the event as new nor see a gap.
enum class ESerialLookup { kFound, kNotFound, kUnknown };

// Stores the event (and, for an identity-card event, its IdentityCardInfo row, which is
// tried even when the first insert failed) in its week's file, creating that file on first
// use. True when every insert succeeded.
bool AddEvent(const ACCAlarmInfoStruct& event);

// Sets the pictures of the stored event Id. eventTime picks the week's file; 0 means the
// current database. True only when a row was changed.
bool ModifyEventTwoPictures(const std::string& id, const std::string& picData, const std::string& picData2,
                            const std::string& picChannel, int64_t eventTime);
bool ModifyEventPicture(const std::string& id, const std::string& picData, const std::string& picChannel,
                        int64_t eventTime);

// The largest serial number stored for the device in the file of the week of eventTime,
// leaving out excludedSerialNo. kNotFound (maxSerialNo 0) when the device has no other
// event there.
ESerialLookup QueryMaxSerialNoByIdHost(const std::string& idHost, uint32_t excludedSerialNo, int64_t eventTime,
                                       uint32_t& maxSerialNo);
// Whether the file of the week of eventTime holds an event of the device with that serial
// number.
ESerialLookup QueryEventByIdHostAndSerialNo(const std::string& idHost, uint32_t serialNo, int64_t eventTime);
// Whether the file of the week of eventTime holds the event of that Id.
ESerialLookup QueryEventById(const std::string& id, int64_t eventTime);

// Deletes every row of ACCAlarm of the current database (IdentityCardInfo is kept).
bool DeleteAllEvent();

// The stored form of an event time: "yyyy-MM-dd hh:mm:ss" in UTC, so that every second has
// a text of its own and the texts order in time whatever the local clock did (the repeated
// hour of autumn, the skipped one of spring). Times reach and leave the store as seconds; only
// the pages and exports turn them into local time.
std::string TimeText(int64_t t);
// The time of a stored tmTime cell; a number is taken as seconds, anything unreadable as 0.
int64_t ReadTime(const Rowvault::CSQLite3Recordset& rs, const std::string& column);

// Reads the row rs stands on into event (not advancing rs); false, event untouched, at the
// end of rs.
bool ReadEventRecord(ACCAlarmInfoStruct& event, const Rowvault::CSQLite3Recordset& rs);

// Searches. They visit the weekly files newest first. All but Query report true (a file whose
// statement fails simply adds no rows).

// One page of the matching events, newest first, and the number of all matches. Only the
// files of the request's days are read, and of those only the rows of the page. False when a
// file of those days could not be read (damaged, or keyed by another installation): the page
// and the count then hold what the other files hold, so that a search can show them and say
// what it left out.
bool Query(std::vector<ACCAlarmInfoStruct>& events, int& total, const ACCAlarmSearchParamStruct& param);
// Card-reader events (major 3) of the span whose minor code counts for the card-log kind.
bool QueryEventByIMajorAndTmTime(std::vector<CardLogRow*>& rows, int64_t tmBegin, int64_t tmEnd, int kind);
// Up to 50 card-reader events (major 3) of the reader per file, newest first in each file.
bool QueryEventByIdCardReaderAndIMajor(std::vector<ACCAlarmInfoStruct>& events, const std::string& idCardReader);
// Up to 50 card-reader events of the person per file; the whole vector then newest first.
bool QueryEventByIdCardHolderAndIMajor(std::vector<ACCAlarmInfoStruct>& events, const std::string& idCardHolder);
// Events with a card number of the kind (1 swipes, 2 other card events, 3 both; any other
// kind every card event) in the span, oldest first in each file.
bool QueryEventsWithCardNo(std::vector<ACCAlarmInfoStruct>& events, int64_t tmBegin, int64_t tmEnd, int kind);
// Every matching event.
bool QueryEventByCondition(std::vector<ACCAlarmInfoStruct>& events, const ACCAlarmSearchParamStruct& param);
// From each file, count matching rows after skipping offset of them (a negative offset
// counts as 0); total is the number of all matches.
bool QueryEventByConditionPaged(std::vector<ACCAlarmInfoStruct>& events, int& total,
                                const ACCAlarmSearchParamStruct& param, int offset, int count);
// Both of the above, the page being the request's.
bool QueryEventByConditionAndPage(std::vector<ACCAlarmInfoStruct>& all, std::vector<ACCAlarmInfoStruct>& page,
                                  const ACCAlarmSearchParamStruct& param);
// Events of one device in the span, newest first in each file.
bool QueryEventByIdHostAndTmTime(std::vector<ACCAlarmInfoStruct>& events, const std::string& idHost, int64_t tmBegin,
                                 int64_t tmEnd);

// Whether the minor code counts for the card-log kind (1 to 8).
bool IsCardLogMinor(int minor, int kind);
// True when a is strictly later than b.
bool CompareEventTimeDesc(const ACCAlarmInfoStruct& a, const ACCAlarmInfoStruct& b);

} // namespace EventDBSession
} // namespace Doorward
