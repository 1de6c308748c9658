#pragma once

#include <QMap>
#include <QObject>
#include <QPolygon>

#include <cstdint>
#include <memory>
#include <mutex>

namespace TesselPlayWindow {

// The latest thermometry block of a thermal recording: rule outlines in window pixels for the
// overlay, and each rule's temperatures. The decoding thread writes it, the GUI thread reads.
class CPlaybackThermometricData : public QObject {
    Q_OBJECT
public:
    static constexpr int kBlockSize = 8540;
    static constexpr int kRules = 21;
    static constexpr int kRuleStride = 208;
    // Points that fit between a rule's point list and the next rule's fields.
    static constexpr int kMaxPoints = 16;

    struct RuleTemperature {
        float fMaxTemperature = 0;
        float fMinTemperature = 0;
        float fAverageTemperature = 0;
        float fTemperatureDifference = 0;
        float fCurrentTemperature = 0;
        uint32_t iTemperatureUnit = 0;
        bool bInvalid = false;
        uint32_t iRuleType = 0;
    };

    CPlaybackThermometricData();
    ~CPlaybackThermometricData() override;

    void SetShowSize(int width, int height);
    void SetThermometricData(const void* data, unsigned size);
    RuleTemperature GetRuleTemperature(int rule) const;

signals:
    // Emitted only when the outlines changed: most frames carry the same rules.
    void SignalRealPlaybackRect(QMap<int, QPolygon> mapRects);

private:
    QMap<int, QPolygon> BuildRects() const;
    template <typename T> T Read(int offset) const;

    mutable std::mutex m_mutex; // the buffer, the show size and m_bNoData
    std::unique_ptr<unsigned char[]> m_pThermometricBuffer;
    int m_iShowWidth = 0;
    int m_iShowHeight = 0;
    bool m_bNoData = false;
    QMap<int, QPolygon> m_lastRects;
    bool m_bEmitted = false;
};

} // namespace TesselPlayWindow
