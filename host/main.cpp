// doorward-host: loads the Doorward module the way the client does, hands it the host's
// interfaces, starts it and shows its pages in a window.
#include "Win32/SoundCard.h"
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QBuffer>
#include <QImage>
#include <QInputDialog>
#include <QMenuBar>
#include <QPainter>
#include <QMainWindow>
#include <QMessageBox>
#include <QPluginLoader>
#include <QPointer>
#include <QScreen>
#include <QSignalBlocker>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTranslator>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "Catalogues.h"
#include "DeskLink.h"
#include "DialogSteps.h"
#include "DeskPresentations.h"
#include "DownloadWatcher.h"
#include "GuideWindow.h"
#include "HostOptions.h"
#include "PageScrollArea.h"
#include "Screenshot.h"
#include "SiteHouseholds.h"
#include "TextFit.h"
#include "Keel/TestingCore.h"
#include "Keel/ThreadExit.h"
#include "Keel/TimeUtil.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Desk.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "Site/SiteFile.h"
#include "Viewhub/SiteCameras.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/DBImportImplHelper.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/GroupManager.h"
#include "TesselGUIToolkit/TabScene.h"
#include "Viewhub/IAbstractAppUI.h"
#include "Viewhub/IAbstractWidget.h"
#include "Viewhub/IAbstractDBOperation.h"
#include "Viewhub/ICardManager.h"
#include "Viewhub/IClientAppPluginAPI.h"
#include "Viewhub/IOrgnizationManagerEx.h"
#include "Viewhub/IPersonelManager.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "Viewhub/SiteAttendanceManager.h"
#include "Viewhub/SiteDeviceManager.h"

namespace {

extern "C" void OnFatalSignal(int sig)
{
    // Only async-signal-safe calls here.
    static const char text[] = "doorward-host: crashed (fatal signal); this is a fault, not a refusal\n";
    ssize_t ignored = write(STDERR_FILENO, text, sizeof text - 1);
    (void)ignored;
    (void)sig;
    _exit(ExitCrashed);
}

void CatchFatalSignals()
{
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer build reports a crash itself, with its stack; its report is worth more.
    return;
#endif
    for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT}) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_handler = OnFatalSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(sig, &action, nullptr);
    }
}

// The --data argument as the bytes given: a folder name need not be valid UTF-8, and a
// decoded text would name another folder. Empty when the option is not given.
QByteArray DataFolderArgument(int argc, char* argv[])
{
    QByteArray value;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--")
            break;
        if ((arg == "--data" || arg == "-data") && i + 1 < argc)
            value = QByteArray(argv[++i]);
        else if (arg.startsWith("--data="))
            value = arg.mid(7);
        else if (arg.startsWith("-data="))
            value = arg.mid(6);
    }
    return value;
}

// Makes the folder and its parents, by bytes. False with the reason.
bool MakeFolder(const QByteArray& dir, QString& reason)
{
    for (int i = 1; i <= dir.size(); ++i) {
        if (i < dir.size() && dir[i] != '/')
            continue;
        const QByteArray part = dir.left(i);
        struct stat st;
        if (::stat(part.constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode) && i == dir.size()) {
                reason = QStringLiteral("the data folder %1 is a file, not a folder; choose another data folder")
                             .arg(QString::fromLocal8Bit(dir));
                return false;
            }
            continue;
        }
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST) {
            reason = QStringLiteral("cannot create data folder %1: %2")
                         .arg(QString::fromLocal8Bit(dir), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    return true;
}

// An absolute, separator-normalised form of dir, by bytes.
QByteArray AbsoluteFolder(QByteArray dir)
{
    if (!dir.startsWith('/')) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            dir = QByteArray(cwd) + "/" + dir;
    }
    while (dir.size() > 1 && dir.endsWith('/'))
        dir.chop(1);
    return dir;
}

void Say(const QString& text)
{
    std::fprintf(stdout, "%s\n", text.toUtf8().constData());
    std::fflush(stdout);
}

void Fail(const QString& text)
{
    std::fprintf(stderr, "doorward-host: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

using Controllers = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;

// What the module (logger "ACC") logged as failing while it started; the last entry is the reason when it
// did not start.
std::vector<std::string> FailuresOf(const Keel::Testing::LogCapture& capture)
{
    std::vector<std::string> texts;
    for (const Keel::Testing::LogCapture::Entry& entry : capture.Entries()) {
        if (entry.logger == "ACC" &&
            (entry.level == Keel::details::LogLevel::Error || entry.level == Keel::details::LogLevel::Fatal))
            texts.push_back(entry.text);
    }
    return texts;
}

// The module's data as the host reads it, through the interfaces the module registered.
struct ModuleCounts {
    int orgnizations = 0;
    int persons = 0;
    int cards = 0;
};

ModuleCounts CountModuleData(CPublicClientController& controller)
{
    ModuleCounts counts;
    int max = 0;
    if (orvane::IOrgnizationManagerEx* orgs = controller.GetOrgnizationExManager()) {
        orvane::OrgnizationInfo root;
        std::vector<orvane::OrgnizationInfo> level;
        if (orgs->GetRootOrgnizationInfo(root))
            level.push_back(root);
        // Level by level: the module hands out the children of one organisation at a time.
        while (!level.empty()) {
            std::vector<orvane::OrgnizationInfo> next;
            for (const orvane::OrgnizationInfo& info : level) {
                ++counts.orgnizations;
                orgs->GetSubOrgnizationInfos(next, info.OrgID);
            }
            level.swap(next);
        }
    }
    if (orvane::IPersonelManager* persons = controller.GetPersonelManager())
        persons->GetPersonelLimits(max, counts.persons);
    if (orvane::ICardManager* cards = controller.GetCardManager())
        cards->GetCardLimits(max, counts.cards);
    return counts;
}

// The frame names of the module's pages, in tab order, as its main widget's tab bar holds them.
QStringList PageNames(QWidget* mainWidget)
{
    QStringList names;
    auto* tabs = mainWidget ? mainWidget->findChild<TesselGUIToolkit::CTabScene*>() : nullptr;
    for (int i = 0; tabs && i < tabs->Count(); ++i)
        names << tabs->TabData(i).toStringList().value(0);
    return names;
}

// A small JPEG of a passage at that time, as a reader's camera captures it.
std::string CapturePicture(const std::string& time)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(90, 110, 130));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    painter.drawRect(100, 40, 120, 160);
    painter.drawText(QRect(0, 200, 320, 40), Qt::AlignCenter, QString::fromStdString(time));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 85);
    return bytes.toStdString();
}

// The card numbers a controller holds from the last download, in number order; the made-up
// cards when it holds none, so that an empty site still has passages.
std::vector<std::string> PassageCards(const std::string& guid)
{
    std::vector<std::string> cards;
    for (const auto& card : Site::CSite::Instance().ReadAccess(guid).cards)
        cards.push_back(card.first);
    if (cards.empty()) {
        for (int i = 0; i < 50; ++i)
            cards.push_back(std::to_string(1000 + i));
    }
    return cards;
}

// Valid card passages at the readers of the site's access controllers, one per controller in
// turn, each with a card the controller holds and the reader's own direction; the devices
// number them and the live feed hands them to the host's alarm signal. Each controller goes on
// with its round where its last event left it (its serial number, kept across restarts): every
// reader in turn, and after each round of readers the next card, so that every card passes
// every reader both ways. The count of events generated.
int GeneratePassages(int count)
{
    // "Legal Card Authenticated", the device's record of a valid card at a reader.
    constexpr int kValidCardPassage = 0x30902;
    std::vector<Site::DeviceLayout> controllers;
    std::vector<std::vector<std::string>> cards;
    for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices()) {
        if (device.hostType == Site::kTypeAccessController && !device.readers.empty()) {
            controllers.push_back(device);
            cards.push_back(PassageCards(device.guid));
        }
    }
    if (controllers.empty())
        return 0;
    for (int i = 0; i < count; ++i) {
        const size_t which = static_cast<size_t>(i) % controllers.size();
        const Site::DeviceLayout& device = controllers[which];
        const size_t round = Site::CSiteEvents::Instance().LastSerial(device.guid);
        const Site::ReaderLayout& reader = device.readers[round % device.readers.size()];
        Site::SiteEvent passage;
        passage.eventId = kValidCardPassage;
        // Qt's local time re-reads the zone file on every call; the C library reads it once.
        passage.time = Keel::TimeUtil::TimeT2StrDatetime(std::time(nullptr));
        passage.cardNo = cards[which][round / device.readers.size() % cards[which].size()];
        passage.readerNo = reader.number;
        passage.doorNo = reader.doorNo > 0 ? reader.doorNo : 1;
        passage.direction = Site::ReaderDirection(device, reader.number);
        // A reader watched by a camera takes a capture picture with each passage.
        if (reader.camera >= 0)
            passage.picture = CapturePicture(passage.time);
        Site::CSiteEvents::Instance().Generate(device.guid, passage);
    }
    return count;
}

QString CountsText(const ModuleCounts& counts)
{
    return QStringLiteral("Organisations: %1, persons: %2, cards: %3")
        .arg(counts.orgnizations)
        .arg(counts.persons)
        .arg(counts.cards);
}

// Every intercom unit of the site answers to its intercom kind, and answers the operator's calls
// three seconds after they ring, so a call can be tried from the household page.
void ScriptIntercomStations(const Site::SiteLayout& layout)
{
    for (const Site::DeviceLayout& device : layout.devices) {
        int kind = 0;
        if (device.kind == "DoorStation" || device.kind == "IntercomOutdoor")
            kind = 1;
        else if (device.kind == "ManagementStation")
            kind = 2;
        else if (device.kind == "IndoorStation" || device.kind == "IntercomIndoor")
            kind = 3;
        else if (device.kind == "VillaStation")
            kind = 5;
        if (kind == 0)
            continue;
        Quillon::Testing::IntercomStation station;
        station.configured = true;
        station.kind = kind;
        station.onCall = {{2, 3000}};
        Quillon::Testing::SetIntercomStation(device.guid, station);
    }
}

// The station calls the operator (a visitor pressed its call button); false when it cannot.
bool StationCallsOperator(const std::string& guid)
{
    if (Quillon::Testing::StationSendCommand(guid, 0))
        return true;
    Say(QStringLiteral("The station %1 cannot call: it is not online or nobody listens to it.")
            .arg(QString::fromStdString(guid)));
    return false;
}

// --pulse-audio: the intercom's volumes act on the desktop's sound server.
void UseSoundCard(const HostOptions& options)
{
    if (!options.pulseAudio)
        return;
    std::unique_ptr<Win32::ISoundCard> card = Win32::CreatePulseSoundCard();
    if (!card) {
        Fail(QStringLiteral("no PulseAudio server answers; the simulated sound card is used"));
    } else {
        Win32::SetSoundCard(std::move(card));
    }
}

// What the host holds for the module while it runs: its data folder, the simulated site, the
// interfaces the module reaches and the module itself. The members are made in this order and go
// in the reverse one.
struct HostModule {
    QByteArray dataDir;
    Site::SiteLayout siteLayout;
    QString siteName;
    std::unique_ptr<Viewhub::CSiteDeviceManager> deviceManager;
    std::unique_ptr<Viewhub::CSiteAttendanceManager> attendanceManager;
    std::unique_ptr<Viewhub::CGroupManager> groupManager;
    std::unique_ptr<QPluginLoader> loader;
    QObject* instance = nullptr;
    orvane::IClientAppPluginAPI* plugin = nullptr;
    CPublicClientController* controller = nullptr;
    std::unique_ptr<Viewhub::CSiteCameras> siteCameras;
    std::unique_ptr<Viewhub::CSiteAlarmFeed> alarmFeed;
    std::unique_ptr<Viewhub::CClientConfigSource> configSource;
    bool started = false;
    QString startText;
    bool syncOn = false;
    // Prints the progress of every download of all groups, the menu's included.
    std::unique_ptr<CDownloadWatcher> downloads;
};

// The data folder (--data, or the user's application data folder) exists and is the module's.
int PrepareDataFolder(const HostOptions& options, HostModule& host)
{
    QByteArray& dataDir = host.dataDir;
    if (dataDir.isEmpty())
        dataDir = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    dataDir = AbsoluteFolder(dataDir);
    QString folderError;
    if (!MakeFolder(dataDir, folderError)) {
        Fail(folderError);
        return ExitUsage;
    }
    qputenv("DOORWARD_HOME", dataDir);
    // An advanced configuration page asked for by name is also offered alone as a tab.
    if (options.page)
        qputenv("DOORWARD_LONE_PAGE", options.page->toUtf8());
    std::fprintf(stdout, "Data folder: %s\n", dataDir.constData());
    std::fflush(stdout);
    return ExitOk;
}

// The simulated site of --site (or the built-in one) and the host's managers over it.
int LoadSite(const HostOptions& options, HostModule& host)
{
    const QString sitePath = options.site.value_or(QStringLiteral(":/site/default-site.json"));
    QString error;
    if (!Site::LoadSiteFile(sitePath, host.siteLayout, error)) {
        Fail(error);
        return ExitUsage;
    }
    // The devices go on numbering their events from the last run on this data folder.
    Site::CSite::Instance().Load(host.siteLayout, host.dataDir.toStdString());
    ScriptIntercomStations(host.siteLayout);
    host.deviceManager = std::make_unique<Viewhub::CSiteDeviceManager>();
    host.attendanceManager = std::make_unique<Viewhub::CSiteAttendanceManager>();
    host.groupManager = std::make_unique<Viewhub::CGroupManager>();
    if (!Viewhub::FillGroupsFromSite(*host.groupManager, host.siteLayout.groups, error)) {
        Fail(error);
        return ExitUsage;
    }
    host.siteName = QString::fromStdString(host.siteLayout.name);
    Say(QStringLiteral("Site: %1 (%2 devices)").arg(host.siteName).arg(host.siteLayout.devices.size()));
    return ExitOk;
}

// The module of --module (or libDoorward.so beside the program), loaded and checked to be it.
int LoadModule(const HostOptions& options, HostModule& host)
{
    QString pluginPath = options.module.value_or(QString());
    if (pluginPath.isEmpty())
        pluginPath = QCoreApplication::applicationDirPath() + QStringLiteral("/libDoorward.so");
    if (!QFileInfo(pluginPath).isFile()) {
        Fail(QStringLiteral("module not found: %1").arg(pluginPath));
        return ExitPlugin;
    }

    host.loader = std::make_unique<QPluginLoader>(pluginPath);
    QPluginLoader& loader = *host.loader;
    const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String("Doorward")) {
        Fail(loader.metaData().isEmpty()
                 ? QStringLiteral("%1 is not a Qt plugin: %2").arg(pluginPath, loader.errorString())
                 : QStringLiteral("%1 is not the Doorward module (its interface id is \"%2\")").arg(pluginPath, iid));
        return ExitPlugin;
    }
    host.instance = loader.instance();
    if (!host.instance) {
        Fail(QStringLiteral("cannot load %1: %2").arg(pluginPath, loader.errorString()));
        return ExitPlugin;
    }
    host.plugin = qobject_cast<orvane::IClientAppPluginAPI*>(host.instance);
    if (!host.plugin) {
        Fail(QStringLiteral("%1 does not serve the interface %2")
                 .arg(pluginPath, QStringLiteral(ORVANE_CLIENT_APP_PLUGIN_IID)));
        return ExitPlugin;
    }
    Say(QStringLiteral("Loaded module %1 from %2")
            .arg(QString::fromStdString(host.plugin->GetPluginName()), pluginPath));
    return ExitOk;
}

// Hands the module the host's interfaces and starts it: ExitOk when it started, ExitNotStarted
// when it did not (it said why).
int StartModule(const HostOptions& options, HostModule& host)
{
    // Everything the module reaches at start-up exists before Init: the controller it
    // registers with, and the three interfaces it keeps (as opaque pointers to the host's
    // interfaces, hence the casts).
    host.controller = Controllers::CreateInstance(nullptr);
    CPublicClientController* controller = host.controller;
    if (options.clientLanguage)
        controller->SetClientLanguage(*options.clientLanguage);
    for (int right : options.refusedRights)
        controller->SetAcsOperRight(right, false);
    // The site's cameras, at the host for the playback window.
    host.siteCameras = std::make_unique<Viewhub::CSiteCameras>(host.siteLayout.cameras);
    controller->SetZebDeviceManager(host.deviceManager.get());
    controller->SetAttendanceManager(host.attendanceManager.get());
    // The site's live events become the controller's alarm signals.
    host.alarmFeed = std::make_unique<Viewhub::CSiteAlarmFeed>(controller);
    // Door opens sent to the simulated stations come back as the stations' unlock alarms.
    host.alarmFeed->FollowIntercomUnlocks(true);
    // The intercom ring: a short sound the host writes into the data folder.
    const QByteArray ringFile = host.dataDir + "/ring.wav";
    if (CPublicClientController::WriteRingSound(ringFile.toStdString()))
        controller->SetVideoIntercomCallRingSoundFile(ringFile.toStdString());
    host.configSource = std::make_unique<Viewhub::CClientConfigSource>();
    orvane::IClientAppPluginAPI* plugin = host.plugin;
    plugin->SetGroupManager(static_cast<orvane::IGroupManager*>(host.groupManager.get()));
    plugin->SetHostInterface4(static_cast<orvane::IClientConfigSource*>(host.configSource.get()));
    plugin->SetDeviceManager(host.deviceManager.get());

    std::vector<std::string> failures;
    {
        Keel::Testing::LogCapture capture;
        host.started = plugin->Init();
        failures = FailuresOf(capture);
    }
    host.startText = QStringLiteral("The module started.");
    if (!host.started) {
        host.startText =
            failures.empty()
                ? QStringLiteral("The module did not start.")
                : QStringLiteral("The module did not start: %1").arg(QString::fromStdString(failures.back()));
    }
    Say(host.startText);
    if (!host.started)
        return ExitNotStarted;
    for (const std::string& text : failures)
        Say(QStringLiteral("Start-up reported: %1").arg(QString::fromStdString(text)));
    // The households go in once the module has made its database.
    QString seeded;
    QString error;
    if (!SeedHouseholds(host.instance, host.siteLayout.households, seeded, error))
        Fail(error);
    else if (!seeded.isEmpty())
        Say(seeded);
    Say(CountsText(CountModuleData(*controller)));
    // The client switches the daily event synchronisation on once the module runs.
    host.syncOn = !options.noSyncEvent;
    if (host.syncOn)
        emit controller->SignalEnableSyncEvent();
    return ExitOk;
}

// --import-db: the host's import road, through the module's database operation (which exists
// only after Init).
int ImportDatabase(orvane::IClientAppPluginAPI& plugin, const QString& file)
{
    const QString path = QFileInfo(file).absoluteFilePath();
    orvane::IAbstractDBOperation* operation = plugin.GetDBOperation();
    if (!operation) {
        Fail(QStringLiteral("cannot import %1: the module offers no database operation").arg(path));
        return ExitImportFailed;
    }
    if (!operation->ImportDB(path)) {
        const QString reason = Viewhub::CDBImportImplHelper::LastImportMessage();
        Fail(reason.isEmpty() ? QStringLiteral("the module refused to import %1").arg(path)
                              : QStringLiteral("the module refused to import %1: %2").arg(path, reason));
        return ExitImportFailed;
    }
    Say(QStringLiteral("Imported database %1; the next start-up takes it up.").arg(path));
    return ExitOk;
}

// Every download of all groups prints its progress; with --download-all one runs now, before
// any passage is generated, so that the passages carry the cards it gave the devices.
void WatchDownloads(HostModule& host, bool downloadNow)
{
    host.downloads = std::make_unique<CDownloadWatcher>(host.instance);
    if (!host.started || !downloadNow)
        return;
    if (!host.downloads->Start())
        Say(QStringLiteral("No access group to download."));
    else if (!host.downloads->Wait(60000))
        Fail(QStringLiteral("the download did not finish: a device gave no result"));
    else
        Say(QStringLiteral("The download finished."));
}

// --generate-events: the module's information query page stores the live alarms, so the
// passages are generated once its pages exist.
void GeneratePassagesAtStart(const HostModule& host, int count)
{
    if (!host.started || count <= 0)
        return;
    Say(QStringLiteral("Generated %1 access events.").arg(GeneratePassages(count)));
    // The alarms reach the module on this thread's event loop.
    QCoreApplication::processEvents();
}

// --smoke and --check show no window: the pages are made for the generated passages alone.
void GenerateWithoutWindow(HostModule& host, int count)
{
    if (!host.started || count <= 0)
        return;
    host.plugin->CreateAppUI();
    GeneratePassagesAtStart(host, count);
    host.plugin->DestroyAppUI();
}

// The module's main frame fills the window, as in the client; a window smaller than the page
// scrolls. Without pages the window shows why. The scroll area holding the frame, if any.
CPageScrollArea* PlacePages(QMainWindow& window, orvane::IAbstractWidget* mainWidget, const HostModule& host)
{
    if (!mainWidget || !mainWidget->GetWidget()) {
        window.setCentralWidget(new QLabel(host.startText, &window));
        return nullptr;
    }
    auto* pages = new CPageScrollArea(&window);
    pages->setWidget(mainWidget->GetWidget());
    window.setCentralWidget(pages);
    window.setWindowTitle(QStringLiteral("%1 - %2").arg(mainWidget->GetTitle(), host.siteName));
    // The client hands the operator's rights to the pages once their frame is placed.
    mainWidget->RefreshPageRights();
    return pages;
}

// The help page asks the client for its first-use guide, whose steps are the module's guide
// pages. The guide opens once the page switch is over, over the window.
void OfferGuide(CPublicClientController* controller, orvane::IAbstractAppAccessControlUI* appUI, QMainWindow& window,
                QPointer<CGuideWindow>& guide)
{
    if (!appUI)
        return;
    QObject::connect(
        controller, &CPublicClientController::SignalAccessControlGuideHelp, &window,
        [&guide, appUI, &window] {
            if (!guide) {
                guide = new CGuideWindow(appUI, &window);
                guide->setWindowModality(Qt::ApplicationModal);
            }
            guide->show();
            guide->raise();
        },
        Qt::QueuedConnection);
}

// Devices: download every group, a passage at every access controller, the daily event
// synchronisation.
void AddDevicesMenu(QMainWindow& window, const HostModule& host)
{
    QMenu* devices = window.menuBar()->addMenu(QStringLiteral("&Devices"));
    QAction* downloadAll = devices->addAction(QStringLiteral("Download all access groups"));
    downloadAll->setEnabled(host.started);
    QObject* instance = host.instance;
    QObject::connect(downloadAll, &QAction::triggered, [instance, &window] {
        // The module's own result window follows the download, as its access-group page does.
        bool shown = false;
        if (!QMetaObject::invokeMethod(instance, "ShowDownloadAllGroups", Qt::DirectConnection,
                                       Q_RETURN_ARG(bool, shown), Q_ARG(QWidget*, &window)) ||
            !shown)
            QMessageBox::information(&window, QStringLiteral("Download all access groups"),
                                     QStringLiteral("No access group to download."));
    });
    QAction* passages = devices->addAction(QStringLiteral("Generate a passage at every access controller"));
    passages->setEnabled(host.started);
    QObject::connect(passages, &QAction::triggered, [] {
        int controllers = 0;
        for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices())
            controllers += device.hostType == Site::kTypeAccessController && !device.readers.empty();
        GeneratePassages(controllers);
    });
    QAction* syncEvents = devices->addAction(QStringLiteral("Daily event synchronisation"));
    syncEvents->setCheckable(true);
    syncEvents->setChecked(host.syncOn);
    syncEvents->setEnabled(host.started);
    CPublicClientController* controller = host.controller;
    QObject::connect(syncEvents, &QAction::toggled, [controller](bool on) {
        if (on)
            emit controller->SignalEnableSyncEvent();
        else
            emit controller->SignalDisableSyncEvent();
    });
}

// Intercom: a station calls the operator; with --station-call one does, a few seconds after the
// window shows.
void AddIntercomMenu(QMainWindow& window, bool started, const std::optional<QString>& stationCall)
{
    QMenu* intercom = window.menuBar()->addMenu(QStringLiteral("&Intercom"));
    for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices()) {
        if (device.kind != "DoorStation" && device.kind != "IntercomOutdoor" && device.kind != "VillaStation" &&
            device.kind != "ManagementStation" && device.kind != "IndoorStation" && device.kind != "IntercomIndoor")
            continue;
        const std::string guid = device.guid;
        QAction* call =
            intercom->addAction(QStringLiteral("%1 calls the operator").arg(QString::fromStdString(device.name)));
        call->setEnabled(started);
        QObject::connect(call, &QAction::triggered, [guid] { StationCallsOperator(guid); });
    }
    if (started && stationCall) {
        const std::string guid = stationCall->toStdString();
        QTimer::singleShot(3000, &window, [guid] { StationCallsOperator(guid); });
    }
}

// The operator's desk: what is held to the desktop readers and the face camera. The module's
// dialogs are application-modal and block this menu, so the desk is also served on a socket
// (by the caller's server), for the desk window (its own process) and doorward-desk's requests.
void AddDeskMenu(QMainWindow& window, const QByteArray& dataDir)
{
    QMenu* desk = window.menuBar()->addMenu(QStringLiteral("Des&k"));
    const auto tell = [](const QString& failure) {
        if (!failure.isEmpty())
            Say(failure);
    };
    QObject::connect(desk->addAction(QStringLiteral("Open the desk window")), &QAction::triggered, [dataDir] {
        const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/doorward-desk");
        if (!QProcess::startDetached(program, {QStringLiteral("--data"), QFile::decodeName(dataDir)}))
            Say(QStringLiteral("Cannot start %1.").arg(program));
    });
    QObject::connect(desk->addAction(QStringLiteral("Present a card...")), &QAction::triggered, [&window, tell] {
        bool ok = false;
        const uint number =
            QInputDialog::getText(&window, QStringLiteral("Present a card"), QStringLiteral("Card number:"),
                                  QLineEdit::Normal, QStringLiteral("12345"), &ok)
                .toUInt(&ok);
        if (ok)
            tell(Desk::PresentCard(number));
    });
    QObject::connect(desk->addAction(QStringLiteral("Present a finger")), &QAction::triggered,
                     [tell] { tell(Desk::PresentFinger()); });
    QObject::connect(desk->addAction(QStringLiteral("Present an ID card")), &QAction::triggered,
                     [tell] { tell(Desk::PresentIDCard()); });
    QAction* writer = desk->addAction(QStringLiteral("USB card writer plugged in"));
    writer->setCheckable(true);
    writer->setChecked(!Site::CDesk::Instance().UsbIssuers().empty());
    QObject::connect(writer, &QAction::toggled, [](bool plugged) {
        Site::CDesk::Instance().SetUsbIssuers(plugged
                                                  ? std::vector<Site::CDesk::UsbIssuer>{Site::CDesk::DefaultUsbIssuer()}
                                                  : std::vector<Site::CDesk::UsbIssuer>{});
    });
    QAction* camera = desk->addAction(QStringLiteral("Face camera plugged in"));
    camera->setCheckable(true);
    QObject::connect(camera, &QAction::toggled, [](bool plugged) { Desk::PlugCamera(plugged); });
    // The desk window may have plugged it in or out meanwhile.
    QObject::connect(desk, &QMenu::aboutToShow, camera, [camera] {
        const QSignalBlocker quiet(camera);
        camera->setChecked(Site::CDesk::Instance().IsCameraPlugged());
    });
}

// --page: the module page of that frame name is shown first; false (the names listed) when
// there is none.
bool ShowFirstPage(orvane::IAbstractAppAccessControlUI* appUI, orvane::IAbstractWidget* mainWidget, const QString& page)
{
    const QStringList names = PageNames(mainWidget ? mainWidget->GetWidget() : nullptr);
    const int index = names.indexOf(page);
    auto* embed = dynamic_cast<orvane::IEmbedWidget*>(appUI);
    if (index < 0 || !embed) {
        Fail(QStringLiteral("unknown page \"%1\"; the pages are: %2")
                 .arg(page, names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", "))));
        return false;
    }
    embed->SetCurrentTab(index);
    return true;
}

// --tab: within the page shown, the tab of that text is shown; false when there is none.
bool ShowTab(orvane::IAbstractWidget& mainWidget, const QString& text)
{
    for (QTabWidget* tabs : mainWidget.GetWidget()->findChildren<QTabWidget*>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == text && tabs->window() == mainWidget.GetWidget()->window()) {
                tabs->setCurrentIndex(i);
                return true;
            }
        }
    }
    Fail(QStringLiteral("no tab \"%1\" in the pages").arg(text));
    return false;
}

// --text-report: every text the window and the dialogs open over it show, with the room each
// has, and the window's own size against the one asked for. False (said why) when the file
// cannot be written.
bool WriteTextReport(const QMainWindow& window, const QSize& windowSize, const QString& file)
{
    std::vector<QWidget*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            windows.push_back(w);
    }
    std::vector<ShownText> texts = CollectShownTexts(windows);
    // A page wider or higher than the window asked for widens it past the screen.
    ShownText size;
    size.kind = QStringLiteral("window");
    size.where = window.objectName().isEmpty() ? QStringLiteral("QMainWindow") : window.objectName();
    size.text = window.windowTitle();
    size.need = window.width();
    size.room = windowSize.width();
    size.needHigh = window.height();
    size.roomHigh = windowSize.height();
    texts.push_back(size);
    if (!WriteShownTexts(texts, file)) {
        Fail(QStringLiteral("cannot write the text report %1").arg(file));
        return false;
    }
    Say(QStringLiteral("Texts: %1").arg(file));
    return true;
}

// What the window and the dialogs opened over it show: their texts (--text-report), then their
// picture (--screenshot), which ends the run; rc takes a failure.
void LookAtWindow(QMainWindow& window, const HostOptions& options, bool started, int& rc)
{
    if (options.textReport && !WriteTextReport(window, *options.windowSize, *options.textReport))
        rc = ExitUsage;
    if (!options.screenshot) {
        if (options.textReport)
            QCoreApplication::quit();
        else
            ReleaseHeldWork();
        return;
    }
    // With a station's call the picture waits for the module's call window.
    std::function<bool(QWidget*)> callWindow;
    if (started && options.stationCall)
        callWindow = [](QWidget* dialog) { return dialog->inherits("Doorward::CDialDialog"); };
    TakeScreenshot(&window, *options.screenshot, callWindow, 20000, [&rc](bool written, const QString& text) {
        if (written) {
            Say(text);
        } else {
            Fail(text);
            rc = ExitUsage;
        }
        QCoreApplication::quit();
    });
}

// --dialog: the steps in turn, then done; a step that fails ends the run with ExitPlugin in rc.
// "{data}" in a step stands for the data folder, where a step may write and read files.
void RunDialogSteps(QMainWindow& window, const QString& stepList, const QByteArray& dataDir, std::function<void()> done,
                    int& rc)
{
    QStringList steps = stepList.split(QLatin1Char(','), Qt::SkipEmptyParts);
    steps.replaceInStrings(QStringLiteral("{data}"), QFile::decodeName(dataDir));
    OpenDialogs(&window, steps, [done, &rc](const QString& failure) {
        if (failure.isEmpty()) {
            done();
            return;
        }
        Fail(failure);
        rc = ExitPlugin;
        QCoreApplication::quit();
    });
}

// Shows the window and runs it until the operator closes it, or until the steps and the look
// asked for end the run. The run's exit code, from rc on.
int RunWindow(QMainWindow& window, const HostModule& host, const HostOptions& asked, int rc)
{
    // The offscreen platform's screen is a stand-in of a fixed size: its pictures take the size
    // asked.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const WindowStart start = StartWindow(asked, screen && !offscreen ? screen->availableGeometry() : QRect());
    HostOptions options = asked;
    options.windowSize = start.size;
    window.resize(start.size);
    if (start.maximised)
        window.showMaximized();
    else
        window.show();
    const auto look = [&] { LookAtWindow(window, options, host.started, rc); };
    if (options.dialog) {
        RunDialogSteps(window, *options.dialog, host.dataDir, look, rc);
    } else if (options.textReport) {
        // The pages fill themselves from queued loads once shown.
        QTimer::singleShot(300, &window, look);
    } else {
        look();
    }
    return QCoreApplication::exec() == 0 ? rc : ExitUsage;
}

// The road without --smoke or --check: the module's pages in the host's window, with the host's
// menus, the page and tab asked for, the steps and the look. The run's exit code, from rc on.
int ShowWindow(HostModule& host, const HostOptions& options, int rc)
{
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Doorward host - %1").arg(host.siteName));
    orvane::IAbstractAppAccessControlUI* appUI = host.started ? host.plugin->CreateAppUI() : nullptr;
    GeneratePassagesAtStart(host, options.generateEvents);
    orvane::IAbstractWidget* mainWidget = appUI ? appUI->GetMainWidget() : nullptr;
    CPageScrollArea* pages = PlacePages(window, mainWidget, host);
    QPointer<CGuideWindow> guide;
    OfferGuide(host.controller, appUI, window, guide);
    AddDevicesMenu(window, host);
    AddIntercomMenu(window, host.started, options.stationCall);
    CDeskServer deskServer;
    QString deskError;
    if (host.started && !deskServer.Listen(Desk::SocketName(host.dataDir), deskError))
        Fail(QStringLiteral("the desk window cannot reach this host: %1").arg(deskError));
    AddDeskMenu(window, host.dataDir);
    if (options.page && !ShowFirstPage(appUI, mainWidget, *options.page))
        rc = ExitPlugin;
    if (rc != ExitPlugin && options.tab && mainWidget && !ShowTab(*mainWidget, *options.tab))
        rc = ExitPlugin;
    if (rc != ExitPlugin)
        rc = RunWindow(window, host, options, rc);
    // The main frame belongs to the module: it is taken out of the window before the module
    // deletes it.
    if (mainWidget && pages && pages->widget() == mainWidget->GetWidget())
        pages->takeWidget();
    // The guide gives its pages back to the module before the module goes.
    delete guide;
    host.plugin->DestroyAppUI();
    return rc;
}

// Stops the module (safe also after a failed start) and unloads it.
void StopModule(HostModule& host, bool check)
{
    // No alarm reaches the module once it stops.
    host.alarmFeed.reset();
    // It clears the module's registrations at the controller.
    host.plugin->Uninit();
    // A clean stop: the devices' exact last serial numbers go to the data folder, so the next
    // start numbers on without a gap.
    Site::CSiteEvents::Instance().KeepSerialsIn(std::string());
    // And what the devices were given by a download whose last save is still queued.
    Site::CSite::Instance().SaveUnsaved();
    if (check)
        Say(QStringLiteral("The module stopped."));
    // The module's queued notices and tasks run while its code is still loaded.
    Keel::Testing::ShutdownAll();
    // The pool's threads end now, while the libraries their thread state belongs to (the
    // database's crypto among them) are still whole; left to the exit, a thread winding down
    // could free that state after the library's own exit clean-up did.
    QThreadPool::globalInstance()->waitForDone();
    // Finished is not yet gone: a pool thread still tears its thread state down after that.
    Keel::WaitUntilNoThreadNamed("Thread (pooled)", 10000);
    // Unloading deletes the plugin's root object.
    host.loader->unload();
    Controllers::DestroyInstance();
}

// The exit code of a run that loaded the module, told first under the leak checker.
int Told(int rc)
{
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker looks at the process after this, and its own look at the threads faults
    // now and then (it then exits with 1 whatever the program returned): the result is told
    // first, so a test can tell the program's result from the checker's fault.
    std::fprintf(stderr, "doorward-host: exit code %d\n", rc);
#endif
    return rc;
}

} // namespace

int main(int argc, char* argv[])
{
    // Qt's platform plugins keep their screen objects until after exit; under the leak
    // checker they are not ours to report.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    QApplication app(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    QApplication::setApplicationName(QStringLiteral("doorward-host"));
    // The client's catalogues live beside the program, outside the module.
    std::vector<std::unique_ptr<QTranslator>> catalogues;
    InstallCatalogues(QCoreApplication::applicationDirPath() + QStringLiteral("/translations"), QLocale::system(),
                      catalogues);

    const HostOptions options = ReadOptions(QCoreApplication::arguments());
    if (options.help)
        ShowHelp(QCoreApplication::arguments());
    if (!options.error.isEmpty()) {
        Fail(options.error);
        return ExitUsage;
    }
    UseSoundCard(options);
    CatchFatalSignals();

    HostModule host;
    host.dataDir = options.data ? DataFolderArgument(argc, argv) : QByteArray();
    int rc = PrepareDataFolder(options, host);
    if (rc == ExitOk)
        rc = LoadSite(options, host);
    if (rc == ExitOk)
        rc = LoadModule(options, host);
    if (rc != ExitOk)
        return rc;

    rc = StartModule(options, host);
    if (options.importDb) {
        const int imported = ImportDatabase(*host.plugin, *options.importDb);
        if (imported != ExitOk)
            rc = imported;
    }
    WatchDownloads(host, options.downloadAll);
    if (options.ShowsWindow())
        rc = ShowWindow(host, options, rc);
    else
        GenerateWithoutWindow(host, options.generateEvents);
    StopModule(host, options.check);
    return Told(rc);
}
