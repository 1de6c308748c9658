// Saving an access group of 5,000 persons with 10,000 cards on 20 doors of 4 controllers (the
// members and 40,000 card-status rows), and the page's upkeep of one card's new number in it.
// Each is set against the bare table work of the same rows: the session inserts or updates in
// one transaction, without the group entity, its notices or the one-row-per-card check.
#include "BenchSize.h"
#include "DownloadBenchSupport.h"

#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "ui/AccessGroup/AccessGroupFrame.h"

#include "Keel/MessageLoopForNotify.h"
#include "Viewhub/GroupResourceInfo.h"

#include <QApplication>

#include <benchmark/benchmark.h>

using namespace Doorward;

namespace {

const int kPersons = DoorwardBench::Sized(5000, 50);
constexpr int kDevices = 4;
constexpr int kDoorsPerDevice = 5;

using DoorwardBench::Check;
using DoorwardBench::Guid;

struct World {
    DoorwardBench::CDownloadBenchSite site{kDevices, [](Site::DeviceLayout& dev) { Site::AddDoors(dev, 1); }};
    GroupData data;
    std::unique_ptr<CAccessGroupFrame> page;
    std::string upkeepGroup;
    int serial = 0;

    World()
    {
        DoorwardBench::WritePersonsWithTwoCards(kPersons);
        for (int p = 0; p < kPersons; ++p)
            data.PersonelIDs.push_back(Guid('P', p));
        Check(site.groups->AddGroup(1, "doors"), "host group");
        for (int d = 0; d < kDevices; ++d) {
            for (int k = 1; k <= kDoorsPerDevice; ++k) {
                GroupResourceInfo door;
                door.iDoorID = d * 100 + k;
                door.iDoorNo = k;
                door.strName = "Door";
                door.strDeviceGUID = Guid('D', d);
                Check(site.groups->AddDoorResource(1, door), "door");
                AccessGroupObjectInfo o;
                o.ObjectType = 1;
                o.DoorID = door.iDoorID;
                DBSessionUtil::CopyFixedText(o.DeviceID, door.strDeviceGUID);
                data.Objects.push_back(o);
            }
        }
        DoorwardBench::StartStoresWithOneGroup();
        Keel::CSingleton<CAcessGroupManager>::Instance()->Init();
        page.reset(new CAccessGroupFrame(nullptr));
        CRefPtr<CAcessGroup> g =
            Keel::CSingleton<CAcessGroupManager>::Instance()->AddAcessGroup("Upkeep", "", "", "", false);
        Check(g && CAccessGroupFrame::FillGroup(g, data) == 0, "upkeep group");
        upkeepGroup = g->GetAcessGroupID();
        Settle();
    }
    void Settle()
    {
        Check(Keel::CMessageLoopForNotify::Instance()->Flush(600000), "flush");
        QCoreApplication::processEvents();
    }
    // Leaves only the upkeep group.
    void Drop(const std::string& id)
    {
        Keel::CSingleton<CAcessGroupManager>::Instance()->DeleteAcessGroup(id);
        CardStatusTableSession::DeleteCardStatusByGroupGuid(id);
        Settle();
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void SaveGroup(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        CRefPtr<CAcessGroup> g = Keel::CSingleton<CAcessGroupManager>::Instance()->AddAcessGroup(
            "Save " + std::to_string(++w.serial), "", "", "", false);
        if (!g || CAccessGroupFrame::FillGroup(g, w.data) != 0)
            state.SkipWithError("the group was not saved");
        // The page's handling of the fill's notices is part of saving a group.
        w.Settle();
        state.PauseTiming();
        w.Drop(g->GetAcessGroupID());
        state.ResumeTiming();
    }
    state.counters["rows"] = kPersons * 2.0 * kDevices;
}

void SaveGroupBare(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        const std::string id = Guid('G', ++w.serial);
        Check(CardStatusTableSession::BeginTransaction(), "begin");
        for (const std::string& p : w.data.PersonelIDs)
            AccessGroupPersonelSession::AddAccessGroupPersonel(p, id);
        for (AccessGroupObjectInfo o : w.data.Objects) {
            DBSessionUtil::CopyFixedText(o.AccessGroupID, id);
            AccessGroupObjectSession::AddAccessGroupObject(o);
        }
        for (int n = 0; n < kPersons * 2; ++n) {
            for (int d = 0; d < kDevices; ++d) {
                CardStatusInfo row;
                row.CardGuid = Guid('C', n);
                row.CardNo = std::to_string(3000000000LL + n);
                row.DownStatus = row.FingerDownStatus = row.FaceDownStatus = 2;
                row.PlanIndex = 1;
                row.DoorRight[0] = 0x1f;
                CardStatusTableSession::AddCardStatus(id, Guid('D', d), row);
            }
        }
        Check(CardStatusTableSession::CommitTransaction(), "commit");
        state.PauseTiming();
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        conn.Execute("DELETE FROM AccessGroupPersonel WHERE AccessGroupID = ?", {id});
        conn.Execute("DELETE FROM AccessGroupObject WHERE AccessGroupID = ?", {id});
        CardStatusTableSession::DeleteCardStatusByGroupGuid(id);
        state.ResumeTiming();
    }
}

void CardNumberUpkeep(benchmark::State& state)
{
    World& w = TheWorld();
    int n = 0;
    for (auto _ : state) {
        orvane::ICardObserver::Param p;
        p.iChangeType = orvane::ICardObserver::CardNoChanged;
        p.strCardID = Guid('C', 7);
        p.strValue = std::to_string(4000000000LL + ++n);
        w.page->OnUpdateCardState(p);
        w.Settle();
    }
}

void CardNumberUpkeepBare(benchmark::State& state)
{
    World& w = TheWorld();
    int n = 0;
    for (auto _ : state) {
        const std::string number = std::to_string(4000000000LL + ++n);
        Check(CardStatusTableSession::BeginTransaction(), "begin");
        for (int d = 0; d < kDevices; ++d)
            CardStatusTableSession::ModifyCardNoAndDownStatus(w.upkeepGroup, Guid('D', d), Guid('C', 7), number);
        Check(CardStatusTableSession::CommitTransaction(), "commit");
    }
}

BENCHMARK(SaveGroup)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));
BENCHMARK(SaveGroupBare)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));
BENCHMARK(CardNumberUpkeep)->Unit(benchmark::kMicrosecond)->Iterations(DoorwardBench::Runs(200));
BENCHMARK(CardNumberUpkeepBare)->Unit(benchmark::kMicrosecond)->Iterations(DoorwardBench::Runs(200));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
