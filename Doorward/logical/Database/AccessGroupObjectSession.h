#pragma once

#include <string>
#include <vector>

namespace Doorward {

// One AccessGroupObject row: a door (ObjectType 1, DoorID the door's id) or a whole device
// (ObjectType 2, DoorID -1) that a group covers.
struct AccessGroupObjectInfo {
    char AccessGroupID[65];
    int DoorID;
    char DeviceID[65];
    int ObjectType;

    AccessGroupObjectInfo();
};

// The doors and whole devices of the access groups. Writers return true when their statement
// ran (also when it matched no row); the reader appends, and on failure appends nothing.
namespace AccessGroupObjectSession {

bool AddAccessGroupObject(const AccessGroupObjectInfo& object);
bool QueryAccessGroupObjectByAccessGroupID(std::vector<AccessGroupObjectInfo>& objects, const std::string& groupGuid);
// A door object is matched by group and door id; any other by group, device and type.
bool DeleteAccessGroupObject(const AccessGroupObjectInfo& object);
bool DeleteAccessGroupObjectByAccessGroupID(const std::string& groupGuid);

bool BeginTransaction();
bool CommitTransaction();

} // namespace AccessGroupObjectSession
} // namespace Doorward
