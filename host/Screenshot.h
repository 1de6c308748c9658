#pragma once

#include <QString>

#include <functional>

class QWidget;

// Writes a PNG of what the operator sees: the window and every dialog shown over it, each
// where it stands on the screen. With waitFor it waits until a dialog shows for which waitFor
// is true (a call window that a station opens later) and has drawn, and fails after timeoutMs
// without one. done runs on the GUI thread with the line to print and whether the picture was
// written.
void TakeScreenshot(QWidget* window, const QString& file, std::function<bool(QWidget*)> waitFor, int timeoutMs,
                    std::function<void(bool written, const QString& text)> done);
