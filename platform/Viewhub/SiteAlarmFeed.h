#pragma once

#include <QObject>

#include <atomic>
#include <string>

class CPublicClientController;

namespace Site {
struct SiteEvent;
}

namespace Viewhub {

// The host's live alarm feed over the simulated site: every event a site device records for
// its live feed becomes a SignalClientAlarmEvent of the controller on the GUI thread (a card
// reader's alarm with the event's detail), followed by SignalClientAlarmEventUrl when the event
// carries a capture. Alarm ids count from 1 per feed.
class CSiteAlarmFeed : public QObject {
    Q_OBJECT

public:
    explicit CSiteAlarmFeed(CPublicClientController* controller, QObject* parent = nullptr);
    // Stops the feed; alarms already queued to the GUI thread are dropped.
    ~CSiteAlarmFeed() override;

    // The address under which the feed reports the capture of a device's event.
    static std::string PictureUrl(const std::string& deviceGuid, uint32_t serialNo);
    unsigned int AlarmCount() const { return m_uAlarmId.load(); }

private:
    void OnSiteEvent(const std::string& guid, const Site::SiteEvent& event);

    CPublicClientController* m_pController;
    std::atomic<unsigned int> m_uAlarmId{0};
};

} // namespace Viewhub
