/*
 * Runs the card group page against a simulated site and checks three places at once: what the page
 * shows, what the local managers store, and which commands reach the controller. The fixture fills
 * the local store and the simulated controller with overlapping but different card sets, then
 * hands the page its devices through the host pointer holder. A test builds the page with
 * MakePage, selects the controller, acts, and then reads the model, the notices and the site's
 * call log. A controller must be selected before groups can be read or saved. Notices, tool tips,
 * the call log and the singletons are shared state, so tests clear or count them just before the
 * step under test.
 */
#include "ui/AdvancedConfig/MultiAuthWidget.h"

#include "GuiTestMode.h"
#include "PersonelTestSupport.h"
#include "OperatorDriver.h"

#include "logical/HostPointerHolder.h"
#include "Keel/Singleton.h"
#include "Keel/Testing.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/GroupManager.h"
#include "Viewhub/IACSDeviceManagerModel.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/NetWork/AccessDownLoadMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include "ui/AdvancedConfig/CardGroupModel.h"
#include "ui/Common/ControlToolWidget.h"
#include "ui/Common/TreeViewWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CMultiAuthWidget;
using Doorward::CRefPtr;
namespace T = TesselGUIToolkit::Testing;

// The page's success and failure messages are read back from this instance, so a test that checks
// for an absent notice must clear it first.
Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

Doorward::CMultiAuthMgr* Mgr()
{
    return Keel::CSingleton<Doorward::CMultiAuthMgr>::Instance();
}

// Checks the two static helpers without a page. The free number is the lowest unused one from 1 up
// to the limit, and 0 stands for none: {1, 2, 4} with limit 5 gives 3, while {1, 2, 3} with limit
// 3 gives 0.
TEST(MultiAuthTables, FreeNumbersAndCardGroupRemoval)
{
    EXPECT_EQ(3, CMultiAuthWidget::FreeCardGroupNumber({1, 2, 4}, 5));
    EXPECT_EQ(0, CMultiAuthWidget::FreeCardGroupNumber({1, 2, 3}, 3));
    EXPECT_EQ(1, CMultiAuthWidget::FreeCardGroupNumber({}, 5));
    EXPECT_EQ(0, CMultiAuthWidget::FreeCardGroupNumber({}, 0));
    // The two strings are parallel lists in which every entry ends with a comma: the count at a
    // position belongs to the group number at the same position.
    struct Row {
        const char* name;
        std::string groupNo, swipCount;
        bool removed;
        std::string groupAfter, swipAfter;
    };
    // Each row removes group 2. In "middle" it stands second, so the second count goes with it and
    // "3,2,1," becomes "3,1,". A group that is absent still returns true and changes nothing. In
    // "damaged" three groups face two counts, so the pairing is lost: the call returns false and
    // leaves both strings as they were.
    const Row rows[] = {
        {"middle", "1,2,3,", "3,2,1,", true, "1,3,", "3,1,"},
        {"reversed", "3,2,1,", "1,2,3,", true, "3,1,", "1,3,"},
        {"only 2", "2,", "5,", true, "", ""},
        {"absent", "1,3,", "1,1,", true, "1,3,", "1,1,"},
        {"damaged", "1,2,3,", "3,2,", false, "1,2,3,", "3,2,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The helper edits both strings in place, so it works on copies and the row keeps its
        // input.
        std::string groupNo = row.groupNo;
        std::string swipCount = row.swipCount;
        EXPECT_EQ(row.removed, CMultiAuthWidget::RemoveCardGroup(groupNo, swipCount, 2));
        EXPECT_EQ(row.groupAfter, groupNo);
        EXPECT_EQ(row.swipAfter, swipCount);
    }
}

// dev-A (two doors, at most 5 card groups) keeps cards 101, 102 (Ann), 201 (Bob) and 301 (a
// card whose holder is unknown) and 999 (no local card). Card groups 1, 2 and 4 exist.
class MultiAuthWidgetTest : public DoorwardTest::CPersonelStoreTest {
protected:
    // The order matters: the site is loaded before the device manager is built on it, and the card
    // rows are inserted before LoadStores, so that Card() can find them when the groups are
    // assigned.
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        // Must be asked before CreateInstance, since afterwards an instance exists either way.
        // TearDown destroys the controller only when this fixture was the one to create it.
        m_ownController = !TesselGUIToolkit::CObjectSingleton<CPublicClientController>::Instance();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        Keel::CSingleton<Doorward::CWeekPlanMgr>::Instance()->Init();
        Keel::CSingleton<Doorward::CHolidayGroupMgr>::Instance()->Init();
        Keel::CSingleton<Doorward::CSchedulePublicMgr>::Instance()->Init();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        // This limit is what the Add button is later measured against.
        a.caps.cardGroupLimit = 5;
        spec.devices = {a};
        Site().Load(spec);
        // Writes the cards straight into the simulated controller, apart from the local store
        // filled below. The two sets differ on purpose: 999 exists only here and 401 only locally.
        Site().EditAccess("dev-A", [](Site::AccessState& s, const Site::DeviceLayout&) {
            for (const char* no : {"101", "102", "201", "301", "999"})
                s.cards[no].cardNo = no;
        });
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder is given a raw pointer while the fixture keeps ownership, so TearDown has to
        // clear the holder before it frees the manager.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        m_groups = std::make_unique<Viewhub::CGroupManager>();
        Doorward::CHostPointerHolder::Instance()->SetGroupManager(static_cast<orvane::IGroupManager*>(m_groups.get()));
        InsertPersonelRow("P-ann", "Ann", "1");
        InsertPersonelRow("P-bob", "Bob", "2");
        InsertCardRow("C-101", "P-ann", "101");
        InsertCardRow("C-102", "P-ann", "102");
        InsertCardRow("C-201", "P-bob", "201");
        // No person row is inserted for P-gone, which makes 301 a card without a known holder.
        InsertCardRow("C-301", "P-gone", "301");
        InsertCardRow("C-401", "P-bob", "401"); // local, not on the controller
        LoadStores();
        // Number 3 is left out, so the existing groups have a gap and two places remain below the
        // limit of five.
        for (int id : {1, 2, 4}) {
            Doorward::MultiAuthCardGroupInfo group;
            group.DeviceGUID = "dev-A";
            group.CardGroupName = "G" + std::to_string(id);
            group.CardGroupID = id;
            group.ValidBeginTime = 0;
            group.ValidEndTime = 86400;
            ASSERT_TRUE(Mgr()->AddCardGroup(group));
        }
        // Puts four cards in group 2 and leaves Bob's C-201 out. C-401 is a member locally but is
        // not on the controller, so it separates the stored membership from the count the page
        // shows.
        for (const char* id : {"C-101", "C-102", "C-301", "C-401"})
            ASSERT_TRUE(Card(id)->SetCardGroup("dev-A", 2, true));
    }
    // Takes things down from the user to the used: the page first, then its host, then the
    // holder's pointers, and only then the managers behind them.
    void TearDown() override
    {
        // The page is a child of the host, and a Qt parent deletes its children. Releasing the
        // host first would delete the page while m_page still owns it.
        m_page.reset();
        m_host.reset();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        Doorward::CHostPointerHolder::Instance()->SetGroupManager(nullptr);
        m_groups.reset();
        m_devices.reset();
        if (m_ownController)
            TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Site().Reset();
        T::Reset();
        // The schedule singletons are reset in the reverse of the order in which SetUp initialised
        // them.
        Keel::Testing::ResetSingleton<Doorward::CSchedulePublicMgr>();
        Keel::Testing::ResetSingleton<Doorward::CHolidayGroupMgr>();
        Keel::Testing::ResetSingleton<Doorward::CWeekPlanMgr>();
        CPersonelStoreTest::TearDown();
    }
    static Site::CSite& Site() { return Site::CSite::Instance(); }
    // Looks up by the record's id, such as "C-101", not by the card number "101".
    static CRefPtr<Doorward::CCard> Card(const std::string& id)
    {
        return Keel::CSingleton<Doorward::CCardManager>::Instance()->GetCardByID(id);
    }
    // Needs m_page to be empty: replacing m_host deletes the old host together with its child
    // page, so a test that builds a second page must reset m_page beforehand.
    CMultiAuthWidget& MakePage(bool right = true)
    {
        m_host = std::make_unique<QWidget>();
        m_page.reset(new CMultiAuthWidget(m_host.get()));
        m_host->resize(1100, 700);
        m_page->resize(1100, 700);
        m_host->show();
        m_page->SetEnable(right);
        return *m_page;
    }
    // Selects a controller without the mouse: finds the top-level row by its device GUID, makes it
    // current and emits the selection signal itself. An unknown GUID is reported as a test failure
    // instead of passing silently.
    void Click(const std::string& guid)
    {
        Viewhub::CIACSDeviceManagerModel* model = m_page->DeviceModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            if (index.data(Viewhub::OwnerDeviceGuidRole).toString().toStdString() == guid) {
                m_page->Form().m_pDeviceTreeWidget->SetCurrentIndexDirect(index);
                emit m_page->Form().m_pDeviceTreeWidget->SignalItemSelected(index);
                return;
            }
        }
        ADD_FAILURE() << "no controller " << guid;
    }
    QString Members(int group) const
    {
        const QAbstractItemModel* model = m_page->CardGroupModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data(CMultiAuthWidget::kKeyRole).toInt() == group)
                return model->index(r, 2).data().toString();
        }
        return QStringLiteral("<none>");
    }
    // Reduces the call log to the two commands a Save sends to dev-A, in call order: 4006 carries
    // the configuration and 3002 the cards. Other calls are dropped, so reads do not disturb the
    // comparison.
    std::vector<int> Commands() const
    {
        std::vector<int> out;
        for (const Site::CallEntry& call : Site().CallLog()) {
            if (call.device == "dev-A" && (call.command == 4006 || call.command == 3002))
                out.push_back(call.command);
        }
        return out;
    }
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    // Emits the signal directly, so the page's handler runs even while the button is disabled.
    // That lets a test prove that the handler itself refuses, not just the button.
    void Save() { emit m_page->Form().m_pCardGroupWidget->SignalSaveBtnClicked(); }

    // The members below are declared in order of use, so that automatic destruction in reverse
    // order also frees the page before its host and the managers.
    bool m_ownController = false;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<Viewhub::CGroupManager> m_groups;
    std::unique_ptr<QWidget> m_host;
    std::unique_ptr<CMultiAuthWidget> m_page;
};

// Names and counts follow different rules. Group 2 counts 101, 102 and 301, which gives 3, but
// names only Ann, because the name list skips repeats and cards without a holder. An existing
// group without members still has an entry in MemberCounts, with the value 0.
TEST_F(MultiAuthWidgetTest, MembersCountEveryListedCardAndNameEachPersonOnce)
{
    MakePage();
    Click("dev-A");
    ASSERT_TRUE(m_page->IsCardListRead());
    EXPECT_EQ(3, m_page->CardGroupModel()->rowCount());
    EXPECT_EQ(QStringLiteral("Ann"), Members(2)); // 101 and 102 name Ann once; 301 has no holder
    EXPECT_EQ(3, m_page->MemberCounts().at(2));   // 401 is not on the controller
    EXPECT_EQ(QString(), Members(1));
    EXPECT_EQ(0, m_page->MemberCounts().at(1));
}

TEST_F(MultiAuthWidgetTest, CardsInSeveralGroupsCountInEachAndNameTheirHolderOncePerGroup)
{
    // With the memberships from SetUp, group 1 now holds 101, group 2 holds 101, 102 and 301, and
    // group 4 holds 101, 102, 201 and 301. That gives the counts 1, 3 and 4 below.
    ASSERT_TRUE(Card("C-101")->SetCardGroup("dev-A", 1, true));
    for (const char* id : {"C-101", "C-102", "C-201", "C-301"})
        ASSERT_TRUE(Card(id)->SetCardGroup("dev-A", 4, true));
    MakePage();
    Click("dev-A");
    struct Row {
        int group;
        QString names;
        int count;
    };
    const std::vector<Row> shown = {
        {1, QStringLiteral("Ann"), 1},
        {2, QStringLiteral("Ann"), 3},
        {4, QStringLiteral("Ann,Bob"), 4},
    };
    for (const Row& row : shown) {
        EXPECT_EQ(row.names, Members(row.group)) << row.group;
        EXPECT_EQ(row.count, m_page->MemberCounts().at(row.group)) << row.group;
    }
    // A renamed Bob: only the rows naming him are rebuilt, counting cards with a holder.
    Doorward::IPersonelManagerObserver::Param renamed;
    renamed.iChangeType = 3;
    renamed.strPersonelName = "Bob";
    m_page->OnPersonelManagerState(renamed);
    // The notice only schedules the rebuild, so the event loop has to run before the counts are
    // read.
    QApplication::processEvents();
    // Group 4 goes from 4 to 3 because its row names Bob and is rebuilt from 101, 102 and 201.
    EXPECT_EQ(3, m_page->MemberCounts().at(4)) << "the holderless 301 is left out";
    // Group 2 still includes 301 in its 3. Had this row been rebuilt as well, the count would be
    // 2.
    EXPECT_EQ(3, m_page->MemberCounts().at(2)) << "a row not naming Bob keeps its count";
    EXPECT_EQ(QStringLiteral("Ann,Bob"), Members(4));
}

TEST_F(MultiAuthWidgetTest, AddProposesTheFreeNumberUntilTheLimit)
{
    MakePage();
    Click("dev-A");
    // Stands in for the user while the dialog runs and turns it down at once.
    T::SetExecHandler([](QDialog* dialog) { dialog->reject(); });
    // The dialog is refused: nothing is added, so the number stays 3.
    m_page->Form().m_pAddBtn_Card->click();
    EXPECT_EQ(3, m_page->CardGroupModel()->rowCount());
    // Two more groups fill the limit of five.
    for (int id : {3, 5}) {
        // Adds the groups through the manager and not through the page, which brings the total to
        // five without any dialog.
        Doorward::MultiAuthCardGroupInfo group;
        group.DeviceGUID = "dev-A";
        group.CardGroupName = "G" + std::to_string(id);
        group.CardGroupID = id;
        group.ValidEndTime = 86400;
        ASSERT_TRUE(Mgr()->AddCardGroup(group));
    }
    // Selects the controller again now that groups 1 to 5 exist, so the page works with the full
    // set.
    Click("dev-A");
    // From here on a dialog that opens is itself the failure: the limit has to be checked before
    // it is shown.
    T::SetExecHandler([](QDialog*) { ADD_FAILURE() << "the dialog opened past the limit"; });
    m_page->Form().m_pAddBtn_Card->click();
    T::SetExecHandler(nullptr);
    EXPECT_EQ(QStringLiteral("Only support 5 card groups"), LastNotice());
}

TEST_F(MultiAuthWidgetTest, SaveSendsTheConfigurationThenTheCardsAndARefusalStopsFirst)
{
    MakePage();
    Click("dev-A");
    // Cleared after the selection, so the log holds only what Save causes.
    Site().ClearCallLog();
    Save();
    EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
    // The comparison includes the order: the configuration has to go out before the cards.
    EXPECT_EQ((std::vector<int>{4006, 3002}), Commands());

    Site::DeviceScript refuse;
    // Makes the controller refuse what it is sent, so the first step of the Save fails.
    refuse.refuseCode = 23;
    Site().SetScript("dev-A", refuse);
    Site().ClearCallLog();
    Save();
    EXPECT_TRUE(LastNotice().startsWith(QStringLiteral("Saving failed!")));
    EXPECT_GT(LastNotice().size(), QStringLiteral("Saving failed!").size()); // the host's text follows
    // Whether the refused configuration call is logged is left open. The rule is that no card
    // command may follow it.
    for (int command : Commands())
        EXPECT_NE(3002, command);
}

TEST_F(MultiAuthWidgetTest, AFailedCardReadKeepsSaveOff)
{
    MakePage();
    // Taken offline before the selection, so the card list can't be read.
    Site().SetOnline("dev-A", false);
    Click("dev-A");
    EXPECT_FALSE(m_page->IsCardListRead());
    EXPECT_FALSE(m_page->Form().m_pCardGroupWidget->IsSaveBtnEnabled());
    // Back online before the Save, so an empty command list shows that the page refused and not
    // that the controller was out of reach.
    Site().SetOnline("dev-A", true);
    Site().ClearCallLog();
    Save();
    EXPECT_TRUE(Commands().empty());
}

// Deleting a group has to reach three places: the membership of each card, the group record, and
// the door's auth groups that refer to it.
TEST_F(MultiAuthWidgetTest, DeletingAGroupClearsItsBitOnEveryCardAndTheAuthGroups)
{
    Doorward::AuthGroupInfo auth;
    auth.DeviceGUID = "dev-A";
    auth.DoorNo = 1;
    // Group 2 stands second, so the second count has to go with it: "1,2,4," with "3,2,1," becomes
    // "1,4," with "3,1,".
    auth.GroupNo = "1,2,4,";
    auth.SwipCount = "3,2,1,";
    ASSERT_TRUE(Mgr()->AddAuthGroup(auth));
    MakePage();
    Click("dev-A");
    Doorward::CMultiTreeView* table = m_page->Form().m_pTable_Card;
    // Row 1 is group 2, as the table lists groups 1, 2 and 4 in that order.
    table->selectionModel()->select(m_page->CardGroupModel()->index(1, 0),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The answer has to be queued before the click, because the page asks for confirmation while
    // it handles the click.
    T::ScriptAnswers({1});
    m_page->Form().m_pDeleteBtn_Card->click();
    EXPECT_EQ(QStringLiteral("<none>"), Members(2));
    // C-401 is checked too: a card that is not on the controller must also lose its membership,
    // although the page never counted it.
    for (const char* id : {"C-101", "C-102", "C-301", "C-401"})
        EXPECT_FALSE(Card(id)->IsInCardGroup("dev-A", 2)) << id;
    std::vector<Doorward::MultiAuthCardGroupInfo> groups;
    Mgr()->GetCardGroups(groups, "dev-A");
    EXPECT_EQ(2u, groups.size());
    std::vector<Doorward::AuthGroupInfo> auths;
    Mgr()->GetAuthGroups(auths, "dev-A");
    ASSERT_EQ(1u, auths.size());
    EXPECT_EQ("1,4,", auths[0].GroupNo);
    EXPECT_EQ("3,1,", auths[0].SwipCount);
    // The stored masks agree after a reload.
    LoadStores();
    EXPECT_FALSE(Card("C-401")->IsInCardGroup("dev-A", 2));
}

// Person notices can come in bursts, and each rebuild covers the whole change, so 50 notices
// within one turn of the event loop must end in a single rebuild.
TEST_F(MultiAuthWidgetTest, PersonNoticesRebuildOncePerTurn)
{
    MakePage();
    Click("dev-A");
    // Taken after the selection, so only rebuilds caused by the notices are counted.
    const int before = m_page->RebuildCount();
    for (int i = 0; i < 50; ++i) {
        Doorward::IPersonelObserver::Param p;
        p.iChangeType = 8;
        m_page->OnPersonelState(p);
    }
    // The first pass runs the pending rebuild. The second would reveal another one left in the
    // queue.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(before + 1, m_page->RebuildCount());
    EXPECT_EQ(QStringLiteral("Ann"), Members(2));
}

// Without the right, the disabled buttons are only the first barrier. The test then calls the
// handlers directly to show that each of them checks the right as well.
TEST_F(MultiAuthWidgetTest, WithoutTheRightNothingIsStoredOrSent)
{
    MakePage(false);
    Click("dev-A");
    EXPECT_FALSE(m_page->Form().m_pAddBtn_Card->isEnabled());
    EXPECT_FALSE(m_page->Form().m_pCardGroupWidget->IsSaveBtnEnabled());
    Site().ClearCallLog();
    Save();
    // Calls the slot by name and so passes by the disabled Add button. The string has to match the
    // slot's name exactly.
    QMetaObject::invokeMethod(m_page.get(), "OnAddCardGroupBtnClicked");
    m_page->OnInternalEditFinished(QStringLiteral("7"));
    EXPECT_TRUE(Commands().empty());
    // No message box asked anything and, with the next check, no dialog was run.
    EXPECT_TRUE(T::Messages().empty());
    EXPECT_EQ(0, T::ExecCount());
}

// Save reports what the controller made of the card batch, not that the gateway took it.
// A failure names its cause after "Saving failed!" in the host's words.
TEST_F(MultiAuthWidgetTest, SaveWaitsForTheControllersResultOfTheCardBatch)
{
    // Each row scripts one way for the controller to treat the card batch and gives the whole
    // notice expected for it. The script is a plain function pointer, so the lambdas in the table
    // can't capture anything.
    struct Row {
        const char* name;
        void (*script)(Site::DeviceScript&);
        const char* notice;
    };
    const Row rows[] = {
        {"applied", [](Site::DeviceScript&) {}, "Saving succeeded."},
        {"failed batch", [](Site::DeviceScript& s) { s.failedBatches = {1}; },
         "Saving failed!The device refused the operation."},
        {"a card the device refused with its own code",
         [](Site::DeviceScript& s) {
             // The 17 at the end of the expected notice is the code scripted here for this one
             // card.
             s.cardErrors["201"] = {17, "card store full"};
         },
         "Saving failed!Error 7, 17."},
        {"cards left out of a successful answer",
         [](Site::DeviceScript& s) {
             // The answer reports success but leaves out all the cards that also have a local
             // record. The page must treat silence about a card as a failure.
             s.skippedCards = {"101", "102", "201", "301"};
         },
         "Saving failed!The device refused the operation."},
        {"no result", [](Site::DeviceScript& s) { s.dropReplies = true; },
         "Saving failed!The device did not answer in time."},
        {"late result", [](Site::DeviceScript& s) { s.replyDelayMs = 60000; },
         "Saving failed!The device did not answer in time."},
    };
    Doorward::CDoorAccessDownloadMgr* downloads = Keel::CSingleton<Doorward::CDoorAccessDownloadMgr>::Instance();
    // Shortens the wait from its default so that the rows without a timely answer finish quickly.
    // The late reply is set to 60000 ms, far past this 300, and so reads like no reply at all.
    downloads->SetCardBatchWaitLimit(300);
    MakePage();
    QTreeView* tree = m_page->Form().m_pDeviceTreeWidget->GetTreeView();
    // Uses a click on the tree itself instead of the Click helper. Row 0 is the only controller on
    // the site.
    DoorwardTest::ClickRow(tree, tree->model()->index(0, 0));
    ASSERT_TRUE(m_page->IsCardListRead());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Site::DeviceScript script;
        // Starts from a fresh script in every round, so no fault carries over from the row before.
        row.script(script);
        Site().SetScript("dev-A", script);
        Site().ClearCallLog();
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pCardGroupWidget, "m_pSaveBtn"));
        // Both commands go out in every row, even the failing ones: these failures arise only
        // after the cards were sent.
        EXPECT_EQ((std::vector<int>{4006, 3002}), Commands());
        EXPECT_EQ(QString::fromLatin1(row.notice), LastNotice());
    }
    // An empty script restores the controller's normal answers.
    Site().SetScript("dev-A", Site::DeviceScript());
    // The limit lives in a singleton that the fixture does not reset, so it is put back here for
    // later tests.
    downloads->SetCardBatchWaitLimit(Doorward::CDoorAccessDownloadMgr::kDefaultCardBatchWaitMs);
}

// The interval field takes 1 to 255. Every edit is stored in the door's groups, but Save sends a
// number outside the range nowhere and shows the field's tip. Both ends and one past each.
TEST_F(MultiAuthWidgetTest, SaveRefusesAnIntervalOutsideOneTo255AndSendsTheEnds)
{
    // Starts with one group on door 1 and an interval within the range, so each round has a stored
    // value to change.
    Doorward::AuthGroupInfo auth;
    auth.DeviceGUID = "dev-A";
    auth.DoorNo = 1;
    auth.Internal = 30;
    auth.GroupNo = "1,";
    auth.SwipCount = "1,";
    ASSERT_TRUE(Mgr()->AddAuthGroup(auth));
    struct Row {
        const char* interval;
        bool typed; // typed key by key; else shown from a stored group
        bool sent;
    };
    const Row rows[] = {
        {"0", true, false},
        {"1", true, true},
        {"255", true, true},
        {"256", false, false},
    };
    // Returns -1 unless exactly one group is stored. No row uses that value, so a lost or doubled
    // group also fails the comparison.
    const auto stored = [] {
        std::vector<Doorward::AuthGroupInfo> groups;
        Mgr()->GetAuthGroups(groups, "dev-A");
        return groups.size() == 1 ? groups[0].Internal : -1;
    };
    MakePage();
    QTreeView* tree = m_page->Form().m_pDeviceTreeWidget->GetTreeView();
    TesselGUIToolkit::CLineEdit* field = m_page->Form().m_pLineEdit_Internal;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.interval);
        const int value = QString::fromLatin1(row.interval).toInt();
        // The value goes into the store before the controller is selected, so the page loads 256
        // into the field without any key being typed.
        if (!row.typed) {
            std::vector<Doorward::AuthGroupInfo> groups;
            Mgr()->GetAuthGroups(groups, "dev-A");
            ASSERT_EQ(1u, groups.size());
            groups[0].Internal = value;
            ASSERT_TRUE(Mgr()->SaveAuthGroup(groups[0]));
        }
        // Selecting the controller in every round makes the field show the stored group before
        // anything is typed.
        ASSERT_TRUE(DoorwardTest::ClickRow(tree, tree->model()->index(0, 0)));
        if (row.typed) {
            ASSERT_TRUE(DoorwardTest::TypeInto(field, QString::fromLatin1(row.interval)));
        }
        ASSERT_EQ(QString::fromLatin1(row.interval), field->text());
        EXPECT_EQ(value, stored()) << "stored at each edit";
        // Tool tips pile up over the rounds, so the check compares against the number before this
        // Save.
        const size_t tips = T::ToolTips().size();
        Info()->ClearNotices();
        Site().ClearCallLog();
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pCardGroupWidget, "m_pSaveBtn"));
        // Save must leave the stored interval alone, whether it is sent or refused.
        EXPECT_EQ(value, stored());
        if (!row.sent) {
            // An assertion, because the next line reads the last tip and needs one to be there.
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(QStringLiteral("Ranges from 1 to 255."), T::ToolTips().back().text);
            EXPECT_TRUE(Commands().empty()) << "nothing sent";
            // A refused interval shows just the tip: neither a success nor a failure notice
            // appears.
            EXPECT_TRUE(Info()->Notices().empty());
            continue;
        }
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        EXPECT_EQ((std::vector<int>{4006, 3002}), Commands());
        // The interval arrives as the swipe timeout of door 1, so the rows for 1 and 255 have to
        // read back as exactly those numbers.
        EXPECT_EQ(value, Site().ReadAccess("dev-A").advanced.doorVerify[1].swipeTimeout);
    }
}

// An interval refused on door 1 stays stored there (each edit is stored); a Save from door 2
// still carries it in the controller's document, so it is refused too: door 1 is shown with the
// field's tip, and nothing is sent. Door 2 with and without groups of its own.
TEST_F(MultiAuthWidgetTest, SaveFromAnotherDoorRefusesTheIntervalStoredForTheFirst)
{
    for (const bool door2Groups : {false, true}) {
        SCOPED_TRACE(door2Groups ? "door 2 has a group" : "door 2 has none");
        std::vector<Doorward::AuthGroupInfo> old;
        Mgr()->GetAuthGroups(old, "dev-A");
        // Both rounds share one fixture, so groups left by the first are removed before the second
        // sets up its own.
        for (const Doorward::AuthGroupInfo& g : old)
            ASSERT_TRUE(Mgr()->DeleteAuthGroup(g.GUID));
        // Creates a group for door 1 only, or one each for doors 1 and 2, all with the interval
        // 30.
        for (int door = 1; door <= (door2Groups ? 2 : 1); ++door) {
            Doorward::AuthGroupInfo auth;
            auth.DeviceGUID = "dev-A";
            auth.DoorNo = door;
            auth.Internal = 30;
            auth.GroupNo = "1,";
            auth.SwipCount = "1,";
            ASSERT_TRUE(Mgr()->AddAuthGroup(auth));
        }
        // Remembered to show later that the refused Saves wrote nothing. In the second round this
        // is the 45 saved at the end of the first.
        const int before = Site().ReadAccess("dev-A").advanced.doorVerify[1].swipeTimeout;
        MakePage();
        QTreeView* tree = m_page->Form().m_pDeviceTreeWidget->GetTreeView();
        TesselGUIToolkit::CLineEdit* field = m_page->Form().m_pLineEdit_Internal;
        TesselGUIToolkit::CComboBox* doors = m_page->Form().m_pComboBox_Door;
        ASSERT_TRUE(DoorwardTest::ClickRow(tree, tree->model()->index(0, 0)));
        ASSERT_EQ(QStringLiteral("Door 1"), doors->currentText());
        ASSERT_TRUE(DoorwardTest::TypeInto(field, QStringLiteral("999")));
        // Log and notices are cleared once, ahead of both refused Saves, so the empty checks
        // further down cover the two together.
        Site().ClearCallLog();
        Info()->ClearNotices();
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pCardGroupWidget, "m_pSaveBtn"));
        ASSERT_EQ(QStringLiteral("Ranges from 1 to 255."), T::ToolTips().back().text);

        ASSERT_TRUE(DoorwardTest::PickInPopup(doors, QStringLiteral("Door 2")));
        // Door 2 shows 30 in both rounds, whether from its own group or with no group at all. The
        // 999 of door 1 must not carry over.
        ASSERT_EQ(QStringLiteral("30"), field->text());
        const size_t tips = T::ToolTips().size();
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pCardGroupWidget, "m_pSaveBtn"));
        // Exactly one more tip, raised by the Save from door 2 although the field there showed a
        // valid number.
        ASSERT_EQ(tips + 1, T::ToolTips().size());
        EXPECT_EQ(QStringLiteral("Ranges from 1 to 255."), T::ToolTips().back().text);
        EXPECT_EQ(QStringLiteral("Door 1"), doors->currentText()) << "the door whose interval is refused";
        EXPECT_EQ(QStringLiteral("999"), field->text());
        EXPECT_TRUE(Commands().empty()) << "nothing sent";
        EXPECT_TRUE(Info()->Notices().empty());
        EXPECT_EQ(before, Site().ReadAccess("dev-A").advanced.doorVerify[1].swipeTimeout);

        // Mended on door 1, the Save goes through and the controller holds it.
        ASSERT_TRUE(DoorwardTest::TypeInto(field, QStringLiteral("45")));
        // The page was moved to door 1 by the refusal, so the new interval went to the door that
        // needed it and the same button now succeeds.
        ASSERT_TRUE(DoorwardTest::ClickButton(m_page->Form().m_pCardGroupWidget, "m_pSaveBtn"));
        EXPECT_EQ(QStringLiteral("Saving succeeded."), LastNotice());
        EXPECT_EQ(45, Site().ReadAccess("dev-A").advanced.doorVerify[1].swipeTimeout);
        // Releases the page before the next round, because MakePage replaces the host and would
        // otherwise delete a page that m_page still owns.
        m_page.reset();
    }
}

} // namespace
