#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// Records of the advanced-function tables, shared by their accessors, managers and pages.
namespace Doorward {

// One anti-passback rule of a card reader (a row of ACCAntiBack). The integer members are in
// a different order from the table's columns; the accessors map them by name.
struct ACCAntiBackInfo {
    std::string IDAntiBack;
    std::string DeviceGUID;
    std::string ReaderGUID;
    std::string NextReaderList; // the readers that may follow, in the anti-passback page's form
    int32_t EnableAntiBack = 0;
    int32_t IsFirstReader = 0;
    int32_t IsDownLoadAntiBack = 0;
};

// One blacklisted person (a row of ACCBlackListPersonalInfo).
struct BlackListPersonalInfo {
    std::string IDPersonalInfo;
    int32_t Sex = 0;
    std::string PersonalName;
    std::string VirtualCardNo;
    std::string PhotoContent; // stored and returned unchanged
};

// Upload outcomes of BlackListUpLoadResult::UpLoadResult.
enum BlackListUpLoadState {
    kBlackListUpLoadInvalid = 0,
    kBlackListUpLoading = 1,
    kBlackListUpLoadFailed = 2,
    kBlackListUpLoadSucceeded = 3,
};

// The last upload outcome of one person on one device (a row of ACCBlackListUpLoadResult).
struct BlackListUpLoadResult {
    std::string PersonalInfoGUID;
    std::string DeviceGUID;
    int32_t UpLoadResult = kBlackListUpLoadInvalid;
    int64_t UpLoadTime = 0; // seconds since 1970
};

// One card password on one device (a row of ACCCardPassWordAuth). The password is clear
// text in memory only; the table holds it coded.
struct CardPassWordAuthParamStruct {
    std::string IDCardPassWordAuth;
    std::string CardGUID;
    std::string CardAuthPassWord;
    std::string DeviceGUID;
    int32_t IsDownLoadCardPassWordAuth = 0;
    bool Enable = false;
};

} // namespace Doorward
