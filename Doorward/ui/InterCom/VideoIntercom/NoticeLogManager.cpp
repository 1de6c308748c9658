#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/PostToGui.h"
#include "logical/StoreTransaction.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"

#include <unordered_map>

#include <unordered_set>

namespace Doorward {

namespace {

const char kLogger[] = "ACC";
constexpr int kRollbackOrder = 71;
// The notice number the devices carry is the head of the notice's GUID.
constexpr size_t kNoticeIdLength = 24;

using ReadLock = boost::shared_lock<boost::shared_mutex>;
using WriteLock = boost::unique_lock<boost::shared_mutex>;

CPersonelManager* Persons()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

} // namespace

CNoticeLogManager::CNoticeLogManager(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<NoticeInfo>();
    qRegisterMetaType<NoticeInfo>("NoticeInfo");
    qRegisterMetaType<std::string>("std::string");
    qRegisterMetaType<time_t>("time_t");
    if (auto* listener = TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::Instance())
        connect(listener, &CVideoIntercomAlarmListener::SignalNoticeReceiptEvent, this,
                &CNoticeLogManager::OnSlotNoticeReceiptEvent);
}

CNoticeLogManager::~CNoticeLogManager()
{
    UnInit();
}

void CNoticeLogManager::Init()
{
    if (m_bInit)
        return;
    m_bRegistered = Persons()->RegisterObserver(this);
    CAccessControllerDBConn::AddRollbackListener(this, kRollbackOrder, [this] { Reload(); });
    std::vector<NoticeInfo> rows;
    if (!NoticeLogSession::QueryAllNoticeLog(rows))
        KLOG_ERROR(kLogger, "The notice log could not be read; it starts empty.");
    {
        WriteLock lock(m_mutex);
        for (NoticeInfo& row : rows)
            m_vecNotices.push_back(std::move(row));
    }
    m_bInit = true;
}

void CNoticeLogManager::UnInit()
{
    if (!m_bInit)
        return;
    if (m_bRegistered)
        Persons()->SyncUnregisterObserver(this);
    m_bRegistered = false;
    // Deletions that arrived and were not applied yet still reach the table.
    ApplyPendingDeletions();
    CAccessControllerDBConn::RemoveRollbackListener(this);
    {
        WriteLock lock(m_mutex);
        m_vecNotices.clear();
    }
    m_bInit = false;
}

void CNoticeLogManager::Reload()
{
    std::vector<NoticeInfo> rows;
    if (!NoticeLogSession::QueryAllNoticeLog(rows)) {
        KLOG_ERROR(kLogger, "The notice log could not be read again after a failed batch.");
        return;
    }
    WriteLock lock(m_mutex);
    m_vecNotices.swap(rows);
}

bool CNoticeLogManager::AddNotice(const NoticeInfo& notice)
{
    {
        CStoreTransaction tx;
        WriteLock lock(m_mutex);
        if (!NoticeLogSession::AddNoticeLog(notice) || !tx.Commit()) {
            KLOG_ERROR(kLogger, "The notice %s could not be stored.", notice.GUIID.c_str());
            return false;
        }
        m_vecNotices.push_back(notice);
    }
    emit SiganlAddNotice(notice);
    return true;
}

bool CNoticeLogManager::GetNotice(NoticeInfo& out, std::string guid) const
{
    ReadLock lock(m_mutex);
    for (const NoticeInfo& notice : m_vecNotices) {
        if (notice.GUIID == guid) {
            out = notice;
            return true;
        }
    }
    return false;
}

bool CNoticeLogManager::GetAllNotices(std::vector<NoticeInfo>& out) const
{
    ReadLock lock(m_mutex);
    out = m_vecNotices;
    return true;
}

void CNoticeLogManager::QueryNotices(std::vector<NoticeInfo>& out, const QString& subjectText,
                                     const QString& receiverText, int infoType, int64_t begin, int64_t end) const
{
    std::vector<NoticeInfo> rows;
    if (!NoticeLogSession::QueryNoticeLogBySendTime(rows, infoType, begin, end))
        KLOG_ERROR(kLogger, "The notice log could not be searched.");
    if (subjectText.isEmpty() && receiverText.isEmpty()) {
        out.swap(rows);
        return;
    }
    // Each receiver is looked up once per search, however many notices name it.
    std::unordered_map<std::string, std::string> names;
    auto nameOf = [&names](const std::string& id) -> const std::string& {
        auto it = names.find(id);
        if (it != names.end())
            return it->second;
        std::string name;
        CRefPtr<CPersonel> person = Persons()->GetPersonelByID(id);
        if (person && person->IsValid())
            name = person->GetFullPathName();
        return names.emplace(id, std::move(name)).first->second;
    };
    for (NoticeInfo& row : rows) {
        if (!subjectText.isEmpty() && !TesselGUIToolkit::ConvertToUnicode(row.Subject).contains(subjectText))
            continue;
        if (!receiverText.isEmpty()) {
            std::string joined;
            size_t start = 0;
            while (start <= row.Receiver.size()) {
                size_t stop = row.Receiver.find(';', start);
                if (stop == std::string::npos)
                    stop = row.Receiver.size();
                if (stop > start)
                    joined += nameOf(row.Receiver.substr(start, stop - start));
                start = stop + 1;
            }
            if (!TesselGUIToolkit::ConvertToUnicode(joined).contains(receiverText))
                continue;
        }
        out.push_back(std::move(row));
    }
}

std::string CNoticeLogManager::RemoveFromList(const std::string& list, const std::string& personId)
{
    return RemoveFromList(list, std::unordered_set<std::string>{personId});
}

std::string CNoticeLogManager::RemoveFromList(const std::string& list, const std::unordered_set<std::string>& personIds)
{
    std::string kept;
    kept.reserve(list.size());
    std::string part;
    size_t start = 0;
    while (start < list.size()) {
        size_t stop = list.find(';', start);
        if (stop == std::string::npos)
            stop = list.size();
        if (stop > start) {
            part.assign(list, start, stop - start);
            if (!personIds.count(part)) {
                kept += part;
                kept += ';';
            }
        }
        start = stop + 1;
    }
    return kept;
}

void CNoticeLogManager::OnSlotNoticeReceiptEvent(std::string strPersonID, std::string strNoticeID,
                                                 time_t /*tmOccurTime*/)
{
    ApplyNoticeReceipt(strNoticeID, strPersonID);
}

bool CNoticeLogManager::ApplyNoticeReceipt(const std::string& noticeId, std::string personId)
{
    if (noticeId.size() != kNoticeIdLength)
        return false;
    struct Change {
        size_t index;
        std::string unReader;
    };
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    std::vector<Change> changes;
    for (size_t i = 0; i < m_vecNotices.size(); ++i) {
        const NoticeInfo& notice = m_vecNotices[i];
        if (notice.GUIID.find(noticeId) == std::string::npos)
            continue;
        std::string unReader = RemoveFromList(notice.UnReader, personId);
        if (unReader == notice.UnReader)
            continue;
        if (!NoticeLogSession::ModifyUnReader(unReader, notice.GUIID)) {
            tx.Commit();
            KLOG_ERROR(kLogger, "The receipt of notice %s could not be stored.", noticeId.c_str());
            return false;
        }
        changes.push_back({i, std::move(unReader)});
    }
    if (!tx.Commit()) {
        KLOG_ERROR(kLogger, "The receipt of notice %s could not be stored.", noticeId.c_str());
        return false;
    }
    for (Change& change : changes)
        m_vecNotices[change.index].UnReader = std::move(change.unReader);
    return true;
}

void CNoticeLogManager::OnNotify(const orvane::IPersonelManagerObserver::Param& param)
{
    if (param.iChangeType != orvane::IPersonelManagerObserver::PersonelDeleted)
        return;
    {
        boost::mutex::scoped_lock lock(m_pendingLock);
        m_vecPendingDeleted.push_back(param.strPersonelID);
    }
    // The loop may not write while another thread holds a transaction (a batch of deletions
    // does): the notices are rewritten on the manager's own thread.
    PostToGui(
        this, [this] { ApplyPendingDeletions(); }, Qt::QueuedConnection);
}

void CNoticeLogManager::Requeue(const std::vector<std::string>& deleted)
{
    // Tried again with the next deletion, or at UnInit.
    boost::mutex::scoped_lock lock(m_pendingLock);
    m_vecPendingDeleted.insert(m_vecPendingDeleted.begin(), deleted.begin(), deleted.end());
}

bool CNoticeLogManager::ApplyPendingDeletions()
{
    std::vector<std::string> deleted;
    {
        boost::mutex::scoped_lock lock(m_pendingLock);
        deleted.swap(m_vecPendingDeleted);
    }
    if (deleted.empty())
        return true;
    struct Change {
        size_t index;
        NoticeInfo lists; // only the four lists are used
        bool remove = false;
    };
    const std::unordered_set<std::string> gone(deleted.begin(), deleted.end());
    CStoreTransaction tx;
    WriteLock lock(m_mutex);
    std::vector<Change> changes;
    for (size_t i = 0; i < m_vecNotices.size(); ++i) {
        const NoticeInfo& notice = m_vecNotices[i];
        Change change{i, NoticeInfo(), false};
        change.lists.Receiver = notice.Receiver;
        change.lists.FailedRecv = notice.FailedRecv;
        change.lists.SucceedRecv = notice.SucceedRecv;
        change.lists.UnReader = notice.UnReader;
        // Each list is walked once, whatever the number of deleted persons.
        for (std::string* list :
             {&change.lists.Receiver, &change.lists.FailedRecv, &change.lists.SucceedRecv, &change.lists.UnReader})
            *list = RemoveFromList(*list, gone);
        if (change.lists.Receiver == notice.Receiver && change.lists.FailedRecv == notice.FailedRecv &&
            change.lists.SucceedRecv == notice.SucceedRecv && change.lists.UnReader == notice.UnReader)
            continue; // the notice names none of them: nothing to write
        change.remove = change.lists.Receiver.empty();
        const bool written = change.remove ? NoticeLogSession::DeleteNoticeLogByGUID(notice.GUIID)
                                           : NoticeLogSession::ModifyNoticeLogByGUIID(
                                                 change.lists.Receiver, change.lists.FailedRecv,
                                                 change.lists.SucceedRecv, change.lists.UnReader, notice.GUIID);
        if (!written) {
            tx.Commit();
            KLOG_ERROR(kLogger, "Deleted persons could not be taken out of notice %s.", notice.GUIID.c_str());
            Requeue(deleted);
            return false;
        }
        changes.push_back(std::move(change));
    }
    if (!tx.Commit()) {
        KLOG_ERROR(kLogger, "Deleted persons could not be taken out of the notices.");
        Requeue(deleted);
        return false;
    }
    // Back to front, so the indexes of the notices still to change stay valid.
    for (auto it = changes.rbegin(); it != changes.rend(); ++it) {
        if (it->remove) {
            m_vecNotices.erase(m_vecNotices.begin() + static_cast<std::ptrdiff_t>(it->index));
            continue;
        }
        NoticeInfo& notice = m_vecNotices[it->index];
        notice.Receiver = std::move(it->lists.Receiver);
        notice.FailedRecv = std::move(it->lists.FailedRecv);
        notice.SucceedRecv = std::move(it->lists.SucceedRecv);
        notice.UnReader = std::move(it->lists.UnReader);
    }
    return true;
}

} // namespace Doorward
