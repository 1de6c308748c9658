#pragma once

#include "playwindow/PlaybackRemoteEvent.h"

#include <QObject>

namespace TesselPlayWindow {

// The owner's own reaction to every playback event, after the controller's.
class CAbstractCameraPlaybackDelegate : public QObject {
    Q_OBJECT

public:
    explicit CAbstractCameraPlaybackDelegate(QObject* parent = nullptr) : QObject(parent) {}
    ~CAbstractCameraPlaybackDelegate() override {}
    virtual void HandlePlaybackEvent(const CPlaybackRemoteEvent& event) = 0;
};

// Tells the operator when a camera's recording has been played to its end.
class CCameraPlaybackDelegate : public CAbstractCameraPlaybackDelegate {
    Q_OBJECT

public:
    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;
    void HandlePlaybackEvent(const CPlaybackRemoteEvent& event) override;
};

// A delegate that adds nothing.
class CEventPlaybackDelegate : public CAbstractCameraPlaybackDelegate {
    Q_OBJECT

public:
    using CAbstractCameraPlaybackDelegate::CAbstractCameraPlaybackDelegate;
    void HandlePlaybackEvent(const CPlaybackRemoteEvent&) override {}
};

} // namespace TesselPlayWindow
