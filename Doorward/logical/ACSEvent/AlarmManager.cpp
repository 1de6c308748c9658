#include "logical/ACSEvent/AlarmManager.h"

#include "HostPointerHolder.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Task.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <boost/thread/locks.hpp>

#include <algorithm>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";

std::atomic<int> g_beginTasks{0};
std::atomic<int> g_commitTasks{0};

Keel::CMessageLoopWorkThread* WorkLoop()
{
    return Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
}

CEventDBConnPool& EventDBs()
{
    return *Keel::CSingleton<CEventDBConnPool>::Instance();
}

class CInsertACCAlarmTask : public Keel::CTask {
public:
    CInsertACCAlarmTask(CAlarmManager* manager, const ACCAlarmInfoStruct& event) : m_manager(manager), m_event(event) {}
    void Run() override { m_manager->InsertAlarm(m_event); }

private:
    CAlarmManager* m_manager;
    ACCAlarmInfoStruct m_event;
};

class CCheckAlarmSerialNoTask : public Keel::CTask {
public:
    CCheckAlarmSerialNoTask(CAlarmManager* manager, const ACCAlarmInfoStruct& event)
        : m_manager(manager), m_event(event)
    {
    }
    void Run() override { m_manager->StartCheckAccessAlarmEIT(m_event); }

private:
    CAlarmManager* m_manager;
    ACCAlarmInfoStruct m_event;
};

class CSearchACCAlarmTask : public Keel::CTask {
public:
    CSearchACCAlarmTask(CAlarmManager* manager, const ACCAlarmSearchParamStruct& param, int& total)
        : m_manager(manager), m_param(param), m_total(total)
    {
    }
    void Run() override { m_manager->ExecuteSearchEvent(m_param, m_total); }

private:
    CAlarmManager* m_manager;
    ACCAlarmSearchParamStruct m_param;
    int& m_total;
};

// The two ends of a batch. Each counts itself from creation to destruction, so no second
// batch opens while either still exists.
class CEventDBBeginTask : public Keel::CTask {
public:
    explicit CEventDBBeginTask(CAlarmManager* manager) : m_manager(manager) { ++g_beginTasks; }
    ~CEventDBBeginTask() override { --g_beginTasks; }
    void Run() override { m_manager->OnBatchBegin(); }

private:
    CAlarmManager* m_manager;
};

class CEventDBCommitTask : public Keel::CTask {
public:
    explicit CEventDBCommitTask(CAlarmManager* manager) : m_manager(manager) { ++g_commitTasks; }
    ~CEventDBCommitTask() override { --g_commitTasks; }
    void Run() override { m_manager->OnBatchCommit(); }

private:
    CAlarmManager* m_manager;
};

IAlarmManagerObserver::Param Notice(int type, int error = 0)
{
    IAlarmManagerObserver::Param p;
    p.iType = type;
    p.iError = error;
    return p;
}

} // namespace

CAlarmManager::CAlarmManager() : m_fnSerialCheckSource(&CAlarmManager::SerialCheckFromHost) {}

CAlarmManager::~CAlarmManager() = default;

bool CAlarmManager::Init()
{
    return true;
}

bool CAlarmManager::UnInit()
{
    return true;
}

int CAlarmManager::BeginTaskCount()
{
    return g_beginTasks.load();
}

int CAlarmManager::CommitTaskCount()
{
    return g_commitTasks.load();
}

bool CAlarmManager::PostInsertAlarm(const ACCAlarmInfoStruct& event)
{
    if (!WorkLoop()->PostTask(new CInsertACCAlarmTask(this, event)))
        return false;
    OptimizationLog();
    return true;
}

bool CAlarmManager::PostCheckAlarmSerialNo(const ACCAlarmInfoStruct& event)
{
    return WorkLoop()->PostTask(new CCheckAlarmSerialNoTask(this, event));
}

bool CAlarmManager::PostSearchEvent(const ACCAlarmSearchParamStruct& param, bool /*hostSearch*/)
{
    ClearSearchResults();
    return WorkLoop()->PostTask(new CSearchACCAlarmTask(this, param, m_nTotalCount));
}

void CAlarmManager::OptimizationLog()
{
    if (g_beginTasks.load() > 0 || g_commitTasks.load() > 0)
        return;
    const int waiting = WorkLoop()->GetWorkTaskCount();
    if (waiting > kBatchThreshold)
        OpenBatch(waiting);
}

void CAlarmManager::OpenBatch(int waiting)
{
    WorkLoop()->PostPriorityTask(new CEventDBBeginTask(this));
    WorkLoop()->PostTask(new CEventDBCommitTask(this));
    KLOG_INFO(kLogger, "Log db start a transaction. Begin count: %d, Commit count: %d, Task count: %d",
              g_beginTasks.load(), g_commitTasks.load(), waiting);
}

void CAlarmManager::OnBatchBegin()
{
    m_vecBatch.clear();
    m_bBatchOpen = EventDBs().BeginTransaction();
    m_strBatchDB = m_bBatchOpen ? EventDBs().GetCurrentDBName() : std::string();
}

void CAlarmManager::OnBatchCommit()
{
    if (!m_bBatchOpen)
        return;
    m_bBatchOpen = false;
    std::vector<CBatchedEvent> batch;
    batch.swap(m_vecBatch);
    if (!EventDBs().CommitTransaction()) {
        // Nothing of the batch is in the file now: store each event on its own and announce
        // only what really was stored.
        Rowvault::CSQLite3Conn* conn = EventDBs().GetCurrentConn();
        if (conn && conn->InTransaction())
            conn->Rollback();
        KLOG_ERROR(kLogger, "Event batch commit failed, storing %d events one by one", static_cast<int>(batch.size()));
        for (CBatchedEvent& item : batch)
            item.stored = EventDBSession::AddEvent(item.event);
    }
    for (const CBatchedEvent& item : batch)
        PostNotify(Notice(item.stored ? IAlarmManagerObserver::kEventStored : IAlarmManagerObserver::kEventStoreFailed));
    // Tasks posted while this batch was open could start none of their own; a burst that
    // outlasts one batch goes on in the next instead of one commit per event.
    const int waiting = WorkLoop()->GetWorkTaskCount();
    if (waiting > kBatchThreshold)
        OpenBatch(waiting);
}

void CAlarmManager::InsertAlarm(const ACCAlarmInfoStruct& event)
{
    const bool stored = EventDBSession::AddEvent(event);
    // An insert into the batch's file is only kept once the batch commits; events of other
    // weeks' files are outside the transaction and final now.
    if (m_bBatchOpen && CEventDBConn::DBNameOf(static_cast<time_t>(event.tmTime)) == m_strBatchDB) {
        m_vecBatch.push_back(CBatchedEvent{event, stored});
        return;
    }
    PostNotify(Notice(stored ? IAlarmManagerObserver::kEventStored : IAlarmManagerObserver::kEventStoreFailed));
}

void CAlarmManager::ExecuteSearchEvent(const ACCAlarmSearchParamStruct& param, int& total)
{
    {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_bResultReady = false;
    }
    if (param.iSearchKind == 0) {
        std::vector<ACCAlarmInfoStruct> results;
        int count = 0;
        const bool ok = EventDBSession::Query(results, count, param);
        if (ok)
            SetSearchResult(results);
        {
            boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
            total = count;
            m_nPageNo = param.iPageIndex;
        }
        PostNotify(ok ? Notice(IAlarmManagerObserver::kSearchFinished, 0) : Notice(IAlarmManagerObserver::kSearchFailed));
    } else if (param.iSearchKind == 1) {
        // The device search through the gateway is not available in this build.
        KLOG_WARN(kLogger, "Device event search of %s is not available", param.IdHost.c_str());
        PostNotify(Notice(IAlarmManagerObserver::kSearchFailed));
    }
}

void CAlarmManager::ClearSearchResults()
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
    std::vector<ACCAlarmInfoStruct>().swap(m_vecAlarmResult);
    std::vector<ACCSearchAlarmInfoStruct>().swap(m_vecSearchResult);
    std::vector<ACCSearchAlarmInfoStruct>().swap(m_vecCollected);
}

void CAlarmManager::SetSearchResult(const std::vector<ACCAlarmInfoStruct>& events)
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
    m_vecAlarmResult = events;
    m_bResultReady = true;
}

void CAlarmManager::SetDeviceSearchResult(const std::vector<ACCSearchAlarmInfoStruct>& records)
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
    m_vecSearchResult = records;
    m_bResultReady = true;
}

void CAlarmManager::PostNotify(const IAlarmManagerObserver::Param& param)
{
    PostNotification(param);
}

bool CAlarmManager::IsSearchFinished() const
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
    return m_bResultReady;
}

void CAlarmManager::GetSearchResult(std::vector<ACCAlarmInfoStruct>& out, int& total, int& page) const
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
    out = m_vecAlarmResult;
    total = m_nTotalCount;
    page = m_nPageNo;
}

void CAlarmManager::GetDeviceSearchResultPage(std::vector<ACCSearchAlarmInfoStruct>& out, int& total, int page) const
{
    if (page < 1)
        return;
    boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
    const int count = static_cast<int>(m_vecSearchResult.size());
    total = count;
    const int first = (page - 1) * kDevicePageSize;
    if (first >= count)
        return;
    const int last = std::min(page * kDevicePageSize, count);
    out.insert(out.begin(), m_vecSearchResult.begin() + first, m_vecSearchResult.begin() + last);
}

bool CAlarmManager::GetDeviceSearchResults(std::vector<ACCSearchAlarmInfoStruct>& out) const
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
    out = m_vecSearchResult;
    return true;
}

bool CAlarmManager::QueryEvents(const ACCAlarmSearchParamStruct& param, std::vector<ACCAlarmInfoStruct>& out) const
{
    boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
    out.clear();
    if (param.iSearchKind != 0) {
        out.reserve(m_vecSearchResult.size());
        for (const ACCSearchAlarmInfoStruct& record : m_vecSearchResult)
            out.push_back(record.struAlarmInfo);
        return true;
    }
    int count = 0;
    return EventDBSession::Query(out, count, param);
}

bool CAlarmManager::QueryEventByIMajorAndTmTime(std::vector<CardLogRow*>& out, int64_t tmBegin, int64_t tmEnd,
                                                int kind)
{
    return EventDBSession::QueryEventByIMajorAndTmTime(out, tmBegin, tmEnd, kind);
}

bool CAlarmManager::QueryEventByIdCardHolderAndIMajor(std::vector<ACCAlarmInfoStruct>& out,
                                                      const std::string& cardHolder)
{
    return EventDBSession::QueryEventByIdCardHolderAndIMajor(out, cardHolder);
}

bool CAlarmManager::QueryEventsWithCardNo(std::vector<ACCAlarmInfoStruct>& out, int64_t tmBegin, int64_t tmEnd,
                                          int kind)
{
    return EventDBSession::QueryEventsWithCardNo(out, tmBegin, tmEnd, kind);
}

bool CAlarmManager::QueryDeviceReaderEvents(std::vector<ACCAlarmInfoStruct>& out, const std::string& deviceId)
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!manager)
        return false;
    std::vector<CardReaderInfo> readers;
    manager->GetSubDevices(readers, deviceId);
    for (const CardReaderInfo& reader : readers)
        EventDBSession::QueryEventByIdCardReaderAndIMajor(out, reader.strReaderGUID);
    return !out.empty();
}

uint32_t CAlarmManager::GetLastSerialNo(const std::string& deviceId, uint32_t serialNo, int64_t eventTime)
{
    {
        boost::shared_lock<boost::shared_mutex> lock(m_mutexSerialNo);
        const auto it = m_mapLastSerialNo.find(deviceId);
        if (it != m_mapLastSerialNo.end())
            return it->second;
    }
    boost::unique_lock<boost::shared_mutex> lock(m_mutexSerialNo);
    uint32_t stored = 0;
    if (EventDBSession::QueryMaxSerialNoByIdHost(deviceId, serialNo, eventTime, stored) !=
        EventDBSession::ESerialLookup::kFound)
        stored = 0; // an unknown answer must not invent a gap
    return m_mapLastSerialNo.emplace(deviceId, stored).first->second;
}

void CAlarmManager::SetLastSerialNo(const std::string& deviceId, uint32_t serialNo)
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexSerialNo);
    m_mapLastSerialNo[deviceId] = serialNo;
}

int32_t CAlarmManager::GetSerialCheckFlag(const std::string& deviceId)
{
    const auto it = m_mapSerialCheck.find(deviceId);
    if (it != m_mapSerialCheck.end())
        return it->second;
    const int32_t value = m_fnSerialCheckSource ? m_fnSerialCheckSource(deviceId) : 0;
    if (value != 0)
        m_mapSerialCheck.emplace(deviceId, value);
    return value;
}

int32_t CAlarmManager::SerialCheckFromHost(const std::string& deviceId)
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!manager)
        return 0;
    orvane::IAbstractZebDevice* device = manager->GetDevice(deviceId);
    if (!device)
        return 0;
    const int32_t value = device->GetCapabilities().iEventSerialCheck;
    manager->ReleaseDevice(device);
    return value;
}

void CAlarmManager::StartCheckAccessAlarmEIT(const ACCAlarmInfoStruct& event)
{
    const std::string& deviceId = event.IdHost;
    const uint32_t serialNo = event.SerialNo;
    const uint32_t last = GetLastSerialNo(deviceId, serialNo, event.tmTime);
    SetLastSerialNo(deviceId, serialNo);
    if (GetSerialCheckFlag(deviceId) == 0 || last == 0 || serialNo <= last || serialNo - last < 2)
        return;
    uint32_t begin = last + 1;
    const uint32_t end = serialNo - 1;
    // A huge jump would write a row per number; keep the newest, which the device is likeliest
    // still to hold.
    if (end - begin + 1u > m_uMaxGapRows) {
        const uint32_t keptBegin = end - m_uMaxGapRows + 1u;
        KLOG_WARN(kLogger, "Device[%s] missing events %u to %u exceed the bound of %u rows; only %u to %u are recorded",
                  deviceId.c_str(), begin, keptBegin - 1u, m_uMaxGapRows, keptBegin, end);
        begin = keptBegin;
    }
    StoreMissingRange(deviceId, begin, end);
}

void CAlarmManager::StoreMissingRange(const std::string& deviceId, uint32_t begin, uint32_t end)
{
    std::vector<ACCMissAlarmInfo> rows;
    rows.reserve(std::min<uint64_t>(kMissRowsPerCall, static_cast<uint64_t>(end) - begin + 1));
    uint64_t next = begin;
    while (next <= end) {
        rows.clear();
        for (; next <= end && rows.size() < kMissRowsPerCall; ++next) {
            ACCMissAlarmInfo row;
            row.Id = Keel::GuidUtil::CreateGuid();
            row.DeviceID = deviceId;
            row.SerialNo = static_cast<uint32_t>(next);
            rows.push_back(std::move(row));
        }
        if (!EventDBSession::AddMissEvents(rows))
            KLOG_ERROR(kLogger, "Device[%s] insert missing event failed, Begin SerialNo : %u, End SerialNo : %u",
                       deviceId.c_str(), rows.front().SerialNo, rows.back().SerialNo);
    }
}

bool CAlarmManager::SearchEvent(const orvane::AcsEventSearchCondition& condition)
{
    ACCAlarmSearchParamStruct param;
    param.iSearchKind = 1;
    param.iMajor = 0;
    param.iMinor = 0;
    param.tmBegin = condition.tmStart;
    param.tmEnd = condition.tmEnd;
    param.iStartSerialNo = static_cast<uint32_t>(condition.iStartSerialNo);
    param.iEndSerialNo = static_cast<uint32_t>(condition.iEndSerialNo);
    param.IdHost = condition.strDeviceID;
    return PostSearchEvent(param, true);
}

void CAlarmManager::SetEventCallBack(orvane::PFN_AcsEventCallBack callBack, void* user)
{
    m_pfnEventCallBack.store(callBack);
    m_pUserData.store(user);
}

} // namespace Doorward
