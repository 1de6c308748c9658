#pragma once

#include <cstdint>

// Records of the USB card device library that other desk libraries hand over as they are.

// One ID card as the desktop ID-card reader delivers it. All three sizes 0: no card was read
// in time. The text area holds fixed-width UTF-16LE fields; the data area holds the encoded
// photo (its first 1,024 bytes are what a smart card carries).
struct TAMLIN_CERTIFICATE_INFO {
    uint32_t dwSize;
    uint16_t wTextSize;
    uint16_t wPhotoSize;
    uint16_t wFingerSize;
    uint8_t byCertificateType;
    uint8_t byRes;
    uint8_t byText[256];
    uint8_t byData[2088];
};
static_assert(sizeof(TAMLIN_CERTIFICATE_INFO) == 2356, "the ID-card record has a fixed layout");
using tagTAMLIN_CERTIFICATE_INFO = TAMLIN_CERTIFICATE_INFO;

// The comparison of the finger on the reader with the ID card's: 1 a match, 2-8 failures.
struct tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT {
    uint32_t dwSize;
    uint8_t byResult;
    uint8_t byFingerQuality;
    uint8_t byRes[26];
};
static_assert(sizeof(tagTAMLIN_FINGER_PRINT_CONTRAST_RESULT) == 32, "the comparison record has a fixed layout");
