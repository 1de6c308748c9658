#pragma once

#include <string>

namespace Schemalift {

// Upgrade of one database file: the rows of an older file are copied into a fresh file of
// the current layout. Made on the stack for one conversion.
class CDBUpdate {
public:
    // Copies the tables both files have (except Unit) from the first file into the second,
    // emptying them there first. Refuses a first file whose version is newer. Both files must
    // exist. False on refusal or failure, with the reason in GetLastErrorMsg.
    bool ImportData(const std::string& first, const std::string& second);
    // The reason of the last failed import; empty until one fails.
    std::string GetLastErrorMsg() const { return m_lastError; }

private:
    std::string m_lastError;
};

} // namespace Schemalift
