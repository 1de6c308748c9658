/*
 * Wraps a container's items into rows, with DoLayout doing both the measuring and the placing.
 * heightForWidth runs it to learn the height and setGeometry runs it to move the items, so both
 * agree for the same width. The layout owns the items in m_itemList. A negative spacing means the
 * gap comes from the style or the parent layout.
 */
#include "ui/AdvancedConfig/FlowLayout.h"

#include <QWidget>

namespace Doorward {

CFlowLayout::CFlowLayout(QWidget* parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent), m_hSpace(hSpacing), m_vSpace(vSpacing)
{
    if (margin >= 0)
        setContentsMargins(margin, margin, margin, margin);
}

CFlowLayout::~CFlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop. Deleting a widget item does
    // not delete its widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void CFlowLayout::addItem(QLayoutItem* item)
{
    m_itemList.append(item);
}

void CFlowLayout::InsertWidget(int index, QWidget* widget)
{
    addChildWidget(widget);
    auto* item = new QWidgetItem(widget);
    // An index of 0 or less goes to the front, one at or past the count to the end.
    if (index <= 0)
        m_itemList.prepend(item);
    else if (index >= m_itemList.size())
        m_itemList.append(item);
    else
        m_itemList.insert(index, item);
    invalidate();
    update();
}

QLayoutItem* CFlowLayout::itemAt(int index) const
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.at(index) : nullptr;
}

QLayoutItem* CFlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_itemList.size() ? m_itemList.takeAt(index) : nullptr;
}

int CFlowLayout::count() const
{
    return m_itemList.size();
}

int CFlowLayout::HorizontalSpacing() const
{
    return m_hSpace >= 0 ? m_hSpace : SmartSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int CFlowLayout::VerticalSpacing() const
{
    return m_vSpace >= 0 ? m_vSpace : SmartSpacing(QStyle::PM_LayoutVerticalSpacing);
}

Qt::Orientations CFlowLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool CFlowLayout::hasHeightForWidth() const
{
    return true;
}

int CFlowLayout::heightForWidth(int width) const
{
    return DoLayout(QRect(0, 0, width, 0), true);
}

void CFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    DoLayout(rect, false);
}

QSize CFlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize CFlowLayout::minimumSize() const
{
    // Width and height are maximised separately, because a row can shrink to a single item.
    QSize size;
    for (const QLayoutItem* item : m_itemList)
        size = size.expandedTo(item->minimumSize());
    size += QSize(2 * margin(), 2 * margin());
    return size;
}

int CFlowLayout::DoLayout(const QRect& rect, bool measureOnly) const
{
    int left = 0, top = 0, right = 0, bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int lineHeight = 0;
    const QList<QLayoutItem*> items = m_itemList; // shared, not copied
    for (QLayoutItem* item : items) {
        const QWidget* widget = item->widget();
        int gapX = HorizontalSpacing();
        if (gapX == -1 && widget)
            gapX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int gapY = VerticalSpacing();
        if (gapY == -1 && widget)
            gapY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + gapX;
        // A lineHeight of 0 marks the first item of a row, which stays even when it is too wide.
        // With items 40 wide, a gap of 10 and an area from 0 to 99, two items go to x 0 and 50;
        // the third would end at 140, so it starts a new row.
        if (nextX - gapX > area.right() && lineHeight > 0) {
            x = area.x();
            y = y + lineHeight + gapY;
            nextX = x + hint.width() + gapX;
            lineHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        lineHeight = std::max(lineHeight, hint.height());
    }
    // y already counts the top margin: margins of 5, two rows of 20 and a gap of 6 give 31 + 20 +
    // 5 = 56.
    return y + lineHeight - rect.y() + bottom;
}

int CFlowLayout::SmartSpacing(QStyle::PixelMetric metric) const
{
    QObject* owner = parent();
    // DoLayout takes -1 as the sign to ask the item's own style for a gap.
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout*>(owner)->spacing();
}

} // namespace Doorward
