/*
 * Builds the in-memory picture of one elevator controller from the host's floors and relays and
 * the stored relay rows, lets callers change it, and writes it back. Load reads the floor index,
 * then the floors, then the relays, because binding a relay looks its floor up in both earlier
 * maps. A binding is kept on two sides, as a floor GUID in the relay and as a relay pointer in the
 * floor, and both have to change together. Changes stay in memory until SaveModifiedRelays stores
 * the relays and SendFloorConfig passes the floors to the device.
 */
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"

#include "Gantry/Gantry.h"
#include "Keel/Guid.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "logical/AdvancedConfig/Elevator/ElevatorFloor.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"
#include "logical/Database/AdvancedConfig/FloorRelaySession.h"

#include <cstdio>
#include <cstring>

namespace Doorward {
namespace {

int DefaultType(int boardNo)
{
    // Eight boards share a class: boards 1 to 8 give 1, 9 to 16 give 2 and 17 to 24 give 3. At 16
    // relays a board, that is one class per block of 128 relay numbers. Board 25 gives 4, which
    // SetRelayType ignores.
    return (boardNo + 7) / 8;
}

} // namespace

CElevatorDeviceConfig::CElevatorDeviceConfig(orvane::IAbstractZebDevice* device,
                                             orvane::IAbstractZebDeviceManager* manager, std::recursive_mutex& lock)
    : m_pDevice(device), m_pManager(manager), m_lock(lock)
{
}

CElevatorDeviceConfig::~CElevatorDeviceConfig()
{
    m_floors.clear();
    // The relays give their host objects back through the manager as they are destroyed, so they
    // go before the device itself is released.
    m_relays.clear();
    if (!m_pManager)
        return;
    for (const auto& f : m_heldFloors)
        m_pManager->ReleaseFloor(f.second);
    if (m_pDevice)
        m_pManager->ReleaseDevice(m_pDevice);
}

// Can run again on a filled entry. Floors and relays already held keep their objects, so pointers
// to them stay valid, but the stored rows overwrite the type and floor GUID of their relays, and
// unsaved changes to those are lost.
void CElevatorDeviceConfig::Load()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    LoadFloorIndex();
    LoadFloors();
    LoadRelays();
}

void CElevatorDeviceConfig::LoadFloorIndex()
{
    if (!CanLoad())
        return;
    std::vector<orvane::IAbstractZebFloor*> floors;
    m_pManager->ListDeviceFloors(m_pDevice->GetDeviceGUID(), 1, floors);
    for (orvane::IAbstractZebFloor* f : floors) {
        const int number = f->GetFloorNo();
        m_floorIndex.emplace(f->GetGUID(), number);
        // A floor already held keeps its object; the new one goes back at once.
        if (!m_heldFloors.emplace(number, f).second)
            m_pManager->ReleaseFloor(f);
    }
}

void CElevatorDeviceConfig::LoadFloors()
{
    if (!CanLoad())
        return;
    std::vector<orvane::IAbstractZebFloor*> floors;
    m_pManager->ListDeviceFloors(m_pDevice->GetDeviceGUID(), 0, floors);
    for (orvane::IAbstractZebFloor* f : floors) {
        const int number = f->GetFloorNo();
        // A floor already present is kept with its bindings; a new CElevatorFloor starts with no
        // relays.
        if (!m_floors.count(number))
            m_floors.emplace(number, std::make_unique<CElevatorFloor>(f));
    }
}

void CElevatorDeviceConfig::LoadRelays()
{
    if (!CanLoad())
        return;
    const std::string device = m_pDevice->GetDeviceGUID();
    std::vector<orvane::IAbstractZebRelay*> relays;
    m_pManager->ListDeviceRelays(device, relays);
    std::vector<FloorRelayInfo> rows;
    bool ok = false;
    FloorRelaySession::QueryFloorRelayByDeviceGUID(rows, device, ok);
    // Default rows are made only when the query succeeded and found none. A failed query must not
    // pass for an empty table, or rows would be added beside those already stored. The new rows
    // carry a default class and no floor.
    if (ok && rows.empty() && !relays.empty()) {
        FloorRelaySession::BeginTransaction();
        for (orvane::IAbstractZebRelay* r : relays) {
            FloorRelayInfo row;
            row.ID = Keel::GuidUtil::CreateGuid();
            row.DeviceGUID = device;
            row.RelayGUID = r->GetGUID();
            row.RelayType = DefaultType(r->GetBoardNo());
            bool added = false;
            FloorRelaySession::AddFloorRelay(row, added);
        }
        FloorRelaySession::CommitTransaction();
        // The relays bind from the rows now stored, as on any later start.
        FloorRelaySession::QueryFloorRelayByDeviceGUID(rows, device, ok);
    }
    for (orvane::IAbstractZebRelay* r : relays) {
        const int number = r->GetRelayNo();
        // Both the number and the GUID must be new. A relay already held from an earlier load, or
        // a second one with the same number, is released here because no CElevatorRelay takes it
        // over.
        if (m_relays.count(number) || m_relayIndex.count(r->GetGUID())) {
            m_pManager->ReleaseRelay(r);
            continue;
        }
        auto relay = std::make_unique<CElevatorRelay>(r, device, m_pManager);
        relay->SetRelayType(DefaultType(r->GetBoardNo()));
        // Marked even if SetRelayType rejected the class, so that a relay without a stored row
        // gets one at the next save. Relays that have a row lose the mark in the loop below.
        relay->SetModified();
        m_relayIndex.emplace(relay->GetRelayGUID(), number);
        m_relays.emplace(number, std::move(relay));
    }
    for (const FloorRelayInfo& row : rows) {
        CElevatorRelay* relay = GetRelayByGUID(row.RelayGUID);
        if (!relay)
            continue;
        // The class has to be set before AddRelay below, which files the relay under the class it
        // has at that moment.
        relay->SetRelayType(row.RelayType);
        relay->SetFloorGUID(row.FloorGUID);
        // Loaded as stored: a Save with no change sends no floor document.
        relay->MarkStored();
        if (row.FloorGUID.empty())
            continue;
        // When the floor is missing from the index or from m_floors, the relay keeps its floor
        // GUID but no floor lists it.
        const auto floorNo = m_floorIndex.find(row.FloorGUID);
        if (floorNo == m_floorIndex.end() || floorNo->second == -1)
            continue;
        const auto floor = m_floors.find(floorNo->second);
        if (floor != m_floors.end())
            floor->second->AddRelay(relay);
    }
}

std::vector<int> CElevatorDeviceConfig::UsedRange()
{
    // For example, 20 floors give (20 + 15) / 16 = 2 groups, so the numbers 1 to 32, 129 to 160
    // and 257 to 288 are tried. With no floors the range is empty.
    const int groups = (GetFloorCount() + 15) / 16;
    std::vector<int> numbers;
    for (int block = 0; block < 3; ++block) {
        for (int g = 0; g < groups; ++g) {
            for (int j = 1; j <= 16; ++j) {
                const int number = 128 * block + 16 * g + j;
                // Callers index m_relays with these numbers; operator[] would insert a null entry
                // for a number that has no relay.
                if (m_relays.count(number))
                    numbers.push_back(number);
            }
        }
    }
    return numbers;
}

void CElevatorDeviceConfig::RestoreDefault()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The reset must come before the floors are cleared, because UsedRange depends on the floor
    // count and would be empty afterwards. The types must be set again before the bindings, as
    // AddRelay refuses the type 0 that Reset leaves. The result is neither stored nor sent here.
    ResetRelayTypes();
    m_floors.clear();
    LoadFloors();
    ApplyDefaultRelayTypes();
    ApplyDefaultBindings();
}

void CElevatorDeviceConfig::ResetRelayTypes()
{
    for (int number : UsedRange())
        m_relays[number]->Reset();
}

void CElevatorDeviceConfig::ApplyDefaultRelayTypes()
{
    for (int number : UsedRange()) {
        CElevatorRelay* relay = m_relays[number].get();
        relay->SetRelayType(DefaultType(relay->GetBoardNo()));
        relay->SetModified();
    }
}

void CElevatorDeviceConfig::ApplyDefaultBindings()
{
    // Counts the floors in ascending order and is not the floor number. If the floors are 2 and 5,
    // floor 2 gets relays 1, 129 and 257, and floor 5 gets 2, 130 and 258. The three numbers lie
    // in different blocks, so their default classes are 1, 2 and 3 and do not collide on the
    // floor.
    int position = 1;
    for (auto& f : m_floors) {
        for (int number : {position, position + 128, position + 256}) {
            CElevatorRelay* relay = GetRelayByNo(number);
            if (!relay)
                continue;
            relay->SetFloorGUID(f.second->GetFloorGUID());
            f.second->AddRelay(relay);
        }
        ++position;
    }
}

void CElevatorDeviceConfig::ClearAllBindings()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& f : m_floors)
        f.second->UnbindAllRelays();
}

// Appends to the list without clearing it. The pointers end with RestoreDefault, which rebuilds
// the floors.
void CElevatorDeviceConfig::GetAllFloors(std::vector<CElevatorFloor*>& out)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (auto& f : m_floors)
        out.push_back(f.second.get());
}

int CElevatorDeviceConfig::GetFloorCount()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    return static_cast<int>(m_floors.size());
}

CElevatorFloor* CElevatorDeviceConfig::GetFloorByNo(int floorNo)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_floors.find(floorNo);
    return it == m_floors.end() ? nullptr : it->second.get();
}

int CElevatorDeviceConfig::GetFloorNoByGUID(const std::string& floorGuid)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (floorGuid.empty())
        return -1;
    const auto it = m_floorIndex.find(floorGuid);
    return it == m_floorIndex.end() ? -1 : it->second;
}

orvane::IAbstractZebFloor* CElevatorDeviceConfig::GetHostFloorByNo(int floorNo)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // The -1 that GetFloorNoByGUID returns for an empty or unknown GUID ends here, so
    // GetHostFloorByGUID can pass its result straight on.
    if (floorNo < 1)
        return nullptr;
    const auto it = m_heldFloors.find(floorNo);
    return it == m_heldFloors.end() ? nullptr : it->second;
}

orvane::IAbstractZebFloor* CElevatorDeviceConfig::GetHostFloorByGUID(const std::string& floorGuid)
{
    return GetHostFloorByNo(GetFloorNoByGUID(floorGuid));
}

void CElevatorDeviceConfig::AddFloorsByGUID(const std::vector<std::string>& floorGuids)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const std::string& guid : floorGuids) {
        const int number = GetFloorNoByGUID(guid);
        orvane::IAbstractZebFloor* host = GetHostFloorByNo(number);
        if (guid.empty() || number <= 0 || !host || m_floors.count(host->GetFloorNo()))
            continue;
        // The new floor borrows the host object; m_heldFloors stays responsible for releasing it.
        // A larger floor count can widen UsedRange: going from 16 to 17 floors adds 16 numbers to
        // each block.
        m_floors.emplace(host->GetFloorNo(), std::make_unique<CElevatorFloor>(host));
    }
}

CElevatorRelay* CElevatorDeviceConfig::GetRelayByGUID(const std::string& relayGuid)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_relayIndex.find(relayGuid);
    return it == m_relayIndex.end() ? nullptr : GetRelayByNo(it->second);
}

CElevatorRelay* CElevatorDeviceConfig::GetRelayByNo(int relayNo)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const auto it = m_relays.find(relayNo);
    return it == m_relays.end() ? nullptr : it->second.get();
}

void CElevatorDeviceConfig::GetUnboundRelaysByType(std::vector<CElevatorRelay*>& keys,
                                                   std::vector<CElevatorRelay*>& calls,
                                                   std::vector<CElevatorRelay*>& autoKeys)
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    keys.clear();
    calls.clear();
    autoKeys.clear();
    // Indexed by class, with slot 0 unused. The check on type below keeps the index within 1 to 3,
    // so a relay of class 0 goes into no list.
    std::vector<CElevatorRelay*>* lists[4] = {nullptr, &keys, &calls, &autoKeys};
    for (int number : UsedRange()) {
        CElevatorRelay* relay = m_relays[number].get();
        const int type = relay->GetRelayType();
        if (relay->GetFloorGUID().empty() && type >= 1 && type <= 3)
            lists[type]->push_back(relay);
    }
}

bool CElevatorDeviceConfig::HasModifiedRelay()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    for (const auto& r : m_relays) {
        if (r.second->IsModified())
            return true;
    }
    return false;
}

bool CElevatorDeviceConfig::SaveModifiedRelays()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_relays.empty())
        return false;
    for (const auto& r : m_relays) {
        // Stops at the first failure. Relays saved before it have lost their mark, so a repeated
        // call passes over them and goes on with the rest.
        if (!r.second->Save())
            return false;
    }
    return true;
}

// Sends the bindings as they stand in memory, whether or not they have been saved.
int CElevatorDeviceConfig::SendFloorConfig()
{
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    const std::string guid = GetDeviceGUID();
    // A GUID that would fill the whole field is refused too, since one byte must remain for the
    // terminating zero that the memset supplies.
    if (guid.empty() || guid.size() >= sizeof(Gantry::struGantryDevTarget::szDevId))
        return -1;
    Gantry::struGantryDevTarget target;
    std::memset(&target, 0, sizeof(target));
    std::memcpy(target.szDevId, guid.data(), guid.size());
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?><table><head version = \"1.0\" charset = \"utf-8\" "
                       "/><params configCmd = \"4221\" /><data>";
    int counter = 1;
    for (auto& f : m_floors) {
        if (!f.second)
            break;
        // If the first floor is number 5 and has only a key relay on board 1, index 5, its entry
        // has id 1, cfgKey floor_5 and cfgValue 1,5,0,0,0,0, with the trailing comma.
        text += "<devparam id = \"" + FormatIntAsDecimal(counter) + "\" cfgKey = \"floor_" +
                FormatIntAsDecimal(f.second->GetFloorNo()) + "\" cfgValue = \"" + f.second->BuildCfgValue() +
                "\" optValue = \"0\" option=\"\"/>";
        ++counter;
    }
    text += "</data></table>";
    // A null floor ends the loop early; the count then falls short and nothing is sent, rather
    // than a partial configuration.
    if (counter - 1 != static_cast<int>(m_floors.size()))
        return -1;
    return Gantry::Gantry_SetDevConfig(target, text.c_str());
}

std::string CElevatorDeviceConfig::GetDeviceGUID()
{
    return m_pDevice ? m_pDevice->GetDeviceGUID() : std::string();
}

} // namespace Doorward
