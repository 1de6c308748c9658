#pragma once

#include <string>

namespace orvane {

// The host's attendance settings.
class IAbstractAttendanceManager {
public:
    virtual ~IAbstractAttendanceManager() {}
    // The attendance-point setting of a card reader (3 when the host has none of its own).
    virtual int GetAttendancePoint(const std::string& readerGuid) = 0;
};

} // namespace orvane
