/*
 * Tracks the relays bound to one floor in two maps that change together, and turns them into the
 * text that SendFloorConfig sends. AddRelay and RemoveRelay touch only the floor's side, leaving
 * the relay's floor GUID to the caller, while UnbindAllRelays clears both sides. Neither the host
 * floor nor the relays are released here.
 */
#include "logical/AdvancedConfig/Elevator/ElevatorFloor.h"

#include "Viewhub/IAbstractZebFloor.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"

namespace Doorward {

void CElevatorFloor::AddRelay(CElevatorRelay* relay)
{
    if (!relay)
        return;
    const int type = relay->GetRelayType();
    // The first relay of a class stays and a second is ignored without notice, so replacing one
    // takes a RemoveRelay first.
    if (type < 1 || type > 3 || m_relaysByType.count(type))
        return;
    m_relayTypes[relay->GetRelayGUID()] = type;
    m_relaysByType[type] = relay;
}

void CElevatorFloor::RemoveRelay(const std::string& relayGuid)
{
    if (relayGuid.empty())
        return;
    const auto it = m_relayTypes.find(relayGuid);
    if (it == m_relayTypes.end())
        return;
    // Uses the class recorded by AddRelay, so removal still works after the relay's own type has
    // changed.
    m_relaysByType.erase(it->second);
    m_relayTypes.erase(it);
}

void CElevatorFloor::UnbindAllRelays()
{
    std::vector<CElevatorRelay*> relays;
    // Copied out first, because RemoveRelay erases from the map being walked.
    GetRelays(relays);
    for (CElevatorRelay* relay : relays) {
        relay->SetFloorGUID(std::string());
        RemoveRelay(relay->GetRelayGUID());
    }
}

void CElevatorFloor::GetRelays(std::vector<CElevatorRelay*>& out) const
{
    for (const auto& r : m_relaysByType)
        out.push_back(r.second);
}

CElevatorRelay* CElevatorFloor::GetRelayByType(int type) const
{
    const auto it = m_relaysByType.find(type);
    return it == m_relaysByType.end() ? nullptr : it->second;
}

std::string CElevatorFloor::GetFloorGUID() const
{
    return m_pFloor ? m_pFloor->GetGUID() : std::string();
}

std::string CElevatorFloor::GetFloorName() const
{
    return m_pFloor ? m_pFloor->GetName() : std::string();
}

int CElevatorFloor::GetFloorNo() const
{
    return m_pFloor ? m_pFloor->GetFloorNo() : -1;
}

std::string CElevatorFloor::BuildCfgValue() const
{
    std::string value;
    for (int type = 1; type <= 3; ++type) {
        const CElevatorRelay* relay = GetRelayByType(type);
        if (!relay) {
            value += "0,0,";
            continue;
        }
        value += FormatIntAsDecimal(relay->GetBoardNo()) + "," + FormatIntAsDecimal(relay->GetIndexInBoard()) + ",";
    }
    return value;
}

} // namespace Doorward
