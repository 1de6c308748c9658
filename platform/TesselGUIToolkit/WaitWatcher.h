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
#include <tuple>
#include <type_traits>
#include <utility>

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
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &dialog, &CChaseDialog::OnStopChaseByAccept);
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

    // RunWithChaseDialog(obj, &T::Fn, arguments..., parent, animation, text): the arguments are
    // copied into the job when it starts, so the caller's values may change while it runs.
    template <class T, class R, class... P, class... A> R RunWithChaseDialog(T* obj, R (T::*fn)(P...), A&&... args)
    {
        static_assert(sizeof...(A) == sizeof...(P) + 3,
                      "RunWithChaseDialog takes the job's arguments, then parent, animation and text");
        return RunMember(obj, fn, std::forward_as_tuple(std::forward<A>(args)...),
                         std::make_index_sequence<sizeof...(P)>{});
    }

private:
    template <class T, class R, class... P, class Tuple, std::size_t... I>
    R RunMember(T* obj, R (T::*fn)(P...), Tuple&& all, std::index_sequence<I...>)
    {
        constexpr std::size_t n = sizeof...(P);
        std::tuple<std::decay_t<P>...> copies(std::get<I>(std::move(all))...);
        return RunJob<R>(
            [obj, fn, copies]() mutable -> R {
                return std::apply([obj, fn](auto&... c) -> R { return (obj->*fn)(c...); }, copies);
            },
            std::get<n>(all), std::get<n + 1>(all), std::get<n + 2>(all));
    }

    // In test mode, a job that outlives the watchdog is a failure; the dialog is ended and the
    // caller then waits for the job without a dialog.
    static void ArmWatchdog(CChaseDialog* dialog, const QString& text);
};

} // namespace TesselGUIToolkit
