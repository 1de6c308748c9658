#include "logical/DestroyEntityTask.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"

namespace Doorward {

CDestroyEntityTask::CDestroyEntityTask(const CRefPtr<CEntity>& entity) : m_pEntity(entity)
{
    if (m_pEntity)
        m_pEntity->Invalidate();
}

CDestroyEntityTask::~CDestroyEntityTask() = default;

void CDestroyEntityTask::Run()
{
    // A count of 1 is final: the entity has left its store, so no new reference can appear.
    if (!m_pEntity || m_pEntity->HasOneRef())
        SetStillDelay(false);
}

bool CDestroyEntityTask::Post(const CRefPtr<CEntity>& entity)
{
    return Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->PostDelayTask(new CDestroyEntityTask(entity));
}

} // namespace Doorward
