#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Site {

// What a controller keeps of its door rules and reader settings. Each store is written by
// its own gateway document; the permission schedules of the download are kept apart.
struct AdvancedState {
    // Door status periods by door number: seven day texts, Monday first, as written.
    std::map<int, std::array<std::string, 7>> doorPeriods;
    // Reader verification plans by reader number: seven day texts, Monday first.
    std::map<int, std::array<std::string, 7>> readerPlans;
    // The anti-passback route.
    bool antiPassbackEnabled = false;
    int antiPassbackFirstReader = 0;
    std::vector<std::pair<int, std::string>> antiPassbackPaths; // (reader, followers)
    // Interlock groups: the door list of each.
    bool interlockEnabled = false;
    std::vector<std::string> interlockGroups;
    // Phone white list: number, open, close, normal open, normal close, arm, disarm.
    std::vector<std::array<std::string, 7>> phoneWhiteList;
    // Card-and-password list in the order written: (card number, isValid, password).
    struct CardPassword {
        std::string cardNo;
        int isValid = 0;
        std::string password;
    };
    // The custom Wiegand rule the device was given through the access layer.
    struct WiegandRule {
        std::string name;
        int totalLength = 0;
        std::array<int, 7> checks{}; // odd begin, odd length, even begin, even length, XOR begin, group, total
        std::vector<std::array<int, 4>> items; // output type, begin bit, length, decimal digits
    };
    bool hasWiegandRule = false;
    WiegandRule wiegandRule;
    bool cardPasswordCheck = false;
    std::vector<CardPassword> cardPasswords;

    // Cross-device anti-passback, kept on the device the configuration was addressed to.
    struct CrossReader {
        bool enabled = false;
        int number = -1;
        std::vector<std::pair<int, std::string>> next; // follower reader numbers and texts
    };
    struct CrossDevice {
        std::string guid;
        std::string code;
        std::vector<CrossReader> readers;
    };
    struct CrossAntiBack {
        bool enabled = false;
        int sectorId = -1;
        std::string server;
        int rule = 0;
        int firstReaderNo = -1;
        std::string firstReaderText;
        std::vector<CrossDevice> devices;
        std::vector<std::string> previous;
    };
    bool hasCrossAntiBack = false;
    CrossAntiBack crossAntiBack;
    // The devices whose passage records the last clear named, and how many clears came.
    std::vector<std::string> clearedPassageRecords;
    int passageRecordClears = 0;

    // First-card opening by door number: (enabled, open delay).
    std::map<int, std::pair<int, int>> firstCardDoors;

    // Multi-authentication as the last document set it.
    struct RolePeriod {
        int roleId = 0;
        std::string begin, end;
    };
    struct RoleParam {
        int id = 0;
        int memberNum = 0;
        int swipeNo = 0;
    };
    struct RoleTeam {
        int planIndex = -1;
        int offline = 0;
        std::vector<RoleParam> roles;
    };
    struct DoorVerify {
        bool enabled = false;
        int swipeTimeout = 0;
        std::vector<RoleTeam> teams;
    };
    bool hasMultiAuth = false;
    std::vector<RolePeriod> rolePeriods;
    std::map<int, DoorVerify> doorVerify; // by door number

    // Elevator floors: the floor number and cfgValue of each devparam, in document order.
    std::vector<std::pair<int, std::string>> floorRelays;

    // Parameters the access layer reads and writes, by node ("device", "door:3", "reader:2",
    // "zone:0", "output:1", "channel"): the record's fields as texts, in record order.
    std::map<std::string, std::vector<std::string>> parameters;
    // Abilities by the same nodes; a node without an entry reads the device's full set.
    std::map<std::string, std::vector<std::string>> abilities;
};

} // namespace Site
