#pragma once

#include <QString>

namespace TesselGUIToolkit {

// Whole-file reading; Qt resource paths are allowed.
class CFile {
public:
    // The file's text decoded as UTF-8; an empty text when it cannot be read.
    static QString ReadAll(const QString& path);
};

} // namespace TesselGUIToolkit
