// The information query page's costs that grow with the cards:
// - the live intake on the GUI thread (record, card, person and organisation look-ups, cache
//   entry, two posts) per alarm with 10,000 and with 50,000 cards, against a bare build of the
//   same records from prepared maps: the cost per alarm must not grow with the cards;
// - the card picker's list built from every card and kept up by 10,000 notices (numbers,
//   names, deletions and additions) at 25,000 and 50,000 cards, against a bare vector with
//   hash indexes doing the same work: twice the data must stay within 2.2 times the time.
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "logical/ACSEvent/AlarmManager.h"
#include "logical/ACSEvent/ClientAlarmIntake.h"
#include "logical/ACSEvent/LogIDCacheManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/ACSEvent/DatabaseEventQueryOperate.h"
#include "logical/Database/ACSEvent/EventDBConn.h"
#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/MessageLoopWorkThread.h"
#include "Keel/TestingCore.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "Viewhub/ClientAlarmEventPool.h"

#include <QCoreApplication>
#include <QHash>
#include <QString>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kAlarmsPerIteration = DoorwardBench::Sized(5000, 50);

// One data folder per size (persons / divisor, five cards each); the stores follow the folder in use.
std::map<int, std::unique_ptr<DoorwardBench::CBenchHome>> g_homes;
int g_current = 0;

void Use(int divisor)
{
    if (g_current == divisor)
        return;
    ResetStoreSingletons();
    auto& home = g_homes[divisor];
    if (!home) {
        home = std::make_unique<DoorwardBench::CBenchHome>();
        Populate(divisor);
    } else {
        setenv("DOORWARD_HOME", home->Path().c_str(), 1);
    }
    InitStores();
    g_current = divisor;
}

int Cards(int divisor)
{
    return kPersons / divisor * kCardsPerPerson;
}

std::string CardNo(int n)
{
    return std::to_string(3000000000LL + n);
}

// Reader passages of known cards, spread over all of them.
std::vector<std::unique_ptr<Viewhub::CClientAlarmEventPool>> Alarms(int cards, unsigned& nextId, int64_t time)
{
    std::vector<std::unique_ptr<Viewhub::CClientAlarmEventPool>> alarms;
    alarms.reserve(kAlarmsPerIteration);
    for (int i = 0; i < kAlarmsPerIteration; ++i) {
        auto alarm = std::make_unique<Viewhub::CClientAlarmEventPool>();
        alarm->m_uAlarmId = ++nextId;
        alarm->m_uPulseNo = 1;
        alarm->m_tmAlarm = time + i;
        alarm->m_iAlarmType = 0x30302;
        alarm->m_iObjectType = Viewhub::CClientAlarmEventPool::kCardReader;
        alarm->m_strDeviceGUID = "DEV-" + std::to_string(i % 10);
        alarm->m_strDeviceName = "Controller " + std::to_string(i % 10);
        alarm->m_strObjectGUID = alarm->m_strDeviceGUID + "-reader1";
        alarm->m_strObjectName = "Reader 1";
        alarm->m_data.iEventCode = 0x30302;
        alarm->m_data.strCardNo = CardNo(static_cast<int>((static_cast<int64_t>(nextId) * 7919) % cards));
        alarm->m_data.uSerialNo = nextId;
        alarms.push_back(std::move(alarm));
    }
    return alarms;
}

void BM_IntakePerAlarm(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    CAlarmManager* manager = Keel::CSingleton<CAlarmManager>::Instance();
    manager->SetSerialCheckSource([](const std::string&) { return 1; });
    Keel::CMessageLoopWorkThread* work = Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance();
    work->Start();
    Keel::CSingleton<CLogIDCacheManager>::Instance()->Start();
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) - 3600;
    if (!DoorwardBench::MakeCurrentEventFile(now)) {
        state.SkipWithError("cannot prepare the week's file");
        return;
    }
    CClientAlarmIntake intake;
    unsigned id = static_cast<unsigned>(divisor) << 24;
    for (auto _ : state) {
        state.PauseTiming();
        auto alarms = Alarms(Cards(divisor), id, now);
        state.ResumeTiming();
        for (const auto& alarm : alarms)
            intake.OnClientAlarm(alarm.get());
        state.PauseTiming();
        if (!work->WaitIdle(600000)) {
            state.SkipWithError("work thread did not settle");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["cards"] = Cards(divisor);
    state.SetItemsProcessed(state.iterations() * kAlarmsPerIteration);
}

// The bare road: the same record filled from maps prepared beforehand, kept in a vector.
void BM_BareAlarmRecords(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    struct Holder {
        std::string id, name, orgId, orgName;
    };
    std::unordered_map<std::string, Holder> byCardNo;
    std::vector<CRefPtr<CCard>> cards;
    Keel::CSingleton<CCardManager>::Instance()->GetAllCards(cards);
    for (const CRefPtr<CCard>& card : cards) {
        CRefPtr<CPersonel> person =
            Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(card->GetCardHolderID());
        if (!person)
            continue;
        CRefPtr<COrgnization> org = Keel::CSingleton<COrgnizationManager>::Instance()->FindOrgnization(
            person->GetPersonelOrgID(), std::string());
        byCardNo[card->GetCardNo()] = {person->GetPersonelID(), person->GetPersonelName(), person->GetPersonelOrgID(),
                                       org ? org->GetOrgName() : std::string()};
    }
    cards.clear();
    unsigned id = static_cast<unsigned>(divisor) << 24;
    const int64_t now = static_cast<int64_t>(std::time(nullptr)) - 3600;
    std::vector<ACCAlarmInfoStruct> records;
    for (auto _ : state) {
        state.PauseTiming();
        auto alarms = Alarms(Cards(divisor), id, now);
        records.clear();
        records.reserve(alarms.size());
        state.ResumeTiming();
        for (const auto& alarm : alarms) {
            ACCAlarmInfoStruct e;
            if (!CClientAlarmIntake::BuildAlarmInfo(*alarm, e))
                continue;
            const auto it = byCardNo.find(alarm->GetACSAlarmData().strCardNo);
            if (it != byCardNo.end()) {
                e.CardHolder = it->second.name;
                e.IdCardHolder = it->second.id;
                e.IdOrgnization = it->second.orgId;
                e.OrgnizationName = it->second.orgName;
            }
            records.push_back(std::move(e));
        }
        benchmark::DoNotOptimize(records.data());
    }
    state.counters["cards"] = Cards(divisor);
    state.SetItemsProcessed(state.iterations() * kAlarmsPerIteration);
}

// The notices of one run: a fifth of the cards' count, spread over the rows in four kinds.
struct Notice {
    bool card;
    orvane::ICardMgrObserver::Param cardParam;
    orvane::IPersonelManagerObserver::Param personParam;
};
std::vector<Notice> Notices(int divisor)
{
    const int cards = Cards(divisor);
    const int count = cards / kCardsPerPerson;
    std::vector<Notice> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int n = static_cast<int>((static_cast<int64_t>(i) * 7919) % cards);
        Notice notice{true, {}, {}};
        switch (i % 4) {
        case 0:
            notice.cardParam = {orvane::ICardMgrObserver::CardNoChanged, Guid('C', n)};
            break;
        case 1:
            notice.card = false;
            notice.personParam = {orvane::IPersonelManagerObserver::PersonelNameChanging,
                                  Guid('P', n / kCardsPerPerson), std::string(), "Renamed " + std::to_string(i)};
            break;
        case 2:
            notice.cardParam = {orvane::ICardMgrObserver::CardDeleted, Guid('C', n)};
            break;
        default:
            // The card deleted by the notice before comes back.
            notice.cardParam = {orvane::ICardMgrObserver::CardAdded,
                                Guid('C', static_cast<int>((static_cast<int64_t>(i - 1) * 7919) % cards))};
            break;
        }
        out.push_back(notice);
    }
    return out;
}

void BM_CardPickerModel(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    const std::vector<Notice> notices = Notices(divisor);
    int rows = 0;
    for (auto _ : state) {
        CCardPersonModel model;
        for (const Notice& n : notices) {
            if (n.card)
                model.OnNotify(n.cardParam);
            else
                model.OnNotify(n.personParam);
        }
        rows = model.rowCount();
    }
    if (rows != Cards(divisor))
        state.SkipWithError("the rows do not match the cards");
    state.counters["cards"] = Cards(divisor);
    state.counters["notices"] = static_cast<double>(notices.size());
}

// The same rows and notices on a plain vector with hash indexes (a deleted row is only
// marked), no model, no observers.
void BM_BarePickerRows(benchmark::State& state)
{
    const int divisor = static_cast<int>(state.range(0));
    Use(divisor);
    const std::vector<Notice> notices = Notices(divisor);
    struct Row {
        QString name, cardNo, cardId, personId;
        bool gone = false;
    };
    CCardManager* store = Keel::CSingleton<CCardManager>::Instance();
    CPersonelManager* persons = Keel::CSingleton<CPersonelManager>::Instance();
    auto rowOf = [&](const CRefPtr<CCard>& card, Row& row) {
        if (!card)
            return false;
        CRefPtr<CPersonel> holder = persons->GetPersonelByID(card->GetCardHolderID());
        if (!holder)
            return false;
        row.name = TesselGUIToolkit::ConvertToUnicode(holder->GetPersonelName(), nullptr);
        row.personId = QString::fromStdString(holder->GetPersonelID());
        row.cardNo = TesselGUIToolkit::ConvertToUnicode(card->GetCardNo(), nullptr);
        row.cardId = QString::fromStdString(card->GetCardID());
        return true;
    };
    int live = 0;
    for (auto _ : state) {
        std::vector<Row> rows;
        QHash<QString, size_t> byCard;
        QHash<QString, std::vector<size_t>> byPerson;
        auto add = [&](const CRefPtr<CCard>& card) {
            Row row;
            if (!rowOf(card, row))
                return;
            byCard.insert(row.cardId, rows.size());
            byPerson[row.personId].push_back(rows.size());
            rows.push_back(std::move(row));
        };
        std::vector<CRefPtr<CCard>> cards;
        store->GetAllCards(cards);
        rows.reserve(cards.size() + notices.size());
        for (const CRefPtr<CCard>& card : cards)
            add(card);
        cards.clear();
        for (const Notice& n : notices) {
            if (!n.card) {
                const QString name = TesselGUIToolkit::ConvertToUnicode(n.personParam.strPersonelName, nullptr);
                for (size_t at : byPerson.value(QString::fromStdString(n.personParam.strPersonelID)))
                    rows[at].name = name;
                continue;
            }
            const QString id = QString::fromStdString(n.cardParam.strCardID);
            switch (n.cardParam.iChangeType) {
            case orvane::ICardMgrObserver::CardAdded:
                if (!byCard.contains(id))
                    add(store->GetCardByID(n.cardParam.strCardID));
                break;
            case orvane::ICardMgrObserver::CardDeleted:
                if (byCard.contains(id))
                    rows[byCard.take(id)].gone = true;
                break;
            default:
                if (byCard.contains(id)) {
                    const CRefPtr<CCard> card = store->GetCardByID(n.cardParam.strCardID);
                    if (card)
                        rows[byCard.value(id)].cardNo = TesselGUIToolkit::ConvertToUnicode(card->GetCardNo(), nullptr);
                }
                break;
            }
        }
        live = byCard.size();
        benchmark::DoNotOptimize(rows.data());
    }
    if (live != Cards(divisor))
        state.SkipWithError("the rows do not match the cards");
    state.counters["cards"] = Cards(divisor);
    state.counters["notices"] = static_cast<double>(notices.size());
}

} // namespace

BENCHMARK(BM_BareAlarmRecords)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IntakePerAlarm)
    ->Arg(5)
    ->Arg(1)
    ->Iterations(DoorwardBench::Runs(12))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BarePickerRows)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CardPickerModel)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The module runs among other threads; have one from the start, so every run is timed alike.
    std::thread([] {}).join();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Keel::CSingleton<Keel::CMessageLoopWorkThread>::Instance()->Stop();
    Keel::CSingleton<Keel::CMessageLoopForNotify>::Instance()->WaitIdle();
    Keel::Testing::ShutdownAll();
    g_homes.clear();
    return 0;
}
