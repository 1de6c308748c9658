#pragma once

#include "logical/Entity.h"
#include "logical/RefPtr.h"

#include "Keel/Task.h"

namespace Doorward {

// Takes over a store's reference to an entity it removed: the entity is invalid from the
// task's construction on, and the task stays on the notification loop (which runs it again on
// its short delay period) until it holds the last reference. The entity is then released with
// the task, on the loop's thread, never while somebody still uses it.
class CDestroyEntityTask : public Keel::CDelayTask {
public:
    explicit CDestroyEntityTask(const CRefPtr<CEntity>& entity);
    ~CDestroyEntityTask() override;

    // Finishes once nobody else holds the entity (or there is none).
    void Run() override;

    // Makes the task for a removed entity and posts it as a delay task on the notification
    // loop. False when the loop refused it; the reference is then dropped here.
    static bool Post(const CRefPtr<CEntity>& entity);

private:
    CRefPtr<CEntity> m_pEntity;
};

} // namespace Doorward
