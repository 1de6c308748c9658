#pragma once

#include <QImage>
#include <QWidget>

namespace Rewinder {

// Hands a frame to the GUI thread, which paints it into the top-level window's backing
// store at the play window's rectangle: the frames show while the play window's own updates
// are off, and its mouse and wheel events stay its own. Never waits for the GUI thread.
void PresentFrame(WId window, const QImage& frame);

} // namespace Rewinder
