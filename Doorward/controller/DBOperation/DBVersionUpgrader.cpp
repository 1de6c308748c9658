#include "controller/DBOperation/DBVersionUpgrader.h"

#include "logical/HostPointerHolder.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Schedule/SchedulePublicMgr.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"
#include "Viewhub/DBParser.h"
#include "Viewhub/IGroupManager.h"

#include <map>
#include <unordered_map>
#include <vector>

namespace Doorward {

const char* const CDBVersionUpgrader::kV2611 = "2.6.1.1";
const char* const CDBVersionUpgrader::kV2620 = "2.6.2.0";
const char* const CDBVersionUpgrader::kV2703 = "2.7.0.3";
const char* const CDBVersionUpgrader::kPendingUnitKey = "PendingMigrations";

namespace {

const char kLogger[] = "ACC";
const int kObjectTypeDoor = 1;

CAccessControllerDBConn& Conn()
{
    return *CAccessControllerDBConn::Instance();
}

std::string Join(const std::set<std::string>& ids)
{
    std::string text;
    for (const std::string& id : ids) {
        if (!text.empty())
            text += ',';
        text += id;
    }
    return text;
}

// Only the known ids: the row is ours, but a damaged one must not make up migrations.
std::set<std::string> Split(const std::string& text)
{
    std::set<std::string> ids;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(',', start), text.size());
        const std::string id = text.substr(start, end - start);
        if (id == CDBVersionUpgrader::kV2611 || id == CDBVersionUpgrader::kV2620 || id == CDBVersionUpgrader::kV2703)
            ids.insert(id);
        start = end + 1;
    }
    return ids;
}

bool ReadPending(std::set<std::string>& ids)
{
    Rowvault::CSQLite3Recordset rs;
    if (!Conn().Query("SELECT Value FROM Unit WHERE Key = ?", {std::string(CDBVersionUpgrader::kPendingUnitKey)}, rs))
        return false;
    ids.clear();
    if (!rs.IsEOF() && !rs.IsNull(0))
        ids = Split(rs.GetString(0));
    return true;
}

bool WritePending(const std::set<std::string>& ids)
{
    const std::string key = CDBVersionUpgrader::kPendingUnitKey;
    if (ids.empty())
        return Conn().Execute("DELETE FROM Unit WHERE Key = ?", {key});
    return Conn().Execute("INSERT OR REPLACE INTO Unit VALUES(?, ?)", {key, Join(ids)});
}

// One card-state row to insert: the group and device it belongs to, and the row.
struct PlannedRow {
    std::string group;
    std::string device;
    CardStatusInfo info;
};

} // namespace

void CDBVersionUpgrader::SetDBInfo(const std::string& version, const std::string& dbName)
{
    m_strVersion = version;
    m_strDBName = dbName;
    if (!ReadPending(m_pending)) {
        m_pending.clear();
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: failed to read the pending migrations.");
    }
}

bool CDBVersionUpgrader::RecordPendingMigrations()
{
    std::set<std::string> ids = m_pending;
    if (NeedUpgradeV2611())
        ids.insert(kV2611);
    if (NeedUpgradeV2620())
        ids.insert(kV2620);
    if (NeedUpgradeV2703())
        ids.insert(kV2703);
    if (ids == m_pending)
        return true;
    if (!WritePending(ids)) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: failed to store the pending migrations %s.", Join(ids).c_str());
        return false;
    }
    m_pending = ids;
    return true;
}

std::string CDBVersionUpgrader::PendingAfterUpgrade(const std::string& pendingBefore, const CDBVersion& before,
                                                    const CDBVersion& now)
{
    std::set<std::string> ids = Split(pendingBefore);
    if (VersionNeedsV2611(before, now))
        ids.insert(kV2611);
    if (VersionNeedsV2620(before))
        ids.insert(kV2620);
    if (VersionNeedsV2703(before))
        ids.insert(kV2703);
    return Join(ids);
}

bool CDBVersionUpgrader::VersionNeedsV2611(const CDBVersion& before, const CDBVersion& now)
{
    const CDBVersion gate(kV2611);
    return before.IsValid() && before < gate && now.IsValid() && now >= gate && before < now;
}

bool CDBVersionUpgrader::VersionNeedsV2620(const CDBVersion& before)
{
    return before.IsValid() && CDBVersion(kV2620) <= before && before <= CDBVersion("2.7.0.0");
}

bool CDBVersionUpgrader::VersionNeedsV2703(const CDBVersion& before)
{
    return before.IsValid() && before < CDBVersion(kV2703);
}

bool CDBVersionUpgrader::NeedUpgradeV2611()
{
    if (IsPending(kV2611))
        return true;
    const CDBVersion before(m_strVersion);
    // The file's own version is read only when the stored one could still pass.
    if (!before.IsValid() || before >= CDBVersion(kV2611))
        return false;
    const CDBVersion now =
        Viewhub::CDBParser::GetVersion(Keel::FileUtil::GetCurExeDirUtf8() + m_strDBName, true, std::string());
    return VersionNeedsV2611(before, now);
}

bool CDBVersionUpgrader::NeedUpgradeV2620()
{
    return IsPending(kV2620) || VersionNeedsV2620(CDBVersion(m_strVersion));
}

bool CDBVersionUpgrader::NeedUpgradeV2703()
{
    return IsPending(kV2703) || VersionNeedsV2703(CDBVersion(m_strVersion));
}

int CDBVersionUpgrader::CardDownStatusOf(int groupDownloadStatus)
{
    switch (groupDownloadStatus) {
    case 1:
        return kCardNotDownloaded;
    case 2:
        return kCardDownloaded;
    case 3:
        return kCardDownloadFailed;
    case 4:
        return kCardChanged;
    case 5:
        return kCardRemove;
    case 6:
        return kCardDownloadFailed;
    default:
        return kCardDownloaded;
    }
}

int CDBVersionUpgrader::OrdinalDownloadStatusOf(int oldDownloadStatus)
{
    switch (oldDownloadStatus) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 2:
        return 2;
    case 4:
        return 3;
    case 8:
        return 4;
    case 16:
        return 5;
    case 32:
        return 6;
    // No bit value, but already an ordinal state (failed, deleted, partly succeeded,
    // exception): a group that a newer client wrote keeps it.
    case 3:
    case 5:
    case 6:
    case 7:
        return oldDownloadStatus;
    default:
        return 0;
    }
}

void CDBVersionUpgrader::SetDoorBit(uint32_t (&mask)[4], int doorNo)
{
    if (doorNo < 1 || doorNo > 128)
        return;
    const int bit = doorNo - 1;
    mask[bit / 32] |= uint32_t(1) << (bit % 32);
}

bool CDBVersionUpgrader::StoreWithout(const char* id)
{
    std::set<std::string> rest = m_pending;
    rest.erase(id);
    return WritePending(rest);
}

void CDBVersionUpgrader::Retire(const char* id)
{
    if (!IsPending(id))
        return;
    bool ok = Conn().Begin();
    if (ok) {
        ok = StoreWithout(id);
        ok = Conn().Commit() && ok;
    }
    if (ok)
        m_pending.erase(id);
    else
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: failed to take the migration %s off the pending list.", id);
}

bool CDBVersionUpgrader::Finish(const char* id, bool ok)
{
    if (ok && IsPending(id))
        ok = StoreWithout(id);
    if (!ok)
        Conn().Rollback();
    const bool committed = Conn().Commit();
    if (ok && committed) {
        m_pending.erase(id);
        return true;
    }
    KLOG_ERROR(kLogger,
               "CDBVersionUpgrader: the migration %s failed and was rolled back; it runs again at the next "
               "start-up.",
               id);
    return false;
}

bool CDBVersionUpgrader::UpgradeV2611()
{
    std::vector<AccessGroupInfo> groups;
    if (!AccessGroupSession::QueryAllAccessGroup(groups)) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the access groups.", kV2611);
        return false;
    }
    if (groups.empty()) {
        Retire(kV2611);
        return false;
    }

    // Everything is read before the transaction: the schedule store and the host take locks
    // of their own, which must not be taken while the connection's transaction is held.
    auto* groupManager = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    // Start-up runs the migrations before it starts the managers: the templates are read here.
    CSchedulePublicMgr* schedules = CSchedulePublicMgr::Started();
    std::unordered_map<int, int> doorNoById; // DoorID -> door number, -1 when the host has none
    std::vector<PlannedRow> planned;
    for (const AccessGroupInfo& group : groups) {
        TesselGUIToolkit::stuSchedule schedule;
        const int planIndex = schedules->GetSchedule(group.PlanTemplate, schedule) ? schedule.nIndex : -1;

        std::vector<std::string> personels;
        std::vector<AccessGroupObjectInfo> objects;
        if (!AccessGroupPersonelSession::QueryAccessGroupPersonelByAccessGroupID(personels, group.AcessGroupID) ||
            !AccessGroupObjectSession::QueryAccessGroupObjectByAccessGroupID(objects, group.AcessGroupID)) {
            KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the access group %s.", kV2611,
                       group.AcessGroupID);
            return false;
        }

        // Devices in byte-wise order of their ids, each with its doors in the order read.
        std::map<std::string, std::vector<int>> doorsByDevice;
        for (const AccessGroupObjectInfo& object : objects) {
            std::vector<int>& doors = doorsByDevice[object.DeviceID];
            if (object.ObjectType == kObjectTypeDoor)
                doors.push_back(object.DoorID);
        }

        std::vector<std::pair<std::string, CardStatusInfo>> masks; // per device, in map order
        for (const auto& entry : doorsByDevice) {
            CardStatusInfo info;
            for (int doorId : entry.second) {
                auto found = doorNoById.find(doorId);
                if (found == doorNoById.end()) {
                    if (!groupManager) {
                        // Without the host's groups the doors cannot be told: writing empty
                        // rights would lose them for good.
                        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s needs the host's group manager.",
                                   kV2611);
                        return false;
                    }
                    GroupResourceInfo resource;
                    const int doorNo = groupManager->GetGroupResourceInfo(doorId, resource) ? resource.iDoorNo : -1;
                    found = doorNoById.emplace(doorId, doorNo).first;
                }
                SetDoorBit(info.DoorRight, found->second);
            }
            masks.emplace_back(entry.first, info);
        }

        std::vector<CardInfo> cards;
        for (const std::string& personel : personels) {
            if (!CardTableSession::QueryCardByCardHolderID(cards, personel)) {
                KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the cards of %s.", kV2611,
                           personel.c_str());
                return false;
            }
        }

        const int downStatus = CardDownStatusOf(group.DownloadStatus);
        for (const CardInfo& card : cards) {
            for (const auto& mask : masks) {
                PlannedRow row{group.AcessGroupID, mask.first, mask.second};
                row.info.CardGuid = card.CardID;
                row.info.CardNo = card.CardNo;
                row.info.PlanIndex = planIndex;
                row.info.DownStatus = downStatus;
                row.info.FingerDownStatus = 0;
                row.info.FaceDownStatus = 0;
                row.info.CardState = kCardFound;
                planned.push_back(row);
            }
        }
    }

    if (!Conn().Begin()) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not begin its transaction.", kV2611);
        return false;
    }
    bool ok = true;
    for (const PlannedRow& row : planned) {
        if (!CardStatusTableSession::AddCardStatus(row.group, row.device, row.info)) {
            ok = false;
            break;
        }
    }
    return Finish(kV2611, ok);
}

bool CDBVersionUpgrader::UpgradeV2620()
{
    std::vector<AccessGroupStatusInfo> groups;
    if (!AccessGroupSession::QueryAllAccessGroupStatus(groups)) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the access groups.", kV2620);
        return false;
    }
    if (groups.empty()) {
        Retire(kV2620);
        return false;
    }
    if (!Conn().Begin()) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not begin its transaction.", kV2620);
        return false;
    }
    bool ok = true;
    for (const AccessGroupStatusInfo& group : groups) {
        if (!AccessGroupSession::ModifyDownloadStatus(OrdinalDownloadStatusOf(group.DownloadStatus),
                                                      group.AcessGroupID)) {
            ok = false;
            break;
        }
    }
    return Finish(kV2620, ok);
}

bool CDBVersionUpgrader::UpgradeV2703()
{
    std::vector<OrgnizationRecord> orgs;
    if (!OrgnizationSession::QueryAllOrgnization(orgs)) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the organisations.", kV2703);
        return false;
    }
    if (orgs.empty()) {
        Retire(kV2703);
        return false;
    }
    std::vector<PersonelInfo> persons;
    if (!PersonelSession::QueryAllPersonel(persons)) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not read the persons.", kV2703);
        return false;
    }

    // OrgID -> number of its first row: a second row of the same OrgID does not win.
    std::unordered_map<std::string, int> numberByOrgId;
    for (size_t i = 0; i < orgs.size(); ++i) {
        orgs[i].ID = static_cast<int32_t>(i + 1);
        numberByOrgId.emplace(orgs[i].OrgID, orgs[i].ID);
    }

    if (!Conn().Begin()) {
        KLOG_ERROR(kLogger, "CDBVersionUpgrader: the migration %s could not begin its transaction.", kV2703);
        return false;
    }
    bool ok = true;
    for (const OrgnizationRecord& org : orgs) {
        if (!OrgnizationSession::ModifyOrgnizationByOrgId(org, org.OrgID)) {
            ok = false;
            break;
        }
    }
    for (size_t i = 0; ok && i < persons.size(); ++i) {
        const PersonelInfo& person = persons[i];
        const auto found = numberByOrgId.find(person.PersonelOrgID);
        if (found == numberByOrgId.end())
            continue;
        ok = PersonelSession::ModifyPersonelOrgIDAndORGID(person.PersonelID, person.PersonelOrgID, found->second);
    }
    return Finish(kV2703, ok);
}

} // namespace Doorward
