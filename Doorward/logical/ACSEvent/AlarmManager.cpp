#include "logical/ACSEvent/AlarmManager.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/SyncEventReply.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Gantry/Gantry.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/Task.h"
#include "Keel/TaskLoop.h"
#include "Quillon/Quillon.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/IAbstractZebDevice.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"
#include "krt/krt.h"

#include <boost/thread/locks.hpp>

#include <algorithm>
#include <cstring>
#include <utility>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";

// The device category asked for the camera when the host does not know the device.
constexpr int kAccessControllerCategory = 102;
// Upload polls: about five seconds in all.
constexpr int kUploadPolls = 50;
constexpr unsigned kUploadPollMs = 100;
constexpr size_t kUploadResultSize = 500;
constexpr size_t kUploadUrlSize = 240;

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
    // The task ends with the run: its copy goes on into the batch.
    void Run() override { m_manager->InsertAlarm(std::move(m_event)); }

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

class CFunctionTask : public Keel::CTask {
public:
    explicit CFunctionTask(std::function<void()> fn) : m_fn(std::move(fn)) {}
    void Run() override { m_fn(); }

private:
    std::function<void()> m_fn;
};

// The reply kinds the host's event callback is told.
enum EHostReplyKind { kHostReplyOther = 0, kHostReplyFailed = 1, kHostReplyEvent = 3 };

IAlarmManagerObserver::Param Notice(int type, int error = 0)
{
    IAlarmManagerObserver::Param p;
    p.iType = type;
    p.iError = error;
    return p;
}

} // namespace

CAlarmManager::CAlarmManager() : m_fnSerialCheckSource(&CAlarmManager::SerialCheckFromHost)
{
    m_pSearchReplies =
        std::make_unique<Keel::details::CTaskLoop>("ACCEventSearch", true, Keel::details::CStoppable::RankWorker);
}

CAlarmManager::~CAlarmManager()
{
    m_pSearchReplies->Stop();
}

bool CAlarmManager::Init()
{
    return Gantry::Gantry_SetSearchEventCallBack(&CAlarmManager::SearchEventCallBack, this) == 0;
}

bool CAlarmManager::UnInit()
{
    Gantry::Gantry_SetSearchEventCallBack(nullptr, nullptr);
    // No reply handed over before is left half done.
    if (!m_pSearchReplies->Flush(30000))
        KLOG_WARN(kLogger, "Event search replies were still being handled at shut-down");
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
    {
        std::lock_guard<std::mutex> lock(m_mutexPictures);
        m_setWaitingInserts.insert(event.Id);
    }
    if (!WorkLoop()->PostTask(new CInsertACCAlarmTask(this, event))) {
        {
            std::lock_guard<std::mutex> lock(m_mutexPictures);
            m_setWaitingInserts.erase(event.Id);
            m_mapWaitingPictures.erase(event.Id);
        }
        // The work thread has stopped: the device still holds the event.
        EndLiveEvent(event, false);
        return false;
    }
    OptimizationLog();
    return true;
}

bool CAlarmManager::PostPictureUpdate(const std::string& recordId, const PictureUpdate& update)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexPictures);
        if (m_setWaitingInserts.count(recordId)) {
            m_mapWaitingPictures[recordId] = update;
            return true;
        }
    }
    // Stored already: the update goes before the waiting inserts, inside their batch when
    // one is open, instead of behind its commit with a commit of its own.
    return WorkLoop()->PostPriorityTask(new CFunctionTask([recordId, update] { RunPictureUpdate(recordId, update); }));
}

void CAlarmManager::ApplyPicture(ACCAlarmInfoStruct& event, const PictureUpdate& update)
{
    event.PicData = update.first;
    if (update.two)
        event.PicData2 = update.second;
    event.PicChannel = update.channel;
}

void CAlarmManager::RunPictureUpdate(const std::string& recordId, const PictureUpdate& update)
{
    if (update.two)
        EventDBSession::ModifyEventTwoPictures(recordId, update.first, update.second, update.channel, update.eventTime);
    else
        EventDBSession::ModifyEventPicture(recordId, update.first, update.channel, update.eventTime);
}

bool CAlarmManager::PostCheckAlarmSerialNo(const ACCAlarmInfoStruct& event)
{
    return WorkLoop()->PostTask(new CCheckAlarmSerialNoTask(this, event));
}

bool CAlarmManager::PostSearchEvent(const ACCAlarmSearchParamStruct& param, bool hostSearch)
{
    bool pageTakenOver = false;
    if (hostSearch) {
        // A host search leaves a page search of another device alone.
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_setHostSearchDevices.insert(param.IdHost);
        if (!m_strPageSearchDevice.empty() && m_strPageSearchDevice == param.IdHost) {
            // The device's replies cannot be told apart: the newer search takes them.
            m_strPageSearchDevice.clear();
            std::vector<ACCSearchAlarmInfoStruct>().swap(m_vecCollected);
            pageTakenOver = true;
        }
    } else {
        ClearSearchResults();
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_strPageSearchDevice = param.iSearchKind == kSearchDevices ? param.IdHost : std::string();
        if (param.iSearchKind == kSearchDevices)
            m_setHostSearchDevices.erase(param.IdHost);
    }
    if (pageTakenOver) {
        KLOG_WARN(kLogger, "The page's event search of device %s was replaced by the host's", param.IdHost.c_str());
        PostNotify(Notice(IAlarmManagerObserver::kSearchFailed));
    }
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
    // A batch still open here (a second pair of tasks raced the first) is ended first, so no
    // insert it holds loses its announcement or its second chance.
    if (m_bBatchOpen)
        FinishBatch();
    m_strBatchDB = EventDBs().GetCurrentDBName();
    m_bBatchOpen = !m_strBatchDB.empty() && EventDBs().BeginTransactionOn(m_strBatchDB);
    if (!m_bBatchOpen)
        m_strBatchDB.clear();
}

void CAlarmManager::OnBatchCommit()
{
    if (!m_bBatchOpen)
        return;
    FinishBatch();
    // Tasks posted while this batch was open could start none of their own; a burst that
    // outlasts one batch goes on in the next instead of one commit per event.
    const int waiting = WorkLoop()->GetWorkTaskCount();
    if (waiting > kBatchThreshold)
        OpenBatch(waiting);
}

void CAlarmManager::FinishBatch()
{
    m_bBatchOpen = false;
    std::vector<CBatchedEvent> batch;
    batch.swap(m_vecBatch);
    CDatabaseEventQueryOperate& dbs = EventDBs();
    // The engine rolls a transaction back by itself on some failures of a statement (a full
    // disk, no memory, a lock it cannot get to spill its cache); the inserts made before then
    // are gone although each one was reported done, and the later ones are already final.
    const bool intact = dbs.InTransactionOn(m_strBatchDB);
    if (intact && dbs.CommitTransactionOn(m_strBatchDB)) {
        for (const CBatchedEvent& item : batch)
            EndLiveEvent(item.event, item.stored);
        return;
    }
    if (intact)
        KLOG_ERROR(kLogger, "Event batch commit failed, storing %d events one by one", static_cast<int>(batch.size()));
    else
        KLOG_WARN(kLogger, "The event batch's transaction ended before its commit; checking its %d events one by one",
                  static_cast<int>(batch.size()));
    for (CBatchedEvent& item : batch) {
        const ACCAlarmInfoStruct& e = item.event;
        // Nothing of a failed commit is in the file; of an ended transaction, what came after.
        // The event's own Id tells whether it is among them: events without a device or a
        // serial number share that pair with others, and one stored twice would clash on its Id.
        const bool there =
            !intact &&
            (e.Id.empty() ? EventDBSession::QueryEventByIdHostAndSerialNo(e.IdHost, e.SerialNo, e.tmTime)
                          : EventDBSession::QueryEventById(e.Id, e.tmTime)) == EventDBSession::ESerialLookup::kFound;
        item.stored = there || EventDBSession::AddEvent(e);
    }
    for (const CBatchedEvent& item : batch)
        EndLiveEvent(item.event, item.stored);
}

void CAlarmManager::InsertAlarm(ACCAlarmInfoStruct event)
{
    {
        std::lock_guard<std::mutex> lock(m_mutexPictures);
        m_setWaitingInserts.erase(event.Id);
        const auto it = m_mapWaitingPictures.find(event.Id);
        if (it != m_mapWaitingPictures.end()) {
            ApplyPicture(event, it->second);
            m_mapWaitingPictures.erase(it);
        }
    }
    const bool stored = EventDBSession::AddEvent(event);
    // An insert into the batch's file is only kept once the batch commits; events of other
    // weeks' files are outside the transaction and final now.
    if (m_bBatchOpen && CEventDBConn::DBNameOf(static_cast<time_t>(event.tmTime)) == m_strBatchDB) {
        m_vecBatch.push_back(CBatchedEvent{std::move(event), stored});
        return;
    }
    EndLiveEvent(event, stored);
}

void CAlarmManager::EndLiveEvent(const ACCAlarmInfoStruct& event, bool stored)
{
    if (!stored) {
        // Recorded as missing, the synchronisation fetches it from the device again.
        bool recorded = false;
        if (!event.IdHost.empty() && event.SerialNo != 0) {
            ACCMissAlarmInfo row;
            row.Id = Keel::GuidUtil::CreateGuid();
            row.DeviceID = event.IdHost;
            row.SerialNo = event.SerialNo;
            recorded = EventDBSession::AddMissEvents({row});
        }
        if (recorded)
            KLOG_WARN(kLogger, "Device[%s] event %u could not be stored; it is recorded as missing",
                      event.IdHost.c_str(), event.SerialNo);
        else
            KLOG_ERROR(kLogger, "Device[%s] event %u could not be stored nor recorded as missing", event.IdHost.c_str(),
                       event.SerialNo);
    }
    PostNotify(Notice(stored ? IAlarmManagerObserver::kEventStored : IAlarmManagerObserver::kEventStoreFailed));
}

void CAlarmManager::ExecuteSearchEvent(const ACCAlarmSearchParamStruct& param, int& total)
{
    {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_bResultReady = false;
    }
    if (param.iSearchKind == kSearchEventDatabases) {
        std::vector<ACCAlarmInfoStruct> results;
        int count = 0;
        // A file that could not be read leaves the others' events to show; the code says
        // that one was left out, so that the page does not take the span for an empty one.
        const bool everyFileRead = EventDBSession::Query(results, count, param);
        SetSearchResult(results);
        {
            boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
            total = count;
            m_nPageNo = param.iPageIndex;
        }
        PostNotify(Notice(IAlarmManagerObserver::kSearchFinished,
                          everyFileRead ? kSearchDatabaseDone : kSearchDatabaseIncomplete));
    } else if (param.iSearchKind == kSearchDevices) {
        if (!SendSearchEvent(param)) {
            {
                // Nothing will come back: the device has no running search.
                boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
                if (m_strPageSearchDevice == param.IdHost)
                    m_strPageSearchDevice.clear();
                m_setHostSearchDevices.erase(param.IdHost);
            }
            PostNotify(Notice(IAlarmManagerObserver::kSearchFailed));
        }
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

void CAlarmManager::AbandonPageSearch()
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
    m_strPageSearchDevice.clear();
    std::vector<ACCSearchAlarmInfoStruct>().swap(m_vecCollected);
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
    if (param.iSearchKind != kSearchEventDatabases) {
        out.reserve(m_vecSearchResult.size());
        for (const ACCSearchAlarmInfoStruct& record : m_vecSearchResult)
            out.push_back(record.struAlarmInfo);
        return true;
    }
    int count = 0;
    return EventDBSession::Query(out, count, param);
}

bool CAlarmManager::QueryEventByIMajorAndTmTime(std::vector<CardLogRow*>& out, int64_t tmBegin, int64_t tmEnd, int kind)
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
    param.iSearchKind = kSearchDevices;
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

bool CAlarmManager::CreateSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param)
{
    return BuildSearchEventXml(xml, param, kSearchSourceIndex, true);
}

bool CAlarmManager::ParseSearchEvent(ACCSearchAlarmInfoStruct& out, const char* xml)
{
    return ParseSearchEventReply(out, xml);
}

bool CAlarmManager::SendSearchEvent(const ACCAlarmSearchParamStruct& param)
{
    std::string xml;
    if (!CreateSearchEventXml(xml, param))
        return false;
    const int result = SendSearchEventXml(param, xml);
    KLOG_DEBUG(kLogger, "Device %s send search event info, XML:\n %s", param.IdHost.c_str(), xml.c_str());
    if (result == 0)
        return true;
    KLOG_DEBUG(kLogger, "Device %s send search event info failed, errorcode: %d, XML:\n %s ", param.IdHost.c_str(),
               result, xml.c_str());
    return false;
}

void CAlarmManager::SetPictureUploader(PictureUploader uploader)
{
    boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
    m_fnPictureUploader = std::move(uploader);
}

void CAlarmManager::FillResourceName(orvane::IAbstractZebDevice& device, int resourceType, ACCAlarmInfoStruct& event)
{
    switch (resourceType) {
    case kResourceDoor: {
        DoorInfo door;
        if (device.GetDoorInfo(static_cast<unsigned>(event.iDoorNo), door))
            event.DoorName = door.strName;
    } break;
    case kResourceCardReader: {
        CardReaderInfo reader;
        if (device.GetCardReaderInfo(event.iCardReaderNo, reader))
            event.CardReaderName = reader.strName;
    } break;
    case kResourceCaseSensor: {
        CaseSensorInfo sensor;
        if (device.GetCaseSensorInfo(event.iCaseSensorNo, sensor))
            event.AlarmInName = sensor.strName;
    } break;
    case kResourceAlarmIn: {
        AlarmInInfo input;
        if (device.GetAlarmInInfo(event.iAlarmInNo, input))
            event.AlarmInName = input.strName;
    } break;
    default:
        break;
    }
}

bool CAlarmManager::UploadToLinkedCamera(const std::string& deviceId, const std::string& picture, std::string& url,
                                         std::string& channel)
{
    int category = kAccessControllerCategory;
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (orvane::IAbstractZebDevice* device = manager ? manager->GetDevice(deviceId) : nullptr) {
        category = device->GetDeviceType();
        manager->ReleaseDevice(device);
    }
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    orvane::ICamera* camera = controller ? controller->GetICameraByDeviceAndChannelNo(deviceId, category, 1) : nullptr;
    if (!camera)
        return false;
    const orvane::CameraStruct& info = camera->GetCameraStruct();
    if (!UploadEventPicture(info.strDeviceGuid, picture, url))
        return false;
    channel = info.strCameraId;
    return true;
}

bool CAlarmManager::UploadEventPicture(const std::string& cameraDeviceText, const std::string& picture,
                                       std::string& url)
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    DeviceInfo target;
    if (!manager || !manager->GetDeviceInfo(target, cameraDeviceText) || picture.empty())
        return false;
    QUIL_UPLOAD_PICTURE_PARAM block;
    std::memset(&block, 0, sizeof(block));
    block.size = sizeof(block);
    block.count = 1;
    block.kind = 1;
    // The library copies the picture before the call returns.
    block.picture = const_cast<char*>(picture.data());
    block.pictureLength = static_cast<uint32_t>(picture.size());
    const int handle =
        QUIL_UploadFile_V40(target.iLoginID, QUIL_UPLOAD_EVENT_PICTURE, &block, sizeof(block), nullptr, nullptr, 0);
    if (handle == -1) {
        KLOG_WARN(kLogger, "Upload event picture to device %s failed, error code: %u", cameraDeviceText.c_str(),
                  QUIL_GetLastError());
        return false;
    }
    bool taken = false;
    for (int poll = 0; poll < kUploadPolls; ++poll) {
        const int state = QUIL_GetUploadState(handle, nullptr);
        if (state == QUIL_UPLOAD_RUNNING) {
            KRT_Sleep(kUploadPollMs);
            continue;
        }
        if (state == QUIL_UPLOAD_DONE) {
            char result[kUploadResultSize] = {};
            if (QUIL_GetUploadResult(handle, result, sizeof(result))) {
                url.assign(result, strnlen(result, kUploadUrlSize));
                taken = true;
            } else {
                KLOG_WARN(kLogger, "Upload event picture result of device %s failed, error code: %u",
                          cameraDeviceText.c_str(), QUIL_GetLastError());
            }
        }
        break;
    }
    QUIL_UploadClose(handle);
    return taken;
}

bool CAlarmManager::FlushSearchReplies(int timeoutMs)
{
    return m_pSearchReplies->Flush(timeoutMs);
}

void CAlarmManager::SearchEventCallBack(const char* deviceId, Gantry::struGantryEventInfo* info, const char* xml,
                                        void* userData)
{
    if (!userData || !deviceId)
        return;
    auto* self = static_cast<CAlarmManager*>(userData);
    ACCSearchAlarmInfoStruct record;
    if (!ParseSearchEvent(record, xml)) {
        KLOG_ERROR(kLogger, "[SearchEventCallBack] Parse search event callback XML failed");
        return;
    }
    // A reply of another command, or one for the synchronisation.
    if (record.iSourceIndex != kSearchSourceIndex)
        return;
    // The reply carries card numbers: a summary, not the reply.
    KLOG_INFO(kLogger, "Search device [%s] event callback. Status: %d, SerialNo: %u", deviceId, record.iStatus,
              record.struAlarmInfo.SerialNo);
    record.struAlarmInfo.IdHost = deviceId;
    // The picture is the gateway's only while the callback runs.
    std::string picture;
    if (info && info->dwPicLen > 0 && info->pPicData)
        picture.assign(info->pPicData, info->dwPicLen);
    auto shared =
        std::make_shared<std::pair<ACCSearchAlarmInfoStruct, std::string>>(std::move(record), std::move(picture));
    if (!self->m_pSearchReplies->PostTask(
            new CFunctionTask([self, shared] { self->HandleSearchReply(shared->first, shared->second); })))
        KLOG_WARN(kLogger, "Search device [%s] reply dropped: the module is stopping", deviceId);
}

void CAlarmManager::HandleSearchReply(ACCSearchAlarmInfoStruct& record, const std::string& picture)
{
    ACCAlarmInfoStruct& event = record.struAlarmInfo;
    const std::string deviceId = event.IdHost;
    if (!picture.empty()) {
        PictureUploader upload;
        {
            boost::shared_lock<boost::shared_mutex> lock(m_mutexResult);
            upload = m_fnPictureUploader;
        }
        if (!upload)
            upload = &CAlarmManager::UploadToLinkedCamera;
        std::string url, channel;
        if (upload(deviceId, picture, url, channel)) {
            event.PicData = url;
            event.PicChannel = channel;
        }
    }
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    orvane::IAbstractZebDevice* device = manager ? manager->GetDevice(deviceId) : nullptr;
    if (!device)
        return;
    event.HostName = device->GetName();
    int resource = 0;
    ConvertEventCodeToResourceType(&resource, &record.iEventCode);
    FillResourceName(*device, resource, event);
    manager->ReleaseDevice(device);

    bool host = false, page = false;
    {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        host = m_setHostSearchDevices.count(deviceId) > 0;
        page = !host && m_strPageSearchDevice == deviceId;
        // A final status ends the device's search.
        if (record.iStatus != 0) {
            if (host)
                m_setHostSearchDevices.erase(deviceId);
            else if (page)
                m_strPageSearchDevice.clear();
        }
    }
    if (host)
        HandleHostReply(record);
    else if (page)
        HandlePageReply(record);
}

void CAlarmManager::HandleHostReply(ACCSearchAlarmInfoStruct& record)
{
    int kind = kHostReplyOther;
    if (record.iStatus == 0) {
        ACCAlarmInfoStruct& event = record.struAlarmInfo;
        event.IdAlarm = 0;
        event.Id = Keel::GuidUtil::CreateGuid();
        // A stored search result keeps the code -1, so it can be told from a live event.
        ConvertEventCodeToMajorMinor(&event.iMajor, &event.iMinor, &record.iEventCode);
        event.iEventCode = -1;
        // The event's own week holds it, not the current one.
        if (EventDBSession::QueryEventByIdHostAndSerialNo(event.IdHost, event.SerialNo, event.tmTime) ==
                EventDBSession::ESerialLookup::kNotFound &&
            !EventDBSession::AddEvent(event))
            KLOG_ERROR(kLogger, "Device %s event %u of the host's search could not be stored", event.IdHost.c_str(),
                       event.SerialNo);
        kind = kHostReplyEvent;
    } else if (record.iStatus == 2) {
        kind = kHostReplyFailed;
    }
    const orvane::PFN_AcsEventCallBack callBack = m_pfnEventCallBack.load();
    void* user = m_pUserData.load();
    if (callBack && user) {
        const int reply[3] = {kind, 0, 0};
        callBack(reply, user);
    }
}

void CAlarmManager::HandlePageReply(ACCSearchAlarmInfoStruct& record)
{
    switch (record.iStatus) {
    case 0: {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_vecCollected.push_back(std::move(record));
    }
        PostNotify(Notice(IAlarmManagerObserver::kDeviceRecord));
        break;
    case 1: {
        boost::unique_lock<boost::shared_mutex> lock(m_mutexResult);
        m_vecSearchResult.swap(m_vecCollected);
        std::vector<ACCSearchAlarmInfoStruct>().swap(m_vecCollected);
        m_bResultReady = true;
    }
        PostNotify(Notice(IAlarmManagerObserver::kSearchFinished, kSearchDeviceDone));
        break;
    case 2:
        PostNotify(Notice(IAlarmManagerObserver::kSearchFailed));
        break;
    case 3:
        PostNotify(Notice(IAlarmManagerObserver::kSearchFinished, kSearchDeviceNothingStored));
        break;
    default:
        break;
    }
}

bool CAlarmManager::PostStoreFetchedEvents(std::vector<ACCAlarmInfoStruct> events, FetchedStored done)
{
    auto shared = std::make_shared<std::vector<ACCAlarmInfoStruct>>(std::move(events));
    return WorkLoop()->PostTask(new CFunctionTask([this, shared, done] {
        const std::vector<bool> inStore = StoreFetchedEvents(*shared);
        if (done)
            done(inStore);
    }));
}

std::vector<bool> CAlarmManager::StoreFetchedEvents(const std::vector<ACCAlarmInfoStruct>& events)
{
    std::vector<bool> inStore(events.size(), false);
    // A live batch open on the work thread is committed first, so that this transaction
    // neither takes its inserts nor loses them on a failure of its own.
    if (m_bBatchOpen)
        FinishBatch();
    std::map<std::string, std::vector<size_t>> byFile;
    for (size_t i = 0; i < events.size(); ++i)
        byFile[CEventDBConn::DBNameOf(static_cast<time_t>(events[i].tmTime))].push_back(i);
    for (const auto& [name, indexes] : byFile) {
        if (name.empty())
            continue;
        const bool inTransaction = EventDBs().BeginTransactionOn(name);
        std::vector<size_t> inserted;
        std::set<std::pair<std::string, uint32_t>> insertedKeys;
        for (size_t i : indexes) {
            const ACCAlarmInfoStruct& event = events[i];
            const auto key = std::make_pair(event.IdHost, event.SerialNo);
            if (insertedKeys.count(key)) {
                inserted.push_back(i); // a repeated reply: kept or lost with the first
                continue;
            }
            const EventDBSession::ESerialLookup found =
                EventDBSession::QueryEventByIdHostAndSerialNo(event.IdHost, event.SerialNo, event.tmTime);
            if (found == EventDBSession::ESerialLookup::kFound) {
                KLOG_INFO(kLogger, "SerialNo : %u is exist", event.SerialNo);
                inStore[i] = true;
            } else if (found == EventDBSession::ESerialLookup::kNotFound) {
                if (EventDBSession::AddEvent(event)) {
                    inserted.push_back(i);
                    insertedKeys.insert(key);
                } else {
                    KLOG_INFO(kLogger, "insert SerialNo : %u is fail", event.SerialNo);
                }
            }
        }
        const bool kept = !inTransaction || EventDBs().CommitTransactionOn(name);
        if (!kept)
            KLOG_ERROR(kLogger, "Storing %d fetched events in %s failed; their missing-event rows are kept",
                       static_cast<int>(inserted.size()), name.c_str());
        for (size_t i : inserted)
            inStore[i] = kept;
    }
    return inStore;
}

} // namespace Doorward
