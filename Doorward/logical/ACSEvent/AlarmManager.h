#pragma once

#include "logical/ACSEvent/AlarmManagerObserver.h"
#include "logical/Database/ACSEvent/ACCMissAlarmSession.h"
#include "logical/Database/ACSEvent/ACSEventRecords.h"
#include "logical/ObserverableWrap.h"

#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Viewhub/IAbstractAcsAlarmManager.h"

#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Gantry {
struct struGantryEventInfo;
}
namespace Keel {
namespace details {
class CTaskLoop;
}
} // namespace Keel

namespace orvane {
class IAbstractZebDevice;
}

namespace Doorward {

// The access-event manager. Live events are stored and their serial numbers checked on the
// work thread; bursts of waiting work share one transaction of the current event database.
// It runs event searches, keeps the last results and tells its observers; it also serves the
// host's event search.
class CAlarmManager : public Keel::CSingleton<CAlarmManager>,
                      public Keel::CNoncopyable,
                      public CObserverableWrap<CAlarmManager, IAlarmManagerObserver>,
                      public orvane::IAbstractAcsAlarmManager {
public:
    // More waiting tasks than this open a batch transaction.
    static constexpr int kBatchThreshold = 20;
    static constexpr size_t kMissRowsPerCall = 5000;
    static constexpr uint32_t kDefaultMaxGapRows = 100000;
    static constexpr int kDevicePageSize = 100;
    static constexpr int kSearchSourceIndex = 1;

    CAlarmManager();
    ~CAlarmManager() override;

    // Registers the device search callback with the gateway; false when it is refused.
    bool Init();
    bool UnInit();

    // Posting, from the GUI thread (searches also from the host's thread). False when the work
    // loop refused the task; a refused insert is recorded as a missing event.
    bool PostInsertAlarm(const ACCAlarmInfoStruct& event);
    bool PostCheckAlarmSerialNo(const ACCAlarmInfoStruct& event);
    bool PostSearchEvent(const ACCAlarmSearchParamStruct& param, bool hostSearch);
    // A capture picture address of a live event (two pictures when second is set). An event
    // whose insert still waits is stored with it, in one statement; a stored one is updated
    // ahead of the waiting inserts, so that it joins a batch that is still open.
    struct PictureUpdate {
        std::string first;
        std::string second;
        bool two = false;
        std::string channel;
        int64_t eventTime = 0; // picks the week's file; 0 the current one
    };
    bool PostPictureUpdate(const std::string& recordId, const PictureUpdate& update);

    // Work thread.
    void InsertAlarm(ACCAlarmInfoStruct event);
    void ExecuteSearchEvent(const ACCAlarmSearchParamStruct& param, int& total);
    void StartCheckAccessAlarmEIT(const ACCAlarmInfoStruct& event);

    void ClearSearchResults();
    void SetSearchResult(const std::vector<ACCAlarmInfoStruct>& events);
    void SetDeviceSearchResult(const std::vector<ACCSearchAlarmInfoStruct>& records);
    void PostNotify(const IAlarmManagerObserver::Param& param);

    bool IsSearchFinished() const;
    // The page's device search is given up: its late replies are dropped.
    void AbandonPageSearch();
    void GetSearchResult(std::vector<ACCAlarmInfoStruct>& out, int& total, int& page) const;
    void GetDeviceSearchResultPage(std::vector<ACCSearchAlarmInfoStruct>& out, int& total, int page) const;
    bool GetDeviceSearchResults(std::vector<ACCSearchAlarmInfoStruct>& out) const;
    bool QueryEvents(const ACCAlarmSearchParamStruct& param, std::vector<ACCAlarmInfoStruct>& out) const;

    // Direct queries on the caller's thread.
    bool QueryEventByIMajorAndTmTime(std::vector<CardLogRow*>& out, int64_t tmBegin, int64_t tmEnd, int kind);
    bool QueryEventByIdCardHolderAndIMajor(std::vector<ACCAlarmInfoStruct>& out, const std::string& cardHolder);
    bool QueryEventsWithCardNo(std::vector<ACCAlarmInfoStruct>& out, int64_t tmBegin, int64_t tmEnd, int kind);
    // The newest events (at most 50 per reader) of every card reader the host lists for the
    // device, in the host's reader order; true when out is not empty afterwards.
    bool QueryDeviceReaderEvents(std::vector<ACCAlarmInfoStruct>& out, const std::string& deviceId);

    // The last serial number seen of a device. A device seen for the first time since start-up
    // is compared with the largest number stored for it in the week of the event, so that what
    // was missed while the module was down is found as well; 0 when nothing is stored.
    uint32_t GetLastSerialNo(const std::string& deviceId, uint32_t serialNo, int64_t eventTime);
    void SetLastSerialNo(const std::string& deviceId, uint32_t serialNo);
    int32_t GetSerialCheckFlag(const std::string& deviceId);

    // The bound of one gap's rows: of a longer gap only the newest numbers are recorded.
    void SetMaxGapRows(uint32_t rows) { m_uMaxGapRows = rows == 0 ? 1 : rows; }
    uint32_t GetMaxGapRows() const { return m_uMaxGapRows; }
    // Where the gap-check value of a device comes from; the host's device list by default.
    using SerialCheckSource = std::function<int32_t(const std::string& deviceId)>;
    void SetSerialCheckSource(SerialCheckSource source) { m_fnSerialCheckSource = std::move(source); }

    // The device event search. The gateway's callback only reads the reply and hands it, with
    // a copy of its picture, to the search thread, which completes and routes the replies one
    // by one in arrival order: a slow picture upload holds up no gateway thread. Each device
    // keeps the mode of the search last started for it (host or page); a reply of a device
    // without a running search is dropped.
    bool SendSearchEvent(const ACCAlarmSearchParamStruct& param);
    static bool CreateSearchEventXml(std::string& xml, const ACCAlarmSearchParamStruct& param);
    static bool ParseSearchEvent(ACCSearchAlarmInfoStruct& out, const char* xml);
    static void SearchEventCallBack(const char* deviceId, Gantry::struGantryEventInfo* info, const char* xml,
                                    void* userData);
    // Uploads an event's picture to the camera linked to the device; true with the picture's
    // URL and the camera's channel text. None is set by default: events keep the reply's URL.
    using PictureUploader = std::function<bool(const std::string& deviceId, const std::string& picture,
                                               std::string& url, std::string& channel)>;
    // Null puts the default back: the camera the host links to channel 1 of the device.
    void SetPictureUploader(PictureUploader uploader);
    static bool UploadToLinkedCamera(const std::string& deviceId, const std::string& picture, std::string& url,
                                     std::string& channel);
    // Uploads a picture to the device behind the camera; true with its address.
    static bool UploadEventPicture(const std::string& cameraDeviceText, const std::string& picture, std::string& url);
    // The name of the door, reader, case sensor or alarm input of the resource type that the
    // device object holds under the event's number; nothing for other types.
    static void FillResourceName(orvane::IAbstractZebDevice& device, int resourceType, ACCAlarmInfoStruct& event);
    // True once every reply handed over before the call has been handled; false on timeout.
    bool FlushSearchReplies(int timeoutMs);

    // Stores events fetched back from the devices, on the work thread behind the waiting live
    // events: the events of each week's file in one transaction (an open live batch is
    // committed first), each checked against its own week's file. done gets, per event in
    // order, whether it is in the store now (stored, or there already); a failed commit stores
    // none of that file's events. False when the work loop refused the task (done not called).
    using FetchedStored = std::function<void(const std::vector<bool>& inStore)>;
    bool PostStoreFetchedEvents(std::vector<ACCAlarmInfoStruct> events, FetchedStored done);
    std::vector<bool> StoreFetchedEvents(const std::vector<ACCAlarmInfoStruct>& events);

    // Host interface.
    bool SearchEvent(const orvane::AcsEventSearchCondition& condition) override;
    void SetEventCallBack(orvane::PFN_AcsEventCallBack callBack, void* user) override;

    // Batch transactions, run by the batch's begin and commit tasks on the work thread.
    void OnBatchBegin();
    void OnBatchCommit();

    // Live begin and commit tasks; a new batch waits for both to be gone.
    static int BeginTaskCount();
    static int CommitTaskCount();

private:
    struct CBatchedEvent {
        ACCAlarmInfoStruct event;
        bool stored = false;
    };

    void OptimizationLog();
    // Commits the open live batch and announces its events.
    void FinishBatch();
    // The end of one live event: announced as stored, or warned of and recorded as missing so
    // that the synchronisation fetches it from the device.
    void EndLiveEvent(const ACCAlarmInfoStruct& event, bool stored);
    static void ApplyPicture(ACCAlarmInfoStruct& event, const PictureUpdate& update);
    static void RunPictureUpdate(const std::string& recordId, const PictureUpdate& update);
    void HandleSearchReply(ACCSearchAlarmInfoStruct& record, const std::string& picture);
    void HandleHostReply(ACCSearchAlarmInfoStruct& record);
    void HandlePageReply(ACCSearchAlarmInfoStruct& record);
    void OpenBatch(int waiting);
    void StoreMissingRange(const std::string& deviceId, uint32_t begin, uint32_t end);
    static int32_t SerialCheckFromHost(const std::string& deviceId);

    std::vector<ACCAlarmInfoStruct> m_vecAlarmResult;
    std::vector<ACCSearchAlarmInfoStruct> m_vecSearchResult;
    std::map<std::string, uint32_t> m_mapLastSerialNo;
    std::map<std::string, int32_t> m_mapSerialCheck; // work thread only
    int m_nTotalCount = -1;
    int m_nPageNo = -1;
    bool m_bResultReady = false;
    mutable boost::shared_mutex m_mutexResult;
    mutable boost::shared_mutex m_mutexSerialNo;
    std::atomic<orvane::PFN_AcsEventCallBack> m_pfnEventCallBack{nullptr};
    std::atomic<void*> m_pUserData{nullptr};
    std::vector<ACCSearchAlarmInfoStruct> m_vecCollected;
    // Search modes by device, under m_mutexResult: devices of running host searches, and the
    // device of the running page search ("" none).
    std::set<std::string> m_setHostSearchDevices;
    std::string m_strPageSearchDevice;
    PictureUploader m_fnPictureUploader;
    std::unique_ptr<Keel::details::CTaskLoop> m_pSearchReplies;

    uint32_t m_uMaxGapRows = kDefaultMaxGapRows;
    SerialCheckSource m_fnSerialCheckSource;

    // The open batch (work thread only): its file and the inserts made into it, whose notices
    // wait for the commit.
    bool m_bBatchOpen = false;
    std::string m_strBatchDB;
    std::vector<CBatchedEvent> m_vecBatch;

    // Live inserts posted and not yet run, and the picture addresses that arrived for them.
    std::mutex m_mutexPictures;
    std::unordered_set<std::string> m_setWaitingInserts;
    std::unordered_map<std::string, PictureUpdate> m_mapWaitingPictures;
};

} // namespace Doorward
