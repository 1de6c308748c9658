/*
 * Sends first-card (4007), multi-authentication (4006) and floor (4221) documents to a simulated
 * controller and checks both the returned code and the state the device keeps. Send wraps a body
 * in the common document frame and returns the gateway's answer, 0 when the document is taken. One
 * test sets a known state and then tries broken documents against it; the other sets the device's
 * latency against the call time-out. Both read the result from the CSite singleton, which the
 * fixture loads and resets around each test.
 */
#include "Gantry/Gantry.h"
#include "Site/Site.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

namespace {

// The multi-authentication, first-card and floor documents: a document that does not hold
// what its command needs is refused whole, and the device keeps what it had.
class GantryAdvancedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        spec.devices = {a};
        Site::CSite::Instance().Load(spec);
    }
    void TearDown() override { Site::CSite::Instance().Reset(); }
    static int Send(const std::string& body, int command)
    {
        Gantry::struGantryDevTarget t;
        // Clearing the whole target first leaves no stray bytes behind the short device id.
        std::memset(&t, 0, sizeof(t));
        std::strcpy(t.szDevId, "dev-A");
        const std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><table><head version=\"1.0\" "
                                 "charset=\"utf-8\"/><params configCmd=\"" +
                                 std::to_string(command) + "\"/><data>" + body + "</data></table>";
        return Gantry::Gantry_SetDevConfig(t, text.c_str());
    }
};

TEST_F(GantryAdvancedTest, DocumentsAreTakenWholeOrNotAtAll)
{
    // Three documents that must be taken give the state the refusals are measured against: door 1
    // with enabled 1 and delay 12, role 4 in a team on door 2, and a relay entry for floor 5, read
    // from the key "floor_5".
    ASSERT_EQ(
        0,
        Send("<doorParams total=\"1\"><doorParam id=\"1\" enabled=\"1\" fstCardOpenDelay=\"12\"/></doorParams>", 4007));
    ASSERT_EQ(
        0, Send("<cardRoles total=\"0\"/><rolePeriods total=\"0\"/><multiVerifyInfo total=\"1\"><doorVerifyInfo>"
                "<doorParam id=\"2\" enabled=\"1\" swipeTimeout=\"3\"/><multiTeams total=\"1\"><roleTeam total=\"1\" "
                "planIndex=\"1\" isOffline=\"0\"><roleParam id=\"4\" memberNum=\"2\" swipeNo=\"1\"/></roleTeam>"
                "</multiTeams></doorVerifyInfo></multiVerifyInfo>",
                4006));
    ASSERT_EQ(
        0, Send("<devparam id = \"1\" cfgKey = \"floor_5\" cfgValue = \"1,5,0,0,0,0,\" optValue = \"0\" option=\"\"/>",
                4221));
    struct Row {
        const char* name;
        std::string body;
        int command;
    };
    // Each row breaks one thing. An empty list is not the same as a missing one: the accepted 4006
    // document above has cardRoles with total 0, while the row that leaves the element out is
    // refused.
    const Row rows[] = {
        {"first card without its list", "", 4007},
        {"first card delay not a number",
         "<doorParams total=\"1\"><doorParam id=\"1\" enabled=\"0\" fstCardOpenDelay=\"x\"/></doorParams>", 4007},
        {"multi-authentication without card roles", "<rolePeriods total=\"0\"/><multiVerifyInfo total=\"0\"/>", 4006},
        {"a role without its swipe number",
         "<cardRoles total=\"0\"/><rolePeriods total=\"0\"/><multiVerifyInfo total=\"1\"><doorVerifyInfo>"
         "<doorParam id=\"1\" enabled=\"1\" swipeTimeout=\"3\"/><multiTeams total=\"1\"><roleTeam total=\"1\" "
         "planIndex=\"1\" isOffline=\"0\"><roleParam id=\"4\" memberNum=\"2\"/></roleTeam></multiTeams>"
         "</doorVerifyInfo></multiVerifyInfo>",
         4006},
        {"a floor key that is not a floor", "<devparam id = \"1\" cfgKey = \"lift_1\" cfgValue = \"0,0,0,0,0,0,\"/>",
         4221},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Gantry::kNotUnderstood, Send(row.body, row.command)) << row.name;
        // All three lists are checked after every row, whichever command was sent, so a document
        // that cleared or half filled a list before it failed would show. The size checks come
        // first because the lookups after them need the entry to be there.
        const Site::AdvancedState state = Site::CSite::Instance().ReadAccess("dev-A").advanced;
        ASSERT_EQ(1u, state.firstCardDoors.size()) << row.name;
        EXPECT_EQ(std::make_pair(1, 12), state.firstCardDoors.at(1)) << row.name;
        ASSERT_EQ(1u, state.doorVerify.size()) << row.name;
        EXPECT_EQ(4, state.doorVerify.at(2).teams.at(0).roles.at(0).id) << row.name;
        ASSERT_EQ(1u, state.floorRelays.size()) << row.name;
        EXPECT_EQ(5, state.floorRelays[0].first) << row.name;
    }
}

TEST_F(GantryAdvancedTest, ConfigurationDocumentsWaitForTheDeviceAndTimeOut)
{
    Site::CSite& site = Site::CSite::Instance();
    const std::string firstCard =
        "<doorParams total=\"1\"><doorParam id=\"1\" enabled=\"1\" fstCardOpenDelay=\"7\"/></doorParams>";
    // The limit of 200 ms leaves room for the 40 ms latency, so the first call succeeds but may
    // not return before those 40 ms are over.
    site.SetCallTimeoutMs(200);
    site.EditScript("dev-A", [](Site::DeviceScript& s) { s.objectLatencyMs = 40; });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(0, Send(firstCard, 4007));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
    EXPECT_EQ(std::make_pair(1, 7), site.ReadAccess("dev-A").advanced.firstCardDoors.at(1));

    // Slower than the call time-out: the call fails after the time-out and nothing is applied.
    site.EditScript("dev-A", [](Site::DeviceScript& s) { s.objectLatencyMs = 60000; });
    const std::string other =
        "<doorParams total=\"1\"><doorParam id=\"1\" enabled=\"1\" fstCardOpenDelay=\"9\"/></doorParams>";
    const auto late = std::chrono::steady_clock::now();
    EXPECT_EQ(Gantry::kTimedOut, Send(other, 4007));
    // Ten seconds lies far above the 200 ms limit, to allow for a slow machine, and far below the
    // 60 s latency, so passing means the call did not wait for the device.
    EXPECT_LT(std::chrono::steady_clock::now() - late, std::chrono::seconds(10));
    // Delay 7 from the first document is still there; 9 would mean that the timed-out document was
    // applied.
    EXPECT_EQ(std::make_pair(1, 7), site.ReadAccess("dev-A").advanced.firstCardDoors.at(1));
    // The limit belongs to the site and not to dev-A's script, so the 200 ms are not left behind
    // in the singleton.
    site.SetCallTimeoutMs(5000);
}

} // namespace
