#pragma once

#include "Conduit/DeviceParameters.h"
#include "controller/AdvancedConfig/DeviceParamController.h"
#include "ui/AdvancedConfig/NodeParam.h"

#include <QMap>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class QGridLayout;
class QLabel;
class QStackedWidget;

namespace TesselGUIToolkit {
class CCheckBox;
class CComboBox;
class CLabel;
class CLineEdit;
class CScrollArea;
class CTableWidget;
class CValidateLineEdit;
struct ScheduleData;
} // namespace TesselGUIToolkit

namespace Viewhub {
class CIACSDeviceManagerModel;
}

namespace orvane {
class IAbstractZebDevice;
}

namespace Doorward {

class CControlToolWidget;
class CTreeViewWidget;

// The widgets of the device parameter page, built once by Setup. Every row label is listed in
// rowLabels, in form order.
struct CModifyControllerDeviceDialogForm {
    CTreeViewWidget* m_pDeviceTreeWidget = nullptr;
    QStackedWidget* m_pStackedWidget = nullptr;
    QWidget* m_pPage_Door = nullptr;
    QWidget* m_pPage_Device = nullptr;
    QWidget* m_pPage_CardReader = nullptr;
    QWidget* m_pPage_ZoneAlarmIn = nullptr;
    QWidget* m_pPage_TriggerAlarmOut = nullptr;
    QWidget* m_pPage_ChannelController = nullptr;
    CControlToolWidget* m_pDoorToolWidget = nullptr;
    CControlToolWidget* m_pDeviceToolWidget = nullptr;
    CControlToolWidget* m_pCardReaderToolWidget = nullptr;
    CControlToolWidget* m_pAlarmInputToolWidget = nullptr;
    CControlToolWidget* m_pAlarmOutputToolWidget = nullptr;
    CControlToolWidget* m_pChannelControllerToolWidget = nullptr;
    std::vector<QLabel*> rowLabels;

    // Controller device.
    QLabel* m_pLabel_DeviceCfg = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_RS485 = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_snappic = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_cardnum = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_userinf = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_overuserinf = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_voicepro = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_linkpic = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_savepic = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_inputcardnum = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_wifi = nullptr;
    TesselGUIToolkit::CCheckBox* m_pCheckBox_34G = nullptr;
    std::vector<TesselGUIToolkit::CCheckBox*> DeviceBoxes() const;

    // Door.
    QLabel *m_pLabel_DoorName = nullptr, *m_pLabel_Magnetic = nullptr, *m_pLabel_BtnType = nullptr,
           *m_pLabel_DoorLockedTime = nullptr, *m_pLabel_DisabledPerson = nullptr, *m_pLabel_Timeout = nullptr,
           *m_pLabel_EnableLockDoor = nullptr, *m_pLabel_DuressCode = nullptr, *m_pLabel_SuperPwd = nullptr,
           *m_pLabel_DismissCode = nullptr, *m_pLabel_LadderDelayTime = nullptr;
    QLabel *label_2 = nullptr, *label_3 = nullptr, *label_4 = nullptr, *label_9 = nullptr;
    TesselGUIToolkit::CValidateLineEdit* m_pLineEdit_DoorName = nullptr;
    TesselGUIToolkit::CComboBox *m_pComboBox_Magnetic = nullptr, *m_pComboBox_BtnType = nullptr,
                                *m_pComboBox_EnableLockDoor = nullptr;
    TesselGUIToolkit::CValidateLineEdit *m_pLineEdit_DoorLockedTime = nullptr, *m_pLineEdit_DisabledPerson = nullptr,
                                        *m_pLineEdit_Timeout = nullptr, *m_pLineEdit_DuressCode = nullptr,
                                        *m_pLineEdit_DismissCode = nullptr, *m_pLineEdit_LadderDelayTime = nullptr;
    TesselGUIToolkit::CLineEdit* m_pLineEdit_SuperPwd = nullptr;
    QWidget* m_pPushButton_DoorStatus = nullptr;

    // Card reader.
    TesselGUIToolkit::CScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QLabel *m_pLabelGeneral = nullptr, *m_pLabelFingerprint = nullptr, *m_pLabelFace = nullptr;
    TesselGUIToolkit::CLineEdit* m_pLineEdit_CardReaderName = nullptr;
    TesselGUIToolkit::CComboBox *m_pComboBox_CardReaderEnable = nullptr, *m_pComboBox_OKLED = nullptr,
                                *m_pComboBox_ErrorLED = nullptr, *m_pComboBox_Buzzer = nullptr,
                                *m_pComboBox_EnableAlarm = nullptr, *m_pComboBox_AntiTamperDetection = nullptr,
                                *m_pComboBox_SwitchMode = nullptr;
    TesselGUIToolkit::CLineEdit *m_pLineEdit_SwipingCard = nullptr, *m_pLineEdit_Interval = nullptr,
                                *m_pLineEdit_SwipingTimes = nullptr, *m_pLineEdit_OfflineDetection = nullptr,
                                *m_pLineEdit_CardReadRoarTime = nullptr,
                                *m_pLineEdit_BiometricRecognitioAbility = nullptr, *m_pLineEdit_CardReaderDes = nullptr;
    QLabel* m_pLabel_SwitchMode = nullptr;
    TesselGUIToolkit::CComboBox *m_pComboBox_FingerprintIdentificationGrade = nullptr, *m_pComboBox_FPQuality = nullptr,
                                *m_pComboBox_FPTimeOut = nullptr, *m_pComboBox_FPInternal = nullptr,
                                *m_pComboBox_FPMatchMode = nullptr, *m_pComboBox_FPSensitive = nullptr,
                                *m_pComboBox_FPCondition = nullptr;
    TesselGUIToolkit::CLineEdit *m_pLineEdit_FingerCapacity = nullptr, *m_pLineEdit_FingerNum = nullptr;
    TesselGUIToolkit::CLineEdit *m_pLineEdit_FaceQuality = nullptr, *m_pLineEdit_FaceSensitometry = nullptr,
                                *m_pLineEdit_Face1And1MathThreshold = nullptr, *m_pLineEdit_FaceThreshold = nullptr,
                                *m_pEdit_liveDetAntiAttackCntLimit = nullptr;
    TesselGUIToolkit::CComboBox *m_pComboBox_FaceTimeOut = nullptr, *m_pComboBox_FaceInternal = nullptr,
                                *m_pComboBox_LivingBodyDetect = nullptr, *m_pComboBox_LiveDetLevelSet = nullptr,
                                *m_pComboBox_enableLiveDetAntiAttack = nullptr, *m_pComboBox_EnvirMode = nullptr,
                                *m_pComboBox_Face1And1MatchSecurityLevel = nullptr,
                                *m_pComboBox_Face1AndNMatchSecurityLevel = nullptr;
    // The row label of a reader field and its unit label ("s"), by field.
    QMap<QWidget*, QLabel*> readerLabels, readerUnits;

    // Zone.
    QLabel *m_pLabelInputNickName = nullptr, *m_pLabelProbeType = nullptr, *m_pLabelDefenceType = nullptr,
           *m_pLabelSensitivity = nullptr, *m_pLabelSelOutput = nullptr;
    TesselGUIToolkit::CLineEdit* m_plineEdit_AlarmInName = nullptr;
    TesselGUIToolkit::CComboBox *m_pcomboBox_DetectorType = nullptr, *m_pcomboBox_DefenceType = nullptr,
                                *m_pComboboxSensitivity = nullptr;
    TesselGUIToolkit::CTableWidget* m_ptreeView_AlarmOut = nullptr;

    // Alarm output.
    QLabel *m_pLabelOutputNickName = nullptr, *m_pLabelOutputDelay = nullptr;
    TesselGUIToolkit::CLineEdit *m_plineEdit_AlarmOutName = nullptr, *m_plineEdit_AlarmOutDelay = nullptr;

    // Channel controller.
    QLabel *m_pLabel_PassingMode = nullptr, *m_pLabel_OpenCloseDoorSpeed = nullptr, *m_pLabel_HintToneTime = nullptr,
           *m_pLabel_TempDisplayUnit = nullptr, *m_pLabel_IRTimeout = nullptr, *m_pLabel_GateWingMaterial = nullptr,
           *m_pLabel_ChannelLength = nullptr;
    QLabel *label_11 = nullptr, *label_12 = nullptr, *label_13 = nullptr;
    TesselGUIToolkit::CComboBox *m_pComboBox_PassingMode = nullptr, *m_pComboBox_TempDisplayUnit = nullptr,
                                *m_pComboBox_GateWingMaterial = nullptr;
    TesselGUIToolkit::CCheckBox *m_pCheckBox_FreePassingAuth = nullptr, *m_pCheckBox_AlarmAreaNoAuth = nullptr;
    TesselGUIToolkit::CValidateLineEdit *m_pLineEdit_OpenCloseDoorSpeed = nullptr, *m_pLineEdit_HintToneTime = nullptr,
                                        *m_pLineEdit_IRTimeout = nullptr, *m_pLineEdit_ChannelLength = nullptr;
    TesselGUIToolkit::CLabel *m_pLabel_OpenCloseDoorSpeedIcon = nullptr, *m_pLabel_HintToneTimeIcon = nullptr,
                             *m_pLabel_IRTimeoutIcon = nullptr;
    QLabel *m_pLabel_OpenCloseDoorSpeedTip = nullptr, *m_pLabel_HintToneTimeTip = nullptr,
           *m_pLabel_IRTimeoutTip = nullptr;

    void Setup(QWidget* page);

private:
    // Each node kind's page, built by Setup in this order.
    void SetupDoorPage();
    void SetupDevicePage();
    void SetupCardReaderPage();
    void SetupZonePage();
    void SetupAlarmOutPage();
    void SetupChannelPage();
};

// The device parameter page: the controller's own options and the parameters of its doors,
// card readers, zones, alarm outputs and channel controller, read from and written to the
// device through the device access layer, one form per node kind.
class CModifyControllerDeviceDialog : public QWidget {
    Q_OBJECT

public:
    explicit CModifyControllerDeviceDialog(QWidget* parent = nullptr);
    ~CModifyControllerDeviceDialog() override;

    void SetConfigRight(bool right);
    // The same entry under the name other tab pages use.
    void SetOperationRight(bool right) { SetConfigRight(right); }

    // The most items a range capability may build into one list; the rest is cut and logged.
    static void SetRangeItemLimit(int limit);
    static int GetRangeItemLimit();

    // Test and host access.
    const CModifyControllerDeviceDialogForm& Form() const { return m_ui; }
    Viewhub::CIACSDeviceManagerModel* GetDeviceTreeModel() const { return m_pDeviceTreeModel; }
    const NodeParam& GetCurNode() const { return m_stCurNode; }
    int GetNodeType() const { return m_nNodeType; }
    bool IsEditable() const { return m_bEditable; }
    bool IsParamsModified();
    const conduit::DoorInfoParams& GetCurDoorParams() const { return m_stCurDoorParams; }
    const conduit::CardReaderInfoParams& GetCurCardReaderParams() const { return m_stCurCardReaderParams; }
    const conduit::DeviceParam& GetCurDeviceParams() const { return m_stCurDeviceParams; }
    const conduit::ZoneAlarmInputParams& GetCurZoneParams() const { return m_stCurZoneParams; }
    const conduit::TriggerAlarmOutParams& GetCurAlarmOutParams() const { return m_stCurAlarmOutParams; }
    const conduit::ChannelControllerParams& GetCurChannelParams() const { return m_stCurChannelParams; }
    void GetCodeLengthBounds(int bounds[6]) const;

    static void SplitStringToInts(std::vector<int>& out, const std::string& text, char separator);

signals:
    void SignalDownloadFinished();
    void SignalUploadFinished();

public slots: // public for the tests and the host; nothing outside connects to them
    void OnDeviceTreeSelectionChanged();
    void OnMoifyBtnClicked();
    void OnCopyToBtnClicked();
    void OnUploadBtnClicked();
    void OnDownloadFinished();
    void OnUploadFinished();
    void OnDoorStatusConfig();
    void OnZoneArmBtnClicked();
    void OnTriggerOpenBtnClicked();
    void OnEnterTip();
    void OnLeaveTip();

public:
    bool SaveParams(NodeParam& node);
    bool CopyParamsToNodes(NodeParam& node);
    bool GetDoorStatusPeriods(std::string doorGuid, QMap<int, std::vector<TesselGUIToolkit::ScheduleData>>& week);

private:
    void ShowNoNode();
    void SetBarsEnabled(bool enabled);
    void ShowFailure(const QString& heading);
    void ShowSuccess();
    // A read that failed closes the form and says so.
    void ShowReadFailure();
    // Tells whether the device took a write; answers taken.
    bool ShowSaved(bool taken);
    // A form its check refuses marks the save failed, so the prompt keeps the node; answers passed.
    bool SaveChecked(bool passed);
    void ShowTip(QWidget* field, const QString& text);
    // False, with the range shown at the field, when a number field of the form is out of range.
    bool CheckRanges(QWidget* form);
    void SwitchNode(int kind, CControlToolWidget* bar, const char* okText, const char* failText);
    bool ReadSwitchState(const std::string& deviceGuid, int number, bool zone, CControlToolWidget* bar);

    void InitCardReaderForm();
    void InitDoorForm();
    void InitZoneForm();
    void InitAlarmOutForm();

    void GetDeviceParams(const std::string& deviceGuid, orvane::IAbstractZebDevice* device);
    void SetDeviceParams(const std::string& deviceGuid);

    void GetDoorParams(const std::string& deviceGuid, int doorNo, orvane::IAbstractZebDevice* device,
                       const std::string& doorGuid);
    bool CheckDoorParams(const std::string& deviceGuid);
    void SetDoorParams(const std::string& deviceGuid, int doorNo, const std::string& doorGuid);
    void SetDoorLockedTimeRange(const std::string& ability);
    void SetDisabledPersonTimeRange(const std::string& ability);
    void SetOpenTimeoutRange(const std::string& ability);
    void SetLadderDelayTimeRange(const std::string& ability);
    void SetDuressCodeLength(const std::string& ability);
    void SetSuperPwdLength(const std::string& ability);
    void SetDismissCodeLength(const std::string& ability);

    void GetCardReaderParams(const std::string& deviceGuid, int readerNo, orvane::IAbstractZebDevice* device);
    bool CheckCardReaderParams();
    void SetCardReaderParams(const std::string& deviceGuid, int readerNo, const std::string& readerGuid);

    void GetZoneParams(const std::string& deviceGuid, int zoneNo, orvane::IAbstractZebDevice* device);
    bool CheckZoneParams();
    void SetZoneParams(const std::string& deviceGuid, int zoneNo);
    void FillDetectorTypeCombo(const std::string& keywords);
    void FillDefenceTypeCombo(const std::string& keywords);
    void FillSensitivityCombo(const std::string& keywords);
    bool FillLinkRelayTable(orvane::IAbstractZebDevice* device);
    std::string LinkRelayText() const;

    void GetAlarmOutParams(const std::string& deviceGuid, int alarmOutNo, orvane::IAbstractZebDevice* device);
    bool CheckAlarmOutParams();
    void SetAlarmOutParams(const std::string& deviceGuid, int alarmOutNo);

    void GetChannelControllerParams(const std::string& deviceGuid, int nodeNo, orvane::IAbstractZebDevice* device);
    bool CheckChannelControllerParams();
    void SetChannelControllerParams(const std::string& deviceGuid, int nodeNo);
    void FillPassingModeCombo(const std::string& keywords);
    void FillTempDisplayUnitCombo(const std::string& keywords);
    void FillGateWingMaterialCombo(const std::string& keywords);
    void SetOpenCloseDoorSpeedRange(const std::string& range);
    void SetHintToneTimeRange(const std::string& range);
    void SetIRTimeoutRange(const std::string& range);
    void SetChannelLengthRange(const std::string& range);

    CModifyControllerDeviceDialogForm m_ui;
    CDeviceParamController m_device;
    Viewhub::CIACSDeviceManagerModel* m_pDeviceTreeModel = nullptr;
    int m_nNodeType = 0;
    NodeParam m_stCurNode;
    conduit::DeviceParam m_stCurDeviceParams;
    conduit::DoorInfoParams m_stCurDoorParams;
    conduit::CardReaderInfoParams m_stCurCardReaderParams;
    QString m_strCurCardReaderName;
    conduit::ZoneAlarmInputParams m_stCurZoneParams;
    conduit::TriggerAlarmOutParams m_stCurAlarmOutParams;
    conduit::ChannelControllerParams m_stCurChannelParams;
    bool m_bSkipSavePrompt = true;
    bool m_bSaveFailed = false;
    // The form holds the values read from m_stCurNode; false from a load until its read succeeds.
    bool m_bNodeRead = false;
    // Without the right nothing is written: the page starts read-only until the host grants it.
    bool m_bEditable = true;
    int m_nDuressCodeMin = 0, m_nDuressCodeMax = 0;
    int m_nSuperPwdMin = 0, m_nSuperPwdMax = 0;
    int m_nDismissCodeMin = 0, m_nDismissCodeMax = 0;
    int m_nLiveDetAntiAttackCntMin = 0, m_nLiveDetAntiAttackCntMax = 0;
    bool m_bZoneRelayKnown = true; // the shown zone's relay table holds the device's outputs
};

} // namespace Doorward
