#pragma once

#include <atomic>
#include <cstdint>

namespace Keel {
namespace details {

// The shared, atomic reference count. The count starts at 0: the first counted reference
// (a CScopedRefptr) takes it to 1.
class CRefCountedThreadSafeBase {
public:
    void AddRef() const;
    // True when this release took the count to 0; the caller then deletes the object.
    bool Release() const;

    bool HasOneRef() const;
    int GetRefCount() const;

protected:
    CRefCountedThreadSafeBase() = default;
    ~CRefCountedThreadSafeBase() = default;

    // A copied object starts with a count of its own, not the count of the original.
    CRefCountedThreadSafeBase(const CRefCountedThreadSafeBase&) : m_refCount(0) {}
    CRefCountedThreadSafeBase& operator=(const CRefCountedThreadSafeBase&) { return *this; }

private:
    mutable std::atomic<std::int32_t> m_refCount{0};
};

} // namespace details

template <class T, class Traits> class CRefCountedThreadSafe;

// Deletes the object on its last release, through its (virtual) destructor.
template <class T> struct DefaultRefCountedThreadSafeTraits {
    static void Destruct(const T* x) { CRefCountedThreadSafe<T, DefaultRefCountedThreadSafeTraits>::DeleteInternal(x); }
};

// Base of objects owned by counted references from any thread.
template <class T, class Traits = DefaultRefCountedThreadSafeTraits<T>>
class CRefCountedThreadSafe : public details::CRefCountedThreadSafeBase {
public:
    void AddRef() const { details::CRefCountedThreadSafeBase::AddRef(); }

    void Release() const
    {
        if (details::CRefCountedThreadSafeBase::Release())
            Traits::Destruct(static_cast<const T*>(this));
    }

protected:
    CRefCountedThreadSafe() = default;
    ~CRefCountedThreadSafe() = default;

private:
    friend struct DefaultRefCountedThreadSafeTraits<T>;
    static void DeleteInternal(const T* x) { delete x; }
};

} // namespace Keel
