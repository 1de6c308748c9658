/*
 * Decodes a card record's photo by handing it to a loaded module through files: the bytes go into
 * a .bin file, the module is called with its path, and the .bmp it leaves is loaded as a QImage.
 * The module name is process-wide state behind FileName, which ModulePath reads and
 * SetModuleFileName replaces. Decode loads and unloads the module on each call that has a photo.
 */
#include "logical/Personel/IDPhotoDecoder.h"

#include "Keel/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <algorithm>

namespace Doorward {

namespace {

const char kShippedName[] = "libDewlt.so";

QString& FileName()
{
    static QString name = QString::fromLatin1(kShippedName);
    return name;
}

using DecodeFunc = int (*)(const char* path);

} // namespace

QString CIDPhotoDecoder::ModulePath()
{
    // Only the last part of the name is used, so "../other/lib.so" still becomes "lib.so" in the
    // program's folder.
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QFileInfo(FileName()).fileName());
}

void CIDPhotoDecoder::SetModuleFileName(const QString& fileName)
{
    FileName() = fileName.isEmpty() ? QString::fromLatin1(kShippedName) : fileName;
}

CIDPhotoDecoder::Result CIDPhotoDecoder::Decode(const TAMLIN_CERTIFICATE_INFO& record, QImage* image)
{
    // The reader's length is outside input: never past the record's photo area.
    const int size = std::min<int>(record.wPhotoSize, kMaxPhotoBytes);
    if (size <= 0)
        return NoPhoto;
    const QString modulePath = ModulePath();
    QLibrary library(modulePath);
    // A bare name would let QLibrary search the system's library folders, so a path that is not
    // absolute is refused before loading.
    if (!QDir::isAbsolutePath(modulePath) || !library.load()) {
        KLOG_ERROR("ACC", "Load Dewlt.dll failed.");
        return NoDecoder;
    }
    const auto decode = reinterpret_cast<DecodeFunc>(library.resolve("dewlt"));
    if (!decode) {
        KLOG_ERROR("ACC", "The ID photo decoder has no entry dewlt.");
        library.unload();
        return NoDecoder;
    }
    Result result = DecodeFailed;
    {
        QTemporaryDir folder(QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("doorward-idphoto-XXXXXX")));
        if (!folder.isValid()) {
            KLOG_ERROR("ACC", "No temporary folder for the ID photo.");
        } else {
            const QString bin = folder.filePath(QStringLiteral("tmpIDPhoto_$_$.bin"));
            // The module is given only the .bin path; its picture is expected beside it under the
            // same base name.
            const QString bmp = folder.filePath(QStringLiteral("tmpIDPhoto_$_$.bmp"));
            QFile input(bin);
            const bool written = input.open(QIODevice::WriteOnly) &&
                                 input.write(reinterpret_cast<const char*>(record.byData), size) == size &&
                                 input.flush();
            // Closed before the call, so that the module opens a complete file.
            input.close();
            if (!written) {
                KLOG_ERROR("ACC", "Writing the ID photo failed.");
            } else if (decode(QFile::encodeName(bin).constData()) != 1 || !QFileInfo(bmp).isFile()) {
                KLOG_INFO("ACC", "The ID photo decoder refused the photo.");
            } else {
                QImage picture;
                if (picture.load(bmp, "BMP") && !picture.isNull()) {
                    // A null image is allowed; the result then only tells whether the photo
                    // decodes.
                    if (image)
                        *image = picture;
                    result = Decoded;
                } else {
                    result = NoPicture;
                }
            }
        }
    }
    library.unload();
    return result;
}

} // namespace Doorward
