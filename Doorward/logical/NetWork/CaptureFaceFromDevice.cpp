#include "logical/NetWork/CaptureFaceFromDevice.h"

#include "Keel/Log.h"

#include <chrono>
#include <cstring>

namespace Doorward {
namespace {

const char* kLogger = "ACC";
constexpr uint32_t kMaxBlockSize = 16u * 1024u * 1024u; // larger blocks are corrupt

unsigned char* CopyBlock(const uint8_t* data, uint32_t size)
{
    auto* block = new unsigned char[size + 1]();
    std::memcpy(block, data, size);
    return block;
}

} // namespace

void FaceCaptureResult::Release()
{
    delete[] Template1;
    delete[] Template2;
    delete[] FaceImage;
    Template1 = Template2 = FaceImage = nullptr;
}

void CCaptureFaceFromDevice::SetDevice(int userId, FaceCaptureResult* result)
{
    m_nUserId = userId;
    m_pResult = result;
}

bool CCaptureFaceFromDevice::StartCaptureFace()
{
    if (m_nUserId < 0)
        return false;
    QUIL_CAPTURE_FACE_COND cond{};
    cond.size = sizeof(cond);
    m_bBusy = true;
    m_nError = 0;
    m_bAbnormal = false;
    const int remote = QUIL_StartRemoteConfig(m_nUserId, QUIL_CMD_CAPTURE_FACE, &cond, sizeof(cond),
                                              &CaptureFaceCfgCallbackData, this);
    if (remote < 0) {
        m_bBusy = false;
        KLOG_ERROR(kLogger, "Start face capture failed. ErrorCode [%d].", static_cast<int>(QUIL_GetLastError()));
        return false;
    }
    bool ended;
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        ended = m_cv.wait_for(lock, std::chrono::milliseconds(m_nWaitLimitMs),
                              [this] { return !m_bBusy.load(std::memory_order_acquire); });
    }
    if (!QUIL_StopRemoteConfig(remote))
        KLOG_ERROR(kLogger, "Stop face capture failed. ErrorCode [%d].", static_cast<int>(QUIL_GetLastError()));
    if (!ended) {
        KLOG_ERROR(kLogger, "Face capture got no final status within %d ms.", m_nWaitLimitMs);
        m_bBusy = false;
        return false;
    }
    // An abnormal end is no capture, whatever the records held.
    return m_nError == 0 && !m_bAbnormal;
}

void CCaptureFaceFromDevice::CaptureFaceCfgCallbackData(unsigned type, void* buf, unsigned len, void* user)
{
    if (!user || !buf)
        return;
    auto* self = static_cast<CCaptureFaceFromDevice*>(user);
    KLOG_DEBUG(kLogger, "dwType = %d", static_cast<int>(type));
    if (type == QUIL_CALLBACK_DATA) {
        if (len < sizeof(QUIL_CAPTURE_FACE_RECORD) || !self->m_pResult)
            return;
        QUIL_CAPTURE_FACE_RECORD r;
        std::memcpy(&r, buf, sizeof(r));
        if (r.progress != 100)
            return;
        KLOG_DEBUG(kLogger, "100 == struFaceCfg.byCaptureProgress");
        if (r.template1Size > kMaxBlockSize || r.template2Size > kMaxBlockSize || r.pictureSize > kMaxBlockSize) {
            KLOG_ERROR(kLogger, "Face capture record refused: block sizes %u, %u, %u.", r.template1Size,
                       r.template2Size, r.pictureSize);
            return;
        }
        FaceCaptureResult& out = *self->m_pResult;
        if (r.template1Size != 0 && r.template1) {
            out.Template1Size = r.template1Size;
            out.Template1 = CopyBlock(r.template1, r.template1Size);
        }
        if (r.template2Size != 0 && r.template2) {
            out.Template2Size = r.template2Size;
            out.Template2 = CopyBlock(r.template2, r.template2Size);
        }
        if (r.pictureSize != 0 && r.picture) {
            out.ImageSize = r.pictureSize;
            out.FaceImage = CopyBlock(r.picture, r.pictureSize);
        }
        out.Template1Quality = r.quality1;
        out.Template2Quality = r.quality2;
        return;
    }
    if (type != QUIL_CALLBACK_STATUS || len < 8)
        return;
    uint32_t status = 0, code = 0;
    std::memcpy(&status, buf, 4);
    std::memcpy(&code, static_cast<const char*>(buf) + 4, 4);
    if (status != QUIL_STATUS_SUCCESS && status != QUIL_STATUS_FAILED && status != QUIL_STATUS_ABNORMAL)
        return;
    if (status == QUIL_STATUS_FAILED)
        self->m_nError = code != 0 ? static_cast<int>(code) : -1; // a failure is never 0
    if (status == QUIL_STATUS_ABNORMAL)
        self->m_bAbnormal = true;
    {
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_bBusy.store(false, std::memory_order_release);
    }
    self->m_cv.notify_all();
}

} // namespace Doorward
