// The document builders of the permission download.
#include "logical/NetWork/AccessDownLoadMgr.h"

#include "Gantry/Gantry.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Log.h"
#include "Keel/TimeUtil.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/IGroupManager.h"
#include "krt/krt.h"
#include "logical/Database/FaceDBManager.h"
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

#include <QHash>

#include <cstring>

namespace Doorward {
namespace {

constexpr int kPathMax = 260;
constexpr int kFaceWithoutData = 128;

TiXmlElement* Add(TiXmlElement* parent, const char* name)
{
    return static_cast<TiXmlElement*>(parent->LinkEndChild(new TiXmlElement(name)));
}

void Set(TiXmlElement* e, const char* name, const std::string& value)
{
    e->SetAttribute(name, value.c_str());
}

void Set(TiXmlElement* e, const char* name, int value)
{
    e->SetAttribute(name, value);
}

std::string Join(const std::vector<std::string>& parts, const char* sep)
{
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            out += sep;
        out += parts[i];
    }
    return out;
}

TiXmlElement* StartFrame(TiXmlDocument& doc, const char* configCmd)
{
    // TinyXML prints this element as the document's first line, "<?xml ... ? />".
    doc.LinkEndChild(new TiXmlElement("?xml version=\"1.0\" encoding=\"UTF - 8\"?"));
    auto* table = static_cast<TiXmlElement*>(doc.LinkEndChild(new TiXmlElement("table")));
    TiXmlElement* head = Add(table, "head");
    Set(head, "version", "1.0");
    Set(head, "charset", "utf - 8");
    Set(Add(table, "params"), "configCmd", configCmd);
    return Add(table, "data");
}

std::string Print(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

void RoomAndFloor(const std::string& room, int& roomNo, int& floorNo)
{
    const int r = room.empty() ? 0 : std::atoi(room.c_str());
    if (r > 100) {
        roomNo = r % 100;
        floorNo = r / 100;
    } else {
        roomNo = r;
        floorNo = 0;
    }
}

} // namespace

int CDoorAccessDownloadMgr::BuildDownloadDocument(std::string& text, const std::string& deviceGuid,
                                                  const std::vector<std::string>& groups, int batchIndex)
{
    const DeviceFacts facts = ReadDeviceFacts(deviceGuid);
    const bool changes = WantsChanges(facts, m_bChangesOnly);
    TiXmlDocument doc;
    TiXmlElement* data = StartFrame(doc, changes ? "3002" : "3001");
    TiXmlElement* batch = Add(data, "batchIndex");
    Set(batch, "id", batchIndex);
    Set(batch, "userData", Join(groups, "#"));
    Set(Add(data, "sourceIndex"), "id", 1);
    if (batchIndex == 1 &&
        (!BuildWeekSchedulesElement(data) || !BuildHolidaySchedulesElement(data) || !BuildPlanTemplatesElement(data)))
        return kDownloadPlanDataError;
    if (!BuildCardAuthoritiesElement(data, deviceGuid))
        return kDownloadCardDataError;
    if (!BuildFingerInfoElement(data, facts))
        return kDownloadFingerDataError;
    if (BuildFaceInfoElement(data, facts) != 0)
        return kDownloadFaceDataError;
    text = Print(doc);
    return kDownloadOk;
}

bool CDoorAccessDownloadMgr::BuildWeekSchedulesElement(TiXmlElement* parent)
{
    const QVector<TesselGUIToolkit::stuWeekData> plans = Keel::CSingleton<CWeekPlanMgr>::Instance()->GetWeekPlanData();
    TiXmlElement* list = Add(parent, "weekSchedules");
    Set(list, "total", plans.size());
    static const char* kDays[] = {"monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"};
    for (const TesselGUIToolkit::stuWeekData& plan : plans) {
        if (plan.vecDays.size() != 7)
            continue;
        TiXmlElement* e = Add(list, "weekSchedule");
        Set(e, "weekIndex", plan.nIndex);
        for (int d = 0; d < 7; ++d)
            Set(e, kDays[d], FormatTimeGroupText(plan.vecDays[d].vecSchedule));
    }
    return true;
}

bool CDoorAccessDownloadMgr::BuildHolidaySchedulesElement(TiXmlElement* parent)
{
    CHolidayGroupMgr* mgr = Keel::CSingleton<CHolidayGroupMgr>::Instance();
    const int count = mgr->GetHolidayCount();
    if (count < 0)
        return false;
    const QVector<TesselGUIToolkit::HolidayGroupPair> groups = mgr->GetHolidayGroupData();
    TiXmlElement* schedules = Add(parent, "holidaySchedules");
    Set(schedules, "total", count);
    TiXmlElement* groupList = Add(parent, "holidayGroups");
    Set(groupList, "total", groups.size());
    for (const TesselGUIToolkit::HolidayGroupPair& g : groups) {
        std::vector<std::string> indexes;
        for (const TesselGUIToolkit::stuHolidayData& h : g.second) {
            TiXmlElement* e = Add(schedules, "holidaySchedule");
            Set(e, "hldySchdlIdx", h.nIndex);
            Set(e, "beginYear", h.dateStart.year());
            Set(e, "beginMonth", h.dateStart.month());
            Set(e, "beginDay", h.dateStart.day());
            Set(e, "endYear", h.dateEnd.year());
            Set(e, "endMonth", h.dateEnd.month());
            Set(e, "endDay", h.dateEnd.day());
            Set(e, "timeGroup", FormatTimeGroupText(h.vecSchedule));
            indexes.push_back(std::to_string(h.nIndex));
        }
        TiXmlElement* e = Add(groupList, "holidayGroup");
        Set(e, "hldyGroupIdx", g.first.nIndex);
        Set(e, "holidays", Join(indexes, ","));
    }
    return true;
}

bool CDoorAccessDownloadMgr::BuildPlanTemplatesElement(TiXmlElement* parent)
{
    const QVector<TesselGUIToolkit::stuSchedule> templates =
        Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData();
    // Templates name their week plan and holiday groups by GUID; one index each.
    QHash<QString, int> weekIndex, groupIndex;
    for (const TesselGUIToolkit::stuWeekData& w : Keel::CSingleton<CWeekPlanMgr>::Instance()->GetWeekPlanData())
        weekIndex.insert(w.strGuid, w.nIndex);
    for (const TesselGUIToolkit::HolidayGroupPair& g :
         Keel::CSingleton<CHolidayGroupMgr>::Instance()->GetHolidayGroupData())
        groupIndex.insert(g.first.strGuid, g.first.nIndex);
    TiXmlElement* list = Add(parent, "planTemplates");
    Set(list, "total", templates.size());
    for (const TesselGUIToolkit::stuSchedule& t : templates) {
        auto week = weekIndex.constFind(t.strWeekPlanGuid);
        if (week == weekIndex.constEnd())
            return false;
        std::string holidays;
        for (const QString& g : t.vecHolidayGroupGuids) {
            auto found = groupIndex.constFind(g);
            if (found == groupIndex.constEnd())
                return false;
            holidays += std::to_string(found.value()) + ",";
        }
        TiXmlElement* e = Add(list, "planTemplate");
        Set(e, "planIndex", t.nIndex);
        Set(e, "weekplan", week.value());
        Set(e, "holidayGroupPlan", holidays);
    }
    return true;
}

bool CDoorAccessDownloadMgr::BuildCardAuthoritiesElement(TiXmlElement* parent, const std::string& deviceGuid)
{
    TiXmlElement* auths = Add(parent, "cardAuthorities");
    Set(auths, "total", static_cast<int>(m_vecBatchAdd.size() + m_vecBatchRemove.size()));
    if (!m_vecBatchAdd.empty() && !BuildAddAuthoritiesElement(auths, deviceGuid))
        return false;
    if (m_bChangesOnly && !m_vecBatchRemove.empty() && !BuildDelAuthoritiesElement(auths))
        return false;
    return true;
}

bool CDoorAccessDownloadMgr::BuildAddAuthoritiesElement(TiXmlElement* parent, const std::string& deviceGuid)
{
    if (!CHostPointerHolder::Instance()->GetGroupManager())
        return false;
    TiXmlElement* add = Add(parent, "addAuthorities");
    Set(add, "total", static_cast<int>(m_vecBatchAdd.size()));
    for (const CardStatusInfo& info : m_vecBatchAdd) {
        if (!BuildAuthElements(add, deviceGuid, info))
            return false;
    }
    return true;
}

std::unordered_map<std::string, int> CDoorAccessDownloadMgr::CurrentOrgIndexes()
{
    std::unordered_map<std::string, int> indexes;
    std::vector<CRefPtr<COrgnization>> orgs;
    Keel::CSingleton<COrgnizationManager>::Instance()->GetAllOrgnizations(orgs);
    for (const CRefPtr<COrgnization>& org : orgs)
        indexes[org->GetOrgID()] = org->GetOrgIndex();
    return indexes;
}

bool CDoorAccessDownloadMgr::FillAuthAttributes(TiXmlElement* auth, const std::string& deviceGuid,
                                                const CRefPtr<CCard>& card, const std::string& planIndex,
                                                const std::string& doorRight, bool withEmployeeNo,
                                                const std::unordered_map<std::string, int>& orgIndex)
{
    CRefPtr<CPersonel> person =
        Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID());
    Set(auth, "id", card->GetCardID());
    Set(auth, "cardNo", card->GetCardNo());
    Set(auth, "planIndex", planIndex);
    Set(auth, "doorStrRight", doorRight);
    Set(auth, "passwd", card->GetCardPassword());
    Set(auth, "cardType", card->GetCardType());
    Set(auth, "role", card->GetCardGroupValue(deviceGuid));
    int64_t begin = 0, end = 0;
    card->GetValidTime(begin, end);
    Set(auth, "beginTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(begin)));
    Set(auth, "endTime", Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(end)));
    Set(auth, "enableFstCard", card->IsFirstCardDevice(deviceGuid) ? 1 : 0);
    Set(auth, "maxSwipeTime", card->GetMaxCardTimes());
    int department = 0;
    if (person) {
        auto org = orgIndex.find(person->GetPersonelOrgID());
        if (org != orgIndex.end())
            department = org->second;
    }
    Set(auth, "userName", person ? person->GetPersonelName() : std::string());
    Set(auth, "employeeNo", withEmployeeNo && person ? person->GetPersonelCode() : std::string());
    Set(auth, "departmentNo", department);
    Set(auth, "schedulePlanNo", department);
    Set(auth, "schedulePlanType", 2);
    Set(auth, "simPhoneNo", person ? person->GetPersonelPhone() : std::string());
    int roomNo = 0, floorNo = 0;
    RoomAndFloor(person ? person->GetRoomNo() : std::string(), roomNo, floorNo);
    Set(auth, "roomNo", roomNo);
    Set(auth, "floorNo", floorNo);
    return true;
}

bool CDoorAccessDownloadMgr::BuildAuthElements(TiXmlElement* parent, const std::string& deviceGuid,
                                               const CardStatusInfo& info)
{
    CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(info.CardGuid);
    if (!card)
        return false;
    std::string planIndex, doorRight;
    const int highest = info.DoorPlans.empty() ? 0 : info.DoorPlans.rbegin()->first;
    for (int door = 1; door <= highest; ++door) {
        auto it = info.DoorPlans.find(door);
        if (it == info.DoorPlans.end() || it->second.empty()) {
            planIndex += ",;";
            continue;
        }
        for (int plan : it->second)
            planIndex += std::to_string(plan) + ",";
        planIndex += ";";
    }
    for (const auto& kv : info.DoorPlans)
        doorRight += std::to_string(kv.first) + ",";
    return FillAuthAttributes(Add(parent, "auth"), deviceGuid, card, planIndex, doorRight, true, m_mapOrgIndex);
}

bool CDoorAccessDownloadMgr::BuildDelAuthoritiesElement(TiXmlElement* parent)
{
    TiXmlElement* del = Add(parent, "delAuthorities");
    Set(del, "total", static_cast<int>(m_vecBatchRemove.size()));
    for (const CardStatusInfo& info : m_vecBatchRemove)
        BuildDelAuthElements(del, info);
    return true;
}

void CDoorAccessDownloadMgr::BuildDelAuthElements(TiXmlElement* parent, const CardStatusInfo& info)
{
    TiXmlElement* auth = Add(parent, "auth");
    Set(auth, "id", info.CardGuid);
    Set(auth, "cardNo", info.CardNo);
    for (const char* name : {"planIndex", "doorStrRight", "passwd"})
        Set(auth, name, "");
    Set(auth, "cardType", 1);
    Set(auth, "role", 0);
    Set(auth, "beginTime", "");
    Set(auth, "endTime", "");
    Set(auth, "enableFstCard", 0);
    Set(auth, "maxSwipeTime", 0);
    Set(auth, "userName", "");
    Set(auth, "employeeNo", "");
    Set(auth, "departmentNo", 0);
    Set(auth, "schedulePlanNo", 0);
    Set(auth, "schedulePlanType", 0);
    Set(auth, "simPhoneNo", "");
    Set(auth, "roomNo", "");
}

bool CDoorAccessDownloadMgr::BuildFingerInfoElement(TiXmlElement* parent, const DeviceFacts& facts)
{
    TiXmlElement* info = Add(parent, "fingerInfo");
    if (!facts.caps.bFingerDownload) {
        Set(Add(info, "tgtDevs"), "total", 0);
        Set(Add(info, "fingers"), "total", 0);
        return true;
    }
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    DeviceInfo device;
    std::vector<CardReaderInfo> readers;
    if (!dm || !dm->GetDeviceInfo(device, facts.guid) ||
        (device.iDeviceType != 102 && device.iDeviceType != kOutdoorDeviceType) ||
        !dm->GetSubDevices(readers, facts.guid))
        return false;
    AddTargets(Add(info, "tgtDevs"), readers);
    TiXmlElement* fingers = Add(info, "fingers");
    Set(fingers, "total", static_cast<int>(m_vecBatchAdd.size() + m_vecBatchRemove.size()));
    if (m_bChangesOnly) {
        for (const CardStatusInfo& r : m_vecBatchRemove) {
            TiXmlElement* f = Add(fingers, "finger");
            Set(f, "id", r.CardGuid);
            Set(f, "cardNo", r.CardNo);
            for (int k = 1; k <= 10; ++k)
                Set(f, ("f" + std::to_string(k)).c_str(), "");
            Set(f, "status", 3);
        }
    }
    for (const CardStatusInfo& a : m_vecBatchAdd) {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(a.CardGuid);
        if (!card)
            continue;
        CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID());
        std::map<int, FingerData> prints;
        if (person)
            person->GetFingerprints(prints);
        const int32_t mask = card->GetFingers();
        TiXmlElement* f = Add(fingers, "finger");
        Set(f, "id", a.CardGuid);
        Set(f, "cardNo", card->GetCardNo());
        for (int k = 0; k < 10; ++k) {
            auto it = prints.find(k);
            const bool on = (mask >> k) & 1;
            Set(f, ("f" + std::to_string(k + 1)).c_str(), on && it != prints.end() ? it->second.FingerContent : "");
        }
        Set(f, "status", m_bChangesOnly ? 2 : 1);
    }
    return true;
}

void CDoorAccessDownloadMgr::AddTargets(TiXmlElement* parent, const std::vector<CardReaderInfo>& readers)
{
    Set(parent, "total", static_cast<int>(readers.size()));
    for (const CardReaderInfo& r : readers) {
        TiXmlElement* t = Add(parent, "tgtDev");
        Set(t, "model", 0);
        Set(t, "deployId", r.iReaderNo);
        Set(t, "pModel", 0);
        Set(t, "pId", 0);
    }
}

int CDoorAccessDownloadMgr::BuildFaceInfoElement(TiXmlElement* parent, const DeviceFacts& facts)
{
    TiXmlElement* info = Add(parent, "faceInfo");
    if (!facts.caps.bFaceDownload) {
        Set(Add(info, "tgtDevs"), "total", 0);
        Set(Add(info, "faces"), "total", 0);
        return 0;
    }
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    DeviceInfo device;
    std::vector<CardReaderInfo> readers;
    if (!dm || !dm->GetDeviceInfo(device, facts.guid) ||
        (device.iDeviceType != 102 && device.iDeviceType != kOutdoorDeviceType))
        return 0;
    if (device.iDeviceType == kOutdoorDeviceType) {
        // A door station is one target, deployment 1.
        CardReaderInfo one;
        one.iReaderNo = 1;
        readers.push_back(one);
    } else if (!dm->GetSubDevices(readers, facts.guid)) {
        return 0;
    }
    AddTargets(Add(info, "tgtDevs"), readers);
    TiXmlElement* faces = Add(info, "faces");
    Set(faces, "total", static_cast<int>(m_vecBatchAdd.size() + m_vecBatchRemove.size()));
    if (m_bChangesOnly) {
        for (const CardStatusInfo& r : m_vecBatchRemove) {
            TiXmlElement* f = Add(faces, "face");
            Set(f, "id", r.CardGuid);
            Set(f, "cardNo", r.CardNo);
            Set(f, "f1", "");
            Set(f, "f2", "");
            Set(f, "type", 0);
            Set(f, "status", 3);
        }
    }
    if (!m_vecBatchAdd.empty() && BuildFaceElements(faces, facts, m_bChangesOnly ? 2 : 1) != 0)
        return -1;
    return 0;
}

void CDoorAccessDownloadMgr::AddFaceDataError(const std::string& deviceGuid, const CardStatusInfo& info)
{
    std::vector<std::string> groups;
    GetCardGroupsOnDevice(groups, deviceGuid, info.CardGuid);
    DownErrorInfo item;
    item.strID = info.CardGuid;
    item.strCardNo = info.CardNo;
    item.iFaceErrorCode = kFaceWithoutData;
    std::lock_guard<std::recursive_mutex> lock(m_replyMutex);
    for (const std::string& g : groups)
        m_mapItemResults[g][deviceGuid].push_back(item);
}

int CDoorAccessDownloadMgr::BuildFaceElements(TiXmlElement* parent, const DeviceFacts& facts, int status)
{
    for (const CardStatusInfo& a : m_vecBatchAdd) {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(a.CardGuid);
        if (!card)
            continue;
        CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID());
        FaceTableRecord face;
        if (person)
            person->GetFaceInfo(face);
        const bool bound = card->GetBindFace();
        std::string f1, f2;
        int type = 2;
        if (facts.caps.iFaceDataKind == 2) {
            if (bound) {
                // A bound face whose picture is missing or cannot be written: the device would
                // confirm the card without it, so the batch fails and the card keeps its face
                // pending.
                if (face.ImageSize <= 0 || !face.FaceImage ||
                    !GetFacePictureFileName(face.FaceImage, face.ImageSize, a.CardGuid, f1)) {
                    AddFaceDataError(facts.guid, a);
                    return -1;
                }
            }
        } else {
            type = 1;
            if (bound) {
                const bool t1 = face.Template1Size > 0 && face.Template1;
                const bool t2 = face.Template2Size > 0 && face.Template2;
                if ((!t1 && !t2) ||
                    (t1 && !GetFacePictureFileName(face.Template1, face.Template1Size, a.CardGuid, f1)) ||
                    (t2 && !GetFacePictureFileName(face.Template2, face.Template2Size, a.CardGuid, f2))) {
                    AddFaceDataError(facts.guid, a);
                    return -1;
                }
            }
        }
        TiXmlElement* e = Add(parent, "face");
        Set(e, "id", card->GetCardID());
        Set(e, "cardNo", card->GetCardNo());
        Set(e, "f1", f1);
        Set(e, "f2", f2);
        Set(e, "type", type);
        Set(e, "status", status);
    }
    return 0;
}

bool CDoorAccessDownloadMgr::GetFacePictureFileName(const unsigned char* data, int size, const std::string& cardId,
                                                    std::string& path)
{
    if (!data || size <= 0 || m_strFaceDir.empty())
        return false;
    // The card id names a file inside the folder, never a path of its own.
    if (cardId.empty() || cardId.find('/') != std::string::npos || cardId.find('\\') != std::string::npos ||
        cardId == "." || cardId == "..")
        return false;
    // Two files written within one tick get different names: the tick counts on.
    unsigned tick = KRT_GetTimeTick();
    std::string candidate;
    for (;;) {
        candidate = m_strFaceDir + "/" + cardId + "_" + std::to_string(static_cast<int>(tick)) + ".data";
        if (m_setFacePaths.insert(candidate).second)
            break;
        ++tick;
    }
    if (candidate.size() >= kPathMax)
        return false;
    KRT_FILE file = KRT_OpenFile(candidate.c_str(), KRT_FILE_WRITE | KRT_FILE_CREATE | KRT_FILE_BINARY, 0);
    if (!file)
        return false;
    const bool ok = KRT_WriteFile(file, data, static_cast<unsigned>(size)) == 0;
    KRT_CloseFile(file);
    if (!ok)
        return false;
    path = candidate;
    return true;
}

bool CDoorAccessDownloadMgr::DownloadCardAuthToDevice(const std::string& deviceGuid,
                                                      const std::vector<std::string>& cardIds, int sourceIndex)
{
    return SendCardAuth(deviceGuid, cardIds, sourceIndex, std::string());
}

bool CDoorAccessDownloadMgr::SendCardAuth(const std::string& deviceGuid, const std::vector<std::string>& cardIds,
                                          int sourceIndex, const std::string& batchTag)
{
    boost::unique_lock<boost::shared_mutex> run(m_runLock);
    // Only this batch's own state: a group download that handed its batches over still
    // gathers the device's item results for its result dialog and its card states (the run
    // lock covers the sending only), and this batch's results come to its waiter instead.
    m_vecBatchAdd.clear();
    auto* groups = static_cast<orvane::IGroupManager*>(CHostPointerHolder::Instance()->GetGroupManager());
    orvane::IAbstractZebDeviceManager* dm = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!groups || !dm)
        return false;
    QHash<QString, int> templateIndex;
    for (const TesselGUIToolkit::stuSchedule& t : Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetScheduleData())
        templateIndex.insert(t.strGuid, t.nIndex);
    // The departments as they stand now, not as an earlier group download found them.
    const std::unordered_map<std::string, int> orgIndex = CurrentOrgIndexes();
    TiXmlDocument doc;
    TiXmlElement* data = StartFrame(doc, "3002");
    TiXmlElement* batch = Add(data, "batchIndex");
    Set(batch, "id", 1);
    if (!batchTag.empty())
        Set(batch, "userData", batchTag);
    Set(Add(data, "sourceIndex"), "id", sourceIndex);
    for (const char* name : {"weekSchedules", "holidaySchedules", "holidayGroups", "planTemplates"})
        Set(Add(data, name), "total", 0);
    TiXmlElement* auths = Add(data, "cardAuthorities");
    Set(auths, "total", static_cast<int>(cardIds.size()));
    TiXmlElement* add = Add(auths, "addAuthorities");
    Set(add, "total", static_cast<int>(cardIds.size()));
    for (const std::string& cardId : cardIds) {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID(cardId);
        if (!card)
            return false;
        CardAuthorities rights;
        Keel::CSingleton<CAcessGroupManager>::Instance()->GetDeviceCardAuthorities(cardId, deviceGuid, rights, {});
        std::string planIndex, doorRight;
        for (const auto& kv : rights) {
            GroupResourceInfo resource;
            if (!groups->GetGroupResourceInfo(kv.first, resource))
                return false;
            for (const std::string& t : kv.second) {
                auto found = templateIndex.constFind(QString::fromStdString(t));
                if (found == templateIndex.constEnd())
                    return false;
                planIndex += std::to_string(found.value()) + ",";
            }
            planIndex += ";";
            doorRight += std::to_string(resource.iDoorNo) + ",";
        }
        FillAuthAttributes(Add(add, "auth"), deviceGuid, card, planIndex, doorRight, false, orgIndex);
    }
    DeviceInfo info;
    if (!dm->GetDeviceInfo(info, deviceGuid))
        return false;
    return SendDocument(info.strDeviceGUID, Print(doc));
}

} // namespace Doorward
