#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "Keel/Log.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScrollArea.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/Common/ControlToolWidget.h"

#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

// The card reader node's form: the general rows, and the fingerprint and face rows the reader
// offers, their lists and ranges built from its capabilities.
namespace Doorward {
namespace DeviceDialogParts {

// The card reader form: the general rows every reader has, then the fingerprint and face rows
// as the reader offers them. The host's name, the read-only texts and the fingerprint counts
// are read on their own.
Rows<conduit::CardReaderInfoParams> CardReaderFields(const CModifyControllerDeviceDialogForm& f)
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

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

namespace {

const char* const kLogger = "DeviceParameters";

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

const Option kPolarities[] = {{nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Cathode"), 0},
                              {nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Anode"), 1}};
const Option kSwitchModes[] = {{nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Normal Mode"), 0},
                               {nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Issuing Card Mode"), 1}};

// Adds a range-built item unless the list is already at its limit; true while there is room.
bool AddRangeItem(QComboBox* combo, const QString& text, int value)
{
    if (combo->count() >= CModifyControllerDeviceDialog::GetRangeItemLimit())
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
                              QString::number(CModifyControllerDeviceDialog::GetRangeItemLimit());
    if (combo->property("rangeBuiltFrom").toString() == builtFrom)
        return;
    combo->setProperty("rangeBuiltFrom", builtFrom);
    combo->clear();
    for (long long v = a; v <= b; ++v) {
        const bool room = v == 0 ? AddRangeItem(combo, zeroText, zeroValue)
                                 : AddRangeItem(combo, pattern(static_cast<int>(v)), static_cast<int>(v));
        if (!room) {
            KLOG_WARN(kLogger, "A range of %d to %d holds more than %d items; the rest is left out.", a, b,
                      CModifyControllerDeviceDialog::GetRangeItemLimit());
            return;
        }
    }
}

QString Seconds(int v)
{
    return QString::number(v) + Tr("s");
}

// The grades that are listed, grade i as value i + 1.
ComboItems GradeItems(const std::function<bool(int)>& listed)
{
    ComboItems items;
    for (int i = 0; i < 18; ++i) {
        if (listed(i))
            items.emplace_back(i < 15 ? QLatin1String(kGrades[i]) + Tr(" False Acceptance Rate") : Tr(kGrades[i]),
                               i + 1);
    }
    return items;
}

void GradesToCombo(QComboBox* combo, const std::string& ability)
{
    const std::vector<std::string> pieces = Split(ability, ',');
    if (pieces.empty())
        return;
    SetComboItems(combo, GradeItems([&pieces](int i) {
                      return Contains(pieces, kGrades[i]) || (i == 10 && Contains(pieces, " 3/10000"));
                  }));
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

void CModifyControllerDeviceDialogForm::SetupCardReaderPage()
{
    using namespace TesselGUIToolkit;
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
    add("m_pLabel_Interval", "Interval", m_pLineEdit_Interval = NewField<CLineEdit>(h, "m_pLineEdit_Interval"), true);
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
        m_pComboBox_Face1And1MatchSecurityLevel = NewField<CComboBox>(h, "m_pComboBox_Face1And1MatchSecurityLevel"));
    add("m_pLabel_Face1AndNMatchSecurityLevel", "Face 1:N Match Security Level",
        m_pComboBox_Face1AndNMatchSecurityLevel = NewField<CComboBox>(h, "m_pComboBox_Face1AndNMatchSecurityLevel"));
    FinishGrid(g, row);
}

void CModifyControllerDeviceDialog::InitCardReaderForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_pLineEdit_CardReaderName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    for (QComboBox* c :
         {static_cast<QComboBox*>(f.m_pComboBox_CardReaderEnable), static_cast<QComboBox*>(f.m_pComboBox_EnableAlarm),
          static_cast<QComboBox*>(f.m_pComboBox_AntiTamperDetection)})
        FillAll(c, kYesNo);
    for (QComboBox* c : {static_cast<QComboBox*>(f.m_pComboBox_OKLED), static_cast<QComboBox*>(f.m_pComboBox_ErrorLED),
                         static_cast<QComboBox*>(f.m_pComboBox_Buzzer)})
        FillAll(c, kPolarities);
    PutRanges(CardReaderFields(f), this);
    f.m_pLineEdit_BiometricRecognitioAbility->setReadOnly(true);
    f.m_pLineEdit_CardReaderDes->setReadOnly(true);
    FillAll(f.m_pComboBox_SwitchMode, kSwitchModes);
    // Before a reader names its grades the list offers all but the last.
    SetComboItems(f.m_pComboBox_FingerprintIdentificationGrade, GradeItems([](int i) { return i < 17; }));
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
    if (!m_device.GetCardReaderAbility(deviceGuid, ab))
        return ShowReadFailure();
    auto row = [&](QWidget* field, const std::string& ability, const std::function<void()>& builder = nullptr) {
        // A reader row is its field, its label and its unit if it has one.
        std::vector<QWidget*> widgets = {field, f.readerLabels[field]};
        if (f.readerUnits.contains(field))
            widgets.push_back(f.readerUnits[field]);
        ShowOffered(ability, builder, widgets);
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
        FillByKeywords(f.m_pComboBox_FPCondition, ab.strFPLightConditionAbility, kLightConditions,
                       {{tr("Invalid"), 0}});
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
        [&] { FillByValues(f.m_pComboBox_EnvirMode, ab.strEnvirModeAbility, kEnvirModes); });
    row(f.m_pComboBox_LiveDetLevelSet, ab.strLiveDetLevelAbility,
        [&] { FillByValues(f.m_pComboBox_LiveDetLevelSet, ab.strLiveDetLevelAbility, kLiveDetLevels); });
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
        FillByValues(f.m_pComboBox_enableLiveDetAntiAttack, ab.strEnableLiveDetAntiAttackAbility, kAntiAttack);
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

    if (!m_device.GetCardReaderParams(deviceGuid, params))
        return ShowReadFailure();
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
    if (!SaveChecked(CheckCardReaderParams()))
        return;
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

} // namespace Doorward
