// A whole permission download of persons with two cards each to 4 simulated controllers (every
// card on every controller, 1,000 items a batch), from StartGroupDownload to the last result
// handled and its notice delivered, at 2,000 and 20,000 persons; run each size in a process of
// its own (--benchmark_filter=WholeDownload/20000/), as the memory figures are the process's.
// The site's own cost of applying the documents is reported apart (apply_ms), and so is its
// memory: this program counts every heap block taken and given back while a thread is in the
// site's own work (a device taking a document, its state file written, the replies it sends;
// Site::CSiteWork), so the site's share at any moment is what its work holds then (its devices'
// state, the passing copies of a document, a state file's buffer). A sampler reads the process's
// resident memory every 2 ms beside that count and the whole heap's:
//   peak_mb             the process's peak resident memory (the kernel's high-water mark);
//   site_at_peak_mb     the site's share at the first sample that reached the highest;
//   site_peak_mb        the site's own highest share;
//   module_mb           peak_mb less site_at_peak_mb: everything not the site's at the peak
//                       (the module, its libraries, the database, the benchmark's rows);
//   module_heap_mb      the highest heap held outside the site's work, exact (kept on every block);
//   nonheap_at_peak_mb  resident memory beside the heap in use at the peak (code, stacks, and
//                       the heap the allocator keeps free, the site's freed copies among it);
//   module_bound_mb     the highest resident memory less the site's share at the same sample, a
//                       bound from above: it charges the pages the allocator keeps after the
//                       site frees its copies to the module;
//   state_mb            the heap the devices free when they forget what they were given;
//   site_left_mb        what the count holds once the site has dropped everything (devices, kept
//                       documents, call log): the count's own error.
// The devices keep their state in files as the host's do: each document as a journal record
// before its reply, the whole state once the documents have stopped coming. state_saves counts
// the state files written per device and download, journal_records the records appended per
// device and download, journal_mb their bytes per download (all devices).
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

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <malloc.h>
#include <sys/resource.h>
#include <cstdio>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <unistd.h>

// A sanitizer's allocator stands in for the C library's: the counts are kept without one. A heap
// profiler's does the same, so its build of the bench counts nothing either.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(DOORWARD_BENCH_HEAP_PROFILER)
#define DOORWARD_COUNT_HEAP 0
#else
#define DOORWARD_COUNT_HEAP 1
#endif

// The heap in use, and the share of it the site's work holds, counted at the C library's entry
// points (operator new comes through malloc): a block taken inside the site's work counts as the
// site's until it is given back inside it. The highest heap held outside the site's work is kept
// exactly, on every block taken.
namespace {
std::atomic<int64_t> g_heap{0};
std::atomic<int64_t> g_siteHeap{0};
std::atomic<int64_t> g_otherHeapPeak{0};

inline void Count(void* p, int sign)
{
    if (!p)
        return;
    const int64_t size = sign * static_cast<int64_t>(malloc_usable_size(p));
    const int64_t heap = g_heap.fetch_add(size, std::memory_order_relaxed) + size;
    int64_t site = 0;
    if (Site::g_siteWorkDepth > 0)
        site = g_siteHeap.fetch_add(size, std::memory_order_relaxed) + size;
    else if (sign > 0)
        site = g_siteHeap.load(std::memory_order_relaxed);
    else
        return;
    int64_t peak = g_otherHeapPeak.load(std::memory_order_relaxed);
    while (heap - site > peak && !g_otherHeapPeak.compare_exchange_weak(peak, heap - site, std::memory_order_relaxed)) {
    }
}

inline void* Taken(void* p)
{
    Count(p, 1);
    return p;
}
} // namespace

#if DOORWARD_COUNT_HEAP
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n)
{
    return Taken(__libc_malloc(n));
}

void* calloc(size_t n, size_t size)
{
    return Taken(__libc_calloc(n, size));
}

void* realloc(void* old, size_t n)
{
    const int64_t before = old ? static_cast<int64_t>(malloc_usable_size(old)) : 0;
    void* p = __libc_realloc(old, n);
    if (p || n == 0) {
        g_heap.fetch_sub(before, std::memory_order_relaxed);
        if (Site::g_siteWorkDepth > 0)
            g_siteHeap.fetch_sub(before, std::memory_order_relaxed);
    }
    return Taken(p);
}

void* memalign(size_t alignment, size_t n)
{
    return Taken(__libc_memalign(alignment, n));
}

void* aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n)
{
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = memalign(alignment, n);
    if (!p)
        return ENOMEM;
    *out = p;
    return 0;
}

void free(void* p)
{
    Count(p, -1);
    __libc_free(p);
}
}
#endif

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

constexpr double kMb = 1024.0 * 1024.0;

double SiteHeapMb()
{
    return static_cast<double>(g_siteHeap.load(std::memory_order_relaxed)) / kMb;
}

double AllHeapMb()
{
    return static_cast<double>(g_heap.load(std::memory_order_relaxed)) / kMb;
}

double RssMb()
{
    static const long page = sysconf(_SC_PAGESIZE);
    long size = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    const int n = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return n == 2 ? static_cast<double>(resident) * static_cast<double>(page) / kMb : -1;
}

// Samples resident memory and the site's share side by side while it lives.
class CSampler {
public:
    CSampler() : m_thread([this] { Run(); }) {}
    ~CSampler()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_one();
        m_thread.join();
    }
    double rssPeak = 0, siteAtPeak = 0, heapAtPeak = 0, sitePeak = 0, moduleMax = 0;

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        do {
            const double site = SiteHeapMb();
            const double heap = AllHeapMb();
            const double rss = RssMb();
            if (rss > rssPeak) {
                rssPeak = rss;
                siteAtPeak = site;
                heapAtPeak = heap;
            }
            sitePeak = std::max(sitePeak, site);
            moduleMax = std::max(moduleMax, rss - site);
        } while (!m_cv.wait_for(lock, std::chrono::milliseconds(2), [this] { return m_stop; }));
    }
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    std::thread m_thread;
};

void WholeDownload(benchmark::State& state)
{
    const int persons = static_cast<int>(state.range(0));
    static World* world = nullptr;
    static CSampler* sampler = nullptr;
    if (!world) {
        sampler = new CSampler;
        world = new World(persons);
    }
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
    const int64_t recordsBefore = Site::CSite::Instance().JournalRecords();
    const int64_t journalBefore = Site::CSite::Instance().JournalBytes();
    for (auto _ : state) {
        const int before = finish.groups.load();
        mgr.StartGroupDownload({world->group}, false, false);
        if (!Site::CSite::Instance().WaitIdle(600000) || !Keel::CMessageLoopForNotify::Instance()->Flush(600000) ||
            finish.groups.load() != before + 1)
            state.SkipWithError("the download did not finish");
        applyNs += Site::CSite::Instance().TakeApplyTime();
        // The devices write their state once the documents have stopped coming; that quiet is
        // waited out untimed, so each download's writes are its own.
        state.PauseTiming();
        if (!Site::CSite::Instance().WaitStateWritten(600000))
            state.SkipWithError("the devices did not write their state");
        state.ResumeTiming();
    }
    const int64_t saves = Site::CSite::Instance().StateSaves() - savesBefore;
    const int64_t records = Site::CSite::Instance().JournalRecords() - recordsBefore;
    const int64_t journal = Site::CSite::Instance().JournalBytes() - journalBefore;
    mgr.SyncUnregisterObserver(&finish);
    const double perDownload = static_cast<double>(state.iterations());
    state.counters["state_saves"] = static_cast<double>(saves) / kDevices / perDownload;
    state.counters["journal_records"] = static_cast<double>(records) / kDevices / perDownload;
    state.counters["journal_mb"] = static_cast<double>(journal) / kMb / perDownload;
    state.counters["items"] = persons * 2.0 * kDevices;
    if (!DOORWARD_COUNT_HEAP) {
        // Under another allocator only the time and the writes are the bench's own.
        state.counters["peak_mb"] = PeakRssMb();
        return;
    }
    const double peak = PeakRssMb();
    const double siteAtPeak = sampler->siteAtPeak, sitePeak = sampler->sitePeak, moduleBound = sampler->moduleMax;
    const double sampledPeak = sampler->rssPeak, freeAtPeak = sampler->rssPeak - sampler->heapAtPeak;
    const double otherHeapPeak = static_cast<double>(g_otherHeapPeak.load()) / kMb;
    // The devices' state: the heap they free when they forget what they were given.
    malloc_trim(0);
    const double withState = HeapInUseMb();
    for (int d = 0; d < kDevices; ++d) {
        Site::CSiteWork work;
        Site::CSite::Instance().EditAccessUnsaved(
            Guid('D', d), [](Site::AccessState& s, const Site::DeviceLayout&, Site::AccessTouch& touch) {
                s = {};
                touch.cleared = true;
            });
    }
    malloc_trim(0);
    const double stateMb = withState - HeapInUseMb();
    // What the count holds once the site has dropped everything: the blocks its work took that
    // were given back outside it (or the reverse), the count's own error.
    {
        Site::CSiteWork work;
        Site::CSite::Instance().Reset();
    }
    state.counters["apply_ms"] = static_cast<double>(applyNs) / 1e6 / static_cast<double>(state.iterations());
    state.counters["peak_mb"] = peak;
    state.counters["sampled_peak_mb"] = sampledPeak;
    state.counters["site_at_peak_mb"] = siteAtPeak;
    state.counters["site_peak_mb"] = sitePeak;
    state.counters["module_mb"] = peak - siteAtPeak;
    state.counters["module_bound_mb"] = moduleBound;
    state.counters["module_heap_mb"] = otherHeapPeak;
    state.counters["nonheap_at_peak_mb"] = freeAtPeak;
    state.counters["state_mb"] = stateMb;
    state.counters["site_left_mb"] = SiteHeapMb();
}

BENCHMARK(WholeDownload)
    ->Arg(DoorwardBench::Sized(2000, 20))
    ->Arg(DoorwardBench::Sized(20000, 200))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(DoorwardBench::Runs(5));

} // namespace

BENCHMARK_MAIN();
