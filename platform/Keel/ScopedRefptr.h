#pragma once

#include <utility>

namespace Keel {

// A counted reference to an object with AddRef/Release (CRefCountedThreadSafe), or null.
// The object is shared between threads; one CScopedRefptr object is not.
template <class T> class CScopedRefptr {
public:
    using element_type = T;

    CScopedRefptr() = default;
    CScopedRefptr(T* p) : m_ptr(p) // NOLINT: implicit, like a raw pointer
    {
        if (m_ptr)
            m_ptr->AddRef();
    }
    CScopedRefptr(const CScopedRefptr& r) : CScopedRefptr(r.m_ptr) {}
    template <class U> CScopedRefptr(const CScopedRefptr<U>& r) : CScopedRefptr(r.get()) {} // NOLINT
    CScopedRefptr(CScopedRefptr&& r) noexcept : m_ptr(r.m_ptr) { r.m_ptr = nullptr; }
    template <class U> CScopedRefptr(CScopedRefptr<U>&& r) noexcept : m_ptr(r.m_ptr) // NOLINT
    {
        r.m_ptr = nullptr;
    }

    ~CScopedRefptr()
    {
        if (m_ptr)
            m_ptr->Release();
    }

    // The new reference is added before the old one is released: assigning an object to
    // itself, or an object that only the old one keeps alive, stays safe.
    CScopedRefptr& operator=(T* p)
    {
        if (p)
            p->AddRef();
        T* old = m_ptr;
        m_ptr = p;
        if (old)
            old->Release();
        return *this;
    }
    CScopedRefptr& operator=(const CScopedRefptr& r) { return *this = r.m_ptr; }
    template <class U> CScopedRefptr& operator=(const CScopedRefptr<U>& r) { return *this = r.get(); }
    CScopedRefptr& operator=(CScopedRefptr&& r) noexcept
    {
        CScopedRefptr(std::move(r)).swap(*this);
        return *this;
    }
    template <class U> CScopedRefptr& operator=(CScopedRefptr<U>&& r) noexcept
    {
        CScopedRefptr(std::move(r)).swap(*this);
        return *this;
    }

    T* get() const { return m_ptr; }
    operator T*() const { return m_ptr; } // NOLINT: the null test and raw hand-over
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }

    void swap(CScopedRefptr& r) noexcept { std::swap(m_ptr, r.m_ptr); }

private:
    template <class U> friend class CScopedRefptr;

    T* m_ptr = nullptr;
};

} // namespace Keel
