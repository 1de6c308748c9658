/*
 * Plays one camera's recorded files: a render thread turns the clock's position into pictures and
 * hands them to the window, to the draw and temperature callbacks and, while clips are on, to a
 * second thread that encodes them. Control calls change the state under m_mutex and queue numbered
 * reports, which the render thread delivers once it has let go of that lock. Clip frames wait in a
 * queue with a lock of its own, so a slow encoder does not hold up drawing. A start needs the
 * files given by SetParams, and a clip needs a picture already shown.
 */
#include "Rewinder/PlaybackCamera.h"

#include "Rewinder/CaptureFiles.h"
#include "Rewinder/FramePresenter.h"

#include "Keel/Error.h"
#include "Site/Clock.h"
#include "Site/Recorder.h"
#include "Site/Site.h"
#include "Streamloom/FrameArt.h"

#include <QFile>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <limits>

namespace Rewinder {

namespace {

// Atomic, since cameras may be built on several threads. The number goes to the draw and
// temperature callbacks, which can tell the cameras apart by it.
std::atomic<long> g_nextPort{1};
constexpr auto kTick = std::chrono::milliseconds(CPlaybackClock::kFrameMs);

// Fills a written picture file with zero bytes up to `size`.
bool FillFileTo(const std::string& path, uint64_t size)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::Append))
        return false;
    // A picture of 600 bytes with a size of 1000 gives 400 zeros, appended behind the encoded
    // data. A picture at or over the size gives zero or less and stays as it is.
    const qint64 missing = static_cast<qint64>(size) - file.size();
    return missing <= 0 || file.write(QByteArray(static_cast<int>(missing), '\0')) == missing;
}

} // namespace

// A null clock selects the site's clock, here for playback and in Clock() for clip times, so both
// run on the same time.
CPlaybackCamera::CPlaybackCamera(const Site::IClock* clock)
    : m_pClock(clock), m_lPort(g_nextPort++), m_clock(clock ? clock : &Site::CSite::Instance().Clock())
{
    // Started in the body, when the members are initialised: the loop uses the locks and the clock
    // at once.
    m_thread = std::thread([this]() { RenderLoop(); });
}

CPlaybackCamera::~CPlaybackCamera()
{
    // Comes before the lock below because StopClips takes m_mutex itself and waits for the clip
    // thread, which needs it too.
    StopClips();
    {
        // Set under the lock, the flag cannot slip in between the render thread's test of its
        // condition and its going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_cv.notify_all();
    m_thread.join();
}

const Site::IClock& CPlaybackCamera::Clock() const
{
    return m_pClock ? *m_pClock : Site::CSite::Instance().Clock();
}

void CPlaybackCamera::RegisterObserver(CPlaybackObserver* observer)
{
    // One observer is held at a time; a second registration replaces the first.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    m_pObserver = observer;
}

void CPlaybackCamera::SyncUnregisterObserver(CPlaybackObserver* observer)
{
    // Deliver keeps this lock while OnNotify runs, so after the return no call to this observer is
    // under way or can begin. For the same reason it must not be called from inside OnNotify.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    if (m_pObserver == observer)
        m_pObserver = nullptr;
}

bool CPlaybackCamera::SetParams(WId window, const orvane::ICamera* camera, const std::vector<CPlaybackFile*>& files)
{
    // A refused call leaves the former camera, files and clock as they were; the same holds for a
    // camera the recorder does not know.
    if (!camera || files.empty()) {
        Keel::Error::SetLastError(kErrorSource, kErrNoFiles);
        return false;
    }
    Site::RecorderCamera rc;
    if (!Site::CRecorder::Instance().Find(camera->GetCameraStruct().strCameraId, rc)) {
        Keel::Error::SetLastError(kErrorSource, kErrUnknownCamera);
        return false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window = window;
    m_camera = camera->GetCameraStruct();
    // The recorder's settings are copied here once, so a later change there reaches this camera
    // with the next SetParams.
    m_bRefuseStart = rc.faults.bRefuseStart;
    m_bEncrypted = rc.faults.bEncrypted;
    m_strDeviceKey = rc.strStreamKey;
    m_bThermal = rc.bThermal;
    m_thermalBlock = rc.thermalBlock;
    m_fPointTemperature = rc.fPointTemperature;
    m_u64SnapshotBytes = rc.u64SnapshotBytes;
    m_playBase.SetSupportFishEyeAndEagle(rc.bFishEye);
    // The caller may free its files after this (ClearFiles before DisableParams): keep copies.
    m_files.clear();
    std::vector<CPlaybackClock::Span> spans;
    for (const CPlaybackFile* f : files) {
        m_files.push_back(std::make_unique<CPlaybackFile>(f->GetFileBegTime(), f->GetFileEndTime(), f->GetFileName(),
                                                          f->GetFileSize(), f->GetFileKind()));
        // Files count in seconds, the clock in milliseconds: a file from 100 to 160 becomes the
        // span 100000 to 160000. Spans and m_files share one order, because GetCurPlayFile uses
        // the clock's file index to look into m_files.
        spans.push_back({f->GetFileBegTime() * 1000, f->GetFileEndTime() * 1000});
    }
    m_clock.SetFiles(spans);
    m_bEnabled = true;
    return true;
}

void CPlaybackCamera::DisableParams()
{
    StopClips();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> kinds;
    if (m_clock.Stop(kinds))
        Queue(kinds);
    m_bEnabled = false;
    m_files.clear();
    // -1 means that no picture is on show; StartClips and Snapshot refuse while it stands.
    m_i64Osd = -1;
}

CPlaybackObserver::Param CPlaybackCamera::Report(int kind) const
{
    // The caller holds m_mutex. Camera and direction are those of the moment the report is made,
    // not of its delivery.
    CPlaybackObserver::Param p;
    p.iKind = kind;
    p.camera = m_camera;
    p.byFlag = m_clock.IsReverse() ? 1 : 0;
    return p;
}

void CPlaybackCamera::Queue(const std::vector<int>& kinds)
{
    // The caller holds m_mutex. Reports keep their order, and the wake-up gets them out before the
    // next tick is due.
    for (int k : kinds)
        m_pending.push_back(Report(k));
    if (!kinds.empty())
        m_cv.notify_all();
}

bool CPlaybackCamera::Start(const PlaybackParam& param, bool reverse)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bEnabled || m_bRefuseStart) {
        Keel::Error::SetLastError(kErrorSource, kErrStartRefused);
        return false;
    }
    std::vector<int> kinds;
    // When the clock refuses, the method leaves here, and convert mode, picture size and sound
    // keep their former values.
    if (!m_clock.Start(param.i64StartTime * 1000, reverse, param.bPause, kinds)) {
        Keel::Error::SetLastError(kErrorSource, kErrNoFiles);
        return false;
    }
    m_bConvert = param.bConvert;
    // The device re-encodes at the chosen resolution; a code without a size keeps the picture.
    const QSize size = param.bConvert ? ResolutionSize(param.iResolution) : QSize();
    // An empty m_convertSize stands for the recorded size, so both sides are turned into real
    // sizes before they are compared. Report 26 thus goes out just when the picture changes size:
    // from plain play to 704x576 it does, from one start at 704x576 to the next it does not.
    const QSize recorded(Streamloom::CFrameArt::kWidth, Streamloom::CFrameArt::kHeight);
    const QSize before = m_convertSize.isEmpty() ? recorded : m_convertSize;
    m_convertSize = size == recorded ? QSize() : size;
    if ((m_convertSize.isEmpty() ? recorded : m_convertSize) != before)
        kinds.push_back(26);
    // Makes the next pass draw even when the new position falls into the same frame as the last
    // picture.
    m_i64LastDrawnMs = kNothingDrawn;
    // A new stream starts silent; its owner reopens the sound.
    m_bSound = false;
    // An encrypted stream decodes only with the device's key.
    m_bLocked = m_bEncrypted && (m_camera.strStreamKey.empty() || m_camera.strStreamKey != m_strDeviceKey);
    // A locked stream still plays as far as the clock is concerned, but RenderOnce draws nothing
    // of it and StartClips refuses. An empty key on an encrypted stream locks it as well.
    if (m_bLocked)
        kinds.push_back(27);
    Queue(kinds);
    return true;
}

bool CPlaybackCamera::StartSequencePlayback(const PlaybackParam& param)
{
    return Start(param, false);
}
bool CPlaybackCamera::StartReversePlayback(const PlaybackParam& param)
{
    return Start(param, true);
}

bool CPlaybackCamera::StopPlayback(bool, int, int)
{
    // Clips are closed while the stream still plays, and before m_mutex is taken, which StopClips
    // needs for itself.
    StopClips();
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> kinds;
    // The enlarged part is forgotten, so the next start shows the whole picture. m_lastFrame
    // stays, and LastFrame still returns it after the stop.
    m_displayRegion = QRectF();
    m_bLocked = false;
    const bool ok = m_clock.Stop(kinds);
    Queue(kinds);
    m_i64Osd = -1;
    return ok;
}

// Holds the lock for one clock call and queues the kinds it filled in, whether it succeeded or
// not. The macro declares locals and ends in a return, so it has to be the whole body of a method;
// the call may name kinds, which is declared inside.
#define REWINDER_CONTROL(call)                                                                                         \
    std::lock_guard<std::mutex> lock(m_mutex);                                                                         \
    std::vector<int> kinds;                                                                                            \
    const bool ok = m_clock.call;                                                                                      \
    Queue(kinds);                                                                                                      \
    if (ok)                                                                                                            \
        m_cv.notify_all();                                                                                             \
    return ok

bool CPlaybackCamera::SetPlaybackTime(int64_t t, bool, bool)
{
    REWINDER_CONTROL(Seek(t * 1000, kinds));
}
bool CPlaybackCamera::Pause(bool on)
{
    REWINDER_CONTROL(Pause(on, kinds));
}
bool CPlaybackCamera::Frame()
{
    REWINDER_CONTROL(Frame(kinds));
}
bool CPlaybackCamera::Normal()
{
    REWINDER_CONTROL(Normal(kinds));
}
bool CPlaybackCamera::Fast()
{
    REWINDER_CONTROL(Fast(kinds));
}
bool CPlaybackCamera::Slow()
{
    REWINDER_CONTROL(Slow(kinds));
}

#undef REWINDER_CONTROL

bool CPlaybackCamera::OpenSound()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second open is refused, so report 23 comes once for each time the sound goes on.
    if (!m_clock.IsPlaying() || m_bSound)
        return false;
    m_bSound = true;
    Queue({23});
    return true;
}

void CPlaybackCamera::CloseSound()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Closing a silent camera queues no report.
    if (!m_bSound)
        return;
    m_bSound = false;
    Queue({24});
}

bool CPlaybackCamera::SetVolume(uint16_t volume)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Taken as given, without a range check, also while nothing plays; report 25 follows even when
    // the value is the same.
    m_uVolume = volume;
    Queue({25});
    return true;
}

bool CPlaybackCamera::StartClips()
{
    int64_t second = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Without a shown picture there is no recorded second to name the file by.
        if (!m_clock.IsPlaying() || m_bClips || m_bLocked || m_i64Osd < 0) {
            Keel::Error::SetLastError(kErrorSource, kErrNothingShown);
            return false;
        }
        // The block ends the lock here, because OpenClipFile takes m_mutex itself.
        second = m_i64Osd;
    }
    // Assigning a new thread to one still joinable would end the program.
    if (m_clipThread.joinable())
        m_clipThread.join(); // a recording that ended on a failure of its own
    if (!OpenClipFile(second, Clock().NowMs())) {
        Keel::Error::SetLastError(kErrorSource, kErrWriteFailed);
        return false;
    }
    {
        // What the last recording left is cleared before the new thread looks: an end flag still
        // set would make ClipLoop return at once.
        std::lock_guard<std::mutex> clipLock(m_clipMutex);
        m_clipQueue.clear();
        m_bClipEnd = false;
        m_bClipBusy = false;
    }
    m_clipThread = std::thread([this]() { ClipLoop(); });
    std::lock_guard<std::mutex> lock(m_mutex);
    // Set last, when file, queue and thread are ready, since from here on the render thread hands
    // over frames.
    m_bClips = true;
    // The picture shown now opens the clip, also while paused.
    m_i64LastDrawnMs = kNothingDrawn;
    Queue({17});
    return true;
}

bool CPlaybackCamera::OpenClipFile(int64_t second, int64_t atMs)
{
    // m_pClip, m_clipInfo and m_i64ClipStartMs have no lock. They belong to the clip thread while
    // it runs, and to StartClips before it starts and StopClips after it is joined. Other methods
    // must keep away from them.
    std::string name;
    QSize size(Streamloom::CFrameArt::kWidth, Streamloom::CFrameArt::kHeight);
    {
        // A clip keeps the size of the picture shown when it opens (convert play's own).
        std::lock_guard<std::mutex> lock(m_mutex);
        name = m_camera.strName;
        if (!m_convertSize.isEmpty())
            size = m_convertSize;
    }
    const std::string path = CaptureFilePath(name, second, ".mp4");
    auto writer = std::make_unique<CClipWriter>();
    if (!writer->Open(path, size.width(), size.height(), Streamloom::CFrameArt::kFramesPerSecond)) {
        // The writer goes first, which closes its file; then the empty file that CaptureFilePath
        // made to claim the name is removed.
        writer.reset();
        QFile::remove(QString::fromStdString(path));
        return false;
    }
    m_pClip = std::move(writer);
    m_i64ClipStartMs = atMs;
    m_clipInfo = Streamloom::VideoFileInfo();
    m_clipInfo.strFilePath = path;
    // Cuts after the last slash of either kind: "/a/b/cam.mp4" gives "cam.mp4". A path without one
    // is the file name itself.
    const size_t cut = path.find_last_of("/\\");
    m_clipInfo.strFileName = cut == std::string::npos ? path : path.substr(cut + 1);
    m_clipInfo.i64StartTime = -1; // the first frame written sets it
    m_clipInfo.i64EndTime = -1;
    return true;
}

bool CPlaybackCamera::CloseClipFile(int64_t endMs)
{
    if (!m_pClip)
        return false;
    // Asked before Close, which drops the writer's state and would make the count 0. A clip
    // without a frame counts as failed even when its file closes well.
    const bool wrote = m_pClip->Frames() > 0;
    // The writer gets the clip's length: opened at 10000 and ended at 15000, its last picture
    // stays until 5000 ms.
    const bool ok = m_pClip->Close(endMs - m_i64ClipStartMs) && wrote;
    m_pClip.reset();
    // A clip that could not be written whole would not play: it is not left behind.
    if (!ok)
        QFile::remove(QString::fromStdString(m_clipInfo.strFilePath));
    return ok;
}

CPlaybackObserver::Param CPlaybackCamera::ClipReport(int kind, const Streamloom::VideoFileInfo& info)
{
    // Takes m_mutex itself, so the caller must not hold it.
    std::lock_guard<std::mutex> lock(m_mutex);
    CPlaybackObserver::Param p = Report(kind);
    p.file = info;
    // 21 tells that a clip could not be opened or written, 22 that it could not be closed whole.
    // The good ends, 19 at a split and 20 at a stop, carry no error.
    if (kind == 21 || kind == 22) {
        p.iErrorModule = kErrorSource;
        p.iErrorCode = kErrWriteFailed;
    }
    return p;
}

void CPlaybackCamera::WriteClipFrame(const QImage& frame, int64_t second, int64_t atMs)
{
    // An encoder that falls behind loses its oldest frames, never time: each frame carries
    // when it showed, and the clip ends on what was shown last.
    constexpr size_t kMaxQueued = 2 * Streamloom::CFrameArt::kFramesPerSecond;
    std::lock_guard<std::mutex> lock(m_clipMutex);
    // Once the end is set the queue can only shrink, so the clip thread gets to its end.
    if (m_bClipEnd)
        return;
    if (m_clipQueue.size() >= kMaxQueued)
        m_clipQueue.pop_front();
    // QImage shares its pixels, so queueing copies none. The share held here also keeps RenderOnce
    // from drawing over that buffer until the frame is written.
    m_clipQueue.push_back({frame, second, atMs});
    m_clipCv.notify_all();
}

void CPlaybackCamera::ClipLoop()
{
    for (;;) {
        ClipFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_clipMutex);
            // A set end flag ends the wait but not the work: the loop leaves only when the queue
            // is empty too.
            m_clipCv.wait(lock, [&]() { return m_bClipEnd || !m_clipQueue.empty(); });
            if (m_clipQueue.empty())
                return; // ended with every frame written
            frame = std::move(m_clipQueue.front());
            m_clipQueue.pop_front();
            // Raised under the lock that took the frame off; otherwise RenderNow could see an
            // empty queue and an idle thread while the last frame is still being written.
            m_bClipBusy = true;
        }
        // Encoded without a lock, so the render thread can go on queueing meanwhile.
        const bool ok = EncodeClipFrame(frame);
        {
            std::lock_guard<std::mutex> lock(m_clipMutex);
            m_bClipBusy = false;
            if (!ok) {
                // After a failure no frame is taken any more, and the emptied queue lets a waiting
                // RenderNow go on.
                m_bClipEnd = true;
                m_clipQueue.clear();
            }
        }
        m_clipCv.notify_all();
        if (!ok)
            return;
    }
}

bool CPlaybackCamera::EncodeClipFrame(const ClipFrame& frame)
{
    if (!m_pClip)
        return false;
    // Read for each frame, so a new split length also acts on the clip being written; 0 means no
    // split.
    const int64_t split = m_i64ClipSplitSec.load();
    // With a split of 60 and a first frame at second 100, the frames of seconds 100 to 159 go into
    // this clip and the one of second 160 opens the next. A start time of -1 means the clip has no
    // frame yet and is not split.
    if (split > 0 && m_clipInfo.i64StartTime >= 0 && frame.i64Second - m_clipInfo.i64StartTime >= split) {
        // This clip is full: it is saved, the next one starts with this frame.
        const Streamloom::VideoFileInfo full = m_clipInfo;
        // The old clip ends at the moment the new one begins, so its last picture lasts up to
        // there and no time is lost between the two.
        if (!CloseClipFile(frame.i64AtMs)) {
            FailClip(22, full);
            return false;
        }
        Deliver({ClipReport(19, full)});
        // A failure here is reported with empty file details, as there is no new file to speak of.
        if (!OpenClipFile(frame.i64Second, frame.i64AtMs)) {
            FailClip(21, Streamloom::VideoFileInfo());
            return false;
        }
    }
    if (!m_pClip->Write(frame.image, frame.i64AtMs - m_i64ClipStartMs)) {
        // Keeps path and times for the removal and the report. The cut file is closed first and
        // then deleted.
        const Streamloom::VideoFileInfo broken = m_clipInfo;
        m_pClip->Close();
        m_pClip.reset();
        QFile::remove(QString::fromStdString(broken.strFilePath));
        FailClip(21, broken);
        return false;
    }
    if (m_clipInfo.i64StartTime < 0)
        m_clipInfo.i64StartTime = frame.i64Second;
    m_clipInfo.i64EndTime = frame.i64Second;
    return true;
}

void CPlaybackCamera::FailClip(int kind, const Streamloom::VideoFileInfo& info)
{
    // Reported at once, not when the operator stops: the recording ends here.
    Deliver({ClipReport(kind, info)});
    // Taken only now, because ClipReport locks it too and an observer may query the camera during
    // Deliver.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_bClips)
        return; // a stop under way reports the end
    // The render thread stops handing over frames. The clip thread is about to return but stays
    // joinable until StartClips or StopClips joins it.
    m_bClips = false;
    Queue({18});
}

void CPlaybackCamera::StopClips()
{
    // Taken first, so the time spent on writing the queue does not lengthen the clip.
    const int64_t endMs = Clock().NowMs();
    bool wasOn = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        wasOn = m_bClips;
        // With the flag off, a FailClip that comes during the stop leaves report 18 to this
        // method, and it is queued once.
        m_bClips = false;
    }
    if (!wasOn && !m_clipThread.joinable())
        return;
    {
        std::lock_guard<std::mutex> clipLock(m_clipMutex);
        m_bClipEnd = true;
    }
    m_clipCv.notify_all();
    // Joined with no lock held, since the clip thread needs both m_clipMutex and m_mutex to
    // finish. This method must not run on the clip thread, which also calls OnNotify through
    // Deliver: it would wait for itself.
    if (m_clipThread.joinable())
        m_clipThread.join(); // the frames queued before the stop are written first
    if (!wasOn)
        return; // it ended on a failure, reported then
    std::vector<CPlaybackObserver::Param> saved;
    // Null when the clip failed while the stop was under way; then just 18 follows here.
    if (m_pClip) {
        const Streamloom::VideoFileInfo info = m_clipInfo;
        const bool ok = CloseClipFile(endMs);
        saved.push_back(ClipReport(ok ? 20 : 22, info));
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // The file's own report, 20 or 22, goes ahead of 18, the end of the recording. The wake-up in
    // Queue serves both.
    m_pending.insert(m_pending.end(), saved.begin(), saved.end());
    Queue({18});
}

void CPlaybackCamera::SetClipSplitSeconds(int64_t seconds)
{
    // Zero and anything below it turn splitting off.
    m_i64ClipSplitSec.store(seconds < 0 ? 0 : seconds);
}

bool CPlaybackCamera::IsClips() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_bClips;
}

bool CPlaybackCamera::SetRegion(const std::list<Streamloom::Sharp>& shapes, int)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shapes = shapes;
    // Has the picture drawn again with the new shapes, even when the position stands still in a
    // pause.
    m_i64LastDrawnMs = kNothingDrawn;
    m_cv.notify_all();
    return true;
}

bool CPlaybackCamera::SetDisplayRegion(float left, float top, float right, float bottom)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_clock.IsPlaying()) {
        Keel::Error::SetLastError(kErrorSource, kErrNothingShown);
        return false;
    }
    // Four negative values bring back the whole picture.
    if (left < 0 && top < 0 && right < 0 && bottom < 0) {
        m_displayRegion = QRectF();
    } else {
        // Coordinates are parts of the picture from 0 to 1, with the corners in any order. (0.8,
        // 0.2) and (0.3, 1.5) become left 0.3, top 0.2, width 0.5 and height 0.8. A region with no
        // area left is refused, and the former one stays.
        const QRectF r = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized() & QRectF(0, 0, 1, 1);
        if (r.width() <= 0 || r.height() <= 0) {
            Keel::Error::SetLastError(kErrorSource, kErrBadRegion);
            return false;
        }
        m_displayRegion = r;
    }
    m_i64LastDrawnMs = kNothingDrawn;
    m_cv.notify_all();
    return true;
}

bool CPlaybackCamera::EagleEyeSetParam(int, void* value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_clock.IsPlaying() || !m_playBase.IsSupportFishEyeAndEagleFuc() || !value) {
        Keel::Error::SetLastError(kErrorSource, kErrNotFishEye);
        return false;
    }
    // The value must point to a bool.
    m_bEagleOn = *static_cast<bool*>(value);
    return true;
}

bool CPlaybackCamera::EagleEyeRotate(tagFRAMOTSRTransformParam* param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_clock.IsPlaying() || !m_bEagleOn || !param || !param->pfValues) {
        Keel::Error::SetLastError(kErrorSource, kErrNotFishEye);
        return false;
    }
    // Adds to the present values, while SetEagleEyePlayBackParam replaces them. pfValues must hold
    // at least three numbers.
    m_eagle.fX += param->pfValues[0];
    m_eagle.fY += param->pfValues[1];
    m_eagle.fZ += param->pfValues[2];
    return true;
}

void CPlaybackCamera::SetEagleEyePlayBackParam(orvane::IAbstractChannel::EagleEyePlayBackStruct param)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_eagle = param;
}

orvane::IAbstractChannel::EagleEyePlayBackStruct CPlaybackCamera::GetEagleEyePlayBackParam() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_eagle;
}

bool CPlaybackCamera::OpenShowRegion()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_bShowRegion = true;
    return true;
}
bool CPlaybackCamera::CloseShowRegion()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_bShowRegion = false;
    return true;
}

void CPlaybackCamera::SetNimboSession(std::string session)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_strNimboSession = std::move(session);
}

std::string CPlaybackCamera::GetNimboSession() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_strNimboSession;
}

void CPlaybackCamera::NimboPlayCallback(int type, int module, int code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Calls are kept in order of arrival for NimboCallbacks and change nothing in the playback.
    m_vecNimbo.push_back({type, module, code});
}

std::vector<std::array<int, 3>> CPlaybackCamera::NimboCallbacks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_vecNimbo;
}

bool CPlaybackCamera::GetPictureSize(unsigned& width, unsigned& height)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // On false the caller's width and height are left untouched.
    if (!m_clock.IsPlaying())
        return false;
    width = m_convertSize.isEmpty() ? Streamloom::CFrameArt::kWidth : m_convertSize.width();
    height = m_convertSize.isEmpty() ? Streamloom::CFrameArt::kHeight : m_convertSize.height();
    return true;
}

QSize CPlaybackCamera::ResolutionSize(int code)
{
    // A code that is not listed gives an empty size, which Start takes as the recorded one.
    switch (code) {
    case 0:
        return {528, 384}; // DCIF
    case 1:
        return {352, 288}; // CIF
    case 2:
        return {176, 144}; // QCIF
    case 3:
        return {704, 576}; // 4CIF
    case 4:
        return {704, 288}; // CIF2
    case 16:
        return {640, 480}; // VGA
    case 17:
        return {1600, 1200}; // UXGA
    case 18:
        return {800, 600}; // SVGA
    case 19:
        return {1280, 720}; // HD720p
    case 20:
        return {1280, 960}; // XVGA
    case 21:
        return {1600, 900}; // HD900p
    case 27:
        return {1920, 1080}; // HD1080i
    case 28:
        return {2560, 1920};
    case 29:
        return {1600, 304};
    case 30:
        return {2048, 1536};
    case 31:
        return {2448, 2048};
    default:
        return {};
    }
}

bool CPlaybackCamera::RefreshPlay()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Forces one more drawing of the present position; nothing comes of it unless a stream plays.
    m_i64LastDrawnMs = kNothingDrawn;
    m_cv.notify_all();
    return m_clock.IsPlaying();
}

bool CPlaybackCamera::Snapshot()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_clock.IsPlaying() || m_lastFrame.isNull() || m_i64Osd < 0) {
        Keel::Error::SetLastError(kErrorSource, kErrNothingShown);
        return false;
    }
    // A share of the pixels, not a copy. The render thread replaces m_lastFrame and does not paint
    // into a buffer somebody else holds, so the picture stays the same after the unlock.
    const QImage frame = m_lastFrame;
    // Type 1 gives a BMP, every other value a JPG.
    const bool bmp = m_iPicType == 1;
    const std::string path = CaptureFilePath(m_camera.strName, m_i64Osd, bmp ? ".bmp" : ".jpg");
    const uint64_t fillTo = m_u64SnapshotBytes;
    // Encoding and writing take long; without the lock the playback goes on meanwhile.
    lock.unlock();
    if (!frame.save(QString::fromStdString(path), bmp ? "BMP" : "JPG") || (fillTo > 0 && !FillFileTo(path, fillTo))) {
        QFile::remove(QString::fromStdString(path)); // no empty or cut picture is left behind
        Keel::Error::SetLastError(kErrorSource, kErrWriteFailed);
        return false;
    }
    lock.lock();
    // Set on success alone: after a failure the path of the snapshot before stays.
    m_strLastSnapshot = path;
    return true;
}

void CPlaybackCamera::SetSnapshotPicType(int type)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_iPicType = type;
}
int CPlaybackCamera::GetSnapshotPicType() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_iPicType;
}
void CPlaybackCamera::SetLastSnapshotPath(const std::string& path)
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_strLastSnapshot = path;
}
std::string CPlaybackCamera::GetLastSnapshotPath() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_strLastSnapshot;
}

void CPlaybackCamera::RegisterDrawFun(DrawFun fn, long user, unsigned)
{
    // Taking the draw lock waits for a callback that runs now.
    std::lock_guard<std::mutex> lock(m_drawMutex);
    // Function and user value change together under the lock, so a callback never gets the other
    // one's value. A null function ends the drawing. The callback must not register from inside
    // itself, as it runs under this lock.
    m_drawFun = fn;
    m_lDrawUser = user;
}

bool CPlaybackCamera::ReisterPlaybackThermometricDataFun(int, ThermometricDataFun fn, void* user)
{
    std::lock_guard<std::mutex> lock(m_thermoMutex);
    m_thermoFun = fn;
    m_pThermoUser = user;
    return true;
}

bool CPlaybackCamera::GetTemperatureData(Streamloom::TemperatureData& data, int w, int h, float x, float y)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The point is only checked against the given size, borders included; it does not choose the
    // value. Each accepted point gets the one temperature the recorder holds for this camera.
    if (!m_bThermal || !m_clock.IsPlaying() || w <= 0 || h <= 0 || x < 0 || y < 0 || x > w || y > h)
        return false;
    data.fCurrent = m_fPointTemperature;
    data.iUnit = 0;
    data.byValid = 1;
    data.iRuleKind = 3;
    return true;
}

bool CPlaybackCamera::IsEnable() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_bEnabled;
}
bool CPlaybackCamera::IsPlaybacking() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying();
}
bool CPlaybackCamera::IsAbortToPlayback() const
{
    return false;
}
bool CPlaybackCamera::IsPause() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying() && m_clock.IsPause();
}
bool CPlaybackCamera::IsFrame() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying() && m_clock.IsFrame();
}
bool CPlaybackCamera::IsReversePlaybacking() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying() && m_clock.IsReverse();
}
bool CPlaybackCamera::IsSequencePlaybacking() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying() && !m_clock.IsReverse();
}
bool CPlaybackCamera::IsConvertPlaybacking() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.IsPlaying() && m_bConvert;
}
bool CPlaybackCamera::IsOpenSound() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_bSound;
}
uint16_t CPlaybackCamera::GetVolume() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_uVolume;
}
int CPlaybackCamera::GetPlaybackSpeed() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_clock.Speed();
}
int64_t CPlaybackCamera::GetOSDTime() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_i64Osd;
}

const CPlaybackFile* CPlaybackCamera::GetCurPlayFile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int i = m_clock.CurrentFile();
    if (!m_clock.IsPlaying() || i < 0 || i >= static_cast<int>(m_files.size()))
        return nullptr;
    // The file belongs to the camera: the pointer ends with the next SetParams or DisableParams,
    // which clear m_files.
    return m_files[static_cast<size_t>(i)].get();
}

QImage CPlaybackCamera::LastFrame() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_lastFrame;
}
uint64_t CPlaybackCamera::FramesDrawn() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_u64Frames;
}

void CPlaybackCamera::RenderNow()
{
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Each request has its number, and the wait ends when a pass begun after it is done. It
        // must not be called from a callback on the render thread, which would wait for itself
        // until the time runs out.
        const uint64_t want = ++m_u64RenderRequests;
        m_cv.notify_all();
        // The render thread answers within a tick; the watchdog keeps a broken thread from
        // hanging the caller.
        m_cv.wait_for(lock, std::chrono::seconds(10), [&]() { return m_u64RenderDone >= want; });
    }
    // The picture just drawn may still be on its way into the clip, so the clip thread is waited
    // for as well. m_mutex is free again by now; the two locks are not held together.
    std::unique_lock<std::mutex> clipLock(m_clipMutex);
    m_clipCv.wait_for(clipLock, std::chrono::seconds(10), [&]() { return m_clipQueue.empty() && !m_bClipBusy; });
}

void CPlaybackCamera::Deliver(std::vector<CPlaybackObserver::Param> reports)
{
    // Held over all the calls, so reports from the render thread and the clip thread do not
    // overlap. The caller must not hold m_mutex, or an observer that queries the camera would
    // block.
    std::lock_guard<std::mutex> lock(m_observerMutex);
    if (!m_pObserver)
        return;
    for (const CPlaybackObserver::Param& p : reports)
        m_pObserver->OnNotify(p);
}

void CPlaybackCamera::RenderLoop()
{
    // Ticks keep a fixed schedule: the work of a frame does not push the next one later.
    auto due = std::chrono::steady_clock::now() + kTick;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_bStop) {
        // Wakes at the next tick, or earlier for a report, a RenderNow request or the end.
        m_cv.wait_until(lock, due,
                        [&]() { return m_bStop || !m_pending.empty() || m_u64RenderRequests > m_u64RenderDone; });
        if (m_bStop)
            break;
        const auto now = std::chrono::steady_clock::now();
        // An early wake-up leaves the schedule alone. With a tick of 40 ms, a due time of 100 and
        // the clock at 250, due first becomes 140, which is past, and then 290.
        if (now >= due) {
            due += kTick;
            if (due <= now)
                due = now + kTick; // ticks missed are not made up in a burst
        }
        // Read before the pass, because RenderOnce lets go of the lock: a request that comes in
        // meanwhile is not marked as done and gets a pass of its own.
        const uint64_t requests = m_u64RenderRequests;
        RenderOnce(lock);
        m_u64RenderDone = requests;
        m_cv.notify_all();
    }
}

void CPlaybackCamera::RenderOnce(std::unique_lock<std::mutex>& lock)
{
    // Enters and leaves with the lock held but frees it for the drawing and the callbacks, so all
    // they need from the shared state is copied first.
    std::vector<int> kinds;
    m_clock.Advance(kinds);
    Queue(kinds);
    const int64_t nowMs = Clock().NowMs();
    // Reports are delivered without the state lock, so an observer may query the camera.
    std::vector<CPlaybackObserver::Param> reports(m_pending.begin(), m_pending.end());
    m_pending.clear();
    const bool playing = m_clock.IsPlaying();
    const int64_t pos = m_clock.PositionMs();
    // Draws once for each frame of the recording. With frames of 40 ms, positions 1000 and 1039
    // both belong to frame 25 and the second is skipped; 1040 is frame 26 and is drawn.
    const bool draw = playing && !m_bLocked &&
                      (m_i64LastDrawnMs == kNothingDrawn ||
                       pos / CPlaybackClock::kFrameMs != m_i64LastDrawnMs / CPlaybackClock::kFrameMs);
    const QString name = QString::fromStdString(m_camera.strName);
    const WId window = m_window;
    const long port = m_lPort;
    const std::vector<unsigned char> thermal = (draw && m_bThermal) ? m_thermalBlock : std::vector<unsigned char>();
    const QRectF region = m_displayRegion;
    const QSize convertSize = m_convertSize;
    const bool clips = draw && m_bClips;
    const std::list<Streamloom::Sharp> shapes = draw ? m_shapes : std::list<Streamloom::Sharp>();
    // Noted before the unlock. A SetRegion or RefreshPlay during the drawing then sets it back and
    // gets its new picture; noted afterwards, it would wipe out their request.
    if (draw)
        m_i64LastDrawnMs = pos;
    lock.unlock();
    if (!reports.empty())
        Deliver(std::move(reports));
    if (draw) {
        // A frame buffer nobody else holds any more (the last frame and frames on their way
        // to the window hold theirs), drawn over in place instead of allocated anew.
        QImage* buffer = &m_framePool[0];
        for (QImage& candidate : m_framePool) {
            if (candidate.isNull() || candidate.isDetached()) {
                buffer = &candidate;
                break;
            }
        }
        // All buffers are in use: the first gives up its share and starts empty, while the others
        // who hold it keep their picture.
        if (!buffer->isDetached())
            *buffer = QImage();
        Streamloom::CFrameArt::Draw(*buffer, name, pos);
        // On a picture 1000 wide, a region from 0.25 to 0.75 takes 500 columns from column 250 on.
        // At least one pixel is kept each way, since QImage::copy takes an empty rectangle for the
        // whole image.
        if (!region.isNull()) {
            // The chosen part of the picture, scaled back up to the whole frame.
            const QRect part(qRound(region.left() * buffer->width()), qRound(region.top() * buffer->height()),
                             qMax(1, qRound(region.width() * buffer->width())),
                             qMax(1, qRound(region.height() * buffer->height())));
            *buffer = buffer->copy(part).scaled(buffer->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        }
        // Convert play shows the picture at its chosen size; the recorded-size buffer stays
        // in the pool for the next frame.
        QImage converted;
        if (!convertSize.isEmpty())
            converted = buffer->scaled(convertSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QImage* shown = converted.isNull() ? buffer : &converted;
        // Painted after the cut and the scaling, so the points count in pixels of the picture
        // shown. The first two are opposite corners; a shape with fewer is skipped.
        if (!shapes.empty()) {
            QPainter painter(shown);
            for (const Streamloom::Sharp& shape : shapes) {
                painter.setPen(QColor(static_cast<QRgb>(shape.dwColour)));
                if (shape.vecPoints.size() >= 2)
                    painter.drawRect(QRect(shape.vecPoints[0], shape.vecPoints[1]).normalized());
            }
        }
        // The clip gets its picture here, with region, size and shapes but without what the draw
        // callback adds: painting on a shared QImage first gives it pixels of its own.
        if (clips)
            WriteClipFrame(*shown, Streamloom::CFrameArt::StampOf(pos).i64Second, nowMs);
        {
            // Held during the call, so RegisterDrawFun cannot return while the former function
            // still runs.
            std::lock_guard<std::mutex> drawLock(m_drawMutex);
            if (m_drawFun) {
                QPainter painter(shown);
                // Surface and painter live in this block only, so the callback must not keep the
                // pointer.
                Win32::CDrawSurface surface(&painter);
                m_drawFun(port, &surface, m_lDrawUser);
            }
        }
        const QImage frame = *shown;
        if (!thermal.empty()) {
            std::lock_guard<std::mutex> thermoLock(m_thermoMutex);
            if (m_thermoFun) {
                AdditionData extra;
                // Points into this pass's copy of the data, which is good for the length of the
                // call.
                extra.pData = thermal.data();
                extra.dwDataLen = static_cast<unsigned>(thermal.size());
                m_thermoFun(static_cast<int>(port), &extra, m_pThermoUser);
            }
        }
        PresentFrame(window, frame);
        lock.lock();
        // Stored after the draw callback, so a snapshot shows what the callback painted too.
        m_lastFrame = frame;
        ++m_u64Frames;
        m_i64Osd = Streamloom::CFrameArt::StampOf(pos).i64Second;
        return;
    }
    // RenderLoop goes on with the shared state, so the lock is taken again on this way out as
    // well.
    lock.lock();
}

} // namespace Rewinder
