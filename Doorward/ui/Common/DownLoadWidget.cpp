#include "ui/Common/DownLoadWidget.h"

#include "ui/Common/TreeViewWidget.h"

#include "TesselGUIToolkit/InformationDlg.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QGridLayout>
#include <QPushButton>
#include <QStandardItemModel>

namespace Doorward {

namespace {

constexpr int kNodeTypeRole = 657;
constexpr int kDeviceGuidRole = 715;
constexpr int kDoorGuidRole = 849;
constexpr int kReaderGuidRole = 853;
constexpr int kNumberRole = 854;
constexpr int kCardGuidRole = 991;
constexpr int kPersonNode = 87;
constexpr int kOrganisationNode = 88;
constexpr int kCardNode = 89;

bool IsChecked(const QModelIndex& index)
{
    return index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

std::string Text(const QModelIndex& index)
{
    return index.data(Qt::DisplayRole).toString().toStdString();
}

// Every piece between commas, empty ones included.
QStringList SplitNames(const std::string& names)
{
    return QString::fromStdString(names).split(QLatin1Char(','));
}

void CountCardsUnder(const QModelIndex& node, int& checked, int& total, QList<std::string>* numbers)
{
    const QAbstractItemModel* model = node.model();
    const int kind = node.data(kNodeTypeRole).toInt();
    const int children = model->rowCount(node);
    if (kind == kOrganisationNode) {
        for (int r = 0; r < children; ++r)
            CountCardsUnder(model->index(r, 0, node), checked, total, numbers);
    } else if (kind == kPersonNode) {
        for (int r = 0; r < children; ++r) {
            const QModelIndex card = model->index(r, 0, node);
            if (card.data(kNodeTypeRole).toInt() != kCardNode)
                continue;
            ++total;
            if (!IsChecked(card))
                continue;
            ++checked;
            if (numbers != nullptr && !card.data(kCardGuidRole).toString().isEmpty())
                numbers->append(Text(card));
        }
    }
}

// The checked items among the given ones, in order: their texts, and their numbers appended
// to numbers as "n," with the last comma dropped.
QList<std::string> CheckedWithNumbers(const QList<QModelIndex>& items, QString& numbers)
{
    QList<std::string> names;
    for (const QModelIndex& item : items) {
        if (!IsChecked(item))
            continue;
        names.append(Text(item));
        numbers += QString::number(item.data(kNumberRole).toInt()) + QLatin1Char(',');
    }
    if (!numbers.isEmpty())
        numbers.chop(1);
    return names;
}

QList<QModelIndex> TopItems(const QAbstractItemModel* model)
{
    QList<QModelIndex> items;
    if (model == nullptr)
        return items;
    for (int r = 0; r < model->rowCount(); ++r)
        items.append(model->index(r, 0));
    return items;
}

QList<QModelIndex> Children(const QModelIndex& parent)
{
    QList<QModelIndex> items;
    for (int r = 0; r < parent.model()->rowCount(parent); ++r)
        items.append(parent.model()->index(r, 0, parent));
    return items;
}

QList<QModelIndex> SecondLevelItems(const QAbstractItemModel* model)
{
    QList<QModelIndex> items;
    for (const QModelIndex& top : TopItems(model))
        items += Children(top);
    return items;
}

void SetCheck(QAbstractItemModel* model, const QModelIndex& index, Qt::CheckState state)
{
    model->setData(index, static_cast<int>(state), Qt::CheckStateRole);
}

} // namespace

CDownLoadWidget::CDownLoadWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    QWidget* content = GetSetUpUiWidget();
    content->setObjectName(QStringLiteral("CDownLoadWidget"));
    auto* grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 2, 0, 2);
    m_pDownLoadWidget = new CTreeViewWidget(content);
    m_pDownLoadWidget->setObjectName(QStringLiteral("m_pDownLoadWidget"));
    grid->addWidget(m_pDownLoadWidget, 0, 0);
    m_pDownLoadWidget->HideDownLoadBtn();
    setFixedSize(400, 500);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("OK"));

    ReConnect(GetConfirmBtn(), &QAbstractButton::clicked, this, &CDownLoadWidget::OnConfirmClicked);
    connect(this, &CDownLoadWidget::SignalDownLoadConfirmBtnClicked, this,
            &CDownLoadWidget::OnDownLoadConfirmBtnClicked);
    UpdateSelectHostLabel(0, 0);
}

CDownLoadWidget::~CDownLoadWidget() = default;

void CDownLoadWidget::SetTitle(const QString& title)
{
    TesselGUIToolkit::CBaseDialogWithBottom::SetTitle(title);
}

void CDownLoadWidget::SetTreeTitle(const QString& title)
{
    m_pDownLoadWidget->SetTitle(title);
}

void CDownLoadWidget::SetModel(QAbstractItemModel* model)
{
    m_pDownLoadWidget->SetModel(model);
}

void CDownLoadWidget::SetHeaderHidden(bool hidden)
{
    m_pDownLoadWidget->SetHeaderHidden(hidden);
}

void CDownLoadWidget::SetIndentation(int indentation)
{
    m_pDownLoadWidget->SetIndentation(indentation);
}

void CDownLoadWidget::HideSearchWidget()
{
    m_pDownLoadWidget->HideSearchWidget();
    m_bHasSearchWidget = false;
}

void CDownLoadWidget::ExpandAll(const QModelIndex& index)
{
    m_pDownLoadWidget->ExpandAll(index);
}

void CDownLoadWidget::SetConfirmBtnEnabled(bool enabled)
{
    GetConfirmBtn()->setEnabled(enabled);
}

void CDownLoadWidget::ConnectDeviceItemSelected()
{
    connect(m_pDownLoadWidget, &CTreeViewWidget::SignalItemSelected, this, &CDownLoadWidget::OnUpdateSelectDevice);
}

void CDownLoadWidget::ConnectCardItemSelected()
{
    connect(m_pDownLoadWidget, &CTreeViewWidget::SignalItemSelected, this, &CDownLoadWidget::OnUpdateSelectCard);
}

void CDownLoadWidget::OnConfirmClicked()
{
    emit SignalDownLoadConfirmBtnClicked();
    emit SignalAddConfConfirmBtnClicked();
}

QList<std::string> CDownLoadWidget::GetCheckedItems() const
{
    QList<std::string> guids;
    const QAbstractItemModel* model = m_pDownLoadWidget->GetModel();
    if (model == nullptr || model->rowCount() == 0)
        return guids;
    for (const QModelIndex& device : Children(model->index(0, 0))) {
        if (IsChecked(device))
            guids.append(device.data(kDeviceGuidRole).toString().toStdString());
    }
    return guids;
}

void CDownLoadWidget::SetCheckedHosts(const std::vector<std::string>& deviceGuids)
{
    QAbstractItemModel* model = m_pDownLoadWidget->GetModel();
    if (model == nullptr || model->rowCount() == 0)
        return;
    const QList<QModelIndex> devices = Children(model->index(0, 0));
    int count = 0;
    for (const std::string& guid : deviceGuids) {
        for (const QModelIndex& device : devices) {
            if (device.data(kDeviceGuidRole).toString().toStdString() == guid) {
                SetCheck(model, device, Qt::Checked);
                ++count;
            }
        }
    }
    UpdateSelectHostLabel(count, devices.size());
}

void CDownLoadWidget::CountCards(int& checked, int& total, QList<std::string>* numbers) const
{
    for (const QModelIndex& top : TopItems(m_pDownLoadWidget->GetModel()))
        CountCardsUnder(top, checked, total, numbers);
}

QList<std::string> CDownLoadWidget::GetCheckedCards() const
{
    QList<std::string> numbers;
    int checked = 0;
    int total = 0;
    CountCards(checked, total, &numbers);
    return numbers;
}

QList<QMap<QString, QString>> CDownLoadWidget::GetCheckedDoorPoints() const
{
    QList<QMap<QString, QString>> points;
    for (const QModelIndex& point : TopItems(m_pDownLoadWidget->GetModel())) {
        if (!IsChecked(point))
            continue;
        QMap<QString, QString> entry;
        entry.insert(point.data(Qt::DisplayRole).toString(), point.data(kDoorGuidRole).toString());
        points.append(entry);
    }
    return points;
}

void CDownLoadWidget::ClearTreeItemsCheck()
{
    QAbstractItemModel* model = m_pDownLoadWidget->GetModel();
    for (const QModelIndex& top : TopItems(model))
        SetCheck(model, top, Qt::Unchecked);
}

void CDownLoadWidget::ClearCheckState(QStandardItemModel* model)
{
    if (model == nullptr)
        return;
    for (const QModelIndex& top : TopItems(model)) {
        SetCheck(model, top, Qt::Unchecked);
        for (const QModelIndex& child : Children(top))
            SetCheck(model, child, Qt::Unchecked);
    }
    m_pDownLoadWidget->GetTreeView()->expandAll();
}

void CDownLoadWidget::ResetSelection(QStandardItemModel* model)
{
    ClearCheckState(model);
    if (m_bHasSearchWidget)
        m_pDownLoadWidget->ClearFilterText();
}

void CDownLoadWidget::UpdateSelectHostLabel(int checked, int total)
{
    m_pDownLoadWidget->SetTitle(tr("selected Host(%1/%2)").arg(checked).arg(total));
}

void CDownLoadWidget::UpdateSelectCardLabel(int checked, int total)
{
    m_pDownLoadWidget->SetTitle(tr("Selected Cards(%1/%2)").arg(checked).arg(total));
}

void CDownLoadWidget::OnDownLoadConfirmBtnClicked()
{
    if (GetCheckedItems().isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select one device at least!"),
                                                                              this);
        return;
    }
    accept();
}

void CDownLoadWidget::OnAddConfConfirmBtnClicked()
{
    if (m_pDownLoadWidget->GetModel() == nullptr)
        return;
    if (GetCheckedCards().isEmpty()) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(tr("Please select one card at least!"),
                                                                              this);
        return;
    }
    accept();
}

void CDownLoadWidget::OnMultiLockAddConfConfirmBtnClicked()
{
    if (GetCheckedDoorPoints().size() < 2) {
        TesselGUIToolkit::CInformationDlg::ShowInformationAtScreenRightBottom(
            tr("Please select at least two access control points."), this);
        return;
    }
    accept();
}

void CDownLoadWidget::OnUpdateSelectDevice(QModelIndex index)
{
    Q_UNUSED(index);
    const QAbstractItemModel* model = m_pDownLoadWidget->GetModel();
    if (model == nullptr || model->rowCount() == 0) {
        UpdateSelectHostLabel(0, 0);
        return;
    }
    const QList<QModelIndex> devices = Children(model->index(0, 0));
    int checked = 0;
    for (const QModelIndex& device : devices)
        checked += IsChecked(device) ? 1 : 0;
    UpdateSelectHostLabel(checked, devices.size());
}

void CDownLoadWidget::OnUpdateSelectCard(QModelIndex index)
{
    Q_UNUSED(index);
    int checked = 0;
    int total = 0;
    CountCards(checked, total, nullptr);
    UpdateSelectCardLabel(checked, total);
}

QList<std::string> CDownLoadWidget::GetCheckedTopItems(QStandardItemModel* model, QString& numbers)
{
    return CheckedWithNumbers(TopItems(model), numbers);
}

QList<std::string> CDownLoadWidget::GetCheckedSecondLevelItems(QStandardItemModel* model, QString& numbers)
{
    return CheckedWithNumbers(SecondLevelItems(model), numbers);
}

QList<std::string> CDownLoadWidget::GetCheckedReaderIds(QStandardItemModel* model)
{
    QList<std::string> ids;
    for (const QModelIndex& door : SecondLevelItems(model)) {
        for (const QModelIndex& reader : Children(door)) {
            if (IsChecked(reader))
                ids.append(reader.data(kReaderGuidRole).toString().toStdString());
        }
    }
    return ids;
}

QList<std::string> CDownLoadWidget::GetCheckedReaderNames(QStandardItemModel* model)
{
    QList<std::string> names;
    for (const QModelIndex& door : SecondLevelItems(model)) {
        for (const QModelIndex& reader : Children(door)) {
            if (IsChecked(reader))
                names.append(Text(reader));
        }
    }
    return names;
}

void CDownLoadWidget::CheckTopItemsByNames(QStandardItemModel* model, const std::string& names)
{
    if (model == nullptr)
        return;
    const QList<QModelIndex> tops = TopItems(model);
    for (const QString& name : SplitNames(names)) {
        for (const QModelIndex& top : tops) {
            if (Text(top) == name.toStdString())
                SetCheck(model, top, Qt::Checked);
        }
    }
}

void CDownLoadWidget::CheckSecondLevelItemsByNames(QStandardItemModel* model, const std::string& names,
                                                   const std::string& excludedName)
{
    if (model == nullptr)
        return;
    const QList<QModelIndex> children = SecondLevelItems(model);
    for (const QString& name : SplitNames(names)) {
        for (const QModelIndex& child : children) {
            if (Text(child) == name.toStdString()) {
                SetCheck(model, child, Qt::Checked);
                break;
            }
        }
    }
    UpdateParentCheckStates(model, excludedName);
}

void CDownLoadWidget::UpdateParentCheckStates(QStandardItemModel* model, const std::string& excludedName)
{
    if (model == nullptr)
        return;
    for (const QModelIndex& top : TopItems(model)) {
        int total = 0;
        int checked = 0;
        for (const QModelIndex& child : Children(top)) {
            if (Text(child) == excludedName)
                continue;
            ++total;
            checked += IsChecked(child) ? 1 : 0;
        }
        Qt::CheckState state = Qt::PartiallyChecked;
        if (checked == 0)
            state = Qt::Unchecked;
        else if (checked == total)
            state = Qt::Checked;
        SetCheck(model, top, state);
    }
}

} // namespace Doorward
