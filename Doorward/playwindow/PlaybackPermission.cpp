#include "playwindow/PlaybackPermission.h"

#include "Viewhub/PublicClientController.h"

namespace TesselPlayWindow {

namespace {
// The host's right kinds.
constexpr int kRightSnapshot = 3;
constexpr int kRightPlayback = 7;
constexpr int kRightClip = 9;
} // namespace

bool CPlaybackPermission::Check(int kind, const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal) {
    // A record without camera is refused without asking the host.
    if (camera.uCameraID == 0xFFFFFFFFu)
        return false;
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    return host && host->CheckCameraOperRight(kind, camera.uCameraID, camera.strName, parent, showRefusal ? 1 : 0);
}

bool CPlaybackPermission::CheckPlaybackRight(const orvane::CameraStruct& c, QWidget* p, bool s) const {
    return Check(kRightPlayback, c, p, s);
}
bool CPlaybackPermission::CheckSnapshotRight(const orvane::CameraStruct& c, QWidget* p, bool s) const {
    return Check(kRightSnapshot, c, p, s);
}
bool CPlaybackPermission::CheckClipRight(const orvane::CameraStruct& c, QWidget* p, bool s) const {
    return Check(kRightClip, c, p, s);
}

} // namespace TesselPlayWindow
