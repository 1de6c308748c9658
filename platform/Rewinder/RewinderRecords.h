#pragma once

#include "Streamloom/StreamloomRecords.h"
#include "Viewhub/CameraStruct.h"

#include <cstdint>
#include <string>

namespace Rewinder {

// One record file (or tag) of a camera, owned by the search that found it.
class CPlaybackFile {
public:
    CPlaybackFile(int64_t begSec, int64_t endSec, std::string name, uint64_t size, int kind)
        : m_i64Beg(begSec), m_i64End(endSec), m_strName(std::move(name)), m_u64Size(size), m_iKind(kind)
    {
    }
    virtual ~CPlaybackFile() {}
    int64_t GetFileBegTime() const { return m_i64Beg; }
    virtual int64_t GetFileEndTime() const { return m_i64End; }
    const std::string& GetFileName() const { return m_strName; }
    uint64_t GetFileSize() const { return m_u64Size; }
    int GetFileKind() const { return m_iKind; }

private:
    int64_t m_i64Beg;
    int64_t m_i64End;
    std::string m_strName;
    uint64_t m_u64Size;
    int m_iKind;
};

namespace LockedType {
enum Type { All = 255 };
}
namespace ATMInfoType {
enum Type { None = 0 };
}
namespace TradeType {
enum Type { None = 0 };
}

struct SearchCameraRecordFilesParam {
    const orvane::ICamera* pCamera = nullptr;
    int64_t i64Begin = 0;
    int64_t i64End = 0;
    int iStreamType = 0;
    int iRecordType = 255;
    LockedType::Type eLocked = LockedType::All;
    ATMInfoType::Type eAtm = ATMInfoType::None;
    std::string strCardNumber;
    TradeType::Type eTrade = TradeType::None;
    uint32_t uEventMask = 0xFFFFFFFFu;
    bool bBackup = false;
};

struct PlaybackParam {
    int64_t i64StartTime = 0;
    bool bPause = false;
    bool bConvert = false;
    int iResolution = 0;
    int iBitRate = 0;
    int iFrameRate = 0;
    int iStreamKind = -1;
    bool bPanoramic = false;
    orvane::CameraStruct::EagleEye eagleEye; // the camera's panoramic record
};

// Search reports: kind 0 started, 1 interrupted, 2 failed (module, code), 3 succeeded,
// 12 to 14 cloud-play notices.
class CSearchObserver {
public:
    struct Param {
        int32_t iKind = 0;
        orvane::CameraStruct camera;
        int32_t iErrorModule = 0;
        int32_t iErrorCode = 0;
    };
    virtual ~CSearchObserver() {}
    virtual void OnNotify(const Param& param) = 0;
};

// Playback reports, on a library thread.
class CPlaybackObserver {
public:
    struct Param {
        int32_t iKind = 0;
        int32_t iWord1 = -1;
        orvane::CameraStruct camera;
        uint8_t byFlag = 0; // reverse playback
        Streamloom::VideoFileInfo file;
        int32_t iWord2 = -1;
        int32_t iErrorModule = 0;
        int32_t iErrorCode = 0;
    };
    virtual ~CPlaybackObserver() {}
    virtual void OnNotify(const Param& param) = 0;
};

// Download and live-view reports. The playback window declares events for them, but no part
// of it downloads or shows live video, so the stand-in never sends one.
class CDownloadObserver {
public:
    struct Param {
        int32_t iKind = 0;
        orvane::CameraStruct camera;
        int32_t iWords[4] = {-1, 0, 0, 0};
        std::string strTexts[4];
        int64_t i64Times[2] = {-1, -1};
        int32_t iErrorModule = 0;
        int32_t iErrorCode = 0;
    };
    virtual ~CDownloadObserver() {}
    virtual void OnNotify(const Param& param) = 0;
};
struct LiveViewParam {
    int32_t iKind = 1;
    int32_t iWord = -1;
    std::string strText;
    int32_t iErrorModule = 0;
    int32_t iErrorCode = 0;
};

// The error source of this library in Keel's last error.
constexpr int kErrorSource = 4;
// Codes it sets.
enum ErrorCode {
    kErrUnknownCamera = 17,
    kErrSearchRefused = 23,
    kErrSearchFailed = 24,
    kErrStartRefused = 25,
    kErrNoFiles = 26,
    kErrNothingShown = 27,
    kErrWriteFailed = 28,
    kErrBadRegion = 29,
    kErrNotFishEye = 30,
};

// Hex SHA-256 digest of source into target (at least 65 bytes); non-zero on success.
int SHAEncrypt(char* target, const char* source, int mode);

} // namespace Rewinder
