#include "EventDBTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/CardLogSearchObject.h"
#include "logical/Database/ACSEvent/EventDBSession.h"
#include "logical/Personel/PersonelManagerDelegate.h"

#include "Site/Site.h"
#include "Viewhub/SiteDeviceManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace Doorward;

class CardLogSearchTest : public DoorwardTest::CEventDBTest {
protected:
    // Card-reader events of index minor, one second apart, from t.
    void Store(int count, int minor, int64_t t, const std::string& reader = "R1")
    {
        for (int i = 0; i < count; ++i) {
            ACCAlarmInfoStruct e = Event("m" + std::to_string(minor) + "-" + std::to_string(m_next++), t + i);
            e.iMajor = 3;
            e.iMinor = minor;
            e.IdCardReader = reader;
            e.IdCardHolder = "P";
            e.CardNo = "C" + std::to_string(i);
            e.SetAttendancePoint = 2;
            ASSERT_TRUE(EventDBSession::AddEvent(e));
        }
    }

    static ACCAlarmSearchParamStruct Span(int64_t begin, int64_t end, int kind)
    {
        ACCAlarmSearchParamStruct p;
        p.iMajor = 3;
        p.tmBegin = begin;
        p.tmEnd = end;
        p.iCardLogKind = kind;
        return p;
    }

    int m_next = 0;
    CCardLogSearchObject m_search;
};

TEST_F(CardLogSearchTest, HitsAreHandedOutInBatchesOfAThousand)
{
    const int64_t t = At("2026-05-04 09:00:00");
    Store(2500, 2, t);
    EXPECT_FALSE(m_search.StartSearch(Span(t, t + 3000, 2)));
    std::vector<orvane::CardLogRecord> out;
    bool more = false;
    for (const auto& [size, flag] : {std::pair<size_t, bool>{1000, true}, {2000, true}, {2500, false}}) {
        SCOPED_TRACE("page of " + std::to_string(size));
        ASSERT_TRUE(m_search.GetSearchResult(out, more));
        EXPECT_EQ(out.size(), size);
        EXPECT_EQ(more, flag);
    }
    more = true;
    EXPECT_FALSE(m_search.GetSearchResult(out, more));
    EXPECT_FALSE(more);
    EXPECT_EQ(out.front().MinorKind, 1);
    EXPECT_EQ(out.front().SetAttendancePoint, 2);
    EXPECT_EQ(out.front().IdCardHolder, "P");
}

TEST_F(CardLogSearchTest, FiltersKindsAndReplacesAnEarlierSearch)
{
    const int64_t t = At("2026-05-04 09:00:00");
    Store(1000, 2, t);
    Store(3, 117, t + 2000);
    bool more = true;
    std::vector<orvane::CardLogRecord> out;
    for (int kind : {0, 9}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        m_search.StartSearch(Span(t, t + 3000, kind));
        EXPECT_FALSE(m_search.GetSearchResult(out, more)) << kind;
        EXPECT_FALSE(more);
    }
    // Index 117 passes kind 1 but has no attendance kind of its own.
    m_search.StartSearch(Span(t, t + 3000, 1));
    m_search.StartSearch(Span(t + 1500, t + 3000, 1));
    ASSERT_TRUE(m_search.GetSearchResult(out, more));
    EXPECT_FALSE(more);
    ASSERT_EQ(out.size(), 3u);
    for (const auto& record : out)
        EXPECT_EQ(record.MinorKind, 0);
    // Exactly 1,000 hits in one batch, nothing more waiting.
    out.clear();
    m_search.StartSearch(Span(t, t + 1500, 2));
    ASSERT_TRUE(m_search.GetSearchResult(out, more));
    EXPECT_EQ(out.size(), 1000u);
    EXPECT_FALSE(more);
}

TEST(CardLogKind, Table)
{
    struct Row {
        int minor;
        int kind;
    };
    for (const Row& row : {Row{2, 1}, Row{114, 1}, Row{3, 2}, Row{31, 2}, Row{13, 5}, Row{99, 10}, Row{100, 10},
                           Row{107, 17}, Row{117, 0}, Row{104, 0}, Row{-1, 0}})
        EXPECT_EQ(CCardLogSearchObject::GetCardLogKind(row.minor), row.kind) << row.minor;
}

// The host's recent events of a device: the 50 newest over all its readers, newest first.
TEST_F(CardLogSearchTest, DeviceEventRecordsAreTheFiftyNewest)
{
    Site::SiteLayout spec;
    Site::DeviceLayout device;
    device.guid = "DEV-1";
    device.name = "Hall";
    for (int n = 1; n <= 2; ++n) {
        Site::ReaderLayout reader;
        reader.number = n;
        reader.guid = "READER-" + std::to_string(n);
        device.readers.push_back(reader);
    }
    spec.devices.push_back(device);
    Site::CSite::Instance().Reset();
    Site::CSite::Instance().Load(spec);
    auto devices = std::make_unique<Viewhub::CSiteDeviceManager>();
    CHostPointerHolder::Instance()->SetDeviceManager(devices.get());

    const int64_t t = At("2026-05-04 09:00:00");
    Store(30, 2, t, "READER-1");
    Store(30, 2, t + 100, "READER-2");
    Keel::Testing::ResetSingleton<CAlarmManager>();
    CPersonelManagerDelegate delegate;
    std::vector<orvane::DeviceEventRecord> records(1);
    EXPECT_TRUE(delegate.GetDeviceEventRecords("DEV-1", records));
    ASSERT_EQ(records.size(), 51u);
    EXPECT_EQ(records[1].tmTime, t + 129);
    EXPECT_EQ(records.back().tmTime, t + 10);
    for (size_t i = 2; i < records.size(); ++i)
        EXPECT_GE(records[i - 1].tmTime, records[i].tmTime);
    EXPECT_EQ(records[1].EventText, "Legal Card Authenticated");

    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    devices.reset();
    Site::CSite::Instance().Reset();
}

} // namespace
