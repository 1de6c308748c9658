#pragma once

#include "Viewhub/CameraStruct.h"

class QWidget;

namespace TesselPlayWindow {

// Asks the host whether the operator may act on a camera; the host shows its own refusal.
class CPlaybackPermission {
public:
    bool CheckPlaybackRight(const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal) const;
    bool CheckSnapshotRight(const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal) const;
    bool CheckClipRight(const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal) const;

private:
    static bool Check(int kind, const orvane::CameraStruct& camera, QWidget* parent, bool showRefusal);
};

} // namespace TesselPlayWindow
