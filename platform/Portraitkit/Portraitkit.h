#pragma once

#include <cstdint>

// The face-collection camera on the operator's PC: shows its live picture in a window and
// delivers each captured picture as a file it wrote, through a callback on its own thread.
// Every call returns 0 on success unless noted.
namespace Portraitkit {

struct struPortraitkitMachineInfo {
    uint32_t nMachineType = 1;
};

// picturePath: the file the library wrote (8-bit path); the int is unused.
using CaptureCallback = int (*)(const char* picturePath, int reserved, void* user);

// window: the native id of the widget the live picture is drawn in.
int FCInitPortraitkit(struPortraitkitMachineInfo info, CaptureCallback callback, void* user, uintptr_t window);
// Returns only when no callback runs any more; queued captures are dropped.
int FCUninitPortraitkit();
int FCStartCollectionFaceData();
int FCStopCollectionFaceData();
int FCCapturePicture();
bool FCIsCollectingFaceData();

constexpr int kErrNoCamera = 1;
constexpr int kErrNotInitialised = 2;
constexpr int kErrWrite = 3;

} // namespace Portraitkit
