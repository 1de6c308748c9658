#pragma once

#include "Site/Site.h"
#include "Site/XmlNode.h"

#include <string>
#include <vector>

namespace Gantry {

// Reads a configuration document: the first element named "table" (a leading
// pseudo-declaration element or a declaration is skipped), its params@configCmd. False when
// the text does not parse or has no table, params or numeric configCmd.
bool ReadDocument(const char* xml, Site::XmlNode& table, int& command);
// A whole decimal number, optionally negative.
bool IsDecimal(const std::string& s);

// The replies of one accepted batch: progress replies, the result, and the result that
// stands in for them when a stop comes first.
struct BatchReplies {
    std::vector<std::string> progress;
    std::string result;
    std::string stopResult;
    int batch = 0;     // the batchIndex the document carried
    uint64_t edit = 0; // the device's unsaved edit that applied it (Site::CSite::SaveAccess)
};

// Applies a 3001/3002 document to the device's state (apply, then reply) and writes its
// replies. note gets a summary for the call log (counts, never a password or template).
bool ApplyPermissionDocument(const std::string& guid, int command, const Site::XmlNode& table, BatchReplies& replies,
                             std::string& note);

// The reply text spoilt as the fault says (see Site::ReplyFault).
std::string MalformReply(const std::string& text, const Site::ReplyFault& fault);

// "<?xml ...?><table><head .../><params configCmd="N"/><data>" + data + "</data></table>"
std::string WriteReply(int command, const std::string& data);
// The text with &, <, > and " escaped for an attribute value.
std::string EscapeAttr(const std::string& text);
// The bytes of a file a document names; false when it cannot be read or is empty.
bool ReadFile(const std::string& path, std::string& out);

} // namespace Gantry
