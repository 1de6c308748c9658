#include "TesselGUIToolkit/RightPixmapDelegate.h"

#include "TesselGUIToolkit/AbstractItemView.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/MoreRightPixmapDelegate.h"
#include "TesselGUIToolkit/TableDelegate.h"
#include "TesselGUIToolkit/TreeViewWithRightPixmapDelegate.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

namespace TesselGUIToolkit {

namespace {

const int kPixmapRoles[] = {IconRole1, IconRole2, IconRole3};
const int kStatusMarkSize = 14;
const QColor kLinkColor(0, 102, 204);

QSize PixmapSize(const QVariant& value)
{
    const QPixmap pixmap = value.value<QPixmap>();
    return pixmap.isNull() ? QSize(16, 16) : pixmap.size();
}

} // namespace

CRightPixmapDelegate::CRightPixmapDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QRect CRightPixmapDelegate::PixmapRect(const QRect& cell, const QModelIndex& index, int role, int spacing,
                                       int rightMargin)
{
    if (!index.isValid())
        return QRect();
    int x = cell.right() - rightMargin;
    for (int i = 2; i >= 0; --i) {
        const QVariant value = index.data(kPixmapRoles[i]);
        if (!value.isValid())
            continue;
        const QSize size = PixmapSize(value);
        const QRect rect(x - size.width() + 1, cell.center().y() - size.height() / 2, size.width(), size.height());
        if (kPixmapRoles[i] == role)
            return rect;
        x -= size.width() + spacing;
    }
    return QRect();
}

QRect CRightPixmapDelegate::PixmapRect(const QRect& cell, const QModelIndex& index, int role) const
{
    return PixmapRect(cell, index, role, m_nPixmapSpacing, m_nRightMargin);
}

CStyleOptionViewItemV5 CRightPixmapDelegate::GridOption(const QStyleOptionViewItem& option) const
{
    CStyleOptionViewItemV5 grid(option);
    const CAbstractItemView* view = m_pView ? m_pView.data() : qobject_cast<const CAbstractItemView*>(option.widget);
    if (view == nullptr)
        return grid;
    grid.bShowColumnLine = view->IsColumnLineShown();
    grid.bShowGridLine = view->IsGridLineShown();
    for (int c = 0; c < view->header()->count(); ++c)
        grid.mapColumnWidth.insert(c, view->columnWidth(c));
    return grid;
}

void CRightPixmapDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opt(option);
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QString text = opt.text;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    painter->save();
    if (index.data(StatusIconRole).toBool()) {
        const QRect mark(textRect.left() + 1, textRect.center().y() - kStatusMarkSize / 2, kStatusMarkSize,
                         kStatusMarkSize);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(220, 60, 40));
        painter->drawEllipse(mark);
        painter->setPen(Qt::white);
        painter->drawText(mark, Qt::AlignCenter, QStringLiteral("!"));
        textRect.setLeft(mark.right() + 4);
    }
    int pixmapsLeft = textRect.right() + 1 + m_nPixmapSpacing;
    for (int role : kPixmapRoles) {
        const QRect rect = PixmapRect(option.rect, index, role);
        if (rect.isEmpty())
            continue;
        pixmapsLeft = qMin(pixmapsLeft, rect.left());
        const QPixmap pixmap = index.data(role).value<QPixmap>();
        if (!pixmap.isNull())
            painter->drawPixmap(rect.topLeft(), pixmap);
    }
    textRect.setRight(qMin(textRect.right(), pixmapsLeft - m_nPixmapSpacing));
    if (index.data(IconLayoutRole).toInt() != 1 && !text.isEmpty() && textRect.width() > 0) {
        QFont font = opt.font;
        QColor colour =
            opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text);
        if (index.data(HyperlinkRole).toBool()) {
            font.setUnderline(true);
            colour = kLinkColor;
        }
        painter->setFont(font);
        painter->setPen(colour);
        const QString shown = QFontMetrics(font).elidedText(text, opt.textElideMode, textRect.width());
        painter->drawText(textRect, static_cast<int>(opt.displayAlignment), shown);
    }
    const CStyleOptionViewItemV5 grid = GridOption(option);
    painter->setPen(grid.gridColor);
    if (grid.bShowGridLine)
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    if (grid.bShowColumnLine)
        painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
    PaintOther(painter, grid, index);
}

QSize CRightPixmapDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int pixmaps = 0;
    for (int role : kPixmapRoles) {
        const QVariant value = index.data(role);
        if (!value.isValid())
            continue;
        const QSize pixmap = PixmapSize(value);
        pixmaps += pixmap.width() + m_nPixmapSpacing;
        size.setHeight(qMax(size.height(), pixmap.height()));
    }
    size.setWidth(size.width() + pixmaps + (pixmaps > 0 ? m_nRightMargin : 0));
    return size;
}

void CRightPixmapDelegate::PaintOther(QPainter*, const CStyleOptionViewItemV5&, const QModelIndex&) const {}

CTableDelegate::CTableDelegate(QObject* parent) : CRightPixmapDelegate(parent) {}

void CTableDelegate::SetHintSize(const QSize& size)
{
    m_hintSize = size;
}

QSize CTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = CRightPixmapDelegate::sizeHint(option, index);
    if (m_hintSize.width() > 0)
        size.setWidth(m_hintSize.width());
    if (m_hintSize.height() > 0)
        size.setHeight(m_hintSize.height());
    return size;
}

CMoreRightPixmapDelegate::CMoreRightPixmapDelegate(CAbstractItemView* view) : CRightPixmapDelegate(view)
{
    m_pView = view;
}

CTreeViewWithRightPixmapDelegate::CTreeViewWithRightPixmapDelegate(QObject* parent) : CRightPixmapDelegate(parent) {}

} // namespace TesselGUIToolkit
