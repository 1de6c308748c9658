#pragma once

#include "Rewinder/ClipWriter.h"
#include "Rewinder/PlaybackClock.h"
#include "Rewinder/RewinderRecords.h"

#include "Streamloom/StreamloomRecords.h"
#include "Win32/Gdi.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Site {
class IClock;
}

namespace Rewinder {

class CBasePlayback {
public:
    virtual ~CBasePlayback() {}
};

using DrawFun = void (*)(long port, HDC dc, long user);

// Data delivered beside a decoded frame (the thermometry block of thermal cameras).
struct AdditionData {
    const unsigned char* pData = nullptr;
    unsigned dwDataLen = 0;
};
using ThermometricDataFun = void (*)(int port, const AdditionData* data, void* user);

// Plays one camera's record files from the simulated recorder. Controls are called on the
// GUI thread; reports, the draw callback and frame drawing run on the camera's render
// thread, which never waits for the GUI thread: a frame goes to the window by a queued call.
class CPlaybackCamera : public CBasePlayback, public Streamloom::CPlayObserver {
public:
    // clock: the site's clock when null.
    explicit CPlaybackCamera(const Site::IClock* clock = nullptr);
    ~CPlaybackCamera() override;
    CPlaybackCamera(const CPlaybackCamera&) = delete;
    CPlaybackCamera& operator=(const CPlaybackCamera&) = delete;

    void RegisterObserver(CPlaybackObserver* observer);
    // No report after this returns; a report in flight is waited for.
    void SyncUnregisterObserver(CPlaybackObserver* observer);

    bool SetParams(WId window, const orvane::ICamera* camera, const std::vector<CPlaybackFile*>& files);
    void DisableParams();

    bool SetPlaybackTime(int64_t t, bool, bool);
    bool StartSequencePlayback(const PlaybackParam& param);
    bool StartReversePlayback(const PlaybackParam& param);
    bool StopPlayback(bool, int, int);

    bool Pause(bool on);
    bool Frame();
    bool Normal();
    bool Fast();
    bool Slow();
    bool OpenSound();
    void CloseSound();
    bool SetVolume(uint16_t volume);
    // The picture size shown: the recorded one, or the resolution convert play chose.
    bool GetPictureSize(unsigned& width, unsigned& height);
    // The picture size of a device resolution code; empty for a code without one.
    static QSize ResolutionSize(int resolutionCode);
    bool RefreshPlay();
    // Saves the frame shown into the capture folder (JPEG, or BMP with picture type 1); the
    // path is then the last snapshot path. No report: the caller logs its own snapshot.
    bool Snapshot();
    void SetSnapshotPicType(int type);
    int GetSnapshotPicType() const;
    void SetLastSnapshotPath(const std::string& path);
    std::string GetLastSnapshotPath() const;

    // Recording of the frames shown into MP4 clips in the capture folder: report 17 on a
    // start; 19 with the file each time a clip reaches the split length and the next begins;
    // on a stop 20 with the last file (22 when it could not be written), then 18. A clip
    // lasts as long as its recording ran: frames are stamped with the site time since it
    // began and encoded on a thread of their own. A write that fails ends the recording at
    // once with 21 (22 for a file that fails as it is saved), then 18; a failed file is removed.
    bool StartClips();
    void StopClips();
    bool IsClips() const;
    // Record seconds per clip file; 0 (the default) never splits.
    void SetClipSplitSeconds(int64_t seconds);

    // Shapes drawn over the picture (the digital-zoom frame).
    bool SetRegion(const std::list<Streamloom::Sharp>& shapes, int);
    // The part of the picture shown, as fractions of its width and height; (-1, -1, -1, -1)
    // the whole picture. Only while playing.
    bool SetDisplayRegion(float left, float top, float right, float bottom);
    // The panoramic view of a fish-eye picture.
    bool EagleEyeSetParam(int param, void* value);
    bool EagleEyeRotate(tagFRAMOTSRTransformParam* param);
    void SetEagleEyePlayBackParam(orvane::IAbstractChannel::EagleEyePlayBackStruct param);
    orvane::IAbstractChannel::EagleEyePlayBackStruct GetEagleEyePlayBackParam() const;
    // The thermometry rule outlines drawn over the picture.
    bool OpenShowRegion();
    bool CloseShowRegion();
    // The session of a camera reached through the cloud video service.
    void SetNimboSession(std::string session);
    std::string GetNimboSession() const;
    void NimboPlayCallback(int type, int module, int code);
    // The cloud-play notices handed on by NimboPlayCallback, as (type, module, code).
    std::vector<std::array<int, 3>> NimboCallbacks() const;

    // fn is called on the render thread for every frame; null unregisters and returns only
    // when no call runs.
    void RegisterDrawFun(DrawFun fn, long user, unsigned n);

    // fn gets the thermometry block of a thermal camera with every frame, on the render
    // thread; null stops it and returns only when no call runs.
    bool ReisterPlaybackThermometricDataFun(int port, ThermometricDataFun fn, void* user);
    // The reading at (x, y) of a w x h picture; false for a camera without thermometry.
    bool GetTemperatureData(Streamloom::TemperatureData& data, int w, int h, float x, float y);

    bool IsEnable() const;
    bool IsPlaybacking() const;
    bool IsAbortToPlayback() const;
    bool IsPause() const;
    bool IsFrame() const;
    bool IsReversePlaybacking() const;
    bool IsSequencePlaybacking() const;
    bool IsConvertPlaybacking() const;
    bool IsOpenSound() const;
    bool IsGetStreamFromNAS() const { return false; }
    uint16_t GetVolume() const;
    int GetPlaybackSpeed() const;
    // Record time (seconds) of the frame shown; -1 when none.
    int64_t GetOSDTime() const;
    long GetPort() const { return m_lPort; }
    int GetStreamHandle() const { return static_cast<int>(m_lPort); }
    const CPlaybackFile* GetCurPlayFile() const;
    Streamloom::CPlayBase* GetPlayBase() { return &m_playBase; }

    // The frame last drawn (for offscreen tests and snapshots), and how many were drawn.
    QImage LastFrame() const;
    uint64_t FramesDrawn() const;
    // Renders what is due now on the calling thread's behalf (tests with a manual clock
    // call it instead of waiting for the render thread's tick) and waits until it is done,
    // the frames it handed to the clip written.
    void RenderNow();

private:
    bool Start(const PlaybackParam& param, bool reverse);
    struct ClipFrame {
        QImage image;
        int64_t i64Second; // record time shown
        int64_t i64AtMs;   // site time it was shown
    };
    // On the render thread: hands the frame shown to the clip thread.
    void WriteClipFrame(const QImage& frame, int64_t second, int64_t atMs);
    void ClipLoop();
    // On the clip thread: false when the clip failed (reported, file removed).
    bool EncodeClipFrame(const ClipFrame& frame);
    void FailClip(int kind, const Streamloom::VideoFileInfo& info);
    // Saves the clip open: true when it could be written; a file that could not is removed.
    bool CloseClipFile(int64_t endMs);
    bool OpenClipFile(int64_t second, int64_t atMs);
    CPlaybackObserver::Param ClipReport(int kind, const Streamloom::VideoFileInfo& info);
    void RenderLoop();
    void RenderOnce(std::unique_lock<std::mutex>& lock);
    void Deliver(std::vector<CPlaybackObserver::Param> reports);
    void Queue(const std::vector<int>& kinds);
    CPlaybackObserver::Param Report(int kind) const;
    const Site::IClock& Clock() const;

    const Site::IClock* m_pClock;
    long m_lPort;

    mutable std::mutex m_mutex; // state below
    std::condition_variable m_cv;
    CPlaybackClock m_clock;
    orvane::CameraStruct m_camera;
    uint64_t m_u64SnapshotBytes = 0;
    bool m_bEnabled = false;
    bool m_bRefuseStart = false;
    bool m_bSound = false;
    uint16_t m_uVolume = 50;
    bool m_bConvert = false;
    QSize m_convertSize;    // the picture size of convert play; empty: the recorded size
    bool m_bLocked = false; // an encrypted stream without the right key shows nothing
    bool m_bClips = false;
    bool m_bShowRegion = false;
    bool m_bEagleOn = false;
    orvane::IAbstractChannel::EagleEyePlayBackStruct m_eagle;
    std::list<Streamloom::Sharp> m_shapes;
    QRectF m_displayRegion; // fractions; null for the whole picture
    std::string m_strNimboSession;
    std::vector<std::array<int, 3>> m_vecNimbo;
    bool m_bEncrypted = false;
    std::string m_strDeviceKey;
    int m_iPicType = 0;
    std::string m_strLastSnapshot;
    WId m_window = 0;
    std::vector<std::unique_ptr<CPlaybackFile>> m_files;
    std::deque<CPlaybackObserver::Param> m_pending;
    int64_t m_i64Osd = -1;
    static constexpr int64_t kNothingDrawn = std::numeric_limits<int64_t>::min();
    int64_t m_i64LastDrawnMs = kNothingDrawn;
    QImage m_lastFrame;
    std::array<QImage, 4> m_framePool; // render thread only
    uint64_t m_u64Frames = 0;
    uint64_t m_u64RenderRequests = 0;
    uint64_t m_u64RenderDone = 0;
    bool m_bStop = false;

    std::mutex m_observerMutex; // held while a report is delivered
    CPlaybackObserver* m_pObserver = nullptr;
    std::mutex m_drawMutex; // held while the draw callback runs
    DrawFun m_drawFun = nullptr;
    long m_lDrawUser = 0;

    std::vector<unsigned char> m_thermalBlock;
    float m_fPointTemperature = 0;
    bool m_bThermal = false;
    std::mutex m_thermoMutex; // held while the thermometry callback runs
    ThermometricDataFun m_thermoFun = nullptr;
    void* m_pThermoUser = nullptr;

    // The clip writer and its file record belong to the clip thread while it runs, and to
    // StartClips and StopClips (GUI thread) before and after it.
    std::unique_ptr<CClipWriter> m_pClip;
    Streamloom::VideoFileInfo m_clipInfo;
    int64_t m_i64ClipStartMs = 0; // site time the clip file began
    std::atomic<int64_t> m_i64ClipSplitSec{0};
    std::thread m_clipThread; // started and joined on the GUI thread
    std::mutex m_clipMutex;   // the frames queued for the clip thread
    std::condition_variable m_clipCv;
    std::deque<ClipFrame> m_clipQueue;
    bool m_bClipBusy = false; // a frame is being written
    bool m_bClipEnd = false;  // the clip thread writes what is queued and ends

    Streamloom::CPlayBase m_playBase;
    std::thread m_thread;
};

} // namespace Rewinder
