#include "PageScrollArea.h"

#include <QApplication>

namespace {
// Room left between a widget scrolled into view and the viewport's edge.
constexpr int kRoom = 10;
} // namespace

CPageScrollArea::CPageScrollArea(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("CPageScrollArea"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    connect(qApp, &QApplication::focusChanged, this, &CPageScrollArea::OnFocusChanged);
}

void CPageScrollArea::OnFocusChanged(QWidget*, QWidget* now)
{
    if (now && widget() && widget()->isAncestorOf(now))
        ScrollIntoView(now);
}

void CPageScrollArea::ScrollIntoView(QWidget* widget)
{
    if (!widget)
        return;
    // Up to the widget's window, whose own scroll areas are the last to move.
    for (QWidget* p = widget->parentWidget(); p; p = p->isWindow() ? nullptr : p->parentWidget()) {
        // A scroll bar or the viewport itself is not in the area's page and is left alone.
        auto* area = qobject_cast<QScrollArea*>(p);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(widget))
            continue;
        // The whole widget with a little room around it, not only a field's text cursor (as
        // ensureWidgetVisible does); as much of it as the viewport holds.
        const QRect at(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
        const QSize room = area->viewport()->size();
        area->ensureVisible(at.center().x(), at.center().y(), qMin(at.width() / 2 + kRoom, room.width() / 2),
                            qMin(at.height() / 2 + kRoom, room.height() / 2));
    }
}
