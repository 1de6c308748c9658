/*
 * Lets the user assign access groups to a person by moving them from a list of all groups to a
 * list of selected ones. Two item models hold the state: check marks in the left one choose what
 * to add, and highlighted rows in the right one choose what to remove. Adding copies a row, so the
 * left list keeps its groups and their marks. Groups are matched by the id stored in each item,
 * and every change of rows ends in UpdateButtons. The selected list is what callers fill and read
 * back.
 */
#include "ui/Personel/AccessGroupTab.h"

#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSet>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace Doorward {

namespace {
// Texts are looked up under the plain context CAccessGroupTab, without the namespace, so
// translations have to be filed under exactly that name.
QString Tr(const char* text)
{
    return QCoreApplication::translate("CAccessGroupTab", text);
}
} // namespace

CAccessGroupTab::CAccessGroupTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CAccessGroupTab"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    // The operator role travels with the person but is not edited here: the row stays hidden.
    m_pWidgetAccess = new QWidget(this);
    m_pWidgetAccess->setObjectName(QStringLiteral("m_pWidgetAccess"));
    m_pWidgetAccess->setFixedHeight(30);
    auto* roleRow = new QHBoxLayout(m_pWidgetAccess);
    roleRow->setContentsMargins(0, 0, 0, 0);
    auto* roleLabel = new QLabel(Tr("Operator Role") + QLatin1Char(':'), m_pWidgetAccess);
    roleLabel->setObjectName(QStringLiteral("label"));
    roleLabel->setMaximumWidth(150);
    m_pComboxOperateRole = new TesselGUIToolkit::CComboBox(m_pWidgetAccess);
    m_pComboxOperateRole->setObjectName(QStringLiteral("m_pComboxOperateRole"));
    m_pComboxOperateRole->setFixedWidth(150);
    m_pComboxOperateRole->setMinimumHeight(24);
    // The numbers are the role codes that SetOperatorRole looks up and GetOperatorRole returns;
    // the texts are for display.
    for (const auto& role : {std::make_pair("Normal User", 1), std::make_pair("Administrator", 2)})
        m_pComboxOperateRole->AddItem(Tr(role.first), Tr(role.first), role.second);
    roleRow->addWidget(roleLabel);
    roleRow->addWidget(m_pComboxOperateRole);
    roleRow->addStretch();
    grid->addWidget(m_pWidgetAccess, 0, 0, 1, 3);
    m_pWidgetAccess->hide();
    grid->addWidget(new QLabel(Tr("Selectable Access Groups") + QLatin1Char(':'), this), 1, 0);
    grid->addWidget(new QLabel(Tr("Selected Access Groups") + QLatin1Char(':'), this), 1, 2);
    m_pGroupTable = new TesselGUIToolkit::CTreeView(this);
    m_pGroupTable->setObjectName(QStringLiteral("m_pGroupTable"));
    m_pSelectedGroupTable = new TesselGUIToolkit::CTreeView(this);
    m_pSelectedGroupTable->setObjectName(QStringLiteral("m_pSelectedGroupTable"));
    // Several rows can be highlighted and removed at once. The left table needs no such mode,
    // since its choice is made with check boxes.
    m_pSelectedGroupTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(m_pGroupTable, 2, 0);
    grid->addWidget(m_pSelectedGroupTable, 2, 2);
    auto* buttons = new QWidget(this);
    buttons->setFixedWidth(30);
    auto* column = new QVBoxLayout(buttons);
    column->setContentsMargins(0, 0, 0, 0);
    const auto make = [buttons, column](const char* name, const char* text) {
        auto* b = new TesselGUIToolkit::CToolPushButton(buttons);
        b->setObjectName(QString::fromLatin1(name));
        b->setText(QString::fromLatin1(text));
        b->setFixedSize(30, 15);
        column->addWidget(b);
        // Disabled until UpdateButtons finds something for the button to act on.
        b->setEnabled(false);
        return b;
    };
    column->addStretch();
    m_pBtnSelectAll = make("m_pBtnSelectAll", ">>");
    m_pBtnSelect = make("m_pBtnSelect", ">");
    m_pBtnDeleteAll = make("m_pBtnDeleteAll", "<<");
    m_pBtnDelete = make("m_pBtnDelete", "<");
    column->addStretch();
    grid->addWidget(buttons, 2, 1);

    m_pSelectable = new QStandardItemModel(this);
    m_pSelected = new QStandardItemModel(this);
    m_pGroupTable->setModel(m_pSelectable);
    m_pSelectedGroupTable->setModel(m_pSelected);
    m_pGroupTable->header()->hide();
    m_pSelectedGroupTable->header()->hide();
    // Ticking a check box reaches UpdateButtons through dataChanged. Adding or removing rows does
    // not emit that signal, so the methods that do so call UpdateButtons themselves.
    connect(m_pSelectable, &QStandardItemModel::dataChanged, this, &CAccessGroupTab::UpdateButtons);
    // setModel gives the view a new selection model, so this connection must come after it.
    // Setting another model later would leave the connection on the old one.
    connect(m_pSelectedGroupTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAccessGroupTab::UpdateButtons);
    connect(m_pBtnSelectAll, &QAbstractButton::clicked, this, &CAccessGroupTab::OnAddAllGroup);
    connect(m_pBtnSelect, &QAbstractButton::clicked, this, &CAccessGroupTab::OnAddGroup);
    connect(m_pBtnDeleteAll, &QAbstractButton::clicked, this, &CAccessGroupTab::OnRemoveAllGroup);
    connect(m_pBtnDelete, &QAbstractButton::clicked, this, &CAccessGroupTab::OnRemoveGroup);
    // Needs both models and all four buttons, because it ends in UpdateButtons.
    FillSelectableGroups();
}

void CAccessGroupTab::FillSelectableGroups()
{
    // Rebuilds the left list from the group manager, which drops every check mark. The selected
    // list is not touched.
    m_pSelectable->clear();
    std::vector<CRefPtr<CAcessGroup>> groups;
    Keel::CSingleton<CAcessGroupManager>::Instance()->GetAllAcessGroups(groups);
    for (const CRefPtr<CAcessGroup>& g : groups) {
        auto* item = new QStandardItem(QString::fromStdString(g->GetGroupName()));
        // The id travels with the item under its own role. Names are only displayed, so two groups
        // of the same name stay distinct.
        item->setData(QString::fromStdString(g->GetAcessGroupID()), kGroupIdRole);
        item->setCheckable(true);
        item->setCheckState(Qt::Unchecked);
        item->setEditable(false);
        m_pSelectable->appendRow(item);
    }
    UpdateButtons();
}

bool CAccessGroupTab::IsGroupSelected(const QString& groupId) const
{
    for (int r = 0; r < m_pSelected->rowCount(); ++r) {
        if (m_pSelected->item(r)->data(kGroupIdRole).toString() == groupId)
            return true;
    }
    return false;
}

// Appends without looking for duplicates; the two add slots call IsGroupSelected first.
void CAccessGroupTab::AppendSelected(const QString& name, const QString& id)
{
    auto* item = new QStandardItem(name);
    item->setData(id, kGroupIdRole);
    item->setEditable(false);
    m_pSelected->appendRow(item);
}

// Derives all four states from the models and the selection, so it can be called after any change
// and in any order.
void CAccessGroupTab::UpdateButtons()
{
    bool anyChecked = false;
    for (int r = 0; r < m_pSelectable->rowCount(); ++r)
        anyChecked = anyChecked || m_pSelectable->item(r)->checkState() == Qt::Checked;
    m_pBtnSelectAll->setEnabled(m_pSelectable->rowCount() > 0);
    m_pBtnSelect->setEnabled(anyChecked);
    m_pBtnDeleteAll->setEnabled(m_pSelected->rowCount() > 0);
    // Removing depends on highlighted rows, not on check marks, which the right list does not
    // have.
    m_pBtnDelete->setEnabled(m_pSelectedGroupTable->selectionModel() &&
                             m_pSelectedGroupTable->selectionModel()->hasSelection());
}

void CAccessGroupTab::OnAddAllGroup()
{
    for (int r = 0; r < m_pSelectable->rowCount(); ++r) {
        const QStandardItem* item = m_pSelectable->item(r);
        const QString id = item->data(kGroupIdRole).toString();
        // Check marks are ignored here, and groups already chosen keep their place: with A, B, C
        // on the left and B selected, the result is B, A, C.
        if (!IsGroupSelected(id))
            AppendSelected(item->text(), id);
    }
    UpdateButtons();
}

void CAccessGroupTab::OnAddGroup()
{
    for (int r = 0; r < m_pSelectable->rowCount(); ++r) {
        const QStandardItem* item = m_pSelectable->item(r);
        const QString id = item->data(kGroupIdRole).toString();
        // A group stays checked after it is added, so a second click meets it again; the id test
        // keeps it from being added twice.
        if (item->checkState() == Qt::Checked && !IsGroupSelected(id))
            AppendSelected(item->text(), id);
    }
    UpdateButtons();
}

void CAccessGroupTab::OnRemoveAllGroup()
{
    m_pSelected->removeRows(0, m_pSelected->rowCount());
    UpdateButtons();
}

void CAccessGroupTab::OnRemoveGroup()
{
    QSet<QString> ids;
    // The ids are collected before any row goes, because removing rows changes the selection and
    // shifts the indexes.
    for (const QModelIndex& index : m_pSelectedGroupTable->selectionModel()->selectedRows())
        ids.insert(index.data(kGroupIdRole).toString());
    // Runs from the last row up, so a removal shifts only rows already visited. Going down with A
    // and B marked, removing A would move B to row 0 and the loop would step past it.
    for (int r = m_pSelected->rowCount() - 1; r >= 0; --r) {
        if (ids.contains(m_pSelected->item(r)->data(kGroupIdRole).toString()))
            m_pSelected->removeRow(r);
    }
    UpdateButtons();
}

void CAccessGroupTab::GetSelectedGroupIDs(std::vector<std::string>* out) const
{
    // A null pointer is ignored. Ids are appended in display order without clearing the vector, so
    // what the caller already had in it stays.
    if (!out)
        return;
    for (int r = 0; r < m_pSelected->rowCount(); ++r)
        out->push_back(m_pSelected->item(r)->data(kGroupIdRole).toString().toStdString());
}

int CAccessGroupTab::GetOperatorRole() const
{
    // With no current entry the data is an invalid QVariant and the result is 0, which is neither
    // of the two role codes.
    return m_pComboxOperateRole->currentData().toInt();
}

void CAccessGroupTab::SetSelectedGroups(const std::vector<CRefPtr<CAcessGroup>>& groups)
{
    // Adds to the rows already present, so a caller that wants to replace the selection calls
    // Reset first.
    for (const CRefPtr<CAcessGroup>& g : groups)
        AppendSelected(QString::fromStdString(g->GetGroupName()), QString::fromStdString(g->GetAcessGroupID()));
    UpdateButtons();
}

void CAccessGroupTab::SetOperatorRole(int role)
{
    // findData gives -1 for a code not in the list, which leaves the box without a current entry;
    // GetOperatorRole then returns 0.
    m_pComboxOperateRole->setCurrentIndex(m_pComboxOperateRole->findData(role));
}

void CAccessGroupTab::Reset()
{
    // Empties the selection before the refill, whose closing UpdateButtons then sees both lists in
    // their new state. The operator role is kept.
    m_pSelected->removeRows(0, m_pSelected->rowCount());
    FillSelectableGroups();
}

} // namespace Doorward
