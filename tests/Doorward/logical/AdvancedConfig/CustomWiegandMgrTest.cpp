/*
 * Checks a manager that keeps five custom Wiegand formats in the database and sends a format as a
 * rule to the devices it names. The fixture loads three simulated controllers, and its Format
 * helper builds the one sample format the tests share, varied by check type. After a send, the
 * tests read the rule back through the conduit singleton or straight from the simulated device's
 * state. The last test takes devices off line or makes them refuse, to see how the result sums up
 * several devices.
 */
#include "AccessDBTestSupport.h"

#include "Site/Site.h"
#include "logical/AdvancedConfig/CustomWiegandMgr.h"

#include <gtest/gtest.h>

namespace {

using Doorward::CCustomWiegandMgr;
using Doorward::CustomWiegandParam;

class CCustomWiegandTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        Site::SiteLayout spec;
        for (const char* guid : {"dev-A", "dev-B", "dev-C"})
            spec.devices.push_back(Site::MakeDevice(guid, guid, "AccessController"));
        Site::CSite::Instance().Load(spec);
    }
    void TearDown() override
    {
        Site::CSite::Instance().Reset();
        CAccessDBTest::TearDown();
    }
    // The odd, even and xor fields are filled whatever the check type, so a test can tell that
    // only the group chosen by CheckType goes out.
    CustomWiegandParam Format(int checkType)
    {
        CustomWiegandParam f;
        f.IDCustomWiegand = 2;
        f.NameCustomWiegand = "W34";
        f.TotalLength = 34;
        f.CheckType = checkType;
        f.OddBeginBit = 1;
        f.OddLength = 16;
        f.EvenBeginBit = 17;
        f.EvenLength = 16;
        f.XorBeginBit = 2;
        f.XorPerLength = 4;
        f.XorTotalLength = 32;
        // Each entry is type, begin bit, length and decimal digits: {1, 9, 16, 5} is type 1 over
        // bits 9 to 24 with five digits. Type 7 is there as one the manager does not know.
        f.OutputRules = {{0, 1, 8, 3}, {1, 9, 16, 5}, {2, 25, 4, 1}, {3, 29, 4, 1}, {7, 33, 1, 1}};
        f.DeviceList = {"dev-A", "dev-B", "dev-C"};
        return f;
    }
    Site::AdvancedState::WiegandRule Rule(const std::string& device)
    {
        return Site::CSite::Instance().ReadAccess(device).advanced.wiegandRule;
    }
};

TEST_F(CCustomWiegandTest, TheFiveFormatsAreSeededAndStored)
{
    CCustomWiegandMgr mgr;
    EXPECT_EQ(5, CountRows("CustomWiegand"));
    CustomWiegandParam slot;
    // Preset so that the query has to overwrite it: an unused slot must come back with an empty
    // name, not with what the caller left.
    slot.NameCustomWiegand = "untouched";
    ASSERT_TRUE(mgr.QueryCustomWiegandByID(4, slot));
    EXPECT_EQ("", slot.NameCustomWiegand);
    EXPECT_EQ(0, slot.TotalLength);
    EXPECT_TRUE(slot.DeviceList.empty());
    EXPECT_TRUE(slot.OutputRules.empty());

    ASSERT_TRUE(mgr.ModifyCustomWiegand(Format(0)));
    CustomWiegandParam back;
    ASSERT_TRUE(mgr.QueryCustomWiegandByID(2, back));
    EXPECT_EQ("W34", back.NameCustomWiegand);
    EXPECT_EQ(Format(0).DeviceList, back.DeviceList);
    EXPECT_EQ(5u, back.OutputRules.size());
    // A second manager over the same tables must add no further rows, also after a slot was
    // modified.
    CCustomWiegandMgr again;
    EXPECT_EQ(5, CountRows("CustomWiegand")) << "seeding happens once";
}

TEST_F(CCustomWiegandTest, RulesReachEachDeviceWithTheirChecks)
{
    struct Row {
        const char* name;
        int checkType;
        std::array<int, 7> checks;
    };
    // The checks are odd begin and length, even begin and length, then xor begin, step length and
    // total length. A value of -1 marks a check not in use: type 0 sends 1, 16, 17, 16 and three
    // times -1.
    const std::vector<Row> rows = {{"odd and even", 0, {1, 16, 17, 16, -1, -1, -1}},
                                   {"xor", 1, {-1, -1, -1, -1, 2, 4, 32}},
                                   {"no check", 2, {-1, -1, -1, -1, -1, -1, -1}}};
    CCustomWiegandMgr mgr;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(CCustomWiegandMgr::kAllAccepted, mgr.SetCustomWiegandRule(Format(row.checkType))) << row.name;
        conduit::CustomWiegandRuleCfg read;
        ASSERT_TRUE(Keel::CSingleton<conduit::CCustomWiegandRuleConfig>::Instance()->Get("dev-C", read)) << row.name;
        EXPECT_EQ("W34", read.name);
        EXPECT_EQ(34, read.totalLength);
        EXPECT_EQ(row.checks, Rule("dev-B").checks) << row.name;
        ASSERT_EQ(5u, read.items.size());
        const std::vector<int> types = {read.items[0].outputType, read.items[1].outputType, read.items[2].outputType,
                                        read.items[3].outputType, read.items[4].outputType};
        // The stored types 0, 1, 2, 3, 7 become 0, 3, 1, 2, 0.
        EXPECT_EQ(std::vector<int>({0, 3, 1, 2, 0}), types) << "device numbering; unknown types go as 0";
        EXPECT_EQ(9, read.items[1].beginBit);
        EXPECT_EQ(16, read.items[1].length);
        EXPECT_EQ(5, read.items[1].decimalDigits);
    }
}

TEST_F(CCustomWiegandTest, ResultCountsTheDevicesThatAccepted)
{
    CCustomWiegandMgr mgr;
    CustomWiegandParam none = Format(0);
    none.DeviceList.clear();
    // With no devices none can have refused, so an empty list counts as accepted by all.
    EXPECT_EQ(CCustomWiegandMgr::kAllAccepted, mgr.SetCustomWiegandRule(none));
    EXPECT_TRUE(Site::CSite::Instance().CallLog().empty()) << "nothing is sent";

    // dev-B is the middle one of the list, so a rule on dev-C shows that the loop goes on after a
    // failure.
    Site::CSite::Instance().SetOnline("dev-B", false);
    EXPECT_EQ(CCustomWiegandMgr::kSomeAccepted, mgr.SetCustomWiegandRule(Format(0)));
    EXPECT_TRUE(Site::CSite::Instance().ReadAccess("dev-C").advanced.hasWiegandRule) << "every device is tried";
    EXPECT_FALSE(Site::CSite::Instance().ReadAccess("dev-B").advanced.hasWiegandRule);

    Site::DeviceScript refuse;
    refuse.refuseCode = 4;
    // dev-B is still off line, so with dev-A and dev-C refusing no device is left to accept.
    Site::CSite::Instance().SetScript("dev-A", refuse);
    Site::CSite::Instance().SetScript("dev-C", refuse);
    CustomWiegandParam later = Format(1);
    // The new name tells the refused rule from the one dev-A accepted before.
    later.NameCustomWiegand = "later";
    EXPECT_EQ(CCustomWiegandMgr::kNoneAccepted, mgr.SetCustomWiegandRule(later));
    EXPECT_EQ("W34", Rule("dev-A").name) << "a refused rule leaves the device's as it was";
}

} // namespace
