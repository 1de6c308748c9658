#pragma once

#include "logical/BaseManager.h"
#include "logical/ObserverableWrap.h"
#include "logical/Schedule/HolidayGroupMgrObserver.h"
#include "logical/Schedule/ScheduleTemplateMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QHash>
#include <QSet>
#include <QVector>

#include <boost/thread/shared_mutex.hpp>

namespace Doorward {

class CScheduleTransaction;

// The holiday groups and their holidays (tables ACCScheduleHolidayGroup and
// ACCScheduleHoliday). There are no built-in groups. Created and read by Init at start-up (never
// in the constructor) and alive until the module is unloaded. Safe to use from any thread.
class CHolidayGroupMgr : public CScheduleTemplateMgr,
                         public Keel::CSingleton<CHolidayGroupMgr>,
                         public CBaseManager,
                         public CObserverableWrap<CHolidayGroupMgr, CHolidayGroupMgrObserver> {
    Q_OBJECT
    friend class Keel::CSingleton<CHolidayGroupMgr>;

public:
    ~CHolidayGroupMgr() override;

    // A group with no holidays, no remark and the lowest free group number.
    std::string Add(QString name) override;
    // record holds the stuHolidayGroup (a listed GUID), extra the group's complete new list
    // of holidays as a QVector<stuHolidayData>. Holidays with a GUID must be the group's own
    // and keep their number; those without one are new and get the lowest numbers free across
    // all groups; stored holidays missing from the list are deleted. All in one transaction.
    bool Modify(const QVariant& record, const QVariant& extra) override;
    // Deletes the group and its holidays and takes it out of every template.
    bool Delete(int row) override;
    bool IsInUse(int row) override;
    // record receives the group's HolidayGroupPair.
    bool FindByGuid(QVariant* record, std::string guid) override;
    bool IsEditable(int row) override;
    int GetCount() override;
    bool IsNameUnique(const QString& name) override;
    // Reads both tables into the list, replacing it.
    void Load() override;

    // The lowest free group number, and the lowest holiday number free across all groups.
    int GetNextGroupIndex();
    int GetNextHolidayIndex();
    // The number of stored holidays of all groups; -1 when it cannot be read.
    int GetHolidayCount();
    // A copy of the list, in table order.
    QVector<TesselGUIToolkit::HolidayGroupPair> GetHolidayGroupData();

protected:
    bool InitManagerPrivate() override;
    bool UnInitManagerPrivate() override;

private:
    CHolidayGroupMgr();

    // The steps of Modify inside its transaction: the group's row, then its holidays, which
    // become exactly holidays (already numbered; those to insert listed in fresh).
    static bool UpdateHolidayGroup(const TesselGUIToolkit::stuHolidayGroup& group, CScheduleTransaction& tx);
    static bool UpdateHolidays(const QVector<TesselGUIToolkit::stuHolidayData>& holidays, const QString& groupGuid,
                               const QSet<QString>& fresh, CScheduleTransaction& tx);

    void RebuildIndexLocked();
    void Post(int32_t operType, const std::string& guid, const std::string& name = std::string(), int32_t row = -1);

    mutable boost::shared_mutex m_lock; // guards the list and its index
    QVector<TesselGUIToolkit::HolidayGroupPair> m_vecGroups;
    QHash<QString, int> m_rowByGuid;
};

} // namespace Doorward
