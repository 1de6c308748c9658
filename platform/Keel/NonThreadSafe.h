#pragma once

namespace Keel {

// Marks a class whose objects are used by one thread at a time. It is documentation only
// and deliberately checks nothing: some of these objects are handed between a GUI thread
// and their own worker, which a thread-affinity check would reject.
class CNonThreadSafe {
protected:
    CNonThreadSafe() = default;
    ~CNonThreadSafe() = default;
};

} // namespace Keel
