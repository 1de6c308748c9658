#pragma once

#include "Site/XmlNode.h"

#include <string>
#include <vector>

namespace Gantry {

// Answers an event search (6000): one 7003 reply per logged event of the device in the asked
// serial range, time span and event type (status 0), then the final one (status 1); pictures
// gets each reply's capture (empty none). sourceIndex gets the sender the document names (1 the
// device search, 2 the synchronisation). False when the document lacks its condition or sender.
bool AnswerEventSearch(const std::string& guid, const Site::XmlNode& table, int& sourceIndex,
                       std::vector<std::string>& replies, std::vector<std::string>& pictures, std::string& note);

} // namespace Gantry
