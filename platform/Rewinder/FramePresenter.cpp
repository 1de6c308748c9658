#include "Rewinder/FramePresenter.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QWindow>

namespace Rewinder {

namespace {

void PaintNow(WId window, const QImage& frame)
{
    QWidget* widget = QWidget::find(window);
    if (!widget || !widget->isVisible() || widget->size().isEmpty())
        return;
    QWidget* top = widget->window();
    QBackingStore* store = top->backingStore();
    if (!store || !top->windowHandle())
        return;
    const QRect rect(widget->mapTo(top, QPoint(0, 0)), widget->size());
    const QRegion region(rect);
    store->beginPaint(region);
    {
        QPainter painter(store->paintDevice());
        painter.drawImage(rect, frame);
    }
    store->endPaint();
    // The play window's handle made it a native window of its own (under a display server a
    // separate surface over the top-level's): the frame goes to that surface then.
    QWindow* native = widget != top ? widget->windowHandle() : nullptr;
    if (native)
        store->flush(QRegion(QRect(QPoint(0, 0), widget->size())), native, rect.topLeft());
    else
        store->flush(region, top->windowHandle());
}

} // namespace

void PresentFrame(WId window, const QImage& frame)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !window)
        return;
    QMetaObject::invokeMethod(
        app, [window, frame]() { PaintNow(window, frame); }, Qt::QueuedConnection);
}

} // namespace Rewinder
