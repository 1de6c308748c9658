#pragma once

#include "logical/AdvancedConfig/MultiDoorInterLockListMgr.h"

#include <QModelIndex>
#include <QStringList>
#include <QWidget>

#include <list>
#include <string>
#include <vector>

namespace TesselGUIToolkit {
class CFilterLineEdit;
class CToolPushButton;
class CTreeViewItem;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CACCAddMultiDoorInterLockModel;
class CACCMultiDoorInterLockModel;
class CAdvancedMutiPageWidget;
class CControlToolWidget;
class CSortFilterModel;
class CTreeViewWidget;

// The widgets of the interlock page, built once by Setup.
struct CMultiDoorInterLockForm {
    QWidget* widget1 = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    QWidget* m_pShow = nullptr;
    QWidget* widget = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pAbbBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteBtn = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pSaveBtn = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    QWidget* widget_3 = nullptr;
    CAdvancedMutiPageWidget* m_pMultiDoorInterLockWidget = nullptr;

    void Setup(QWidget* page);
};

// The multi-door interlock configurations of an access controller: at most four sets of at
// least two doors, of which only one may be open at a time. Read from the controller at every
// click in the tree; Add changes the working list, Save writes it whole, Delete writes the
// shortened list at once.
class CMultiDoorInterLock : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxInterLocks = 4;
    static constexpr int kRowsPerPage = 100;
    static constexpr int kOperateLogType = 3039;

    explicit CMultiDoorInterLock(QWidget* parent);
    ~CMultiDoorInterLock() override;

    void SetEnable(bool bEnable);

    // [combination text, type text] of a door list, or empty without the controller's doors.
    QStringList GetInterLockDescription(const QString& doorIds);

    const CMultiDoorInterLockForm& Form() const { return m_ui; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    CACCMultiDoorInterLockModel* InterLockModel() const { return m_pInterLockModel; }
    CACCAddMultiDoorInterLockModel* AddModel() const { return m_pAddInterLockModel; }
    CSortFilterModel* SortFilterModel() const { return m_pSortFilterModel; }
    const std::vector<MultiDoorInterLockListParamStruct>& WorkingList() const { return m_vecInterLock; }
    bool IsListRead() const { return m_bListRead; }

private slots:
    void OnAddBtnClicked();
    void OnDeleteBtnClicked();
    void OnPageChanged();
    void OnContrllerTreeItemChange(const QModelIndex& index);
    void OnReapplyLineEditFilter(const QString& text);
    void OnDownLoadBtnClicked();
    void OnHeaderClicked(int section);
    void OnBtnStateChanged(const QModelIndex& index);

private:
    void InitDeviceTree();
    void LoadDoorsToAddModel();
    bool IsInterLockExist(const MultiDoorInterLockListParamStruct& interLock) const;
    void RefreshInterLockList(const std::vector<MultiDoorInterLockListParamStruct>& list);
    std::list<TesselGUIToolkit::CTreeViewItem*> GetSelectedItems(const QList<QModelIndex>& selected);
    bool DeleteInterLocks(const std::list<std::string>& ids);

    std::string CurrentDeviceGuid() const;
    void SelectProxyRow(int row);
    void WriteLog(const char* text);

    CMultiDoorInterLockForm m_ui;
    CACCMultiDoorInterLockModel* m_pInterLockModel = nullptr;
    CACCAddMultiDoorInterLockModel* m_pAddInterLockModel = nullptr;
    CSortFilterModel* m_pSortFilterModel = nullptr;
    int m_iTotalNum = 0;
    int m_iCurPage = 1;
    bool m_bPageChanged = false;
    int m_iSelectRow = 0;
    int m_iLastDeviceRow = -1;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    // Off until the rights entry grants it.
    bool m_bEnable = true;
    std::vector<MultiDoorInterLockListParamStruct> m_vecInterLock;
    // The shown controller's configurations were read; adding and saving stay off otherwise,
    // so another controller's configurations never reach this one.
    bool m_bListRead = false;
};

} // namespace Doorward
