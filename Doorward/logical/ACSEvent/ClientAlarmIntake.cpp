/*
 * Turns the alarms signalled by the client controller into access event records and posts them to
 * the alarm manager. An alarm that passes the checks gets a new record Id, which is filed in the
 * log-ID cache under the alarm's id, pulse number and time. Picture addresses arrive in a separate
 * signal that knows only the alarm id and pulse, so the cache is what leads them back to the
 * stored record; without an entry there they are dropped.
 */
#include "logical/ACSEvent/ClientAlarmIntake.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/Guid.h"
#include "Keel/Log.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "logical/HostPointerHolder.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/IAbstractAttendanceManager.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"

namespace Doorward {
namespace {

// Codes a sub-kind of the host's record turns into codes of their own.
int32_t RefinedCode(int32_t code, int subKind)
{
    // Sub-kind 1 of 0x90001 gives 0x1032D and sub-kind 2 gives 0x1032E; with another sub-kind,
    // such as 0, the code passes through unchanged.
    if (code == 0x90001 && (subKind == 1 || subKind == 2))
        return subKind == 1 ? 0x1032D : 0x1032E;
    if (code == 0x90002 && (subKind == 1 || subKind == 2))
        return subKind == 1 ? 0x30F03 : 0x30F04;
    return code;
}

} // namespace

CClientAlarmIntake::CClientAlarmIntake(QObject* parent) : QObject(parent) {}

CClientAlarmIntake::~CClientAlarmIntake() = default;

// False, with nothing connected, while there is no client controller. To be called once: a second
// call would connect both signals again, and each alarm would then be handled twice.
bool CClientAlarmIntake::Connect()
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!controller)
        return false;
    connect(controller, &CPublicClientController::SignalClientAlarmEvent, this, &CClientAlarmIntake::OnClientAlarm);
    connect(controller, &CPublicClientController::SignalClientAlarmEventUrl, this,
            [this](unsigned int id, unsigned int pulse, const orvane::StrGUID& channel, const QString& url, time_t t,
                   unsigned int) { OnUpdatePicURL(id, pulse, channel, url, t); });
    return true;
}

// An alarm manager set in m_pAlarms takes precedence over the process-wide one.
CAlarmManager* CClientAlarmIntake::Alarms() const
{
    return m_pAlarms ? m_pAlarms : Keel::CSingleton<CAlarmManager>::Instance();
}

// Fills event from the host's alarm. The checks all come before the first write, so a false result
// leaves event as it was passed in.
bool CClientAlarmIntake::BuildAlarmInfo(const Viewhub::CClientAlarmEventPool& alarm, ACCAlarmInfoStruct& event)
{
    if (!alarm.IsAlarmPulse())
        return false;
    const int type = alarm.GetObjectType();
    // A range check: it relies on the resource kinds handled below having values between these
    // two.
    if (type < kResourceDevice || type > kResourceAlarmIn)
        return false;
    const orvane::ACSAlarmStruct& data = alarm.GetACSAlarmData();
    if (alarm.GetAlarmTime() < 0) {
        // A time the host could not read would be stored as 1969 and found by no search.
        KLOG_WARN("ACC", "The access event %u of device %s has no valid time (%lld); it is not stored.", data.uSerialNo,
                  alarm.GetAbstractDeviceGUID().c_str(), static_cast<long long>(alarm.GetAlarmTime()));
        return false;
    }
    event.Id = Keel::GuidUtil::CreateGuid();
    event.IdAlarm = static_cast<int32_t>(alarm.GetAlarmID());
    event.iEventCode = RefinedCode(alarm.GetAlarmType(), data.iSubKind);
    // Major and minor come from the device data's own event code, not from the refined alarm type
    // stored in iEventCode.
    const int ownCode = data.iEventCode;
    ConvertEventCodeToMajorMinor(&event.iMajor, &event.iMinor, &ownCode);
    event.tmTime = alarm.GetAlarmTime();
    event.IdHost = alarm.GetAbstractDeviceGUID();
    event.HostName = alarm.GetDeviceName();
    event.iSubDevNo = data.iSubDevNo;
    // The object's name is prefixed with its device's: device "Gate" and door "Front" give
    // "Gate:Front".
    const std::string objectName = event.HostName + ":" + alarm.GetObjectName();
    switch (type) {
    case kResourceDoor:
        event.IdDoor = alarm.GetObjectGUID();
        event.DoorName = objectName;
        event.CardNo = data.strCardNo;
        break;
    case kResourceCardReader:
        event.IdCardReader = alarm.GetObjectGUID();
        event.CardReaderName = objectName;
        event.CardType = data.iCardType;
        event.iCardReaderType = data.iCardReaderType;
        event.iCardReaderNo = data.iCardReaderNo;
        event.CardNo = data.strCardNo;
        break;
    case kResourceCaseSensor:
    // Case sensors and alarm inputs share the IdAlarmIn and AlarmInName fields; LinkedCamera
    // counts on this when it picks the GUID.
    case kResourceAlarmIn:
        event.IdAlarmIn = alarm.GetObjectGUID();
        event.AlarmInName = objectName;
        break;
    // An event of the device itself has no object of its own; IdHost and HostName identify it.
    default:
        break;
    }
    event.iDoorNo = data.iDoorNo;
    if (type == kResourceAlarmIn)
        event.iAlarmInNo = data.iAlarmInNo;
    event.iAlarmOutNo = data.iAlarmOutNo;
    // CardNo has been filled only for doors and card readers by now, so other events skip the
    // holder lookup.
    if (!event.CardNo.empty()) {
        // The card store's index, not a walk over every card.
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(event.CardNo);
        CRefPtr<CPersonel> person =
            card ? Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID())
                 : CRefPtr<CPersonel>();
        // A person is found only through a card, so card is not null here. An unknown card leaves
        // the holder and organization fields as they were, and an unknown organization leaves only
        // its name unset.
        if (person) {
            event.CardHolder = person->GetPersonelName();
            event.IdCardHolder = card->GetCardHolderID();
            event.IdOrgnization = person->GetPersonelOrgID();
            CRefPtr<COrgnization> org =
                Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnization(event.IdOrgnization, std::string());
            if (org)
                event.OrgnizationName = org->GetOrgName();
        }
    }
    event.iDirection = data.iDirection;
    event.iVerifyNo = data.iVerifyNo;
    event.iRoleId = data.iRoleId;
    event.iWhiteListNo = data.iWhiteListNo;
    event.iReportChannel = data.iReportChannel;
    event.iCaseSensorNo = data.iCaseSensorNo;
    event.PicData = data.strPicData;
    event.iEventType = data.iEventKind;
    event.Mac = data.strMac;
    event.SwipeCardType = data.iSwipeCardType;
    event.CardType = data.iCardType;
    event.SerialNo = data.uSerialNo;
    // For this kind the name and number in the identity data replace the card holder and card
    // number. This has to follow the holder lookup above, which would otherwise search the card
    // store for the identity number.
    if (event.iEventType == 1) {
        event.Name = data.strIdName;
        event.Birth = data.strIdBirth;
        event.Address = data.strIdAddress;
        event.IdNum = data.strIdNumber;
        event.IssuingAuthority = data.strIdIssuingAuthority;
        event.StartDate = data.strIdStartDate;
        event.EndDate = data.strIdEndDate;
        event.Sex = data.iIdSex;
        event.Nation = data.iIdNation;
        event.TermOfValidity = data.iIdTermOfValidity;
        event.CardHolder = data.strIdName;
        event.CardNo = data.strIdNumber;
    }
    event.EnterNum = data.iEnterNum;
    event.ExitNum = data.iExitNum;
    // Comes after the switch because it reads the object GUIDs set there. It is given the alarm
    // type as the host sent it, not the refined code.
    event.TrigCamera = LinkedCamera(type, alarm.GetAlarmType(), event);
    return true;
}

// The first camera linked to the event's object for this alarm type, or -1 when there is no device
// manager, the query fails or nothing is linked. With cameras 7 and 9 linked, the result is 7.
int CClientAlarmIntake::LinkedCamera(int objectType, int alarmType, const ACCAlarmInfoStruct& event)
{
    orvane::IAbstractZebDeviceManager* manager = CHostPointerHolder::Instance()->GetDeviceManager();
    if (!manager)
        return -1;
    const std::string* guid = nullptr;
    switch (objectType) {
    case kResourceDevice:
        guid = &event.IdHost;
        break;
    case kResourceDoor:
        guid = &event.IdDoor;
        break;
    case kResourceCardReader:
        guid = &event.IdCardReader;
        break;
    default:
        guid = &event.IdAlarmIn;
        break;
    }
    std::vector<int> cameras;
    if (!manager->GetLinkedCameras(objectType, *guid, CPublicClientController::AlarmTypeToEventType(alarmType),
                                   cameras) ||
        cameras.empty())
        return -1;
    return cameras.front();
}

// Without an attendance manager the event keeps the value it already has.
int CClientAlarmIntake::AttendancePoint(const ACCAlarmInfoStruct& event)
{
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    orvane::IAbstractAttendanceManager* attendance = controller ? controller->GetAttendanceManager() : nullptr;
    return attendance ? attendance->GetAttendancePoint(event.IdCardReader) : event.SetAttendancePoint;
}

void CClientAlarmIntake::OnClientAlarm(QObject* pEvent)
{
    auto* alarm = qobject_cast<Viewhub::CClientAlarmEventPool*>(pEvent);
    ACCAlarmInfoStruct event;
    // The cast gives null for a null or differently typed sender object, which is ignored like an
    // alarm that yields no record.
    if (!alarm || !BuildAlarmInfo(*alarm, event))
        return;
    // Needs the IdCardReader that BuildAlarmInfo fills for this object type.
    if (alarm->GetObjectType() == kResourceCardReader)
        event.SetAttendancePoint = AttendancePoint(event);
    LogIDKey key;
    key.uAlarmId = alarm->GetAlarmID();
    key.uPulseNo = alarm->GetPulseNo();
    key.tmAlarm = alarm->GetAlarmTime();
    // Filed before the record is posted, so that a picture notice handled after this one can find
    // the record's Id.
    Keel::CSingleton<CLogIDCacheManager>::Instance()->Insert(key, event.Id);
    CAlarmManager* alarms = Alarms();
    alarms->PostInsertAlarm(event);
    alarms->PostCheckAlarmSerialNo(event);
}

// Splits at the first "##" and ends the second part at the next one: "a##b##c" gives "a" and "b",
// the rest being dropped, and "a##" gives "a" and an empty second. Without a separator it returns
// false and leaves both outputs untouched.
bool CClientAlarmIntake::SplitPictureUrls(const std::string& text, std::string& first, std::string& second)
{
    const size_t at = text.find("##");
    if (text.empty() || at == std::string::npos)
        return false;
    first = text.substr(0, at);
    const size_t next = text.find("##", at + 2);
    second = text.substr(at + 2, next == std::string::npos ? std::string::npos : next - at - 2);
    return true;
}

void CClientAlarmIntake::OnUpdatePicURL(unsigned int idAlarm, unsigned int uPulseNo,
                                        const std::string& strRelatedChannelGUID, const QString& strUrl,
                                        time_t /*tTrigger*/)
{
    // Only the alarm id and pulse number are known here. The event time passed on below is read
    // from key after Find, and the signal's trigger time is not used.
    LogIDKey key;
    key.uAlarmId = idAlarm;
    key.uPulseNo = uPulseNo;
    std::string recordId;
    if (!Keel::CSingleton<CLogIDCacheManager>::Instance()->Find(recordId, key) || recordId.empty())
        return;
    CAlarmManager::PictureUpdate update;
    const std::string url = strUrl.toStdString();
    update.two = SplitPictureUrls(url, update.first, update.second);
    // Text without a separator is a single address and goes whole into first.
    if (!update.two)
        update.first = url;
    update.channel = strRelatedChannelGUID;
    update.eventTime = key.tmAlarm;
    Alarms()->PostPictureUpdate(recordId, update);
}

} // namespace Doorward
