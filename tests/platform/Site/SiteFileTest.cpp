/*
 * Feeds site texts to Site::ParseSiteText and checks either the layout it fills or the error it
 * gives, where a refusal must name the place and leave the layout as it was. Most texts are put
 * together from small JSON pieces, and one is the default site read from disk. The last two tests
 * work on the CSite singleton instead: login ids that follow the online state, and delayed jobs
 * that follow a manual clock. They share that one instance, so each ends by resetting it.
 */
#include "Site/Site.h"
#include "Site/SiteFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <string>

namespace {

// The extra text lands directly after the kind, so it must bring its own leading comma, as in ",
// \"number\": 7". The doors text is the inside of the list: an empty one gives a device with no
// doors.
QByteArray Device(const std::string& guid, const QByteArray& doors, const std::string& extra = std::string())
{
    return QByteArray::fromStdString("{ \"guid\": \"" + guid + "\", \"kind\": \"AccessController\"" + extra +
                                     ", \"doors\": [" + doors.toStdString() + "] }");
}

// Places in the messages count from 1, and a clash is reported on the later entry: with two
// devices d-1 the error names device 2, and with two doors of index 1 it names door 2.
TEST(SiteFile, RefusesABadFileNamingDeviceAndField)
{
    struct Row {
        const char* name;
        QByteArray text;
        // Only a part of the error, since the check below uses contains. The door rows stop at
        // "from 1", while the full message goes on with the upper end of the range.
        const char* message;
    };
    const QByteArray door1 = "{ \"index\": 1, \"name\": \"A\" }";
    // A station that households may use. The rows without an organisation or a name put their
    // person on it, so that the missing key is the only fault in the text. The row for a wrong
    // device uses an access controller instead.
    const QByteArray indoor = "{ \"guid\": \"d-1\", \"kind\": \"IndoorStation\", \"doors\": [] }";
    // The number rows cover different ways to be wrong: a fraction, a negative, a text, and
    // 3000000000, which is above 2147483647 and so does not fit a 32-bit int. For a door index
    // they must all end in the same message.
    const Row rows[] = {
        {"duplicate device guid", "{ \"devices\": [" + Device("d-1", door1) + "," + Device("d-1", door1) + "] }",
         "device 2 (d-1): \"guid\" is used by an earlier device"},
        {"duplicate device number",
         "{ \"devices\": [" + Device("d-1", door1, ", \"number\": 7") + "," + Device("d-2", door1, ", \"number\": 7") +
             "] }",
         "device 2 (d-2): \"number\" 7 is used by device d-1"},
        {"fractional door", "{ \"devices\": [" + Device("d-1", "{ \"index\": 1.5 }") + "] }",
         "device 1 (d-1): door 1: \"index\" is not a whole number from 1"},
        {"negative door", "{ \"devices\": [" + Device("d-1", "{ \"index\": -1 }") + "] }",
         "device 1 (d-1): door 1: \"index\" is not a whole number from 1"},
        {"door beyond int", "{ \"devices\": [" + Device("d-1", "{ \"index\": 3000000000 }") + "] }",
         "device 1 (d-1): door 1: \"index\" is not a whole number from 1"},
        {"door as text", "{ \"devices\": [" + Device("d-1", "{ \"index\": \"1\" }") + "] }",
         "device 1 (d-1): door 1: \"index\" is not a whole number from 1"},
        {"duplicate door", "{ \"devices\": [" + Device("d-1", door1 + "," + door1) + "] }",
         "device 1 (d-1): door 2: \"index\" 1 is used by an earlier door"},
        {"group door fractional",
         "{ \"devices\": [" + Device("d-1", door1) +
             "], \"groups\": [ { \"id\": 1, \"doors\": [ { \"id\": 5, \"device\": \"d-1\", \"door\": 1.5 } ] } ] }",
         "site group 1: door 1.5 of device d-1 is not a whole number from 1"},
        {"group door not on site",
         "{ \"devices\": [" + Device("d-1", door1) +
             "], \"groups\": [ { \"id\": 1, \"doors\": [ { \"id\": 5, \"device\": \"d-1\", \"door\": 2 } ] } ] }",
         "site group 1: door 2 of device d-1 is not on the site"},
        {"duplicate alarm input",
         "{ \"devices\": [" + Device("d-1", door1, ", \"alarmInputs\": [ { \"index\": 1 }, { \"index\": 1 } ]") + "] }",
         "device 1 (d-1): alarmInputs 2: \"index\" is not a whole number from 1 of its own"},
        {"negative door camera", "{ \"devices\": [" + Device("d-1", "{ \"index\": 1, \"camera\": -2 }") + "] }",
         "device 1 (d-1): door 1: \"camera\" is not a whole number from 0"},
        {"recorder not on site", "{ \"devices\": [" + Device("d-1", door1, ", \"recorder\": \"nvr\"") + "] }",
         "the recorder nvr of device d-1 is not on the site"},
        {"host abilities not a list", "{ \"devices\": [" + Device("d-1", door1, ", \"hostAbilities\": \"64\"") + "] }",
         "device 1 (d-1): \"hostAbilities\" is not a list of texts"},
        {"ability as a number", "{ \"devices\": [" + Device("d-1", door1, ", \"hostAbilities\": [ 64 ]") + "] }",
         "device 1 (d-1): \"hostAbilities\" is not a list of texts"},
        {"negative info kind", "{ \"devices\": [" + Device("d-1", door1, ", \"infoKind\": -1") + "] }",
         "device 1 (d-1): \"infoKind\" is not a whole number from 0"},
        {"functions not a list",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"functions\": \"relayconfig\" }") + "] }",
         "device 1 (d-1): \"capabilities\" \"functions\" is not a list"},
        {"ability flags not a list",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"abilityFlags\": 3 }") + "] }",
         "device 1 (d-1): \"capabilities\" \"abilityFlags\" is not a list of whole numbers from 0 to 16"},
        {"ability flag too large",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"abilityFlags\": [ 3, 17 ] }") + "] }",
         "device 1 (d-1): \"capabilities\" \"abilityFlags\" is not a list of whole numbers from 0 to 16"},
        {"ability flag fractional",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"abilityFlags\": [ 1.5 ] }") + "] }",
         "device 1 (d-1): \"capabilities\" \"abilityFlags\" is not a list of whole numbers from 0 to 16"},
        {"ability flag as text",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"abilityFlags\": [ \"3\" ] }") + "] }",
         "device 1 (d-1): \"capabilities\" \"abilityFlags\" is not a list of whole numbers from 0 to 16"},
        {"households not an object", "{ \"devices\": [], \"households\": [] }",
         "site file s.json: \"households\" is not an object"},
        {"households without organisation",
         "{ \"devices\": [" + indoor +
             "], \"households\": { \"persons\": [ { \"name\": \"F\", \"indoorStation\": \"d-1\" } ] } }",
         "site households have no \"organisation\""},
        {"household without name",
         "{ \"devices\": [" + indoor +
             "], \"households\": { \"organisation\": \"O\", \"persons\": [ { \"indoorStation\": \"d-1\" } ] } }",
         "site household 1 has no \"name\""},
        {"household on a controller",
         "{ \"devices\": [" + Device("d-1", door1) +
             "], \"households\": { \"organisation\": \"O\", \"persons\": [ { \"name\": \"F\", "
             "\"indoorStation\": \"d-1\" } ] } }",
         "site household F: d-1 is not an indoor station of the site"},
        {"card-issuing mode as text",
         "{ \"devices\": [" + Device("d-1", door1, ", \"capabilities\": { \"cardIssueMode\": \"yes\" }") + "] }",
         "device 1 (d-1): \"capabilities\" has a bad value"},
        {"not json", "{ devices", "is not valid JSON"},
        {"no device list", "{ \"devices\": 1 }", "has no \"devices\" list"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::SiteLayout spec;
        // Set before the parse to catch a parser that writes to the result while it is still
        // checking. In the household rows, for example, the device list is good and the fault
        // comes after it, yet nothing may have been stored.
        spec.name = "untouched";
        QString error;
        EXPECT_FALSE(Site::ParseSiteText(row.text, QStringLiteral("s.json"), spec, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(row.message))) << error.toStdString();
        EXPECT_EQ(spec.name, "untouched");
    }
}

// Every number has a range: its largest value is taken, one more is refused with the place and
// the field named (a count of 2147483647 would make the host build objects until it dies).
TEST(SiteFile, EveryNumberHasARange)
{
    struct Row {
        // The text continues the device opened below, so it must also close the device, the list
        // and the whole object.
        const char* where; // where the value stands; %1 is the value
        int maximum;
        const char* message; // the refusal, without its range
    };
    // Left open after the kind. With the first row and its largest value it becomes a device with
    // "port": 65535 and no doors, followed by the closing brackets.
    const std::string device = R"({ "devices": [ { "guid": "d-1", "kind": "AccessController", )";
    // A place is named by its own number once that is known, otherwise by its position. A reader
    // with index 2 and a bad camera is reported as reader 2 although it is first in the list,
    // while a reader whose index itself is bad is reported as reader 1. Cameras do the same: a bad
    // "hours" names camera 3 by its id, a bad id names camera 1.
    const Row rows[] = {
        {R"("port": %1, "doors": [] } ] })", 65535, R"(device 1 (d-1): "port")"},
        {R"("number": %1, "doors": [] } ] })", 65535, R"(device 1 (d-1): "number")"},
        {R"("type": %1, "doors": [] } ] })", 65535, R"(device 1 (d-1): "type")"},
        {R"("faceCapacity": %1, "doors": [] } ] })", 1000000, R"(device 1 (d-1): "faceCapacity")"},
        {R"("floors": %1, "doors": [] } ] })", 128, R"(device 1 (d-1): "floors")"},
        {R"("infoKind": %1, "doors": [] } ] })", 255, R"(device 1 (d-1): "infoKind")"},
        {R"("camera": %1, "doors": [] } ] })", 65535, R"(device 1 (d-1): "camera")"},
        {R"("capabilities": { "faceDataKind": %1 }, "doors": [] } ] })", 255,
         R"(device 1 (d-1): "capabilities": "faceDataKind")"},
        {R"("capabilities": { "alarmOutDelayMin": %1 }, "doors": [] } ] })", 65535,
         R"(device 1 (d-1): "capabilities": "alarmOutDelayMin")"},
        {R"("capabilities": { "alarmOutDelayMax": %1 }, "doors": [] } ] })", 65535,
         R"(device 1 (d-1): "capabilities": "alarmOutDelayMax")"},
        {R"("capabilities": { "alarmOutSwitch": %1 }, "doors": [] } ] })", 1,
         R"(device 1 (d-1): "capabilities": "alarmOutSwitch")"},
        {R"("doors": [ { "index": %1 } ] } ] })", 128, R"(device 1 (d-1): door 1: "index")"},
        {R"("doors": [ { "index": 1, "camera": %1 } ] } ] })", 65535, R"(device 1 (d-1): door 1: "camera")"},
        {R"("doors": [ { "index": 1, "readers": [ { "index": %1 } ] } ] } ] })", 256,
         R"(device 1 (d-1): door 1, reader 1: "index")"},
        {R"("doors": [ { "index": 1, "readers": [ { "index": 2, "camera": %1 } ] } ] } ] })", 65535,
         R"(device 1 (d-1): door 1, reader 2: "camera")"},
        {R"("doors": [ { "index": 1, "readers": [ { "index": 2, "attendancePoint": %1 } ] } ] } ] })", 255,
         R"(device 1 (d-1): door 1, reader 2: "attendancePoint")"},
        {R"("doors": [], "alarmInputs": [ { "index": %1 } ] } ] })", 256, R"(device 1 (d-1): alarmInputs 1: "index")"},
        {R"("doors": [], "caseSensors": [ { "index": 1, "camera": %1 } ] } ] })", 65535,
         R"(device 1 (d-1): caseSensors 1: "camera")"},
        {R"("doors": [], "alarmOutputs": [ { "index": %1 } ] } ] })", 256,
         R"(device 1 (d-1): alarmOutputs 1: "index")"},
        {R"("doors": [ { "index": 1 } ] } ], "groups": [ { "id": %1 } ] })", 1000000, R"(site group 1: "id")"},
        {R"("doors": [ { "index": 1 } ] } ], "groups": [ { "id": 1, "doors": [ { "device": "d-1", "door": 1, "id": %1 } ] } ] })",
         1000000, R"(site group 1: door 1: "id")"},
        {R"("doors": [ { "index": 1 } ] } ], "cameras": [ { "id": %1 } ] })", 1000000, R"(site camera 1: "id")"},
        {R"("doors": [ { "index": 1 } ] } ], "cameras": [ { "id": 3, "hours": %1 } ] })", 168,
         R"(site camera 3: "hours")"},
        {R"("doors": [ { "index": 1 } ] } ], "cameras": [ { "id": 3, "reader": %1 } ] })", 256,
         R"(site camera 3: "reader")"},
    };
    for (const Row& row : rows) {
        // For a port these are 65535, which is taken, then 65536 and 2147483647, which are
        // refused. The last one still fits an int, so a check that only asks whether the value
        // fits would let it through.
        for (const qint64 value : {qint64(row.maximum), qint64(row.maximum) + 1, qint64(2147483647)}) {
            SCOPED_TRACE(row.message + std::string(" = ") + std::to_string(value));
            const QString text = QString::fromStdString(device + row.where).arg(value);
            // A new layout and error for each value, so that nothing left by the accepted one can
            // hide a missing refusal.
            Site::SiteLayout spec;
            QString error;
            // The maxima in the table are far below 2147483647, so only the first of the three
            // values can be inside.
            const bool inside = value == row.maximum;
            EXPECT_EQ(inside, Site::ParseSiteText(text.toUtf8(), QStringLiteral("s.json"), spec, error))
                << error.toStdString();
            if (!inside) {
                // The lower end of the range differs between fields, 0 for some and 1 for others,
                // so the message is checked up to "from" and then at its end. For the port it must
                // start with the place and field and end in " to 65535".
                EXPECT_TRUE(error.contains(QStringLiteral("%1 is not a whole number from").arg(row.message)) &&
                            error.endsWith(QStringLiteral(" to %1").arg(row.maximum)))
                    << error.toStdString();
            }
        }
    }
    // A group door beyond the doors a device can have.
    QString error;
    // Door 129 is both out of range and absent from the device, which has only door 1. The
    // expected message is the one about the range, so that check has to come before the lookup. A
    // door 2 would pass the range and be refused as not on the site, as the table of bad files
    // shows.
    Site::SiteLayout spec;
    EXPECT_FALSE(Site::ParseSiteText(
        QByteArray::fromStdString(
            device +
            R"("doors": [ { "index": 1 } ] } ], "groups": [ { "id": 1, "doors": [ { "device": "d-1", "door": 129, "id": 1 } ] } ] })"),
        QStringLiteral("s.json"), spec, error));
    EXPECT_TRUE(error.contains("site group 1: door 129 of device d-1 is not a whole number from 1 to 128"))
        << error.toStdString();
}

// A test site offers a device that switches into card-issuing mode; the default site has none.
TEST(SiteFile, ADeviceTakesTheCardIssuingModeFromItsCapabilities)
{
    const QByteArray door1 = "{ \"index\": 1 }";
    Site::SiteLayout spec;
    QString error;
    // Both devices are of the same kind and only the first names the mode, so the second shows
    // that it is off unless the text asks for it.
    ASSERT_TRUE(Site::ParseSiteText("{ \"devices\": [" +
                                        Device("d-1", door1, ", \"capabilities\": { \"cardIssueMode\": true }") + "," +
                                        Device("d-2", door1) + "] }",
                                    QStringLiteral("s.json"), spec, error))
        << error.toStdString();
    // Stops the test here if a device is missing, because the lines below index the list.
    ASSERT_EQ(2u, spec.devices.size());
    EXPECT_TRUE(spec.devices[0].caps.cardIssueMode);
    EXPECT_FALSE(spec.devices[1].caps.cardIssueMode);
}

// Devices are addressed by their position in the default file: 0 and 1 are the controllers, 2 the
// outdoor station, 3 the elevator controller, 4 the desk and 5 to 7 the indoor stations. Moving or
// inserting a device there means changing the indexes here.
TEST(SiteFile, TheEmbeddedDefaultDescribesTheSite)
{
    QFile file(QStringLiteral(DOORWARD_SITE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    Site::SiteLayout spec;
    QString error;
    ASSERT_TRUE(Site::ParseSiteText(file.readAll(), QStringLiteral("default"), spec, error)) << error.toStdString();
    // An exact count, which also guards the indexes up to 7 used below.
    ASSERT_EQ(spec.devices.size(), 8u);
    const Site::DeviceLayout& c1 = spec.devices[0];
    EXPECT_EQ(c1.hostType, Site::kTypeAccessController);
    ASSERT_EQ(c1.doors.size(), 2u);
    EXPECT_EQ(c1.doors[1].number, 2);
    ASSERT_EQ(c1.readers.size(), 4u);
    // The readers of all doors lie in one list on the device, and each points back to its door by
    // number. The third of the four belongs to door 2.
    EXPECT_EQ(c1.readers[2].doorNo, 2);
    EXPECT_EQ(c1.cameraDevice, c1.guid);
    EXPECT_EQ(c1.alarmInputs.size(), 2u);
    EXPECT_TRUE(c1.caps.fingerDownload && c1.caps.faceDownload && c1.caps.changesDownload);
    // The controller with every advanced function: host limit, follower limit, host.
    EXPECT_EQ((std::vector<std::string>{"64", "4", "1"}), c1.hostAbilities);
    EXPECT_EQ(0, c1.infoKind);
    EXPECT_EQ(spec.devices[2].hostType, Site::kTypeOutdoorStation);
    EXPECT_FALSE(spec.devices[2].caps.changesDownload);
    EXPECT_TRUE(spec.devices[3].caps.elevatorController);
    // Controllers keep the phone white list, the elevator controller its relays.
    EXPECT_EQ(c1.caps.functions, (std::vector<std::string>{"phonewhitelist", "authorized"}));
    EXPECT_EQ(spec.devices[3].caps.functions, std::vector<std::string>{"relayconfig"});
    EXPECT_TRUE(spec.devices[2].caps.functions.empty());
    // Both controllers have every function of the device lists (both can be cross-device
    // hosts, so a route can join them), the elevator controller none.
    EXPECT_EQ(static_cast<size_t>(Site::kAbilityFlagCount), c1.caps.abilityFlags.size());
    // Comparing the whole lists, and not only their sizes, shows that the second controller has
    // the very same flags as the first.
    EXPECT_EQ(c1.caps.abilityFlags, spec.devices[1].caps.abilityFlags);
    EXPECT_EQ((std::vector<std::string>{"64", "4", "1"}), spec.devices[1].hostAbilities);
    EXPECT_TRUE(spec.devices[3].caps.abilityFlags.empty());
    EXPECT_EQ(spec.devices[4].hostType, Site::kTypeDesk);
    ASSERT_EQ(spec.groups.size(), 2u);
    ASSERT_EQ(spec.groups[0].doors.size(), 3u);
    EXPECT_EQ(spec.groups[0].doors[1].doorName, "Door 2");
    // The id a door has within the groups, which is separate from its number on the device: a
    // group entry gives both, as "id" and "door".
    EXPECT_EQ(spec.groups[0].doors[2].doorId, 103);
    // Three households, each on an indoor station of its own.
    EXPECT_EQ(spec.households.organisation, "Residents");
    ASSERT_EQ(spec.households.persons.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(spec.households.persons[i].name);
        // Ties the order of the persons to the order of the stations: person 0 is on device 5,
        // person 2 on device 7.
        EXPECT_EQ(spec.households.persons[i].indoorStation, spec.devices[5 + i].guid);
        EXPECT_EQ(spec.devices[5 + i].kind, "IndoorStation");
    }
}

TEST(SiteFile, ReadsInputsLinkedCamerasRecorderAndAttendancePoints)
{
    // The camera numbers 4, 5, 6 and 7 differ for device, door, reader and case sensor, so a value
    // stored at the wrong level shows up. The alarm inputs are listed as 2, then 1, to show that
    // they are put in order.
    const QByteArray text =
        "{ \"devices\": [ { \"guid\": \"nvr\" }, { \"guid\": \"d\", \"recorder\": \"nvr\", \"camera\": 4, "
        "\"doors\": [ { \"index\": 1, \"camera\": 5, \"readers\": [ { \"index\": 1, \"camera\": 6, "
        "\"attendancePoint\": 1 }, { \"index\": 2 } ] } ], "
        "\"caseSensors\": [ { \"index\": 1, \"name\": \"Lid\", \"camera\": 7 } ], "
        "\"alarmInputs\": [ { \"index\": 2, \"name\": \"Glass\" }, { \"index\": 1, \"name\": \"Smoke\", \"guid\": "
        "\"s\" } ] } ] }";
    Site::SiteLayout spec;
    QString error;
    ASSERT_TRUE(Site::ParseSiteText(text, QStringLiteral("s"), spec, error)) << error.toStdString();
    const Site::DeviceLayout& d = spec.devices[1];
    // The text key "recorder" ends up as the device whose cameras are used.
    EXPECT_EQ(d.cameraDevice, "nvr");
    EXPECT_EQ(d.camera, 4);
    EXPECT_EQ(d.doors[0].camera, 5);
    EXPECT_EQ(d.readers[0].camera, 6);
    EXPECT_EQ(d.readers[0].attendancePoint, 1);
    // The second reader names no camera and gets -1. It does not take over the door's 5 or the
    // device's 4.
    EXPECT_EQ(d.readers[1].camera, -1);
    // An attendance point that is not given reads as 3, which keeps it apart from the 1 set on the
    // first reader.
    EXPECT_EQ(d.readers[1].attendancePoint, 3);
    ASSERT_EQ(d.caseSensors.size(), 1u);
    EXPECT_EQ(d.caseSensors[0].name, "Lid");
    // The text gives this sensor no guid, so one is made from the device's guid, the name of the
    // list and the index. The alarm input below that brings its own guid, "s", keeps it.
    EXPECT_EQ(d.caseSensors[0].guid, "d:caseSensors:1");
    EXPECT_EQ(d.caseSensors[0].camera, 7);
    ASSERT_EQ(d.alarmInputs.size(), 2u);
    // Smoke has index 1 and comes first although the text lists it second.
    EXPECT_EQ(d.alarmInputs[0].name, "Smoke");
    EXPECT_EQ(d.alarmInputs[0].guid, "s");
    EXPECT_EQ(d.alarmInputs[1].number, 2);
    EXPECT_EQ(spec.devices[0].cameraDevice, "");
}

TEST(SiteFile, AListOfFunctionsReplacesTheKindsOwn)
{
    Site::SiteLayout spec;
    QString error;
    // The first list holds a made-up name, "x", which must come through unchanged: function names
    // are not checked against a known set. The second list is empty, which still counts as given
    // and leaves the device with no functions, unlike leaving the key out.
    const QByteArray text = "{ \"devices\": [" +
                            Device("d-1", "", ", \"capabilities\": { \"functions\": [\"relayconfig\", \"x\"] }") + "," +
                            Device("d-2", "", ", \"capabilities\": { \"functions\": [] }") + "] }";
    ASSERT_TRUE(Site::ParseSiteText(text, QStringLiteral("s.json"), spec, error)) << error.toStdString();
    EXPECT_EQ(spec.devices[0].caps.functions, (std::vector<std::string>{"relayconfig", "x"}));
    EXPECT_TRUE(spec.devices[1].caps.functions.empty());
}

TEST(SiteFile, ReadsDoorsAndReadersInNumberOrder)
{
    // Door 3 with reader 5 stands before door 1 with reader 1. The result must be doors 1 and 3
    // and readers 1 and 5, and the numbers may leave gaps.
    const QByteArray text = "{ \"devices\": [ { \"guid\": \"d\", \"doors\": [ { \"index\": 3, \"readers\": [ { "
                            "\"index\": 5 } ] }, { \"index\": 1, \"readers\": [ { \"index\": 1 } ] } ] } ] }";
    Site::SiteLayout spec;
    QString error;
    ASSERT_TRUE(Site::ParseSiteText(text, QStringLiteral("s"), spec, error)) << error.toStdString();
    ASSERT_EQ(spec.devices[0].doors.size(), 2u);
    EXPECT_EQ(spec.devices[0].doors[0].number, 1);
    EXPECT_EQ(spec.devices[0].readers[1].number, 5);
    // Sorting must not lose the link: reader 5 moves to the second place and still belongs to door
    // 3.
    EXPECT_EQ(spec.devices[0].readers[1].doorNo, 3);
}

TEST(Site, LoginIdsFollowTheOnlineState)
{
    Site::CSite& site = Site::CSite::Instance();
    Site::SiteLayout spec;
    spec.devices.push_back(Site::MakeDevice("a", "A", "AccessController"));
    spec.devices.push_back(Site::MakeDevice("b", "B", "AccessController"));
    // Devices start online unless told otherwise, so only b is changed, and before the load, so
    // that it is offline from the beginning.
    spec.devices[1].online = false;
    site.Load(spec);
    EXPECT_GE(site.LoginIdOf("a"), 0);
    // An offline device has the login id -1. Ids from 0 up are real logins, so 0 must not be taken
    // for a failure.
    EXPECT_EQ(site.LoginIdOf("b"), -1);
    std::vector<std::pair<int, std::string>> seen;
    // Added after the load, so that only the two SetOnline calls are recorded. The lambda refers
    // to the local list, so the observer has to be removed before the test returns.
    const int id = site.AddChangeObserver([&](int kind, const std::string& guid) { seen.emplace_back(kind, guid); });
    site.SetOnline("b", true);
    site.SetOnline("a", false);
    site.RemoveChangeObserver(id);
    EXPECT_GE(site.LoginIdOf("b"), 0);
    EXPECT_EQ(site.LoginIdOf("a"), -1);
    // Kind 2 reports a device that came online and kind 3 one that went offline, in the order of
    // the calls.
    EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{{2, "b"}, {3, "a"}}));
    site.Reset();
    EXPECT_TRUE(site.Devices().empty());
}

TEST(Site, DelayedRepliesWaitForTheClock)
{
    Site::CSite& site = Site::CSite::Instance();
    Site::CManualClock clock;
    // Installed before the jobs are posted, so that the 500 ms delay is measured on this clock and
    // not on real time.
    site.SetClock(&clock);
    std::atomic<int> ran{0};
    // The two jobs add different amounts so that the sum tells which have run: 10 alone would mean
    // the second had overtaken the delayed one, 11 means both ran once.
    site.GantryDispatcher().Post([&] { ran.fetch_add(1); }, 500);
    site.GantryDispatcher().Post([&] { ran.fetch_add(10); });
    EXPECT_FALSE(site.WaitIdle(50)); // the delayed job holds the queue, in order
    EXPECT_EQ(ran.load(), 0);
    clock.Set(500);
    // Called after the clock is set, so that the site finds the new time when it looks at the
    // waiting job again.
    site.ClockMoved();
    EXPECT_TRUE(site.WaitIdle());
    EXPECT_EQ(ran.load(), 11);
    site.Reset();
}

} // namespace
