#pragma once

namespace Site {
class CDispatcher;
}

namespace Rewinder {

// The library thread on which search reports come (on the site's clock).
Site::CDispatcher& SearchThread();

} // namespace Rewinder
