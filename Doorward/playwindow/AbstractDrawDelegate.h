#pragma once

#include "Streamloom/StreamloomRecords.h"
#include "Win32/Gdi.h"

#include <QObject>
#include <QVector>

namespace TesselPlayWindow {

// An object that draws over the rendered picture (the digital zoom is kind 1). Draw runs on
// the playback library's render thread; the rest on the GUI thread.
class CAbstractDrawDelegate : public QObject {
    Q_OBJECT

public:
    explicit CAbstractDrawDelegate(QObject* parent = nullptr) : QObject(parent) {}
    virtual int GetDrawType() = 0;
    virtual bool Open(QWidget* window) = 0;
    virtual void Close() = 0;
    virtual bool IsOpened() = 0;
    virtual void OnOpened() = 0;
    virtual void Reset() = 0;
    virtual void Draw(long port, HDC dc, long user) = 0;

signals:
    void SignalDrawDigitalZoom(QVector<Streamloom::Sharp> vsSharp);
};

} // namespace TesselPlayWindow
