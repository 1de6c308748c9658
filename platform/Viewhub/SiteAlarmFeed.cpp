#include "Viewhub/SiteAlarmFeed.h"

#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/PublicClientController.h"

#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"

#include "Keel/Log.h"
#include "Keel/TimeUtil.h"

#include <QDateTime>
#include <QPointer>

namespace Viewhub {

namespace {

// The alarm type of a card swiped at a device in card-issuing mode.
constexpr int kCardIssueAlarm = 100618;

} // namespace

CSiteAlarmFeed::CSiteAlarmFeed(CPublicClientController* controller, QObject* parent)
    : QObject(parent), m_pController(controller)
{
    Site::CSiteEvents::Instance().SetLiveFeed(
        [this](const std::string& guid, const Site::SiteEvent& event) { OnSiteEvent(guid, event); });
}

CSiteAlarmFeed::~CSiteAlarmFeed()
{
    Site::CSiteEvents::Instance().SetLiveFeed(nullptr);
    FollowIntercomUnlocks(false);
}

void CSiteAlarmFeed::FollowIntercomUnlocks(bool follow)
{
    if (!follow) {
        Quillon::Testing::SetUnlockListener(nullptr);
        return;
    }
    QPointer<CSiteAlarmFeed> self(this);
    Quillon::Testing::SetUnlockListener([self](const std::string& guid, int lockNo) {
        // Called on the sender's thread: the alarm is built on the feed's.
        QMetaObject::invokeMethod(
            self.data(),
            [self, guid, lockNo] {
                if (!self)
                    return;
                IntercomAlarm alarm;
                alarm.deviceGuid = guid;
                alarm.unlockType = 5;
                alarm.controlInfo = "lock " + std::to_string(lockNo);
                alarm.pictureUrl = "site://" + guid + "/unlock/" + std::to_string(self->m_uAlarmId.load() + 1) + ".jpg";
                self->RaiseIntercomAlarm(alarm);
            },
            Qt::QueuedConnection);
    });
}

void CSiteAlarmFeed::Post(const std::shared_ptr<CClientAlarmEventPool>& pool, const std::string& url,
                          const std::string& channel, int64_t time)
{
    QPointer<CPublicClientController> controller(m_pController);
    QPointer<CSiteAlarmFeed> self(this);
    QMetaObject::invokeMethod(
        m_pController,
        [controller, self, pool, url, channel, time] {
            if (!controller || !self)
                return;
            emit controller->SignalClientAlarmEvent(pool.get());
            if (!url.empty())
                emit controller->SignalClientAlarmEventUrl(pool->GetAlarmID(), pool->GetPulseNo(), channel,
                                                           QString::fromStdString(url), static_cast<time_t>(time), 0);
        },
        Qt::QueuedConnection);
}

bool CSiteAlarmFeed::RaiseIntercomAlarm(const IntercomAlarm& alarm)
{
    Site::DeviceLayout device;
    if (!Site::CSite::Instance().FindDevice(alarm.deviceGuid, device))
        return false;
    auto pool = std::make_shared<CClientAlarmEventPool>();
    pool->moveToThread(m_pController->thread());
    pool->m_uAlarmId = ++m_uAlarmId;
    pool->m_uPulseNo = 1;
    pool->m_tmAlarm = alarm.time != 0 ? alarm.time : QDateTime::currentSecsSinceEpoch();
    pool->m_iAlarmType = alarm.type;
    pool->m_strDeviceGUID = alarm.deviceGuid;
    pool->m_strDeviceName = device.name;
    pool->m_iObjectType = alarm.cameraId != 0 ? CClientAlarmEventPool::kCamera : CClientAlarmEventPool::kDevice;
    pool->m_uCameraId = alarm.cameraId;
    pool->m_iUnlockType = alarm.unlockType;
    pool->m_strControlInfo = alarm.controlInfo;
    pool->m_strNoticeID = alarm.noticeId;
    Post(pool, alarm.pictureUrl, std::string(), pool->GetAlarmPulseTime());
    return true;
}

std::string CSiteAlarmFeed::PictureUrl(const std::string& deviceGuid, uint32_t serialNo)
{
    return "site://" + deviceGuid + "/capture/" + std::to_string(serialNo) + ".jpg";
}

void CSiteAlarmFeed::OnSiteEvent(const std::string& guid, const Site::SiteEvent& event)
{
    Site::DeviceLayout device;
    if (!Site::CSite::Instance().FindDevice(guid, device))
        return;
    // The device's local time is read as the module reads device times: a time in the hour
    // that a switch to summer time skips still names its moment.
    const time_t at = Keel::TimeUtil::StrDatetime2TimeT(event.time);
    if (at < 0) {
        KLOG_WARN("Viewhub", "The event %u of device %s has no valid time [%s]; it is not passed on.", event.serialNo,
                  guid.c_str(), event.time.c_str());
        return;
    }
    auto pool = std::make_shared<CClientAlarmEventPool>();
    // It is read and deleted on the GUI thread.
    pool->moveToThread(m_pController->thread());
    pool->m_uAlarmId = ++m_uAlarmId;
    pool->m_uPulseNo = 1;
    pool->m_tmAlarm = at;
    pool->m_iAlarmType = event.eventId;
    pool->m_strDeviceGUID = guid;
    pool->m_strDeviceName = device.name;
    pool->m_iObjectType = CClientAlarmEventPool::kDevice;
    for (const Site::ReaderLayout& reader : device.readers) {
        if (reader.number == event.readerNo) {
            pool->m_iObjectType = CClientAlarmEventPool::kCardReader;
            pool->m_strObjectGUID = reader.guid;
            pool->m_strObjectName = reader.name;
        }
    }
    // An event an input raised belongs to that input.
    const bool sensor = event.caseNo > 0;
    for (const Site::InputLayout& input : sensor ? device.caseSensors : device.alarmInputs) {
        if (input.number == (sensor ? event.caseNo : event.alarmInNo)) {
            pool->m_iObjectType = sensor ? CClientAlarmEventPool::kCaseSensor : CClientAlarmEventPool::kAlarmIn;
            pool->m_strObjectGUID = input.guid;
            pool->m_strObjectName = input.name;
        }
    }
    // A device switched into card-issuing mode reports a swiped card as a notice of its own,
    // whose notice id is the number; the card is not checked.
    if (!event.cardNo.empty() && Site::CSite::Instance().ReadAccess(guid).cardIssueMode == 1) {
        pool->m_iAlarmType = kCardIssueAlarm;
        pool->m_iObjectType = CClientAlarmEventPool::kDevice;
        pool->m_strObjectGUID = guid;
        pool->m_strObjectName = device.name;
        pool->m_strNoticeID = event.cardNo;
    }
    orvane::ACSAlarmStruct& data = pool->m_data;
    data.iEventCode = event.eventId;
    data.iAlarmInNo = event.alarmInNo;
    data.iCaseSensorNo = event.caseNo;
    data.iDoorNo = event.doorNo;
    data.iCardReaderNo = event.readerNo;
    data.iCardReaderType = 1;
    data.iCardType = 1;
    data.strCardNo = event.cardNo;
    data.iDirection = event.direction;
    data.uSerialNo = event.serialNo;
    const std::string url = event.picture.empty() ? std::string() : PictureUrl(guid, event.serialNo);
    // The receivers run on the GUI thread, as the host's own alarm intake does.
    // The picture's source is the device that took it and serves it.
    Post(pool, url, guid, pool->GetAlarmTime());
}

} // namespace Viewhub
