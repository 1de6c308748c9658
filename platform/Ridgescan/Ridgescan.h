#pragma once

#include <cstdint>

// The desktop fingerprint reader: collects one fingerprint per started collection and reports
// it, its results and its prompts through a message callback on a thread of its own.
namespace Ridgescan {

struct struRidgescanInfo {
    uint32_t nDeviceType = 1; // model 1-7
    uint32_t nSerialPort = 1;
    uint32_t nBaudRate = 19200;
    uint32_t nReserved = 0;
    uint32_t nTimeout = 20000; // ms
};

enum MESSAGE_TYPE : int32_t {
    // data: a 32-bit quality, then the template as a terminated text
    MESSAGE_FINGER_DATA = 0,
    // data: a 32-bit sub type (0: the collection failed)
    MESSAGE_COLLECT_RESULT = 1,
    // data: a 32-bit sub type (0 press, 1 lift and press again, 2 lift)
    MESSAGE_PROMPT = 2,
};

using MessageCallback = int (*)(MESSAGE_TYPE type, void* data, int length, void* user);

// Afterwards FPGetLastError tells: 0 or 1 success.
void FPInitFingerprint(struRidgescanInfo info, MessageCallback callback, void* user);
// Returns only when no callback runs any more; queued messages are dropped.
void FPUnInitFingerprint();
bool FPIsCollectingFingerprint();
// 0 when a collection started.
int FPStartCollectFingerprint();
// Returns only when no callback runs any more; queued messages are dropped.
void FPStopCollectFingerprint();
unsigned int FPGetLastError();

constexpr unsigned int kErrNotInitialised = 2;
constexpr unsigned int kErrInitRefused = 3;
constexpr unsigned int kErrBusy = 4;

} // namespace Ridgescan
