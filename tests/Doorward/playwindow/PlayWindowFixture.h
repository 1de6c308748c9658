/*
 * Gives each test fresh singletons and takes them down afterwards, so that state does not carry
 * over. Time stands still until a test moves it: Pump advances the clock, asks for a frame and
 * runs the event loop, and Decoded reads which second a picture shows. Derived fixtures call this
 * SetUp first and this TearDown last, because the host and the recorder exist in between.
 */
#pragma once

// A playback set-up over the simulated recorder: a manual site clock, the host controller,
// one recorded camera and a window to play into.

#include "GuiTestMode.h"
#include "GuiWait.h"
#include "TempHome.h"

#include "Site/Clock.h"
#include "Site/Recorder.h"
#include "Site/Site.h"
#include "Streamloom/FrameArt.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/CameraStruct.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Win32/DiskSpace.h"

#include "playwindow/BaseCameraPlaybackController.h"

#include <QApplication>
#include <QWidget>

#include <functional>

namespace DoorwardTest {

// A camera whose data tests may edit directly. GetCameraStruct returns a reference to that same
// data, so an edit shows at the next read.
class CFakeCamera : public orvane::ICamera {
public:
    CFakeCamera()
    {
        m_struct.uCameraID = 7;
        // The string id finds the recording in the recorder, while the number above is the one the
        // host looks up.
        m_struct.strCameraId = "c1";
        m_struct.strName = "Gate camera";
        m_struct.iCameraIndex = 1;
    }
    const orvane::CameraStruct& GetCameraStruct() const override { return m_struct; }
    int GetStreamKind() const override { return 1; }
    orvane::CameraStruct::EagleEye GetEagleEyeParam() const override { return m_struct.eagleEye; }
    void SetEagleEyeParam(const orvane::CameraStruct::EagleEye& e) override { m_struct.eagleEye = e; }
    int GetDeviceClass() const override { return m_iDeviceClass; }

    orvane::CameraStruct m_struct;
    int m_iDeviceClass = 0;
};

class CPlayWindowTest : public CTempHomeTest {
public:
    static constexpr int64_t kFrom = 1798761600; // 2027-01-01 00:00:00 UTC

    void SetUp() override
    {
        StartGuiTestMode();
        TesselGUIToolkit::Testing::ResetSingletons();
        // The clock counts milliseconds and kFrom counts seconds.
        m_clock.Set(kFrom * 1000);
        Site::CSite::Instance().Reset();
        // The site receives a pointer to a member of this fixture, so TearDown has to take it back
        // before the fixture is destroyed.
        Site::CSite::Instance().SetClock(&m_clock);
        Site::CRecorder::Instance().Clear();
        CObjectSingletonHost::CreateInstance(nullptr);
        // Two files with a gap: [from, from+60) and [from+90, from+150).
        Site::RecorderCamera rc;
        rc.strId = "c1";
        rc.strName = "Gate camera";
        rc.files = {{kFrom, kFrom + 60, "a.mp4", 1000, 0}, {kFrom + 90, kFrom + 150, "b.mp4", 1000, 0}};
        Site::CRecorder::Instance().Put(rc);
        m_top.resize(420, 320);
        m_video = new QWidget(&m_top);
        m_video->setGeometry(10, 10, 352, 288);
        m_top.show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // -1 lifts any free-space override that a test has left.
        Win32::Testing::SetFreeBytesOverride(-1);
        CObjectSingletonHost::DestroyInstance();
        Site::CRecorder::Instance().Clear();
        Site::CSite::Instance().SetClock(nullptr);
        Site::CSite::Instance().Reset();
        TesselGUIToolkit::Testing::ResetSingletons();
        TesselGUIToolkit::Testing::Reset();
    }

    using CObjectSingletonHost = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;
    static CPublicClientController* Host() { return CObjectSingletonHost::Instance(); }
    static Viewhub::CInformationMgr* NoticeMgr()
    {
        return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    }
    static QStringList NoticeTexts()
    {
        QStringList out;
        for (const auto& n : NoticeMgr()->Notices())
            out << n.text;
        return out;
    }

    void PutCamera(const std::function<void(Site::RecorderCamera&)>& edit)
    {
        // Works on a copy and puts it back under the same id, so whatever edit leaves alone, such
        // as the file list, stays as it was.
        Site::RecorderCamera rc;
        ASSERT_TRUE(Site::CRecorder::Instance().Find("c1", rc));
        edit(rc);
        Site::CRecorder::Instance().Put(rc);
    }

    // Lets the render thread and the GUI thread catch up; the clock moves by ms first.
    void Pump(TesselPlayWindow::CBaseCameraPlaybackController& c, int64_t ms = 0)
    {
        m_clock.Set(m_clock.NowMs() + ms);
        // There may be no playback camera, for example before a start. The clock has moved
        // already, so the frame drawn belongs to the new time.
        if (c.GetPlaybackCamera())
            c.GetPlaybackCamera()->RenderNow();
        QApplication::processEvents();
        // A second round picks up events that arrive while the first is being handled.
        QApplication::processEvents();
    }
    static bool WaitFor(const std::function<bool()>& done) { return WaitUntil(done); }
    static int64_t Decoded(const QImage& image)
    {
        Streamloom::CFrameArt::Stamp s;
        // -1 means no readable stamp and cannot be mistaken for a recorded second, as those lie
        // near kFrom.
        return Streamloom::CFrameArt::Decode(image, s) ? s.i64Second : -1;
    }

    Site::CManualClock m_clock;
    // Not registered with the host here; a test that looks it up by number adds it first.
    CFakeCamera m_camera;
    QWidget m_top;
    QWidget* m_video = nullptr;
};

} // namespace DoorwardTest
