#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Error.h"
#include "Keel/Log.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScheduleData.h"
#include "TesselGUIToolkit/ScrollArea.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "TesselGUIToolkit/WaitWatcher.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "controller/AdvancedConfig/DeviceParamController.h"
#include "controller/Personel/PersonelListModel.h"
#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/DeviceParamFieldTable.h"
#include "ui/AdvancedConfig/StatusPeriodDlg.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/CopyToDlg.h"
#include "ui/Common/TreeViewWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QRegExpValidator>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QtConcurrent>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace Doorward {
namespace {

const char* const kLogger = "DeviceParameters";
const char* const kInfoIcon = ":/AccessControl/Icon/Images/AccessControl/Icon/Info.png";
const char* const kPromptIcon = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/prompt.png";
int g_nRangeItemLimit = 1000;

QString Tr(const char* text)
{
    return QCoreApplication::translate("CModifyControllerDeviceDialog", text);
}

// One combo item of an option table.
struct Option {
    const char* keyword;
    const char* text;
    int value;
};

const Option kDetectorTypes[] = {
    {"panicButton", "Emergency Switch", 0},
    {"magneticContact", "Door Magnetic Contactor", 1},
    {"smokeDetector", "Smoke Detector", 2},
    {"activeInfraredDetector", "Active Infrared Detector", 3},
    {"passiveInfraredDetector", "Passive Infrared Detector", 4},
    {"glassBreakDetector", "Glass Break Detector", 5},
    {"vibrationDetector", "Vibration Detector", 6},
    {"dualTechnologyPirDetector", "Dual Technology Motion Detector", 7},
    {"tripleTechnologyPirDetector", "Triplex Technology Detector", 8},
    {"humidityDetector", "Humidity Detector", 9},
    {"temperatureDetector", "Temperature Detector", 10},
    {"combustibleGasDetector", "Combustible Gas Detector", 11},
    {"dynamicSwitch", "Follow-up Switch", 12},
    {"controlSwitch", "Control Switch", 13},
    {"otherDetector", "Other Detector", 65535},
};
const Option kZoneTypes[] = {
    {"instantZone", "Instant Zone", 0},
    {"24hourAudibleZone", "24-hour Voiced Zone", 1},
    {"delayZone", "Delayed Zone", 2},
    {"interiorWithDelayZone", "Internal Zone", 3},
    {"keyswitchZone", "Key Zone", 4},
    {"supervisedFireZone", "Fire Zone", 5},
    {"perimeterZone", "Perimeter Zone", 6},
    {"24hourSlientZone", "24-hour Non-voiced Zone", 7},
    {"24hourAuxiliaryAlarmIn", "24-hour Auxiliary Zone", 8},
    {"24hourVibrationAlarmIn", "24-hour Vibration Zone", 9},
    {"doorEmergencyOpenProtectionZone", "Door Emergency Open Zone", 10},
    {"doorEmergencyShutdownProtectionZone", "Door Emergency Shutdown Zone", 11},
    {"timeOutZone", "Timeout Zone", 12},
    {"disable", "Shield Zone", 255},
};
const Option kSensitivities[] = {{"10ms", "10", 0}, {"250ms", "250", 1}, {"500ms", "500", 2}, {"750ms", "750", 3}};
const Option kPassingModes[] = {{"ByChannelController", "By Channel Controller", 0},
                                {"ByRightController", "By Right Controller", 1}};
const Option kTempUnits[] = {{"Centigrade", "Centigrade", 0}, {"Fahrenheit", "Fahrenheit", 1}};
const Option kMaterials[] = {{"Acrylic", "Acrylic", 0}, {"StellPipe", "StellPipe", 1}};

const Option kLightConditions[] = {{"outdoor", "Outdoor", 1}, {"indoor", "Indoor", 2}};
const Option kLivingBody[] = {{"invalid", "Invalid", 0}, {"disable", "Not Used", 1}, {"enable", "Used", 2}};
const Option kSecurityLevels[] = {
    {"normal", "Normal", 1}, {"more secure", "More Secure", 2}, {"extremely secure", "Extremely Secure", 3}};
const Option kEnvirModes[] = {{nullptr, "Invalid", 0}, {nullptr, "Indoor", 1}, {nullptr, "Other", 2}};
const Option kLiveDetLevels[] = {
    {nullptr, "Invalid", 0}, {nullptr, "Low", 1}, {nullptr, "Medium", 2}, {nullptr, "High", 3}};
const Option kAntiAttack[] = {{nullptr, "Invalid", 0}, {nullptr, "Disable", 1}, {nullptr, "Enable", 2}};
const char* const kGrades[] = {
    "1/10",       "1/100",       "1/1000",      "1/10000",          "1/100000",         "1/1000000",
    "1/10000000", "1/100000000", "3/100",       "3/1000",           "3/10000",          "3/100000",
    "3/1000000",  "3/10000000",  "3/100000000", "Automatic Normal", "Automatic Secure", "Automatic More Secure"};

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    Keel::StringUtil::SplitString(pieces, text, separator);
    return pieces;
}

// A range capability: exactly two pieces around ":".
bool ReadRange(const std::string& text, int& a, int& b)
{
    const std::vector<std::string> pieces = Split(text, ':');
    if (pieces.size() != 2)
        return false;
    a = CPersonelListModel::StringToInt(pieces[0]);
    b = CPersonelListModel::StringToInt(pieces[1]);
    return true;
}

bool Contains(const std::vector<std::string>& pieces, const char* keyword)
{
    return std::find(pieces.begin(), pieces.end(), keyword) != pieces.end();
}

using ComboItems = std::vector<std::pair<QString, int>>;

// Gives a combo these items. Nodes of one device offer the same lists, so a list that is already
// there is kept and only the first item made current, as a rebuild would leave it: rebuilding
// every list on each node change is most of the cost of walking the tree.
void SetComboItems(QComboBox* combo, const ComboItems& items)
{
    bool same = combo->count() == static_cast<int>(items.size());
    for (int i = 0; same && i < combo->count(); ++i)
        same = combo->itemText(i) == items[i].first && combo->itemData(i, Qt::UserRole) == QVariant(items[i].second);
    if (same) {
        combo->setCurrentIndex(items.empty() ? -1 : 0);
        return;
    }
    combo->clear();
    for (const auto& item : items)
        combo->addItem(item.first, item.second);
}

// Rebuilds a combo from a keyword list in table order; no piece leaves it as it is.
template <size_t N> void FillByKeywords(QComboBox* combo, const std::string& keywords, const Option (&table)[N])
{
    const std::vector<std::string> pieces = Split(keywords, ',');
    if (pieces.empty())
        return;
    ComboItems items;
    for (const Option& o : table) {
        if (Contains(pieces, o.keyword))
            items.emplace_back(Tr(o.text), o.value);
    }
    SetComboItems(combo, items);
}

template <size_t N> void FillAll(QComboBox* combo, const Option (&table)[N])
{
    combo->clear();
    for (const Option& o : table)
        combo->addItem(Tr(o.text), o.value);
}

// The widget-to-record mapping and its tables.
using namespace DeviceParamFields;

using DoorRows = std::vector<FieldRow<conduit::DoorInfoParams>>;

// The door form; the name comes first, the read puts it in before it names the host's door.
DoorRows DoorFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::DoorInfoParams;
    return {
        Str(f.m_pLineEdit_DoorName, Conv::TrimmedName, &P::strDoorName, true),
        Pick(f.m_pComboBox_Magnetic, &P::iMagneticType, true),
        Pick(f.m_pComboBox_BtnType, &P::iBtnType, true),
        Num(f.m_pLineEdit_DoorLockedTime, &P::iDoorLockedTime, false, 1, 255),
        Num(f.m_pLineEdit_DisabledPerson, &P::iDisabledPersonTime, false, 1, 255),
        Num(f.m_pLineEdit_Timeout, &P::iOpenTimeout, false, 0, 255),
        Pick(f.m_pComboBox_EnableLockDoor, &P::iEnableLockDoor, true),
        Str(f.m_pLineEdit_DuressCode, Conv::Text, &P::strDuressCode),
        Str(f.m_pLineEdit_SuperPwd, Conv::Text, &P::strSuperPwd),
        Str(f.m_pLineEdit_DismissCode, Conv::Text, &P::strDismissCode),
        Num(f.m_pLineEdit_LadderDelayTime, &P::iLadderDelayTime, false, 1, 255),
    };
}

using DeviceRows = std::vector<FieldRow<conduit::DeviceParam>>;

// The controller's options, one check box each, in the order of the form's boxes.
DeviceRows DeviceFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::DeviceParam;
    int32_t P::*const fields[] = {
        &P::iRS485Backup, &P::iDisplaySnapPicture,   &P::iDisplayCardNo,  &P::iDisplayUserInfo, &P::iOverlayUserInfo,
        &P::iVoicePrompt, &P::iUploadLinkagePicture, &P::iSaveScreenshot, &P::iKeyInputCardNo,  &P::iWifiProbe,
        &P::iEnable34G};
    const auto boxes = f.DeviceBoxes();
    DeviceRows rows;
    for (size_t i = 0; i < boxes.size(); ++i)
        rows.push_back(Box(boxes[i], Conv::CheckOne, fields[i]));
    return rows;
}

using ReaderRows = std::vector<FieldRow<conduit::CardReaderInfoParams>>;

// The card reader form: the general rows every reader has, then the fingerprint and face rows
// as the reader offers them. The host's name, the read-only texts and the fingerprint counts
// are read on their own.
ReaderRows CardReaderFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::CardReaderInfoParams;
    const unsigned noCheck = kRead | kWrite; // rows the modified check leaves out
    return {
        Pick(f.m_pComboBox_CardReaderEnable, &P::iEnable, true),
        Pick(f.m_pComboBox_OKLED, &P::iOKLedPolarity, true),
        Pick(f.m_pComboBox_ErrorLED, &P::iErrorLedPolarity, true),
        Pick(f.m_pComboBox_Buzzer, &P::iBuzzerPolarity, true),
        Num(f.m_pLineEdit_SwipingCard, &P::iSwipeInterval, true, 0, 255),
        Num(f.m_pLineEdit_Interval, &P::iInterval, true, 1, 255),
        Pick(f.m_pComboBox_EnableAlarm, &P::iEnableFailLimit, true),
        Num(f.m_pLineEdit_SwipingTimes, &P::iMaxFailTimes, true, 1, 10),
        Pick(f.m_pComboBox_AntiTamperDetection, &P::iAntiTamper, true),
        Num(f.m_pLineEdit_OfflineDetection, &P::iOfflineDetectTime, true, 0, 255),
        Pick(f.m_pComboBox_SwitchMode, &P::iSwitchMode, true, noCheck),
        Num(f.m_pLineEdit_CardReadRoarTime, &P::iRoarTime, false, 0, 5999),
        Pick(f.m_pComboBox_FingerprintIdentificationGrade, &P::iFPGrade),
        Pick(f.m_pComboBox_FPQuality, &P::iFPQuality),
        Pick(f.m_pComboBox_FPTimeOut, &P::iFPTimeOut),
        Pick(f.m_pComboBox_FPInternal, &P::iFPInterval),
        Pick(f.m_pComboBox_FPMatchMode, &P::iFPMatchMode),
        Pick(f.m_pComboBox_FPSensitive, &P::iFPSensitivity),
        Pick(f.m_pComboBox_FPCondition, &P::iFPLightCondition),
        Num(f.m_pLineEdit_FaceThreshold, &P::iFace1NThreshold),
        Num(f.m_pLineEdit_FaceQuality, &P::iFaceQuality),
        Pick(f.m_pComboBox_FaceTimeOut, &P::iFaceTimeOut),
        Pick(f.m_pComboBox_FaceInternal, &P::iFaceInterval),
        Num(f.m_pLineEdit_FaceSensitometry, &P::iFaceSensitometry),
        Num(f.m_pLineEdit_Face1And1MathThreshold, &P::iFace11Threshold),
        Pick(f.m_pComboBox_LivingBodyDetect, &P::iLivingBodyDetect),
        Pick(f.m_pComboBox_Face1And1MatchSecurityLevel, &P::iFace11SecurityLevel),
        Pick(f.m_pComboBox_Face1AndNMatchSecurityLevel, &P::iFace1NSecurityLevel),
        Pick(f.m_pComboBox_EnvirMode, &P::iEnvirMode, false, noCheck),
        Pick(f.m_pComboBox_LiveDetLevelSet, &P::iLiveDetLevel, false, noCheck),
        FieldRow<P>{f.m_pEdit_liveDetAntiAttackCntLimit, Conv::Number, &P::iLiveDetAntiAttackCntLimit, nullptr, false,
                    noCheck},
        Pick(f.m_pComboBox_enableLiveDetAntiAttack, &P::iEnableLiveDetAntiAttack, false, noCheck),
    };
}

using ZoneRows = std::vector<FieldRow<conduit::ZoneAlarmInputParams>>;

// The zone form; the link relay table is read and written on its own.
ZoneRows ZoneFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::ZoneAlarmInputParams;
    return {
        Str(f.m_plineEdit_AlarmInName, Conv::Name, &P::strZoneName),
        Pick(f.m_pcomboBox_DetectorType, &P::iDetectorType),
        Pick(f.m_pcomboBox_DefenceType, &P::iZoneType),
        Pick(f.m_pComboboxSensitivity, &P::iSensitivity),
    };
}

using AlarmOutRows = std::vector<FieldRow<conduit::TriggerAlarmOutParams>>;

AlarmOutRows AlarmOutFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::TriggerAlarmOutParams;
    return {
        Str(f.m_plineEdit_AlarmOutName, Conv::Name, &P::strName),
        Num(f.m_plineEdit_AlarmOutDelay, &P::iDelay),
    };
}

using ChannelRows = std::vector<FieldRow<conduit::ChannelControllerParams>>;

ChannelRows ChannelFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::ChannelControllerParams;
    return {
        Pick(f.m_pComboBox_PassingMode, &P::iPassingMode),
        Box(f.m_pCheckBox_FreePassingAuth, Conv::Check, &P::iFreePassingAuth),
        Box(f.m_pCheckBox_AlarmAreaNoAuth, Conv::Check, &P::iAlarmAreaNoAuth),
        Num(f.m_pLineEdit_OpenCloseDoorSpeed, &P::iOpenCloseDoorSpeed),
        Num(f.m_pLineEdit_HintToneTime, &P::iHintToneTime),
        Pick(f.m_pComboBox_TempDisplayUnit, &P::iTempDisplayUnit),
        Num(f.m_pLineEdit_IRTimeout, &P::iIRTimeout),
        Str(f.m_pComboBox_GateWingMaterial, Conv::ComboText, &P::strGateWingMaterial),
        Num(f.m_pLineEdit_ChannelLength, &P::iChannelLength),
    };
}

// The first number field of a form that the operator typed a value outside its range into.
// An integer validator lets such a text through while it is typed (as it could still be cut
// back), so only the save's check can refuse it. A value as the device gave it is left alone.
QLineEdit* OutOfRangeField(QWidget* form, int& bottom, int& top)
{
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        const auto* range = qobject_cast<const QIntValidator*>(field->validator());
        if (range == nullptr || !Shown(field) || !field->isEnabledTo(form) || field->isReadOnly() ||
            !field->isModified() || field->text().isEmpty())
            continue;
        bool ok = false;
        const int value = field->text().toInt(&ok, 10);
        if (!ok || value < range->bottom() || value > range->top()) {
            bottom = range->bottom();
            top = range->top();
            return field;
        }
    }
    return nullptr;
}

QString LastErrorText()
{
    return CDeviceParamController::LastErrorText();
}

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

QLabel* NewRowLabel(CModifyControllerDeviceDialogForm& f, QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setMinimumWidth(250);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    f.rowLabels.push_back(label);
    return label;
}

QLabel* NewUnit(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QLabel* NewHeading(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(Tr(text), parent);
    label->setObjectName(QLatin1String(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

template <class W> W* NewField(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setFixedSize(220, 26);
    return w;
}

// A page: a 30-pixel bar container over a grid of rows pushed to the top left.
QGridLayout* NewPage(QWidget* page, CControlToolWidget*& bar, const char* barName, QWidget* rowsHolder = nullptr)
{
    auto* outer = new QGridLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* barBox = new QWidget(page);
    // The tool strip inside is 35 high.
    barBox->setFixedHeight(35);
    auto* barLayout = new QHBoxLayout(barBox);
    barLayout->setContentsMargins(0, 0, 0, 0);
    bar = new CControlToolWidget(barBox);
    bar->setObjectName(QLatin1String(barName));
    barLayout->addWidget(bar);
    outer->addWidget(barBox, 0, 0);
    QWidget* holder = rowsHolder ? rowsHolder : new QWidget(page);
    if (!rowsHolder)
        outer->addWidget(holder, 1, 0);
    auto* grid = new QGridLayout(holder);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setVerticalSpacing(10);
    return grid;
}

void FinishGrid(QGridLayout* grid, int rows, int columns = 3)
{
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding), rows, 0);
    grid->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, columns);
}

} // namespace

std::vector<TesselGUIToolkit::CCheckBox*> CModifyControllerDeviceDialogForm::DeviceBoxes() const
{
    return {m_pCheckBox_RS485,        m_pCheckBox_snappic,  m_pCheckBox_cardnum, m_pCheckBox_userinf,
            m_pCheckBox_overuserinf,  m_pCheckBox_voicepro, m_pCheckBox_linkpic, m_pCheckBox_savepic,
            m_pCheckBox_inputcardnum, m_pCheckBox_wifi,     m_pCheckBox_34G};
}

void CModifyControllerDeviceDialogForm::Setup(QWidget* page)
{
    using namespace TesselGUIToolkit;
    page->setObjectName(QStringLiteral("CModifyControllerDeviceDialog"));
    page->resize(1046, 839);
    auto* grid = new QGridLayout(page);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 4, 0, 4);
    m_pDeviceTreeWidget = new CTreeViewWidget(page);
    m_pDeviceTreeWidget->setObjectName(QStringLiteral("m_pDeviceTreeWidget"));
    m_pDeviceTreeWidget->setFixedWidth(250);
    grid->addWidget(m_pDeviceTreeWidget, 0, 0);
    m_pStackedWidget = new QStackedWidget(page);
    m_pStackedWidget->setObjectName(QStringLiteral("m_pStackedWidget"));
    grid->addWidget(m_pStackedWidget, 0, 1);

    auto newPage = [&](const char* name) {
        auto* p = new QWidget(m_pStackedWidget);
        p->setObjectName(QLatin1String(name));
        m_pStackedWidget->addWidget(p);
        return p;
    };
    m_pPage_Door = newPage("m_pPage_Door");
    m_pPage_Device = newPage("m_pPage_Device");
    m_pPage_CardReader = newPage("m_pPage_CardReader");
    m_pPage_ZoneAlarmIn = newPage("m_pPage_ZoneAlarmIn");
    m_pPage_TriggerAlarmOut = newPage("m_pPage_TriggerAlarmOut");
    m_pPage_ChannelController = newPage("m_pPage_ChannelController");

    // Door.
    {
        QGridLayout* g = NewPage(m_pPage_Door, m_pDoorToolWidget, "m_pDoorToolWidget");
        QWidget* h = g->parentWidget();
        int row = 0;
        auto add = [&](QLabel* label, QWidget* field, QLabel* unit = nullptr) {
            g->addWidget(label, row, 0);
            g->addWidget(field, row, 1);
            if (unit)
                g->addWidget(unit, row, 2);
            ++row;
        };
        m_pLabel_DoorName = NewRowLabel(*this, h, "m_pLabel_DoorName", "Nickname");
        m_pLineEdit_DoorName = NewField<CValidateLineEdit>(h, "m_pLineEdit_DoorName");
        add(m_pLabel_DoorName, m_pLineEdit_DoorName);
        m_pLabel_Magnetic = NewRowLabel(*this, h, "m_pLabel_Magnetic", "Door Magnetic");
        m_pComboBox_Magnetic = NewField<CComboBox>(h, "m_pComboBox_Magnetic");
        add(m_pLabel_Magnetic, m_pComboBox_Magnetic);
        m_pLabel_BtnType = NewRowLabel(*this, h, "m_pLabel_BtnType", "Exit Button Type");
        m_pComboBox_BtnType = NewField<CComboBox>(h, "m_pComboBox_BtnType");
        add(m_pLabel_BtnType, m_pComboBox_BtnType);
        m_pLabel_DoorLockedTime = NewRowLabel(*this, h, "m_pLabel_DoorLockedTime", "Door Locked Time");
        m_pLineEdit_DoorLockedTime = NewField<CValidateLineEdit>(h, "m_pLineEdit_DoorLockedTime");
        label_2 = NewUnit(h, "label_2", "s");
        add(m_pLabel_DoorLockedTime, m_pLineEdit_DoorLockedTime, label_2);
        m_pLabel_DisabledPerson = NewRowLabel(*this, h, "m_pLabel_DisabledPerson", "Door Open for Disabled Person");
        m_pLineEdit_DisabledPerson = NewField<CValidateLineEdit>(h, "m_pLineEdit_DisabledPerson");
        label_3 = NewUnit(h, "label_3", "s");
        add(m_pLabel_DisabledPerson, m_pLineEdit_DisabledPerson, label_3);
        m_pLabel_Timeout = NewRowLabel(*this, h, "m_pLabel_Timeout", "Door Open Timeout");
        m_pLineEdit_Timeout = NewField<CValidateLineEdit>(h, "m_pLineEdit_Timeout");
        label_4 = NewUnit(h, "label_4", "s");
        add(m_pLabel_Timeout, m_pLineEdit_Timeout, label_4);
        m_pLabel_EnableLockDoor = NewRowLabel(*this, h, "m_pLabel_EnableLockDoor", "Enable Lock Door when Door Close");
        m_pComboBox_EnableLockDoor = NewField<CComboBox>(h, "m_pComboBox_EnableLockDoor");
        add(m_pLabel_EnableLockDoor, m_pComboBox_EnableLockDoor);
        m_pLabel_DuressCode = NewRowLabel(*this, h, "m_pLabel_DuressCode", "Duress Code");
        m_pLineEdit_DuressCode = NewField<CValidateLineEdit>(h, "m_pLineEdit_DuressCode");
        add(m_pLabel_DuressCode, m_pLineEdit_DuressCode);
        m_pLabel_SuperPwd = NewRowLabel(*this, h, "m_pLabel_SuperPwd", "Super Password");
        m_pLineEdit_SuperPwd = NewField<CLineEdit>(h, "m_pLineEdit_SuperPwd");
        add(m_pLabel_SuperPwd, m_pLineEdit_SuperPwd);
        m_pLabel_DismissCode = NewRowLabel(*this, h, "m_pLabel_DismissCode", "Dismiss Code");
        m_pLineEdit_DismissCode = NewField<CValidateLineEdit>(h, "m_pLineEdit_DismissCode");
        add(m_pLabel_DismissCode, m_pLineEdit_DismissCode);
        m_pLabel_LadderDelayTime = NewRowLabel(*this, h, "m_pLabel_LadderDelayTime", "Ladder Control Delay Time");
        m_pLineEdit_LadderDelayTime = NewField<CValidateLineEdit>(h, "m_pLineEdit_LadderDelayTime");
        label_9 = NewUnit(h, "label_9", "min");
        add(m_pLabel_LadderDelayTime, m_pLineEdit_LadderDelayTime, label_9);
        auto* status = new CPushButton(Tr("Status Period Config"), h);
        status->setObjectName(QStringLiteral("m_pPushButton_DoorStatus"));
        status->setFixedSize(220, 26);
        m_pPushButton_DoorStatus = status;
        g->addWidget(status, row++, 1);
        FinishGrid(g, row);
    }

    // Controller device.
    {
        QGridLayout* g = NewPage(m_pPage_Device, m_pDeviceToolWidget, "m_pDeviceToolWidget");
        g->setVerticalSpacing(15);
        QWidget* h = g->parentWidget();
        m_pLabel_DeviceCfg = NewHeading(h, "m_pLabel_DeviceCfg", "Device Cfg");
        g->addWidget(m_pLabel_DeviceCfg, 1, 0);
        struct Box {
            TesselGUIToolkit::CCheckBox** member;
            const char* name;
            const char* text;
        };
        const Box boxes[] = {
            {&m_pCheckBox_RS485, "m_pCheckBox_RS485", "RS485 communication backup function"},
            {&m_pCheckBox_snappic, "m_pCheckBox_snappic", "Display snap picture"},
            {&m_pCheckBox_cardnum, "m_pCheckBox_cardnum", "Display card number"},
            {&m_pCheckBox_userinf, "m_pCheckBox_userinf", "Display user information"},
            {&m_pCheckBox_overuserinf, "m_pCheckBox_overuserinf", "Overlay user information"},
            {&m_pCheckBox_voicepro, "m_pCheckBox_voicepro", "voice prompts"},
            {&m_pCheckBox_linkpic, "m_pCheckBox_linkpic", "Upload linkage capture picture"},
            {&m_pCheckBox_savepic, "m_pCheckBox_savepic", "Save screenshot image"},
            {&m_pCheckBox_inputcardnum, "m_pCheckBox_inputcardnum", "Key input card number"},
            {&m_pCheckBox_wifi, "m_pCheckBox_wifi", "Wifi probe"},
            {&m_pCheckBox_34G, "m_pCheckBox_34G", "Enable 3G, 4G"},
        };
        int row = 2;
        for (const Box& b : boxes) {
            auto* box = new TesselGUIToolkit::CCheckBox(Tr(b.text), h);
            box->setObjectName(QLatin1String(b.name));
            box->setCheckable(true);
            box->setChecked(false);
            *b.member = box;
            g->addWidget(box, row++, 1);
        }
        FinishGrid(g, row);
    }

    // Card reader: over forty rows in a scroll area.
    {
        scrollArea = new CScrollArea(m_pPage_CardReader);
        scrollArea->setObjectName(QStringLiteral("scrollArea"));
        scrollArea->setFrameShape(QFrame::NoFrame);
        scrollArea->setStyleSheet(QStringLiteral("QScrollArea{\nborder-width:0px\n}"));
        scrollArea->setWidgetResizable(true);
        scrollAreaWidgetContents = new QWidget();
        scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
        scrollAreaWidgetContents->setGeometry(0, 0, 769, 1270);
        QGridLayout* g =
            NewPage(m_pPage_CardReader, m_pCardReaderToolWidget, "m_pCardReaderToolWidget", scrollAreaWidgetContents);
        scrollArea->setWidget(scrollAreaWidgetContents);
        scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        static_cast<QGridLayout*>(m_pPage_CardReader->layout())->addWidget(scrollArea, 1, 0);
        QWidget* h = scrollAreaWidgetContents;
        int row = 0;
        auto heading = [&](QLabel*& member, const char* name, const char* text) {
            member = NewHeading(h, name, text);
            g->addWidget(member, row++, 0);
        };
        auto add = [&](const char* labelName, const char* text, QWidget* field, bool unit = false) {
            QLabel* label = NewRowLabel(*this, h, labelName, text);
            g->addWidget(label, row, 0);
            g->addWidget(field, row, 1);
            readerLabels[field] = label;
            if (unit) {
                QLabel* u = NewUnit(h, "", "s");
                g->addWidget(u, row, 2);
                readerUnits[field] = u;
            }
            ++row;
        };
        heading(m_pLabelGeneral, "m_pLabelGeneral", "General Info");
        add("m_pLabel_CardReaderName", "Nickname",
            m_pLineEdit_CardReaderName = NewField<CLineEdit>(h, "m_pLineEdit_CardReaderName"));
        add("m_pLabel_CardReaderEnable", "Enable or Not",
            m_pComboBox_CardReaderEnable = NewField<CComboBox>(h, "m_pComboBox_CardReaderEnable"));
        add("m_pLabel_OKLED", "OK LED Polarity", m_pComboBox_OKLED = NewField<CComboBox>(h, "m_pComboBox_OKLED"));
        add("m_pLabel_ErrorLED", "Error LED Polarity",
            m_pComboBox_ErrorLED = NewField<CComboBox>(h, "m_pComboBox_ErrorLED"));
        add("m_pLabel_Buzzer", "Buzzer Polarity", m_pComboBox_Buzzer = NewField<CComboBox>(h, "m_pComboBox_Buzzer"));
        add("m_pLabel_SwipingCard", "Intervals between card swiping",
            m_pLineEdit_SwipingCard = NewField<CLineEdit>(h, "m_pLineEdit_SwipingCard"), true);
        add("m_pLabel_Interval", "Interval", m_pLineEdit_Interval = NewField<CLineEdit>(h, "m_pLineEdit_Interval"),
            true);
        add("m_pLabel_EnableAlarm", "Enable Attempts Limit of Card Reading Failure",
            m_pComboBox_EnableAlarm = NewField<CComboBox>(h, "m_pComboBox_EnableAlarm"));
        add("m_pLabel_SwipingTimes", "Max. Times for Card Swiping Failed",
            m_pLineEdit_SwipingTimes = NewField<CLineEdit>(h, "m_pLineEdit_SwipingTimes"));
        add("m_pLabel_AntiTamperDetection", "Anti-Tamper Detection",
            m_pComboBox_AntiTamperDetection = NewField<CComboBox>(h, "m_pComboBox_AntiTamperDetection"));
        add("m_pLabel_OfflineDetection", "Detection Time for Card Reader Offline",
            m_pLineEdit_OfflineDetection = NewField<CLineEdit>(h, "m_pLineEdit_OfflineDetection"), true);
        add("m_pLabel_CardReadRoarTime", "CardReader Roaring Time",
            m_pLineEdit_CardReadRoarTime = NewField<CLineEdit>(h, "m_pLineEdit_CardReadRoarTime"), true);
        add("m_pLabel_BiometricRecognitioAbility", "Biometric recognition Ability",
            m_pLineEdit_BiometricRecognitioAbility = NewField<CLineEdit>(h, "m_pLineEdit_BiometricRecognitioAbility"));
        add("m_pLabel_CardReaderDes", "CardReader Description",
            m_pLineEdit_CardReaderDes = NewField<CLineEdit>(h, "m_pLineEdit_CardReaderDes"));
        add("m_pLabel_SwitchMode", "Switch Mode",
            m_pComboBox_SwitchMode = NewField<CComboBox>(h, "m_pComboBox_SwitchMode"));
        m_pLabel_SwitchMode = readerLabels[m_pComboBox_SwitchMode];
        heading(m_pLabelFingerprint, "m_pLabelFingerprint", "Fingerprint Info");
        add("m_pLabel_FingerprintIdentificationGrade", "Fingerprint Identification Grade",
            m_pComboBox_FingerprintIdentificationGrade =
                NewField<CComboBox>(h, "m_pComboBox_FingerprintIdentificationGrade"));
        add("m_pLabel_FPQuality", "Fingerprint Image Quality",
            m_pComboBox_FPQuality = NewField<CComboBox>(h, "m_pComboBox_FPQuality"));
        add("m_pLabel_FPTimeOut", "Fingerprint Time Out",
            m_pComboBox_FPTimeOut = NewField<CComboBox>(h, "m_pComboBox_FPTimeOut"));
        add("m_pLabel_FPInternal", "Fingerprint Internal",
            m_pComboBox_FPInternal = NewField<CComboBox>(h, "m_pComboBox_FPInternal"));
        add("m_pLabel_FPMatchMode", "Fingerprint Match Mode",
            m_pComboBox_FPMatchMode = NewField<CComboBox>(h, "m_pComboBox_FPMatchMode"));
        add("m_pLabel_FPSensitive", "Fingerprint Module Sensitive",
            m_pComboBox_FPSensitive = NewField<CComboBox>(h, "m_pComboBox_FPSensitive"));
        add("m_pLabel_FPCondition", "Fingerprint Module Light Condition",
            m_pComboBox_FPCondition = NewField<CComboBox>(h, "m_pComboBox_FPCondition"));
        add("m_pLabel_FingerCapacity", "Finger Ptint Capacity",
            m_pLineEdit_FingerCapacity = NewField<CLineEdit>(h, "m_pLineEdit_FingerCapacity"));
        add("m_pLabel_FingerNum", "Finger Print Num",
            m_pLineEdit_FingerNum = NewField<CLineEdit>(h, "m_pLineEdit_FingerNum"));
        heading(m_pLabelFace, "m_pLabelFace", "Face Info");
        add("m_pLabel_FaceQuality", "Face Quality",
            m_pLineEdit_FaceQuality = NewField<CLineEdit>(h, "m_pLineEdit_FaceQuality"));
        add("m_pLabel_FaceTimeOut", "Face Recogize Time Out",
            m_pComboBox_FaceTimeOut = NewField<CComboBox>(h, "m_pComboBox_FaceTimeOut"));
        add("m_pLabel_FaceInternal", "Face Recogize Interval",
            m_pComboBox_FaceInternal = NewField<CComboBox>(h, "m_pComboBox_FaceInternal"));
        add("m_pLabel_FaceSensitometry", "Face Image Sensitometry",
            m_pLineEdit_FaceSensitometry = NewField<CLineEdit>(h, "m_pLineEdit_FaceSensitometry"));
        add("m_pLabel_Face1And1MathThreshold", "Face 1:1 Math threshold",
            m_pLineEdit_Face1And1MathThreshold = NewField<CLineEdit>(h, "m_pLineEdit_Face1And1MathThreshold"));
        add("m_pLabel_FaceThreshold", "Face 1:N Contrast Threshold",
            m_pLineEdit_FaceThreshold = NewField<CLineEdit>(h, "m_pLineEdit_FaceThreshold"));
        add("m_pLabel_LivingBodyDetect", "Living Body Detect",
            m_pComboBox_LivingBodyDetect = NewField<CComboBox>(h, "m_pComboBox_LivingBodyDetect"));
        add("m_pLabel_LiveDetLevelSet", "Live Face Detection Security Level",
            m_pComboBox_LiveDetLevelSet = NewField<CComboBox>(h, "m_pComboBox_LiveDetLevelSet"));
        add("m_pLabel_liveDetAntiAttackCntLimit", "Max. Failed Attempts for Face Auth",
            m_pEdit_liveDetAntiAttackCntLimit = NewField<CLineEdit>(h, "m_pEdit_liveDetAntiAttackCntLimit"));
        add("m_pLabel_enableLiveDetAntiAttack", "Lock Authentication Failed Face",
            m_pComboBox_enableLiveDetAntiAttack = NewField<CComboBox>(h, "m_pComboBox_enableLiveDetAntiAttack"));
        add("m_pLabel_EnvirMode", "Application Mode",
            m_pComboBox_EnvirMode = NewField<CComboBox>(h, "m_pComboBox_EnvirMode"));
        add("m_pLabel_Face1And1MatchSecurityLevel", "Face 1:1 Match Security Level",
            m_pComboBox_Face1And1MatchSecurityLevel =
                NewField<CComboBox>(h, "m_pComboBox_Face1And1MatchSecurityLevel"));
        add("m_pLabel_Face1AndNMatchSecurityLevel", "Face 1:N Match Security Level",
            m_pComboBox_Face1AndNMatchSecurityLevel =
                NewField<CComboBox>(h, "m_pComboBox_Face1AndNMatchSecurityLevel"));
        FinishGrid(g, row);
    }

    // Zone.
    {
        QGridLayout* g = NewPage(m_pPage_ZoneAlarmIn, m_pAlarmInputToolWidget, "m_pAlarmInputToolWidget");
        QWidget* h = g->parentWidget();
        m_pLabelInputNickName = NewRowLabel(*this, h, "m_pLabelInputNickName", "Nick Name");
        m_plineEdit_AlarmInName = NewField<CLineEdit>(h, "m_plineEdit_AlarmInName");
        m_pLabelProbeType = NewRowLabel(*this, h, "m_pLabelProbeType", "Probe Type");
        m_pcomboBox_DetectorType = NewField<CComboBox>(h, "m_pcomboBox_DetectorType");
        m_pLabelDefenceType = NewRowLabel(*this, h, "m_pLabelDefenceType", "Defence Area Type");
        m_pcomboBox_DefenceType = NewField<CComboBox>(h, "m_pcomboBox_DefenceType");
        m_pLabelSensitivity = NewRowLabel(*this, h, "m_pLabelSensitivity", "Sensitivity");
        m_pComboboxSensitivity = NewField<CComboBox>(h, "m_pComboboxSensitivity");
        m_pLabelSelOutput = NewRowLabel(*this, h, "m_pLabelSelOutput", "Link Relay");
        m_ptreeView_AlarmOut = new CTableWidget(h);
        m_ptreeView_AlarmOut->setObjectName(QStringLiteral("m_ptreeView_AlarmOut"));
        m_ptreeView_AlarmOut->setFixedSize(220, 180);
        QLabel* labels[] = {m_pLabelInputNickName, m_pLabelProbeType, m_pLabelDefenceType, m_pLabelSensitivity,
                            m_pLabelSelOutput};
        QWidget* fields[] = {m_plineEdit_AlarmInName, m_pcomboBox_DetectorType, m_pcomboBox_DefenceType,
                             m_pComboboxSensitivity, m_ptreeView_AlarmOut};
        for (int i = 0; i < 5; ++i) {
            g->addWidget(labels[i], i, 0, i == 4 ? Qt::AlignTop | Qt::AlignRight : Qt::Alignment());
            g->addWidget(fields[i], i, 1);
        }
        FinishGrid(g, 5);
    }

    // Alarm output.
    {
        QGridLayout* g = NewPage(m_pPage_TriggerAlarmOut, m_pAlarmOutputToolWidget, "m_pAlarmOutputToolWidget");
        QWidget* h = g->parentWidget();
        m_pLabelOutputNickName = NewRowLabel(*this, h, "m_pLabelOutputNickName", "Nick Name");
        m_plineEdit_AlarmOutName = NewField<CLineEdit>(h, "m_plineEdit_AlarmOutName");
        m_pLabelOutputDelay = NewRowLabel(*this, h, "m_pLabelOutputDelay", "Output Delay(s)");
        m_plineEdit_AlarmOutDelay = NewField<CLineEdit>(h, "m_plineEdit_AlarmOutDelay");
        g->addWidget(m_pLabelOutputNickName, 0, 0);
        g->addWidget(m_plineEdit_AlarmOutName, 0, 1);
        g->addWidget(m_pLabelOutputDelay, 1, 0);
        g->addWidget(m_plineEdit_AlarmOutDelay, 1, 1);
        FinishGrid(g, 2);
    }

    // Channel controller.
    {
        QGridLayout* g =
            NewPage(m_pPage_ChannelController, m_pChannelControllerToolWidget, "m_pChannelControllerToolWidget");
        QWidget* h = g->parentWidget();
        auto icon = [&](const char* name) {
            auto* l = new CLabel(h);
            l->setObjectName(QLatin1String(name));
            l->setFixedSize(16, 16);
            l->setPixmap(QPixmap(QLatin1String(kPromptIcon)));
            l->setScaledContents(true);
            return l;
        };
        auto tip = [&](const char* name, const char* text) { return NewUnit(h, name, text); };
        // One grid row: label, field, unit, icon and tip in columns 0 to 4; any may be missing.
        auto put = [g](int row, std::initializer_list<QWidget*> cells) {
            int column = 0;
            for (QWidget* cell : cells) {
                if (cell)
                    g->addWidget(cell, row, column);
                ++column;
            }
        };
        auto box = [h](TesselGUIToolkit::CCheckBox*& member, const char* name, const char* text) {
            member = new TesselGUIToolkit::CCheckBox(Tr(text), h);
            member->setObjectName(QLatin1String(name));
            return member;
        };
        m_pLabel_PassingMode = NewRowLabel(*this, h, "m_pLabel_PassingMode", "Passing Mode");
        m_pComboBox_PassingMode = NewField<CComboBox>(h, "m_pComboBox_PassingMode");
        put(0, {m_pLabel_PassingMode, m_pComboBox_PassingMode});
        put(1, {nullptr,
                box(m_pCheckBox_FreePassingAuth, "m_pCheckBox_FreePassingAuth", "Enable Free Passing Authtication")});
        m_pLabel_OpenCloseDoorSpeed = NewRowLabel(*this, h, "m_pLabel_OpenCloseDoorSpeed", "Open/Close Door Speed");
        m_pLineEdit_OpenCloseDoorSpeed = NewField<CValidateLineEdit>(h, "m_pLineEdit_OpenCloseDoorSpeed");
        m_pLabel_OpenCloseDoorSpeedIcon = icon("m_pLabel_OpenCloseDoorSpeedIcon");
        m_pLabel_OpenCloseDoorSpeedTip =
            tip("m_pLabel_OpenCloseDoorSpeedTip", "The greater the value, the faster the open/close door speed.");
        put(2, {m_pLabel_OpenCloseDoorSpeed, m_pLineEdit_OpenCloseDoorSpeed, nullptr, m_pLabel_OpenCloseDoorSpeedIcon,
                m_pLabel_OpenCloseDoorSpeedTip});
        m_pLabel_HintToneTime = NewRowLabel(*this, h, "m_pLabel_HintToneTime", "Hint Tone Time");
        m_pLineEdit_HintToneTime = NewField<CValidateLineEdit>(h, "m_pLineEdit_HintToneTime");
        label_11 = NewUnit(h, "label_11", "s");
        m_pLabel_HintToneTimeIcon = icon("m_pLabel_HintToneTimeIcon");
        m_pLabel_HintToneTimeTip = tip("m_pLabel_HintToneTimeTip", "0-Hint tone continue to alarm end.");
        put(3, {m_pLabel_HintToneTime, m_pLineEdit_HintToneTime, label_11, m_pLabel_HintToneTimeIcon,
                m_pLabel_HintToneTimeTip});
        m_pLabel_TempDisplayUnit = NewRowLabel(*this, h, "m_pLabel_TempDisplayUnit", "Temperature Display Unit");
        m_pComboBox_TempDisplayUnit = NewField<CComboBox>(h, "m_pComboBox_TempDisplayUnit");
        put(4, {m_pLabel_TempDisplayUnit, m_pComboBox_TempDisplayUnit});
        m_pLabel_IRTimeout = NewRowLabel(*this, h, "m_pLabel_IRTimeout", "IR Timeout");
        m_pLineEdit_IRTimeout = NewField<CValidateLineEdit>(h, "m_pLineEdit_IRTimeout");
        label_12 = NewUnit(h, "label_12", "s");
        m_pLabel_IRTimeoutIcon = icon("m_pLabel_IRTimeoutIcon");
        m_pLabel_IRTimeoutTip = tip("m_pLabel_IRTimeoutTip", "0-Not detect triggered timeout.");
        put(5, {m_pLabel_IRTimeout, m_pLineEdit_IRTimeout, label_12, m_pLabel_IRTimeoutIcon, m_pLabel_IRTimeoutTip});
        m_pLabel_GateWingMaterial = NewRowLabel(*this, h, "m_pLabel_GateWingMaterial", "Gate Wing Material");
        m_pComboBox_GateWingMaterial = NewField<CComboBox>(h, "m_pComboBox_GateWingMaterial");
        put(6, {m_pLabel_GateWingMaterial, m_pComboBox_GateWingMaterial});
        m_pLabel_ChannelLength = NewRowLabel(*this, h, "m_pLabel_ChannelLength", "Channel Length");
        m_pLineEdit_ChannelLength = NewField<CValidateLineEdit>(h, "m_pLineEdit_ChannelLength");
        label_13 = NewUnit(h, "label_13", "mm");
        put(7, {m_pLabel_ChannelLength, m_pLineEdit_ChannelLength, label_13});
        put(8, {nullptr, box(m_pCheckBox_AlarmAreaNoAuth, "m_pCheckBox_AlarmAreaNoAuth", "Alarm Area NoAuth")});
        FinishGrid(g, 9, 5);
    }
    m_pStackedWidget->setCurrentIndex(1);
}

void CModifyControllerDeviceDialog::SetRangeItemLimit(int limit)
{
    g_nRangeItemLimit = std::max(1, limit);
}
int CModifyControllerDeviceDialog::GetRangeItemLimit()
{
    return g_nRangeItemLimit;
}

void CModifyControllerDeviceDialog::SplitStringToInts(std::vector<int>& out, const std::string& text, char separator)
{
    out.clear();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            std::istringstream in(piece);
            int value = 0;
            in >> value;
            out.push_back(value);
        }
        start = end + 1;
    }
}

CModifyControllerDeviceDialog::CModifyControllerDeviceDialog(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    // Every row label ends with a colon; the fingerprint interval and match mode rows wait
    // for a reader that has them.
    for (QLabel* label : m_ui.rowLabels)
        label->setText(label->text() + tr(":"));
    for (QWidget* field :
         {static_cast<QWidget*>(m_ui.m_pComboBox_FPInternal), static_cast<QWidget*>(m_ui.m_pComboBox_FPMatchMode)}) {
        field->hide();
        m_ui.readerLabels[field]->hide();
    }
    m_ui.m_pLabel_OpenCloseDoorSpeedTip->hide();
    m_ui.m_pLabel_HintToneTimeTip->hide();
    m_ui.m_pLabel_IRTimeoutTip->hide();
    m_ui.m_pLabel_OpenCloseDoorSpeedIcon->setToolTip(
        tr("The greater the value, the faster the open/close door speed."));
    m_ui.m_pLabel_IRTimeoutIcon->setToolTip(tr("0-Not detect triggered timeout."));
    m_ui.m_pLabel_HintToneTimeIcon->setToolTip(tr("0-Hint tone continue to alarm end."));

    struct Bar {
        CControlToolWidget* bar;
        const char* title;
        bool copy;
    };
    const Bar bars[] = {
        {m_ui.m_pDeviceToolWidget, "Device Information:", true},
        {m_ui.m_pDoorToolWidget, "Door Information:", true},
        {m_ui.m_pCardReaderToolWidget, "Card Reader Information:", true},
        {m_ui.m_pAlarmInputToolWidget, "Alarm Input Information", false},
        {m_ui.m_pAlarmOutputToolWidget, "Alarm Output Information", false},
        {m_ui.m_pChannelControllerToolWidget, "Channel Controller Information:", false},
    };
    for (const Bar& b : bars) {
        b.bar->SetAddBtnHidden(true);
        b.bar->SetDeleteBtnHidden(true);
        b.bar->SetSaveBtnHidden(false);
        b.bar->SetSaveBtnEnabled(false);
        b.bar->SetCopyToBtnHidden(!b.copy);
        if (b.copy)
            b.bar->SetCopyToBtnEnabled(false);
        b.bar->SetTitle(tr(b.title));
    }
    m_ui.m_pAlarmInputToolWidget->SetSwitchTexts(tr("Disarm"), tr("Arm"));
    m_ui.m_pAlarmOutputToolWidget->SetSwitchTexts(tr("OFF"), tr("On"));
    m_ui.m_pAlarmOutputToolWidget->SetSwitchBtnVisible(false);

    Viewhub::ZebDeviceNodeParam filter;
    filter.bShowDevices = true;
    filter.bShowOffline = true;
    filter.iReserved = 0;
    filter.abNodes = {false, false, false, false, false, true, true, true, false, true, true, false, false};
    m_pDeviceTreeModel = new Viewhub::CIACSDeviceManagerModel(
        filter, CHostPointerHolder::Instance()->GetDeviceManager(), Viewhub::ControllerDeviceAbilityParam(), this);
    m_ui.m_pDeviceTreeWidget->SetModel(m_pDeviceTreeModel);
    // Node names are read whole: the column grows with them and the panel scrolls.
    QTreeView* tree = m_ui.m_pDeviceTreeWidget->GetTreeView();
    tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tree->header()->setStretchLastSection(false);
    if (m_pDeviceTreeModel->rowCount() == 0)
        m_ui.m_pStackedWidget->setEnabled(false);
    else
        m_ui.m_pDeviceTreeWidget->SetCurrentIndexDirect(QModelIndex());

    InitCardReaderForm();
    InitDoorForm();
    InitZoneForm();
    InitAlarmOutForm();

    m_bSkipSavePrompt = true;
    OnDeviceTreeSelectionChanged();

    connect(this, &CModifyControllerDeviceDialog::SignalDownloadFinished, this,
            &CModifyControllerDeviceDialog::OnDownloadFinished);
    // The refresh job posts its signal to the dialog's thread (PostToGui): a direct connection.
    connect(this, &CModifyControllerDeviceDialog::SignalUploadFinished, this,
            &CModifyControllerDeviceDialog::OnUploadFinished);
    for (const Bar& b : bars) {
        connect(b.bar, &CControlToolWidget::SignalSaveBtnClicked, this,
                &CModifyControllerDeviceDialog::OnMoifyBtnClicked);
        if (b.copy)
            connect(b.bar, &CControlToolWidget::SignalCopyToBtnClicked, this,
                    &CModifyControllerDeviceDialog::OnCopyToBtnClicked);
    }
    connect(m_ui.m_pAlarmInputToolWidget, &CControlToolWidget::SignalSwitchBtnClicked, this,
            &CModifyControllerDeviceDialog::OnZoneArmBtnClicked);
    connect(m_ui.m_pAlarmOutputToolWidget, &CControlToolWidget::SignalSwitchBtnClicked, this,
            &CModifyControllerDeviceDialog::OnTriggerOpenBtnClicked);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CModifyControllerDeviceDialog::OnDeviceTreeSelectionChanged);
    connect(static_cast<QPushButton*>(m_ui.m_pPushButton_DoorStatus), &QPushButton::clicked, this,
            &CModifyControllerDeviceDialog::OnDoorStatusConfig);
    for (TesselGUIToolkit::CLabel* icon :
         {m_ui.m_pLabel_OpenCloseDoorSpeedIcon, m_ui.m_pLabel_HintToneTimeIcon, m_ui.m_pLabel_IRTimeoutIcon}) {
        connect(icon, &TesselGUIToolkit::CLabel::SignalMouseEnter, this, &CModifyControllerDeviceDialog::OnEnterTip);
        connect(icon, &TesselGUIToolkit::CLabel::SignalMouseLeave, this, &CModifyControllerDeviceDialog::OnLeaveTip);
    }

    resize(1000, 700);
    m_ui.m_pLabel_SwitchMode->hide();
    m_ui.m_pComboBox_SwitchMode->hide();
    m_ui.m_pStackedWidget->setCurrentWidget(m_ui.m_pPage_Door);
}

CModifyControllerDeviceDialog::~CModifyControllerDeviceDialog() = default;

void CModifyControllerDeviceDialog::GetCodeLengthBounds(int bounds[6]) const
{
    const int values[6] = {m_nDuressCodeMin, m_nDuressCodeMax,  m_nSuperPwdMin,
                           m_nSuperPwdMax,   m_nDismissCodeMin, m_nDismissCodeMax};
    std::copy(values, values + 6, bounds);
}

void CModifyControllerDeviceDialog::ShowFailure(const QString& heading)
{
    Info()->ShowInformationAtScreenRightBottom(heading + LastErrorText(), this, false, false, false);
}

void CModifyControllerDeviceDialog::ShowSuccess()
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Saving succeeded."), this, false, false,
                                                                          false);
}

void CModifyControllerDeviceDialog::ShowTip(QWidget* field, const QString& text)
{
    field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), text, nullptr);
}

bool CModifyControllerDeviceDialog::CheckRanges(QWidget* form)
{
    int bottom = 0, top = 0;
    if (QLineEdit* field = OutOfRangeField(form, bottom, top))
        return ShowTip(field, RangeTip(bottom, top)), false;
    return true;
}

void CModifyControllerDeviceDialog::ShowNoNode()
{
    m_ui.m_pDeviceToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pDeviceToolWidget->SetCopyToBtnEnabled(false);
    m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pDoorToolWidget->SetCopyToBtnEnabled(false);
    m_ui.m_pCardReaderToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pCardReaderToolWidget->SetCopyToBtnEnabled(false);
    m_ui.m_pAlarmInputToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pAlarmInputToolWidget->SetSwitchBtnEnabled(false);
    m_ui.m_pAlarmOutputToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pAlarmOutputToolWidget->SetSwitchBtnEnabled(false);
    m_ui.m_pChannelControllerToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pStackedWidget->setEnabled(false);
}

void CModifyControllerDeviceDialog::SetBarsEnabled(bool enabled)
{
    for (CControlToolWidget* bar : {m_ui.m_pDeviceToolWidget, m_ui.m_pDoorToolWidget, m_ui.m_pCardReaderToolWidget}) {
        bar->SetSaveBtnEnabled(enabled);
        bar->SetCopyToBtnEnabled(enabled);
    }
    for (CControlToolWidget* bar : {m_ui.m_pAlarmInputToolWidget, m_ui.m_pAlarmOutputToolWidget}) {
        bar->SetSaveBtnEnabled(enabled);
        bar->SetSwitchBtnEnabled(enabled);
    }
    m_ui.m_pChannelControllerToolWidget->SetSaveBtnEnabled(enabled);
}

void CModifyControllerDeviceDialog::OnDeviceTreeSelectionChanged()
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (!index.isValid() || isHidden()) {
        ShowNoNode();
        return;
    }
    SetBarsEnabled(m_bEditable);
    const std::string deviceGuid = index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString();
    orvane::IAbstractZebDevice* device = m_pDeviceTreeModel->FindDeviceByDeviceGUID(deviceGuid);
    if (device == nullptr) {
        // The shown form stays; if it was never read from its node it stays closed too.
        if (!m_bNodeRead)
            ShowNoNode();
        return;
    }

    // Offer to save the shown node before another replaces it.
    if (!m_bSkipSavePrompt) {
        orvane::IAbstractZebDevice* shown = m_pDeviceTreeModel->FindDeviceByDeviceGUID(m_stCurNode.strDeviceGUID);
        if (m_device.IsReachable(m_stCurNode.strDeviceGUID, shown) && m_bNodeRead && IsParamsModified() &&
            TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this,
                                                            QPixmap(QLatin1String(kInfoIcon))) == 1) {
            m_bSaveFailed = false;
            SaveParams(m_stCurNode);
            if (m_bSaveFailed)
                return;
        }
    }

    m_bSkipSavePrompt = false;
    m_nNodeType = index.data(Viewhub::NodeTypeRole).toInt();
    m_stCurNode.strDeviceGUID = deviceGuid;
    m_stCurNode.nNodeType = m_nNodeType;
    auto show = [&](QWidget* page) {
        m_ui.m_pStackedWidget->setEnabled(m_bEditable);
        m_ui.m_pStackedWidget->setCurrentWidget(page);
        // From here the form belongs to the new node; the read below says whether it holds its values.
        m_bNodeRead = false;
    };
    // A reader, zone or output: read it, then name it the shown node.
    using NodeRead = void (CModifyControllerDeviceDialog::*)(const std::string&, int, orvane::IAbstractZebDevice*);
    auto loadNode = [&](QWidget* page, NodeRead read, int noRole, int guidRole) {
        show(page);
        (this->*read)(m_stCurNode.strDeviceGUID, index.data(noRole).toInt(), device);
        m_stCurNode.nNodeNo = index.data(noRole).toInt();
        m_stCurNode.strNodeGUID = index.data(guidRole).toString().toStdString();
    };
    switch (m_nNodeType) {
    case Viewhub::ControllerNode:
        show(m_ui.m_pPage_Device);
        m_stCurNode.nNodeNo = 1;
        GetDeviceParams(m_stCurNode.strDeviceGUID, device);
        break;
    case Viewhub::DoorNode: {
        show(m_ui.m_pPage_Door);
        const std::string doorGuid = index.data(Viewhub::DoorGuidRole).toString().toStdString();
        GetDoorParams(m_stCurNode.strDeviceGUID, index.data(Viewhub::DoorNoRole).toInt(), device, doorGuid);
        m_stCurNode.nNodeNo = index.data(Viewhub::DoorNoRole).toInt();
        m_stCurNode.strNodeGUID = doorGuid;
        break;
    }
    case Viewhub::CardReaderNode:
        loadNode(m_ui.m_pPage_CardReader, &CModifyControllerDeviceDialog::GetCardReaderParams,
                 Viewhub::CardReaderNoRole, Viewhub::CardReaderGuidRole);
        break;
    case Viewhub::ZoneNode:
        loadNode(m_ui.m_pPage_ZoneAlarmIn, &CModifyControllerDeviceDialog::GetZoneParams, Viewhub::ZoneNoRole,
                 Viewhub::ZoneGuidRole);
        break;
    case Viewhub::AlarmOutNode:
        loadNode(m_ui.m_pPage_TriggerAlarmOut, &CModifyControllerDeviceDialog::GetAlarmOutParams,
                 Viewhub::AlarmOutNoRole, Viewhub::AlarmOutGuidRole);
        break;
    case Viewhub::ChannelControllerNode:
        show(m_ui.m_pPage_ChannelController);
        GetChannelControllerParams(m_stCurNode.strDeviceGUID, index.data(Viewhub::ChannelControllerNoRole).toInt(),
                                   device);
        break;
    default:
        m_ui.m_pDeviceToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pDeviceToolWidget->SetCopyToBtnEnabled(false);
        m_ui.m_pDoorToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pDoorToolWidget->SetCopyToBtnEnabled(false);
        m_ui.m_pChannelControllerToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pStackedWidget->setEnabled(false);
        return;
    }
    // A failed read leaves the values of the node shown before: nothing may write them to this one.
    if (!m_bNodeRead)
        ShowNoNode();
}

bool CModifyControllerDeviceDialog::IsParamsModified()
{
    // A row the device may not offer is compared only while visible; hidden, it counts as unchanged.
    const CModifyControllerDeviceDialogForm& f = m_ui;
    switch (m_nNodeType) {
    case Viewhub::ControllerNode:
        return FormDiffers(DeviceFields(f), m_stCurDeviceParams);
    case Viewhub::DoorNode:
        return FormDiffers(DoorFields(f), m_stCurDoorParams);
    case Viewhub::CardReaderNode:
        return FormDiffers(CardReaderFields(f), m_stCurCardReaderParams) ||
               f.m_pLineEdit_CardReaderName->text() != m_strCurCardReaderName;
    case Viewhub::ZoneNode:
        return FormDiffers(ZoneFields(f), m_stCurZoneParams) ||
               (f.m_ptreeView_AlarmOut->isVisible() && LinkRelayText() != m_stCurZoneParams.strLinkRelay);
    case Viewhub::AlarmOutNode:
        return FormDiffers(AlarmOutFields(f), m_stCurAlarmOutParams);
    case Viewhub::ChannelControllerNode:
        return FormDiffers(ChannelFields(f), m_stCurChannelParams);
    default:
        return false;
    }
}

void CModifyControllerDeviceDialog::OnMoifyBtnClicked()
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid())
        return;
    SaveParams(m_stCurNode);
}

bool CModifyControllerDeviceDialog::SaveParams(NodeParam& node)
{
    if (node.strDeviceGUID.empty() || node.nNodeType == 0)
        return false;
    // Every write road, the prompt's included, needs the right.
    if (!m_bEditable) {
        m_bSaveFailed = true;
        return false;
    }
    // The form holds another node's values until a read of this one succeeds.
    if (!m_bNodeRead) {
        m_bSaveFailed = true;
        ShowFailure(tr("Saving failed!"));
        return false;
    }
    switch (node.nNodeType) {
    case Viewhub::ControllerNode:
        SetDeviceParams(node.strDeviceGUID);
        break;
    case Viewhub::DoorNode:
        SetDoorParams(node.strDeviceGUID, node.nNodeNo, node.strNodeGUID);
        break;
    case Viewhub::CardReaderNode:
        SetCardReaderParams(node.strDeviceGUID, node.nNodeNo, node.strNodeGUID);
        break;
    case Viewhub::ZoneNode:
        SetZoneParams(node.strDeviceGUID, node.nNodeNo);
        break;
    case Viewhub::AlarmOutNode:
        SetAlarmOutParams(node.strDeviceGUID, node.nNodeNo);
        break;
    case Viewhub::ChannelControllerNode:
        SetChannelControllerParams(node.strDeviceGUID, node.nNodeNo);
        break;
    default:
        break;
    }
    return true;
}

void CModifyControllerDeviceDialog::OnUploadBtnClicked()
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid())
        return;
    // The pool job only queues the signal to the dialog's thread.
    Doorward::RunWithChaseDialog(
        this,
        [](CModifyControllerDeviceDialog* self) { PostToGui(self, [self] { emit self->SignalUploadFinished(); }); },
        this, QStringLiteral(":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif"), tr("Processing..."));
    m_bSkipSavePrompt = true;
    OnDeviceTreeSelectionChanged();
}

void CModifyControllerDeviceDialog::OnDownloadFinished() {}
void CModifyControllerDeviceDialog::OnUploadFinished() {}

void CModifyControllerDeviceDialog::OnDoorStatusConfig()
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (!index.isValid())
        return;
    CStatusPeriodDlg dlg(index.data(Viewhub::DoorGuidRole).toString().toStdString(), this);
    dlg.exec();
}

void CModifyControllerDeviceDialog::OnEnterTip()
{
    const QObject* s = sender();
    if (s == m_ui.m_pLabel_OpenCloseDoorSpeedIcon)
        m_ui.m_pLabel_OpenCloseDoorSpeedTip->show();
    else if (s == m_ui.m_pLabel_HintToneTimeIcon)
        m_ui.m_pLabel_HintToneTimeTip->show();
    else if (s == m_ui.m_pLabel_IRTimeoutIcon)
        m_ui.m_pLabel_IRTimeoutTip->show();
}

void CModifyControllerDeviceDialog::OnLeaveTip()
{
    const QObject* s = sender();
    if (s == m_ui.m_pLabel_OpenCloseDoorSpeedIcon)
        m_ui.m_pLabel_OpenCloseDoorSpeedTip->hide();
    else if (s == m_ui.m_pLabel_HintToneTimeIcon)
        m_ui.m_pLabel_HintToneTimeTip->hide();
    else if (s == m_ui.m_pLabel_IRTimeoutIcon)
        m_ui.m_pLabel_IRTimeoutTip->hide();
}

void CModifyControllerDeviceDialog::SetConfigRight(bool right)
{
    m_bEditable = right;
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    auto disable = [this] {
        for (CControlToolWidget* bar :
             {m_ui.m_pDoorToolWidget, m_ui.m_pDeviceToolWidget, m_ui.m_pCardReaderToolWidget}) {
            bar->SetSaveBtnEnabled(false);
            bar->SetCopyToBtnEnabled(false);
        }
        for (CControlToolWidget* bar :
             {m_ui.m_pAlarmInputToolWidget, m_ui.m_pAlarmOutputToolWidget, m_ui.m_pChannelControllerToolWidget})
            bar->SetSaveBtnEnabled(false);
        m_ui.m_pStackedWidget->setEnabled(false);
    };
    if (!index.isValid()) {
        disable();
        return;
    }
    const int treeType = index.data(Viewhub::NodeTypeRole).toInt();
    // The modification test must look at the form on screen, which may not be the tree's
    // current node (a refused check, or a device the model lacks).
    m_nNodeType = m_stCurNode.nNodeType != 0 ? m_stCurNode.nNodeType : treeType;
    static const int kKinds[] = {Viewhub::ControllerNode, Viewhub::DoorNode,     Viewhub::CardReaderNode,
                                 Viewhub::ZoneNode,       Viewhub::AlarmOutNode, Viewhub::ChannelControllerNode};
    if (std::find(std::begin(kKinds), std::end(kKinds), treeType) == std::end(kKinds) || m_stCurNode.nNodeType == 0) {
        disable();
        m_ui.m_pAlarmInputToolWidget->SetSwitchBtnEnabled(false);
        m_ui.m_pAlarmOutputToolWidget->SetSwitchBtnEnabled(false);
        return;
    }
    // A form whose read failed holds another node's values: the right does not open it.
    const bool open = right && m_bNodeRead;
    for (CControlToolWidget* bar : {m_ui.m_pDoorToolWidget, m_ui.m_pDeviceToolWidget}) {
        bar->SetSaveBtnEnabled(open);
        bar->SetCopyToBtnEnabled(open);
    }
    m_ui.m_pCardReaderToolWidget->setEnabled(open);
    m_ui.m_pCardReaderToolWidget->SetSaveBtnEnabled(open);
    m_ui.m_pCardReaderToolWidget->SetCopyToBtnEnabled(open);
    for (CControlToolWidget* bar : {m_ui.m_pAlarmInputToolWidget, m_ui.m_pAlarmOutputToolWidget}) {
        bar->SetSaveBtnEnabled(open);
        bar->SetSwitchBtnEnabled(open);
    }
    m_ui.m_pChannelControllerToolWidget->setEnabled(open);
    m_ui.m_pChannelControllerToolWidget->SetSaveBtnEnabled(open);
    m_ui.m_pStackedWidget->setEnabled(open);
}

void CModifyControllerDeviceDialog::OnCopyToBtnClicked()
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid() || !m_bEditable)
        return;
    if (IsParamsModified()) {
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(tr("Confirm"), tr("Must save the current configuration."), this,
                                                       QPixmap());
        return;
    }
    CopyParamsToNodes(m_stCurNode);
}

bool CModifyControllerDeviceDialog::GetDoorStatusPeriods(std::string doorGuid,
                                                         QMap<int, std::vector<TesselGUIToolkit::ScheduleData>>& week)
{
    switch (m_device.GetDoorStatusPeriods(doorGuid, week)) {
    case CDeviceParamController::PeriodRead::Read:
        return true;
    case CDeviceParamController::PeriodRead::Failed:
        Info()->ShowInfoAtRightBottomANDAddEvent(tr("Failed to get door state period."), this);
        return false;
    default:
        return false;
    }
}

bool CModifyControllerDeviceDialog::CopyParamsToNodes(NodeParam& node)
{
    if (node.strDeviceGUID.empty() || node.nNodeType == 0 || node.nNodeNo == 0)
        return false;
    // The kept copy is the node shown before until a read of this one succeeds.
    if (!m_bNodeRead)
        return false;
    int kind = 0;
    std::string source;
    CStatusPeriodMgr::WeekMap week;
    switch (node.nNodeType) {
    case Viewhub::ControllerNode:
        kind = 0;
        source = node.strDeviceGUID;
        break;
    case Viewhub::DoorNode:
        kind = 1;
        source = node.strNodeGUID;
        if (!GetDoorStatusPeriods(node.strNodeGUID, week))
            return false;
        break;
    case Viewhub::CardReaderNode:
        kind = 2;
        source = node.strNodeGUID;
        break;
    default:
        return true;
    }
    CCopyToDlg dlg(source, kind, this);
    if (dlg.exec() != 1)
        return true;
    const QList<std::string> targets = dlg.GetSelectedDevices();
    if (targets.isEmpty())
        return false;

    const CDeviceParamController::CopyOutcome outcome =
        m_device.CopyTo(kind, targets, m_stCurDeviceParams, m_stCurDoorParams, week, m_stCurCardReaderParams);
    const int taken = outcome.taken;
    const QStringList& failures = outcome.failures;
    // Success only when every chosen target was sent and took the record.
    QString text;
    if (taken == targets.size())
        text = tr("Copy succeed.");
    else if (taken > 0)
        text = tr("Partially succeeded. The failed item is:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    else
        text = tr("Copy failed. The failed item is:") + QLatin1Char('\n') + failures.join(QLatin1Char('\n'));
    Info()->ShowInfoAtRightBottomANDAddEvent(text, this);
    return true;
}

void CModifyControllerDeviceDialog::SwitchNode(int kind, CControlToolWidget* bar, const char* okText,
                                               const char* failText)
{
    if (!m_bEditable)
        return;
    const int wanted = bar->GetSwitchState() == 1 ? 0 : 1;
    if (m_device.SwitchNode(m_stCurNode.strDeviceGUID, m_stCurNode.nNodeNo, kind, wanted)) {
        bar->SetSwitchState(wanted);
        Info()->ShowInformationAtScreenRightBottom(tr(okText), this, false, false, false);
    } else {
        Info()->ShowInformationAtScreenRightBottom(tr(failText) + LastErrorText(), this, false, false, false);
    }
}

void CModifyControllerDeviceDialog::OnZoneArmBtnClicked()
{
    if (m_stCurNode.nNodeType == Viewhub::ZoneNode)
        SwitchNode(2, m_ui.m_pAlarmInputToolWidget, "Zone operate succeed.", "Zone operate failed.");
}

void CModifyControllerDeviceDialog::OnTriggerOpenBtnClicked()
{
    if (m_stCurNode.nNodeType == Viewhub::AlarmOutNode)
        SwitchNode(3, m_ui.m_pAlarmOutputToolWidget, "Trigger operate succeed.", "Trigger operate failed.");
}

// ---- Controller device -------------------------------------------------------------------

void CModifyControllerDeviceDialog::GetDeviceParams(const std::string& deviceGuid, orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    conduit::DeviceParamAbility ability;
    if (!m_device.GetDeviceAbility(deviceGuid, ability)) {
        m_ui.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        ability = conduit::DeviceParamAbility();
    }
    const uint8_t flags[] = {ability.byRS485Backup,
                             ability.byDisplaySnapPicture,
                             ability.byDisplayCardNo,
                             ability.byDisplayUserInfo,
                             ability.byOverlayUserInfo,
                             ability.byVoicePrompt,
                             ability.byUploadLinkagePicture,
                             ability.bySaveScreenshot,
                             ability.byKeyInputCardNo,
                             ability.byWifiProbe,
                             ability.byEnable34G};
    const auto boxes = m_ui.DeviceBoxes();
    bool any = false;
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setVisible(flags[i] != 0);
        any = any || flags[i] != 0;
    }
    if (!any) {
        m_ui.m_pDeviceToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pDeviceToolWidget->SetCopyToBtnEnabled(false);
        return;
    }
    conduit::DeviceParam params;
    if (!m_device.GetDeviceParams(deviceGuid, params)) {
        m_ui.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurDeviceParams = params;
    RecordToForm(DeviceFields(m_ui), params);
    m_bNodeRead = true;
}

void CModifyControllerDeviceDialog::SetDeviceParams(const std::string& deviceGuid)
{
    conduit::DeviceParam params;
    FormToRecord(DeviceFields(m_ui), params);
    if (m_device.SetDeviceParams(deviceGuid, params))
        ShowSuccess();
    else
        ShowFailure(tr("Saving failed!"));
    m_stCurDeviceParams = params;
}

// ---- Door --------------------------------------------------------------------------------

void CModifyControllerDeviceDialog::InitDoorForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_pLineEdit_DoorName->setValidator(new TesselGUIToolkit::CRegExpValidator(64, this));
    for (QComboBox* combo :
         {static_cast<QComboBox*>(f.m_pComboBox_Magnetic), static_cast<QComboBox*>(f.m_pComboBox_BtnType)}) {
        combo->addItem(tr("Remain Open"), 1);
        combo->addItem(tr("Remain Closed"), 0);
    }
    f.m_pComboBox_EnableLockDoor->addItem(tr("Yes"), 1);
    f.m_pComboBox_EnableLockDoor->addItem(tr("No"), 0);
    PutRanges(DoorFields(f), this);
    for (QLineEdit* code :
         {static_cast<QLineEdit*>(f.m_pLineEdit_DuressCode), static_cast<QLineEdit*>(f.m_pLineEdit_SuperPwd),
          static_cast<QLineEdit*>(f.m_pLineEdit_DismissCode)}) {
        code->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]+$")), this));
        code->setMaxLength(8);
        code->setEchoMode(QLineEdit::Password);
    }
}

namespace {
// Integer validator and tool tip from a range capability; anything but two pieces leaves both.
void RangeFiller(QLineEdit* field, QObject* owner, const std::string& ability)
{
    int a = 0, b = 0;
    if (ReadRange(ability, a, b))
        PutRange(field, owner, a, b);
}

// A code field's length bounds; a range reaching 4 starts at 4.
void CodeLengthFiller(QLineEdit* field, QObject* owner, const std::string& ability, int& minimum, int& maximum)
{
    int a = 0, b = 0;
    if (!ReadRange(ability, a, b))
        return;
    maximum = b;
    minimum = (a <= 4 && b >= 4) ? 4 : a;
    const QRegExp refused(QStringLiteral("[^0-9]{%1,%2}").arg(minimum).arg(maximum), Qt::CaseSensitive,
                          QRegExp::RegExp);
    PutValidator(field, new TesselGUIToolkit::CRegExpValidator(refused, owner));
}
} // namespace

void CModifyControllerDeviceDialog::SetDoorLockedTimeRange(const std::string& a)
{
    RangeFiller(m_ui.m_pLineEdit_DoorLockedTime, this, a);
}
void CModifyControllerDeviceDialog::SetDisabledPersonTimeRange(const std::string& a)
{
    RangeFiller(m_ui.m_pLineEdit_DisabledPerson, this, a);
}
void CModifyControllerDeviceDialog::SetOpenTimeoutRange(const std::string& a)
{
    RangeFiller(m_ui.m_pLineEdit_Timeout, this, a);
}
void CModifyControllerDeviceDialog::SetLadderDelayTimeRange(const std::string& a)
{
    RangeFiller(m_ui.m_pLineEdit_LadderDelayTime, this, a);
}
void CModifyControllerDeviceDialog::SetDuressCodeLength(const std::string& a)
{
    CodeLengthFiller(m_ui.m_pLineEdit_DuressCode, this, a, m_nDuressCodeMin, m_nDuressCodeMax);
}
void CModifyControllerDeviceDialog::SetSuperPwdLength(const std::string& a)
{
    CodeLengthFiller(m_ui.m_pLineEdit_SuperPwd, this, a, m_nSuperPwdMin, m_nSuperPwdMax);
}
void CModifyControllerDeviceDialog::SetDismissCodeLength(const std::string& a)
{
    CodeLengthFiller(m_ui.m_pLineEdit_DismissCode, this, a, m_nDismissCodeMin, m_nDismissCodeMax);
}

void CModifyControllerDeviceDialog::GetDoorParams(const std::string& deviceGuid, int doorNo,
                                                  orvane::IAbstractZebDevice* device, const std::string& doorGuid)
{
    if (device == nullptr)
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::DoorInfoParams params;
    params.iDoorNo = doorNo;
    conduit::DoorAbility ability;
    if (!m_device.GetDoorAbility(deviceGuid, ability)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    f.m_pLabel_DoorLockedTime->setText(
        (device->GetDeviceCapabilities()->IsElevatorController ? tr("Floor Relay Open Time") : tr("Door Locked Time")) +
        tr(":"));
    struct Row {
        const std::string& ability;
        void (CModifyControllerDeviceDialog::*filler)(const std::string&);
        std::vector<QWidget*> widgets;
    };
    const Row rows[] = {
        {ability.strDoorLockedTimeAbility,
         &CModifyControllerDeviceDialog::SetDoorLockedTimeRange,
         {f.m_pLabel_DoorLockedTime, f.m_pLineEdit_DoorLockedTime, f.label_2}},
        {ability.strDisabledPersonTimeAbility,
         &CModifyControllerDeviceDialog::SetDisabledPersonTimeRange,
         {f.m_pLabel_DisabledPerson, f.m_pLineEdit_DisabledPerson, f.label_3}},
        {ability.strOpenTimeoutAbility,
         &CModifyControllerDeviceDialog::SetOpenTimeoutRange,
         {f.m_pLabel_Timeout, f.m_pLineEdit_Timeout, f.label_4}},
        {ability.strDuressCodeAbility,
         &CModifyControllerDeviceDialog::SetDuressCodeLength,
         {f.m_pLabel_DuressCode, f.m_pLineEdit_DuressCode}},
        {ability.strSuperPwdAbility,
         &CModifyControllerDeviceDialog::SetSuperPwdLength,
         {f.m_pLabel_SuperPwd, f.m_pLineEdit_SuperPwd}},
        {ability.strDismissCodeAbility,
         &CModifyControllerDeviceDialog::SetDismissCodeLength,
         {f.m_pLabel_DismissCode, f.m_pLineEdit_DismissCode}},
        {ability.strLadderDelayTimeAbility,
         &CModifyControllerDeviceDialog::SetLadderDelayTimeRange,
         {f.m_pLabel_LadderDelayTime, f.m_pLineEdit_LadderDelayTime, f.label_9}},
        {ability.strMagneticTypeAbility, nullptr, {f.m_pLabel_Magnetic, f.m_pComboBox_Magnetic}},
        {ability.strBtnTypeAbility, nullptr, {f.m_pLabel_BtnType, f.m_pComboBox_BtnType}},
        {ability.strEnableLockDoorAbility, nullptr, {f.m_pLabel_EnableLockDoor, f.m_pComboBox_EnableLockDoor}},
    };
    for (const Row& row : rows) {
        const bool shown = !row.ability.empty();
        if (shown && row.filler)
            (this->*row.filler)(row.ability);
        for (QWidget* w : row.widgets)
            w->setVisible(shown);
    }
    if (!m_device.GetDoorParams(deviceGuid, params)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurDoorParams = params;
    const DoorRows fields = DoorFields(f);
    RecordToForm(fields, params, 0, 1);
    if (m_pDeviceTreeModel->GetDoor(doorGuid) == nullptr)
        return;
    // The host's name of the door follows the device's.
    if (!f.m_pLineEdit_DoorName->text().isEmpty() &&
        m_device.RenameDoor(m_pDeviceTreeModel, doorGuid,
                            TesselGUIToolkit::ConvertFromUnicode(f.m_pLineEdit_DoorName->text().trimmed())) !=
            CDeviceParamController::RenameResult::Renamed)
        Info()->ShowInformationAtScreenRightBottom(tr("Saving failed!"), this, false, false, false);
    RecordToForm(fields, params, 1);
    m_bNodeRead = true;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

bool CModifyControllerDeviceDialog::CheckDoorParams(const std::string& deviceGuid)
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    // The abilities of the device the write goes to, also when the prompt saves after a node
    // of another device was chosen.
    conduit::DoorAbility ability;
    m_device.GetDoorAbility(deviceGuid, ability);
    if (f.m_pLineEdit_DoorName->text().trimmed().isEmpty())
        return ShowTip(f.m_pLineEdit_DoorName, tr("Nick name cannot be empty.")), false;
    auto ranged = [&](QLineEdit* field, const std::string& range) {
        if (!Shown(field))
            return true;
        if (field->text().isEmpty())
            return ShowTip(field, tr("Parameter cannot be empty.")), false;
        int a = 0, b = 0;
        if (!ReadRange(range, a, b))
            return false;
        const int v = field->text().toInt();
        if (v < a || v > b)
            return ShowTip(field, RangeTip(a, b)), false;
        return true;
    };
    if (!ranged(f.m_pLineEdit_DoorLockedTime, ability.strDoorLockedTimeAbility) ||
        !ranged(f.m_pLineEdit_DisabledPerson, ability.strDisabledPersonTimeAbility))
        return false;
    if (Shown(f.m_pLineEdit_Timeout) && f.m_pLineEdit_Timeout->text().isEmpty())
        return ShowTip(f.m_pLineEdit_Timeout, tr("Parameter cannot be empty.")), false;
    auto code = [&](QLineEdit* field, int minimum, int maximum) {
        const int n = field->text().size();
        if (Shown(field) && n != 0 && (n < minimum || n > maximum))
            return ShowTip(field, RangeTip(minimum, maximum)), false;
        return true;
    };
    if (!code(f.m_pLineEdit_DuressCode, m_nDuressCodeMin, m_nDuressCodeMax) ||
        !code(f.m_pLineEdit_SuperPwd, m_nSuperPwdMin, m_nSuperPwdMax) ||
        !code(f.m_pLineEdit_DismissCode, m_nDismissCodeMin, m_nDismissCodeMax))
        return false;
    const QString duress = f.m_pLineEdit_DuressCode->text();
    const QString super = f.m_pLineEdit_SuperPwd->text();
    const QString dismiss = f.m_pLineEdit_DismissCode->text();
    if (!duress.isEmpty() && duress == super)
        return ShowTip(f.m_pLineEdit_DuressCode, tr("DuressCode and Super Password is same.")), false;
    if (!duress.isEmpty() && duress == dismiss)
        return ShowTip(f.m_pLineEdit_DuressCode, tr("DuressCode and DismissCode is same.")), false;
    if (!super.isEmpty() && super == dismiss)
        return ShowTip(f.m_pLineEdit_SuperPwd, tr("Super Password and DismissCode is same.")), false;
    if (Shown(f.m_pLineEdit_LadderDelayTime) && f.m_pLineEdit_LadderDelayTime->text().isEmpty())
        return ShowTip(f.m_pLineEdit_LadderDelayTime, tr("Parameter cannot be empty.")), false;
    return CheckRanges(m_ui.m_pPage_Door);
}

void CModifyControllerDeviceDialog::SetDoorParams(const std::string& deviceGuid, int doorNo,
                                                  const std::string& doorGuid)
{
    if (!CheckDoorParams(deviceGuid)) {
        m_bSaveFailed = true;
        return;
    }
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::DoorInfoParams params;
    params.iDoorNo = doorNo;
    FormToRecord(DoorFields(f), params);
    const auto renamed = m_device.RenameDoor(m_pDeviceTreeModel, doorGuid, params.strDoorName);
    if (renamed == CDeviceParamController::RenameResult::NoNode)
        return;
    if (renamed == CDeviceParamController::RenameResult::Refused) {
        Info()->ShowInformationAtScreenRightBottom(tr("Saving failed!"), this, false, false, false);
        return;
    }
    if (m_device.SetDoorParams(deviceGuid, params))
        ShowSuccess();
    else
        ShowFailure(tr("Saving failed!"));
    m_stCurDoorParams = params;
}

// ---- Card reader -------------------------------------------------------------------------

namespace {

// Adds a range-built item unless the list is already at its limit; true while there is room.
bool AddRangeItem(QComboBox* combo, const QString& text, int value)
{
    if (combo->count() >= g_nRangeItemLimit)
        return false;
    combo->addItem(text, value);
    return true;
}

// One item per value from a to b; v = 0 gives the zero item. A huge range is cut at the limit.
void RangeToCombo(QComboBox* combo, const std::string& ability, const QString& zeroText, int zeroValue,
                  const std::function<QString(int)>& pattern)
{
    int a = 0, b = 0;
    if (!ReadRange(ability, a, b))
        return;
    // The same range builds the same items: a reload of a node of the same device keeps them.
    const QString builtFrom = QString::fromStdString(ability) + QLatin1Char('|') + zeroText + QLatin1Char('|') +
                              QString::number(g_nRangeItemLimit);
    if (combo->property("rangeBuiltFrom").toString() == builtFrom)
        return;
    combo->setProperty("rangeBuiltFrom", builtFrom);
    combo->clear();
    for (long long v = a; v <= b; ++v) {
        const bool room = v == 0 ? AddRangeItem(combo, zeroText, zeroValue)
                                 : AddRangeItem(combo, pattern(static_cast<int>(v)), static_cast<int>(v));
        if (!room) {
            KLOG_WARN(kLogger, "A range of %d to %d holds more than %d items; the rest is left out.", a, b,
                      g_nRangeItemLimit);
            return;
        }
    }
}

QString Seconds(int v)
{
    return QString::number(v) + Tr("s");
}

template <size_t N> void ValuesToCombo(QComboBox* combo, const std::string& ability, const Option (&table)[N])
{
    std::vector<int> values;
    CModifyControllerDeviceDialog::SplitStringToInts(values, ability, ',');
    if (values.empty())
        return;
    ComboItems items;
    for (const Option& o : table) {
        if (std::find(values.begin(), values.end(), o.value) != values.end())
            items.emplace_back(Tr(o.text), o.value);
    }
    SetComboItems(combo, items);
}

void GradesToCombo(QComboBox* combo, const std::string& ability)
{
    const std::vector<std::string> pieces = Split(ability, ',');
    if (pieces.empty())
        return;
    ComboItems items;
    for (int i = 0; i < 18; ++i) {
        const bool listed = Contains(pieces, kGrades[i]) || (i == 10 && Contains(pieces, " 3/10000"));
        if (!listed)
            continue;
        const QString text = i < 15 ? QLatin1String(kGrades[i]) + Tr(" False Acceptance Rate") : Tr(kGrades[i]);
        items.emplace_back(text, i + 1);
    }
    SetComboItems(combo, items);
}

QString BiometricText(int mask)
{
    QStringList parts;
    if (mask & 1)
        parts << Tr("fingerprint");
    if (mask & 2)
        parts << Tr("face");
    if (mask & 4)
        parts << Tr("vein");
    return parts.join(QLatin1Char('+'));
}

} // namespace

void CModifyControllerDeviceDialog::InitCardReaderForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_pLineEdit_CardReaderName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    for (QComboBox* c :
         {static_cast<QComboBox*>(f.m_pComboBox_CardReaderEnable), static_cast<QComboBox*>(f.m_pComboBox_EnableAlarm),
          static_cast<QComboBox*>(f.m_pComboBox_AntiTamperDetection)}) {
        c->addItem(tr("Yes"), 1);
        c->addItem(tr("No"), 0);
    }
    for (QComboBox* c : {static_cast<QComboBox*>(f.m_pComboBox_OKLED), static_cast<QComboBox*>(f.m_pComboBox_ErrorLED),
                         static_cast<QComboBox*>(f.m_pComboBox_Buzzer)}) {
        c->addItem(tr("Cathode"), 0);
        c->addItem(tr("Anode"), 1);
    }
    PutRanges(CardReaderFields(f), this);
    f.m_pLineEdit_BiometricRecognitioAbility->setReadOnly(true);
    f.m_pLineEdit_CardReaderDes->setReadOnly(true);
    f.m_pComboBox_SwitchMode->addItem(tr("Normal Mode"), 0);
    f.m_pComboBox_SwitchMode->addItem(tr("Issuing Card Mode"), 1);
    for (int i = 0; i < 17; ++i) {
        const QString text = i < 15 ? QLatin1String(kGrades[i]) + tr(" False Acceptance Rate") : tr(kGrades[i]);
        f.m_pComboBox_FingerprintIdentificationGrade->addItem(text, i + 1);
    }
}

void CModifyControllerDeviceDialog::GetCardReaderParams(const std::string& deviceGuid, int readerNo,
                                                        orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::CardReaderInfoParams params;
    params.iReaderNo = readerNo;
    conduit::CardReaderAbility ab;
    if (!m_device.GetCardReaderAbility(deviceGuid, ab)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    auto row = [&](QWidget* field, const std::string& ability, const std::function<void()>& builder = nullptr) {
        const bool shown = !ability.empty();
        if (shown && builder)
            builder();
        field->setVisible(shown);
        f.readerLabels[field]->setVisible(shown);
        if (f.readerUnits.contains(field))
            f.readerUnits[field]->setVisible(shown);
    };
    auto lineRange = [&](QLineEdit* field, const std::string& ability, bool tip, int* lo = nullptr, int* hi = nullptr) {
        int a = 0, b = 0;
        if (!ReadRange(ability, a, b))
            return;
        if (lo && hi)
            *lo = a, *hi = b;
        PutValidator(field, lo ? static_cast<QValidator*>(new TesselGUIToolkit::CIntValidator(a, b, this))
                               : static_cast<QValidator*>(new QIntValidator(a, b, this)));
        if (tip)
            field->setToolTip(RangeTip(a, b));
    };
    row(f.m_pLineEdit_BiometricRecognitioAbility, ab.strBiometricAbility);
    row(f.m_pLineEdit_CardReaderDes, ab.strDescriptionAbility);
    row(f.m_pLineEdit_CardReadRoarTime, ab.strRoarTimeAbility);
    row(f.m_pComboBox_FingerprintIdentificationGrade, ab.strFPGradeAbility,
        [&] { GradesToCombo(f.m_pComboBox_FingerprintIdentificationGrade, ab.strFPGradeAbility); });
    row(f.m_pComboBox_FPQuality, ab.strFPQualityAbility, [&] {
        static const char* const kLevels[] = {"Low", "Medium", "High", "Highest"};
        RangeToCombo(f.m_pComboBox_FPQuality, ab.strFPQualityAbility, tr("Invalid"), 0, [](int v) {
            return v > 8 || v < 0 ? QString() : Tr(kLevels[(v - 1) % 4]) + QLatin1String(v <= 4 ? "(V1)" : "(V2)");
        });
        // Levels outside 1 to 8 add no item.
        for (int i = f.m_pComboBox_FPQuality->count() - 1; i >= 0; --i) {
            const int v = f.m_pComboBox_FPQuality->itemData(i).toInt();
            if (v < 0 || v > 8)
                f.m_pComboBox_FPQuality->removeItem(i);
        }
    });
    row(f.m_pComboBox_FPTimeOut, ab.strFPTimeOutAbility,
        [&] { RangeToCombo(f.m_pComboBox_FPTimeOut, ab.strFPTimeOutAbility, tr("Limitless"), 255, Seconds); });
    row(f.m_pComboBox_FPInternal, ab.strFPIntervalAbility,
        [&] { RangeToCombo(f.m_pComboBox_FPInternal, ab.strFPIntervalAbility, tr("No Delay"), 255, Seconds); });
    row(f.m_pComboBox_FPMatchMode, ab.strFPMatchModeAbility, [&] {
        RangeToCombo(f.m_pComboBox_FPMatchMode, ab.strFPMatchModeAbility, tr("Auto"), 255,
                     [](int v) { return Tr("Quick Mode") + QLatin1Char(' ') + QString::number(v); });
    });
    row(f.m_pComboBox_FPSensitive, ab.strFPSensitivityAbility, [&] {
        RangeToCombo(f.m_pComboBox_FPSensitive, ab.strFPSensitivityAbility, tr("Invalid"), 0,
                     [](int v) { return Tr("Sensitivity level") + QLatin1Char(' ') + QString::number(v); });
    });
    row(f.m_pComboBox_FPCondition, ab.strFPLightConditionAbility, [&] {
        const std::vector<std::string> pieces = Split(ab.strFPLightConditionAbility, ',');
        if (pieces.empty())
            return;
        f.m_pComboBox_FPCondition->clear();
        f.m_pComboBox_FPCondition->addItem(tr("Invalid"), 0);
        for (const Option& o : kLightConditions) {
            if (Contains(pieces, o.keyword))
                f.m_pComboBox_FPCondition->addItem(tr(o.text), o.value);
        }
    });
    const bool anyFinger = Shown(f.m_pComboBox_FingerprintIdentificationGrade) || Shown(f.m_pComboBox_FPQuality) ||
                           Shown(f.m_pComboBox_FPTimeOut) || Shown(f.m_pComboBox_FPInternal) ||
                           Shown(f.m_pComboBox_FPMatchMode) || Shown(f.m_pComboBox_FPSensitive) ||
                           Shown(f.m_pComboBox_FPCondition);
    f.m_pLabelFingerprint->setVisible(anyFinger);
    row(f.m_pLineEdit_FaceThreshold, ab.strFace1NThresholdAbility,
        [&] { lineRange(f.m_pLineEdit_FaceThreshold, ab.strFace1NThresholdAbility, true); });
    row(f.m_pLineEdit_FaceQuality, ab.strFaceQualityAbility,
        [&] { lineRange(f.m_pLineEdit_FaceQuality, ab.strFaceQualityAbility, true); });
    row(f.m_pComboBox_FaceTimeOut, ab.strFaceTimeOutAbility,
        [&] { RangeToCombo(f.m_pComboBox_FaceTimeOut, ab.strFaceTimeOutAbility, tr("Limitless"), 255, Seconds); });
    row(f.m_pComboBox_FaceInternal, ab.strFaceIntervalAbility,
        [&] { RangeToCombo(f.m_pComboBox_FaceInternal, ab.strFaceIntervalAbility, tr("No Delay"), 255, Seconds); });
    row(f.m_pLineEdit_FaceSensitometry, ab.strFaceSensitometryAbility, [&] {
        f.m_pLineEdit_FaceSensitometry->setEnabled(false);
        lineRange(f.m_pLineEdit_FaceSensitometry, ab.strFaceSensitometryAbility, false);
    });
    row(f.m_pLineEdit_Face1And1MathThreshold, ab.strFace11ThresholdAbility,
        [&] { lineRange(f.m_pLineEdit_Face1And1MathThreshold, ab.strFace11ThresholdAbility, true); });
    row(f.m_pComboBox_LivingBodyDetect, ab.strLivingBodyDetectAbility,
        [&] { FillByKeywords(f.m_pComboBox_LivingBodyDetect, ab.strLivingBodyDetectAbility, kLivingBody); });
    row(f.m_pComboBox_Face1And1MatchSecurityLevel, ab.strFace11SecurityLevelAbility, [&] {
        FillByKeywords(f.m_pComboBox_Face1And1MatchSecurityLevel, ab.strFace11SecurityLevelAbility, kSecurityLevels);
    });
    row(f.m_pComboBox_Face1AndNMatchSecurityLevel, ab.strFace1NSecurityLevelAbility, [&] {
        FillByKeywords(f.m_pComboBox_Face1AndNMatchSecurityLevel, ab.strFace1NSecurityLevelAbility, kSecurityLevels);
    });
    row(f.m_pComboBox_EnvirMode, ab.strEnvirModeAbility,
        [&] { ValuesToCombo(f.m_pComboBox_EnvirMode, ab.strEnvirModeAbility, kEnvirModes); });
    row(f.m_pComboBox_LiveDetLevelSet, ab.strLiveDetLevelAbility,
        [&] { ValuesToCombo(f.m_pComboBox_LiveDetLevelSet, ab.strLiveDetLevelAbility, kLiveDetLevels); });
    row(f.m_pEdit_liveDetAntiAttackCntLimit, ab.strLiveDetAntiAttackCntLimitAbility, [&] {
        std::vector<int> ends;
        SplitStringToInts(ends, ab.strLiveDetAntiAttackCntLimitAbility, ':');
        if (ends.size() != 2)
            return;
        m_nLiveDetAntiAttackCntMin = ends[0];
        m_nLiveDetAntiAttackCntMax = ends[1];
        PutRange(f.m_pEdit_liveDetAntiAttackCntLimit, this, ends[0], ends[1]);
    });
    row(f.m_pComboBox_enableLiveDetAntiAttack, ab.strEnableLiveDetAntiAttackAbility, [&] {
        ValuesToCombo(f.m_pComboBox_enableLiveDetAntiAttack, ab.strEnableLiveDetAntiAttackAbility, kAntiAttack);
    });
    int capLo = 0, capHi = 0, numLo = 0, numHi = 0;
    row(f.m_pLineEdit_FingerCapacity, ab.strFPCapacityAbility,
        [&] { lineRange(f.m_pLineEdit_FingerCapacity, ab.strFPCapacityAbility, true, &capLo, &capHi); });
    row(f.m_pLineEdit_FingerNum, ab.strFPNumAbility,
        [&] { lineRange(f.m_pLineEdit_FingerNum, ab.strFPNumAbility, true, &numLo, &numHi); });
    const QWidget* faceFields[] = {f.m_pLineEdit_FaceThreshold,
                                   f.m_pLineEdit_FaceQuality,
                                   f.m_pComboBox_FaceTimeOut,
                                   f.m_pComboBox_FaceInternal,
                                   f.m_pLineEdit_FaceSensitometry,
                                   f.m_pLineEdit_Face1And1MathThreshold,
                                   f.m_pComboBox_LivingBodyDetect,
                                   f.m_pComboBox_Face1And1MatchSecurityLevel,
                                   f.m_pComboBox_Face1AndNMatchSecurityLevel,
                                   f.m_pComboBox_EnvirMode,
                                   f.m_pComboBox_LiveDetLevelSet,
                                   f.m_pEdit_liveDetAntiAttackCntLimit,
                                   f.m_pComboBox_enableLiveDetAntiAttack};
    f.m_pLabelFace->setVisible(std::any_of(std::begin(faceFields), std::end(faceFields), Shown));

    if (!m_device.GetCardReaderParams(deviceGuid, params)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurCardReaderParams = params;
    m_strCurCardReaderName = TesselGUIToolkit::ConvertToUnicode(m_device.GetCardReaderName(device, readerNo));
    f.m_pLineEdit_CardReaderName->setText(m_strCurCardReaderName);
    f.m_pLineEdit_CardReaderName->setCursorPosition(0);

    RecordToForm(CardReaderFields(f), params);
    if (Shown(f.m_pLineEdit_BiometricRecognitioAbility))
        f.m_pLineEdit_BiometricRecognitioAbility->setText(BiometricText(params.iBiometricAbility));
    if (Shown(f.m_pLineEdit_CardReaderDes))
        f.m_pLineEdit_CardReaderDes->setText(TesselGUIToolkit::ConvertToUnicode(params.strDescription));
    auto clamp = [](QLineEdit* e, int v, int lo, int hi) {
        if (!Shown(e))
            return;
        e->setReadOnly(true);
        if (v > hi)
            v = hi;
        if (v < lo)
            v = lo;
        e->setText(QString::number(v));
    };
    clamp(f.m_pLineEdit_FingerCapacity, params.iFPCapacity, capLo, capHi);
    clamp(f.m_pLineEdit_FingerNum, params.iFPNum, numLo, numHi);
    m_bNodeRead = true;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

bool CModifyControllerDeviceDialog::CheckCardReaderParams()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    if (f.m_pLineEdit_CardReaderName->text().trimmed().isEmpty())
        return ShowTip(f.m_pLineEdit_CardReaderName, tr("Nick name cannot be empty.")), false;
    QLineEdit* required[] = {
        f.m_pLineEdit_SwipingCard,      f.m_pLineEdit_Interval,         f.m_pLineEdit_SwipingTimes,
        f.m_pLineEdit_OfflineDetection, f.m_pLineEdit_CardReadRoarTime, f.m_pLineEdit_FaceThreshold,
        f.m_pLineEdit_FaceQuality,      f.m_pLineEdit_FaceSensitometry, f.m_pLineEdit_Face1And1MathThreshold};
    for (QLineEdit* field : required) {
        if (!Shown(field))
            continue;
        if (field->text().isEmpty())
            return ShowTip(field, tr("Parameter cannot be empty.")), false;
        if (field == f.m_pLineEdit_SwipingTimes && field->text().toInt() < 1)
            return ShowTip(field, RangeTip(1, 10)), false;
    }
    QLineEdit* attempts = f.m_pEdit_liveDetAntiAttackCntLimit;
    if (Shown(attempts)) {
        const int v = attempts->text().toInt();
        if (v < m_nLiveDetAntiAttackCntMin || v > m_nLiveDetAntiAttackCntMax)
            return ShowTip(attempts, RangeTip(m_nLiveDetAntiAttackCntMin, m_nLiveDetAntiAttackCntMax)), false;
    }
    return CheckRanges(m_ui.m_pPage_CardReader);
}

void CModifyControllerDeviceDialog::SetCardReaderParams(const std::string& deviceGuid, int readerNo,
                                                        const std::string& readerGuid)
{
    if (!CheckCardReaderParams()) {
        m_bSaveFailed = true;
        return;
    }
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::CardReaderInfoParams p;
    p.iReaderNo = readerNo;
    FormToRecord(CardReaderFields(f), p);
    const auto renamed =
        m_device.RenameCardReader(m_pDeviceTreeModel, readerGuid,
                                  TesselGUIToolkit::ConvertFromUnicode(f.m_pLineEdit_CardReaderName->text().trimmed()));
    if (renamed == CDeviceParamController::RenameResult::NoNode)
        return;
    if (renamed == CDeviceParamController::RenameResult::Refused) {
        Info()->ShowInformationAtScreenRightBottom(tr("Saving failed!"), this, false, false, false);
        return;
    }
    if (m_device.SetCardReaderParams(deviceGuid, p))
        Info()->ShowInformationAtScreenRightBottom(tr("Saving succeeded."), this, false, false, false);
    else
        ShowFailure(tr("Saving failed!"));
    m_strCurCardReaderName = f.m_pLineEdit_CardReaderName->text();
    m_stCurCardReaderParams = p;
}

// The switch shows the node's state as the device reports it: a digit above 0 is on. False
// when the load stops here (a failed read, or a state text too short for the node).
bool CModifyControllerDeviceDialog::ReadSwitchState(const std::string& deviceGuid, int number, bool zone,
                                                    CControlToolWidget* bar)
{
    conduit::AlarmHostMainStatus status;
    if (!m_device.GetAlarmStates(deviceGuid, status)) {
        m_ui.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return false;
    }
    const std::string& states = zone ? status.strAlarmInStatus : status.strAlarmOutStatus;
    if (number < 0 || static_cast<int>(states.size()) <= number) {
        bar->SetSwitchBtnVisible(false);
        return false;
    }
    bar->SetSwitchState(states[static_cast<size_t>(number)] - '0' > 0 ? 1 : 0);
    return true;
}

// ---- Zone --------------------------------------------------------------------------------

void CModifyControllerDeviceDialog::InitZoneForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_plineEdit_AlarmInName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    FillAll(f.m_pcomboBox_DetectorType, kDetectorTypes);
    FillAll(f.m_pcomboBox_DefenceType, kZoneTypes);
    // Until the first rebuild the vibration zone reads as the older builds named it.
    f.m_pcomboBox_DefenceType->setItemText(f.m_pcomboBox_DefenceType->findData(9), tr("24 Hour Vibration Zone"));
    f.m_pComboboxSensitivity->clear();
    for (const Option& o : kSensitivities)
        f.m_pComboboxSensitivity->addItem(QLatin1String(o.text) + tr("ms"), o.value);
    f.m_ptreeView_AlarmOut->SetColumnCount(1);
    f.m_ptreeView_AlarmOut->SetHeaderLabels({QObject::tr("Select All")});
    f.m_ptreeView_AlarmOut->SetHeaderCheckable(0, true);
    f.m_ptreeView_AlarmOut->SetHeaderCheckState(0, Qt::Unchecked);
}

void CModifyControllerDeviceDialog::FillDetectorTypeCombo(const std::string& k)
{
    FillByKeywords(m_ui.m_pcomboBox_DetectorType, k, kDetectorTypes);
}
void CModifyControllerDeviceDialog::FillDefenceTypeCombo(const std::string& k)
{
    FillByKeywords(m_ui.m_pcomboBox_DefenceType, k, kZoneTypes);
}
void CModifyControllerDeviceDialog::FillSensitivityCombo(const std::string& k)
{
    const std::vector<std::string> pieces = Split(k, ',');
    if (pieces.empty())
        return;
    m_ui.m_pComboboxSensitivity->clear();
    for (const Option& o : kSensitivities) {
        if (Contains(pieces, o.keyword))
            m_ui.m_pComboboxSensitivity->addItem(QLatin1String(o.text) + tr("ms"), o.value);
    }
}

bool CModifyControllerDeviceDialog::FillLinkRelayTable(orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return false;
    TesselGUIToolkit::CTableWidget* table = m_ui.m_ptreeView_AlarmOut;
    table->Clear();
    std::vector<::AlarmOutInfo> outputs;
    if (!m_device.GetAlarmOutList(device, outputs) || outputs.empty())
        return false;
    for (const ::AlarmOutInfo& o : outputs) {
        table->AddBottomLevelItem();
        const int row = table->GetRowCount() - 1;
        table->SetText(row, 0, TesselGUIToolkit::ConvertToUnicode(o.strName));
        table->SetCheckState(row, 0, false);
        table->SetUserDefineData(row, 0, static_cast<unsigned>(o.iAlarmOutNo), Qt::UserRole);
    }
    return true;
}

std::string CModifyControllerDeviceDialog::LinkRelayText() const
{
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_ptreeView_AlarmOut;
    std::string text;
    for (int row = 0; row < table->GetRowCount(); ++row)
        text += table->GetUserDefineData(row, 0, Qt::CheckStateRole).toInt() == Qt::Unchecked ? '0' : '1';
    return text;
}

void CModifyControllerDeviceDialog::GetZoneParams(const std::string& deviceGuid, int zoneNo,
                                                  orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    if (device->GetLinkState() < 0) {
        f.m_pStackedWidget->setEnabled(false);
        Info()->ShowInformationAtScreenRightBottom(tr("Getting Parameters failed!") +
                                                       CPublicClientController::GetErrorMessageByCode(13, 7009),
                                                   this, false, false, false);
        return;
    }
    const ::DeviceCapabilityItem item = device->GetDeviceCapabilities()->zoneItem;
    f.m_pPage_ZoneAlarmIn->setEnabled(item.bConfigurable);
    struct Row {
        const std::string& keywords;
        void (CModifyControllerDeviceDialog::*fill)(const std::string&);
        QLabel* label;
        QWidget* combo;
    };
    const Row rows[] = {
        {item.strKeywords1, &CModifyControllerDeviceDialog::FillDetectorTypeCombo, f.m_pLabelProbeType,
         f.m_pcomboBox_DetectorType},
        {item.strKeywords2, &CModifyControllerDeviceDialog::FillDefenceTypeCombo, f.m_pLabelDefenceType,
         f.m_pcomboBox_DefenceType},
        {item.strKeywords3, &CModifyControllerDeviceDialog::FillSensitivityCombo, f.m_pLabelSensitivity,
         f.m_pComboboxSensitivity},
    };
    for (const Row& r : rows) {
        if (!r.keywords.empty())
            (this->*r.fill)(r.keywords);
        r.label->setVisible(!r.keywords.empty());
        r.combo->setVisible(!r.keywords.empty());
    }
    const int outputs = device->GetAlarmOutCount();
    // Outputs whose list cannot be read hide the row: a save then keeps the links as read.
    m_bZoneRelayKnown = outputs > 0 && FillLinkRelayTable(device);
    f.m_pLabelSelOutput->setVisible(m_bZoneRelayKnown);
    f.m_ptreeView_AlarmOut->setVisible(m_bZoneRelayKnown);
    f.m_pAlarmInputToolWidget->SetSwitchBtnVisible(item.bControl);

    conduit::ZoneAlarmInputParams params;
    params.iZoneNo = zoneNo;
    if (!m_device.GetZoneParams(deviceGuid, params)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurZoneParams = params;
    RecordToForm(ZoneFields(f), params);
    if (m_bZoneRelayKnown) {
        const int rows = std::min<int>(
            {static_cast<int>(params.strLinkRelay.size()), outputs, f.m_ptreeView_AlarmOut->GetRowCount()});
        for (int i = 0; i < rows; ++i)
            f.m_ptreeView_AlarmOut->SetCheckState(i, 0, params.strLinkRelay[static_cast<size_t>(i)] != '0');
    }
    m_bNodeRead = true;
    if (item.bControl && !ReadSwitchState(deviceGuid, zoneNo, true, f.m_pAlarmInputToolWidget))
        return;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

bool CModifyControllerDeviceDialog::CheckZoneParams()
{
    QLineEdit* name = m_ui.m_plineEdit_AlarmInName;
    if (!Shown(name))
        return true;
    if (TesselGUIToolkit::ConvertFromUnicode(name->text()).size() > 32)
        return ShowTip(name, tr("The name cannot contain more than 32 characters.")), false;
    return true;
}

void CModifyControllerDeviceDialog::SetZoneParams(const std::string& deviceGuid, int zoneNo)
{
    if (!CheckZoneParams()) {
        m_bSaveFailed = true;
        return;
    }
    CModifyControllerDeviceDialogForm& f = m_ui;
    // Rows the device offers no choice for send what was read for them.
    conduit::ZoneAlarmInputParams params = m_stCurZoneParams;
    params.iZoneNo = zoneNo;
    FormToRecord(ZoneFields(f), params);
    if (Shown(f.m_ptreeView_AlarmOut) && m_bZoneRelayKnown)
        params.strLinkRelay = LinkRelayText();
    if (m_device.SetZoneParams(deviceGuid, params)) {
        ShowSuccess();
        m_stCurZoneParams = params;
    } else {
        ShowFailure(tr("Saving failed!"));
    }
}

// ---- Alarm output ------------------------------------------------------------------------

void CModifyControllerDeviceDialog::InitAlarmOutForm()
{
    m_ui.m_plineEdit_AlarmOutName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    m_ui.m_plineEdit_AlarmOutDelay->setValidator(new TesselGUIToolkit::CIntValidator(0, 5999, this));
    m_ui.m_plineEdit_AlarmOutDelay->setToolTip(RangeTip(0, 5999));
}

void CModifyControllerDeviceDialog::GetAlarmOutParams(const std::string& deviceGuid, int alarmOutNo,
                                                      orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    if (device->GetLinkState() < 0) {
        f.m_pStackedWidget->setEnabled(false);
        Info()->ShowInformationAtScreenRightBottom(tr("Getting Parameters failed!") +
                                                       CPublicClientController::GetErrorMessageByCode(13, 7009),
                                                   this, false, false, false);
        return;
    }
    const ::DeviceCapabilities* caps = device->GetDeviceCapabilities();
    f.m_pPage_TriggerAlarmOut->setEnabled(caps->iAlarmOutEnabled != 0);
    if (caps->iAlarmOutDelayMin != 0 || caps->iAlarmOutDelayMax != 0) {
        f.m_plineEdit_AlarmOutDelay->show();
        PutValidator(f.m_plineEdit_AlarmOutDelay,
                     new TesselGUIToolkit::CIntValidator(caps->iAlarmOutDelayMin, caps->iAlarmOutDelayMax, this));
        f.m_plineEdit_AlarmOutDelay->setToolTip(RangeTip(caps->iAlarmOutDelayMin, caps->iAlarmOutDelayMax));
    }
    f.m_pAlarmOutputToolWidget->SetSwitchBtnVisible(caps->iAlarmOutSwitch != 0);
    conduit::TriggerAlarmOutParams params;
    params.iAlarmOutNo = alarmOutNo;
    if (!m_device.GetAlarmOutParams(deviceGuid, params)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurAlarmOutParams = params;
    RecordToForm(AlarmOutFields(f), params);
    m_bNodeRead = true;
    if (caps->iAlarmOutSwitch != 0 && !ReadSwitchState(deviceGuid, alarmOutNo, false, f.m_pAlarmOutputToolWidget))
        return;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

bool CModifyControllerDeviceDialog::CheckAlarmOutParams()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    if (Shown(f.m_plineEdit_AlarmOutName) &&
        TesselGUIToolkit::ConvertFromUnicode(f.m_plineEdit_AlarmOutName->text()).size() > 32)
        return ShowTip(f.m_plineEdit_AlarmOutName, tr("The name cannot contain more than 32 characters.")), false;
    if (Shown(f.m_plineEdit_AlarmOutDelay) && f.m_plineEdit_AlarmOutDelay->text().trimmed().isEmpty())
        return ShowTip(f.m_plineEdit_AlarmOutDelay, tr("Parameter cannot be empty.")), false;
    return CheckRanges(m_ui.m_pPage_TriggerAlarmOut);
}

void CModifyControllerDeviceDialog::SetAlarmOutParams(const std::string& deviceGuid, int alarmOutNo)
{
    if (!CheckAlarmOutParams()) {
        m_bSaveFailed = true;
        return;
    }
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::TriggerAlarmOutParams params;
    params.iAlarmOutNo = alarmOutNo;
    FormToRecord(AlarmOutFields(f), params);
    if (m_device.SetAlarmOutParams(deviceGuid, params)) {
        ShowSuccess();
        m_stCurAlarmOutParams = params;
    } else {
        ShowFailure(tr("Saving failed!"));
    }
}

// ---- Channel controller ------------------------------------------------------------------

void CModifyControllerDeviceDialog::FillPassingModeCombo(const std::string& k)
{
    FillByKeywords(m_ui.m_pComboBox_PassingMode, k, kPassingModes);
}
void CModifyControllerDeviceDialog::FillTempDisplayUnitCombo(const std::string& k)
{
    FillByKeywords(m_ui.m_pComboBox_TempDisplayUnit, k, kTempUnits);
}
void CModifyControllerDeviceDialog::FillGateWingMaterialCombo(const std::string& k)
{
    const std::vector<std::string> pieces = Split(k, ',');
    if (pieces.empty())
        return;
    m_ui.m_pComboBox_GateWingMaterial->clear();
    for (const Option& o : kMaterials) {
        if (Contains(pieces, o.keyword))
            m_ui.m_pComboBox_GateWingMaterial->addItem(tr(o.text), QString::fromLatin1(o.keyword));
    }
}
void CModifyControllerDeviceDialog::SetOpenCloseDoorSpeedRange(const std::string& r)
{
    RangeFiller(m_ui.m_pLineEdit_OpenCloseDoorSpeed, this, r);
}
void CModifyControllerDeviceDialog::SetHintToneTimeRange(const std::string& r)
{
    RangeFiller(m_ui.m_pLineEdit_HintToneTime, this, r);
}
void CModifyControllerDeviceDialog::SetIRTimeoutRange(const std::string& r)
{
    RangeFiller(m_ui.m_pLineEdit_IRTimeout, this, r);
}
void CModifyControllerDeviceDialog::SetChannelLengthRange(const std::string& r)
{
    RangeFiller(m_ui.m_pLineEdit_ChannelLength, this, r);
}

void CModifyControllerDeviceDialog::GetChannelControllerParams(const std::string& deviceGuid, int,
                                                               orvane::IAbstractZebDevice*)
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::ChannelControllerAbility ab;
    if (!m_device.GetChannelAbility(deviceGuid, ab)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    auto setRow = [this](const std::string& ability, void (CModifyControllerDeviceDialog::*build)(const std::string&),
                         std::initializer_list<QWidget*> widgets) {
        const bool shown = !ability.empty();
        if (shown && build)
            (this->*build)(ability);
        for (QWidget* w : widgets)
            w->setVisible(shown);
    };
    setRow(ab.strPassingModeAbility, &CModifyControllerDeviceDialog::FillPassingModeCombo,
           {f.m_pLabel_PassingMode, f.m_pComboBox_PassingMode});
    f.m_pCheckBox_FreePassingAuth->setVisible(!ab.strFreePassingAuthAbility.empty());
    setRow(ab.strOpenCloseDoorSpeedAbility, &CModifyControllerDeviceDialog::SetOpenCloseDoorSpeedRange,
           {f.m_pLabel_OpenCloseDoorSpeed, f.m_pLineEdit_OpenCloseDoorSpeed, f.m_pLabel_OpenCloseDoorSpeedIcon});
    if (ab.strOpenCloseDoorSpeedAbility.empty())
        f.m_pLabel_OpenCloseDoorSpeedTip->hide();
    setRow(ab.strHintToneTimeAbility, &CModifyControllerDeviceDialog::SetHintToneTimeRange,
           {f.m_pLabel_HintToneTime, f.m_pLineEdit_HintToneTime, f.label_11, f.m_pLabel_HintToneTimeIcon});
    setRow(ab.strTempDisplayUnitAbility, &CModifyControllerDeviceDialog::FillTempDisplayUnitCombo,
           {f.m_pLabel_TempDisplayUnit, f.m_pComboBox_TempDisplayUnit});
    setRow(ab.strIRTimeoutAbility, &CModifyControllerDeviceDialog::SetIRTimeoutRange,
           {f.m_pLabel_IRTimeout, f.m_pLineEdit_IRTimeout, f.label_12, f.m_pLabel_IRTimeoutIcon});
    f.m_pCheckBox_AlarmAreaNoAuth->setVisible(!ab.strAlarmAreaNoAuthAbility.empty());
    setRow(ab.strGateWingMaterialAbility, &CModifyControllerDeviceDialog::FillGateWingMaterialCombo,
           {f.m_pLabel_GateWingMaterial, f.m_pComboBox_GateWingMaterial});
    setRow(ab.strChannelLengthAbility, &CModifyControllerDeviceDialog::SetChannelLengthRange,
           {f.m_pLineEdit_ChannelLength, f.m_pLabel_ChannelLength, f.label_13});

    conduit::ChannelControllerParams params;
    if (!m_device.GetChannelParams(deviceGuid, params)) {
        f.m_pStackedWidget->setEnabled(false);
        ShowFailure(tr("Getting Parameters failed!"));
        return;
    }
    m_stCurChannelParams = params;
    RecordToForm(ChannelFields(f), params);
    m_bNodeRead = true;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

bool CModifyControllerDeviceDialog::CheckChannelControllerParams()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    const std::pair<QLineEdit*, QString> fields[] = {
        {f.m_pLineEdit_OpenCloseDoorSpeed, tr("Parameter cannot be empty.")},
        {f.m_pLineEdit_HintToneTime, tr("Parameter cannot be empty.")},
        {f.m_pLineEdit_IRTimeout, tr("Parameter cannot be empty.")},
        {f.m_pLineEdit_ChannelLength, tr("Channel Length cannot be empty.")},
    };
    for (const auto& field : fields) {
        if (Shown(field.first) && field.first->text().isEmpty())
            return ShowTip(field.first, field.second), false;
    }
    return CheckRanges(m_ui.m_pPage_ChannelController);
}

void CModifyControllerDeviceDialog::SetChannelControllerParams(const std::string& deviceGuid, int)
{
    if (!CheckChannelControllerParams()) {
        m_bSaveFailed = true;
        return;
    }
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::ChannelControllerParams p;
    FormToRecord(ChannelFields(f), p);
    if (m_device.SetChannelParams(deviceGuid, p))
        ShowSuccess();
    else
        ShowFailure(tr("Saving failed!"));
    m_stCurChannelParams = p;
}

} // namespace Doorward
