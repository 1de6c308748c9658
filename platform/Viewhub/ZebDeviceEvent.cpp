#include "Viewhub/ZebDeviceEvent.h"

namespace {

// The pages queue these in signals and rely on the host having registered them.
const int kRegistered = [] {
    qRegisterMetaType<Viewhub::CZebDeviceEvent>("Viewhub::CZebDeviceEvent");
    qRegisterMetaType<Viewhub::CZebDeviceManagerEvent>("Viewhub::CZebDeviceManagerEvent");
    return 0;
}();

} // namespace
