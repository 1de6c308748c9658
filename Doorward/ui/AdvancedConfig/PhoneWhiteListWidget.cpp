/*
 * Edits the phone white list of the controller chosen in the tree: controllers are top-level rows,
 * their numbers child rows, and the right side shows the door and alarm input rights of one
 * number. Choosing a controller reads its list into m_vecWhiteList; adding and modifying change
 * that list, and Save then writes it back whole, while Delete writes a shortened copy first.
 * m_curIndex remembers the row being edited, so that a tree change can offer to save it before the
 * new row is shown. Host notices reach the widgets only through signals emitted on the page's
 * thread.
 */
#include "ui/AdvancedConfig/PhoneWhiteListWidget.h"

#include "logical/HostPointerHolder.h"
#include "logical/PostToGui.h"
#include "Keel/Guid.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/ToolTip.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "controller/Personel/PersonelListModel.h"
#include "ui/AdvancedConfig/ACCAlarmInModel.h"
#include "ui/AdvancedConfig/ACCDoorModel.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegExp>
#include <QVBoxLayout>

namespace Doorward {

namespace {

const char kControllerIcon[] = ":/Orvane/Tree/Images/Public/Control/Tree/AcsDevice.png";
const char kNumberIcon[] = ":/Orvane/Tree/Images/Public/Control/Tree/tel.png";
const char kTreeBackground[] = ":/TesselGUIToolkit/Tree/Images/TesselGUIToolKit/Tree/TreeBg.png";

// The object name in the selector limits the image to that one widget; a bare QWidget rule would
// also reach its children. The border text is used twice, as the slice of the image and as the
// border width.
QString BorderImage(const QString& name, const char* image, const char* border)
{
    return QStringLiteral("QWidget#%1 { border-image: url(%2) %3; border-width: %3; }")
        .arg(name, QString::fromLatin1(image), QString::fromLatin1(border));
}

void SetupRightList(CMultiTreeView* view, bool bVerticalScroll)
{
    view->setMinimumHeight(180);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setIndentation(0);
    view->setItemsExpandable(false);
    view->setExpandsOnDoubleClick(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setAlternatingRowColors(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(bVerticalScroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    view->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
}

// A row whose name is in column 0 and whose check columns start unchecked.
TesselGUIToolkit::CTreeViewItem* MakeCheckRow(const QString& name, int numberRole, int number, int columns)
{
    auto* item = new TesselGUIToolkit::CTreeViewItem();
    item->SetText(0, name);
    // The number goes under its role beside the name, because CheckedNumbers builds the stored
    // text from this role and not from the row position.
    item->SetData(0, numberRole, number);
    for (int c = 1; c < columns; ++c) {
        item->SetFlags(c, Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // 0 is Qt::Unchecked. The value has to be set, since a cell without check state data shows
        // no box.
        item->SetData(c, Qt::CheckStateRole, 0);
    }
    return item;
}

// The row numbers of the checked cells of each check column, "," between them, row order.
std::vector<std::string> CheckedNumbers(const QAbstractItemModel* model, int numberRole)
{
    std::vector<std::string> texts;
    if (!model)
        return texts;
    const int columns = model->columnCount();
    // Column 0 is the name, so five columns give four texts. The max keeps a model without columns
    // from turning -1 into a huge size.
    std::vector<QString> columnTexts(static_cast<size_t>(std::max(columns - 1, 0)));
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString number = QString::number(model->index(r, 0).data(numberRole).toInt());
        for (int c = 1; c < columns; ++c) {
            // With doors 1, 2 and 3 and the first check column ticked for 1 and 3, the first text
            // becomes "1,3"; a column without ticks stays empty.
            if (model->index(r, c).data(Qt::CheckStateRole).toInt() != Qt::Checked)
                continue;
            QString& text = columnTexts[static_cast<size_t>(c - 1)];
            if (!text.isEmpty())
                text += QLatin1Char(',');
            text += number;
        }
    }
    for (const QString& text : columnTexts)
        texts.push_back(TesselGUIToolkit::ConvertFromUnicode(text));
    return texts;
}

// Checks the rows a stored list names, by position; parts that name no row are skipped.
void CheckNumbers(QAbstractItemModel* model, int column, const std::string& list)
{
    if (!model)
        return;
    std::vector<std::string> parts;
    Keel::StringUtil::SplitString(parts, list, ',');
    for (const std::string& part : parts) {
        if (part.empty())
            continue;
        // Stored numbers count from 1 and rows from 0: "3" ticks row 2, while "0" gives row -1 and
        // is skipped, as is a number beyond the last row.
        const int row = CPersonelListModel::StringToInt(part) - 1;
        if (row >= 0 && row < model->rowCount())
            model->setData(model->index(row, column), static_cast<int>(Qt::Checked), Qt::CheckStateRole);
    }
}

} // namespace

// Lays out the tree at a fixed 250 pixels on the left and, on the right, the tool bar, the number
// field and the two rights lists. The parents own all widgets, so the form's pointers are not
// deleted here.
void CPhoneWhiteListWidgetForm::Setup(QWidget* page)
{
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CPhoneWhiteListWidget"));
    page->resize(942, 640);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(11, 11, 11, 11);

    widget = new QWidget(page);
    widget->setObjectName(QStringLiteral("widget"));
    widget->setFixedWidth(250);
    auto* left = new QGridLayout(widget);
    left->setContentsMargins(0, 0, 0, 0);
    m_pPhoneTreeList = new CTreeViewWidget(widget);
    m_pPhoneTreeList->setObjectName(QStringLiteral("m_pPhoneTreeList"));
    left->addWidget(m_pPhoneTreeList, 0, 0);
    grid->addWidget(widget, 0, 0);

    m_pShowMainWidget = new QWidget(page);
    m_pShowMainWidget->setObjectName(QStringLiteral("m_pShowMainWidget"));
    m_pShowMainWidget->setStyleSheet(BorderImage(m_pShowMainWidget->objectName(), kTreeBackground, "34 5 0 5"));
    auto* mainGrid = new QGridLayout(m_pShowMainWidget);
    mainGrid->setContentsMargins(0, 0, 0, 0);
    widget_3 = new QWidget(m_pShowMainWidget);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    auto* column = new QVBoxLayout(widget_3);
    column->setContentsMargins(0, 0, 0, 0);

    m_pPhoneWhiteListControlTool = new CControlToolWidget(widget_3);
    m_pPhoneWhiteListControlTool->setObjectName(QStringLiteral("m_pPhoneWhiteListControlTool"));
    m_pPhoneWhiteListControlTool->setMinimumHeight(30);
    column->addWidget(m_pPhoneWhiteListControlTool);

    auto* numberRow = new QHBoxLayout();
    numberRow->setContentsMargins(11, 4, 11, 4);
    m_pPhoneNumLabel = new TesselGUIToolkit::CLabel(widget_3);
    m_pPhoneNumLabel->setObjectName(QStringLiteral("m_pPhoneNumLabel"));
    numberRow->addWidget(m_pPhoneNumLabel);
    m_pPhoneNumLineEdit = new TesselGUIToolkit::CLineEdit(widget_3);
    m_pPhoneNumLineEdit->setObjectName(QStringLiteral("m_pPhoneNumLineEdit"));
    m_pPhoneNumLineEdit->setMinimumSize(240, 23);
    m_pPhoneNumLineEdit->setMaximumWidth(240);
    // OnAddBtnClicked alone enables this field. ValidatePhoneNumber relies on that: a disabled
    // field means the number belongs to a stored entry.
    m_pPhoneNumLineEdit->setEnabled(false);
    numberRow->addWidget(m_pPhoneNumLineEdit);
    numberRow->addStretch(1);
    column->addLayout(numberRow);

    m_pShow = new QWidget(widget_3);
    m_pShow->setObjectName(QStringLiteral("m_pShow"));
    m_pShow->setStyleSheet(BorderImage(m_pShow->objectName(), kTreeBackground, "34 5 0 5"));
    auto* show = new QVBoxLayout(m_pShow);
    show->setContentsMargins(11, 0, 11, 11);
    m_pWhiteListProperty = new QFrame(m_pShow);
    m_pWhiteListProperty->setObjectName(QStringLiteral("m_pWhiteListProperty"));
    m_pWhiteListProperty->setFixedHeight(35);
    auto* title = new QHBoxLayout(m_pWhiteListProperty);
    title->setContentsMargins(0, 0, 0, 0);
    m_pPermissionBtn = new TesselGUIToolkit::CLabel(m_pWhiteListProperty);
    m_pPermissionBtn->setObjectName(QStringLiteral("m_pPermissionBtn"));
    title->addWidget(m_pPermissionBtn);
    show->addWidget(m_pWhiteListProperty);
    m_pDoorLabel = new TesselGUIToolkit::CLabel(m_pShow);
    m_pDoorLabel->setObjectName(QStringLiteral("m_pDoorLabel"));
    show->addWidget(m_pDoorLabel);
    m_pDoorSettingTreeView = new CMultiTreeView(m_pShow);
    m_pDoorSettingTreeView->setObjectName(QStringLiteral("m_pDoorSettingTreeView"));
    SetupRightList(m_pDoorSettingTreeView, false);
    m_pDoorSettingTreeView->header()->setStretchLastSection(true);
    show->addWidget(m_pDoorSettingTreeView);
    m_pDefenceLabel = new TesselGUIToolkit::CLabel(m_pShow);
    m_pDefenceLabel->setObjectName(QStringLiteral("m_pDefenceLabel"));
    show->addWidget(m_pDefenceLabel);
    m_pDefenceAreaSetting = new CMultiTreeView(m_pShow);
    m_pDefenceAreaSetting->setObjectName(QStringLiteral("m_pDefenceAreaSetting"));
    SetupRightList(m_pDefenceAreaSetting, true);
    show->addWidget(m_pDefenceAreaSetting);
    column->addWidget(m_pShow);
    column->addStretch(1);

    mainGrid->addWidget(widget_3, 0, 0);
    grid->addWidget(m_pShowMainWidget, 0, 1);
}

CPhoneWhiteListWidget::CPhoneWhiteListWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pPhoneTreeList->SetDownLoadBtnToolTip(tr("White List downloading operation"));
    m_ui.m_pPhoneNumLabel->SetText(tr("Telephone No.") + tr(":"));
    m_ui.m_pPermissionBtn->SetText(tr("Permission"));
    m_ui.m_pDoorLabel->SetText(tr("Door") + tr(":"));
    m_ui.m_pDefenceLabel->SetText(tr("Zone") + tr(":"));

    CControlToolWidget* tool = m_ui.m_pPhoneWhiteListControlTool;
    tool->SetCopyToBtnHidden(true);
    tool->SetSaveBtnEnabled(false);
    tool->SetAddBtnEnabled(false);
    tool->SetDeleteBtnEnabled(false);
    tool->SetTitle(tr("White List Settings"));

    m_pDeviceManager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    // Without a device manager the models stay null and nothing is connected, which is why other
    // methods test these pointers before use.
    if (!m_pDeviceManager)
        return;
    m_pDeviceManager->RegisterObserver(static_cast<orvane::IAbstractZebDeviceManagerObserver*>(this));

    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[6] = 1;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(filter, m_pDeviceManager, ability, this);

    m_pTreeModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_ui.m_pPhoneTreeList->SetModel(m_pTreeModel);
    // The tree model is set on the view first, because loading ends in ShowSelectedItem, which
    // asks the view for its current row. The door and alarm input models do not exist yet at this
    // point; ClearPhoneWhiteListInfo tests them for null.
    LoadDeviceTree();

    m_ui.m_pPhoneNumLineEdit->setValidator(new TesselGUIToolkit::CRegExpValidator(
        32, QRegExp(QStringLiteral("[^0-9]"), Qt::CaseSensitive, QRegExp::RegExp), this));

    m_pDoorModel = new CACCDoorModel(this);
    m_pAlarmInModel = new CACCAlarmInModel(this);
    m_ui.m_pDoorSettingTreeView->setModel(m_pDoorModel);
    m_ui.m_pDefenceAreaSetting->setModel(m_pAlarmInModel);

    connect(tool, &CControlToolWidget::SignalAddBtnClicked, this, &CPhoneWhiteListWidget::OnAddBtnClicked);
    connect(tool, &CControlToolWidget::SignalDeleteBtnClicked, this, &CPhoneWhiteListWidget::OnDeleteBtnClicked);
    connect(tool, &CControlToolWidget::SignalSaveBtnClicked, this, &CPhoneWhiteListWidget::OnSaveBtnClicked);
    ConnectTree(true);
    // The host notices are emitted on the page's thread (PostToGui): direct connections.
    connect(this, &CPhoneWhiteListWidget::SignalZebDeviceEvent, this, &CPhoneWhiteListWidget::OnUpdateZebDeviceState);
    connect(this, &CPhoneWhiteListWidget::SignalZebDeviceManagerEvent, this,
            &CPhoneWhiteListWidget::OnUpdateZebDeviceMgrState);
}

// The manager observer goes first, then each device is unregistered before it is released, because
// the pointer must not be used after its release. The map holds one obtained device per GUID, so
// each entry needs exactly one ReleaseDevice.
CPhoneWhiteListWidget::~CPhoneWhiteListWidget()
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

bool CPhoneWhiteListWidget::SupportsPhoneWhiteList(const std::vector<std::string>& keywords)
{
    // The keyword has to match as a whole and in lower case.
    return std::find(keywords.begin(), keywords.end(), std::string("phonewhitelist")) != keywords.end();
}

// exactMatch tests the whole text, so an empty text, "12a" and 33 digits all fail, while 1 to 32
// digits pass.
bool CPhoneWhiteListWidget::IsPhoneNumberValid(const QString& text)
{
    static const QRegExp pattern(QStringLiteral("[0-9]{1,32}"));
    return pattern.exactMatch(text);
}

// The item is looked up from a persistent index at each call. Once its row is removed the index
// turns invalid and the result is null instead of a dangling pointer, so callers have to test it.
QStandardItem* CPhoneWhiteListWidget::CurrentItem() const
{
    return m_pTreeModel && m_currentItem.isValid() ? m_pTreeModel->itemFromIndex(m_currentItem) : nullptr;
}

void CPhoneWhiteListWidget::SetCurrentItem(QStandardItem* item)
{
    m_currentItem = item ? QPersistentModelIndex(item->index()) : QPersistentModelIndex();
}

// Switches the slot for tree changes off while the page itself alters the tree. The switch does
// not count: one call with true connects again however many calls with false came before, and
// UniqueConnection keeps a repeated true from running the slot twice.
void CPhoneWhiteListWidget::ConnectTree(bool bConnect)
{
    if (bConnect)
        connect(m_ui.m_pPhoneTreeList, &CTreeViewWidget::SignalCurrentIndexChanged, this,
                &CPhoneWhiteListWidget::OnContrllerTreeItemChange, Qt::UniqueConnection);
    else
        disconnect(m_ui.m_pPhoneTreeList, &CTreeViewWidget::SignalCurrentIndexChanged, this,
                   &CPhoneWhiteListWidget::OnContrllerTreeItemChange);
}

// Moves the current row without the save question or a reload. It ends connected even if the slot
// was off before, so it cannot be nested in a longer blocked stretch.
void CPhoneWhiteListWidget::SetTreeCurrentBlocked(const QModelIndex& index)
{
    ConnectTree(false);
    m_ui.m_pPhoneTreeList->SetCurrentIndex(index);
    ConnectTree(true);
}

void CPhoneWhiteListWidget::Notice(const QString& text, QWidget* parent)
{
    TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(text, parent, false, false, false);
}

void CPhoneWhiteListWidget::LoadDeviceTree()
{
    m_pTreeModel->clear();
    std::vector<orvane::IAbstractZebDevice*> devices;
    if (!m_pDeviceManager->GetAllDevices(devices))
        return;
    for (orvane::IAbstractZebDevice* device : devices) {
        const std::string guid = device->GetDeviceGUID();
        const QString name = TesselGUIToolkit::ConvertToUnicode(device->GetName());
        // The device is already held for this GUID; the one just obtained is given back so that
        // the map keeps a single one.
        if (m_mapDevices.contains(guid)) {
            m_pDeviceManager->ReleaseDevice(device);
            continue;
        }
        device->RegisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
        m_mapDevices[guid] = device;
        // A device without the function stays observed and in the map but gets no row.
        // OnUpdateZebDeviceState can add the row later, when an event finds the function present.
        if (!SupportsPhoneWhiteList(device->GetCapabilities().vecFunctions))
            continue;
        auto* item = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kControllerIcon)), name);
        item->setData(QString::fromStdString(guid), kDeviceGuidRole);
        m_pTreeModel->appendRow(item);
    }
    ShowSelectedItem();
}

// Rebuilds the right side and the buttons for the current tree row. A controller row rereads the
// list from the device and replaces its child rows; a number row shows the entry from
// m_vecWhiteList without asking the device for the list again.
void CPhoneWhiteListWidget::ShowSelectedItem()
{
    QModelIndex index = m_ui.m_pPhoneTreeList->GetCurrentIndex();
    // When the view has no current row, the one the page remembers is used; without either,
    // nothing is changed.
    if (!index.isValid())
        index = m_curIndex;
    if (!index.isValid())
        return;
    m_ui.m_pPhoneNumLineEdit->setEnabled(false);
    QStandardItem* item = m_pTreeModel->itemFromIndex(index);
    // Set before the clean-up below, because RemoveDeviceEntries works on the current item.
    SetCurrentItem(item);
    if (!item)
        return;
    CControlToolWidget* tool = m_ui.m_pPhoneWhiteListControlTool;
    if (!item->parent()) {
        // Removing child rows can move the view's current index; with the slot connected, that
        // would start another tree change in the middle of this one.
        ConnectTree(false);
        ClearPhoneWhiteListInfo();
        RemoveDeviceEntries();
        ConnectTree(true);
        const std::string guid = item->data(kDeviceGuidRole).toString().toStdString();
        m_vecWhiteList.clear();
        m_bListRead = Keel::CSingleton<CPhoneWhiteListMgr>::Instance()->LGCPhoneWhiteListGet(guid, m_vecWhiteList);
        // A partly filled list is dropped after a failed read, and m_bListRead stays false, which
        // keeps Add and Save off so that an unread list is not written back over the controller's
        // own.
        if (!m_bListRead) {
            m_vecWhiteList.clear();
            Notice(tr("Failed to get white list configurations!"), this);
        }
        for (const PhoneWhiteListParamStruct& entry : m_vecWhiteList) {
            auto* number = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kNumberIcon)),
                                                               TesselGUIToolkit::ConvertToUnicode(entry.PhoneNo));
            // The entry's ID links the tree row to m_vecWhiteList; the text is for display only.
            number->setData(QString::fromStdString(entry.ID), kEntryIdRole);
            item->appendRow(number);
        }
        SetTreeCurrentBlocked(item->index());
        m_ui.m_pPhoneTreeList->SetExpanded(item->index(), true);
        tool->SetSaveBtnEnabled(m_bEnable && m_bListRead);
        tool->SetAddBtnEnabled(m_bEnable && m_bListRead);
        tool->SetDeleteBtnEnabled(false);
        // Save, Delete and the download read this flag to tell a controller row from a number row.
        m_bDeviceItem = true;
        return;
    }
    m_ui.m_pPhoneTreeList->SetCurrentIndex(index);
    tool->SetDeleteBtnEnabled(m_bEnable);
    tool->SetSaveBtnEnabled(m_bEnable);
    tool->SetAddBtnEnabled(false);
    ClearPhoneWhiteListInfo();
    item = m_pTreeModel->itemFromIndex(index);
    SetCurrentItem(item);
    QStandardItem* controller = item ? item->parent() : nullptr;
    if (!controller)
        return;
    const std::string deviceGuid = controller->data(kDeviceGuidRole).toString().toStdString();
    if (!m_pDeviceModel->FindDeviceByDeviceGUID(deviceGuid))
        return;
    // The rows have to be there before the rights are shown, since CheckNumbers only ticks rows
    // that exist.
    LoadDoorsAndAlarmInputs(deviceGuid, TesselGUIToolkit::ConvertFromUnicode(controller->text()));
    PhoneWhiteListParamStruct entry;
    if (FindWhiteListEntry(entry, item->data(kEntryIdRole).toString().toStdString())) {
        ShowPhoneNumber(entry);
        ShowDoorRights(entry);
        ShowAlarmInRights(entry);
    }
    m_bDeviceItem = false;
}

// Fills both lists with unticked rows. It inserts from row 0 on and does not clear, so
// ClearPhoneWhiteListInfo has to run first, as both callers do; otherwise the new rows would land
// in front of the old ones.
void CPhoneWhiteListWidget::LoadDoorsAndAlarmInputs(const std::string& deviceGuid, const std::string& deviceName)
{
    Q_UNUSED(deviceName);
    if (!m_ui.m_pPhoneTreeList->GetCurrentIndex().isValid())
        return;
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(deviceGuid);
    if (!device)
        return;
    std::vector<DoorInfo> doors;
    if (device->GetDoorList(doors)) {
        int row = 0;
        for (const DoorInfo& door : doors)
            m_pDoorModel->insertRow(row++, MakeCheckRow(TesselGUIToolkit::ConvertToUnicode(door.strName),
                                                        CACCDoorModel::kDoorNoRole, door.iDoorNo,
                                                        m_pDoorModel->columnCount()));
        qDebug() << "Door information add";
    }
    // Only the number of alarm inputs matters here.
    std::vector<AlarmInInfo> alarmIns;
    // A failed query counts as no alarm inputs. Three inputs give the numbers 1 to 3 in rows 0 to
    // 2, which fits the way CheckNumbers finds its rows.
    const int count = device->GetAlarmInList(alarmIns) ? static_cast<int>(alarmIns.size()) : 0;
    if (count > 0) {
        for (int i = 1; i <= count; ++i)
            m_pAlarmInModel->insertRow(i - 1, MakeCheckRow(tr("Alarm Input") + QStringLiteral("_") + QString::number(i),
                                                           CACCAlarmInModel::kAlarmInNoRole, i,
                                                           m_pAlarmInModel->columnCount()));
        qDebug() << "iAlarmIn information add";
    }
}

// Empties the right side only; the tree rows and m_vecWhiteList stay as they are.
void CPhoneWhiteListWidget::ClearPhoneWhiteListInfo()
{
    if (m_pDoorModel)
        m_pDoorModel->Clear();
    if (m_pAlarmInModel)
        m_pAlarmInModel->Clear();
    qDebug() << "Data Clear in ClearPhoneWhiteListInfo()";
    m_ui.m_pPhoneNumLineEdit->clear();
    m_ui.m_pPhoneNumLineEdit->setToolTip(QString());
}

// Expects the current item to be a controller: its child rows and the working list go together, so
// that no number row is left without its entry.
void CPhoneWhiteListWidget::RemoveDeviceEntries()
{
    QStandardItem* item = CurrentItem();
    if (!item)
        return;
    if (item->rowCount() > 0)
        item->removeRows(0, item->rowCount());
    m_ui.m_pPhoneTreeList->update();
    m_vecWhiteList.clear();
}

// Works from m_curIndex, which still stands on the row being left. A controller loses its child
// rows; for a number, all rows under its controller go, its own included, and m_curIndex turns
// invalid with it.
void CPhoneWhiteListWidget::CollapseOtherDevice()
{
    QStandardItem* item = m_curIndex.isValid() ? m_pTreeModel->itemFromIndex(m_curIndex) : nullptr;
    if (!item)
        return;
    if (item->rowCount() > 0)
        item->removeRows(0, item->rowCount());
    else if (item->parent() && item->parent()->rowCount() > 0)
        item->parent()->removeRows(0, item->parent()->rowCount());
}

// The texts come in column order, the same order ShowDoorRights uses for columns 1 to 4; a change
// in one needs the same change in the other. With fewer than four check columns the entry is left
// untouched.
void CPhoneWhiteListWidget::CollectDoorRights(PhoneWhiteListParamStruct& entry) const
{
    const std::vector<std::string> texts = CheckedNumbers(m_pDoorModel, CACCDoorModel::kDoorNoRole);
    if (texts.size() < 4)
        return;
    entry.OpenDoors = texts[0];
    entry.CloseDoors = texts[1];
    entry.NormalOpens = texts[2];
    entry.NormalCloses = texts[3];
}

// Same pairing as for the doors: the first text is arming, the second disarming, matching columns
// 1 and 2 in ShowAlarmInRights.
void CPhoneWhiteListWidget::CollectAlarmInRights(PhoneWhiteListParamStruct& entry) const
{
    const std::vector<std::string> texts = CheckedNumbers(m_pAlarmInModel, CACCAlarmInModel::kAlarmInNoRole);
    if (texts.size() < 2)
        return;
    entry.ArmAlarmIns = texts[0];
    entry.DisarmAlarmIns = texts[1];
}

void CPhoneWhiteListWidget::ShowPhoneNumber(const PhoneWhiteListParamStruct& entry)
{
    const QString number = TesselGUIToolkit::ConvertToUnicode(entry.PhoneNo);
    m_ui.m_pPhoneNumLineEdit->setText(number);
    m_ui.m_pPhoneNumLineEdit->setToolTip(number);
}

void CPhoneWhiteListWidget::ShowDoorRights(const PhoneWhiteListParamStruct& entry)
{
    CheckNumbers(m_pDoorModel, 1, entry.OpenDoors);
    CheckNumbers(m_pDoorModel, 2, entry.CloseDoors);
    CheckNumbers(m_pDoorModel, 3, entry.NormalOpens);
    CheckNumbers(m_pDoorModel, 4, entry.NormalCloses);
}

void CPhoneWhiteListWidget::ShowAlarmInRights(const PhoneWhiteListParamStruct& entry)
{
    CheckNumbers(m_pAlarmInModel, 1, entry.ArmAlarmIns);
    CheckNumbers(m_pAlarmInModel, 2, entry.DisarmAlarmIns);
}

// Only prepares an empty form for a new number; neither the list nor the tree changes until Save.
// The selected row must be a controller whose list was read.
void CPhoneWhiteListWidget::OnAddBtnClicked()
{
    if (!m_bEnable)
        return;
    QStandardItem* item = CurrentItem();
    if (!item || !m_bDeviceItem) {
        Notice(tr("Please select at least one device!"), this);
        return;
    }
    ClearPhoneWhiteListInfo();
    if (!m_bListRead)
        return;
    // Counted on the working list, which holds the entries read from this controller and those
    // added since.
    if (m_vecWhiteList.size() >= static_cast<size_t>(kMaxEntries)) {
        Notice(tr("Up to eight white lists can be configured!"), this);
        return;
    }
    LoadDoorsAndAlarmInputs(item->data(kDeviceGuidRole).toString().toStdString(),
                            TesselGUIToolkit::ConvertFromUnicode(item->text()));
    m_ui.m_pPhoneNumLineEdit->setEnabled(m_bEnable);
    m_ui.m_pPhoneNumLineEdit->setFocus();
    m_ui.m_pPhoneWhiteListControlTool->SetSaveBtnEnabled(m_bEnable);
    // A disabled Add button also marks that a new entry has been started; OnSaveBtnClicked tests
    // it.
    m_ui.m_pPhoneWhiteListControlTool->SetAddBtnEnabled(false);
}

void CPhoneWhiteListWidget::OnSaveBtnClicked()
{
    if (!m_bEnable || !CurrentItem() || !m_bListRead)
        return;
    bool ok = false;
    if (m_bDeviceItem) {
        // On a controller row an enabled Add button means no new entry was begun, so there is
        // nothing to save.
        if (m_ui.m_pPhoneWhiteListControlTool->IsAddBtnEnabled())
            return;
        ok = AddWhiteListEntry();
    } else {
        ok = ModifyWhiteListEntry();
    }
    // The entry methods change only the working list and the tree; this call sends the whole list
    // to the controller.
    if (ok || m_bDeleted)
        OnDownLoadBtnClicked();
}

bool CPhoneWhiteListWidget::ValidatePhoneNumber(PhoneWhiteListParamStruct& entry)
{
    // Cleared at each check and set again on rejection. The tree slot and ConfirmSaveOnLeave read
    // it to return the tree to the row with the rejected input.
    m_bInputRejected = false;
    TesselGUIToolkit::CLineEdit* edit = m_ui.m_pPhoneNumLineEdit;
    const QString text = edit->text();
    if (text.isEmpty()) {
        edit->setFocus();
        edit->selectAll();
        TesselGUIToolkit::CToolTip::ShowText(edit->mapToGlobal(QPoint(0, 0)), tr("Phone number cannot be empty."),
                                             edit);
        m_bInputRejected = true;
        return false;
    }
    if (!IsPhoneNumberValid(text)) {
        Notice(tr("Invalid phone number."), this);
        return false;
    }
    // Filled in before the duplicate test, which compares entry.PhoneNo.
    entry.PhoneNo = TesselGUIToolkit::ConvertFromUnicode(text);
    // A disabled field holds the number of a stored entry, which cannot have been retyped, so the
    // duplicate test is left out here.
    if (!edit->isEnabled())
        return true;
    if (IsPhoneNumberUsed(entry)) {
        Notice(tr("The phone number has been added."), this);
        edit->setFocus();
        edit->selectAll();
        m_bInputRejected = true;
        return false;
    }
    return true;
}

// The entry's own ID is passed over, so a stored entry does not clash with itself. Numbers are
// compared as text: "0123" and "123" are different.
bool CPhoneWhiteListWidget::IsPhoneNumberUsed(const PhoneWhiteListParamStruct& entry) const
{
    for (const PhoneWhiteListParamStruct& e : m_vecWhiteList) {
        if (e.ID != entry.ID && e.PhoneNo == entry.PhoneNo)
            return true;
    }
    return false;
}

// Copies the entry out; when the ID is unknown the caller's entry stays unchanged.
bool CPhoneWhiteListWidget::FindWhiteListEntry(PhoneWhiteListParamStruct& entry, const std::string& id) const
{
    for (const PhoneWhiteListParamStruct& e : m_vecWhiteList) {
        if (e.ID == id) {
            entry = e;
            return true;
        }
    }
    return false;
}

// Replaces the entry in place, so the order of the list stays the same. Nothing is sent to the
// controller here.
bool CPhoneWhiteListWidget::ReplaceWhiteListEntry(const PhoneWhiteListParamStruct& entry)
{
    for (PhoneWhiteListParamStruct& e : m_vecWhiteList) {
        if (e.ID == entry.ID) {
            e = entry;
            return true;
        }
    }
    return false;
}

bool CPhoneWhiteListWidget::AddWhiteListEntry()
{
    PhoneWhiteListParamStruct entry;
    // The new ID matches no stored entry, so the duplicate test compares the number with all of
    // them.
    entry.ID = Keel::GuidUtil::CreateGuid();
    if (!ValidatePhoneNumber(entry))
        return false;
    CollectDoorRights(entry);
    CollectAlarmInRights(entry);
    // The entry has to be in the list before its row is selected below, because ShowSelectedItem
    // looks it up there by ID.
    m_vecWhiteList.push_back(entry);
    QStandardItem* controller = CurrentItem();
    auto* number = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kNumberIcon)),
                                                       TesselGUIToolkit::ConvertToUnicode(entry.PhoneNo));
    number->setData(QString::fromStdString(entry.ID), kEntryIdRole);
    controller->appendRow(number);
    SetCurrentItem(number);
    if (m_ui.m_pPhoneTreeList->GetCurrentIndex().isValid()) {
        // Set before the view moves: the tree slot then finds the remembered row equal to the new
        // one and does not ask to save what was just added.
        m_curIndex = number->index();
        m_ui.m_pPhoneTreeList->SetCurrentIndex(number->index());
    }
    return true;
}

bool CPhoneWhiteListWidget::ModifyWhiteListEntry()
{
    PhoneWhiteListParamStruct entry;
    // OnSaveBtnClicked has made sure that there is a current item; here it is a number row, which
    // carries the entry's ID.
    entry.ID = CurrentItem()->data(kEntryIdRole).toString().toStdString();
    if (!ValidatePhoneNumber(entry))
        return false;
    CollectDoorRights(entry);
    CollectAlarmInRights(entry);
    // Needed although ValidatePhoneNumber has a duplicate test, since that one is skipped while
    // the number field is disabled.
    if (IsPhoneNumberUsed(entry)) {
        Notice(tr("The Configuration Exists, Please configure again!"), TesselGUIToolkit::GetIndependentWindow(this));
        return false;
    }
    if (ReplaceWhiteListEntry(entry))
        return true;
    Notice(tr("Modify white list failed!"), this);
    return false;
}

void CPhoneWhiteListWidget::OnDownLoadBtnClicked()
{
    if (!m_bEnable)
        return;
    // The GUID is kept on the controller row: m_curIndex itself when a controller is shown, its
    // parent when a number is shown.
    const QModelIndex index = m_bDeviceItem ? QModelIndex(m_curIndex) : m_curIndex.parent();
    if (!index.isValid())
        return;
    const std::string guid = index.data(kDeviceGuidRole).toString().toStdString();
    // Sends the complete working list, not a single entry, so the list must belong to the
    // controller of this GUID.
    const bool ok = Keel::CSingleton<CPhoneWhiteListMgr>::Instance()->LGCPhoneWhiteListSet(guid, m_vecWhiteList);
    Notice(ok ? tr("Downloading White List  succeeded!") : tr("Downloading White List failed!"),
           TesselGUIToolkit::GetIndependentWindow(this));
}

void CPhoneWhiteListWidget::OnDeleteBtnClicked()
{
    QStandardItem* item = CurrentItem();
    if (!m_bEnable || !item)
        return;
    if (m_bDeviceItem) {
        Notice(tr("Please select a white list!"), this);
        return;
    }
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Delete the selected items?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) != 1)
        return;
    // Tells the tree slot that the next change comes from a deletion: it then only shows the new
    // row, without the save question for a row that is gone.
    m_bDeleted = true;
    // Looked up again, because the tree may have changed while the question was open; a vanished
    // row gives an invalid ID and ends in the failure notice.
    item = CurrentItem();
    const QVariant id = item ? item->data(kEntryIdRole) : QVariant();
    if (!id.isValid() || !DeleteWhiteListEntry(id.toString().toStdString())) {
        Notice(tr("Deleting white list failed!"), this);
        return;
    }
    Notice(tr("Deleting white list succeeded."), this);
    item = CurrentItem();
    QStandardItem* controller = item ? item->parent() : nullptr;
    if (!controller)
        return;
    // Taken before the removal, after which the item no longer exists.
    const int row = item->row();
    // The view moves its current index while the row goes; the page chooses the next one
    // itself below, not from inside the model's removal.
    ConnectTree(false);
    controller->removeRow(row);
    ConnectTree(true);
    // The view may already stand on the chosen row, which then brings no change notice.
    const auto choose = [this](const QModelIndex& target) {
        if (m_ui.m_pPhoneTreeList->GetCurrentIndex() == target) {
            // No change notice will arrive to clear the flag on this path, so it is cleared here
            // and the row is shown directly.
            m_bDeleted = false;
            m_curIndex = target;
            ShowSelectedItem();
        } else {
            m_ui.m_pPhoneTreeList->SetCurrentIndex(target);
        }
    };
    // With the last number gone, the controller row itself becomes the current one.
    if (controller->rowCount() == 0) {
        m_curIndex = controller->index();
        choose(controller->index());
        return;
    }
    m_curIndex = m_ui.m_pPhoneTreeList->GetCurrentIndex();
    // The row above is preferred: deleting row 2 of four selects row 1. Deleting row 0 selects the
    // new row 0, which was row 1 before.
    if (row > 0 && row - 1 < controller->rowCount())
        choose(controller->child(row - 1)->index());
    else if (row < controller->rowCount())
        choose(controller->child(row)->index());
}

bool CPhoneWhiteListWidget::DeleteWhiteListEntry(const std::string& id)
{
    // The deletion is tried on a copy and written to the controller first; only after a successful
    // write does the working list take it over. A failed write thus leaves the list and the tree
    // as they were.
    std::vector<PhoneWhiteListParamStruct> copy = m_vecWhiteList;
    const auto it =
        std::find_if(copy.begin(), copy.end(), [&id](const PhoneWhiteListParamStruct& e) { return e.ID == id; });
    if (it == copy.end())
        return false;
    copy.erase(it);
    QStandardItem* item = CurrentItem();
    QStandardItem* controller = item ? item->parent() : nullptr;
    if (!controller)
        return false;
    const std::string guid = controller->data(kDeviceGuidRole).toString().toStdString();
    if (!Keel::CSingleton<CPhoneWhiteListMgr>::Instance()->LGCPhoneWhiteListSet(guid, copy))
        return false;
    m_vecWhiteList = copy;
    return true;
}

// Settles the row being left before showing the new one: offer to save, fold up the old controller
// if another one is chosen, go back if the input was rejected, then remember and show the new row.
void CPhoneWhiteListWidget::OnContrllerTreeItemChange(QModelIndex index)
{
    // No row, or a hidden page, means the operator is leaving; there is then no new row to show,
    // only unsaved input to ask about.
    if (!index.isValid() || isHidden()) {
        ConfirmSaveOnLeave();
        return;
    }
    QWidget* up = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (!up || !up->isVisible())
        return;
    // The row left behind was deleted, so there is nothing to compare or save.
    if (m_bDeleted) {
        m_bDeleted = false;
        ShowSelectedItem();
        return;
    }
    if (m_curIndex.isValid() && QModelIndex(m_curIndex) != index && m_pTreeModel->itemFromIndex(m_curIndex)) {
        // Saving works on the current item, so it is put back to the row being left before the
        // question.
        SetCurrentItem(m_pTreeModel->itemFromIndex(m_curIndex));
        if (m_bEnable && IsSettingChanged() &&
            TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
                tr("Information"), tr("Save new settings?"), this,
                QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) == 1)
            OnSaveBtnClicked();
        // Holds for a move to a different controller. Going from a number up to its own controller
        // keeps the rows here, as ShowSelectedItem rebuilds them anyway; going to another number
        // does not fold anything up.
        if (!index.parent().isValid() && m_curIndex.isValid() && m_curIndex.parent() != index) {
            ConnectTree(false);
            CollapseOtherDevice();
            ConnectTree(true);
        }
    }
    if (m_bInputRejected) {
        m_bInputRejected = false;
        // Returns to the row with the rejected input. The slot is off during the move, so the text
        // typed so far is not overwritten by a reload.
        SetTreeCurrentBlocked(m_curIndex);
        return;
    }
    // The collapse may have removed the row the operator chose; the tree's current one stands.
    m_curIndex = index.isValid() ? QPersistentModelIndex(index)
                                 : QPersistentModelIndex(m_ui.m_pPhoneTreeList->GetCurrentIndex());
    m_bDeleted = false;
    ShowSelectedItem();
}

// The save question for leaving the page. Unless the input is rejected, the right side is then
// emptied and all buttons go off, so nothing can be edited without choosing a row again.
void CPhoneWhiteListWidget::ConfirmSaveOnLeave()
{
    if (m_bEnable && IsSettingChanged() &&
        TesselGUIToolkit::CWarningDlg::CheckMessageInfo(
            tr("Information"), tr("Save new settings?"), this,
            QPixmap(QStringLiteral(":/AccessControl/Icon/Images/AccessControl/Icon/Info.png"))) == 1)
        OnSaveBtnClicked();
    if (m_bInputRejected) {
        m_bInputRejected = false;
        SetTreeCurrentBlocked(m_curIndex);
        return;
    }
    m_curIndex = m_ui.m_pPhoneTreeList->GetCurrentIndex();
    ClearPhoneWhiteListInfo();
    CControlToolWidget* tool = m_ui.m_pPhoneWhiteListControlTool;
    tool->SetSaveBtnEnabled(false);
    tool->SetAddBtnEnabled(false);
    tool->SetDeleteBtnEnabled(false);
    m_ui.m_pPhoneNumLineEdit->setEnabled(false);
}

// Compares the form with what is stored for the remembered row. As a side effect it makes that row
// the current item, which the save that may follow relies on.
bool CPhoneWhiteListWidget::IsSettingChanged()
{
    QStandardItem* item = m_curIndex.isValid() ? m_pTreeModel->itemFromIndex(m_curIndex) : nullptr;
    SetCurrentItem(item);
    if (!item)
        return false;
    PhoneWhiteListParamStruct edit;
    CollectDoorRights(edit);
    CollectAlarmInRights(edit);
    edit.PhoneNo = TesselGUIToolkit::ConvertFromUnicode(m_ui.m_pPhoneNumLineEdit->text());
    // The ID is left out, because the entry built from the form has none and would otherwise
    // always differ.
    const auto fields = [](const PhoneWhiteListParamStruct& e) {
        return std::vector<std::string>{e.PhoneNo,      e.OpenDoors,   e.CloseDoors,    e.NormalOpens,
                                        e.NormalCloses, e.ArmAlarmIns, e.DisarmAlarmIns};
    };
    if (item->parent()) {
        PhoneWhiteListParamStruct stored;
        if (!FindWhiteListEntry(stored, item->data(kEntryIdRole).toString().toStdString()))
            return false;
        // The form's lists are built in row order, so a plain text comparison will do: with "1,3"
        // stored, ticking door 2 as well gives "1,2,3" and counts as a change.
        return fields(edit) != fields(stored);
    }
    // On a controller row there is no stored entry to compare with; a typed number or any tick
    // means a new entry has been started.
    for (const std::string& field : fields(edit)) {
        if (!field.empty())
            return true;
    }
    return false;
}

void CPhoneWhiteListWidget::SetEnable(bool bEnable)
{
    // Set first, because ShowSelectedItem below works out the button states from it.
    m_bEnable = bEnable;
    m_ui.m_pDoorSettingTreeView->setEnabled(bEnable);
    m_ui.m_pDefenceAreaSetting->setEnabled(bEnable);
    CControlToolWidget* tool = m_ui.m_pPhoneWhiteListControlTool;
    if (!bEnable) {
        m_ui.m_pPhoneTreeList->SetDownLoadBtnEnabled(false);
        tool->SetAddBtnEnabled(false);
        tool->SetDeleteBtnEnabled(false);
        tool->SetSaveBtnEnabled(false);
        if (m_pTreeModel)
            ShowSelectedItem();
        return;
    }
    const QModelIndex index = m_ui.m_pPhoneTreeList->GetCurrentIndex();
    if (!index.isValid() || !m_pTreeModel)
        return;
    m_ui.m_pPhoneTreeList->SetDownLoadBtnEnabled(true);
    QStandardItem* item = m_pTreeModel->itemFromIndex(index);
    if (!item)
        return;
    // Add needs a controller row with a list that was read; Delete and Save need a number row.
    // Save on a controller row comes on again only with Add.
    const bool number = item->parent() != nullptr;
    tool->SetAddBtnEnabled(!number && m_bListRead);
    tool->SetDeleteBtnEnabled(number);
    tool->SetSaveBtnEnabled(number);
}

void CPhoneWhiteListWidget::OnNotifyAbstractZebDeviceManager(
    const orvane::IAbstractZebDeviceManagerObserver::Param& param)
{
    // The event is built from the parameter now and carried by value, since the reference may not
    // outlive this call; the signal follows on the page's thread.
    PostToGui(this,
              [this, event = Viewhub::CZebDeviceManagerEvent(param)] { emit SignalZebDeviceManagerEvent(event); });
}

void CPhoneWhiteListWidget::OnNotifyAbstractZebDevice(const orvane::IAbstractZebDeviceObserver::Param& param)
{
    // Same hand-over as for the manager notice, with the device event copied before the call
    // returns.
    PostToGui(this, [this, event = Viewhub::CZebDeviceEvent(param)] { emit SignalZebDeviceEvent(event); });
}

void CPhoneWhiteListWidget::OnUpdateZebDeviceMgrState(Viewhub::CZebDeviceManagerEvent eventManager)
{
    const std::string guid = eventManager.GetDeviceGUID();
    if (guid.empty() || !m_pDeviceManager)
        return;
    // Type 2 drops the device: unregister, release and erase it in this order, while the pointer
    // may still be used, then take its row out of the tree.
    if (eventManager.GetType() == 2) {
        const auto it = m_mapDevices.find(guid);
        if (it != m_mapDevices.end()) {
            it.value()->UnregisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
            m_pDeviceManager->ReleaseDevice(it.value());
            m_mapDevices.erase(it);
        }
        const QString value = QString::fromStdString(guid);
        for (int row = 0; row < m_pTreeModel->rowCount(); ++row) {
            if (m_pTreeModel->item(row)->data(kDeviceGuidRole).toString() == value)
                m_pTreeModel->removeRow(row);
        }
        if (m_pTreeModel->rowCount() > 0) {
            m_curIndex = QPersistentModelIndex();
            return;
        }
        // With no controller left, the buttons and the right side are cleared, as no row remains
        // that they could refer to.
        CControlToolWidget* tool = m_ui.m_pPhoneWhiteListControlTool;
        tool->SetAddBtnEnabled(false);
        tool->SetDeleteBtnEnabled(false);
        tool->SetSaveBtnEnabled(false);
        m_pDoorModel->Clear();
        qDebug() << "Data Clear When no Device Exsit!";
        m_pAlarmInModel->Clear();
        m_ui.m_pPhoneNumLineEdit->clear();
        m_ui.m_pPhoneNumLineEdit->setToolTip(QString());
    } else if (eventManager.GetType() == 1) {
        orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(guid);
        if (!device)
            return;
        // GetDevice hands out a device that has to be given back: it is either kept in the map
        // until removal or released at once when the GUID is already there. The tree row is left
        // to OnUpdateZebDeviceState.
        if (!m_mapDevices.contains(guid)) {
            m_mapDevices[guid] = device;
            device->RegisterObserver(static_cast<orvane::IAbstractZebDeviceObserver*>(this));
        } else {
            m_pDeviceManager->ReleaseDevice(device);
        }
    }
}

void CPhoneWhiteListWidget::OnUpdateZebDeviceState(Viewhub::CZebDeviceEvent eventDevice)
{
    const std::string guid = eventDevice.GetDeviceGUID();
    if (guid.empty() || !m_pTreeModel)
        return;
    const QString value = QString::fromStdString(guid);
    // Type 8 only renames the controller's row; its GUID and child rows stay, so the selection and
    // the working list are not affected.
    if (eventDevice.GetType() == 8) {
        for (int row = 0; row < m_pTreeModel->rowCount(); ++row) {
            if (m_pTreeModel->item(row)->data(kDeviceGuidRole).toString() == value) {
                m_pTreeModel->item(row)->setText(TesselGUIToolkit::ConvertToUnicode(eventDevice.GetName()));
                break;
            }
        }
    } else if (eventDevice.GetType() == 1 && m_pDeviceManager) {
        orvane::IAbstractZebDevice* device = m_pDeviceManager->GetDevice(guid);
        if (!device)
            return;
        // The search needs a valid start index, which an empty model does not have; no rows
        // therefore counts as no hit. An existing row keeps a repeated event from adding the
        // controller twice.
        const QModelIndexList hits = m_pTreeModel->rowCount() > 0
                                         ? m_pTreeModel->match(m_pTreeModel->index(0, 0), kDeviceGuidRole, value, 1,
                                                               Qt::MatchRecursive | Qt::MatchExactly)
                                         : QModelIndexList();
        if (SupportsPhoneWhiteList(device->GetCapabilities().vecFunctions) && hits.isEmpty()) {
            auto* item = new TesselGUIToolkit::CStandardItem(QIcon(QString::fromLatin1(kControllerIcon)),
                                                             TesselGUIToolkit::ConvertToUnicode(device->GetName()));
            item->setData(value, kDeviceGuidRole);
            m_pTreeModel->appendRow(item);
        }
        // The device was obtained only to read its functions and name; the observed one stays in
        // m_mapDevices.
        m_pDeviceManager->ReleaseDevice(device);
    }
}

} // namespace Doorward
