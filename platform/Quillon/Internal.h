#pragma once

#include <cstdint>
#include <string>

// Shared by the library's sources only.
namespace Quillon {
namespace detail {
// Sets the calling thread's last error; returns -1.
int Fail(unsigned code);
// Notice video uploads, kept with the intercom part.
int StartNoticeVideoUpload(int login, void* in, unsigned inSize, const char* filePath, void* out, unsigned outSize);
int NoticeVideoUploadState(int handle); // 0: not such an upload
bool CloseNoticeVideoUpload(int handle);
int OpenNoticeVideoUploads();
// The live video's test card in the window the handle plays into; painted on the GUI thread.
void StartTestCard(int handle, uintptr_t window, const std::string& deviceName);
void StopTestCard(int handle);
void StopAllTestCards();
} // namespace detail
} // namespace Quillon
