#pragma once

#include "Quillon/Quillon.h"

#include <cstddef>
#include <cstdint>

// The intercom part of the device network library: an intercom device's identity record, notices
// and their videos sent to indoor stations, door control through a station, video-call commands on
// a call-signalling connection, live video and two-way audio. Devices are those of the simulated
// site, reached by login handle; what they hold is kept per device (see IntercomTesting.h).

enum : unsigned {
    QUIL_GET_VIDEO_INTERCOM_DEVICEID_CFG = 16001,
    QUIL_REMOTECONTROL_NOTICE_DATA = 16008,
    QUIL_REMOTECONTROL_GATEWAY = 16009,
    UPLOAD_NOTICE_VIDEO_DATA = 44,
};

enum : unsigned {
    QUIL_ERR_VOICE_BUSY = 156, // the device's audio channel is taken by another talk
    QUIL_ERR_UPLOAD_TOO_BIG = 1126,
};

#pragma pack(push, 4)

// 16001: the device's intercom identity, 264 bytes.
struct QUIL_VIDEO_INTERCOM_DEVICEID_CFG {
    uint32_t size;      // 0 when asked
    uint8_t deviceKind; // 1 to 6
    uint8_t reserved0[3];
    uint16_t number1;
    uint16_t number2;
    uint16_t number3;
    uint8_t reserved1[2];
    uint16_t subIndex;
    uint8_t reserved2[246];
};

// One picture of a notice: 40 bytes at the device, whose pointer takes four.
struct QUIL_NOTICE_PICTURE {
    uint8_t* data;
    uint32_t length;
    uint8_t reserved[32];
};

// 16008: a notice, 1504 bytes at the device; room for nine pictures.
enum : unsigned { QUIL_NOTICE_DATA_SIZE = 1504, QUIL_NOTICE_PICTURE_ROOM = 9 };
struct QUIL_NOTICE_DATA {
    uint32_t size; // QUIL_NOTICE_DATA_SIZE
    uint16_t year;
    uint8_t month;
    uint8_t day;
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint8_t reserved0;
    char noticeNumber[32];
    char subject[64];
    char content[1024];
    uint8_t infoType;
    uint8_t pictureCount;
    uint8_t reserved1[2];
    QUIL_NOTICE_PICTURE pictures[QUIL_NOTICE_PICTURE_ROOM];
    uint8_t reserved2[8];
};

// Upload type 44: a notice video, 2056 bytes.
struct QUIL_NOTICE_VIDEO_UPLOAD {
    uint32_t size; // 2056
    uint32_t videoLength;
    uint8_t reserved[2048];
};

// 16009: door control through a station, 172 bytes.
struct QUIL_GATEWAY_CONTROL {
    uint32_t size;         // 172
    uint32_t gatewayIndex; // 1
    uint8_t command;       // 0 close, 1 open, 2 remain open, 3 remain closed
    uint8_t reserved0;
    uint16_t lockNo;
    char controlSource[32];
    uint8_t reserved1[128];
};

// Live video: 20 bytes at the device, whose window handle and pointer take four each.
struct QUIL_PREVIEW_INFO {
    uint32_t channel;             // 1
    uint32_t linkMode;            // 0
    uintptr_t window;             // the target widget's native handle
    const char* multicastAddress; // an empty text
    uint8_t protocol;             // 0
    uint8_t reserved[3];
};

#pragma pack(pop)

static_assert(sizeof(QUIL_VIDEO_INTERCOM_DEVICEID_CFG) == 264 &&
                  offsetof(QUIL_VIDEO_INTERCOM_DEVICEID_CFG, number1) == 8 &&
                  offsetof(QUIL_VIDEO_INTERCOM_DEVICEID_CFG, subIndex) == 16,
              "device identity layout");
static_assert(offsetof(QUIL_NOTICE_DATA, noticeNumber) == 12 && offsetof(QUIL_NOTICE_DATA, subject) == 44 &&
                  offsetof(QUIL_NOTICE_DATA, content) == 108 && offsetof(QUIL_NOTICE_DATA, infoType) == 1132 &&
                  offsetof(QUIL_NOTICE_DATA, pictureCount) == 1133 && offsetof(QUIL_NOTICE_DATA, pictures) == 1136,
              "notice layout up to its first pointer");
static_assert(sizeof(QUIL_NOTICE_VIDEO_UPLOAD) == 2056, "notice video layout");
static_assert(sizeof(QUIL_GATEWAY_CONTROL) == 172 && offsetof(QUIL_GATEWAY_CONTROL, command) == 8 &&
                  offsetof(QUIL_GATEWAY_CONTROL, lockNo) == 10 && offsetof(QUIL_GATEWAY_CONTROL, controlSource) == 12,
              "door control layout");

// Reads the command's record of the channel into out: non-zero on success. Only 16001.
int QUIL_GetDVRConfig(int login, unsigned cmd, int channel, void* out, unsigned outSize, unsigned* returned);
// A remote control of the device (16008 a notice of 1504 bytes, 16009 door control of 172
// bytes): non-zero on success.
int QUIL_RemoteControl(int login, unsigned cmd, void* in, unsigned inSize);
// Data sent on a call-signalling connection (data type 0: a video-call command of 136 bytes):
// non-zero on success.
int QUIL_SendRemoteConfig(int handle, unsigned dataType, void* in, unsigned inSize);

// The call-signalling connection of a login, which the host opens for video intercom
// listening: a handle, or -1.
int QUIL_StartListenVideoIntercom(int login);
// Non-zero when the handle was open.
int QUIL_StopListenVideoIntercom(int handle);
// The login of an open call-signalling handle, -1 for none.
int QUIL_GetListenLogin(int handle);
// Told of every video-call command a device sends on a call-signalling connection: the login,
// the handle and the command record (valid during the call only). Runs on a library thread;
// null stops it. One receiver for the process.
using QUIL_VideoIntercomMessageCallback = void (*)(int login, int handle, const QUIL_VIDEO_CALL_RECORD* record,
                                                   void* user);
void QUIL_SetVideoIntercomMessageCallback(QUIL_VideoIntercomMessageCallback callback, void* user);

using QUIL_RealDataCallback = void (*)(int handle, unsigned type, uint8_t* buf, unsigned size, void* user);
// Live video of channel 1 into the window the preview record names: a handle, or -1.
int QUIL_RealPlay_V30(int login, void* previewInfo, QUIL_RealDataCallback callback, void* user, int blocked);
int QUIL_StopRealPlay(int handle);
using QUIL_VoiceDataCallback = void (*)(int handle, char* buf, unsigned size, uint8_t flag, void* user);
// Two-way audio with the device: a handle, or -1.
int QUIL_StartVoiceCom_V30(int login, unsigned voiceChannel, int needRawData, QUIL_VoiceDataCallback callback,
                           void* user);
int QUIL_StopVoiceCom(int handle);
