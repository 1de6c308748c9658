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

// The row a row step names: "VIEW" is the view's first row, "VIEW=TEXT" the row showing TEXT at
// any depth (a tree opens its parents to show it).
QModelIndex RowOf(QAbstractItemView* view, const QString& text)
{
    QAbstractItemModel* model = view->model();
    if (!model || model->rowCount(view->rootIndex()) == 0)
        return {};
    const QModelIndex first = model->index(0, 0, view->rootIndex());
    if (text.isNull())
        return first;
    const QModelIndexList found =
        model->match(first, Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
    return found.value(0);
}

bool ClickRow(QWidget* top, const QString& spec)
{
    const int equals = spec.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? spec : spec.left(equals);
    const QString text = equals < 0 ? QString() : spec.mid(equals + 1);
    // The name may be a view's or that of a widget holding one (a paged table).
    QList<QAbstractItemView*> views;
    for (QWidget* named : top->findChildren<QWidget*>(name)) {
        if (auto* view = qobject_cast<QAbstractItemView*>(named))
            views << view;
        else
            views << named->findChildren<QAbstractItemView*>();
    }
    for (QAbstractItemView* view : views) {
        if (!view->isVisible())
            continue;
        const QModelIndex row = RowOf(view, text);
        if (!row.isValid())
            continue;
        view->scrollTo(row);
        Click(view->viewport(), view->visualRect(row).center());
        return true;
    }
    return false;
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
        // A view fills itself after the window shows (queued loads): poll for its row.
        auto* poll = new QTimer;
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        QObject::connect(poll, &QTimer::timeout, [=] {
            QWidget* in = Current(window, opened);
            const bool clicked = ClickRow(in, step.mid(4));
            if (!clicked && waited->elapsed() <= kWaitMs)
                return;
            poll->stop();
            poll->deleteLater();
            if (!clicked) {
                done(QStringLiteral("no item view with the row \"%1\" in %2").arg(step.mid(4), in->objectName()));
                return;
            }
            QTimer::singleShot(kSettleMs, [window, opened, steps, done] { Next(window, opened, steps, done); });
        });
        poll->start(kPollMs);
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
