/*
 * Runs a two-list picker: the left model holds the four rule types for good, the right one the
 * chosen types in output order. Both buttons and the arrow clicks work on the right model only,
 * then refresh its move icons and the delete button. The caller fills it with SetSelectedRules
 * before showing the dialog and reads GetSelectedRules afterwards; an empty choice cannot be
 * confirmed.
 */
#include "ui/AdvancedConfig/OutputConfigWidget.h"

#include "ui/AdvancedConfig/OrderedChoiceList.h"

#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QCoreApplication>
#include <QIcon>
#include <QItemSelectionModel>

namespace Doorward {

namespace {
const QString kIcons = QStringLiteral(":/Orvane/Doorward/Images/Doorward/Doorward/Icon/");

// The type under kTypeRole is what the dialog works with; the translated name is never read back.
TesselGUIToolkit::CStandardItem* MakeItem(int type)
{
    auto* item = new TesselGUIToolkit::CStandardItem(COutputConfigWidget::RuleName(type));
    item->setEditable(false);
    item->setData(type, COutputConfigWidget::kTypeRole);
    return item;
}
} // namespace

COutputConfigWidget::COutputConfigWidget(QWidget* parent) : TesselGUIToolkit::CBaseDialogWithBottom(parent)
{
    GetSetUpUiWidget()->setObjectName(QStringLiteral("COutputConfigWidget"));
    m_ui.Setup(GetSetUpUiWidget());
    GetSetUpUiWidget()->setWindowTitle(QCoreApplication::translate("COutputConfigWidget", "COutputConfigWidget"));
    ReConnect(GetConfirmBtn(), &QPushButton::clicked, this, &COutputConfigWidget::OnConfirmBtnClicked);
    setFixedSize(600, 300);
    SetCloseBtnVisible(true);
    SetConfirmBtnText(tr("OK"));
    SetTitle(tr("Set Output Transform rules"));
    m_ui.m_pAllConfigLabel->SetText(tr("Optional rules") + QStringLiteral(":"));
    m_ui.m_pAddedConfigLabel->SetText(tr("Selected rules") + QStringLiteral(":"));
    m_ui.m_pAddPushButton->setIcon(QIcon(kIcons + QStringLiteral("ArrowRight.png")));
    m_ui.m_pDeletePushButton->setIcon(QIcon(kIcons + QStringLiteral("ArrowLeft.png")));

    m_pOptionalRuleModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pOptionalRuleModel->setColumnCount(1);
    for (int type = 0; type < 4; ++type)
        m_pOptionalRuleModel->appendRow(MakeItem(type));
    m_pSelectedRuleModel = new TesselGUIToolkit::CStandardItemModel(this);
    m_pSelectedRuleModel->setColumnCount(1);
    for (TesselGUIToolkit::CTableView* view : {m_ui.m_pAllConfigTreeView, m_ui.m_pAddedConfigTreeView}) {
        view->setModel(view == m_ui.m_pAllConfigTreeView ? m_pOptionalRuleModel : m_pSelectedRuleModel);
        view->setHeaderHidden(true);
        view->setColumnWidth(0, 200);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    }
    connect(m_ui.m_pAddPushButton, &QAbstractButton::clicked, this, &COutputConfigWidget::OnAddRuleBtnClicked);
    connect(m_ui.m_pDeletePushButton, &QAbstractButton::clicked, this, &COutputConfigWidget::OnDeleteRuleBtnClicked);
    // SignalClicked is overloaded; the cast picks the form that also carries the item role, which
    // tells an up arrow from a down arrow.
    connect(
        m_ui.m_pAddedConfigTreeView,
        static_cast<void (TesselGUIToolkit::CAbstractItemView::*)(const QModelIndex&, TesselGUIToolkit::CItemDataRole)>(
            &TesselGUIToolkit::CAbstractItemView::SignalClicked),
        this, &COutputConfigWidget::OnAddedConfigChange);
    // The selected list starts empty, so there is nothing to delete until a rule is added or set.
    m_ui.m_pDeletePushButton->setEnabled(false);
}

COutputConfigWidget::~COutputConfigWidget() = default;

// Doubles as the validity test: AddSelectedRule drops a type whose name is empty, so each type
// offered in the left list needs a name here.
QString COutputConfigWidget::RuleName(int type)
{
    switch (type) {
    case 0:
        return QCoreApplication::translate("Doorward::COutputConfigWidget", "Card ID");
    case 1:
        return QCoreApplication::translate("Doorward::COutputConfigWidget", "Issuer Code");
    case 2:
        return QCoreApplication::translate("Doorward::COutputConfigWidget", "Site Code");
    case 3:
        return QStringLiteral("OEM");
    default:
        return QString();
    }
}

void COutputConfigWidget::AddSelectedRule(int type)
{
    if (RuleName(type).isEmpty())
        return;
    m_pSelectedRuleModel->appendRow(MakeItem(type));
}

bool COutputConfigWidget::IsRuleSelected(int type) const
{
    return OrderedChoiceList::Contains(m_pSelectedRuleModel, kTypeRole, type);
}

void COutputConfigWidget::UpdateMoveIcons()
{
    OrderedChoiceList::UpdateMoveIcons(m_pSelectedRuleModel, tr("Up"), tr("Down"));
}

void COutputConfigWidget::ShowNotice(const QString& text)
{
    TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ShowInformationAtScreenRightBottom(
        text, this, false, false, false);
}

// Appends in the order given, which becomes the row order; types without a name are left out.
void COutputConfigWidget::SetSelectedRules(const std::vector<CustomWiegandOutputRule>& rules)
{
    for (const CustomWiegandOutputRule& rule : rules)
        AddSelectedRule(rule.OutputType);
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedRuleModel->rowCount() > 0);
}

// The row order is the output order: rows "Site Code", "Card ID" come back as OutputType 2, then
// 0. Earlier content of the vector is dropped.
void COutputConfigWidget::GetSelectedRules(std::vector<CustomWiegandOutputRule>& rules) const
{
    rules.clear();
    for (int row = 0; row < m_pSelectedRuleModel->rowCount(); ++row) {
        CustomWiegandOutputRule rule;
        rule.OutputType = m_pSelectedRuleModel->item(row)->data(kTypeRole).toInt();
        rules.push_back(rule);
    }
}

void COutputConfigWidget::OnAddRuleBtnClicked()
{
    QItemSelectionModel* selection = m_ui.m_pAllConfigTreeView->selectionModel();
    const QModelIndexList chosen = selection ? selection->selectedRows(0) : QModelIndexList();
    if (chosen.isEmpty()) {
        ShowNotice(tr("Please Choose rules."));
        return;
    }
    // Types already on the right are passed over without a notice: with 0 selected, choosing 0 and
    // 1 adds only 1.
    for (const QModelIndex& index : chosen) {
        const int type = index.data(kTypeRole).toInt();
        if (!IsRuleSelected(type))
            AddSelectedRule(type);
    }
    // The row that was last until now still shows a disabled down arrow, so all icons are set
    // again, not only those of the new rows.
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedRuleModel->rowCount() > 0);
}

void COutputConfigWidget::OnDeleteRuleBtnClicked()
{
    if (!OrderedChoiceList::RemoveSelectedRows(m_ui.m_pAddedConfigTreeView, m_pSelectedRuleModel)) {
        ShowNotice(tr("Please Choose rules."));
        return;
    }
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedRuleModel->rowCount() > 0);
}

void COutputConfigWidget::OnAddedConfigChange(QModelIndex iIndex, TesselGUIToolkit::CItemDataRole enumItemDataRole)
{
    if (!iIndex.isValid())
        return;
    m_ui.m_pAddedConfigTreeView->setFocus();
    // The index must belong to the selected model, as MoveRow uses its row number there. A click
    // on any other part of the row matches neither icon role and moves nothing.
    if (iIndex.model() == m_pSelectedRuleModel)
        OrderedChoiceList::MoveRow(m_pSelectedRuleModel, iIndex, enumItemDataRole, kTypeRole);
    // MoveRow puts a new item without icons in the target row, and a move to or from an end
    // changes which arrows are disabled.
    UpdateMoveIcons();
    m_ui.m_pDeletePushButton->setEnabled(m_pSelectedRuleModel->rowCount() > 0);
}

void COutputConfigWidget::OnConfirmBtnClicked()
{
    // Returning without accept() keeps the dialog open, so an accepted dialog has at least one
    // rule.
    if (m_pSelectedRuleModel->rowCount() == 0) {
        ShowNotice(tr("Please select one rule at least."));
        return;
    }
    accept();
}

} // namespace Doorward
