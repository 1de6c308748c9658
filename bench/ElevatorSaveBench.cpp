// Saving 384 modified relays of one elevator controller (128 floors on three relay boards), as
// the relay page's Save stores them, against a bare loop of the same row updates: one prepared
// UPDATE per relay, each its own statement outside a transaction, as the store writes them.
#include "DownloadBenchSupport.h"

#include "logical/AdvancedConfig/Elevator/ElevatorConfigMgr.h"
#include "logical/AdvancedConfig/Elevator/ElevatorDeviceConfig.h"
#include "logical/AdvancedConfig/Elevator/ElevatorRelay.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace Doorward;

namespace {

constexpr int kFloors = 128;
// 3 * 128 = 384. The loops below spell out that bound themselves, so it has to change together
// with kFloors: at 200 floors this would be 600, while they would still stop at 384 and the count
// check would fail.
constexpr int kRelays = 3 * kFloors;
const char kLift[] = "lift";

using DoorwardBench::Check;

struct World {
    // Members are destroyed in reverse order, so the home outlives the device manager.
    DoorwardBench::CBenchHome home;
    std::unique_ptr<Viewhub::CSiteDeviceManager> devices;
    CElevatorDeviceConfig* config = nullptr;

    World()
    {
        Site::SiteLayout spec;
        Site::DeviceLayout lift = Site::MakeDevice(kLift, "Lift", "ElevatorController");
        lift.floors = kFloors;
        spec.devices = {lift};
        Site::CSite::Instance().Load(spec);
        devices.reset(new Viewhub::CSiteDeviceManager);
        CHostPointerHolder::Instance()->SetDeviceManager(devices.get());
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
            Check(conn.Execute(decl.createSql), "schema");
        Keel::CSingleton<CElevatorConfigMgr>::Instance()->Init();
        config = Keel::CSingleton<CElevatorConfigMgr>::Instance()->GetDeviceConfig(kLift);
        Check(config != nullptr, "elevator settings");
        int relays = 0;
        // Counting the relay numbers that resolve proves that 1 to 384 have no gap. The row
        // benchmark relies on this when it uses each relay without a null test.
        for (int n = 1; n <= 3 * 128; ++n)
            relays += config->GetRelayByNo(n) ? 1 : 0;
        Check(relays == kRelays, "384 relays");
    }
    // Every relay modified, as after Default Setting.
    void ModifyAll() { config->RestoreDefault(); }
    int Modified()
    {
        int modified = 0;
        for (int n = 1; n <= 3 * 128; ++n) {
            CElevatorRelay* relay = config->GetRelayByNo(n);
            // A missing relay counts as unmodified, so a gap would also fail the check for all
            // 384.
            modified += relay && relay->IsModified() ? 1 : 0;
        }
        return modified;
    }
};

World& TheWorld()
{
    // Built on first use and shared by both benchmarks. Each asks for it ahead of its timed loop,
    // so the setup is not measured.
    static World world;
    return world;
}

void BM_SaveModifiedRelays(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) {
        // A save leaves no relay modified, so every pass must mark them all again, untimed;
        // otherwise later passes would have nothing to store.
        state.PauseTiming();
        w.ModifyAll();
        Check(w.Modified() == kRelays, "all modified");
        state.ResumeTiming();
        Check(w.config->SaveModifiedRelays(), "save");
    }
    Check(w.Modified() == 0, "all stored");
    state.counters["relays"] = kRelays;
}
BENCHMARK(BM_SaveModifiedRelays)->Unit(benchmark::kMillisecond);

// The same rows written by a prepared UPDATE each.
void BM_BareRelayRowUpdates(benchmark::State& state)
{
    World& w = TheWorld();
    struct Row {
        std::string device, floor, relay;
        int type;
    };
    std::vector<Row> rows;
    // The relays stay marked as modified after this benchmark, since the bare updates go past the
    // store. The save benchmark marks them afresh anyway.
    w.ModifyAll();
    for (int n = 1; n <= 3 * 128; ++n) {
        CElevatorRelay* relay = w.config->GetRelayByNo(n);
        rows.push_back({relay->GetDeviceGUID(), relay->GetFloorGUID(), relay->GetRelayGUID(), relay->GetRelayType()});
    }
    sqlite3* db = CAccessControllerDBConn::Instance()->GetConnectPtr();
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db,
                             "UPDATE FloorRelay SET DeviceGUID = ?, FloorGUID = ?, RelayType = ? WHERE RelayGUID = ?",
                             -1, &st, nullptr) == SQLITE_OK,
          "prepare");
    int changed = 0;
    for (auto _ : state) {
        // Zeroed each pass, so the check after the loop covers the last pass alone: 384 updates of
        // one row each.
        changed = 0;
        for (const Row& row : rows) {
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            sqlite3_reset(st);
            // SQLITE_STATIC makes SQLite keep the pointer without copying, so rows must not change
            // during the loop, and row must stay a reference.
            sqlite3_bind_text(st, 1, row.device.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, row.floor.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_int(st, 3, row.type);
            sqlite3_bind_text(st, 4, row.relay.c_str(), -1, SQLITE_STATIC);
            Check(sqlite3_step(st) == SQLITE_DONE, "update");
            // SQLite counts a matched row even when its values stay the same; a RelayGUID without
            // a row adds 0.
            changed += sqlite3_changes(db);
        }
    }
    sqlite3_finalize(st);
    Check(changed == kRelays, "every relay's row");
    state.counters["relays"] = kRelays;
}
BENCHMARK(BM_BareRelayRowUpdates)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
