// A whole permission download of persons with two cards each to 4 simulated controllers (every
// card on every controller, 1,000 items a batch), from StartGroupDownload to the last result
// handled and its notice delivered, at 2,000 and 20,000 persons; run each size in a process of
// its own (--benchmark_filter=WholeDownload/20000/), as the memory figures are the process's.
// The site's own cost of applying the documents is reported apart (apply_ms), and so is its
// memory: the devices' copies of what they were given (site_mb, the heap they free when they
// forget it), beside the process's peak (peak_mb) and what is left of it for the module
// (module_mb: a bound from above, as the site's passing copies of each document and its state
// file's buffer, which it frees before the end, count in it; heaptrack tells them apart). The
// devices keep their state in files as the host's do; state_saves counts the files written per
// device and download.
#include "DownloadBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "Keel/MessageLoopForNotify.h"
#include "Site/Site.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelSession.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <malloc.h>
#include <sys/resource.h>
#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace Doorward;

namespace {

constexpr int kDevices = 4;

using DoorwardBench::Check;
using DoorwardBench::Guid;

// Counts group results, so a run is over when its group has its result.
struct Finish : CDoorAccessDownloadMgrObserver {
    std::atomic<int> groups{0};
    void OnNotify(const Param& p) override
    {
        if (p.iKind == 2)
            groups.fetch_add(1);
    }
};

struct World {
    DoorwardBench::CDownloadBenchSite site{kDevices,
                                           [](Site::DeviceLayout& dev) {
                                               dev.caps.faceDownload = false;
                                               dev.caps.fingerDownload = false;
                                           },
                                           true};
    std::string group;
    int persons;

    explicit World(int count) : persons(count)
    {
        DoorwardBench::WritePersonsWithTwoCards(persons);
        Doorward::CRefPtr<Doorward::CAcessGroup> g = DoorwardBench::StartStoresWithOneGroup();
        group = g->GetAcessGroupID();
        for (int d = 0; d < kDevices; ++d)
            Check(g->AddDoor(100 + d, Guid('D', d), true), "door");
        Check(CardStatusTableSession::BeginTransaction(), "begin rows");
        for (int n = 0; n < persons * 2; ++n) {
            for (int d = 0; d < kDevices; ++d) {
                CardStatusInfo row;
                row.CardGuid = Guid('C', n);
                row.CardNo = std::to_string(3000000000LL + n);
                row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = 2;
                row.PlanIndex = 1;
                row.DoorRight[0] = 0x3;
                Check(CardStatusTableSession::AddCardStatus(group, Guid('D', d), row), "row");
            }
        }
        Check(CardStatusTableSession::CommitTransaction(), "commit rows");
    }
};

double HeapInUseMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakRssMb()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void WholeDownload(benchmark::State& state)
{
    const int persons = static_cast<int>(state.range(0));
    static World* world = nullptr;
    if (!world)
        world = new World(persons);
    if (world->persons != persons) {
        state.SkipWithError("one size a process: run it with --benchmark_filter=WholeDownload/N/");
        return;
    }
    Finish finish;
    CDoorAccessDownloadMgr& mgr = *CDoorAccessDownloadMgr::Instance();
    mgr.RegisterObserver(&finish);
    Site::CSite::Instance().TakeApplyTime();
    int64_t applyNs = 0;
    const int64_t savesBefore = Site::CSite::Instance().StateSaves();
    for (auto _ : state) {
        const int before = finish.groups.load();
        mgr.StartGroupDownload({world->group}, false, false);
        if (!Site::CSite::Instance().WaitIdle(600000) || !Keel::CMessageLoopForNotify::Instance()->Flush(600000) ||
            finish.groups.load() != before + 1)
            state.SkipWithError("the download did not finish");
        applyNs += Site::CSite::Instance().TakeApplyTime();
    }
    const int64_t saves = Site::CSite::Instance().StateSaves() - savesBefore;
    mgr.SyncUnregisterObserver(&finish);
    // The site's share: the heap its devices free when they forget what they were given.
    malloc_trim(0);
    const double withSite = HeapInUseMb();
    for (int d = 0; d < kDevices; ++d)
        Site::CSite::Instance().EditAccessUnsaved(Guid('D', d),
                                                  [](Site::AccessState& s, const Site::DeviceLayout&) { s = {}; });
    malloc_trim(0);
    const double siteMb = withSite - HeapInUseMb();
    const double peak = PeakRssMb();
    state.counters["apply_ms"] = static_cast<double>(applyNs) / 1e6 / static_cast<double>(state.iterations());
    state.counters["items"] = persons * 2.0 * kDevices;
    state.counters["peak_mb"] = peak;
    state.counters["site_mb"] = siteMb;
    state.counters["module_mb"] = peak - siteMb;
    state.counters["state_saves"] =
        static_cast<double>(saves) / static_cast<double>(kDevices) / static_cast<double>(state.iterations());
}

BENCHMARK(WholeDownload)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
