#include "ui/MainFrame/ModuleFont.h"

#include <QApplication>

namespace Doorward {

QFont ModuleFont()
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(12);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ApplyModuleFont()
{
    QApplication::setFont(ModuleFont());
}

} // namespace Doorward
