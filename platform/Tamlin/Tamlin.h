#pragma once

#include "Tamlin/TamlinRecords.h"

#include <cstdint>

// The USB smart-card issuing device library: finds the issuers on the USB bus, logs in to them
// and writes configuration blocks. Every call runs on the calling thread; the enumeration
// callback is called inside TAMLIN_EnumDevice, before it returns. Records have fixed layouts
// (little-endian words, NUL-terminated texts in fixed fields); the ones that carry a pointer
// name their fields and are laid out for the machine's pointer size.

// One device found on the bus.
struct TAMLIN_DEVICE_INFO {
    uint32_t dwSize;
    uint32_t dwVendorId;
    uint32_t dwProductId;
    char szManufacturer[32];
    char szModel[32];
    uint8_t byIdentification[48];
    uint8_t byRes[68];
};
static_assert(sizeof(TAMLIN_DEVICE_INFO) == 192, "the device record has a fixed layout");

struct TAMLIN_LOGIN_INFO {
    uint32_t dwSize;
    uint32_t dwTimeout; // ms
    uint32_t dwVendorId;
    uint32_t dwProductId;
    char szUserName[32];
    char szPassword[16];
    uint8_t byIdentification[48];
    uint8_t byRes[80];
};
static_assert(sizeof(TAMLIN_LOGIN_INFO) == 192, "the login record has a fixed layout");

struct TAMLIN_LOGIN_RESULT {
    uint32_t dwSize;
    uint8_t byRes[124];
};
static_assert(sizeof(TAMLIN_LOGIN_RESULT) == 128, "the login result has a fixed layout");

struct TAMLIN_CONFIG_INPUT {
    uint32_t dwRes[2];
    void* lpInBuffer;
    uint32_t dwInBufferSize;
    uint8_t byRes[64 - 2 * sizeof(uint32_t) - sizeof(void*) - sizeof(uint32_t)];
};
static_assert(sizeof(TAMLIN_CONFIG_INPUT) == 64, "the configuration input is 64 bytes");

struct TAMLIN_CONFIG_OUTPUT {
    uint8_t byRes[64];
};
static_assert(sizeof(TAMLIN_CONFIG_OUTPUT) == 64, "the configuration output is 64 bytes");

using TAMLIN_ENUM_DEVICE_CALLBACK = void (*)(TAMLIN_DEVICE_INFO* device, void* user);

// Commands of TAMLIN_SetDeviceConfig.
constexpr uint32_t TAMLIN_CMD_WRITE_CARD = 1023; // the 2,312-byte card block
constexpr uint32_t TAMLIN_CMD_STATUS = 256;      // the 32-byte status record
constexpr uint32_t TAMLIN_CARD_BLOCK_SIZE = 2312;
constexpr uint32_t TAMLIN_STATUS_SIZE = 32;
// Login handles are 0..128; anything above (taken as unsigned) is a failure.
constexpr uint32_t TAMLIN_MAX_HANDLE = 128;

// Error codes of TAMLIN_GetLastError.
constexpr uint32_t TAMLIN_ERR_NONE = 0;
constexpr uint32_t TAMLIN_ERR_NOT_INIT = 1;
constexpr uint32_t TAMLIN_ERR_NO_DEVICE = 2;
constexpr uint32_t TAMLIN_ERR_PASSWORD = 3;
constexpr uint32_t TAMLIN_ERR_HANDLE = 4;
constexpr uint32_t TAMLIN_ERR_WRITE = 5;
constexpr uint32_t TAMLIN_ERR_PARAMETER = 6;
constexpr uint32_t TAMLIN_ERR_REFUSED = 7;

extern "C" {
// Non-zero = success (for every call but TAMLIN_Login, which returns the handle).
int TAMLIN_Init();
int TAMLIN_EnumDevice(TAMLIN_ENUM_DEVICE_CALLBACK callback, void* user);
int TAMLIN_Login(TAMLIN_LOGIN_INFO* info, TAMLIN_LOGIN_RESULT* result);
uint32_t TAMLIN_GetLastError();
const char* TAMLIN_GetErrorMsg(uint32_t code);
int TAMLIN_SetDeviceConfig(int handle, uint32_t command, TAMLIN_CONFIG_INPUT* input, TAMLIN_CONFIG_OUTPUT* output);
int TAMLIN_Logout(int handle);
int TAMLIN_Cleanup();
}
