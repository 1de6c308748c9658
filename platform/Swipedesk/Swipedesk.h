#pragma once

#include "Tamlin/TamlinRecords.h"

#include <cstdint>
#include <vector>

// The desktop card reader: reads card numbers of cards held to it and calls back once per
// reading on a thread of its own. Every call returns 0 on success, else an error code.
namespace Swipedesk {

// ID-card reader models.
enum IdentificationReaderType : int32_t {
    IDReaderUV = 6,
    IDReaderV = 7,
    IDReaderFinger = 8,
};

// The reader's settings, handed over by value.
struct struCardReaderInfo {
    uint32_t nReaderType = 0;
    uint32_t nConnectType = 0; // 0 USB, 1 serial port
    uint32_t nSerialPort = 0;
    uint32_t nBaudRate = 19200;
    uint32_t nTimeout = 500; // ms
    uint32_t nBuzzer = 1;
    uint32_t nCardNoType = 0; // 0 "Wiegand 34", 1 "Wiegand"
    uint32_t nEncryptM1Card = 0;
    uint32_t nSectorCount = 16;
    bool bFingerVerify = false;
    uint32_t nContrastTimeout = 10;
    uint32_t nContrastLevel = 3;
    std::vector<unsigned int> vecSectors;
    uint32_t nReserved = 10000;
    uint32_t nCardType = 255; // 0 IC, 3 EM, 255 all
};

using CardNoCallback = int (*)(unsigned int cardNo, void* user);

using IDCardCallback = int (*)(TAMLIN_CERTIFICATE_INFO* info, void* user);
using FingerResultCallback = int (*)(tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT* result, void* user);

int CRInitCardReader(struCardReaderInfo info);
// ID-card mode: the callback once per reading; a reading that timed out has all three sizes 0.
int CRStartAutoGetIDMode(IDCardCallback callback, void* user);
// After CRStopAutoMode: compares the finger on the reader with the card's, one callback.
int CRGetIDFingerResult(FingerResultCallback callback, void* user);
// Returns only when no callback runs any more; queued readings are dropped.
int CRUnInitCardReader();
int CRStartAutoMode(CardNoCallback callback, void* user);
// Returns only when no callback runs any more; queued readings are dropped.
int CRStopAutoMode();
// The last error, process-wide (also read inside callbacks); 0 for none.
int CRGetLastError();

// Error codes.
constexpr int kErrNotInitialised = 1;
constexpr int kErrInitRefused = 2;
constexpr int kErrStartRefused = 3;

} // namespace Swipedesk
