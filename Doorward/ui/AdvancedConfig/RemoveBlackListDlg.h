#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QMap>
#include <QString>

#include <string>
#include <vector>

class QStackedWidget;

namespace TesselGUIToolkit {
class CCheckBox;
class CSearchLineEdit;
} // namespace TesselGUIToolkit

namespace Doorward {

class CPicBrowseWidget;
class CUpLoadDeviceWidget;

// "Remove Personel": devices on the first page, the stored blacklist persons (read-only tiles)
// on the second; then the removal from those devices' lists, followed in the progress dialog.
// The persons stay stored.
class CRemoveBlackListDlg : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    explicit CRemoveBlackListDlg(QWidget* parent = nullptr);
    ~CRemoveBlackListDlg() override;

    bool CheckCurrentPage();
    uint MaxLsh() const;

    CUpLoadDeviceWidget* DeviceWidget() const { return m_pDeviceWidget; }
    CPicBrowseWidget* PicBrowseWidget() const { return m_pPicBrowseWidget; }
    TesselGUIToolkit::CCheckBox* SelectAllBox() const { return m_pckSelectAll; }
    TesselGUIToolkit::CSearchLineEdit* SearchEdit() const { return m_pSearchEdit; }
    QStackedWidget* StackedWidget() const { return m_pStackedWidget; }
    const QMap<uint, QString>& LshToGuid() const { return m_mapLshToGuid; }
    const std::vector<std::string>& PersonGuids() const { return m_vecPersonGuids; }
    const std::vector<std::string>& DeviceGuids() const { return m_vecDeviceGuids; }

private slots:
    void onComfirmBtnClicked();
    void OnSelectChanged();
    void OnSearchPics();
    void OnPicCheckStateChanged();
    void OnStackedCurrentChanged(int iPage);
    void OnLeftBtnClicked();
    void OnCancelRemove();

private:
    void InitPages();
    void LoadPersons();

    QStackedWidget* m_pStackedWidget = nullptr;
    CUpLoadDeviceWidget* m_pDeviceWidget = nullptr;
    CPicBrowseWidget* m_pPicBrowseWidget = nullptr;
    TesselGUIToolkit::CCheckBox* m_pckSelectAll = nullptr;
    TesselGUIToolkit::CSearchLineEdit* m_pSearchEdit = nullptr;
    QMap<uint, QString> m_mapLshToGuid;
    std::vector<std::string> m_vecDeviceGuids;
    std::vector<std::string> m_vecPersonGuids;
};

} // namespace Doorward
