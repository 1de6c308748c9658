#pragma once

#include "logical/BaseManager.h"
#include "logical/ObserverableWrap.h"
#include "logical/Schedule/SchedulePublicMgrObserver.h"
#include "logical/Schedule/ScheduleTemplateMgr.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QHash>
#include <QVector>

#include <boost/thread/shared_mutex.hpp>

#include <vector>

namespace Doorward {

class CHolidayGroupMgr;
class CScheduleTransaction;
class CWeekPlanMgr;

// The schedule templates (table ACCSchedule): each joins one week plan with a list of holiday
// groups; access groups name a template by GUID. Created and read by Init at start-up (never in
// the constructor), with the two built-in templates when the table is empty (the week-plan
// manager's Init, and so its default plans, comes first), and alive until the module is unloaded. Safe to use from any
// thread.
class CSchedulePublicMgr : public CScheduleTemplateMgr,
                           public Keel::CSingleton<CSchedulePublicMgr>,
                           public CBaseManager,
                           public CObserverableWrap<CSchedulePublicMgr, CSchedulePublicMgrObserver> {
    Q_OBJECT
    friend class Keel::CSingleton<CSchedulePublicMgr>;
    // They change templates inside their own deletions' transactions.
    friend class CWeekPlanMgr;
    friend class CHolidayGroupMgr;

public:
    // The built-in templates: the one that allows every day and the one that allows none.
    static constexpr int32_t kEnableTemplateIndex = 1;
    static constexpr int32_t kDisableTemplateIndex = 2;

    ~CSchedulePublicMgr() override;

    // The week-plan, holiday-group and template managers, each created and read once (week
    // plans first: the built-in templates take their plans), and the template manager. For
    // the start-up thread, before any store or batch; the database migrations that look
    // templates up come through here too, before the rest of start-up has run.
    static CSchedulePublicMgr* Started();

    // A template with the first week plan of the list, no holiday group, no remark and the
    // lowest free number; "" without a notice when there is no week plan at all.
    std::string Add(QString name) override;
    // record holds a stuSchedule whose GUID is listed; extra is not used.
    bool Modify(const QVariant& record, const QVariant& extra) override;
    // Access groups that use the template are not asked (the pages warn before they delete).
    bool Delete(int row) override;
    // Whether an access group names the template (exact GUID text).
    bool IsInUse(int row) override;
    bool FindByGuid(QVariant* record, std::string guid) override;
    bool IsEditable(int row) override;
    int GetCount() override;
    bool IsNameUnique(const QString& name) override;
    // Reads the table into the list, replacing it. The built-ins (numbers 1 and 2) are not
    // editable, every other template is.
    void Load() override;

    // A copy of the list, in table order.
    QVector<TesselGUIToolkit::stuSchedule> GetScheduleData();
    // Copies the template with this GUID into schedule; false (schedule untouched) when none.
    bool GetSchedule(const std::string& guid, TesselGUIToolkit::stuSchedule& schedule);
    // GUID of the first template numbered 1; "" when none.
    std::string GetEnableTemplateGuid();
    // GUID of the first template that lists the holiday group, or uses the week plan; "" when
    // none.
    std::string FindTemplateByHolidayGroup(const std::string& holidayGroupGuid);
    std::string FindTemplateByWeekPlan(const std::string& weekPlanGuid);
    // Every template that lists the holiday group, or uses the week plan, in table order.
    std::vector<std::string> FindTemplatesByHolidayGroup(const std::string& holidayGroupGuid);
    std::vector<std::string> FindTemplatesByWeekPlan(const std::string& weekPlanGuid);

    // Moves every template that uses this week plan to a surviving one (see
    // CollectForDeletedWeekPlan), in one transaction, with a change notice per template.
    // False when nothing could be stored.
    bool ReplaceDeletedWeekPlan(QString weekPlanGuid);
    // Takes this holiday group out of every template, every occurrence, in one transaction,
    // with a change notice per template. True when at least one template was changed.
    bool RemoveDeletedHolidayGroup(QString holidayGroupGuid);

protected:
    bool InitManagerPrivate() override;
    bool UnInitManagerPrivate() override;

private:
    CSchedulePublicMgr();

    void CreateDefaultTemplates();
    // The templates that use weekPlanGuid, re-pointed to the built-in enable template's week
    // plan, or, when that is the plan going away, to the first other week plan. False when
    // some template uses the plan and no other plan exists: deleting it would leave that
    // template on a dead GUID.
    bool CollectForDeletedWeekPlan(const QString& weekPlanGuid, std::vector<TesselGUIToolkit::stuSchedule>& changed);
    // The templates that list the group, without any of its occurrences.
    void CollectForDeletedHolidayGroup(const QString& holidayGroupGuid,
                                       std::vector<TesselGUIToolkit::stuSchedule>& changed);
    // Writes the rows of changed templates inside the caller's transaction; false (and the
    // transaction doomed) when one is not stored.
    static bool StoreTemplateRows(const std::vector<TesselGUIToolkit::stuSchedule>& changed, CScheduleTransaction& tx);
    // After the caller's commit: the listed copies become the stored ones, one change notice
    // each.
    void ApplyStoredTemplates(const std::vector<TesselGUIToolkit::stuSchedule>& changed);
    // Both steps, ending the caller's transaction in between.
    bool CommitAndApply(const std::vector<TesselGUIToolkit::stuSchedule>& changed, CScheduleTransaction& tx);

    void RebuildIndexLocked();
    void Post(int32_t operType, const std::string& guid, const std::string& name, int32_t index, int32_t row = -1);

    CWeekPlanMgr* m_pWeekPlanMgr;
    mutable boost::shared_mutex m_lock; // guards the list and its index
    QVector<TesselGUIToolkit::stuSchedule> m_vecSchedules;
    QHash<QString, int> m_rowByGuid;
};

} // namespace Doorward
