#include "GoldenDocument.h"
#include "TempHome.h"

#include "Conduit/Conduit.h"
#include "Gantry/Gantry.h"
#include "Keel/Error.h"
#include "Site/DeviceStore.h"
#include "Site/Site.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "logical/AdvancedConfig/ConfigXmlBuilder.h"
#include "logical/AdvancedConfig/MultiDoorInterLockListMgr.h"
#include "logical/AdvancedConfig/PhoneWhiteListMgr.h"
#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QtGlobal>

#include <cerrno>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using Doorward::CStatusPeriodMgr;
using TesselGUIToolkit::ScheduleData;

void ExpectDocument(const std::string& text, const std::string& name)
{
    DoorwardTest::ExpectGoldenDocument(text, name);
}

class CDoor : public orvane::IAbstractACSDoor {
public:
    CDoor(std::string device, int number) : m_device(std::move(device)), m_number(number) {}
    std::string GetDeviceGUID() const override { return m_device; }
    int GetDoorNo() const override { return m_number; }

private:
    std::string m_device;
    int m_number;
};

CStatusPeriodMgr::WeekMap EmptyWeek()
{
    CStatusPeriodMgr::WeekMap week;
    for (int d = 0; d < 7; ++d)
        week[d];
    return week;
}

QTime At(int h, int m = 0, int s = 0)
{
    return QTime(h, m, s);
}

// Controller "dev-A" with doors 1 to 3 (readers 1 to 6), controller "dev-B" with one door.
class CAdvancedDeviceTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        spec.name = "advanced";
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 3);
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        spec.devices = {a, b};
        Site().Load(spec);
    }
    void TearDown() override { Site().Reset(); }
    Site::CSite& Site() { return Site::CSite::Instance(); }
    std::string LastText(const std::string& device, int command) { return Site().LastDocumentText(device, command); }
};

TEST_F(CAdvancedDeviceTest, StatusPeriodsReachTheDoorAndReadBack)
{
    CDoor door("dev-A", 3);
    CStatusPeriodMgr::WeekMap week = EmptyWeek();
    week[0] = {ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0),
               ScheduleData(At(18), At(20), ScheduleData::kItemTypeClose, 0)};
    week[4] = {ScheduleData(At(0), At(23, 59, 59), ScheduleData::kItemTypeClose, 0)};
    ASSERT_TRUE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&door, week));
    ExpectDocument(LastText("dev-A", 4001), "status-period-4001.xml");

    const Site::AccessState state = Site().ReadAccess("dev-A");
    ASSERT_EQ(1u, state.advanced.doorPeriods.count(3));
    EXPECT_EQ("28800,43200,2;64800,72000,3", state.advanced.doorPeriods.at(3)[0]);
    EXPECT_EQ("0,86399,3", state.advanced.doorPeriods.at(3)[4]);
    EXPECT_EQ("", state.advanced.doorPeriods.at(3)[1]);
    EXPECT_TRUE(state.advanced.readerPlans.empty()) << "door periods and reader plans are kept apart";
    EXPECT_TRUE(state.weekSchedules.empty()) << "the permission schedules are not touched";

    // The device answers each day with a trailing ";", which reads as nothing more.
    conduit::StatusPeriodConfigRecord record;
    record.iDoorNo = 3;
    ASSERT_TRUE(Keel::CSingleton<conduit::CStatusPeriodConfig>::Instance()->Get("dev-A", record));
    EXPECT_EQ("28800,43200,2;64800,72000,3;", record.days[0]);

    CStatusPeriodMgr::WeekMap back = EmptyWeek();
    ASSERT_TRUE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodGet(&door, back));
    EXPECT_EQ(week, back);
}

TEST_F(CAdvancedDeviceTest, StatusPeriodDayTexts)
{
    struct Row {
        const char* name;
        std::string text;
        std::vector<ScheduleData> expected;
    };
    const std::vector<Row> rows = {
        {"two segments and a trailing separator",
         "28800,43200,2;64800,72000,3;",
         {ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0),
          ScheduleData(At(18), At(20), ScheduleData::kItemTypeClose, 0)}},
        {"any code but 3 is remain open", "0,60,1", {ScheduleData(At(0), At(0, 1), ScheduleData::kItemTypeOpen, 0)}},
        {"a piece of two fields is skipped",
         "100,200;3600,7200,3",
         {ScheduleData(At(1), At(2), ScheduleData::kItemTypeClose, 0)}},
        {"empty text adds nothing", "", {}},
    };
    for (const Row& row : rows) {
        CStatusPeriodMgr::WeekMap week = EmptyWeek();
        CStatusPeriodMgr::Str2DoorStatus(row.text, week, CStatusPeriodMgr::Tuesday);
        EXPECT_EQ(row.expected, week[1]) << row.name;
        EXPECT_TRUE(week[0].empty()) << row.name;
    }

    // Seconds past the day give an invalid time.
    CStatusPeriodMgr::WeekMap late = EmptyWeek();
    CStatusPeriodMgr::Str2DoorStatus("86400,-5,2", late, CStatusPeriodMgr::Monday);
    ASSERT_EQ(1u, late[0].size());
    EXPECT_FALSE(late[0][0].timeStart.isValid());
    EXPECT_FALSE(late[0][0].timeEnd.isValid());

    // A map without seven days is left alone, reading and writing.
    CStatusPeriodMgr::WeekMap shortWeek;
    shortWeek[0];
    CStatusPeriodMgr::Str2DoorStatus("0,60,2", shortWeek, CStatusPeriodMgr::Monday);
    EXPECT_TRUE(shortWeek[0].empty());
    EXPECT_TRUE(CStatusPeriodMgr::DoorStatusData2Str(shortWeek, CStatusPeriodMgr::Monday).isEmpty());
    CDoor door("dev-A", 1);
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&door, shortWeek));
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(nullptr, EmptyWeek()));
    EXPECT_TRUE(LastText("dev-A", 4001).empty()) << "nothing was sent";

    // An item type other than open or closed is written as closed.
    CStatusPeriodMgr::WeekMap week = EmptyWeek();
    week[6] = {ScheduleData(At(1), At(2), ScheduleData::kItemTypeNone, 0)};
    EXPECT_EQ(QString("3600,7200,3"), CStatusPeriodMgr::DoorStatusData2Str(week, CStatusPeriodMgr::Sunday));
}

TEST_F(CAdvancedDeviceTest, StatusPeriodReadFailures)
{
    CStatusPeriodMgr::WeekMap week = EmptyWeek();
    week[2] = {ScheduleData(At(1), At(2), ScheduleData::kItemTypeOpen, 0)};
    const CStatusPeriodMgr::WeekMap before = week;

    Site().SetOnline("dev-A", false);
    CDoor offline("dev-A", 1);
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodGet(&offline, week));
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&offline, week));
    CDoor unknown("dev-Z", 1);
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodGet(&unknown, week));
    CDoor noSuchDoor("dev-B", 7);
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodGet(&noSuchDoor, week));
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&noSuchDoor, week))
        << "the controller refuses a door it does not have";
    EXPECT_TRUE(Site().ReadAccess("dev-B").advanced.doorPeriods.empty());
    CDoor tooLong(std::string(256, 'x'), 1);
    EXPECT_FALSE(CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&tooLong, week));
    EXPECT_EQ(before, week);
}

TEST_F(CAdvancedDeviceTest, ReaderPlanReachesTheReaderAndReadsBack)
{
    Doorward::ReaderVerifyPlanParam plan;
    plan.ReaderNo = 4;
    plan.Monday = "0,43200,1;43200,86399,3;";
    plan.Friday = "28800,64800,2;";
    Doorward::CConfigXmlBuilder builder;
    ASSERT_TRUE(builder.SetReaderVerifyPlan("dev-A", plan));
    ExpectDocument(LastText("dev-A", 4002), "reader-verify-plan-4002.xml");

    conduit::ReaderVerifyPlan read;
    read.nReaderNo = 4;
    ASSERT_TRUE(Keel::CSingleton<conduit::CCardRearderVerfiyConfig>::Instance()->GetConfig("dev-A", &read));
    EXPECT_EQ(plan.Monday, read.strMonday);
    EXPECT_EQ(plan.Friday, read.strFriday);
    EXPECT_EQ("", read.strSunday);
    EXPECT_TRUE(Site().ReadAccess("dev-A").advanced.doorPeriods.empty());

    plan.ReaderNo = 9; // dev-A has readers 1 to 6
    EXPECT_FALSE(builder.SetReaderVerifyPlan("dev-A", plan));
    EXPECT_FALSE(builder.SetReaderVerifyPlan(std::string(256, 'g'), plan));
}

TEST_F(CAdvancedDeviceTest, AntiPassbackRoutes)
{
    struct Row {
        const char* name;
        Doorward::AntiBackPathParam route;
        const char* golden;
    };
    Doorward::AntiBackPathParam two;
    two.FirstReaderId = 1;
    two.Paths = {{1, "2,3"}, {3, "1 & <4>"}};
    Doorward::AntiBackPathParam none;
    none.FirstReaderId = 5;
    const std::vector<Row> rows = {{"two paths", two, "anti-passback-4003.xml"},
                                   {"no path", none, "anti-passback-empty-4003.xml"}};
    Doorward::CConfigXmlBuilder builder;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(builder.SetAntiBackPath("dev-A", row.route)) << row.name;
        ExpectDocument(LastText("dev-A", 4003), row.golden);
        conduit::AntiPathInfo info;
        ASSERT_TRUE(Keel::CSingleton<conduit::CAntiPathInfoConfig>::Instance()->GetAntiPathInfo("dev-A", info));
        EXPECT_EQ(row.route.Paths.empty() ? 0 : 1, info.enabled) << row.name;
        EXPECT_EQ(row.route.FirstReaderId, info.firstReaderId) << row.name;
        ASSERT_EQ(row.route.Paths.size(), info.paths.size()) << row.name;
        for (size_t i = 0; i < info.paths.size(); ++i) {
            EXPECT_EQ(row.route.Paths[i].ReaderId, info.paths[i].readerId) << row.name;
            EXPECT_EQ(row.route.Paths[i].FollowReaderIds, info.paths[i].followReaderIds) << row.name;
        }
    }
    Site().SetOnline("dev-B", false);
    EXPECT_FALSE(builder.SetAntiBackPath("dev-B", two));
    conduit::AntiPathInfo untouched;
    untouched.firstReaderId = 42;
    EXPECT_FALSE(Keel::CSingleton<conduit::CAntiPathInfoConfig>::Instance()->GetAntiPathInfo("dev-B", untouched));
    EXPECT_EQ(42, untouched.firstReaderId);
    EXPECT_EQ(conduit::kErrorSource, Keel::Error::GetLastError().source);
}

TEST_F(CAdvancedDeviceTest, InterlockGroupsRoundTrip)
{
    Doorward::CMultiDoorInterLockListMgr mgr;
    const std::vector<Doorward::MultiDoorInterLockListParamStruct> groups = {{"page-1", "1,2"}, {"page-2", "2,3"}};
    ASSERT_TRUE(mgr.LGCMultiDoorInterLockSet("dev-A", groups));
    ExpectDocument(LastText("dev-A", 4004), "multi-door-interlock-4004.xml");
    EXPECT_EQ(std::vector<std::string>({"1,2", "2,3"}), Site().ReadAccess("dev-A").advanced.interlockGroups);

    std::vector<Doorward::MultiDoorInterLockListParamStruct> first, second;
    ASSERT_TRUE(mgr.LGCMultiDoorInterLockGet("dev-A", first));
    ASSERT_TRUE(mgr.LGCMultiDoorInterLockGet("dev-A", second));
    ASSERT_EQ(2u, first.size());
    EXPECT_EQ("1,2", first[0].DoorIds);
    EXPECT_EQ("2,3", first[1].DoorIds);
    EXPECT_NE(first[0].ID, second[0].ID) << "every read makes new identities";
    EXPECT_NE(first[0].ID, first[1].ID);

    // An empty list is still sent, and clears the groups.
    ASSERT_TRUE(mgr.LGCMultiDoorInterLockSet("dev-A", {}));
    ExpectDocument(LastText("dev-A", 4004), "multi-door-interlock-empty-4004.xml");
    ASSERT_TRUE(mgr.LGCMultiDoorInterLockGet("dev-A", first));
    EXPECT_TRUE(first.empty());

    // A failed read leaves the list as it was.
    std::vector<Doorward::MultiDoorInterLockListParamStruct> kept = groups;
    EXPECT_FALSE(mgr.LGCMultiDoorInterLockGet("dev-Z", kept));
    EXPECT_EQ(2u, kept.size());
    EXPECT_FALSE(mgr.LGCMultiDoorInterLockSet(std::string(300, 'a'), groups));
}

TEST_F(CAdvancedDeviceTest, PhoneWhiteListRoundTrip)
{
    Doorward::CPhoneWhiteListMgr mgr;
    std::vector<Doorward::PhoneWhiteListParamStruct> list(2);
    list[0] = {"p1", "13800000001", "1,2", "1", "", "2", "1,2,3", "3"};
    list[1] = {"p2", "13800000002", "", "", "1", "", "", ""};
    ASSERT_TRUE(mgr.LGCPhoneWhiteListSet("dev-A", list));
    ExpectDocument(LastText("dev-A", 4014), "phone-white-list-4014.xml");
    const auto stored = Site().ReadAccess("dev-A").advanced.phoneWhiteList;
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ("13800000001", stored[0][0]);
    EXPECT_EQ("1,2,3", stored[0][5]);

    // The device ends each list with ","; the read takes it off.
    conduit::PhoneControlConfigRecord raw;
    ASSERT_TRUE(Keel::CSingleton<conduit::CPhoneControlConfig>::Instance()->Get("dev-A", raw));
    ASSERT_EQ(2, raw.iCount);
    EXPECT_EQ("1,2,", raw.vecEntries[0].strOpenDoors);
    std::vector<Doorward::PhoneWhiteListParamStruct> back;
    ASSERT_TRUE(mgr.LGCPhoneWhiteListGet("dev-A", back));
    ASSERT_EQ(2u, back.size());
    for (size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(list[i].PhoneNo, back[i].PhoneNo);
        EXPECT_EQ(list[i].OpenDoors, back[i].OpenDoors);
        EXPECT_EQ(list[i].CloseDoors, back[i].CloseDoors);
        EXPECT_EQ(list[i].NormalOpens, back[i].NormalOpens);
        EXPECT_EQ(list[i].NormalCloses, back[i].NormalCloses);
        EXPECT_EQ(list[i].ArmAlarmIns, back[i].ArmAlarmIns);
        EXPECT_EQ(list[i].DisarmAlarmIns, back[i].DisarmAlarmIns);
        EXPECT_FALSE(back[i].ID.empty());
    }
    EXPECT_NE(back[0].ID, back[1].ID);

    // The call log of the device carries no phone number.
    for (const Site::CallEntry& e : Site().CallLog())
        EXPECT_EQ(std::string::npos, e.note.find("13800000001")) << e.function;

    ASSERT_TRUE(mgr.LGCPhoneWhiteListSet("dev-A", {}));
    ExpectDocument(LastText("dev-A", 4014), "phone-white-list-empty-4014.xml");
}

TEST_F(CAdvancedDeviceTest, TrailingCommas)
{
    struct Row {
        const char* name;
        std::string text;
        std::string expected;
    };
    const std::vector<Row> rows = {{"one trailing", "1,2,", "1,2"},
                                   {"two trailing lose one", "1,2,,", "1,2,"},
                                   {"empty", "", ""},
                                   {"none", "1,2", "1,2"},
                                   {"only a comma", ",", ""}};
    for (const Row& row : rows)
        EXPECT_EQ(row.expected, Doorward::CPhoneWhiteListMgr::TrimTrailingChar(row.text, ',')) << row.name;
}

TEST_F(CAdvancedDeviceTest, TheLoggedWhiteListHasNoPhoneNumber)
{
    std::vector<Doorward::PhoneWhiteListParamStruct> list(1);
    list[0] = {"p1", "13912345678", "1", "", "", "", "", ""};
    const std::string logged = Doorward::CPhoneWhiteListMgr::BuildPhoneWhiteListXml(list, true);
    EXPECT_EQ(std::string::npos, logged.find("13912345678"));
    EXPECT_NE(std::string::npos, logged.find("openDoors=\"1\""));
    EXPECT_NE(std::string::npos, Doorward::CPhoneWhiteListMgr::BuildPhoneWhiteListXml(list).find("13912345678"));
}

// A door-rule document the controller cannot keep (its storage takes no writes) is answered as
// failed in the call, so the save reports it; the controller holds what it had, also after a
// restart. Once it takes writes again, the next save is kept across a restart.
TEST_F(CAdvancedDeviceTest, ADocumentTheControllerCannotKeepFailsItsSave)
{
    struct Row {
        const char* name;
        std::function<bool()> save;
        std::function<bool(const Site::AdvancedState&)> held;
    };
    const Row rows[] = {
        {"door status periods",
         [] {
             CDoor door("dev-A", 3);
             CStatusPeriodMgr::WeekMap week = EmptyWeek();
             week[0] = {ScheduleData(At(8), At(12), ScheduleData::kItemTypeOpen, 0)};
             return CStatusPeriodMgr::Instance()->LGCDoorStatusPeriodSet(&door, week);
         },
         [](const Site::AdvancedState& a) { return a.doorPeriods.count(3) == 1; }},
        {"reader plan",
         [] {
             Doorward::ReaderVerifyPlanParam plan;
             plan.ReaderNo = 4;
             plan.Monday = "0,43200,1;";
             return Doorward::CConfigXmlBuilder().SetReaderVerifyPlan("dev-A", plan);
         },
         [](const Site::AdvancedState& a) { return a.readerPlans.count(4) == 1; }},
        {"anti-passback route",
         [] {
             Doorward::AntiBackPathParam route;
             route.FirstReaderId = 1;
             route.Paths = {{1, "2,3"}};
             return Doorward::CConfigXmlBuilder().SetAntiBackPath("dev-A", route);
         },
         [](const Site::AdvancedState& a) { return !a.antiPassbackPaths.empty(); }},
        {"interlock groups",
         [] {
             return Doorward::CMultiDoorInterLockListMgr().LGCMultiDoorInterLockSet("dev-A", {{"page-1", "1,2"}});
         },
         [](const Site::AdvancedState& a) { return !a.interlockGroups.empty(); }},
        {"phone white list",
         [] {
             std::vector<Doorward::PhoneWhiteListParamStruct> list(1);
             list[0] = {"p1", "13800000001", "1,2", "", "", "", "", ""};
             return Doorward::CPhoneWhiteListMgr().LGCPhoneWhiteListSet("dev-A", list);
         },
         [](const Site::AdvancedState& a) { return !a.phoneWhiteList.empty(); }},
    };
    Site::SiteLayout spec;
    spec.devices = Site().Devices();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // A restart of the site on its folder: its stop writes what is unsaved, then it reads back.
        const auto restart = [&] { Site().Load(spec, folder.path().toStdString()); };
        const auto held = [&] { return row.held(Site().ReadAccess("dev-A").advanced); };
        restart();
        Site::DeviceStore::Testing::FailWrites(ENOSPC);
        Keel::Error::SetLastError(0, 0);
        const bool saved = row.save();
        const Keel::Error::ErrorCode error = Keel::Error::GetLastError();
        const bool heldMeanwhile = held();
        Site::DeviceStore::Testing::FailWrites(0);
        EXPECT_FALSE(saved) << "the save reports the failure";
        EXPECT_EQ(error.source, Gantry::kErrorSource);
        EXPECT_EQ(error.code, Gantry::kNotKept);
        EXPECT_FALSE(heldMeanwhile) << "the controller holds what it had";
        restart();
        EXPECT_FALSE(held()) << "a restart finds nothing of what was not kept";

        EXPECT_TRUE(row.save());
        restart();
        EXPECT_TRUE(held()) << "once writable, the next save is kept";
        Site().Reset(); // its stop writes into the folder while it is there
    }
}

} // namespace
