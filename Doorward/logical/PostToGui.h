#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace Doorward {

// The hop of an observer notice (or any worker's result) to the thread of receiver, usually the
// GUI thread: from another thread fn is queued there and runs after the events before it; on
// receiver's own thread it runs at once, as an automatic connection would. The values fn
// captures travel with it, so they need no meta-type registration. A receiver destroyed before
// the queued call runs drops it. Qt::QueuedConnection queues it from receiver's thread too.
template <class F> void PostToGui(QObject* receiver, F&& fn, Qt::ConnectionType type = Qt::AutoConnection)
{
    QMetaObject::invokeMethod(receiver, std::forward<F>(fn), type);
}

} // namespace Doorward
