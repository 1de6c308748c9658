#include "logical/ACSEvent/AlarmSearchObject.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Doorward;

// Every member of the display record, so that a difference names its field.
void ExpectSameRecord(const AlarmDisplayRecord& a, const AlarmDisplayRecord& b, size_t row)
{
    SCOPED_TRACE("event " + std::to_string(row));
    EXPECT_EQ(a.iAlarmId, b.iAlarmId);
    EXPECT_EQ(a.strPersonId, b.strPersonId);
    EXPECT_EQ(a.strEventType, b.strEventType);
    EXPECT_EQ(a.strCardHolder, b.strCardHolder);
    EXPECT_EQ(a.strReaderType, b.strReaderType);
    EXPECT_EQ(a.strCardNo, b.strCardNo);
    EXPECT_EQ(a.strMac, b.strMac);
    EXPECT_EQ(a.dtTime, b.dtTime);
    EXPECT_EQ(a.dtTime.offsetFromUtc(), b.dtTime.offsetFromUtc());
    EXPECT_EQ(a.strSource, b.strSource);
    EXPECT_EQ(a.strPicUrl, b.strPicUrl);
    EXPECT_EQ(a.strPicUrl2, b.strPicUrl2);
    EXPECT_EQ(a.strDirection, b.strDirection);
    EXPECT_EQ(a.strCardType, b.strCardType);
    EXPECT_EQ(a.PicChannel, b.PicChannel);
    EXPECT_EQ(a.iTrigCamera, b.iTrigCamera);
    EXPECT_EQ(a.iSwipeCardType, b.iSwipeCardType);
    EXPECT_EQ(a.iSerialNo, b.iSerialNo);
    EXPECT_EQ(a.iEventType, b.iEventType);
    EXPECT_EQ(a.strEventId, b.strEventId);
    EXPECT_EQ(a.strBirth, b.strBirth);
    EXPECT_EQ(a.strAddress, b.strAddress);
    EXPECT_EQ(a.strIssuingAuthority, b.strIssuingAuthority);
    EXPECT_EQ(a.strStartDate, b.strStartDate);
    EXPECT_EQ(a.strEndDate, b.strEndDate);
    EXPECT_EQ(a.iSex, b.iSex);
    EXPECT_EQ(a.iNation, b.iNation);
    EXPECT_EQ(a.iTermOfValidity, b.iTermOfValidity);
}

// Events that vary every field the conversion reads: names that recur and names that differ
// by one letter, empty and non-ASCII names, every reader type, direction and card type and
// some unknown ones, identity-card and timeless events, and times around both summer-time
// changes of the test's zone.
std::vector<ACCAlarmInfoStruct> VariedEvents()
{
    const std::vector<std::string> names = {"Ann", "Ann ", "", "Zoë Ånström", "Ann", "李四", "ann"};
    const std::vector<int64_t> around = {1711846800, 1729990800, 1704067200};
    std::vector<ACCAlarmInfoStruct> events;
    for (int i = 0; i < 240; ++i) {
        ACCAlarmInfoStruct e;
        e.IdAlarm = i;
        e.iMajor = i % 3 == 0 ? 5 : 3;
        e.iMinor = i % 7;
        e.iEventType = i % 11 == 0 ? 1 : i % 13 == 0 ? 2 : i % 17 == 0 ? 9 : 0;
        e.iCardReaderType = i % 8 - 1; // -1 .. 6: below, within and past the known types
        e.iDirection = i % 4;
        e.CardType = i % 10;
        e.tmTime = around[i % 3] + (i - 120) * 61;
        e.CardHolder = names[i % names.size()];
        e.Name = names[(i + 1) % names.size()];
        e.CardNo = i % 5 == 0 ? std::string() : std::to_string(1000 + i % 9);
        e.IdCardHolder = "holder-" + std::to_string(i % 6);
        e.DoorName = i % 4 == 0 ? std::string() : "Door " + std::to_string(i % 3);
        e.CardReaderName = i % 8 == 0 ? std::string() : "Reader";
        e.HostName = "Controller, east";
        e.Mac = i % 2 ? "00:11:22:33:44:55" : "00:11:22:33:44:56";
        e.PicData = i % 6 == 0 ? "pic-" + std::to_string(i) : std::string();
        e.IdNum = "ID" + std::to_string(i % 4);
        e.Id = "E" + std::to_string(i);
        e.Birth = "1990-01-0" + std::to_string(1 + i % 9);
        e.SerialNo = static_cast<uint32_t>(i * 3);
        e.TrigCamera = i % 2;
        e.PicChannel = i % 5 == 0 ? "ch-1" : "";
        events.push_back(e);
    }
    return events;
}

// One converter over the whole run against a fresh conversion of each event, for events from
// the database and from a device search; a record that already holds a reader text keeps it
// for an unknown reader type either way.
void ExpectRunEqualsOneByOne(const std::vector<ACCAlarmInfoStruct>& events)
{
    for (const bool device : {false, true}) {
        SCOPED_TRACE(device ? "device events" : "stored events");
        CAlarmDisplayConverter run(device);
        for (size_t i = 0; i < events.size(); ++i) {
            AlarmDisplayRecord fromRun, alone;
            fromRun.strReaderType = alone.strReaderType = QStringLiteral("kept");
            run.Convert(fromRun, events[i]);
            if (device)
                CAlarmSearchObject::ConvertDeviceAlarmToDisplay(alone, events[i]);
            else
                CAlarmSearchObject::ConvertAlarmInfoToDisplay(alone, events[i]);
            ExpectSameRecord(fromRun, alone, i);
        }
    }
}

TEST(AlarmDisplayConverter, ARunGivesTheRecordsOfConvertingOneByOne)
{
    const std::vector<ACCAlarmInfoStruct> events = VariedEvents();
    ExpectRunEqualsOneByOne(events);
    // The cases the table must hold for the comparison to mean something.
    AlarmDisplayRecord unknownReader;
    unknownReader.strReaderType = QStringLiteral("kept");
    CAlarmSearchObject::ConvertAlarmInfoToDisplay(unknownReader, events[6]); // reader type 5
    EXPECT_EQ(unknownReader.strReaderType, QStringLiteral("kept"));
    AlarmDisplayRecord known;
    CAlarmSearchObject::ConvertAlarmInfoToDisplay(known, events[2]); // reader type 1, direction 2
    EXPECT_EQ(known.strReaderType, QStringLiteral("IC Card"));
    EXPECT_EQ(known.strDirection, QStringLiteral("Exit"));
}

// Names that a run tells apart by their length and their first and last bytes are still told
// apart when only their middle differs, or only their length; and a run of many names (its
// tables grow several times over) keeps every one of them.
TEST(AlarmDisplayConverter, NamesAlikeAtBothEndsStayApart)
{
    std::vector<ACCAlarmInfoStruct> events;
    for (int i = 0; i < 600; ++i) {
        ACCAlarmInfoStruct e;
        e.tmTime = 1704067200 + i;
        const std::string middle = std::to_string(i % 150);
        e.CardHolder = "Holder of the " + middle + " front door";
        e.IdCardHolder = "3C4D5E6F-" + middle + "-8000-00000000";
        e.CardNo = "30000" + std::string(static_cast<size_t>(i % 7), '0') + "12345678";
        e.DoorName = "Door " + middle + " of controller 0000";
        e.Mac = i % 3 ? "00:11:22:33:44:55" : "00:11:22:" + middle + ":44:55";
        events.push_back(e);
    }
    ExpectRunEqualsOneByOne(events);
}

// A run shares the text of a recurring name among its records, but keeps at most 65,536 names
// of a kind: a run over more people than that holds no more, and converts each later name each
// time it comes (its records equal, their texts apart).
TEST(AlarmDisplayConverter, ARunRemembersAtMost65536NamesOfAKind)
{
    constexpr int kRemembered = 65536;
    CAlarmDisplayConverter run(false);
    ACCAlarmInfoStruct event;
    event.iEventType = 0;
    event.tmTime = 1711846800;
    const auto holderOf = [&](const std::string& name) {
        event.CardHolder = name;
        AlarmDisplayRecord record;
        run.Convert(record, event);
        return record.strCardHolder;
    };
    const QString first = holderOf("holder-0");
    QString last;
    for (int i = 1; i < kRemembered; ++i)
        last = holderOf("holder-" + std::to_string(i));
    for (const QString& kept : {first, last}) {
        const QString again = holderOf(kept.toStdString());
        EXPECT_EQ(again, kept);
        EXPECT_EQ(again.constData(), kept.constData()) << "a remembered name shares its text: " << kept.toStdString();
    }
    const QString past = holderOf("holder-past");
    const QString pastAgain = holderOf("holder-past");
    EXPECT_EQ(past, QStringLiteral("holder-past"));
    EXPECT_EQ(pastAgain, past);
    EXPECT_NE(pastAgain.constData(), past.constData()) << "the 65,537th name was remembered";
}

// A run's tables grow as names come (from 64 slots, at half full): after several growths every
// name is still found, each record of a name sharing the text of its first one.
TEST(AlarmDisplayConverter, EveryNameIsFoundAgainAfterItsTableGrew)
{
    constexpr int kNames = 600; // past 32, 64, 128 and 256 names of a kind
    CAlarmDisplayConverter run(false);
    ACCAlarmInfoStruct event;
    event.tmTime = 1711846800;
    const auto convert = [&](int i) {
        event.CardHolder = "Holder " + std::to_string(i);
        event.CardNo = std::to_string(3000000 + i);
        AlarmDisplayRecord record;
        run.Convert(record, event);
        return record;
    };
    std::vector<AlarmDisplayRecord> firsts;
    for (int i = 0; i < kNames; ++i)
        firsts.push_back(convert(i));
    for (int i = 0; i < kNames; ++i) {
        SCOPED_TRACE("name " + std::to_string(i));
        const AlarmDisplayRecord again = convert(i);
        ASSERT_EQ(again.strCardHolder, firsts[i].strCardHolder);
        ASSERT_EQ(again.strCardNo, firsts[i].strCardNo);
        EXPECT_EQ(again.strCardHolder.constData(), firsts[i].strCardHolder.constData());
        EXPECT_EQ(again.strCardNo.constData(), firsts[i].strCardNo.constData());
    }
}

// Answers every text of the conversion's two contexts with a marked form of it.
class CMarkingTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        const QByteArray c(context);
        if (c != "Doorward::CAlarmSearchObject" && c != "QObject")
            return QString();
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
    }
    bool isEmpty() const override { return false; }
};

TEST(AlarmDisplayConverter, ARunMadeAfterATranslatorCameUsesItsTexts)
{
    const std::vector<ACCAlarmInfoStruct> events = VariedEvents();
    {
        CAlarmDisplayConverter before(false);
        AlarmDisplayRecord r;
        before.Convert(r, events[2]);
        EXPECT_EQ(r.strReaderType, QStringLiteral("IC Card"));
    }
    CMarkingTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    CAlarmDisplayConverter after(false);
    AlarmDisplayRecord r;
    after.Convert(r, events[2]);
    EXPECT_EQ(r.strReaderType, QStringLiteral("<IC Card>"));
    EXPECT_EQ(r.strDirection, QStringLiteral("<Exit>"));
    EXPECT_EQ(r.strCardType, QStringLiteral("<Disabled Card>"));
    ExpectRunEqualsOneByOne(events);
    QCoreApplication::removeTranslator(&translator);
}

} // namespace
