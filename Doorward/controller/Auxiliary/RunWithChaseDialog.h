#pragma once

#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/WaitWatcher.h"

#include <utility>

namespace Doorward {

// Runs obj->fn(args...) on the global thread pool behind the modal busy dialog and returns its
// result on the GUI thread; the trailing arguments are the dialog's parent, animation and text.
// The job's last error is carried back to the calling thread.
template <class T, class F, class... A> auto RunWithChaseDialog(T* obj, F fn, A&&... args)
{
    return TesselGUIToolkit::CUiSingleton<TesselGUIToolkit::CWaitWatcher>::Instance()->RunWithChaseDialog(
        obj, fn, std::forward<A>(args)...);
}

} // namespace Doorward
