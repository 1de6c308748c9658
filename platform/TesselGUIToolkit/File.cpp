/*
 * Reads a whole file in one call; a failed open and a read failure forced by a test both give a
 * null QString.
 */
#include "TesselGUIToolkit/File.h"

#include "TesselGUIToolkit/Testing.h"

#include <QFile>

namespace TesselGUIToolkit {

QString CFile::ReadAll(const QString& path)
{
    if (Testing::detail::FileReadFails())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

} // namespace TesselGUIToolkit
