#pragma once

#include "Keel/NonThreadSafe.h"

namespace Doorward {

// Once-only start and stop of a manager used from one thread at a time. Managers are never
// deleted through this base.
class CBaseManager : public Keel::CNonThreadSafe {
public:
    // False when already started; otherwise the private start's result, which also says
    // whether the manager now counts as started (a failed start may be tried again).
    bool Init();
    // False when not started; otherwise the manager counts as stopped at once and the private
    // stop's result is returned.
    bool UnInit();

    bool IsInit() const { return m_bInit; }

protected:
    CBaseManager() = default;
    ~CBaseManager() = default;

    virtual bool InitManagerPrivate() = 0;
    virtual bool UnInitManagerPrivate() = 0;

private:
    bool m_bInit = false;
};

} // namespace Doorward
