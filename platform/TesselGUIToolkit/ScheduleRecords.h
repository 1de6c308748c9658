#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <QDate>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QVector>

#include <cstdint>
#include <mutex>
#include <vector>

// The schedule records that travel between the schedule managers, their pages and the
// permission download: week plans with their days, holiday groups with their holidays, and
// the templates that join a week plan with holiday groups. Plain value types; records name
// each other by GUID text.
namespace TesselGUIToolkit {

// One day of a week plan.
struct stuDayData {
    std::vector<ScheduleData> vecSchedule; // the day's segments, in order
    int32_t nDay = -1;                     // 0 Monday ... 6 Sunday once read from a week plan
    QString strDayName;                    // left empty by the managers
};

// A week plan: seven days, Monday first.
struct stuWeekData {
    stuWeekData() : vecDays(7) {}

    std::vector<stuDayData> vecDays;
    QString strGuid;
    int32_t nIndex = -1; // unique among the week plans, from 1
    QString strName;
    QString strRemark;
    bool bEditable = true;
};

// One holiday: a span of whole days with the segments that apply on each of them. A fresh
// holiday spans the day it was created on.
struct stuHolidayData {
    std::vector<ScheduleData> vecSchedule;
    QDate dateStart = QDate::currentDate();
    QDate dateEnd = dateStart;
    QString strGuid;      // empty until stored
    QString strGroupGuid; // the holiday group that holds it
    int32_t nIndex = -1;  // unique across the holidays of all groups, from 1
};

// A holiday group; its holidays travel beside it (HolidayGroupPair).
struct stuHolidayGroup {
    QString strGuid;
    QString strName;
    QString strRemark;
    int32_t nIndex = -1; // unique among the groups, from 1
};

// A schedule template: one week plan and a list of holiday groups.
struct stuSchedule {
    QString strGuid;
    QString strRemark;
    QString strName;
    QString strWeekPlanGuid;
    std::vector<QString> vecHolidayGroupGuids;
    int32_t nIndex = -1; // from 1; the built-in templates have 1 and 2
    bool bEditable = true;
};

// A holiday group together with its holidays, as the managers and the pages keep it.
using HolidayGroupPair = QPair<stuHolidayGroup, QVector<stuHolidayData>>;

} // namespace TesselGUIToolkit

Q_DECLARE_METATYPE(TesselGUIToolkit::ScheduleData)
Q_DECLARE_METATYPE(TesselGUIToolkit::stuWeekData)
Q_DECLARE_METATYPE(TesselGUIToolkit::stuHolidayData)
Q_DECLARE_METATYPE(TesselGUIToolkit::stuHolidayGroup)
Q_DECLARE_METATYPE(TesselGUIToolkit::stuSchedule)

namespace TesselGUIToolkit {

// Registers the records with Qt's type system under their qualified names (and the holiday
// list and the group pair under the names Qt composes for them), so they can also cross
// queued connections by name. Safe to call from any thread, any number of times.
inline void RegisterScheduleMetaTypes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        qRegisterMetaType<ScheduleData>("TesselGUIToolkit::ScheduleData");
        qRegisterMetaType<stuWeekData>("TesselGUIToolkit::stuWeekData");
        qRegisterMetaType<stuHolidayData>("TesselGUIToolkit::stuHolidayData");
        qRegisterMetaType<stuHolidayGroup>("TesselGUIToolkit::stuHolidayGroup");
        qRegisterMetaType<stuSchedule>("TesselGUIToolkit::stuSchedule");
        qRegisterMetaType<QVector<stuHolidayData>>();
        qRegisterMetaType<HolidayGroupPair>();
    });
}

} // namespace TesselGUIToolkit
