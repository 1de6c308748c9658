#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"

#include <QModelIndex>

#include <map>
#include <string>

class QLabel;
class QTextEdit;

namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CPushButton;
class CStandardItemModel;
class CTreeViewItem;
} // namespace TesselGUIToolkit

namespace Doorward {

class CACCSeletedVaildGroupModel;
class CMultiTreeView;

// The widgets of the authentication group dialog, built once by Setup on its content widget.
struct CAddAuthGroupForm {
    QLabel* m_pLabel_Template = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboBox_Template = nullptr;
    QLabel* m_pLabel_AuthType = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboBox_AuthType = nullptr;
    QLabel* m_pLabel_Offline = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_Offline = nullptr;
    QLabel* m_pGroupListlabel = nullptr;
    CMultiTreeView* m_pOldRoleGroup = nullptr;
    TesselGUIToolkit::CPushButton* m_pGroupAdd = nullptr;
    TesselGUIToolkit::CPushButton* m_pGroupDelete = nullptr;
    TesselGUIToolkit::CPushButton* m_pGroupUp = nullptr;
    TesselGUIToolkit::CPushButton* m_pGroupDown = nullptr;
    QTextEdit* m_pRemarklabel = nullptr;
    CMultiTreeView* m_pNewRoleGroup = nullptr;

    void Setup(QWidget* content);
};

// Creates or edits one authentication group: its schedule template, authentication type,
// offline option and the ordered card groups with their swipe counts. It stores nothing; the
// multi-authentication page reads the record back on acceptance.
class CAddAuthGroup : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    static constexpr int kCardGroupIdRole = Qt::UserRole + 1;
    static constexpr int kHintRole = Qt::UserRole + 122;
    static constexpr int kMaxSwipes = 16;

    explicit CAddAuthGroup(QWidget* parent);
    ~CAddAuthGroup() override;

    void SetAuthGroup(const std::string& deviceGUID, const AuthGroupParamStruct& record, std::map<int, int> memberNums,
                      bool isAdd);
    void GetAuthGroup(AuthGroupParamStruct& record) const;
    // The most card groups an authentication type takes.
    static int MostCardGroups(int authType);

    const CAddAuthGroupForm& Form() const { return m_ui; }
    TesselGUIToolkit::CStandardItemModel* AvailableModel() const { return m_pOldRoleModel; }
    CACCSeletedVaildGroupModel* ChosenModel() const { return m_pNewRoleModel; }

private slots:
    void OnAuthenticationTypeChanged();
    void OnAddRoleToAuthenticationGroup();
    void OnDeleteRoleToAuthenticationGroup();
    void OnUpRoleToAuthenticationGroup();
    void OnDownRoleToAuthenticationGroup();
    void OnMoveRoleGroup(const QModelIndex& current, const QModelIndex& previous);
    void OnOldCardGroupRoleChanged(const QModelIndex& index);
    void OnNewCardGroupRoleChanged(const QModelIndex& index);
    void OnConfirmBtnClicked();

private:
    void LoadCardGroups();
    void LoadSelectedCardGroups();
    TesselGUIToolkit::CTreeViewItem* MakeChosenRow(int id, const QString& name, const QVariant& count) const;
    void MakeCurrent(CMultiTreeView* view, int row);
    void UpdateMoveButtons();
    int CurrentAuthType() const;

    CAddAuthGroupForm m_ui;
    AuthGroupParamStruct m_struAuthGroup;
    std::string m_strDeviceGUID;
    bool m_bAdd = false;
    bool m_bMovingRole = false;
    std::map<int, std::string> m_mapCardGroupName;
    std::map<int, int> m_mapCardGroupMemberNum;
    TesselGUIToolkit::CStandardItemModel* m_pOldRoleModel = nullptr;
    CACCSeletedVaildGroupModel* m_pNewRoleModel = nullptr;
};

} // namespace Doorward
