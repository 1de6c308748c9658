#include "Portraitkit/Portraitkit.h"
#include "Portraitkit/Testing.h"

#include "Site/Clock.h"
#include "Site/Desk.h"
#include "Site/Dispatcher.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>
#include <mutex>

namespace Portraitkit {
namespace {

struct Camera {
    std::mutex mutex;
    std::recursive_mutex delivering;
    bool initialised = false;
    bool collecting = false;
    CaptureCallback callback = nullptr;
    void* user = nullptr;
    uint64_t generation = 0;
    int serial = 0;
    std::string folder;
    Site::CSteadyClock clock;
    std::unique_ptr<Site::CDispatcher> dispatcher;

    Camera() : dispatcher(new Site::CDispatcher("Portraitkit", &clock)) {}
};

Camera& C()
{
    static Camera* camera = new Camera;
    return *camera;
}

std::string FolderLocked()
{
    Camera& c = C();
    if (c.folder.empty())
        c.folder = QDir(QDir::tempPath()).absoluteFilePath(QStringLiteral("portraitkit-captures")).toStdString();
    QDir().mkpath(QString::fromStdString(c.folder));
    return c.folder;
}

void Deliver(const std::string& path, uint64_t generation)
{
    Camera& c = C();
    std::lock_guard<std::recursive_mutex> busy(c.delivering);
    CaptureCallback callback;
    void* user;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (generation != c.generation || !c.callback)
            return;
        callback = c.callback;
        user = c.user;
    }
    callback(path.c_str(), 0, user);
}

} // namespace

int FCInitPortraitkit(struPortraitkitMachineInfo info, CaptureCallback callback, void* user, uintptr_t window)
{
    (void)info;
    (void)window;
    if (!Site::CDesk::Instance().IsCameraPlugged())
        return kErrNoCamera;
    std::lock_guard<std::mutex> lock(C().mutex);
    C().initialised = true;
    C().callback = callback;
    C().user = user;
    ++C().generation;
    return 0;
}

int FCUninitPortraitkit()
{
    Camera& c = C();
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        c.initialised = false;
        c.collecting = false;
        c.callback = nullptr;
        c.user = nullptr;
        ++c.generation;
    }
    c.dispatcher->Discard();
    if (!c.dispatcher->IsDispatcherThread())
        std::lock_guard<std::recursive_mutex> wait(c.delivering);
    return 0;
}

int FCStartCollectionFaceData()
{
    std::lock_guard<std::mutex> lock(C().mutex);
    if (!C().initialised)
        return kErrNotInitialised;
    if (!Site::CDesk::Instance().IsCameraPlugged())
        return kErrNoCamera;
    C().collecting = true;
    return 0;
}

int FCStopCollectionFaceData()
{
    std::lock_guard<std::mutex> lock(C().mutex);
    C().collecting = false;
    return 0;
}

bool FCIsCollectingFaceData()
{
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().collecting;
}

int FCCapturePicture()
{
    Camera& c = C();
    std::string path;
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        if (!c.initialised)
            return kErrNotInitialised;
        if (!Site::CDesk::Instance().IsCameraPlugged())
            return kErrNoCamera;
        path = FolderLocked() + "/capture_" + std::to_string(++c.serial) + ".jpg";
        generation = c.generation;
    }
    const std::string picture = Site::CDesk::Instance().CameraPicture();
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(picture.data(), static_cast<qint64>(picture.size())) != static_cast<qint64>(picture.size()))
        return kErrWrite;
    file.close();
    c.dispatcher->Post([path, generation] { Deliver(path, generation); });
    return 0;
}

namespace Testing {

void SetCaptureFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(C().mutex);
    C().folder = folder;
}

std::string CaptureFolder()
{
    std::lock_guard<std::mutex> lock(C().mutex);
    return FolderLocked();
}

bool IsInitialised()
{
    std::lock_guard<std::mutex> lock(C().mutex);
    return C().initialised;
}

bool WaitIdle(int timeoutMs)
{
    return C().dispatcher->WaitIdle(timeoutMs);
}

void Reset()
{
    FCUninitPortraitkit();
    std::lock_guard<std::mutex> lock(C().mutex);
    C().folder.clear();
    C().serial = 0;
}

} // namespace Testing
} // namespace Portraitkit
