#include "playwindow/PlaybackPermission.h"

#include "Viewhub/PublicClientController.h"

namespace TesselPlayWindow {

bool CPlaybackPermission::Check(int kind, const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal)
{
    // A record without camera is refused without asking the host.
    if (camera.uCameraID == 0xFFFFFFFFu)
        return false;
    CPublicClientController* host = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    return host && host->CheckCameraOperRight(kind, camera.uCameraID, camera.strName, parent,
                                              showRefusal ? Viewhub::kNoPrivilegeShow : Viewhub::kNoPrivilegeSilent);
}

bool CPlaybackPermission::CheckPlaybackRight(const orvane::CameraStruct& c, QWidget* p, bool s) const
{
    return Check(UserPermission::kPlayback, c, p, s);
}
bool CPlaybackPermission::CheckSnapshotRight(const orvane::CameraStruct& c, QWidget* p, bool s) const
{
    return Check(UserPermission::kSnapshot, c, p, s);
}
bool CPlaybackPermission::CheckClipRight(const orvane::CameraStruct& c, QWidget* p, bool s) const
{
    return Check(UserPermission::kRecord, c, p, s);
}

} // namespace TesselPlayWindow
