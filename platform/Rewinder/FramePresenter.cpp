#include "Rewinder/FramePresenter.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QPainter>
#include <QPointer>

namespace Rewinder {

namespace {

void PaintNow(WId window, const QImage& frame) {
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
    store->flush(region, top->windowHandle());
}

} // namespace

void PresentFrame(WId window, const QImage& frame) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !window)
        return;
    QMetaObject::invokeMethod(app, [window, frame]() { PaintNow(window, frame); }, Qt::QueuedConnection);
}

} // namespace Rewinder
