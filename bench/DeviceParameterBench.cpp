// The device parameter page against the bare device-access calls that do the same work.
// Load: node loads of each kind through the page's tree selection, against the bare ability and
// parameter reads of the same records: 1,000 loads with no latency, 50 with 20 ms a call. Copy: one door copied to 200
// doors inside the click (parameters, then the door's week of status periods as a gateway document), against the bare
// loop of the same two sends per door; with the site's latency at 0 and at 20 ms a call. Times and
// rates are wall-clock.
#include "BenchSize.h"
#include "Conduit/DeviceParameters.h"
#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/IAbstractACSDoor.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/StatusPeriod/StatusPeriodMgr.h"
#include "ui/AdvancedConfig/ModifyControllerDeviceDialog.h"
#include "ui/Common/CopyToDlg.h"
#include "ui/Common/TreeViewWidget.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

namespace T = TesselGUIToolkit::Testing;
constexpr int kDoorsPerController = 20;
constexpr int kControllers = 11; // 220 doors: a source and 200 targets fit

struct Fixture {
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    std::unique_ptr<Doorward::CModifyControllerDeviceDialog> page;
    explicit Fixture(int latencyMs)
    {
        T::Reset();
        T::SetTestMode(true);
        T::SetModalWatchdogMs(0);
        Site::SiteLayout spec;
        for (int c = 0; c < kControllers; ++c) {
            Site::DeviceLayout d =
                Site::MakeDevice("dev-" + std::to_string(c), "Controller " + std::to_string(c), "AccessController");
            Site::AddDoors(d, kDoorsPerController);
            for (int n = 1; n <= 2; ++n) {
                Site::InputLayout in;
                in.number = n;
                in.name = "Node " + std::to_string(n);
                in.guid = d.guid + ":in:" + std::to_string(n);
                d.alarmInputs.push_back(in);
                in.guid = d.guid + ":out:" + std::to_string(n);
                d.alarmOutputs.push_back(in);
            }
            d.channelController = true;
            spec.devices.push_back(d);
        }
        Site::CSite::Instance().Load(spec);
        for (const auto& d : spec.devices)
            Site::CSite::Instance().EditScript(d.guid, [&](Site::DeviceScript& s) { s.objectLatencyMs = latencyMs; });
        devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(devices.get());
        page = std::make_unique<Doorward::CModifyControllerDeviceDialog>(nullptr);
        page->SetConfigRight(true);
        page->show();
    }
    ~Fixture()
    {
        page.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        devices.reset();
        Site::CSite::Instance().Reset();
        T::Reset();
    }
    QModelIndex Node(int controller, int row)
    {
        QAbstractItemModel* model = page->GetDeviceTreeModel();
        const QModelIndex device = model->index(controller, 0);
        return row < 0 ? device : model->index(row, 0, device);
    }
};

// Tree rows under a controller: doors, readers (two per door), zones, outputs, channel.
int FirstRow(int type)
{
    switch (type) {
    case 82:
        return 0;
    case 84:
        return kDoorsPerController;
    case 71:
        return 3 * kDoorsPerController;
    case 86:
        return 3 * kDoorsPerController + 2;
    case 85:
        return 3 * kDoorsPerController + 4;
    default:
        return -1;
    }
}

int LoadsAt(int latencyMs)
{
    return latencyMs == 0 ? DoorwardBench::Sized(1000, 5) : DoorwardBench::Sized(50, 2);
}

void BM_PageLoad(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int latencyMs = static_cast<int>(state.range(1));
    const int loads = LoadsAt(latencyMs);
    Fixture f(latencyMs);
    for (auto _ : state) {
        for (int i = 0; i < loads; ++i) {
            // Alternate between two nodes of the kind so that every selection loads.
            const int row = FirstRow(type) < 0 ? -1 : FirstRow(type) + (type == 85 ? 0 : i % 2);
            f.page->Form().m_pDeviceTreeWidget->SetCurrentIndex(f.Node(type == 85 || type == 90 ? i % 2 : 0, row));
        }
    }
    state.SetItemsProcessed(state.iterations() * loads);
}

void BM_BareLoad(benchmark::State& state)
{
    const int type = static_cast<int>(state.range(0));
    const int latencyMs = static_cast<int>(state.range(1));
    const int loads = LoadsAt(latencyMs);
    Fixture f(latencyMs);
    for (auto _ : state) {
        for (int i = 0; i < loads; ++i) {
            const std::string guid = "dev-" + std::to_string(type == 85 || type == 90 ? i % 2 : 0);
            bool ok = true;
            switch (type) {
            case 90: {
                conduit::DeviceParamAbility a;
                conduit::DeviceParam p;
                ok = Keel::CSingleton<conduit::CDeviceParamConfigAbilityConfig>::Instance()->GetConfig(guid, &a) &&
                     Keel::CSingleton<conduit::CDeviceParamConfig>::Instance()->GetConfig(guid, &p);
                break;
            }
            case 82: {
                conduit::DoorAbility a;
                conduit::DoorInfoParams p;
                p.iDoorNo = 1 + i % 2;
                ok = Keel::CSingleton<conduit::CDoorAbilityConfg>::Instance()->GetConfig(guid, &a) &&
                     Keel::CSingleton<conduit::CDoorInfoParamsConfig>::Instance()->GetConfig(guid, &p);
                break;
            }
            case 84: {
                conduit::CardReaderAbility a;
                conduit::CardReaderInfoParams p;
                p.iReaderNo = 1 + i % 2;
                ok = Keel::CSingleton<conduit::CCardReaderAbilityConfg>::Instance()->GetConfig(guid, &a) &&
                     Keel::CSingleton<conduit::CCardReaderInfoParamsConfig>::Instance()->GetConfig(guid, &p);
                break;
            }
            case 71: {
                conduit::ZoneAlarmInputParams p;
                p.iZoneNo = 1 + i % 2;
                conduit::AlarmHostMainStatus s;
                ok = Keel::CSingleton<conduit::CZoneAlarmInputParamsConfig>::Instance()->GetConfig(guid, &p) &&
                     Keel::CSingleton<conduit::CAlarmHostMainStatusConfig>::Instance()->GetConfig(guid, &s);
                break;
            }
            case 86: {
                conduit::TriggerAlarmOutParams p;
                p.iAlarmOutNo = 1 + i % 2;
                conduit::AlarmHostMainStatus s;
                ok = Keel::CSingleton<conduit::CTriggerAlarmOutParamsConfig>::Instance()->GetConfig(guid, &p) &&
                     Keel::CSingleton<conduit::CAlarmHostMainStatusConfig>::Instance()->GetConfig(guid, &s);
                break;
            }
            default: {
                conduit::ChannelControllerAbility a;
                conduit::ChannelControllerParams p;
                ok = Keel::CSingleton<conduit::CChannelControllerParamsAbility>::Instance()->GetConfig(guid, &a) &&
                     Keel::CSingleton<conduit::CChannelControllerParamsConfig>::Instance()->GetConfig(guid, &p);
                break;
            }
            }
            if (!ok)
                state.SkipWithError("a bare read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * loads);
}

std::vector<std::string> Targets()
{
    std::vector<std::string> out;
    const size_t count = static_cast<size_t>(DoorwardBench::Sized(200, 5));
    for (int c = 0; c < kControllers && out.size() < count; ++c) {
        for (int d = 1; d <= kDoorsPerController && out.size() < count; ++d) {
            if (c == 0 && d == 1)
                continue; // the source
            out.push_back("dev-" + std::to_string(c) + ":door:" + std::to_string(d));
        }
    }
    return out;
}

void BM_PageCopy(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    f.page->Form().m_pDeviceTreeWidget->SetCurrentIndex(f.Node(0, 0));
    const std::vector<std::string> targets = Targets();
    T::SetExecHandler([&](QDialog* d) {
        static_cast<Doorward::CCopyToDlg*>(d)->GetSelectedDevices() =
            QList<std::string>(targets.begin(), targets.end());
        d->done(1);
    });
    for (auto _ : state)
        f.page->OnCopyToBtnClicked();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
}

void BM_BareCopy(benchmark::State& state)
{
    Fixture f(static_cast<int>(state.range(0)));
    const std::vector<std::string> targets = Targets();
    orvane::IAbstractZebDeviceManager* manager = f.devices.get();
    conduit::DoorInfoParams source;
    source.iDoorNo = 1;
    Keel::CSingleton<conduit::CDoorInfoParamsConfig>::Instance()->GetConfig("dev-0", &source);
    Doorward::CStatusPeriodMgr::WeekMap week;
    for (int day = 0; day < 7; ++day)
        week[day] = {};
    for (auto _ : state) {
        for (const std::string& target : targets) {
            orvane::IAbstractACSDoor* door = manager->GetDoor(target);
            conduit::DoorInfoParams record = source;
            record.iDoorNo = door->GetDoorNo();
            if (!Keel::CSingleton<conduit::CDoorInfoParamsConfig>::Instance()->SetConfig(door->GetDeviceGUID(),
                                                                                         &record) ||
                !Keel::CSingleton<Doorward::CStatusPeriodMgr>::Instance()->LGCDoorStatusPeriodSet(door, week))
                state.SkipWithError("a bare send failed");
            manager->ReleaseDoor(door);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
}

void Kinds(benchmark::internal::Benchmark* b)
{
    for (int latencyMs : {0, 20})
        for (int type : {90, 82, 84, 71, 86, 85})
            b->Args({type, latencyMs});
}

// Wall-clock time throughout: with the site's latency the calls mostly wait, so CPU time would
// report rates far above what an operator sees.
BENCHMARK(BM_PageLoad)->Apply(Kinds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareLoad)->Apply(Kinds)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageCopy)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(DoorwardBench::Runs(2))
    ->UseRealTime();
BENCHMARK(BM_BareCopy)
    ->Arg(0)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(DoorwardBench::Runs(2))
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("DOORWARD_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
