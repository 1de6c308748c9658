/*
 * Edits the anti-passback route of a controller: a first card reader and, for each reader, the
 * readers that may follow it. Selecting a controller in the tree loads its readers into the table,
 * the first-reader box and the picker model, then reads its stored route and lays it over them.
 * PageSetting turns the controls back into a route, which serves saving, the check for unsaved
 * changes and the download to several controllers. Save stays off until a route has been read, so
 * a failed read cannot lead to an empty page overwriting a controller.
 */
#include "ui/AdvancedConfig/AntiBackWidget.h"

#include "controller/AdvancedConfig/DeviceRuleReader.h"
#include "logical/HostPointerHolder.h"
#include "controller/Auxiliary/RunWithChaseDialog.h"
#include "logical/AdvancedConfig/ConfigXmlBuilder.h"
#include "logical/AdvancedConfig/MultiDoorInterLockListMgr.h"
#include "ui/AdvancedConfig/ConfigPageParts.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/GuiUtil.h"
#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/SortFilterModel.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WarningDlg.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QRegExp>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

namespace Doorward {

namespace {

// Role under which the device model gives a controller's GUID.
constexpr int kDeviceGuidRole = 715;
// Reader GUID and reader number are stored under these two roles in the picker items, in column 1
// of the table and in the first-reader box, so code that looks a reader up can use the same role
// in all three.
constexpr int kReaderGuidRole = 853;
constexpr int kReaderNoRole = 854;
// Position in the ability array; setting it to 1 makes the device model list controllers by this
// ability.
constexpr int kAntiPassbackAbility = 4;

QString Colon()
{
    return QCoreApplication::translate("Doorward::CAntiBackWidget", ":");
}

TesselGUIToolkit::CLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new TesselGUIToolkit::CLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // At least the form's width; longer translations are not cut.
    label->setMinimumWidth(100);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Turns the form a route is read in into the form it is written in; the enabled flag travels in
// Reserved1.
AntiBackPathParam ToRoute(const AntiPathInfo& info)
{
    AntiBackPathParam route;
    route.Reserved1 = info.enabled;
    route.FirstReaderId = info.firstReaderId;
    route.Reserved2 = info.reserved;
    for (const AntiPathEntry& entry : info.paths)
        route.Paths.push_back({entry.readerId, entry.followReaderIds});
    return route;
}

} // namespace

void CAntiBackWidgetForm::Setup(QWidget* page)
{
    const ConfigPageParts::Frame frame =
        ConfigPageParts::SetupFrame(page, "CAntiBackWidget", 1020, 666, "widget", "m_pAntiBackDeviceTree");
    widget = frame.left;
    m_pAntiBackDeviceTree = frame.tree;
    m_pShow = frame.show;
    QVBoxLayout* main = frame.main;
    widget_2 = new QWidget(m_pShow);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    widget_2->setMinimumHeight(30);
    auto* bar = new QHBoxLayout(widget_2);
    bar->setContentsMargins(0, 0, 0, 0);
    m_pToolWidget = new CControlToolWidget(widget_2);
    m_pToolWidget->setObjectName(QStringLiteral("m_pToolWidget"));
    bar->addWidget(m_pToolWidget);
    main->addWidget(widget_2);

    // The stretch at the end keeps label and field together on the left when the page grows.
    const auto row = [&](TesselGUIToolkit::CLabel* label, QWidget* field) {
        auto* line = new QHBoxLayout();
        line->setContentsMargins(8, 0, 8, 0);
        line->addWidget(label);
        line->addWidget(field);
        line->addStretch(1);
        main->addLayout(line);
    };
    m_pControllerName = MakeLabel(m_pShow, "m_pControllerName");
    m_pControllerNameLineEdit = new TesselGUIToolkit::CLineEdit(m_pShow);
    m_pControllerNameLineEdit->setObjectName(QStringLiteral("m_pControllerNameLineEdit"));
    m_pControllerNameLineEdit->setFixedSize(200, 23);
    // Shows the selected controller's name; it is not meant for typing.
    m_pControllerNameLineEdit->setEnabled(false);
    row(m_pControllerName, m_pControllerNameLineEdit);
    m_pFirstReaderLabel = MakeLabel(m_pShow, "m_pFirstReaderLabel");
    m_pFirstReaderComb = new TesselGUIToolkit::CComboBox(m_pShow);
    m_pFirstReaderComb->setObjectName(QStringLiteral("m_pFirstReaderComb"));
    m_pFirstReaderComb->setFixedSize(200, 23);
    row(m_pFirstReaderLabel, m_pFirstReaderComb);

    m_pAntiBackTree = new TesselGUIToolkit::CTableWidget(m_pShow);
    m_pAntiBackTree->setObjectName(QStringLiteral("m_pAntiBackTree"));
    m_pAntiBackTree->setAlternatingRowColors(true);
    m_pAntiBackTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pAntiBackTree->setTextElideMode(Qt::ElideRight);
    auto* table = new QHBoxLayout();
    table->setContentsMargins(8, 0, 8, 0);
    table->addWidget(m_pAntiBackTree);
    main->addLayout(table, 1);
}

CAntiBackWidget::CAntiBackWidget(QWidget* parent) : QWidget(parent)
{
    m_ui.Setup(this);
    m_ui.m_pControllerName->SetText(tr("Controller Name") + Colon());
    m_ui.m_pFirstReaderLabel->SetText(tr("First Card Reader") + Colon());
    // The two fields line up whatever the translated label widths.
    const int labelWidth =
        std::max({100, m_ui.m_pControllerName->sizeHint().width(), m_ui.m_pFirstReaderLabel->sizeHint().width()});
    // Both labels get the widest of 100 pixels and their own size hints, so with hints of 90 and
    // 130 both become 130 wide.
    m_ui.m_pControllerName->setMinimumWidth(labelWidth);
    m_ui.m_pFirstReaderLabel->setMinimumWidth(labelWidth);
    m_ui.m_pToolWidget->SetAddBtnHidden(true);
    m_ui.m_pToolWidget->SetDeleteBtnHidden(true);
    m_ui.m_pToolWidget->SetCopyToBtnHidden(true);
    m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pToolWidget->SetTitle(tr("Property"));
    m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnToolTip(tr("Download anti-passback configuration"));
    m_ui.m_pFirstReaderComb->setEnabled(false);

    auto* delegate = new TesselGUIToolkit::CTableDelegate(m_ui.m_pAntiBackTree);
    delegate->SetHintSize(QSize(0, 23));
    m_ui.m_pAntiBackTree->setItemDelegate(delegate);
    m_ui.m_pAntiBackTree->SetColumnCount(4);
    m_ui.m_pAntiBackTree->SetHeaderLabels(
        {tr("Serial No."), tr("Card Reader"), tr("Card Reader Afterward"), tr("Enable Anti-passing Back")});
    const int widths[] = {65, 130, 330, 150};
    for (int c = 0; c < 4; ++c)
        m_ui.m_pAntiBackTree->setColumnWidth(c, widths[c]);
    // The column is hidden but still filled: AddReaderRow unticks it and ApplyPathInfo ticks it.
    // PageSetting does not read it; a row counts as set when its follower cell holds data.
    m_ui.m_pAntiBackTree->setColumnHidden(3, true);

    m_pReaderModel = new TesselGUIToolkit::CStandardItemModel(this);
    Viewhub::ZebDeviceNodeParam filter;
    Viewhub::ControllerDeviceAbilityParam ability;
    ability.abyAbility[kAntiPassbackAbility] = 1;
    m_pDeviceModel = new Viewhub::CIACSDeviceManagerModel(
        filter, Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager(), ability, this);
    m_pDownloadModel = new TesselGUIToolkit::CStandardItemModel(this);
    // The picker shows the readers through this proxy, so the pressed row's own reader can be
    // filtered out while the ticks stay in the shared reader model beneath.
    m_pPickerProxy = new TesselGUIToolkit::CSortFilterModel(this);
    m_pPickerProxy->setDynamicSortFilter(true);
    m_pPickerProxy->SetFilterMode(1);
    m_pPickerProxy->setSourceModel(m_pReaderModel);

    // Runs before the connections below, so a signal raised while the tree gets its model does not
    // reach the slots.
    InitDeviceTree();

    connect(m_ui.m_pAntiBackDeviceTree, &CTreeViewWidget::SignalItemSelected, this,
            &CAntiBackWidget::OnContrllerTreeItemChange);
    connect(m_ui.m_pAntiBackDeviceTree, &CTreeViewWidget::SignalDownLoadBtnClicked, this,
            &CAntiBackWidget::OnDownLoadBtnClicked);
    connect(m_ui.m_pToolWidget, &CControlToolWidget::SignalSaveBtnClicked, this, &CAntiBackWidget::OnSaveBtnClicked);
    connect(m_ui.m_pAntiBackTree, qOverload<const QModelIndex&>(&TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CAntiBackWidget::OnEnableAntiBackCheckBoxStateChange);
    connect(m_pDeviceModel, &Viewhub::CIACSDeviceManagerModel::SignalDataChanged, this,
            &CAntiBackWidget::OnDeviceModify);
}

CAntiBackWidget::~CAntiBackWidget() = default;

// Starts on the first controller. With an empty device model the current index stays invalid, and
// both Save and download are switched off.
void CAntiBackWidget::InitDeviceTree()
{
    m_ui.m_pAntiBackDeviceTree->SetModel(m_pDeviceModel);
    // Controller names are long; the panel scrolls rather than cutting them.
    m_ui.m_pAntiBackDeviceTree->GetTreeView()->SetColumnResizeToContents(0);
    if (m_pDeviceModel->rowCount() == 0) {
        m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnEnabled(false);
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
        return;
    }
    m_curControllerIndex = m_pDeviceModel->index(0, 0);
    UpdateSaveEnabled();
}

// Save needs the operator's right, a route read from the controller and a valid controller. Call
// this again after changing one of the three.
void CAntiBackWidget::UpdateSaveEnabled()
{
    m_ui.m_pToolWidget->SetSaveBtnEnabled(m_bHasRight && m_bSettingRead && m_curControllerIndex.isValid());
}

void CAntiBackWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

// Saving goes to m_curControllerIndex with what the controls show, so ask before either of them
// moves on to the next controller.
void CAntiBackWidget::AskToSaveChanges()
{
    if (TesselGUIToolkit::CWarningDlg::CheckMessageInfo(tr("Information"), tr("Save new settings?"), this) == 1)
        OnSaveBtnClicked();
}

// Loads the page for the selected controller. First comes the question about unsaved changes, then
// the switch of index and GUID, then the readers, and last the stored route, which needs the
// reader rows to be there. OnDeviceModify uses it too, to reload the current controller.
void CAntiBackWidget::OnContrllerTreeItemChange(const QModelIndex& index)
{
    // With no selection, or with the page hidden, the page is emptied and the remembered GUID
    // dropped, so the next selection counts as a first one.
    if (!index.isValid() || isHidden()) {
        m_strDeviceGuid.clear();
        ResetPage();
        return;
    }
    // Two parents up is the widget whose visibility decides whether the user may be asked; without
    // it the selection is ignored.
    QWidget* holder = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (!holder)
        return;
    const QString guid = index.data(kDeviceGuidRole).toString();
    // Asks just on a move from one known controller to a different one, and when a route had been
    // read to compare with.
    if (holder->isVisible() && !m_strDeviceGuid.isEmpty() && m_strDeviceGuid != guid && m_bSettingRead &&
        IsSettingChanged())
        AskToSaveChanges();
    m_curControllerIndex = index;
    // Save goes off while the new route is being read and comes back below if the read succeeds.
    m_bSettingRead = false;
    UpdateSaveEnabled();
    m_ui.m_pFirstReaderComb->setEnabled(m_bHasRight);

    const QString name = index.data(Qt::DisplayRole).toString();
    m_strDeviceGuid = guid;
    m_ui.m_pControllerNameLineEdit->clear();
    m_mapReaderNameToGuid.clear();
    // Looks the device up through m_curControllerIndex, which therefore has to be set already, and
    // refills the name map cleared above.
    LoadReaders();
    m_listPickedNames.clear();
    m_ui.m_pControllerNameLineEdit->setText(name);
    m_ui.m_pControllerNameLineEdit->setToolTip(name);

    m_pathInfo = AntiPathInfo();
    if (CDeviceRuleReader::GetAntiPathInfo(guid.toStdString(), m_pathInfo)) {
        m_bSettingRead = true;
        ApplyPathInfo();
    } else {
        // A failed read may have filled part of the structure, so it is emptied again.
        m_pathInfo = AntiPathInfo();
    }
    UpdateSaveEnabled();
}

// Fills three places from one reader list: the picker model, the table and the first-reader box.
// If the device is not found or does not give its readers, the box holds just "Disable" and the
// other two stay empty.
void CAntiBackWidget::LoadReaders()
{
    m_ui.m_pFirstReaderComb->clear();
    m_ui.m_pFirstReaderComb->addItem(tr("Disable"), 0);
    // "Disable" carries reader number 0, which PageSetting then returns as the first reader.
    m_ui.m_pFirstReaderComb->setItemData(0, 0, kReaderNoRole);
    m_pReaderModel->clear();
    m_ui.m_pAntiBackTree->Clear();
    orvane::IAbstractZebDevice* device =
        m_pDeviceModel->FindDeviceByDeviceGUID(m_curControllerIndex.data(kDeviceGuidRole).toString().toStdString());
    std::vector<CardReaderInfo> readers;
    if (!device || !device->GetCardReaders(readers))
        return;
    for (size_t i = 0; i < readers.size(); ++i) {
        const CardReaderInfo& reader = readers[i];
        const QString name = TesselGUIToolkit::ConvertToUnicode(reader.strName);
        const QString guid = QString::fromStdString(reader.strReaderGUID);
        auto* item = new TesselGUIToolkit::CStandardItem(name);
        item->setCheckable(true);
        item->setData(guid, kReaderGuidRole);
        item->setData(reader.iReaderNo, kReaderNoRole);
        m_pReaderModel->appendRow(item);
        AddReaderRow(static_cast<int>(i), name, guid, static_cast<unsigned>(reader.iReaderNo));
        m_ui.m_pFirstReaderComb->addItem(name);
        // "Disable" takes index 0, so the first reader stands at index 1; the data goes to the
        // entry just added.
        const int last = m_ui.m_pFirstReaderComb->count() - 1;
        m_ui.m_pFirstReaderComb->setItemData(last, guid, kReaderGuidRole);
        m_ui.m_pFirstReaderComb->setItemData(last, reader.iReaderNo, kReaderNoRole);
    }
}

// Adds one reader at the end of the table. The row argument serves for the displayed numbers,
// counted from 1, while the cells are addressed by the table's own last row.
void CAntiBackWidget::AddReaderRow(int row, const QString& name, const QString& guid, unsigned number)
{
    if (row < 0)
        return;
    TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    table->AddBottomLevelItem();
    const int r = table->GetRowCount() - 1;
    table->SetText(r, 0, QString::number(row + 1));
    table->SetUserDefineData(r, 0, int(Qt::AlignCenter), Qt::TextAlignmentRole);
    table->SetText(r, 1, name);
    table->SetUserDefineData(r, 1, name + tr("(") + tr("Dial-up") + tr(":") + QString::number(row + 1) + tr(")"),
                             Qt::ToolTipRole);
    table->SetUserDefineData(r, 1, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    // GUID and number sit on the name cell; RowOfReader and PageSetting read the number from
    // there.
    table->SetUserDefineData(r, 1, guid, kReaderGuidRole);
    table->SetUserDefineData(r, 1, number, kReaderNoRole);
    // ShowFollowReaders searches this map backwards, from GUID to name.
    m_mapReaderNameToGuid.insert(name, guid);
    auto* cell = new CLineWidget(this);
    // All cells share one slot, which finds the pressed one through sender().
    connect(cell, &CLineWidget::SignalMousePress, this, &CAntiBackWidget::OnLineEditFocusIn);
    table->SetItemWidget(r, 2, cell);
    table->SetCheckState(r, 3, false);
}

// Null when the row has no widget in that column or one of another class, so callers check the
// result.
CLineWidget* CAntiBackWidget::FollowerCell(int row) const
{
    return qobject_cast<CLineWidget*>(m_ui.m_pAntiBackTree->GetItemWidget(row, 2));
}

// Returns -1 for a number that is not in the table, such as a reader named in a stored route that
// the controller does not list.
int CAntiBackWidget::RowOfReader(int readerNo) const
{
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        if (table->GetUserDefineData(r, 1, kReaderNoRole).toInt() == readerNo)
            return r;
    }
    return -1;
}

// Lays the stored route over freshly loaded rows. The box shows "Disable" unless the route is
// enabled. For an enabled route with first reader 2 and readers numbered 1 and 2, the search
// passes numbers 0 and 1 and stops at index 2.
void CAntiBackWidget::ApplyPathInfo()
{
    int current = 0;
    if (m_pathInfo.enabled == 1) {
        // If no entry has the stored number, the box is left without a selection, and PageSetting
        // reads that as 0.
        current = -1;
        for (int i = 0; i < m_ui.m_pFirstReaderComb->count(); ++i) {
            if (m_ui.m_pFirstReaderComb->itemData(i, kReaderNoRole).toInt() == m_pathInfo.firstReaderId) {
                current = i;
                break;
            }
        }
    }
    m_ui.m_pFirstReaderComb->setCurrentIndex(current);
    for (const AntiPathEntry& entry : m_pathInfo.paths) {
        // The row comes from the reader's number, not from its position in the list.
        const int row = RowOfReader(entry.readerId);
        // A path whose reader has no row is left out of the table.
        if (row < 0)
            continue;
        if (CLineWidget* cell = FollowerCell(row))
            ShowFollowReaders(entry, cell);
        m_ui.m_pAntiBackTree->SetCheckState(row, 3, true);
    }
}

// Shows the follower numbers as names but keeps the numbers as line data. For "1,3", with readers
// 1 and 3 named A and C, the list joins to "A,C," and the cell shows "A,C" while its data stays
// "1,3".
void CAntiBackWidget::ShowFollowReaders(const AntiPathEntry& entry, CLineWidget* cell)
{
    const QStringList parts = QString::fromStdString(entry.followReaderIds).split(QLatin1Char(','), Qt::KeepEmptyParts);
    // Takes the controller from the tree's current index, or from the remembered GUID if the tree
    // has none.
    orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(
        m_ui.m_pAntiBackDeviceTree->GetCurrentIndex().isValid()
            ? m_ui.m_pAntiBackDeviceTree->GetCurrentIndex().data(kDeviceGuidRole).toString().toStdString()
            : m_strDeviceGuid.toStdString());
    std::vector<CardReaderInfo> readers;
    if (device)
        device->GetCardReaders(readers);
    m_listPickedNames.clear();
    for (const QString& part : parts) {
        bool ok = false;
        const int number = part.toInt(&ok, 10);
        // Empty or non-numeric parts are skipped, so an empty follower list gives an empty cell.
        if (!ok)
            continue;
        for (const CardReaderInfo& reader : readers) {
            if (reader.iReaderNo == number) {
                m_listPickedNames.append(
                    m_mapReaderNameToGuid.key(QString::fromStdString(reader.strReaderGUID)).toStdString());
                break;
            }
        }
    }
    cell->ClearLine();
    QString text = JoinReaderNames(m_listPickedNames);
    // Drops the trailing comma; on an empty string chop does nothing.
    text.chop(1);
    cell->SetLineText(text);
    cell->SetLineToolTip(text);
    // The stored string is kept unchanged, even if it holds numbers without a matching reader.
    // PageSetting hands it back as it was, so showing a route does not count as a change to it.
    cell->SetLineData(QString::fromStdString(entry.followReaderIds));
}

// Leaves a comma after each name, the last one included, so callers chop one character.
QString CAntiBackWidget::JoinReaderNames(const QList<std::string>& names) const
{
    QString text;
    for (const std::string& name : names)
        text += QString::fromStdString(name) + QLatin1Char(',');
    return text;
}

// Opens the reader picker for the pressed cell and writes the accepted choice into it. The choice
// arrives through members: the confirm slot fills m_listPickedNames and m_strPickedNumbers before
// it accepts the dialog. Works just as a slot, since the cell comes from sender().
void CAntiBackWidget::OnLineEditFocusIn(int position)
{
    Q_UNUSED(position);
    auto* cell = qobject_cast<CLineWidget*>(sender());
    if (!cell)
        return;
    // The row of the pressed cell, also in a scrolled table.
    int row = -1;
    for (int r = 0; r < m_ui.m_pAntiBackTree->GetRowCount(); ++r) {
        if (FollowerCell(r) == cell) {
            row = r;
            break;
        }
    }
    if (row < 0)
        return;
    const QString readerName = m_ui.m_pAntiBackTree->GetIndex(row, 1).data(Qt::DisplayRole).toString();
    m_ui.m_pAntiBackTree->setFocus();
    m_ui.m_pAntiBackTree->setCurrentIndex(m_ui.m_pAntiBackTree->GetIndex(row, 1));
    cell->SetLineToolTip(cell->GetLineText());
    // The picker is made on first use and kept for later presses, so its confirm signal is
    // connected once.
    if (!m_pReaderPicker) {
        m_pReaderPicker = new CDownLoadWidget(this);
        // Cuts everything connected to the confirm signal, including what the widget may have
        // connected itself, so that the page's slot decides whether the dialog closes.
        disconnect(m_pReaderPicker, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, nullptr, nullptr);
        connect(m_pReaderPicker, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, this,
                &CAntiBackWidget::OnAddAntiBackWidgetConfirmBtnClicked);
    }
    m_pReaderPicker->SetTitle(tr("Select Card Reader"));
    m_pReaderPicker->SetTreeTitle(tr("Please select Card Reader") + Colon());
    // One reader model serves all rows, so the marks of the row edited before are reset first;
    // then the readers named in this cell are ticked.
    m_pReaderPicker->ResetSelection(m_pReaderModel);
    if (!cell->GetLineText().isEmpty())
        CDownLoadWidget::CheckTopItemsByNames(m_pReaderModel, cell->GetLineText().toStdString());
    // The row's own reader is hidden, matched whole whatever its name holds.
    m_pPickerProxy->setFilterRegExp(QRegExp(QStringLiteral("^") + QRegExp::escape(readerName) + QStringLiteral("$")));
    m_pReaderPicker->SetModel(m_pPickerProxy);
    // On cancel the cell keeps its text and data.
    if (m_pReaderPicker->exec() != QDialog::Accepted)
        return;
    // Accepting with no reader ticked clears the cell.
    if (!m_listPickedNames.isEmpty()) {
        if (!cell->GetLineText().isEmpty())
            cell->ClearLine();
        QString text = JoinReaderNames(m_listPickedNames);
        text.chop(1);
        cell->SetLineText(text);
        cell->SetLineToolTip(text);
        // These numbers, not the shown names, are what PageSetting reads and the controller
        // receives.
        cell->SetLineData(m_strPickedNumbers);
    } else {
        cell->ClearLine();
    }
}

// Checks the choice before the dialog may close. With more than kMaxFollowers readers ticked it
// shows the notice and returns without accepting, so the picker stays open and the user can untick
// some. The numbers are set together with the names, so both describe the same choice.
void CAntiBackWidget::OnAddAntiBackWidgetConfirmBtnClicked()
{
    m_listPickedNames.clear();
    QString numbers;
    const QList<std::string> names = CDownLoadWidget::GetCheckedTopItems(m_pReaderModel, numbers);
    if (names.size() > kMaxFollowers) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Up to 4 card readers are supported."),
                                                                              this);
        return;
    }
    m_listPickedNames = names;
    m_strPickedNumbers = numbers;
    if (m_pReaderPicker)
        m_pReaderPicker->accept();
}

// Reads the route from the controls, with the paths in table row order. Rows without follower data
// are left out, so a reader with no followers has no path at all.
AntiPathInfo CAntiBackWidget::PageSetting() const
{
    AntiPathInfo info;
    const TesselGUIToolkit::CTableWidget* table = m_ui.m_pAntiBackTree;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        const CLineWidget* cell = FollowerCell(r);
        if (!cell || cell->GetLineData().isEmpty())
            continue;
        info.paths.push_back(
            {table->GetUserDefineData(r, 1, kReaderNoRole).toInt(), cell->GetLineData().toStdString()});
    }
    const int current = m_ui.m_pFirstReaderComb->currentIndex();
    // No selection counts as reader 0, the same as "Disable".
    info.firstReaderId = current >= 0 ? m_ui.m_pFirstReaderComb->itemData(current, kReaderNoRole).toInt() : 0;
    return info;
}

// Writes to the controller in m_curControllerIndex, which is not always the tree's current one:
// when the user is asked during a switch, it still names the controller being left.
void CAntiBackWidget::OnSaveBtnClicked()
{
    if (!m_curControllerIndex.isValid())
        return;
    const AntiPathInfo info = PageSetting();
    const std::string guid = m_curControllerIndex.data(kDeviceGuidRole).toString().toStdString();
    if (Keel::CSingleton<CConfigXmlBuilder>::Instance()->SetAntiBackPath(guid, ToRoute(info))) {
        ShowNotice(tr("Saving succeeded."));
        // The saved route becomes the new basis for IsSettingChanged; after a failed store the old
        // one stays, so the page still counts as changed.
        m_pathInfo = info;
    } else {
        ShowNotice(tr("Saving failed!"));
    }
}

// A stored route may list readers with an empty follower string, while PageSetting leaves such
// rows out; both sides need the same form before they are compared.
std::vector<AntiPathEntry> CAntiBackWidget::PathsWithFollowers(const std::vector<AntiPathEntry>& paths)
{
    std::vector<AntiPathEntry> out;
    for (const AntiPathEntry& entry : paths) {
        if (!entry.followReaderIds.empty())
            out.push_back(entry);
    }
    return out;
}

// Compares the stored route with the controls by first reader, number of paths and then path by
// path in order. A stored route with reader 1 followed by "2" and reader 2 followed by nothing
// shrinks to one path and equals a page where just row 1 is filled.
bool CAntiBackWidget::IsSettingChanged() const
{
    const AntiPathInfo page = PageSetting();
    const std::vector<AntiPathEntry> stored = PathsWithFollowers(m_pathInfo.paths);
    // Equal sizes are settled here, so the loop below can use one index for both lists.
    if (m_pathInfo.firstReaderId != page.firstReaderId || stored.size() != page.paths.size())
        return true;
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].readerId != page.paths[i].readerId || stored[i].followReaderIds != page.paths[i].followReaderIds)
            return true;
    }
    return false;
}

// Empties the page when no controller is to be shown. The question comes first, while the table,
// the box and the controller index still belong to the old route.
void CAntiBackWidget::ResetPage()
{
    if (m_bSettingRead && IsSettingChanged())
        AskToSaveChanges();
    m_curControllerIndex = m_ui.m_pAntiBackDeviceTree->GetCurrentIndex();
    // Without this the emptied page would look like a changed route at the next comparison.
    m_bSettingRead = false;
    m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
    m_ui.m_pFirstReaderComb->setEnabled(false);
    m_ui.m_pFirstReaderComb->clear();
    m_ui.m_pControllerNameLineEdit->clear();
    m_mapReaderNameToGuid.clear();
    m_ui.m_pAntiBackTree->Clear();
    m_listPickedNames.clear();
}

void CAntiBackWidget::FillDownloadDeviceModel()
{
    ConfigPageParts::FillDeviceChoiceModel(m_pDownloadModel, m_pDeviceModel, tr("All Devices"), true);
}

// Sends the route on the page, saved or not, to the controllers ticked in the dialog, then reports
// the outcome and, in a second notice, the controllers left out because of interlocking.
void CAntiBackWidget::OnDownLoadBtnClicked()
{
    CDownLoadWidget dialog(this);
    // Filled anew each time, so the choice follows the current device model.
    FillDownloadDeviceModel();
    dialog.SetTitle(tr("Download anti-passback configuration"));
    dialog.SetTreeTitle(tr("Please select the controller to download for anti-passback configuration") + Colon());
    dialog.SetModel(m_pDownloadModel);
    dialog.ExpandAll(QModelIndex());
    dialog.ClearTreeItemsCheck();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QList<std::string> controllers = dialog.GetCheckedItems();
    // The job sends what the page shows; it is read here, on the GUI thread.
    m_downloadSetting = PageSetting();
    const int result = RunWithChaseDialog(this, &CAntiBackWidget::DownloadToControllers, controllers, this,
                                          QString::fromLatin1(kLoadingGif), tr("Processing"));
    QWidget* window = TesselGUIToolkit::GetIndependentWindow(this);
    // Indexed by the job's result: 0 for all, 1 for some, 2 for none. Keep the order in step with
    // DownloadToControllers; other results show no notice.
    const char* texts[] = {"Anti-passing back downloading succeeded!",
                           "Anti-passing back downloading partially succeeded.",
                           "Anti-passing back downloading failed!"};
    if (result >= 0 && result <= 2)
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr(texts[result]), window);
    // Collected by DownloadToControllers for controllers that already have interlocking groups.
    if (!m_vecInterlockDevices.empty()) {
        QString names;
        for (const std::string& guid : m_vecInterlockDevices) {
            if (orvane::IAbstractZebDevice* device = m_pDeviceModel->FindDeviceByDeviceGUID(guid))
                names += TesselGUIToolkit::ConvertToUnicode(device->GetName()) + tr(",");
        }
        names.chop(1);
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Device") + tr(":") + names + tr("Multi-door Interlocking configuration already take effect") + tr(",") +
                tr("if you want to download Anti-passback configuration") + tr(",") +
                tr("Please clear Multi-door Interlocking configuration at first") + tr("."),
            window);
        // Emptied after the notice, so the next download does not name these controllers again.
        m_vecInterlockDevices.clear();
    }
}

// The job behind the busy dialog. It works from m_downloadSetting instead of the controls and
// leaves the notices to the caller.
int CAntiBackWidget::DownloadToControllers(QList<std::string> controllers)
{
    int succeeded = 0;
    CMultiDoorInterLockListMgr interlocks;
    for (const std::string& guid : controllers) {
        std::vector<MultiDoorInterLockListParamStruct> groups;
        // Anti-passback and interlocking exclude each other on a controller; an unreadable
        // controller is not written either.
        if (!interlocks.LGCMultiDoorInterLockGet(guid, groups))
            continue;
        if (!groups.empty()) {
            m_vecInterlockDevices.push_back(guid);
            continue;
        }
        if (Keel::CSingleton<CConfigXmlBuilder>::Instance()->SetAntiBackPath(guid, ToRoute(m_downloadSetting)))
            ++succeeded;
    }
    // Controllers skipped above count as not done: with 3 chosen, 1 interlocked and 2 written, the
    // result is 1. An empty choice gives 2, because 0 of 0 must not pass as success.
    if (!controllers.isEmpty() && succeeded == controllers.size())
        return 0;
    return succeeded > 0 ? 1 : 2;
}

// Makes the clicked cell current; no setting changes here.
void CAntiBackWidget::OnEnableAntiBackCheckBoxStateChange(const QModelIndex& index)
{
    m_ui.m_pAntiBackTree->setFocus();
    m_ui.m_pAntiBackTree->setCurrentIndex(index);
}

// Reloads the selected controller when the device model reports a change, since its name or
// readers may be different now.
void CAntiBackWidget::OnDeviceModify()
{
    const QModelIndex current = m_ui.m_pAntiBackDeviceTree->GetCurrentIndex();
    if (m_pDeviceModel->rowCount() == 0)
        m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnEnabled(false);
    if (current.isValid())
        OnContrllerTreeItemChange(current);
}

// Without the right the page still shows the controller's name and readers, but no stored route,
// and nothing can be changed, saved or downloaded. With the right, download comes back if there is
// a controller, while Save also waits for a route that has been read.
void CAntiBackWidget::SetOperationRight(bool bRight)
{
    m_bHasRight = bRight;
    m_ui.m_pAntiBackTree->setEnabled(bRight);
    // The box also needs a loaded controller, so granting the right on an empty page does not open
    // it.
    m_ui.m_pFirstReaderComb->setEnabled(bRight && m_curControllerIndex.isValid() && !m_strDeviceGuid.isEmpty());
    if (!bRight) {
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnEnabled(false);
        m_ui.m_pControllerNameLineEdit->clear();
        m_mapReaderNameToGuid.clear();
        // Marks the page as holding no read route, so the next switch of controller does not ask
        // to save the emptied rows.
        m_bSettingRead = false;
        m_pathInfo = AntiPathInfo();
        // Rebuilds the rows without followers and fills the name map cleared above.
        LoadReaders();
        m_listPickedNames.clear();
        const QModelIndex current = m_ui.m_pAntiBackDeviceTree->GetCurrentIndex();
        const QString name = current.data(Qt::DisplayRole).toString();
        m_ui.m_pControllerNameLineEdit->setText(name);
        m_ui.m_pControllerNameLineEdit->setToolTip(name);
        return;
    }
    // The right alone is not enough: with no controllers there is nothing to save or download to.
    if (m_pDeviceModel->rowCount() == 0) {
        m_ui.m_pToolWidget->SetSaveBtnEnabled(false);
        m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnEnabled(false);
        return;
    }
    m_ui.m_pAntiBackDeviceTree->SetDownLoadBtnEnabled(true);
    // After a withdrawn right, Save stays off until a controller's route has been read again.
    UpdateSaveEnabled();
}

} // namespace Doorward
