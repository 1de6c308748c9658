#pragma once

#include <map>
#include <string>
#include <vector>

namespace orvane {
class IAbstractZebFloor;
}

namespace Doorward {

class CElevatorRelay;

// One floor of an elevator controller and the relays bound to it, at most one per class.
class CElevatorFloor {
public:
    explicit CElevatorFloor(orvane::IAbstractZebFloor* floor) : m_pFloor(floor) {}

    // Records a relay of class 1 to 3 when the floor has none of that class yet.
    void AddRelay(CElevatorRelay* relay);
    void RemoveRelay(const std::string& relayGuid);
    // Unbinds every relay of the floor (each marked, its class kept).
    void UnbindAllRelays();
    // In class order.
    void GetRelays(std::vector<CElevatorRelay*>& out) const;
    CElevatorRelay* GetRelayByType(int type) const;
    std::string GetFloorGUID() const;
    std::string GetFloorName() const;
    int GetFloorNo() const;
    // "board,index," of the key, call and auto-key relay in turn; "0,0," for a class the
    // floor has no relay of.
    std::string BuildCfgValue() const;

private:
    orvane::IAbstractZebFloor* m_pFloor;
    std::map<std::string, int> m_relayTypes;       // relay GUID -> class
    std::map<int, CElevatorRelay*> m_relaysByType; // class -> relay
};

} // namespace Doorward
