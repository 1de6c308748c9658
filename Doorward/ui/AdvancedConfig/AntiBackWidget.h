#pragma once

#include "Conduit/Conduit.h"

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QGridLayout;

namespace TesselGUIToolkit {
class CComboBox;
class CLabel;
class CLineEdit;
class CSortFilterModel;
class CStandardItemModel;
class CTableWidget;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace Doorward {

class CControlToolWidget;
class CDownLoadWidget;
class CLineWidget;
class CTreeViewWidget;

using AntiPathInfo = conduit::AntiPathInfo;
using AntiPathEntry = conduit::AntiPathEntry;

// The widgets of the anti-passback tab, built once by Setup.
struct CAntiBackWidgetForm {
    QWidget* m_pShow = nullptr;
    QWidget* widget = nullptr;
    CTreeViewWidget* m_pAntiBackDeviceTree = nullptr;
    QWidget* widget_2 = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;
    TesselGUIToolkit::CLabel* m_pControllerName = nullptr;
    TesselGUIToolkit::CLineEdit* m_pControllerNameLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pFirstReaderLabel = nullptr;
    TesselGUIToolkit::CComboBox* m_pFirstReaderComb = nullptr;
    TesselGUIToolkit::CTableWidget* m_pAntiBackTree = nullptr;

    void Setup(QWidget* page);
};

// The anti-passback setting of one access controller at a time: the first card reader and,
// per reader, the readers a card may use after it. Read from the controller when it is picked,
// written straight back by Save; a download sends the shown setting to chosen controllers.
class CAntiBackWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxFollowers = 4;

    explicit CAntiBackWidget(QWidget* parent = nullptr);
    ~CAntiBackWidget() override;

    void SetOperationRight(bool bRight);

    // The setting the page shows, as Save sends it.
    AntiPathInfo PageSetting() const;
    bool IsSettingChanged() const;
    // The download job; 0 all, 1 some, 2 none of the controllers took the setting.
    int DownloadToControllers(QList<std::string> controllers);

    const CAntiBackWidgetForm& Form() const { return m_ui; }
    Viewhub::CIACSDeviceManagerModel* DeviceModel() const { return m_pDeviceModel; }
    TesselGUIToolkit::CStandardItemModel* ReaderModel() const { return m_pReaderModel; }
    TesselGUIToolkit::CStandardItemModel* DownloadModel() const { return m_pDownloadModel; }
    CDownLoadWidget* ReaderPicker() const { return m_pReaderPicker; }
    TesselGUIToolkit::CSortFilterModel* PickerProxy() const { return m_pPickerProxy; }
    const AntiPathInfo& GetPathInfo() const { return m_pathInfo; }
    const QString& GetDeviceGuid() const { return m_strDeviceGuid; }
    bool IsSettingRead() const { return m_bSettingRead; }
    CLineWidget* FollowerCell(int row) const;
    // The table row of a reader number; -1 when the controller has no such reader.
    int RowOfReader(int readerNo) const;

public slots:
    void OnSaveBtnClicked();
    void OnDownLoadBtnClicked();
    void OnContrllerTreeItemChange(const QModelIndex& index);
    void OnLineEditFocusIn(int position);
    void OnAddAntiBackWidgetConfirmBtnClicked();
    void OnEnableAntiBackCheckBoxStateChange(const QModelIndex& index);
    void OnDeviceModify();

private:
    void InitDeviceTree();
    void LoadReaders();
    void AddReaderRow(int row, const QString& name, const QString& guid, unsigned number);
    void ApplyPathInfo();
    void ShowFollowReaders(const AntiPathEntry& entry, CLineWidget* cell);
    QString JoinReaderNames(const QList<std::string>& names) const;
    void ResetPage();
    void FillDownloadDeviceModel();
    void UpdateSaveEnabled();
    void ShowNotice(const QString& text);
    void AskToSaveChanges();
    static std::vector<AntiPathEntry> PathsWithFollowers(const std::vector<AntiPathEntry>& paths);

    CAntiBackWidgetForm m_ui;
    CDownLoadWidget* m_pReaderPicker = nullptr;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pDownloadModel = nullptr;
    TesselGUIToolkit::CStandardItemModel* m_pReaderModel = nullptr;
    // One proxy serves every picker run.
    TesselGUIToolkit::CSortFilterModel* m_pPickerProxy = nullptr;
    QList<std::string> m_listPickedNames;
    QString m_strPickedNumbers;
    QMap<QString, QString> m_mapReaderNameToGuid;
    bool m_bHasRight = true;
    QModelIndex m_curControllerIndex;
    std::vector<std::string> m_vecInterlockDevices;
    AntiPathInfo m_pathInfo;
    QString m_strDeviceGuid;
    // Save stays off until the setting of the controller shown was read.
    bool m_bSettingRead = false;
    // The setting a download sends, built on the GUI thread before the job starts.
    AntiPathInfo m_downloadSetting;
};

} // namespace Doorward
