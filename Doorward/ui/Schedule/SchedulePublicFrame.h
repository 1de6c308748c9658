#pragma once

#include "logical/Schedule/HolidayGroupMgrObserver.h"
#include "logical/Schedule/WeekPlanMgrObserver.h"
#include "ui/Schedule/ScheduleFormParts.h"
#include "ui/Schedule/ScheduleSaveResult.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "TesselGUIToolkit/ScheduleRecords.h"

#include <QFrame>
#include <QModelIndex>
#include <QVector>

class QKeyEvent;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CPushButton;
class CTabWidget;
class CToolPushButton;
class CValidateLineEditEx;
class ScheduleFrame;
} // namespace TesselGUIToolkit

namespace Doorward {

class CGroupTreeView;
class CHolidaySelectTable;
class CMarkTextEdit;

// The form of one schedule template, shared by the embedded editor of the template tab and the
// "Add Template" dialog: a name, a remark, one week plan (shown read-only) and at most four
// holiday groups. It follows the week-plan and holiday-group managers' notices while its owner
// is registered.
class CScheduleFrame : public CWeekPlanMgrObserver, public CHolidayGroupMgrObserver {
public:
    static constexpr int kMaxHolidayGroups = 4;
    static constexpr int kSelectRows = 8;
    using SaveResult = ScheduleSaveResult;

    void SetEnableEdit(bool bEnable);
    void LoadWeekPlanPreview(int index);
    void ClearHolidayGroup();
    // 0: already four chosen; 1: the tree's group is chosen already; 2: no group current in
    // the tree; 3: it can be added.
    int CheckSelectHolidayGroup();
    bool IsHolidayGroupSelected(const TesselGUIToolkit::stuHolidayGroup& group) const;
    void AddSelectHolidayGroup();
    void RemoveHolidayGroup();
    void UpdateDeleteBtnState();
    // Checks and stores the form; the kept record takes the stored values only once the
    // database accepted them.
    SaveResult SaveScheduleData();
    void UpdateHolidayGroupData(const CHolidayGroupMgrObserver::Param& param);

    // The template as last loaded or last stored successfully.
    const TesselGUIToolkit::stuSchedule& GetStoredScheduleData() const { return m_stuSchedule; }
    const QVector<TesselGUIToolkit::stuHolidayGroup>& GetSelectedHolidayGroups() const { return m_vecHolidayGroup; }
    TesselGUIToolkit::CValidateLineEditEx* GetNameEdit() const { return m_names.name; }
    CMarkTextEdit* GetRemarkEdit() const { return m_names.mark; }
    TesselGUIToolkit::CComboBox* GetWeekPlanCombo() const { return m_pComboBox; }
    TesselGUIToolkit::ScheduleFrame* GetWeekPreview() const { return m_pWeekTimeSchedule; }
    CGroupTreeView* GetHolidayGroupTree() const { return m_pHolidayGrpTree; }
    CHolidaySelectTable* GetSelectTable() const { return m_pSelectHolidayGrp; }
    TesselGUIToolkit::CPushButton* GetSelectButton() const { return m_pBtnAdd; }
    TesselGUIToolkit::CPushButton* GetRemoveButton() const { return m_pBtnDelete; }
    TesselGUIToolkit::CPushButton* GetClearButton() const { return m_pBtnClear; }
    TesselGUIToolkit::CToolPushButton* GetAddWeekPlanButton() const { return m_pAddWeekPlan; }
    TesselGUIToolkit::CPushButton* GetSaveButton() const { return m_title.save; }

protected:
    // Builds the form on `host`; `context` is the owner's translation context.
    void SetupUi(QWidget* host, const char* context);
    // The owner's part of construction after its connections: lists, tree, table, and the
    // managers' notices (registered last, so that none reaches a half-built editor).
    void InitLists(bool selectLast);
    void FinishConstruction(QWidget* validatorParent);
    void Unregister();
    QString Tr(const char* text) const;
    void ShowRecord(const TesselGUIToolkit::stuSchedule& record);
    void FillFromForm(TesselGUIToolkit::stuSchedule& out) const;
    void SelectHolidayGroup();
    void AddHolidayGroup();
    void AddWeekPlan();
    // Handles a week-plan notice; `renameItem` lets the list item take a changed name.
    void UpdateWeekPlanList(const CWeekPlanMgrObserver::Param& param, bool renameItem);
    void OnTableClicked(const QModelIndex& index);
    void ResetSelectTable();
    QString WeekPlanText(const TesselGUIToolkit::stuWeekData& plan) const;

    QWidget* m_pHost = nullptr; // the dialog or frame: parent of its notices
    const char* m_pContext = "CSchedulePublicFrame";
    QVector<TesselGUIToolkit::stuHolidayGroup> m_vecHolidayGroup;
    TesselGUIToolkit::stuSchedule m_stuSchedule;
    bool m_bAddWeekPlan = false;
    bool m_bRegistered = false;

    ScheduleForm::TitleStrip m_title; // m_pTitleSchedule with its label_8 and m_pBtnSave
    ScheduleForm::NameRows m_names;   // m_pLabelName, m_pTextName, m_pLabelMark, m_pTextMark
    TesselGUIToolkit::CTabWidget* m_pTabWidget = nullptr;
    TesselGUIToolkit::CLabel* label_11 = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboBox = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAddWeekPlan = nullptr;
    TesselGUIToolkit::ScheduleFrame* m_pWeekTimeSchedule = nullptr;
    TesselGUIToolkit::CLabel* label_12 = nullptr;
    CGroupTreeView* m_pHolidayGrpTree = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnAdd = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnDelete = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnClear = nullptr;
    TesselGUIToolkit::CLabel* label_13 = nullptr;
    CHolidaySelectTable* m_pSelectHolidayGrp = nullptr;
};

// The template editor of the schedule page's template tab.
class CSchedulePublicFrame : public QFrame, public CScheduleFrame {
    Q_OBJECT

public:
    explicit CSchedulePublicFrame(QWidget* parent = nullptr);
    ~CSchedulePublicFrame() override;

    void SetScheduleData(const TesselGUIToolkit::stuSchedule& record);
    void GetCurScheduleData(TesselGUIToolkit::stuSchedule& out) const;
    void ResetScheduleData();
    SaveResult LastSaveResult() const { return m_eLastResult; }

    void OnNotify(const CWeekPlanMgrObserver::Param& param) override;
    void OnNotify(const CHolidayGroupMgrObserver::Param& param) override;

public slots:
    void OnSaveData();

signals:
    void SignalWeekPlanChanged(Doorward::CWeekPlanMgrObserver::Param param);
    void SignalHolidayGroupChanged(Doorward::CHolidayGroupMgrObserver::Param param);

private slots:
    void OnAddWeekPlan();
    void OnChangeWeekPlan(int index);
    void OnSelectHolidayGrp();
    void OnRemoveHolidayGrp();
    void OnClearHolidayGrp();
    void OnAddHolidayGrp();
    void OnUpdateWeekPlanData(Doorward::CWeekPlanMgrObserver::Param param);
    void OnUpdateHolidayGrpData(Doorward::CHolidayGroupMgrObserver::Param param);
    void OnSelectHolidayGrpTree(const QModelIndex* pModelIndex);
    void OnSelectedHolidayGrpTable(QModelIndex miIndex);

private:
    SaveResult m_eLastResult = SaveResult::Saved;
};

// The modal "Add Template" dialog: always a new template; closes with Accepted only after a
// save that stored it.
class CSchedulePublicDialog : public TesselGUIToolkit::CBaseDialogWithBottom, public CScheduleFrame {
    Q_OBJECT

public:
    explicit CSchedulePublicDialog(QWidget* parent = nullptr);
    ~CSchedulePublicDialog() override;

    void OnNotify(const CWeekPlanMgrObserver::Param& param) override;
    void OnNotify(const CHolidayGroupMgrObserver::Param& param) override;

signals:
    void SignalWeekPlanChanged(Doorward::CWeekPlanMgrObserver::Param param);
    void SignalHolidayGroupChanged(Doorward::CHolidayGroupMgrObserver::Param param);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void OnAddWeekPlan();
    void OnChangeWeekPlan(int index);
    void OnSelectHolidayGrp();
    void OnRemoveHolidayGrp();
    void OnClearHolidayGrp();
    void OnAddHolidayGrp();
    void OnSaveData();
    void OnUpdateWeekPlanData(Doorward::CWeekPlanMgrObserver::Param param);
    void OnUpdateHolidayGrpData(Doorward::CHolidayGroupMgrObserver::Param param);
    void OnSelectHolidayGrpTree(const QModelIndex* pModelIndex);
    void OnSelectedHolidayGrpTable(QModelIndex miIndex);
};

} // namespace Doorward
