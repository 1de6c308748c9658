#pragma once

#include "Keel/DeviceTimeRecords.h"

#include <cstddef>
#include <cstdint>

// The device network library: remote-configuration streams of device records, one-shot
// configuration reads and the last error of the calling thread. Every device is one of the
// simulated site, reached by its login handle (the site's login id, -1 when not logged in);
// what a device answers comes from what the permission downloads wrote to it.
//
// Records are the devices' layouts, little-endian. A pointer does not fit the four bytes a
// device gives it, so in a record that carries one every field after it sits four bytes
// further on; the sizes below are what sizeof gives.
#ifndef __stdcall
#define QUIL_STDCALL
#else
#define QUIL_STDCALL __stdcall
#endif

// Commands of the remote-configuration streams and configuration reads.
enum : unsigned {
    QUIL_CMD_FINGERPRINTS = 2150,        // the fingerprints of one card
    QUIL_CMD_CARD_HOLDER = 2163,         // the holder name a device keeps for a card (one-shot)
    QUIL_CMD_CARDS = 2178,               // every card record
    QUIL_CMD_CAPTURE_FINGERPRINT = 2504, // capture a fingerprint with the device's reader
    QUIL_CMD_FACES = 2507,               // the face records of one card
    QUIL_CMD_CAPTURE_FACE = 2510,        // capture a face with the device's camera
    QUIL_CMD_ID_CARDS = 2511,            // every ID-card record
};

// Callback types and statuses of a stream.
enum : unsigned {
    QUIL_CALLBACK_STATUS = 0, // the buffer is a QUIL_STREAM_STATUS
    QUIL_CALLBACK_DATA = 2,   // the buffer is one record, valid during the call only
};
enum : uint32_t {
    QUIL_STATUS_SUCCESS = 1000,  // the stream has delivered everything
    QUIL_STATUS_FAILED = 1002,   // the device failed; its error code comes with it
    QUIL_STATUS_ABNORMAL = 1003, // the capture ended abnormally
};

// Last errors.
enum : unsigned {
    QUIL_ERR_NONE = 0,
    QUIL_ERR_CONNECT = 7,        // the device cannot be reached
    QUIL_ERR_SEND = 9,           // sending to the device failed
    QUIL_ERR_RECEIVE = 10,       // the device did not answer in time
    QUIL_ERR_BAD_PARAM = 17,     // a condition or output of the wrong size or content
    QUIL_ERR_NOT_SUPPORTED = 23, // the device does not take the command
    QUIL_ERR_DEVICE_BUSY = 28,   // the device runs another stream of that kind
    QUIL_ERR_RESOURCE = 41,      // the device is out of resources for a stream
    QUIL_ERR_NOT_LOGGED_IN = 47, // the handle names no logged-in device
    QUIL_ERR_BAD_HANDLE = 48,    // no such stream
};

#pragma pack(push, 4)

// Type 0 of every stream.
struct QUIL_STREAM_STATUS {
    uint32_t status;
    uint32_t errorCode; // with QUIL_STATUS_FAILED
    char cardNo[32];    // the card read: the card at which it failed; need not end with NUL
};

// 2178: condition and record.
struct QUIL_CARD_COND {
    uint32_t size;  // 40
    uint32_t count; // 0xFFFFFFFF: every card
    uint8_t reserved[32];
};
struct QUIL_CARD_RECORD {
    uint32_t size;
    uint8_t reserved0[4];
    char cardNo[32];
    uint8_t valid;
    uint8_t cardType;
    uint8_t reserved1[262];
    tagQUIL_TIME_EX validFrom;
    tagQUIL_TIME_EX validTo;
    uint8_t reserved2[160];
    char password[8];
    uint8_t reserved3[2048];
    uint32_t maxSwipes;
    uint8_t reserved4[4];
    uint16_t room; // room on the floor
    int16_t floor;
    uint32_t employeeNo;
    char name[32];
    uint16_t organisationNo;
    uint16_t scheduleNo;
    uint8_t scheduleType;
    uint8_t reserved5[87];
    char phone[32];
};

// 2150: condition and record.
struct QUIL_FINGERPRINT_COND {
    uint32_t size; // 580
    char cardNo[32];
    uint8_t readers[512]; // 1 for each reader asked
    uint32_t fingerId;    // 0xFFFFFFFF: every finger
    uint8_t fingerKind;   // 0xFF: every kind
    uint8_t reserved[27];
};
struct QUIL_FINGERPRINT_RECORD {
    uint32_t size;
    char cardNo[32];
    uint32_t dataLength;
    uint8_t readers[512];
    uint8_t fingerNo; // from 1
    uint8_t fingerKind;
    uint8_t reserved0[30];
    uint8_t data[768];
    uint8_t reserved1[64];
};

// 2507: condition and record.
struct QUIL_FACE_COND {
    uint32_t size; // 680
    char cardNo[32];
    uint8_t readers[512];
    uint32_t faceId;  // 0xFFFFFFFF: every face
    uint8_t dataKind; // 0xFF: every kind
    uint8_t reserved[127];
};
struct QUIL_FACE_RECORD {
    uint32_t size;
    char cardNo[32];
    uint32_t dataLength;
    uint8_t* data;
    uint8_t readers[508];
    uint8_t slot;     // template slot 1 or 2
    uint8_t dataKind; // 1 a face picture, otherwise a face template
    uint8_t reserved[126];
};

// 2511: condition and record.
struct QUIL_IDCARD_COND {
    uint32_t size; // 260
    uint8_t reserved[256];
};
struct QUIL_IDCARD_RECORD {
    uint32_t size;
    uint8_t reserved0[4];
    char name[128];
    tagQUIL_DATE_ birth;
    char address[280];
    char idNumber[32];
    uint8_t reserved1[128];
    tagQUIL_DATE_ validFrom;
    tagQUIL_DATE_ validTo;
    uint8_t longTerm; // 1: long-term
    uint8_t sex;
    uint8_t reserved2[102];
    uint32_t fingerLength;
    uint8_t* fingerData;
    uint32_t photoLength;
    uint8_t* photo;
    uint8_t reserved3[128];
};

// 2510: condition and record.
struct QUIL_CAPTURE_FACE_COND {
    uint32_t size; // 132
    uint8_t reserved[128];
};
struct QUIL_CAPTURE_FACE_RECORD {
    uint32_t size;
    uint32_t template1Size;
    uint8_t* template1;
    uint32_t template2Size;
    uint8_t* template2;
    uint32_t pictureSize;
    uint8_t* picture;
    uint8_t quality1;
    uint8_t quality2;
    uint8_t progress; // percent; 100: complete
    uint8_t reserved[125];
};

// 2504: condition and record.
struct QUIL_CAPTURE_FINGERPRINT_COND {
    uint32_t size;       // 132
    uint8_t pictureKind; // 0
    uint8_t fingerNo;
    uint8_t reserved[126];
};
struct QUIL_CAPTURE_FINGERPRINT_RECORD {
    uint32_t size;
    uint32_t templateSize;
    uint8_t data[768];
    uint8_t reserved0[9];
    uint8_t quality;
    uint8_t reserved1[62];
};

// 2163: condition and output.
struct QUIL_CARD_HOLDER_COND {
    uint32_t size; // 52
    char cardNo[32];
    uint8_t reserved[16];
};
struct QUIL_CARD_HOLDER_CFG {
    uint32_t size; // 292
    char name[32];
    uint8_t reserved[256];
};

// A video call command sent to an intercom device: the four parts of a call number, the
// last split into floor and room on the floor.
struct QUIL_VIDEO_CALL_RECORD {
    uint32_t size; // 136
    uint32_t command;
    uint16_t location1; // first location number
    uint16_t location2; // second
    uint16_t location3; // third
    uint16_t floorNo;
    uint16_t roomNo;
    uint8_t reserved[118];
};

// Upload type 6, an event picture: the parameter block. The picture pointer takes eight bytes
// where the device gives it four, so the length follows four bytes further on.
enum : unsigned { QUIL_UPLOAD_EVENT_PICTURE = 6 };
struct QUIL_UPLOAD_PICTURE_PARAM {
    uint32_t size;  // 160
    uint32_t count; // 1
    uint8_t kind;   // 1
    uint8_t reserved0[15];
    char* picture;
    uint32_t pictureLength;
    uint8_t reserved1[124];
};

// States of an upload.
enum : int {
    QUIL_UPLOAD_DONE = 1,
    QUIL_UPLOAD_RUNNING = 2,
    QUIL_UPLOAD_FAILED = 3,
};

#pragma pack(pop)

static_assert(sizeof(QUIL_UPLOAD_PICTURE_PARAM) == 160 && offsetof(QUIL_UPLOAD_PICTURE_PARAM, kind) == 8 &&
                  offsetof(QUIL_UPLOAD_PICTURE_PARAM, picture) == 24,
              "picture upload block");

static_assert(sizeof(QUIL_STREAM_STATUS) == 40, "status");
static_assert(sizeof(QUIL_CARD_COND) == 40 && sizeof(QUIL_CARD_RECORD) == 2708, "card stream");
static_assert(offsetof(QUIL_CARD_RECORD, cardNo) == 8 && offsetof(QUIL_CARD_RECORD, cardType) == 41 &&
                  offsetof(QUIL_CARD_RECORD, validFrom) == 304 && offsetof(QUIL_CARD_RECORD, validTo) == 312 &&
                  offsetof(QUIL_CARD_RECORD, password) == 480 && offsetof(QUIL_CARD_RECORD, maxSwipes) == 2536 &&
                  offsetof(QUIL_CARD_RECORD, room) == 2544 && offsetof(QUIL_CARD_RECORD, floor) == 2546 &&
                  offsetof(QUIL_CARD_RECORD, employeeNo) == 2548 && offsetof(QUIL_CARD_RECORD, name) == 2552 &&
                  offsetof(QUIL_CARD_RECORD, organisationNo) == 2584 &&
                  offsetof(QUIL_CARD_RECORD, scheduleNo) == 2586 && offsetof(QUIL_CARD_RECORD, scheduleType) == 2588 &&
                  offsetof(QUIL_CARD_RECORD, phone) == 2676,
              "card record layout");
static_assert(sizeof(QUIL_FINGERPRINT_COND) == 580 && offsetof(QUIL_FINGERPRINT_COND, readers) == 36 &&
                  offsetof(QUIL_FINGERPRINT_COND, fingerId) == 548 &&
                  offsetof(QUIL_FINGERPRINT_COND, fingerKind) == 552,
              "fingerprint condition layout");
static_assert(sizeof(QUIL_FINGERPRINT_RECORD) == 1416 && offsetof(QUIL_FINGERPRINT_RECORD, dataLength) == 36 &&
                  offsetof(QUIL_FINGERPRINT_RECORD, fingerNo) == 552 && offsetof(QUIL_FINGERPRINT_RECORD, data) == 584,
              "fingerprint record layout");
static_assert(sizeof(QUIL_FACE_COND) == 680, "face condition");
static_assert(offsetof(QUIL_FACE_RECORD, dataLength) == 36 && offsetof(QUIL_FACE_RECORD, data) == 40,
              "face record layout up to its pointer");
static_assert(sizeof(QUIL_IDCARD_COND) == 260, "ID-card condition");
static_assert(offsetof(QUIL_IDCARD_RECORD, name) == 8 && offsetof(QUIL_IDCARD_RECORD, birth) == 136 &&
                  offsetof(QUIL_IDCARD_RECORD, address) == 140 && offsetof(QUIL_IDCARD_RECORD, idNumber) == 420 &&
                  offsetof(QUIL_IDCARD_RECORD, validFrom) == 580 && offsetof(QUIL_IDCARD_RECORD, validTo) == 584 &&
                  offsetof(QUIL_IDCARD_RECORD, longTerm) == 588 && offsetof(QUIL_IDCARD_RECORD, sex) == 589 &&
                  offsetof(QUIL_IDCARD_RECORD, fingerLength) == 692,
              "ID-card record layout up to its first pointer");
static_assert(sizeof(QUIL_CAPTURE_FACE_COND) == 132 && sizeof(QUIL_CAPTURE_FINGERPRINT_COND) == 132,
              "capture conditions");
static_assert(sizeof(QUIL_CAPTURE_FINGERPRINT_RECORD) == 848 && offsetof(QUIL_CAPTURE_FINGERPRINT_RECORD, data) == 8 &&
                  offsetof(QUIL_CAPTURE_FINGERPRINT_RECORD, quality) == 785,
              "fingerprint capture layout");
static_assert(sizeof(QUIL_CARD_HOLDER_COND) == 52 && sizeof(QUIL_CARD_HOLDER_CFG) == 292, "holder name query");
static_assert(sizeof(QUIL_VIDEO_CALL_RECORD) == 136 && offsetof(QUIL_VIDEO_CALL_RECORD, location1) == 8 &&
                  offsetof(QUIL_VIDEO_CALL_RECORD, floorNo) == 14 && offsetof(QUIL_VIDEO_CALL_RECORD, roomNo) == 16,
              "video call record layout");

// Called on a library thread; buf is valid during the call only.
using QUIL_RemoteConfigCallback = void(QUIL_STDCALL*)(unsigned type, void* buf, unsigned len, void* user);

// A picture the device serves by its name (a capture's or a stored picture's address) into buf;
// *retSize gets its length. Non-zero on success; 0 for a device not logged in, an unknown
// name or a picture larger than bufSize.
int QUIL_GetPicture_V30(int login, const char* name, char* buf, unsigned bufSize, unsigned* retSize);

// The last error of the calling thread; a successful call leaves it as it was.
unsigned QUIL_GetLastError();
// Sets the calling thread's last error: the capability library reports its failures (the
// stream-key check's 1111 among them) through this library's error.
void QUIL_SetLastError(unsigned code);

// Starts a stream of the command's records: a handle, or -1 (see QUIL_GetLastError). The
// records and then the final status come through the callback on a library thread.
int QUIL_StartRemoteConfig(int login, unsigned cmd, void* cond, unsigned condSize, QUIL_RemoteConfigCallback callback,
                           void* user);
// Ends a stream; once it has returned no callback of that stream runs (from inside one of
// them it returns at once). 0 when the handle names no stream.
int QUIL_StopRemoteConfig(int handle);

// A one-shot read of count items (only 2163 with count 1): 0 on failure.
int QUIL_GetDeviceConfig(int login, unsigned cmd, unsigned count, void* cond, unsigned condSize, unsigned* statusList,
                         void* out, unsigned outSize);

// Uploads: a handle, or -1 (see QUIL_GetLastError). Type 6 takes a QUIL_UPLOAD_PICTURE_PARAM of
// 160 bytes and no file or output; the picture is copied before the call returns.
int QUIL_UploadFile_V40(int login, unsigned type, void* in, unsigned inSize, const char* filePath, void* out,
                        unsigned outSize);
// QUIL_UPLOAD_DONE, QUIL_UPLOAD_RUNNING, or anything else (-1 included) for a failed upload;
// progress gets the percent when given.
int QUIL_GetUploadState(int handle, unsigned* progress);
// A done upload's address, NUL-padded, in the first 240 bytes of buf (size at least 240):
// non-zero on success.
int QUIL_GetUploadResult(int handle, void* buf, unsigned size);
// Frees the handle after any outcome; 0 when it names no upload.
int QUIL_UploadClose(int handle);
