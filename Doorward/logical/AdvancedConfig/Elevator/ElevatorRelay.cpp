/*
 * Wraps one host relay and carries its editable class and floor GUID, with a mark that decides
 * whether Save touches the table. The setters and Reset raise the mark and only a successful Save
 * or MarkStored is meant to end it, so a failed save can be repeated. The host object is released
 * on destruction.
 */
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"

#include "Keel/Guid.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/Database/AdvancedConfig/FloorRelaySession.h"

#include <cstdio>

namespace Doorward {

std::string FormatIntAsDecimal(int value)
{
    char buf[64];
    std::snprintf(buf, sizeof(buf), "%d", value);
    return buf;
}

CElevatorRelay::CElevatorRelay(orvane::IAbstractZebRelay* relay, const std::string& deviceGuid,
                               orvane::IAbstractZebDeviceManager* manager)
    : m_strRelayGUID(relay ? relay->GetGUID() : std::string()), m_strDeviceGUID(deviceGuid), m_pRelay(relay),
      m_pManager(manager)
{
}

CElevatorRelay::~CElevatorRelay()
{
    if (m_pRelay && m_pManager)
        m_pManager->ReleaseRelay(m_pRelay);
}

void CElevatorRelay::SetRelayType(int type)
{
    // A value outside 0 to 3 changes neither the type nor the mark; 0 is the type that Reset
    // leaves.
    if (type < 0 || type > 3)
        return;
    m_nRelayType = type;
    m_bModified = true;
}

void CElevatorRelay::SetFloorGUID(const std::string& floor)
{
    m_strFloorGUID = floor;
    m_bModified = true;
}

int CElevatorRelay::GetBoardNo() const
{
    return m_pRelay ? m_pRelay->GetBoardNo() : 0;
}

int CElevatorRelay::GetIndexInBoard() const
{
    return m_pRelay ? m_pRelay->GetIndexInBoard() : 0;
}

int CElevatorRelay::GetRelayNo() const
{
    // Boards and indexes count from 1: board 9, index 1 gives 8 * 16 + 1 = 129. Without a host
    // relay the result is -16.
    return (GetBoardNo() - 1) * 16 + GetIndexInBoard();
}

void CElevatorRelay::Reset()
{
    m_strFloorGUID.clear();
    m_nRelayType = 0;
    m_bModified = true;
}

bool CElevatorRelay::Save()
{
    if (!m_bModified)
        return true;
    FloorRelayInfo row;
    row.DeviceGUID = m_strDeviceGUID;
    row.FloorGUID = m_strFloorGUID;
    row.RelayGUID = m_strRelayGUID;
    row.RelayType = m_nRelayType;
    bool ok = false;
    FloorRelayInfo stored;
    FloorRelaySession::QueryFloorRelayByDeviceGUIDAndRelayGUID(stored, m_strDeviceGUID, m_strRelayGUID, ok);
    // Without this return, a failed query would look like a missing row and a second one could be
    // added.
    if (!ok)
        return false;
    if (stored.ID.empty()) {
        // A relay that came after the device's rows were made gets its row now.
        row.ID = Keel::GuidUtil::CreateGuid();
        FloorRelaySession::AddFloorRelay(row, ok);
    } else {
        FloorRelaySession::ModifyFloorRelayByRelayGUID(row, ok);
    }
    if (ok)
        m_bModified = false;
    return ok;
}

} // namespace Doorward
