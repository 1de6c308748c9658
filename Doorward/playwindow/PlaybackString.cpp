#include "playwindow/PlaybackString.h"

#include <QCoreApplication>

namespace TesselPlayWindow {

QString CPlaybackString::InsufficientSpaceText()
{
    return QCoreApplication::translate("CPlaybackString", "Insufficient HDD space.");
}

} // namespace TesselPlayWindow
