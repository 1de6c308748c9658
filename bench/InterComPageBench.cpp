// The intercom page opening offscreen over 20,000 households bound to 100 indoor stations,
// 100,000 calls and 10,000 notices: the page built and its root organisation shown, against a
// bare fill of plain Qt item models with the same household and call texts from the same
// stores. Peak memory of the data alone, of the data with the bare fill and of the data with the
// page is measured in a process of its own for each.
#include "EventBenchSupport.h"
#include "PeakMemory.h"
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
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomMgr.h"

#include "Keel/TimeUtil.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QApplication>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <unordered_map>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kDivisor = std::getenv("DOORWARD_BENCH_DIVISOR") ? std::atoi(std::getenv("DOORWARD_BENCH_DIVISOR")) : 1;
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
    DoorwardBench::CBenchHome home;
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    CPublicClientController* controller = nullptr;
    std::unique_ptr<COrgnizationManagerDelegate> orgs;
};

std::unique_ptr<World> MakeWorld()
{
    auto world = std::make_unique<World>();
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

// The same texts into plain models: every household of the root's organisations with its
// device's name and address, and every call with its person, device, time and duration.
size_t BareFill()
{
    orvane::IAbstractZebDeviceManager* devices = CHostPointerHolder::Instance()->GetDeviceManager();
    std::unordered_map<std::string, std::pair<QString, QString>> deviceTexts;
    QStandardItemModel households;
    std::vector<CRefPtr<CPersonel>> persons;
    Keel::CSingleton<CPersonelManager>::Instance()->GetAllPersonels(persons);
    for (const CRefPtr<CPersonel>& person : persons) {
        auto it = deviceTexts.find(person->GetBindDeviceID());
        if (it == deviceTexts.end()) {
            DeviceInfo info;
            devices->GetDeviceInfo(info, person->GetBindDeviceID());
            it = deviceTexts
                     .emplace(person->GetBindDeviceID(), std::make_pair(QString::fromStdString(info.mainInfo.strName),
                                                                        QString::fromStdString(info.block.strIP)))
                     .first;
        }
        QList<QStandardItem*> row;
        row << new QStandardItem(QString::fromStdString(person->GetFullPathName()))
            << new QStandardItem(it->second.first) << new QStandardItem(it->second.second) << new QStandardItem;
        households.appendRow(row);
    }
    std::vector<DialLogInfo> calls;
    Keel::CSingleton<CDialLogManager>::Instance()->GetAllDialLogs(calls);
    TesselGUIToolkit::CTreeViewModel log;
    log.insertColumns(0, 6);
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (const DialLogInfo& call : calls) {
        auto* item = new TesselGUIToolkit::CTreeViewItem;
        item->SetData(0, Qt::UserRole, call.DialType);
        item->SetText(
            1, QString::fromLatin1(Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(call.OccurTime)).c_str()));
        const CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(call.PersonID);
        if (person)
            item->SetText(2, QString::fromStdString(person->GetFullPathName()));
        item->SetText(3, deviceTexts[call.DeviceGUIID].first);
        item->SetText(4, QString::number(call.DurationTime));
        item->SetData(5, 1257, QString::fromUtf8(call.GUIID));
        rows << item;
    }
    log.insertRows(0, rows);
    return static_cast<size_t>(households.rowCount() + log.rowCount());
}

void BM_InterComPageOpens(benchmark::State& state)
{
    double bareMs = 0, householdMs = 0, logMs = 0;
    int households = 0, calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<World> world = MakeWorld();
        const auto bareStart = Clock::now();
        benchmark::DoNotOptimize(BareFill());
        bareMs += Ms(bareStart);
        // The two tabs of households and calls alone, apart from the page.
        {
            const auto start = Clock::now();
            CVideoIntercomMgr households(nullptr);
            householdMs += Ms(start);
        }
        {
            const auto start = Clock::now();
            CDialLogWidget log(nullptr);
            logMs += Ms(start);
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
        {
            CInterComFrame frame(nullptr);
            frame.resize(1600, 1000);
            frame.show();
            QCoreApplication::processEvents();
            households = frame.GetVideoIntercomMgr()->GetHouseHoldModel()->rowCount();
            calls = frame.GetDialLogWidget()->GetModel()->rowCount();
            state.PauseTiming();
        }
        QCoreApplication::processEvents();
        DropWorld(std::move(world));
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareMs / n;
    state.counters["household_tab_ms"] = householdMs / n;
    state.counters["call_log_tab_ms"] = logMs / n;
    state.counters["households"] = households;
    state.counters["calls"] = calls;
    state.counters["peak_mb_data"] = DoorwardBench::PeakInOwnProcess("BM_PeakOfData");
    state.counters["peak_mb_bare"] = DoorwardBench::PeakInOwnProcess("BM_PeakOfBareFill");
    state.counters["peak_mb_page"] = DoorwardBench::PeakInOwnProcess("BM_PeakOfPage");
}

BENCHMARK(BM_InterComPageOpens)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The sides whose peaks the benchmark above reads, each run alone in a process of its own; in
// the main run they do nothing.
enum class Side { Data, BareFill, Page };
void PeakOf(benchmark::State& state, Side side)
{
    for (auto _ : state) {
        if (!DoorwardBench::IsPeakChild())
            continue;
        std::unique_ptr<World> world = MakeWorld();
        if (side == Side::BareFill)
            benchmark::DoNotOptimize(BareFill());
        if (side == Side::Page) {
            CInterComFrame frame(nullptr);
            frame.resize(1600, 1000);
            frame.show();
            QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
        DropWorld(std::move(world));
    }
}
void BM_PeakOfData(benchmark::State& state)
{
    PeakOf(state, Side::Data);
}
void BM_PeakOfBareFill(benchmark::State& state)
{
    PeakOf(state, Side::BareFill);
}
void BM_PeakOfPage(benchmark::State& state)
{
    PeakOf(state, Side::Page);
}
BENCHMARK(BM_PeakOfData)->Iterations(1);
BENCHMARK(BM_PeakOfBareFill)->Iterations(1);
BENCHMARK(BM_PeakOfPage)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    DoorwardBench::TakePeakChildArgument(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::ReportPeakIfChild();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    return 0;
}
