#include "playwindow/PlaybackThermometricData.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

using TesselPlayWindow::CPlaybackThermometricData;

namespace {

// A synthetic thermometry block.
class Block {
public:
    Block() : bytes(CPlaybackThermometricData::kBlockSize, 0) {}
    template <typename T> Block& Put(int offset, T v)
    {
        std::memcpy(bytes.data() + offset, &v, sizeof(T));
        return *this;
    }
    Block& Rules(uint8_t n) { return Put<uint8_t>(71, n); }
    Block& Rule(int i, uint32_t type, float minT, float maxT, float avg, float diff)
    {
        const int r = 208 * i;
        return Put<uint32_t>(116 + r, type).Put(156 + r, minT).Put(160 + r, maxT).Put(164 + r, avg).Put(168 + r, diff);
    }
    Block& Points(int i, int32_t count, const std::vector<QPoint>& pts)
    {
        const int r = 208 * i;
        Put<int32_t>(188 + r, count);
        for (size_t p = 0; p < pts.size(); ++p)
            Put<int32_t>(192 + r + 8 * static_cast<int>(p), pts[p].x())
                .Put<int32_t>(196 + r + 8 * static_cast<int>(p), pts[p].y());
        return *this;
    }
    std::vector<unsigned char> bytes;
};

struct OutlineRow {
    const char* name;
    Block block;
    QSize show;
    QMap<int, QPolygon> expected;
};

std::vector<QPoint> Many(int n)
{
    std::vector<QPoint> pts;
    for (int i = 0; i < n; ++i)
        pts.emplace_back(100 + i, 200);
    return pts;
}

} // namespace

TEST(ThermometricDataTest, OutlinesFromSyntheticBlocks)
{
    const std::vector<QPoint> seventeen = Many(17);
    QPolygon sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen << QPoint((100 + i) * 704 / 1000, 200 * 576 / 1000);
    const OutlineRow rows[] = {
        {"onePoint", Block().Rules(1).Points(0, 1, {{500, 250}}), {704, 576}, {{0, QPolygon({QPoint(352, 144)})}}},
        {"allZeroOutlineDoesNotCount",
         Block().Rules(1).Points(0, 2, {{0, 0}, {0, 0}}).Points(3, 1, {{1000, 1000}}),
         {100, 100},
         {{3, QPolygon({QPoint(100, 100)})}}},
        {"zeroDisplayMapsToOrigin",
         Block().Rules(1).Points(0, 1, {{500, 500}}),
         {0, 0},
         {{0, QPolygon({QPoint(0, 0)})}}},
        {"negativeCountReadsNothing", Block().Rules(1).Points(0, -1, {{500, 500}}), {704, 576}, {}},
        {"seventeenClampedToSixteen", Block().Rules(1).Points(0, 17, seventeen), {704, 576}, {{0, sixteen}}},
        {"hugeCountStaysInsideTheBlock",
         Block().Rules(0).Points(20, 1000000, {{10, 10}}),
         {1000, 1000},
         {{20, QPolygon({QPoint(10, 10)})}}},
        {"countStopsTheScan",
         Block().Rules(1).Points(0, 1, {{10, 10}}).Points(1, 1, {{20, 20}}),
         {1000, 1000},
         {{0, QPolygon({QPoint(10, 10)})}}},
    };
    for (const OutlineRow& row : rows) {
        SCOPED_TRACE(row.name);
        CPlaybackThermometricData data;
        data.SetShowSize(row.show.width(), row.show.height());
        std::vector<QMap<int, QPolygon>> got;
        QObject::connect(&data, &CPlaybackThermometricData::SignalRealPlaybackRect,
                         [&](QMap<int, QPolygon> m) { got.push_back(m); });
        data.SetThermometricData(row.block.bytes.data(), static_cast<unsigned>(row.block.bytes.size()));
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0], row.expected);
        // The same block again changes nothing and emits nothing.
        data.SetThermometricData(row.block.bytes.data(), static_cast<unsigned>(row.block.bytes.size()));
        EXPECT_EQ(got.size(), 1u);
    }
}

TEST(ThermometricDataTest, RuleTemperaturesAsTheOverlayReadsThem)
{
    struct Row {
        const char* name;
        uint32_t type;
        float minT, maxT, avg, diff;
        bool invalid;
        float current, average, maximum, difference;
    };
    const Row rows[] = {
        {"pointAtZeroIsInvalid", 3, 0, 0, 0.0f, 0, true, 0, 0, 0, 0},
        {"pointRoundsToOneDecimal", 3, 1, 2, 36.66f, 0, false, 36.7f, 0, 0, 0},
        {"regionWithDifference", 1, 20.04f, 40.06f, 30.0f, 20.01f, false, 0, 30.0f, 40.1f, 20.0f},
        {"lineWithoutDifference", 2, 20, 40, 30, 9, false, 0, 30, 40, 0},
        {"allZeroLineIsInvalid", 2, 0, 0, 0, 5, true, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CPlaybackThermometricData data;
        Block b;
        b.Put<uint32_t>(40, 1).Rule(2, row.type, row.minT, row.maxT, row.avg, row.diff);
        data.SetThermometricData(b.bytes.data(), static_cast<unsigned>(b.bytes.size()));
        const auto t = data.GetRuleTemperature(2);
        EXPECT_EQ(t.bInvalid, row.invalid);
        EXPECT_EQ(t.iRuleType, row.type);
        EXPECT_EQ(t.iTemperatureUnit, 1u);
        EXPECT_FLOAT_EQ(t.fCurrentTemperature, row.current);
        EXPECT_FLOAT_EQ(t.fAverageTemperature, row.average);
        EXPECT_FLOAT_EQ(t.fMaxTemperature, row.maximum);
        EXPECT_FLOAT_EQ(t.fTemperatureDifference, row.difference);
    }
}

TEST(ThermometricDataTest, EmptyDeliveryInvalidatesUntilDataComes)
{
    CPlaybackThermometricData data;
    Block b;
    b.Rule(0, 3, 0, 0, 36.5f, 0);
    data.SetThermometricData(b.bytes.data(), static_cast<unsigned>(b.bytes.size()));
    EXPECT_FALSE(data.GetRuleTemperature(0).bInvalid);
    data.SetThermometricData(b.bytes.data(), 0);
    const auto empty = data.GetRuleTemperature(0);
    EXPECT_TRUE(empty.bInvalid);
    EXPECT_EQ(empty.iRuleType, 0u);
    data.SetThermometricData(nullptr, 8540); // a null block changes nothing
    EXPECT_TRUE(data.GetRuleTemperature(0).bInvalid);
    data.SetThermometricData(b.bytes.data(), static_cast<unsigned>(b.bytes.size()));
    EXPECT_FLOAT_EQ(data.GetRuleTemperature(0).fCurrentTemperature, 36.5f);
    EXPECT_TRUE(data.GetRuleTemperature(21).bInvalid) << "no rule past the block's 21";
}

TEST(ThermometricDataTest, DecoderThreadAgainstGuiReaderAndResizes)
{
    CPlaybackThermometricData data;
    std::atomic<int> emitted{0};
    QObject::connect(
        &data, &CPlaybackThermometricData::SignalRealPlaybackRect, &data, [&](QMap<int, QPolygon>) { ++emitted; },
        Qt::DirectConnection);
    std::atomic<bool> stop{false};
    std::thread writer([&]() {
        for (int n = 0; n < 2000; ++n) {
            Block b;
            b.Rules(1).Rule(0, 3, 0, 0, 30.0f + n % 7, 0).Points(0, 1, {{n % 1000 + 1, 500}});
            data.SetThermometricData(b.bytes.data(), static_cast<unsigned>(b.bytes.size()));
        }
        stop = true;
    });
    int reads = 0;
    while (!stop) {
        const auto t = data.GetRuleTemperature(0);
        if (!t.bInvalid) {
            EXPECT_GE(t.fCurrentTemperature, 30.0f);
            EXPECT_LE(t.fCurrentTemperature, 36.0f);
        }
        data.SetShowSize(704 + reads % 3, 576);
        ++reads;
    }
    writer.join();
    EXPECT_GT(emitted.load(), 0);
}
