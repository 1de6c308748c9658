#pragma once

#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include <QObject>
#include <QString>

#include <ctime>
#include <string>

namespace Viewhub {
class CClientAlarmEventPool;
}

namespace Doorward {

class CAlarmManager;

// The module's intake of the host's live access alarms: each alarm pulse of a device, door,
// reader or input becomes an event record that the alarm manager stores and serial-checks on
// its work thread, and a picture address the host reports afterwards is attached to that
// record through the log-id cache. Lives on the GUI thread, connected to the host controller.
class CClientAlarmIntake : public QObject {
    Q_OBJECT

public:
    explicit CClientAlarmIntake(QObject* parent = nullptr);
    ~CClientAlarmIntake() override;

    // Connects to the host controller's two alarm signals; false without a controller.
    bool Connect();
    // Where the events go (the one alarm manager by default).
    void SetAlarmManager(CAlarmManager* manager) { m_pAlarms = manager; }

    // The record of a host alarm; false for an alarm that is not a pulse of a known object type.
    static bool BuildAlarmInfo(const Viewhub::CClientAlarmEventPool& alarm, ACCAlarmInfoStruct& event);
    // A picture address text: two addresses when splitting at "##" gives two parts or more.
    static bool SplitPictureUrls(const std::string& text, std::string& first, std::string& second);
    // The camera the host links to the alarm's object (-1 none), and a reader's attendance point.
    static int LinkedCamera(int objectType, int alarmType, const ACCAlarmInfoStruct& event);
    static int AttendancePoint(const ACCAlarmInfoStruct& event);

public slots:
    void OnClientAlarm(QObject* pEvent);
    void OnUpdatePicURL(unsigned int idAlarm, unsigned int uPulseNo, const std::string& strRelatedChannelGUID,
                        const QString& strUrl, time_t tTrigger);

private:
    CAlarmManager* Alarms() const;

    CAlarmManager* m_pAlarms = nullptr;
};

} // namespace Doorward
