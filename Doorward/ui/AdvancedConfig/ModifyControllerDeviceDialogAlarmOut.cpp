#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/Common/ControlToolWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>

// The alarm output node's form: its name, its delay in the range the device gives, and the
// on/off switch.
namespace Doorward {
namespace DeviceDialogParts {

Rows<conduit::TriggerAlarmOutParams> AlarmOutFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::TriggerAlarmOutParams;
    return {
        Str(f.m_plineEdit_AlarmOutName, Conv::Name, &P::strName),
        Num(f.m_plineEdit_AlarmOutDelay, &P::iDelay),
    };
}

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

void CModifyControllerDeviceDialogForm::SetupAlarmOutPage()
{
    using namespace TesselGUIToolkit;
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
    if (!CheckLinked(device, f, this))
        return;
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
    if (!m_device.GetAlarmOutParams(deviceGuid, params))
        return ShowReadFailure();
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
    if (!SaveChecked(CheckAlarmOutParams()))
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    conduit::TriggerAlarmOutParams params;
    params.iAlarmOutNo = alarmOutNo;
    FormToRecord(AlarmOutFields(f), params);
    if (ShowSaved(m_device.SetAlarmOutParams(deviceGuid, params)))
        m_stCurAlarmOutParams = params;
}

void CModifyControllerDeviceDialog::OnTriggerOpenBtnClicked()
{
    if (m_stCurNode.nNodeType == Viewhub::AlarmOutNode)
        SwitchNode(3, m_ui.m_pAlarmOutputToolWidget, "Trigger operate succeed.", "Trigger operate failed.");
}

} // namespace Doorward
