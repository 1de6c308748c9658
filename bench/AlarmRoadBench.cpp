// Live events per second through the alarm manager's road (an insert task and a serial check
// per event on the work thread, batched transactions once more than 20 wait) with 10 devices
// posting at once, and from the host's alarm signal on, against the bare batched insert of the
// same rows. And the CSV backup of
// 100,000 stored events against a bare write of the same cells by the one cell rule.
#include "EventBenchSupport.h"
#include "ScaleReport.h"

#include "logical/ACSEvent/AlarmManager.h"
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
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

using namespace Doorward;

namespace {

DoorwardBench::CBenchHome* g_home = nullptr;

constexpr int kDevices = 10;
constexpr int kEventsPerDevice = 1000;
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

// The whole road from the host's alarm signal: the ten devices' alarms arrive interleaved on
// the GUI thread, the intake builds each record and posts it, the work thread stores and
// checks them.
void BM_AlarmRoadFromHostSignal(benchmark::State& state)
{
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    manager->SetSerialCheckSource([](const std::string&) { return 1; });
    Keel::CMessageLoopWorkThread* work = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    work->Start();
    CPublicClientController* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
    if (!controller)
        controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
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
                const ACCAlarmInfoStruct& e = events[static_cast<size_t>(i)];
                auto alarm = std::make_unique<Viewhub::CClientAlarmEventPool>();
                alarm->m_uAlarmId = ++id;
                alarm->m_uPulseNo = 1;
                alarm->m_tmAlarm = e.tmTime;
                alarm->m_iAlarmType = 0x30302;
                alarm->m_iObjectType = Viewhub::CClientAlarmEventPool::kCardReader;
                alarm->m_strDeviceGUID = e.IdHost;
                alarm->m_strDeviceName = e.HostName;
                alarm->m_strObjectGUID = e.IdHost + "-reader1";
                alarm->m_strObjectName = "Reader 1";
                alarm->m_data.iEventCode = 0x30302;
                alarm->m_data.strCardNo = e.CardNo;
                alarm->m_data.uSerialNo = e.SerialNo;
                alarms.push_back(std::move(alarm));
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

void BM_BareBatchedInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const auto devices = DeviceEvents(g_iteration++);
        const std::string path = g_home->Path() + "bare_" + std::to_string(g_iteration);
        auto conn = std::make_unique<Rowvault::CSQLite3Conn>();
        conn->Open(path, true, std::string());
        if (!CEventDBConn::CreateTables(*conn)) {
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

constexpr int kBackupEvents = 100000;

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

void BM_CsvBackup(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const ACCAlarmSearchParamStruct param = BackupOf(n);
    DoorwardBench::CWallTimer timer;
    CBackupAlarmSearchObject backup;
    bool finished = false;
    QObject::connect(&backup, &CBackupAlarmSearchObject::SignalBacupFinished, [&finished](bool) { finished = true; });
    for (auto _ : state) {
        state.PauseTiming();
        if (!backup.SearchAlarms(param) || backup.Alarms().size() != static_cast<size_t>(n)) {
            state.SkipWithError("search failed");
            break;
        }
        finished = false;
        state.ResumeTiming();
        timer.Start();
        backup.StartBackup(QString::fromStdString(g_home->Path() + "backup.csv"), false);
        while (!finished)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        timer.Stop();
    }
    DoorwardBench::NoteWall("event backup", n, timer.Seconds() / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * n);
}

// The same cells written straight by the cell rule, one flush per row as the backup does.
void BM_BareCsvWrite(benchmark::State& state)
{
    const int64_t n = state.range(0);
    const ACCAlarmSearchParamStruct param = BackupOf(n);
    std::vector<ACCAlarmInfoStruct> events;
    int total = 0;
    EventDBSession::Query(events, total, param);
    if (static_cast<int64_t>(events.size()) != n)
        state.SkipWithError("search failed");
    DoorwardBench::CWallTimer timer;
    for (auto _ : state) {
        timer.Start();
        mini::csv::ofstream out(g_home->Path() + "bare.csv");
        int n = 0;
        for (const ACCAlarmInfoStruct& e : events) {
            const std::vector<std::string> cells = {std::to_string(++n),
                                                    "Legal Card Authenticated",
                                                    e.CardHolder,
                                                    "Normal Card",
                                                    "'" + e.CardNo,
                                                    Keel::TimeUtil::TimeT2StrDatetime(static_cast<time_t>(e.tmTime)),
                                                    "Enter",
                                                    e.DoorName,
                                                    e.Mac,
                                                    "",
                                                    "IC Card",
                                                    ""};
            out.write_row(cells);
            out.flush();
        }
        out.close();
        timer.Stop();
    }
    DoorwardBench::NoteWall("bare backup write", n, timer.Seconds() / static_cast<double>(state.iterations()));
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_AlarmRoadTenDevices)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_AlarmRoadFromHostSignal)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_BareBatchedInsert)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_CsvBackup)
    ->Arg(kBackupEvents / 10)
    ->Arg(kBackupEvents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();
BENCHMARK(BM_BareCsvWrite)
    ->Arg(kBackupEvents / 10)
    ->Arg(kBackupEvents)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QCoreApplication app(argc, argv);
    DoorwardBench::CBenchHome home;
    g_home = &home;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DoorwardBench::PrintScaleReport({{"event backup", "bare backup write"}});
    Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->Stop();
    return 0;
}
