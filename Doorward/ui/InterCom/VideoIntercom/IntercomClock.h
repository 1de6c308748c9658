#pragma once

#include "logical/ACSEvent/EventClock.h"

namespace Doorward {

// The time the intercom pages read: a call's start, "today" of the notice lists. The system
// clock unless a test set another; the caller keeps the one it sets alive until it sets null.
IEventClock& IntercomClock();
void SetIntercomClock(IEventClock* clock);

} // namespace Doorward
