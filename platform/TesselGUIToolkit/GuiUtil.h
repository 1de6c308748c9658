#pragma once

#include <QLocale>
#include <QModelIndexList>
#include <QString>

class QObject;
class QWidget;

// Free helpers of the toolkit. The event and path helpers are safe on any thread.
namespace TesselGUIToolkit {

// Processes the calling thread's pending events for about ms milliseconds; safe on a thread
// without a running event loop.
void qWait(int ms);
// Sleeps the calling thread; processes no events.
void qSleep(int ms);

// The module's target folder (DOORWARD_HOME), without a trailing "/".
QString GetTargetPath();
// A relative name resolved against GetTargetPath(); an absolute one kept.
QString GetTargetPathFile(const QString& name);

// The independent top-level window of a widget (parent of notices and questions).
QWidget* GetIndependentWindow(QWidget* widget, const char* name = nullptr);
// The top-level window of an object: the first widget up its parent chain, then its window.
QWidget* GetParentWindow(QObject* object);

// The locale of the client language.
QLocale GetGuiLocale();

// A size in bytes as text with `decimals` decimals; unit "" picks B, KB, MB or GB.
QString GetFileSize(qint64 size, const QString& unit = QString(), int decimals = 2);

// Whether the 3-D rendering library is present (never on this platform, unless a test says so).
bool IsContainD3DDLL();

// Registers the toolkit's pictures (":/TesselGUIToolkit/..."). They are registered when the
// library loads; a program that only reads them by path, using no other symbol of the toolkit,
// calls this so the linker keeps the library whatever it drops. Safe to call more than once.
void InitPictures();

// Orders indexes by row, ascending, in place.
void SortIndexByRow(QModelIndexList& indexes);

} // namespace TesselGUIToolkit
