#include "logical/AdvancedConfig/MultiAuthMgr.h"

#include "CMarkup/MarkupSTL.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Log.h"
#include "Keel/StringUtil.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/AdvancedConfig/GantryConfigDocument.h"
#include "logical/NetWork/AccessDefinations.h"
#include "logical/StoreTransaction.h"
#include "logical/Schedule/SchedulePublicMgr.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <map>

namespace Doorward {
namespace {

// A device's groups by door number, in stored order.
std::map<int, std::vector<const AuthGroupInfo*>> GroupsByDoor(const std::vector<AuthGroupInfo>& groups)
{
    std::map<int, std::vector<const AuthGroupInfo*>> byDoor;
    for (const AuthGroupInfo& g : groups)
        byDoor[g.DoorNo].push_back(&g);
    return byDoor;
}

// A door's swipe interval in the document: its last group's.
int SentInterval(const std::vector<const AuthGroupInfo*>& doorGroups)
{
    return doorGroups.back()->Internal;
}

bool ToDecimal(const std::string& text, int& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

// Local time as "%Y-%m-%d %H:%M:%S"; false before 1970.
bool LocalTimeText(int64_t seconds, std::string& out)
{
    if (seconds < 0)
        return false;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return false;
    char buf[32];
    if (std::strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S", &local) == 0)
        return false;
    out = buf;
    return true;
}

int PlanIndexOf(const std::string& templateGuid)
{
    TesselGUIToolkit::stuSchedule schedule;
    if (!Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetSchedule(templateGuid, schedule))
        return -1;
    return schedule.nIndex;
}

bool WriteRoleTeam(CMarkupSTL& doc, const AuthGroupInfo& group)
{
    std::vector<std::string> ids, counts;
    Keel::StringUtil::SplitString(ids, group.GroupNo, ',');
    Keel::StringUtil::SplitString(counts, group.SwipCount, ',');
    // Every card group of the sequence needs its count.
    if (counts.size() < ids.size())
        return false;
    if (!doc.AddElem("roleTeam") || !doc.SetAttrib("total", static_cast<int>(ids.size())) ||
        !doc.SetAttrib("planIndex", PlanIndexOf(group.PlanTemplate)) || !doc.SetAttrib("isOffline", group.Offline) ||
        !doc.IntoElem())
        return false;
    for (size_t i = 0; i < ids.size(); ++i) {
        int id = 0, members = 0;
        if (!ToDecimal(ids[i], id) || !ToDecimal(counts[i], members))
            return false;
        doc.AddElem("roleParam");
        doc.SetAttrib("id", id);
        doc.SetAttrib("memberNum", members);
        doc.SetAttrib("swipeNo", static_cast<int>(i) + 1);
    }
    if (group.AuthType != 0) {
        if (!doc.AddElem("roleParam"))
            return false;
        if (group.AuthType == 1 || group.AuthType == 2) {
            if (!doc.SetAttrib("id", group.AuthType == 1 ? -1 : -2))
                return false;
        }
        if (!doc.SetAttrib("memberNum", 1) || !doc.SetAttrib("swipeNo", static_cast<int>(ids.size()) + 1))
            return false;
    }
    doc.OutOfElem();
    return true;
}

} // namespace

void CMultiAuthMgr::GetCardGroups(std::vector<MultiAuthCardGroupInfo>& out, const std::string& device)
{
    bool ok = false;
    ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDOrderByCardGroupID(out, device, ok);
}

void CMultiAuthMgr::GetAuthGroups(std::vector<AuthGroupInfo>& out, const std::string& device)
{
    AuthGroupSession::QueryAuthGroupByDeviceGUID(out, device);
}

bool CMultiAuthMgr::AddCardGroup(const MultiAuthCardGroupInfo& group)
{
    MultiAuthCardGroupInfo row = group;
    row.IDMultiAuthCardGroup.clear();
    bool ok = false;
    ACCMultiAuthCardGroupSession::AddCardGroup(row, ok);
    return ok;
}

bool CMultiAuthMgr::ModifyCardGroup(const MultiAuthCardGroupInfo& group)
{
    MultiAuthCardGroupInfo row = group;
    row.IDMultiAuthCardGroup.clear();
    bool ok = false;
    ACCMultiAuthCardGroupSession::ReplaceCardGroup(row, ok);
    return ok;
}

bool CMultiAuthMgr::DeleteCardGroup(const std::string& device, int cardGroupId)
{
    bool ok = false;
    ACCMultiAuthCardGroupSession::DeleteCardGroupByDeviceGUIDAndCardGroupID(device, cardGroupId, ok);
    return ok;
}

bool CMultiAuthMgr::AddAuthGroup(const AuthGroupInfo& group)
{
    AuthGroupInfo row = group;
    row.GUID.clear();
    return AuthGroupSession::AddAuthGroup(row);
}

bool CMultiAuthMgr::SaveAuthGroup(const AuthGroupInfo& group)
{
    // The old row goes by its GUID; the new one gets a GUID of its own.
    CStoreTransaction tx;
    if (!tx.Begun())
        return false;
    AuthGroupInfo row = group;
    row.GUID.clear();
    const bool done = AuthGroupSession::DeleteAuthGroupByGUID(group.GUID) && AuthGroupSession::AddAuthGroup(row);
    const bool committed = tx.Commit();
    return done && committed;
}

bool CMultiAuthMgr::DeleteAuthGroup(const std::string& guid)
{
    return AuthGroupSession::DeleteAuthGroupByGUID(guid);
}

bool CMultiAuthMgr::LGCDownLoadMultiAuthConfigInfo(const std::string& device)
{
    std::string xml;
    if (!BuildMultiAuthXml(xml, device))
        return false;
    KLOG_DEBUG("ACC", "[CMultiAuthMgr::LGCDownLoadMultiAuthConfigInfo]Device set dev config xml: [%.4000s].",
               xml.c_str());
    if (!SendGantryConfig(device, xml)) {
        KLOG_ERROR("ACC", "[CMultiAuthMgr::LGCDownLoadMultiAuthConfigInfo]Device download config info failed.");
        return false;
    }
    return true;
}

bool CMultiAuthMgr::GetSentIntervals(const std::string& device, std::map<int, int>& intervals)
{
    std::vector<AuthGroupInfo> authGroups;
    if (!AuthGroupSession::QueryAuthGroupByDeviceGUID(authGroups, device))
        return false;
    for (const auto& door : GroupsByDoor(authGroups))
        intervals[door.first] = SentInterval(door.second);
    return true;
}

bool CMultiAuthMgr::BuildMultiAuthXml(std::string& xml, std::string device)
{
    std::vector<MultiAuthCardGroupInfo> cardGroups;
    bool ok = false;
    ACCMultiAuthCardGroupSession::QueryCardGroupByDeviceGUIDOrderByCardGroupID(cardGroups, device, ok);
    // Sent as none, an unread list would clear the device's role periods.
    if (!ok)
        return false;
    std::vector<AuthGroupInfo> authGroups;
    if (!AuthGroupSession::QueryAuthGroupByDeviceGUID(authGroups, device))
        return false;

    CMarkupSTL doc;
    if (!InitConfigCmdXmlDoc(doc, "4006"))
        return false;
    doc.AddElem("cardRoles");
    doc.SetAttrib("total", 0);
    doc.AddElem("rolePeriods");
    doc.SetAttrib("total", static_cast<int>(cardGroups.size()));
    if (!cardGroups.empty()) {
        doc.IntoElem();
        for (const MultiAuthCardGroupInfo& g : cardGroups) {
            std::string begin, end;
            if (!LocalTimeText(g.ValidBeginTime, begin) || !LocalTimeText(g.ValidEndTime, end))
                return false;
            doc.AddElem("rolePeriod");
            doc.SetAttrib("roleId", g.CardGroupID);
            doc.SetAttrib("beginTime", begin);
            doc.SetAttrib("endTime", end);
        }
        doc.OutOfElem();
    }

    const std::map<int, std::vector<const AuthGroupInfo*>> byDoor = GroupsByDoor(authGroups);
    std::vector<int> withoutGroups;
    if (orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager()) {
        std::vector<DoorInfo> doors;
        dm->GetDeviceDoors(doors, device);
        for (const DoorInfo& d : doors) {
            if (!byDoor.count(d.iDoorNo))
                withoutGroups.push_back(d.iDoorNo);
        }
    }

    doc.AddElem("multiVerifyInfo");
    doc.SetAttrib("total", static_cast<int>(withoutGroups.size() + byDoor.size()));
    doc.IntoElem();
    for (int door : withoutGroups) {
        doc.AddElem("doorVerifyInfo");
        doc.IntoElem();
        doc.AddElem("doorParam");
        doc.SetAttrib("id", door);
        doc.SetAttrib("enabled", 0);
        doc.SetAttrib("swipeTimeout", 0);
        doc.AddElem("multiTeams");
        doc.SetAttrib("total", 0);
        doc.OutOfElem();
    }
    for (const auto& door : byDoor) {
        doc.AddElem("doorVerifyInfo");
        doc.IntoElem();
        doc.AddElem("doorParam");
        doc.SetAttrib("id", door.first);
        doc.SetAttrib("enabled", 1);
        doc.SetAttrib("swipeTimeout", SentInterval(door.second));
        doc.AddElem("multiTeams");
        doc.SetAttrib("total", static_cast<int>(door.second.size()));
        doc.IntoElem();
        for (const AuthGroupInfo* g : door.second) {
            if (!WriteRoleTeam(doc, *g))
                return false;
        }
        doc.OutOfElem();
        doc.OutOfElem();
    }
    doc.OutOfElem();
    xml = doc.GetDoc();
    return true;
}

} // namespace Doorward
