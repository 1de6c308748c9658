#include "logical/Personel/PersonelManagerDelegate.h"

#include "logical/ACSEvent/ACSAlarmDataConvert.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/CardLogSearchObject.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Database/FaceDBManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelDelegate.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Singleton.h"
#include "Viewhub/CustomConfigMgr.h"

#include <QString>
#include <QVariant>

#include <algorithm>
#include <new>

namespace Doorward {

namespace {

CPersonelManager* Store()
{
    return Keel::CSingleton<CPersonelManager>::Instance();
}

CRefPtr<CPersonel> Find(const std::string& personelId)
{
    return Store()->GetPersonelByID(personelId);
}

orvane::IPersonel* NewDelegate(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    if (!personel)
        return nullptr;
    return new (std::nothrow) CPersonelDelegate(personel);
}

} // namespace

CPersonelManagerDelegate::CPersonelManagerDelegate() = default;
CPersonelManagerDelegate::~CPersonelManagerDelegate() = default;

void CPersonelManagerDelegate::GetPersonelLimits(int& max, int& count)
{
    // The store's rule, the one its callers check: unset or no number gives the default.
    max = Store()->GetPersonelLimit();
    count = Store()->GetPersonelCount();
}

void CPersonelManagerDelegate::VisitOrgnizationPersonels(const std::string& orgId, bool withSub,
                                                         const std::function<void(const CRefPtr<CPersonel>&)>& visit)
{
    std::vector<std::string> orgIds;
    if (withSub) {
        std::vector<OrgnizationInfo> below;
        Keel::CSingleton<COrgnizationManager>::Instance()->GetAllSubOrgnizationInfo(orgId, below);
        orgIds.reserve(below.size() + 1);
        for (const OrgnizationInfo& info : below)
            orgIds.push_back(info.OrgID);
    }
    orgIds.push_back(orgId);
    for (const std::string& id : orgIds) {
        // A fresh vector per organisation: the store orders the whole vector it appends to.
        std::vector<CRefPtr<CPersonel>> personels;
        Store()->GetPersonelsByOrgID(personels, id);
        for (const CRefPtr<CPersonel>& personel : personels)
            visit(personel);
    }
}

bool CPersonelManagerDelegate::GetOrgnizationPersonelInfos(std::vector<orvane::PersonelRecord>& records,
                                                           const std::string& orgId, bool withSub)
{
    VisitOrgnizationPersonels(orgId, withSub, [&](const CRefPtr<CPersonel>& personel) {
        orvane::PersonelRecord record;
        CPersonelDelegate::FillPersonelRecord(*personel, record, CPersonelDelegate::ShortForm);
        records.push_back(std::move(record));
    });
    return true;
}

bool CPersonelManagerDelegate::GetPersonelInfo(orvane::PersonelRecord& record, const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    if (!personel)
        return false;
    CPersonelDelegate::FillPersonelRecord(*personel, record, CPersonelDelegate::FullForm);
    return true;
}

std::string CPersonelManagerDelegate::GetPersonelIDByName(const std::string& name)
{
    CRefPtr<CPersonel> personel = Store()->GetPersonelByName(name);
    return personel ? personel->GetPersonelID() : std::string();
}

bool CPersonelManagerDelegate::GetOrgnizationPersonels(std::vector<orvane::IPersonel*>& personels,
                                                       const std::string& orgId, bool withSub)
{
    VisitOrgnizationPersonels(orgId, withSub, [&](const CRefPtr<CPersonel>& personel) {
        if (orvane::IPersonel* delegate = new (std::nothrow) CPersonelDelegate(personel))
            personels.push_back(delegate);
    });
    return true;
}

orvane::IPersonel* CPersonelManagerDelegate::GetPersonel(const std::string& personelId)
{
    return NewDelegate(personelId);
}

bool CPersonelManagerDelegate::ReleasePersonel(orvane::IPersonel* personel)
{
    if (!personel)
        return false;
    delete personel;
    return true;
}

bool CPersonelManagerDelegate::GetPersonelInfoByCardNo(orvane::PersonelRecord& record, const std::string& cardNo)
{
    CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(cardNo);
    if (!card)
        return false;
    CRefPtr<CPersonel> personel = Find(card->GetCardHolderID());
    if (!personel)
        return false;
    CPersonelDelegate::FillPersonelRecord(*personel, record, CPersonelDelegate::ShortForm);
    return true;
}

int CPersonelManagerDelegate::GetFingerprintCount(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    return personel ? CPersonelDelegate::CountFingerprints(*personel) : 0;
}

int CPersonelManagerDelegate::GetReserved(const std::string&)
{
    return 0;
}

bool CPersonelManagerDelegate::IsPersonelOrgnizationShift(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    return personel && personel->OrgnizationShift();
}

bool CPersonelManagerDelegate::IsPersonelJoinAttendance(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    return personel && personel->JoinAttendance();
}

std::string CPersonelManagerDelegate::GetPhoto(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    return personel ? personel->GetPhoto() : std::string();
}

std::string CPersonelManagerDelegate::GetFaceInfo(const std::string& personelId)
{
    CRefPtr<CPersonel> personel = Find(personelId);
    if (!personel)
        return std::string();
    FaceTableRecord face;
    if (!personel->GetFaceInfo(face) || !face.FaceImage || face.ImageSize <= 0)
        return std::string();
    // Taken whole by its size: an image holds zero bytes.
    return std::string(reinterpret_cast<const char*>(face.FaceImage), static_cast<size_t>(face.ImageSize));
}

orvane::IPersonel* CPersonelManagerDelegate::GetPersonel2(const std::string& personelId)
{
    return NewDelegate(personelId);
}

bool CPersonelManagerDelegate::ReleasePersonel2(orvane::IPersonel* personel)
{
    return ReleasePersonel(personel);
}

// The card-log search object lives while the plugin runs: before its start or after its stop
// there is no search to start.
bool CPersonelManagerDelegate::StartCardLogSearch(orvane::CardLogSearchCondition* condition)
{
    CCardLogSearchObject* search = TesselGUIToolkit::CObjectSingleton<CCardLogSearchObject>::Instance();
    if (!search || !condition)
        return false;
    ACCAlarmSearchParamStruct param;
    param.iMajor = 3;
    param.tmBegin = condition->BeginTime;
    param.tmEnd = condition->EndTime;
    param.iCardLogKind = condition->EventKindFilter;
    return search->StartSearch(param);
}

bool CPersonelManagerDelegate::GetCardLogSearchResult(std::vector<orvane::CardLogRecord>& records, bool& more)
{
    CCardLogSearchObject* search = TesselGUIToolkit::CObjectSingleton<CCardLogSearchObject>::Instance();
    if (!search) {
        // Nothing to drain: the flag is cleared, so that a host that repeats while it is set stops.
        more = false;
        return false;
    }
    return search->GetSearchResult(records, more);
}

bool CPersonelManagerDelegate::IsNonResidentScene()
{
    return Store()->GetScene() == CPersonelManager::kSceneNonResident;
}

bool CPersonelManagerDelegate::GetDeviceEventRecords(const std::string& deviceGuid,
                                                     std::vector<orvane::DeviceEventRecord>& records)
{
    constexpr size_t kMaxRecords = 50;
    std::vector<ACCAlarmInfoStruct> events;
    Keel::CSingleton<CAlarmManager>::Instance()->QueryDeviceReaderEvents(events, deviceGuid);
    std::sort(events.begin(), events.end(), EventDBSession::CompareEventTimeDesc);
    const CACSAlarmDataConvert* texts = Keel::CSingleton<CACSAlarmDataConvert>::Instance();
    for (size_t i = 0; i < events.size() && i < kMaxRecords; ++i) {
        const ACCAlarmInfoStruct& e = events[i];
        orvane::DeviceEventRecord record;
        record.iDirection = e.iDirection;
        record.CardType = e.CardType;
        record.iCardReaderType = e.iCardReaderType;
        record.EventText = texts->GetEventText(e.iMajor, e.iMinor).toLocal8Bit().toStdString();
        record.CardHolder = e.CardHolder;
        record.CardNo = e.CardNo;
        record.tmTime = e.tmTime;
        records.push_back(std::move(record));
    }
    return !records.empty();
}

bool CPersonelManagerDelegate::RegisterObserver(orvane::IPersonelManagerObserver* observer)
{
    return observer && Store()->RegisterObserver(observer);
}

bool CPersonelManagerDelegate::UnregisterObserver(orvane::IPersonelManagerObserver* observer)
{
    return observer && Store()->UnregisterObserver(observer);
}

bool CPersonelManagerDelegate::SyncUnregisterObserver(orvane::IPersonelManagerObserver* observer)
{
    return observer && Store()->SyncUnregisterObserver(observer);
}

} // namespace Doorward
