#pragma once

#include <QObject>

#include <cstdint>
#include <string>

namespace orvane {

using StrGUID = std::string;

// The access-control detail of a host alarm, as a device reported it.
struct ACSAlarmStruct {
    int iEventKind = 0; // 1 an identity-card event
    int iEventCode = 0; // the device's combined event code
    int iSubKind = 0;
    int iDoorNo = 0;
    int iSubDevNo = -1;
    int iCardReaderNo = 0;
    int iCardReaderType = 0;
    std::string strCardNo;
    int iDirection = 0;
    int iVerifyNo = 0;
    int iRoleId = 0;
    int iCaseSensorNo = 0;
    int iAlarmOutNo = 0;
    int iAlarmInNo = 0;
    std::string strPicData;
    int iWhiteListNo = 0;
    int iReportChannel = 0;
    std::string strMac;
    int iSwipeCardType = 0;
    int iCardType = 0;
    uint32_t uSerialNo = 0;
    std::string strIdName;
    int iIdSex = 0;
    int iIdNation = 1;
    std::string strIdBirth;
    std::string strIdAddress;
    std::string strIdNumber;
    std::string strIdIssuingAuthority;
    int iIdTermOfValidity = 0;
    std::string strIdStartDate;
    std::string strIdEndDate;
    int iEnterNum = 0;
    int iExitNum = 0;
};

} // namespace orvane

namespace Viewhub {

// One alarm of the host's live alarm feed, handed to receivers of the controller's
// SignalClientAlarmEvent on the GUI thread; valid while the signal runs.
class CClientAlarmEventPool : public QObject {
    Q_OBJECT

public:
    // Object types of the alarm's object.
    enum ObjectType { kCamera = 1, kDevice = 13, kDoor = 14, kCardReader = 15, kCaseSensor = 16, kAlarmIn = 17 };

    explicit CClientAlarmEventPool(QObject* parent = nullptr) : QObject(parent) {}

    bool IsAlarmPulse() const { return m_bPulse; }
    int GetObjectType() const { return m_iObjectType; }
    unsigned int GetAlarmID() const { return m_uAlarmId; }
    unsigned int GetPulseNo() const { return m_uPulseNo; }
    int64_t GetAlarmTime() const { return m_tmAlarm; }
    int64_t GetAlarmPulseTime() const { return m_tmAlarm; }
    int GetAlarmType() const { return m_iAlarmType; }
    std::string GetAbstractDeviceGUID() const { return m_strDeviceGUID; }
    std::string GetDeviceName() const { return m_strDeviceName; }
    std::string GetObjectGUID() const { return m_strObjectGUID; }
    std::string GetObjectName() const { return m_strObjectName; }
    const orvane::ACSAlarmStruct& GetACSAlarmData() const { return m_data; }
    // Intercom alarms: how a door was opened and by what (a card number, a device number),
    // the notice number an indoor device read, and the camera of the alarm's object.
    int GetUnlockType() const { return m_iUnlockType; }
    std::string GetControlInfo() const { return m_strControlInfo; }
    std::string GetNoticeID() const { return m_strNoticeID; }
    unsigned int GetCameraID() const { return m_uCameraId; }

    bool m_bPulse = true;
    int m_iObjectType = kDevice;
    unsigned int m_uAlarmId = 0;
    unsigned int m_uPulseNo = 0;
    int64_t m_tmAlarm = 0;
    int m_iAlarmType = 0;
    std::string m_strDeviceGUID;
    std::string m_strDeviceName;
    std::string m_strObjectGUID;
    std::string m_strObjectName;
    orvane::ACSAlarmStruct m_data;
    int m_iUnlockType = -1;
    std::string m_strControlInfo;
    std::string m_strNoticeID;
    unsigned int m_uCameraId = 0;
};

} // namespace Viewhub
