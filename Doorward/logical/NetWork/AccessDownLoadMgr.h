#pragma once

#include "Keel/Noncopyable.h"
#include "Keel/Singleton.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IBaseObserver.h"
#include "logical/BaseManager.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/NetWork/AccessDefinations.h"
#include "logical/ObserverableWrap.h"
#include "logical/RefPtr.h"

#include <QMetaType>

#include <boost/thread/shared_mutex.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TiXmlElement;

namespace Doorward {

class CCard;
class CPersonel;

// One device's place in a download run.
struct DeviceDownloadState {
    std::string strDeviceGUID;
    bool bFinished = false; // every batch has its result
    int iState = 0;         // 0 no failure so far, 1 failed, 2 partly failed
    int iResultCode = 0;
    int iBatchCount = 1;
    int iLastProgressBatch = 0;
    int iCompletedProgress = 0;
    int iLastProgress = 0;
    bool bSingleBatch = false;
    bool bChangesDownload = false;
};

class CDoorAccessDownloadMgrObserver : public orvane::IBaseObserver {
public:
    struct Param {
        int iKind = 3; // 0 device progress, 1 device result, 2 group result
        int iResultCode = 0;
        int iProgress = 0;
        int iState = 0; // kind 1: the device's state; kind 2: the group's result
        std::string strGroupGUID;
        std::string strDeviceGUID;
        bool bDeletion = false;
    };
    virtual void OnNotify(const Param& param) = 0;

protected:
    ~CDoorAccessDownloadMgrObserver() = default;
};

// Result codes of a device (the result dialog shows a text beside each).
enum DownloadResultCode {
    kDownloadOk = 0,
    kDownloadCardFailed = 1,
    kDownloadFingerFailed = 2,
    kDownloadDeviceOffline = 3,
    kDownloadNoCards = 4,
    kDownloadCardDataError = 5,
    kDownloadPlanDataError = 6,
    kDownloadFingerDataError = 7,
    kDownloadBuildXmlFailed = 8,
    kDownloadFaceDataError = 9,
    kDownloadFaceFull = 10,
};
// The text of a result code; empty for 0 and unknown codes.
const char* DownloadResultText(int code);

// Downloads the access rights of access groups to their devices, batch by batch, and follows
// the devices' replies. Reached as Keel::CSingleton<CDoorAccessDownloadMgr>::Instance().
//
// Locks: the run lock serialises runs (held exclusively for a whole StartGroupDownload); the
// reply lock guards what replies read and write (plan, group devices, item results, the
// group maps). Card-status writes run in a transaction of their own after the reply lock is
// let go.
class CDoorAccessDownloadMgr : public Keel::CSingleton<CDoorAccessDownloadMgr>,
                               public Keel::CNoncopyable,
                               public CBaseManager,
                               public CObserverableWrap<CDoorAccessDownloadMgr, CDoorAccessDownloadMgrObserver> {
    friend class Keel::CSingleton<CDoorAccessDownloadMgr>;

public:
    virtual ~CDoorAccessDownloadMgr();

    // Downloads the groups' permissions: changes only (3002) or everything (3001); deletion
    // when the groups are being deleted. Returns when every batch has been handed to the
    // gateway; always true.
    bool StartGroupDownload(const std::vector<std::string>& groupGuids, bool changesOnly, bool deletion);
    // Sends the stop document to the device; false for an empty GUID or a refused send.
    bool StopDownload(const std::string& deviceGuid);
    // Builds and sends the card authorities of the given cards to one device with its own
    // source index (3 multi-authentication, 4 first card). True when the gateway took it.
    bool DownloadCardAuthToDevice(const std::string& deviceGuid, const std::vector<std::string>& cardIds,
                                  int sourceIndex);
    // The same batch, then waits (at most the card batch wait limit) for the device's result
    // of it. True only when the device applied every card; confirmed gets the card ids the
    // device reported applied (none when the gateway refused the batch or no result came).
    // On false the last error names the cause: the gateway's own when it refused the batch,
    // (gateway, timed out) when no result came in time, the device's code of a failed card
    // (source kDeviceItemErrorSource) when the result carries one, else (gateway, refused).
    bool DownloadCardAuthAndWait(const std::string& deviceGuid, const std::vector<std::string>& cardIds,
                                 int sourceIndex, std::vector<std::string>& confirmed);
    static constexpr int kDefaultCardBatchWaitMs = 30000;
    // Source of a device's own error code for a failed item, apart from the gateway's results
    // so that the host does not read the device's code as one of them.
    static constexpr int kDeviceItemErrorSource = 7;
    void SetCardBatchWaitLimit(int ms) { m_nCardBatchWaitMs = ms; }
    int GetCardBatchWaitLimit() const { return m_nCardBatchWaitMs; }

    void GetDeviceResultDetails(std::vector<DownErrorInfo>& items, const std::string& groupGuid,
                                const std::string& deviceGuid);
    // Copies of the run's state, for the result dialog and tests.
    std::vector<DeviceDownloadState> GetDevicePlan() const;
    std::vector<DeviceDownloadState> GetGroupDevices(const std::string& groupGuid) const;

    static int DoorAccessDownloadCallBack(const char* devId, const char* xml, void* user);
    static std::string GetFacePictureDir();

    // The steps of a run, public for their tests.
    void CollectGroupDownloadData(const std::vector<std::string>& groupGuids);
    bool DownloadAccDev(const std::vector<std::string>& deviceGuids);
    void GetBatchCards(size_t& cursor, const std::string& deviceGuid);
    int BuildDownloadDocument(std::string& text, const std::string& deviceGuid, const std::vector<std::string>& groups,
                              int batchIndex);
    void GetDeviceGroups(std::vector<std::string>& groups, const std::string& deviceGuid) const;
    void GetCardGroupsOnDevice(std::vector<std::string>& groups, const std::string& deviceGuid,
                               const std::string& cardGuid) const;
    void UpdateDownloadResult(const DownDoorAccessReturnParam& reply, int code);
    void RecordItemResults(const std::string& deviceGuid, const std::vector<DownErrorInfo>& items);
    void ClearResultDetails();
    void ClearRemoveCards();
    void ClearAddCards();
    // The batch lists of the document being built.
    const std::vector<CardStatusInfo>& BatchAdditions() const { return m_vecBatchAdd; }
    const std::vector<CardStatusInfo>& BatchRemovals() const { return m_vecBatchRemove; }

protected:
    bool InitManagerPrivate() override;
    bool UnInitManagerPrivate() override;

private:
    CDoorAccessDownloadMgr();

public:
    struct DeviceFacts {
        std::string guid;
        int type = 102;
        DeviceCapabilities caps;
    };

private:
    using CardLists = std::map<std::string, std::vector<CardStatusInfo>>; // by device GUID
    // What the host says of a device: its type (102 when it does not know it) and capabilities.
    static DeviceFacts ReadDeviceFacts(const std::string& deviceGuid);
    // Whether a download asked for changes only sends changes to this device, or its whole list.
    static bool WantsChanges(const DeviceFacts& kind, bool changesOnly);
    // One batch for a door station, else ceil(items / 1,000), at least 1.
    static void SetBatchCount(DeviceDownloadState& rec, int type, size_t items);
    static bool SendDocument(const std::string& deviceGuid, const std::string& text);
    // The card-authority batch; a non-empty batch tag goes out as its userData and comes back
    // in the device's replies.
    bool SendCardAuth(const std::string& deviceGuid, const std::vector<std::string>& cardIds, int sourceIndex,
                      const std::string& batchTag);
    // A result reply of a page's own card batch (source index other than 1).
    void TakeCardBatchResult(const DownDoorAccessReturnParam& reply, const std::vector<DownErrorInfo>& errors);

    void NotifyDeviceProgress(const std::string& group, const std::string& device, int percent);
    void NotifyDeviceResult(const std::string& group, const std::string& device, int state, int code);
    void NotifyGroupResult(const std::string& group, int result);
    void PostNotice(const CDoorAccessDownloadMgrObserver::Param& param);

    // Builders; the device facts are read once per document.
    bool BuildWeekSchedulesElement(TiXmlElement* parent);
    bool BuildHolidaySchedulesElement(TiXmlElement* parent);
    bool BuildPlanTemplatesElement(TiXmlElement* parent);
    bool BuildCardAuthoritiesElement(TiXmlElement* parent, const std::string& deviceGuid);
    bool BuildAddAuthoritiesElement(TiXmlElement* parent, const std::string& deviceGuid);
    bool BuildAuthElements(TiXmlElement* parent, const std::string& deviceGuid, const CardStatusInfo& info);
    bool BuildDelAuthoritiesElement(TiXmlElement* parent);
    void BuildDelAuthElements(TiXmlElement* parent, const CardStatusInfo& info);
    bool BuildFingerInfoElement(TiXmlElement* parent, const DeviceFacts& facts);
    int BuildFaceInfoElement(TiXmlElement* parent, const DeviceFacts& facts);
    int BuildFaceElements(TiXmlElement* parent, const DeviceFacts& facts, int status);
    bool GetFacePictureFileName(const unsigned char* data, int size, const std::string& cardId, std::string& path);
    void AddFaceDataError(const std::string& deviceGuid, const CardStatusInfo& info);
    void AddTargets(TiXmlElement* parent, const std::vector<CardReaderInfo>& readers);
    // orgIndex: each organisation's number by its ID, as the organisations stand now.
    bool FillAuthAttributes(TiXmlElement* auth, const std::string& deviceGuid, const CRefPtr<CCard>& card,
                            const std::string& planIndex, const std::string& doorRight, bool withEmployeeNo,
                            const std::unordered_map<std::string, int>& orgIndex);
    // Every organisation's number by its ID, read once for a document.
    static std::unordered_map<std::string, int> CurrentOrgIndexes();

    // Card batches of the pages waiting for their result, by batch tag.
    struct CardBatchWait {
        std::string strDeviceGUID;
        int iSourceIndex = 0;
        bool bDone = false;
        DownDoorAccessReturnParam reply;
        std::vector<DownErrorInfo> errors;
    };
    std::mutex m_cardBatchMutex;
    std::condition_variable m_cardBatchDone;
    std::map<std::string, std::shared_ptr<CardBatchWait>> m_mapCardBatchWaits;
    std::atomic<int> m_nCardBatchWaitMs{kDefaultCardBatchWaitMs};

    // The run lock, and the lock of what replies read and write.
    boost::shared_mutex m_runLock;
    mutable std::recursive_mutex m_replyMutex;

    std::vector<CardStatusInfo> m_vecBatchAdd;
    std::vector<CardStatusInfo> m_vecBatchRemove;
    bool m_bDeletion = false;
    std::map<std::string, std::map<std::string, std::vector<DownErrorInfo>>> m_mapItemResults;
    std::unordered_map<std::string, std::vector<DeviceDownloadState>> m_mapGroupDevices;
    std::map<std::string, CardLists> m_mapRemoveByGroup;
    std::map<std::string, CardLists> m_mapAddByGroup;
    bool m_bChangesOnly = true;
    std::vector<std::string> m_vecCurGroups;
    std::string m_strCurDevice;
    std::vector<DeviceDownloadState> m_vecDevicePlan;
    CardLists m_mapAddByDevice;
    CardLists m_mapRemoveByDevice;

    // What the run sent, so that a reply of an earlier or stopped run is told apart: per
    // device the batches sent and the groups their userData named.
    struct SentDevice {
        std::vector<std::string> groups;
        std::set<int> batches;
        std::set<int> results; // batches whose result has come
        bool allResultsOk = true;
    };
    std::map<std::string, SentDevice> m_mapSent;
    std::set<std::string> m_setGroupsPosted; // group results posted this run
    // Removal rows a full download leaves out, deleted once the device confirmed every batch:
    // device -> group -> card GUIDs.
    std::map<std::string, std::map<std::string, std::vector<std::string>>> m_mapFullRemovals;

    // Per document: the face files written in this run (two files never share a path), and
    // the indexes of the run's lookups.
    std::unordered_set<std::string> m_setFacePaths;
    std::string m_strFaceDir;
    std::unordered_map<std::string, int> m_mapOrgIndex;
    std::atomic<uint64_t> m_nFaceFiles{0};
};

} // namespace Doorward

Q_DECLARE_METATYPE(Doorward::CDoorAccessDownloadMgrObserver::Param)
