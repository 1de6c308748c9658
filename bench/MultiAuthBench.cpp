// The multi-authentication page: a click on a controller that keeps 20,000 cards, 15,000 of them
// stored here, with 32 card groups (each stored card in two of them), against the bare
// access-layer read of the same cards plus one indexed store look-up per card; and a burst of
// 1,000 person notices of kind 8, which the page folds into one member rebuild; and the card
// group dialog's confirm over 5,000 offered cards of which 100 change, against one bare
// transaction of the same 100 row updates.
#include "BenchSize.h"
#include "DownloadBenchSupport.h"

#include "ui/AdvancedConfig/AddCardsGroupWidget.h"

#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/Personel/Card.h"
#include "ui/AdvancedConfig/MultiAuthWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include "Conduit/Conduit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/PublicClientController.h"

#include <QApplication>
#include <QStandardItemModel>

#include <sqlite3.h>

#include <set>

#include <benchmark/benchmark.h>

using namespace Doorward;

namespace {

const int kStoredPersons = DoorwardBench::Sized(7500, 60); // two cards each: 15,000 stored cards
const int kDeviceCards = DoorwardBench::Sized(20000, 200);
constexpr int kGroups = 32;

using DoorwardBench::Check;
using DoorwardBench::Guid;

std::string CardNo(int n)
{
    return std::to_string(3000000000LL + n);
}

// The mask of groups g1 and g2 (1..32) as the card table keeps it.
std::string Mask(int g1, int g2)
{
    std::string mask(32, '0');
    mask[32 - g1] = '1';
    mask[32 - g2] = '1';
    return mask;
}

struct World {
    DoorwardBench::CDownloadBenchSite site{1, [](Site::DeviceLayout& dev) { dev.caps.cardGroupLimit = kGroups; }};
    std::string device = Guid('D', 0);
    std::unique_ptr<QWidget> host;
    CMultiAuthWidget* page = nullptr;
    QModelIndex controller;

    World()
    {
        TesselGUIToolkit::Testing::SetTestMode(true);
        TesselGUIToolkit::Testing::SetModalWatchdogMs(0);
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        CAccessControllerDBConn& conn = *CAccessControllerDBConn::Instance();
        Check(conn.Begin(), "begin");
        for (int p = 0; p < kStoredPersons; ++p) {
            PersonelInfo info;
            DBSessionUtil::CopyFixedText(info.PersonelID, Guid('P', p));
            DBSessionUtil::CopyFixedText(info.PersonelName, "Person " + std::to_string(p));
            Check(PersonelSession::AddPersonel(info), "person");
            for (int k = 0; k < 2; ++k) {
                const int n = p * 2 + k;
                CardInfo c;
                DBSessionUtil::CopyFixedText(c.CardID, Guid('C', n));
                DBSessionUtil::CopyFixedText(c.CardHolderID, Guid('P', p));
                DBSessionUtil::CopyFixedText(c.CardNo, CardNo(n));
                c.CardGroup = device + "_" + Mask(n % kGroups + 1, (n / kGroups) % kGroups + 1) + ",";
                Check(CardTableSession::AddCard(c), "card");
            }
        }
        Check(conn.Commit(), "commit");
        Site::CSite::Instance().EditAccess(device, [](Site::AccessState& s, const Site::DeviceLayout&) {
            for (int n = 0; n < kDeviceCards; ++n)
                s.cards[CardNo(n)].cardNo = CardNo(n);
        });
        DoorwardBench::StartStoresWithOneGroup();
        for (int id = 1; id <= kGroups; ++id) {
            MultiAuthCardGroupInfo group;
            group.DeviceGUID = device;
            group.CardGroupName = "Group " + std::to_string(id);
            group.CardGroupID = id;
            group.ValidEndTime = 86400;
            Check(Keel::CSingleton<CMultiAuthMgr>::Instance()->AddCardGroup(group), "card group");
        }
        host = std::make_unique<QWidget>();
        page = new CMultiAuthWidget(host.get());
        host->resize(1100, 700);
        page->resize(1100, 700);
        host->show();
        page->SetEnable(true);
        Viewhub::CIACSDeviceManagerModel* model = page->DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() == device)
                controller = model->index(r, 0);
        }
        Check(controller.isValid(), "controller row");
    }
    void Click()
    {
        page->Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(controller);
        emit page->Form().m_pDeviceTreeWidget->SignalItemSelected(controller);
    }
    // Members of every group, summed over the rows: each stored card is in two groups (or one
    // when both numbers agree).
    int MemberTotal() const
    {
        int total = 0;
        for (const auto& m : page->MemberCounts())
            total += m.second;
        return total;
    }
};

// Made once and left to the process's end: the page must not outlive the application object.
World& TheWorld()
{
    static World* world = new World;
    return *world;
}

int ExpectedMembers()
{
    int total = 0;
    for (int n = 0; n < 2 * kStoredPersons; ++n)
        total += (n % kGroups) == ((n / kGroups) % kGroups) ? 1 : 2;
    return total;
}

void BM_ControllerClick(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state)
        w.Click();
    Check(w.MemberTotal() == ExpectedMembers(), "member counts");
    Check(static_cast<int>(w.page->MemberCounts().size()) == kGroups, "32 groups shown");
    state.counters["cards"] = kDeviceCards;
}
BENCHMARK(BM_ControllerClick)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(2.0));

// The same card list read from the access layer, each number looked up in the card store.
void BM_BareReadAndLookup(benchmark::State& state)
{
    World& w = TheWorld();
    CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
    int local = 0;
    for (auto _ : state) {
        conduit::AllCardParam read;
        Check(Keel::CSingleton<conduit::CAllCardParameters>::Instance()->GetAllCardParam(w.device, read), "read");
        local = 0;
        for (const conduit::CardParamItem& item : read.vecCards)
            local += cards->GetCardByCardNo(item.strCardNo) ? 1 : 0;
        benchmark::DoNotOptimize(local);
    }
    Check(local == 2 * kStoredPersons, "stored cards found");
    state.counters["cards"] = kDeviceCards;
}
BENCHMARK(BM_BareReadAndLookup)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(2.0));

// 1,000 person notices of kind 8 delivered to the page, then the event loop's turn that
// rebuilds the member texts; "rebuilds" counts the rebuilds per burst.
void BM_NoticeBurst(benchmark::State& state)
{
    World& w = TheWorld();
    w.Click();
    int rebuilds = 0;
    for (auto _ : state) {
        const int before = w.page->RebuildCount();
        for (int i = 0; i < 1000; ++i) {
            IPersonelObserver::Param p;
            p.iChangeType = 8;
            w.page->OnPersonelState(p);
        }
        QApplication::processEvents();
        rebuilds = w.page->RebuildCount() - before;
    }
    Check(rebuilds == 1, "one rebuild per burst");
    Check(w.MemberTotal() == ExpectedMembers(), "member counts after the burst");
    state.counters["rebuilds"] = rebuilds;
}
BENCHMARK(BM_NoticeBurst)->Unit(benchmark::kMillisecond);

const int kOffered = DoorwardBench::Sized(5000, 50);
const int kChanged = DoorwardBench::Sized(100, 10);
constexpr int kEditedGroup = 1;

// The dialog editing group 1 over the first 5,000 stored cards, with the first 100 of them
// flipped against their membership.
struct ConfirmRun {
    std::unique_ptr<CAddCardsGroupWidget> dialog;
    std::set<std::string> flipped;
    std::vector<CRefPtr<CCard>> offered;
    MultiAuthCardGroupParam group;

    explicit ConfirmRun(const std::string& device)
    {
        CCardManager* cards = Keel::CSingleton<CCardManager>::Instance();
        for (int n = 0; n < kOffered; ++n) {
            CRefPtr<CCard> card = cards->GetCardByID(Guid('C', n));
            Check(static_cast<bool>(card), "offered card");
            offered.push_back(card);
            if (n < kChanged)
                flipped.insert(card->GetCardID());
        }
        std::vector<MultiAuthCardGroupParam> groups;
        Keel::CSingleton<CMultiAuthMgr>::Instance()->GetCardGroups(groups, device);
        for (const MultiAuthCardGroupParam& g : groups) {
            if (g.CardGroupID == kEditedGroup)
                group = g;
        }
        Check(group.CardGroupID == kEditedGroup, "edited group");
    }
    void Prepare(const std::string& device)
    {
        dialog.reset(new CAddCardsGroupWidget(nullptr));
        dialog->InitDialog(device, group, offered, false);
        QStandardItemModel* model = dialog->MemberModel();
        int changed = 0;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStandardItem* person = model->item(r);
            for (int c = 0; c < person->rowCount(); ++c) {
                QStandardItem* card = person->child(c);
                if (!flipped.count(card->data(CAddCardsGroupWidget::kCardIdRole).toString().toStdString()))
                    continue;
                card->setCheckState(card->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                ++changed;
            }
        }
        Check(changed == kChanged, "100 changed");
    }
};

void BM_CardGroupConfirm(benchmark::State& state)
{
    World& w = TheWorld();
    ConfirmRun run(w.device);
    for (auto _ : state) {
        state.PauseTiming();
        run.Prepare(w.device);
        state.ResumeTiming();
        QMetaObject::invokeMethod(run.dialog.get(), "OnConfirmBtnClicked", Qt::DirectConnection);
        state.PauseTiming();
        Check(run.dialog->result() == QDialog::Accepted, "confirm stored");
        run.dialog.reset();
        state.ResumeTiming();
    }
    state.counters["offered"] = kOffered;
    state.counters["changed"] = kChanged;
}
BENCHMARK(BM_CardGroupConfirm)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(2.0));

// The same 100 card rows, each given its other group text, in one transaction.
void BM_BareCardGroupTransaction(benchmark::State& state)
{
    World& w = TheWorld();
    std::vector<std::pair<std::string, std::string>> rows[2];
    for (int n = 0; n < kChanged; ++n) {
        const std::string mask = Mask(n % kGroups + 1, (n / kGroups) % kGroups + 1);
        std::string other = mask;
        other[32 - kEditedGroup] = other[32 - kEditedGroup] == '1' ? '0' : '1';
        rows[0].emplace_back(Guid('C', n), w.device + "_" + other + ",");
        rows[1].emplace_back(Guid('C', n), w.device + "_" + mask + ",");
    }
    sqlite3* db = CAccessControllerDBConn::Instance()->GetConnectPtr();
    sqlite3_stmt* st = nullptr;
    Check(sqlite3_prepare_v2(db, "UPDATE CardTable SET CardGroup = ? WHERE CardID = ?", -1, &st, nullptr) == SQLITE_OK,
          "prepare");
    int turn = 0;
    for (auto _ : state) {
        DoorwardBench::Exec(db, "BEGIN");
        for (const auto& row : rows[turn]) {
            sqlite3_reset(st);
            sqlite3_bind_text(st, 1, row.second.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(st, 2, row.first.c_str(), -1, SQLITE_STATIC);
            Check(sqlite3_step(st) == SQLITE_DONE && sqlite3_changes(db) == 1, "update");
        }
        DoorwardBench::Exec(db, "COMMIT");
        turn = 1 - turn;
    }
    sqlite3_finalize(st);
    state.counters["changed"] = kChanged;
}
BENCHMARK(BM_BareCardGroupTransaction)->Unit(benchmark::kMillisecond)->MinTime(DoorwardBench::MinSeconds(2.0));

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
