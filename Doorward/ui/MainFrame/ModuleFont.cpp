/*
 * Defines the module's font, a way to scale fonts, and the call that installs it application-wide.
 */
#include "ui/MainFrame/ModuleFont.h"

#include <QApplication>

#include <algorithm>

namespace Doorward {

QFont ModuleFont()
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont ScaledFont(QFont font, qreal factor)
{
    // pixelSize is -1 for a font sized in points. At factor 1.5, 12 pixels become 18; at 0.01 the
    // rounded 0 is raised to 1, since Qt rejects a pixel size of 0.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
    else if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * factor);
    return font;
}

void ApplyModuleFont()
{
    QApplication::setFont(ModuleFont());
}

} // namespace Doorward
