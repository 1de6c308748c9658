/*
 * Drives the conduit config singletons against one simulated access controller, dev-A, and checks
 * three things: the record handed back, the last error, and the state the device itself holds.
 * Records go out and come back through Set and Get or their pointer forms SetConfig and GetConfig,
 * with a number field such as iDoorNo choosing which record is meant. The device lives in the
 * CSite singleton, so the fixture loads it before a test and resets it after. Tests change the
 * device between calls through EditAccess, EditScript and SetOnline, or through Gantry controls.
 */
#include "Conduit/DeviceParameters.h"
#include "Gantry/Gantry.h"
#include "Keel/Error.h"
#include "Site/Site.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace conduit;

template <class T> T* Obj()
{
    return Keel::CSingleton<T>::Instance();
}

// Records compared field by field through their texts would need the layer's own code; these
// compare the fields a page reads.
bool Same(const DoorInfoParams& a, const DoorInfoParams& b)
{
    // Equality covers these eight fields and no others; iOpenTimeout, for one, is left out. A
    // field added to the write test must be added here too, or losing it would go unnoticed.
    return a.iDoorNo == b.iDoorNo && a.iMagneticType == b.iMagneticType && a.iDoorLockedTime == b.iDoorLockedTime &&
           a.iLadderDelayTime == b.iLadderDelayTime && a.strDuressCode == b.strDuressCode &&
           a.strSuperPwd == b.strSuperPwd && a.strDismissCode == b.strDismissCode && a.strDoorName == b.strDoorName;
}

class CDeviceParametersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        // The capabilities have to be set before the layout goes into spec.devices, because the
        // list takes a copy and later changes to a would not reach the site.
        a.caps.fingerSupport = true;
        a.caps.faceSupport = false;
        spec.devices = {a};
        Site().Load(spec);
    }
    void TearDown() override { Site().Reset(); }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // Read this straight after the call under test: a later failing call puts its own code in the
    // same place.
    static int LastCode() { return Keel::Error::GetLastError().code; }
};

TEST_F(CDeviceParametersTest, DoorParametersWriteAndReadBack)
{
    DoorInfoParams fresh;
    // The door number is the caller's input to a read: it picks the record, and the other fields
    // are filled from the device.
    fresh.iDoorNo = 2;
    ASSERT_TRUE(Obj<CDoorInfoParamsConfig>()->GetConfig("dev-A", &fresh));
    EXPECT_EQ(5, fresh.iDoorLockedTime);
    EXPECT_EQ(30, fresh.iOpenTimeout);
    EXPECT_EQ("Door 2", fresh.strDoorName) << "a door never written reads its defaults and its name";

    // Starting from the record just read keeps the device's values in the fields this test does
    // not change.
    DoorInfoParams written = fresh;
    written.iMagneticType = 1;
    written.iDoorLockedTime = 9;
    written.iLadderDelayTime = 3;
    written.strDuressCode = "4711";
    written.strSuperPwd = "90210";
    written.strDismissCode = "555";
    written.strDoorName = "Back door";
    ASSERT_TRUE(Obj<CDoorInfoParamsConfig>()->SetConfig("dev-A", &written));
    // A new record with nothing but its door number set, so a match with what was written can come
    // only from the device.
    DoorInfoParams back;
    back.iDoorNo = 2;
    ASSERT_TRUE(Obj<CDoorInfoParamsConfig>()->Get("dev-A", back));
    EXPECT_TRUE(Same(written, back));
    DoorInfoParams other;
    other.iDoorNo = 1;
    ASSERT_TRUE(Obj<CDoorInfoParamsConfig>()->Get("dev-A", other));
    // Door 2 now holds 9 while door 1 still reads 5, so the write went to one door's record.
    EXPECT_EQ(5, other.iDoorLockedTime) << "the other door is untouched";

    // Read and written back unchanged: the device is unchanged.
    const Site::AccessState before = Site().ReadAccess("dev-A");
    ASSERT_TRUE(Obj<CDoorInfoParamsConfig>()->Set("dev-A", back));
    // Compares the stored texts and not the records: a Set that wrote a value in another form
    // would read back equal and still show up here.
    EXPECT_EQ(before.advanced.parameters, Site().ReadAccess("dev-A").advanced.parameters);
    for (const Site::CallEntry& e : Site().CallLog()) {
        // The duress code and the super password went through SetConfig above, and neither may
        // turn up in a call's note.
        EXPECT_EQ(std::string::npos, e.note.find("4711"));
        EXPECT_EQ(std::string::npos, e.note.find("90210"));
    }
}

TEST_F(CDeviceParametersTest, FailuresLeaveTheRecordAndTheDevice)
{
    struct Row {
        const char* name;
        std::string device;
        int doorNo;
        int code;
    };
    // The device is put on the site first and then taken offline, so it is known but out of reach
    // and must give kDeviceOffline, not kUnknownDevice.
    Site().PutDevice(Site::MakeDevice("off", "Off", "AccessController"));
    Site().SetOnline("off", false);
    for (const Row& row : std::vector<Row>{{"unknown device", "nowhere", 1, kUnknownDevice},
                                           {"offline device", "off", 1, kDeviceOffline},
                                           {"door the device lacks", "dev-A", 7, kBadRecord}}) {
        DoorInfoParams record;
        record.iDoorNo = row.doorNo;
        // 77 is neither the default of 5 nor a value written to a device, so a failed Get that
        // touched the record would be seen.
        record.iDoorLockedTime = 77;
        EXPECT_FALSE(Obj<CDoorInfoParamsConfig>()->Get(row.device, record)) << row.name;
        EXPECT_EQ(row.code, LastCode()) << row.name;
        EXPECT_EQ(kErrorSource, Keel::Error::GetLastError().source) << row.name;
        EXPECT_EQ(77, record.iDoorLockedTime) << row.name;
        EXPECT_FALSE(Obj<CDoorInfoParamsConfig>()->Set(row.device, record)) << row.name;
        EXPECT_EQ(row.code, LastCode()) << row.name;
    }
    // From here dev-A refuses with 23, and that number must arrive unchanged as the last error.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    TriggerAlarmOutParams out;
    out.iAlarmOutNo = 1;
    out.iDelay = 8;
    EXPECT_FALSE(Obj<CTriggerAlarmOutParamsConfig>()->Set("dev-A", out));
    EXPECT_EQ(23, LastCode());
    // Still empty after the refused output record and after the Set for door 7 in the loop: a
    // failed write leaves no trace.
    EXPECT_TRUE(Site().ReadAccess("dev-A").advanced.parameters.empty());
    // The script still refuses with 23, yet the code is kNotSupported, so an ability write is
    // turned down for its own reason and not with the device's answer.
    EXPECT_FALSE(Obj<CDeviceParamConfigAbilityConfig>()->Set("dev-A", DeviceParamAbility()));
    EXPECT_EQ(kNotSupported, LastCode()) << "an ability is read only";
}

TEST_F(CDeviceParametersTest, NodeRecordsKeepTheirNodes)
{
    CardReaderInfoParams reader;
    // Reader 3 is the entry reader of door 2, as its description below shows: with two readers to
    // a door, door 1 has 1 and 2.
    reader.iReaderNo = 3;
    ASSERT_TRUE(Obj<CCardReaderInfoParamsConfig>()->GetConfig("dev-A", &reader));
    EXPECT_EQ(10, reader.iInterval);
    EXPECT_EQ(5, reader.iMaxFailTimes);
    EXPECT_EQ("Door 2 Entry", reader.strDescription);
    EXPECT_EQ(1, reader.iBiometricAbility);
    // The page sends the read-only fields empty; the device keeps its own.
    CardReaderInfoParams sent = reader;
    sent.strDescription.clear();
    sent.iBiometricAbility = 0;
    sent.iFPCapacity = 0;
    sent.iSwipeInterval = 4;
    sent.iFace11Threshold = 60;
    // The write carries 4 and 60 to keep, and an empty description, ability 0 and capacity 0 to
    // ignore. The read back must show the first two changed and the last three as the device had
    // them, 3000 for the capacity.
    ASSERT_TRUE(Obj<CCardReaderInfoParamsConfig>()->SetConfig("dev-A", &sent));
    CardReaderInfoParams back;
    back.iReaderNo = 3;
    ASSERT_TRUE(Obj<CCardReaderInfoParamsConfig>()->Get("dev-A", back));
    EXPECT_EQ("Door 2 Entry", back.strDescription);
    EXPECT_EQ(1, back.iBiometricAbility);
    EXPECT_EQ(3000, back.iFPCapacity);
    EXPECT_EQ(4, back.iSwipeInterval);
    EXPECT_EQ(60, back.iFace11Threshold);

    ZoneAlarmInputParams zone;
    zone.iZoneNo = 15;
    zone.strZoneName = "Lobby";
    zone.iZoneType = 255;
    // The leading zero has to survive, so this value must be kept as text and never pass through a
    // number.
    zone.strLinkRelay = "0100";
    ASSERT_TRUE(Obj<CZoneAlarmInputParamsConfig>()->Set("dev-A", zone));
    ZoneAlarmInputParams zoneBack;
    zoneBack.iZoneNo = 15;
    ASSERT_TRUE(Obj<CZoneAlarmInputParamsConfig>()->Get("dev-A", zoneBack));
    EXPECT_EQ("Lobby", zoneBack.strZoneName);
    EXPECT_EQ(255, zoneBack.iZoneType);
    EXPECT_EQ("0100", zoneBack.strLinkRelay);
    // The same record with nothing but its number changed, so the number is the reason for the
    // refusal. Valid zones end below kZoneCount, and 15 is still one of them.
    zone.iZoneNo = kZoneCount;
    EXPECT_FALSE(Obj<CZoneAlarmInputParamsConfig>()->Set("dev-A", zone));

    DeviceParam options;
    options.iVoicePrompt = 1;
    options.iEnable34G = 1;
    ASSERT_TRUE(Obj<CDeviceParamConfig>()->Set("dev-A", options));
    DeviceParam optionsBack;
    ASSERT_TRUE(Obj<CDeviceParamConfig>()->Get("dev-A", optionsBack));
    EXPECT_EQ(1, optionsBack.iVoicePrompt);
    EXPECT_EQ(1, optionsBack.iEnable34G);
    EXPECT_EQ(0, optionsBack.iWifiProbe);

    ChannelControllerParams channel;
    ASSERT_TRUE(Obj<CChannelControllerParamsConfig>()->Get("dev-A", channel));
    EXPECT_EQ(1, channel.iOpenCloseDoorSpeed);
    channel.strGateWingMaterial = "StellPipe";
    ASSERT_TRUE(Obj<CChannelControllerParamsConfig>()->Set("dev-A", channel));
    ChannelControllerParams channelBack;
    ASSERT_TRUE(Obj<CChannelControllerParamsConfig>()->Get("dev-A", channelBack));
    EXPECT_EQ("StellPipe", channelBack.strGateWingMaterial);
}

TEST_F(CDeviceParametersTest, AbilitiesReadTheDevicesSet)
{
    DoorAbility door;
    ASSERT_TRUE(Obj<CDoorAbilityConfg>()->Get("dev-A", door));
    EXPECT_EQ("1:255", door.strDoorLockedTimeAbility);
    EXPECT_EQ("", door.strLastDoorAbility);
    // A device without the duress code: an empty text in that position.
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        // The list is read by position. The fourth text, "2:9", must land in
        // strDoorLockedTimeAbility, so the empty second text has to keep its place: if it were
        // dropped, every later ability would move up by one.
        s.advanced.abilities["door"] = {"1", "", "1", "2:9", "1:255", "0:255", "", "4:8", "4:8", "1:255", ""};
    });
    ASSERT_TRUE(Obj<CDoorAbilityConfg>()->Get("dev-A", door));
    EXPECT_EQ("", door.strBtnTypeAbility);
    EXPECT_EQ("2:9", door.strDoorLockedTimeAbility);
    EXPECT_EQ("", door.strDuressCodeAbility);

    CardReaderAbility reader;
    ASSERT_TRUE(Obj<CCardReaderAbilityConfg>()->Get("dev-A", reader));
    EXPECT_EQ("outdoor,indoor", reader.strFPLightConditionAbility);
    EXPECT_EQ("", reader.strLastAbility);
    DeviceParamAbility options;
    ASSERT_TRUE(Obj<CDeviceParamConfigAbilityConfig>()->Get("dev-A", options));
    EXPECT_EQ(1, options.byWifiProbe);
    ChannelControllerAbility channel;
    ASSERT_TRUE(Obj<CChannelControllerParamsAbility>()->Get("dev-A", channel));
    EXPECT_EQ("Acrylic,StellPipe", channel.strGateWingMaterialAbility);
}

TEST_F(CDeviceParametersTest, AlarmStatusFollowsTheControls)
{
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::strcpy(target.szDevId, "dev-A");
    // The number passed to Gantry_DoControl is the zero-based position in the status text. Object
    // type 2 at 3 sets the fourth character of strAlarmInStatus, and type 3 at 0 sets the first of
    // strAlarmOutStatus.
    Gantry::struGantryControlInfo arm;
    arm.iObjectType = 2;
    arm.iState = 1;
    ASSERT_EQ(0, Gantry::Gantry_DoControl(target, 3, arm));
    Gantry::struGantryControlInfo output;
    output.iObjectType = 3;
    output.iState = 1;
    ASSERT_EQ(0, Gantry::Gantry_DoControl(target, 0, output));
    AlarmHostMainStatus status;
    ASSERT_TRUE(Obj<CAlarmHostMainStatusConfig>()->Get("dev-A", status));
    EXPECT_EQ("0001000000000000", status.strAlarmInStatus);
    EXPECT_EQ("1000000000000000", status.strAlarmOutStatus);
    arm.iState = 0;
    ASSERT_EQ(0, Gantry::Gantry_DoControl(target, 3, arm));
    ASSERT_TRUE(Obj<CAlarmHostMainStatusConfig>()->Get("dev-A", status));
    EXPECT_EQ('0', status.strAlarmInStatus[3]);
}

TEST_F(CDeviceParametersTest, TheCardListIsWhatTheControllerHolds)
{
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
        // Put in as 2002 then 1001, and expected back as 1001 then 2002: the list comes in card
        // number order, not in order of insertion.
        for (const char* no : {"2002", "1001"}) {
            Site::CardRecord card;
            card.cardNo = no;
            card.attributes = {{"cardNo", no}, {"cardType", "1"}, {"employeeNo", std::string("E") + no}};
            s.cards[no] = card;
        }
    });
    AllCardParam cards;
    cards.iReserved = 4;
    // A card from an earlier read. It must be gone afterwards, since a read replaces the list,
    // while iReserved keeps the caller's 4.
    cards.vecCards.push_back({"stale", "", ""});
    ASSERT_TRUE(Obj<CAllCardParameters>()->GetAllCardParam("dev-A", cards));
    EXPECT_EQ(4, cards.iReserved);
    ASSERT_EQ(2u, cards.vecCards.size());
    EXPECT_EQ("1001", cards.vecCards[0].strCardNo);
    EXPECT_EQ("1", cards.vecCards[0].strCardType);
    EXPECT_EQ("E2002", cards.vecCards[1].strEmployeeNo);
    Site().SetOnline("dev-A", false);
    EXPECT_FALSE(Obj<CAllCardParameters>()->GetAllCardParam("dev-A", cards));
    EXPECT_EQ(2u, cards.vecCards.size()) << "a failed read leaves the list";
}

} // namespace
