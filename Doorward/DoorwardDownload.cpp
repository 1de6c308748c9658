// The stand-in host's way to run a permission download of every access group.
#include "Doorward.h"

#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AccessGroupRights.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/PostToGui.h"
#include "ui/AccessGroup/AccessDownloadResult.h"

#include <mutex>
#include <set>

namespace Doorward {

// Turns the download notices into text lines for the host; runs on the notification loop and
// hands each line to the GUI thread.
class CDoorward::CDownloadLog final : public CDoorAccessDownloadMgrObserver {
public:
    CDownloadLog(CDoorward* owner, std::set<std::string> groups) : m_pOwner(owner), m_setWaiting(std::move(groups)) {}

    void OnNotify(const Param& p) override
    {
        QString text;
        bool finished = false;
        switch (p.iKind) {
        case 0:
            text = QStringLiteral("Download progress: device %1, %2%")
                       .arg(QString::fromStdString(p.strDeviceGUID))
                       .arg(p.iProgress);
            break;
        case 1:
            text = QStringLiteral("Download result: group %1, device %2, state %3, code %4 %5")
                       .arg(QString::fromStdString(p.strGroupGUID), QString::fromStdString(p.strDeviceGUID))
                       .arg(p.iState)
                       .arg(p.iResultCode)
                       .arg(QString::fromUtf8(DownloadResultText(p.iResultCode)))
                       .trimmed();
            break;
        case 2: {
            // The group's status, as the access-group page stores it when it follows a download.
            if (!p.bDeletion) {
                PostToGui(
                    m_pOwner,
                    [group = p.strGroupGUID, state = p.iState] { CAccessGroupRights::StoreDownloadEnd(group, state); },
                    Qt::QueuedConnection);
            }
            text =
                QStringLiteral("Download of group %1 finished: %2")
                    .arg(QString::fromStdString(p.strGroupGUID))
                    .arg(p.iState == 0 ? QStringLiteral("succeeded")
                                       : (p.iState == 1 ? QStringLiteral("failed") : QStringLiteral("partly failed")));
            std::lock_guard<std::mutex> lock(m_mutex);
            finished = m_setWaiting.erase(p.strGroupGUID) != 0 && m_setWaiting.empty();
            break;
        }
        default:
            return;
        }
        CDoorward* owner = m_pOwner;
        PostToGui(
            owner, [owner, text] { emit owner->SignalDownloadText(text); }, Qt::QueuedConnection);
        if (finished)
            PostToGui(
                owner, [owner] { emit owner->SignalDownloadFinished(); }, Qt::QueuedConnection);
    }

private:
    CDoorward* m_pOwner;
    std::mutex m_mutex;
    std::set<std::string> m_setWaiting;
};

namespace {

std::vector<std::string> AllGroupIds()
{
    std::vector<CRefPtr<CAcessGroup>> groups;
    Keel::CSingleton<CAcessGroupManager>::Instance()->GetAllAcessGroups(groups);
    std::vector<std::string> ids;
    for (const CRefPtr<CAcessGroup>& g : groups)
        ids.push_back(g->GetAcessGroupID());
    return ids;
}

} // namespace

bool CDoorward::ShowDownloadAllGroups(QWidget* parent)
{
    const std::vector<std::string> ids = AllGroupIds();
    if (ids.empty())
        return false;
    // The access-group page's own road: the result window lists every group by name with its
    // devices, their progress and results.
    CAccessDownloadResult dialog(parent);
    dialog.SetDownloadGroups(ids);
    CDoorAccessDownloadMgr::Instance()->StartGroupDownload(ids, true, false);
    dialog.exec();
    return true;
}

bool CDoorward::DownloadAllGroups()
{
    const std::vector<std::string> ids = AllGroupIds();
    if (ids.empty())
        return false;
    StopDownloadLog();
    m_pDownloadLog = new CDownloadLog(this, std::set<std::string>(ids.begin(), ids.end()));
    CDoorAccessDownloadMgr* mgr = CDoorAccessDownloadMgr::Instance();
    mgr->RegisterObserver(m_pDownloadLog);
    return mgr->StartGroupDownload(ids, true, false);
}

void CDoorward::StopDownloadLog()
{
    if (!m_pDownloadLog)
        return;
    CDoorAccessDownloadMgr::Instance()->SyncUnregisterObserver(m_pDownloadLog);
    delete m_pDownloadLog;
    m_pDownloadLog = nullptr;
}

} // namespace Doorward
