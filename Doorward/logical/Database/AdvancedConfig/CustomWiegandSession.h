#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The custom Wiegand formats (table CustomWiegand): always five slots, numbered 0 to 4,
// seeded empty once and afterwards only read and rewritten. Their output rules are in
// CustomWiegandOutputRuleSession. A final ok is set to whether the statements ran.
namespace Doorward {

// One output rule of a format: which bit range of the frame carries which item of the card
// data. The owning slot's number is in the CustomWiegandInfo that holds the rule.
struct CustomWiegandOutputRuleInfo {
    int32_t OutputType = 0;
    int32_t BeginBit = 0;
    int32_t RuleLength = 0;
    int32_t DecimalDigits = 0;
};

// One format slot with its devices and output rules.
struct CustomWiegandInfo {
    int32_t IDCustomWiegand = 0; // slot 0-4
    int32_t EnableCustomWiegand = 0;
    std::string NameCustomWiegand;
    int32_t TotalLength = 0;
    int32_t CheckType = 0; // 0 odd/even parity, 1 XOR check, other values no check
    int32_t OddBeginBit = 0;
    int32_t OddLength = 0;
    int32_t EvenBeginBit = 0;
    int32_t EvenLength = 0;
    int32_t XorBeginBit = 0;
    int32_t XorPerLength = 0;
    int32_t XorTotalLength = 0;
    std::vector<std::string> DeviceList; // identifiers of the devices using the format
    std::vector<CustomWiegandOutputRuleInfo> OutputRules;
};

namespace CustomWiegandSession {

const int kSlotCount = 5;

// Seeds the five empty slots when the table is empty, all or none; a table with any row is
// left alone. True when the slots are there afterwards.
bool AddCustomWiegand();
// Fills record (with its rules) from the slot's row; with no row, record is left as it was.
void QueryCustomWiegandByIDCustomWiegand(const int& id, CustomWiegandInfo& record, bool& ok);
// Rewrites the slot and replaces its rules, all in one transaction: on any failure the slot
// and its rules stay as they were and ok is false.
void ModifyCustomWiegand(const CustomWiegandInfo& record, bool& ok);

bool BeginTransaction();
bool CommitTransaction();

} // namespace CustomWiegandSession
} // namespace Doorward
