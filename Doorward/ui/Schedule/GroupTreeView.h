#pragma once

#include "logical/Schedule/HolidayGroupMgrObserver.h"
#include "logical/Schedule/SchedulePublicMgrObserver.h"
#include "logical/Schedule/WeekPlanMgrObserver.h"

#include <QFrame>
#include <QItemSelection>
#include <QModelIndex>
#include <QVariant>

class QGroupBox;
class QPushButton;

namespace TesselGUIToolkit {
class CLocationViewWidget;
class CPushButton;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CGroupTreeModel;
class CScheduleTemplateMgr;

// The list of one kind of schedule record beside its editor: one row per record of the
// manager, in the manager's order, following its notices; Add opens the name entry within the
// kind's limit, Delete asks first and stays off on the built-in records.
class CGroupTreeView : public QFrame,
                       public CWeekPlanMgrObserver,
                       public CHolidayGroupMgrObserver,
                       public CSchedulePublicMgrObserver {
    Q_OBJECT

public:
    explicit CGroupTreeView(QWidget* parent = nullptr);
    ~CGroupTreeView() override;

    void SetScheduleMgr(CScheduleTemplateMgr* pScheduleMgr);
    void SetEditWidget(QWidget* pEditWidget);
    void SetRowData(int row, const QVariant& data);
    void SelectRow(int row, bool bEmit);
    void SetEnableEdit(bool bEnable);
    QPushButton* GetAddButton() const;
    QPushButton* GetDeleteButton() const;
    QModelIndex GetCurrentIndex() const;
    CGroupTreeModel* GetModel() const { return m_pTreeModel; }
    void DisconnectButtons();
    void SetDeleteButtonHidden(bool bHidden);

    void OnNotify(const CWeekPlanMgrObserver::Param& param) override;
    void OnNotify(const CHolidayGroupMgrObserver::Param& param) override;
    void OnNotify(const CSchedulePublicMgrObserver::Param& param) override;

    // The form's widgets.
    QWidget* m_pOuter = nullptr;
    QGroupBox* m_pGroupBox = nullptr;
    QFrame* m_pTitleGroupTree = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnAdd = nullptr;
    TesselGUIToolkit::CPushButton* m_pBtnDelete = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationViewWidget = nullptr;
    TesselGUIToolkit::CTreeView* m_pGroupTreeView = nullptr;

signals:
    void SignalSelectionChanged(const QModelIndex* pIndex);
    void SignalWeekDataChanged(Doorward::CWeekPlanMgrObserver::Param struParam);
    void SignalHolidayGrpChanged(Doorward::CHolidayGroupMgrObserver::Param struParam);
    void SignalScheduleChanged(Doorward::CSchedulePublicMgrObserver::Param struParam);

private slots:
    void OnAddTreeItem();
    void OnDeleteTreeItem();
    void OnSlotSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void OnUpdateWeekData(Doorward::CWeekPlanMgrObserver::Param struParam);
    void OnUpdataHolidayGrpData(Doorward::CHolidayGroupMgrObserver::Param struParam);
    void OnUpdateScheduleData(Doorward::CSchedulePublicMgrObserver::Param struParam);

private:
    int Kind() const;
    bool IsCountLimitReached();
    // Delete by the current row, or by `row` while the view has not yet made it current.
    void RefreshDeleteButton();
    void RefreshDeleteButtonFor(int row);
    // Whether the editor beside the tree holds unsaved edits of the record being left.
    bool IsItemModified(const QItemSelection& deselected) const;
    // Saves the editor; the row takes the editor's stored record only after a stored save.
    void SaveLeftRecord(const QModelIndex& left);
    void AddedRecord(const std::string& guid);
    void RemoveRowOfNotice(int row);
    int FindHolidayGroupIndex(const std::string& guid) const;

    CGroupTreeModel* m_pTreeModel = nullptr;
    CScheduleTemplateMgr* m_pScheduleMgr = nullptr;
    QWidget* m_pEditWidget = nullptr;
    bool m_bCheckModified = true;
    // Without the edit right until the owner, having asked the host, passes it in.
    bool m_bEnableEdit = false;
};

} // namespace Doorward
