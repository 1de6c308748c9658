#include "ui/Common/HeaderFit.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QPointer>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <memory>
#include <vector>

namespace Doorward {

namespace {
// Qt keeps the size a section's title asks for protected; a member pointer named through a
// subclass reaches it.
struct HeaderSizes : QHeaderView {
    using QHeaderView::sectionSizeFromContents;
};

// Qt keeps a view's item options protected; a member pointer named through a subclass reaches them.
struct ViewOptions : QTreeView {
    using QTreeView::viewOptions;
};

// The rows looked at for a column's width: enough for a page of a table.
constexpr int kMaxRowsMeasured = 1000;

// The widest item of a column among the rows the view lays out (a collapsed branch's are not).
int WidestItem(QTreeView* view, int column)
{
    QAbstractItemModel* model = view->model();
    const auto optionsOf = &ViewOptions::viewOptions;
    QStyleOptionViewItem option = (view->*optionsOf)();
    int widest = 0;
    int measured = 0;
    std::vector<QModelIndex> parents{view->rootIndex()};
    while (!parents.empty() && measured < kMaxRowsMeasured) {
        const QModelIndex parent = parents.back();
        parents.pop_back();
        const bool first = column == 0;
        for (int row = 0; row < model->rowCount(parent) && measured < kMaxRowsMeasured; ++row, ++measured) {
            const QModelIndex index = model->index(row, column, parent);
            const QRect cell = view->visualRect(index);
            if (cell.isEmpty())
                continue;
            option.rect = cell;
            int need = view->itemDelegate(index)->sizeHint(option, index).width();
            // A tree's first column also holds the indentation of the row.
            if (first)
                need += cell.left() - view->columnViewportPosition(0);
            widest = std::max(widest, need);
            const QModelIndex first0 = model->index(row, 0, parent);
            if (view->isExpanded(first0))
                parents.push_back(first0);
        }
    }
    return widest;
}

void Widen(QTreeView* view)
{
    if (!view->model())
        return;
    QHeaderView* header = view->header();
    const auto sizeOf = &HeaderSizes::sectionSizeFromContents;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        const int title = header->isHidden() ? 0 : (header->*sizeOf)(c).width();
        const int wanted = std::max(WidestItem(view, c), title);
        if (header->sectionSize(c) < wanted)
            header->resizeSection(c, wanted);
    }
}
} // namespace

void WidenSectionsToTitles(QHeaderView* header)
{
    if (!header || !header->model())
        return;
    const auto sizeOf = &HeaderSizes::sectionSizeFromContents;
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionResizeMode(i) != QHeaderView::Interactive)
            continue;
        const QSize need = (header->*sizeOf)(i);
        const int wanted = header->orientation() == Qt::Horizontal ? need.width() : need.height();
        if (header->sectionSize(i) < wanted)
            header->resizeSection(i, wanted);
    }
}

void FitColumnsToContents(QTreeView* view)
{
    if (!view || !view->model())
        return;
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void WidenColumnsToContents(QTreeView* view)
{
    if (!view || !view->model())
        return;
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QAbstractItemModel* model = view->model();
    QPointer<QTreeView> guarded(view);
    auto pending = std::make_shared<bool>(false);
    // Rows come in bursts: the widths follow once the burst is over.
    const auto later = [guarded, pending] {
        if (*pending)
            return;
        *pending = true;
        QTimer::singleShot(0, guarded, [guarded, pending] {
            *pending = false;
            if (guarded)
                Widen(guarded);
        });
    };
    QObject::connect(model, &QAbstractItemModel::rowsInserted, view, later);
    QObject::connect(model, &QAbstractItemModel::modelReset, view, later);
    QObject::connect(model, &QAbstractItemModel::dataChanged, view, later);
    QObject::connect(model, &QAbstractItemModel::layoutChanged, view, later);
    QObject::connect(view, &QTreeView::expanded, view, later);
    later();
}

} // namespace Doorward
