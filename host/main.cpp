// doorward-host: loads the Doorward module the way the client does, hands it the host's
// interfaces, starts it and shows its pages in a window.
#include "Win32/SoundCard.h"
#include <QApplication>
#include <QCommandLineParser>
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
#include "PageScrollArea.h"
#include "Screenshot.h"
#include "SiteHouseholds.h"
#include "TextFit.h"
#include "Keel/TestingCore.h"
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

// The exit codes, as README.md lists them: a refusal (3, 4: the module said why) is told from
// a crash (5: a fatal signal while the host or the module ran).
enum ExitCode { ExitOk = 0, ExitUsage = 1, ExitPlugin = 2, ExitNotStarted = 3, ExitImportFailed = 4, ExitCrashed = 5 };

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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in host for the Doorward access-control module."));
    parser.addHelpOption();
    QCommandLineOption pluginOpt(QStringLiteral("module"), QStringLiteral("Path of the module to load."),
                                 QStringLiteral("path"));
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Data folder of the module."),
                               QStringLiteral("dir"));
    QCommandLineOption siteOpt(QStringLiteral("site"), QStringLiteral("Site file describing the simulated devices."),
                               QStringLiteral("file"));
    QCommandLineOption smokeOpt(QStringLiteral("smoke"), QStringLiteral("Load, start and stop the module, then exit."));
    QCommandLineOption checkOpt(QStringLiteral("check"),
                                QStringLiteral("Start the module, report its start and its data, shut it down and "
                                               "exit (0 when it started)."));
    QCommandLineOption importDbOpt(QStringLiteral("import-db"),
                                   QStringLiteral("After start-up, import an access-control database file through the "
                                                  "module's database operation."),
                                   QStringLiteral("path"));
    QCommandLineOption screenshotOpt(QStringLiteral("screenshot"),
                                     QStringLiteral("After start-up, write a PNG of the window to FILE and exit."),
                                     QStringLiteral("file"));
    QCommandLineOption pageOpt(
        QStringLiteral("page"),
        QStringLiteral("Show the module page of this name first (an unknown name lists the names)."),
        QStringLiteral("name"));
    QCommandLineOption sizeOpt(QStringLiteral("size"),
                               QStringLiteral("Window size as WIDTHxHEIGHT (default 1600x1000)."),
                               QStringLiteral("size"));
    QCommandLineOption downloadOpt(QStringLiteral("download-all"),
                                   QStringLiteral("After start-up, download the permissions of every access group to "
                                                  "the simulated devices and print progress and results."));
    QCommandLineOption noSyncOpt(QStringLiteral("no-sync-event"),
                                 QStringLiteral("Leave the daily event synchronisation off after the start."));
    QCommandLineOption generateOpt(QStringLiteral("generate-events"),
                                   QStringLiteral("After start-up, let the simulated access controllers record COUNT "
                                                  "passages (at most 100000), which reach the module as live alarms."),
                                   QStringLiteral("count"));
    QCommandLineOption languageOpt(QStringLiteral("client-language"),
                                   QStringLiteral("The client language the host reports to the module (default 0)."),
                                   QStringLiteral("n"));
    QCommandLineOption pulseOpt(QStringLiteral("pulse-audio"),
                                QStringLiteral("Intercom volumes act on the desktop's PulseAudio default speaker and "
                                               "microphone instead of the simulated sound card."));
    QCommandLineOption tabOpt(QStringLiteral("tab"),
                              QStringLiteral("Within the page shown first, show the tab of this text."),
                              QStringLiteral("TEXT"));
    parser.addOption(tabOpt);
    QCommandLineOption stationCallOpt(QStringLiteral("station-call"),
                                      QStringLiteral("A few seconds after the window shows, this intercom station "
                                                     "(GUID) calls the operator."),
                                      QStringLiteral("GUID"));
    parser.addOption(stationCallOpt);
    QCommandLineOption dialogOpt(
        QStringLiteral("dialog"),
        QStringLiteral("After the window shows, press these buttons (object names; a button box's: its accept "
                       "button) or tabs "
                       "(tab:TEXT) in turn, click a widget that opens no window (click:NAME), click the first row of "
                       "an item view (row:NAME) or "
                       "the row showing a text (row:NAME=TEXT), click a row's icon by its hint "
                       "(icon:NAME=HINT, or icon:NAME for the first icon), switch the main window's page "
                       "(page:NAME), pick a menu entry (menu:TEXT), type into a field (type:NAME=TEXT; "
                       "{data} stands for the data folder), present at the desk (desk:finger, desk:idcard, "
                       "desk:card=NUMBER) or wait for a "
                       "window (wait:NAME), each in the window the one before opened, "
                       "separated by commas."),
        QStringLiteral("steps"));
    parser.addOption(dialogOpt);
    QCommandLineOption textReportOpt(QStringLiteral("text-report"),
                                     QStringLiteral("Write every text the window and its dialogs show, with the room "
                                                    "it has, to FILE, then exit."),
                                     QStringLiteral("file"));
    parser.addOption(textReportOpt);
    QCommandLineOption refuseRightOpt(QStringLiteral("refuse-right"),
                                      QStringLiteral("Refuse the operator this access-control sub-right (may be "
                                                     "given more than once)."),
                                      QStringLiteral("n"));
    parser.addOption(refuseRightOpt);
    parser.addOptions({pluginOpt, dataOpt, siteOpt, smokeOpt, checkOpt, importDbOpt, downloadOpt, screenshotOpt,
                       pageOpt, sizeOpt, noSyncOpt, generateOpt, languageOpt, pulseOpt});
    parser.process(app);
    if (parser.isSet(pulseOpt)) {
        std::unique_ptr<Win32::ISoundCard> card = Win32::CreatePulseSoundCard();
        if (!card) {
            Fail(QStringLiteral("no PulseAudio server answers; the simulated sound card is used"));
        } else {
            Win32::SetSoundCard(std::move(card));
        }
    }

    QSize windowSize(1600, 1000);
    if (parser.isSet(sizeOpt)) {
        const QStringList parts = parser.value(sizeOpt).split(QLatin1Char('x'));
        const int w = parts.value(0).toInt();
        const int h = parts.value(1).toInt();
        if (parts.size() != 2 || w <= 0 || h <= 0) {
            Fail(QStringLiteral("bad window size %1 (expected WIDTHxHEIGHT)").arg(parser.value(sizeOpt)));
            return ExitUsage;
        }
        windowSize = QSize(w, h);
    }

    constexpr int kMaxGenerated = 100000;
    int generateCount = 0;
    if (parser.isSet(generateOpt)) {
        bool ok = false;
        generateCount = parser.value(generateOpt).toInt(&ok);
        if (!ok || generateCount < 0 || generateCount > kMaxGenerated) {
            Fail(QStringLiteral("bad event count %1 (expected 0 to %2)")
                     .arg(parser.value(generateOpt))
                     .arg(kMaxGenerated));
            return ExitUsage;
        }
    }

    std::vector<int> refusedRights;
    for (const QString& right : parser.values(refuseRightOpt)) {
        bool ok = false;
        refusedRights.push_back(right.toInt(&ok));
        if (!ok) {
            Fail(QStringLiteral("bad right %1 (expected a number)").arg(right));
            return ExitUsage;
        }
    }

    CatchFatalSignals();
    QByteArray dataDir = parser.isSet(dataOpt) ? DataFolderArgument(argc, argv) : QByteArray();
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
    if (parser.isSet(pageOpt))
        qputenv("DOORWARD_LONE_PAGE", parser.value(pageOpt).toUtf8());
    std::fprintf(stdout, "Data folder: %s\n", dataDir.constData());
    std::fflush(stdout);

    const QString sitePath = parser.isSet(siteOpt) ? parser.value(siteOpt) : QStringLiteral(":/site/default-site.json");
    Site::SiteLayout siteLayout;
    QString error;
    if (!Site::LoadSiteFile(sitePath, siteLayout, error)) {
        Fail(error);
        return ExitUsage;
    }
    // The devices go on numbering their events from the last run on this data folder.
    Site::CSite::Instance().Load(siteLayout, dataDir.toStdString());
    ScriptIntercomStations(siteLayout);
    Viewhub::CSiteDeviceManager deviceManager;
    Viewhub::CSiteAttendanceManager attendanceManager;
    Viewhub::CGroupManager groupManager;
    if (!Viewhub::FillGroupsFromSite(groupManager, siteLayout.groups, error)) {
        Fail(error);
        return ExitUsage;
    }
    const QString siteName = QString::fromStdString(siteLayout.name);
    Say(QStringLiteral("Site: %1 (%2 devices)").arg(siteName).arg(siteLayout.devices.size()));

    QString pluginPath = parser.value(pluginOpt);
    if (pluginPath.isEmpty())
        pluginPath = QCoreApplication::applicationDirPath() + QStringLiteral("/libDoorward.so");
    if (!QFileInfo(pluginPath).isFile()) {
        Fail(QStringLiteral("module not found: %1").arg(pluginPath));
        return ExitPlugin;
    }

    QPluginLoader loader(pluginPath);
    const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
    if (iid != QLatin1String("Doorward")) {
        Fail(loader.metaData().isEmpty()
                 ? QStringLiteral("%1 is not a Qt plugin: %2").arg(pluginPath, loader.errorString())
                 : QStringLiteral("%1 is not the Doorward module (its interface id is \"%2\")").arg(pluginPath, iid));
        return ExitPlugin;
    }
    QObject* instance = loader.instance();
    if (!instance) {
        Fail(QStringLiteral("cannot load %1: %2").arg(pluginPath, loader.errorString()));
        return ExitPlugin;
    }
    auto* plugin = qobject_cast<orvane::IClientAppPluginAPI*>(instance);
    if (!plugin) {
        Fail(QStringLiteral("%1 does not serve the interface %2")
                 .arg(pluginPath, QStringLiteral(ORVANE_CLIENT_APP_PLUGIN_IID)));
        return ExitPlugin;
    }
    Say(QStringLiteral("Loaded module %1 from %2").arg(QString::fromStdString(plugin->GetPluginName()), pluginPath));

    // Everything the module reaches at start-up exists before Init: the controller it
    // registers with, and the three interfaces it keeps (as opaque pointers to the host's
    // interfaces, hence the casts).
    CPublicClientController* controller = Controllers::CreateInstance(nullptr);
    if (parser.isSet(languageOpt))
        controller->SetClientLanguage(parser.value(languageOpt).toInt());
    for (int right : refusedRights)
        controller->SetAcsOperRight(right, false);
    // The site's cameras, at the host for the playback window.
    Viewhub::CSiteCameras siteCameras(siteLayout.cameras);
    controller->SetZebDeviceManager(&deviceManager);
    controller->SetAttendanceManager(&attendanceManager);
    // The site's live events become the controller's alarm signals.
    auto alarmFeed = std::make_unique<Viewhub::CSiteAlarmFeed>(controller);
    // Door opens sent to the simulated stations come back as the stations' unlock alarms.
    alarmFeed->FollowIntercomUnlocks(true);
    // The intercom ring: a short sound the host writes into the data folder.
    const QByteArray ringFile = dataDir + "/ring.wav";
    if (CPublicClientController::WriteRingSound(ringFile.toStdString()))
        controller->SetVideoIntercomCallRingSoundFile(ringFile.toStdString());
    Viewhub::CClientConfigSource configSource;
    plugin->SetGroupManager(static_cast<orvane::IGroupManager*>(&groupManager));
    plugin->SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&configSource));
    plugin->SetDeviceManager(&deviceManager);

    bool started = false;
    std::vector<std::string> failures;
    {
        Keel::Testing::LogCapture capture;
        started = plugin->Init();
        failures = FailuresOf(capture);
    }
    QString startText = QStringLiteral("The module started.");
    if (!started) {
        startText = failures.empty()
                        ? QStringLiteral("The module did not start.")
                        : QStringLiteral("The module did not start: %1").arg(QString::fromStdString(failures.back()));
    }
    Say(startText);
    if (started) {
        for (const std::string& text : failures)
            Say(QStringLiteral("Start-up reported: %1").arg(QString::fromStdString(text)));
    }
    // The households go in once the module has made its database.
    if (started) {
        QString seeded;
        if (!SeedHouseholds(instance, siteLayout.households, seeded, error))
            Fail(error);
        else if (!seeded.isEmpty())
            Say(seeded);
    }
    const QString countsText = started ? CountsText(CountModuleData(*controller)) : QString();
    if (started)
        Say(countsText);
    // The client switches the daily event synchronisation on once the module runs.
    bool syncOn = started && !parser.isSet(noSyncOpt);
    if (syncOn)
        emit controller->SignalEnableSyncEvent();

    int rc = started ? ExitOk : ExitNotStarted;
    if (parser.isSet(importDbOpt)) {
        // The host's import road: the module's database operation exists only after Init.
        const QString path = QFileInfo(parser.value(importDbOpt)).absoluteFilePath();
        orvane::IAbstractDBOperation* operation = plugin->GetDBOperation();
        if (!operation) {
            Fail(QStringLiteral("cannot import %1: the module offers no database operation").arg(path));
            rc = ExitImportFailed;
        } else if (operation->ImportDB(path)) {
            Say(QStringLiteral("Imported database %1; the next start-up takes it up.").arg(path));
        } else {
            const QString reason = Viewhub::CDBImportImplHelper::LastImportMessage();
            Fail(reason.isEmpty() ? QStringLiteral("the module refused to import %1").arg(path)
                                  : QStringLiteral("the module refused to import %1: %2").arg(path, reason));
            rc = ExitImportFailed;
        }
    }
    // The module's information query page stores the live alarms, so passages are generated
    // once its pages exist; without a window the pages are made for that alone.
    const auto generate = [&] {
        if (!started || generateCount <= 0)
            return;
        Say(QStringLiteral("Generated %1 access events.").arg(GeneratePassages(generateCount)));
        // The alarms reach the module on this thread's event loop.
        QCoreApplication::processEvents();
    };
    CDownloadWatcher downloads(instance);
    if (started && parser.isSet(downloadOpt)) {
        if (!downloads.Start())
            Say(QStringLiteral("No access group to download."));
        else if (!downloads.Wait(60000))
            Fail(QStringLiteral("the download did not finish: a device gave no result"));
        else
            Say(QStringLiteral("The download finished."));
    }
    // Passages are made after the download, so that they carry the cards it gave the devices.
    if (started && generateCount > 0 && (parser.isSet(smokeOpt) || parser.isSet(checkOpt))) {
        plugin->CreateAppUI();
        generate();
        plugin->DestroyAppUI();
    }
    if (!parser.isSet(smokeOpt) && !parser.isSet(checkOpt)) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Doorward host - %1").arg(siteName));
        orvane::IAbstractAppAccessControlUI* appUI = started ? plugin->CreateAppUI() : nullptr;
        generate();
        orvane::IAbstractWidget* mainWidget = appUI ? appUI->GetMainWidget() : nullptr;
        CPageScrollArea* pages = nullptr;
        if (mainWidget && mainWidget->GetWidget()) {
            // The module's main frame fills the window, as in the client; a window smaller
            // than the page scrolls.
            pages = new CPageScrollArea(&window);
            pages->setWidget(mainWidget->GetWidget());
            window.setCentralWidget(pages);
            window.setWindowTitle(QStringLiteral("%1 - %2").arg(mainWidget->GetTitle(), siteName));
            // The client hands the operator's rights to the pages once their frame is placed.
            mainWidget->RefreshPageRights();
        } else {
            window.setCentralWidget(new QLabel(startText, &window));
        }
        // The help page asks the client for its first-use guide, whose steps are the module's
        // guide pages. The guide opens once the page switch is over, over the window.
        QPointer<CGuideWindow> guide;
        if (appUI) {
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
        QMenu* devices = window.menuBar()->addMenu(QStringLiteral("&Devices"));
        QAction* downloadAll = devices->addAction(QStringLiteral("Download all access groups"));
        downloadAll->setEnabled(started);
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
        passages->setEnabled(started);
        QObject::connect(passages, &QAction::triggered, [] {
            int controllers = 0;
            for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices())
                controllers += device.hostType == Site::kTypeAccessController && !device.readers.empty();
            GeneratePassages(controllers);
        });
        QAction* syncEvents = devices->addAction(QStringLiteral("Daily event synchronisation"));
        syncEvents->setCheckable(true);
        syncEvents->setChecked(syncOn);
        syncEvents->setEnabled(started);
        QObject::connect(syncEvents, &QAction::toggled, [controller](bool on) {
            if (on)
                emit controller->SignalEnableSyncEvent();
            else
                emit controller->SignalDisableSyncEvent();
        });
        // Intercom: a station calls the operator.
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
        if (started && parser.isSet(stationCallOpt)) {
            const std::string guid = parser.value(stationCallOpt).toStdString();
            QTimer::singleShot(3000, &window, [guid] { StationCallsOperator(guid); });
        }
        // The operator's desk: what is held to the desktop readers and the face camera. The
        // module's dialogs are application-modal and block this menu, so the desk is also served
        // on a socket, for the desk window (its own process) and doorward-desk's requests.
        CDeskServer deskServer;
        QString deskError;
        const QString deskSocket = Desk::SocketName(dataDir);
        if (started && !deskServer.Listen(deskSocket, deskError))
            Fail(QStringLiteral("the desk window cannot reach this host: %1").arg(deskError));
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
            Site::CDesk::Instance().SetUsbIssuers(
                plugged ? std::vector<Site::CDesk::UsbIssuer>{Site::CDesk::DefaultUsbIssuer()}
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
        if (parser.isSet(pageOpt)) {
            const QStringList names = PageNames(mainWidget ? mainWidget->GetWidget() : nullptr);
            const int index = names.indexOf(parser.value(pageOpt));
            auto* embed = dynamic_cast<orvane::IEmbedWidget*>(appUI);
            if (index < 0 || !embed) {
                Fail(QStringLiteral("unknown page \"%1\"; the pages are: %2")
                         .arg(parser.value(pageOpt),
                              names.isEmpty() ? QStringLiteral("(none)") : names.join(QStringLiteral(", "))));
                rc = ExitPlugin;
            } else {
                embed->SetCurrentTab(index);
            }
        }
        if (rc != ExitPlugin && parser.isSet(tabOpt) && mainWidget) {
            bool shown = false;
            for (QTabWidget* tabs : mainWidget->GetWidget()->findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count() && !shown; ++i) {
                    if (tabs->tabText(i) == parser.value(tabOpt) &&
                        tabs->window() == mainWidget->GetWidget()->window()) {
                        tabs->setCurrentIndex(i);
                        shown = true;
                    }
                }
            }
            if (!shown) {
                Fail(QStringLiteral("no tab \"%1\" in the pages").arg(parser.value(tabOpt)));
                rc = ExitPlugin;
            }
        }
        if (rc != ExitPlugin) {
            window.resize(windowSize);
            window.show();
            // What the window and the dialogs opened over it show: their texts, then their picture.
            const auto look = [&] {
                if (parser.isSet(textReportOpt)) {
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
                    const QString file = parser.value(textReportOpt);
                    if (WriteShownTexts(texts, file)) {
                        Say(QStringLiteral("Texts: %1").arg(file));
                    } else {
                        Fail(QStringLiteral("cannot write the text report %1").arg(file));
                        rc = ExitUsage;
                    }
                }
                if (!parser.isSet(screenshotOpt)) {
                    if (parser.isSet(textReportOpt))
                        QCoreApplication::quit();
                    return;
                }
                // With a station's call the picture waits for the module's call window.
                std::function<bool(QWidget*)> callWindow;
                if (started && parser.isSet(stationCallOpt))
                    callWindow = [](QWidget* dialog) { return dialog->inherits("Doorward::CDialDialog"); };
                TakeScreenshot(&window, parser.value(screenshotOpt), callWindow, 20000,
                               [&rc](bool written, const QString& text) {
                                   if (written) {
                                       Say(text);
                                   } else {
                                       Fail(text);
                                       rc = ExitUsage;
                                   }
                                   QCoreApplication::quit();
                               });
            };
            if (parser.isSet(dialogOpt)) {
                // "{data}" in a step stands for the data folder, where a step may write and read files.
                QStringList steps = parser.value(dialogOpt).split(QLatin1Char(','), Qt::SkipEmptyParts);
                steps.replaceInStrings(QStringLiteral("{data}"), QFile::decodeName(dataDir));
                OpenDialogs(&window, steps, [&](const QString& failure) {
                    if (failure.isEmpty()) {
                        look();
                        return;
                    }
                    Fail(failure);
                    rc = ExitPlugin;
                    QCoreApplication::quit();
                });
            } else if (parser.isSet(textReportOpt)) {
                // The pages fill themselves from queued loads once shown.
                QTimer::singleShot(300, &window, look);
            } else {
                look();
            }
            rc = app.exec() == 0 ? rc : ExitUsage;
        }
        // The main frame belongs to the module: it is taken out of the window before the
        // module deletes it.
        if (mainWidget && pages && pages->widget() == mainWidget->GetWidget())
            pages->takeWidget();
        // The guide gives its pages back to the module before the module goes.
        delete guide;
        plugin->DestroyAppUI();
    }
    // No alarm reaches the module once it stops.
    alarmFeed.reset();
    // Safe also after a failed start; it clears the module's registrations at the controller.
    plugin->Uninit();
    // A clean stop: the devices' exact last serial numbers go to the data folder, so the next
    // start numbers on without a gap.
    Site::CSiteEvents::Instance().KeepSerialsIn(std::string());
    if (parser.isSet(checkOpt))
        Say(QStringLiteral("The module stopped."));
    // The module's queued notices and tasks run while its code is still loaded.
    Keel::Testing::ShutdownAll();
    // The pool's threads end now, while the libraries their thread state belongs to (the
    // database's crypto among them) are still whole; left to the exit, a thread winding down
    // could free that state after the library's own exit clean-up did.
    QThreadPool::globalInstance()->waitForDone();
    // Unloading deletes the plugin's root object.
    loader.unload();
    Controllers::DestroyInstance();
#if defined(__SANITIZE_ADDRESS__)
    // The leak checker looks at the process after this, and its own look at the threads faults
    // now and then (it then exits with 1 whatever the program returned): the result is told
    // first, so a test can tell the program's result from the checker's fault.
    std::fprintf(stderr, "doorward-host: exit code %d\n", rc);
#endif
    return rc;
}
