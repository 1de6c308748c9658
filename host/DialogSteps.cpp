#include "DialogSteps.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFileDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QSet>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include "DeskPresentations.h"
#include "TesselGUIToolkit/AbstractItemView.h"
#include "TesselGUIToolkit/ItemCheckRect.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/TabScene.h"

#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kPollMs = 50;
// A watchdog, not a time the steps may take: a loaded machine may take long to open a window,
// or to end the work that enables the next button.
int g_waitMs = 30000;
// Time a window that just opened is given to fill itself (its queued loads).
constexpr int kSettleMs = 300;

// Sees every window show by its show event, however briefly it stays, and holds the work a
// window shows the progress of where a "hold:" step asks.
class CShowWatch : public QObject {
public:
    // Runs shown once a window of that name shows, at once when one is visible now.
    void WhenShown(const QString& name, std::function<void(QWidget*)> shown)
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == name && w->isVisible()) {
                shown(w);
                return;
            }
        }
        m_waiters.emplace_back(name, std::move(shown));
    }
    void Forget(const QString& name) { Take(name); }

    // The work a window of that name shows is held once its progress bar reaches percent.
    void ArmHold(const QString& name, int percent)
    {
        m_holdName = name;
        m_holdPercent = percent;
    }
    // Runs reached (with the window) once the work is held, at once when it is held now.
    void WhenHeld(std::function<void(QWidget*)> reached)
    {
        if (m_pHeld)
            reached(m_pHeld);
        else
            m_onHeld = std::move(reached);
    }
    void ForgetHold() { m_onHeld = nullptr; }
    void Release()
    {
        if (m_pLoop)
            m_pLoop->quit();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !object->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(object);
        if (!w->isWindow())
            return false;
        if (!m_holdName.isEmpty() && w->objectName() == m_holdName && !m_pHeld)
            WatchProgress(w);
        // Called after the show, from the loop the window runs in.
        if (auto shown = Take(w->objectName())) {
            QPointer<QWidget> window(w);
            QTimer::singleShot(0, [window, shown] {
                if (window)
                    shown(window);
            });
        }
        return false;
    }

private:
    std::function<void(QWidget*)> Take(const QString& name)
    {
        for (auto it = m_waiters.begin(); it != m_waiters.end(); ++it) {
            if (it->first == name) {
                std::function<void(QWidget*)> shown = std::move(it->second);
                m_waiters.erase(it);
                return shown;
            }
        }
        return nullptr;
    }

    // The window's progress bar is moved by the work itself (a row written, then its progress
    // shown): a loop run from there holds the work at that row while the window stays shown.
    void WatchProgress(QWidget* window)
    {
        const QPointer<QWidget> held(window);
        for (QProgressBar* bar : window->findChildren<QProgressBar*>()) {
            connect(bar, &QProgressBar::valueChanged, this, [this, held, bar](int value) {
                const qint64 span = qint64(bar->maximum()) - bar->minimum();
                if (m_pHeld || !held || !held->isVisible() || span <= 0 ||
                    (qint64(value) - bar->minimum()) * 100 < span * m_holdPercent)
                    return;
                m_pHeld = held;
                if (auto reached = std::exchange(m_onHeld, nullptr))
                    QTimer::singleShot(0, [held, reached] {
                        if (held)
                            reached(held);
                    });
                QEventLoop loop;
                m_pLoop = &loop;
                loop.exec();
                m_pLoop = nullptr;
            });
        }
    }

    std::vector<std::pair<QString, std::function<void(QWidget*)>>> m_waiters;
    QString m_holdName;
    int m_holdPercent = 0;
    QPointer<QWidget> m_pHeld;
    QEventLoop* m_pLoop = nullptr;
    std::function<void(QWidget*)> m_onHeld;
};

CShowWatch& Watch()
{
    static auto* watch = [] {
        auto* w = new CShowWatch;
        qApp->installEventFilter(w);
        return w;
    }();
    return *watch;
}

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

// What a step does once it found its control (a press, a click, keys typed): empty while the
// control is not there.
using Act = std::function<void()>;

// How long a step waited for its control, in the failure's words.
QString Within()
{
    return QStringLiteral("within %1 s").arg(g_waitMs / 1000.0);
}

// A control may show or become enabled a little after the step before (a search that enables
// Export when it ends): find is tried at once, then every kPollMs with the loop running, until
// it gives what to do or the watchdog runs out; found then gets it (empty at the watchdog),
// outside the poll's timer, as what it does may open a modal dialog and run its loop.
void WhenFound(std::function<Act()> find, std::function<void(Act)> found)
{
    if (Act act = find()) {
        found(std::move(act));
        return;
    }
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [=] {
        Act act = find();
        if (!act && waited->elapsed() <= g_waitMs)
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(0, [found, act] { found(act); });
    });
    poll->start(kPollMs);
}

// The row a row step names: "VIEW" is the view's first row, "VIEW=TEXT" the cell showing TEXT in
// any column at any depth (a tree opens its parents to show it).
QModelIndex RowOf(QAbstractItemView* view, const QString& text)
{
    QAbstractItemModel* model = view->model();
    if (!model || model->rowCount(view->rootIndex()) == 0)
        return {};
    const QModelIndex first = model->index(0, 0, view->rootIndex());
    if (text.isNull())
        return first;
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
        const QModelIndexList found = model->match(model->index(0, column, view->rootIndex()), Qt::DisplayRole, text, 1,
                                                   Qt::MatchExactly | Qt::MatchRecursive | Qt::MatchWrap);
        if (!found.isEmpty())
            return found.first();
    }
    return {};
}

// The visible item views of that object name, or inside the widget of that name (a paged table).
QList<QAbstractItemView*> ViewsNamed(QWidget* top, const QString& name)
{
    QList<QAbstractItemView*> views;
    for (QWidget* named : top->findChildren<QWidget*>(name)) {
        if (auto* view = qobject_cast<QAbstractItemView*>(named))
            views << view;
        else
            views << named->findChildren<QAbstractItemView*>();
    }
    return views;
}

// The click of a row step, at that point of the widget.
Act ClickAt(QWidget* widget, const QPoint& at)
{
    return [target = QPointer<QWidget>(widget), at] {
        if (target)
            Click(target, at);
    };
}

// In the first row that shows it, the cell's icon whose hint is HINT (a table's operation icons:
// a card record, a playback); without "=HINT", the first icon of any hint or none (an operation
// column with one icon and no hint).
Act FindIcon(QWidget* top, const QString& spec)
{
    const int equals = spec.indexOf(QLatin1Char('='));
    if (equals == 0)
        return {};
    const QString hint = equals < 0 ? QString() : spec.mid(equals + 1);
    for (QAbstractItemView* found : ViewsNamed(top, equals < 0 ? spec : spec.left(equals))) {
        auto* view = qobject_cast<TesselGUIToolkit::CAbstractItemView*>(found);
        QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model || !view->isVisible())
            continue;
        for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
            for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
                const QModelIndex cell = model->index(row, column, view->rootIndex());
                for (int i = 0; i < 3; ++i) {
                    const bool wanted = equals < 0 ? cell.data(TesselGUIToolkit::IconRole1 + i).isValid()
                                                   : cell.data(TesselGUIToolkit::IconHintRole1 + i).toString() == hint;
                    if (!wanted)
                        continue;
                    view->scrollTo(cell);
                    return ClickAt(view->viewport(), view->IconRect(cell, TesselGUIToolkit::IconRole1 + i).center());
                }
            }
        }
    }
    return {};
}

// The middle of the row, or its check box with `tick` (none when the row shows no check box).
Act FindRow(QWidget* top, const QString& spec, bool tick = false)
{
    const int equals = spec.indexOf(QLatin1Char('='));
    const QString name = equals < 0 ? spec : spec.left(equals);
    const QString text = equals < 0 ? QString() : spec.mid(equals + 1);
    for (QAbstractItemView* view : ViewsNamed(top, name)) {
        if (!view->isVisible())
            continue;
        const QModelIndex row = RowOf(view, text);
        if (!row.isValid())
            continue;
        view->scrollTo(row);
        if (!tick)
            return ClickAt(view->viewport(), view->visualRect(row).center());
        const QRect box = TesselGUIToolkit::ItemCheckRect(view, row);
        if (box.isEmpty())
            continue;
        return ClickAt(view->viewport(), box.center());
    }
    return {};
}

// Types the text into the visible, enabled widget of that name, key by key, as the operator does.
Act FindField(QWidget* top, const QString& spec)
{
    const int equals = spec.indexOf(QLatin1Char('='));
    if (equals <= 0)
        return {};
    for (QWidget* found : top->findChildren<QWidget*>(spec.left(equals))) {
        if (!found->isVisible() || !found->isEnabled())
            continue;
        return [target = QPointer<QWidget>(found), text = spec.mid(equals + 1)] {
            if (!target)
                return;
            // The operator clicks into the field: its window becomes the active one (the
            // platform may leave none active when a dialog over it closed), so the field it
            // leaves loses the focus and takes in what was typed.
            QApplication::setActiveWindow(target->window());
            target->setFocus(Qt::OtherFocusReason);
            // A number field takes the number typed in place of the one it shows, as when the
            // operator selects it and types: where its cursor stands is the field's own business.
            if (auto* number = qobject_cast<QAbstractSpinBox*>(target.data()))
                number->selectAll();
            QWidget* receiver = target->focusProxy() ? target->focusProxy() : target.data();
            // A path goes into the file dialog's name field at once, as the operator pastes it:
            // typed key by key, each folder it passes through is selected as the dialog's file
            // list loads it in the background, and a folder still selected at the end is opened
            // instead of the file being taken.
            const bool paste = qobject_cast<QFileDialog*>(target->window()) != nullptr;
            for (const QString& keys : paste ? QStringList{text} : text.split(QString(), Qt::SkipEmptyParts)) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, keys);
                QCoreApplication::sendEvent(receiver, &press);
                QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, keys);
                QCoreApplication::sendEvent(receiver, &release);
            }
        };
    }
    return {};
}

// Clicks the tab of the main window's page bar that shows the page of that name (its frame name
// or its title), as the operator switches pages.
Act FindPage(QWidget* window, const QString& name)
{
    for (auto* bar : window->findChildren<TesselGUIToolkit::CTabScene*>()) {
        for (int i = 0; i < bar->Count(); ++i) {
            if (bar->TabData(i).toStringList().value(0) != name && bar->TabText(i) != name)
                continue;
            for (QGraphicsView* view : bar->views()) {
                if (view->isVisible())
                    return ClickAt(view->viewport(), view->mapFromScene(bar->TabRect(i).center()));
            }
        }
    }
    return {};
}

// Triggers the enabled entry of that text in a menu of the window (a button's drop-down menu), as
// the operator picks it.
Act FindMenuEntry(QWidget* top, const QString& text)
{
    for (QMenu* menu : top->findChildren<QMenu*>()) {
        for (QAction* found : menu->actions()) {
            if (found->text() != text || !found->isEnabled() || !found->isVisible())
                continue;
            return [action = QPointer<QAction>(found)] {
                if (action)
                    action->trigger();
            };
        }
    }
    return {};
}

Act ClickButton(QAbstractButton* found)
{
    return [button = QPointer<QAbstractButton>(found)] {
        if (button)
            button->click();
    };
}

Act FindPress(QWidget* window, QWidget* top, const QString& step)
{
    if (step.startsWith(QLatin1String("page:")))
        return FindPage(window, step.mid(5));
    if (step.startsWith(QLatin1String("menu:")))
        return FindMenuEntry(top, step.mid(5));
    if (step.startsWith(QLatin1String("tab:"))) {
        const QString text = step.mid(4);
        for (QTabBar* bar : top->findChildren<QTabBar*>()) {
            for (int i = 0; i < bar->count(); ++i) {
                if (bar->tabText(i) == text && bar->isVisible() && bar->isEnabled() && bar->isTabEnabled(i))
                    return ClickAt(bar, bar->tabRect(i).center());
            }
        }
        return {};
    }
    for (QAbstractButton* button : top->findChildren<QAbstractButton*>(step)) {
        if (button->window() == top && button->isVisible() && button->isEnabled())
            return ClickButton(button);
    }
    // A button box's buttons have no names of their own (Qt's file dialog): its name presses
    // its accept button.
    for (QDialogButtonBox* box : top->findChildren<QDialogButtonBox*>(step)) {
        if (box->window() != top || !box->isVisible())
            continue;
        for (QAbstractButton* button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole && button->isVisible() && button->isEnabled())
                return ClickButton(button);
        }
    }
    return {};
}

// Clicks the visible, enabled widget of that name, as the mouse does.
Act FindClickable(QWidget* top, const QString& name)
{
    for (QWidget* target : top->findChildren<QWidget*>(name)) {
        if (target->window() != top || !target->isVisible() || !target->isEnabled())
            continue;
        // A button takes the click on its own face (a radio button's on its circle and text).
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            return ClickButton(button);
        return ClickAt(target, target->rect().center());
    }
    return {};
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

// The name of the window a step looked in, for its failure.
QString NameOf(const QPointer<QWidget>& in)
{
    return in ? in->objectName() : QString();
}

void Next(QWidget* window, QPointer<QWidget> opened, QStringList steps, std::function<void(const QString&)> done)
{
    if (steps.isEmpty()) {
        QTimer::singleShot(kSettleMs, [done] { done(QString()); });
        return;
    }
    const QString step = steps.takeFirst();
    // The window the step found its control in, or looked in last.
    auto in = std::make_shared<QPointer<QWidget>>();
    const auto lookIn = [window, opened, in] {
        *in = Current(window, opened);
        return in->data();
    };
    const auto goOn = [window, opened, steps, done] { Next(window, opened, steps, done); };
    if (step.startsWith(QLatin1String("type:"))) {
        const QString spec = step.mid(5);
        WhenFound([=] { return FindField(lookIn(), spec); },
                  [=](const Act& type) {
                      if (!type) {
                          done(QStringLiteral("no enabled field for \"%1\" in %2 %3").arg(step, NameOf(*in), Within()));
                          return;
                      }
                      type();
                      QTimer::singleShot(kSettleMs, goOn);
                  });
        return;
    }
    const bool icon = step.startsWith(QLatin1String("icon:"));
    const bool tick = step.startsWith(QLatin1String("tick:"));
    if (icon || tick || step.startsWith(QLatin1String("row:"))) {
        const QString spec = step.mid(icon || tick ? 5 : 4);
        // A view fills itself after the window shows (queued loads).
        WhenFound([=] { return icon ? FindIcon(lookIn(), spec) : FindRow(lookIn(), spec, tick); },
                  [=](const Act& click) {
                      if (!click) {
                          done(QStringLiteral("no item view with the %1 \"%2\" in %3 %4")
                                   .arg(icon   ? QStringLiteral("icon")
                                        : tick ? QStringLiteral("check box of the row")
                                               : QStringLiteral("row"),
                                        spec, NameOf(*in), Within()));
                          return;
                      }
                      // A click may open a modal dialog and run its loop: the next step waits in
                      // that loop.
                      QTimer::singleShot(kSettleMs, goOn);
                      click();
                  });
        return;
    }
    if (step.startsWith(QLatin1String("desk:"))) {
        // The operator holds it to the desk's reader once the dialog reads (a reader may start
        // after a step's queued work); each try is a presentation, refused while none reads.
        const QString what = step.mid(5);
        auto refused = std::make_shared<QString>();
        const auto present = [what, refused]() -> Act {
            if (what == QLatin1String("finger"))
                *refused = Desk::PresentFinger();
            else if (what == QLatin1String("idcard"))
                *refused = Desk::PresentIDCard();
            else if (what.startsWith(QLatin1String("card=")))
                *refused = Desk::PresentCard(what.mid(5).toUInt());
            else if (what.startsWith(QLatin1String("swipe=")) && what.contains(QLatin1Char('@')))
                *refused = Desk::SwipeCardAt(what.mid(what.indexOf(QLatin1Char('@')) + 1),
                                             what.mid(6, what.indexOf(QLatin1Char('@')) - 6).toUInt());
            else
                *refused = QStringLiteral("nothing to present");
            if (!refused->isEmpty())
                return {};
            return [] {};
        };
        WhenFound(present, [=](const Act& presented) {
            if (!presented) {
                done(QStringLiteral("the step \"%1\": %2").arg(step, *refused));
                return;
            }
            QTimer::singleShot(kSettleMs, goOn);
        });
        return;
    }
    if (step.startsWith(QLatin1String("wait:")) || step.startsWith(QLatin1String("hold:"))) {
        const bool hold = step.startsWith(QLatin1String("hold:"));
        const QString name = step.mid(5).section(QLatin1Char('='), 0, 0);
        // Exactly one of the window and the watchdog goes on.
        auto ended = std::make_shared<bool>(false);
        auto* watchdog = new QTimer;
        watchdog->setSingleShot(true);
        const auto shown = [=](QWidget* w) {
            if (std::exchange(*ended, true))
                return;
            watchdog->stop();
            watchdog->deleteLater();
            QPointer<QWidget> next(w);
            QTimer::singleShot(kSettleMs, [=] { Next(window, next, steps, done); });
        };
        QObject::connect(watchdog, &QTimer::timeout, [=] {
            if (std::exchange(*ended, true))
                return;
            watchdog->deleteLater();
            if (hold)
                Watch().ForgetHold();
            else
                Watch().Forget(name);
            done(hold ? QStringLiteral("the work of no window \"%1\" was held").arg(name)
                      : QStringLiteral("no window \"%1\" showed").arg(name));
        });
        watchdog->start(g_waitMs);
        if (hold)
            Watch().WhenHeld(shown);
        else
            Watch().WhenShown(name, shown);
        return;
    }
    // A tab may open a dialog (the advanced configuration's "Add") or just show its page, and so
    // may a page (the help page opens the host's guide) and a menu entry (the host's own menus
    // act in place); a "click:" step clicks a widget that acts
    // in its window (an arrow that moves a row, a choice).
    const bool inPlace = step.startsWith(QLatin1String("click:"));
    const bool mayOpenNothing = inPlace || step.startsWith(QLatin1String("tab:")) ||
                                step.startsWith(QLatin1String("page:")) || step.startsWith(QLatin1String("menu:"));
    const auto find = [=] {
        QWidget* top = lookIn();
        return inPlace ? FindClickable(top, step.mid(6)) : FindPress(window, top, step);
    };
    WhenFound(find, [=](const Act& press) {
        if (!press) {
            done(QStringLiteral("no enabled button or tab \"%1\" in %2 %3").arg(step, NameOf(*in), Within()));
            return;
        }
        const QSet<QWidget*> before = ShownWindows();
        const QPointer<QWidget> pressedIn = *in;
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
                    // A notice that shows without taking the focus (a bottom-right "Exported.")
                    // is not where the operator goes on.
                    if (!w->testAttribute(Qt::WA_ShowWithoutActivating))
                        next = w;
                    changed = true;
                }
            }
            const bool settled = mayOpenNothing && waited->elapsed() > kSettleMs;
            if (!changed && !settled && waited->elapsed() <= g_waitMs)
                return;
            poll->stop();
            poll->deleteLater();
            if (!changed && settled) {
                goOn();
                return;
            }
            if (!changed) {
                done(QStringLiteral("the step \"%1\" opened or closed no window").arg(step));
                return;
            }
            QTimer::singleShot(kSettleMs, [=] { Next(window, next ? next : opened, steps, done); });
        });
        poll->start(kPollMs);
        press();
    });
}

} // namespace

void OpenDialogs(QWidget* window, const QStringList& steps, std::function<void(const QString& error)> done)
{
    // A hold is armed before the first step: the work may reach its point before the steps do.
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("hold:")))
            Watch().ArmHold(step.mid(5).section(QLatin1Char('='), 0, 0), step.section(QLatin1Char('='), 1).toInt());
    }
    Watch();
    QTimer::singleShot(kSettleMs, window, [window, steps, done] { Next(window, nullptr, steps, done); });
}

void ReleaseHeldWork()
{
    Watch().Release();
}

void SetStepWatchdog(int ms)
{
    g_waitMs = ms;
}
