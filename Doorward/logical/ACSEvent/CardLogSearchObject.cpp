/*
 * Runs a card-log search for the host synchronously and keeps its hits until they are fetched.
 * StartSearch replaces the old rows with the alarm manager's answer and then signals the end,
 * which reaches the client controller within the same call; GetSearchResult afterwards drains the
 * rows from the front. The rows are raw pointers this object owns, and one exclusive lock covers
 * filling, handing out and freeing them.
 */
#include "logical/ACSEvent/CardLogSearchObject.h"

#include "logical/ACSEvent/AlarmManager.h"

#include "Keel/Singleton.h"
#include "Viewhub/PublicClientController.h"

#include <boost/thread/locks.hpp>

#include <algorithm>

namespace Doorward {

CCardLogSearchObject::CCardLogSearchObject(QObject* parent) : QObject(parent)
{
    // Direct: the host hears of the end before StartSearch returns.
    connect(this, &CCardLogSearchObject::SignalFinished, this, &CCardLogSearchObject::OnSearchFileComplete,
            Qt::DirectConnection);
}

CCardLogSearchObject::~CCardLogSearchObject()
{
    ClearResult();
}

bool CCardLogSearchObject::StartSearch(const ACCAlarmSearchParamStruct& param)
{
    {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexCardLog);
        ClearLocked();
        Keel::CSingleton<CAlarmManager>::Instance()->QueryEventByIMajorAndTmTime(m_vecCardLog, param.tmBegin,
                                                                                 param.tmEnd, param.iCardLogKind);
    }
    // Emitted once the lock is released: the slot runs inside this call, and a host fetching hits
    // from it would otherwise block on a mutex its own thread holds.
    emit SignalFinished();
    return false;
}

bool CCardLogSearchObject::GetSearchResult(std::vector<orvane::CardLogRecord>& out, bool& more)
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexCardLog);
    if (m_vecCardLog.empty()) {
        more = false;
        return false;
    }
    // With 2,500 hits kept, three calls give 1,000, 1,000 and 500, more being true, true and
    // false; exactly 1,000 hits give more false at once.
    more = m_vecCardLog.size() > kBatchSize;
    const size_t taken = std::min(m_vecCardLog.size(), kBatchSize);
    out.reserve(out.size() + taken);
    for (size_t i = 0; i < taken; ++i) {
        CardLogRow* hit = m_vecCardLog[i];
        orvane::CardLogRecord record;
        record.IdCardHolder = hit->IdCardHolder;
        record.tmTime = hit->tmTime;
        record.CardNo = hit->CardNo;
        record.MinorKind = GetCardLogKind(hit->iMinor);
        record.SetAttendancePoint = hit->SetAttendancePoint;
        out.push_back(std::move(record));
        delete hit;
    }
    m_vecCardLog.erase(m_vecCardLog.begin(), m_vecCardLog.begin() + static_cast<std::ptrdiff_t>(taken));
    return true;
}

void CCardLogSearchObject::ClearResult()
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexCardLog);
    ClearLocked();
}

// The caller holds the exclusive lock; taking it here would deadlock StartSearch, which calls this
// with it held.
void CCardLogSearchObject::ClearLocked()
{
    for (CardLogRow* hit : m_vecCardLog)
        delete hit;
    m_vecCardLog.clear();
}

void CCardLogSearchObject::OnSearchFileComplete()
{
    if (CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        controller->SetCardLogSearchFinished();
}

// No index stands in two groups, so their order does not matter: 28 gives 1, 100 gives 10 and 4
// gives 0.
int CCardLogSearchObject::GetCardLogKind(int minor)
{
    struct CKindRange {
        int kind;
        std::initializer_list<int> minors;
    };
    static const CKindRange kKinds[] = {
        {1, {2, 28, 35, 69, 71, 72, 114}},
        {2, {3, 5, 6, 31}},
        {3, {15, 16, 17}},
        {4, {84, 85, 86}},
        {5, {13, 14}},
        {6, {93, 94, 95}},
        {7, {21, 22, 23}},
        {8, {96, 97, 98}},
        {9, {18, 19, 20}},
        {10, {99, 100}},
        {11, {101, 102, 103}},
        {12, {81, 82, 83}},
        {13, {90, 91, 92}},
        {15, {78, 79, 80}},
        {16, {87, 88, 89}},
        {17, {105, 106, 107}},
    };
    for (const CKindRange& range : kKinds)
        if (std::find(range.minors.begin(), range.minors.end(), minor) != range.minors.end())
            return range.kind;
    return 0;
}

} // namespace Doorward
