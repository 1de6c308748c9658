#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace Keel {
namespace details {

// Tells whether the object behind a weak-reference owner is still there. The flag is shared
// with the owner, so a reference stays safe to test after the owner has died.
class CWeakReference {
public:
    CWeakReference() = default; // never valid

    bool IsValid() const;

private:
    friend class CWeakReferenceOwner;
    using Flag = std::atomic<bool>;
    explicit CWeakReference(std::shared_ptr<const Flag> flag) : m_flag(std::move(flag)) {}

    std::shared_ptr<const Flag> m_flag;
};

// Hands out weak references to the object that holds it. Invalidate and destruction make
// every reference handed out so far invalid; references taken after an Invalidate are valid
// again, so a subject can go on posting once it has revoked the old calls.
// GetRef may be called from any thread.
class CWeakReferenceOwner {
public:
    CWeakReferenceOwner() = default;
    ~CWeakReferenceOwner();
    CWeakReferenceOwner(const CWeakReferenceOwner&) = delete;
    CWeakReferenceOwner& operator=(const CWeakReferenceOwner&) = delete;

    CWeakReference GetRef() const;
    void Invalidate();

private:
    mutable std::mutex m_mutex;
    mutable std::shared_ptr<CWeakReference::Flag> m_flag;
};

} // namespace details
} // namespace Keel
