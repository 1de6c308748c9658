#include "Rewinder/ClipWriter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace Rewinder {

struct CClipWriter::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    int64_t frames = 0;
    bool failed = false;
    bool headerWritten = false;
    std::string encoder;

    ~State() {
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

CClipWriter::CClipWriter() = default;

CClipWriter::~CClipWriter() {
    if (m_state)
        Close();
}

bool CClipWriter::IsOpen() const { return m_state != nullptr; }
int64_t CClipWriter::Frames() const { return m_state ? m_state->frames : 0; }
std::string CClipWriter::EncoderName() const { return m_state ? m_state->encoder : std::string(); }

bool CClipWriter::Open(const std::string& path, int width, int height, int fps) {
    if (m_state || width <= 0 || height <= 0 || fps <= 0)
        return false;
    // The encoders' own progress lines stay out of the program's output.
    av_log_set_level(AV_LOG_ERROR);
    auto s = std::make_unique<State>();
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
    if (avio_open(&s->format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0)
        return false;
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

bool CClipWriter::Drain(bool flush) {
    State& s = *m_state;
    if (flush && avcodec_send_frame(s.codec, nullptr) < 0)
        return false;
    for (;;) {
        const int r = avcodec_receive_packet(s.codec, s.packet);
        if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
            return true;
        if (r < 0)
            return false;
        // Every frame lasts one frame time; without it the muxer's edit list leaves out the last.
        s.packet->duration = 1;
        av_packet_rescale_ts(s.packet, s.codec->time_base, s.stream->time_base);
        s.packet->stream_index = s.stream->index;
        if (av_interleaved_write_frame(s.format, s.packet) < 0)
            return false;
    }
}

bool CClipWriter::Write(const QImage& image) {
    if (!m_state || m_state->failed || image.isNull())
        return false;
    State& s = *m_state;
    const QImage rgb = image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    s.scale = sws_getCachedContext(s.scale, rgb.width(), rgb.height(), AV_PIX_FMT_BGRA, s.codec->width,
                                   s.codec->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!s.scale || av_frame_make_writable(s.frame) < 0) {
        s.failed = true;
        return false;
    }
    const uint8_t* src[1] = {rgb.constBits()};
    const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
    sws_scale(s.scale, src, stride, 0, rgb.height(), s.frame->data, s.frame->linesize);
    s.frame->pts = s.frames;
    if (avcodec_send_frame(s.codec, s.frame) < 0 || !Drain(false)) {
        s.failed = true;
        return false;
    }
    ++s.frames;
    return true;
}

bool CClipWriter::Close() {
    if (!m_state)
        return false;
    bool ok = !m_state->failed && Drain(true);
    if (m_state->headerWritten && av_write_trailer(m_state->format) < 0)
        ok = false;
    m_state.reset();
    return ok;
}

} // namespace Rewinder
