#include "playwindow/PlaybackThermometricData.h"

#include <QString>

#include <cmath>
#include <cstring>

namespace TesselPlayWindow {

namespace {

bool NearZero(float v)
{
    return std::fabs(v) <= 0.00001f;
}

float OneDecimal(float v)
{
    return QString::number(static_cast<double>(v), 'f', 1).toFloat();
}

} // namespace

CPlaybackThermometricData::CPlaybackThermometricData() : m_pThermometricBuffer(new unsigned char[kBlockSize]())
{
    qRegisterMetaType<QMap<int, QPolygon>>("QMap<int,QPolygon>");
}

CPlaybackThermometricData::~CPlaybackThermometricData() = default;

template <typename T> T CPlaybackThermometricData::Read(int offset) const
{
    T v;
    std::memcpy(&v, m_pThermometricBuffer.get() + offset, sizeof(T));
    return v;
}

void CPlaybackThermometricData::SetShowSize(int width, int height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_iShowWidth = width;
    m_iShowHeight = height;
}

QMap<int, QPolygon> CPlaybackThermometricData::BuildRects() const
{
    QMap<int, QPolygon> rects;
    int remaining = Read<uint8_t>(71);
    for (int i = 0; i < kRules; ++i) {
        const int r = kRuleStride * i;
        int count = Read<int32_t>(188 + r);
        // The count comes from the device: nothing for 0 or less, never past this rule's list.
        if (count <= 0)
            count = 0;
        if (count > kMaxPoints)
            count = kMaxPoints;
        QPolygon polygon;
        for (int p = 0; p < count; ++p) {
            const float fx = Read<int32_t>(192 + r + 8 * p) / 1000.0f;
            const float fy = Read<int32_t>(196 + r + 8 * p) / 1000.0f;
            if (NearZero(fx) && NearZero(fy))
                continue;
            polygon << QPoint(static_cast<int>(m_iShowWidth * fx), static_cast<int>(m_iShowHeight * fy));
        }
        if (!polygon.isEmpty()) {
            rects.insert(i, polygon);
            if (--remaining == 0)
                break;
        }
    }
    return rects;
}

void CPlaybackThermometricData::SetThermometricData(const void* data, unsigned size)
{
    if (!data)
        return;
    QMap<int, QPolygon> rects;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::memset(m_pThermometricBuffer.get(), 0, kBlockSize);
        if (size == 0) {
            m_bNoData = true;
            return;
        }
        m_bNoData = false;
        std::memcpy(m_pThermometricBuffer.get(), data, size < static_cast<unsigned>(kBlockSize) ? size : kBlockSize);
        rects = BuildRects();
        if (m_bEmitted && rects == m_lastRects)
            return;
        m_lastRects = rects;
        m_bEmitted = true;
    }
    emit SignalRealPlaybackRect(rects);
}

CPlaybackThermometricData::RuleTemperature CPlaybackThermometricData::GetRuleTemperature(int rule) const
{
    RuleTemperature t;
    std::lock_guard<std::mutex> lock(m_mutex);
    t.bInvalid = m_bNoData;
    if (t.bInvalid || rule < 0 || rule >= kRules) {
        t.bInvalid = true;
        return t;
    }
    const int r = kRuleStride * rule;
    t.iTemperatureUnit = Read<uint32_t>(40);
    t.iRuleType = Read<uint32_t>(116 + r);
    const float minT = Read<float>(156 + r);
    const float maxT = Read<float>(160 + r);
    const float avg = Read<float>(164 + r);
    const float diff = Read<float>(168 + r);
    if (t.iRuleType == 3) {
        if (NearZero(avg))
            t.bInvalid = true;
        else
            t.fCurrentTemperature = OneDecimal(avg);
    } else if (t.iRuleType == 1) {
        if (NearZero(avg) && NearZero(maxT) && NearZero(minT) && NearZero(diff)) {
            t.bInvalid = true;
        } else {
            t.fAverageTemperature = OneDecimal(avg);
            t.fMaxTemperature = OneDecimal(maxT);
            t.fMinTemperature = OneDecimal(minT);
            t.fTemperatureDifference = OneDecimal(diff);
        }
    } else {
        if (NearZero(avg) && NearZero(maxT) && NearZero(minT)) {
            t.bInvalid = true;
        } else {
            t.fAverageTemperature = OneDecimal(avg);
            t.fMaxTemperature = OneDecimal(maxT);
            t.fMinTemperature = OneDecimal(minT);
        }
    }
    return t;
}

} // namespace TesselPlayWindow
