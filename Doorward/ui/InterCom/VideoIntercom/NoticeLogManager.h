#pragma once

#include "logical/Database/NoticeLogSession.h"

#include "Keel/NonThreadSafe.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/IPersonelManagerObserver.h"

#include <QMetaType>
#include <QObject>
#include <QString>

#include <boost/thread/mutex.hpp>
#include <boost/thread/shared_mutex.hpp>

#include <cstdint>
#include <ctime>
#include <string>
#include <unordered_set>
#include <vector>

Q_DECLARE_METATYPE(Doorward::NoticeInfo)

namespace Doorward {

// The notices sent to intercom households: every row of the NoticeLog table in memory from
// Init on (newest first as loaded, then the ones added since), the receipts of the indoor
// devices, and the removal of deleted persons from every notice. Memory follows the table: a
// change the database refuses changes nothing here and answers false.
// Held by TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>, on the GUI thread.
class CNoticeLogManager : public QObject,
                          public TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>,
                          public Keel::CNonThreadSafe,
                          public orvane::IPersonelManagerObserver {
    Q_OBJECT

public:
    explicit CNoticeLogManager(QObject* parent = nullptr);
    ~CNoticeLogManager() override;

    // Registers with the person store and reads the table.
    void Init();
    // Leaves the person store (waiting for a notice under way), applies the deletions still
    // waiting, and empties the cache.
    void UnInit();
    bool IsInit() const { return m_bInit; }

    // Stores the notice (its GUID is the sender's) and emits SiganlAddNotice; false (nothing
    // cached or announced) when the row could not be stored. Safe on any thread.
    bool AddNotice(const NoticeInfo& notice);
    bool GetNotice(NoticeInfo& out, std::string guid) const;
    bool GetNotice(std::string guid, NoticeInfo& out) const { return GetNotice(out, std::move(guid)); }
    // Empties out, then every cached notice in cache order, cleared ones included.
    bool GetAllNotices(std::vector<NoticeInfo>& out) const;
    // The notices of the type (0 any) sent from begin to end, both included, newest first, read
    // from the table. With both texts empty out becomes exactly these rows; otherwise the
    // notices whose subject holds subjectText and whose receivers' full names, joined without
    // separator, hold receiverText (each when not empty, case-sensitive) are appended.
    void QueryNotices(std::vector<NoticeInfo>& out, const QString& subjectText, const QString& receiverText,
                      int infoType, int64_t begin, int64_t end) const;
    // A household's device read the notice whose number (24 characters, the head of its GUID)
    // is noticeId: the person leaves the notice's unread list. False for a number of another
    // length, or when the table refused the change.
    bool ApplyNoticeReceipt(const std::string& noticeId, std::string personId);

    // Person-store notice (notification loop): a deleted person is taken out of every notice
    // on the manager's thread, behind the loop's transaction rule.
    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;
    // Takes the deleted persons that are waiting out of every notice, in one transaction.
    bool ApplyPendingDeletions();

    // The list without the person: every non-empty part but the person's, each followed by ";".
    static std::string RemoveFromList(const std::string& list, const std::string& personId);
    static std::string RemoveFromList(const std::string& list, const std::unordered_set<std::string>& personIds);

signals:
    void SiganlAddNotice(NoticeInfo struNoticeInfo);

public slots:
    // The intercom alarm listener's receipt signal.
    void OnSlotNoticeReceiptEvent(std::string strPersonID, std::string strNoticeID, time_t tmOccurTime);

private:
    void Reload();
    void Requeue(const std::vector<std::string>& deleted);

    bool m_bInit = false;
    mutable boost::shared_mutex m_mutex;
    std::vector<NoticeInfo> m_vecNotices;
    // Persons deleted and not yet taken out of the notices.
    boost::mutex m_pendingLock;
    std::vector<std::string> m_vecPendingDeleted;
    bool m_bRegistered = false;
};

} // namespace Doorward
