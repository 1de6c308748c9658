#pragma once

// Test hooks of the database upgrade layer. Only tests and the stand-in host include this;
// the module's own code never does.
//
// State this layer keeps, all of it listed here: the maintenance-secret override, the
// scripted answers and the call records below.

#include <string>
#include <vector>

namespace Schemalift {
namespace Testing {

// Replaces the installation's maintenance secret until ClearMaintainDBSecret.
void SetMaintainDBSecret(const std::string& secret);
void ClearMaintainDBSecret();

// Queues the answer of the next CDBUpdate::ImportData: it returns `result` (and, when false,
// the error text) without touching any file. Answers are used in queue order; with none
// queued the real copy runs.
void ScriptDBUpdate(bool result, const std::string& error = std::string());
// The same for CVideoIntercomUpdate::ImportVideoIntercomDB.
void ScriptVideoIntercomUpdate(bool result);

struct DBUpdateCall {
    std::string first;
    std::string second;
    bool result;
    std::string error;
    bool scripted;
};

struct VideoIntercomCall {
    std::string community; // the word set before the call
    std::string source;
    std::string target;
    bool result;
    bool scripted;
};

std::vector<DBUpdateCall> DBUpdateCalls();
std::vector<VideoIntercomCall> VideoIntercomCalls();

// No override, nothing queued, no records.
void Reset();

} // namespace Testing
} // namespace Schemalift
