#pragma once

#include <string>

namespace orvane {

// The host's attendance settings.
class IAbstractAttendanceManager {
public:
    virtual ~IAbstractAttendanceManager() {}
    // The attendance-point setting of a card reader (3 when the host has none of its own).
    virtual int GetAttendancePoint(const std::string& readerGuid) = 0;
    // A person's six attendance flags, one byte each (join, free sign in, free sign out,
    // overtime effective, holiday effective, shift by organisation). Get leaves the bytes
    // as they are for a person the host does not know.
    virtual bool GetPersonelAttendance(const std::string& personelId, unsigned char* flags) = 0;
    virtual bool SetPersonelAttendance(const std::string& personelId, const unsigned char* flags) = 0;
    // Whether the host keeps attendance for the persons of an organisation.
    virtual bool IsOrgnizationInAttendance(const std::string& orgId) = 0;
};

} // namespace orvane
