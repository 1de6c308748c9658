#pragma once

namespace Keel {

// Base of classes whose objects have an identity (managers, loops, threads): copying one
// would duplicate what it owns.
class CNoncopyable {
protected:
    CNoncopyable() = default;
    ~CNoncopyable() = default;

public:
    CNoncopyable(const CNoncopyable&) = delete;
    CNoncopyable& operator=(const CNoncopyable&) = delete;
};

} // namespace Keel
