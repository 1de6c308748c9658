#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"

#include "logical/Personel/PersonelManager.h"

#include "Keel/Log.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/DeviceRecords.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"

namespace Doorward {

namespace {

const char kLogger[] = "ACC";

} // namespace

CVideoIntercomAlarmListener::CVideoIntercomAlarmListener(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<time_t>("time_t");
    qRegisterMetaType<orvane::StrGUID>("orvane::StrGUID");
    qRegisterMetaType<std::string>("std::string");
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!controller) {
        KLOG_WARN(kLogger, "The intercom alarm listener found no host controller; intercom alarms are not taken.");
        return;
    }
    connect(controller, &CPublicClientController::SignalClientAlarmEvent, this,
            &CVideoIntercomAlarmListener::OnClientAlarmEvent);
    // The host's reserved last number is not passed on.
    connect(controller, &CPublicClientController::SignalClientAlarmEventUrl, this,
            [this](unsigned int alarmId, unsigned int pulseNo, const orvane::StrGUID& channel, const QString& url,
                   time_t trigger,
                   unsigned int) { emit SignalClientAlarmEventUrl(alarmId, pulseNo, channel, url, trigger); });
}

int CVideoIntercomAlarmListener::IntercomDeviceType(int hostDeviceType)
{
    switch (hostDeviceType) {
    case 602:
        return 3;
    case 603:
    case kOutdoorDeviceType: // a door station, as the access-control devices list it
        return 1;
    case 604:
        return 2;
    case 605:
        return 5;
    default:
        return hostDeviceType;
    }
}

std::string CVideoIntercomAlarmListener::MaskedControlInfo(const std::string& text)
{
    constexpr size_t kShown = 4;
    if (text.size() <= kShown)
        return std::string(text.size(), '*');
    return std::string(text.size() - kShown, '*') + text.substr(text.size() - kShown);
}

void CVideoIntercomAlarmListener::OnClientAlarmEvent(QObject* pEvent)
{
    auto* alarm = qobject_cast<Viewhub::CClientAlarmEventPool*>(pEvent);
    if (!alarm || !alarm->IsAlarmPulse())
        return;
    const int type = alarm->GetAlarmType();
    if (type < kIntercomFirst || type > kIntercomLast || (type != kUnlock && type != kNoticeReceipt))
        return;
    const std::string deviceId = alarm->GetAbstractDeviceGUID();
    const int unlockType = alarm->GetUnlockType();
    const time_t pulseTime = static_cast<time_t>(alarm->GetAlarmPulseTime());
    const std::string controlInfo = alarm->GetControlInfo();
    const std::string noticeId = alarm->GetNoticeID();
    const unsigned int alarmId = alarm->GetAlarmID();
    std::string storageServerId;

    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (controller && alarm->GetObjectType() == Viewhub::CClientAlarmEventPool::kCamera) {
        if (orvane::ICamera* camera = controller->GetICameraByID(alarm->GetCameraID()))
            storageServerId = camera->GetStorageServerID();
    }
    int deviceType = -1;
    orvane::IAbstractZebDeviceManager* devices = controller ? controller->GetZebDeviceManager() : nullptr;
    if (devices) {
        DeviceInfo info;
        if (!devices->GetDeviceInfo(info, deviceId))
            return;
        deviceType = IntercomDeviceType(info.iDeviceType);
    }

    if (type == kUnlock) {
        KLOG_DEBUG(kLogger,
                   "CVideoIntercomAlarmListener::SignalUnlockEvent: Unlock Type-%d, Device ID-%s, Device Type-%d, "
                   "Control Source-%s, Occur Time-%lldalarm id%u storage id%s",
                   unlockType, TesselGUIToolkit::ConvertToUnicode(deviceId).toUtf8().constData(), deviceType,
                   TesselGUIToolkit::ConvertToUnicode(MaskedControlInfo(controlInfo)).toUtf8().constData(),
                   static_cast<long long>(pulseTime), alarmId,
                   TesselGUIToolkit::ConvertToUnicode(storageServerId).toUtf8().constData());
        emit SignalUnlockEvent(unlockType, deviceId, deviceType, controlInfo, pulseTime, alarmId, storageServerId);
        return;
    }
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByBindDeviceID(deviceId);
    if (!person)
        return;
    const std::string personId = person->GetKey();
    KLOG_DEBUG(kLogger,
               "CVideoIntercomAlarmListener::SignalNoticeReceiptEvent: Unlock Type-%d, Person ID-%s, Device Type-%d, "
               "Control Source-%s, Occur Time-%lld",
               unlockType, TesselGUIToolkit::ConvertToUnicode(personId).toUtf8().constData(), deviceType,
               TesselGUIToolkit::ConvertToUnicode(MaskedControlInfo(controlInfo)).toUtf8().constData(),
               static_cast<long long>(pulseTime));
    emit SignalNoticeReceiptEvent(personId, noticeId, pulseTime);
}

} // namespace Doorward
