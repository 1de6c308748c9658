#include "logical/NetWork/AccessDownLoadMgr.h"

#include "Gantry/Gantry.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Error.h"
#include "Keel/FileUtil.h"
#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "krt/krt.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FingerData.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/RefPtr.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Doorward {
namespace {

const char* kLogger = "GANTRY";
constexpr size_t kBatchSize = 1000;
constexpr int kPathMax = 260;

} // namespace

const char* DownloadResultText(int code)
{
    switch (code) {
    case kDownloadCardFailed:
        return "Download Card Permission Failed";
    case kDownloadFingerFailed:
        return "Download Finger Failed";
    case kDownloadDeviceOffline:
        return "Device is offline or not exist";
    case kDownloadNoCards:
        return "No Cards Need to Download";
    case kDownloadCardDataError:
        return "Card Data Error";
    case kDownloadPlanDataError:
        return "Plan Template Data Error";
    case kDownloadFingerDataError:
        return "Finger Data Error";
    case kDownloadBuildXmlFailed:
        return "Build XML Failed";
    case kDownloadFaceDataError:
        return "Face Data Error";
    case kDownloadFaceFull:
        return "Device Face Data Full";
    default:
        return "";
    }
}

CDoorAccessDownloadMgr::DeviceFacts CDoorAccessDownloadMgr::ReadDeviceFacts(const std::string& deviceGuid)
{
    DeviceFacts facts;
    facts.guid = deviceGuid;
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!dm)
        return facts;
    if (orvane::IAbstractZebDevice* device = dm->GetDevice(deviceGuid)) {
        facts.type = device->GetDeviceType();
        facts.caps = device->GetCapabilities();
        dm->ReleaseDevice(device);
    }
    return facts;
}

bool CDoorAccessDownloadMgr::WantsChanges(const DeviceFacts& kind, bool changesOnly)
{
    // A door station that cannot take changes always gets the whole list.
    return changesOnly && !(kind.type == kOutdoorDeviceType && !kind.caps.bChangesDownload);
}

void CDoorAccessDownloadMgr::SetBatchCount(DeviceDownloadState& rec, int type, size_t items)
{
    if (type == kOutdoorDeviceType) {
        rec.iBatchCount = 1;
        rec.bSingleBatch = true;
    } else {
        rec.iBatchCount = std::max<int>(1, static_cast<int>((items + kBatchSize - 1) / kBatchSize));
    }
}

bool CDoorAccessDownloadMgr::SendDocument(const std::string& deviceGuid, const std::string& text)
{
    // The target holds at most 255 characters and its NUL; a longer GUID is not sent cut.
    if (deviceGuid.size() > 255)
        return false;
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::memcpy(target.szDevId, deviceGuid.data(), deviceGuid.size());
    return Gantry::Gantry_SetDevConfig(target, text.c_str()) == 0;
}

CDoorAccessDownloadMgr::CDoorAccessDownloadMgr()
{
    qRegisterMetaType<CDoorAccessDownloadMgrObserver::Param>("CDoorAccessDownloadMgrObserver::Param");
    InitManagerPrivate();
}

CDoorAccessDownloadMgr::~CDoorAccessDownloadMgr()
{
    // No reply may reach a manager that is going.
    Gantry::Gantry_SetDevConfigCallBack(nullptr, nullptr);
}

bool CDoorAccessDownloadMgr::InitManagerPrivate()
{
    const int rc = Gantry::Gantry_SetDevConfigCallBack(&CDoorAccessDownloadMgr::DoorAccessDownloadCallBack, this);
    if (rc != 0) {
        KLOG_ERROR(kLogger, "Gantry_SetDevConfigCallBack Set Door Access Call Back Error: error code %d", rc);
        return false;
    }
    return true;
}

bool CDoorAccessDownloadMgr::UnInitManagerPrivate()
{
    return true;
}

std::string CDoorAccessDownloadMgr::GetFacePictureDir()
{
    char buf[kPathMax] = {0};
    // A path that does not fit fails; a cut one would name another folder.
    if (KRT_GetCurExePath(buf, sizeof(buf)) != 0)
        return std::string();
    std::string path = krt::NormalizePath(buf);
    const size_t slash = path.rfind('/');
    path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + "FacePicture";
    KRT_DIR dir = KRT_OpenDir(path.c_str());
    if (!dir)
        KRT_MakeDir(path.c_str());
    KRT_CloseDir(dir);
    return path;
}

// ---- state ----

void CDoorAccessDownloadMgr::ClearResultDetails()
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_mapItemResults.clear();
}

void CDoorAccessDownloadMgr::ClearRemoveCards()
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_mapRemoveByGroup.clear();
    m_mapRemoveByDevice.clear();
}

void CDoorAccessDownloadMgr::ClearAddCards()
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_mapAddByGroup.clear();
    m_mapAddByDevice.clear();
}

void CDoorAccessDownloadMgr::GetDeviceResultDetails(std::vector<DownErrorInfo>& items, const std::string& groupGuid,
                                                    const std::string& deviceGuid)
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    const std::vector<DownErrorInfo>& found = m_mapItemResults[groupGuid][deviceGuid];
    items.insert(items.end(), found.begin(), found.end());
}

std::vector<DeviceDownloadState> CDoorAccessDownloadMgr::GetDevicePlan() const
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    return m_vecDevicePlan;
}

std::vector<DeviceDownloadState> CDoorAccessDownloadMgr::GetGroupDevices(const std::string& groupGuid) const
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    auto it = m_mapGroupDevices.find(groupGuid);
    return it == m_mapGroupDevices.end() ? std::vector<DeviceDownloadState>() : it->second;
}

// ---- collection ----

void CDoorAccessDownloadMgr::CollectGroupDownloadData(const std::vector<std::string>& groupGuids)
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_mapGroupDevices.clear();
    for (const std::string& groupGuid : groupGuids) {
        CRefPtr<CAcessGroup> group = Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(groupGuid);
        if (!group)
            continue;
        std::vector<std::string> devices, whole;
        group->GetDeviceIDs(devices, whole);
        devices.insert(devices.end(), whole.begin(), whole.end());
        std::vector<std::string> withRows;
        CardStatusTableSession::QueryDevicesByGroupGuid(groupGuid, withRows);
        std::unordered_set<std::string> listed(devices.begin(), devices.end());
        for (const std::string& d : withRows) {
            if (listed.insert(d).second)
                devices.push_back(d);
        }
        CardLists removals, additions;
        std::vector<DeviceDownloadState> records;
        for (const std::string& deviceGuid : devices) {
            const DeviceFacts kind = ReadDeviceFacts(deviceGuid);
            const bool full = !WantsChanges(kind, m_bChangesOnly);
            std::vector<CardStatusInfo> toAdd, toRemove;
            CardStatusTableSession::QueryCardStatusByDeviceGuidAndGroupGuid(groupGuid, deviceGuid, toAdd, toRemove,
                                                                            full);
            DeviceDownloadState rec;
            rec.strDeviceGUID = deviceGuid;
            SetBatchCount(rec, kind.type, toAdd.size() + toRemove.size());
            removals[deviceGuid] = std::move(toRemove);
            additions[deviceGuid] = std::move(toAdd);
            records.push_back(rec);
        }
        m_mapGroupDevices[groupGuid] = std::move(records);
        m_mapRemoveByGroup[groupGuid] = std::move(removals);
        m_mapAddByGroup[groupGuid] = std::move(additions);
    }
}

void CDoorAccessDownloadMgr::GetDeviceGroups(std::vector<std::string>& groups, const std::string& deviceGuid) const
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    for (const auto& kv : m_mapGroupDevices) {
        for (const DeviceDownloadState& rec : kv.second) {
            if (rec.strDeviceGUID == deviceGuid) {
                groups.push_back(kv.first);
                break;
            }
        }
    }
}

void CDoorAccessDownloadMgr::GetCardGroupsOnDevice(std::vector<std::string>& groups, const std::string& deviceGuid,
                                                   const std::string& cardGuid) const
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    auto scan = [&](const std::map<std::string, CardLists>& byGroup) {
        for (const auto& kv : byGroup) {
            if (std::find(groups.begin(), groups.end(), kv.first) != groups.end())
                continue;
            auto dev = kv.second.find(deviceGuid);
            if (dev == kv.second.end())
                continue;
            for (const CardStatusInfo& info : dev->second) {
                if (info.CardGuid == cardGuid) {
                    groups.push_back(kv.first);
                    break;
                }
            }
        }
    };
    scan(m_mapAddByGroup);
    scan(m_mapRemoveByGroup);
}

// ---- planning ----

bool CDoorAccessDownloadMgr::StartGroupDownload(const std::vector<std::string>& groupGuids, bool changesOnly,
                                                bool deletion)
{
    boost::unique_lock<boost::shared_mutex> run(m_runLock);
    const std::string dir = GetFacePictureDir();
    if (dir.empty() || !Keel::FileUtil::DeleteDir(dir))
        KLOG_INFO(kLogger, "[CDoorAccessDownloadMgr::StartGroupDownload] Delete pciture dir failed, path : %s",
                  dir.c_str());
    std::vector<std::string> deviceGuids;
    {
        std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
        m_bDeletion = deletion;
        m_bChangesOnly = changesOnly;
        m_vecCurGroups = groupGuids;
        m_mapSent.clear();
        m_setGroupsPosted.clear();
        m_mapFullRemovals.clear();
        m_setFacePaths.clear();
        ClearResultDetails();
        ClearRemoveCards();
        ClearAddCards();
        CollectGroupDownloadData(groupGuids);
        std::unordered_set<std::string> seen;
        for (const auto& kv : m_mapGroupDevices) {
            for (const DeviceDownloadState& rec : kv.second) {
                if (seen.insert(rec.strDeviceGUID).second)
                    deviceGuids.push_back(rec.strDeviceGUID);
            }
        }
        m_vecDevicePlan.clear();
    }
    for (const std::string& deviceGuid : deviceGuids) {
        const DeviceFacts kind = ReadDeviceFacts(deviceGuid);
        std::vector<CardStatusInfo> toAdd, toRemove;
        if (WantsChanges(kind, changesOnly)) {
            CardStatusTableSession::QueryCardStatusByDeviceGuid(groupGuids, deviceGuid, toAdd, toRemove);
        } else {
            // The removal rows stay until the device confirmed the download; a refused or
            // failed document must not lose them.
            CardStatusTableSession::QueryFullCardStatusByDeviceGuidKeepingRemovals(groupGuids, deviceGuid, toAdd);
            std::map<std::string, std::vector<std::string>> left;
            for (const std::string& g : groupGuids) {
                std::vector<CardStatusInfo> unused, removals;
                CardStatusTableSession::QueryCardStatusByDeviceGuidAndGroupGuid(g, deviceGuid, unused, removals, false);
                for (const CardStatusInfo& r : removals)
                    left[g].push_back(r.CardGuid);
            }
            std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
            if (!left.empty())
                m_mapFullRemovals[deviceGuid] = std::move(left);
        }
        DeviceDownloadState rec;
        rec.strDeviceGUID = deviceGuid;
        SetBatchCount(rec, kind.type, toAdd.size() + toRemove.size());
        rec.bChangesDownload = kind.caps.bChangesDownload;
        std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
        m_mapAddByDevice[deviceGuid] = std::move(toAdd);
        m_mapRemoveByDevice[deviceGuid] = std::move(toRemove);
        m_vecDevicePlan.push_back(rec);
    }
    if (!deviceGuids.empty()) {
        DownloadAccDev(deviceGuids);
    } else {
        for (const std::string& g : groupGuids) {
            NotifyDeviceResult(g, std::string(), 1, kDownloadNoCards);
            NotifyGroupResult(g, 1);
        }
    }
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_vecCurGroups.clear();
    m_strCurDevice.clear();
    return true;
}

// ---- sending ----

bool CDoorAccessDownloadMgr::DownloadAccDev(const std::vector<std::string>& deviceGuids)
{
    if (!CHostPointerHolder::Instance()->GetDeviceManager())
        return false;
    // One pass over the organisations, so each card's department is a lookup.
    m_mapOrgIndex = CurrentOrgIndexes();
    m_strFaceDir = GetFacePictureDir();

    for (const std::string& deviceGuid : deviceGuids) {
        DeviceDownloadState rec;
        std::vector<std::string> groups;
        {
            std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
            m_strCurDevice = deviceGuid;
            for (const DeviceDownloadState& d : m_vecDevicePlan) {
                if (d.strDeviceGUID == deviceGuid) {
                    rec = d;
                    break;
                }
            }
            m_vecCurGroups.clear();
            GetDeviceGroups(m_vecCurGroups, deviceGuid);
            groups = m_vecCurGroups;
            SentDevice& sent = m_mapSent[deviceGuid];
            sent.groups = groups;
        }
        size_t cursor = 0;
        for (int batch = 1; batch <= rec.iBatchCount; ++batch) {
            if (rec.bSingleBatch) {
                std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
                m_vecBatchAdd = m_mapAddByDevice[deviceGuid];
                m_vecBatchRemove = m_mapRemoveByDevice[deviceGuid];
            } else {
                GetBatchCards(cursor, deviceGuid);
            }
            {
                std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
                m_mapSent[deviceGuid].batches.insert(batch);
            }
            std::string text;
            int code = BuildDownloadDocument(text, deviceGuid, groups, batch);
            if (code == 0) {
                // A summary only: the document carries card passwords and fingerprint templates.
                KLOG_INFO(kLogger,
                          "[CDoorAccessDownloadMgr::Download] Create Downloading XML SUCCESS: device %s, batch %d of "
                          "%d, additions %zu, removals %zu",
                          deviceGuid.c_str(), batch, rec.iBatchCount, m_vecBatchAdd.size(), m_vecBatchRemove.size());
                if (!SendDocument(deviceGuid, text))
                    code = kDownloadDeviceOffline;
            }
            if (code != 0) {
                DownDoorAccessReturnParam made;
                made.iKind = 0;
                made.strDeviceGUID = deviceGuid;
                made.vecGroupGUIDs = groups;
                made.iBatchIndex = batch;
                made.iSourceIndex = 1;
                made.iResultStatus = 0;
                made.iFingerStatus = 0;
                made.iFaceStatus = 0;
                UpdateDownloadResult(made, code);
            }
        }
    }
    return true;
}

void CDoorAccessDownloadMgr::GetBatchCards(size_t& cursor, const std::string& deviceGuid)
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    m_vecBatchAdd.clear();
    m_vecBatchRemove.clear();
    // By reference: a large device is cut without copying its lists per batch.
    const std::vector<CardStatusInfo>& removals = m_mapRemoveByDevice[deviceGuid];
    const std::vector<CardStatusInfo>& additions = m_mapAddByDevice[deviceGuid];
    const size_t r = removals.size();
    const size_t a = additions.size();
    if (cursor < r) {
        const size_t end = std::min(r, cursor + kBatchSize);
        m_vecBatchRemove.assign(removals.begin() + cursor, removals.begin() + end);
        cursor = end;
    }
    const size_t room = kBatchSize - m_vecBatchRemove.size();
    if (room > 0 && cursor >= r && cursor - r < a) {
        const size_t from = cursor - r;
        const size_t end = std::min(a, from + room);
        m_vecBatchAdd.assign(additions.begin() + from, additions.begin() + end);
        cursor += end - from;
    }
}

bool CDoorAccessDownloadMgr::StopDownload(const std::string& deviceGuid)
{
    if (deviceGuid.empty())
        return false;
    static const char kStop[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><table><head version=\"1.0\" "
                                "charset=\"utf-8\"/><params configCmd=\"3003\"/></table>";
    static_assert(sizeof(kStop) - 1 == 116, "the stop document is 116 bytes");
    return SendDocument(deviceGuid, kStop);
}

// ---- replies ----

int CDoorAccessDownloadMgr::DoorAccessDownloadCallBack(const char* /*devId*/, const char* xml, void* user)
{
    if (!user)
        return -1;
    auto* self = static_cast<CDoorAccessDownloadMgr*>(user);
    DownDoorAccessReturnParam reply;
    std::vector<DownErrorInfo> errors;
    if (!ParseDoorAccessGantryCallBack(reply, errors, xml))
        return -1;
    if (reply.iSourceIndex != 1) {
        // Not a group download's: the result of a page's own card batch, for the page that waits.
        if (reply.iKind == 0)
            self->TakeCardBatchResult(reply, errors);
        return 0;
    }
    {
        // A reply for a batch this run has not sent, or for other groups than the run sent
        // the device, is left from an earlier run: it must not touch this run's plan.
        std::lock_guard<std::recursive_mutex> lock(self->m_replyMutex);
        auto sent = self->m_mapSent.find(reply.strDeviceGUID);
        if (sent == self->m_mapSent.end() || !sent->second.batches.count(reply.iBatchIndex) ||
            sent->second.groups != reply.vecGroupGUIDs) {
            KLOG_INFO(kLogger, "[CDoorAccessDownloadMgr] reply of device %s batch %d is not of this run, dropped",
                      reply.strDeviceGUID.c_str(), reply.iBatchIndex);
            return 0;
        }
        // A batch has one result; a repeated one is not counted again.
        if (reply.iKind == 0 && sent->second.results.count(reply.iBatchIndex))
            return 0;
    }
    if (!errors.empty())
        self->RecordItemResults(reply.strDeviceGUID, errors);
    const bool faceFull =
        std::any_of(errors.begin(), errors.end(), [](const DownErrorInfo& e) { return e.iFaceErrorCode == 3; });
    self->UpdateDownloadResult(reply, faceFull ? -1 : 0);
    return 0;
}

bool CDoorAccessDownloadMgr::DownloadCardAuthAndWait(const std::string& deviceGuid,
                                                     const std::vector<std::string>& cardIds, int sourceIndex,
                                                     std::vector<std::string>& confirmed)
{
    confirmed.clear();
    // Each batch carries its own tag, so a late result of an earlier batch is not taken for it.
    const std::string tag = Keel::GuidUtil::CreateGuid();
    auto wait = std::make_shared<CardBatchWait>();
    wait->strDeviceGUID = deviceGuid;
    wait->iSourceIndex = sourceIndex;
    {
        std::lock_guard<std::mutex> lock(m_cardBatchMutex);
        m_mapCardBatchWaits[tag] = wait;
    }
    // Registered before the send: a gateway may answer inside the sending call.
    const bool sent = SendCardAuth(deviceGuid, cardIds, sourceIndex, tag);
    bool answered = false;
    {
        std::unique_lock<std::mutex> lock(m_cardBatchMutex);
        if (sent)
            answered = m_cardBatchDone.wait_for(lock, std::chrono::milliseconds(m_nCardBatchWaitMs.load()),
                                                [&] { return wait->bDone; });
        m_mapCardBatchWaits.erase(tag);
    }
    if (!sent)
        return false;
    if (!answered) {
        KLOG_ERROR(kLogger, "[CDoorAccessDownloadMgr] card batch of device %s (source %d) got no result within %d ms",
                   deviceGuid.c_str(), sourceIndex, m_nCardBatchWaitMs.load());
        Keel::Error::SetLastError(Gantry::kErrorSource, Gantry::kTimedOut);
        return false;
    }
    std::unordered_set<std::string> failed;
    int deviceCode = 0;
    for (const DownErrorInfo& e : wait->errors) {
        failed.insert(e.strID);
        if (deviceCode == 0)
            deviceCode = e.iCardErrorCode;
    }
    const std::unordered_set<std::string> batch(cardIds.begin(), cardIds.end());
    std::unordered_set<std::string> applied;
    for (const std::string& id : wait->reply.vecSucceedIDs) {
        if (batch.count(id) && !failed.count(id) && applied.insert(id).second)
            confirmed.push_back(id);
    }
    if (wait->reply.iResultStatus == 0 && applied.size() == batch.size())
        return true;
    if (deviceCode != 0)
        Keel::Error::SetLastError(kDeviceItemErrorSource, deviceCode);
    else
        Keel::Error::SetLastError(Gantry::kErrorSource, Gantry::kRefused);
    return false;
}

void CDoorAccessDownloadMgr::TakeCardBatchResult(const DownDoorAccessReturnParam& reply,
                                                 const std::vector<DownErrorInfo>& errors)
{
    {
        std::lock_guard<std::mutex> lock(m_cardBatchMutex);
        const auto it = reply.vecGroupGUIDs.size() == 1 ? m_mapCardBatchWaits.find(reply.vecGroupGUIDs.front())
                                                        : m_mapCardBatchWaits.end();
        if (it == m_mapCardBatchWaits.end() || it->second->bDone || it->second->strDeviceGUID != reply.strDeviceGUID ||
            it->second->iSourceIndex != reply.iSourceIndex) {
            KLOG_INFO(kLogger,
                      "[CDoorAccessDownloadMgr] card batch result of device %s (source %d) has no waiter, dropped",
                      reply.strDeviceGUID.c_str(), reply.iSourceIndex);
            return;
        }
        it->second->reply = reply;
        it->second->errors = errors;
        it->second->bDone = true;
    }
    m_cardBatchDone.notify_all();
}

void CDoorAccessDownloadMgr::RecordItemResults(const std::string& deviceGuid, const std::vector<DownErrorInfo>& items)
{
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    // The groups of each card on the device, found once per card through an index.
    std::unordered_map<std::string, std::vector<std::string>> groupsOfCard;
    for (const char* which : {"add", "remove"}) {
        const auto& byGroup = std::strcmp(which, "add") == 0 ? m_mapAddByGroup : m_mapRemoveByGroup;
        for (const auto& kv : byGroup) {
            auto dev = kv.second.find(deviceGuid);
            if (dev == kv.second.end())
                continue;
            for (const CardStatusInfo& info : dev->second) {
                std::vector<std::string>& g = groupsOfCard[info.CardGuid];
                if (std::find(g.begin(), g.end(), kv.first) == g.end())
                    g.push_back(kv.first);
            }
        }
    }
    for (const DownErrorInfo& item : items) {
        auto it = groupsOfCard.find(item.strID);
        if (it == groupsOfCard.end())
            continue;
        for (const std::string& g : it->second)
            m_mapItemResults[g][deviceGuid].push_back(item);
    }
}

void CDoorAccessDownloadMgr::UpdateDownloadResult(const DownDoorAccessReturnParam& reply, int code)
{
    struct Write {
        std::string group;
        std::vector<std::string> confirmedRemovals;
        std::vector<CardDownStatusItem> statuses;
    };
    std::vector<Write> writes;
    std::vector<CDoorAccessDownloadMgrObserver::Param> notices;
    auto notice = [&](int kind, const std::string& group, const std::string& device, int state, int resultCode,
                      int percent) {
        CDoorAccessDownloadMgrObserver::Param p;
        p.iKind = kind;
        p.iResultCode = resultCode;
        p.iProgress = percent;
        p.iState = state;
        p.strGroupGUID = group;
        p.strDeviceGUID = device;
        p.bDeletion = kind == 0 ? false : m_bDeletion;
        notices.push_back(p);
    };
    {
        std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
        DeviceDownloadState* d = nullptr;
        for (DeviceDownloadState& rec : m_vecDevicePlan) {
            if (rec.strDeviceGUID == reply.strDeviceGUID) {
                d = &rec;
                break;
            }
        }
        if (d && reply.iKind == 0) {
            SentDevice& sent = m_mapSent[reply.strDeviceGUID];
            sent.results.insert(reply.iBatchIndex);
            if (code != 0 && code != -1)
                sent.allResultsOk = false;
            if (reply.iResultStatus != 0)
                sent.allResultsOk = false;
            for (const std::string& g : reply.vecGroupGUIDs) {
                Write w;
                w.group = g;
                w.confirmedRemovals = reply.vecSucceedIDs;
                writes.push_back(std::move(w));
            }
            if (!m_bDeletion) {
                std::vector<CardDownStatusItem> list;
                std::unordered_map<std::string, size_t> pos;
                for (const std::string& id : reply.vecSucceedIDs) {
                    if (pos.emplace(id, list.size()).second) {
                        CardDownStatusItem item;
                        item.CardGuid = id;
                        list.push_back(item);
                    }
                }
                for (size_t gi = 0; gi < reply.vecGroupGUIDs.size(); ++gi) {
                    const std::vector<DownErrorInfo>& items =
                        m_mapItemResults[reply.vecGroupGUIDs[gi]][reply.strDeviceGUID];
                    for (const DownErrorInfo& item : items) {
                        auto found = pos.find(item.strID);
                        if (found == pos.end()) {
                            found = pos.emplace(item.strID, list.size()).first;
                            CardDownStatusItem fresh;
                            fresh.CardGuid = item.strID;
                            list.push_back(fresh);
                        }
                        CardDownStatusItem& entry = list[found->second];
                        if (item.iCardErrorCode != 0)
                            entry.DownStatus = 1;
                        if (item.iFingerErrorCode != 1)
                            entry.FingerDownStatus = 1;
                        if (item.iFaceErrorCode != 1)
                            entry.FaceDownStatus = 1;
                    }
                    if (!list.empty())
                        writes[gi].statuses = list;
                }
            }
            if (code != 0 && code != -1) {
                d->iState = 1;
                d->iResultCode = code;
            } else if (d->iState == 0) {
                if (reply.iResultStatus != 0) {
                    d->iState = 1;
                    d->iResultCode = kDownloadCardFailed;
                } else if (reply.iFingerStatus == 0 && reply.iFaceStatus == 0) {
                    d->iState = 0;
                    d->iResultCode = kDownloadOk;
                } else {
                    d->iState = 2;
                    if (reply.iFingerStatus == 0)
                        d->iResultCode = code == -1 ? kDownloadFaceFull : kDownloadFaceDataError;
                    else if (reply.iFaceStatus == 0)
                        d->iResultCode = kDownloadFingerFailed;
                }
            } else if (d->iState == 1) {
                if (reply.iResultStatus != 0) {
                    d->iState = 1;
                    d->iResultCode = kDownloadCardFailed;
                } else {
                    d->iState = 2;
                }
            }
            // Finished once every batch 1..count has its result, in whatever order they came.
            bool all = static_cast<int>(sent.results.size()) >= d->iBatchCount;
            for (int b = 1; all && b <= d->iBatchCount; ++b)
                all = sent.results.count(b) != 0;
            if (all && !d->bFinished) {
                d->bFinished = true;
                if (!m_bDeletion) {
                    for (const std::string& g : reply.vecGroupGUIDs)
                        notice(1, g, d->strDeviceGUID, d->iState, d->iResultCode, 0);
                }
                // The full plan's removals are done once every batch was taken.
                auto full = m_mapFullRemovals.find(d->strDeviceGUID);
                if (full != m_mapFullRemovals.end()) {
                    if (sent.allResultsOk) {
                        for (auto& kv : full->second) {
                            Write w;
                            w.group = kv.first;
                            w.confirmedRemovals = kv.second;
                            writes.push_back(std::move(w));
                        }
                    }
                    m_mapFullRemovals.erase(full);
                }
            }
            if (d->bFinished) {
                for (const std::string& g : reply.vecGroupGUIDs) {
                    auto it = m_mapGroupDevices.find(g);
                    if (it == m_mapGroupDevices.end())
                        continue;
                    for (DeviceDownloadState& rec : it->second) {
                        if (rec.strDeviceGUID == d->strDeviceGUID)
                            rec = *d;
                    }
                }
            }
        } else if (d && reply.iKind == 1) {
            if (reply.iBatchIndex != d->iLastProgressBatch) {
                d->iLastProgressBatch = reply.iBatchIndex;
                d->iCompletedProgress += d->iLastProgress;
            }
            d->iLastProgress = reply.iFinished;
            const int percent = (d->iCompletedProgress + reply.iFinished) / std::max(1, d->iBatchCount);
            if (!m_bDeletion) {
                for (const std::string& g : reply.vecGroupGUIDs)
                    notice(0, g, d->strDeviceGUID, 0, 0, percent);
            }
        }
        for (const std::string& g : reply.vecGroupGUIDs) {
            auto it = m_mapGroupDevices.find(g);
            if (it == m_mapGroupDevices.end() || it->second.empty() || m_setGroupsPosted.count(g))
                continue;
            bool allFinished = true, allOk = true, allFailed = true;
            for (const DeviceDownloadState& rec : it->second) {
                allFinished = allFinished && rec.bFinished;
                allOk = allOk && rec.iState == 0;
                allFailed = allFailed && rec.iState == 1;
            }
            if (allFinished) {
                // Once per run: later replies of a finished group do not post it again.
                m_setGroupsPosted.insert(g);
                notice(2, g, std::string(), allOk ? 0 : (allFailed ? 1 : 2), 0, 0);
            }
        }
    }
    // The card-status writes of one reply go in one transaction, outside the reply lock.
    bool any = false;
    for (const Write& w : writes)
        any = any || !w.confirmedRemovals.empty() || !w.statuses.empty();
    if (any) {
        bool ok = CardStatusTableSession::BeginTransaction();
        for (const Write& w : writes) {
            if (!w.confirmedRemovals.empty())
                ok = CardStatusTableSession::DeleteCardStatusByCardGuidAndDeviceGuidAndGroupGuidAndRemoveFlag(
                         w.group, reply.strDeviceGUID, w.confirmedRemovals) &&
                     ok;
            if (!w.statuses.empty())
                ok = CardStatusTableSession::ModifyDownStatus(w.group, reply.strDeviceGUID, w.statuses) && ok;
        }
        ok = CardStatusTableSession::CommitTransaction() && ok;
        if (!ok)
            KLOG_ERROR(kLogger,
                       "[CDoorAccessDownloadMgr::UpdateDownloadResult] card status of device %s batch %d not stored",
                       reply.strDeviceGUID.c_str(), reply.iBatchIndex);
    }
    for (const CDoorAccessDownloadMgrObserver::Param& p : notices)
        PostNotice(p);
}

void CDoorAccessDownloadMgr::NotifyDeviceProgress(const std::string& group, const std::string& device, int percent)
{
    CDoorAccessDownloadMgrObserver::Param p;
    p.iKind = 0;
    p.iProgress = percent;
    p.strGroupGUID = group;
    p.strDeviceGUID = device;
    PostNotice(p);
}

void CDoorAccessDownloadMgr::NotifyDeviceResult(const std::string& group, const std::string& device, int state,
                                                int code)
{
    CDoorAccessDownloadMgrObserver::Param p;
    p.iKind = 1;
    p.iResultCode = code;
    p.iState = state;
    p.strGroupGUID = group;
    p.strDeviceGUID = device;
    p.bDeletion = m_bDeletion;
    PostNotice(p);
}

void CDoorAccessDownloadMgr::NotifyGroupResult(const std::string& group, int result)
{
    CDoorAccessDownloadMgrObserver::Param p;
    p.iKind = 2;
    p.iState = result;
    p.strGroupGUID = group;
    p.bDeletion = m_bDeletion;
    PostNotice(p);
}

void CDoorAccessDownloadMgr::PostNotice(const CDoorAccessDownloadMgrObserver::Param& param)
{
    PostNotification(param);
}

} // namespace Doorward
