#pragma once

#include "logical/RefPtr.h"
#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QMap>
#include <QModelIndex>
#include <QVector>

#include <string>
#include <vector>

class QAbstractItemModel;
class QLabel;
class QPushButton;
class QStandardItem;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CComboBox;
class CLocationViewWidget;
class CToolPushButton;
class CTreeView;
class CValidateLineEditEx;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;
class CAccessCombinationModel;

// Defines one access group: its name, its schedule template, and which persons may pass which
// doors and whole devices. Checks the input on OK and keeps the result for its opener; stores
// nothing itself.
class CAccessGroupConfig : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kMaxTemplateCount = 255;
    static constexpr int kMaxGroupsPerDoor = 4;

    // The edit dialog.
    CAccessGroupConfig(const CRefPtr<CAcessGroup>& group, QWidget* parent);
    // The add dialog.
    explicit CAccessGroupConfig(QWidget* parent);
    ~CAccessGroupConfig() override;

    // The client language the host reports (1 selects the resident layout together with the
    // resident scene); 0 until the host offers one.
    static void SetClientLanguage(int language);
    // The organisation path the selected persons share: keys are OrgID paths, a trailing "*"
    // standing for everything below.
    static QString GetCommonOrgPath(const QMap<QString, int>& keys);
    bool IsResident() const { return m_bResident; }
    const QMap<QString, int>& OrgKeys() const { return m_mapOrgKeys; }

    std::string GetGroupName() const { return m_strGroupName; }
    std::string GetScheduleGUID() const { return m_strTemplateGuid; }
    void GetSelectedPersonelIDs(std::vector<std::string>& ids) const;
    void GetSelectedDoors(std::vector<AccessGroupObjectInfo>& objects) const;
    void GetSelectedDoors(std::vector<GroupDoorRecord>& doors) const;
    void GetRemovedDoors(std::vector<AccessGroupObjectInfo>& objects) const;
    void GetCurrentTemplateGUID(std::string& guid) const;
    bool IsDoorSelected(int doorID) const;
    bool IsDeviceSelected(const std::string& guid) const;
    bool IsPersonelSelected(const std::string& personelID) const;
    void GetCheckedDoorEntries(std::vector<CheckedDoorEntry>& entries) const;
    void GetCheckedPersonels(std::vector<CheckedPersonelEntry>& entries) const;

    void ResetItemMap();
    void InitDialog();
    void Reset() { InitDialog(); }
    void SetAcessGroup(CRefPtr<CAcessGroup> group);
    // The OK checks without the OK button; true when they passed.
    bool CheckInput();
    bool IsCheckPassed() const { return m_bCheckPassed; }

    // For the page's own use and tests: the trees, lists and fields.
    QStandardItemModel* PersonelTreeModel() const { return m_pPersonelTreeModel; }
    QStandardItemModel* SelectedPersonelModel() const { return m_pSelectedPersonelModel; }
    CAccessCombinationModel* DoorModel() const { return m_pDoorModel; }
    QStandardItemModel* SelectedDoorModel() const { return m_pSelectedDoorModel; }
    TesselGUIToolkit::CValidateLineEditEx* GroupNameEdit() const { return m_pEditGroupName; }
    TesselGUIToolkit::CComboBox* PlanCombo() const { return m_pComboxPlan; }
    TesselGUIToolkit::CTreeView* SelectedPersonelView() const { return m_pPersonelTable2; }
    TesselGUIToolkit::CTreeView* SelectedDoorView() const { return m_pDoorTable2; }
    QLabel* SelectedPersonelLabel() const { return m_pLabelSelectedPersonel; }
    QLabel* SelectedDoorLabel() const { return m_pLabelSelectedDoor; }

signals:
    void SignalSaveSuccess();
    void SignalRefreshOutdoor();

public slots:
    void OnSetPlanTemplate();
    void OnAddPersonel();
    void OnDelPersonel();
    void OnAddDoor();
    void OnDelDoor();
    void OnClickedOk();
    void OnPersonelDataChanged(const QModelIndex& miTopLeft, const QModelIndex& mibottomRight);
    void OnDoorDataChanged(const QModelIndex& miTopLeft, const QModelIndex& mibottomRight);
    void OnPersonelItemChanged();
    void OnDoorItemChanged();
    void OnRefreshOutDev();

private:
    void Build(const QString& title);
    void SetupUi();
    void FillTemplates();
    void InitModels();
    void BindViews(bool sizeColumns);
    void FinishFields();
    void UpdateCountLabels();
    void LoadPersonelTree();
    void FillOrgnization(QStandardItem* item, const std::string& orgId);
    void LoadGroupPersonels();
    void LoadGroupDoors();
    void AppendPersonelRow(const QString& name, const QString& personelId, const QString& orgId, const QString& orgPath,
                           const QString& orgKey);
    // The OrgID path of the organisation, with "/*" when it has child organisations.
    static QString OrgKeyOf(const std::string& orgId, const QString& idPath);
    void AppendDoorRow(const QString& name, const QString& groupName, int doorId, const QString& deviceId);
    // Resident, the row shows the path of the organisation the device is bound to.
    void AppendDeviceRow(const QString& name, const QString& deviceId, const QString& orgPath = QString());
    void ShowNotice(const QString& text);
    void ShowNameTip(const QString& text);
    // A check change of an item carries down to every item below it.
    void CarryCheckDown(QAbstractItemModel* model, const QModelIndex& topLeft, const QModelIndex& bottomRight,
                        const QVector<int>& roles);
    // Groups holding the door, leaving out the edited group itself.
    int OtherGroupsHoldingDoor(int doorId) const;

    TesselGUIToolkit::CLocationViewWidget* m_pLocationPersonel_1 = nullptr;
    TesselGUIToolkit::CTreeView* m_pPersonelTable1 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddPersonel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelPersonel = nullptr;
    QLabel* m_pLabelSelectedPersonel = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationPersonel_2 = nullptr;
    TesselGUIToolkit::CTreeView* m_pPersonelTable2 = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationDoor_1 = nullptr;
    TesselGUIToolkit::CTreeView* m_pDoorTable1 = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnAddDoor = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelDoor = nullptr;
    QLabel* m_pLabelSelectedDoor = nullptr;
    TesselGUIToolkit::CLocationViewWidget* m_pLocationDoor_2 = nullptr;
    TesselGUIToolkit::CTreeView* m_pDoorTable2 = nullptr;
    TesselGUIToolkit::CValidateLineEditEx* m_pEditGroupName = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboxPlan = nullptr;
    QPushButton* m_pBtnSetPlan = nullptr;

    CRefPtr<CAcessGroup> m_pGroup;
    QStandardItemModel* m_pPersonelTreeModel = nullptr;
    QStandardItemModel* m_pSelectedPersonelModel = nullptr;
    CAccessCombinationModel* m_pDoorModel = nullptr;
    QStandardItemModel* m_pSelectedDoorModel = nullptr;
    std::string m_strGroupName;
    std::string m_strTemplateGuid;
    std::vector<std::string> m_vecSelectedPersonelIDs;
    std::vector<AccessGroupObjectInfo> m_vecSelectedObjects;
    std::vector<AccessGroupObjectInfo> m_vecInitialObjects;
    bool m_bCheckPassed = false;
    bool m_bResident = false;
    QMap<QString, int> m_mapOrgKeys;
    QString m_strLastOrgPath;
    bool m_bCarryingCheck = false;
};

} // namespace Doorward
