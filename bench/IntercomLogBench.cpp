// The intercom logs under load: 100,000 unlock alarms through the host's alarm signal, the
// alarm listener and the unlock log, each followed by its picture address, against the bare
// accessor insert and update of the same rows; and clearing 100,000 calls from the live call log
// against one bare transaction of the same clear-flag updates; and deleting 1,000 persons named
// in 2,000 stored notices, against one bare transaction of the same notice rewrites.
#include "BenchSize.h"
#include "EventBenchSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/DialLogSession.h"
#include "logical/Database/NoticeLogSession.h"
#include "logical/Database/UnlockLogSession.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/NoticeLogManager.h"
#include "ui/InterCom/VideoIntercom/UnlockLogManager.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomAlarmListener.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/DBSchema.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

using namespace Doorward;

namespace {

// 100,000 rows, or DOORWARD_BENCH_ROWS for a quick run; the windows are a tenth of them. A small
// run takes 50: the bare side commits each row on its own.
const int kRows = std::getenv("DOORWARD_BENCH_ROWS") ? std::atoi(std::getenv("DOORWARD_BENCH_ROWS"))
                  : DoorwardBench::SmallRun()        ? 50
                                                     : 100000;
// One tenth of the rows, at least 1 so that it can serve as a divisor: 100,000 rows give 10,000, a
// small run's 50 give 5, and 7 give 1.
const int kWindow = kRows / 10 > 0 ? kRows / 10 : 1;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// A fresh database with the module's tables, in a folder of its own.
std::unique_ptr<DoorwardBench::CBenchHome> FreshDatabase()
{
    // Dropped first, so that the Instance() call in the loop below, made once the new home exists,
    // works on a new connection rather than one kept from an earlier database.
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    auto home = std::make_unique<DoorwardBench::CBenchHome>();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables()) {
        // A refused statement throws, so no bench goes on to measure against half a schema.
        if (!CAccessControllerDBConn::Instance()->Execute(decl.createSql))
            throw std::runtime_error("schema");
    }
    // The caller owns the home and keeps it for as long as it uses the database.
    return home;
}

// The bare side runs inside the loop with the library's timer paused and is timed by Ms() into its
// own counter. The timed side then sends the same rows through the controller's signals.
void BM_UnlockAlarmsThroughTheLog(benchmark::State& state)
{
    // Both signals are emitted on this object, so it is created before the listener and destroyed
    // after it.
    auto* controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    double bareMs = 0, firstMs = 0, lastMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            // This home ends with the block, before the second FreshDatabase() call, so the two
            // databases are never in use together.
            auto bareHome = FreshDatabase();
            const auto bareStart = Clock::now();
            // There is no Begin() around these rows, unlike the bare sides of the other two
            // benches.
            for (int i = 0; i < kRows; ++i) {
                UnlockLogInfo row;
                DBSessionUtil::CopyFixedText(row.GUIID, "B" + std::to_string(i));
                DBSessionUtil::CopyFixedText(row.DeviceGUIID, "DEV-1");
                row.UnlockType = 3;
                row.OccurTime = 1700000000 + i;
                row.AlarmID = i;
                row.ControlInfo = "12345678";
                UnlockLogSession::AddUnlockLog(row);
                // Given the alarm number and time of the row just added, as the pair of signals on
                // the timed side is.
                UnlockLogSession::ModifyPictureUrl(i, "http://cam/" + std::to_string(i) + ".jpg", row.OccurTime);
            }
            bareMs += Ms(bareStart);
        }
        // A second empty database: the check after the loop expects exactly kRows rows, so the
        // bare side's must not be among them.
        auto home = FreshDatabase();
        TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::CreateInstance(nullptr);
        CUnlockLogManager* unlocks = Keel::CSingleton<CUnlockLogManager>::Instance();
        unlocks->Init();
        // One object serves all alarms. Only its number and time change per turn, and it goes out
        // by pointer, so a receiver must take what it needs before the emit returns.
        Viewhub::CClientAlarmEventPool alarm;
        alarm.m_iAlarmType = 100600;
        alarm.m_strDeviceGUID = "DEV-1";
        alarm.m_iUnlockType = 3;
        alarm.m_strControlInfo = "12345678";
        state.ResumeTiming();
        auto windowStart = Clock::now();
        for (int i = 0; i < kRows; ++i) {
            alarm.m_uAlarmId = static_cast<unsigned>(i);
            alarm.m_tmAlarm = 1700000000 + i;
            emit controller->SignalClientAlarmEvent(&alarm);
            emit controller->SignalClientAlarmEventUrl(
                static_cast<unsigned>(i), 1, std::string(),
                QString::fromStdString("http://cam/" + std::to_string(i) + ".jpg"),
                static_cast<time_t>(alarm.m_tmAlarm), 0);
            // The first window closes after its last alarm: with 100,000 rows it spans alarms 0 to
            // 9,999, while the log is still nearly empty.
            if (i == kWindow - 1)
                firstMs += Ms(windowStart);
            if (i == kRows - kWindow)
                windowStart = Clock::now();
        }
        lastMs += Ms(windowStart);
        state.PauseTiming();
        std::vector<UnlockLogInfo> out;
        unlocks->QueryUnlockLogs(out, 0, 0, 0, INT64_MAX);
        // The size is compared first, so with at least one row asked for, back() is never reached
        // on an empty result.
        if (out.size() != static_cast<size_t>(kRows) || out.back().PictureUrl.empty())
            state.SkipWithError("not every unlock was stored with its picture");
        unlocks->UnInit();
        TesselGUIToolkit::CObjectSingleton<CVideoIntercomAlarmListener>::DestroyInstance();
        // The library stops the timer itself when the loop ends, so it must be running again by
        // then.
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["bare_ms"] = bareMs / n;
    // Milliseconds to microseconds per alarm: 250 ms over a window of 10,000 gives 25. The counter
    // keeps its name in a small run, where the window is 5 alarms.
    state.counters["first10k_us_per_alarm"] = firstMs * 1000 / kWindow / n;
    state.counters["last10k_us_per_alarm"] = lastMs * 1000 / kWindow / n;
    state.counters["last_to_first"] = firstMs > 0 ? lastMs / firstMs : 0;
    TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
}

// The calls are stored once. Each turn then clears them twice, first by bare updates and then
// through the manager, with the flags set back to 0 before either.
void BM_ClearAllDialLogs(benchmark::State& state)
{
    auto home = FreshDatabase();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    // One transaction for the whole seeding, which is not timed, so that the rows are not
    // committed one by one.
    conn.Begin();
    for (int i = 0; i < kRows; ++i) {
        DialLogInfo call;
        DBSessionUtil::CopyFixedText(call.GUIID, "C" + std::to_string(i));
        call.OccurTime = 1700000000 + i;
        DialLogSession::AddDialLog(call);
    }
    conn.Commit();
    CDialLogManager* calls = Keel::CSingleton<CDialLogManager>::Instance();
    double bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        conn.Execute("UPDATE DialLog SET ClearFlag = 0");
        const auto bareStart = Clock::now();
        conn.Begin();
        for (int i = 0; i < kRows; ++i)
            DialLogSession::ModifyClearFlag("C" + std::to_string(i));
        conn.Commit();
        bareMs += Ms(bareStart);
        // The bare side has just flagged every call, so the flags go back before the manager
        // loads. UnInit() then Init() makes it read the table anew; on the first turn UnInit()
        // comes before any Init() made here.
        conn.Execute("UPDATE DialLog SET ClearFlag = 0");
        calls->UnInit();
        calls->Init();
        state.ResumeTiming();
        if (!calls->ClearAllDialLogs())
            state.SkipWithError("the clear failed");
    }
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    calls->UnInit();
}

// 2,000 notices to ten of 2,000 persons each (one in ten of them also unread or failed); the
// first 1,000 persons are deleted, so every notice changes and none loses all its receivers.
void BM_DeletedPersonsLeaveTheNotices(benchmark::State& state)
{
    const int kNotices = DoorwardBench::Sized(2000, 20);
    constexpr int kPersons = 2000;
    constexpr int kDeleted = 1000;
    // Six digits for every person, P100000 to P101999, so no id is the beginning of another.
    auto person = [](int p) { return "P" + std::to_string(100000 + p); };
    auto home = FreshDatabase();
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    std::vector<NoticeInfo> notices;
    for (int n = 0; n < kNotices; ++n) {
        NoticeInfo notice;
        notice.GUIID = "N" + std::to_string(100000 + n);
        notice.Subject = "Notice " + std::to_string(n);
        notice.SendTime = 1700000000 + n;
        notice.InfoType = 4;
        for (int k = 0; k < 10; ++k) {
            // Steps of 211 reach at most 1,899, below 2,000, so a notice's ten receivers are all
            // different. Notice 0 goes to persons 0, 211, 422, 633, 844, 1055, 1266, 1477, 1688
            // and 1899.
            const std::string id = person((n * 7 + k * 211) % kPersons) + ";";
            notice.Receiver += id;
            (k % 10 == 0 ? notice.FailedRecv : notice.SucceedRecv) += id;
            // True for k = 0, 3, 6 and 9, so four of the ten receivers are unread; only k = 0 is
            // in the failed list.
            if (k % 3 == 0)
                notice.UnReader += id;
        }
        notices.push_back(notice);
    }
    // What the rewrite leaves of each notice, for the bare transaction.
    std::vector<NoticeInfo> expected = notices;
    // Notice 0 loses persons 0 to 844 and keeps the five from 1055 on. Its failed list, which held
    // person 0 alone, ends up empty.
    for (NoticeInfo& notice : expected) {
        for (std::string* list : {&notice.Receiver, &notice.FailedRecv, &notice.SucceedRecv, &notice.UnReader}) {
            for (int p = 0; p < kDeleted; ++p)
                *list = CNoticeLogManager::RemoveFromList(*list, person(p));
        }
    }
    CNoticeLogManager* manager = TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::CreateInstance(nullptr);
    double bareMs = 0;
    int64_t writes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The turn before left rewritten notices in the table, so it is emptied and filled with
        // the full lists again.
        conn.Execute("DELETE FROM NoticeLog");
        conn.Begin();
        for (const NoticeInfo& notice : notices)
            NoticeLogSession::AddNoticeLog(notice);
        conn.Commit();
        const auto bareStart = Clock::now();
        conn.Begin();
        // One call per notice with its final lists, not one per deleted person. The results are
        // summed for the "statements" counter.
        for (const NoticeInfo& notice : expected)
            writes += NoticeLogSession::ModifyNoticeLogByGUIID(notice.Receiver, notice.FailedRecv, notice.SucceedRecv,
                                                               notice.UnReader, notice.GUIID);
        conn.Commit();
        bareMs += Ms(bareStart);
        // The bare side has already shortened the stored lists. They are restored and committed
        // before Init(), so the manager starts from notices that still name the deleted persons.
        conn.Execute("DELETE FROM NoticeLog");
        conn.Begin();
        for (const NoticeInfo& notice : notices)
            NoticeLogSession::AddNoticeLog(notice);
        conn.Commit();
        manager->UnInit();
        manager->Init();
        state.ResumeTiming();
        for (int p = 0; p < kDeleted; ++p) {
            orvane::IPersonelManagerObserver::Param param;
            param.iChangeType = orvane::IPersonelManagerObserver::PersonelDeleted;
            param.strPersonelID = person(p);
            manager->OnNotify(param);
        }
        // Called directly, so that the rewrite falls inside the timed span instead of waiting for
        // the event loop.
        if (!manager->ApplyPendingDeletions())
            state.SkipWithError("the rewrite failed");
        state.PauseTiming();
        std::vector<NoticeInfo> now;
        manager->GetAllNotices(now);
        // No notice here loses all its receivers, so the manager must still hold every one.
        if (now.size() != expected.size())
            state.SkipWithError("notices lost");
        // Run while the timer is paused, and before the next turn refills the table.
        QCoreApplication::processEvents(); // the queued calls find nothing left to do
        state.ResumeTiming();
    }
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    state.counters["statements"] = static_cast<double>(writes) / static_cast<double>(state.iterations());
    manager->UnInit();
    TesselGUIToolkit::CObjectSingleton<CNoticeLogManager>::DestroyInstance();
}

// UseRealTime() reports wall time, which is what the steady clock behind bare_ms measures too.
BENCHMARK(BM_UnlockAlarmsThroughTheLog)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ClearAllDialLogs)->Iterations(DoorwardBench::Runs(3))->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DeletedPersonsLeaveTheNotices)
    ->Iterations(DoorwardBench::Runs(3))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Created before the benches run, since one of them processes queued events.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Pending notifications are let finish before the singletons are shut down.
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    return 0;
}
