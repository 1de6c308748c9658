#include "Keel/TimeUtil.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace Keel {
namespace TimeUtil {
namespace {

struct Fields {
    long long year = 0;
    int month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

bool LocalFields(time_t t, struct tm& out)
{
    return localtime_r(&t, &out) != nullptr;
}

// "yyyy-MM-dd hh:mm:ss" of the fields, as "%04lld-%02d-%02d %02d:%02d:%02d" writes them: years
// of four digits by hand (the format parser cost more than the rest of a backup's time cell),
// the others by the parser.
void AppendDatetimeFields(std::string& out, long long year, int month, int day, int hour, int minute, int second)
{
    if (year < 0 || year > 9999) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
        out += buf;
        return;
    }
    char buf[19];
    const auto two = [&buf](int at, int value) {
        buf[at] = static_cast<char>('0' + value / 10);
        buf[at + 1] = static_cast<char>('0' + value % 10);
    };
    two(0, static_cast<int>(year / 100));
    two(2, static_cast<int>(year % 100));
    buf[4] = '-';
    two(5, month);
    buf[7] = '-';
    two(8, day);
    buf[10] = ' ';
    two(11, hour);
    buf[13] = ':';
    two(14, minute);
    buf[16] = ':';
    two(17, second);
    out.append(buf, sizeof buf);
}

std::string DatetimeText(const struct tm& tm)
{
    std::string text;
    AppendDatetimeFields(text, tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

// A date or a time of day of the local time of t by form.
std::string Format(time_t t, const char* form, bool withDate)
{
    struct tm tm {};
    if (!LocalFields(t, tm))
        return std::string();
    char buf[64];
    if (withDate)
        std::snprintf(buf, sizeof buf, form, tm.tm_year + 1900LL, tm.tm_mon + 1, tm.tm_mday);
    else
        std::snprintf(buf, sizeof buf, form, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

bool IsLeap(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(long long y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool Valid(const Fields& f)
{
    return f.year >= 1 && f.year <= 9999 && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= DaysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 &&
           f.second >= 0 && f.second <= 59;
}

time_t ToTimeTSlow(const Fields& f);

// mktime re-reads the time-zone settings on every call, which dominates reading thousands of
// stored times. Most days are 86,400 seconds with one offset throughout, so the seconds of
// such a day are its midnight plus the time of day; midnights are cached per thread, keyed
// by the zone in force. Days with a change of offset take the full road.
struct DayKey {
    std::string zone;
    long long year;
    int month, day;
    bool operator==(const DayKey& o) const
    {
        return year == o.year && month == o.month && day == o.day && zone == o.zone;
    }
};
struct DayKeyHash {
    size_t operator()(const DayKey& k) const
    {
        return std::hash<std::string>()(k.zone) ^ std::hash<long long>()((k.year * 13 + k.month) * 32 + k.day);
    }
};
struct DayInfo {
    time_t midnight = -1;
    bool uniform = false; // one offset all day and 86,400 seconds long
};

time_t ToTimeT(const Fields& f)
{
    if (!Valid(f))
        return -1;
    thread_local std::unordered_map<DayKey, DayInfo, DayKeyHash> cache;
    const char* zone = std::getenv("TZ");
    DayKey key{zone ? zone : std::string("\x01unset"), f.year, f.month, f.day};
    auto it = cache.find(key);
    if (it == cache.end()) {
        if (cache.size() > 4096)
            cache.clear();
        DayInfo info;
        Fields start = f, end = f;
        start.hour = start.minute = start.second = 0;
        end.hour = 23;
        end.minute = end.second = 59;
        info.midnight = ToTimeTSlow(start);
        const time_t last = ToTimeTSlow(end);
        info.uniform = info.midnight != -1 && last - info.midnight == 86399;
        if (info.uniform) {
            // The same offset at both ends of the day may still hide a change and its reversal.
            struct tm a {
            }, b{};
            info.uniform = LocalFields(info.midnight, a) && LocalFields(last, b) && a.tm_gmtoff == b.tm_gmtoff &&
                           a.tm_isdst == b.tm_isdst;
        }
        it = cache.emplace(std::move(key), info).first;
    }
    if (it->second.uniform)
        return it->second.midnight + f.hour * 3600 + f.minute * 60 + f.second;
    return ToTimeTSlow(f);
}

// Local fields to seconds. mktime alone decides the summer-time flag by guesswork where the
// local text is not one second: trying both flags makes the answer fixed. In an hour that is
// repeated the earlier second wins; a time inside a skipped hour moves forward past the gap.
time_t ToTimeTSlow(const Fields& f)
{
    if (!Valid(f))
        return -1;
    bool exactFound = false, anyFound = false;
    time_t exact = 0, latest = 0;
    for (int dst = 0; dst <= 1; ++dst) {
        struct tm tm {};
        tm.tm_year = static_cast<int>(f.year - 1900);
        tm.tm_mon = f.month - 1;
        tm.tm_mday = f.day;
        tm.tm_hour = f.hour;
        tm.tm_min = f.minute;
        tm.tm_sec = f.second;
        tm.tm_isdst = dst;
        const time_t t = mktime(&tm);
        struct tm back {};
        // -1 is also a real second (1969-12-31 23:59:59 UTC), so the check below decides.
        if (!LocalFields(t, back))
            continue;
        const bool same = back.tm_year + 1900LL == f.year && back.tm_mon + 1 == f.month && back.tm_mday == f.day &&
                          back.tm_hour == f.hour && back.tm_min == f.minute && back.tm_sec == f.second;
        if (same && (!exactFound || t < exact)) {
            exact = t;
            exactFound = true;
        }
        if (!anyFound || t > latest) {
            latest = t;
            anyFound = true;
        }
    }
    if (exactFound)
        return exact;
    return anyFound ? latest : -1;
}

// Days from 1970-01-01 to the proleptic Gregorian date (negative before it).
long long DaysFromCivil(long long y, int m, int d)
{
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153LL * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The proleptic Gregorian date of a day count from 1970-01-01: the inverse of DaysFromCivil.
void CivilFromDays(long long days, long long& y, int& m, int& d)
{
    days += 719468;
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const long long doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Reads between minDigits and maxDigits decimal digits at pos.
bool ReadNumber(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, long long& value)
{
    size_t n = 0;
    value = 0;
    while (pos < s.size() && n < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        value = value * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    return n >= minDigits;
}

bool ReadInt(std::string_view s, size_t& pos, size_t minDigits, size_t maxDigits, int& value)
{
    long long v = 0;
    if (!ReadNumber(s, pos, minDigits, maxDigits, v))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool Expect(std::string_view s, size_t& pos, char c)
{
    if (pos >= s.size() || s[pos] != c)
        return false;
    ++pos;
    return true;
}

} // namespace

std::string TimeT2StrDatetime(time_t t)
{
    struct tm tm {};
    return LocalFields(t, tm) ? DatetimeText(tm) : std::string();
}

std::string TimeT2StringDatetime(time_t t)
{
    return TimeT2StrDatetime(t);
}

namespace {

// Exactly "yyyy-MM-dd hh:mm:ss".
bool ReadDatetime(std::string_view text, Fields& f)
{
    size_t pos = 0;
    return ReadNumber(text, pos, 4, 4, f.year) && Expect(text, pos, '-') && ReadInt(text, pos, 2, 2, f.month) &&
           Expect(text, pos, '-') && ReadInt(text, pos, 2, 2, f.day) && Expect(text, pos, ' ') &&
           ReadInt(text, pos, 2, 2, f.hour) && Expect(text, pos, ':') && ReadInt(text, pos, 2, 2, f.minute) &&
           Expect(text, pos, ':') && ReadInt(text, pos, 2, 2, f.second) && pos == text.size();
}

} // namespace

time_t StrDatetime2TimeT(std::string_view text)
{
    Fields f;
    return ReadDatetime(text, f) ? ToTimeT(f) : -1;
}

std::string TimeT2StrUTCDatetime(time_t t)
{
    struct tm tm {};
    return gmtime_r(&t, &tm) ? DatetimeText(tm) : std::string();
}

time_t StrUTCDatetime2TimeT(std::string_view text)
{
    Fields f;
    if (!ReadDatetime(text, f) || !Valid(f))
        return -1;
    return static_cast<time_t>(DaysFromCivil(f.year, f.month, f.day) * 86400LL + f.hour * 3600LL + f.minute * 60LL +
                               f.second);
}

time_t StringDate2TimeT(std::string_view text)
{
    Fields f;
    size_t pos = 0;
    if (!ReadNumber(text, pos, 4, 4, f.year) || pos >= text.size())
        return -1;
    const char sep = text[pos];
    if (sep != '-' && sep != '/')
        return -1;
    ++pos;
    if (!ReadInt(text, pos, 1, 2, f.month) || !Expect(text, pos, sep) || !ReadInt(text, pos, 1, 2, f.day))
        return -1;
    if (pos != text.size()) {
        if (!Expect(text, pos, ' ') || !ReadInt(text, pos, 1, 2, f.hour) || !Expect(text, pos, ':') ||
            !ReadInt(text, pos, 2, 2, f.minute) || !Expect(text, pos, ':') || !ReadInt(text, pos, 2, 2, f.second) ||
            pos != text.size())
            return -1;
    }
    return ToTimeT(f);
}

void AppendDatetimeAt(std::string& out, time_t t, long offset)
{
    const long long local = static_cast<long long>(t) + offset;
    const long long days = (local >= 0 ? local : local - 86399) / 86400;
    const long long second = local - days * 86400;
    long long year = 0;
    int month = 0, day = 0;
    CivilFromDays(days, year, month, day);
    AppendDatetimeFields(out, year, month, day, static_cast<int>(second / 3600), static_cast<int>(second / 60 % 60),
                         static_cast<int>(second % 60));
}

long LocalOffset(time_t t)
{
    struct tm tm {};
    return LocalFields(t, tm) ? tm.tm_gmtoff : 0;
}

long CLocalOffsetRun::At(time_t t)
{
    const long long at = static_cast<long long>(t);
    const long long hour = (at >= 0 ? at : at - 3599) / 3600;
    if (!m_known || hour != m_hour) {
        // No zone changes its offset and back within one hour, so equal ends mean one offset
        // throughout.
        const long first = LocalOffset(static_cast<time_t>(hour * 3600));
        m_uniform = first == LocalOffset(static_cast<time_t>(hour * 3600 + 3599));
        m_offset = first;
        m_hour = hour;
        m_known = true;
    }
    return m_uniform ? m_offset : LocalOffset(t);
}

std::string TimeT2StrTime(time_t t)
{
    return Format(t, "%02d:%02d:%02d", false);
}

std::string TimeT2StrDate(time_t t)
{
    return Format(t, "%04lld-%02d-%02d", true);
}

std::string TimeT2StrShortDate(time_t t)
{
    return Format(t, "%04lld%02d%02d", true);
}

time_t DVRTime2TimeTEx(const tagQUIL_TIME_EX& time)
{
    Fields f;
    f.year = time.wYear;
    f.month = time.byMonth;
    f.day = time.byDay;
    f.hour = time.byHour;
    f.minute = time.byMinute;
    f.second = time.bySecond;
    return ToTimeT(f);
}

time_t DVRData2Time(const tagQUIL_DATE_& date, bool isStart)
{
    Fields f;
    f.year = date.wYear;
    f.month = date.byMonth;
    f.day = date.byDay;
    if (!isStart) {
        f.hour = 23;
        f.minute = 59;
        f.second = 59;
    }
    return ToTimeT(f);
}

std::string DVRData2strDate(const tagQUIL_DATE_& date)
{
    Fields f;
    f.year = date.wYear;
    f.month = date.byMonth;
    f.day = date.byDay;
    if (!Valid(f))
        return std::string();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(f.year), f.month, f.day);
    return buf;
}

} // namespace TimeUtil
} // namespace Keel
