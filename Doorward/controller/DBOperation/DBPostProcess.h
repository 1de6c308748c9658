#pragma once

namespace orvane {

// Merges a left-over "VideoIntercom" database beside the executable into "Doorward" and
// removes it once merged. True when there was nothing to merge or the merge and the removal
// succeeded; false (logged) otherwise, and the next start-up tries again.
bool DBPostProcessV260();

} // namespace orvane
