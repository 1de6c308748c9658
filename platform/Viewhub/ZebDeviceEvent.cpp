#include "Viewhub/ZebDeviceEvent.h"

namespace {

// The host's device event records travel in queued signals and variants: registered at load.
const int kRegistered = [] {
    qRegisterMetaType<Viewhub::CZebDeviceEvent>("Viewhub::CZebDeviceEvent");
    qRegisterMetaType<Viewhub::CZebDeviceManagerEvent>("Viewhub::CZebDeviceManagerEvent");
    return 0;
}();

} // namespace
