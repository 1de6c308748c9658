#include "logical/Database/ScheduleTimeSegment.h"

#include "Keel/StringUtil.h"

#include <QString>

namespace Doorward {

namespace {
const char kTimeForm[] = "hh:mm:ss";
} // namespace

void TimeSegmentsToString(std::string& text, const std::vector<TesselGUIToolkit::ScheduleData>& segments)
{
    text.clear();
    for (const TesselGUIToolkit::ScheduleData& segment : segments) {
        if (!text.empty())
            text += ';';
        const QString piece = segment.timeStart.toString(kTimeForm) + "-" + segment.timeEnd.toString(kTimeForm);
        text += piece.toUtf8().toStdString();
    }
}

void StringToTimeSegments(std::vector<TesselGUIToolkit::ScheduleData>& segments, const std::string& text)
{
    std::vector<std::string> pieces;
    Keel::StringUtil::SplitString(pieces, text, ';');
    for (const std::string& piece : pieces) {
        if (piece.find('-') == std::string::npos)
            continue;
        std::vector<std::string> times;
        Keel::StringUtil::SplitString(times, piece, '-');
        if (times.size() != 2)
            continue;
        const QTime start = QTime::fromString(QString::fromStdString(times[0]), kTimeForm);
        const QTime end = QTime::fromString(QString::fromStdString(times[1]), kTimeForm);
        if (!start.isValid() || !end.isValid())
            continue;
        segments.emplace_back(start, end, TesselGUIToolkit::ScheduleData::kItemTypeOpen, 0);
    }
}

} // namespace Doorward
