#include "logical/Schedule/ScheduleTemplateMgr.h"

namespace Doorward {

CScheduleTemplateMgr::CScheduleTemplateMgr(QObject* relayTarget) : QObject(nullptr), m_pRelayTarget(relayTarget)
{
    // By name: the relay target is any object that declares the signal.
    if (m_pRelayTarget)
        connect(this, SIGNAL(SignalDataChanged(int)), m_pRelayTarget, SIGNAL(SignalDataChanged(int)));
}

CScheduleTemplateMgr::~CScheduleTemplateMgr() = default;

int CScheduleTemplateMgr::GetScheduleType()
{
    return m_nScheduleType;
}

void CScheduleTemplateMgr::Load() {}

int32_t CScheduleTemplateMgr::LowestFreeNumber(const std::set<int32_t>& numbers)
{
    int32_t candidate = 1;
    for (auto it = numbers.lower_bound(1); it != numbers.end() && *it == candidate; ++it)
        ++candidate;
    return candidate;
}

std::recursive_mutex& CScheduleTemplateMgr::ChangeMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

} // namespace Doorward
