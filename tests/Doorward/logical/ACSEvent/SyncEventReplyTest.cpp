#include "logical/ACSEvent/EventCodes.h"
#include "logical/ACSEvent/SyncEventReply.h"

#include "Keel/TimeUtil.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace Doorward;

std::string Reply(const char* name)
{
    QFile file(QStringLiteral(DOORWARD_TEST_DATA_DIR "/gantry/event-replies/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

TEST(SyncEventReply, AWellFormedEventIsReadWhole)
{
    ACCSearchAlarmInfoStruct reply;
    ASSERT_TRUE(ParseSearchEventReply(reply, Reply("event.xml").c_str()));
    EXPECT_EQ(reply.IndexCode, "IDX-9");
    EXPECT_EQ(reply.iSourceIndex, 2);
    EXPECT_EQ(reply.iStatus, 0);
    EXPECT_EQ(reply.iEventCode, 0x30302);
    const ACCAlarmInfoStruct& e = reply.struAlarmInfo;
    // The device's local time, in the hour that autumn repeats under a summer-time zone.
    EXPECT_EQ(e.tmTime, Keel::TimeUtil::StrDatetime2TimeT("2026-10-25 02:30:00"));
    EXPECT_EQ(e.iMajor, 5);
    EXPECT_EQ(e.iMinor, 1);
    EXPECT_EQ(e.CardNo, "3000000001");
    EXPECT_EQ(e.CardType, 1);
    EXPECT_EQ(e.iReportChannel, 1);
    EXPECT_EQ(e.iDirection, 1);
    EXPECT_EQ(e.iRoleId, 2);
    EXPECT_EQ(e.iSubDevNo, -1);
    EXPECT_EQ(e.PicData, "http://cam/1.jpg");
    EXPECT_EQ(e.SerialNo, 4294967290u) << "serial numbers above 2^31";
}

struct ReplyRow {
    const char* file;
    bool parsed;
    int status = 0;
    int sourceIndex = 0;
    int cardType = 0; // the member read just before the failure stays filled
};

TEST(SyncEventReply, GoldenReplies)
{
    const ReplyRow rows[] = {
        {"status1.xml", true, 1, 2},           {"status2.xml", true, 2, 2},
        {"status3.xml", true, 3, 2},           {"other-command.xml", true, 0, 0},
        {"missing-cardtype.xml", false, 0, 2}, {"serial-not-a-number.xml", false, 0, 2, 1},
        {"truncated.xml", false, 0, 2}, // cut inside "searchEvent": what came before is read
    };
    for (const ReplyRow& row : rows) {
        SCOPED_TRACE(row.file);
        ACCSearchAlarmInfoStruct reply;
        EXPECT_EQ(ParseSearchEventReply(reply, Reply(row.file).c_str()), row.parsed);
        EXPECT_EQ(reply.iStatus, row.status);
        EXPECT_EQ(reply.iSourceIndex, row.sourceIndex);
        EXPECT_EQ(reply.struAlarmInfo.CardType, row.cardType);
    }
    ACCSearchAlarmInfoStruct reply;
    EXPECT_FALSE(ParseSearchEventReply(reply, ""));
    EXPECT_FALSE(ParseSearchEventReply(reply, nullptr));
}

TEST(SyncEventReply, HostEventTable)
{
    struct Row {
        int code;
        int kind;
        int type;
    };
    const int preset = 0;
    for (const Row& row : {Row{0x10301, 13, 200000}, Row{0x10311, 13, 200021}, Row{0x10318, 17, 200503},
                           Row{0x3016c, 15, 202118}, Row{0x3016d, 15, 202119}, Row{0x30501, 15, 202090},
                           Row{0x3100c, 14, 201095}, Row{0x90002, 16, 200507}, Row{0x10330, preset, 300000},
                           Row{0x10354, preset, 300000}, Row{0, preset, 300000}, Row{0x7fffffff, preset, 300000}}) {
        int kind = preset;
        EXPECT_EQ(ConvertEventCodeToHostEvent(&kind, &row.code), row.type) << std::hex << row.code;
        EXPECT_EQ(kind, row.kind) << std::hex << row.code;
    }
    // Every code of the event classification but the two call-ladder ones has a host type.
    int listed = 0;
    for (int major = 0; major < 4; ++major)
        for (int minor = 0; minor < 120; ++minor) {
            const int code = EventCodeOf(major, minor);
            int kind = 0;
            if (code != -1 && ConvertEventCodeToHostEvent(&kind, &code) != 300000)
                ++listed;
        }
    EXPECT_EQ(listed, 318 - 1) << "0x30501 lies outside the classification";
}

} // namespace
