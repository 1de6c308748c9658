#pragma once

#include "Gantry/Gantry.h"
#include "Site/XmlNode.h"

#include <string>

namespace Gantry {

// The door-rule and reader documents a controller takes: 4001 status periods, 4002 reader
// plans, 4003 anti-passback route, 4004 interlock groups, 4013 card passwords, 4014 phone white
// list, 4006 multi-authentication, 4007 first-card doors, 4221 elevator floor relays.
// Applies one of them to the device's state (apply, then reply): kOk; kNotUnderstood when the
// document does not hold what the command needs, kNotKept when the device cannot keep it, the
// device state then unchanged. note gets counts for the call log, never a phone number.
int ApplyAdvancedDocument(const std::string& guid, int command, const Site::XmlNode& table, std::string& note);

} // namespace Gantry
