#pragma once

#include <QFont>

namespace Doorward {

// The one font of the module's pages and dialogs: Noto Sans (Debian's fonts-noto-core), so
// that texts measure the same on every machine and fit the sizes the forms give them.
QFont ModuleFont();

// font at factor times its size, whether its size is given in pixels (as ModuleFont's is) or
// in points.
QFont ScaledFont(QFont font, qreal factor);

// Makes ModuleFont the application's font before the module builds its pages: the pages and
// their dialogs are built without a parent and measure their texts while they are built, so
// the font must be in place by then and reach windows of every kind.
void ApplyModuleFont();

} // namespace Doorward
