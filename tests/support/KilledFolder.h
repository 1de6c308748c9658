#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace DoorwardTest {

// The files a kill would leave at this moment: the folder's files copied as they stand into
// another folder, for a start without the clean stop of the process that keeps writing them.
// False when a file could not be copied.
inline bool CopyAsKilled(const QString& from, const QString& to)
{
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::Hidden)) {
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    }
    return true;
}

} // namespace DoorwardTest
