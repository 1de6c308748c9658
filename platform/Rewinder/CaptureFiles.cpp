#include "Rewinder/CaptureFiles.h"

#include "Keel/FileUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

namespace Rewinder {

std::string CaptureFolder() {
    const QString folder = QString::fromStdString(Keel::FileUtil::GetCurExeDirUtf8()) + "Playback";
    QDir().mkpath(folder);
    return folder.toStdString();
}

std::string CaptureFilePath(const std::string& cameraName, int64_t recordSec, const std::string& extension) {
    QString name;
    for (const QChar c : QString::fromStdString(cameraName))
        name += (c.isLetterOrNumber() || c == '-' || c == '_') ? c : QChar('_');
    if (name.isEmpty())
        name = "camera";
    const QString stamp = QDateTime::fromSecsSinceEpoch(recordSec).toString("yyyyMMddhhmmss");
    const QString base = QString::fromStdString(CaptureFolder()) + "/" + name + "_" + stamp;
    const QString ext = QString::fromStdString(extension);
    QString path = base + ext;
    for (int i = 1; QFileInfo::exists(path); ++i)
        path = base + "_" + QString::number(i) + ext;
    return path.toStdString();
}

} // namespace Rewinder
