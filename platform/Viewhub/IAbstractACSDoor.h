#pragma once

#include <string>

namespace orvane {

// A door or card reader as the host knows it: which controller owns it and its number there.
class IAbstractACSNode {
public:
    virtual ~IAbstractACSNode() = default;
    virtual std::string GetDeviceGUID() const = 0;
    // The node's own number on its controller (a reader's number for a reader).
    virtual int GetDoorNo() const = 0;
    virtual std::string GetName() const { return {}; }
    // The host's second label of the node, joined to the name in lists ("name_label").
    virtual std::string GetDeviceName() const { return {}; }
    // Stores the node's new name (8-bit text); false when the host refuses it.
    virtual bool SetName(const std::string& name)
    {
        (void)name;
        return false;
    }
};

class IAbstractACSDoor : public IAbstractACSNode {};
class IAbstractACSCardReader : public IAbstractACSNode {};

} // namespace orvane
