#include "ui/AdvancedConfig/RelayConfigWidget.h"

#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/ScrollArea.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/PostToGui.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/AdvancedConfig/DoorRuleWidgets.h"
#include "ui/AdvancedConfig/RelayClassConfig.h"
#include "ui/AdvancedConfig/RelayWidgets.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace Doorward {

namespace {

const char kContext[] = "Doorward::CRelayConfigWidget";
const char kInfoIcon[] = ":/AccessControl/Icon/Images/AccessControl/Icon/Info.png";

CElevatorConfigMgr* Mgr()
{
    return Keel::CSingleton<CElevatorConfigMgr>::Instance();
}

TesselGUIToolkit::CToolPushButton* MakeButton(QWidget* parent, const char* name, const char* icon, const char* text)
{
    auto* button = MakeDoorRuleButton(parent, kContext, name, icon, text);
    button->setToolTip(button->text());
    // Wider than 90 when the text needs it: a cut "Default Setting" tells the operator nothing.
    button->setMaximumHeight(23);
    return button;
}

} // namespace

void CRelayConfigWidgetForm::Setup(QWidget* page)
{
    const ConfigPageParts::Frame frame =
        ConfigPageParts::SetupFrame(page, "CRelayConfigWidget", 1000, 640, "widget1", "m_pDeviceTreeWidget");
    widget1 = frame.left;
    m_pDeviceTreeWidget = frame.tree;
    QWidget* right = frame.show;
    QVBoxLayout* column = frame.main;
    m_pToolWidget = new CControlToolWidget(right);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    m_pToolWidget->setMinimumHeight(30);
    column->addWidget(m_pToolWidget);

    auto* buttons = new QHBoxLayout();
    m_DefaultSettingBtn = MakeButton(right, "m_DefaultSettingBtn",
                                     ":/AccessControl/Icon/Images/AccessControl/Icon/Recovery.png", "Default Setting");
    m_ClearAllSetting = MakeButton(right, "m_ClearAllSetting",
                                   ":/AccessControl/Icon/Images/AccessControl/Icon/Clear.png", "Clear All Setting");
    m_RelayTypeBtn =
        MakeButton(right, "m_RelayTypeBtn", ":/AccessControl/Icon/Images/AccessControl/Icon/Edit.png", "Relay Type");
    buttons->addWidget(m_DefaultSettingBtn);
    buttons->addWidget(m_ClearAllSetting);
    buttons->addWidget(m_RelayTypeBtn);
    buttons->addStretch(1);
    TesselGUIToolkit::CLabel** marks[] = {&m_CallLadderPixmal, &m_KeyLadderPixmal, &m_AutoKeyPixmal};
    const char* markNames[] = {"m_CallLadderPixmal", "m_KeyLadderPixmal", "m_AutoKeyPixmal"};
    const char* legends[] = {"Key Relay", "Call Relay", "Auto Key Relay"};
    for (int c = 0; c < 3; ++c) {
        *marks[c] = new TesselGUIToolkit::CLabel(right);
        (*marks[c])->setObjectName(QString::fromLatin1(markNames[c]));
        (*marks[c])->setMinimumSize(16, 16);
        (*marks[c])->setPixmap(QPixmap(RelayClassImage(c + 1)));
        buttons->addWidget(*marks[c]);
        auto* legend = new QLabel(QCoreApplication::translate(kContext, legends[c]), right);
        buttons->addWidget(legend);
    }
    column->addLayout(buttons);

    auto* body = new QHBoxLayout();
    m_FloorsScrollWidget = new TesselGUIToolkit::CScrollArea(right);
    m_FloorsScrollWidget->setObjectName(QStringLiteral("m_FloorsScrollWidget"));
    m_FloorsScrollWidget->setWidgetResizable(true);
    m_FloorsScrollWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_FloorsScrollWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_FloorsScrollWidget->setFrameShape(QFrame::StyledPanel);
    m_FloorsScrollWidget->setFrameShadow(QFrame::Sunken);
    body->addWidget(m_FloorsScrollWidget, 1);

    widget_2 = new QWidget(right);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    // Wide enough for the three tab texts side by side.
    widget_2->setMinimumWidth(330);
    auto* side = new QVBoxLayout(widget_2);
    side->setContentsMargins(0, 0, 0, 0);
    label_2 = new QLabel(QCoreApplication::translate(kContext, "Not Used Relay List"), widget_2);
    label_2->setObjectName(QStringLiteral("label_2"));
    label_2->setFixedHeight(23);
    side->addWidget(label_2);
    m_NotUserdRelayTab = new TesselGUIToolkit::CTabWidget(widget_2);
    m_NotUserdRelayTab->setObjectName(QStringLiteral("m_NotUserdRelayTab"));
    const char* tabNames[] = {"tab", "tab_2", "tab_3"};
    const char* tabTexts[] = {"KeyLadder", "CallLadder", "AutoKey"};
    const char* areaNames[] = {"scrollArea", "scrollArea_2", "scrollArea_3"};
    for (int c = 0; c < 3; ++c) {
        auto* tab = new QWidget();
        tab->setObjectName(QString::fromLatin1(tabNames[c]));
        auto* tabGrid = new QGridLayout(tab);
        tabGrid->setContentsMargins(0, 0, 0, 0);
        scrollArea[c] = new TesselGUIToolkit::CScrollArea(tab);
        scrollArea[c]->setObjectName(QString::fromLatin1(areaNames[c]));
        scrollArea[c]->setWidgetResizable(true);
        tabGrid->addWidget(scrollArea[c], 0, 0);
        const QString text = QCoreApplication::translate(kContext, tabTexts[c]);
        m_NotUserdRelayTab->addTab(tab, text);
        m_NotUserdRelayTab->setTabToolTip(c, text);
    }
    side->addWidget(m_NotUserdRelayTab);
    body->addWidget(widget_2);
    column->addLayout(body, 1);
}

CRelayConfigWidget::CRelayConfigWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    InitRelayViews();
    m_ui.m_pDeviceTreeWidget->setToolTip(tr("Relay Configure Downloading Operation"));
    m_ui.m_pToolWidget->SetTitle(tr("Relay Configuration"));
    // The page starts without the right, so tiles cannot be dragged until it is granted.
    CRelayWidget::SetDragEnabled(m_bConfigRight);
    m_pDeviceManager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    if (!m_pDeviceManager)
        return;
    m_pDeviceManager->RegisterObserver(static_cast<orvane::IAbstractZebDeviceManagerObserver*>(this));
    m_pDeviceModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pDeviceTreeWidget->SetModel(m_pDeviceModel);
    FillDeviceList();

    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this, &CRelayConfigWidget::OnSaveBtnClicked);
    connect(m_ui.m_pDeviceTreeWidget, &CTreeViewWidget::SignalCurrentIndexChanged, this,
            &CRelayConfigWidget::OnContrllerTreeItemChange);
    // The host notices are emitted on the page's thread (PostToGui): direct connections.
    connect(this, &CRelayConfigWidget::SignalZebDeviceEvent, this, &CRelayConfigWidget::OnUpdateZebDeviceState);
    connect(this, &CRelayConfigWidget::SignalZebDeviceManagerEvent, this,
            &CRelayConfigWidget::OnUpdateZebDeviceMgrState);
    connect(m_ui.m_RelayTypeBtn, &QAbstractButton::clicked, this, &CRelayConfigWidget::OnRelayTypeConfig);
    connect(m_ui.m_DefaultSettingBtn, &QAbstractButton::clicked, this, &CRelayConfigWidget::OnRestore);
    // The jobs post their signals to the page's thread too: direct connections.
    connect(this, &CRelayConfigWidget::SignalDeviceRestoreDefalut, this, &CRelayConfigWidget::OnRestoreOk);
    connect(m_ui.m_ClearAllSetting, &QAbstractButton::clicked, this, &CRelayConfigWidget::OnClear);
    connect(this, &CRelayConfigWidget::SignalDeviceClearAll, this, &CRelayConfigWidget::OnClearOk);
}

CRelayConfigWidget::~CRelayConfigWidget()
{
    if (m_pDeviceManager)
        m_pDeviceManager->UnregisterObserver(static_cast<orvane::IAbstractZebDeviceManagerObserver*>(this));
    for (auto it = m_mapDevices.begin(); it != m_mapDevices.end(); ++it) {
        it.value()->UnregisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
        if (m_pDeviceManager)
            m_pDeviceManager->ReleaseDevice(it.value());
    }
    m_mapDevices.clear();
}

void CRelayConfigWidget::OnNotifyAbstractZebDeviceManager(const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    PostToGui(this,
              [this, event = Viewhub::CZebDeviceManagerEvent(param)] { emit SignalZebDeviceManagerEvent(event); });
}

void CRelayConfigWidget::OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param)
{
    PostToGui(this, [this, event = Viewhub::CZebDeviceEvent(param)] { emit SignalZebDeviceEvent(event); });
}

void CRelayConfigWidget::SetConfigRight(bool right)
{
    if (right == m_bConfigRight)
        return;
    m_bConfigRight = right;
    CRelayWidget::SetDragEnabled(right);
    UpdateEnableState();
}

void CRelayConfigWidget::Notice(const QString& text)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, this);
}

QStandardItem* CRelayConfigWidget::MakeDeviceItem(orvane::IAbstractZebDevice* device) const
{
    auto* item = new TesselGUIToolkit::CStandardItem(
        QIcon(QStringLiteral(":/Orvane/Tree/Images/Public/Control/Tree/AcsDevice.png")),
        TesselGUIToolkit::ConvertToUnicode(device->GetName()));
    item->setData(QString::fromStdString(device->GetDeviceGUID()), kDeviceGuidRole);
    return item;
}

static bool HasRelayConfig(orvane::IAbstractZebDevice* device)
{
    const std::vector<std::string>& words = device->GetCapabilities().vecFunctions;
    return std::find(words.begin(), words.end(), std::string("relayconfig")) != words.end();
}

QModelIndex CRelayConfigWidget::FindRow(const std::string& guid) const
{
    if (!m_pDeviceModel)
        return QModelIndex();
    for (int r = 0; r < m_pDeviceModel->rowCount(); ++r) {
        const QModelIndex index = m_pDeviceModel->index(r, 0);
        if (index.data(kDeviceGuidRole).toString().toStdString() == guid)
            return index;
    }
    return QModelIndex();
}

void CRelayConfigWidget::FillDeviceList()
{
    m_pDeviceModel->clear();
    std::vector<orvane::IAbstractZebDevice*> devices;
    if (!m_pDeviceManager->GetAllDevices(devices))
        return;
    for (orvane::IAbstractZebDevice* device : devices) {
        const std::string guid = device->GetDeviceGUID();
        if (m_mapDevices.contains(guid)) {
            m_pDeviceManager->ReleaseDevice(device);
            continue;
        }
        device->RegisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
        m_mapDevices[guid] = device;
        if (HasRelayConfig(device))
            m_pDeviceModel->appendRow(MakeDeviceItem(device));
    }
}

void CRelayConfigWidget::InitRelayViews()
{
    CControlToolWidget* tool = m_ui.m_pToolWidget;
    tool->SetCopyToBtnHidden(true);
    tool->SetAddBtnHidden(true);
    tool->SetDeleteBtnHidden(true);
    tool->SetSaveBtnEnabled(false);
    m_ui.m_DefaultSettingBtn->setEnabled(false);
    m_ui.m_ClearAllSetting->setEnabled(false);
    m_ui.m_RelayTypeBtn->setEnabled(false);
    m_pFloors = new CFloors(m_ui.m_FloorsScrollWidget);
    m_ui.m_FloorsScrollWidget->setWidget(m_pFloors);
    for (int c = 0; c < 3; ++c) {
        m_pRelays[c] = new CRealys(m_ui.scrollArea[c]);
        m_ui.scrollArea[c]->setWidget(m_pRelays[c]);
        connect(m_pRelays[c], &CRealys::ChangeNotUserRelayTab, this, &CRelayConfigWidget::OnChangeNotUseTab);
    }
}

void CRelayConfigWidget::UpdateEnableState()
{
    const bool enabled = m_bConfigRight && m_curIndex.isValid();
    m_ui.m_pDeviceTreeWidget->SetDownLoadBtnEnabled(enabled);
    m_ui.m_DefaultSettingBtn->setEnabled(enabled);
    m_ui.m_ClearAllSetting->setEnabled(enabled);
    m_ui.m_RelayTypeBtn->setEnabled(enabled);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(enabled);
    m_ui.m_NotUserdRelayTab->setEnabled(enabled);
}

void CRelayConfigWidget::SetCurrentDeviceIndex(const QModelIndex& index)
{
    m_curIndex = index;
    m_strCurDeviceGUID = index.isValid() ? index.data(kDeviceGuidRole).toString().toStdString() : std::string();
    UpdateEnableState();
}

void CRelayConfigWidget::RefreshPools(const std::string& guid)
{
    CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid);
    if (!config)
        return;
    std::vector<CElevatorRelay*> byClass[3];
    config->GetUnboundRelaysByType(byClass[0], byClass[1], byClass[2]);
    for (int c = 0; c < 3; ++c)
        m_pRelays[c]->SetRelays(byClass[c], config, c + 1);
}

void CRelayConfigWidget::LoadDeviceRelays(const std::string& guid)
{
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bConfigRight);
    CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid);
    if (!config)
        return;
    m_pFloors->SetDevice(config);
    RefreshPools(guid);
}

void CRelayConfigWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    if (!index.isValid() || isHidden()) {
        m_strCurDeviceGUID.clear();
        InitRelayViews();
        return;
    }
    if (!parentWidget() || !parentWidget()->parentWidget())
        return;
    if (m_curIndex.isValid()) {
        const std::string previous = m_curIndex.data(kDeviceGuidRole).toString().toStdString();
        // Leaving a device with unsaved moves: offer to save them, only while they may be saved.
        CElevatorDeviceConfig* config = previous.empty() ? nullptr : Mgr()->GetDeviceConfig(previous);
        if (m_bConfigRight && config && previous != index.data(kDeviceGuidRole).toString().toStdString() &&
            config->HasModifiedRelay() &&
            TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this,
                                                            QPixmap(QString::fromLatin1(kInfoIcon))) == 1)
            SaveDevice(previous);
        m_strCurDeviceGUID = previous;
    }
    LoadDeviceRelays(index.data(kDeviceGuidRole).toString().toStdString());
    SetCurrentDeviceIndex(index);
}

void CRelayConfigWidget::OnSaveBtnClicked()
{
    if (!m_bConfigRight || !m_curIndex.isValid())
        return;
    SaveDevice(m_curIndex.data(kDeviceGuidRole).toString().toStdString());
}

void CRelayConfigWidget::SaveDevice(const std::string& guid)
{
    BeginModal();
    const bool ok = RunWithChaseDialog(this, &CRelayConfigWidget::SaveDeviceJob, guid, this,
                                       QString::fromLatin1(kLoadingGif), tr("Processing"));
    EndModal();
    Notice(ok ? tr("Saving succeeded.") : tr("Saving failed!"));
}

bool CRelayConfigWidget::SaveDeviceJob(std::string guid)
{
    auto lock = Mgr()->Lock();
    CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid);
    if (!config)
        return false;
    // A controller marked as differing got a floor document whose bindings the store did not
    // take: after a restart the page shows the stored layout, so that is sent again even
    // without a change on the page.
    const bool differing = CPendingDeviceWork::IsFloorDiffering(guid);
    const bool send = config->HasModifiedRelay() || differing;
    if (send && config->SendFloorConfig() != 0)
        return false;
    if (!config->SaveModifiedRelays()) {
        if (send)
            CPendingDeviceWork::SetFloorDiffering(guid, true);
        return false;
    }
    // The mark goes only when the document and the store both stood.
    return !send || CPendingDeviceWork::SetFloorDiffering(guid, false);
}

bool CRelayConfigWidget::DefaultSettingJob(std::string guid)
{
    bool found = false;
    {
        auto lock = Mgr()->Lock();
        if (CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid)) {
            config->RestoreDefault();
            found = true;
        }
    }
    m_bJobFound = found;
    // The pool thread queues the signal to the page's thread, where the page reloads.
    PostToGui(this, [this] { emit SignalDeviceRestoreDefalut(); });
    return found;
}

bool CRelayConfigWidget::ClearAllSettingJob(std::string guid)
{
    bool found = false;
    {
        auto lock = Mgr()->Lock();
        if (CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid)) {
            config->ClearAllBindings();
            found = true;
        }
    }
    m_bJobFound = found;
    PostToGui(this, [this] { emit SignalDeviceClearAll(); });
    return found;
}

void CRelayConfigWidget::OnRestore()
{
    if (!m_bConfigRight)
        return;
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Default Setting") + tr("?"), this,
                                                        QPixmap(QString::fromLatin1(kInfoIcon))) != 1)
        return;
    if (!m_curIndex.isValid() || !m_pDeviceModel || m_strCurDeviceGUID.empty())
        return;
    BeginModal();
    RunWithChaseDialog(this, &CRelayConfigWidget::DefaultSettingJob, m_strCurDeviceGUID, this,
                       QStringLiteral(":/TesselGUIToolkit/Dialog/Images/TesselGUIToolKit/Dialog/Loading.gif"),
                       tr("Processing..."));
    EndModal();
}

void CRelayConfigWidget::OnRestoreOk()
{
    if (m_strCurDeviceGUID.empty())
        return;
    if (!m_bJobFound) {
        Notice(tr("Default Setting failed!"));
        return;
    }
    LoadDeviceRelays(m_strCurDeviceGUID);
    Notice(tr("Default Setting is succeeded"));
}

void CRelayConfigWidget::OnClear()
{
    if (!m_bConfigRight)
        return;
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Clear All Setting") + tr("?"), this,
                                                        QPixmap(QString::fromLatin1(kInfoIcon))) != 1)
        return;
    if (!m_curIndex.isValid() || !m_pDeviceModel || m_strCurDeviceGUID.empty())
        return;
    BeginModal();
    RunWithChaseDialog(this, &CRelayConfigWidget::ClearAllSettingJob, m_strCurDeviceGUID, this,
                       QStringLiteral(":/TesselGUIToolkit/Dialog/Images/TesselGUIToolKit/Dialog/Loading.gif"),
                       tr("Processing..."));
    EndModal();
}

void CRelayConfigWidget::OnClearOk()
{
    if (m_strCurDeviceGUID.empty())
        return;
    if (!m_bJobFound) {
        Notice(tr("Clear All Setting failed!"));
        return;
    }
    LoadDeviceRelays(m_strCurDeviceGUID);
    Notice(tr("Clear All Setting is succeeded"));
}

void CRelayConfigWidget::OnRelayTypeConfig()
{
    if (!m_bConfigRight || !m_curIndex.isValid() || !m_pDeviceModel)
        return;
    const std::string guid = m_curIndex.data(kDeviceGuidRole).toString().toStdString();
    CElevatorDeviceConfig* config = Mgr()->GetDeviceConfig(guid);
    if (!config)
        return;
    BeginModal();
    {
        CRelayClassConfig dialog(config, this);
        dialog.exec();
    }
    EndModal();
    RefreshPools(guid);
}

void CRelayConfigWidget::OnChangeNotUseTab(int iRelayClass)
{
    if (iRelayClass < 1 || iRelayClass > 3 || !m_pRelays[0] || !m_pRelays[1] || !m_pRelays[2])
        return;
    m_ui.m_NotUserdRelayTab->setCurrentIndex(iRelayClass - 1);
}

void CRelayConfigWidget::EndModal()
{
    if (--m_nModal > 0)
        return;
    std::vector<Viewhub::CZebDeviceManagerEvent> managerEvents;
    managerEvents.swap(m_heldManagerEvents);
    std::vector<Viewhub::CZebDeviceEvent> deviceEvents;
    deviceEvents.swap(m_heldDeviceEvents);
    for (const auto& e : managerEvents)
        OnUpdateZebDeviceMgrState(e);
    for (const auto& e : deviceEvents)
        OnUpdateZebDeviceState(e);
}

void CRelayConfigWidget::OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent eventManager)
{
    if (m_nModal > 0) {
        m_heldManagerEvents.push_back(eventManager);
        return;
    }
    const std::string guid = eventManager.GetDeviceGUID();
    if (guid.empty() || !m_pDeviceManager)
        return;
    if (eventManager.GetType() == 1) {
        orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(guid);
        if (!device)
            return;
        if (m_mapDevices.contains(guid)) {
            m_pDeviceManager->ReleaseDevice(device);
            return;
        }
        m_mapDevices[guid] = device;
        device->RegisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
    } else if (eventManager.GetType() == 2) {
        if (m_mapDevices.contains(guid)) {
            orvane::IAbstractZebDevice* device = m_mapDevices.take(guid);
            device->UnregisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
            m_pDeviceManager->ReleaseDevice(device);
        }
        // The views point into the settings about to be freed.
        if (guid == m_strCurDeviceGUID) {
            m_strCurDeviceGUID.clear();
            InitRelayViews();
        }
        Mgr()->RemoveDevice(guid);
        const QModelIndex row = FindRow(guid);
        if (row.isValid())
            m_pDeviceModel->removeRow(row.row());
        if (m_pDeviceModel->rowCount() == 0) {
            m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
            m_ui.m_DefaultSettingBtn->setEnabled(false);
            m_ui.m_ClearAllSetting->setEnabled(false);
            m_ui.m_RelayTypeBtn->setEnabled(false);
        }
    }
}

void CRelayConfigWidget::OnUpdateZebDeviceState(Viewhub::CZebDeviceEvent eventDevice)
{
    if (m_nModal > 0) {
        m_heldDeviceEvents.push_back(eventDevice);
        return;
    }
    const std::string guid = eventDevice.GetDeviceGUID();
    if (guid.empty() || !m_pDeviceManager)
        return;
    switch (eventDevice.GetType()) {
    case 1: {
        if (orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(guid)) {
            if (HasRelayConfig(device) && !FindRow(guid).isValid())
                m_pDeviceModel->appendRow(MakeDeviceItem(device));
            m_pDeviceManager->ReleaseDevice(device);
        }
        Mgr()->AddDevice(guid);
        // A known device's floors and relays are read again: the views must not keep the old ones.
        if (guid == m_strCurDeviceGUID)
            LoadDeviceRelays(guid);
        break;
    }
    case 8: {
        const QModelIndex row = FindRow(guid);
        if (row.isValid())
            m_pDeviceModel->setData(row, TesselGUIToolkit::ConvertToUnicode(eventDevice.GetName()), Qt::DisplayRole);
        break;
    }
    case 36:
        Mgr()->RestoreDefault(guid);
        if (guid == m_strCurDeviceGUID)
            LoadDeviceRelays(guid);
        break;
    default:
        break;
    }
}

} // namespace Doorward
