#pragma once

#include <cstdint>
#include <string>

namespace Rewinder {

// The one folder for snapshots and clips: "Playback" under the data folder, made on demand.
std::string CaptureFolder();
// A new file path in that folder named from camera name and record time; device text never
// makes a path: everything but letters, digits, '-' and '_' becomes '_'. An existing file is
// never overwritten (a counter is appended); the path returned is claimed as an empty file,
// which its caller writes or removes.
std::string CaptureFilePath(const std::string& cameraName, int64_t recordSec, const std::string& extension);

} // namespace Rewinder
