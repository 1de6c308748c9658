#pragma once

#include "Viewhub/ResourceInfo.h"

#include <QMetaType>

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
    int32_t iEventSerialCheck = 0; // non-zero: the device's event serial numbers are checked for gaps
};

struct DeviceMainInfo {
    std::string strSiteName;
    std::string strName; // the device name
};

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
