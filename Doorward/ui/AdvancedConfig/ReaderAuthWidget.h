#pragma once

#include "ui/AdvancedConfig/NodeParam.h"

#include "Conduit/Conduit.h"
#include "ui/Schedule/TimeScheduleData.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QGridLayout;

namespace TesselGUIToolkit {
class CLabel;
class CLineEdit;
class CStandardItemModel;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDevice;
}

namespace Doorward {

class CControlToolWidget;
class CDownLoadWidget;
class CReaderAuthModeButton;
class CTreeViewWidget;
class TimeScheduleFrame;

using ReaderVerifyPlan = conduit::ReaderVerifyPlan;

// The widgets of the reader authentication page, built once by Setup.
struct CReaderAuthWidgetForm {
    QWidget* widget = nullptr;
    CTreeViewWidget* m_pTreeView = nullptr;
    QWidget* m_pShowMian = nullptr;
    TesselGUIToolkit::CLabel* m_pReaderName = nullptr;
    TesselGUIToolkit::CLineEdit* m_pReaderNameLineEdit = nullptr;
    TesselGUIToolkit::CLabel* m_pReaderAuth = nullptr;
    QWidget* m_pWidgetModes = nullptr;
    QGridLayout* m_pLayoutModes = nullptr;
    TesselGUIToolkit::CLabel* m_pReaderAuthTypeLabel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pConfig = nullptr;
    QWidget* m_pShowReaderTime = nullptr;
    TesselGUIToolkit::CLabel* label = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnCopy = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnRemove = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pBtnEmpty = nullptr;
    TimeScheduleFrame* m_pScheduleFrame = nullptr;
    CControlToolWidget* m_pToolWidget = nullptr;

    void Setup(QWidget* page);
};

// For each card reader of an access controller, the week of authentication modes it demands:
// read from the controller when the reader is chosen, sent back by Save (and to other readers
// chosen in the copy picker). The modes offered as buttons are one module setting.
class CReaderAuthWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kParamsTypeModes = 6;

    CReaderAuthWidget(int nMoveStep, int nResizeStep, QWidget* parent);
    ~CReaderAuthWidget() override;

    void SetConfigRight(bool bRight);

    // The mode table.
    static int ModeFromKeyword(const std::string& keyword);
    static int ModeToDeviceCode(int mode);
    static int DeviceCodeToMode(int code);
    // Day texts: "start,end,mode;" per section, seconds from midnight.
    static std::vector<TimeScheduleData> DayTextToSections(const std::string& text);
    static std::string SectionsToDayText(const std::vector<TimeScheduleData>& sections);
    static ReaderVerifyPlan ScheduleToPlan(const TimeScheduleWeek& week);
    static std::string ModesToContent(const std::vector<int>& modes);
    static std::vector<int> ContentToModes(const std::string& content);

    const CReaderAuthWidgetForm& Form() const { return m_ui; }
    Viewhub::CIACSDeviceManagerModel* DeviceTreeModel() const { return m_pDeviceTreeModel; }
    const std::vector<int>& GetModes() const { return m_vecModes; }
    const std::vector<int>& GetSupportedModes() const { return m_vecSupportedModes; }
    const std::map<int, CReaderAuthModeButton*>& GetModeButtons() const { return m_mapModeButtons; }
    const NodeParam& GetCurrentNode() const { return m_stCurNode; }
    const ReaderVerifyPlan& GetDevicePlan() const { return m_stDevicePlan; }
    const QList<std::string>& GetCopyTargets() const { return m_listCopyTargets; }
    CDownLoadWidget* GetCopyToDlg() const { return m_pCopyToDlg; }
    TesselGUIToolkit::CStandardItemModel* GetCopyTargetModel() const { return m_pCopyTargetModel; }
    bool IsPlanModified() const;
    // The copy job; public for the tests of its texts.
    int DownloadPlanToReaders(QList<std::string> readers);

signals:
    void SignalTypeChange(Doorward::TimeScheduleData::ScheduleItemType eType);
    void SignalDeleteSelectItem();

public slots:
    void OnTreeViewItemClicked(const QModelIndex& index);
    void OnDeviceModify();
    void OnSaveBtnClicked();
    void OnCopyToOtherTempBtnClicked();
    void OnCopyToWidgetConfirmBtnClicked();
    void OnConfig();
    void OnModeButtonClicked();
    void OnReaderTypeChanged();
    void OnItemSelected(bool bSel);
    void OnBtnDelete();
    void OnBtnEmpty();
    void OnBtnCopy();

public:
    bool ModifyParam(NodeParam struNode);

private:
    struct CopyTarget {
        int nReaderNo = 0;
        std::string strDeviceGUID;
        QString strLabel;
    };

    void LoadModeList();
    void CreateModeButtons();
    void LayoutModeButtons(const std::vector<int>& modes);
    void SetSupportedModes(const std::vector<std::string>& keywords);
    void SetModeButtonsEnabled(bool bEnabled);
    void UpdateScheduleButtons();
    void LoadCurrentNode();
    void LoadPlanIntoSchedule(const ReaderVerifyPlan& plan);
    void BuildCopyTargetModel();
    void ShowNotice(const QString& text);
    orvane::IAbstractZebDevice* FindController(const QModelIndex& index) const;
    static std::vector<std::string> ModeKeywords(orvane::IAbstractZebDevice* device);

    CReaderAuthWidgetForm m_ui;
    CDownLoadWidget* m_pCopyToDlg = nullptr;
    bool m_bScheduleEditable = false;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceTreeModel = nullptr;
    int m_nBrushCode = 1;
    TesselGUIToolkit::CStandardItemModel* m_pCopyTargetModel = nullptr;
    QList<std::string> m_listCopyTargets;
    QString m_strSucceededReaders;
    QString m_strFailedReaders;
    ReaderVerifyPlan m_stSavedPlan;
    // Off until the rights entry grants it.
    bool m_bEditable = true;
    NodeParam m_stCurNode;
    int m_nDefaultMode = 0;
    ReaderVerifyPlan m_stDevicePlan;
    std::map<int, CReaderAuthModeButton*> m_mapModeButtons;
    std::vector<int> m_vecSupportedModes;
    std::vector<int> m_vecModes;
    // Whether the offered-mode row exists, so a picker confirm can add it instead.
    bool m_bModeRowStored = false;
    // Whether the shown reader's plan was read; Save stays off otherwise.
    bool m_bPlanRead = false;
    // The copy targets resolved on the GUI thread before the job runs.
    std::vector<CopyTarget> m_vecJobTargets;
};

} // namespace Doorward
