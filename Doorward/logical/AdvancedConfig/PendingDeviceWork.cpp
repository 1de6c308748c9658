#include "logical/AdvancedConfig/PendingDeviceWork.h"

#include "Keel/FileUtil.h"
#include "Keel/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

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

QJsonObject ReadLocked()
{
    QFile file(QString::fromStdString(CPendingDeviceWork::FilePath()));
    if (!file.exists())
        return QJsonObject();
    if (!file.open(QIODevice::ReadOnly)) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot read %s", CPendingDeviceWork::kFileName);
        return QJsonObject();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] %s does not parse, taken as empty", CPendingDeviceWork::kFileName);
        return QJsonObject();
    }
    return doc.object();
}

bool WriteLocked(const QJsonObject& content)
{
    QSaveFile file(QString::fromStdString(CPendingDeviceWork::FilePath()));
    if (!file.open(QIODevice::WriteOnly)) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot write %s", CPendingDeviceWork::kFileName);
        return false;
    }
    const QByteArray bytes = QJsonDocument(content).toJson(QJsonDocument::Indented);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        KLOG_ERROR(kLogger, "[CPendingDeviceWork] cannot write %s", CPendingDeviceWork::kFileName);
        return false;
    }
    return true;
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

std::vector<std::string> CPendingDeviceWork::FirstCardRevocations(const std::string& device)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    return Texts(ReadLocked().value(kRevocations).toObject().value(QString::fromStdString(device)));
}

bool CPendingDeviceWork::SetFirstCardRevocations(const std::string& device, const std::vector<std::string>& cardIds)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content = ReadLocked();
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
    const std::vector<std::string> devices = Texts(ReadLocked().value(kFloors));
    return std::find(devices.begin(), devices.end(), device) != devices.end();
}

bool CPendingDeviceWork::SetFloorDiffering(const std::string& device, bool differing)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content = ReadLocked();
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
    std::lock_guard<std::mutex> lock(FileMutex());
    return Texts(ReadLocked().value(kAntiPassback));
}

bool CPendingDeviceWork::SetUnclearedAntiPassbackDevices(const std::vector<std::string>& devices)
{
    std::lock_guard<std::mutex> lock(FileMutex());
    QJsonObject content = ReadLocked();
    if (Texts(content.value(kAntiPassback)) == devices)
        return true;
    content.insert(kAntiPassback, Array(devices));
    return WriteLocked(content);
}

} // namespace Doorward
