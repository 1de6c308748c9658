#pragma once

#include "Viewhub/IGroupManagerObserver.h"
#include "Viewhub/IGroupObserver.h"

#include <QMetaType>

namespace Viewhub {

// A notice of one host resource group, as pages receive it on the GUI thread.
class CAreaEvent {
public:
    CAreaEvent() = default;
    explicit CAreaEvent(const orvane::IGroupObserver::Param& param) : m_param(param) {}
    int GetStateType() const { return m_param.nStateType; }
    int GetRegionInputID() const { return m_param.nRegionInputID; }

private:
    orvane::IGroupObserver::Param m_param;
};

// A notice of the host's set of resource groups.
class CSiteEvent {
public:
    CSiteEvent() = default;
    explicit CSiteEvent(const orvane::IGroupManagerObserver::Param& param) : m_param(param) {}
    int GetStateType() const { return m_param.nStateType; }
    int GetChildAreaID() const { return m_param.nChildAreaID; }

private:
    orvane::IGroupManagerObserver::Param m_param;
};

} // namespace Viewhub

Q_DECLARE_METATYPE(Viewhub::CAreaEvent)
Q_DECLARE_METATYPE(Viewhub::CSiteEvent)
