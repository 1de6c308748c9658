#include "DialogSteps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

constexpr int kPollMs = 50;
constexpr int kWaitMs = 10000;
// Time a window that just opened is given to fill itself (its queued loads).
constexpr int kSettleMs = 300;

QSet<QWidget*> ShownWindows()
{
    QSet<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = w->windowType();
        if (w->isVisible() && type != Qt::Popup && type != Qt::ToolTip)
            windows.insert(w);
    }
    return windows;
}

bool Press(QWidget* top, const QString& step)
{
    if (step.startsWith(QLatin1String("tab:"))) {
        const QString text = step.mid(4);
        for (QTabBar* bar : top->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->tabText(i) != text || !bar->isVisible())
                    continue;
                const QPoint at = bar->tabRect(i).center();
                QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &press);
                QMouseEvent release(QEvent::MouseButtonRelease, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                                    Qt::NoModifier);
                QCoreApplication::sendEvent(bar, &release);
                return true;
            }
        }
        return false;
    }
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>(step)) {
        if (button->window() == top && button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return false;
}

void Next(QPointer<QWidget> top, QStringList steps, std::function<void(const QString&)> done)
{
    if (steps.isEmpty()) {
        QTimer::singleShot(kSettleMs, [done] { done(QString()); });
        return;
    }
    const QString step = steps.takeFirst();
    if (!top) {
        done(QStringLiteral("the window closed before the step \"%1\"").arg(step));
        return;
    }
    const QSet<QWidget*> before = ShownWindows();
    // The timer fires inside the loop of the dialog the press opens, or in the main loop when
    // the window it opens is not modal.
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, before, step, steps, done] {
        for (QWidget* w : ShownWindows()) {
            if (!before.contains(w)) {
                poll->stop();
                poll->deleteLater();
                Next(w, steps, done);
                return;
            }
        }
        if (waited->elapsed() > kWaitMs) {
            poll->stop();
            poll->deleteLater();
            done(QStringLiteral("the step \"%1\" opened no window").arg(step));
        }
    });
    poll->start(kPollMs);
    if (!Press(top, step)) {
        poll->stop();
        poll->deleteLater();
        done(QStringLiteral("no enabled button or tab \"%1\" in %2").arg(step, top->objectName()));
    }
}

} // namespace

void OpenDialogs(QWidget* window, const QStringList& steps, std::function<void(const QString& error)> done)
{
    QTimer::singleShot(kSettleMs, window, [window, steps, done] { Next(window, steps, done); });
}
