// The fingerprint duplicate check against 20,000 stored templates (10,000 persons with two
// fingers each): a probe on the warm cache, and a probe right after a one-person notice (its
// slots rewritten from the store), against a bare call of the comparison module on a buffer of
// the same templates.
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/FingerprintSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/CheckFingerManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/StringUtil.h"
#include "Keel/TestingCore.h"

#include <QApplication>
#include <QLibrary>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

constexpr int kFingersPerPerson = 2;

std::vector<unsigned char> Template(int n)
{
    std::mt19937 random(static_cast<unsigned>(n) * 2654435761u + 1);
    std::vector<unsigned char> bytes(CCheckFingerManager::kTemplateSize);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

std::unique_ptr<DoorwardBench::CBenchHome> g_home;
std::vector<unsigned char> g_buffer; // the same templates, for the bare call

void UseStore()
{
    if (g_home)
        return;
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    Populate(1);
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    Check(conn.Begin(), "begin");
    for (int p = 0; p < kPersons; ++p) {
        for (int f = 0; f < kFingersPerPerson; ++f) {
            const std::vector<unsigned char> bytes = Template(p * kFingersPerPerson + f);
            g_buffer.insert(g_buffer.end(), bytes.begin(), bytes.end());
            FingerprintRecord row;
            Fill(row.FingerHolderID, Guid('P', p));
            row.FingerNumber = f;
            row.FingerContent = Keel::StringUtil::Vlue2HexString(bytes.data(), static_cast<int>(bytes.size()));
            row.FingerQuality = 80;
            row.FingerType = 1;
            Check(FingerprintSession::AddFingerprint(row), "finger");
        }
    }
    Check(conn.Commit(), "commit");
    InitStores();
    if (Keel::CSingleton<CCheckFingerManager>::Instance()->CachedCount() != kPersons * kFingersPerPerson)
        throw std::runtime_error("the cache does not hold every template");
}

// A probe matching nothing: the whole buffer is compared.
std::vector<unsigned char> Probe()
{
    return Template(-1);
}

void BM_ProbeWarm(benchmark::State& state)
{
    UseStore();
    CCheckFingerManager& check = *Keel::CSingleton<CCheckFingerManager>::Instance();
    std::vector<unsigned char> probe = Probe();
    for (auto _ : state) {
        const bool ok = check.CheckFingerDumplicate(probe.data());
        benchmark::DoNotOptimize(ok);
    }
    state.counters["templates"] = check.CachedCount();
}
BENCHMARK(BM_ProbeWarm)->Unit(benchmark::kMillisecond);

void BM_ProbeAfterOnePersonNotice(benchmark::State& state)
{
    UseStore();
    CCheckFingerManager& check = *Keel::CSingleton<CCheckFingerManager>::Instance();
    std::vector<unsigned char> probe = Probe();
    int p = 0;
    for (auto _ : state) {
        // The person's fingers changed: the notice rewrites only that person's slots.
        orvane::IPersonelObserver::Param notice;
        notice.iChangeType = 7;
        notice.strPersonelID = Guid('P', p++ % kPersons);
        check.OnNotify(notice);
        const bool ok = check.CheckFingerDumplicate(probe.data());
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_ProbeAfterOnePersonNotice)->Unit(benchmark::kMillisecond);

// The baseline: the comparison module called straight on a buffer of the same templates.
void BM_BareCheckDuplicate(benchmark::State& state)
{
    UseStore();
    QLibrary library(CCheckFingerManager::ModulePath());
    auto func = reinterpret_cast<CCheckFingerManager::CheckFunc>(library.resolve("Check_Duplicate"));
    if (!func) {
        state.SkipWithError("no comparison module beside the program");
        return;
    }
    std::vector<unsigned char> probe = Probe();
    int results[CCheckFingerManager::kMaxResults];
    for (auto _ : state) {
        int count = 0;
        const int rc = func(probe.data(), g_buffer.data(), static_cast<int>(g_buffer.size() / 512), 3, results, &count);
        benchmark::DoNotOptimize(rc);
    }
}
BENCHMARK(BM_BareCheckDuplicate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CMessageLoopForNotify::Instance()->WaitIdle(60000);
    Keel::Testing::ResetSingleton<CCheckFingerManager>();
    ResetStoreSingletons();
    g_home.reset();
    return 0;
}
