// The first-card page choosing a controller: it reads the controller's card list and looks each
// card up in the store of 50,000 cards to find its first cards (a tenth of the controller's
// cards), then fills the first page of the list. Against a bare loop of the same look-ups over
// the same card numbers; with 10,000 and 20,000 cards on the controller, so that the growth
// shows (twice the cards should take at most twice the time).
#include "BenchSize.h"
#include "EventBenchSupport.h"
#include "StoreBenchSupport.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Personel/CardManager.h"
#include "ui/AdvancedConfig/FirstCardWidget.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <memory>

using namespace Doorward;
using namespace DoorwardBench::Stores;

namespace {

const int kStoreCards = kPersons * kCardsPerPerson; // 50,000
// The cards of the two loaded controllers: at least a page of the table each, within the store.
const int kFewer = DoorwardBench::Sized(10000, 200);
const int kMore = DoorwardBench::Sized(20000, 400);
std::unique_ptr<DoorwardBench::CBenchHome> g_home;
std::unique_ptr<Viewhub::CSiteDeviceManager> g_devices;

std::string CardNo(int n)
{
    return std::to_string(3000000000LL + n);
}
std::string Controller(int cards)
{
    return "dev-" + std::to_string(cards);
}

// The store, and two controllers holding the first 10,000 and 20,000 of its cards, every tenth
// of them a first card there; a third controller holds nothing, so each choice reads again.
void UseData()
{
    if (g_home)
        return;
    g_home = std::make_unique<DoorwardBench::CBenchHome>();
    Populate(1);
    CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
    Check(conn.Begin(), "begin");
    for (int n = 0; n < kMore; n += 10)
        Check(CardTableSession::ModifyFirstCardDevID(
                  CardNo(n), n < kFewer ? Controller(kFewer) + "," + Controller(kMore) : Controller(kMore)),
              "first card");
    Check(conn.Commit(), "commit");
    InitStores();

    Site::SiteLayout spec;
    for (int cards : {kFewer, kMore, 0}) {
        Site::DeviceLayout d =
            Site::MakeDevice(Controller(cards), "Controller " + std::to_string(cards), "AccessController");
        Site::AddDoors(d, 4);
        spec.devices.push_back(d);
    }
    Site::CSite::Instance().Load(spec);
    for (int cards : {kFewer, kMore}) {
        Site::CSite::Instance().EditAccess(Controller(cards), [cards](Site::AccessState& s, const Site::DeviceLayout&) {
            for (int n = 0; n < cards; ++n)
                s.cards[CardNo(n)].cardNo = CardNo(n);
        });
    }
    g_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
    CHostPointerHolder::Instance()->SetDeviceManager(g_devices.get());
}

QModelIndex Row(CFirstCardWidget& page, const std::string& guid)
{
    Viewhub::CIACSDeviceManagerModel* model = page.DeviceModel();
    for (int r = 0; r < model->rowCount(); ++r) {
        const QModelIndex index = model->index(r, 0);
        if (index.data(715).toString().toStdString() == guid)
            return index;
    }
    return QModelIndex();
}

void BM_PageChoosesController(benchmark::State& state)
{
    UseData();
    const int cards = static_cast<int>(state.range(0));
    TesselGUIToolkit::Testing::SetTestMode(true);
    TesselGUIToolkit::Testing::SetModalWatchdogMs(0);
    QWidget host;
    auto* page = new CFirstCardWidget(&host);
    host.resize(1100, 700);
    host.show();
    const QModelIndex loaded = Row(*page, Controller(cards));
    const QModelIndex empty = Row(*page, Controller(0));
    if (!loaded.isValid() || !empty.isValid()) {
        state.SkipWithError("controllers missing");
        return;
    }
    for (auto _ : state) {
        page->PickController(loaded);
        state.PauseTiming();
        // A page of 100 rows, or every first card (one in ten) of a smaller controller.
        if (page->FirstCardModel()->rowCount() != std::min(100, cards / 10)) {
            state.SkipWithError("the first page is not full");
            break;
        }
        page->PickController(empty);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * cards);
}

void BM_BareLookUps(benchmark::State& state)
{
    UseData();
    const int cards = static_cast<int>(state.range(0));
    const std::string guid = Controller(cards);
    std::vector<std::string> numbers;
    for (int n = 0; n < cards; ++n)
        numbers.push_back(CardNo(n));
    CCardManager* store = Keel::CSingleton<CCardManager>::Instance();
    for (auto _ : state) {
        int first = 0;
        for (const std::string& no : numbers) {
            CRefPtr<CCard> card = store->GetCardByCardNo(no);
            first += card && card->IsFirstCardDevice(guid);
        }
        if (first != cards / 10)
            state.SkipWithError("wrong first-card count");
        benchmark::DoNotOptimize(first);
    }
    state.SetItemsProcessed(state.iterations() * cards);
}

BENCHMARK(BM_PageChoosesController)->Arg(kFewer)->Arg(kMore)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLookUps)->Arg(kFewer)->Arg(kMore)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    g_devices.reset();
    return 0;
}
