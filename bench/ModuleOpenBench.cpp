// Opening the module until its first page shows, offscreen, at 2,000 persons with 10,000 cards and
// at 20,000 persons with 100,000 cards (1,000 organisations and 128 access groups at both): the
// main frame made with its seven pages, put in a window, shown and drawn, with what the host
// gives the module (its default site's devices and groups, the host's device, attendance and
// group managers and its configuration source, so that the intercom page builds its households,
// and the host's pictures). Against a bare first
// page: the organisation tree and every person's row (number, name, organisation, gender, card
// count, card numbers, fingerprints, face) in plain item models, sorted by number, in plain views
// of the same window, the fingerprint counts read by one plain grouped query. That bare is the
// first page alone, so its like for like is the main frame with the organisation page alone; the
// whole open's seven pages are timed page by page as the main frame builds them, and the main
// frame with no page apart. The pages past the first that hold real data have bare sides of their
// own (the access-group page: its group table and the card and person lists it keeps; the
// intercom page: its organisations, households, calls and notices; the schedule page: its week plans, holiday groups
// and templates; the information page: the devices, event types and organisations its search offers; the advanced
// configuration page: its fixed tabs' device trees), each against the main frame with that page alone. Every such bare
// side builds the page's fixed widgets again from plain Qt widgets, from the page's form written down in bench/forms
// (the same kinds and counts, layouts, texts, shown and hidden, the main frame around the page), and puts its data into
// the form's views. A side run alone (DOORWARD_BENCH_SIDE, DOORWARD_HOME, with DOORWARD_BENCH_KEEP's data sets) also
// writes, after its timed span, the tree of its widgets (DOORWARD_BENCH_CENSUS=file), a picture of
// its window (DOORWARD_BENCH_SHOT=file.png) or the form of what its window holds
// (DOORWARD_BENCH_FORM=file; on a "page_" side, that is how bench/forms is written again when a
// page changes). Under callgrind (--instr-atstart=no) the timed span alone is counted.
// Each side runs in a process of its own after the module's start, and
// a process that only starts the module gives the host's peak memory with the module started;
// what the pages add is measured above it.
// Times are medians of the runs. Also the help page's add-person guide against the person
// dialog it embeds, on the same data: the guide alone (built and started as the host's guide
// shows its step) against the dialog alone, and the whole help road (the module started, its
// main frame shown, then the help page's tab and the host's guide window with its first step
// shown) against the same road ending in the person page's person dialog.
// The growth exponent from 10,000 to 100,000 cards is printed for the open (1 is linear).
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "FormReplica.h"
#include "PageBareSides.h"
#include "ScaleReport.h"
#include "SideProcess.h"
#include "StoreBenchSupport.h"
#include "WidgetCensus.h"

#include "Doorward.h"
#include "GuideWindow.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DataBaseOperator.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Personel/Personel.h"
#include "ui/MainFrame/AddPersonGuideDlg.h"
#include "ui/MainFrame/BaseFrame.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/Personel/AddPersonel.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Site/Site.h"
#include "Site/SiteFile.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabScene.h"
#include "Viewhub/ClientConfigSource.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/IAbstractAppUI.h"
#include "Viewhub/IAbstractWidget.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAttendanceManager.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPointer>
#include <QStandardItemModel>
#include <QTableView>
#include <QWindow>
#include <QTreeView>

#include <benchmark/benchmark.h>
#if __has_include(<valgrind/callgrind.h>)
// Under callgrind with --instr-atstart=no, a side's timed span alone is counted.
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#endif
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Doorward;

namespace {

using Controllers = TesselGUIToolkit::CObjectSingleton<CPublicClientController>;
using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1600, kWindowHeight = 1000;
// The two card counts of the data sets (a small run of the bench divides them).
const int kFewerCards = DoorwardBench::Sized(10000, 100);
const int kMoreCards = DoorwardBench::Sized(100000, 1000);

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// The processor time so far of the whole process (every thread) or of the calling thread, in ms.
double CpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void ForgetFolder()
{
    DoorwardBench::Stores::ForgetDataFolder();
}

DoorwardBench::Stores::Sizes SizesOf(int cards)
{
    DoorwardBench::Stores::Sizes sizes;
    sizes.persons = cards / DoorwardBench::Stores::kCardsPerPerson;
    return sizes;
}

// In the folder DOORWARD_HOME names: a first start, then the stores.
void MakeData(int cards)
{
    {
        CDoorward plugin;
        if (!plugin.Init())
            throw std::runtime_error("the module did not start");
        plugin.Uninit();
    }
    ForgetFolder();
    CAccessControllerDBConn::Instance()->Open(CAccessControllerDBConn::DatabasePath(), true, std::string());
    DoorwardBench::Stores::Populate(SizesOf(cards), false);
    CAccessControllerDBConn::Instance()->Close();
    ForgetFolder();
}

// A data folder per card count, made once in the parent: a first start, then the stores.
std::map<int, std::unique_ptr<DoorwardBench::CBenchHome>> g_folders;

const std::string& Folder(int cards)
{
    static std::string path;
    // DOORWARD_BENCH_KEEP names a folder under which the data sets are made once and kept, so
    // that a profiler can run one side by itself on them (DOORWARD_BENCH_SIDE, DOORWARD_HOME).
    if (const char* keep = std::getenv("DOORWARD_BENCH_KEEP"); keep && *keep) {
        path = std::string(keep) + "/" + std::to_string(cards) + "/";
        if (QFileInfo::exists(QString::fromStdString(path + "ready")))
            return path;
        QDir().mkpath(QString::fromStdString(path));
        setenv("DOORWARD_HOME", path.c_str(), 1);
        MakeData(cards);
        QFile ready(QString::fromStdString(path + "ready"));
        ready.open(QIODevice::WriteOnly);
        return path;
    }
    std::unique_ptr<DoorwardBench::CBenchHome>& home = g_folders[cards];
    if (!home) {
        home = std::make_unique<DoorwardBench::CBenchHome>();
        MakeData(cards);
    }
    path = home->Path();
    return path;
}

// The bare first page: the same texts in plain models and views.
void BareFirstPage(QMainWindow& window)
{
    auto* orgs = new QStandardItemModel(&window);
    DoorwardBench::BareOrgTree(*orgs);
    // Every holder's fingerprint count in one plain grouped read of the table.
    std::unordered_map<std::string, int> fingers;
    if (sqlite3* db = CAccessControllerDBConn::Instance()->GetConnectPtr()) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT FingerHolderID, COUNT(*) FROM Fingerprint GROUP BY FingerHolderID", -1,
                               &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                fingers[reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))] = sqlite3_column_int(stmt, 1);
        }
        sqlite3_finalize(stmt);
    }
    std::vector<CRefPtr<CPersonel>> all;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(all);
    std::vector<QStringList> rows;
    rows.reserve(all.size());
    for (const CRefPtr<CPersonel>& person : all) {
        std::vector<std::string> cardNos;
        person->GetCardNos(cardNos);
        QStringList nos;
        for (const std::string& no : cardNos)
            nos << QString::fromStdString(no);
        rows.push_back({QString::fromStdString(person->GetPersonelCode()),
                        QString::fromStdString(person->GetPersonelName()),
                        QString::fromStdString(person->GetFullPathName()), QString::number(person->GetPersonelGender()),
                        QString::number(person->GetCardCount()), nos.join(';'),
                        QString::number(fingers.count(person->GetPersonelID()) ? fingers[person->GetPersonelID()] : 0),
                        QString::number(person->IsBindFace() ? 1 : 0)});
    }
    // Sorted before the model has them: the plain model's own sort is slow at this size.
    std::sort(rows.begin(), rows.end(),
              [](const QStringList& a, const QStringList& b) { return a[0].toInt() < b[0].toInt(); });
    auto* persons = new QStandardItemModel(static_cast<int>(rows.size()), 8, &window);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 8; ++c)
            persons->setItem(r, c, new QStandardItem(rows[static_cast<size_t>(r)][c]));
    auto* page = new QWidget(&window);
    auto* layout = new QHBoxLayout(page);
    auto* tree = new QTreeView(page);
    tree->setModel(orgs);
    auto* table = new QTableView(page);
    table->setModel(persons);
    layout->addWidget(tree);
    layout->addWidget(table, 1);
    window.setCentralWidget(page);
}

// Events run until the window is on the (offscreen) screen; false after 10 s.
bool WaitExposed(QWidget& window)
{
    const auto start = Clock::now();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (Ms(start) > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// The whole help road after the module's start: the main frame shown in the window, then the
// help page's tab, whose guide request the host answers with its guide window (the add-person
// step shown, as the host's --page road does), or, on the other side, the person page's person
// dialog for the first organisation. Reports the road from the start and the last step alone.
bool HelpRoad(bool toGuide, CDoorward& plugin, CPublicClientController* controller, QMainWindow& window,
              Clock::time_point start)
{
    orvane::IAbstractAppAccessControlUI* ui = plugin.CreateAppUI();
    orvane::IAbstractWidget* main = ui ? ui->GetMainWidget() : nullptr;
    if (!main || !main->GetWidget())
        return false;
    window.setCentralWidget(main->GetWidget());
    window.show();
    if (!WaitExposed(window))
        return false;
    window.repaint();
    QCoreApplication::processEvents();
    DoorwardBench::Report("window_ms", Ms(start));
    const auto step = Clock::now();
    QPointer<QWidget> shown;
    if (toGuide) {
        QObject::connect(
            controller, &CPublicClientController::SignalAccessControlGuideHelp, &window,
            [&shown, ui, &window] {
                auto* guide = new CGuideWindow(ui, &window);
                guide->setWindowModality(Qt::ApplicationModal);
                guide->show();
                guide->raise();
                shown = guide;
            },
            Qt::QueuedConnection);
        auto* tabs = main->GetWidget()->findChild<TesselGUIToolkit::CTabScene*>();
        auto* embed = dynamic_cast<orvane::IEmbedWidget*>(ui);
        int help = -1;
        for (int i = 0; tabs && i < tabs->Count(); ++i) {
            if (tabs->TabData(i).toStringList().value(0) == QLatin1String("Help Interface"))
                help = i;
        }
        if (help < 0 || !embed)
            return false;
        embed->SetCurrentTab(help);
        while (!shown && Ms(step) < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    } else {
        CBaseFrame* frame = CFrameManager::Instance()->FindFrame(QStringLiteral("OrgnizationFrame"));
        QWidget* page = frame ? frame->GetFrameWidget() : nullptr;
        if (!page)
            return false;
        std::vector<OrgnizationInfo> orgs;
        Keel::CSingleton<COrgnizationManager>::Instance()->GetAllOrgnizationInfos(orgs);
        shown = new CAddPersonel(orgs.empty() ? std::string() : orgs.front().OrgID, false, page);
        shown->show();
    }
    if (!shown || !WaitExposed(*shown))
        return false;
    shown->repaint();
    QCoreApplication::processEvents();
    DoorwardBench::Report("ms", Ms(start));
    DoorwardBench::Report("step_ms", Ms(step));
    return true;
}

// The module's pages in their own order, each page's build reported as "build_<index>_ms" (a
// page that yields none reports nothing).
std::vector<CFrameManager::FrameFactory> TimedPages(const std::vector<CFrameManager::FrameFactory>& pages)
{
    std::vector<CFrameManager::FrameFactory> timed;
    for (size_t i = 0; i < pages.size(); ++i) {
        timed.push_back([create = pages[i], i]() -> CBaseFrame* {
            const auto start = Clock::now();
            CBaseFrame* frame = create ? create() : nullptr;
            if (frame)
                DoorwardBench::Report("build_" + std::to_string(i) + "_ms", Ms(start));
            return frame;
        });
    }
    return timed;
}

// The module's pages in the order the main frame builds them (the lone page, asked for by the
// host alone, yields none at a normal start).
const char* const kPageNames[] = {"organisation", "schedule", "access_group", "advanced_config",
                                  "intercom",     "lone",     "information",  "help"};

// The pages past the first with a bare side of their own, each built into the window plainly
// (PageBareSides.h); what it builds lives until the process ends. Each builds the page's form
// with the main frame around it.
// Puts a bare page into the window; the page's models live on until the process ends.
template <class Page> void KeepInWindow(std::unique_ptr<Page> page, QMainWindow& window)
{
    static std::unique_ptr<Page> kept;
    kept = std::move(page);
    window.setCentralWidget(kept->window.release());
}

void BarePage(const std::string& name, QMainWindow& window)
{
    if (name == "access_group")
        KeepInWindow(DoorwardBench::BareAccessGroupPage(), window);
    else if (name == "schedule")
        KeepInWindow(DoorwardBench::BareSchedulePage(), window);
    else if (name == "information")
        KeepInWindow(DoorwardBench::BareInformationPage(), window);
    else if (name == "advanced_config")
        KeepInWindow(DoorwardBench::BareAdvancedConfigPage(), window);
    else if (name == "intercom")
        KeepInWindow(DoorwardBench::BareIntercomPage(), window);
}

const std::vector<std::string> kBarePages = {"access_group", "intercom", "schedule", "information", "advanced_config"};

int PageIndex(const std::string& name)
{
    for (size_t i = 0; i < std::size(kPageNames); ++i) {
        if (name == kPageNames[i])
            return static_cast<int>(i);
    }
    return -1;
}

// In a child: the module started on the folder, then the side's work. Sides: "started" (the
// start alone), "open" (the module's main frame with its seven pages), "organisation" (the main
// frame with the organisation page alone), "shell" (the main frame with no page), "bare" (the
// bare first page), "page_<name>" (the main frame with that page alone), "bare_<name>" (that
// page's bare side).
int RunSideProcess(const std::string& side, int argc, char** argv)
{
    QApplication app(argc, argv);
    CPublicClientController* controller = Controllers::CreateInstance(nullptr);
    // What the host has in place before the module starts: its site and the managers it serves.
    Site::SiteLayout layout;
    QString error;
    if (!Site::LoadSiteFile(QStringLiteral(":/site/default-site.json"), layout, error))
        return 5;
    Site::CSite::Instance().Load(layout);
    Viewhub::CSiteDeviceManager devices;
    Viewhub::CSiteAttendanceManager attendance;
    controller->SetZebDeviceManager(&devices);
    controller->SetAttendanceManager(&attendance);
    Viewhub::CGroupManager groups;
    if (!Viewhub::FillGroupsFromSite(groups, layout.groups, error))
        return 5;
    Viewhub::CClientConfigSource config;
    int rc = 0;
    {
        CDoorward plugin;
        plugin.SetGroupManager(static_cast<orvane::IGroupManager*>(&groups));
        plugin.SetHostInterface4(static_cast<orvane::IClientConfigSource*>(&config));
        plugin.SetDeviceManager(&devices);
        const auto start = Clock::now();
        if (!plugin.Init())
            return 2;
        DoorwardBench::Report("start_ms", Ms(start));
        {
            QMainWindow window;
            window.resize(kWindowWidth, kWindowHeight);
            if (side.rfind("bare_", 0) == 0)
                DoorwardBench::ReadPageForms();
            const auto open = Clock::now();
            const double openCpu = CpuMs(), openThreadCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            CALLGRIND_START_INSTRUMENTATION;
            const bool onePage = side.rfind("page_", 0) == 0;
            if (side == "open" || side == "organisation" || side == "shell" || onePage) {
                const std::vector<CFrameManager::FrameFactory> pages = CFrameManager::DefaultFactories();
                const int index = onePage ? PageIndex(side.substr(5)) : -1;
                if (onePage && (index < 0 || index >= static_cast<int>(pages.size())))
                    return 3;
                if (onePage)
                    CFrameManager::SetFactoriesForTesting(TimedPages({pages[static_cast<size_t>(index)]}));
                else if (side == "open")
                    CFrameManager::SetFactoriesForTesting(TimedPages(pages));
                else if (side == "organisation")
                    CFrameManager::SetFactoriesForTesting(TimedPages({pages.front()}));
                else
                    CFrameManager::SetFactoriesForTesting({[]() -> CBaseFrame* { return nullptr; }});
                orvane::IAbstractAppAccessControlUI* ui = plugin.CreateAppUI();
                orvane::IAbstractWidget* main = ui ? ui->GetMainWidget() : nullptr;
                if (!main || !main->GetWidget())
                    return 3;
                window.setCentralWidget(main->GetWidget());
            } else if (side == "bare") {
                BareFirstPage(window);
            } else if (side.rfind("bare_", 0) == 0) {
                BarePage(side.substr(5), window);
            } else if (side == "guide" || side == "dialog") {
                // The help page's add-person guide against the person dialog it embeds, alone.
                QWidget* shown = nullptr;
                if (side == "guide") {
                    // Built and started, as the host's guide shows its first step; a page, so
                    // shown here as a window of its own.
                    auto* guide = new CAddPersonGuideDlg(&window);
                    guide->setWindowFlags(Qt::Window);
                    guide->StartGuidePage();
                    shown = guide;
                } else {
                    std::vector<OrgnizationInfo> orgs;
                    Keel::CSingleton<COrgnizationManager>::Instance()->GetAllOrgnizationInfos(orgs);
                    shown = new CAddPersonel(orgs.empty() ? std::string() : orgs.front().OrgID, false, &window);
                }
                shown->show();
                if (!WaitExposed(*shown))
                    rc = 4;
                shown->repaint();
                QCoreApplication::processEvents();
                DoorwardBench::Report("ms", Ms(open));
                std::fflush(nullptr);
                std::_Exit(rc);
            }
            if (side == "road_guide" || side == "road_dialog") {
                if (!HelpRoad(side == "road_guide", plugin, controller, window, start))
                    rc = 4;
                std::fflush(nullptr);
                std::_Exit(rc);
            }
            if (side != "started") {
                DoorwardBench::Report("built_ms", Ms(open));
                window.show();
                if (!WaitExposed(window))
                    rc = 4;
                DoorwardBench::Report("exposed_ms", Ms(open));
                window.repaint();
                QCoreApplication::processEvents();
                DoorwardBench::Report("ms", Ms(open));
                CALLGRIND_STOP_INSTRUMENTATION;
                DoorwardBench::Report("cpu_ms", CpuMs() - openCpu);
                DoorwardBench::Report("thread_cpu_ms", CpuMs(CLOCK_THREAD_CPUTIME_ID) - openThreadCpu);
                // After the timed span: how many widgets the side made, and with
                // DOORWARD_BENCH_CENSUS naming a file, their tree in it.
                DoorwardBench::Report("widgets", DoorwardBench::CountWidgets(window).total);
                if (const char* census = std::getenv("DOORWARD_BENCH_CENSUS"); census && *census) {
                    if (std::FILE* out = std::fopen(census, "w")) {
                        std::fprintf(out, "%s\n",
                                     DoorwardBench::CensusLine(DoorwardBench::CountWidgets(window)).c_str());
                        DoorwardBench::DumpWidgets(window, out);
                        std::fclose(out);
                    }
                }
                // With DOORWARD_BENCH_SHOT naming a file, a picture of the window in it.
                if (const char* shot = std::getenv("DOORWARD_BENCH_SHOT"); shot && *shot)
                    window.grab().save(QString::fromLocal8Bit(shot));
                // With DOORWARD_BENCH_FORM naming a file, the form of what the window holds, the
                // module's page marked, for a bare side to build again plainly.
                if (const char* formFile = std::getenv("DOORWARD_BENCH_FORM"); formFile && *formFile) {
                    const QWidget* frame = nullptr;
                    for (QWidget* widget : window.findChildren<QWidget*>()) {
                        if (dynamic_cast<CBaseFrame*>(widget))
                            frame = widget;
                    }
                    QFile out(QString::fromLocal8Bit(formFile));
                    if (window.centralWidget() && out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        out.write(DoorwardBench::CaptureForm(*window.centralWidget(), frame).toUtf8());
                }
            }
            // The figures are in: the process ends without tearing the pages down, which
            // costs the plain models of the bare side far longer than building them.
            std::fflush(nullptr);
            std::_Exit(rc);
        }
    }
    return rc;
}

// The machine's load over the last minute.
double LoadAverage()
{
    double load = 0;
    if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &load) != 1)
            load = 0;
        std::fclose(f);
    }
    return load;
}

// Time and peak memory of opening at that many cards, each side in its own process, in turns.
// The bare side is the first page alone; the module's like for like is its main frame with the
// organisation page alone ("organisation"), whose ratio to the bare is given with its spread. The
// whole open builds seven pages: each page's build within it is given apart, and the main frame
// with no page ("shell"). Nine runs: the machine is shared.
void BM_ModuleOpen(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const std::vector<std::pair<std::string, std::string>> env = {{"DOORWARD_HOME", Folder(cards)}};
    std::vector<double> openMs, bareMs, orgMs, shellMs, startMs, orgRatios;
    std::map<std::string, std::vector<double>> builds;
    double openMB = 0, bareMB = 0, orgMB = 0, startedMB = 0;
    const double loadBefore = LoadAverage();
    bool bareFirst = true;
    for (auto _ : state) {
        const DoorwardBench::SideResult started = DoorwardBench::RunSide("started", env);
        // The pair compared runs in alternating order, so that a drift of the load favours neither.
        DoorwardBench::SideResult bare, org;
        if (bareFirst)
            bare = DoorwardBench::RunSide("bare", env);
        org = DoorwardBench::RunSide("organisation", env);
        if (!bareFirst)
            bare = DoorwardBench::RunSide("bare", env);
        bareFirst = !bareFirst;
        const DoorwardBench::SideResult shell = DoorwardBench::RunSide("shell", env);
        const DoorwardBench::SideResult open = DoorwardBench::RunSide("open", env);
        openMs.push_back(open.Value("ms"));
        bareMs.push_back(bare.Value("ms"));
        orgMs.push_back(org.Value("ms"));
        shellMs.push_back(shell.Value("ms"));
        orgRatios.push_back(orgMs.back() / bareMs.back());
        startMs.push_back(open.Value("start_ms"));
        for (size_t i = 0; i < std::size(kPageNames); ++i) {
            const auto it = open.values.find("build_" + std::to_string(i) + "_ms");
            if (it != open.values.end())
                builds[kPageNames[i]].push_back(it->second);
        }
        startedMB = std::max(startedMB, started.peakMB);
        bareMB = std::max(bareMB, bare.peakMB);
        orgMB = std::max(orgMB, org.peakMB);
        openMB = std::max(openMB, open.peakMB);
        state.SetIterationTime(open.Value("ms") / 1000.0);
    }
    // Medians of the runs: the machine may be busy with other work for one of them.
    using DoorwardBench::Median;
    const auto spread = [&state](const std::string& name, const std::vector<double>& v) {
        state.counters[name + "_min"] = *std::min_element(v.begin(), v.end());
        state.counters[name + "_max"] = *std::max_element(v.begin(), v.end());
    };
    state.counters["cards"] = cards;
    state.counters["pages"] = static_cast<double>(builds.size());
    state.counters["bare_ms"] = Median(bareMs);
    spread("bare_ms", bareMs);
    state.counters["organisation_ms"] = Median(orgMs);
    spread("organisation_ms", orgMs);
    state.counters["organisation_ratio"] = Median(orgRatios);
    spread("organisation_ratio", orgRatios);
    state.counters["shell_ms"] = Median(shellMs);
    state.counters["open_ms"] = Median(openMs);
    spread("open_ms", openMs);
    // Seven pages against the bare's one: not like for like, kept to follow the whole open.
    state.counters["open_to_bare_page"] = Median(openMs) / Median(bareMs);
    for (const auto& [name, ms] : builds)
        state.counters["build_ms_" + name] = Median(ms);
    state.counters["start_ms"] = Median(startMs);
    state.counters["started_peak_MB"] = startedMB;
    state.counters["open_peak_MB"] = openMB;
    state.counters["organisation_peak_MB"] = orgMB;
    state.counters["bare_peak_MB"] = bareMB;
    state.counters["open_above_started_MB"] = openMB - startedMB;
    state.counters["bare_above_started_MB"] = bareMB - startedMB;
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}
BENCHMARK(BM_ModuleOpen)
    ->Arg(kFewerCards)
    ->Arg(kMoreCards)
    ->Iterations(DoorwardBench::Runs(9))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The help page's add-person guide opened against the person dialog opened, at 100,000 cards, each
// in its own process after the module's start.
void BM_GuideOpen(benchmark::State& state)
{
    const std::vector<std::pair<std::string, std::string>> env = {{"DOORWARD_HOME", Folder(kMoreCards)}};
    std::vector<double> guide, dialog;
    for (auto _ : state) {
        guide.push_back(DoorwardBench::RunSide("guide", env).Value("ms"));
        dialog.push_back(DoorwardBench::RunSide("dialog", env).Value("ms"));
        state.SetIterationTime(guide.back() / 1000.0);
    }
    std::sort(guide.begin(), guide.end());
    std::sort(dialog.begin(), dialog.end());
    state.counters["guide_ms_median"] = guide[guide.size() / 2];
    state.counters["dialog_ms_median"] = dialog[dialog.size() / 2];
    state.counters["ratio"] = guide[guide.size() / 2] / dialog[dialog.size() / 2];
}
BENCHMARK(BM_GuideOpen)->Iterations(DoorwardBench::Runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// The whole help road at 100,000 cards, from the module's start to the guide's first step shown
// over the main window, against the same road ending in the person dialog; each side in its own
// process, in turns, with its peak memory.
void BM_HelpRoad(benchmark::State& state)
{
    const std::vector<std::pair<std::string, std::string>> env = {{"DOORWARD_HOME", Folder(kMoreCards)}};
    std::vector<double> guide, dialog, guideStep, dialogStep, window;
    double guideMB = 0, dialogMB = 0;
    for (auto _ : state) {
        const DoorwardBench::SideResult g = DoorwardBench::RunSide("road_guide", env);
        const DoorwardBench::SideResult d = DoorwardBench::RunSide("road_dialog", env);
        guide.push_back(g.Value("ms"));
        dialog.push_back(d.Value("ms"));
        guideStep.push_back(g.Value("step_ms"));
        dialogStep.push_back(d.Value("step_ms"));
        window.push_back(g.Value("window_ms"));
        window.push_back(d.Value("window_ms"));
        guideMB = std::max(guideMB, g.peakMB);
        dialogMB = std::max(dialogMB, d.peakMB);
        state.SetIterationTime(guide.back() / 1000.0);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["guide_road_ms"] = median(guide);
    state.counters["dialog_road_ms"] = median(dialog);
    state.counters["road_ratio"] = median(guide) / median(dialog);
    state.counters["window_ms"] = median(window);
    state.counters["guide_step_ms"] = median(guideStep);
    state.counters["dialog_step_ms"] = median(dialogStep);
    state.counters["step_ratio"] = median(guideStep) / median(dialogStep);
    state.counters["guide_peak_MB"] = guideMB;
    state.counters["dialog_peak_MB"] = dialogMB;
}
BENCHMARK(BM_HelpRoad)->Iterations(DoorwardBench::Runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);

// Page by page past the first, at that many cards: the main frame with one page alone against
// that page's bare side in the same plain main frame, each side in its own process, the two in
// alternating order, every page in each run. A first round warms the machine (the program, the
// data files, the fonts in the page cache) and is not counted; then fifteen rounds, the machine
// is shared. Each page's ratio is the median of its pairs' ratios, with its range; beside the
// wall time, the ratio of the main thread's processor time over the same span, which a busy
// machine disturbs less; and the widgets each side made (like for like: the same count).
void BM_PageOpen(benchmark::State& state)
{
    const int cards = static_cast<int>(state.range(0));
    const std::vector<std::pair<std::string, std::string>> env = {{"DOORWARD_HOME", Folder(cards)}};
    std::map<std::string, std::vector<double>> pageMs, bareMs, ratios, cpuRatios;
    std::map<std::string, double> pageMB, bareMB, pageWidgets, bareWidgets;
    std::vector<double> shellMs;
    // The warming round; a small run only checks that the sides run.
    for (const std::string& name : kBarePages) {
        if (DoorwardBench::SmallRun())
            break;
        DoorwardBench::RunSide("bare_" + name, env);
        DoorwardBench::RunSide("page_" + name, env);
    }
    const double loadBefore = LoadAverage();
    bool bareFirst = true;
    for (auto _ : state) {
        double total = 0;
        for (const std::string& name : kBarePages) {
            DoorwardBench::SideResult bare, page;
            if (bareFirst)
                bare = DoorwardBench::RunSide("bare_" + name, env);
            page = DoorwardBench::RunSide("page_" + name, env);
            if (!bareFirst)
                bare = DoorwardBench::RunSide("bare_" + name, env);
            pageMs[name].push_back(page.Value("ms"));
            bareMs[name].push_back(bare.Value("ms"));
            ratios[name].push_back(pageMs[name].back() / bareMs[name].back());
            cpuRatios[name].push_back(page.Value("thread_cpu_ms") / bare.Value("thread_cpu_ms"));
            pageMB[name] = std::max(pageMB[name], page.peakMB);
            bareMB[name] = std::max(bareMB[name], bare.peakMB);
            pageWidgets[name] = page.Value("widgets");
            bareWidgets[name] = bare.Value("widgets");
            total += pageMs[name].back();
        }
        bareFirst = !bareFirst;
        shellMs.push_back(DoorwardBench::RunSide("shell", env).Value("ms"));
        state.SetIterationTime(total / 1000.0);
    }
    using DoorwardBench::Median;
    state.counters["cards"] = cards;
    for (const std::string& name : kBarePages) {
        const std::vector<double>& r = ratios[name];
        state.counters[name + "_ms"] = Median(pageMs[name]);
        state.counters[name + "_bare_ms"] = Median(bareMs[name]);
        state.counters[name + "_ratio"] = Median(r);
        state.counters[name + "_ratio_min"] = *std::min_element(r.begin(), r.end());
        state.counters[name + "_ratio_max"] = *std::max_element(r.begin(), r.end());
        state.counters[name + "_cpu_ratio"] = Median(cpuRatios[name]);
        state.counters[name + "_peak_MB"] = pageMB[name];
        state.counters[name + "_bare_peak_MB"] = bareMB[name];
        state.counters[name + "_widgets"] = pageWidgets[name];
        state.counters[name + "_bare_widgets"] = bareWidgets[name];
    }
    // The main frame with no page, shown and drawn: part of each page's side; the bare sides
    // build a plain one of the same widgets.
    state.counters["shell_ms"] = Median(shellMs);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = LoadAverage();
}
BENCHMARK(BM_PageOpen)
    ->Arg(kFewerCards)
    ->Arg(kMoreCards)
    ->Iterations(DoorwardBench::Runs(15))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The open at 10,000 and at 100,000 cards in turns: time ratio and growth exponent.
void BM_ModuleOpenGrowth(benchmark::State& state)
{
    const std::vector<std::pair<std::string, std::string>> small = {{"DOORWARD_HOME", Folder(kFewerCards)}};
    const std::vector<std::pair<std::string, std::string>> large = {{"DOORWARD_HOME", Folder(kMoreCards)}};
    double smallMs = 1e300, largeMs = 1e300;
    for (auto _ : state) {
        smallMs = std::min(smallMs, DoorwardBench::RunSide("open", small).Value("ms"));
        largeMs = std::min(largeMs, DoorwardBench::RunSide("open", large).Value("ms"));
        state.SetIterationTime(largeMs / 1000.0);
    }
    state.counters["open_ms_10000"] = smallMs;
    state.counters["open_ms_100000"] = largeMs;
    state.counters["ratio_10x"] = largeMs / smallMs;
    state.counters["exponent"] = DoorwardBench::GrowthExponent(kFewerCards, smallMs, kMoreCards, largeMs);
}
BENCHMARK(BM_ModuleOpenGrowth)->Iterations(DoorwardBench::Runs(3))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The installation's own key file, as a real start uses it.
    unsetenv("DOORWARD_FIELD_KEY");
    unsetenv("DOORWARD_DB_KEY");
    if (const char* side = DoorwardBench::RequestedSide())
        return RunSideProcess(side, argc, argv);
    QApplication app(argc, argv);
    Controllers::CreateInstance(nullptr);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    ForgetFolder();
    g_folders.clear();
    Controllers::DestroyInstance();
    Keel::Testing::ShutdownAll();
    return 0;
}
