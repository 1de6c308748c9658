/*
 * Draws the window and the dialogs shown over it into one PNG. TakeScreenshot only sets timers and
 * returns; Write does the work later from the event loop, either straight away or after a wait for
 * a matching dialog and a settling time. The timers have the window as their context, so if it is
 * destroyed first, nothing is written and done is not called.
 */
#include "Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Time a dialog that just showed is given to draw its content (a call's first video frames).
constexpr int kSettleMs = 1000;
constexpr int kPollMs = 100;

std::vector<QWidget*> ShownDialogs(QWidget* window)
{
    std::vector<QWidget*> dialogs;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != window && w->isVisible() && qobject_cast<QDialog*>(w))
            dialogs.push_back(w);
    }
    // A dialog opened over another one is drawn after it: the windows its parents belong to.
    const auto depth = [](QWidget* w) {
        // Counts the windows above this one: a dialog whose parent lies in the main window has 1,
        // a message box whose parent lies in that dialog has 2, one without a parent 0.
        int windows = 0;
        for (QWidget* p = w->parentWidget(); p; p = p->window()->parentWidget())
            ++windows;
        return windows;
    };
    std::stable_sort(dialogs.begin(), dialogs.end(), [&depth](QWidget* a, QWidget* b) { return depth(a) < depth(b); });
    return dialogs;
}

QString Describe(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void Write(QWidget* window, const QString& file, const std::function<void(bool, const QString&)>& done)
{
    const std::vector<QWidget*> dialogs = ShownDialogs(window);
    // Screen coordinates, without window frames. A window at 100,100 of 1600x1000 and a dialog at
    // 50,300 of 400x300 give bounds at 50,100 of 1650x1000; the window is then drawn at 50,0 and
    // the dialog at 0,200.
    QRect bounds = window->geometry();
    for (QWidget* dialog : dialogs)
        bounds |= dialog->geometry();
    QImage picture(bounds.size(), QImage::Format_RGB32);
    // Shows wherever neither the window nor a dialog covers the bounds; a new QImage holds
    // undefined pixels.
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    painter.drawPixmap(window->geometry().topLeft() - bounds.topLeft(), window->grab());
    QStringList shown;
    for (QWidget* dialog : dialogs) {
        const QRect at(dialog->geometry().topLeft() - bounds.topLeft(), dialog->size());
        painter.drawPixmap(at.topLeft(), dialog->grab());
        shown << QStringLiteral("\"%1\" at %2").arg(dialog->windowTitle(), Describe(at));
    }
    painter.end();
    if (!picture.save(file, "PNG")) {
        done(false, QStringLiteral("cannot write the screenshot %1").arg(file));
        return;
    }
    if (shown.isEmpty()) {
        done(true, QStringLiteral("Screenshot: %1").arg(file));
        return;
    }
    const QRect main(window->geometry().topLeft() - bounds.topLeft(), window->size());
    done(true, QStringLiteral("Screenshot: %1 (the window at %2; the dialog %3)")
                   .arg(file, Describe(main), shown.join(QStringLiteral("; the dialog "))));
}

} // namespace

void TakeScreenshot(QWidget* window, const QString& file, std::function<bool(QWidget*)> waitFor, int timeoutMs,
                    std::function<void(bool written, const QString& text)> done)
{
    if (!waitFor) {
        // Even without a wait the picture is taken from the event loop, so done never runs inside
        // this call.
        QTimer::singleShot(0, window, [window, file, done] { Write(window, file, done); });
        return;
    }
    // A modal dialog runs its own event loop, which serves this timer too.
    auto* poll = new QTimer(window);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, window, [window, file, done, poll, waited, timeoutMs, waitFor] {
        const std::vector<QWidget*> dialogs = ShownDialogs(window);
        if (std::any_of(dialogs.begin(), dialogs.end(), waitFor)) {
            poll->deleteLater();
            // Write collects the dialogs anew, so one closed while settling is missing from the
            // picture.
            QTimer::singleShot(kSettleMs, window, [window, file, done] { Write(window, file, done); });
            poll->stop();
        } else if (waited->elapsed() > timeoutMs) {
            // Reached only on a tick without a match, so a dialog first seen on a late tick still
            // counts.
            poll->stop();
            poll->deleteLater();
            done(false,
                 QStringLiteral("no call window showed within %1 s; no screenshot written").arg(timeoutMs / 1000));
        }
    });
    poll->start(kPollMs);
}
