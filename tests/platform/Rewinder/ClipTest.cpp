/*
 * Recordings made during playback are checked here by opening the saved mp4, decoding it and
 * reading the time drawn into its pictures, then comparing that with what the player reported to
 * its observer. The fixture puts one camera with a 60-second file on the recorder; a test starts
 * playback, starts a recording, renders frames, stops, unregisters its observer and only then
 * examines the clip. Tests on the manual clock advance time themselves and can expect exact frame
 * counts, while those on the steady clock allow tolerances. The recorder and the clip space
 * setting are shared by the whole process, so the fixture resets them around each test.
 */
#include "Rewinder/CaptureFiles.h"
#include "Rewinder/ClipWriter.h"
#include "Rewinder/PlaybackCamera.h"
#include "Rewinder/RewinderRecords.h"

#include "TempHome.h"

#include "Site/Clock.h"
#include "Site/Recorder.h"
#include "Streamloom/FrameArt.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using Streamloom::CFrameArt;

namespace {

// In seconds, like all record times here; only the stamp passed to CFrameArt::Make in the writer
// test is in milliseconds, hence the factor of 1000 there.
const int64_t kFrom = 1798761600;

// Uses the same id and name as the recorder entry made in SetUp, so the two must be changed
// together.
class CCamera : public orvane::ICamera {
public:
    CCamera()
    {
        m_struct.strCameraId = "c1";
        // The slash and the two dots are deliberate: the first test checks that neither reaches
        // the clip's file name.
        m_struct.strName = "Gate/../camera";
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }
    orvane::CameraStruct m_struct;
};

// Keeps every notification in arrival order. The lock lets the player report from another thread
// while the test reads.
class CReports : public Rewinder::CPlaybackObserver {
public:
    void OnNotify(const Param& p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        params.push_back(p);
    }
    std::vector<Param> Take()
    {
        // Returns a copy and leaves the list as it is, so several helpers can search the same
        // reports and a later call sees the earlier ones again.
        std::lock_guard<std::mutex> lock(m_mutex);
        return params;
    }
    std::mutex m_mutex;
    std::vector<Param> params;
};

// What a clip holds, read back with libavformat: frame count, the index position, the
// decoded record seconds of its first and last frames.
struct ClipContents {
    int frames = 0;
    int packets = 0;
    // Packets the decoder rejected with an error other than "try again".
    int refused = 0;
    // -1 means that no frame was decoded, -2 that the frame's stamp could not be read. Neither can
    // equal a real record second, so a comparison with the reported times fails in both cases.
    int64_t firstSecond = -1;
    int64_t lastSecond = -1;
    bool indexFirst = false;
    std::string codec;
    int width = 0;
    int height = 0;
    double seconds = -1; // how long it plays, as the container says
    // Each decoded frame: when it plays in the clip and the record time it shows, in seconds.
    struct Shown {
        double at = 0;
        double record = 0;
    };
    // Holds only frames with both a readable stamp and a timestamp, so it can be shorter than the
    // frame count.
    std::vector<Shown> shown;
};

QImage ToImage(const AVFrame* frame)
{
    // Format_RGB32 lies in memory as blue, green, red, filler on little-endian machines, which is
    // why the scaler is asked for BGRA. Size is unchanged, so only the pixel format is converted.
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    SwsContext* sws =
        sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), frame->width,
                       frame->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    uint8_t* dst[1] = {image.bits()};
    // The stride comes from the image because QImage may pad its rows.
    const int stride[1] = {static_cast<int>(image.bytesPerLine())};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
    sws_freeContext(sws);
    return image;
}

// If the file cannot be opened as media, the defaults come back: zero frames, seconds of -1 and an
// empty frame list.
ClipContents ReadClip(const std::string& path)
{
    ClipContents out;
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) {
        // The first 4096 bytes are enough because only the box names are searched for. With "moov"
        // at 36 and no "mdat" in this range the index is first; with neither name found the answer
        // is false.
        const QByteArray head = file.read(4096);
        const int moov = head.indexOf("moov");
        const int mdat = head.indexOf("mdat");
        out.indexFirst = moov >= 0 && (mdat < 0 || moov < mdat);
    }
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
        return out;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
    out.codec = decoder->name;
    out.width = format->streams[index]->codecpar->width;
    out.height = format->streams[index]->codecpar->height;
    const AVStream* stream = format->streams[index];
    // The stream's duration counts in its own time base: 6200 units of 1/1000 give 6.2 seconds.
    // The container's duration, in AV_TIME_BASE units, is used only when the stream has none.
    if (stream->duration != AV_NOPTS_VALUE)
        out.seconds = stream->duration * av_q2d(stream->time_base);
    else if (format->duration != AV_NOPTS_VALUE)
        out.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
    AVCodecContext* codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
    // Has to be set before avcodec_open2, which reads it. With one thread the decoder adds no
    // frame-threading delay.
    codec->thread_count = 1;
    avcodec_open2(codec, decoder, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Empties the decoder of finished frames. The loop ends both when it wants more input and when
    // it is fully drained, so the same lambda serves during reading and after the flush.
    auto take = [&]() {
        while (avcodec_receive_frame(codec, frame) == 0) {
            CFrameArt::Stamp stamp;
            const bool read = CFrameArt::Decode(ToImage(frame), stamp);
            const int64_t second = read ? stamp.i64Second : -2;
            // The stamp's second and frame number become one time: frame 5 of second kFrom + 2 at
            // 25 frames a second gives kFrom + 2.2.
            if (read && frame->best_effort_timestamp != AV_NOPTS_VALUE)
                out.shown.push_back({frame->best_effort_timestamp * av_q2d(stream->time_base),
                                     stamp.i64Second + stamp.iFrame / double(CFrameArt::kFramesPerSecond)});
            if (out.frames == 0)
                out.firstSecond = second;
            out.lastSecond = second;
            ++out.frames;
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            // Counted before the packet is sent, so a packet that is refused or gives no picture
            // shows up as a difference between packets and frames.
            ++out.packets;
            int sent;
            // EAGAIN means the decoder has not consumed the packet and its output must be taken
            // first; the same packet is then offered again.
            while ((sent = avcodec_send_packet(codec, packet)) == AVERROR(EAGAIN))
                take();
            if (sent < 0)
                ++out.refused;
            take();
        }
        av_packet_unref(packet);
    }
    // A null packet tells the decoder that the input has ended. Without this flush the frames it
    // still holds would be missing from the count and lastSecond would be too early.
    avcodec_send_packet(codec, nullptr);
    take();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    return out;
}

} // namespace

class ClipTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        // The recorder is a single shared instance, so whatever is in it goes before this test's
        // camera is put there.
        Site::CRecorder::Instance().Clear();
        m_clock.Set(1000000);
        Site::RecorderCamera rc;
        rc.strId = "c1";
        rc.strName = "Gate/../camera";
        // The same range, name and numbers as the CPlaybackFile objects the tests hand to the
        // player.
        rc.files = {{kFrom, kFrom + 60, "a.mp4", 100, 0}};
        Site::CRecorder::Instance().Put(rc);
    }
    void TearDown() override
    {
        // Lifts the space limit even when a test left early on a failed assertion, so the next
        // test does not start with a full disk.
        Rewinder::Testing::SetClipSpace(-1);
        Site::CRecorder::Instance().Clear();
    }
    // Plays from two seconds into the file and shows the first picture, so a recording started
    // next has something to open with. A failed ASSERT here leaves only this helper; the calling
    // test runs on.
    void Play(Rewinder::CPlaybackCamera& play)
    {
        Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 100, 0);
        ASSERT_TRUE(play.SetParams(0, &m_camera, {&a}));
        Rewinder::PlaybackParam param;
        param.i64StartTime = kFrom + 2;
        ASSERT_TRUE(play.StartSequencePlayback(param));
        play.RenderNow();
    }
    // Starts a recording; the picture shown at its start opens the clip.
    void Record(Rewinder::CPlaybackCamera& play)
    {
        // The clock stands still for this render, so it adds exactly one frame. This is the "1 +"
        // in the frame counts below.
        ASSERT_TRUE(play.StartClips());
        play.RenderNow();
    }
    // Record time moves frame by frame, so every frame is drawn and written.
    void Frames(Rewinder::CPlaybackCamera& play, int n)
    {
        for (int i = 0; i < n; ++i) {
            // At 25 frames a second each step is 40 ms, so 75 calls advance the clock by 3000 ms.
            m_clock.Set(m_clock.NowMs() + 1000 / CFrameArt::kFramesPerSecond);
            play.RenderNow();
        }
    }
    // Clip files left in the capture folder.
    static QStringList Clips()
    {
        return QDir(QString::fromStdString(Rewinder::CaptureFolder())).entryList({"*.mp4"}, QDir::Files);
    }
    static std::vector<int> ClipKinds(CReports& reports)
    {
        // Only kinds from 17 up concern clips. Other playback reports are dropped so that a test
        // can compare the exact sequence.
        std::vector<int> kinds;
        for (const auto& p : reports.Take())
            if (p.iKind >= 17)
                kinds.push_back(p.iKind);
        return kinds;
    }
    static bool Has(CReports& reports, int kind)
    {
        for (const auto& p : reports.Take())
            if (p.iKind == kind)
                return true;
        return false;
    }
    static Streamloom::VideoFileInfo FileOf(CReports& reports, int kind)
    {
        // The first match wins. If there is none, the empty result has an empty path, which
        // callers assert on before they open the file.
        for (const auto& p : reports.Take())
            if (p.iKind == kind)
                return p.file;
        return Streamloom::VideoFileInfo();
    }
    // The clock and camera belong to the fixture, so they outlive the players in the test bodies
    // that hold pointers to them.
    Site::CManualClock m_clock;
    CCamera m_camera;
};

TEST_F(ClipTest, AClipHoldsTheFramesShownWithItsIndexFirst)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CReports reports;
    play.RegisterObserver(&reports);
    Play(play);
    Record(play);
    EXPECT_FALSE(play.StartClips()) << "one recording at a time";
    Frames(play, 75); // three record seconds
    play.StopClips();
    play.RenderNow();
    // The observer is declared after the player and so is destroyed before it; unregistering first
    // keeps the player from being left with a dead pointer.
    play.SyncUnregisterObserver(&reports);
    std::vector<int> kinds;
    Streamloom::VideoFileInfo saved;
    for (const auto& p : reports.Take()) {
        if (p.iKind >= 17)
            kinds.push_back(p.iKind);
        if (p.iKind == 20)
            saved = p.file;
    }
    // 17 opens a recording, 20 carries its last saved file and 18 closes it. The single 17 also
    // shows that the refused second start reported nothing.
    EXPECT_EQ(kinds, (std::vector<int>{17, 20, 18}));
    ASSERT_FALSE(saved.strFilePath.empty());
    // Searching backwards from position 0 can match only at the very beginning, so a result of 0
    // means the path starts with the folder.
    EXPECT_EQ(saved.strFilePath.rfind(Rewinder::CaptureFolder(), 0), 0u) << "inside the capture folder";
    EXPECT_EQ(saved.strFileName.find('/'), std::string::npos);
    EXPECT_EQ(saved.strFileName.find(".."), std::string::npos) << "device text never makes a path";
    const ClipContents clip = ReadClip(saved.strFilePath);
    EXPECT_EQ(clip.frames, 1 + 75) << "the picture at the start, then every frame shown";
    EXPECT_TRUE(clip.indexFirst);
    EXPECT_EQ(clip.packets, clip.frames);
    EXPECT_EQ(clip.refused, 0);
    EXPECT_EQ(clip.firstSecond, saved.i64StartTime);
    EXPECT_EQ(clip.lastSecond, saved.i64EndTime);
    EXPECT_EQ(saved.i64StartTime, kFrom + 2);
    // The opening picture is at kFrom + 2 and the 75th frame after it is 75 * 40 ms = 3 s later,
    // the first frame of second kFrom + 5.
    EXPECT_EQ(saved.i64EndTime, kFrom + 5);
}

TEST_F(ClipTest, AClipOfConvertPlayHasTheChosenResolution)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CReports reports;
    play.RegisterObserver(&reports);
    // Play cannot be used here because conversion and resolution have to be in the parameters when
    // playback starts.
    Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 100, 0);
    ASSERT_TRUE(play.SetParams(0, &m_camera, {&a}));
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom + 2;
    param.bConvert = true;
    param.iResolution = 1; // CIF
    ASSERT_TRUE(play.StartSequencePlayback(param));
    play.RenderNow();
    Record(play);
    Frames(play, 50);
    play.StopClips();
    play.RenderNow();
    play.SyncUnregisterObserver(&reports);
    Streamloom::VideoFileInfo saved;
    for (const auto& p : reports.Take())
        if (p.iKind == 20)
            saved = p.file;
    ASSERT_FALSE(saved.strFilePath.empty());
    const ClipContents clip = ReadClip(saved.strFilePath);
    EXPECT_EQ(clip.width, 352);
    EXPECT_EQ(clip.height, 288);
    EXPECT_EQ(clip.frames, 1 + 50);
    EXPECT_EQ(clip.firstSecond, saved.i64StartTime) << "the scaled picture still shows its time";
    EXPECT_EQ(clip.lastSecond, saved.i64EndTime);
}

TEST_F(ClipTest, ASplitSavesEachFileAndTheNextStartsWhereItEnded)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CReports reports;
    play.RegisterObserver(&reports);
    play.SetClipSplitSeconds(2);
    Play(play);
    Record(play);
    Frames(play, 125); // five record seconds: files of two seconds
    // The recording is not stopped separately: ending playback must also save the last file and
    // close the recording.
    play.StopPlayback(false, 0, 0);
    play.RenderNow();
    play.SyncUnregisterObserver(&reports);
    std::vector<Streamloom::VideoFileInfo> files;
    std::vector<int> kinds;
    for (const auto& p : reports.Take()) {
        if (p.iKind >= 17)
            kinds.push_back(p.iKind);
        if (p.iKind == 19 || p.iKind == 20)
            files.push_back(p.file);
    }
    // 19 reports a file finished by a split, 20 the one finished by the stop. The frames run from
    // kFrom + 2.00 to kFrom + 7.00, so the files cover seconds 2 to 3, 4 to 5 and 6 to 7.
    EXPECT_EQ(kinds, (std::vector<int>{17, 19, 19, 20, 18}));
    ASSERT_EQ(files.size(), 3u);
    int total = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        const ClipContents clip = ReadClip(files[i].strFilePath);
        EXPECT_EQ(clip.firstSecond, files[i].i64StartTime) << i;
        EXPECT_EQ(clip.lastSecond, files[i].i64EndTime) << i;
        // Each file plays from its own start: its first frame at 0, and every frame when it
        // showed after that one (record time moved one frame per frame time).
        ASSERT_FALSE(clip.shown.empty()) << i;
        EXPECT_NEAR(clip.shown.front().at, 0, 0.001) << "file " << i;
        // Both times are taken relative to the file's first frame: a picture stamped 1.2 s after
        // the first one must also play 1.2 s after it.
        double worst = 0;
        for (const ClipContents::Shown& f : clip.shown)
            worst = std::max(worst, std::abs((f.record - clip.shown.front().record) - (f.at - clip.shown.front().at)));
        EXPECT_LT(worst, 0.5 / CFrameArt::kFramesPerSecond) << "file " << i << ": seconds a frame plays off its time";
        if (i > 0) {
            // The end time names the last second shown, inclusive, so a file that ends in second 3
            // is followed by one that starts in second 4.
            EXPECT_EQ(files[i].i64StartTime, files[i - 1].i64EndTime + 1) << "no second lost between files";
        }
        total += clip.frames;
    }
    EXPECT_EQ(total, 1 + 125);
}

TEST_F(ClipTest, WriterRefusesAPathItCannotCreate)
{
    Rewinder::CClipWriter writer;
    EXPECT_FALSE(writer.Open(m_home.PathUtf8() + "missing/folder/x.mp4", 704, 576, 25));
    // After a failed Open the writer must turn frames down with false.
    EXPECT_FALSE(writer.Write(CFrameArt::Make("x", kFrom * 1000)));
}

TEST_F(ClipTest, AClipLastsAsLongAsItsRecordingRanOnARealClock)
{
    // The machine's own clock: frames come as fast as the render thread and the encoder
    // manage, and the clip must still last as long as the operator recorded.
    Site::CSteadyClock steady;
    using P = Rewinder::CPlaybackCamera;
    // The set function runs once the first picture is shown and before recording starts, so the
    // whole clip has one speed.
    struct Row {
        const char* name;
        std::function<void(P&)> set;
        double recordPerSecond; // record seconds shown per second of recording
        bool reverse = false;
    };
    const std::vector<Row> rows = {
        {"normal speed", [](P&) {}, 1},
        {"four times as fast",
         [](P& p) {
             p.Fast();
             p.Fast();
         },
         4},
        {"a quarter of the speed",
         [](P& p) {
             p.Slow();
             p.Slow();
         },
         0.25},
        {"paused", [](P& p) { p.Pause(true); }, 0},
        {"reverse", [](P&) {}, 1, true},
    };
    struct Run {
        std::unique_ptr<P> play;
        CReports reports;
        int64_t startMs = 0;
        int64_t stopMs = 0;
    };
    // Sized once and never grown: each player holds a pointer to its run's reports, and the mutex
    // inside makes a Run impossible to copy or move.
    std::vector<Run> runs(rows.size());
    Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 100, 0);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        Run& run = runs[i];
        run.play = std::make_unique<P>(&steady);
        run.play->RegisterObserver(&run.reports);
        ASSERT_TRUE(run.play->SetParams(0, &m_camera, {&a}));
        Rewinder::PlaybackParam param;
        // Reverse play starts late in the file to have record time to go back through. Forward at
        // four times the speed uses about 16 s in the 4 s of recording, well inside the file.
        param.i64StartTime = rows[i].reverse ? kFrom + 50 : kFrom + 2;
        ASSERT_TRUE(rows[i].reverse ? run.play->StartReversePlayback(param) : run.play->StartSequencePlayback(param));
        run.play->RenderNow();
        rows[i].set(*run.play);
        run.play->RenderNow();
    }
    // All record at once, so the machine is as busy as with several windows.
    for (Run& run : runs) {
        // Read just before the start, as stopMs is just before the stop. The runs start and stop
        // one after another, so each needs its own pair of times.
        run.startMs = steady.NowMs();
        ASSERT_TRUE(run.play->StartClips());
    }
    std::this_thread::sleep_until(std::chrono::steady_clock::now() + std::chrono::seconds(4));
    for (Run& run : runs) {
        run.stopMs = steady.NowMs();
        run.play->StopClips();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        Run& run = runs[i];
        run.play->RenderNow();
        run.play->SyncUnregisterObserver(&run.reports);
        const Streamloom::VideoFileInfo saved = FileOf(run.reports, 20);
        ASSERT_FALSE(saved.strFilePath.empty());
        const ClipContents clip = ReadClip(saved.strFilePath);
        const double recorded = (run.stopMs - run.startMs) / 1000.0;
        // For 4 s of recording the tolerance is 0.08 s, two frame times.
        EXPECT_NEAR(clip.seconds, recorded, recorded * 0.02) << "the clip plays as long as it was recorded";
        EXPECT_EQ(clip.refused, 0);
        EXPECT_EQ(clip.firstSecond, saved.i64StartTime);
        EXPECT_EQ(clip.lastSecond, saved.i64EndTime);
        const double shown = static_cast<double>(clip.lastSecond - clip.firstSecond) * (rows[i].reverse ? -1 : 1);
        // The margin is wide because whole seconds are subtracted, which alone can be off by
        // nearly one: 2.9 to 6.1 is 3.2 s but counts as 4.
        EXPECT_NEAR(shown, rows[i].recordPerSecond * recorded, 1.5) << "the record time it shows";
        // Each frame plays when it was shown: the record time it shows has moved on from the
        // first frame's by the speed times its place in the clip (a slow play's frames are
        // spread over the clip, not packed at its start).
        const double speed = rows[i].recordPerSecond * (rows[i].reverse ? -1 : 1);
        ASSERT_FALSE(clip.shown.empty());
        // A paused clip has no speed to divide by; the check of shown record time above covers it.
        // At a quarter of the speed, a picture 0.5 record seconds on belongs at 0.5 / 0.25 = 2 s
        // in the clip.
        if (speed != 0) {
            double worst = 0;
            for (const ClipContents::Shown& f : clip.shown)
                worst = std::max(worst, std::abs((f.record - clip.shown.front().record) / speed - f.at));
            EXPECT_LT(worst, 0.5) << "seconds between when a frame plays and when it showed";
        }
    }
}

namespace {

// A draw callback that takes 30 ms, and the times it was called at.
std::mutex g_drawMutex;
std::vector<std::chrono::steady_clock::time_point> g_draws;
void SlowDraw(long, HDC, long)
{
    {
        std::lock_guard<std::mutex> lock(g_drawMutex);
        // Noted before the sleep, so the gap between two entries runs from the start of one
        // drawing to the start of the next.
        g_draws.push_back(std::chrono::steady_clock::now());
    }
    // Sleeps with the lock released, so the test is not held up when it copies the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

} // namespace

TEST_F(ClipTest, FramesKeepTheirScheduleWhenDrawingTakesTime)
{
    // Ticks are due every 40 ms from the first one, so 30 ms of drawing does not push the next
    // frame later. A wait of 40 ms after each frame would space every two frames at least
    // 70 ms apart, whatever the load; on the schedule most are 40 ms apart, and a tick that
    // load makes late is followed by a shorter gap.
    Site::CSteadyClock steady;
    Rewinder::CPlaybackCamera play(&steady);
    {
        std::lock_guard<std::mutex> lock(g_drawMutex);
        // The list is global and would otherwise keep times from an earlier run in the same
        // process, when tests are repeated.
        g_draws.clear();
    }
    play.RegisterDrawFun(&SlowDraw, 0, 0);
    Rewinder::CPlaybackFile a(kFrom, kFrom + 60, "a.mp4", 100, 0);
    ASSERT_TRUE(play.SetParams(0, &m_camera, {&a}));
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom + 2;
    ASSERT_TRUE(play.StartSequencePlayback(param));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    play.RegisterDrawFun(nullptr, 0, 0);
    std::vector<std::chrono::steady_clock::time_point> draws;
    {
        std::lock_guard<std::mutex> lock(g_drawMutex);
        draws = g_draws;
    }
    // Three draws give at least two gaps to choose the shortest from.
    ASSERT_GE(draws.size(), 3u);
    auto shortest = std::chrono::steady_clock::duration::max();
    for (size_t i = 1; i < draws.size(); ++i)
        shortest = std::min(shortest, draws[i] - draws[i - 1]);
    // 60 lies between the 40 ms of the schedule and the 70 ms of a wait after each drawing, so one
    // gap below it is enough to tell them apart.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(shortest).count(), 60)
        << draws.size() << " frames drawn";
}

TEST_F(ClipTest, APauseLastsInTheClipAsLongAsItWasShown)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CReports reports;
    play.RegisterObserver(&reports);
    Play(play);
    const int64_t start = m_clock.NowMs();
    Record(play);
    // Lets time pass in frame-sized steps with a render at each; 1600 ms makes 40 renders.
    auto hold = [&](int64_t ms) {
        for (int64_t t = 0; t < ms; t += 40) {
            m_clock.Set(m_clock.NowMs() + 40);
            play.RenderNow();
        }
    };
    Frames(play, 50); // two seconds played
    ASSERT_TRUE(play.Pause(true));
    hold(1600);
    ASSERT_TRUE(play.Pause(false));
    Frames(play, 25);
    ASSERT_TRUE(play.Pause(true));
    hold(1600); // stopped while paused
    // 50 frames, a pause, 25 frames and a pause: 2000 + 1600 + 1000 + 1600 ms.
    ASSERT_EQ(m_clock.NowMs() - start, 6200);
    play.StopClips();
    play.RenderNow();
    play.SyncUnregisterObserver(&reports);
    const Streamloom::VideoFileInfo saved = FileOf(reports, 20);
    ASSERT_FALSE(saved.strFilePath.empty());
    const ClipContents clip = ReadClip(saved.strFilePath);
    EXPECT_NEAR(clip.seconds, 6.2, 0.001);
    // The 40 renders of the first pause add no frames; the held picture simply lasts until the
    // next one. The second pause has no next picture, so one closing frame gives it its length,
    // for 77 in all.
    EXPECT_EQ(clip.frames, 1 + 50 + 25 + 1) << "the paused picture closes the clip";
    EXPECT_EQ(clip.firstSecond, kFrom + 2);
    EXPECT_EQ(clip.lastSecond, kFrom + 5) << "three record seconds were shown";
}

TEST_F(ClipTest, AFullDiskEndsTheRecordingWithAFailureAndLeavesNoFile)
{
    struct Row {
        const char* name;
        bool fullWhileRecording; // else the disk fills just before the operator stops
        // The failure takes the place of the saved report, 20, between the start and the end of
        // the recording.
        std::vector<int> kinds;
        int failure;
    };
    const Row rows[] = {
        {"a write in the middle fails", true, {17, 21, 18}, 21},
        {"the save at the stop fails", false, {17, 22, 18}, 22},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rewinder::CPlaybackCamera play(&m_clock);
        CReports reports;
        play.RegisterObserver(&reports);
        Play(play);
        Record(play);
        Frames(play, 25);
        // Set only after 25 frames, so the clip is already open and the failure comes from writing
        // or saving, not from creating the file.
        Rewinder::Testing::SetClipSpace(0);
        if (row.fullWhileRecording) {
            // The muxer's buffer fills within a few frames; the failure is reported then.
            for (int i = 0; i < 250 && !Has(reports, row.failure); ++i)
                Frames(play, 1);
            EXPECT_TRUE(Has(reports, row.failure)) << "reported while recording, not at the stop";
            // The failure ends the recording by itself. The StopClips below then has nothing to
            // stop, and the expected kinds hold just one 18.
            EXPECT_FALSE(play.IsClips());
            play.RenderNow();
        }
        play.StopClips();
        play.RenderNow();
        Rewinder::Testing::SetClipSpace(-1);
        // Compared before the next recording starts, since the same observer goes on collecting
        // its reports.
        EXPECT_EQ(ClipKinds(reports), row.kinds);
        Rewinder::CPlaybackObserver::Param failure;
        for (const auto& p : reports.Take())
            if (p.iKind == row.failure)
                failure = p;
        EXPECT_EQ(failure.iErrorModule, Rewinder::kErrorSource);
        EXPECT_EQ(failure.iErrorCode, Rewinder::kErrWriteFailed);
        ASSERT_FALSE(failure.file.strFilePath.empty()) << "the failure names its clip";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(failure.file.strFilePath)));
        EXPECT_TRUE(Clips().isEmpty()) << Clips().join(", ").toStdString();

        // With room again the next recording is saved.
        Record(play);
        Frames(play, 25);
        play.StopClips();
        play.RenderNow();
        play.SyncUnregisterObserver(&reports);
        // The failed recording sent no 20, so the first one found belongs to the new clip.
        const Streamloom::VideoFileInfo saved = FileOf(reports, 20);
        ASSERT_FALSE(saved.strFilePath.empty());
        EXPECT_EQ(ReadClip(saved.strFilePath).frames, 1 + 25);
        // Both rows use the same capture folder, and the next one expects it to be empty after its
        // failure.
        QFile::remove(QString::fromStdString(saved.strFilePath));
    }
}
