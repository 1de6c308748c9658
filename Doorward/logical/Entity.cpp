#include "logical/Entity.h"

namespace Doorward {

CEntity::CEntity(const std::string& key) : m_strKey(key) {}

CEntity::~CEntity() = default;

void CEntity::Invalidate()
{
    m_nValid.store(0, std::memory_order_release);
}

} // namespace Doorward
