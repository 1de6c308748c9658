// The per-frame path of playback (advance, drawing the picture, the draw callback drawing the
// zoom frame on a GDI surface, the hand-over to the GUI thread) against the bare QPainter
// drawing of the same picture and frame into a reused QImage. Times are wall-clock: the path
// runs on the library's render thread.
#include "Rewinder/PlaybackCamera.h"

#include "Site/Clock.h"
#include "Site/Recorder.h"
#include "Streamloom/FrameArt.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const int64_t kFrom = 1798761600;

class CBenchCamera : public orvane::ICamera {
public:
    CBenchCamera()
    {
        m_struct.strCameraId = "bench";
        m_struct.strName = "Bench camera";
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }

private:
    orvane::CameraStruct m_struct;
};

void ZoomFrame(long, HDC dc, long)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0xA8A8AC);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 100, 100, nullptr);
    LineTo(dc, 400, 100);
    LineTo(dc, 400, 300);
    LineTo(dc, 100, 300);
    LineTo(dc, 100, 100);
    SelectObject(dc, old);
    DeleteObject(pen);
}

void BM_BareFrameDrawing(benchmark::State& state)
{
    QImage image;
    int64_t ms = kFrom * 1000;
    const QColor frame(0xAC, 0xA8, 0xA8);
    for (auto _ : state) {
        Streamloom::CFrameArt::Draw(image, "Bench camera", ms);
        // The zoom frame's four one-pixel edges, drawn the cheapest way QPainter offers.
        QPainter painter(&image);
        painter.fillRect(QRect(100, 100, 300, 1), frame);
        painter.fillRect(QRect(400, 100, 1, 200), frame);
        painter.fillRect(QRect(101, 300, 300, 1), frame);
        painter.fillRect(QRect(100, 101, 1, 200), frame);
        painter.end();
        ms += 40;
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_PlaybackFramePath(benchmark::State& state)
{
    Site::RecorderCamera rc;
    rc.strId = "bench";
    rc.strName = "Bench camera";
    rc.files = {{kFrom, kFrom + 36000, "a.mp4", 1, 0}};
    Site::CRecorder::Instance().Put(rc);
    Site::CManualClock clock;
    Rewinder::CPlaybackCamera play(&clock);
    CBenchCamera camera;
    Rewinder::CPlaybackFile file(kFrom, kFrom + 36000, "a.mp4", 1, 0);
    play.SetParams(0, &camera, {&file});
    play.RegisterDrawFun(&ZoomFrame, 0, 0);
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom;
    play.StartSequencePlayback(param);
    for (auto _ : state) {
        clock.Set(clock.NowMs() + 40);
        play.RenderNow();
        QCoreApplication::processEvents(); // the GUI thread takes the frame
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_BareFrameDrawing)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlaybackFramePath)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
