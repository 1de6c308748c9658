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
};

} // namespace Site
