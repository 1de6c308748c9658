#pragma once

#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace Doorward {

// The busy dialog's usual picture.
inline constexpr char kLoadingGif[] = ":/TesselGUIToolkit/Dialog/Images/Dialog/Loading.gif";

namespace detail {

// True when the last of A is the dialog's parent (a widget pointer or nullptr): the call left the
// picture and text out and takes the usual ones.
template <class... A> constexpr bool EndsWithParent()
{
    if constexpr (sizeof...(A) == 0) {
        return false;
    } else {
        using Last = std::decay_t<std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>>;
        if constexpr (std::is_same_v<Last, std::nullptr_t>)
            return true;
        else if constexpr (std::is_pointer_v<Last>)
            return std::is_base_of_v<QWidget, std::remove_cv_t<std::remove_pointer_t<Last>>>;
        else
            return false;
    }
}

} // namespace detail

// Runs obj->fn(args...) on the global thread pool behind the modal busy dialog and returns its
// result on the GUI thread; the trailing arguments are the dialog's parent, animation and text.
// Ending the arguments with the parent alone shows kLoadingGif with "Loading...".
// The job's last error is carried back to the calling thread.
// fn may also be a callable taking obj, for a job that hands several results back through
// captured references: RunWithChaseDialog(this, [&](T* self) { ... }, parent, animation, text).
template <class T, class F, class... A> auto RunWithChaseDialog(T* obj, F fn, A&&... args)
{
    if constexpr (detail::EndsWithParent<A...>()) {
        return RunWithChaseDialog(obj, fn, std::forward<A>(args)..., QString::fromLatin1(kLoadingGif),
                                  TesselGUIToolkit::CWaitWatcher::LoadingText());
    } else {
        auto* watcher = TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance();
        if constexpr (std::is_member_function_pointer_v<F>) {
            return watcher->RunWithChaseDialog(obj, fn, std::forward<A>(args)...);
        } else {
            static_assert(sizeof...(A) == 3, "a callable job takes parent, animation and text only");
            using R = std::invoke_result_t<F&, T*>;
            return watcher->template RunJob<R>([obj, fn]() mutable -> R { return fn(obj); }, std::forward<A>(args)...);
        }
    }
}

} // namespace Doorward
