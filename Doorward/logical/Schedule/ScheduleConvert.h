#pragma once

#include <QDate>
#include <QString>

#include <cstdint>
#include <string>

// Conversions between the schedule records and their table rows.
namespace Doorward {
namespace ScheduleConvert {

// The business layer's 8-bit text (UTF-8 on this platform) and Qt text, both ways; used for
// GUIDs, names and remarks alike.
inline QString ToQString(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}
inline std::string ToStdString(const QString& text)
{
    return text.toUtf8().toStdString();
}

// A holiday day as the seconds since 1970 of its first local moment (local midnight, or the
// first existing time where the clock skips midnight); signed, so days before 1970 and after
// 2106 keep their place. False for an invalid date.
bool DateToSeconds(const QDate& date, int64_t& seconds);
// The local day of that moment.
QDate SecondsToDate(int64_t seconds);

} // namespace ScheduleConvert
} // namespace Doorward
