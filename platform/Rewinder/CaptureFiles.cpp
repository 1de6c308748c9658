#include "Rewinder/CaptureFiles.h"

#include "Keel/FileUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <ctime>

namespace Rewinder {

namespace {
constexpr int kMaxCaptureNameTries = 100000;
} // namespace

std::string CaptureFolder()
{
    const std::string folder = Keel::FileUtil::GetCurExeDirUtf8() + "Playback";
    Keel::FileUtil::MakePrivateDir(folder);
    return folder;
}

std::string CaptureFilePath(const std::string& cameraName, int64_t recordSec, const std::string& extension)
{
    QString name;
    for (const QChar c : QString::fromStdString(cameraName))
        name += (c.isLetterOrNumber() || c == '-' || c == '_') ? c : QChar('_');
    if (name.isEmpty())
        name = "camera";
    // Formatted by the C library: the toolkit's date formatting sets up its calendars on first
    // use without a lock, and snapshots are named on several threads at once.
    const std::time_t at = static_cast<std::time_t>(recordSec);
    std::tm parts{};
    char digits[32] = {};
    if (localtime_r(&at, &parts))
        std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &parts);
    const QString stamp = QString::fromLatin1(digits);
    const QString base = QString::fromStdString(CaptureFolder()) + "/" + name + "_" + stamp;
    const QString ext = QString::fromStdString(extension);
    // The name is claimed by creating the file, so two snapshots of one moment (two windows,
    // two programs) never both take it and overwrite each other; the writer then fills it.
    QString path = base + ext;
    for (int i = 1; i <= kMaxCaptureNameTries; ++i) {
        QFile claim(path);
        if (claim.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The writer fills the file it finds and keeps its mode: the owner's alone.
            claim.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return path.toStdString();
        }
        if (!QFileInfo::exists(path))
            return path.toStdString(); // the folder refuses files: the writer reports the failure
        path = base + "_" + QString::number(i) + ext;
    }
    return path.toStdString();
}

} // namespace Rewinder
