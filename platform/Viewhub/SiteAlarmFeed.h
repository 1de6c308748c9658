#pragma once

#include <QObject>

#include <atomic>
#include <memory>
#include <cstdint>
#include <string>

class CPublicClientController;

namespace Site {
struct SiteEvent;
}

namespace Viewhub {
class CClientAlarmEventPool;

// The host's live alarm feed over the simulated site: every event a site device records for
// its live feed becomes a SignalClientAlarmEvent of the controller on the GUI thread (a card
// reader's alarm with the event's detail), followed by SignalClientAlarmEventUrl when the event
// carries a capture. A device in card-issuing mode reports a swiped card as alarm 100618 of the
// device itself, the card number its notice id. Alarm ids count from 1 per feed.
class CSiteAlarmFeed : public QObject {
    Q_OBJECT

public:
    explicit CSiteAlarmFeed(CPublicClientController* controller, QObject* parent = nullptr);
    // Stops the feed; alarms already queued to the GUI thread are dropped.
    ~CSiteAlarmFeed() override;

    // An intercom alarm of a site device: 100600 a door unlock (with how and by what), 100608 a
    // notice read at an indoor station (with the notice number). With a camera id the alarm's
    // object is that camera; with a picture address the address follows the alarm.
    struct IntercomAlarm {
        std::string deviceGuid;
        int type = 100600;
        int unlockType = 5;
        std::string controlInfo;
        std::string noticeId;
        unsigned int cameraId = 0; // 0: the device itself
        std::string pictureUrl;
        int64_t time = 0; // 0: now
    };
    // Queued to the GUI thread like every alarm; false for a device the site does not have.
    bool RaiseIntercomAlarm(const IntercomAlarm& alarm);
    // Door opens through the network library's door control become unlock alarms (type 5,
    // centre), each with a picture address.
    void FollowIntercomUnlocks(bool follow);

    // The address under which the feed reports the capture of a device's event.
    static std::string PictureUrl(const std::string& deviceGuid, uint32_t serialNo);
    unsigned int AlarmCount() const { return m_uAlarmId.load(); }

private:
    // The alarm, then its picture address when there is one, on the GUI thread.
    void Post(const std::shared_ptr<CClientAlarmEventPool>& pool, const std::string& url, const std::string& channel,
              int64_t time);
    void OnSiteEvent(const std::string& guid, const Site::SiteEvent& event);

    CPublicClientController* m_pController;
    std::atomic<unsigned int> m_uAlarmId{0};
};

} // namespace Viewhub
