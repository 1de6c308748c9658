#pragma once

#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace Doorward {

// Runs obj->fn(args...) on the global thread pool behind the modal busy dialog and returns its
// result on the GUI thread; the trailing arguments are the dialog's parent, animation and text.
// The job's last error is carried back to the calling thread.
// fn may also be a callable taking obj, for a job that hands several results back through
// captured references: RunWithChaseDialog(this, [&](T* self) { ... }, parent, animation, text).
template <class T, class F, class... A> auto RunWithChaseDialog(T* obj, F fn, A&&... args)
{
    auto* watcher = TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance();
    if constexpr (std::is_member_function_pointer_v<F>) {
        return watcher->RunWithChaseDialog(obj, fn, std::forward<A>(args)...);
    } else {
        static_assert(sizeof...(A) == 3, "a callable job takes parent, animation and text only");
        using R = std::invoke_result_t<F&, T*>;
        return watcher->template RunJob<R>([obj, fn]() mutable -> R { return fn(obj); }, std::forward<A>(args)...);
    }
}

} // namespace Doorward
