#include "logical/NetWork/GetFingerFromDevice.h"

#include "Keel/Log.h"

#include <chrono>
#include <cstdio>
#include <cstring>

namespace Doorward {

bool CGetFingerFromDevice::StartGetFinger()
{
    if (m_nLogin == -1)
        return false;
    QUIL_CAPTURE_FINGERPRINT_COND cond{};
    cond.size = sizeof(cond);
    cond.fingerNo = m_pData ? static_cast<uint8_t>(m_pData->FingerNumber & 0xFF) : 0;
    m_bRunning = true;
    const int handle = QUIL_StartRemoteConfig(m_nLogin, QUIL_CMD_CAPTURE_FINGERPRINT, &cond, sizeof(cond),
                                              &GetFingerCallbackData, this);
    if (handle == -1) {
        m_bRunning = false;
        KLOG_ERROR("ACC", "Device start get fingerprint remote config failed. ErrorCode [%d].",
                   static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ended = m_cv.wait_for(lock, std::chrono::milliseconds(m_nWaitLimitMs),
                              [this] { return !m_bRunning.load(std::memory_order_acquire); });
    }
    QUIL_StopRemoteConfig(handle);
    if (!ended) {
        KLOG_ERROR("ACC", "Device fingerprint capture got no end within %d ms.", m_nWaitLimitMs);
        m_bRunning = false;
        return false;
    }
    return true;
}

void CGetFingerFromDevice::GetFingerCallbackData(unsigned type, void* data, unsigned length, void* user)
{
    if (!user || !data)
        return;
    auto* self = static_cast<CGetFingerFromDevice*>(user);
    if (type == QUIL_CALLBACK_DATA) {
        QUIL_CAPTURE_FINGERPRINT_RECORD record{};
        std::memcpy(&record, data, length < sizeof(record) ? length : sizeof(record));
        KLOG_INFO("ACC", "Get Finger Callback Data");
        if (!self->m_pData)
            return;
        // The device's length is read no further than the record holds.
        const uint32_t size = record.templateSize < sizeof(record.data) ? record.templateSize
                                                                        : static_cast<uint32_t>(sizeof(record.data));
        std::string text;
        text.reserve(size * 2);
        char pair[3];
        for (uint32_t i = 0; i < size; ++i) {
            std::snprintf(pair, sizeof pair, "%02X", record.data[i]);
            text += pair;
        }
        self->m_pData->TemplateText = text;
        self->m_pData->TemplateLength = static_cast<int>(size);
        self->m_pData->Quality = record.quality;
        // The template itself is never logged.
        KLOG_INFO("ACC", "Finger Length : %d, Finger Quality : %d.", static_cast<int>(size),
                  static_cast<int>(record.quality));
        return;
    }
    if (type != QUIL_CALLBACK_STATUS || length < 4)
        return;
    uint32_t status = 0;
    std::memcpy(&status, data, 4);
    if (status == QUIL_STATUS_SUCCESS || status == QUIL_STATUS_FAILED) {
        {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_bRunning.store(false, std::memory_order_release);
        }
        self->m_cv.notify_all();
    }
}

} // namespace Doorward
