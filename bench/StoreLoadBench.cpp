// Start-up of the four data stores (organisations, cards, persons, access groups) from one
// access-control database, against a bare prepared-statement read of the same rows, at a tenth
// of the host's limits and at the limits themselves: 10,000 persons, 50,000 cards, 1,000
// organisations and 128 access groups with persons and doors. The argument divides the sizes.
#include "EventBenchSupport.h"

#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/AccessGroupObjectSession.h"
#include "logical/Database/AccessGroupPersonelSession.h"
#include "logical/Database/AccessGroupSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationBindDevTableSession.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Database/PersonelSession.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/SQLite3Conn.h"
#include "Viewhub/DBSchema.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace Doorward;

namespace {

constexpr int kPersons = 10000;
constexpr int kCardsPerPerson = 5;
constexpr int kOrgnizations = 1000;
constexpr int kGroups = 128;
constexpr int kDoorsPerGroup = 8;

std::string Guid(char kind, int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "%c%07X-5E1A-4C8B-9B7A-%012X", kind, n, n);
    return text;
}

template <size_t N>
void Fill(char (&field)[N], const std::string& text)
{
    DBSessionUtil::CopyFixedText(field, text);
}

void Check(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(what);
}

// Writes the tree, persons, cards and groups of one size into a fresh database.
void Populate(int divisor)
{
    const int orgs = kOrgnizations / divisor;
    const int persons = kPersons / divisor;
    const int groups = kGroups / divisor > 0 ? kGroups / divisor : 1;
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    for (const Viewhub::DBSchema::TableDecl& decl : Viewhub::DBSchema::AccessControlTables())
        Check(conn.Execute(decl.createSql), "schema");
    Check(conn.Begin(), "begin");
    for (int i = 0; i < orgs; ++i) {
        // A root, ten departments under it, and the rest under the departments.
        OrgnizationRowInfo row;
        Fill(row.OrgID, Guid('O', i));
        Fill(row.OrgParentID, i == 0 ? std::string() : Guid('O', i <= 10 ? 0 : 1 + i % 10));
        Fill(row.OrgName, "Organisation " + std::to_string(i));
        row.OrgLevel = i == 0 ? 1 : (i <= 10 ? 2 : 3);
        row.OrgIndex = i + 1;
        row.ID = i + 1;
        Check(OrgnizationSession::AddOrgnization(row), "organisation");
        if (i % 50 == 1)
            Check(OrgnizationBindDevTableSession::AddOrgnizationBindDev(Guid('O', i), Guid('X', i)), "bind");
    }
    for (int p = 0; p < persons; ++p) {
        PersonelInfo info;
        Fill(info.PersonelID, Guid('P', p));
        Fill(info.PersonelOrgID, Guid('O', p % orgs));
        Fill(info.PersonelName, "Person " + std::to_string(p));
        Fill(info.PersonelCode, std::to_string(p + 1));
        Fill(info.CredentialsNo, "11010519491231" + std::to_string(1000 + p % 9000));
        Fill(info.PersonelPhone, "1380000" + std::to_string(1000 + p % 9000));
        Fill(info.PersonelEmail, "person" + std::to_string(p) + "@example.org");
        info.ORGID = p % orgs + 1;
        Check(PersonelSession::AddPersonel(info), "person");
        for (int c = 0; c < kCardsPerPerson; ++c) {
            const int n = p * kCardsPerPerson + c;
            CardInfo card;
            Fill(card.CardID, Guid('C', n));
            Fill(card.CardHolderID, Guid('P', p));
            Fill(card.CardNo, std::to_string(3000000000LL + n));
            Fill(card.CardPassword, std::to_string(100000 + n % 900000));
            card.EffectiveDate = 1704038400;
            card.ExpireDate = 2019571200;
            Check(CardTableSession::AddCard(card), "card");
        }
    }
    for (int g = 0; g < groups; ++g) {
        const std::string id = Guid('G', g);
        Check(AccessGroupSession::AddAccessGroup(id, "Group " + std::to_string(g), Guid('T', g % 8), "", Guid('O', g)),
              "group");
        for (int d = 0; d < kDoorsPerGroup; ++d) {
            AccessGroupObjectInfo object;
            Fill(object.AccessGroupID, id);
            object.DoorID = g * kDoorsPerGroup + d;
            Fill(object.DeviceID, Guid('D', (g + d) % 16));
            object.ObjectType = 1;
            Check(AccessGroupObjectSession::AddAccessGroupObject(object), "object");
        }
        for (int p = g; p < persons; p += groups)
            Check(AccessGroupPersonelSession::AddAccessGroupPersonel(Guid('P', p), id), "member");
    }
    Check(conn.Commit(), "commit");
}

// One data folder, with its database, per size; the connection follows the folder in use.
struct Dataset {
    std::unique_ptr<DoorwardBench::CBenchHome> home;
    int rows = 0;
};
std::map<int, Dataset> g_datasets;
int g_current = 0;

void Use(int divisor)
{
    if (g_current == divisor)
        return;
    Dataset& set = g_datasets[divisor];
    Keel::Testing::ResetSingleton<CAccessControllerDBConn>();
    if (!set.home) {
        set.home = std::make_unique<DoorwardBench::CBenchHome>();
        Populate(divisor);
    } else {
        setenv("DOORWARD_HOME", set.home->Path().c_str(), 1);
    }
    g_current = divisor;
}

// Milliseconds each store took, summed over the iterations, in start order.
double g_storeMs[4] = {};

template <class Store>
void TimedInit(int slot)
{
    const auto start = std::chrono::steady_clock::now();
    Keel::CSingleton<Store>::Instance()->Init();
    g_storeMs[slot] += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void LoadStores()
{
    TimedInit<COrgnizationManager>(0);
    TimedInit<CCardManager>(1);
    TimedInit<CPersonelManager>(2);
    TimedInit<CAcessGroupManager>(3);
}

void ReleaseStores()
{
    Keel::CSingleton<CAcessGroupManager>::Instance()->UnInit();
    Keel::CSingleton<CPersonelManager>::Instance()->UnInit();
    Keel::CSingleton<CCardManager>::Instance()->UnInit();
    Keel::CSingleton<COrgnizationManager>::Instance()->UnInit();
}

// Every column of every row of the tables the stores read, through prepared statements.
class CBareReader {
public:
    CBareReader()
    {
        sqlite3* db = CAccessControllerDBConn::Instance()->GetConnectPtr();
        const char* tables[] = {"Orgnization",    "OrgnizationBindDevTable", "CardTable",          "Personel",
                                "AccessGroup",    "AccessGroupObject",       "AccessGroupPersonel"};
        for (const char* table : tables) {
            sqlite3_stmt* stmt = nullptr;
            const std::string sql = std::string("SELECT * FROM ") + table;
            if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
                throw std::runtime_error(sqlite3_errmsg(db));
            m_statements.push_back(stmt);
        }
    }
    ~CBareReader()
    {
        for (sqlite3_stmt* stmt : m_statements)
            sqlite3_finalize(stmt);
    }

    // The rows read.
    int64_t Read()
    {
        std::string sink;
        int64_t rows = 0;
        for (sqlite3_stmt* stmt : m_statements) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const int columns = sqlite3_column_count(stmt);
                for (int c = 0; c < columns; ++c) {
                    const unsigned char* text = sqlite3_column_text(stmt, c);
                    if (text)
                        sink.assign(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(sqlite3_column_bytes(stmt, c)));
                }
                ++rows;
            }
            sqlite3_reset(stmt);
        }
        benchmark::DoNotOptimize(sink);
        return rows;
    }

private:
    std::vector<sqlite3_stmt*> m_statements;
};

void BM_LoadStores(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    for (double& ms : g_storeMs)
        ms = 0;
    // A bare read before every load, so the ratio compares runs made under the same load of
    // the machine.
    CBareReader reader;
    double bareMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto bareStart = std::chrono::steady_clock::now();
        reader.Read();
        bareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bareStart).count();
        state.ResumeTiming();
        LoadStores();
        state.PauseTiming();
        const int persons = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelCount();
        const int cards = Keel::CSingleton<CCardManager>::Instance()->GetCardCount();
        if (persons != kPersons / divisor || cards != persons * kCardsPerPerson)
            state.SkipWithError("the stores did not load every row");
        ReleaseStores();
        // Hand the freed stores back, so the next load starts on a heap like a fresh start's
        // instead of paying for merging the last run's free blocks.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["persons"] = kPersons / divisor;
    const char* names[] = {"orgs_ms", "cards_ms", "persons_ms", "groups_ms"};
    double loadMs = 0;
    for (int i = 0; i < 4; ++i) {
        state.counters[names[i]] = g_storeMs[i] / static_cast<double>(state.iterations());
        loadMs += g_storeMs[i];
    }
    state.counters["bare_ms"] = bareMs / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareMs > 0 ? loadMs / bareMs : 0;
}

void BM_BareRead(benchmark::State& state)
{
    Use(static_cast<int>(state.range(0)));
    CBareReader reader;
    int64_t rows = 0;
    for (auto _ : state)
        rows = reader.Read();
    state.counters["rows"] = static_cast<double>(rows);
}

BENCHMARK(BM_BareRead)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadStores)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The module always runs among other threads, and the C library's locks (the engine takes
    // one per column read) cost more once a process has had a second thread: have one from
    // the start, so bare reads and loads are timed alike.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    g_datasets.clear();
    return 0;
}
