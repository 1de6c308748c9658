/*
 * Plays two short recordings through a playback camera under a hand-set clock and checks the
 * pictures, reports and capture files that result. The fixture puts one camera with two files and
 * a gap into the shared recorder, Prepare hands matching files to the player, a start call begins
 * playback, and Wait moves time on and renders. Frames carry their own second as a readable stamp,
 * so a picture can be compared with GetOSDTime without reference images. The capture file tests
 * call the path functions directly and check names, modes and claiming by several threads.
 */
#include "Rewinder/CaptureFiles.h"
#include "Rewinder/PlaybackCamera.h"
#include "ScopedUmask.h"

#include "TempHome.h"

#include "Keel/Error.h"
#include "Site/Clock.h"
#include "Site/Recorder.h"
#include "Streamloom/FrameArt.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using Streamloom::CFrameArt;

namespace {

class CFakeCamera : public orvane::ICamera {
public:
    CFakeCamera()
    {
        // This id ties the player's camera to the recorder entry that SetUp stores under "c1"; the
        // tests that change faults or thermal data look up the same id.
        m_struct.strCameraId = "c1";
        m_struct.strName = "Gate camera";
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }

private:
    orvane::CameraStruct m_struct;
};

// Keeps the kind and flag of each report in order of arrival, so a test can compare the whole
// sequence and not just the last report. Both vectors grow together under one lock, so index i in
// one belongs to index i in the other.
class CKinds : public Rewinder::CPlaybackObserver {
public:
    void OnNotify(const Param& p) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_kinds.push_back(p.iKind);
        m_flags.push_back(p.byFlag);
    }
    std::vector<int> Kinds()
    {
        // Returns a copy made under the lock, so the caller can compare it while further reports
        // are still being added.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_kinds;
    }
    std::vector<int> Flags()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_flags;
    }

private:
    std::mutex m_mutex;
    std::vector<int> m_kinds;
    std::vector<int> m_flags;
};

const int64_t kFrom = 1798761600;

// Reads the second stamped into the picture, or -1 when no stamp can be decoded. GetOSDTime is
// also -1 when nothing plays, so comparing the two with each other is not enough: the tests also
// compare one of them with a fixed second.
int64_t ShownSecond(const QImage& image)
{
    CFrameArt::Stamp s;
    return CFrameArt::Decode(image, s) ? s.i64Second : -1;
}

// Lines drawn by the draw callback, as a zoom delegate does.
void DrawCross(long, HDC dc, long)
{
    // A COLORREF holds its bytes as blue, green, red from high to low, so 0xA8A8AC is red AC,
    // green A8, blue A8. The pixel checks therefore expect QColor(0xAC, 0xA8, 0xA8).
    HPEN pen = CreatePen(PS_SOLID, 1, 0xA8A8AC);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, 10, 10, nullptr);
    LineTo(dc, 200, 10);
    // The old pen goes back before the delete, because GDI does not free a pen that is still
    // selected into a device context.
    SelectObject(dc, old);
    DeleteObject(pen);
}

} // namespace

// Snapshots and clips go to the capture folder under the test's own data folder.
class PlaybackCameraTest : public DoorwardTest::CTempHomeTest {
protected:
    void SetUp() override
    {
        // The recorder is one instance for the whole process, so entries left by an earlier test
        // would show up here without this.
        Site::CRecorder::Instance().Clear();
        m_clock.Set(1000000);
        Site::RecorderCamera rc;
        rc.strId = "c1";
        rc.strName = "Gate camera";
        // Times are in seconds and leave a gap from kFrom + 10 to kFrom + 20. Prepare repeats the
        // same spans and names, so a change here has to be made there too.
        rc.files = {{kFrom, kFrom + 10, "a.mp4", 100, 0}, {kFrom + 20, kFrom + 30, "b.mp4", 100, 0}};
        Site::CRecorder::Instance().Put(rc);
    }
    void TearDown() override { Site::CRecorder::Instance().Clear(); }

    // Gives the player both files and the camera but does not start it. A window of 0 means frames
    // are checked through LastFrame and snapshots instead of on screen.
    bool Prepare(Rewinder::CPlaybackCamera& play, WId window = 0)
    {
        Rewinder::CPlaybackFile a(kFrom, kFrom + 10, "a.mp4", 100, 0);
        Rewinder::CPlaybackFile b(kFrom + 20, kFrom + 30, "b.mp4", 100, 0);
        return play.SetParams(window, &m_camera, {&a, &b}); // the files die here: kept as copies
    }
    // Moves the manual clock by ms and renders once, so a wait of 20 seconds costs no real time.
    // The clock has to be set first, or the rendered frame would still show the old moment.
    void Wait(int64_t ms, Rewinder::CPlaybackCamera& play)
    {
        m_clock.Set(m_clock.NowMs() + ms);
        play.RenderNow();
    }

    Site::CManualClock m_clock;
    CFakeCamera m_camera;
};

TEST_F(PlaybackCameraTest, ForwardPlayShowsAdvancingFramesAcrossTheGapToTheEnd)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CKinds kinds;
    // kinds is declared after play and so is destroyed first; it has to be unregistered before the
    // scope ends, or play would hold a pointer to a dead observer.
    play.RegisterObserver(&kinds);
    ASSERT_TRUE(Prepare(play));
    EXPECT_EQ(play.GetOSDTime(), -1);
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom + 5;
    ASSERT_TRUE(play.StartSequencePlayback(param));
    play.RenderNow();
    EXPECT_EQ(play.GetOSDTime(), kFrom + 5);
    EXPECT_EQ(ShownSecond(play.LastFrame()), play.GetOSDTime());
    Wait(2000, play);
    EXPECT_EQ(ShownSecond(play.LastFrame()), kFrom + 7);
    EXPECT_EQ(play.GetOSDTime(), kFrom + 7);
    // Playback stands at kFrom + 7: three of the four seconds reach the first file's end at kFrom
    // + 10, the gap takes no time, and the last second runs from kFrom + 20 to kFrom + 21.
    Wait(4000, play); // 1 s past the first file's end: into the second
    EXPECT_EQ(play.GetOSDTime(), kFrom + 21);
    ASSERT_NE(play.GetCurPlayFile(), nullptr);
    EXPECT_EQ(play.GetCurPlayFile()->GetFileName(), "b.mp4");
    // Only nine seconds are left in the second file, so this runs past its end and playback
    // finishes by itself. That gives the closing 6 in the list below, where a stop by the caller
    // would give 5.
    Wait(20000, play);
    EXPECT_FALSE(play.IsPlaybacking());
    play.SyncUnregisterObserver(&kinds);
    EXPECT_EQ(kinds.Kinds(), (std::vector<int>{1, 2, 4, 6}));
}

TEST_F(PlaybackCameraTest, ReverseSpeedPauseAndStopReport)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    CKinds kinds;
    play.RegisterObserver(&kinds);
    ASSERT_TRUE(Prepare(play));
    Rewinder::PlaybackParam param;
    param.i64StartTime = 4294967295LL; // beyond the last file: from its end
    ASSERT_TRUE(play.StartReversePlayback(param));
    EXPECT_TRUE(play.IsReversePlaybacking());
    ASSERT_TRUE(play.Fast());
    EXPECT_EQ(play.GetPlaybackSpeed(), 1);
    // Speed 1 is double speed, so one second of clock time goes back two seconds from the end of
    // the last file: kFrom + 30 becomes kFrom + 28.
    Wait(1000, play);
    EXPECT_EQ(play.GetOSDTime(), kFrom + 28);
    ASSERT_TRUE(play.Pause(true));
    EXPECT_TRUE(play.IsPause());
    // Five seconds pass on the clock while paused, and the position must not take them in.
    Wait(5000, play);
    EXPECT_EQ(play.GetOSDTime(), kFrom + 28);
    ASSERT_TRUE(play.StopPlayback(false, 0, 0));
    EXPECT_EQ(play.GetOSDTime(), -1);
    play.RenderNow();
    play.SyncUnregisterObserver(&kinds);
    EXPECT_EQ(kinds.Kinds(), (std::vector<int>{1, 2, 11, 8, 5}));
    EXPECT_EQ(kinds.Flags().front(), 1) << "reports of a reverse playback carry the flag";
}

TEST_F(PlaybackCameraTest, RefusalsSetTheLibrarysLastError)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    Rewinder::PlaybackParam param;
    // Clears the last error first, so that a value left by earlier code cannot satisfy the check
    // that follows.
    Keel::Error::SetLastError(0, 0);
    EXPECT_FALSE(play.StartSequencePlayback(param)) << "no parameters set";
    EXPECT_EQ(Keel::Error::GetLastError().source, Rewinder::kErrorSource);
    EXPECT_FALSE(play.SetParams(0, &m_camera, {}));
    EXPECT_EQ(Keel::Error::GetLastError().code, Rewinder::kErrNoFiles);

    Site::RecorderCamera rc;
    // Find fills a local copy, so the fault takes effect only once the changed entry is put back
    // under the same id.
    ASSERT_TRUE(Site::CRecorder::Instance().Find("c1", rc));
    rc.faults.bRefuseStart = true;
    Site::CRecorder::Instance().Put(rc);
    ASSERT_TRUE(Prepare(play));
    Keel::Error::SetLastError(0, 0);
    EXPECT_FALSE(play.StartSequencePlayback(param));
    EXPECT_EQ(Keel::Error::GetLastError().code, Rewinder::kErrStartRefused);
    EXPECT_FALSE(play.IsPlaybacking());
}

TEST_F(PlaybackCameraTest, DrawCallbackDrawsOnEveryFrameAndStopsWhenUnregistered)
{
    Rewinder::CPlaybackCamera play(&m_clock);
    ASSERT_TRUE(Prepare(play));
    play.RegisterDrawFun(&DrawCross, 7, 0);
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom;
    ASSERT_TRUE(play.StartSequencePlayback(param));
    play.RenderNow();
    // The line runs along y = 10 from x = 10 up to 200, so the pixel at (100, 10) lies on it.
    EXPECT_EQ(play.LastFrame().pixelColor(100, 10), QColor(0xAC, 0xA8, 0xA8));
    // A null function ends the drawing. The line is part of the frame already rendered, so a new
    // frame is needed before the pixel can lose its colour.
    play.RegisterDrawFun(nullptr, 0, 0);
    Wait(1000, play);
    EXPECT_NE(play.LastFrame().pixelColor(100, 10), QColor(0xAC, 0xA8, 0xA8));
    EXPECT_EQ(ShownSecond(play.LastFrame()), kFrom + 1);
}

TEST_F(PlaybackCameraTest, FramesShowInTheWindowWithItsUpdatesOff)
{
    QWidget top;
    top.resize(400, 300);
    QWidget* video = new QWidget(&top);
    video->setGeometry(20, 10, 352, 288 - 20);
    top.show();
    QApplication::processEvents();
    // With updates off Qt does not repaint the widget, so what the grab finds there has to come
    // from the player drawing into the native window.
    video->setUpdatesEnabled(false);
    Rewinder::CPlaybackCamera play(&m_clock);
    ASSERT_TRUE(Prepare(play, video->winId()));
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom + 3;
    ASSERT_TRUE(play.StartSequencePlayback(param));
    play.RenderNow();
    QApplication::processEvents();
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // Grabs the top window at (20, 10), the child's own offset and size, so the check reads pixels
    // from the screen and not the player's copy in LastFrame.
    const QImage shot = screen->grabWindow(top.winId(), 20, 10, video->width(), video->height()).toImage();
    EXPECT_EQ(ShownSecond(shot), play.GetOSDTime());
    EXPECT_EQ(play.GetOSDTime(), kFrom + 3);
}

TEST_F(PlaybackCameraTest, SnapshotSavesTheFrameShownInTheCaptureFolder)
{
    struct Row {
        const char* name;
        int picType;
        const char* suffix;
        const char* format;
    };
    const Row rows[] = {{"jpegByDefault", 0, ".jpg", "jpeg"}, {"bmpWithTypeOne", 1, ".bmp", "bmp"}};
    Site::RecorderCamera rc;
    ASSERT_TRUE(Site::CRecorder::Instance().Find("c1", rc));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rewinder::CPlaybackCamera play(&m_clock);
        ASSERT_TRUE(Prepare(play));
        EXPECT_FALSE(play.Snapshot()) << "nothing shown yet";
        Rewinder::PlaybackParam param;
        param.i64StartTime = kFrom + 4;
        ASSERT_TRUE(play.StartSequencePlayback(param));
        // A snapshot saves the frame last shown, so one has to be rendered first; the call before
        // the start is expected to fail for that reason.
        play.RenderNow();
        play.SetSnapshotPicType(row.picType);
        ASSERT_TRUE(play.Snapshot());
        const QString path = QString::fromStdString(play.GetLastSnapshotPath());
        EXPECT_TRUE(path.endsWith(row.suffix)) << path.toStdString();
        EXPECT_TRUE(path.contains("/Playback/Gate_camera_")) << "the name is sanitised: " << path.toStdString();
        QImage saved;
        // Loading with an explicit format proves that the content matches the suffix, since a JPEG
        // stored under a .bmp name would fail here.
        ASSERT_TRUE(saved.load(path, row.format));
        EXPECT_EQ(ShownSecond(saved), kFrom + 4);
        // A second snapshot of the same moment never overwrites the first.
        ASSERT_TRUE(play.Snapshot());
        EXPECT_NE(QString::fromStdString(play.GetLastSnapshotPath()), path);
    }
}

TEST_F(PlaybackCameraTest, ConvertPlayShowsThePictureAtTheChosenResolution)
{
    struct Row {
        const char* name;
        int resolution;
        QSize expected;
    };
    // Each row pairs a resolution code with the picture size it must give. The recorded picture is
    // 704 by 576, so code 3 and the unknown code 99 both leave it as it is.
    const Row rows[] = {{"CIF", 1, {352, 288}},
                        {"QCIF", 2, {176, 144}},
                        {"HD1080i", 27, {1920, 1080}},
                        {"4CIF is the recorded size", 3, {704, 576}},
                        {"a code without a size keeps the picture", 99, {704, 576}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rewinder::CPlaybackCamera play(&m_clock);
        CKinds kinds;
        play.RegisterObserver(&kinds);
        ASSERT_TRUE(Prepare(play));
        Rewinder::PlaybackParam param;
        param.i64StartTime = kFrom + 4;
        param.bConvert = true;
        param.iResolution = row.resolution;
        ASSERT_TRUE(play.StartSequencePlayback(param));
        play.RenderNow();
        EXPECT_TRUE(play.IsConvertPlaybacking());
        unsigned w = 0, h = 0;
        ASSERT_TRUE(play.GetPictureSize(w, h));
        EXPECT_EQ(QSize(static_cast<int>(w), static_cast<int>(h)), row.expected);
        ASSERT_TRUE(play.Snapshot());
        QImage saved;
        ASSERT_TRUE(saved.load(QString::fromStdString(play.GetLastSnapshotPath())));
        EXPECT_EQ(saved.size(), row.expected);
        EXPECT_EQ(ShownSecond(saved), kFrom + 4) << "the scaled picture still shows its time";
        const bool resized = row.expected != QSize(704, 576);
        // Counts the reports of kind 26 so far. It reads the list afresh on each call, so the same
        // lambda serves before and after the switch back to plain play.
        auto sizeReports = [&]() {
            const std::vector<int> k = kinds.Kinds();
            return std::count(k.begin(), k.end(), 26);
        };
        // A size report is due only when the size changes. CIF gives one on going to 352 by 288
        // and a second on returning to 704 by 576; 4CIF gives none either time.
        EXPECT_EQ(sizeReports(), resized ? 1 : 0);
        // Plain play shows the recorded picture again.
        param.bConvert = false;
        ASSERT_TRUE(play.StartSequencePlayback(param));
        play.RenderNow();
        EXPECT_FALSE(play.IsConvertPlaybacking());
        ASSERT_TRUE(play.Snapshot());
        ASSERT_TRUE(saved.load(QString::fromStdString(play.GetLastSnapshotPath())));
        EXPECT_EQ(saved.size(), QSize(704, 576));
        EXPECT_EQ(sizeReports(), resized ? 2 : 0);
        play.StopPlayback(false, 0, 0);
        play.RenderNow();
        play.SyncUnregisterObserver(&kinds);
    }
}

// Capture names are claimed as files in the test's own data folder.
class CaptureFilesTest : public DoorwardTest::CTempHomeTest {};

TEST_F(CaptureFilesTest, DeviceTextNeverMakesAPath)
{
    struct Row {
        const char* name;
        std::string camera;
        const char* expectedStem;
    };
    // Each unsafe character becomes one underscore: the six characters of "../../" give six, and
    // one more stands between the camera text and the rest of the name. Bytes of multi-byte
    // characters stay as they are, and empty text falls back to "camera".
    const Row rows[] = {
        {"slashes", "../../etc/passwd", "______etc_passwd_"},
        {"backslash", "a\\b", "a_b_"},
        {"empty", "", "camera_"},
        {"multiByteKept", "\xE9\x97\xA8 1", "\xE9\x97\xA8_1_"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = QString::fromStdString(Rewinder::CaptureFilePath(row.camera, 0, ".jpg"));
        const QString folder = QString::fromStdString(Rewinder::CaptureFolder());
        EXPECT_TRUE(path.startsWith(folder + "/"));
        // Beyond the folder and its separator no slash may remain, otherwise the camera's text
        // could choose a directory.
        EXPECT_FALSE(path.mid(folder.size() + 1).contains('/'));
        EXPECT_TRUE(path.mid(folder.size() + 1).startsWith(QString::fromUtf8(row.expectedStem))) << path.toStdString();
        // CaptureFilePath creates the file it names, so even a test that only looks at the name
        // has something to remove.
        QFile::remove(path);
    }
}

// Snapshots are the module's private data, whatever the umask: the folder 0700, each file 0600
// also after the writer has filled it.
TEST_F(CaptureFilesTest, SnapshotsAndTheirFolderAreTheOwnersAlone)
{
    const std::string folder = Rewinder::CaptureFolder();
    for (const mode_t mask : {mode_t(022), mode_t(0)}) {
        // to_string prints the mask in decimal, so octal 022 appears in a failure message as 18.
        SCOPED_TRACE("umask " + std::to_string(mask));
        const DoorwardTest::CScopedUmask umask(mask);
        // The folder has to be gone before each pass, because a folder left from the first mask
        // would keep its mode and the second mask would go untested.
        QDir(QString::fromStdString(folder)).removeRecursively();
        const std::string path = Rewinder::CaptureFilePath("Mode camera", 1700000000 + mask, ".jpg");
        EXPECT_EQ(DoorwardTest::ModeOf(folder), 0700);
        EXPECT_EQ(DoorwardTest::ModeOf(path), 0600);
        QImage frame(4, 4, QImage::Format_RGB32);
        frame.fill(Qt::red);
        ASSERT_TRUE(frame.save(QString::fromStdString(path), "JPG"));
        EXPECT_EQ(DoorwardTest::ModeOf(path), 0600);
    }
}

TEST_F(CaptureFilesTest, SnapshotsOfOneMomentTakenAtOnceNeverShareAFile)
{
    // Threads stand for windows or programs saving the same camera's same second together.
    constexpr int kThreads = 16;
    const std::string camera = "Claim camera " + std::to_string(QCoreApplication::applicationPid());
    // Sized before the threads start, so each thread writes only its own element and no lock or
    // reallocation is involved.
    std::vector<std::string> paths(kThreads);
    std::vector<std::thread> threads;
    std::atomic<bool> go{false};
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Holds every thread until all of them exist; otherwise the early ones could finish
            // before the last is created and the claims would hardly overlap.
            while (!go.load())
                std::this_thread::yield();
            paths[static_cast<size_t>(i)] = Rewinder::CaptureFilePath(camera, 1700000000, ".jpg");
        });
    }
    go = true;
    for (std::thread& t : threads)
        t.join();
    // Duplicates collapse in a set, so 16 entries here mean that 16 different names were handed
    // out.
    const std::set<std::string> distinct(paths.begin(), paths.end());
    EXPECT_EQ(static_cast<size_t>(kThreads), distinct.size());
    for (const std::string& path : paths) {
        EXPECT_TRUE(QFileInfo(QString::fromStdString(path)).isFile()) << "the name is claimed: " << path;
        QFile::remove(QString::fromStdString(path));
    }
}

namespace {
std::atomic<int> g_blocks{0};
std::atomic<unsigned> g_blockSize{0};
void CountBlock(int, const Rewinder::AdditionData* data, void* user)
{
    // Counts a block only if it has data and the user pointer came back unchanged, so a lost
    // pointer shows up as a count that is too low.
    if (data && data->pData && user == &g_blocks) {
        ++g_blocks;
        g_blockSize = data->dwDataLen;
    }
}
} // namespace

TEST_F(PlaybackCameraTest, ThermalCamerasDeliverTheirBlockWithEachFrameAndAnswerPoints)
{
    Site::RecorderCamera rc;
    ASSERT_TRUE(Site::CRecorder::Instance().Find("c1", rc));
    rc.bThermal = true;
    rc.thermalBlock.assign(8540, 0);
    rc.fPointTemperature = 36.6f;
    Site::CRecorder::Instance().Put(rc);
    Rewinder::CPlaybackCamera play(&m_clock);
    ASSERT_TRUE(Prepare(play));
    Streamloom::TemperatureData reading{};
    EXPECT_FALSE(play.GetTemperatureData(reading, 704, 576, 10, 10)) << "not playing";
    // The counter is global and outlives a single run of the test, so it starts from zero here.
    g_blocks = 0;
    ASSERT_TRUE(play.ReisterPlaybackThermometricDataFun(static_cast<int>(play.GetPort()), &CountBlock, &g_blocks));
    Rewinder::PlaybackParam param;
    param.i64StartTime = kFrom;
    ASSERT_TRUE(play.StartSequencePlayback(param));
    play.RenderNow();
    // RenderNow at the start draws the first frame and 40 ms later the second is due, which makes
    // two blocks.
    Wait(40, play);
    EXPECT_EQ(g_blocks.load(), 2) << "one block per frame drawn";
    EXPECT_EQ(g_blockSize.load(), 8540u);
    ASSERT_TRUE(play.GetTemperatureData(reading, 704, 576, 10, 10));
    EXPECT_FLOAT_EQ(reading.fCurrent, 36.6f);
    EXPECT_EQ(reading.byValid, 1);
    EXPECT_FALSE(play.GetTemperatureData(reading, 0, 0, 0, 0)) << "no display size, no point";
    play.ReisterPlaybackThermometricDataFun(0, nullptr, nullptr);
    // One more frame is rendered after the null registration, so a callback still in place would
    // raise the count to 3.
    Wait(1000, play);
    EXPECT_EQ(g_blocks.load(), 2) << "stopped";
}
