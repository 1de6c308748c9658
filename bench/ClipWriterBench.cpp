// Recording a clip: 250 frames (10 record seconds) of the simulated picture through the clip
// writer into an MP4 file, against a bare libavcodec loop doing the same work: the same
// encoder and options, the same colour conversion, the packets muxed into an MP4 file with
// its index moved to the front. The frames are drawn before the clock runs.
#include "BenchSize.h"
#include "Rewinder/ClipWriter.h"

#include "Streamloom/FrameArt.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <vector>

namespace {

const int64_t kFrom = 1798761600;
const int kClipFrames = DoorwardBench::Sized(250, 5);
constexpr int kFps = Streamloom::CFrameArt::kFramesPerSecond;

const std::vector<QImage>& Frames()
{
    static const std::vector<QImage> frames = []() {
        std::vector<QImage> out;
        for (int i = 0; i < kClipFrames; ++i)
            out.push_back(Streamloom::CFrameArt::Make("Bench camera", kFrom * 1000 + i * 40));
        return out;
    }();
    return frames;
}

void BM_BareEncodeLoop(benchmark::State& state)
{
    av_log_set_level(AV_LOG_ERROR);
    QTemporaryDir dir;
    const std::string path = dir.filePath("bare.mp4").toStdString();
    const std::vector<QImage>& frames = Frames();
    const int w = Streamloom::CFrameArt::kWidth, h = Streamloom::CFrameArt::kHeight;
    int64_t written = 0;
    for (auto _ : state) {
        AVFormatContext* format = nullptr;
        avformat_alloc_output_context2(&format, nullptr, "mp4", path.c_str());
        const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
        if (!encoder)
            encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        AVStream* stream = avformat_new_stream(format, nullptr);
        AVCodecContext* codec = avcodec_alloc_context3(encoder);
        codec->width = w;
        codec->height = h;
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->time_base = AVRational{1, kFps};
        codec->framerate = AVRational{kFps, 1};
        codec->gop_size = kFps * 2;
        codec->bit_rate = 2000000;
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        if (std::string(encoder->name) == "libx264") {
            av_dict_set(&options, "preset", "ultrafast", 0);
            av_dict_set(&options, "tune", "zerolatency", 0);
        }
        avcodec_open2(codec, encoder, &options);
        av_dict_free(&options);
        avcodec_parameters_from_context(stream->codecpar, codec);
        stream->time_base = codec->time_base;
        avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE);
        AVDictionary* mux = nullptr;
        av_dict_set(&mux, "movflags", "+faststart", 0);
        const int header = avformat_write_header(format, &mux);
        av_dict_free(&mux);
        if (header < 0) {
            state.SkipWithError("the bare file does not open");
            break;
        }
        AVFrame* frame = av_frame_alloc();
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = w;
        frame->height = h;
        av_frame_get_buffer(frame, 0);
        AVPacket* packet = av_packet_alloc();
        SwsContext* scale =
            sws_getContext(w, h, AV_PIX_FMT_BGRA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        auto drain = [&]() {
            while (avcodec_receive_packet(codec, packet) == 0) {
                packet->duration = 1;
                av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
                packet->stream_index = stream->index;
                av_interleaved_write_frame(format, packet);
            }
        };
        for (int i = 0; i < kClipFrames; ++i) {
            av_frame_make_writable(frame);
            const uint8_t* src[1] = {frames[i].constBits()};
            const int stride[1] = {static_cast<int>(frames[i].bytesPerLine())};
            sws_scale(scale, src, stride, 0, h, frame->data, frame->linesize);
            frame->pts = i;
            avcodec_send_frame(codec, frame);
            drain();
        }
        avcodec_send_frame(codec, nullptr);
        drain();
        av_write_trailer(format);
        sws_freeContext(scale);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avio_closep(&format->pb);
        avformat_free_context(format);
        written += kClipFrames;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
}

void BM_ClipWriter(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("clip.mp4").toStdString();
    const std::vector<QImage>& frames = Frames();
    int64_t written = 0;
    for (auto _ : state) {
        Rewinder::CClipWriter writer;
        if (!writer.Open(path, Streamloom::CFrameArt::kWidth, Streamloom::CFrameArt::kHeight, kFps)) {
            state.SkipWithError("the clip does not open");
            break;
        }
        for (const QImage& f : frames)
            writer.Write(f);
        if (!writer.Close()) {
            state.SkipWithError("the clip does not close");
            break;
        }
        written += kClipFrames;
    }
    Rewinder::CClipWriter probe;
    if (probe.Open(path, 64, 64, kFps))
        state.SetLabel(probe.EncoderName());
    state.counters["fps"] = benchmark::Counter(static_cast<double>(written), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BareEncodeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClipWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv); // the picture draws text
    Frames();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
