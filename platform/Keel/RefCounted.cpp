#include "Keel/RefCounted.h"

#include <cassert>

namespace Keel {
namespace details {

void CRefCountedThreadSafeBase::AddRef() const
{
    // A new reference is always made from an existing one, so no ordering is needed here.
    m_refCount.fetch_add(1, std::memory_order_relaxed);
}

bool CRefCountedThreadSafeBase::Release() const
{
    // Release orders this thread's writes before the count drops; acquire on the last
    // release makes every other thread's writes visible to the destructor.
    const std::int32_t before = m_refCount.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "Release without a matching AddRef");
    return before == 1;
}

bool CRefCountedThreadSafeBase::HasOneRef() const
{
    return m_refCount.load(std::memory_order_acquire) == 1;
}

int CRefCountedThreadSafeBase::GetRefCount() const
{
    return m_refCount.load(std::memory_order_acquire);
}

} // namespace details
} // namespace Keel
