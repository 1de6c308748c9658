#pragma once

#include "logical/BaseManager.h"
#include "logical/ObserverableWrap.h"
#include "logical/Schedule/ScheduleTemplateMgr.h"
#include "logical/Schedule/WeekPlanMgrObserver.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QHash>
#include <QVector>

#include <boost/thread/shared_mutex.hpp>

namespace Doorward {

// The week plans (table ACCScheduleWeekPlan): seven days of time segments each. Created and
// read by Init at start-up (never in the constructor, which runs under the creation lock), with
// the two default plans when the table is empty, and alive until the module is unloaded. Safe to use from any thread.
class CWeekPlanMgr : public CScheduleTemplateMgr,
                     public Keel::CSingleton<CWeekPlanMgr>,
                     public CBaseManager,
                     public CObserverableWrap<CWeekPlanMgr, CWeekPlanMgrObserver> {
    Q_OBJECT
    friend class Keel::CSingleton<CWeekPlanMgr>;

public:
    // Plans numbered below this are the defaults, which the pages never edit.
    static constexpr int32_t kFirstEditableIndex = 3;

    ~CWeekPlanMgr() override;

    // A plan with seven empty days and the lowest free number.
    std::string Add(QString name) override;
    // record holds a stuWeekData with exactly seven days whose GUID is listed; extra is not
    // used. The listed copy becomes what the row now holds.
    bool Modify(const QVariant& record, const QVariant& extra) override;
    // Templates that used the plan are first moved to a surviving plan, in the same
    // transaction; false when some template uses it and no other plan is left.
    bool Delete(int row) override;
    bool IsInUse(int row) override;
    bool FindByGuid(QVariant* record, std::string guid) override;
    bool IsEditable(int row) override;
    int GetCount() override;
    bool IsNameUnique(const QString& name) override;
    // Reads the table into the list, replacing it, and posts the load notice.
    void Load() override;

    // A copy of the list, in table order.
    QVector<TesselGUIToolkit::stuWeekData> GetWeekPlanData();

protected:
    bool InitManagerPrivate() override;
    bool UnInitManagerPrivate() override;

private:
    CWeekPlanMgr();

    void CreateDefaultWeekPlans();
    void RebuildIndexLocked();
    void Post(int32_t operType, const std::string& guid, const std::string& name, int32_t row = -1);

    mutable boost::shared_mutex m_lock; // guards the list and its index
    QVector<TesselGUIToolkit::stuWeekData> m_vecWeekPlans;
    QHash<QString, int> m_rowByGuid;
};

} // namespace Doorward
