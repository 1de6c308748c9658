#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/Common/ControlToolWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>

// The controller device node's form: one check box per option the controller offers.
namespace Doorward {
namespace DeviceDialogParts {

// The controller's options, one check box each, in the order of the form's boxes.
Rows<conduit::DeviceParam> DeviceFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::DeviceParam;
    int32_t P::*const fields[] = {
        &P::iRS485Backup, &P::iDisplaySnapPicture,   &P::iDisplayCardNo,  &P::iDisplayUserInfo, &P::iOverlayUserInfo,
        &P::iVoicePrompt, &P::iUploadLinkagePicture, &P::iSaveScreenshot, &P::iKeyInputCardNo,  &P::iWifiProbe,
        &P::iEnable34G};
    const auto boxes = f.DeviceBoxes();
    Rows<conduit::DeviceParam> rows;
    for (size_t i = 0; i < boxes.size(); ++i)
        rows.push_back(Box(boxes[i], Conv::CheckOne, fields[i]));
    return rows;
}

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

std::vector<TesselGUIToolkit::CCheckBox*> CModifyControllerDeviceDialogForm::DeviceBoxes() const
{
    return {m_pCheckBox_RS485,        m_pCheckBox_snappic,  m_pCheckBox_cardnum, m_pCheckBox_userinf,
            m_pCheckBox_overuserinf,  m_pCheckBox_voicepro, m_pCheckBox_linkpic, m_pCheckBox_savepic,
            m_pCheckBox_inputcardnum, m_pCheckBox_wifi,     m_pCheckBox_34G};
}

void CModifyControllerDeviceDialogForm::SetupDevicePage()
{
    using namespace TesselGUIToolkit;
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

void CModifyControllerDeviceDialog::GetDeviceParams(const std::string& deviceGuid, orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    conduit::DeviceParamAbility ability;
    if (!m_device.GetDeviceAbility(deviceGuid, ability)) {
        ShowReadFailure();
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
    if (!m_device.GetDeviceParams(deviceGuid, params))
        return ShowReadFailure();
    m_stCurDeviceParams = params;
    RecordToForm(DeviceFields(m_ui), params);
    m_bNodeRead = true;
}

void CModifyControllerDeviceDialog::SetDeviceParams(const std::string& deviceGuid)
{
    conduit::DeviceParam params;
    FormToRecord(DeviceFields(m_ui), params);
    ShowSaved(m_device.SetDeviceParams(deviceGuid, params));
    m_stCurDeviceParams = params;
}

} // namespace Doorward
