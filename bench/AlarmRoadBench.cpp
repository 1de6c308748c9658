// Live events per second through the alarm manager's road (an insert task and a serial check
// per event on the work thread, batched transactions once more than 20 wait) with 10 devices
// posting at once, and from the host's alarm signal on, against the bare batched insert of the
// same rows. The road from the host's signal, capture addresses included, at 10,000 and
// 100,000 events against a bare insert of the rows it stored with its very commit sizes, with the
// growth exponent of each. The road as the site sends it, paced by a clock at the host's rate,
// against a bare insert of its rows with its commits, by CPU seconds. And the CSV backup of 10,000 and 100,000 stored
// events in turns with a bare write of the same cells by the one cell rule; and of 131,072 events whose names are alike
// at one end ("Holder 1" to "Holder 65536", their GUIDs and card numbers, each twice), with the names' hash as it is
// and without its final mixing. Wall times, ratios and growth exponents are printed at the end.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "ScaleReport.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/AlarmSearchObject.h"
#include "logical/ACSEvent/BackupAlarmSearchObject.h"
#include "logical/ACSEvent/ClientAlarmIntake.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "logical/Database/ACSEvent/EventDBSession.h"

#include "Keel/CSVCell.h"
#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/MiniCSV.h"
#include "Keel/Singleton.h"
#include "Rowvault/SQLite3Conn.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"
#include "Site/SiteFile.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteAlarmFeed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <memory>
#include <thread>
#include <vector>

using namespace Doorward;

namespace {

DoorwardBench::CBenchHome* g_home = nullptr;

constexpr int kDevices = 10;
const int kEventsPerDevice = DoorwardBench::Sized(1000, 10);
constexpr int kBareBatch = 100;
const int64_t kWeekSeconds = 7 * 86400;

int64_t FirstMonday()
{
    static const int64_t t = Keel::TimeUtil::StrDatetime2TimeT("2024-01-01 00:00:00");
    return t;
}

int g_iteration = 0;

// Each device's events of one iteration, serial numbers rising by one, in a week of its own.
std::vector<std::vector<ACCAlarmInfoStruct>> DeviceEvents(int iteration)
{
    std::vector<std::vector<ACCAlarmInfoStruct>> devices(kDevices);
    const int64_t monday = FirstMonday() + kWeekSeconds * iteration;
    for (int d = 0; d < kDevices; ++d) {
        for (int i = 0; i < kEventsPerDevice; ++i) {
            const uint64_t k = (static_cast<uint64_t>(iteration) * kDevices + d) * kEventsPerDevice + i;
            ACCAlarmInfoStruct e = DoorwardBench::MakeEvent(k, monday + 86400 + i * 5);
            e.IdHost = "DEV-" + std::to_string(d);
            e.SerialNo = static_cast<uint32_t>(i + 1);
            devices[d].push_back(std::move(e));
        }
    }
    return devices;
}

void BM_AlarmRoadTenDevices(benchmark::State& state)
{
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    manager->SetSerialCheckSource([](const std::string&) { return 1; });
    Keel::CMessageLoopWorkThread* work = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    work->Start();
    for (auto _ : state) {
        state.PauseTiming();
        const auto devices = DeviceEvents(g_iteration++);
        if (!DoorwardBench::MakeCurrentEventFile(devices.front().front().tmTime)) {
            state.SkipWithError("cannot prepare the week's file");
            break;
        }
        state.ResumeTiming();
        std::vector<std::thread> senders;
        for (const auto& events : devices)
            senders.emplace_back([&events, manager] {
                for (const ACCAlarmInfoStruct& e : events) {
                    manager->PostInsertAlarm(e);
                    manager->PostCheckAlarmSerialNo(e);
                }
            });
        for (std::thread& t : senders)
            t.join();
        if (!work->WaitIdle(600000)) {
            state.SkipWithError("work thread did not settle");
            break;
        }
    }
    Keel::CMessageLoopForNotify::Instance()->Flush(600000);
    state.SetItemsProcessed(state.iterations() * kDevices * kEventsPerDevice);
}

// The manager checks every device's serials, the work thread runs and the host's controller
// exists, as after the module's start; the work thread.
Keel::CMessageLoopWorkThread* StartHostRoad()
{
    Keel::CSingleton<CAlarmManager>::Instance()->SetSerialCheckSource([](const std::string&) { return 1; });
    Keel::CMessageLoopWorkThread* work = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    work->Start();
    if (!TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance())
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    return work;
}

// The host's alarm of a passage at the device's first reader.
std::unique_ptr<Viewhub::CClientAlarmEventPool> ReaderAlarm(const ACCAlarmInfoStruct& e, unsigned int id)
{
    auto alarm = std::make_unique<Viewhub::CClientAlarmEventPool>();
    alarm->m_uAlarmId = id;
    alarm->m_uPulseNo = 1;
    alarm->m_tmAlarm = e.tmTime;
    alarm->m_iAlarmType = 0x30902;
    alarm->m_iObjectType = Viewhub::CClientAlarmEventPool::kCardReader;
    alarm->m_strDeviceGUID = e.IdHost;
    alarm->m_strDeviceName = e.HostName;
    alarm->m_strObjectGUID = e.IdHost + "-reader1";
    alarm->m_strObjectName = "Reader 1";
    alarm->m_data.iEventCode = 0x30902;
    alarm->m_data.strCardNo = e.CardNo;
    alarm->m_data.uSerialNo = e.SerialNo;
    alarm->m_data.iDirection = 1;
    return alarm;
}

// The whole road from the host's alarm signal: the ten devices' alarms arrive interleaved on
// the GUI thread, the intake builds each record and posts it, the work thread stores and
// checks them.
void BM_AlarmRoadFromHostSignal(benchmark::State& state)
{
    Keel::CMessageLoopWorkThread* work = StartHostRoad();
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    CClientAlarmIntake intake;
    intake.Connect();
    for (auto _ : state) {
        state.PauseTiming();
        const auto devices = DeviceEvents(g_iteration++);
        if (!DoorwardBench::MakeCurrentEventFile(devices.front().front().tmTime)) {
            state.SkipWithError("cannot prepare the week's file");
            break;
        }
        std::vector<std::unique_ptr<Viewhub::CClientAlarmEventPool>> alarms;
        alarms.reserve(kDevices * kEventsPerDevice);
        unsigned int id = 0;
        for (int i = 0; i < kEventsPerDevice; ++i) {
            for (const auto& events : devices) {
                alarms.push_back(ReaderAlarm(events[static_cast<size_t>(i)], ++id));
            }
        }
        state.ResumeTiming();
        for (const auto& alarm : alarms)
            emit controller->SignalClientAlarmEvent(alarm.get());
        if (!work->WaitIdle(600000)) {
            state.SkipWithError("work thread did not settle");
            break;
        }
    }
    Keel::CMessageLoopForNotify::Instance()->Flush(600000);
    state.SetItemsProcessed(state.iterations() * kDevices * kEventsPerDevice);
}

// A file of the bench's own with the event tables, opened as the store opens its files.
std::unique_ptr<Rowvault::CSQLite3Conn> BareFile(const std::string& name)
{
    auto conn = std::make_unique<Rowvault::CSQLite3Conn>();
    conn->Open(g_home->Path() + name, true, std::string());
    return CEventDBConn::CreateTables(*conn) ? std::move(conn) : nullptr;
}

void BM_BareBatchedInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto devices = DeviceEvents(g_iteration++);
        auto conn = BareFile("bare_" + std::to_string(g_iteration));
        if (!conn) {
            state.SkipWithError("cannot make the file");
            break;
        }
        sqlite3* db = conn->GetConnectPtr();
        auto inserter = std::make_unique<DoorwardBench::CBareInserter>(db);
        state.ResumeTiming();
        int inBatch = 0;
        DoorwardBench::Exec(db, "BEGIN");
        for (const auto& events : devices)
            for (const ACCAlarmInfoStruct& e : events) {
                inserter->Insert(e);
                if (++inBatch == kBareBatch) {
                    DoorwardBench::Exec(db, "COMMIT");
                    DoorwardBench::Exec(db, "BEGIN");
                    inBatch = 0;
                }
            }
        DoorwardBench::Exec(db, "COMMIT");
        state.PauseTiming();
        inserter.reset();
        conn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kDevices * kEventsPerDevice);
}

// The rows each commit of a connection wrote, in order, from the engine's own hooks: a commit
// of a batch, and the commit of every statement run outside one.
class CCommitSizes {
public:
    explicit CCommitSizes(sqlite3* db) : m_db(db)
    {
        sqlite3_update_hook(m_db, &CCommitSizes::OnRow, this);
        sqlite3_commit_hook(m_db, &CCommitSizes::OnCommit, this);
    }
    ~CCommitSizes()
    {
        sqlite3_update_hook(m_db, nullptr, nullptr);
        sqlite3_commit_hook(m_db, nullptr, nullptr);
    }
    CCommitSizes(const CCommitSizes&) = delete;
    CCommitSizes& operator=(const CCommitSizes&) = delete;
    const std::vector<int>& Sizes() const { return m_sizes; }
    int Updates() const { return m_updates; }

private:
    static void OnRow(void* self, int op, const char*, const char* table, sqlite3_int64)
    {
        auto* me = static_cast<CCommitSizes*>(self);
        if (std::string(table) != "ACCAlarm")
            return;
        if (op == SQLITE_INSERT)
            ++me->m_rows;
        else if (op == SQLITE_UPDATE)
            ++me->m_updates;
    }
    static int OnCommit(void* self)
    {
        auto* me = static_cast<CCommitSizes*>(self);
        me->m_sizes.push_back(me->m_rows);
        me->m_rows = 0;
        return 0;
    }

    sqlite3* m_db;
    int m_rows = 0;
    int m_updates = 0;
    std::vector<int> m_sizes;
};

// One reader in four has a camera: its passages' capture addresses follow their alarms.
constexpr int kPictureEvery = 4;
std::map<int64_t, std::vector<int>> g_roadCommits;             // by event count
std::map<int64_t, std::vector<ACCAlarmInfoStruct>> g_roadRows; // as the road stored them, in order

std::vector<ACCAlarmInfoStruct> ScaleEvents(int64_t count, int64_t monday)
{
    std::vector<ACCAlarmInfoStruct> events;
    events.reserve(static_cast<size_t>(count));
    for (int64_t k = 0; k < count; ++k) {
        ACCAlarmInfoStruct e = DoorwardBench::MakeEvent(static_cast<uint64_t>(k), monday + 86400 + k / 4);
        e.IdHost = "DEV-" + std::to_string(k % kDevices);
        e.SerialNo = static_cast<uint32_t>(k / kDevices + 1);
        if (k % kPictureEvery == 0)
            e.PicData = "http://site.pictures/" + e.IdHost + "/" + std::to_string(e.SerialNo) + ".jpg";
        events.push_back(std::move(e));
    }
    return events;
}

// The rows of the current event file in the order they were written, read back whole.
std::vector<ACCAlarmInfoStruct> StoredRows()
{
    std::vector<ACCAlarmInfoStruct> rows;
    Rowvault::CSQLite3Conn conn;
    conn.Open(g_home->Path() + Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetCurrentDBName(), true,
              std::string());
    Rowvault::CSQLite3Recordset rs;
    conn.Query("SELECT * FROM ACCAlarm ORDER BY rowid", rs);
    for (; !rs.IsEOF(); rs.Next()) {
        ACCAlarmInfoStruct e;
        EventDBSession::ReadEventRecord(e, rs);
        rows.push_back(std::move(e));
    }
    return rows;
}

double CommitsPerEvent(const std::vector<int>& sizes, int64_t events)
{
    return events ? static_cast<double>(sizes.size()) / static_cast<double>(events) : 0.0;
}

// The whole live road from the host's signal at N events, each capture address arriving
// right behind its alarm, as the host sends them.
void BM_AlarmRoadScale(benchmark::State& state)
{
    const int64_t count = state.range(0);
    Keel::CMessageLoopWorkThread* work = StartHostRoad();
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    CClientAlarmIntake intake;
    intake.Connect();
    for (auto _ : state) {
        state.PauseTiming();
        const int64_t monday = FirstMonday() + kWeekSeconds * (1000 + g_iteration++);
        const std::vector<ACCAlarmInfoStruct> events = ScaleEvents(count, monday);
        if (!DoorwardBench::MakeCurrentEventFile(events.front().tmTime)) {
            state.SkipWithError("cannot prepare the week's file");
            break;
        }
        std::vector<std::unique_ptr<Viewhub::CClientAlarmEventPool>> alarms;
        alarms.reserve(events.size());
        unsigned int id = 0;
        for (const ACCAlarmInfoStruct& e : events)
            alarms.push_back(ReaderAlarm(e, 1000000u * static_cast<unsigned>(g_iteration) + ++id));
        auto commits = std::make_unique<CCommitSizes>(
            Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetCurrentConn()->GetConnectPtr());
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        for (size_t i = 0; i < alarms.size(); ++i) {
            emit controller->SignalClientAlarmEvent(alarms[i].get());
            if (!events[i].PicData.empty())
                emit controller->SignalClientAlarmEventUrl(alarms[i]->GetAlarmID(), 1, events[i].IdHost,
                                                           QString::fromStdString(events[i].PicData),
                                                           static_cast<time_t>(events[i].tmTime), 0);
        }
        if (!work->WaitIdle(600000)) {
            state.SkipWithError("work thread did not settle");
            break;
        }
        state.PauseTiming();
        DoorwardBench::NoteWall("alarm road", count, wall.nsecsElapsed() / 1e9);
        g_roadCommits[count] = commits->Sizes();
        g_roadRows[count] = StoredRows();
        state.counters["commits_per_event"] = CommitsPerEvent(commits->Sizes(), count);
        state.counters["picture_updates"] = commits->Updates();
        commits.reset();
        state.ResumeTiming();
    }
    Keel::CMessageLoopForNotify::Instance()->Flush(600000);
    state.SetItemsProcessed(state.iterations() * count);
}

// The rows inserted in order, committed in the given commit sizes; rows the road wrote outside
// the hooks' view, if any, in one last commit.
void InsertInCommits(sqlite3* db, DoorwardBench::CBareInserter& inserter, const std::vector<int>& sizes,
                     const std::vector<ACCAlarmInfoStruct>& events)
{
    size_t next = 0;
    for (int size : sizes) {
        DoorwardBench::Exec(db, "BEGIN");
        for (int i = 0; i < size && next < events.size(); ++i)
            inserter.Insert(events[next++]);
        DoorwardBench::Exec(db, "COMMIT");
    }
    DoorwardBench::Exec(db, "BEGIN");
    while (next < events.size())
        inserter.Insert(events[next++]);
    DoorwardBench::Exec(db, "COMMIT");
}

// The very rows the road stored (its record ids, texts and capture addresses), prepared once,
// inserted in the road's order and committed in the road's own commit sizes.
void BM_BareInsertRoadCommits(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const auto found = g_roadCommits.find(count);
    if (found == g_roadCommits.end()) {
        state.SkipWithError("run BM_AlarmRoadScale with the same count first");
        return;
    }
    const std::vector<int>& sizes = found->second;
    const std::vector<ACCAlarmInfoStruct>& events = g_roadRows[count];
    for (auto _ : state) {
        state.PauseTiming();
        ++g_iteration;
        auto conn = BareFile("bare_scale_" + std::to_string(g_iteration));
        if (!conn) {
            state.SkipWithError("cannot make the file");
            break;
        }
        sqlite3* db = conn->GetConnectPtr();
        auto inserter = std::make_unique<DoorwardBench::CBareInserter>(db);
        QElapsedTimer wall;
        wall.start();
        state.ResumeTiming();
        InsertInCommits(db, *inserter, sizes, events);
        state.PauseTiming();
        DoorwardBench::NoteWall("bare road insert", count, wall.nsecsElapsed() / 1e9);
        state.counters["commits_per_event"] = CommitsPerEvent(sizes, count);
        inserter.reset();
        conn.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The engine's flushes (its file syncs), counted by a file layer over the default one that the
// bench makes the default before any file opens.
std::atomic<long> g_syncs{0};

struct CountingFile {
    sqlite3_file base;
    sqlite3_file* real; // right behind this record, in the same allocation
};

sqlite3_vfs* g_realVfs = nullptr;
sqlite3_io_methods g_countingMethods;

sqlite3_file* Real(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

int CountingSync(sqlite3_file* f, int flags)
{
    ++g_syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}

int CountingOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* own = reinterpret_cast<CountingFile*>(file);
    own->real = reinterpret_cast<sqlite3_file*>(own + 1);
    const int rc = g_realVfs->xOpen(g_realVfs, name, own->real, flags, outFlags);
    if (rc != SQLITE_OK || !own->real->pMethods) {
        own->base.pMethods = nullptr;
        return rc;
    }
    static const sqlite3_io_methods* forwarded = nullptr;
    if (!forwarded) {
        forwarded = own->real->pMethods;
        g_countingMethods = *forwarded;
        g_countingMethods.iVersion = std::min(forwarded->iVersion, 1); // no shared memory, no mapping
        g_countingMethods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
        g_countingMethods.xRead = [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xRead(Real(f), b, n, o);
        };
        g_countingMethods.xWrite = [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            return Real(f)->pMethods->xWrite(Real(f), b, n, o);
        };
        g_countingMethods.xTruncate = [](sqlite3_file* f, sqlite3_int64 n) {
            return Real(f)->pMethods->xTruncate(Real(f), n);
        };
        g_countingMethods.xSync = CountingSync;
        g_countingMethods.xFileSize = [](sqlite3_file* f, sqlite3_int64* n) {
            return Real(f)->pMethods->xFileSize(Real(f), n);
        };
        g_countingMethods.xLock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); };
        g_countingMethods.xUnlock = [](sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); };
        g_countingMethods.xCheckReservedLock = [](sqlite3_file* f, int* r) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), r);
        };
        g_countingMethods.xFileControl = [](sqlite3_file* f, int op, void* a) {
            return Real(f)->pMethods->xFileControl(Real(f), op, a);
        };
        g_countingMethods.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        g_countingMethods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
    }
    own->base.pMethods = &g_countingMethods;
    (void)vfs;
    return SQLITE_OK;
}

void CountFlushes()
{
    static sqlite3_vfs counting;
    g_realVfs = sqlite3_vfs_find(nullptr);
    counting = *g_realVfs;
    counting.iVersion = std::min(g_realVfs->iVersion, 3);
    counting.zName = "doorward-bench-counting";
    counting.szOsFile = static_cast<int>(sizeof(CountingFile)) + g_realVfs->szOsFile;
    counting.xOpen = CountingOpen;
    counting.pAppData = nullptr;
    sqlite3_vfs_register(&counting, 1);
}

// The site's ten access controllers of their own (the manager's serial numbers of the other
// roads' devices stay apart), one door with two readers each.
Site::SiteLayout PassageSite()
{
    Site::SiteLayout layout;
    for (int d = 0; d < kDevices; ++d) {
        Site::DeviceLayout device =
            Site::MakeDevice("SITE-DEV-" + std::to_string(d), "Controller " + std::to_string(d), "AccessController");
        Site::AddDoors(device, 1);
        layout.devices.push_back(device);
    }
    return layout;
}

// CPU seconds of the whole process so far (every thread: the GUI loop, the work thread, the
// notification loop), which a paced run measures where its wall time is the pace's.
double ProcessCpuSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

using DoorwardBench::Median;

// The live road as the host's site sends it, paced by a clock: a timer of 1 ms hands to the
// site's devices every passage whose time has come at the given rate, each numbered by its
// device and handed by the site's live feed to the host's alarm signal through the GUI thread's
// event queue, while the GUI loop delivers the alarms of earlier passages and the work thread
// stores them, as the host's generator runs beside its live road. Then, in the same iteration,
// the very rows the road stored inserted plainly with the road's own commit sizes. Both sides'
// CPU seconds (the road's wall time is its pace's), the road's lag behind its last passage,
// the commits and the engine's flushes per event of each, medians over the iterations.
void BM_AlarmRoadSitePace(benchmark::State& state)
{
    const int64_t count = state.range(0);
    const int64_t perSecond = state.range(1);
    Keel::CMessageLoopWorkThread* work = StartHostRoad();
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    CClientAlarmIntake intake;
    intake.Connect();
    Site::CSite::Instance().Load(PassageSite());
    Viewhub::CSiteAlarmFeed feed(controller);
    const std::vector<Site::DeviceLayout> devices = Site::CSite::Instance().Devices();
    std::vector<double> roadCpu, bareCpu, ratios, lags, roadCommits, bareCommits, roadFlushes, bareFlushes;
    for (auto _ : state) {
        const int64_t monday = FirstMonday() + kWeekSeconds * (2000 + g_iteration++);
        if (!DoorwardBench::MakeCurrentEventFile(monday + 86400)) {
            state.SkipWithError("cannot prepare the week's file");
            break;
        }
        std::vector<std::pair<std::string, Site::SiteEvent>> passages;
        passages.reserve(static_cast<size_t>(count));
        for (int64_t k = 0; k < count; ++k) {
            const Site::DeviceLayout& device = devices[static_cast<size_t>(k % kDevices)];
            Site::SiteEvent passage;
            passage.eventId = 0x30902;
            passage.time = Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(monday + 86400 + k / 4));
            passage.cardNo = std::to_string(1000 + k % 50);
            passage.readerNo = device.readers.front().number;
            passage.doorNo = 1;
            passage.direction = 1;
            if (k % kPictureEvery == 0)
                passage.picture = "jpeg";
            passages.emplace_back(device.guid, std::move(passage));
        }
        auto commitSizes = std::make_unique<CCommitSizes>(
            Keel::CSingleton<CDatabaseEventQueryOperate>::Instance()->GetCurrentConn()->GetConnectPtr());
        long syncsBefore = g_syncs.load();
        double cpuBefore = ProcessCpuSeconds();
        QElapsedTimer clock;
        clock.start();
        size_t next = 0;
        QEventLoop loop;
        QTimer pace;
        pace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&pace, &QTimer::timeout, [&] {
            const int64_t due = std::min<int64_t>(count, clock.nsecsElapsed() * perSecond / 1000000000 + 1);
            for (; static_cast<int64_t>(next) < due; ++next)
                Site::CSiteEvents::Instance().Generate(passages[next].first, passages[next].second);
            if (static_cast<int64_t>(next) == count) {
                pace.stop();
                loop.quit();
            }
        });
        pace.start(1);
        loop.exec();
        const qint64 lastPassage = clock.nsecsElapsed();
        // The GUI thread's loop hands the last alarms over.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
        if (!work->WaitIdle(600000)) {
            state.SkipWithError("work thread did not settle");
            break;
        }
        lags.push_back((clock.nsecsElapsed() - lastPassage) / 1e6);
        roadCpu.push_back(ProcessCpuSeconds() - cpuBefore);
        const std::vector<int> sizes = commitSizes->Sizes();
        roadCommits.push_back(CommitsPerEvent(sizes, count));
        roadFlushes.push_back(static_cast<double>(g_syncs.load() - syncsBefore) / static_cast<double>(count));
        commitSizes.reset();
        const std::vector<ACCAlarmInfoStruct> rows = StoredRows();

        auto conn = BareFile("bare_pace_" + std::to_string(g_iteration));
        if (!conn) {
            state.SkipWithError("cannot make the file");
            break;
        }
        sqlite3* db = conn->GetConnectPtr();
        auto inserter = std::make_unique<DoorwardBench::CBareInserter>(db);
        syncsBefore = g_syncs.load();
        cpuBefore = ProcessCpuSeconds();
        InsertInCommits(db, *inserter, sizes, rows);
        bareCpu.push_back(ProcessCpuSeconds() - cpuBefore);
        bareCommits.push_back(CommitsPerEvent(sizes, static_cast<int64_t>(rows.size())));
        bareFlushes.push_back(static_cast<double>(g_syncs.load() - syncsBefore) / static_cast<double>(count));
        ratios.push_back(roadCpu.back() / std::max(bareCpu.back(), 1e-6));
        inserter.reset();
        conn.reset();
    }
    Keel::CMessageLoopForNotify::Instance()->Flush(600000);
    state.counters["road_cpu_ms"] = Median(roadCpu) * 1000;
    state.counters["bare_cpu_ms"] = Median(bareCpu) * 1000;
    state.counters["cpu_ratio"] = Median(ratios);
    state.counters["cpu_ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["lag_ms"] = Median(lags);
    state.counters["commits_per_event"] = Median(roadCommits);
    state.counters["bare_commits_per_event"] = Median(bareCommits);
    state.counters["flushes_per_event"] = Median(roadFlushes);
    state.counters["bare_flushes_per_event"] = Median(bareFlushes);
    state.SetItemsProcessed(state.iterations() * count);
}

const int kBackupEvents = DoorwardBench::Sized(100000, 1000);

// 100,000 events stored once, in one week's file.
ACCAlarmSearchParamStruct BackupSpan()
{
    static ACCAlarmSearchParamStruct param;
    static bool stored = false;
    const int64_t monday = FirstMonday() + kWeekSeconds * 400;
    if (!stored) {
        DoorwardBench::MakeCurrentEventFile(monday);
        CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
        dbs.BeginTransaction();
        for (int i = 0; i < kBackupEvents; ++i)
            EventDBSession::AddEvent(DoorwardBench::MakeEvent(900000000ULL + i, monday + 3600 + i * 5));
        dbs.CommitTransaction();
        param.tmBegin = monday;
        param.tmEnd = monday + kWeekSeconds - 1;
        param.iPageSize = kBackupEvents;
        stored = true;
    }
    return param;
}

// The first n of the stored events.
ACCAlarmSearchParamStruct BackupOf(int64_t n)
{
    ACCAlarmSearchParamStruct param = BackupSpan();
    param.iPageSize = static_cast<int32_t>(n);
    return param;
}

// Seconds of one backup of the searched events, from StartBackup to its end. The sides are
// kept out of line, so that a profile of the run tells each side's samples apart.
__attribute__((noinline)) double RunBackup(CBackupAlarmSearchObject& backup)
{
    bool finished = false;
    const QMetaObject::Connection done = QObject::connect(&backup, &CBackupAlarmSearchObject::SignalBacupFinished,
                                                          [&finished](bool) { finished = true; });
    DoorwardBench::CWallTimer timer;
    timer.Start();
    backup.StartBackup(QString::fromStdString(g_home->Path() + "backup.csv"), false);
    while (!finished)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    timer.Stop();
    QObject::disconnect(done);
    return timer.Seconds();
}

// Seconds of the same cells written straight by the cell rule, the header and the card number
// as text included, one flush per row as the backup does (the header goes out with the first
// row). With eventLoop, the event loop also runs after every row as the backup lets it (for up
// to 1 ms), which tells that step's share of the backup.
__attribute__((noinline)) double RunBareWrite(const std::vector<ACCAlarmInfoStruct>& events, bool eventLoop)
{
    DoorwardBench::CWallTimer timer;
    timer.Start();
    mini::csv::ofstream out(g_home->Path() + "bare.csv");
    out.write_row({"Serial No.", "Event Type", "Card Holder", "Card Type", "Card No.", "Event Time", "Direction",
                   "Event Source", "Mac Address", "Swipe Card Type", "Card Reader Type", "Card Identifier"});
    int n = 0;
    for (const ACCAlarmInfoStruct& e : events) {
        const std::vector<std::string> cells = {std::to_string(++n),
                                                "Legal Card Authenticated",
                                                e.CardHolder,
                                                "Normal Card",
                                                e.CardNo,
                                                Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(e.tmTime)),
                                                "Enter",
                                                e.DoorName,
                                                e.Mac,
                                                "",
                                                "IC Card",
                                                ""};
        out.write_line(Keel::CSVCell::JoinRow(cells, ',', {4}));
        out.flush();
        if (eventLoop)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    out.close();
    timer.Stop();
    return timer.Seconds();
}

// The backup, its bare write and the bare write with the backup's event-loop runs, of the same
// events in turns: each iteration runs all three, the side that goes first rotating, so that a
// slow spell of the machine falls on all of them. The figures are the medians of each side and
// of the iterations' ratios.
void BM_CsvBackupBesideBare(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const ACCAlarmSearchParamStruct param = BackupOf(n);
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    EventDBSession::Query(events, total, param);
    CBackupAlarmSearchObject backup;
    std::vector<double> seconds[3], ratios, ratiosWithLoop;
    int turn = 0;
    for (auto _ : state) {
        if (static_cast<int64_t>(events.size()) != n || !backup.SearchAlarms(param) ||
            backup.Alarms().size() != static_cast<size_t>(n)) {
            state.SkipWithError("search failed");
            break;
        }
        double run[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int side = (turn + k) % 3;
            run[side] = side == 0 ? RunBackup(backup) : RunBareWrite(events, side == 2);
        }
        ++turn;
        for (int side = 0; side < 3; ++side)
            seconds[side].push_back(run[side]);
        ratios.push_back(run[0] / run[1]);
        ratiosWithLoop.push_back(run[0] / run[2]);
    }
    DoorwardBench::NoteWall("event backup", n, Median(seconds[0]));
    DoorwardBench::NoteWall("bare backup write", n, Median(seconds[1]));
    DoorwardBench::NoteWall("bare write, event loop each row", n, Median(seconds[2]));
    state.counters["backup_ms"] = Median(seconds[0]) * 1000;
    state.counters["bare_ms"] = Median(seconds[1]) * 1000;
    state.counters["bare_loop_ms"] = Median(seconds[2]) * 1000;
    state.counters["median_ratio"] = Median(ratios);
    state.counters["ratio_min"] = ratios.empty() ? 0 : *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = ratios.empty() ? 0 : *std::max_element(ratios.begin(), ratios.end());
    state.counters["ratio_to_loop"] = Median(ratiosWithLoop);
    state.SetItemsProcessed(state.iterations() * n);
}

const int kAlikeNames = DoorwardBench::Sized(65536, 64);

// Events whose names are alike at one end, each name twice: holders "Holder 1" to "Holder 65536",
// their GUIDs and card numbers differing only in their last digits; stored once in a week's file
// of their own.
ACCAlarmSearchParamStruct AlikeNamesSpan()
{
    static ACCAlarmSearchParamStruct param;
    static bool stored = false;
    const int64_t monday = FirstMonday() + kWeekSeconds * 401;
    if (!stored) {
        DoorwardBench::MakeCurrentEventFile(monday);
        CDatabaseEventQueryOperate& dbs = *Keel::CSingleton<CDatabaseEventQueryOperate>::Instance();
        dbs.BeginTransaction();
        for (int i = 0; i < 2 * kAlikeNames; ++i) {
            ACCAlarmInfoStruct e = DoorwardBench::MakeEvent(800000000ULL + i, monday + 3600 + i * 2);
            const int n = i % kAlikeNames + 1;
            char guid[40];
            std::snprintf(guid, sizeof guid, "3C4D5E6F-0000-4000-8000-%012d", n);
            e.CardHolder = "Holder " + std::to_string(n);
            e.IdCardHolder = guid;
            e.CardNo = std::to_string(3000000000ULL + n);
            EventDBSession::AddEvent(e);
        }
        dbs.CommitTransaction();
        param.tmBegin = monday;
        param.tmEnd = monday + kWeekSeconds - 1;
        param.iPageSize = 2 * kAlikeNames;
        stored = true;
    }
    return param;
}

// The backup of events whose names are alike at one end, with the names' hash as it is and
// without its final mixing, beside the bare write of the same cells; the three in turns, as
// above.
void BM_CsvBackupAlikeNames(benchmark::State& state)
{
    const ACCAlarmSearchParamStruct param = AlikeNamesSpan();
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    EventDBSession::Query(events, total, param);
    CBackupAlarmSearchObject backup;
    std::vector<double> seconds[3], mixedRatios, unmixedRatios;
    int turn = 0;
    bool searched = true;
    for (auto _ : state) {
        double run[3] = {0, 0, 0};
        for (int k = 0; k < 3 && searched; ++k) {
            const int side = (turn + k) % 3;
            if (side == 2) {
                run[side] = RunBareWrite(events, false);
                continue;
            }
            // The backup's end takes the manager's results back: each backup searches first.
            searched = static_cast<int>(events.size()) == param.iPageSize && backup.SearchAlarms(param) &&
                       backup.Alarms().size() == events.size();
            if (!searched)
                break;
            CAlarmDisplayConverter::SetUnmixedNameHashForBench(side == 1);
            run[side] = RunBackup(backup);
            CAlarmDisplayConverter::SetUnmixedNameHashForBench(false);
        }
        if (!searched) {
            state.SkipWithError("search failed");
            break;
        }
        ++turn;
        for (int side = 0; side < 3; ++side)
            seconds[side].push_back(run[side]);
        mixedRatios.push_back(run[0] / run[2]);
        unmixedRatios.push_back(run[1] / run[2]);
    }
    const auto least = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::min_element(v.begin(), v.end());
    };
    const auto most = [](const std::vector<double>& v) {
        return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
    };
    state.counters["backup_ms"] = Median(seconds[0]) * 1000;
    state.counters["unmixed_ms"] = Median(seconds[1]) * 1000;
    state.counters["bare_ms"] = Median(seconds[2]) * 1000;
    state.counters["ratio"] = Median(mixedRatios);
    state.counters["ratio_min"] = least(mixedRatios);
    state.counters["ratio_max"] = most(mixedRatios);
    state.counters["unmixed_ratio"] = Median(unmixedRatios);
    state.counters["unmixed_ratio_min"] = least(unmixedRatios);
    state.counters["unmixed_ratio_max"] = most(unmixedRatios);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(events.size()));
}

BENCHMARK(BM_AlarmRoadTenDevices)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();
BENCHMARK(BM_AlarmRoadFromHostSignal)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(DoorwardBench::MinSeconds(3.0))
    ->UseRealTime();
BENCHMARK(BM_BareBatchedInsert)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(3.0))->UseRealTime();
// The road and its bare side at the same sizes and runs, so that their ratio and growth compare.
void RoadSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(DoorwardBench::Sized(10000, 100))
        ->Arg(DoorwardBench::Sized(100000, 1000))
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
void BackupSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(kBackupEvents / 10)
        ->Arg(kBackupEvents)
        ->Iterations(DoorwardBench::Runs(7))
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}
BENCHMARK(BM_AlarmRoadScale)->Apply(RoadSizes);
BENCHMARK(BM_BareInsertRoadCommits)->Apply(RoadSizes);
// 10,000 passages at 2,000 a second, where the road commits about one passage in three as the
// host's does (a faster pace outruns the work thread, which then commits a few times in all).
BENCHMARK(BM_AlarmRoadSitePace)
    ->Args({DoorwardBench::Sized(10000, 100), 2000})
    ->Iterations(DoorwardBench::Runs(5))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_CsvBackupBesideBare)->Apply(BackupSizes);
BENCHMARK(BM_CsvBackupAlikeNames)->Iterations(DoorwardBench::Runs(7))->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    CountFlushes();
    QCoreApplication app(argc, argv);
    DoorwardBench::CBenchHome home;
    g_home = &home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::PrintScaleReport({{"alarm road", "bare road insert"},
                                     {"event backup", "bare backup write"},
                                     {"event backup", "bare write, event loop each row"}});
    Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->Stop();
    return 0;
}
