#pragma once

#include <string>

namespace orvane {
class IAbstractZebDeviceManager;
class IAbstractZebRelay;
} // namespace orvane

namespace Doorward {

// The value formatted with "%d".
std::string FormatIntAsDecimal(int value);

// One relay of an elevator controller: its class (0 unassigned, 1 key, 2 call, 3 auto-key),
// the floor it is bound to (empty: in the pool) and whether its stored row is behind.
class CElevatorRelay {
public:
    // Takes the host relay object; gives it back through the manager when destroyed.
    CElevatorRelay(orvane::IAbstractZebRelay* relay, const std::string& deviceGuid,
                   orvane::IAbstractZebDeviceManager* manager);
    ~CElevatorRelay();
    CElevatorRelay(const CElevatorRelay&) = delete;
    CElevatorRelay& operator=(const CElevatorRelay&) = delete;

    std::string GetRelayGUID() const { return m_strRelayGUID; }
    std::string GetFloorGUID() const { return m_strFloorGUID; }
    std::string GetDeviceGUID() const { return m_strDeviceGUID; }
    int GetRelayType() const { return m_nRelayType; }
    // 0 to 3 is stored and marks the relay; anything else changes nothing.
    void SetRelayType(int type);
    void SetFloorGUID(const std::string& floor);
    bool IsModified() const { return m_bModified; }
    void SetModified() { m_bModified = true; }
    // The relay holds what its stored row says: nothing to send or store.
    void MarkStored() { m_bModified = false; }
    int GetBoardNo() const;
    int GetIndexInBoard() const;
    int GetRelayNo() const;
    void Reset();
    // Writes the relay's row (adding it when the relay has none yet). The relay stays marked
    // while its row could not be written, so a later save tries again.
    bool Save();

private:
    std::string m_strRelayGUID;
    int m_nRelayType = 0;
    bool m_bModified = false;
    std::string m_strFloorGUID;
    std::string m_strDeviceGUID;
    orvane::IAbstractZebRelay* m_pRelay;
    orvane::IAbstractZebDeviceManager* m_pManager;
};

} // namespace Doorward
