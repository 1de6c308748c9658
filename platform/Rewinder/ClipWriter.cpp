#include "Rewinder/ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <atomic>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Rewinder {

namespace {

constexpr int kIoBufferBytes = 64 * 1024;
std::atomic<int64_t> g_clipSpace{-1};

// Takes room on the disk for a file growing by `bytes`; false when it has none left.
bool ClaimSpace(int64_t bytes)
{
    if (bytes <= 0)
        return true;
    int64_t room = g_clipSpace.load();
    while (room >= 0) {
        if (bytes > room)
            return false;
        if (g_clipSpace.compare_exchange_weak(room, room - bytes))
            return true;
    }
    return true;
}

// The clip file under the muxer: written straight through, so that every failure of the disk
// reaches the writer as the muxer's error.
struct FileSink {
    int fd = -1;
    int64_t pos = 0;
    int64_t end = 0;
};

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int WriteToFile(void* opaque, const uint8_t* data, int size)
{
#else
int WriteToFile(void* opaque, uint8_t* data, int size)
{
#endif
    FileSink& sink = *static_cast<FileSink*>(opaque);
    if (!ClaimSpace(sink.pos + size - sink.end))
        return AVERROR(ENOSPC);
    int done = 0;
    while (done < size) {
        const ssize_t n = ::write(sink.fd, data + done, static_cast<size_t>(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return AVERROR(errno);
        }
        done += static_cast<int>(n);
    }
    sink.pos += size;
    sink.end = std::max(sink.end, sink.pos);
    return size;
}

int64_t SeekInFile(void* opaque, int64_t offset, int whence)
{
    FileSink& sink = *static_cast<FileSink*>(opaque);
    if (whence & AVSEEK_SIZE)
        return sink.end;
    const off_t at = ::lseek(sink.fd, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
    if (at < 0)
        return AVERROR(errno);
    sink.pos = at;
    return at;
}

} // namespace

namespace Testing {
void SetClipSpace(int64_t bytes)
{
    g_clipSpace.store(bytes < 0 ? -1 : bytes);
}
} // namespace Testing

struct CClipWriter::State {
    AVFormatContext* format = nullptr;
    AVIOContext* io = nullptr;
    FileSink sink;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    int fps = 25;
    int64_t frames = 0;
    int64_t lastSlot = -1; // frame times from the clip's start, in frames
    bool failed = false;
    bool headerWritten = false;
    std::string encoder;

    ~State()
    {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            format->pb = nullptr;
            avformat_free_context(format);
        }
        CloseIo();
        CloseFile();
    }
    void CloseIo()
    {
        if (io) {
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
    }
    bool CloseFile()
    {
        if (sink.fd < 0)
            return true;
        const bool ok = ::close(sink.fd) == 0;
        sink.fd = -1;
        return ok;
    }
};

CClipWriter::CClipWriter() = default;

CClipWriter::~CClipWriter()
{
    if (m_state)
        Close();
}

bool CClipWriter::IsOpen() const
{
    return m_state != nullptr;
}
int64_t CClipWriter::Frames() const
{
    return m_state ? m_state->frames : 0;
}
std::string CClipWriter::EncoderName() const
{
    return m_state ? m_state->encoder : std::string();
}

bool CClipWriter::Open(const std::string& path, int width, int height, int fps)
{
    if (m_state || width <= 0 || height <= 0 || fps <= 0)
        return false;
    // The encoders' own progress lines stay out of the program's output.
    av_log_set_level(AV_LOG_ERROR);
    auto s = std::make_unique<State>();
    s->fps = fps;
    if (avformat_alloc_output_context2(&s->format, nullptr, "mp4", path.c_str()) < 0 || !s->format)
        return false;
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder)
        return false;
    s->encoder = encoder->name;
    s->stream = avformat_new_stream(s->format, nullptr);
    s->codec = avcodec_alloc_context3(encoder);
    if (!s->stream || !s->codec)
        return false;
    s->codec->width = width & ~1;
    s->codec->height = height & ~1;
    s->codec->pix_fmt = AV_PIX_FMT_YUV420P;
    s->codec->time_base = AVRational{1, fps};
    s->codec->framerate = AVRational{fps, 1};
    s->codec->gop_size = fps * 2;
    s->codec->max_b_frames = 0; // packets leave in frame order, each as its frame is sent
    s->codec->bit_rate = 2000000;
    if (s->format->oformat->flags & AVFMT_GLOBALHEADER)
        s->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    AVDictionary* options = nullptr;
    if (s->encoder == "libx264") {
        av_dict_set(&options, "preset", "ultrafast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
    }
    const int opened = avcodec_open2(s->codec, encoder, &options);
    av_dict_free(&options);
    if (opened < 0 || avcodec_parameters_from_context(s->stream->codecpar, s->codec) < 0)
        return false;
    s->stream->time_base = s->codec->time_base;
    s->sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (s->sink.fd < 0)
        return false;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer)
        return false;
    s->io = avio_alloc_context(buffer, kIoBufferBytes, 1, &s->sink, nullptr, WriteToFile, SeekInFile);
    if (!s->io) {
        av_free(buffer);
        return false;
    }
    s->format->pb = s->io;
    s->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    AVDictionary* muxOptions = nullptr;
    av_dict_set(&muxOptions, "movflags", "+faststart", 0);
    const int header = avformat_write_header(s->format, &muxOptions);
    av_dict_free(&muxOptions);
    if (header < 0)
        return false;
    s->headerWritten = true;
    s->frame = av_frame_alloc();
    s->packet = av_packet_alloc();
    if (!s->frame || !s->packet)
        return false;
    s->frame->format = s->codec->pix_fmt;
    s->frame->width = s->codec->width;
    s->frame->height = s->codec->height;
    if (av_frame_get_buffer(s->frame, 0) < 0)
        return false;
    m_state = std::move(s);
    return true;
}

bool CClipWriter::Drain(bool flush)
{
    State& s = *m_state;
    if (flush && avcodec_send_frame(s.codec, nullptr) < 0)
        return false;
    for (;;) {
        const int r = avcodec_receive_packet(s.codec, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        // A frame lasts until the next one starts (the muxer takes that from their times); the
        // last lasts one frame time, without which the muxer's edit list leaves it out.
        s.packet->duration = 1;
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0)
            return false;
    }
}

bool CClipWriter::Encode(int64_t slot)
{
    State& s = *m_state;
    s.frame->pts = slot;
    if (avcodec_send_frame(s.codec, s.frame) < 0 || !Drain(false)) {
        s.failed = true;
        return false;
    }
    s.lastSlot = slot;
    ++s.frames;
    return true;
}

bool CClipWriter::Write(const QImage& image, int64_t elapsedMs)
{
    if (!m_state || m_state->failed || image.isNull())
        return false;
    State& s = *m_state;
    int64_t slot = s.lastSlot + 1;
    if (s.frames == 0)
        slot = 0;
    else if (elapsedMs >= 0)
        slot = (elapsedMs * s.fps + 500) / 1000;
    if (slot <= s.lastSlot)
        return true;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    s.scale = sws_getCachedContext(s.scale, rgb.width(), rgb.height(), AV_PIX_FMT_BGRA, s.codec->width, s.codec->height,
                                   AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scale || av_frame_make_writable(s.frame) < 0) {
        s.failed = true;
        return false;
    }
    const uint8_t* src[1] = {rgb.constBits()};
    const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
    sws_scale(s.scale, src, stride, 0, rgb.height(), s.frame->data, s.frame->linesize);
    return Encode(slot);
}

bool CClipWriter::Close(int64_t elapsedMs)
{
    if (!m_state)
        return false;
    State& s = *m_state;
    bool ok = !s.failed;
    // The picture last written stays until the end: it is written once more at the clip's last
    // frame time (a paused picture, or frames that stopped coming).
    const int64_t endSlots = elapsedMs < 0 ? 0 : (elapsedMs * s.fps + 500) / 1000;
    if (ok && s.frames > 0 && endSlots - 1 > s.lastSlot)
        ok = Encode(endSlots - 1);
    ok = ok && Drain(true);
    if (s.headerWritten && av_write_trailer(s.format) < 0)
        ok = false;
    if (s.io) {
        avio_flush(s.io);
        if (s.io->error < 0)
            ok = false;
    }
    s.CloseIo();
    if (!s.CloseFile())
        ok = false;
    m_state.reset();
    return ok;
}

} // namespace Rewinder
