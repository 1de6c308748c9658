#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"

#include "Conduit/Conduit.h"
#include "Keel/Log.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"

#include <tinyxml.h>

#include <QStringList>

#include <cstdlib>

namespace Doorward {
namespace {

constexpr int kCodeOpen = 2;
constexpr int kCodeClosed = 3;
const char* const kDayNames[7] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};

int ToInt(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

TiXmlElement* AddList(TiXmlElement* data, const char* name, int total)
{
    TiXmlElement* e = AddTinyXmlChild(data, name);
    e->SetAttribute("total", total);
    return e;
}

} // namespace

bool CStatusPeriodMgr::LGCDoorStatusPeriodGet(orvane::IAbstractACSDoor* door, WeekMap& week)
{
    if (!door)
        return false;
    conduit::StatusPeriodConfigRecord record;
    record.iDoorNo = door->GetDoorNo();
    if (!Keel::CSingleton<conduit::CStatusPeriodConfig>::Instance()->Get(door->GetDeviceGUID(), record))
        return false;
    for (int d = 0; d < WeekDays; ++d) {
        if (!record.days[d].empty())
            Str2DoorStatus(record.days[d], week, static_cast<Week>(d));
    }
    return true;
}

bool CStatusPeriodMgr::LGCDoorStatusPeriodSet(orvane::IAbstractACSDoor* door, const WeekMap& week) const
{
    if (!door || week.size() != WeekDays)
        return false;
    const std::string xml = BuildDoorStatusPeriodXml(door, week);
    if (xml.empty()) {
        KLOG_ERROR("ACC", "Failed to make door status period xml!");
        return false;
    }
    KLOG_INFO("ACC", "The status period download xml content : %s\n", xml.c_str());
    if (!SendGantryConfig(door->GetDeviceGUID(), xml)) {
        KLOG_ERROR("ACC", "CStatusPeriodMgr::LGCDoorStatusPeriodSet invoke Gantry_SetDevConfig failed.");
        return false;
    }
    return true;
}

void CStatusPeriodMgr::Str2DoorStatus(const std::string& text, WeekMap& week, Week day)
{
    if (week.size() != WeekDays || day >= WeekDays || day < 0 || text.empty())
        return;
    std::vector<std::string> pieces;
    SplitBySeparator(text, ';', pieces);
    for (const std::string& piece : pieces) {
        std::vector<std::string> fields;
        SplitBySeparator(piece, ',', fields);
        if (fields.size() != 3) {
            KLOG_ERROR("ACC", "Door status period segment has %d fields, skipped.", static_cast<int>(fields.size()));
            continue;
        }
        const QTime start = QTime::fromMSecsSinceStartOfDay(ToInt(fields[0]) * 1000);
        const QTime end = QTime::fromMSecsSinceStartOfDay(ToInt(fields[1]) * 1000);
        const auto type = ToInt(fields[2]) == kCodeClosed ? TesselGUIToolkit::ScheduleData::kItemTypeClose
                                                          : TesselGUIToolkit::ScheduleData::kItemTypeOpen;
        week[day].push_back(TesselGUIToolkit::ScheduleData(start, end, type, 0));
    }
}

QString CStatusPeriodMgr::DoorStatusData2Str(const WeekMap& week, Week day)
{
    if (week.size() != WeekDays || day >= WeekDays || day < 0)
        return QString();
    QStringList segments;
    for (const TesselGUIToolkit::ScheduleData& s : week.value(day)) {
        const int code = s.enumType == TesselGUIToolkit::ScheduleData::kItemTypeOpen ? kCodeOpen : kCodeClosed;
        segments << QString("%1,%2,%3")
                        .arg(s.timeStart.msecsSinceStartOfDay() / 1000)
                        .arg(s.timeEnd.msecsSinceStartOfDay() / 1000)
                        .arg(code);
    }
    return segments.join(';');
}

std::string CStatusPeriodMgr::BuildDoorStatusPeriodXml(orvane::IAbstractACSDoor* door, const WeekMap& week)
{
    if (!door)
        return std::string();
    const std::string n = std::to_string(static_cast<unsigned>(door->GetDoorNo()));
    TiXmlDocument doc;
    TiXmlElement* data = InitConfigCmdTinyXmlDoc(doc, "4001");
    TiXmlElement* weekSchedule = AddTinyXmlChild(AddList(data, "weekSchedules", 1), "weekSchedule");
    weekSchedule->SetAttribute("weekIndex", n.c_str());
    for (int d = 0; d < WeekDays; ++d)
        weekSchedule->SetAttribute(kDayNames[d], DoorStatusData2Str(week, static_cast<Week>(d)).toStdString().c_str());
    AddList(data, "holidaySchedules", 0);
    AddList(data, "holidayGroups", 0);
    TiXmlElement* plan = AddTinyXmlChild(AddList(data, "planTemplates", 1), "planTemplate");
    plan->SetAttribute("planIndex", n.c_str());
    plan->SetAttribute("weekplan", n.c_str());
    plan->SetAttribute("holidayGroupPlan", "");
    TiXmlElement* stg = AddTinyXmlChild(AddList(data, "doorstgs", 1), "doorstg");
    stg->SetAttribute("doorNo", n.c_str());
    stg->SetAttribute("planIndex", n.c_str());
    return PrintTinyXmlDoc(doc);
}

void CStatusPeriodMgr::SplitBySeparator(const std::string& text, char separator, std::vector<std::string>& out)
{
    size_t start = 0;
    while (true) {
        const size_t pos = text.find(separator, start);
        if (pos == std::string::npos) {
            if (start < text.size())
                out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

} // namespace Doorward
