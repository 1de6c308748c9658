#include "TesselGUIToolkit/MultilevelComboBox.h"

#include "TesselGUIToolkit/ItemCheckRect.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>
#include <QWheelEvent>

namespace TesselGUIToolkit {

CMultilevelComboBox::CMultilevelComboBox(QWidget* parent) : CComboBox(parent)
{
    m_pTree = new QTreeView(this);
    m_pTree->header()->hide();
    setView(m_pTree);
    connect(m_pTree, &QTreeView::pressed, this, &CMultilevelComboBox::SignalPressed);
    // Installed after the popup's own filter, so it sees the clicks first: a click on a check box
    // would otherwise close the popup as a pick.
    m_pTree->viewport()->installEventFilter(this);
    connect(this, static_cast<void (QComboBox::*)(int)>(&QComboBox::activated), this,
            &CMultilevelComboBox::OnActivated);
}

CMultilevelComboBox::~CMultilevelComboBox() = default;

bool CMultilevelComboBox::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != m_pTree->viewport() ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick))
        return CComboBox::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_pTree->indexAt(mouse->pos());
    if (mouse->button() != Qt::LeftButton || !index.isValid() || !(index.flags() & Qt::ItemIsUserCheckable) ||
        !(index.flags() & Qt::ItemIsEnabled) || !ItemCheckRect(m_pTree, index).contains(mouse->pos()))
        return CComboBox::eventFilter(watched, event);
    // The press and the double click are taken whole, so the popup does not take them as a pick
    // that closes it; the release ticks the row, makes it the current one (what the box's users
    // read the ticks through) and tells it.
    if (type == QEvent::MouseButtonRelease) {
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        model()->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        SetCurrentIndex(index);
        emit SignalPressed(index);
    }
    return true;
}

void CMultilevelComboBox::SetModel(QAbstractItemModel* model)
{
    if (QAbstractItemModel* old = this->model())
        disconnect(old, nullptr, this, SLOT(DropStrayRow()));
    setModel(model);
    m_pTree->expandAll();
    m_current = QPersistentModelIndex();
    // The box shows its current item only: nothing until one is chosen.
    setCurrentIndex(-1);
    if (model) {
        // After the plain box's own handlers, which may have moved it to a row by itself.
        for (const char* change : {SIGNAL(modelReset()), SIGNAL(rowsInserted(QModelIndex, int, int)),
                                   SIGNAL(rowsRemoved(QModelIndex, int, int)), SIGNAL(layoutChanged())})
            connect(model, change, this, SLOT(DropStrayRow()), Qt::UniqueConnection);
    }
}

void CMultilevelComboBox::DropStrayRow()
{
    if (!m_current.isValid() && currentIndex() != -1)
        setCurrentIndex(-1);
}

void CMultilevelComboBox::SetCurrentIndex(const QModelIndex& index)
{
    if (!index.isValid()) {
        // No current entry: the box shows none either (the plain box picks a model's first row
        // by itself when rows arrive in an empty one).
        m_current = QPersistentModelIndex();
        setCurrentIndex(-1);
        return;
    }
    if (index.model() != model() || QModelIndex(m_current) == index)
        return;
    m_current = index;
    // The combo shows the item's text; its root index follows the item's parent.
    setRootModelIndex(index.parent());
    setCurrentIndex(index.row());
    setRootModelIndex(QModelIndex());
    m_pTree->setCurrentIndex(index);
    emit SignalCurrentIndexChanged(index);
}

QModelIndex CMultilevelComboBox::GetCurrentIndex() const
{
    return m_current;
}

void CMultilevelComboBox::OnActivated(int row)
{
    // The plain box knows only the row: a pick in the popup, or a typed search, leaves the
    // tree's current index on the picked item at any level.
    QModelIndex picked = m_pTree->currentIndex();
    if (!picked.isValid() || picked.row() != row)
        picked = model() ? model()->index(row, modelColumn(), rootModelIndex()) : QModelIndex();
    if (picked.isValid())
        SetCurrentIndex(picked.sibling(picked.row(), modelColumn()));
}

static bool Pickable(const QModelIndex& index)
{
    const Qt::ItemFlags flags = index.flags();
    return (flags & Qt::ItemIsEnabled) && (flags & Qt::ItemIsSelectable);
}

QModelIndex CMultilevelComboBox::Edge(bool last) const
{
    if (!model() || model()->rowCount(rootModelIndex()) == 0)
        return QModelIndex();
    QModelIndex at = model()->index(0, modelColumn(), rootModelIndex());
    if (last) {
        for (QModelIndex below = m_pTree->indexBelow(at); below.isValid(); below = m_pTree->indexBelow(below))
            at = below;
    }
    while (at.isValid() && !Pickable(at))
        at = last ? m_pTree->indexAbove(at) : m_pTree->indexBelow(at);
    return at;
}

QModelIndex CMultilevelComboBox::Step(int steps) const
{
    QModelIndex at = m_current;
    if (!at.isValid())
        return steps > 0 ? Edge(false) : QModelIndex();
    QModelIndex found;
    for (int n = qAbs(steps); n > 0 && at.isValid();) {
        at = steps > 0 ? m_pTree->indexBelow(at) : m_pTree->indexAbove(at);
        if (at.isValid() && Pickable(at)) {
            found = at;
            --n;
        }
    }
    return found;
}

void CMultilevelComboBox::keyPressEvent(QKeyEvent* event)
{
    // The plain box steps through the top level only; here the steps walk the whole tree. Home
    // and End stay the editor's in an editable box.
    const bool alt = event->modifiers() & Qt::AltModifier;
    QModelIndex next;
    bool stepKey = true;
    switch (event->key()) {
    case Qt::Key_Up:
        stepKey = !alt;
        next = Step(-1);
        break;
    case Qt::Key_Down:
        stepKey = !alt;
        next = Step(1);
        break;
    case Qt::Key_PageUp:
        next = Edge(false);
        break;
    case Qt::Key_PageDown:
        next = Edge(true);
        break;
    case Qt::Key_Home:
    case Qt::Key_End:
        stepKey = !isEditable();
        next = Edge(event->key() == Qt::Key_End);
        break;
    default:
        stepKey = false;
        break;
    }
    if (!stepKey) {
        CComboBox::keyPressEvent(event);
        return;
    }
    event->accept();
    if (next.isValid())
        SetCurrentIndex(next);
}

void CMultilevelComboBox::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    event->accept();
    const QModelIndex next = Step(delta > 0 ? -1 : 1);
    if (next.isValid())
        SetCurrentIndex(next);
}

} // namespace TesselGUIToolkit
