#pragma once

#include "TesselGUIToolkit/ChaseDialog.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"

#include "Keel/Error.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <functional>
#include <type_traits>

namespace TesselGUIToolkit {

// Runs a job on the global thread pool while the modal busy dialog shows, and returns the job's
// result on the GUI thread. The job thread's last error (Keel::Error) is carried back to the
// calling thread, so a caller can read why a job failed as if it had run the job itself.
// Reached as CUiSingleton<CWaitWatcher>::Instance().
class CWaitWatcher : public QObject {
    Q_OBJECT

public:
    explicit CWaitWatcher(QObject* parent = nullptr);
    ~CWaitWatcher() override;

    // The translated default text of the busy dialog, "Loading...".
    static QString LoadingText();

    template <class R> R RunJob(std::function<R()> job, QWidget* parent, const QString& animation, const QString& text)
    {
        Testing::detail::RecordChaseRun(text, animation, parent);
        CChaseDialog dialog(parent, animation, text, false);
        QFutureWatcher<R> watcher;
        // Connected before the job starts, so a job that ends at once still ends the dialog.
        QObject::connect(&watcher, SIGNAL(finished()), &dialog, SLOT(OnStopChaseByAccept()));
        auto error = std::make_shared<Keel::Error::ErrorCode>(Keel::Error::ErrorCode{0, 0});
        QFuture<R> future = QtConcurrent::run(QThreadPool::globalInstance(), [job, error]() -> R {
            // A pool thread keeps the error of an earlier job; this job starts clean.
            Keel::Error::SetLastError(0, 0);
            struct Keep {
                std::shared_ptr<Keel::Error::ErrorCode> out;
                ~Keep() { *out = Keel::Error::GetLastError(); }
            } keep{error};
            return job();
        });
        watcher.setFuture(future);
        ArmWatchdog(&dialog, text);
        dialog.exec();
        future.waitForFinished();
        Keel::Error::SetLastError(error->source, error->code);
        if constexpr (!std::is_void<R>::value)
            return future.result();
    }

    template <class T, class R>
    R RunWithChaseDialog(T* obj, R (T::*fn)(), QWidget* parent, const QString& animation, const QString& text)
    {
        return RunJob<R>([obj, fn]() -> R { return (obj->*fn)(); }, parent, animation, text);
    }

    template <class T, class R, class P1, class A1>
    R RunWithChaseDialog(T* obj, R (T::*fn)(P1), A1&& a1, QWidget* parent, const QString& animation,
                         const QString& text)
    {
        std::decay_t<P1> c1(std::forward<A1>(a1));
        return RunJob<R>([obj, fn, c1]() -> R { return (obj->*fn)(c1); }, parent, animation, text);
    }

    template <class T, class R, class P1, class P2, class A1, class A2>
    R RunWithChaseDialog(T* obj, R (T::*fn)(P1, P2), A1&& a1, A2&& a2, QWidget* parent, const QString& animation,
                         const QString& text)
    {
        std::decay_t<P1> c1(std::forward<A1>(a1));
        std::decay_t<P2> c2(std::forward<A2>(a2));
        return RunJob<R>([obj, fn, c1, c2]() -> R { return (obj->*fn)(c1, c2); }, parent, animation, text);
    }

private:
    // In test mode, a job that outlives the watchdog is a failure; the dialog is ended and the
    // caller then waits for the job without a dialog.
    static void ArmWatchdog(CChaseDialog* dialog, const QString& text);
};

} // namespace TesselGUIToolkit
