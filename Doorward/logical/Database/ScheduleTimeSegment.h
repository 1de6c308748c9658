#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <string>
#include <vector>

// The text form in which the schedule tables keep one day's time segments: each segment
// "hh:mm:ss-hh:mm:ss", segments joined by ";" with none after the last, e.g.
// "08:00:00-12:00:00;14:00:00-18:00:00". Only the two times are kept.
namespace Doorward {

// Replaces text by the form of segments, in list order.
void TimeSegmentsToString(std::string& text, const std::vector<TesselGUIToolkit::ScheduleData>& segments);

// Appends one segment (item type 1, value 0) per well-formed piece of text. A piece that is
// empty, lacks one of its two times or holds a time that is not a real "hh:mm:ss" of the day
// (such as "25:00:00") is dropped: a day must never carry a segment without times.
void StringToTimeSegments(std::vector<TesselGUIToolkit::ScheduleData>& segments, const std::string& text);

} // namespace Doorward
