#include "logical/AdvancedConfig/PendingDeviceWork.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <mutex>

namespace Doorward {
namespace {

const char kLogger[] = "ACC";
const char kRevocations[] = "firstCardRevocations";
const char kFloors[] = "floorDiffering";
const char kAntiPassback[] = "antiPassbackUncleared";

// One read-modify-write at a time within the process.
std::mutex& FileMutex()
{
    static std::mutex m;
    return m;
}

// The file's content; false when it exists but cannot be read, so that nobody overwrites what
// it may hold. A file that does not parse is set aside under a name of its own (its entries can
// be recovered by hand) and read as empty.
bool ReadLocked(QJsonObject& content)
{
    content = QJsonObject();
    const QString path = QString::fromStdString(CPendingDeviceWork::FilePath());
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot read %s (%s); it is kept as it is",
                   CPendingDeviceWork::kFileName, file.errorString().toUtf8().constData());
        return false;
    }
    const QByteArray bytes = file.readAll();
    const bool readWhole = file.error() == QFileDevice::NoError;
    file.close();
    if (!readWhole) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot read %s; it is kept as it is", CPendingDeviceWork::kFileName);
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (doc.isObject()) {
        content = doc.object();
        return true;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString kept;
    for (int n = 0; kept.isEmpty() || QFileInfo::exists(kept); ++n) {
        kept = QFileInfo(path).dir().filePath(QStringLiteral("PendingDeviceWork.damaged-%1%2.json")
                                                  .arg(stamp, n ? QStringLiteral("-%1").arg(n) : QString()));
    }
    if (!QFile::rename(path, kept)) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] %s does not parse and cannot be set aside; it is kept as it is",
                   CPendingDeviceWork::kFileName);
        return false;
    }
    KLOG_WARN(kLogger, "[CPendingDeviceWork] %s does not parse; kept as %s, the pending work starts empty",
              CPendingDeviceWork::kFileName, QFileInfo(kept).fileName().toUtf8().constData());
    return true;
}

bool WriteLocked(const QJsonObject& content)
{
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Indented);
    if (!Keel::FileUtil::WritePrivateFile(CPendingDeviceWork::FilePath(), bytes.toStdString())) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot write %s", CPendingDeviceWork::kFileName);
        return false;
    }
    return true;
}

// What a reader gets: the content, or nothing when the file cannot be read.
QJsonObject ReadOrEmptyLocked()
{
    QJsonObject content;
    ReadLocked(content);
    return content;
}

std::vector<std::string> Texts(const QJsonValue& value)
{
    std::vector<std::string> out;
    for (const QJsonValue& v : value.toArray()) {
        if (v.isString() && !v.toString().isEmpty())
            out.push_back(v.toString().toStdString());
    }
    return out;
}

QJsonArray Array(const std::vector<std::string>& texts)
{
    QJsonArray out;
    for (const std::string& t : texts) {
        if (!t.empty())
            out.append(QString::fromStdString(t));
    }
    return out;
}

} // namespace

std::string CPendingDeviceWork::FilePath()
{
    return Keel::FileUtil::GetCurExeDirUtf8() + kFileName;
}

int CPendingDeviceWork::RemoveLeftovers()
{
    std::lock_guard<std::mutex> lock(FileMutex());
    return Keel::FileUtil::RemoveWriteLeftovers(Keel::FileUtil::GetCurExeDirUtf8(), kFileName);
}

std::vector<std::string> CPendingDeviceWork::FirstCardRevocations(const std::string& device)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    return Texts(ReadOrEmptyLocked().value(kRevocations).toObject().value(QString::fromStdString(device)));
}

bool CPendingDeviceWork::SetFirstCardRevocations(const std::string& device, const std::vector<std::string>& cardIds)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content;
    if (!ReadLocked(content))
        return false;
    QJsonObject all = content.value(kRevocations).toObject();
    const QString key = QString::fromStdString(device);
    const QJsonArray ids = Array(cardIds);
    if (ids.isEmpty() && !all.contains(key))
        return true;
    if (ids.isEmpty())
        all.remove(key);
    else
        all.insert(key, ids);
    content.insert(kRevocations, all);
    return WriteLocked(content);
}

bool CPendingDeviceWork::IsFloorDiffering(const std::string& device)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    const std::vector<std::string> devices = Texts(ReadOrEmptyLocked().value(kFloors));
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

bool CPendingDeviceWork::SetFloorDiffering(const std::string& device, bool differing)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content;
    if (!ReadLocked(content))
        return false;
    std::vector<std::string> devices = Texts(content.value(kFloors));
    const auto it = std::find(devices.begin(), devices.end(), device);
    if ((it != devices.end()) == differing)
        return true;
    if (differing)
        devices.push_back(device);
    else
        devices.erase(it);
    content.insert(kFloors, Array(devices));
    return WriteLocked(content);
}

std::vector<std::string> CPendingDeviceWork::UnclearedAntiPassbackDevices()
{
    std::vector<std::string> devices;
    UnclearedAntiPassbackDevices(devices);
    return devices;
}

bool CPendingDeviceWork::UnclearedAntiPassbackDevices(std::vector<std::string>& devices)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content;
    const bool read = ReadLocked(content);
    devices = Texts(content.value(kAntiPassback));
    return read;
}

bool CPendingDeviceWork::SetUnclearedAntiPassbackDevices(const std::vector<std::string>& devices)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content;
    if (!ReadLocked(content))
        return false;
    if (Texts(content.value(kAntiPassback)) == devices)
        return true;
    content.insert(kAntiPassback, Array(devices));
    return WriteLocked(content);
}

} // namespace Doorward
