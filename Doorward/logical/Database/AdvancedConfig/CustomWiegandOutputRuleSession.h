#pragma once

#include "logical/Database/AdvancedConfig/CustomWiegandSession.h"

#include <vector>

// The output rules of the custom Wiegand formats (table CustomWiegandOutputRule); a slot has
// any number of them, in stored order.
namespace Doorward {
namespace CustomWiegandOutputRuleSession {

// Appends the rules of record's slot to rules.
void QueryOutputRuleByIDCustomWiegand(const CustomWiegandInfo& record, std::vector<CustomWiegandOutputRuleInfo>& rules,
                                      bool& ok);
// Deletes every rule of the slot; true when the statement ran.
bool DeleteOutputRuleByIDCustomWiegand(int id);

} // namespace CustomWiegandOutputRuleSession
} // namespace Doorward
