#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/Common/ControlToolWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QStackedWidget>

// The channel controller node's form: passing mode, speeds and times in the ranges the device
// gives, with their hint icons and tips.
namespace Doorward {
namespace DeviceDialogParts {

Rows<conduit::ChannelControllerParams> ChannelFields(const CModifyControllerDeviceDialogForm& f)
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

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

namespace {

const char* const kPromptIcon = ":/Orvane/Doorward/Images/Doorward/Doorward/Icon/prompt.png";

const Option kPassingModes[] = {{"ByChannelController", "By Channel Controller", 0},
                                {"ByRightController", "By Right Controller", 1}};
const Option kTempUnits[] = {{"Centigrade", "Centigrade", 0}, {"Fahrenheit", "Fahrenheit", 1}};
const Option kMaterials[] = {{"Acrylic", "Acrylic", 0}, {"StellPipe", "StellPipe", 1}};

// The tip a hint icon shows while the mouse is over it.
QLabel* TipOf(const CModifyControllerDeviceDialogForm& f, const QObject* icon)
{
    if (icon == f.m_pLabel_OpenCloseDoorSpeedIcon)
        return f.m_pLabel_OpenCloseDoorSpeedTip;
    if (icon == f.m_pLabel_HintToneTimeIcon)
        return f.m_pLabel_HintToneTimeTip;
    if (icon == f.m_pLabel_IRTimeoutIcon)
        return f.m_pLabel_IRTimeoutTip;
    return nullptr;
}

} // namespace

void CModifyControllerDeviceDialogForm::SetupChannelPage()
{
    using namespace TesselGUIToolkit;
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
    put(1,
        {nullptr, box(m_pCheckBox_FreePassingAuth, "m_pCheckBox_FreePassingAuth", "Enable Free Passing Authtication")});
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
    // The device takes the material by its keyword.
    FillByKeywords(m_ui.m_pComboBox_GateWingMaterial, k, kMaterials, {}, TextOf, ItemData::Keyword);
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
    if (!m_device.GetChannelAbility(deviceGuid, ab))
        return ShowReadFailure();
    ShowOffered(this, ab.strPassingModeAbility, &CModifyControllerDeviceDialog::FillPassingModeCombo,
                {f.m_pLabel_PassingMode, f.m_pComboBox_PassingMode});
    f.m_pCheckBox_FreePassingAuth->setVisible(!ab.strFreePassingAuthAbility.empty());
    ShowOffered(this, ab.strOpenCloseDoorSpeedAbility, &CModifyControllerDeviceDialog::SetOpenCloseDoorSpeedRange,
                {f.m_pLabel_OpenCloseDoorSpeed, f.m_pLineEdit_OpenCloseDoorSpeed, f.m_pLabel_OpenCloseDoorSpeedIcon});
    if (ab.strOpenCloseDoorSpeedAbility.empty())
        f.m_pLabel_OpenCloseDoorSpeedTip->hide();
    ShowOffered(this, ab.strHintToneTimeAbility, &CModifyControllerDeviceDialog::SetHintToneTimeRange,
                {f.m_pLabel_HintToneTime, f.m_pLineEdit_HintToneTime, f.label_11, f.m_pLabel_HintToneTimeIcon});
    ShowOffered(this, ab.strTempDisplayUnitAbility, &CModifyControllerDeviceDialog::FillTempDisplayUnitCombo,
                {f.m_pLabel_TempDisplayUnit, f.m_pComboBox_TempDisplayUnit});
    ShowOffered(this, ab.strIRTimeoutAbility, &CModifyControllerDeviceDialog::SetIRTimeoutRange,
                {f.m_pLabel_IRTimeout, f.m_pLineEdit_IRTimeout, f.label_12, f.m_pLabel_IRTimeoutIcon});
    f.m_pCheckBox_AlarmAreaNoAuth->setVisible(!ab.strAlarmAreaNoAuthAbility.empty());
    ShowOffered(this, ab.strGateWingMaterialAbility, &CModifyControllerDeviceDialog::FillGateWingMaterialCombo,
                {f.m_pLabel_GateWingMaterial, f.m_pComboBox_GateWingMaterial});
    ShowOffered(this, ab.strChannelLengthAbility, &CModifyControllerDeviceDialog::SetChannelLengthRange,
                {f.m_pLineEdit_ChannelLength, f.m_pLabel_ChannelLength, f.label_13});

    conduit::ChannelControllerParams params;
    if (!m_device.GetChannelParams(deviceGuid, params))
        return ShowReadFailure();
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
    if (!SaveChecked(CheckChannelControllerParams()))
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::ChannelControllerParams p;
    FormToRecord(ChannelFields(f), p);
    ShowSaved(m_device.SetChannelParams(deviceGuid, p));
    m_stCurChannelParams = p;
}

void CModifyControllerDeviceDialog::OnEnterTip()
{
    if (QLabel* tip = TipOf(m_ui, sender()))
        tip->show();
}

void CModifyControllerDeviceDialog::OnLeaveTip()
{
    if (QLabel* tip = TipOf(m_ui, sender()))
        tip->hide();
}

} // namespace Doorward
