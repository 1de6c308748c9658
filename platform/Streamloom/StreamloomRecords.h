#pragma once

#include <QMetaType>
#include <QPoint>
#include <QVector>

#include <cstdint>
#include <string>
#include <vector>

namespace Streamloom {

// One recorded or saved video file (a clip, a snapshot).
struct VideoFileInfo {
    VideoFileInfo() = default;
    VideoFileInfo(const VideoFileInfo&) = default;
    VideoFileInfo& operator=(const VideoFileInfo&) = default;
    ~VideoFileInfo() = default;

    std::string strFilePath;
    // The file's name without its folder.
    std::string strFileName;
    int64_t i64StartTime = 0; // seconds since 1970
    int64_t i64EndTime = 0;
};

// A shape drawn over the picture; kind 1 is the digital-zoom frame, its two points the
// corners in window pixels.
struct Sharp {
    Sharp() = default;
    Sharp(int kind, bool flag, uint32_t colour, const std::vector<QPoint>& points)
        : iKind(kind), byFlag(flag ? 1 : 0), dwColour(colour), vecPoints(points)
    {
    }
    Sharp(const Sharp&) = default;
    Sharp& operator=(const Sharp&) = default;
    ~Sharp() = default;

    int32_t iKind = 0;
    uint8_t byFlag = 0;
    uint32_t dwColour = 0xA8A8AC;
    std::vector<QPoint> vecPoints;
};

// A temperature reading at a point of a thermal picture; the caller zeroes it before a query.
struct TemperatureData {
    float fMax;
    float fMin;
    float fAverage;
    float fDiff;
    float fCurrent;
    int32_t iUnit;     // 0 Celsius, 1 Fahrenheit, 2 kelvin
    uint8_t byValid;   // non-zero when the reading holds
    int32_t iRuleKind; // 3 point, 2 line, other an area
};

// A base of the playback camera that the window never calls.
class CPlayObserver {
public:
    virtual ~CPlayObserver() {}
};

// The player under a playback; tells whether the picture supports panoramic expansion.
class CPlayBase {
public:
    virtual ~CPlayBase() {}
    bool IsSupportFishEyeAndEagleFuc() const { return m_bFishEye; }
    void SetSupportFishEyeAndEagle(bool on) { m_bFishEye = on; }

private:
    bool m_bFishEye = false;
};

const char* StreamloomLibVersion();

} // namespace Streamloom

// The player's eagle-eye transform: four floats (x, y, z, value) and a mode.
struct tagFRAMOTSRTransformParam {
    float* pfValues = nullptr;
    int32_t iMode = 0;
};

Q_DECLARE_METATYPE(Streamloom::Sharp)
Q_DECLARE_METATYPE(QVector<Streamloom::Sharp>)
