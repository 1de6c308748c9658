#pragma once

namespace Keel {

// Waits until no thread of this process bears the name (as the kernel keeps it: at most 15
// characters), for at most timeoutMs; true when none is left. A thread counts as finished to
// whoever waits on it (a Qt pool's waitForDone, say) before its thread-local state is torn down,
// so a process that exits at once can run the libraries' exit clean-up while such a thread is
// still freeing its share of their state: both free it.
bool WaitUntilNoThreadNamed(const char* name, int timeoutMs);

} // namespace Keel
