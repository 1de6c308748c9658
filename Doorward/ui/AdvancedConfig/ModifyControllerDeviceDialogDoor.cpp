#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/ScheduleData.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/AdvancedConfig/StatusPeriodDlg.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QRegExpValidator>
#include <QStackedWidget>

// The door node's form: its page, field table, ranges and code lengths from the door's
// capabilities, and the read, check and write of its parameters.
namespace Doorward {
namespace DeviceDialogParts {

// The door form; the name comes first, the read puts it in before it names the host's door.
Rows<conduit::DoorInfoParams> DoorFields(const CModifyControllerDeviceDialogForm& f)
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

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

namespace {

// The states a door's magnetic contact and exit button rest in.
const Option kDoorStates[] = {{nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Remain Open"), 1},
                              {nullptr, QT_TRANSLATE_NOOP("CModifyControllerDeviceDialog", "Remain Closed"), 0}};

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

void CModifyControllerDeviceDialogForm::SetupDoorPage()
{
    using namespace TesselGUIToolkit;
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

void CModifyControllerDeviceDialog::InitDoorForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_pLineEdit_DoorName->setValidator(new TesselGUIToolkit::CRegExpValidator(64, this));
    FillAll(f.m_pComboBox_Magnetic, kDoorStates);
    FillAll(f.m_pComboBox_BtnType, kDoorStates);
    FillAll(f.m_pComboBox_EnableLockDoor, kYesNo);
    PutRanges(DoorFields(f), this);
    for (QLineEdit* code :
         {static_cast<QLineEdit*>(f.m_pLineEdit_DuressCode), static_cast<QLineEdit*>(f.m_pLineEdit_SuperPwd),
          static_cast<QLineEdit*>(f.m_pLineEdit_DismissCode)}) {
        code->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]+$")), this));
        code->setMaxLength(8);
        code->setEchoMode(QLineEdit::Password);
    }
}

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
    if (!m_device.GetDoorAbility(deviceGuid, ability))
        return ShowReadFailure();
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
    for (const Row& row : rows)
        ShowOffered(this, row.ability, row.filler, row.widgets);
    if (!m_device.GetDoorParams(deviceGuid, params))
        return ShowReadFailure();
    m_stCurDoorParams = params;
    const auto fields = DoorFields(f);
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
    if (!SaveChecked(CheckDoorParams(deviceGuid)))
        return;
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
    ShowSaved(m_device.SetDoorParams(deviceGuid, params));
    m_stCurDoorParams = params;
}

void CModifyControllerDeviceDialog::OnDoorStatusConfig()
{
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    if (!index.isValid())
        return;
    CStatusPeriodDlg dlg(index.data(Viewhub::DoorGuidRole).toString().toStdString(), this);
    dlg.exec();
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

} // namespace Doorward
