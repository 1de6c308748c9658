#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include <QFrame>
#include <QModelIndex>

class QWidget;

namespace TesselGUIToolkit {
class CTabWidget;
}

namespace Doorward {

class CGroupTreeView;
class CHolidayPublicFrame;
class CSchedulePublicFrame;
class CWeekPlanPublicFrame;

// The schedule page: three tabs (week plans, holiday groups, templates), each a list of its
// records beside the editor of the selected one. Leaving a tab with unsaved edits asks first;
// the operator's right to edit schedules goes to the lists and editors.
class CScheduleTemplate : public QFrame, public CBaseFrame {
    Q_OBJECT

public:
    // The host's operation number of the right to edit schedules.
    static constexpr int kScheduleEditRight = 3;
    enum Tab { kWeekPlanTab = 0, kHolidayGroupTab = 1, kTemplateTab = 2 };

    explicit CScheduleTemplate(QWidget* parent = nullptr);
    ~CScheduleTemplate() override;

    QString GetFrameName() override;
    QString GetFrameTitle() override;
    QPixmap GetFrameIcon() override;
    QWidget* GetFrameWidget() override;
    void RefreshRights() override;

    TesselGUIToolkit::CTabWidget* GetTabWidget() const { return m_pTabWidget; }
    CGroupTreeView* GetWeekPlanTree() const { return m_pWeekGroupView; }
    CGroupTreeView* GetHolidayGroupTree() const { return m_pGroupHolidayTreeView; }
    CGroupTreeView* GetTemplateTree() const { return m_pGroupScheduleTreeView; }
    CWeekPlanPublicFrame* GetWeekPlanEditor() const { return m_pPublicWeekPlan; }
    CHolidayPublicFrame* GetHolidayGroupEditor() const { return m_pPublicHoliday; }
    CSchedulePublicFrame* GetTemplateEditor() const { return m_pPublicFrame; }
    bool HasRight() const { return m_bHasRight; }

private slots:
    void OnWeekPlanSelectChanged(const QModelIndex* pIndex);
    void OnHolidayGroupChanged(const QModelIndex* pIndex);
    void OnScheduleChanged(const QModelIndex* pIndex);
    void OnTabPageChanged(int index);

private:
    void SetupUi();
    QWidget* TabPage(const char* name, CGroupTreeView* tree, QWidget* editor);
    // Whether the editor of `tab` holds edits of the record its tree has current.
    bool IsTabModified(int tab);
    // Saves the editor of `tab`; true when the record was stored.
    bool SaveTab(int tab);
    void ResetTab(int tab);

    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    QWidget* m_pWeekPlan = nullptr;
    QWidget* m_pHolidayGrp = nullptr;
    QWidget* m_pSchedule = nullptr;
    CGroupTreeView* m_pWeekGroupView = nullptr;
    CGroupTreeView* m_pGroupHolidayTreeView = nullptr;
    CGroupTreeView* m_pGroupScheduleTreeView = nullptr;
    CWeekPlanPublicFrame* m_pPublicWeekPlan = nullptr;
    CHolidayPublicFrame* m_pPublicHoliday = nullptr;
    CSchedulePublicFrame* m_pPublicFrame = nullptr;
    int m_nCurTab = -1;
    // Without the right until the host has been asked, at the end of construction.
    bool m_bHasRight = true;
};

} // namespace Doorward
