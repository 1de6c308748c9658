#pragma once

#include "Keel/Singleton.h"
#include "Quillon/Quillon.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

namespace Doorward {

// One finger to capture on a device and what came back: the template as upper-case
// hexadecimal text with its length in bytes and its quality.
struct RemoteFingerData {
    int FingerNumber = 0;
    int TemplateLength = 0;
    std::string TemplateText;
    int Quality = 0;
};

// Captures one finger on a logged-in device (remote configuration 2504) and waits for the
// device's end, at most the wait limit.
class CGetFingerFromDevice : public Keel::CSingleton<CGetFingerFromDevice> {
    friend class Keel::CSingleton<CGetFingerFromDevice>;

public:
    static constexpr int kDefaultWaitLimitMs = 30000;

    void SetUserID(int login) { m_nLogin = login; }
    void SetFingerData(RemoteFingerData* data) { m_pData = data; }
    // True when the device ended the capture in time. A device silent beyond the wait limit
    // has its configuration stopped and the capture fails.
    bool StartGetFinger();
    void SetWaitLimit(int ms) { m_nWaitLimitMs = ms; }

    static void QUIL_STDCALL GetFingerCallbackData(unsigned type, void* data, unsigned length, void* user);

private:
    CGetFingerFromDevice() = default;

    int m_nLogin = -1;
    std::atomic<bool> m_bRunning{false};
    RemoteFingerData* m_pData = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_nWaitLimitMs = kDefaultWaitLimitMs;
};

} // namespace Doorward
