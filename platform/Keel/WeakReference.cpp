#include "Keel/WeakReference.h"

namespace Keel {
namespace details {

bool CWeakReference::IsValid() const
{
    return m_flag && m_flag->load(std::memory_order_acquire);
}

CWeakReferenceOwner::~CWeakReferenceOwner()
{
    Invalidate();
}

CWeakReference CWeakReferenceOwner::GetRef() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_flag)
        m_flag = std::make_shared<CWeakReference::Flag>(true);
    return CWeakReference(m_flag);
}

void CWeakReferenceOwner::Invalidate()
{
    std::shared_ptr<CWeakReference::Flag> flag;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        flag.swap(m_flag);
    }
    if (flag)
        flag->store(false, std::memory_order_release);
}

} // namespace details
} // namespace Keel
