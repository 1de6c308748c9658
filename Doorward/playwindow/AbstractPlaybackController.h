#pragma once

#include "Rewinder/PlaybackCamera.h"

#include <QObject>

namespace TesselPlayWindow {

// What a display window needs of any playback controller.
class CAbstractPlaybackController : public QObject {
    Q_OBJECT

public:
    explicit CAbstractPlaybackController(QObject* parent = nullptr) : QObject(parent) {}
    virtual int GetPort() = 0;
    virtual void RegisterDrawFun(Rewinder::DrawFun fn, long user, unsigned n) = 0;
    virtual bool SetDisplayRegion(float left, float top, float right, float bottom) = 0;
};

} // namespace TesselPlayWindow
