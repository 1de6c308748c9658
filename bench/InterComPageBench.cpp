// The intercom page opening offscreen over 20,000 households bound to 100 indoor stations,
// 100,000 calls and 10,000 notices: the page built and its root organisation shown, against a
// bare fill of plain Qt item models with the same household, call and notice texts from the same
// stores, shown and painted in plain views; each side's destruction falls outside its span. The stores are written
// once; each side then runs in a process of its own (see SideProcess.h) after the host's stores and managers are
// loaded, and a third process loads only those: its peak memory is the host's, what the page and the bare fill add is
// measured above it.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "PageBareSides.h"
#include "ScaleReport.h"
#include "SideProcess.h"
#include "StoreBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "controller/InterCom/HouseHoldModel.h"
#include "logical/Database/DialLogSession.h"
#include "logical/Database/NoticeLogSession.h"
#include "logical/Orgnization/OrgnizationManagerDelegate.h"
#include "logical/Personel/Personel.h"
#include "ui/InterCom/InterComFrame.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/DialLogWidget.h"
#include "ui/InterCom/VideoIntercom/InfoSendWnd.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomMgr.h"

#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QApplication>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <unordered_map>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kDivisor = DoorwardBench::SizeDivisor();
const int kHouseholds = 20000 / kDivisor;
const int kCalls = 100000 / kDivisor;
const int kNotices = 10000 / kDivisor;
constexpr int kStations = 100;
constexpr int kOrgs = 50;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

std::string Station(int i)
{
    return "IN-" + std::to_string(i);
}

struct World {
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    CPublicClientController* controller = nullptr;
    std::unique_ptr<COrgnizationManagerDelegate> orgs;
};

// The stores written once, by the parent, into the data folder the sides open.
std::unique_ptr<DoorwardBench::CBenchHome> PrepareFolder()
{
    auto home = std::make_unique<DoorwardBench::CBenchHome>();
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        Check(conn.Execute(decl.createSql), "schema");
    Check(conn.Begin(), "begin");
    PopulateOrgnizations(kOrgs, false);
    for (int p = 0; p < kHouseholds; ++p) {
        PersonelInfo info;
        Fill(info.PersonelID, Guid('P', p));
        Fill(info.PersonelOrgID, Guid('O', p % kOrgs));
        Fill(info.PersonelName, "Household " + std::to_string(p));
        Fill(info.PersonelCode, std::to_string(p + 1));
        info.ORGID = p % kOrgs + 1;
        info.BindDeviceType = 2;
        Fill(info.BindDeviceID, Station(p % kStations));
        Check(PersonelSession::AddPersonel(info), "person");
    }
    for (int c = 0; c < kCalls; ++c) {
        DialLogInfo call;
        Fill(call.GUIID, Guid('L', c));
        Fill(call.DeviceGUIID, Station(c % kStations));
        Fill(call.PersonID, Guid('P', c % kHouseholds));
        call.DialType = 1 + c % 3;
        call.OccurTime = 1700000000 + c;
        call.DurationTime = c % 90;
        call.BellTime = 3;
        call.DeviceType = 3;
        Check(DialLogSession::AddDialLog(call), "call");
    }
    for (int n = 0; n < kNotices; ++n) {
        NoticeInfo notice;
        notice.GUIID = Guid('N', n);
        notice.Receiver = Guid('P', n % kHouseholds) + ";";
        notice.SucceedRecv = notice.Receiver;
        notice.Subject = "Notice " + std::to_string(n);
        notice.Content = "Water off tomorrow";
        notice.SendTime = 1700000000 + n;
        notice.InfoType = 4;
        Check(NoticeLogSession::AddNoticeLog(notice), "notice");
    }
    Check(conn.Commit(), "commit");
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    return home;
}

// In a side: the host's site and managers over the prepared folder, the stores loaded.
std::unique_ptr<World> MakeWorld()
{
    auto world = std::make_unique<World>();
    Site::SiteLayout spec;
    for (int i = 0; i < kStations; ++i) {
        Site::DeviceLayout d = Site::MakeDevice(Station(i), "Indoor " + std::to_string(i), "IndoorStation");
        d.ip = "10.0.1." + std::to_string(i);
        spec.devices.push_back(d);
    }
    Site::CSite::Instance().Load(spec);
    world->devices = std::make_unique<Viewhub::CSiteDeviceManager>();
    CHostPointerHolder::Instance()->SetDeviceManager(world->devices.get());
    world->controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    InitStores();
    world->orgs = std::make_unique<COrgnizationManagerDelegate>();
    world->controller->SetOrgnizationExManager(world->orgs.get());
    Keel::CSingleton<CDialLogManager>::Instance()->Init();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr)->Init();
    return world;
}

void DropWorld(std::unique_ptr<World> world)
{
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::Instance()->UnInit();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
    Keel::CSingleton<CDialLogManager>::Instance()->UnInit();
    world->controller->SetOrgnizationExManager(nullptr);
    world->orgs.reset();
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    world->devices.reset();
    Site::CSite::Instance().Reset();
    ResetStoreSingletons();
    world.reset();
}

// The same texts in plain Qt models and views (PageBareSides.h), shown and painted; handed back
// so that it is destroyed outside the timed span.
std::unique_ptr<DoorwardBench::BareIntercom> BareFill()
{
    std::unique_ptr<DoorwardBench::BareIntercom> bare = DoorwardBench::BareIntercomPage();
    bare->window->resize(1600, 1000);
    bare->window->show();
    QCoreApplication::processEvents();
    return bare;
}

// Pairs of runs of the two sides in one process (the memory of each side is measured in a
// process of its own that runs it once).
const int kRunsPerSide = static_cast<int>(DoorwardBench::Runs(6));

// In a child: the host's stores and managers, then the side's work. Sides: "host" (nothing
// more), "bare" (the bare fill), "page" (the page built and shown), "tabs" (each tab alone),
// "turns" (the page and the bare fill in turns, timed).
int RunSideProcess(const std::string& side)
{
    std::unique_ptr<World> world = MakeWorld();
    // One run of each side, timed from its start until it is shown and painted; what it made is
    // destroyed after its span.
    auto bareRun = [] {
        const auto start = Clock::now();
        std::unique_ptr<DoorwardBench::BareIntercom> bare = BareFill();
        const double ms = Ms(start);
        bare.reset();
        QCoreApplication::processEvents();
        return ms;
    };
    auto pageRun = [](bool report) {
        const auto start = Clock::now();
        auto frame = std::make_unique<CInterComFrame>(nullptr);
        frame->resize(1600, 1000);
        frame->show();
        QCoreApplication::processEvents();
        const double ms = Ms(start);
        if (report) {
            DoorwardBench::Report("households", frame->GetVideoIntercomMgr()->GetHouseHoldModel()->rowCount());
            DoorwardBench::Report("calls", frame->GetDialLogWidget()->GetModel()->rowCount());
        }
        frame.reset();
        QCoreApplication::processEvents();
        return ms;
    };
    if (side == "bare") {
        bareRun();
    } else if (side == "page") {
        pageRun(true);
    } else if (side == "turns") {
        // The two sides in turns in one process, the one that goes first alternating, so that a
        // slow spell of the machine falls on both: the median of the pairs' ratios.
        std::vector<double> pages, bares, ratios;
        for (int k = 0; k < kRunsPerSide; ++k) {
            double page = 0, bare = 0;
            if (k % 2) {
                bare = bareRun();
                page = pageRun(false);
            } else {
                page = pageRun(false);
                bare = bareRun();
            }
            pages.push_back(page);
            bares.push_back(bare);
            ratios.push_back(page / bare);
        }
        DoorwardBench::Report("page_ms", DoorwardBench::Median(pages));
        DoorwardBench::Report("bare_ms", DoorwardBench::Median(bares));
        DoorwardBench::Report("ratio", DoorwardBench::Median(ratios));
    } else if (side == "tabs") {
        {
            const auto start = Clock::now();
            CVideoIntercomMgr households(nullptr);
            DoorwardBench::Report("household_tab_ms", Ms(start));
        }
        {
            const auto start = Clock::now();
            CDialLogWidget log(nullptr);
            DoorwardBench::Report("call_log_tab_ms", Ms(start));
        }
        {
            const auto start = Clock::now();
            CInfoSendWnd composer(nullptr);
            composer.resize(960, 591);
            composer.show();
            QCoreApplication::processEvents();
            DoorwardBench::Report("composer_tab_ms", Ms(start));
        }
    }
    QCoreApplication::processEvents();
    DropWorld(std::move(world));
    return 0;
}

std::unique_ptr<DoorwardBench::CBenchHome> g_home;

void BM_InterComPageOpens(benchmark::State& state)
{
    if (!g_home)
        g_home = PrepareFolder();
    const std::vector<std::pair<std::string, std::string>> env = {{"DOORWARD_HOME", g_home->Path()}};
    double hostMB = 0, bareMB = 0, pageMB = 0;
    std::vector<double> pageMs, bareMs, ratios;
    DoorwardBench::SideResult page, tabs;
    for (auto _ : state) {
        const DoorwardBench::SideResult host = DoorwardBench::RunSide("host", env);
        const DoorwardBench::SideResult bare = DoorwardBench::RunSide("bare", env);
        page = DoorwardBench::RunSide("page", env);
        tabs = DoorwardBench::RunSide("tabs", env);
        const DoorwardBench::SideResult turns = DoorwardBench::RunSide("turns", env);
        pageMs.push_back(turns.Value("page_ms"));
        bareMs.push_back(turns.Value("bare_ms"));
        ratios.push_back(turns.Value("ratio"));
        hostMB = std::max(hostMB, host.peakMB);
        bareMB = std::max(bareMB, bare.peakMB);
        pageMB = std::max(pageMB, page.peakMB);
        state.SetIterationTime(turns.Value("page_ms") / 1000.0);
    }
    // Times and ratios: medians of the iterations, each the median of its process's turns.
    state.counters["page_ms"] = DoorwardBench::Median(pageMs);
    state.counters["bare_ms"] = DoorwardBench::Median(bareMs);
    state.counters["ratio"] = DoorwardBench::Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["household_tab_ms"] = tabs.Value("household_tab_ms");
    state.counters["call_log_tab_ms"] = tabs.Value("call_log_tab_ms");
    state.counters["composer_tab_ms"] = tabs.Value("composer_tab_ms");
    state.counters["households"] = page.Value("households");
    state.counters["calls"] = page.Value("calls");
    state.counters["host_peak_MB"] = hostMB;
    state.counters["bare_peak_MB"] = bareMB;
    state.counters["page_peak_MB"] = pageMB;
    state.counters["bare_above_host_MB"] = bareMB - hostMB;
    state.counters["page_above_host_MB"] = pageMB - hostMB;
}

BENCHMARK(BM_InterComPageOpens)->Iterations(DoorwardBench::Runs(5))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (const char* side = DoorwardBench::RequestedSide()) {
        const int rc = RunSideProcess(side);
        Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
        Keel::Testing::ShutdownAll();
        return rc;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_home.reset();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    return 0;
}
