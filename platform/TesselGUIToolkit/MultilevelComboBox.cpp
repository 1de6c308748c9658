#include "TesselGUIToolkit/MultilevelComboBox.h"

#include <QHeaderView>
#include <QTreeView>

namespace TesselGUIToolkit {

CMultilevelComboBox::CMultilevelComboBox(QWidget* parent) : CComboBox(parent)
{
    m_pTree = new QTreeView(this);
    m_pTree->header()->hide();
    setView(m_pTree);
    connect(m_pTree, &QTreeView::pressed, this, &CMultilevelComboBox::SignalPressed);
}

CMultilevelComboBox::~CMultilevelComboBox() = default;

void CMultilevelComboBox::SetModel(QAbstractItemModel* model)
{
    setModel(model);
    m_pTree->expandAll();
    m_current = QPersistentModelIndex();
}

void CMultilevelComboBox::SetCurrentIndex(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != model() || QModelIndex(m_current) == index)
        return;
    m_current = index;
    // The combo shows the item's text; its root index follows the item's parent.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
    m_pTree->setCurrentIndex(index);
    emit SignalCurrentIndexChanged(index);
}

QModelIndex CMultilevelComboBox::GetCurrentIndex() const { return m_current; }

} // namespace TesselGUIToolkit
