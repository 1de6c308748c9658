#pragma once

#include <cstdint>

// The device gateway: configuration documents go to a device through Gantry_SetDevConfig,
// which returns at once; replies come back on the gateway's thread through the registered
// callbacks. Every device lives on the simulated site.
#ifndef __stdcall
#define GANTRY_STDCALL
#else
#define GANTRY_STDCALL __stdcall
#endif

namespace Gantry {

// The device a document goes to: its GUID as NUL-terminated text of at most 255 characters.
struct struGantryDevTarget {
    char szDevId[256];
};
static_assert(sizeof(struGantryDevTarget) == 256, "the target is 256 bytes");

struct struGantryControlInfo {
    int iObjectType = 0; // 1 door, 2 zone, 3 alarm output
    int iState = 0;      // the wanted state
};

// Handed with every event-search reply; both fields stay valid while the callback runs.
struct struGantryEventInfo {
    uint32_t dwPicLen = 0;
    char* pPicData = nullptr;
};

// One face the device could not model. cardNo may fill the field without a NUL.
struct struGantryModelingFailRecord {
    char cardNo[32];
    int32_t iErrorCode;
};
static_assert(sizeof(struGantryModelingFailRecord) == 36, "card number and code");

struct struFaceCheckInfo {
    int32_t iIndex;  // from 1 as given in the check document; -1 marks the end
    int32_t iResult; // 1 passed
};

// Callback types. Every callback runs on a gateway thread; the last argument is the user
// pointer given at registration.
using DevConfigCallBack = int (*)(const char* devId, const char* xml, void* user);
using BlacklistConfigCallBack = int (*)(const char* devId, const char* xml, void* user);
using SearchEventCallBack = void (*)(const char* devId, struGantryEventInfo* info, const char* xml, void* user);
using SyncEventCallBack = void (*)(const char* devId, const char* xml, void* user);
using ModelingFailRecordCallBack = void (*)(struGantryModelingFailRecord* record, void* user);
using CheckFaceCallBack = void(GANTRY_STDCALL*)(struFaceCheckInfo* info, void* user);

// Results of the stand-in, also set as Keel's last error (source kErrorSource).
enum Result {
    kOk = 0,
    kUnknownDevice = 1,
    kDeviceOffline = 2,
    kNotUnderstood = 3, // the document does not parse, or the device does not take the command
    kRefused = 4,       // refused by the device's script
    kTimedOut = 5,      // the device did not answer within the site's call time-out
    kNotKept = 6,       // the device could not store what it was given (its storage takes no writes)
};
constexpr int kErrorSource = 2;

// 0: accepted; the replies (if the command has any) follow through a callback. Otherwise
// nothing was sent.
int Gantry_SetDevConfig(const struGantryDevTarget& target, const char* xml);
// Synchronous control of a door (kind 1), zone (2) or alarm output (3) of that number.
int Gantry_DoControl(const struGantryDevTarget& target, int number, struGantryControlInfo control);

// One registration per kind: a later call replaces the earlier; (null, null) clears, and
// once a clearing call has returned no callback of that kind runs any more (it waits for one
// in flight unless called from inside it). 0 ok.
int Gantry_SetDevConfigCallBack(DevConfigCallBack callback, void* user);
int Gantry_SetBlacklistConfigCallBack(BlacklistConfigCallBack callback, void* user);
int Gantry_SetSearchEventCallBack(SearchEventCallBack callback, void* user);
int Gantry_SetSyncEventCallBack(SyncEventCallBack callback, void* user);
int Gantry_SetModelingFailRecordCallBack(ModelingFailRecordCallBack callback, void* user);
int Gantry_SetCheckFaceCallBack(CheckFaceCallBack callback, void* user);

} // namespace Gantry
