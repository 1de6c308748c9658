#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>

namespace Rewinder {

// Writes frames into an MP4 file: H.264 (the MPEG-4 part 2 encoder when H.264 is missing),
// yuv420p, with the index at the front so that players start at once. One thread at a time.
class CClipWriter {
public:
    CClipWriter();
    ~CClipWriter();
    CClipWriter(const CClipWriter&) = delete;
    CClipWriter& operator=(const CClipWriter&) = delete;

    bool Open(const std::string& path, int width, int height, int framesPerSecond);
    // Frames of another size are scaled to the clip's.
    bool Write(const QImage& frame);
    // Flushes the encoder and writes the index; false when anything failed on the way.
    bool Close();
    bool IsOpen() const;
    int64_t Frames() const;
    // The encoder in use ("libx264" or "mpeg4").
    std::string EncoderName() const;

private:
    struct State;
    bool Drain(bool flush);
    std::unique_ptr<State> m_state;
};

} // namespace Rewinder
