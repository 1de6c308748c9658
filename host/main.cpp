// doorward-host: loads the Doorward module the way the client does, hands it the host's
// interfaces, starts it and shows its pages in a window.
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMainWindow>
#include <QPluginLoader>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "DownloadWatcher.h"
#include "Keel/TestingCore.h"
#include "Site/Site.h"
#include "Site/SiteFile.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/IAbstractAppUI.h"
#include "Viewhub/IAbstractDBOperation.h"
#include "Viewhub/ICardManager.h"
#include "Viewhub/IClientAppPluginAPI.h"
#include "Viewhub/IOrgnizationManagerEx.h"
#include "Viewhub/IPersonelManager.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"

namespace {

enum ExitCode { ExitOk = 0, ExitUsage = 1, ExitPlugin = 2, ExitNotStarted = 3, ExitImportFailed = 4 };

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

QString CountsText(const ModuleCounts& counts)
{
    return QStringLiteral("Organisations: %1, persons: %2, cards: %3")
        .arg(counts.orgnizations)
        .arg(counts.persons)
        .arg(counts.cards);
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

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in host for the Doorward access-control module."));
    parser.addHelpOption();
    QCommandLineOption pluginOpt(QStringLiteral("module"), QStringLiteral("Path of the module to load."), QStringLiteral("path"));
    QCommandLineOption dataOpt(QStringLiteral("data"), QStringLiteral("Data folder of the module."), QStringLiteral("dir"));
    QCommandLineOption siteOpt(QStringLiteral("site"), QStringLiteral("Site file describing the simulated devices."), QStringLiteral("file"));
    QCommandLineOption smokeOpt(QStringLiteral("smoke"), QStringLiteral("Load, start and stop the module, then exit."));
    QCommandLineOption checkOpt(QStringLiteral("check"),
                                QStringLiteral("Start the module, report its start and its data, shut it down and "
                                               "exit (0 when it started)."));
    QCommandLineOption importDbOpt(QStringLiteral("import-db"),
                                   QStringLiteral("After start-up, import an access-control database file through the "
                                                  "module's database operation."),
                                   QStringLiteral("path"));
    QCommandLineOption downloadOpt(QStringLiteral("download-all"),
                                   QStringLiteral("After start-up, download the permissions of every access group to "
                                                  "the simulated devices and print progress and results."));
    parser.addOptions({pluginOpt, dataOpt, siteOpt, smokeOpt, checkOpt, importDbOpt, downloadOpt});
    parser.process(app);

    QString dataDir = parser.value(dataOpt);
    if (dataDir.isEmpty())
        dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    dataDir = QDir(dataDir).absolutePath();
    if (!QDir().mkpath(dataDir)) {
        Fail(QStringLiteral("cannot create data folder %1").arg(dataDir));
        return ExitUsage;
    }
    qputenv("DOORWARD_HOME", QFile::encodeName(dataDir));
    Say(QStringLiteral("Data folder: %1").arg(dataDir));

    const QString sitePath = parser.isSet(siteOpt) ? parser.value(siteOpt) : QStringLiteral(":/site/default-site.json");
    Site::SiteSpec siteSpec;
    QString error;
    if (!Site::LoadSiteFile(sitePath, siteSpec, error)) {
        Fail(error);
        return ExitUsage;
    }
    Site::CSite::Instance().Load(siteSpec);
    Viewhub::CSiteDeviceManager deviceManager;
    Viewhub::CGroupManager groupManager;
    if (!Viewhub::FillGroupsFromSite(groupManager, siteSpec.groups, error)) {
        Fail(error);
        return ExitUsage;
    }
    const QString siteName = QString::fromStdString(siteSpec.name);
    Say(QStringLiteral("Site: %1 (%2 devices)").arg(siteName).arg(siteSpec.devices.size()));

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
        Fail(QStringLiteral("%1 does not serve the interface %2").arg(pluginPath, QStringLiteral(ORVANE_CLIENT_APP_PLUGIN_IID)));
        return ExitPlugin;
    }
    Say(QStringLiteral("Loaded module %1 from %2").arg(QString::fromStdString(plugin->GetPluginName()), pluginPath));

    // Everything the module reaches at start-up exists before Init: the controller it
    // registers with, and the three interfaces it keeps (as opaque pointers to the host's
    // interfaces, hence the casts).
    CPublicClientController* controller = Controllers::CreateInstance(nullptr);
    controller->SetZebDeviceManager(&deviceManager);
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
        startText = failures.empty() ? QStringLiteral("The module did not start.")
                                     : QStringLiteral("The module did not start: %1")
                                           .arg(QString::fromStdString(failures.back()));
    }
    Say(startText);
    if (started) {
        for (const std::string& text : failures)
            Say(QStringLiteral("Start-up reported: %1").arg(QString::fromStdString(text)));
    }
    const QString countsText = started ? CountsText(CountModuleData(*controller)) : QString();
    if (started)
        Say(countsText);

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
            Fail(QStringLiteral("the module refused to import %1").arg(path));
            rc = ExitImportFailed;
        }
    }
    CDownloadWatcher downloads(instance);
    if (started && parser.isSet(downloadOpt)) {
        if (!downloads.Start())
            Say(QStringLiteral("No access group to download."));
        else if (!downloads.Wait(60000))
            Fail(QStringLiteral("the download did not finish: a device gave no result"));
        else
            Say(QStringLiteral("The download finished."));
    }
    if (!parser.isSet(smokeOpt) && !parser.isSet(checkOpt)) {
        QMainWindow window;
        window.setWindowTitle(QStringLiteral("Doorward host - %1").arg(siteName));
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(new QLabel(startText, central));
        // Until the module's own pages exist, its data shows as counts.
        if (started)
            layout->addWidget(new QLabel(countsText, central));
        window.setCentralWidget(central);
        QMenu* devices = window.menuBar()->addMenu(QStringLiteral("&Devices"));
        QAction* downloadAll = devices->addAction(QStringLiteral("Download all access groups"));
        downloadAll->setEnabled(started);
        QObject::connect(downloadAll, &QAction::triggered, [&downloads] {
            if (!downloads.Start())
                Say(QStringLiteral("No access group to download."));
        });
        window.resize(1280, 800);
        if (started)
            plugin->CreateAppUI();
        window.show();
        rc = app.exec() == 0 ? rc : ExitUsage;
        plugin->DestroyAppUI();
    }
    // Safe also after a failed start; it clears the module's registrations at the controller.
    plugin->Uninit();
    if (parser.isSet(checkOpt))
        Say(QStringLiteral("The module stopped."));
    // The module's queued notices and tasks run while its code is still loaded.
    Keel::Testing::ShutdownAll();
    // Unloading deletes the plugin's root object.
    loader.unload();
    Controllers::DestroyInstance();
    return rc;
}
