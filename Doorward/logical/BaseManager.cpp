#include "logical/BaseManager.h"

namespace Doorward {

bool CBaseManager::Init()
{
    if (m_bInit)
        return false;
    m_bInit = InitManagerPrivate();
    return m_bInit;
}

bool CBaseManager::UnInit()
{
    if (!m_bInit)
        return false;
    m_bInit = false;
    return UnInitManagerPrivate();
}

} // namespace Doorward
