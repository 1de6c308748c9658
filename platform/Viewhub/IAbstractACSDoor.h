#pragma once

#include <string>

namespace orvane {

// A door as the host knows it: which controller owns it and its number there.
class IAbstractACSDoor {
public:
    virtual ~IAbstractACSDoor() = default;
    virtual std::string GetDeviceGUID() const = 0;
    virtual int GetDoorNo() const = 0;
    virtual std::string GetName() const { return std::string(); }
};

} // namespace orvane
