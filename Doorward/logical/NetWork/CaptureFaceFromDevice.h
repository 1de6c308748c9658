#pragma once

#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Doorward {

// What a face capture delivered; owned by the caller, who releases a used one before it
// captures into it again. Each block holds its data followed by a zero byte.
struct FaceCaptureResult {
    uint32_t Template1Size = 0;
    unsigned char* Template1 = nullptr;
    uint32_t Template2Size = 0;
    unsigned char* Template2 = nullptr;
    uint32_t ImageSize = 0;
    unsigned char* FaceImage = nullptr;
    int32_t Template1Quality = 0;
    int32_t Template2Quality = 0;

    void Release();
};

// Captures a face with a door device's camera: starts the device's capture, waits for its
// final status (at most the wait limit, then stops it) and hands back what came.
class CCaptureFaceFromDevice : public Keel::CSingleton<CCaptureFaceFromDevice> {
    friend class Keel::CSingleton<CCaptureFaceFromDevice>;

public:
    void SetDevice(int userId, FaceCaptureResult* result);
    // True when the device ended the capture with success.
    bool StartCaptureFace();
    FaceCaptureResult* GetResult() const { return m_pResult; }
    int GetError() const { return m_nError; }

    // How long a capture waits for the device's final status.
    void SetWaitLimit(int ms) { m_nWaitLimitMs = ms; }
    static constexpr int kDefaultWaitLimitMs = 60000;

    static void QUIL_STDCALL CaptureFaceCfgCallbackData(unsigned type, void* buf, unsigned len, void* user);

private:
    CCaptureFaceFromDevice() = default;

    int m_nUserId = -1;
    std::atomic<bool> m_bBusy{false};
    std::atomic<int> m_nError{0};
    FaceCaptureResult* m_pResult = nullptr;
    std::atomic<bool> m_bAbnormal{false};
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nWaitLimitMs = kDefaultWaitLimitMs;
};

} // namespace Doorward
