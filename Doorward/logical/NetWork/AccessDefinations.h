#pragma once

#include "TesselGUIToolkit/ScheduleData.h"

#include <string>
#include <vector>

class CMarkupSTL;

namespace Doorward {

// Command numbers of the gateway documents and replies.
enum GantryConfigCmd {
    kCmdDownloadAll = 3001,
    kCmdDownloadChanges = 3002,
    kCmdStopDownload = 3003,
    kCmdBlacklistProgress = 4226,
    kCmdBlacklistResult = 4227,
    kCmdDownloadProgress = 7001,
    kCmdDownloadResult = 7002,
};

// A parsed door-access reply (progress 7001 or result 7002).
struct DownDoorAccessReturnParam {
    int iKind = 2; // 2 nothing parsed, 1 progress, 0 result
    std::string strDeviceGUID;
    std::vector<std::string> vecGroupGUIDs; // userData split on "#", empty parts kept
    int iSourceIndex = 0;
    int iBatchIndex = 0;
    int iClearStatus = -1;
    int iResultStatus = -1;
    int iFingerStatus = -1;
    int iFaceStatus = -1;
    std::vector<std::string> vecSucceedIDs;
    int iFinished = 0;
};

// One failed item of a result reply. Only the error code of the item's own kind is set.
struct DownErrorInfo {
    std::string strID; // the card GUID the document gave the item
    std::string strCardNo;
    std::string strErrorMsg;
    int iCardErrorCode = 0;
    int iFingerErrorCode = 1;
    int iFaceErrorCode = 1; // 3: the device's face store is full
    int iFingerID = 0;
    int iFingerReaderID = 0;
    int iFaceID = 0;
    int iFaceReaderID = 0;
};

// A parsed face-blacklist reply (progress 4226 or result 4227).
struct DownBlacklistReturnParam {
    int iKind = 2;
    std::string strDeviceGUID;
    int iClearStatus = -1;
    int iResultStatus = -1;
    std::vector<std::string> vecSucceedIDs;
    std::vector<std::string> vecFailedIDs;
    int iProgress = 0;
};

// "28800,43200;46800,63000;": each segment's start and end in seconds of the day. A segment
// from 00:00:00 to 00:00:00 is left out; the text already written stays.
std::string FormatTimeGroupText(const std::vector<TesselGUIToolkit::ScheduleData>& segments);

// Starts a CMarkup document in the gateway frame with head, params@configCmd and data, and
// leaves the kit inside data.
bool InitConfigCmdXmlDoc(CMarkupSTL& doc, const std::string& configCmd);

// True only for a complete progress or result reply; logs nothing.
bool ParseDoorAccessGantryCallBack(DownDoorAccessReturnParam& param, std::vector<DownErrorInfo>& errors,
                                   const char* xml);
// True for a complete progress or result reply; logs under "ACC".
bool ParseBlacklistGantryCallBack(DownBlacklistReturnParam& param, const char* xml);

} // namespace Doorward
