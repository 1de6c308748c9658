#include "controller/AdvancedConfig/DeviceParamController.h"

#include "TempHome.h"

#include "Keel/Error.h"
#include "Site/DeviceStore.h"
#include "Site/Site.h"
#include "Site/SiteFile.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/HostPointerHolder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <memory>

namespace {

using Doorward::CDeviceParamController;

Site::CSite& TheSite()
{
    return Site::CSite::Instance();
}

class DeviceParamControllerTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        Site::InputLayout zone;
        zone.number = 1;
        zone.name = "Zone 1";
        zone.guid = "dev-A:zone:1";
        a.alarmInputs.push_back(zone);
        Site::InputLayout output = zone;
        output.name = "Output 1";
        output.guid = "dev-A:output:1";
        a.alarmOutputs.push_back(output);
        a.channelController = true;
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 2);
        m_spec.devices = {a, b};
        TheSite().Load(m_spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        EXPECT_EQ(0, m_devices->GetLiveDoorCount());
        EXPECT_EQ(0, m_devices->GetLiveDeviceCount());
        EXPECT_EQ(0, m_devices->GetBadReleaseCount());
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        TheSite().Reset();
    }
    static void Fault(const std::string& device, const char* object)
    {
        TheSite().EditScript(device, [&](Site::DeviceScript& s) { s.objectFaults[object] = 4; });
    }
    static void Heal(const std::string& device)
    {
        TheSite().EditScript(device, [](Site::DeviceScript& s) { s.objectFaults.clear(); });
    }

    Site::SiteLayout m_spec;
    CDeviceParamController m_controller;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

// Per record kind: a write, then a refused write and a refused read, each checked against what
// the device then holds.
TEST_F(DeviceParamControllerTest, ARefusedWriteLeavesTheDeviceAndARefusedReadSaysSo)
{
    struct Row {
        const char* name;
        const char* object;
        std::function<bool(const CDeviceParamController&, int)> write;
        std::function<bool(const CDeviceParamController&, int&)> read;
    };
    const Row rows[] = {
        {"controller", "CDeviceParamConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::DeviceParam p;
             p.iWifiProbe = v;
             return c.SetDeviceParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::DeviceParam p;
             const bool ok = c.GetDeviceParams("dev-A", p);
             v = p.iWifiProbe;
             return ok;
         }},
        {"door", "CDoorInfoParamsConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::DoorInfoParams p;
             p.iDoorNo = 2;
             p.strDoorName = "Door 2";
             p.iDoorLockedTime = v;
             return c.SetDoorParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::DoorInfoParams p;
             p.iDoorNo = 2;
             const bool ok = c.GetDoorParams("dev-A", p);
             v = p.iDoorLockedTime;
             return ok;
         }},
        {"card reader", "CCardReaderInfoParamsConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::CardReaderInfoParams p;
             p.iReaderNo = 3;
             p.iSwipeInterval = v;
             return c.SetCardReaderParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::CardReaderInfoParams p;
             p.iReaderNo = 3;
             const bool ok = c.GetCardReaderParams("dev-A", p);
             v = p.iSwipeInterval;
             return ok;
         }},
        {"zone", "CZoneAlarmInputParamsConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::ZoneAlarmInputParams p;
             p.iZoneNo = 1;
             p.strZoneName = "Hall " + std::to_string(v);
             return c.SetZoneParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::ZoneAlarmInputParams p;
             p.iZoneNo = 1;
             const bool ok = c.GetZoneParams("dev-A", p);
             v = p.strZoneName.rfind("Hall ", 0) == 0 ? std::stoi(p.strZoneName.substr(5)) : -1;
             return ok;
         }},
        {"alarm output", "CTriggerAlarmOutParamsConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::TriggerAlarmOutParams p;
             p.iAlarmOutNo = 1;
             p.strName = "Output 1";
             p.iDelay = v;
             return c.SetAlarmOutParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::TriggerAlarmOutParams p;
             p.iAlarmOutNo = 1;
             const bool ok = c.GetAlarmOutParams("dev-A", p);
             v = p.iDelay;
             return ok;
         }},
        {"channel controller", "CChannelControllerParamsConfig",
         [](const CDeviceParamController& c, int v) {
             conduit::ChannelControllerParams p;
             p.iChannelLength = v * 100;
             return c.SetChannelParams("dev-A", p);
         },
         [](const CDeviceParamController& c, int& v) {
             conduit::ChannelControllerParams p;
             const bool ok = c.GetChannelParams("dev-A", p);
             v = p.iChannelLength / 100;
             return ok;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The controller record's switches are 0 or 1; the others take small numbers.
        const int first = std::string(row.name) == "controller" ? 1 : 12;
        const int second = std::string(row.name) == "controller" ? 0 : 7;
        ASSERT_TRUE(row.write(m_controller, first));
        int read = -1;
        ASSERT_TRUE(row.read(m_controller, read));
        EXPECT_EQ(first, read);

        Fault("dev-A", row.object);
        Keel::Error::SetLastError(0, 0);
        EXPECT_FALSE(row.write(m_controller, second));
        EXPECT_EQ("The device has no such node.", CDeviceParamController::LastErrorText().toStdString());
        EXPECT_FALSE(row.read(m_controller, read));
        EXPECT_EQ("The device has no such node.", CDeviceParamController::LastErrorText().toStdString());
        Heal("dev-A");

        read = -1;
        ASSERT_TRUE(row.read(m_controller, read));
        EXPECT_EQ(first, read) << "the refused write reached the device";
    }
}

TEST_F(DeviceParamControllerTest, ARefusedSwitchLeavesTheNodeAsItWas)
{
    ASSERT_TRUE(m_controller.SwitchNode("dev-A", 1, 2, 1));
    EXPECT_EQ(1, (TheSite().ReadAccess("dev-A").controls[{2, 1}]));
    conduit::AlarmHostMainStatus status;
    ASSERT_TRUE(m_controller.GetAlarmStates("dev-A", status));
    ASSERT_GT(status.strAlarmInStatus.size(), 1u);
    EXPECT_EQ('1', status.strAlarmInStatus[1]);

    TheSite().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 9; });
    EXPECT_FALSE(m_controller.SwitchNode("dev-A", 1, 2, 0));
    EXPECT_EQ("The device refused the operation.", CDeviceParamController::LastErrorText().toStdString());
    EXPECT_EQ(1, (TheSite().ReadAccess("dev-A").controls[{2, 1}]));
    Fault("dev-A", "CAlarmHostMainStatusConfig");
    EXPECT_FALSE(m_controller.GetAlarmStates("dev-A", status));
}

// A copy counts only the targets that took the record, names each refused one, and gives every
// door target its own number.
TEST_F(DeviceParamControllerTest, ACopyCountsTheTargetsThatTookTheRecord)
{
    Doorward::CStatusPeriodMgr::WeekMap week;
    ASSERT_EQ(CDeviceParamController::PeriodRead::Read, m_controller.GetDoorStatusPeriods("dev-A:door:1", week));
    EXPECT_EQ(7, week.size());
    EXPECT_EQ(CDeviceParamController::PeriodRead::NoDoor, m_controller.GetDoorStatusPeriods("dev-A:door:9", week));

    conduit::DoorInfoParams door;
    door.iDoorNo = 1;
    door.strDoorName = "Copied";
    door.iDoorLockedTime = 21;
    Fault("dev-B", "CDoorInfoParamsConfig");
    const auto outcome = m_controller.CopyTo(1, {"dev-A:door:2", "dev-B:door:1", "dev-A:door:9"},
                                             conduit::DeviceParam(), door, week, conduit::CardReaderInfoParams());
    EXPECT_EQ(1, outcome.taken);
    ASSERT_EQ(1, outcome.failures.size());
    EXPECT_TRUE(outcome.failures[0].endsWith(" The device has no such node.")) << outcome.failures[0].toStdString();
    conduit::DoorInfoParams back;
    back.iDoorNo = 2;
    ASSERT_TRUE(m_controller.GetDoorParams("dev-A", back));
    EXPECT_EQ(21, back.iDoorLockedTime);
    Heal("dev-B");
    back.iDoorNo = 1;
    ASSERT_TRUE(m_controller.GetDoorParams("dev-B", back));
    EXPECT_NE(21, back.iDoorLockedTime);
}

// A change the controller cannot keep (its storage takes no writes) is answered as failed, each in
// its own road's form: a parameter record's write and a node's switch fail with the code whose
// text the page shows, a rename is refused. The controller holds what it had, also after a
// restart; once it takes writes again, the same change is kept across a restart.
TEST_F(DeviceParamControllerTest, AChangeTheControllerCannotKeepIsAnsweredAsFailed)
{
    struct Row {
        const char* name;
        std::function<bool(const CDeviceParamController&, const std::string&)> write;
        std::function<std::string(const CDeviceParamController&)> read;
        std::string first, second;
        const char* error; // the text the page shows for the failure; null: a refusal alone
    };
    const Row rows[] = {
        {"door parameters",
         [](const CDeviceParamController& c, const std::string& v) {
             conduit::DoorInfoParams p;
             p.iDoorNo = 2;
             p.strDoorName = "Door 2";
             p.iDoorLockedTime = std::stoi(v);
             return c.SetDoorParams("dev-A", p);
         },
         [](const CDeviceParamController& c) {
             conduit::DoorInfoParams p;
             p.iDoorNo = 2;
             return c.GetDoorParams("dev-A", p) ? std::to_string(p.iDoorLockedTime) : std::string("unread");
         },
         "12", "7", "The device could not store the change."},
        {"door switched",
         [](const CDeviceParamController& c, const std::string& v) {
             return c.SwitchNode("dev-A", 1, 1, std::stoi(v));
         },
         [](const CDeviceParamController&) {
             const auto controls = TheSite().ReadAccess("dev-A").controls;
             const auto it = controls.find({1, 1});
             return it == controls.end() ? std::string("none") : std::to_string(it->second);
         },
         "2", "3", "The device could not store the change."},
        {"door renamed",
         [this](const CDeviceParamController& c, const std::string& v) {
             Viewhub::ZebDeviceNodeParam nodes;
             nodes.abNodes[Viewhub::ZebDeviceNodeParam::DoorFlag] = true;
             Viewhub::CIACSDeviceManagerModel model(nodes, m_devices.get(), Viewhub::ControllerDeviceAbilityParam());
             return c.RenameDoor(&model, "dev-A:door:1", v) == CDeviceParamController::RenameResult::Renamed;
         },
         [](const CDeviceParamController&) { return TheSite().Devices().at(0).doors.at(0).name; }, "Front Door",
         "Yard Door", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        // A restart of the site on its folder: its stop writes what is unsaved, then it reads back.
        const auto restart = [&] { TheSite().Load(m_spec, folder.path().toStdString()); };
        restart();
        ASSERT_TRUE(row.write(m_controller, row.first));
        ASSERT_EQ(row.read(m_controller), row.first);

        Site::DeviceStore::Testing::FailWrites(ENOSPC);
        Keel::Error::SetLastError(0, 0);
        const bool written = row.write(m_controller, row.second);
        const std::string error = CDeviceParamController::LastErrorText().toStdString();
        const std::string heldMeanwhile = row.read(m_controller);
        Site::DeviceStore::Testing::FailWrites(0);
        EXPECT_FALSE(written);
        if (row.error)
            EXPECT_EQ(error, row.error);
        EXPECT_EQ(heldMeanwhile, row.first) << "the controller holds what it had";
        restart();
        EXPECT_EQ(row.read(m_controller), row.first) << "a restart finds nothing of what was not kept";

        EXPECT_TRUE(row.write(m_controller, row.second));
        restart();
        EXPECT_EQ(row.read(m_controller), row.second) << "once writable, the change is kept";
        TheSite().Load(m_spec); // its stop writes into the folder while it is there
    }
}

} // namespace
