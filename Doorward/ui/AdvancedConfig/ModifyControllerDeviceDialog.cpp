/*
 * Shows a device tree beside a stack of six forms, one per kind of node, and moves parameters
 * between the device and the form of the chosen node. A tree selection first offers to save the
 * old node, then switches the page and reads the new one; Save and Copy work on the node kept in
 * m_stCurNode, not on the tree's current index. m_bNodeRead says whether the form holds that
 * node's values, and saving and copying are refused while it is false. m_bEditable carries the
 * user's right and m_bSaveFailed tells the selection handler that a save did not go through. The
 * m_stCur...Params records keep the values that the form is compared with and that a copy sends.
 */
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
#include "ui/AdvancedConfig/ModifyControllerDeviceDialogParts.h"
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

#include <algorithm>
#include <sstream>

namespace Doorward {
namespace {

const char* const kInfoIcon = ":/AccessControl/Icon/Images/AccessControl/Icon/Info.png";
// One value for the whole process, shared by every dialog; the setter keeps it at 1 or more.
int g_nRangeItemLimit = 1000;

using namespace DeviceDialogParts;

// The first number field of a form that the operator typed a value outside its range into.
// An integer validator lets such a text through while it is typed (as it could still be cut
// back), so only the save's check can refuse it. A value as the device gave it is left alone.
QLineEdit* OutOfRangeField(QWidget* form, int& bottom, int& top)
{
    for (QLineEdit* field : form->findChildren<QLineEdit*>()) {
        const auto* range = qobject_cast<const QIntValidator*>(field->validator());
        // Fields the operator cannot see or change are passed over, and so are empty ones.
        // isModified is true only after typing, since setText resets it; that is what leaves the
        // device's own values alone.
        if (range == nullptr || !Shown(field) || !field->isEnabledTo(form) || field->isReadOnly() ||
            !field->isModified() || field->text().isEmpty())
            continue;
        bool ok = false;
        const int value = field->text().toInt(&ok, 10);
        // A text that is no int, such as a lone minus sign or a number too large, counts as out of
        // range too. The bounds are written only when a field is returned, so the caller may use
        // them only then.
        if (!ok || value < range->bottom() || value > range->top()) {
            bottom = range->bottom();
            top = range->top();
            return field;
        }
    }
    return nullptr;
}

} // namespace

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

    // The order of the calls fixes the index of each page in the stack: door is 0, device is 1,
    // and so on.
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
    SetupDoorPage();
    SetupDevicePage();
    SetupCardReaderPage();
    SetupZonePage();
    SetupAlarmOutPage();
    SetupChannelPage();
    // Index 1 is the device page. The dialog's constructor ends by switching to the door page.
    m_pStackedWidget->setCurrentIndex(1);
}

void CModifyControllerDeviceDialog::SetRangeItemLimit(int limit)
{
    // A limit of 0 or less becomes 1.
    g_nRangeItemLimit = std::max(1, limit);
}
int CModifyControllerDeviceDialog::GetRangeItemLimit()
{
    return g_nRangeItemLimit;
}

// Replaces the content of out with the numbers of the text. With a comma as separator, "3,,12"
// gives 3 and 12, because empty pieces are skipped. A piece that does not start with a number
// still adds an entry, 0, while "7x" adds 7.
void CModifyControllerDeviceDialog::SplitStringToInts(std::vector<int>& out, const std::string& text, char separator)
{
    out.clear();
    size_t start = 0;
    // start may equal the size, after a trailing separator or for an empty text; substr then
    // yields an empty piece, which is skipped. When no separator is left, end is the size, so
    // start passes it and the loop ends.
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
    // The widgets are created here, so this has to come before anything that uses m_ui.
    m_ui.Setup(this);
    // Every row label ends with a colon; the fingerprint interval and match mode rows wait
    // for a reader that has them.
    for (QLabel* label : m_ui.rowLabels)
        label->setText(label->text() + tr(":"));
    for (QWidget* field :
         {static_cast<QWidget*>(m_ui.m_pComboBox_FPInternal), static_cast<QWidget*>(m_ui.m_pComboBox_FPMatchMode)}) {
        field->hide();
        // The label lives apart from its field and is looked up by it; hiding the field alone
        // would leave a caption without a control.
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
    // The copy flag is set for the three kinds that CopyParamsToNodes can copy: device, door and
    // card reader. It decides both whether the button is shown and whether it is connected further
    // down.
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
        // Save is visible from the start but stays disabled until a node is selected.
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
    // The model gets the dialog as its parent, so Qt deletes it together with the dialog.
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

    // There are no edits to save yet, so the first load must not ask. A widget that was not shown
    // yet counts as hidden, so the call below ends in ShowNoNode, and the flag stays set until a
    // node is really loaded.
    m_bSkipSavePrompt = true;
    OnDeviceTreeSelectionChanged();

    connect(this, &CModifyControllerDeviceDialog::SignalDownloadFinished, this,
            &CModifyControllerDeviceDialog::OnDownloadFinished);
    // The refresh job posts its signal to the dialog's thread (PostToGui): a direct connection.
    connect(this, &CModifyControllerDeviceDialog::SignalUploadFinished, this,
            &CModifyControllerDeviceDialog::OnUploadFinished);
    for (const Bar& b : bars) {
        // The six Save buttons share one handler. It needs no sender, because m_stCurNode already
        // names the node and its kind.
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
    // Connected only now, so selection changes made while the tree was being set up above did not
    // run the handler; the constructor called it once itself.
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CModifyControllerDeviceDialog::OnDeviceTreeSelectionChanged);
    connect(static_cast<QPushButton*>(m_ui.m_pPushButton_DoorStatus), &QPushButton::clicked, this,
            &CModifyControllerDeviceDialog::OnDoorStatusConfig);
    for (TesselGUIToolkit::CLabel* icon :
         {m_ui.m_pLabel_OpenCloseDoorSpeedIcon, m_ui.m_pLabel_HintToneTimeIcon, m_ui.m_pLabel_IRTimeoutIcon}) {
        connect(icon, &TesselGUIToolkit::CLabel::SignalMouseEnter, this, &CModifyControllerDeviceDialog::OnEnterTip);
        connect(icon, &TesselGUIToolkit::CLabel::SignalMouseLeave, this, &CModifyControllerDeviceDialog::OnLeaveTip);
    }

    // Replaces the size that Setup gave the page.
    resize(1000, 700);
    m_ui.m_pLabel_SwitchMode->hide();
    m_ui.m_pComboBox_SwitchMode->hide();
    m_ui.m_pStackedWidget->setCurrentWidget(m_ui.m_pPage_Door);
}

CModifyControllerDeviceDialog::~CModifyControllerDeviceDialog() = default;

// Fills the array in pairs of minimum and maximum: duress code, super password, dismiss code. The
// caller must provide room for six ints.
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

// Closes the forms as well as telling the user, because the fields do not hold what the device
// has.
void CModifyControllerDeviceDialog::ShowReadFailure()
{
    m_ui.m_pStackedWidget->setEnabled(false);
    ShowFailure(tr("Getting Parameters failed!"));
}

// Passes its argument through and notes a failure on the way. It sets the flag but does not clear
// it, so one failed check is remembered through the rest of a save; OnDeviceTreeSelectionChanged
// clears it before it starts one.
bool CModifyControllerDeviceDialog::SaveChecked(bool passed)
{
    if (!passed)
        m_bSaveFailed = true;
    return passed;
}

// Returns its argument unchanged, so a caller can report the result and hand it on in one step.
bool CModifyControllerDeviceDialog::ShowSaved(bool taken)
{
    if (taken)
        ShowSuccess();
    else
        ShowFailure(tr("Saving failed!"));
    return taken;
}

void CModifyControllerDeviceDialog::ShowTip(QWidget* field, const QString& text)
{
    // The focus moves to the field so that the operator can correct it at once; the tip appears at
    // the field's top left corner in screen coordinates.
    field->setFocus();
    TesselGUIToolkit::CToolTip::ShowText(field->mapToGlobal(QPoint(0, 0)), text, nullptr);
}

// Stops at the first bad field, so several mistakes are shown one at a time. A 5 typed into a
// field for 10 to 60 gives a tip with 10 and 60 and the result false.
bool CModifyControllerDeviceDialog::CheckRanges(QWidget* form)
{
    int bottom = 0, top = 0;
    if (QLineEdit* field = OutOfRangeField(form, bottom, top))
        return ShowTip(field, RangeTip(bottom, top)), false;
    return true;
}

// Closes the forms and the buttons of the six bars, whatever the user's right is. Used when no
// node is selected and when a node could not be read, so that the values left on screen cannot be
// saved.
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

// Covers the bars only; the stack with the forms is opened separately, when the node's page is
// shown.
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
    // Nothing is read from a device while the dialog is hidden.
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
        // m_stCurNode was not changed yet, so a form that stays open is still saved to its own
        // node and not to the one now marked in the tree.
        return;
    }

    // Offer to save the shown node before another replaces it.
    if (!m_bSkipSavePrompt) {
        // The prompt is about the node being left, so this block must run while m_stCurNode and
        // m_nNodeType still describe it; IsParamsModified picks the form by m_nNodeType. A device
        // that cannot be reached is not asked about, as the save could not get there.
        orvane::IAbstractZebDevice* shown = m_pDeviceTreeModel->FindDeviceByDeviceGUID(m_stCurNode.strDeviceGUID);
        if (m_device.IsReachable(m_stCurNode.strDeviceGUID, shown) && m_bNodeRead && IsParamsModified() &&
            TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this,
                                                            QPixmap(QLatin1String(kInfoIcon))) == 1) {
            // Cleared first, so that the test after the save sees only what this save did.
            m_bSaveFailed = false;
            SaveParams(m_stCurNode);
            // The old form stays with its edits and m_stCurNode still names its node, although the
            // tree already marks the new one. A later press on Save therefore goes to the old
            // node.
            if (m_bSaveFailed)
                return;
        }
    }

    // The flag holds for one load; the next selection asks again.
    m_bSkipSavePrompt = false;
    m_nNodeType = index.data(Viewhub::NodeTypeRole).toInt();
    m_stCurNode.strDeviceGUID = deviceGuid;
    m_stCurNode.nNodeType = m_nNodeType;
    auto show = [&](QWidget* page) {
        // The page is opened by the user's right here, and the end of this method closes it again
        // if the read fails.
        m_ui.m_pStackedWidget->setEnabled(m_bEditable);
        m_ui.m_pStackedWidget->setCurrentWidget(page);
        // From here the form belongs to the new node; the read below says whether it holds its values.
        m_bNodeRead = false;
    };
    // A reader, zone or output: read it, then name it the shown node.
    using NodeRead = void (CModifyControllerDeviceDialog::*)(const std::string&, int, orvane::IAbstractZebDevice*);
    // Runs the read through a member pointer, since these three reads take the same arguments. The
    // number and GUID are stored after the read, so while it runs m_stCurNode already has the new
    // device and kind but still the old number and GUID.
    auto loadNode = [&](QWidget* page, NodeRead read, int noRole, int guidRole) {
        show(page);
        (this->*read)(m_stCurNode.strDeviceGUID, index.data(noRole).toInt(), device);
        m_stCurNode.nNodeNo = index.data(noRole).toInt();
        m_stCurNode.strNodeGUID = index.data(guidRole).toString().toStdString();
    };
    switch (m_nNodeType) {
    case Viewhub::ControllerNode:
        show(m_ui.m_pPage_Device);
        // A controller has no number of its own in the tree, but CopyParamsToNodes refuses 0, so
        // it gets 1. Saving and copying a controller go by the device GUID alone.
        m_stCurNode.nNodeNo = 1;
        GetDeviceParams(m_stCurNode.strDeviceGUID, device);
        break;
    case Viewhub::DoorNode: {
        show(m_ui.m_pPage_Door);
        const std::string doorGuid = index.data(Viewhub::DoorGuidRole).toString().toStdString();
        // A door does not go through loadNode because its read also needs the door's GUID.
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
    // A node kind without a form. m_nNodeType keeps that kind, so IsParamsModified answers false
    // for it and SaveParams finds nothing to write.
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

// Compares the form of the current kind with the record kept for it. m_nNodeType must match the
// form on screen, otherwise the wrong pair is compared.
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
        // The reader's name is kept outside the record, so it needs its own comparison.
        return FormDiffers(CardReaderFields(f), m_stCurCardReaderParams) ||
               f.m_pLineEdit_CardReaderName->text() != m_strCurCardReaderName;
    case Viewhub::ZoneNode:
        // The linked outputs are chosen in a tree view and not in a plain field; their selection
        // is turned into text and compared only while that tree is visible.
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

// The tree's index is used only to see that something is selected; what gets saved is the node of
// the form on screen.
void CModifyControllerDeviceDialog::OnMoifyBtnClicked()
{
    if (!m_ui.m_pDeviceTreeWidget->GetCurrentIndex().isValid())
        return;
    SaveParams(m_stCurNode);
}

// Sends the form to the node it was loaded from. True means that no guard refused the call, not
// that the device took the values; the selection handler looks at m_bSaveFailed for that.
bool CModifyControllerDeviceDialog::SaveParams(NodeParam& node)
{
    // Without a node there is nothing to lose, so this exit does not count as a failed save.
    if (node.strDeviceGUID.empty() || node.nNodeType == 0)
        return false;
    // Every write road, the prompt's included, needs the right.
    if (!m_bEditable) {
        // Marked as failed so that the selection handler stays on the node and the operator's
        // edits are not replaced by the next one.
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
    // The node is loaded again from the device. Edits in the form are dropped without a question,
    // since asking would offer to write the old values back.
    m_bSkipSavePrompt = true;
    OnDeviceTreeSelectionChanged();
}

void CModifyControllerDeviceDialog::OnDownloadFinished() {}
void CModifyControllerDeviceDialog::OnUploadFinished() {}

// Stores the right and applies it to the forms at once. Three things can keep them closed even
// with the right: no selection, a node kind without a form, and a node that was not read.
void CModifyControllerDeviceDialog::SetConfigRight(bool right)
{
    m_bEditable = right;
    const QModelIndex index = m_ui.m_pDeviceTreeWidget->GetCurrentIndex();
    // Leaves the arm and output switches as they are; the branch for an unsupported node turns
    // them off itself.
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
    // A kind of 0 in m_stCurNode means that no node was loaded yet, so there is no form to open.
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
    // This bar is switched as a whole besides its buttons, and the channel controller's bar below
    // is treated the same way.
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
    // A copy sends the kept records and not the fields on screen, so unsaved edits would be left
    // out without notice.
    if (IsParamsModified()) {
        TesselGUIToolkit::CWarningDlg::ShowMessageInfo(tr("Confirm"), tr("Must save the current configuration."), this,
                                                       QPixmap());
        return;
    }
    CopyParamsToNodes(m_stCurNode);
}

// Copies the record of the shown node to other nodes picked in a dialog. True does not mean that
// something was copied: it is also returned when the dialog is cancelled or the kind cannot be
// copied. False means that the copy could not start or that no target was chosen.
bool CModifyControllerDeviceDialog::CopyParamsToNodes(NodeParam& node)
{
    if (node.strDeviceGUID.empty() || node.nNodeType == 0 || node.nNodeNo == 0)
        return false;
    // The kept copy is the node shown before until a read of this one succeeds.
    if (!m_bNodeRead)
        return false;
    // The same number tells both the dialog and CopyTo what is copied: 0 for a controller, 1 for a
    // door, 2 for a card reader.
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
        // A door is copied together with its weekly status periods. They are read before the
        // dialog opens, so a failed read ends the copy before any target is chosen.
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
    // QDialog returns 1 when it is accepted; closing or cancelling it ends the copy quietly.
    if (dlg.exec() != 1)
        return true;
    const QList<std::string> targets = dlg.GetSelectedDevices();
    if (targets.isEmpty())
        return false;

    // All three records are handed over whatever the kind is; week is filled only for a door and
    // is empty otherwise.
    const CDeviceParamController::CopyOutcome outcome =
        m_device.CopyTo(kind, targets, m_stCurDeviceParams, m_stCurDoorParams, week, m_stCurCardReaderParams);
    const int taken = outcome.taken;
    const QStringList& failures = outcome.failures;
    // Success only when every chosen target was sent and took the record.
    QString text;
    // With 5 targets, 5 taken is a success, 3 taken names the items that failed, and 0 taken
    // reports a failure with the whole list.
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
    // The new state is the opposite of the one shown: 1 asks for 0, anything else asks for 1.
    const int wanted = bar->GetSwitchState() == 1 ? 0 : 1;
    if (m_device.SwitchNode(m_stCurNode.strDeviceGUID, m_stCurNode.nNodeNo, kind, wanted)) {
        // The switch changes only after the device accepted the command, so after a failure it
        // still shows the old state.
        bar->SetSwitchState(wanted);
        Info()->ShowInformationAtScreenRightBottom(tr(okText), this, false, false, false);
    } else {
        Info()->ShowInformationAtScreenRightBottom(tr(failText) + LastErrorText(), this, false, false, false);
    }
}

// The switch shows the node's state as the device reports it: a digit above 0 is on. False
// when the load stops here (a failed read, or a state text too short for the node).
bool CModifyControllerDeviceDialog::ReadSwitchState(const std::string& deviceGuid, int number, bool zone,
                                                    CControlToolWidget* bar)
{
    conduit::AlarmHostMainStatus status;
    if (!m_device.GetAlarmStates(deviceGuid, status))
        return ShowReadFailure(), false;
    const std::string& states = zone ? status.strAlarmInStatus : status.strAlarmOutStatus;
    // The text holds one character per node, counted from 0. For "0010", node 2 reads '1' and is
    // on, while node 4 lies past the end, so its switch is hidden and the load stops. The test
    // also keeps the index below inside the text.
    if (number < 0 || static_cast<int>(states.size()) <= number) {
        bar->SetSwitchBtnVisible(false);
        return false;
    }
    bar->SetSwitchState(states[static_cast<size_t>(number)] - '0' > 0 ? 1 : 0);
    return true;
}

} // namespace Doorward
