/*
 * Drives the first-card page against two simulated controllers and the real card, person and door
 * stores of a test database. A test picks a controller, edits doors or cards, saves, and then
 * compares four places: the page, the stored rows, the calls logged by the site and the state the
 * controller holds. Adding or deleting a card changes the local stores at once, while the
 * controller learns of it at the next Save; a revocation it has not confirmed stays pending.
 * Picking the controller comes first, since the door table and the card list belong to the one
 * shown.
 */
#include "ui/AdvancedConfig/FirstCardWidget.h"

#include "GuiTestMode.h"
#include "PersonelTestSupport.h"
#include "OperatorDriver.h"
#include "PythonReader.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Singleton.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "Keel/Testing.h"
#include "logical/AdvancedConfig/FirstCardMgr.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/AdvancedConfig/PendingDeviceWork.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/PersonelManager.h"
#include "Rowvault/Testing.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "ui/MainFrame/ModuleFont.h"
#include "ui/AdvancedConfig/AddCardWidget.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/LineWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QApplication>
#include <QFont>
#include <QStyleOptionViewItem>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItem>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include "UnreadableFile.h"
#include <sys/stat.h>
#include <algorithm>

#include <QJsonObject>

#include <map>
#include <memory>

namespace {

using Doorward::CFirstCardWidget;
namespace T = TesselGUIToolkit::Testing;

// Shared by the page and the tests. SetUp clears its notices, and a test that wants to prove that
// a Save reported nothing clears them again just before the click.
Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// dev-A (two doors, "authorized") and dev-B (one door, without it) both hold cards 101 (Ann),
// 201 (Bob), 301 (holder unknown) and 999 (no local card); 401 is local only.
class FirstCardWidgetTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        a.caps.functions = {"authorized"};
        Site::DeviceLayout b = Site::MakeDevice("dev-B", "Controller B", "AccessController");
        Site::AddDoors(b, 1);
        // The name starts with "authorized" but is a different function. A test for a mere
        // substring would offer dev-B the third mode, so this checks that the whole name is
        // compared.
        b.caps.functions = {"authorizedx"};
        spec.devices = {a, b};
        Site().Load(spec);
        for (const char* dev : {"dev-A", "dev-B"}) {
            // Both controllers hold the same four cards, so differences between them in the tests
            // come from their doors, their functions or the stored first-card lists, not from the
            // cards.
            Site().EditAccess(dev, [](Site::AccessState& s, const Site::DeviceLayout&) {
                for (const char* no : {"101", "201", "301", "999"})
                    s.cards[no].cardNo = no;
            });
        }
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        // The card authorities are built with the host's resource groups.
        m_groups = std::make_unique<Viewhub::CGroupManager>();
        Doorward::CHostPointerHolder::Instance()->SetGroupManager(static_cast<orvane::IGroupManager*>(m_groups.get()));
        // The rows go straight into the tables, past the managers, so LoadStores has to run after
        // the last of them. No person row exists for "P-gone", which makes card 301 one without a
        // known holder.
        InsertPersonelRow("P-ann", "Ann", "1");
        InsertPersonelRow("P-bob", "Bob", "2");
        InsertCardRow("C-101", "P-ann", "101");
        InsertCardRow("C-201", "P-bob", "201");
        InsertCardRow("C-301", "P-gone", "301");
        InsertCardRow("C-401", "P-bob", "401");
        LoadStores();
    }
    void TearDown() override
    {
        // The page is a Qt child of the host and is also held by a smart pointer. It has to go
        // first: deleting the host would delete the page too, and the pointer would then free it a
        // second time.
        m_page.reset();
        m_host.reset();
        // Both holders keep plain pointers, so they are cleared while the two managers still
        // exist. The site is reset after everything that may still use it is gone.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        Doorward::CHostPointerHolder::Instance()->SetGroupManager(nullptr);
        m_groups.reset();
        m_devices.reset();
        Site().Reset();
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    // The method has the name of the namespace. That works because a name in front of :: is looked
    // up among namespaces and types alone, so Site::CSite still means the namespace inside this
    // class.
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    static Doorward::CRefPtr<Doorward::CCard> Card(const std::string& id)
    {
        // Takes the card's id such as "C-101", whereas the lists of the page and the controller's
        // state use the number, "101".
        return Keel::CSingleton<Doorward::CCardManager>::Instance()->GetCardByID(id);
    }
    CFirstCardWidget& Page()
    {
        // Built at the first call, so a test can change stores or controller scripts before the
        // page reads them. After Restart has dropped the page, the next call makes a new one.
        if (!m_page) {
            m_host = std::make_unique<QWidget>();
            m_page.reset(new CFirstCardWidget(m_host.get()));
            m_host->resize(1100, 700);
            m_page->resize(1100, 700);
            m_host->show();
        }
        return *m_page;
    }
    void Pick(const std::string& guid)
    {
        // Finds the row by the guid kept under role 715 and calls the page's slot directly,
        // without a mouse event. The page may decline the change, for example when the shown
        // minutes are invalid, so a call to Pick does not prove that the controller is shown.
        Viewhub::CIACSDeviceManagerModel* model = Page().DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            if (index.data(715).toString().toStdString() == guid) {
                Page().Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(index);
                Page().PickController(index);
                return;
            }
        }
        ADD_FAILURE() << guid;
    }
    QComboBox* Mode(int row)
    {
        // Fetched from the table at each call, because picking a controller fills the table again
        // and an older pointer may no longer be valid. Column 1 holds the mode and column 2 the
        // minutes.
        return qobject_cast<QComboBox*>(Page().Form().m_pFirstCardDoorWidget->GetItemWidget(row, 1));
    }
    QLineEdit* Minutes(int row)
    {
        // The line edit sits inside a cell widget, so it takes two steps to reach. The result is
        // null when the row has no such cell.
        auto* cell = qobject_cast<Doorward::CLineWidget*>(Page().Form().m_pFirstCardDoorWidget->GetItemWidget(row, 2));
        return cell ? cell->GetLineEdit() : nullptr;
    }
    // Runs the picker of the Add button: first OK with nothing chosen (refused, the picker stays
    // open), then the rows with these card numbers chosen and OK.
    void AddThroughPicker(const QStringList& numbers)
    {
        // PressAdd doesn't return until the dialog is closed, so the choice is made from this
        // handler, which has to be installed before.
        T::SetExecHandler([numbers](QDialog* dialog) {
            auto* picker = qobject_cast<Doorward::CAddCardWidget*>(dialog);
            ASSERT_NE(nullptr, picker);
            EXPECT_EQ(QStringLiteral("Add Card"), picker->GetTitle());
            EXPECT_EQ(QStringLiteral("Please select card to add:"), picker->OperationLabel()->text());
            QTreeView* view = picker->MultiPageWidget()->GetTreeView();
            // The picker may open with a row already selected; without this the first OK could be
            // accepted and the refusal would not be tested.
            view->selectionModel()->clearSelection();
            T::ClickConfirm(dialog);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(QStringLiteral("Please select one card at least!"), T::Notices().back().text);
            for (int r = 0; r < view->model()->rowCount(); ++r) {
                if (numbers.contains(view->model()->index(r, 0).data().toString()))
                    view->selectionModel()->select(view->model()->index(r, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
            T::ClickConfirm(dialog);
        });
        Page().PressAdd();
        // Removed at once, so that a dialog opened later in the same test isn't answered with
        // these card numbers.
        T::SetExecHandler(nullptr);
    }
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    QString LastToolkitNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    int Sent(const std::string& device, int command)
    {
        int n = 0;
        // The comparison gives 1 for a matching entry and 0 otherwise. The log runs since the last
        // ClearCallLog, so a test clears it just before the action it wants to count.
        for (const Site::CallEntry& call : Site().CallLog())
            n += call.device == device && call.command == command;
        return n;
    }
    QStringList Listed()
    {
        // Reads the rows of the shown page of the list; with more than 100 first cards TotalNum()
        // tells the full number.
        QStringList out;
        for (int r = 0; r < Page().FirstCardModel()->rowCount(); ++r)
            out << Page().FirstCardModel()->index(r, 0).data().toString();
        return out;
    }
    std::vector<Doorward::FirstCardDoorRelInfo> Stored(const std::string& device)
    {
        std::vector<Doorward::FirstCardDoorRelInfo> rows;
        bool ok = false;
        // Asks the store instead of the page, so unsaved edits in the door table don't show up
        // here. The tests rely on the rows coming back in door order.
        Keel::CSingleton<Doorward::CFirstCardMgr>::Instance()->QueryFirstCardDoorRelByDeviceGUID(rows, device, ok);
        EXPECT_TRUE(ok);
        return rows;
    }

    // Clicks the controller's row in the tree panel.
    void ClickController(const std::string& guid)
    {
        // Unlike Pick, this goes through a click on the tree view, so the page's own signal
        // connections are tested as well. The assertion inside ends just this helper, so the tests
        // check the row count afterwards.
        QTreeView* tree = Page().Form().m_pDeviceTreeWidget->GetTreeView();
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            if (tree->model()->index(r, 0).data(715).toString().toStdString() == guid) {
                ASSERT_TRUE(DoorwardTest::ClickRow(tree, tree->model()->index(r, 0)));
                return;
            }
        }
        ADD_FAILURE() << guid;
    }
    // Clicks the button by its object name and tells whether the click was made, so a caller can
    // assert it before reading any result.
    bool ClickSave() { return DoorwardTest::ClickButton(Page().Form().m_pDoorToolWidget, "m_pSaveBtn"); }
    // A new start over the same data folder: the page and the card and person stores made anew.
    void Restart()
    {
        // The page goes before the managers it works with are replaced. The simulated controllers
        // keep their cards and their scripted faults across this, so a test must lift a fault
        // itself if the new page is to succeed.
        m_page.reset();
        m_host.reset();
        Keel::Testing::ResetSingleton<Doorward::CCardManager>();
        Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
        LoadStores();
    }
    // The first-card revocations the pending file keeps, read by Python's json module.
    static std::map<std::string, std::vector<std::string>> PendingRevocations()
    {
        // Maps a controller's guid to the ids of its cards, not to their numbers. A missing or
        // empty section gives an empty map, because toObject() yields an empty object then.
        const QJsonDocument doc =
            DoorwardTest::ReadJsonWithPython(QString::fromStdString(Doorward::CPendingDeviceWork::FilePath()));
        std::map<std::string, std::vector<std::string>> out;
        const QJsonObject all = doc.object().value(QStringLiteral("firstCardRevocations")).toObject();
        for (auto it = all.begin(); it != all.end(); ++it) {
            for (const QJsonValue& id : it.value().toArray())
                out[it.key().toStdString()].push_back(id.toString().toStdString());
        }
        return out;
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<Viewhub::CGroupManager> m_groups;
    std::unique_ptr<QWidget> m_host;
    // Has to be reset before m_host, its Qt parent; both TearDown and Restart do it in this order.
    std::unique_ptr<CFirstCardWidget> m_page;
};

TEST_F(FirstCardWidgetTest, DoorRowsOfferTheModesTheControllerHasAndEnableMinutesOnlyForNormalOpen)
{
    struct Row {
        const char* device;
        int doors;
        QStringList modes;
    };
    // dev-A has the function that adds "Authorization" and two doors; dev-B has neither the
    // function nor a second door.
    const Row rows[] = {
        {"dev-A", 2, {"Forbid Normal Open", "Normal Open", "Authorization"}},
        {"dev-B", 1, {"Forbid Normal Open", "Normal Open"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        Pick(row.device);
        ASSERT_EQ(row.doors, Page().Form().m_pFirstCardDoorWidget->GetRowCount());
        QStringList modes;
        for (int i = 0; i < Mode(0)->count(); ++i)
            modes << Mode(0)->itemText(i);
        EXPECT_EQ(row.modes, modes);
        // No door row is stored yet, so the page shows its defaults: the first mode and 10
        // minutes, which can't be edited in that mode.
        EXPECT_EQ(0, Mode(0)->currentIndex());
        EXPECT_EQ(QStringLiteral("10"), Minutes(0)->text());
        EXPECT_FALSE(Minutes(0)->isEnabled());
    }
    Pick("dev-A");
    // Row 1 alone is switched, which shows that the minutes of row 0 don't follow it. The third
    // mode locks the cell again but keeps its text.
    Mode(1)->setCurrentIndex(1);
    EXPECT_TRUE(Minutes(1)->isEnabled());
    EXPECT_FALSE(Minutes(0)->isEnabled());
    Mode(1)->setCurrentIndex(2);
    EXPECT_FALSE(Minutes(1)->isEnabled());
    EXPECT_EQ(QStringLiteral("10"), Minutes(1)->text());
}

// The door table's delegate asks 23 pixels for a row; a row is as high as that or as its mode box
// and minutes cell need, so both show whole in it.
TEST_F(FirstCardWidgetTest, DoorRowsAsk23PixelsAndShowTheirEditorsWhole)
{
    // In the module's own font, as the host shows the page.
    struct FontBack {
        // Holds the font of the application and puts it back in the destructor, so the module font
        // doesn't reach later tests, even when an assertion leaves this one early.
        QFont font = QApplication::font();
        ~FontBack() { QApplication::setFont(font); }
    } back;
    Doorward::ApplyModuleFont();
    Pick("dev-A");
    // The geometry is settled only after the page has been shown and the pending layout events
    // have run; measured earlier, the cells would not have their final size.
    m_host->show();
    QApplication::processEvents();
    TesselGUIToolkit::CTableWidget* table = Page().Form().m_pFirstCardDoorWidget;
    ASSERT_EQ(2, table->GetRowCount());
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        QStyleOptionViewItem option;
        option.initFrom(table);
        EXPECT_EQ(23, table->itemDelegate()->sizeHint(option, table->model()->index(r, 0)).height());
        QWidget* const editors[] = {Mode(r), table->GetItemWidget(r, 2)};
        ASSERT_TRUE(editors[0] && editors[1]);
        // The row must be as high as its neediest part: with editors that want 20 and 26 pixels it
        // would be 26, with two smaller than 23 it stays at 23.
        const int high = std::max({23, editors[0]->sizeHint().height(), editors[1]->sizeHint().height()});
        for (QWidget* editor : editors) {
            // The mode box is looked up in column 1 and the other editor in column 2, so that each
            // is compared with its own cell.
            const QRect cell = table->visualRect(table->model()->index(r, editor == Mode(r) ? 1 : 2));
            EXPECT_EQ(cell.height(), high) << editor->metaObject()->className();
            // Whole: inside its cell, and no smaller than it needs.
            EXPECT_TRUE(cell.contains(editor->geometry())) << editor->metaObject()->className();
            EXPECT_GE(editor->height(), editor->minimumSizeHint().height()) << editor->metaObject()->className();
            EXPECT_GE(editor->width(), editor->minimumSizeHint().width()) << editor->metaObject()->className();
        }
    }
}

TEST_F(FirstCardWidgetTest, AddedCardsAreListedSavedAndADeletedOneIsRevokedOnlyOnItsOwnController)
{
    // Four cards are on the controller, but 301 has no known holder and 999 no local card, while
    // 401 is local but not on the controller. That leaves 101 and 201 to offer.
    Pick("dev-A");
    // Only local cards with a holder that the controller holds are offered.
    EXPECT_EQ(QStringList({"101", "201"}), Page().CandidateCardNumbers());
    Page().AddCards({"C-101", "C-201"});
    EXPECT_EQ(
        QStringLiteral("Adding First Card succeeded,Please download again if you want to apply the configuration!"),
        LastToolkitNotice());
    EXPECT_TRUE(Card("C-101")->IsFirstCardDevice("dev-A"));
    EXPECT_EQ(QStringList({"101", "201"}), Listed());
    EXPECT_TRUE(Page().CandidateCardNumbers().isEmpty());
    EXPECT_EQ(0, Sent("dev-A", 4007)); // nothing sent before Save

    Mode(1)->setCurrentIndex(1);
    Minutes(1)->setText("25");
    // Clears what picking the controller has logged, so the counts below belong to the Save alone.
    Site().ClearCallLog();
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    // One call carries the doors, and a single 3002 call carries both cards.
    EXPECT_EQ(1, Sent("dev-A", 4007));
    EXPECT_EQ(1, Sent("dev-A", 3002));
    const auto stored = Stored("dev-A");
    ASSERT_EQ(2u, stored.size());
    EXPECT_EQ(0, stored[0].EnableFirstCard);
    EXPECT_EQ(1, stored[1].EnableFirstCard);
    EXPECT_EQ(25, stored[1].FirstCardOpenDelay);

    // A Save on B in between must not make A forget what it was sent.
    Page().DeleteCards({"C-101", "C-201"});
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
    EXPECT_TRUE(Listed().isEmpty());
    Pick("dev-B");
    Site().ClearCallLog();
    Page().Save();
    EXPECT_EQ(1, Sent("dev-B", 4007));
    EXPECT_EQ(0, Sent("dev-B", 3002)); // B never had first cards
    Pick("dev-A");
    EXPECT_EQ(1, Mode(1)->currentIndex()); // stored rows fill the door rows by position
    EXPECT_EQ(QStringLiteral("25"), Minutes(1)->text());
    Site().ClearCallLog();
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(1, Sent("dev-A", 3002)); // the revocation
    Site().ClearCallLog();
    // The Save before was confirmed, so the memory of the two revoked cards has to be gone. A
    // count of 1 here would mean that the page repeats them at every Save.
    Page().Save();
    EXPECT_EQ(0, Sent("dev-A", 3002)); // revoked once, then nothing to send
}

TEST_F(FirstCardWidgetTest, FirstCardsStoredBeforeThePageOpenedAreRevokedAtTheFirstSave)
{
    // Set directly in the store before the page exists, so the page didn't add this card itself.
    // It has to take the stored first cards as the ones to revoke, not merely those added while it
    // was open.
    ASSERT_TRUE(Card("C-201")->SetFirstCardDevice("dev-A", true));
    Pick("dev-A");
    EXPECT_EQ(QStringList({"201"}), Listed());
    Page().DeleteCards({"C-201"});
    Site().ClearCallLog();
    Page().Save();
    EXPECT_EQ(1, Sent("dev-A", 3002));
}

TEST_F(FirstCardWidgetTest, AFailedCardReadSendsTheDoorsButNoAuthoritiesAndSaysSo)
{
    ASSERT_TRUE(Card("C-101")->SetFirstCardDevice("dev-A", true));
    // Set before the controller is picked, because that is when the page reads its cards. With no
    // card known to be on the controller the list stays empty, although 101 is stored as a first
    // card.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failReads = true; });
    Pick("dev-A");
    EXPECT_TRUE(Listed().isEmpty());
    Site().ClearCallLog();
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    // The doors don't depend on the card read, so they are sent and both rows are stored even
    // though the Save as a whole reports a failure.
    EXPECT_EQ(1, Sent("dev-A", 4007));
    EXPECT_EQ(0, Sent("dev-A", 3002));
    EXPECT_EQ(2u, Stored("dev-A").size());
    // Once the controller answers again the card it holds is sent.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failReads = false; });
    Pick("dev-B");
    // dev-A has to be picked afresh for its cards to be read again, so the page goes to dev-B and
    // the tree's current row is cleared first.
    Page().Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(QModelIndex());
    Pick("dev-A");
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    // The log was last cleared before the failed Save, so this count covers both Saves and
    // confirms again that the first one sent no cards.
    EXPECT_EQ(1, Sent("dev-A", 3002));
}

TEST_F(FirstCardWidgetTest, ARefusedConfigurationIsReportedAndTheRevocationIsSentLater)
{
    Pick("dev-A");
    Page().AddCards({"C-101"});
    Page().Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    Page().DeleteCards({"C-101"});
    // A code other than 0 makes the controller refuse what it is sent, and 0 lets it accept again.
    // The deletion was made before, so the refused Save is the one that should have carried the
    // revocation.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 0; });
    Site().ClearCallLog();
    // Nothing was edited since the failure. The call counted below can therefore only come from
    // the revocation that was kept.
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(1, Sent("dev-A", 3002));
}

TEST_F(FirstCardWidgetTest, AnEmptyDurationRefusesSaveAndKeepsTheController)
{
    Pick("dev-A");
    Mode(0)->setCurrentIndex(1);
    // Empty minutes count as invalid because the mode of this row is "Normal Open"; in the other
    // modes the cell is locked and isn't checked.
    Minutes(0)->setText("");
    Site().ClearCallLog();
    Page().Save();
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("Remain open duration ranges from 1 to 1440(Minute)"), T::ToolTips().back().text);
    // The check runs before anything is stored or sent, so neither the call log nor the door rows
    // may show a trace of the Save.
    EXPECT_TRUE(Site().CallLog().empty());
    EXPECT_TRUE(Stored("dev-A").empty());
    // The invalid edit also holds up a change of controller. dev-B has one door, so two rows prove
    // that dev-A is still shown.
    Pick("dev-B");
    EXPECT_EQ(2, Page().Form().m_pFirstCardDoorWidget->GetRowCount()); // still dev-A
}

TEST_F(FirstCardWidgetTest, WithoutTheRightNothingCanBeEditedAndUnsavedEditsAreDropped)
{
    Pick("dev-A");
    // A listed card is needed for the delete button to be enabled at all; otherwise the check
    // after SetEnable(false) would prove nothing.
    Page().AddCards({"C-101"});
    EXPECT_TRUE(Page().Form().m_pDeleteBtn->isEnabled());
    Mode(1)->setCurrentIndex(1);
    Page().SetEnable(false);
    EXPECT_FALSE(Page().Form().m_pFirstCardDoorWidget->isEnabled());
    EXPECT_FALSE(Page().Form().m_pDoorToolWidget->IsSaveBtnEnabled());
    EXPECT_FALSE(Page().Form().m_pAbbBtn->isEnabled());
    EXPECT_FALSE(Page().Form().m_pDeleteBtn->isEnabled());
    // The mode was changed to 1 but not saved, so losing the right brings back the stored state,
    // here the default 0.
    EXPECT_EQ(0, Mode(1)->currentIndex());
    // The tables still follow the clicked controller.
    Pick("dev-B");
    EXPECT_EQ(1, Page().Form().m_pFirstCardDoorWidget->GetRowCount());
    EXPECT_FALSE(Page().Form().m_pAbbBtn->isEnabled());
    // The buttons return with the right, now for dev-B, the controller picked in the meantime.
    Page().SetEnable(true);
    EXPECT_TRUE(Page().Form().m_pDoorToolWidget->IsSaveBtnEnabled());
    EXPECT_TRUE(Page().Form().m_pAbbBtn->isEnabled());
}

TEST_F(FirstCardWidgetTest, DeleteAsksAndRemovesOnlyTheSelectedCards)
{
    Pick("dev-A");
    Page().AddCards({"C-101", "C-201"});
    ASSERT_EQ(QStringList({"101", "201"}), Listed());
    Doorward::CMultiTreeView* view = Page().Form().m_pFirstCardCardWidget->GetTreeView();
    // The view keeps its own list of chosen rows beside Qt's selection. Both are emptied, so that
    // PressDelete finds nothing chosen in either.
    view->ClearSelectedIndexes();
    view->clearSelection();
    Page().PressDelete();
    EXPECT_EQ(QStringLiteral("Please Chose the First Card you want to delete!"), LastToolkitNotice());
    const QModelIndex second = view->model()->index(1, 0);
    view->setCurrentIndex(second);
    view->AppendSelectedIndex(second);
    // The answers are used up in order: the first PressDelete gets 0 and leaves the list alone,
    // the second gets 1 and deletes.
    T::ScriptAnswers({0, 1});
    Page().PressDelete();
    EXPECT_EQ(QStringList({"101", "201"}), Listed()); // not confirmed
    EXPECT_EQ(QStringLiteral("Delete the selected First Cards?"), T::Messages().back().lines.value(0));
    Page().PressDelete();
    EXPECT_EQ(QStringList({"101"}), Listed());
    // The row above the first deleted one is the current and only chosen row.
    EXPECT_EQ(0, view->currentIndex().row());
    EXPECT_EQ(1, view->GetSelectedIndexes().size());
    // Card 101 shares the controller but was not chosen, so its mark has to survive the deletion
    // of 201.
    EXPECT_FALSE(Card("C-201")->IsFirstCardDevice("dev-A"));
    EXPECT_TRUE(Card("C-101")->IsFirstCardDevice("dev-A"));
}

TEST_F(FirstCardWidgetTest, AddWithoutAControllerAsksForOne)
{
    // No controller has been picked, so there is none to add the card for. The page asks for one
    // and leaves the stores untouched.
    Page().AddCards({"C-101"});
    EXPECT_EQ(QStringLiteral("Please select a controller!"), LastToolkitNotice());
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
}

TEST_F(FirstCardWidgetTest, CardsPickedInThePickerBecomeFirstCardsInMemoryTheTableAndOnTheController)
{
    Pick("dev-A");
    EXPECT_TRUE(Page().Form().m_pAbbBtn->isVisible());
    AddThroughPicker({"201"});
    EXPECT_EQ(
        QStringLiteral("Adding First Card succeeded,Please download again if you want to apply the configuration!"),
        LastToolkitNotice());
    EXPECT_EQ(QStringList({"201"}), Listed());
    // The column holds the controllers' guids, each followed by a comma, so a single entry ends in
    // one too.
    EXPECT_EQ("dev-A,", ColumnText("CardTable", "FirstCardDevID", "CardNo", "201"));
    // Only what is not yet a first card is offered the next time.
    EXPECT_EQ(QStringList({"101"}), Page().CandidateCardNumbers());

    // The controller refuses the documents: nothing claims success, and the next Save sends them.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    EXPECT_EQ("", Site().ReadAccess("dev-A").cards["201"].Get("enableFstCard"));
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.refuseCode = 0; });
    // The first-card mark was stored when the card was added, so the failed Save loses nothing and
    // this one sends it without a new edit.
    Page().Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ("1", Site().ReadAccess("dev-A").cards["201"].Get("enableFstCard"));

    // A reload of the stores tells the same.
    LoadStores();
    EXPECT_TRUE(Card("C-201")->IsFirstCardDevice("dev-A"));
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
}

TEST_F(FirstCardWidgetTest, ACardWhoseListIsNotStoredIsReportedAndStaysNoFirstCardEverywhere)
{
    Pick("dev-A");
    // The first card's update fails, the second's passes.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "FirstCardDevID", 1);
    AddThroughPicker({"101", "201"});
    Rowvault::Testing::ClearFailures();
    EXPECT_EQ(QStringLiteral("Adding failed. Please check the database connection."), LastToolkitNotice());
    const bool first101 = Card("C-101")->IsFirstCardDevice("dev-A");
    const bool first201 = Card("C-201")->IsFirstCardDevice("dev-A");
    // Exactly one of the two may be a first card. Both would mean that the refused update was
    // still marked in memory, and none that a single failure stopped the other card too.
    EXPECT_NE(first101, first201); // one stored, one refused
    const std::string stored = first101 ? "101" : "201";
    const std::string refused = first101 ? "201" : "101";
    EXPECT_EQ(QStringList({QString::fromStdString(stored)}), Listed());
    EXPECT_EQ("dev-A,", ColumnText("CardTable", "FirstCardDevID", "CardNo", stored));
    EXPECT_EQ("", ColumnText("CardTable", "FirstCardDevID", "CardNo", refused));
    Page().Save();
    // The controller must agree with the table: the stored card gets the mark at the Save, and the
    // refused one must not, as the user was told that it failed.
    EXPECT_EQ("1", Site().ReadAccess("dev-A").cards[stored].Get("enableFstCard"));
    EXPECT_NE("1", Site().ReadAccess("dev-A").cards[refused].Get("enableFstCard"));
    LoadStores();
    EXPECT_TRUE(Card("C-" + stored)->IsFirstCardDevice("dev-A"));
    EXPECT_FALSE(Card("C-" + refused)->IsFirstCardDevice("dev-A"));
}

TEST_F(FirstCardWidgetTest, TheHundredAndFirstCardGoesToPageTwo)
{
    std::vector<std::string> numbers;
    // Makes the numbers 5000 to 5100. The first hundred are stored as first cards of dev-A; the
    // last, 5100, is not, so that it can be added through the page.
    for (int i = 0; i < 101; ++i) {
        const std::string no = std::to_string(5000 + i);
        numbers.push_back(no);
        InsertCardRow("C-" + no, "P-ann", no, std::string(), i < 100 ? "dev-A," : std::string());
    }
    LoadStores();
    // The page offers and lists just cards that the controller holds, so all 101 have to be put
    // there before it is picked.
    Site().EditAccess("dev-A", [&numbers](Site::AccessState& s, const Site::DeviceLayout&) {
        for (const std::string& no : numbers)
            s.cards[no].cardNo = no;
    });
    Pick("dev-A");
    // Exactly 100 cards still fill a single page; the next one opens the second. This catches a
    // page count that is one too high at the full hundred.
    ASSERT_EQ(100, Page().TotalNum());
    EXPECT_EQ(1, Page().Form().m_pFirstCardCardWidget->GetTotalPage());
    Page().AddCards({"C-5100"});
    EXPECT_EQ(101, Page().TotalNum());
    // The total rises to 101 while the shown page stays at its 100 rows, so the new card isn't
    // visible until the next page is opened.
    EXPECT_EQ(100, Page().FirstCardModel()->rowCount());
    EXPECT_FALSE(Listed().contains("5100"));
    EXPECT_EQ(2, Page().Form().m_pFirstCardCardWidget->GetTotalPage());
    Page().Form().m_pFirstCardCardWidget->findChild<QToolButton*>(QStringLiteral("m_pNextBtn"))->click();
    EXPECT_EQ(QStringList({"5100"}), Listed());
}

TEST_F(FirstCardWidgetTest, TheDownloadSlotSendsTheStoredDoorsToTheCheckedControllersOnly)
{
    // The values to download have to be stored first, so dev-B is saved and the log cleared; what
    // is counted later comes from the download alone.
    Pick("dev-B");
    Mode(0)->setCurrentIndex(1);
    Minutes(0)->setText("30");
    Page().Save();
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    Site().ClearCallLog();
    T::SetExecHandler([](QDialog* dialog) {
        auto* picker = qobject_cast<Doorward::CDownLoadWidget*>(dialog);
        ASSERT_NE(nullptr, picker);
        auto* model = static_cast<QStandardItemModel*>(picker->GetTreeWidget()->GetModel());
        QStandardItem* root = model->item(0);
        ASSERT_EQ(2, root->rowCount());
        for (int r = 0; r < root->rowCount(); ++r) {
            // No controller is preselected, not even dev-B, which the page is showing. Just the
            // one checked here may receive anything.
            EXPECT_EQ(Qt::Unchecked, root->child(r)->checkState());
            if (root->child(r)->data(715).toString() == QStringLiteral("dev-B"))
                root->child(r)->setCheckState(Qt::Checked);
        }
        T::ClickConfirm(dialog);
    });
    Page().PressDownload();
    T::SetExecHandler(nullptr);
    EXPECT_EQ(0, Sent("dev-A", 4007));
    EXPECT_EQ(1, Sent("dev-B", 4007));
    EXPECT_EQ(0, Sent("dev-B", 3002));
    const auto doors = Site().ReadAccess("dev-B").advanced.firstCardDoors;
    // The doors are keyed by their number on the controller, counted from 1, and hold the mode and
    // the minutes: table row 0 with "Normal Open" and 30 becomes door 1 with (1, 30).
    ASSERT_EQ(1u, doors.count(1));
    EXPECT_EQ(std::make_pair(1, 30), doors.at(1));
}

TEST_F(FirstCardWidgetTest, APermissionDownloadToTheShownControllerMakesItsCardsReadAgain)
{
    Pick("dev-A");
    ASSERT_FALSE(Page().CardsReadPending());
    Doorward::CAcessGroupManager* groups = Keel::CSingleton<Doorward::CAcessGroupManager>::Instance();
    Doorward::CRefPtr<Doorward::CAcessGroup> other = groups->AddAcessGroup("B only", "", "", "", false);
    Doorward::CRefPtr<Doorward::CAcessGroup> mine = groups->AddAcessGroup("A doors", "", "", "", false);
    ASSERT_TRUE(other && mine);
    // One group has a door on the other controller and one on the shown controller. The page has
    // to go from the group in a notification to its doors to see whether dev-A is touched.
    other->AddDoor(7, "dev-B", true);
    mine->AddDoor(8, "dev-A", true);
    struct Row {
        const char* name;
        int kind;
        std::string group;
        bool reread;
    };
    // The row that sets the mark has to come last, because the mark stays set until the cards are
    // used again. The first row names the right group and is still ignored, since kind 0 reports
    // progress.
    const Row rows[] = {
        {"progress", 0, mine->GetAcessGroupID(), false},
        {"another controller", 1, other->GetAcessGroupID(), false},
        {"unknown group", 1, "no-such-group", false},
        {"the shown controller", 1, mine->GetAcessGroupID(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Doorward::CDoorAccessDownloadMgrObserver::Param p;
        p.iKind = row.kind;
        p.strGroupGUID = row.group;
        Page().Observer()->OnNotify(p);
        // The observer passes the notification on through the event queue. Without this the check
        // below would run before the page has handled it.
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(row.reread, Page().CardsReadPending());
    }
    // The next use reads the controller again: a card it took since is offered.
    Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) { s.cards["401"].cardNo = "401"; });
    EXPECT_TRUE(Page().CandidateCardNumbers().contains("401"));
}

TEST_F(FirstCardWidgetTest, APressInAMinutesCellOrAModeChangeMakesItsRowCurrent)
{
    Pick("dev-A");
    Mode(1)->setCurrentIndex(1);
    EXPECT_EQ(1, Page().Form().m_pFirstCardDoorWidget->currentIndex().row());
    auto* cell = qobject_cast<Doorward::CLineWidget*>(Page().Form().m_pFirstCardDoorWidget->GetItemWidget(0, 2));
    ASSERT_NE(nullptr, cell);
    // The number sent is not the row: the cell of row 0 sends 3, and row 0 has to become the
    // current one. Row 1 was current before, so the change can be seen.
    emit cell->SignalMousePress(3);
    EXPECT_EQ(0, Page().Form().m_pFirstCardDoorWidget->currentIndex().row());
    // A header click puts the list's first row alone in the cached selection.
    Page().AddCards({"C-101", "C-201"});
    Page().ClickHeader(1);
    EXPECT_EQ(1, Page().Form().m_pFirstCardCardWidget->GetTreeView()->GetSelectedIndexes().size());
}

TEST_F(FirstCardWidgetTest, ADoubleClickInThePickerAddsTheChosenCardAtOnce)
{
    Pick("dev-A");
    T::SetExecHandler([](QDialog* dialog) {
        auto* picker = qobject_cast<Doorward::CAddCardWidget*>(dialog);
        ASSERT_NE(nullptr, picker);
        QTreeView* view = picker->MultiPageWidget()->GetTreeView();
        ASSERT_EQ(2, view->model()->rowCount());
        view->setCurrentIndex(view->model()->index(1, 0)); // 201
        // The double click has to choose the card and close the picker by itself, since this
        // handler doesn't press OK.
        emit view->doubleClicked(view->model()->index(1, 0));
    });
    const size_t before = T::Notices().size();
    Page().PressAdd();
    T::SetExecHandler(nullptr);
    EXPECT_EQ(QStringList({"201"}), Listed());
    EXPECT_TRUE(Card("C-201")->IsFirstCardDevice("dev-A"));
    // The one new notice is the success message, so the double click did not first pass through
    // the refusal shown for an empty choice.
    ASSERT_EQ(before + 1, T::Notices().size()); // no "select one card" refusal on the way
    // Closing the picker adds nothing.
    T::SetExecHandler([](QDialog* dialog) { T::ClickCancel(dialog); });
    Page().PressAdd();
    T::SetExecHandler(nullptr);
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
}

// The controller takes the card batch and then fails it, or never answers within the bound:
// the page says the Save failed and sends the revocation again at the next Save.
TEST_F(FirstCardWidgetTest, ABatchTheControllerFailsOrLeavesUnansweredIsNotSavedAndIsSentAgain)
{
    struct Row {
        const char* name;
        void (*fault)(Site::DeviceScript&);
        std::string heldAfterFault; // the controller's first-card flag of card 101 after the faulty Save
    };
    // In the first case the controller keeps the old mark. In the second it carries out the
    // revocation but its answer is lost, so it already holds "0"; the page can't know this and has
    // to count the Save as failed as well.
    const Row rows[] = {
        {"failed batch", [](Site::DeviceScript& s) { s.failedBatches = {1}; }, "1"},
        {"no result", [](Site::DeviceScript& s) { s.dropReplies = true; }, "0"},
    };
    Doorward::CDoorAccessDownloadMgr* downloads = Keel::CSingleton<Doorward::CDoorAccessDownloadMgr>::Instance();
    // Shortens the wait for the result of a card batch to 300 ms, so the case without an answer
    // ends soon. The manager is shared with other tests, which is why the default is put back at
    // the end.
    downloads->SetCardBatchWaitLimit(300);
    QTreeView* tree = Page().Form().m_pDeviceTreeWidget->GetTreeView();
    QWidget* bar = Page().Form().m_pDoorToolWidget;
    const auto flag = [] { return Site().ReadAccess("dev-A").cards["101"].Get("enableFstCard"); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (int r = 0; r < tree->model()->rowCount(); ++r) {
            if (tree->model()->index(r, 0).data(715).toString() == QLatin1String("dev-A"))
                DoorwardTest::ClickRow(tree, tree->model()->index(r, 0));
        }
        ASSERT_EQ(2, Page().Form().m_pFirstCardDoorWidget->GetRowCount());
        // Both rows start from the same point: the card is made a first card and the controller
        // confirms it, so there is something to revoke. The row before ended with 101 revoked.
        Page().AddCards({"C-101"});
        ASSERT_TRUE(DoorwardTest::ClickButton(bar, "m_pSaveBtn"));
        ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        ASSERT_EQ("1", flag());

        Page().DeleteCards({"C-101"});
        Site().EditScript("dev-A", row.fault);
        Site().ClearCallLog();
        // A plain call without an assertion on the click; a click that missed would show in the
        // count of sent calls below.
        DoorwardTest::ClickButton(bar, "m_pSaveBtn");
        EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
        EXPECT_EQ(1, Sent("dev-A", 3002));
        EXPECT_EQ(row.heldAfterFault, flag());

        // A default script lifts whichever fault the row had set, so the next Save meets a
        // controller that behaves normally.
        Site().EditScript("dev-A", [](Site::DeviceScript& s) { s = Site::DeviceScript(); });
        Site().ClearCallLog();
        DoorwardTest::ClickButton(bar, "m_pSaveBtn");
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        EXPECT_EQ(1, Sent("dev-A", 3002)) << "the revocation again";
        EXPECT_EQ("0", flag());
        Site().ClearCallLog();
        // Repeating must stop once the controller has confirmed. The Save before was confirmed, so
        // this one has no card left to send.
        DoorwardTest::ClickButton(bar, "m_pSaveBtn");
        EXPECT_EQ(0, Sent("dev-A", 3002)) << "confirmed once, then nothing to send";
    }
    downloads->SetCardBatchWaitLimit(Doorward::CDoorAccessDownloadMgr::kDefaultCardBatchWaitMs);
}

// The minutes cell takes 1 to 1440. A number outside the range, typed on the way to another
// or shown from an older stored row, is refused at Save with the cell's tip: nothing is stored
// and nothing reaches the controller. Both ends and one past each.
TEST_F(FirstCardWidgetTest, SaveRefusesMinutesOutsideOneTo1440AndStoresAndSendsTheEnds)
{
    struct Row {
        const char* minutes;
        bool typed; // typed key by key; else shown from a stored row
        bool saved;
    };
    // The order matters. The rows that aren't typed change door rows which are already stored, and
    // these exist because the Saves with 1 and 1440 wrote them. Placed first, they would find none
    // to change.
    const Row rows[] = {
        {"0", true, false}, {"1", true, true}, {"1440", true, true}, {"1441", false, false}, {"9999", false, false},
    };
    const QString tip = QStringLiteral("Remain open duration ranges from 1 to 1440(Minute)");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.minutes);
        Doorward::CFirstCardMgr* mgr = Keel::CSingleton<Doorward::CFirstCardMgr>::Instance();
        if (!row.typed) {
            // A row an earlier release let through.
            for (const Doorward::FirstCardDoorRelInfo& stored : Stored("dev-A")) {
                Doorward::FirstCardDoorRelInfo changed = stored;
                changed.EnableFirstCard = 1;
                changed.FirstCardOpenDelay = QString::fromLatin1(row.minutes).toInt();
                bool ok = false;
                mgr->ReplaceFirstCardDoorRel(changed, ok);
                ASSERT_TRUE(ok);
            }
        }
        // The page is made anew so that it shows what is stored, not what the row before left in
        // its cells.
        Restart();
        ClickController("dev-A");
        ASSERT_EQ(2, Page().Form().m_pFirstCardDoorWidget->GetRowCount());
        if (row.typed) {
            // The mode comes before the minutes, because the cell can't be typed into until its
            // row is in "Normal Open".
            ASSERT_TRUE(DoorwardTest::PickInPopup(Mode(1), QStringLiteral("Normal Open")));
            ASSERT_TRUE(Minutes(1)->isEnabled());
            ASSERT_TRUE(DoorwardTest::TypeInto(Minutes(1), QString::fromLatin1(row.minutes)));
        }
        ASSERT_EQ(QString::fromLatin1(row.minutes), Minutes(1)->text());
        // Taken after the stored row has been prepared, so the comparison after the refused Save
        // shows the effect of that Save alone.
        const auto before = Stored("dev-A");
        const size_t tips = T::ToolTips().size();
        Info()->ClearNotices();
        Site().ClearCallLog();
        ASSERT_TRUE(ClickSave());
        if (!row.saved) {
            // One tip for the whole Save, also when both rows are invalid, as they are with 1441
            // and 9999.
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(tip, T::ToolTips().back().text);
            EXPECT_TRUE(Info()->Notices().empty());
            EXPECT_TRUE(Site().CallLog().empty()) << "nothing sent";
            const auto after = Stored("dev-A");
            ASSERT_EQ(before.size(), after.size()) << "nothing stored";
            for (size_t i = 0; i < after.size(); ++i)
                EXPECT_EQ(before[i].FirstCardOpenDelay, after[i].FirstCardOpenDelay);
            continue;
        }
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        const auto stored = Stored("dev-A");
        ASSERT_EQ(2u, stored.size());
        EXPECT_EQ(1, stored[1].EnableFirstCard);
        EXPECT_EQ(QString::fromLatin1(row.minutes).toInt(), stored[1].FirstCardOpenDelay);
        // Table row 1 is door 2 on the controller, which counts from 1. Its entry has to hold the
        // mode and the same minutes as the stored row.
        EXPECT_EQ(std::make_pair(1, QString::fromLatin1(row.minutes).toInt()),
                  Site().ReadAccess("dev-A").advanced.firstCardDoors.at(2));
    }
}

// A door stored in "Forbid Normal Open" with minutes outside 1 to 1440 (an older build or an
// imported database): its greyed cell cannot be edited, so Save does not check it and sends the
// value as stored. Choosing "Normal Open" makes the minutes count, and Save refuses them.
TEST_F(FirstCardWidgetTest, MinutesOfADoorNotInNormalOpenAreSentAsStored)
{
    Doorward::CFirstCardMgr* mgr = Keel::CSingleton<Doorward::CFirstCardMgr>::Instance();
    const QString tip = QStringLiteral("Remain open duration ranges from 1 to 1440(Minute)");
    // One value below the range and one above it, so that neither bound is checked for a locked
    // cell.
    for (const int minutes : {0, 9999}) {
        SCOPED_TRACE(minutes);
        for (int door = 1; door <= 2; ++door) {
            Doorward::FirstCardDoorRelInfo rel;
            rel.DeviceGUID = "dev-A";
            rel.DoorGUID = "dev-A:door:" + std::to_string(door);
            // Door 1 is valid, with "Normal Open" and 20 minutes, so the Save depends on door 2
            // alone, whose minutes are out of range in the mode that locks them.
            rel.EnableFirstCard = door == 1 ? 1 : 0;
            rel.FirstCardOpenDelay = door == 1 ? 20 : minutes;
            bool ok = false;
            // The first pass has to add the rows and the second finds them there, so the matching
            // call is chosen for each door.
            const bool exists = mgr->IsFirstCardDoorRelExistByDoorGUID(rel.DoorGUID, rel.DeviceGUID, ok);
            ASSERT_TRUE(ok);
            if (exists)
                mgr->ReplaceFirstCardDoorRel(rel, ok);
            else
                mgr->AddFirstCardDoorRel(rel, ok);
            ASSERT_TRUE(ok);
        }
        Restart();
        ClickController("dev-A");
        ASSERT_EQ(2, Page().Form().m_pFirstCardDoorWidget->GetRowCount());
        ASSERT_EQ(QString::number(minutes), Minutes(1)->text());
        ASSERT_FALSE(Minutes(1)->isEnabled());
        Info()->ClearNotices();
        Site().ClearCallLog();
        // Serves both Saves below: after the first the count has to be unchanged, after the second
        // exactly one higher.
        const size_t tips = T::ToolTips().size();
        ASSERT_TRUE(ClickSave());
        EXPECT_EQ(tips, T::ToolTips().size());
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        const auto stored = Stored("dev-A");
        ASSERT_EQ(2u, stored.size());
        EXPECT_EQ(0, stored[1].EnableFirstCard);
        EXPECT_EQ(minutes, stored[1].FirstCardOpenDelay);
        EXPECT_EQ(std::make_pair(1, 20), Site().ReadAccess("dev-A").advanced.firstCardDoors.at(1));
        // The controller gets 0 or 9999 just as stored; the value is neither corrected nor left
        // out on the way.
        EXPECT_EQ(std::make_pair(0, minutes), Site().ReadAccess("dev-A").advanced.firstCardDoors.at(2));

        // In "Normal Open" the minutes apply: refused with the cell's tip, nothing stored or sent.
        ASSERT_TRUE(DoorwardTest::PickInPopup(Mode(1), QStringLiteral("Normal Open")));
        ASSERT_TRUE(Minutes(1)->isEnabled());
        Info()->ClearNotices();
        Site().ClearCallLog();
        ASSERT_TRUE(ClickSave());
        ASSERT_EQ(tips + 1, T::ToolTips().size());
        EXPECT_EQ(tip, T::ToolTips().back().text);
        EXPECT_TRUE(Info()->Notices().empty());
        EXPECT_TRUE(Site().CallLog().empty()) << "nothing sent";
        // The refused mode change stays on the page alone. The stored row keeps mode 0, and the
        // next pass drops the edit with its Restart.
        EXPECT_EQ(0, Stored("dev-A").at(1).EnableFirstCard);
    }
}

// A revocation the controller failed is kept in the pending file, so a restart still sends it;
// only the controller's confirmation removes it.
TEST_F(FirstCardWidgetTest, ARevocationTheControllerFailedIsSentAgainAfterARestart)
{
    const auto flag = [] { return Site().ReadAccess("dev-A").cards["101"].Get("enableFstCard"); };
    ClickController("dev-A");
    Page().AddCards({"C-101"});
    ASSERT_TRUE(ClickSave());
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    ASSERT_EQ("1", flag());
    // The Save was confirmed and nothing was revoked, so the file holds no entry; an entry seen
    // later must come from the deletion.
    EXPECT_TRUE(PendingRevocations().empty());

    Page().DeleteCards({"C-101"});
    // The batch will fail after the card was taken off locally. The stores then no longer name 101
    // for dev-A while the controller still does, so the pending file is what still records the
    // difference.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s.failedBatches = {1}; });
    ASSERT_TRUE(ClickSave());
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
    EXPECT_EQ("", ColumnText("CardTable", "FirstCardDevID", "CardNo", "101"));
    EXPECT_EQ("1", flag()) << "the controller still opens for 101";
    EXPECT_EQ((std::map<std::string, std::vector<std::string>>{{"dev-A", {"C-101"}}}), PendingRevocations());

    // The script belongs to the simulated controller and survives Restart, so the fault has to be
    // lifted here for the next Save to be confirmed.
    Site().EditScript("dev-A", [](Site::DeviceScript& s) { s = Site::DeviceScript(); });
    Restart();
    ClickController("dev-A");
    EXPECT_TRUE(Listed().isEmpty());
    EXPECT_FALSE(Card("C-101")->IsFirstCardDevice("dev-A"));
    // Loading the page must not use up the entry: it is still there after the restart and goes
    // away once the controller has confirmed.
    EXPECT_EQ((std::map<std::string, std::vector<std::string>>{{"dev-A", {"C-101"}}}), PendingRevocations());
    Site().ClearCallLog();
    ASSERT_TRUE(ClickSave());
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(1, Sent("dev-A", 3002)) << "the revocation again";
    EXPECT_EQ("0", flag());
    EXPECT_TRUE(PendingRevocations().empty()) << "confirmed, so no longer pending";

    // A second restart shows that the removal reached the file as well. With an entry left there,
    // the new page would send the card once more.
    Restart();
    ClickController("dev-A");
    Site().ClearCallLog();
    ASSERT_TRUE(ClickSave());
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ(0, Sent("dev-A", 3002)) << "nothing left to send";
}

// The pending file can hold revocations of other cards: one that exists but cannot be read is
// not overwritten, and the Save that needs it says it failed; once the file is back it saves.
TEST_F(FirstCardWidgetTest, ASaveWhosePendingFileCannotBeReadFailsAndLeavesTheFile)
{
    const std::string path = Doorward::CPendingDeviceWork::FilePath();
    // A socket is put at the path. Opening one as a file fails even for root, where taking away
    // the read permission would not be enough.
    ASSERT_TRUE(DoorwardTest::MakeUnreadableFile(path));
    ClickController("dev-A");
    Page().AddCards({"C-101"});
    ASSERT_TRUE(ClickSave());
    EXPECT_EQ(QStringLiteral("Saving failed!"), LastNotice());
    struct stat st {};
    // lstat looks at the path itself and doesn't open it, so the check works on a file that can't
    // be read. A Save that had written a new file would have left a regular one here.
    ASSERT_EQ(0, ::lstat(path.c_str(), &st));
    EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "left as it was";

    // With the socket gone there is no file at all. That is an ordinary start, unlike a file that
    // exists and can't be read, so the same Save goes through without a new edit.
    ASSERT_EQ(0, ::unlink(path.c_str()));
    ASSERT_TRUE(ClickSave());
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
}

// Each card of a first-card Save carries its holder's department as the organisations stand at
// that Save: no group download has to run before it, and a renumbered organisation is sent
// with its new number.
TEST_F(FirstCardWidgetTest, TheCardsOfASaveCarryTheirHoldersCurrentDepartment)
{
    Doorward::OrgnizationRecord org;
    Doorward::DBSessionUtil::CopyFixedText(org.OrgID, "O-7");
    Doorward::DBSessionUtil::CopyFixedText(org.OrgName, "Works");
    org.OrgIndex = 7;
    org.ID = 7;
    org.OrgLevel = 1;
    ASSERT_TRUE(Doorward::OrgnizationSession::AddOrgnization(org));
    // The person was loaded in SetUp without a department. The row is changed in the table, so the
    // person manager is made anew and the stores are loaded again before the page is used.
    ASSERT_TRUE(Raw().Execute("UPDATE Personel SET PersonelOrgID = 'O-7' WHERE PersonelID = 'P-ann'"));
    Keel::Testing::ResetSingleton<Doorward::CPersonelManager>();
    // Reads the organisation added above, so that the holder's "O-7" can be resolved to its number
    // 7 when the card is sent.
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->Init();
    LoadStores();
    const auto sent = [](const char* attribute) { return Site().ReadAccess("dev-A").cards["101"].Get(attribute); };

    ClickController("dev-A");
    Page().AddCards({"C-101"});
    ASSERT_TRUE(ClickSave());
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ("1", sent("enableFstCard"));
    EXPECT_EQ("7", sent("departmentNo"));
    EXPECT_EQ("7", sent("schedulePlanNo"));

    // Changes the number in memory and nothing else: the record's own ID stays 7 and the card
    // isn't touched. A 9 on the controller shows that the number is taken from OrgIndex, and at
    // the time of the Save.
    Keel::CSingleton<Doorward::COrgnizationManager>::Instance()->FindOrgnization("O-7", "")->SetOrgIndex(9);
    ASSERT_TRUE(ClickSave());
    ASSERT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    EXPECT_EQ("9", sent("departmentNo"));
    EXPECT_EQ("9", sent("schedulePlanNo"));
}

} // namespace
