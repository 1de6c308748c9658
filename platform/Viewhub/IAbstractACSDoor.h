#pragma once

#include <string>

namespace orvane {

// A door as the host knows it: which controller owns it and its number there.
class IAbstractACSDoor {
public:
    virtual ~IAbstractACSDoor() = default;
    virtual std::string GetDeviceGUID() const = 0;
    virtual int GetDoorNo() const = 0;
    virtual std::string GetName() const { return {}; }
    // The host's second label of the door, joined to the name in lists ("name_label").
    virtual std::string GetDeviceName() const { return {}; }
    // Stores the door's new name (8-bit text); false when the host refuses it.
    virtual bool SetName(const std::string& name)
    {
        (void)name;
        return false;
    }
};

// A card reader as the host knows it; GetDoorNo gives the reader's own number.
class IAbstractACSCardReader {
public:
    virtual ~IAbstractACSCardReader() = default;
    virtual std::string GetDeviceGUID() const = 0;
    virtual int GetDoorNo() const = 0;
    virtual std::string GetName() const { return {}; }
    virtual std::string GetDeviceName() const { return {}; }
    virtual bool SetName(const std::string& name)
    {
        (void)name;
        return false;
    }
};

} // namespace orvane
