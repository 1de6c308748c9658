#include "Site/SiteFile.h"
#include "Site/SiteHouseholds.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace Site {
namespace {

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

// An integer field: absent gives fallback; present, it must be a whole number in
// [minimum, maximum] (1.5, -1 and 3e9 are refused, not cut). Every number has a range: the
// host builds objects by these counts, so an unbounded one lets a file exhaust its memory.
bool ReadInt(const QJsonObject& obj, const char* key, int minimum, int maximum, int fallback, int& out, bool& present)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    present = !v.isUndefined();
    if (!present) {
        out = fallback;
        return true;
    }
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || d < minimum || d > maximum)
        return false;
    out = static_cast<int>(d);
    return true;
}

bool ReadBool(const QJsonObject& obj, const char* key, bool& out)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    if (v.isUndefined())
        return true;
    if (!v.isBool())
        return false;
    out = v.toBool();
    return true;
}

struct Reader {
    QString path;
    QString error;

    bool Fail(const QString& text)
    {
        error = QStringLiteral("site file %1: %2").arg(path, text);
        return false;
    }
    // A number of the field key in [minimum, maximum]; a refusal names where it stands (the
    // device, door, reader ...) and the field.
    bool Number(const QJsonObject& obj, const QString& where, const char* key, int minimum, int maximum, int fallback,
                int& out, bool& present)
    {
        if (ReadInt(obj, key, minimum, maximum, fallback, out, present))
            return true;
        return Fail(QStringLiteral("%1: \"%2\" is not a whole number from %3 to %4")
                        .arg(where, QLatin1String(key))
                        .arg(minimum)
                        .arg(maximum));
    }
    bool Number(const QJsonObject& obj, const QString& where, const char* key, int minimum, int maximum, int fallback,
                int& out)
    {
        bool present = false;
        return Number(obj, where, key, minimum, maximum, fallback, out, present);
    }
};

// The ranges of the site's numbers. Doors 1 to 128 and two readers each, as the door masks of
// the permission documents hold; floors as the three relay blocks of 128 of a lift controller.
constexpr int kMaxDeviceNumber = 65535;
constexpr int kMaxPort = 65535;
constexpr int kMaxHostType = 65535;
constexpr int kMaxFaceCapacity = 1000000;
constexpr int kMaxFloors = 128;
constexpr int kMaxKind = 255;
constexpr int kMaxDoor = 128;
constexpr int kMaxReader = 256;
constexpr int kMaxInput = 256;
constexpr int kMaxCamera = 65535;
constexpr int kMaxDelaySeconds = 65535;
constexpr int kMaxId = 1000000;
constexpr int kMaxRecordedHours = 168;

} // namespace

DeviceLayout MakeDevice(const std::string& guid, const std::string& name, const std::string& kind)
{
    DeviceLayout d;
    d.guid = guid;
    d.name = name;
    d.kind = kind;
    if (kind == "DoorStation") {
        d.hostType = kTypeOutdoorStation;
        d.caps.faceDownload = true;
        d.caps.faceSupport = true;
        d.caps.faceDataKind = 2;
    } else if (kind == "IndoorStation") {
        d.hostType = kTypeIndoorStation;
    } else if (kind == "IntercomIndoor") {
        d.hostType = kTypeIntercomIndoor;
    } else if (kind == "IntercomOutdoor") {
        d.hostType = kTypeIntercomOutdoor;
    } else if (kind == "ManagementStation") {
        d.hostType = kTypeManagementStation;
    } else if (kind == "VillaStation") {
        d.hostType = kTypeVillaStation;
    } else if (kind == "ElevatorController") {
        d.hostType = kTypeAccessController;
        d.caps.elevatorController = true;
        d.caps.functions = {"relayconfig"};
        // A lift controller drives relays, not doors: none of the door functions.
    } else if (kind == "EnrolmentReader") {
        d.hostType = kTypeDesk;
        d.caps.idCardDevice = true;
        d.caps.fingerSupport = true;
    } else {
        d.hostType = kTypeAccessController;
        d.caps.fingerDownload = true;
        d.caps.faceDownload = true;
        d.caps.faceDataKind = 2;
        d.caps.changesDownload = true;
        d.caps.fingerSupport = true;
        d.caps.faceSupport = true;
        d.caps.readerModes = "swipecard,swipecardandpassword,swipecardorpasswd,fingerPrint,fingerPrintAndCard,"
                             "face,faceAndCard,faceAndFpAndCard,sleep,invalid";
        d.caps.readerModePerSection = 1;
        d.caps.functions = {"phonewhitelist", "authorized"};
        for (int flag = 0; flag < kAbilityFlagCount; ++flag)
            d.caps.abilityFlags.insert(flag);
    }
    return d;
}

void AddDoors(DeviceLayout& device, int doorCount)
{
    for (int n = 1; n <= doorCount; ++n) {
        DoorLayout door;
        door.number = n;
        door.guid = device.guid + ":door:" + std::to_string(n);
        door.name = "Door " + std::to_string(n);
        device.doors.push_back(door);
        for (int r = 0; r < 2; ++r) {
            ReaderLayout reader;
            reader.number = 2 * n - 1 + r;
            reader.guid = device.guid + ":reader:" + std::to_string(reader.number);
            reader.name = door.name + (r == 0 ? " Entry" : " Exit");
            reader.doorNo = n;
            reader.deployNo = reader.number;
            device.readers.push_back(reader);
        }
    }
}

bool ParseSiteText(const QByteArray& text, const QString& path, SiteLayout& out, QString& error)
{
    QJsonParseError parseError{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (doc.isNull() || !doc.isObject()) {
        error = QStringLiteral("site file %1 is not valid JSON: %2 at offset %3")
                    .arg(path, parseError.errorString())
                    .arg(parseError.offset);
        return false;
    }
    const QJsonObject root = doc.object();
    if (!root.value(QStringLiteral("devices")).isArray()) {
        error = QStringLiteral("site file %1 has no \"devices\" list").arg(path);
        return false;
    }
    Reader r{path, QString()};
    SiteLayout site;
    site.name = root.value(QStringLiteral("name")).toString().toStdString();

    const QJsonArray devices = root.value(QStringLiteral("devices")).toArray();
    std::unordered_map<std::string, size_t> deviceIndex; // GUID -> position in site.devices
    std::unordered_map<int, std::string> numbers;
    // (device position, door number) -> door position, so the group doors resolve in O(1).
    std::vector<std::unordered_map<int, size_t>> doorIndex;
    site.devices.reserve(devices.size());
    doorIndex.reserve(devices.size());
    deviceIndex.reserve(devices.size());
    for (int i = 0; i < devices.size(); ++i) {
        const QJsonObject dev = devices.at(i).toObject();
        const std::string guid = dev.value(QStringLiteral("guid")).toString().toStdString();
        if (guid.empty()) {
            error = QStringLiteral("site file %1: device %2 has no \"guid\"").arg(path).arg(i + 1);
            return false;
        }
        if (!deviceIndex.emplace(guid, site.devices.size()).second) {
            r.Fail(QStringLiteral("device %1 (%2): \"guid\" is used by an earlier device").arg(i + 1).arg(Q(guid)));
            error = r.error;
            return false;
        }
        DeviceLayout d = MakeDevice(guid, dev.value(QStringLiteral("name")).toString().toStdString(),
                                    dev.value(QStringLiteral("kind")).toString().toStdString());
        d.ip = dev.value(QStringLiteral("address")).toString().toStdString();
        bool present = false;
        // The device's name in a refusal, made only when one is written.
        const auto who = [i, &guid] { return QStringLiteral("device %1 (%2)").arg(i + 1).arg(Q(guid)); };
        if (!r.Number(dev, who(), "port", 0, kMaxPort, 0, d.port) ||
            !r.Number(dev, who(), "number", 0, kMaxDeviceNumber, -1, d.number, present)) {
            error = r.error;
            return false;
        }
        if (present && !numbers.emplace(d.number, guid).second) {
            r.Fail(QStringLiteral("%1: \"number\" %2 is used by device %3")
                       .arg(who())
                       .arg(d.number)
                       .arg(Q(numbers[d.number])));
            error = r.error;
            return false;
        }
        if (!ReadBool(dev, "online", d.online)) {
            r.Fail(QStringLiteral("%1: \"online\" is not true or false").arg(who()));
            error = r.error;
            return false;
        }
        if (!r.Number(dev, who(), "type", 0, kMaxHostType, d.hostType, d.hostType) ||
            !r.Number(dev, who(), "faceCapacity", 0, kMaxFaceCapacity, -1, d.faceCapacity) ||
            !r.Number(dev, who(), "floors", 0, kMaxFloors, 0, d.floors) ||
            !r.Number(dev, who(), "infoKind", 0, kMaxKind, 0, d.infoKind)) {
            error = r.error;
            return false;
        }
        const QJsonValue hostAbilities = dev.value(QStringLiteral("hostAbilities"));
        if (!hostAbilities.isUndefined() && !hostAbilities.isArray()) {
            r.Fail(QStringLiteral("%1: \"hostAbilities\" is not a list of texts").arg(who()));
            error = r.error;
            return false;
        }
        for (const QJsonValue& ability : hostAbilities.toArray()) {
            if (!ability.isString()) {
                r.Fail(QStringLiteral("%1: \"hostAbilities\" is not a list of texts").arg(who()));
                error = r.error;
                return false;
            }
            d.hostAbilities.push_back(ability.toString().toStdString());
        }
        const QJsonObject caps = dev.value(QStringLiteral("capabilities")).toObject();
        if (!ReadBool(caps, "fingerDownload", d.caps.fingerDownload) ||
            !ReadBool(caps, "faceDownload", d.caps.faceDownload) ||
            !ReadBool(caps, "changesDownload", d.caps.changesDownload) ||
            !ReadBool(caps, "cardIssueMode", d.caps.cardIssueMode)) {
            r.Fail(QStringLiteral("%1: \"capabilities\" has a bad value").arg(who()));
            error = r.error;
            return false;
        }
        const QString inCaps = who() + QStringLiteral(": \"capabilities\"");
        if (!r.Number(caps, inCaps, "faceDataKind", 0, kMaxKind, d.caps.faceDataKind, d.caps.faceDataKind)) {
            error = r.error;
            return false;
        }
        // A list of function keywords replaces the kind's own.
        if (caps.contains(QStringLiteral("functions"))) {
            if (!caps.value(QStringLiteral("functions")).isArray()) {
                r.Fail(QStringLiteral("%1: \"capabilities\" \"functions\" is not a list").arg(who()));
                error = r.error;
                return false;
            }
            d.caps.functions.clear();
            for (const QJsonValue& v : caps.value(QStringLiteral("functions")).toArray())
                d.caps.functions.push_back(v.toString().toStdString());
        }
        // A list of ability flags replaces the kind's own.
        if (caps.contains(QStringLiteral("abilityFlags"))) {
            const QJsonValue flags = caps.value(QStringLiteral("abilityFlags"));
            bool good = flags.isArray();
            d.caps.abilityFlags.clear();
            for (const QJsonValue& v : flags.toArray()) {
                const double n = v.toDouble(-1);
                good = good && v.isDouble() && n >= 0 && n < kAbilityFlagCount && n == static_cast<int>(n);
                if (good)
                    d.caps.abilityFlags.insert(static_cast<int>(n));
            }
            if (!good) {
                r.Fail(
                    QStringLiteral("%1: \"capabilities\" \"abilityFlags\" is not a list of whole numbers from 0 to %2")
                        .arg(who())
                        .arg(kAbilityFlagCount - 1));
                error = r.error;
                return false;
            }
        }
        std::unordered_map<int, size_t> doors;
        std::unordered_set<int> readers;
        const QJsonArray doorList = dev.value(QStringLiteral("doors")).toArray();
        for (int k = 0; k < doorList.size(); ++k) {
            const QJsonObject door = doorList.at(k).toObject();
            DoorLayout spec;
            const QString atDoor = QStringLiteral("%1: door %2").arg(who()).arg(k + 1);
            if (!r.Number(door, atDoor, "index", 1, kMaxDoor, -1, spec.number, present)) {
                error = r.error;
                return false;
            }
            if (!present) {
                r.Fail(atDoor + QStringLiteral(": \"index\" is missing"));
                error = r.error;
                return false;
            }
            if (!doors.emplace(spec.number, d.doors.size()).second) {
                r.Fail(QStringLiteral("%1: door %2: \"index\" %3 is used by an earlier door")
                           .arg(who())
                           .arg(k + 1)
                           .arg(spec.number));
                error = r.error;
                return false;
            }
            spec.name = door.value(QStringLiteral("name")).toString().toStdString();
            spec.guid = door.value(QStringLiteral("guid")).toString().toStdString();
            if (spec.guid.empty())
                spec.guid = guid + ":door:" + std::to_string(spec.number);
            const QJsonArray readerList = door.value(QStringLiteral("readers")).toArray();
            for (int m = 0; m < readerList.size(); ++m) {
                const QJsonObject reader = readerList.at(m).toObject();
                ReaderLayout rs;
                const QString atReader =
                    QStringLiteral("%1: door %2, reader %3").arg(who()).arg(spec.number).arg(m + 1);
                if (!r.Number(reader, atReader, "index", 1, kMaxReader, -1, rs.number, present)) {
                    error = r.error;
                    return false;
                }
                if (!present || !readers.insert(rs.number).second) {
                    r.Fail(atReader + QStringLiteral(": \"index\" is not a whole number from 1 of its own"));
                    error = r.error;
                    return false;
                }
                rs.name = reader.value(QStringLiteral("name")).toString().toStdString();
                rs.guid = reader.value(QStringLiteral("guid")).toString().toStdString();
                if (rs.guid.empty())
                    rs.guid = guid + ":reader:" + std::to_string(rs.number);
                rs.doorNo = spec.number;
                rs.deployNo = rs.number;
                const QString atNumber =
                    QStringLiteral("%1: door %2, reader %3").arg(who()).arg(spec.number).arg(rs.number);
                if (!r.Number(reader, atNumber, "camera", 0, kMaxCamera, -1, rs.camera) ||
                    !r.Number(reader, atNumber, "attendancePoint", 0, kMaxKind, rs.attendancePoint,
                              rs.attendancePoint)) {
                    error = r.error;
                    return false;
                }
                d.readers.push_back(rs);
            }
            if (!r.Number(door, QStringLiteral("%1: door %2").arg(who()).arg(spec.number), "camera", 0, kMaxCamera, -1,
                          spec.camera)) {
                error = r.error;
                return false;
            }
            d.doors.push_back(spec);
        }
        // Case sensors and alarm inputs: numbered from 1, each number once per list.
        for (const char* listName : {"caseSensors", "alarmInputs", "alarmOutputs"}) {
            std::vector<InputLayout>& inputs = std::strcmp(listName, "caseSensors") == 0   ? d.caseSensors
                                               : std::strcmp(listName, "alarmInputs") == 0 ? d.alarmInputs
                                                                                           : d.alarmOutputs;
            std::unordered_set<int> numbersSeen;
            const QJsonArray list = dev.value(QLatin1String(listName)).toArray();
            for (int k = 0; k < list.size(); ++k) {
                const QJsonObject input = list.at(k).toObject();
                InputLayout in;
                const QString atInput = QStringLiteral("%1: %2 %3").arg(who(), QLatin1String(listName)).arg(k + 1);
                if (!r.Number(input, atInput, "index", 1, kMaxInput, -1, in.number, present) ||
                    !r.Number(input, atInput, "camera", 0, kMaxCamera, -1, in.camera)) {
                    error = r.error;
                    return false;
                }
                if (!present || !numbersSeen.insert(in.number).second) {
                    r.Fail(atInput + QStringLiteral(": \"index\" is not a whole number from 1 of its own"));
                    error = r.error;
                    return false;
                }
                in.name = input.value(QStringLiteral("name")).toString().toStdString();
                in.guid = input.value(QStringLiteral("guid")).toString().toStdString();
                if (in.guid.empty())
                    in.guid = guid + ":" + listName + ":" + std::to_string(in.number);
                inputs.push_back(in);
            }
            std::sort(inputs.begin(), inputs.end(),
                      [](const InputLayout& a, const InputLayout& b) { return a.number < b.number; });
        }
        // Ability records: texts taken as they stand, malformed ones too, so the forms meet
        // what a device may really report.
        const QJsonObject abilities = dev.value(QStringLiteral("abilities")).toObject();
        for (auto it = abilities.begin(); it != abilities.end(); ++it) {
            static const QStringList kKinds = {QStringLiteral("device"), QStringLiteral("door"),
                                               QStringLiteral("reader"), QStringLiteral("channel")};
            if (!kKinds.contains(it.key()) || !it.value().isArray()) {
                r.Fail(QStringLiteral("%1: ability record \"%2\" is not one of %3 or not a list of texts")
                           .arg(who(), it.key(), kKinds.join(QStringLiteral(", "))));
                error = r.error;
                return false;
            }
            std::vector<std::string>& texts = d.abilities[it.key().toStdString()];
            for (const QJsonValue& v : it.value().toArray()) {
                if (!v.isString()) {
                    r.Fail(QStringLiteral("%1: ability record \"%2\" holds a value that is not a text")
                               .arg(who(), it.key()));
                    error = r.error;
                    return false;
                }
                texts.push_back(v.toString().toStdString());
            }
        }
        if (!ReadBool(dev, "channelController", d.channelController) ||
            !ReadBool(caps, "zoneArmControl", d.caps.zoneArmControl)) {
            r.Fail(QStringLiteral("%1: \"channelController\" or \"zoneArmControl\" is not true or false").arg(who()));
            error = r.error;
            return false;
        }
        if (!r.Number(caps, inCaps, "alarmOutDelayMin", 0, kMaxDelaySeconds, 0, d.caps.alarmOutDelayMin) ||
            !r.Number(caps, inCaps, "alarmOutDelayMax", 0, kMaxDelaySeconds, 0, d.caps.alarmOutDelayMax) ||
            !r.Number(caps, inCaps, "alarmOutSwitch", 0, 1, d.caps.alarmOutSwitch, d.caps.alarmOutSwitch)) {
            error = r.error;
            return false;
        }
        for (const auto& kw : {std::make_pair("zoneDetectorTypes", &d.caps.zoneDetectorTypes),
                               std::make_pair("zoneTypes", &d.caps.zoneTypes),
                               std::make_pair("zoneSensitivities", &d.caps.zoneSensitivities)}) {
            if (caps.contains(QLatin1String(kw.first)))
                *kw.second = caps.value(QLatin1String(kw.first)).toString().toStdString();
        }
        if (!r.Number(dev, who(), "camera", 0, kMaxCamera, -1, d.camera)) {
            error = r.error;
            return false;
        }
        d.cameraDevice = dev.value(QStringLiteral("recorder")).toString().toStdString();
        std::sort(d.doors.begin(), d.doors.end(),
                  [](const DoorLayout& a, const DoorLayout& b) { return a.number < b.number; });
        std::sort(d.readers.begin(), d.readers.end(),
                  [](const ReaderLayout& a, const ReaderLayout& b) { return a.number < b.number; });
        doors.clear();
        for (size_t k = 0; k < d.doors.size(); ++k)
            doors.emplace(d.doors[k].number, k);
        doorIndex.push_back(std::move(doors));
        site.devices.push_back(std::move(d));
    }

    // A recorder is a device of the site.
    for (const DeviceLayout& d : site.devices) {
        if (!d.cameraDevice.empty() && !deviceIndex.count(d.cameraDevice)) {
            error = QStringLiteral("site file %1: the recorder %2 of device %3 is not on the site")
                        .arg(path, Q(d.cameraDevice), Q(d.guid));
            return false;
        }
    }

    const QJsonValue groups = root.value(QStringLiteral("groups"));
    if (!groups.isUndefined() && !groups.isArray()) {
        error = QStringLiteral("site file %1: \"groups\" is not a list").arg(path);
        return false;
    }
    std::unordered_set<int> groupIds;
    const QJsonArray groupList = groups.toArray();
    for (int i = 0; i < groupList.size(); ++i) {
        const QJsonObject group = groupList.at(i).toObject();
        GroupLayout g;
        bool present = false;
        if (!r.Number(group, QStringLiteral("site group %1").arg(i + 1), "id", 0, kMaxId, -1, g.id, present)) {
            error = r.error;
            return false;
        }
        if (!present || !groupIds.insert(g.id).second) {
            error = QStringLiteral("site group %1 has no id of its own").arg(i + 1);
            return false;
        }
        g.name = group.value(QStringLiteral("name")).toString().toStdString();
        const QJsonArray doors = group.value(QStringLiteral("doors")).toArray();
        std::unordered_set<int> doorIds;
        for (int k = 0; k < doors.size(); ++k) {
            const QJsonObject entry = doors.at(k).toObject();
            GroupDoorLayout gd;
            gd.deviceGuid = entry.value(QStringLiteral("device")).toString().toStdString();
            if (!ReadInt(entry, "door", 1, kMaxDoor, -1, gd.doorNo, present) || !present) {
                const QString doorText = entry.value(QStringLiteral("door")).toVariant().toString();
                error = QStringLiteral("site group %1: door %2 of device %3 is not a whole number from 1 to %4")
                            .arg(g.id)
                            .arg(doorText, Q(gd.deviceGuid))
                            .arg(kMaxDoor);
                return false;
            }
            const auto dev = deviceIndex.find(gd.deviceGuid);
            const bool onSite = dev != deviceIndex.end() && doorIndex[dev->second].count(gd.doorNo) != 0;
            if (!onSite) {
                error = QStringLiteral("site group %1: door %2 of device %3 is not on the site")
                            .arg(g.id)
                            .arg(gd.doorNo)
                            .arg(Q(gd.deviceGuid));
                return false;
            }
            gd.doorName = site.devices[dev->second].doors[doorIndex[dev->second].at(gd.doorNo)].name;
            if (!r.Number(entry, QStringLiteral("site group %1: door %2").arg(g.id).arg(gd.doorNo), "id", 0, kMaxId, -1,
                          gd.doorId, present)) {
                error = r.error;
                return false;
            }
            if (!present || !doorIds.insert(gd.doorId).second) {
                error = QStringLiteral("site group %1: door resource %2 has no id of its own in the group")
                            .arg(g.id)
                            .arg(entry.value(QStringLiteral("id")).toVariant().toString());
                return false;
            }
            g.doors.push_back(gd);
        }
        site.groups.push_back(std::move(g));
    }
    const QJsonValue cameras = root.value(QStringLiteral("cameras"));
    if (!cameras.isUndefined() && !cameras.isArray()) {
        error = QStringLiteral("site file %1: \"cameras\" is not a list").arg(path);
        return false;
    }
    std::unordered_set<int> cameraIds;
    const QJsonArray cameraList = cameras.toArray();
    for (int i = 0; i < cameraList.size(); ++i) {
        const QJsonObject cam = cameraList.at(i).toObject();
        CameraLayout c;
        int id = -1;
        bool present = false;
        if (!r.Number(cam, QStringLiteral("site camera %1").arg(i + 1), "id", 0, kMaxId, -1, id, present)) {
            error = r.error;
            return false;
        }
        if (!present || !cameraIds.insert(id).second) {
            error = QStringLiteral("site camera %1 has no id of its own").arg(i + 1);
            return false;
        }
        c.id = static_cast<uint32_t>(id);
        c.recorderId = "camera-" + std::to_string(id);
        c.name = cam.value(QStringLiteral("name")).toString().toStdString();
        c.linkDevice = cam.value(QStringLiteral("device")).toString().toStdString();
        const QString atCamera = QStringLiteral("site camera %1").arg(id);
        if (!r.Number(cam, atCamera, "door", 1, kMaxDoor, -1, c.linkDoor) ||
            !r.Number(cam, atCamera, "reader", 1, kMaxReader, -1, c.linkReader) ||
            !r.Number(cam, atCamera, "hours", 1, kMaxRecordedHours, 24, c.hours)) {
            error = r.error;
            return false;
        }
        if (!ReadBool(cam, "thermal", c.thermal) || !ReadBool(cam, "fishEye", c.fishEye)) {
            error = QStringLiteral("site camera %1: \"thermal\" or \"fishEye\" is not true or false").arg(id);
            return false;
        }
        if (!c.linkDevice.empty()) {
            const auto dev = deviceIndex.find(c.linkDevice);
            if (dev == deviceIndex.end() || (c.linkDoor > 0 && doorIndex[dev->second].count(c.linkDoor) == 0)) {
                error = QStringLiteral("site camera %1: door %2 of device %3 is not on the site")
                            .arg(id)
                            .arg(c.linkDoor)
                            .arg(Q(c.linkDevice));
                return false;
            }
        }
        site.cameras.push_back(std::move(c));
    }
    if (!ReadHouseholds(root, path, site, error))
        return false;
    out = std::move(site);
    return true;
}

bool LoadSiteFile(const QString& path, SiteLayout& out, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open site file %1: %2").arg(path, file.errorString());
        return false;
    }
    return ParseSiteText(file.readAll(), path, out, error);
}

} // namespace Site
