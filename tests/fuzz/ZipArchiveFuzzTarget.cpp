// Fuzz entry for the zip unit: any bytes as an archive are extracted into a fresh folder, and
// nothing may appear outside it; every failed extraction leaves the folder empty. Built with
// -fsanitize=fuzzer (clang) it is a fuzz target of its own; the replay test runs it over the
// kept archives.
#include "logical/Auxiliary/ZipFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 0;
    const QString archive = scratch.filePath(QStringLiteral("in.zip"));
    {
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    const QString target = scratch.filePath(QStringLiteral("out"));
    const unsigned int rc = Doorward::ExtractZipFile(archive.toStdString(), target.toStdString(), std::string());
    // Only the archive and the target folder may lie in the scratch folder.
    for (const QString& name : QDir(scratch.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (name != QLatin1String("in.zip") && name != QLatin1String("out"))
            __builtin_trap();
    }
    if (rc != 1) {
        QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        if (it.hasNext())
            __builtin_trap();
    }
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (Doorward::IsSafeEntryName(name) && (name.find("..") == 0 || name[0] == '/' || name[0] == '\\'))
        __builtin_trap();
    return 0;
}
