#pragma once

#include "Keel/DeviceTimeRecords.h"

#include <ctime>
#include <string>
#include <string_view>

// Conversions between 64-bit seconds since 1970 and local-time texts. The texts have a fixed
// width, so they sort chronologically as text and years after 2038 work.
namespace Keel {
namespace TimeUtil {

// "yyyy-MM-dd hh:mm:ss" in local time.
std::string TimeT2StrDatetime(time_t t);
std::string TimeT2StringDatetime(time_t t);

// Exactly the form above back to seconds; -1 for any other text. In the hour that a switch
// back from summer time repeats, the text names the earlier of the two seconds.
time_t StrDatetime2TimeT(std::string_view text);

// A date typed by an operator: "yyyy-MM-dd" or "yyyy/MM/dd" (month and day of one or two
// digits), optionally followed by " hh:mm:ss" (hour of one or two digits). A date alone is
// local midnight. Any other text gives -1.
time_t StringDate2TimeT(std::string_view text);

// "yyyy-MM-dd hh:mm:ss" in UTC, and exactly that form back to seconds (-1 for any other
// text). Unlike the local form, every second has its own text and the texts order in time
// across changes of the local offset, so stored times that must sort and compare use it.
std::string TimeT2StrUTCDatetime(time_t t);
time_t StrUTCDatetime2TimeT(std::string_view text);

// The local offset from UTC in seconds at t (summer time included); 0 when t has no local
// time. Reads the zone settings only when they were set anew, unlike Qt's local time, which
// reads the zone file again for every value.
long LocalOffset(time_t t);
// LocalOffset for a run of instants near each other (events in time order): the zone is asked
// at the two ends of each hour of UTC the run meets, and for every instant only in an hour whose
// ends differ (one that holds a change of offset). For one run on one thread: a zone set anew
// meanwhile is seen by the next run.
class CLocalOffsetRun {
public:
    long At(time_t t);

private:
    long long m_hour = 0;
    bool m_known = false;
    bool m_uniform = false;
    long m_offset = 0;
};
// Appends "yyyy-MM-dd hh:mm:ss" of t at the given offset from UTC without asking the zone: the
// text TimeT2StrDatetime gives when offset is LocalOffset(t), for times whose offset is known.
void AppendDatetimeAt(std::string& out, time_t t, long offset);

// "hh:mm:ss", "yyyy-MM-dd" and "yyyyMMdd" of the local time.
std::string TimeT2StrTime(time_t t);
std::string TimeT2StrDate(time_t t);
std::string TimeT2StrShortDate(time_t t);

// Device records to seconds (local time); -1 when the record holds no valid date or time.
time_t DVRTime2TimeTEx(const tagQUIL_TIME_EX& time);
// A start date gives 00:00:00 of the day, an end date 23:59:59.
time_t DVRData2Time(const tagQUIL_DATE_& date, bool isStart);
// "yyyy-MM-dd"; "" when the record holds no valid date (devices send zeros for "none").
std::string DVRData2strDate(const tagQUIL_DATE_& date);

} // namespace TimeUtil
} // namespace Keel
