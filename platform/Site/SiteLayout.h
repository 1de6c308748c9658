#pragma once

#include <map>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Site {

// Host type codes of the devices that take permissions.
enum HostType {
    kTypeAccessController = 102,
    kTypeOutdoorStation = 15, // door station: one batch per download
    kTypeIndoorStation = 16,
    kTypeDesk = 0, // a reader on the operator's PC, not a network device
    // The host's own codes of intercom units that take no permissions.
    kTypeIntercomIndoor = 602,
    kTypeIntercomOutdoor = 603,
    kTypeManagementStation = 604,
    kTypeVillaStation = 605,
};

struct DoorLayout {
    int number = -1; // from 1
    std::string guid;
    std::string name;
    int camera = -1; // the camera linked to the door's events, as the host numbers it; -1 none
};

struct ReaderLayout {
    int number = -1; // from 1, in number order on the device
    std::string guid;
    std::string name;
    int doorNo = -1;         // the door it serves, -1 when none
    int deployNo = -1;       // the deployment number the gateway documents name
    int camera = -1;         // the linked camera; -1 none
    int attendancePoint = 3; // the reader's attendance-point setting at the host
};

// A case sensor or an alarm input of a device.
struct InputLayout {
    int number = -1; // from 1
    std::string guid;
    std::string name;
    int camera = -1; // the linked camera; -1 none
};

// The number of ability flags a device list can ask for.
constexpr int kAbilityFlagCount = 17;

// What a device can take and do, as the host reports it and the device libraries behave.
struct Capabilities {
    bool fingerDownload = false;
    bool faceDownload = false;
    int faceDataKind = 2; // 2 face pictures, anything else face templates
    bool changesDownload = false;
    bool idCardDevice = false;
    bool fingerSupport = false;
    bool faceSupport = false;
    bool elevatorController = false;
    // The card-reader authentication modes the controller takes, device keywords joined by ",".
    std::string readerModes;
    // 1: a reader's mode may differ between the time sections of a day.
    int readerModePerSection = 0;
    // Zones: configurable, the detector, zone type and sensitivity keywords (each joined by
    // ","), and whether they can be armed from the host.
    bool zoneConfigurable = true;
    std::string zoneDetectorTypes = "panicButton,magneticContact,smokeDetector,activeInfraredDetector,"
                                    "passiveInfraredDetector,glassBreakDetector,vibrationDetector,otherDetector";
    std::string zoneTypes = "instantZone,24hourAudibleZone,delayZone,interiorWithDelayZone,keyswitchZone,"
                            "supervisedFireZone,perimeterZone,24hourSlientZone,24hourAuxiliaryAlarmIn,"
                            "24hourVibrationAlarmIn,timeOutZone,disable";
    std::string zoneSensitivities = "10ms,250ms,500ms,750ms";
    bool zoneArmControl = true;
    // Alarm outputs: editable, the delay range in seconds (0 and 0: none given), switchable.
    int alarmOutEnabled = 1;
    int alarmOutDelayMin = 0;
    int alarmOutDelayMax = 0;
    int alarmOutSwitch = 1;
    // The functions the controller offers, by the device's keywords ("phonewhitelist", ...).
    std::vector<std::string> functions;
    // The functions the host marks on the device for its device lists, by flag number: 1 reader
    // authentication, 2 multi-authentication, 3 first card, 4 anti-passback, 5 interlock, 6 white
    // list, 9 custom Wiegand, 10 and 11 cross-device anti-passback host and server, 14 blacklist
    // upload (0 to 16). An access controller has them all unless its site entry says otherwise.
    std::set<int> abilityFlags;
    // The door rule limits of a controller.
    int cardGroupLimit = 32;
    int authGroupLimit = 4;
    // The device's own event search can filter by card holder name, and by captured pictures.
    bool eventSearchByName = true;
    bool eventSearchWithPicture = true;
    // Indoor stations: whether notices may carry a video, and its largest size in bytes.
    bool noticeVideo = false;
    uint64_t noticeVideoMaxBytes = 0;
    // Intercom devices: a card-issuing mode can be switched on (swiped cards are reported).
    bool cardIssueMode = false;
};

struct DeviceLayout {
    std::string guid;
    std::string name;
    std::string kind; // the site file's kind: AccessController, DoorStation, ...
    std::string ip;
    int port = 0;
    int number = -1; // the device's number at the host, unique on the site when given
    int hostType = kTypeAccessController;
    bool online = true;
    std::vector<DoorLayout> doors;         // in number order
    std::vector<ReaderLayout> readers;     // in number order
    std::vector<InputLayout> caseSensors;  // in number order
    std::vector<InputLayout> alarmInputs;  // in number order; also the zones, by the same numbers
    std::vector<InputLayout> alarmOutputs; // in number order
    bool channelController = false;        // the device drives a passage lane
    // Ability records the device reports, by the access layer's node kind ("device", "door",
    // "reader", "channel"): the texts in record order, kept exactly as the site file gives them.
    // A kind not listed reports the full set.
    std::map<std::string, std::vector<std::string>> abilities;
    int camera = -1; // the camera linked to the device's own events; -1 none
    // The device that records channel 1 of this device at the host ("" none): event pictures
    // are uploaded to it.
    std::string cameraDevice;
    Capabilities caps;
    int faceCapacity = -1; // faces the device can hold; -1 no limit
    int floors = 0;
    // The host's information kind of the device; 6 leaves it out of person import and
    // blacklist upload.
    int infoKind = 0;
    // The host's ability list, read by position: [0] the host limit of cross-device
    // anti-passback, [1] the follower limit of one reader, [2] "1" when it can be a host.
    std::vector<std::string> hostAbilities;
    // Intercom stations: the capability node of door control (for example
    // <DoorControl opt="open,close,normalOpen,resume" attri="lock"/>), empty for none; the work
    // status ("online" ...) and its lock, empty for a station without a work status.
    std::string doorControlNode;
    std::string workStatus;
    int workStatusLock = 1;
};

struct GroupDoorLayout {
    int doorId = -1; // the host's numeric id of the door resource
    std::string deviceGuid;
    int doorNo = -1;
    std::string doorName;
};

struct GroupLayout {
    int id = -1;
    std::string name;
    std::vector<GroupDoorLayout> doors;
};

// A camera of the site: recorded by the site's recorder for `hours` before the site loads,
// with one gap, and on while it runs; linked to the door (and reader) it watches.
struct CameraLayout {
    uint32_t id = 0;        // the host's camera id
    std::string recorderId; // its id at the recorder
    std::string name;
    std::string linkDevice; // the access device of the door it watches
    int linkDoor = -1;
    int linkReader = -1;
    int hours = 24; // recorded hours before the load
    bool thermal = false;
    bool fishEye = false;
};

// A household: a person of the site's household organisation bound to the indoor station
// that rings in the home.
struct HouseholdLayout {
    std::string name;
    std::string indoorStation; // GUID of an indoor station of the site
};

struct HouseholdsLayout {
    std::string organisation;
    std::vector<HouseholdLayout> persons;
};

struct SiteLayout {
    std::string name;
    std::vector<DeviceLayout> devices;
    std::vector<GroupLayout> groups;
    std::vector<CameraLayout> cameras;
    HouseholdsLayout households;
};

// A device of the given kind with the capabilities such a device has by default; tests add
// doors and readers.
DeviceLayout MakeDevice(const std::string& guid, const std::string& name, const std::string& kind);
// Adds doors 1..doorCount, each with an entry and an exit reader (numbers 2d-1 and 2d).
void AddDoors(DeviceLayout& device, int doorCount);

} // namespace Site
