#pragma once

#include "Viewhub/ClientAlarmEventPool.h"

#include <QObject>
#include <QString>

#include <ctime>
#include <string>

Q_DECLARE_METATYPE(std::string)

namespace Doorward {

// The module's one entry for the host's intercom alarms: door unlocks and notice receipts of
// intercom devices become signals of their own, with the device's intercom type, the person
// bound to the device and the storage server of the alarm's camera; the host's later picture
// addresses are relayed. Held by TesselGUIToolkit::CObjectSingleton, on the GUI thread.
class CVideoIntercomAlarmListener : public QObject {
    Q_OBJECT

public:
    // The host's intercom alarm types.
    enum : int { kIntercomFirst = 100600, kIntercomLast = 100619, kUnlock = 100600, kNoticeReceipt = 100608 };

    explicit CVideoIntercomAlarmListener(QObject* parent = nullptr);

    // The intercom device type of a host device type: 602 indoor (3), 603 outdoor (1), 604
    // management (2), 605 villa outdoor (5), and the host's door station of the access-control
    // devices, its outdoor device 15, outdoor (1); any other value as it is.
    static int IntercomDeviceType(int hostDeviceType);
    // A control source as our log lines show it: all but its last four characters hidden, since
    // a card unlock carries the card number there.
    static std::string MaskedControlInfo(const std::string& text);

signals:
    void SignalUnlockEvent(const int iUnlockType, const std::string& strDeviceID, const int iDeviceType,
                           const std::string& strControlInfo, const time_t tmOccurTime, const unsigned int iAlarmID,
                           const std::string& strStorageServerID);
    void SignalNoticeReceiptEvent(const std::string& strPersonID, const std::string& strNoticeID,
                                  const time_t tmOccurTime);
    void SignalClientAlarmEventUrl(unsigned int idAlarm, unsigned int uPulseNo,
                                   const orvane::StrGUID& strRelatedChannelGUID, const QString& strUrl,
                                   time_t tTrigger);

private slots:
    void OnClientAlarmEvent(QObject* pEvent);
};

} // namespace Doorward
