#include "Quillon/Internal.h"
#include "Quillon/Quillon.h"
#include "Quillon/Testing.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace {

using Quillon::detail::Fail;

// One upload: the picture is stored on the site when it is done, under the address the result
// hands out.
struct Upload {
    std::string guid;
    std::string picture;
    int busyPolls = 0; // -1: never done
    bool fails = false;
    std::string url;
};

class CUploads {
public:
    static CUploads& Instance()
    {
        static CUploads uploads;
        return uploads;
    }
    int Open(Upload upload)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const int handle = m_next++;
        m_uploads[handle] = std::move(upload);
        return handle;
    }
    int State(int handle, unsigned* progress)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_uploads.find(handle);
        if (it == m_uploads.end())
            return -1;
        Upload& u = it->second;
        if (u.busyPolls != 0) {
            if (u.busyPolls > 0)
                --u.busyPolls;
            if (progress)
                *progress = 50;
            return QUIL_UPLOAD_RUNNING;
        }
        if (u.fails)
            return QUIL_UPLOAD_FAILED;
        if (u.url.empty())
            u.url = Site::CSiteEvents::Instance().StorePicture(u.guid, u.picture);
        if (progress)
            *progress = 100;
        return QUIL_UPLOAD_DONE;
    }
    bool Result(int handle, std::string& url)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_uploads.find(handle);
        if (it == m_uploads.end() || it->second.url.empty())
            return false;
        url = it->second.url;
        return true;
    }
    bool Close(int handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_uploads.erase(handle) > 0;
    }
    int Count()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(m_uploads.size());
    }

private:
    std::mutex m_mutex;
    std::map<int, Upload> m_uploads;
    int m_next = 1;
};

} // namespace

int QUIL_UploadFile_V40(int login, unsigned type, void* in, unsigned inSize, const char* filePath, void* out,
                        unsigned outSize)
{
    if (type == 44) // a notice video
        return Quillon::detail::StartNoticeVideoUpload(login, in, inSize, filePath, out, outSize);
    Site::DeviceLayout device;
    if (login < 0 || !Site::CSite::Instance().FindDeviceByLoginId(login, device) || !device.online)
        return Fail(QUIL_ERR_NOT_LOGGED_IN);
    if (type != QUIL_UPLOAD_EVENT_PICTURE)
        return Fail(QUIL_ERR_NOT_SUPPORTED);
    const auto* block = static_cast<const QUIL_UPLOAD_PICTURE_PARAM*>(in);
    if (!block || inSize != sizeof(QUIL_UPLOAD_PICTURE_PARAM) || block->size != sizeof(QUIL_UPLOAD_PICTURE_PARAM) ||
        filePath || out || outSize != 0 || !block->picture || block->pictureLength == 0)
        return Fail(QUIL_ERR_BAD_PARAM);
    Quillon::Testing::DeviceScript script;
    Quillon::Testing::EditScript(device.guid, [&](Quillon::Testing::DeviceScript& s) { script = s; });
    if (script.uploadRefused)
        return Fail(QUIL_ERR_DEVICE_BUSY);
    Upload upload;
    upload.guid = device.guid;
    upload.picture.assign(block->picture, block->pictureLength);
    upload.busyPolls = script.uploadBusyPolls;
    upload.fails = script.uploadFails;
    Site::CSite::Instance().Log({"Quillon", "QUIL_UploadFile_V40", device.guid, static_cast<int>(type),
                                 std::to_string(block->pictureLength) + " bytes"});
    return CUploads::Instance().Open(std::move(upload));
}

int QUIL_GetUploadState(int handle, unsigned* progress)
{
    if (const int video = Quillon::detail::NoticeVideoUploadState(handle)) {
        if (progress)
            *progress = video == QUIL_UPLOAD_DONE ? 100 : 50;
        return video;
    }
    const int state = CUploads::Instance().State(handle, progress);
    if (state < 0)
        Fail(QUIL_ERR_BAD_HANDLE);
    return state;
}

int QUIL_GetUploadResult(int handle, void* buf, unsigned size)
{
    std::string url;
    if (!buf || size < 240)
        return Fail(QUIL_ERR_BAD_PARAM), 0;
    if (!CUploads::Instance().Result(handle, url))
        return Fail(QUIL_ERR_BAD_HANDLE), 0;
    std::memset(buf, 0, size);
    std::memcpy(buf, url.data(), std::min<size_t>(url.size(), 239));
    return 1;
}

int QUIL_UploadClose(int handle)
{
    if (Quillon::detail::CloseNoticeVideoUpload(handle))
        return 1;
    if (!CUploads::Instance().Close(handle))
        return Fail(QUIL_ERR_BAD_HANDLE), 0;
    return 1;
}

namespace Quillon {
namespace Testing {
int OpenUploads()
{
    return CUploads::Instance().Count() + Quillon::detail::OpenNoticeVideoUploads();
}
} // namespace Testing
} // namespace Quillon
