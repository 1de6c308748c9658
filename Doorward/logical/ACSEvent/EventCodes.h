#pragma once

#include <cstdint>

// The combined 32-bit event codes of the host's alarms and of the devices' search replies,
// and their place in the module's own classification: a category (0 device, 1 alarm input,
// 2 door, 3 card reader) with an index inside it, as the event store keeps them in iMajor and
// iMinor, and the kind of resource the event belongs to.
namespace Doorward {

// The host's numbering of the resource kinds of a device.
enum EEventResourceType : int32_t {
    kResourceDevice = 13,
    kResourceDoor = 14,
    kResourceCardReader = 15,
    kResourceCaseSensor = 16,
    kResourceAlarmIn = 17,
};

// Category into *major and index into *minor; both -1 for a number that is not a code.
void ConvertEventCodeToMajorMinor(int* major, int* minor, const int* code);
// The resource type of the code into *resourceType; left as the caller preset it for a code
// without a resource and for any number that is not a code.
void ConvertEventCodeToResourceType(int* resourceType, const int* code);

// The code of a category's index; -1 when that index has none.
int EventCodeOf(int major, int minor);

} // namespace Doorward
