#pragma once

#include "Rewinder/RewinderRecords.h"

#include <mutex>

namespace Rewinder {

// The observer of a search and the lock held while a report reaches it, so that
// unregistering waits for a report in flight and none comes after.
class CSearchReporter {
public:
    void Set(CSearchObserver* observer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pObserver = observer;
    }
    void Unset(CSearchObserver* observer)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pObserver == observer)
            m_pObserver = nullptr;
    }
    void Report(int kind, const orvane::CameraStruct& camera, int module = 0, int code = 0)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_pObserver)
            return;
        CSearchObserver::Param p;
        p.iKind = kind;
        p.camera = camera;
        p.iErrorModule = module;
        p.iErrorCode = code;
        m_pObserver->OnNotify(p);
    }

private:
    std::mutex m_mutex;
    CSearchObserver* m_pObserver = nullptr;
};

} // namespace Rewinder
