#pragma once

#include "Conduit/Conduit.h"
#include "Conduit/DeviceParameters.h"

#include "TesselGUIToolkit/TreeViewModel.h"

#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <string>

class QPushButton;

namespace TesselGUIToolkit {
class CComboBox;
class CFilterLineEdit;
class CSecondarySortFilterModelEx;
class CStandardItemModel;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CAdvancedMutiPageWidget;
class CControlToolWidget;
class CTreeViewWidget;

// The rows of the card-password page shown: card number, person, password, status.
class CACCCardPasswordAuthWidgetModel : public TesselGUIToolkit::CTreeViewModel {
    Q_OBJECT

public:
    static constexpr int kCardGuidRole = 2286;
    static constexpr int kDeviceGuidRole = 715;
    static constexpr int kValueRole = 256;
    static constexpr int kPasswordSetRole = 257;
    static constexpr int kPromptRole = 378;

    explicit CACCCardPasswordAuthWidgetModel(QObject* parent = nullptr);
};

// The widgets of the card-password tab, built once by Setup.
struct CCardPasswordAuthWidgetForm {
    QWidget* widget1 = nullptr;
    QWidget* m_pShow = nullptr;
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    QPushButton* m_pBtn_Enable = nullptr;
    QPushButton* m_pBtn_Disable = nullptr;
    TesselGUIToolkit::CComboBox* m_pComboBox_Filter = nullptr;
    TesselGUIToolkit::CFilterLineEdit* m_pFilterLineEdit = nullptr;
    CAdvancedMutiPageWidget* m_pCardPasswordAuthWidget = nullptr;

    void Setup(QWidget* page);
};

// The passwords with which cards authenticate on one access controller: read from the
// controller with its card list, shown 100 rows a page, sent back by Save or to other
// controllers by the panel's download. Nothing is stored in the module.
class CCardPasswordAuthWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kRowsPerPage = 100;
    static constexpr int kMaxPasswords = 500;

    explicit CCardPasswordAuthWidget(QWidget* parent = nullptr);
    ~CCardPasswordAuthWidget() override;

    void SetOperationRight(bool bRight);

    // 4 to 8 digits and unlike every other row of the page; a tool tip at the cell otherwise.
    bool CheckPassword(const QString& text, const QModelIndex& cell);

    // Pool jobs.
    int LoadDevicePasswordConfig(std::string device);
    int SaveToDevice(std::string device);
    int DownloadToDevices(QList<std::string> devices);

    const CCardPasswordAuthWidgetForm& Form() const { return m_ui; }
    CACCCardPasswordAuthWidgetModel* PasswordModel() const { return m_pModel; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    const conduit::CardPwdCfg& GetConfig() const { return m_cfg; }
    int CurrentPage() const { return m_nCurrentPage; }
    bool IsConfigRead() const { return m_bConfigRead; }
    const std::string& ConfigDevice() const { return m_strConfigDevice; }

private slots:
    void OnPageChanged();
    void OnDownLoadBtnClicked();
    void OnContrllerTreeItemChange(QModelIndex index);
    void OnReapplyLineEditFilter(QString text);
    void OnHeaderClicked(int column);
    void OnBtnStateChanged(QModelIndex index);
    void OnPasswordChanged(QModelIndex topLeft, QModelIndex bottomRight);
    void OnEnableBtnClicked();
    void OnDisableBtnClicked();
    void OnSaveBtnClicked();
    void OnFileterComboxChanged();
    void OnSelectionChanged();
    void OnPasswordEditTextChanged(QString strNewText);
    void OnItemClicked(QModelIndex miIndex);

public:
    // The handlers as the tests reach them.
    void PickController(const QModelIndex& index)
    {
        m_bFromPanel = true;
        OnContrllerTreeItemChange(index);
    }
    void Save() { OnSaveBtnClicked(); }
    void Download() { OnDownLoadBtnClicked(); }
    void ChangePage() { OnPageChanged(); }

private:
    void ShowCurrentPage();
    void FillDownloadDeviceModel();
    void ConnectPasswordChanges(bool on);
    void ShowNotice(const QString& text);
    void SelectFirstRow();
    bool HasCurrentDevice() const;

    CCardPasswordAuthWidgetForm m_ui;
    CACCCardPasswordAuthWidgetModel* m_pModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pDownloadModel = nullptr;
    TesselGUIToolkit::CSecondarySortFilterModelEx* m_pFilter = nullptr;
    int m_nTotal = 0;
    int m_nCurrentPage = 1;
    bool m_bPageChanged = false;
    int m_nLastDeviceRow = -1;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    bool m_bHasRight = true;
    conduit::CardPwdCfg m_cfg;
    conduit::AllCardParam m_cards;
    bool m_bReload = true;
    bool m_bFromPanel = false;
    // The controller the configuration was read from; Save goes there and nowhere else.
    std::string m_strConfigDevice;
    // False after a failed read: Save and the download refuse a partial configuration.
    bool m_bConfigRead = true;
};

} // namespace Doorward
