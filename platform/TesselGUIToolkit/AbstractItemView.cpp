/*
 * Extends QTreeView with column widths supplied by the model, clickable icons and links inside
 * cells, and check boxes that toggle from the whole cell. Widths are applied when a model is set
 * and again when its header or columns change. Mouse releases go to the base class first, then are
 * sorted into icon, hyperlink or plain clicks and emitted as signals. The tree subclass adds
 * recursive expanding and collapsing; the table subclass switches the tree features off.
 */
#include "TesselGUIToolkit/AbstractItemView.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeView.h"

#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/RightPixmapDelegate.h"
#include "TesselGUIToolkit/TableDelegate.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <algorithm>

namespace TesselGUIToolkit {

namespace {
// The position in this array also selects the hint: entry i pairs with IconHintRole1 + i, so both
// sets must keep the same order and the hint roles must be consecutive.
const int kIconRoles[] = {IconRole1, IconRole2, IconRole3};
}

CAbstractItemView::CAbstractItemView(QWidget* parent) : QTreeView(parent)
{
    // A function-local static, so the type is registered once however many views are built.
    static const int registered = qRegisterMetaType<TesselGUIToolkit::CItemDataRole>("TesselGUIToolkit::CItemDataRole");
    Q_UNUSED(registered);
    m_pHeader = new CHeaderView(Qt::Horizontal, this);
    setHeader(m_pHeader);
    // Qt then takes one row's height for all rows, so delegates must not give rows different
    // heights.
    setUniformRowHeights(true);
    setItemDelegate(new CTableDelegate(this));
}

CAbstractItemView::~CAbstractItemView() = default;

void CAbstractItemView::setModel(QAbstractItemModel* model)
{
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    QTreeView::setModel(model);
    if (model) {
        // Widths can arrive or change after the model is attached, so each of these signals
        // applies them again. This also overrides a width the user has dragged.
        connect(model, &QAbstractItemModel::headerDataChanged, this, [this] { ApplyHeaderWidths(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { ApplyHeaderWidths(); });
        connect(model, &QAbstractItemModel::columnsInserted, this, [this] { ApplyHeaderWidths(); });
    }
    ApplyHeaderWidths();
}

// A column whose width role is missing, zero or negative keeps its present width. Otherwise the
// larger value wins: a width of 60 with a title needing 70 gives 70.
void CAbstractItemView::ApplyHeaderWidths()
{
    if (!model())
        return;
    for (int c = 0; c < model()->columnCount(); ++c) {
        const QVariant width = model()->headerData(c, Qt::Horizontal, HeaderWidthRole);
        if (!width.isValid() || width.toInt() <= 0)
            continue;
        // Never narrower than the title (and its check box) needs.
        const int needed =
            m_pHeader->sectionSizeHint(c) + (m_pHeader->IsCheckable(c) ? CHeaderView::kCheckBoxSpace : 0);
        setColumnWidth(c, std::max(width.toInt(), needed));
    }
}

void CAbstractItemView::ShowColumnLine(bool show)
{
    m_bColumnLine = show;
    // The flag alone repaints nothing; without this the change would show only at the next paint.
    viewport()->update();
}
void CAbstractItemView::ShowGridLine(bool show)
{
    m_bGridLine = show;
    viewport()->update();
}
bool CAbstractItemView::IsColumnLineShown() const
{
    return m_bColumnLine;
}
bool CAbstractItemView::IsGridLineShown() const
{
    return m_bGridLine;
}
CHeaderView* CAbstractItemView::GetHeaderView() const
{
    return m_pHeader;
}

// An invalid index gives an empty rectangle, which contains no point, so callers can pass the
// result of indexAt unchecked.
QRect CAbstractItemView::IconRect(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QRect();
    const QRect cell = visualRect(index);
    // Ask the cell's painter, so that a click lands where the pixmap is drawn.
    if (const auto* painter = qobject_cast<const CRightPixmapDelegate*>(itemDelegate(index)))
        return painter->PixmapRect(cell, index, role);
    return CRightPixmapDelegate::PixmapRect(cell, index, role, 4, 2);
}

QString CAbstractItemView::IconHintAt(const QPoint& pos) const
{
    const QModelIndex index = indexAt(pos);
    for (int i = 0; i < 3; ++i) {
        if (IconRect(index, kIconRoles[i]).contains(pos))
            return index.data(IconHintRole1 + i).toString();
    }
    return QString();
}

// With no icon hint under the mouse, the event goes on to the base class, which shows the item's
// ordinary tooltip.
bool CAbstractItemView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString hint = IconHintAt(help->pos());
        if (!hint.isEmpty()) {
            QToolTip::showText(help->globalPos(), hint, viewport());
            return true;
        }
    }
    return QTreeView::viewportEvent(event);
}

void CAbstractItemView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // The base class runs first, so its own handling is done before listeners hear of the change.
    QTreeView::currentChanged(current, previous);
    emit SignalCurrentChanged(current, previous);
}

void CAbstractItemView::mouseReleaseEvent(QMouseEvent* event)
{
    // Despite its name this is the item under the release point, taken before the base class
    // handles the event. It is persistent because that handling can change the model, and the
    // state is saved to detect a toggle by the delegate.
    const QPersistentModelIndex pressed = indexAt(event->pos());
    const QVariant stateBefore = pressed.data(Qt::CheckStateRole);
    QTreeView::mouseReleaseEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid() || event->button() != Qt::LeftButton)
        return;
    int role = DisplayRole;
    for (int r : kIconRoles) {
        if (IconRect(index, r).contains(event->pos()))
            role = r;
    }
    // An icon takes precedence over the link. A link click has its own role and so does not toggle
    // the check box below.
    if (role == DisplayRole && index.data(HyperlinkRole).toBool())
        role = HyperlinkRole;
    // A click on the check box itself was toggled by the delegate already; one on the branch
    // arrow in front of the cell only expands or collapses the row.
    const bool toggledByBox = pressed == index && index.data(Qt::CheckStateRole) != stateBefore;
    const QRect cell = visualRect(index);
    // The branch area lies to the left of the cell, or to its right in a right-to-left layout.
    const bool onBranch = isRightToLeft() ? event->pos().x() > cell.right() : event->pos().x() < cell.left();
    if (role == DisplayRole && !toggledByBox && !onBranch && (index.flags() & Qt::ItemIsUserCheckable) && model()) {
        // A partially checked item becomes checked. The model is updated before the signals, so
        // slots read the new state.
        const int state = index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
        model()->setData(index, state, Qt::CheckStateRole);
    }
    emit SignalClicked(index);
    emit SignalClicked(index, static_cast<CItemDataRole>(role));
}

// The release that ends a double click still reaches mouseReleaseEvent, so with the left button
// SignalClicked is emitted as well.
void CAbstractItemView::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTreeView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        emit SignalDoubleClicked(index);
}

CTreeView::CTreeView(QWidget* parent) : CAbstractItemView(parent) {}

// An invalid index stands for the root: it is not expanded itself, but its whole tree is.
void CTreeView::ExpandAll(const QModelIndex& index)
{
    if (!model())
        return;
    if (index.isValid())
        expand(index);
    for (int r = 0; r < model()->rowCount(index); ++r)
        ExpandAll(model()->index(r, 0, index));
}

void CTreeView::CollapseAll(const QModelIndex& index)
{
    if (!model())
        return;
    // Descendants are collapsed too; collapsing only the top item would bring their expanded state
    // back when it is next opened.
    for (int r = 0; r < model()->rowCount(index); ++r)
        CollapseAll(model()->index(r, 0, index));
    if (index.isValid())
        collapse(index);
}

void CTreeView::SetColumnResizeToContents(int column)
{
    // In this mode Qt controls the width, so the model's width role no longer affects the column.
    // The column must already exist.
    header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

CTableView::CTableView(QWidget* parent) : CAbstractItemView(parent)
{
    // Removes the branch area in front of top-level rows, and the next line stops the user from
    // expanding items.
    setRootIsDecorated(false);
    setItemsExpandable(false);
}

} // namespace TesselGUIToolkit
