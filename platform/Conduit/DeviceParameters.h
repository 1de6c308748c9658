#pragma once

#include "Conduit/Conduit.h"

#include <cstdint>
#include <string>
#include <vector>

// The controller, door, reader, zone, alarm-output and channel-controller parameters and
// abilities, and the controller's card list. A record of one node carries the node's number,
// set by the caller before a read or a write. A node never written reads the record's
// defaults; an ability never set reads the device's full set, and an empty text in an ability
// means the device lacks that parameter. Read-only fields of a record (a reader's description,
// biometric ability and fingerprint counts) are the device's: a write leaves them as they are.
namespace conduit {

struct DeviceParam {
    int32_t iRS485Backup = 0;
    int32_t iDisplaySnapPicture = 0;
    int32_t iDisplayCardNo = 0;
    int32_t iDisplayUserInfo = 0;
    int32_t iOverlayUserInfo = 0;
    int32_t iVoicePrompt = 0;
    int32_t iUploadLinkagePicture = 0;
    int32_t iSaveScreenshot = 0;
    int32_t iKeyInputCardNo = 0;
    int32_t iWifiProbe = 0;
    int32_t iEnable34G = 0;
};

// Non-zero: the device has the option of the same position in DeviceParam.
struct DeviceParamAbility {
    uint8_t byRS485Backup = 0;
    uint8_t byDisplaySnapPicture = 0;
    uint8_t byDisplayCardNo = 0;
    uint8_t byDisplayUserInfo = 0;
    uint8_t byOverlayUserInfo = 0;
    uint8_t byVoicePrompt = 0;
    uint8_t byUploadLinkagePicture = 0;
    uint8_t bySaveScreenshot = 0;
    uint8_t byKeyInputCardNo = 0;
    uint8_t byWifiProbe = 0;
    uint8_t byEnable34G = 0;
};

struct DoorInfoParams {
    int32_t iDoorNo = 0;
    int32_t iMagneticType = 0;
    int32_t iBtnType = 0;
    int32_t iDoorLockedTime = 5;
    int32_t iDisabledPersonTime = 15;
    int32_t iOpenTimeout = 30;
    int32_t iEnableLockDoor = 0;
    int32_t iLadderDelayTime = 0;
    std::string strDuressCode; // the three codes are door secrets
    std::string strSuperPwd;
    std::string strDismissCode;
    std::string strDoorName;
};

struct DoorAbility {
    std::string strMagneticTypeAbility;
    std::string strBtnTypeAbility;
    std::string strEnableLockDoorAbility;
    std::string strDoorLockedTimeAbility; // ranges "a:b" from here on
    std::string strDisabledPersonTimeAbility;
    std::string strOpenTimeoutAbility;
    std::string strDuressCodeAbility;
    std::string strSuperPwdAbility;
    std::string strDismissCodeAbility;
    std::string strLadderDelayTimeAbility;
    std::string strLastDoorAbility;
};

struct CardReaderInfoParams {
    int32_t iReaderNo = 0;
    int32_t iEnable = 0;
    int32_t iOKLedPolarity = 0;
    int32_t iErrorLedPolarity = 0;
    int32_t iBuzzerPolarity = 0;
    int32_t iSwipeInterval = 0;
    int32_t iInterval = 10;
    int32_t iEnableFailLimit = 0;
    int32_t iMaxFailTimes = 5;
    int32_t iAntiTamper = 0;
    int32_t iOfflineDetectTime = 0;
    int32_t iRoarTime = 0;
    std::string strDescription;    // read-only
    int32_t iBiometricAbility = 0; // read-only: bit 0 fingerprint, bit 1 face, bit 2 vein
    int32_t iSwitchMode = 0;
    int32_t iFPGrade = 0;
    int32_t iFPQuality = 0;
    int32_t iFPTimeOut = 0;
    int32_t iFPInterval = 0;
    int32_t iFPMatchMode = 0;
    int32_t iFPSensitivity = 0;
    int32_t iFPLightCondition = 0;
    int32_t iFace1NThreshold = 0;
    int32_t iFaceQuality = 0;
    int32_t iFaceTimeOut = 0;
    int32_t iFaceInterval = 0;
    int32_t iFaceSensitometry = 0;
    int32_t iFace11Threshold = 0;
    int32_t iLivingBodyDetect = 0;
    int32_t iFace11SecurityLevel = 0;
    int32_t iFace1NSecurityLevel = 0;
    int32_t iEnvirMode = 0;
    int32_t iLiveDetLevel = 0;
    int32_t iLiveDetAntiAttackCntLimit = 0;
    int32_t iEnableLiveDetAntiAttack = 0;
    int32_t iFPCapacity = 0; // read-only
    int32_t iFPNum = 0;      // read-only
    int32_t iLastField = 0;
};

struct CardReaderAbility {
    std::string strBiometricAbility;
    std::string strDescriptionAbility;
    std::string strFPGradeAbility;
    std::string strFPQualityAbility;
    std::string strFPTimeOutAbility;
    std::string strFPIntervalAbility;
    std::string strFPMatchModeAbility;
    std::string strFPSensitivityAbility;
    std::string strFPLightConditionAbility;
    std::string strFace1NThresholdAbility;
    std::string strFaceQualityAbility;
    std::string strFaceTimeOutAbility;
    std::string strFaceIntervalAbility;
    std::string strFaceSensitometryAbility;
    std::string strFace11ThresholdAbility;
    std::string strLivingBodyDetectAbility;
    std::string strRoarTimeAbility;
    std::string strFace11SecurityLevelAbility;
    std::string strFace1NSecurityLevelAbility;
    std::string strEnvirModeAbility;
    std::string strLiveDetLevelAbility;
    std::string strLiveDetAntiAttackCntLimitAbility;
    std::string strEnableLiveDetAntiAttackAbility;
    std::string strFPCapacityAbility;
    std::string strFPNumAbility;
    std::string strLastAbility;
};

struct ZoneAlarmInputParams {
    int32_t iZoneNo = 0;
    std::string strZoneName;
    int32_t iDetectorType = 0;
    int32_t iZoneType = 0;
    int32_t iSensitivity = 0;
    std::string strLinkRelay; // '0' or '1' per alarm output
};

struct TriggerAlarmOutParams {
    int32_t iAlarmOutNo = 0;
    std::string strName;
    int32_t iDelay = 0; // seconds
};

// One digit per node, the first for number 0; a digit above 0 is armed (zone) or on (output).
struct AlarmHostMainStatus {
    std::string strAlarmInStatus;
    std::string strAlarmOutStatus;
};

struct ChannelControllerParams {
    int32_t iPassingMode = 0;
    int32_t iFreePassingAuth = 0;
    int32_t iOpenCloseDoorSpeed = 1;
    int32_t iHintToneTime = 0;
    int32_t iTempDisplayUnit = 0;
    int32_t iIRTimeout = 0;
    int32_t iAlarmAreaNoAuth = 0;
    std::string strGateWingMaterial;
    int32_t iChannelLength = 0;
};

struct ChannelControllerAbility {
    std::string strPassingModeAbility;
    std::string strFreePassingAuthAbility;
    std::string strOpenCloseDoorSpeedAbility;
    std::string strHintToneTimeAbility;
    std::string strTempDisplayUnitAbility;
    std::string strIRTimeoutAbility;
    std::string strAlarmAreaNoAuthAbility;
    std::string strGateWingMaterialAbility;
    std::string strChannelLengthAbility;
};

// One card the controller holds: card number, card type, employee number.
struct CardParamItem {
    std::string strCardNo;
    std::string strCardType;
    std::string strEmployeeNo;
};
struct AllCardParam {
    int32_t iReserved = 0;               // handed back unchanged
    std::vector<CardParamItem> vecCards; // in controller order
};

// Zones and alarm outputs a controller of the site has: numbers 0 to 15 each.
constexpr int kZoneCount = 16;
constexpr int kAlarmOutCount = 16;

// A parameter object: Get reads the node's record, Set writes it.
template <class Record> class CParamObject : public CConfigObject<Record> {
public:
    bool Get(const std::string& device, Record& record) override;
    bool Set(const std::string& device, const Record& record) override;
};
// An ability object: Get only.
template <class Record> class CAbilityObject : public CConfigObject<Record> {
public:
    bool Get(const std::string& device, Record& record) override;
};

class CDeviceParamConfig : public CParamObject<DeviceParam> {};
class CDeviceParamConfigAbilityConfig : public CAbilityObject<DeviceParamAbility> {};
class CDoorInfoParamsConfig : public CParamObject<DoorInfoParams> {};
class CDoorAbilityConfg : public CAbilityObject<DoorAbility> {};
class CCardReaderInfoParamsConfig : public CParamObject<CardReaderInfoParams> {};
class CCardReaderAbilityConfg : public CAbilityObject<CardReaderAbility> {};
class CZoneAlarmInputParamsConfig : public CParamObject<ZoneAlarmInputParams> {};
class CTriggerAlarmOutParamsConfig : public CParamObject<TriggerAlarmOutParams> {};
class CChannelControllerParamsConfig : public CParamObject<ChannelControllerParams> {};
class CChannelControllerParamsAbility : public CAbilityObject<ChannelControllerAbility> {};

// The zone and output states that the gateway's controls set.
class CAlarmHostMainStatusConfig : public CConfigObject<AlarmHostMainStatus> {
public:
    bool Get(const std::string& device, AlarmHostMainStatus& record) override;
};

// The cards the permission downloads left on the controller.
class CAllCardParameters : public CConfigObject<AllCardParam> {
public:
    bool Get(const std::string& device, AllCardParam& record) override;
    bool GetAllCardParam(const std::string& device, AllCardParam& record) { return Get(device, record); }
};

} // namespace conduit
