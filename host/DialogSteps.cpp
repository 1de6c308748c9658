#include "DialogSteps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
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

void Click(QWidget* target, const QPoint& at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, target->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, target->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

bool ClickFirstRow(QWidget* top, const QString& name)
{
    QAbstractItemView* view = nullptr;
    for (QAbstractItemView* candidate : top->findChildren<QAbstractItemView*>(name)) {
        if (candidate->isVisible())
            view = candidate;
    }
    if (!view || !view->model() || view->model()->rowCount(view->rootIndex()) == 0)
        return false;
    const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
    Click(view->viewport(), view->visualRect(first).center());
    return true;
}

bool Press(QWidget* top, const QString& step)
{
    if (step.startsWith(QLatin1String("tab:"))) {
        const QString text = step.mid(4);
        for (QTabBar* bar : top->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->tabText(i) != text || !bar->isVisible())
                    continue;
                Click(bar, bar->tabRect(i).center());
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

// The window a step acts in: the modal dialog on top, else the window the last step opened,
// else the main window.
QWidget* Current(QWidget* window, const QPointer<QWidget>& opened)
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (opened && opened->isVisible())
        return opened;
    return window;
}

void Next(QWidget* window, QPointer<QWidget> opened, QStringList steps, std::function<void(const QString&)> done)
{
    if (steps.isEmpty()) {
        QTimer::singleShot(kSettleMs, [done] { done(QString()); });
        return;
    }
    const QString step = steps.takeFirst();
    QWidget* top = Current(window, opened);
    if (step.startsWith(QLatin1String("row:"))) {
        if (!ClickFirstRow(top, step.mid(4))) {
            done(QStringLiteral("no item view \"%1\" with a row in %2").arg(step.mid(4), top->objectName()));
            return;
        }
        QTimer::singleShot(kSettleMs, [window, opened, steps, done] { Next(window, opened, steps, done); });
        return;
    }
    if (step.startsWith(QLatin1String("wait:"))) {
        auto* poll = new QTimer;
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QObject::connect(poll, &QTimer::timeout, [=] {
            for (QWidget* w : ShownWindows()) {
                if (w->objectName() == step.mid(5)) {
                    poll->stop();
                    poll->deleteLater();
                    QTimer::singleShot(kSettleMs, [=] { Next(window, w, steps, done); });
                    return;
                }
            }
            if (waited->elapsed() > kWaitMs) {
                poll->stop();
                poll->deleteLater();
                done(QStringLiteral("no window \"%1\" showed").arg(step.mid(5)));
            }
        });
        poll->start(kPollMs);
        return;
    }
    const QSet<QWidget*> before = ShownWindows();
    const QPointer<QWidget> pressedIn(top);
    // The timer fires inside the loop of the dialog the press opens, or in the main loop when
    // the press opens a window that is not modal or closes one.
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [=] {
        QPointer<QWidget> next;
        bool changed = !pressedIn || !pressedIn->isVisible();
        for (QWidget* w : ShownWindows()) {
            if (!before.contains(w)) {
                next = w;
                changed = true;
            }
        }
        // A tab may open a dialog (the advanced configuration's "Add") or just show its page.
        const bool tabShown = step.startsWith(QLatin1String("tab:")) && waited->elapsed() > kSettleMs;
        if (!changed && !tabShown && waited->elapsed() <= kWaitMs)
            return;
        if (!changed && tabShown) {
            poll->stop();
            poll->deleteLater();
            Next(window, opened, steps, done);
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (!changed) {
            done(QStringLiteral("the step \"%1\" opened or closed no window").arg(step));
            return;
        }
        QTimer::singleShot(kSettleMs, [=] { Next(window, next ? next : opened, steps, done); });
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
    QTimer::singleShot(kSettleMs, window, [window, steps, done] { Next(window, nullptr, steps, done); });
}
