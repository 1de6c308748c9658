// A whole permission download of 10,000 persons with 20,000 cards to 4 simulated controllers
// (every card on every controller: 80,000 items, 20 batches each), from StartGroupDownload to
// the last result handled and its notice delivered. The site's own cost of applying the
// documents is reported apart (apply_ms); the rest is the module's planning, building, the
// gateway's parse and the reply handling with its card-status writes.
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
#include <cstdio>
#include <memory>
#include <stdexcept>

using namespace Doorward;

namespace {

constexpr int kPersons = 10000;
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
    DoorwardBench::CDownloadBenchSite site{kDevices, [](Site::DeviceLayout& dev) {
                                               dev.caps.faceDownload = false;
                                               dev.caps.fingerDownload = false;
                                           }};
    std::string group;

    World()
    {
        DoorwardBench::WritePersonsWithTwoCards(kPersons);
        Doorward::CRefPtr<Doorward::CAcessGroup> g = DoorwardBench::StartStoresWithOneGroup();
        group = g->GetAcessGroupID();
        for (int d = 0; d < kDevices; ++d)
            Check(g->AddDoor(100 + d, Guid('D', d), true), "door");
        Check(CardStatusTableSession::BeginTransaction(), "begin rows");
        for (int n = 0; n < kPersons * 2; ++n) {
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

void WholeDownload(benchmark::State& state)
{
    static World world;
    Finish finish;
    CDoorAccessDownloadMgr& mgr = *CDoorAccessDownloadMgr::Instance();
    mgr.RegisterObserver(&finish);
    Site::CSite::Instance().TakeApplyTime();
    int64_t applyNs = 0;
    for (auto _ : state) {
        const int before = finish.groups.load();
        mgr.StartGroupDownload({world.group}, false, false);
        if (!Site::CSite::Instance().WaitIdle(600000) || !Keel::CMessageLoopForNotify::Instance()->Flush(600000) ||
            finish.groups.load() != before + 1)
            state.SkipWithError("the download did not finish");
        applyNs += Site::CSite::Instance().TakeApplyTime();
    }
    mgr.SyncUnregisterObserver(&finish);
    state.counters["apply_ms"] = static_cast<double>(applyNs) / 1e6 / static_cast<double>(state.iterations());
    state.counters["items"] = kPersons * 2.0 * kDevices;
}

BENCHMARK(WholeDownload)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
