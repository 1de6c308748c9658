#pragma once

#include "logical/RefPtr.h"

#include <QWidget>

#include <string>
#include <vector>

class QStandardItemModel;

namespace TesselGUIToolkit {
class CComboBox;
class CTreeView;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

class CAcessGroup;

// The access-group tab of the person dialog: the groups that can be chosen (checkable) and the
// groups chosen, moved between the lists by four buttons. It carries the person's operator
// role on devices in a row that stays hidden.
class CAccessGroupTab : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGroupIdRole = 986;

    explicit CAccessGroupTab(QWidget* parent = nullptr);

    void GetSelectedGroupIDs(std::vector<std::string>* out) const;
    int GetOperatorRole() const;
    void SetSelectedGroups(const std::vector<CRefPtr<CAcessGroup>>& groups);
    void SetOperatorRole(int role);
    void Reset();
    bool IsGroupSelected(const QString& groupId) const;

    QStandardItemModel* SelectableModel() const { return m_pSelectable; }
    QStandardItemModel* SelectedModel() const { return m_pSelected; }

public slots:
    void OnAddAllGroup();
    void OnAddGroup();
    void OnRemoveAllGroup();
    void OnRemoveGroup();

private:
    void FillSelectableGroups();
    void AppendSelected(const QString& name, const QString& id);
    void UpdateButtons();

    QWidget* m_pWidgetAccess = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboxOperateRole = nullptr;
    TesselGUIToolkit::CTreeView* m_pGroupTable = nullptr;
    TesselGUIToolkit::CTreeView* m_pSelectedGroupTable = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSelectAll = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnSelect = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDeleteAll = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnDelete = nullptr;
    QStandardItemModel* m_pSelectable = nullptr;
    QStandardItemModel* m_pSelected = nullptr;
};

} // namespace Doorward
