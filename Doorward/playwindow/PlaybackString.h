#pragma once

#include <QString>

namespace TesselPlayWindow {

// Messages the playback classes share.
class CPlaybackString {
public:
    static QString InsufficientSpaceText();
};

} // namespace TesselPlayWindow
