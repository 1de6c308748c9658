#pragma once

#include "Featurebook/IntercomAbility.h"
#include "Viewhub/ResourceInfo.h"

#include <QMetaType>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The host's records of a device and its doors and readers. Plain copyable values.

// The device's network facts; the device object also hands it out alone.
struct DeviceInfoBlock {
    int iKind = 0; // 6: left out of person import and blacklist upload
    std::string strIP;
    int iPort = 0;
};

// What a device offers for one kind of resource.
struct DeviceCapabilityItem {
    bool bConfigurable = false;
    std::string strKeywords1; // zones: detector types
    std::string strKeywords2; // zones: zone types
    std::string strKeywords3; // zones: sensitivities
    std::string strKeywords4;
    int32_t iValue1 = 0;
    int32_t iValue2 = 0;
    bool bControl = false; // zones: can be armed from the host
};

// What a device can take and do. Everything starts zero or empty except iFaceDataKind (2,
// face pictures), which most devices that take faces use.
struct DeviceCapabilities {
    bool bFingerDownload = false;
    bool bFaceDownload = false;
    int iFaceDataKind = 2; // 2 face pictures, anything else face templates
    bool bChangesDownload = false;
    bool bIDCardDevice = false;
    bool bFingerSupport = false;
    bool bFaceSupport = false;
    // The device keeps records of the face pictures it could not model.
    bool bModelFailRecord = false;
    bool IsElevatorController = false;
    // The card-reader authentication mode keywords the device takes, joined by ",".
    std::string strReaderModes;
    // 1: a card reader's mode may differ between the time sections of a day.
    int iReaderModePerSection = 0;
    // The functions the device offers, by its keywords ("phonewhitelist", "relayconfig", ...).
    std::vector<std::string> vecFunctions;
    // The functions the host marks for its device lists, one flag each (see
    // ControllerDeviceAbilityParam); non-zero: the device has it.
    std::array<unsigned char, 17> abyAbility{};
    int32_t iEventSerialCheck = 0; // non-zero: the device's event serial numbers are checked for gaps
    DeviceCapabilityItem zoneItem;
    bool bChannelController = false; // the device drives a passage lane
    // Alarm outputs: editable, the delay range (0 and 0: none given), switchable.
    int32_t iAlarmOutEnabled = 0;
    int32_t iAlarmOutDelayMin = 0;
    int32_t iAlarmOutDelayMax = 0;
    int32_t iAlarmOutSwitch = 0;
    // The device's event search filters by card holder name, and by captured pictures.
    bool bEventSearchByName = true;
    bool bEventSearchWithPicture = true;
    // The notice-video ability of an indoor station: videos accepted, and their largest size.
    Featurebook::IntercomNoticeVideoAbility struNoticeVideoAbility{std::string()};
    // The video-intercom abilities (the card-issuing mode).
    Featurebook::VideoIntercomCapAbility struVideoIntercomCap{std::string()};
};

// What a capability node offers: whether it is there, its "opt" values and its "attri" values.
struct AbilityOptions {
    bool bSupport = false;
    std::vector<std::string> opt;
    std::vector<std::string> attri;
};

// Reads an ability node text (an element with "opt" and "attri" attributes, each a list split
// at ","; empty parts are dropped); false when the text is no such element.
bool ParseAbilityOptions(const std::string& nodeText, AbilityOptions& out);

struct DeviceMainInfo {
    std::string strSiteName;
    std::string strName; // the device name
};

// DeviceInfo::iDeviceType of a door station (an outdoor unit).
constexpr int kOutdoorDeviceType = 15;

struct DeviceInfo {
    DeviceMainInfo mainInfo;
    int iDeviceType = -1; // 102 access controller, 15 outdoor station, 16 indoor station
    DeviceInfoBlock block;
    std::string strDeviceGUID;
    int iLoginID = -1; // -1 when not logged in
    std::string strSerialNo;
    std::vector<std::string> abilities;
    DeviceCapabilities capabilities;
};

struct DoorInfo : ResourceInfo {
    std::string strDeviceGUID;
    std::string strDoorGUID;
    std::string strName;
    int iDoorNo = -1;
    std::string strExtra;
};

struct CardReaderInfo : ResourceInfo {
    std::string strDeviceGUID;
    std::string strReaderGUID;
    std::string strName;
    int iReaderNo = -1; // from 1; also the deployment number of the download documents
    int iDoorNo = -1;   // the door it serves, -1 when none
};

struct AlarmOutInfo : ResourceInfo {
    std::string strDeviceGUID;
    std::string strAlarmOutGUID;
    std::string strName;
    int iAlarmOutNo = -1;
};

struct CaseSensorInfo : ResourceInfo {
    std::string strDeviceGUID;
    int iCaseSensorNo = -1;
    std::string strName;
    int iState = 0;
    int iLinkedCamera = -1;
    std::string strExtra;
    int iArmed = 0;
    int iDoorNo = -1;
    int iReserved = 0;
};

struct AlarmInInfo : ResourceInfo {
    std::string strDeviceGUID;
    std::string strAlarmInGUID;
    int iAlarmInNo = -1;
    std::string strName;
    bool bArmed = false;
    int iLinkedCamera = -1;
};

Q_DECLARE_METATYPE(DeviceInfo)
