#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace Rewinder {

// Writes frames into an MP4 file: H.264 (the MPEG-4 part 2 encoder when H.264 is missing),
// yuv420p, with the index at the front so that players start at once. A frame is stamped
// with the time since the clip began, so the clip lasts as long as its recording ran however
// evenly the frames came. One thread at a time.
class CClipWriter {
public:
    CClipWriter();
    ~CClipWriter();
    CClipWriter(const CClipWriter&) = delete;
    CClipWriter& operator=(const CClipWriter&) = delete;

    bool Open(const std::string& path, int width, int height, int framesPerSecond);
    // Frames of another size are scaled to the clip's. elapsedMs: when the frame was shown,
    // counted from the clip's start (the first frame opens the clip whenever it came); -1
    // puts it one frame time after the one before. A frame within the frame time of the one
    // before is left out.
    bool Write(const QImage& frame, int64_t elapsedMs = -1);
    // Flushes the encoder and writes the index; the last frame lasts until elapsedMs (-1: one
    // frame time). False when anything failed on the way, the final write to disk included.
    bool Close(int64_t elapsedMs = -1);
    bool IsOpen() const;
    int64_t Frames() const;
    // The encoder in use ("libx264" or "mpeg4").
    std::string EncoderName() const;

private:
    struct State;
    bool Drain(bool flush);
    bool Encode(int64_t slot);
    std::unique_ptr<State> m_state;
};

namespace Testing {
// The disk under the clips has this many bytes left: a write that would grow a clip file
// beyond them fails as on a full disk. -1 (the default) leaves the disk alone.
void SetClipSpace(int64_t bytes);
} // namespace Testing

} // namespace Rewinder
