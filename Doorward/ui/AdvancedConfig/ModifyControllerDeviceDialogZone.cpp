/*
 * Builds the zone page of the controller device dialog, fills it from a device and writes it back.
 * The widgets come first, then the validator and full option lists, and these lists are narrowed
 * to what the device offers each time a zone is read. ZoneFields is the one mapping between
 * widgets and record, used in both directions. The record last read or saved stays in
 * m_stCurZoneParams and is the base of the next save, while m_bZoneRelayKnown decides whether the
 * link relay table takes part at all.
 */
#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
#include "ui/Common/ControlToolWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QStackedWidget>

#include <algorithm>

// The zone (alarm input) node's form: detector, zone type and sensitivity as the device lists
// them, the link relay table over the device's alarm outputs, and the arm switch.
namespace Doorward {
namespace DeviceDialogParts {

// The zone form; the link relay table is read and written on its own.
Rows<conduit::ZoneAlarmInputParams> ZoneFields(const CModifyControllerDeviceDialogForm& f)
{
    using P = conduit::ZoneAlarmInputParams;
    // RecordToForm and FormToRecord both walk this list, so a row added here is shown and saved
    // alike. The zone number is not in it: SetZoneParams sets that itself.
    return {
        Str(f.m_plineEdit_AlarmInName, Conv::Name, &P::strZoneName),
        Pick(f.m_pcomboBox_DetectorType, &P::iDetectorType),
        Pick(f.m_pcomboBox_DefenceType, &P::iZoneType),
        Pick(f.m_pComboboxSensitivity, &P::iSensitivity),
    };
}

} // namespace DeviceDialogParts

using namespace DeviceDialogParts;

namespace {

// Each row holds a keyword, a display text and a number. The number identifies the choice, not the
// row's position: the fifteenth row carries 65535.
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
// As above, the numbers are not positions, since the last row carries 255. InitZoneForm looks the
// vibration zone up by its number 9, so the two places must change together.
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
// The number is a code, not the duration: 500 ms is held as 2. Both places that fill this combo
// also pass MillisecondsOf, so the texts are formed the same way before and after a device is
// read.
const Option kSensitivities[] = {{"10ms", "10", 0}, {"250ms", "250", 1}, {"500ms", "500", 2}, {"750ms", "750", 3}};

} // namespace

// Creates the widgets only. InitZoneForm fills them and therefore has to run later, as do the
// methods that reach them through m_ui.
void CModifyControllerDeviceDialogForm::SetupZonePage()
{
    using namespace TesselGUIToolkit;
    // The grid's parent widget is what the rows are created on, so that it, not the dialog, owns
    // them.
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
    // The two arrays run in parallel: the same index in both makes one grid row. A new row needs
    // an entry in each, and the 5 in the loop and in FinishGrid raised with them.
    QLabel* labels[] = {m_pLabelInputNickName, m_pLabelProbeType, m_pLabelDefenceType, m_pLabelSensitivity,
                        m_pLabelSelOutput};
    QWidget* fields[] = {m_plineEdit_AlarmInName, m_pcomboBox_DetectorType, m_pcomboBox_DefenceType,
                         m_pComboboxSensitivity, m_ptreeView_AlarmOut};
    for (int i = 0; i < 5; ++i) {
        // The last row holds the 180 pixel high table. Its label is aligned to the top, where a
        // plain label would sit at half the table's height.
        g->addWidget(labels[i], i, 0, i == 4 ? Qt::AlignTop | Qt::AlignRight : Qt::Alignment());
        g->addWidget(fields[i], i, 1);
    }
    FinishGrid(g, 5);
}

// Gives the form its state before a device is known: the combos offer every option in the tables.
// GetZoneParams later refills them by the device's keywords.
void CModifyControllerDeviceDialog::InitZoneForm()
{
    CModifyControllerDeviceDialogForm& f = m_ui;
    f.m_plineEdit_AlarmInName->setValidator(new TesselGUIToolkit::CRegExpValidator(32, this));
    FillAll(f.m_pcomboBox_DetectorType, kDetectorTypes);
    FillAll(f.m_pcomboBox_DefenceType, kZoneTypes);
    // Until the first rebuild the vibration zone reads as the older builds named it.
    f.m_pcomboBox_DefenceType->setItemText(f.m_pcomboBox_DefenceType->findData(9), tr("24 Hour Vibration Zone"));
    FillAll(f.m_pComboboxSensitivity, kSensitivities, MillisecondsOf);
    f.m_ptreeView_AlarmOut->SetColumnCount(1);
    f.m_ptreeView_AlarmOut->SetHeaderLabels({QObject::tr("Select All")});
    f.m_ptreeView_AlarmOut->SetHeaderCheckable(0, true);
    // The header starts unchecked like the rows, which FillLinkRelayTable adds unchecked.
    f.m_ptreeView_AlarmOut->SetHeaderCheckState(0, Qt::Unchecked);
}

// This and the two methods below share one signature, so GetZoneParams can keep them as member
// pointers in a table and treat the three combos alike.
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
    FillByKeywords(m_ui.m_pComboboxSensitivity, k, kSensitivities, {}, MillisecondsOf);
}

// Returns true only when at least one output was listed. A null device leaves the table as it is,
// while a failed or empty list leaves it cleared.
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
        // The item just added is the last one, so its row is the count less one.
        const int row = table->GetRowCount() - 1;
        table->SetText(row, 0, TesselGUIToolkit::ConvertToUnicode(o.strName));
        table->SetCheckState(row, 0, false);
        // The output's number travels with the row, but LinkRelayText and GetZoneParams go by row
        // position, so the order of GetAlarmOutList is the order of the link string.
        table->SetUserDefineData(row, 0, static_cast<unsigned>(o.iAlarmOutNo), Qt::UserRole);
    }
    return true;
}

// Writes one character per row, '1' for a checked output and '0' for an unchecked one. With four
// rows of which the second and fourth are checked the result is "0101"; an empty table gives an
// empty string.
std::string CModifyControllerDeviceDialog::LinkRelayText() const
{
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_ptreeView_AlarmOut;
    std::string text;
    for (int row = 0; row < table->GetRowCount(); ++row)
        text += table->GetUserDefineData(row, 0, Qt::CheckStateRole).toInt() == Qt::Unchecked ? '0' : '1';
    return text;
}

// Shapes the page by the device's capabilities first and reads the values second, because a combo
// needs its choices before a value can be selected in it.
void CModifyControllerDeviceDialog::GetZoneParams(const std::string& deviceGuid, int zoneNo,
                                                  orvane::IAbstractZebDevice* device)
{
    if (device == nullptr)
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    if (!CheckLinked(device, f, this))
        return;
    // This local copy must live as long as the rows below, whose keyword members are references
    // into it.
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
    // Each combo is handled together with its label, so the two appear or disappear as a pair.
    for (const Row& r : rows)
        ShowOffered(this, r.keywords, r.fill, {r.label, r.combo});
    const int outputs = device->GetAlarmOutCount();
    // Outputs whose list cannot be read hide the row: a save then keeps the links as read.
    m_bZoneRelayKnown = outputs > 0 && FillLinkRelayTable(device);
    f.m_pLabelSelOutput->setVisible(m_bZoneRelayKnown);
    f.m_ptreeView_AlarmOut->setVisible(m_bZoneRelayKnown);
    f.m_pAlarmInputToolWidget->SetSwitchBtnVisible(item.bControl);

    conduit::ZoneAlarmInputParams params;
    params.iZoneNo = zoneNo;
    // A failed read leaves m_stCurZoneParams and m_bNodeRead as they were.
    if (!m_device.GetZoneParams(deviceGuid, params))
        return ShowReadFailure();
    // The whole record is kept, including fields that have no widget, so that a save can send them
    // back unchanged.
    m_stCurZoneParams = params;
    RecordToForm(ZoneFields(f), params);
    if (m_bZoneRelayKnown) {
        // The shortest of the three lengths bounds the loop. With the string "0110" and two
        // outputs only the first two characters are used: row 0 stays unchecked and row 1 is
        // checked. Rows beyond a short string keep the unchecked state they were filled with.
        const int rows = std::min<int>(
            {static_cast<int>(params.strLinkRelay.size()), outputs, f.m_ptreeView_AlarmOut->GetRowCount()});
        for (int i = 0; i < rows; ++i)
            f.m_ptreeView_AlarmOut->SetCheckState(i, 0, params.strLinkRelay[static_cast<size_t>(i)] != '0');
    }
    // Set before the switch state is read: the record itself has arrived, even if that second read
    // fails and the method returns without the enabling step below.
    m_bNodeRead = true;
    if (item.bControl && !ReadSwitchState(deviceGuid, zoneNo, true, f.m_pAlarmInputToolWidget))
        return;
    f.m_pStackedWidget->setEnabled(m_bEditable);
}

// A name field that is not shown passes, since the user could not correct it.
bool CModifyControllerDeviceDialog::CheckZoneParams()
{
    QLineEdit* name = m_ui.m_plineEdit_AlarmInName;
    if (!Shown(name))
        return true;
    // The length is taken from the converted text, the form in which the name is stored, and may
    // differ from the number of characters typed. A size of 32 passes and 33 is refused.
    if (TesselGUIToolkit::ConvertFromUnicode(name->text()).size() > 32)
        return ShowTip(name, tr("The name cannot contain more than 32 characters.")), false;
    return true;
}

void CModifyControllerDeviceDialog::SetZoneParams(const std::string& deviceGuid, int zoneNo)
{
    if (!SaveChecked(CheckZoneParams()))
        return;
    CModifyControllerDeviceDialogForm& f = m_ui;
    // Rows the device offers no choice for send what was read for them.
    conduit::ZoneAlarmInputParams params = m_stCurZoneParams;
    // The number comes from the caller, not from the record last read.
    params.iZoneNo = zoneNo;
    FormToRecord(ZoneFields(f), params);
    // Without a table that was filled from the device, the link string read earlier is sent back
    // untouched.
    if (Shown(f.m_ptreeView_AlarmOut) && m_bZoneRelayKnown)
        params.strLinkRelay = LinkRelayText();
    // The kept record moves on only after a successful save, so after a failure the next attempt
    // still starts from values the device reported or accepted.
    if (ShowSaved(m_device.SetZoneParams(deviceGuid, params)))
        m_stCurZoneParams = params;
}

// The button acts only while the selected node is a zone.
void CModifyControllerDeviceDialog::OnZoneArmBtnClicked()
{
    if (m_stCurNode.nNodeType == Viewhub::ZoneNode)
        SwitchNode(2, m_ui.m_pAlarmInputToolWidget, "Zone operate succeed.", "Zone operate failed.");
}

} // namespace Doorward
