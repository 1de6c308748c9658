#pragma once

// Inside the layer only: where its calls meet the test hooks of Testing.h.
#include "Schemalift/Testing.h"

#include <string>

namespace Schemalift {
namespace detail {

bool MaintainSecretOverride(std::string& secret);
bool TakeScriptedDBUpdate(bool& result, std::string& error);
bool TakeScriptedVideoIntercomUpdate(bool& result);
void RecordDBUpdate(const Testing::DBUpdateCall& call);
void RecordVideoIntercomUpdate(const Testing::VideoIntercomCall& call);

} // namespace detail
} // namespace Schemalift
