// An import of 10,000 cards, each with two 512-byte fingerprints, from one simulated
// controller into an empty database: the card stream, one fingerprint stream per card, the
// staging table and the persons, cards and fingerprints stored inside the person manager's
// batch, from StartImportDevice to its end notice. The bare baseline does the same device
// reads and writes the same rows with the table sessions in one transaction, without the
// stores, the staging table or the notices.
#include "BenchSize.h"
#include "DownloadBenchSupport.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/StringUtil.h"
#include "Keel/TestingCore.h"
#include "Quillon/Quillon.h"
#include "logical/Database/CardParamTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/FingerprintSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/NetWork/ImportFromDevice.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <mutex>

using namespace Doorward;

namespace {

const int kCards = DoorwardBench::Sized(10000, 20);

using DoorwardBench::Check;
using DoorwardBench::Guid;

std::string Hex(const std::string& bytes)
{
    return Keel::StringUtil::Vlue2HexString(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
}

struct World {
    DoorwardBench::CDownloadBenchSite site{1, [](Site::DeviceLayout& dev) {
                                               dev.caps.faceSupport = false;
                                               dev.caps.fingerSupport = true;
                                           }};
    std::string device = Guid('D', 0);

    World()
    {
        Site::CSite::Instance().EditAccess(device, [](Site::AccessState& st, const Site::DeviceLayout&) {
            for (int n = 0; n < kCards; ++n) {
                const std::string no = std::to_string(3000000000LL + n);
                Site::CardRecord& c = st.cards[no];
                c.cardNo = no;
                c.attributes = {{"cardNo", no},
                                {"userName", "Person " + std::to_string(n)},
                                {"employeeNo", "0"},
                                {"cardType", "1"},
                                {"passwd", std::to_string(100000 + n)},
                                {"beginTime", "2024-01-01 00:00:00"},
                                {"endTime", "2034-01-01 00:00:00"}};
                auto& f = st.fingers[no];
                f[0] = Hex(std::string(512, static_cast<char>(n)));
                f[1] = Hex(std::string(512, static_cast<char>(n + 1)));
            }
        });
        DoorwardBench::StartStoresWithOneGroup();
    }

    // Every table the import writes empties and the stores start again on them.
    void Empty()
    {
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        for (const char* t : {"Personel", "CardTable", "Fingerprint", "CardParamTable"})
            Check(conn.Execute(std::string("DELETE FROM ") + t, {}), "empty");
        Keel::Testing::ResetSingleton<CPersonelManager>();
        Keel::Testing::ResetSingleton<CCardManager>();
        Keel::CSingleton<CCardManager>::Instance()->Init();
        Keel::CSingleton<CPersonelManager>::Instance()->Init();
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

void ImportFromOneDevice(benchmark::State& state)
{
    World& world = TheWorld();
    CImportFromDevice& importer = *CImportFromDevice::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        world.Empty();
        state.ResumeTiming();
        importer.SetImportTarget(world.device, "");
        CPersonelManager& persons = *Keel::CSingleton<CPersonelManager>::Instance();
        persons.BatchOperate(true);
        const int result = importer.StartImportDevice();
        persons.BatchOperate(false);
        Keel::CMessageLoopForNotify::Instance()->Flush(600000);
        if (result != 0 || persons.GetPersonelCount() != kCards)
            state.SkipWithError("the import did not store every card");
    }
    state.counters["cards"] = kCards;
    state.counters["per_card"] =
        benchmark::Counter(kCards, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The bare road: the same streams, rows written straight by the sessions.
struct Reader {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
    std::vector<std::string> records;
    static void CallBack(unsigned type, void* buf, unsigned len, void* user)
    {
        auto* self = static_cast<Reader*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        if (type == QUIL_CALLBACK_DATA)
            self->records.emplace_back(static_cast<const char*>(buf), len);
        else
            self->done = true;
        self->cv.notify_all();
    }
    void Read(int login, unsigned cmd, void* cond, unsigned size)
    {
        records.clear();
        done = false;
        const int h = QUIL_StartRemoteConfig(login, cmd, cond, size, &Reader::CallBack, this);
        Check(h >= 0, "start");
        std::unique_lock<std::mutex> lock(mutex);
        Check(cv.wait_for(lock, std::chrono::seconds(60), [this] { return done; }), "stream");
        lock.unlock();
        QUIL_StopRemoteConfig(h);
    }
};

void BareImport(benchmark::State& state)
{
    World& world = TheWorld();
    const int login = Site::CSite::Instance().LoginIdOf(world.device);
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    for (auto _ : state) {
        state.PauseTiming();
        world.Empty();
        state.ResumeTiming();
        Reader cards;
        QUIL_CARD_COND cc{};
        cc.size = sizeof(cc);
        cc.count = 0xFFFFFFFF;
        cards.Read(login, QUIL_CMD_CARDS, &cc, sizeof(cc));
        Check(conn.Begin(), "begin");
        Reader fingers;
        int n = 0;
        for (const std::string& rec : cards.records) {
            QUIL_CARD_RECORD r;
            std::memcpy(&r, rec.data(), sizeof(r));
            const std::string no(r.cardNo, strnlen(r.cardNo, sizeof(r.cardNo)));
            QUIL_FINGERPRINT_COND fc{};
            fc.size = sizeof(fc);
            std::memcpy(fc.cardNo, no.data(), no.size());
            fingers.Read(login, QUIL_CMD_FINGERPRINTS, &fc, sizeof(fc));
            PersonelInfo p;
            DBSessionUtil::CopyFixedText(p.PersonelID, Guid('P', n));
            DBSessionUtil::CopyFixedText(p.PersonelName, std::string(r.name, strnlen(r.name, sizeof(r.name))));
            Check(PersonelSession::AddPersonel(p), "person");
            CardInfo c;
            DBSessionUtil::CopyFixedText(c.CardID, Guid('C', n));
            DBSessionUtil::CopyFixedText(c.CardHolderID, Guid('P', n));
            DBSessionUtil::CopyFixedText(c.CardNo, no);
            DBSessionUtil::CopyFixedText(c.CardPassword,
                                         std::string(r.password, strnlen(r.password, sizeof(r.password))));
            Check(CardTableSession::AddCard(c), "card");
            for (const std::string& f : fingers.records) {
                QUIL_FINGERPRINT_RECORD fr;
                std::memcpy(&fr, f.data(), sizeof(fr));
                FingerprintRecord row;
                DBSessionUtil::CopyFixedText(row.FingerHolderID, Guid('P', n));
                row.FingerNumber = fr.fingerNo - 1;
                row.FingerContent = Hex(std::string(reinterpret_cast<const char*>(fr.data), fr.dataLength));
                row.FingerQuality = 100;
                Check(FingerprintSession::AddFingerprint(row), "finger");
            }
            ++n;
        }
        Check(conn.Commit(), "commit");
    }
    state.counters["cards"] = kCards;
    state.counters["per_card"] =
        benchmark::Counter(kCards, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(ImportFromOneDevice)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));
BENCHMARK(BareImport)->Unit(benchmark::kMillisecond)->Iterations(DoorwardBench::Runs(3));

} // namespace

BENCHMARK_MAIN();
