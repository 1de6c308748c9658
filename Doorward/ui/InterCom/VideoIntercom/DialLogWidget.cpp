/*
 * Shows the uncleared calls of the call log manager in a paged, sortable table. The constructor
 * prepares the shared icons and texts, builds the form, loads the rows and registers as an
 * observer last. After that the table follows the manager: a notice arrives in OnNotify, is posted
 * to the widget's thread and adds or removes one row through a signal. Clearing one record only
 * asks the manager and waits for its notice, while clearing all empties the model directly.
 */
#include "ui/InterCom/VideoIntercom/DialLogWidget.h"

#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"
#include "ui/InformationQuery/InterComInfo/DialCSVController.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"

#include "Keel/Singleton.h"
#include "Keel/TimeUtil.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace Doorward {

namespace {

CDialLogManager* Calls()
{
    return Keel::CSingleton<CDialLogManager>::Instance();
}

const QString kImages = QStringLiteral(":/Orvane/Doorward/Images/Doorward/VideoIntercom/");

} // namespace

CDialLogWidget::CDialLogWidget(QWidget* parent) : QWidget(parent)
{
    // These values must exist before InitTable, which loads the first rows, and MakeRow puts them
    // into the cells. Type 0 gets an empty icon.
    for (int type = 0; type < 4; ++type) {
        m_icons[type] = GetDialTypeIcon(type);
        m_varIcons[type] = m_icons[type];
        m_varTypeTexts[type] = GetDialTypeText(type);
    }
    m_pixDelete = QPixmap(kImages + QStringLiteral("delrecord.png"));
    m_pixCall = QPixmap(kImages + QStringLiteral("ring-up.png"));
    m_varDelete = m_pixDelete;
    m_varCall = m_pixCall;
    m_varDeleteHint = tr("Delete");
    m_varCallHint = tr("Call Household");
    // BuildForm creates the table view and the Clear button that InitTable and the connections
    // below use.
    BuildForm();
    InitTable();
    connect(m_pBtnClear, &QAbstractButton::clicked, this, &CDialLogWidget::OnBtnClearClicked);
    connect(this, &CDialLogWidget::SignalAddLog, this, &CDialLogWidget::OnAddLog);
    connect(this, &CDialLogWidget::SignalDelLog, this, &CDialLogWidget::OnDelLog);
    // Registered once the model and the slots are in place, so a notice finds a widget that can
    // take it.
    Calls()->RegisterObserver(this);
}

CDialLogWidget::~CDialLogWidget()
{
    // Waits for a notice under way, so none reaches the widget once it is gone.
    Calls()->SyncUnregisterObserver(this);
}

void CDialLogWidget::BuildForm()
{
    setObjectName(QStringLiteral("CDialLogWidgetUI"));
    resize(985, 605);
    auto* outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("widget"));
    panel->setStyleSheet(
        QStringLiteral("#widget{border-image:url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBg.png) 34 5 16 5;}"));
    auto* column = new QVBoxLayout(panel);
    auto* bar = new QHBoxLayout;
    m_pLabelDialLog = new QLabel(tr("Dial Log"), panel);
    m_pLabelDialLog->setObjectName(QStringLiteral("m_pLabelDialLog"));
    QFont bold = m_pLabelDialLog->font();
    bold.setWeight(75);
    m_pLabelDialLog->setFont(bold);
    bar->addWidget(m_pLabelDialLog);
    bar->addStretch(1);
    m_pBtnClear = new TesselGUIToolkit::CToolPushButton(panel);
    m_pBtnClear->setObjectName(QStringLiteral("m_pBtnClear"));
    m_pBtnClear->setText(tr("Clear"));
    m_pBtnClear->setIcon(QIcon(QStringLiteral(":/Orvane/Icon/Images/Public/Icon/Delete.png")));
    m_pBtnClear->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pBtnClear->setMinimumSize(85, 24);
    bar->addWidget(m_pBtnClear);
    column->addLayout(bar);
    m_pDialInfoWidget = new TesselGUIToolkit::CMultiPageTableView(panel);
    m_pDialInfoWidget->setObjectName(QStringLiteral("m_pDialInfoWidget"));
    column->addWidget(m_pDialInfoWidget, 1);
    outer->addWidget(panel, 0, 0);
}

void CDialLogWidget::InitTable()
{
    if (!m_pModel)
        m_pModel = new TesselGUIToolkit::CTreeViewModel(this);
    struct Column {
        const char* header;
        int width;
    };
    // QT_TR_NOOP only marks the headers for translation; tr looks them up by exactly these texts
    // when the columns are set. The order must match the column numbers used in MakeRow and
    // kOperatorColumn.
    static const Column kColumns[] = {
        {QT_TR_NOOP("Dial Type"), 100},   {QT_TR_NOOP("Start Time"), 160}, {QT_TR_NOOP("Orgnization Name"), 200},
        {QT_TR_NOOP("Device Name"), 150}, {QT_TR_NOOP("Duration"), 150},   {QT_TR_NOOP("Operator"), 80},
    };
    m_pModel->insertColumns(0, 6);
    for (int c = 0; c < 6; ++c) {
        m_pModel->setHeaderData(c, Qt::Horizontal, tr(kColumns[c].header), Qt::DisplayRole);
        m_pModel->setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    }
    m_pDialInfoWidget->SetModel(m_pModel);
    // Role 0 is Qt::DisplayRole, so sorting goes by the shown text until OnHeadSort chooses
    // another role.
    m_pDialInfoWidget->SetSortingEnabled(true, 0);
    m_pDialInfoWidget->SortByColumn(1, Qt::DescendingOrder);
    for (int c = 0; c < 6; ++c)
        m_pDialInfoWidget->GetTableView()->setColumnWidth(c, kColumns[c].width);
    // Loaded before the row signals are connected, so the first fill updates the page once,
    // through InitData's own call, and not through the slot as well.
    InitData();
    // SignalClicked is overloaded; this picks the form that also tells which icon of the cell was
    // hit.
    connect(m_pDialInfoWidget->GetTableView(),
            qOverload<const QModelIndex&, TesselGUIToolkit::CItemDataRole>(
                &TesselGUIToolkit::CAbstractItemView::SignalClicked),
            this, &CDialLogWidget::OnClickAction);
    connect(m_pModel, &QAbstractItemModel::rowsInserted, this, &CDialLogWidget::OnSuorceRowsChanged);
    connect(m_pModel, &QAbstractItemModel::rowsRemoved, this, &CDialLogWidget::OnSuorceRowsChanged);
    connect(m_pDialInfoWidget, &TesselGUIToolkit::CMultiPageTableView::SignalTableHeaderClicked, this,
            &CDialLogWidget::OnHeadSort);
}

QString CDialLogWidget::GetDialTypeText(int iType)
{
    return DialInfoUtil::DialTypeText(iType);
}

QIcon CDialLogWidget::GetDialTypeIcon(int iType)
{
    switch (iType) {
    case 1:
        return QIcon(kImages + QStringLiteral("phone.png"));
    case 2:
        return QIcon(kImages + QStringLiteral("phone-in.png"));
    case 3:
        return QIcon(kImages + QStringLiteral("hang-up-Record.png"));
    default:
        return QIcon();
    }
}

// Builds one row and leaves it to the caller to put into the model. The last column carries the
// GUID that OnDelLog and OnClickAction read back.
TesselGUIToolkit::CTreeViewItem* CDialLogWidget::MakeRow(const DialLogInfo& call, QHash<QString, QString>* devices)
{
    auto* item = new TesselGUIToolkit::CTreeViewItem;
    // Guards the four-element arrays: a stored type 5, for example, gets a tooltip from
    // GetDialTypeText but no icon.
    const bool knownType = call.DialType >= 0 && call.DialType < 4;
    if (knownType)
        item->SetData(0, Qt::DecorationRole, m_varIcons[call.DialType]);
    // The first column has an icon and no text, so the raw type is kept under UserRole for sorting
    // by that column.
    item->SetData(0, Qt::UserRole, call.DialType);
    item->SetData(0, Qt::ToolTipRole,
                  knownType ? m_varTypeTexts[call.DialType] : QVariant(GetDialTypeText(call.DialType)));
    // The foundation's formatter: Qt's asks the time zone files again for every row.
    item->SetText(1,
                  QString::fromLatin1(Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(call.OccurTime)).c_str()));
    // The person may no longer be kept. The row then has no organization name and, further down,
    // no call-back icon and no person ID.
    const CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(call.PersonID);
    if (person)
        item->SetText(2, TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr));
    const QString device = QString::fromUtf8(call.DeviceGUIID);
    auto known = devices ? devices->constFind(device) : QHash<QString, QString>::const_iterator();
    // With a name table, a device that appears in fifty calls is looked up once. Without one,
    // known is an empty iterator, so devices has to be tested before it is compared.
    if (devices && known != devices->constEnd()) {
        item->SetText(3, known.value());
    } else {
        const QString name = DialInfoUtil::DeviceNameOf(call);
        item->SetText(3, name);
        if (devices)
            devices->insert(device, name);
    }
    item->SetText(4, DialInfoUtil::DurationText(call));
    item->SetData(kOperatorColumn, kGuidRole, QString::fromUtf8(call.GUIID));
    item->SetData(kOperatorColumn, TesselGUIToolkit::IconRole1, m_varDelete);
    item->SetData(kOperatorColumn, TesselGUIToolkit::IconHintRole1, m_varDeleteHint);
    if (person) {
        item->SetData(kOperatorColumn, kPersonRole, QString::fromUtf8(call.PersonID));
        item->SetData(kOperatorColumn, TesselGUIToolkit::IconRole2, m_varCall);
        item->SetData(kOperatorColumn, TesselGUIToolkit::IconHintRole2, m_varCallHint);
    }
    // Enabled and selectable without the editable flag, so the cells cannot be changed in place.
    for (int c = 0; c < 6; ++c)
        item->SetFlags(c, Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

void CDialLogWidget::InitData()
{
    std::vector<DialLogInfo> calls;
    Calls()->GetAllDialLogs(calls);
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    // The names are remembered for this one load only; a later load asks again and picks up a
    // renamed device.
    QHash<QString, QString> devices;
    for (const DialLogInfo& call : calls) {
        if (call.ClearFlag)
            continue;
        rows << MakeRow(call, &devices);
    }
    // The new rows are complete before the old ones go, and they enter the model in one insertion
    // instead of one signal per row.
    m_pModel->Clear();
    if (!rows.isEmpty())
        m_pModel->insertRows(0, rows);
    m_pDialInfoWidget->UpdatePage();
}

void CDialLogWidget::OnNotify(const IAbstractDialLogManagerObserver::Param& param)
{
    // The notification loop's thread: the notice is posted to the widget's thread and emitted
    // there.
    const QString guid = QString::fromStdString(param.strGUIID);
    // The lambdas hold their own copy of the GUID, since param is only a reference and they run
    // later. Other kinds of notice are ignored.
    if (param.nType == kAdded)
        PostToGui(this, [this, guid] { emit SignalAddLog(guid); });
    else if (param.nType == kCleared)
        PostToGui(this, [this, guid] { emit SignalDelLog(guid); });
}

void CDialLogWidget::OnAddLog(const QString& strLogGUID)
{
    DialLogInfo call;
    // The notice arrives later than the change, so the record is read now; if the manager no
    // longer has it, no row is added.
    if (!Calls()->GetDialLog(call, strLogGUID.toStdString()))
        return;
    // Row 0 is the place in the source model; the table view applies its own sorting. No name
    // table is needed for a single row.
    m_pModel->insertRow(0, MakeRow(call));
}

void CDialLogWidget::OnDelLog(const QString& strLogGUID)
{
    // The row number in the model says nothing about the GUID, so the rows are searched. A GUID
    // without a row, for instance after the whole log was cleared, changes nothing.
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        if (m_pModel->index(row, kOperatorColumn).data(kGuidRole).toString() == strLogGUID) {
            m_pModel->removeRows(row, 1);
            return;
        }
    }
}

void CDialLogWidget::OnClickAction(const QModelIndex& miIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole)
{
    // The clicked index belongs to the sorted and paged view. It is mapped back first, because the
    // column number and the item roles are those of the source model.
    const QModelIndex source = m_pDialInfoWidget->MapToSourceIndex(miIndex);
    if (!source.isValid() || source.column() != kOperatorColumn)
        return;
    if (enumItemDataRole == TesselGUIToolkit::IconRole1) {
        // The row goes when the manager's notice arrives.
        Calls()->ClearDialLog(source.data(kGuidRole).toString().toStdString());
    } else if (enumItemDataRole == TesselGUIToolkit::IconRole2) {
        // Only rows with a known person get this second icon, so the person ID is set when it is
        // clicked.
        emit SignalCallDevice(source.data(kPersonRole).toString());
    }
}

void CDialLogWidget::OnBtnClearClicked()
{
    // ClearAllDialLogs sends no notice, so the rows are removed here. If the table refused the
    // change, they stay visible.
    if (Calls()->ClearAllDialLogs())
        m_pModel->Clear();
}

void CDialLogWidget::OnSuorceRowsChanged()
{
    // The pages depend on the number of rows, so they are worked out again after each insertion or
    // removal.
    m_pDialInfoWidget->UpdatePage();
}

void CDialLogWidget::OnHeadSort(int nColumn)
{
    // Column 0 sorts by the dial type number under UserRole, the others by their shown text.
    m_pDialInfoWidget->SetSortingEnabled(true, nColumn == 0 ? Qt::UserRole : 0);
}

} // namespace Doorward
