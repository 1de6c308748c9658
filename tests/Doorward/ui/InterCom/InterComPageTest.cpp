// The intercom page over the stores and the simulated site: its registry place, rights and
// tab icons, the households of the organisation tree, calls placed and received through
// simulated stations, the busy answer, the call-back from the live call log and that log's rows.
#include "GuiTestMode.h"
#include "OperatorDriver.h"
#include "PersonelTestSupport.h"

#include "logical/HostPointerHolder.h"
#include "controller/InterCom/HouseHoldModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Orgnization/OrgnizationManagerDelegate.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InterCom/InterComFrame.h"
#include "ui/InterCom/VideoIntercom/DialDialog.h"
#include "ui/InterCom/VideoIntercom/DialLogManager.h"
#include "ui/InterCom/VideoIntercom/DialLogWidget.h"
#include "ui/InterCom/VideoIntercom/DialWidget.h"
#include "ui/InterCom/VideoIntercom/IntercomClock.h"
#include "ui/InterCom/VideoIntercom/RingSound.h"
#include "ui/InterCom/VideoIntercom/VideoIntercomMgr.h"
#include "ui/InterCom/VideoIntercom/UserSelectWnd.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/OrgnizationFrame.h"
#include "ui/Personel/OrgnizationTreeview.h"
#include "ui/Personel/PersonelExtend.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Quillon/IntercomTesting.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/MutilColumnFilterProxyModel.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/ExpandTreeView.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/SiteDeviceManager.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>

namespace DoorwardTest {
namespace {

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}
// This manager is one instance for the whole process, so the fixture uninitialises it before and
// after a test to keep call records from carrying over.
CDialLogManager* Calls()
{
    return Keel::CSingleton<CDialLogManager>::Instance();
}

// Makes no sound and just remembers whether it was told to play. The factory set in SetUp builds a
// new one for each request and ignores the sound name.
class CSilentRing : public IRingSound {
public:
    void Play() override { m_bPlaying = true; }
    void Stop() override { m_bPlaying = false; }
    bool IsPlaying() const override { return m_bPlaying; }
    bool m_bPlaying = false;
};

// Time stands still until a test changes m_now, which lets the tests compare the time of a logged
// call exactly instead of within a tolerance.
class CFixedClock : public IEventClock {
public:
    int64_t Now() const override { return m_now; }
    int64_t m_now = 1700000000;
};

// Puts the real page on top of the person stores and a simulated site of two indoor stations and
// one door station. A typical test calls Seed for the organisations and households, Listen for
// each station that takes part, then MakeFrame, and after that drives the page as an operator or
// sends commands as a station.
class InterComPageTest : public CPersonelStoreTest {
protected:
    void SetUp() override
    {
        // The order matters from here on: the stores come first, then the ring and clock
        // replacements, then the site, the device manager that works over it, and the controller.
        // The frame is left to MakeFrame, because a test may want to change rights or devices
        // before the page is constructed.
        CPersonelStoreTest::SetUp();
        StartGuiTestMode(20000);
        SetRingSoundFactory([](const QString&) { return std::make_unique<CSilentRing>(); });
        // The address of a fixture member is handed over, so TearDown has to take it back before
        // the fixture is destroyed.
        SetIntercomClock(&m_clock);
        Site::SiteLayout spec;
        for (const char* guid : {"IN-1", "IN-2"}) {
            Site::DeviceLayout d = Site::MakeDevice(guid, std::string("Indoor ") + guid, "IndoorStation");
            d.ip = std::string("10.0.0.") + (guid[3] == '1' ? "11" : "12");
            spec.devices.push_back(d);
        }
        Site::DeviceLayout door = Site::MakeDevice("DOOR-1", "Gate station", "DoorStation");
        door.ip = "10.0.0.20";
        spec.devices.push_back(door);
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        // Uninitialising first lets Init start afresh even if something earlier in the process has
        // already initialised the manager.
        Calls()->UnInit();
        Calls()->Init();
    }
    // Takes things down from the user inwards: the frame goes first because it uses the
    // controller, the device manager and the call log. Pointers registered with longer-lived
    // objects are cleared before the objects behind them are freed.
    void TearDown() override
    {
        m_frame.reset();
        // Delivers what the destroyed frame left queued while the managers those notices may refer
        // to still exist.
        Settle();
        Calls()->UnInit();
        // The controller was given a raw pointer to the delegate, so it must let go of it before
        // the delegate is freed. The check covers a SetUp that stopped before the controller was
        // created.
        if (m_controller)
            m_controller->SetOrgnizationExManager(nullptr);
        m_delegate.reset();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        // The holder keeps a plain pointer too, hence null is set before m_devices is reset.
        CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Quillon::Testing::ResetIntercom();
        Site::CSite::Instance().Reset();
        SetIntercomClock(nullptr);
        SetRingSoundFactory(nullptr);
        T::Reset();
        CPersonelStoreTest::TearDown();
    }

    // Runs the pending work to its end: first the notification loop, whose handlers may post Qt
    // events, then those posted events, then the remaining ones. Tests call it after changing a
    // store, because the page learns of such changes through queued notices. A failed flush ends
    // this helper but not the calling test.
    void Settle()
    {
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Root > A > A1, Root > B; households: p1 in A on IN-1, p2 in A1 in room 302 behind
    // DOOR-1, p3 in B bound to nothing.
    void Seed()
    {
        // The stores have to be loaded before the organisation manager initialises, and the
        // organisations have to exist before people are added to them, since each person carries
        // the id of an organisation.
        LoadStores();
        Orgs()->Init();
        m_root = Orgs()->AddOrgnization("Root", "", "", 1, true);
        ASSERT_TRUE(m_root);
        m_a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true)->GetOrgID();
        m_a1 = Orgs()->AddOrgnization("A1", m_a, "", 3, true)->GetOrgID();
        m_b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true)->GetOrgID();
        m_delegate = std::make_unique<COrgnizationManagerDelegate>();
        m_controller->SetOrgnizationExManager(m_delegate.get());
        // The number after the organisation is the binding type: 2 goes with a device of the
        // person's own, 1 with a parent door station plus a room number, and 0 with no binding at
        // all.
        m_p1 = AddPerson("Ann", "1", m_a, 2, "IN-1", "", "");
        m_p2 = AddPerson("Bob", "2", m_a1, 1, "", "DOOR-1", "302");
        m_p3 = AddPerson("Cid", "3", m_b, 0, "", "", "");
        Settle();
    }
    // Returns the id the store gave the new person, which the tests use to find its row. On
    // failure it records a non-fatal error and returns an empty id, so the test carries on. The
    // page has not heard of the person until Settle has run.
    std::string AddPerson(const std::string& name, const std::string& code, const std::string& org, int bindType,
                          const std::string& device, const std::string& parent, const std::string& room)
    {
        PersonelInfo info = MakePersonelInfo(name, code, org);
        info.BindDeviceType = bindType;
        // The text members of the record are fixed-size buffers, so they are filled through the
        // copy helper and not by assignment.
        DBSessionUtil::CopyFixedText(info.BindDeviceID, device);
        DBSessionUtil::CopyFixedText(info.DeviceParentID, parent);
        DBSessionUtil::CopyFixedText(info.RoomNo, room);
        CRefPtr<CPersonel> person = Personels()->AddPersonel(info);
        EXPECT_TRUE(person);
        return person ? person->GetPersonelID() : std::string();
    }
    // The host listens to the device: its call-signalling handle opens.
    int Listen(const std::string& guid)
    {
        // The login id is what the call dialog reports as its user id, so tests compare the two to
        // see which station is being called.
        const int login = Site::CSite::Instance().LoginIdOf(guid);
        EXPECT_TRUE(m_controller->StartVideoIntercom(login));
        return login;
    }

    // Builds the page from the state as it is now. Rights and the host's device manager are looked
    // at during construction, so a test that wants them different must set them before this call.
    void MakeFrame()
    {
        m_frame = std::make_unique<CInterComFrame>(nullptr);
        m_frame->resize(1280, 800);
        Settle();
    }
    CVideoIntercomMgr* Page() { return m_frame->GetVideoIntercomMgr(); }
    // The dialog belongs to the page and is reused from call to call. It is null when the page was
    // built without a device manager.
    CDialDialog* Dialog() { return Page()->GetDialDialog(); }
    void ShowOrg(const std::string& orgId)
    {
        // The cast holds as long as the tree shows its organisation model. While a batch of
        // organisations is being added the tree has a different model, so this helper must not be
        // called then.
        auto* model = static_cast<Viewhub::COrgnizationExModel*>(Page()->GetTree()->model());
        const QModelIndex index = model->IndexOfOrg(QString::fromStdString(orgId));
        ASSERT_TRUE(index.isValid());
        Page()->GetTree()->setCurrentIndex(index);
        Settle();
    }
    // The page shown, and the organisation clicked in its tree, as the operator opens it.
    void ShowAndClickOrg(const std::string& orgId)
    {
        // Synthetic mouse clicks need a window that is really on screen, so this variant shows the
        // frame first. Its assertions end just the helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
        auto* model = static_cast<Viewhub::COrgnizationExModel*>(Page()->GetTree()->model());
        ASSERT_TRUE(DoorwardTest::ClickRow(Page()->GetTree(), model->IndexOfOrg(QString::fromStdString(orgId))));
        Settle();
    }
    // The operator clicks the call icon drawn in the household's call cell.
    bool ClickCall(const std::string& person)
    {
        CHouseHoldModel* model = Page()->GetHouseHoldModel();
        // The row is looked up in the source model and mapped through the filter. An unknown
        // person (row -1) and a row hidden by the search both come out as an invalid index,
        // reported below as a failure.
        const QModelIndex cell = Page()->GetProxy()->mapFromSource(
            model->index(model->RowOf(QString::fromStdString(person)), CHouseHoldModel::kCallColumn));
        if (!cell.isValid()) {
            ADD_FAILURE() << "household " << person << " is not shown";
            return false;
        }
        TesselGUIToolkit::CTableView* table = Page()->GetTable();
        // The icon rectangle is in viewport coordinates, so the row has to be scrolled into view
        // before its position is taken; otherwise the click could land outside the viewport.
        table->scrollTo(cell);
        return DoorwardTest::ClickAt(table->viewport(), table->IconRect(cell, TesselGUIToolkit::IconRole1).center());
    }
    // Reads the source model and not the filtered view, so a search text has no influence on what
    // this returns.
    QStringList Column(int column)
    {
        QStringList texts;
        CHouseHoldModel* model = Page()->GetHouseHoldModel();
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, column).data().toString();
        return texts;
    }
    std::vector<int> CommandsTo(const std::string& guid)
    {
        std::vector<int> commands;
        // The fifth byte of a recorded packet is the command number. A call that the operator
        // gives up before an answer, for example, reads back as {0, 1}.
        for (const auto& bytes : Quillon::Testing::IntercomStateOf(guid).commands)
            commands.push_back(bytes[4]);
        return commands;
    }
    // Runs body inside the next modal run of the call dialog, then leaves it.
    void InsideDialog(std::function<void(CDialDialog*)> body)
    {
        // The body is copied into the handler because it runs later, when something opens the
        // dialog. Bodies mostly capture locals of the test by reference, so the call has to be
        // triggered while those locals are alive. The handler stays installed until another one
        // replaces it or the test support is reset.
        T::SetExecHandler([this, body](QDialog* dialog) {
            // Other modal dialogs are left alone, so the body cannot be run on the wrong one.
            if (dialog != Dialog())
                return;
            body(Dialog());
            // Hanging up is the regular way out and ends the call properly; done(0) is the
            // fallback that closes a dialog which is still visible after that.
            if (Dialog()->isVisible())
                Dialog()->GetDialWidget()->OnSlotHangUp();
            if (Dialog()->isVisible())
                Dialog()->done(0);
        });
    }
    // The station's command, delivered as the host does (queued to the GUI thread).
    void StationSends(const std::string& guid, int command, int floor = 0, int room = 0)
    {
        // Sending fails for a station that nobody listens to or that is offline, so Listen has to
        // come first. An empty floor and room suit commands that carry no caller.
        ASSERT_TRUE(Quillon::Testing::StationSendCommand(guid, command, floor, room)) << guid;
        // The command is queued, so it is pumped here: when this returns, the page has handled it,
        // including any run of the call dialog it caused. Called from inside a dialog body, it
        // delivers the command in the middle of the running call.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    std::vector<DialLogInfo> AllCalls()
    {
        std::vector<DialLogInfo> calls;
        Calls()->GetAllDialLogs(calls);
        return calls;
    }

    CFixedClock m_clock;
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    // Owned by the object singleton and destroyed through it in TearDown, so it is a plain pointer
    // here.
    CPublicClientController* m_controller = nullptr;
    std::unique_ptr<COrgnizationManagerDelegate> m_delegate;
    std::unique_ptr<CInterComFrame> m_frame;
    CRefPtr<COrgnization> m_root;
    // Ids given out by the stores, empty until Seed has run.
    std::string m_a, m_a1, m_b, m_p1, m_p2, m_p3;
};

// Covers both ways a right reaches the page: read at construction, and applied again by
// RefreshRights on a living frame.
TEST_F(InterComPageTest, ThePageIsFifthAndWithoutTheRightAllThreeTabsAreDisabled)
{
    Seed();
    const std::vector<CFrameManager::FrameFactory> factories = CFrameManager::DefaultFactories();
    // Stops the test before index 4, the fifth entry, is read from a list that is too short.
    ASSERT_GE(factories.size(), 6u);
    std::unique_ptr<CBaseFrame> fifth(factories[4]());
    ASSERT_TRUE(fifth);
    EXPECT_EQ(fifth->GetFrameName(), QStringLiteral("InterComFrame"));
    EXPECT_EQ(fifth->GetFrameTitle(), QStringLiteral("InterCom"));
    // The frame from the factory is destroyed before the right is withdrawn, so the checks below
    // concern just the frame built afterwards.
    fifth.reset();
    Settle();

    // Withdrawn before MakeFrame so that the constructor itself has to disable the contents;
    // nothing has called RefreshRights at that point.
    m_controller->SetAcsOperRight(CInterComFrame::kIntercomRight, false);
    MakeFrame();
    TesselGUIToolkit::CTabWidget* tabs = m_frame->GetTabWidget();
    ASSERT_EQ(tabs->count(), 3);
    const QStringList texts = {"Video Intercom", "Dial Log", "Send Notice"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabs->tabText(i), texts[i]);
        EXPECT_EQ(tabs->tabToolTip(i), texts[i]);
    }
    QWidget* contents[] = {Page(), m_frame->GetDialLogWidget(), reinterpret_cast<QWidget*>(m_frame->GetInfoSendWnd())};
    EXPECT_EQ(contents[1]->parentWidget(), tabs->widget(1));
    for (QWidget* w : contents)
        EXPECT_FALSE(w->isEnabled()) << "refused at construction";
    // The frame starts out refused, so this sequence makes each step a real change and tries both
    // directions.
    for (bool granted : {true, false, true}) {
        SCOPED_TRACE(granted ? "granted" : "refused");
        m_controller->SetAcsOperRight(CInterComFrame::kIntercomRight, granted);
        m_frame->RefreshRights();
        for (QWidget* w : contents)
            EXPECT_EQ(w->isEnabled(), granted) << w->objectName().toStdString();
    }
}

// Compares the full resource path of each tab's icon after each switch, so a tab that keeps its
// selected icon is noticed as well as one that fails to get it.
TEST_F(InterComPageTest, OnlyTheCurrentTabShowsItsSelectedIcon)
{
    Seed();
    MakeFrame();
    const QString base = QStringLiteral(":/Orvane/Doorward/Images/Doorward/VideoIntercom/");
    const QStringList normal = {"videointercom.png", "DailLog.png", "sendnotice.png"};
    const QStringList selected = {"videointercom_sel.png", "DailLog_sel.png", "sendnotice_sel.png"};
    // If tab 0 is already current, Qt sends no change signal for the first entry, and the icons
    // set at construction are what is checked. Coming back to 0 at the end checks that its icon is
    // restored.
    for (int current : {0, 2, 1, 0}) {
        m_frame->GetTabWidget()->setCurrentIndex(current);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m_frame->GetTabIconPath(i), base + (i == current ? selected[i] : normal[i])) << current << i;
    }
    // Index 7 belongs to none of the three tabs, so no tab may keep a selected icon. The slot is
    // called directly because the tab widget would not report such an index by itself.
    m_frame->OnCurrentTabChanged(7);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_frame->GetTabIconPath(i), base + normal[i]);
}

// Follows one model through selection, change, addition and deletion. Settle stands after each
// store change because rows are updated by queued notices, and rows are looked up by person again
// each time since their positions may move.
TEST_F(InterComPageTest, TheTableShowsTheOrganisationAndAllBelowItAndFollowsTheNotices)
{
    Seed();
    MakeFrame();
    ShowOrg(m_a);
    // Ann sits in A itself and Bob one level down in A1, which makes two rows; Cid in B is outside
    // the branch.
    EXPECT_EQ(Column(0).size(), 2);
    CHouseHoldModel* model = Page()->GetHouseHoldModel();
    const int r1 = model->RowOf(QString::fromStdString(m_p1));
    const int r2 = model->RowOf(QString::fromStdString(m_p2));
    ASSERT_GE(r1, 0);
    ASSERT_GE(r2, 0);
    EXPECT_EQ(model->RowOf(QString::fromStdString(m_p3)), -1) << "B is not below A";
    EXPECT_EQ(model->index(r1, 1).data().toString(), QStringLiteral("Indoor IN-1"));
    EXPECT_EQ(model->index(r1, 2).data().toString(), QStringLiteral("10.0.0.11"));
    // Bob is bound through a door station, so his device and address cells both start as N/A. His
    // room number appears in the third column after a change notice, as checked further down.
    EXPECT_EQ(model->index(r2, 1).data().toString(), QStringLiteral("N/A"));
    EXPECT_EQ(model->index(r2, 2).data().toString(), QStringLiteral("N/A"));
    EXPECT_EQ(model->index(r2, 3).data(CHouseHoldModel::kPersonelIdRole).toString(), QString::fromStdString(m_p2));
    EXPECT_FALSE(model->index(r2, 3).flags() & Qt::ItemIsEditable);
    // The cell holds the whole organisation path in front of the name, so just its end is
    // compared.
    EXPECT_TRUE(model->index(r1, 0).data().toString().endsWith(QStringLiteral("Ann")));

    // A change of the parent-bound person shows its room.
    PersonelInfo info;
    // The complete record is read first and written back with one field changed, because
    // ModifyPersonel takes a whole record and blank fields would replace the existing values.
    Personels()->GetPersonelByID(m_p2)->GetPersonelInfo(info);
    DBSessionUtil::CopyFixedText(info.RoomNo, "305");
    ASSERT_TRUE(Personels()->GetPersonelByID(m_p2)->ModifyPersonel(info));
    Settle();
    EXPECT_EQ(model->index(model->RowOf(QString::fromStdString(m_p2)), 2).data().toString(), QStringLiteral("305"));

    // A person added to a shown organisation gets a row, one added elsewhere none but is
    // observed from then on; a deleted one loses its row.
    const std::string p4 = AddPerson("Dan", "4", m_a1, 2, "IN-2", "", "");
    const std::string p5 = AddPerson("Eve", "5", m_b, 2, "IN-2", "", "");
    Settle();
    EXPECT_GE(model->RowOf(QString::fromStdString(p4)), 0);
    EXPECT_EQ(model->RowOf(QString::fromStdString(p5)), -1);
    // Ann, Bob and Dan; Eve went to B. Once Ann is deleted, Bob and Dan are left.
    EXPECT_EQ(Column(0).size(), 3);
    ASSERT_TRUE(Personels()->DeletePersonel(m_p1));
    Settle();
    EXPECT_EQ(model->RowOf(QString::fromStdString(m_p1)), -1);
    EXPECT_EQ(Column(0).size(), 2);

    ShowOrg(m_b);
    // Cid and Eve. The count equals the one before the switch, so the row lookups are what prove
    // that the table really changed its organisation.
    EXPECT_EQ(Column(0).size(), 2);
    const int r3 = model->RowOf(QString::fromStdString(m_p3));
    ASSERT_GE(r3, 0);
    EXPECT_TRUE(model->index(r3, 1).data().toString().isEmpty()) << "bound to nothing";
    Personels()->GetPersonelByID(p5)->GetPersonelInfo(info);
    DBSessionUtil::CopyFixedText(info.PersonelName, "Eva");
    ASSERT_TRUE(Personels()->GetPersonelByID(p5)->ModifyPersonel(info));
    Settle();
    EXPECT_TRUE(model->index(model->RowOf(QString::fromStdString(p5)), 0).data().toString().endsWith("Eva"));
}

TEST_F(InterComPageTest, TheSearchIsTrimmedCaseBlindAndLiteral)
{
    Seed();
    MakeFrame();
    ShowOrg(m_root->GetOrgID());
    TesselGUIToolkit::CMutilColumnFilterProxyModel* proxy = Page()->GetProxy();
    struct Row {
        QString text;
        int rows;
    };
    // The root shows all three households. Blanks around "indoor in-1" and its case must not
    // matter. "N/A" stands in two cells of Bob's row but counts as one row. The star and the dot
    // show that the text is no pattern: as a wildcard the star would match everything, and as a
    // regular expression the dot would match any character, while here the dot finds just Ann's
    // address.
    const Row rows[] = {{"  indoor in-1 ", 1}, {"N/A", 1}, {"*", 0}, {"10.0.0.", 1}, {"", 3}, {".", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        // Emitting the signal skips the typing, so the filter can be checked right after it.
        emit Page()->GetSearch()->SignalFilterChanged(row.text);
        EXPECT_EQ(proxy->rowCount(), row.rows) << row.text.toStdString();
        if (row.rows > 0) {
            // The first match becomes the current row; with no match there is no row to select and
            // nothing is checked.
            EXPECT_EQ(Page()->GetTable()->currentIndex(), proxy->index(0, 0));
        }
    }
}

// Places real clicks on the call icon and checks three views of the same call: the login the
// dialog uses, its title, and the commands the station received. Ann is reached through her own
// station, Bob through the door station he lives behind.
TEST_F(InterComPageTest, TheOperatorCallsAHouseholdThroughItsStationOrItsDoorStation)
{
    Seed();
    Listen("IN-1");
    Listen("DOOR-1");
    MakeFrame();
    ASSERT_NO_FATAL_FAILURE(ShowAndClickOrg(m_a));
    TesselGUIToolkit::CTableView* table = Page()->GetTable();
    struct Row {
        std::string person;
        std::string device;
        std::vector<int> commands; // what the station got: the call, then the cancel
    };
    const Row rows[] = {{m_p1, "IN-1", {0, 1}}, {m_p2, "DOOR-1", {0, 1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        QString title;
        // Starts at a value that differs from the expected login, so a body that did not run shows
        // up as a mismatch.
        long login = -2;
        InsideDialog([&](CDialDialog* d) {
            title = d->GetTitle();
            login = d->GetDialWidget()->GetUserID();
        });
        const int before = T::ExecCount();
        // The whole call takes place inside this click: the dialog runs, the body reads it, the
        // handler hangs up. The captured locals are therefore still alive and can be checked on
        // the next lines.
        ASSERT_TRUE(ClickCall(row.person));
        EXPECT_EQ(T::ExecCount(), before + 1) << row.device;
        EXPECT_EQ(login, Site::CSite::Instance().LoginIdOf(row.device));
        EXPECT_TRUE(title.startsWith(QStringLiteral("Dial"))) << title.toStdString();
        EXPECT_EQ(CommandsTo(row.device), row.commands) << row.device;
        EXPECT_FALSE(Dialog()->isVisible());
    }
    // Clicks beside the call column call nobody: on the name and on the device.
    const int before = T::ExecCount();
    ASSERT_TRUE(DoorwardTest::ClickRow(table, Page()->GetProxy()->index(0, 0)));
    ASSERT_TRUE(DoorwardTest::ClickRow(table, Page()->GetProxy()->index(0, 1)));
    EXPECT_EQ(T::ExecCount(), before);
}

// Two households made in the person dialog of the organisation page: Dan on indoor station
// IN-2, Eve on the analog indoor station behind the door station in room 405 (whose room the
// dialog asks for first). Both are offered as households for a notice, and the household page
// calls Dan through IN-2 and Eve through the door station with her room.
TEST_F(InterComPageTest, HouseholdsBoundInThePersonDialogAreOfferedForNoticesAndCalled)
{
    Seed();
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    auto people = std::make_unique<COrgnizationFrame>(nullptr);
    people->resize(1280, 800);
    people->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(people.get()));
    Settle();
    ASSERT_TRUE(DoorwardTest::ClickRow(people->OrgTree(), people->OrgModel()->IndexOfOrg(QString::fromStdString(m_a))));
    Settle();
    struct Row {
        QString name;
        QString device; // the row picked in "Bind Device"
        QString parent; // the outdoor device picked, for the analog station
        QString room;
    };
    const Row rows[] = {{"Dan", "Indoor IN-2", "", ""}, {"Eve", "Analog Indoor Station", "Gate station", "405"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name.toStdString());
        // Runs inside the click on the add button below. An ASSERT in here leaves the handler and
        // not the test; a person that was not created is then caught by the check on dan and eve
        // after the loop.
        T::SetExecHandler([&](QDialog* d) {
            auto* dialog = qobject_cast<CAddPersonel*>(d);
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(DoorwardTest::TypeInto(DoorwardTest::FindByName(dialog, "m_pEditName"), row.name));
            // The binding controls sit on this tab, so it has to be opened before they can be
            // clicked or their visibility means anything.
            ASSERT_TRUE(DoorwardTest::ClickTab(DoorwardTest::FindByName<QTabWidget>(dialog, "m_pTabWidget"),
                                               QStringLiteral("Extend Information")));
            auto* parent =
                DoorwardTest::FindByName<TesselGUIToolkit::CMultilevelComboBox>(dialog, "m_pComboBoxParentDevice");
            EXPECT_FALSE(parent->isVisible()) << "no outdoor device before the analog station is chosen";
            ASSERT_TRUE(DoorwardTest::PickInPopup(
                DoorwardTest::FindByName<TesselGUIToolkit::CMultilevelComboBox>(dialog, "m_pComboxDev"), row.device));
            // The outdoor device box must follow the choice: it stays hidden for Dan's own station
            // and appears for Eve's analog one.
            EXPECT_EQ(parent->isVisible(), !row.parent.isEmpty());
            if (!row.parent.isEmpty()) {
                ASSERT_TRUE(DoorwardTest::PickInPopup(parent, row.parent));
                // Without a room the dialog stays.
                ASSERT_TRUE(DoorwardTest::Click(dialog->GetConfirmBtn()));
                EXPECT_TRUE(dialog->isVisible());
                const auto& notices = TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices();
                ASSERT_FALSE(notices.empty());
                EXPECT_EQ(QStringLiteral("The room no. can not be empty."), notices.back().text);
                ASSERT_TRUE(DoorwardTest::TypeInto(DoorwardTest::FindByName(dialog, "m_pEditRoomNo"), row.room));
            }
            ASSERT_TRUE(DoorwardTest::Click(dialog->GetConfirmBtn()));
        });
        ASSERT_TRUE(DoorwardTest::ClickButton(people.get(), QStringLiteral("m_pBtnAddPersonel")));
        // The handler refers to this iteration's row by reference, so it is removed before the row
        // goes out of scope.
        T::SetExecHandler(nullptr);
        Settle();
    }
    const CRefPtr<CPersonel> dan = Personels()->GetPersonelByName("Dan");
    const CRefPtr<CPersonel> eve = Personels()->GetPersonelByName("Eve");
    ASSERT_TRUE(dan && eve);
    EXPECT_EQ(2, dan->GetBindDeviceType());
    EXPECT_EQ("IN-2", dan->GetBindDeviceID());
    EXPECT_EQ(1, eve->GetBindDeviceType());
    EXPECT_EQ("DOOR-1", eve->GetDeviceParentID());
    EXPECT_EQ("405", eve->GetRoomNo());
    // Asks the database as well, since the checks above see just the objects in memory.
    EXPECT_EQ(
        1, CountRows("Personel", "PersonelName = ? AND BindDeviceID = ?", {std::string("Dan"), std::string("IN-2")}));
    EXPECT_EQ(1, CountRows("Personel", "PersonelName = ? AND DeviceParentID = ? AND RoomNo = ?",
                           {std::string("Eve"), std::string("DOOR-1"), std::string("405")}));
    people.reset();

    // The door station answers as one: an analog indoor station behind it is reached by room.
    Quillon::Testing::IntercomStation station;
    station.configured = true;
    station.kind = 1;
    Quillon::Testing::SetIntercomStation("DOOR-1", station);
    Listen("IN-2");
    Listen("DOOR-1");
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    // The notice's household choice offers both.
    ASSERT_TRUE(DoorwardTest::ClickTab(m_frame->GetTabWidget(), QStringLiteral("Send Notice")));
    std::vector<std::string> offered;
    T::SetExecHandler([&](QDialog* d) {
        auto* select = qobject_cast<CUserSelectWnd*>(d);
        ASSERT_TRUE(select);
        for (int r = 0; r < select->GetModel()->rowCount(); ++r)
            offered.push_back(
                select->GetModel()->item(r)->data(CUserSelectWnd::kPersonIdRole).toString().toStdString());
        // Cancelling takes over no selection; the list of offered people is all that is needed
        // here.
        T::ClickCancel(d);
    });
    ASSERT_TRUE(DoorwardTest::ClickButton(m_frame.get(), QStringLiteral("m_pBtnSendObject")));
    T::SetExecHandler(nullptr);
    for (const CRefPtr<CPersonel>& p : {dan, eve})
        EXPECT_NE(std::find(offered.begin(), offered.end(), p->GetPersonelID()), offered.end()) << p->GetPersonelName();

    ASSERT_TRUE(DoorwardTest::ClickTab(m_frame->GetTabWidget(), QStringLiteral("Video Intercom")));
    ASSERT_NO_FATAL_FAILURE(ShowAndClickOrg(m_a));
    for (const auto& call : {std::make_pair(dan, std::string("IN-2")), std::make_pair(eve, std::string("DOOR-1"))}) {
        SCOPED_TRACE(call.second);
        long login = -2;
        InsideDialog([&](CDialDialog* d) { login = d->GetDialWidget()->GetUserID(); });
        const int before = T::ExecCount();
        ASSERT_TRUE(ClickCall(call.first->GetPersonelID()));
        EXPECT_EQ(T::ExecCount(), before + 1) << "the call dialog ran";
        EXPECT_EQ(login, Site::CSite::Instance().LoginIdOf(call.second));
        // The recorded commands add up over the test. Each of the two stations is called once, so
        // the first entry is the call itself.
        const auto commands = Quillon::Testing::IntercomStateOf(call.second).commands;
        ASSERT_FALSE(commands.empty());
        EXPECT_EQ(0, commands.front()[4]) << "a call";
        if (call.first == eve) {
            // The room travels as floor 4, room 5.
            uint16_t floor = 0, room = 0;
            // The packet is a plain byte buffer, so the two-byte numbers at offsets 14 and 16 are
            // copied out instead of read through a cast pointer. Room 405 splits into 405 / 100 =
            // 4 and 405 % 100 = 5.
            std::memcpy(&floor, commands.front().data() + 14, 2);
            std::memcpy(&room, commands.front().data() + 16, 2);
            EXPECT_EQ(std::make_pair(4, 5), std::make_pair(int(floor), int(room)));
        }
    }
    // This notice would mean that one of the bindings made in the dialog was not recognised when
    // the call was placed.
    EXPECT_FALSE(DoorwardTest::NoticeTexts().contains(QStringLiteral("Please band an Indoor Device.")));
}

// Three attempts, no call. The person without a binding and the station nobody listens to each
// produce their own notice, in the order of the clicks.
TEST_F(InterComPageTest, AHouseholdWithoutADeviceOrOffLineIsNotCalled)
{
    Seed();
    MakeFrame();
    ASSERT_NO_FATAL_FAILURE(ShowAndClickOrg(m_root->GetOrgID()));
    ASSERT_TRUE(ClickCall(m_p3));
    ASSERT_TRUE(ClickCall(m_p1)); // nobody listens on IN-1
    // An unknown person id is ignored without a notice, which is why three attempts leave just two
    // notices.
    Page()->OnSignalCallDevice(QStringLiteral("no such person"));
    ASSERT_EQ(T::Notices().size(), 2u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("Please band an Indoor Device."));
    EXPECT_EQ(T::Notices()[1].text, QStringLiteral("Device is not onLine."));
    EXPECT_EQ(T::ExecCount(), 0);
    EXPECT_TRUE(CommandsTo("IN-1").empty());
}

// DOOR-1 opens the call at the bottom of the test; the body then runs while that call rings and
// lets the other stations interfere. Requests that arrive during a call must be logged as missed
// without disturbing the dialog, and the other two stations must be told that the line is busy.
TEST_F(InterComPageTest, ASecondCallerGetsTheBusyAnswerAndAMissedCallWhileTheCallGoesOn)
{
    Seed();
    const int door = Listen("DOOR-1");
    Listen("IN-1");
    Listen("IN-2");
    MakeFrame();
    // Counts the commands the page passes on to the dialog. Those of the busy callers must not get
    // there.
    QSignalSpy forwarded(Dialog(), &CDialDialog::SignalReceiveDeviceResponse);
    long callLogin = -2;
    std::vector<DialLogInfo> missed;
    InsideDialog([&](CDialDialog* d) {
        callLogin = d->GetDialWidget()->GetUserID();
        EXPECT_TRUE(d->GetDialWidget()->IsCallRunning());
        StationSends("IN-1", CVideoIntercomMgr::kCmdRequest);
        StationSends("IN-2", CVideoIntercomMgr::kCmdRequest);
        // The station already in the call is logged as missed for this repeated request too, which
        // makes the third record. The request is not passed on to the dialog a second time.
        StationSends("DOOR-1", CVideoIntercomMgr::kCmdRequest, 3, 2); // a second request of the caller
        // The busy callers give up: not for this call, so it goes on.
        StationSends("IN-1", CVideoIntercomMgr::kCmdCancel);
        StationSends("IN-2", CVideoIntercomMgr::kCmdHangUp);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(d->GetDialWidget()->IsCallRunning());
        Settle();
        // Taken before the handler hangs up, because the running call gets its own record when it
        // ends and would otherwise be among these.
        missed = AllCalls();
    });
    StationSends("DOOR-1", CVideoIntercomMgr::kCmdRequest, 3, 2);
    EXPECT_EQ(T::ExecCount(), 1);
    EXPECT_EQ(callLogin, door);
    EXPECT_EQ(forwarded.count(), 1) << "only the call's own request";
    // The single 7 is the busy answer. The later cancel and hang-up from these stations get no
    // reply, or there would be a second entry.
    EXPECT_EQ(CommandsTo("IN-1"), std::vector<int>{7});
    EXPECT_EQ(CommandsTo("IN-2"), std::vector<int>{7});
    ASSERT_EQ(missed.size(), 3u);
    std::map<std::string, DialLogInfo> byDevice;
    // Keyed by device so that the order of the records does not matter. Three records and three
    // different devices together mean exactly one missed call for each.
    for (const DialLogInfo& call : missed)
        byDevice.emplace(call.DeviceGUIID, call);
    struct Expect {
        std::string device, person;
    };
    // The person comes from the binding: IN-1 is Ann's station, nobody is bound to IN-2, and floor
    // 3 room 2 behind DOOR-1 makes room 302, where Bob lives.
    for (const Expect& e : {Expect{"IN-1", m_p1}, Expect{"IN-2", ""}, Expect{"DOOR-1", m_p2}}) {
        SCOPED_TRACE(e.device);
        ASSERT_EQ(byDevice.count(e.device), 1u) << e.device;
        const DialLogInfo& call = byDevice[e.device];
        EXPECT_EQ(call.DialType, 3);
        EXPECT_EQ(call.DurationTime, 0);
        EXPECT_EQ(call.BellTime, 0);
        EXPECT_EQ(call.OccurTime, m_clock.m_now);
        EXPECT_EQ(std::string(call.PersonID), e.person) << e.device;
    }
}

// After a call has ended the page still remembers its station. The table tries commands from that
// station and from another one while no dialog is visible, and checks which of them bring the
// dialog back.
TEST_F(InterComPageTest, CommandsWithNoCallShowingOpenTheDialogOnlyForTheLastCallsEnd)
{
    Seed();
    Listen("DOOR-1");
    Listen("IN-1");
    MakeFrame();
    // The first call: the station calls, the operator hangs up.
    InsideDialog([](CDialDialog*) {});
    StationSends("DOOR-1", CVideoIntercomMgr::kCmdRequest, 3, 2);
    ASSERT_EQ(T::ExecCount(), 1);
    QSignalSpy forwarded(Dialog(), &CDialDialog::SignalReceiveDeviceResponse);
    struct Row {
        const char* device;
        int command;
        bool opens;
    };
    // From DOOR-1 the commands 1, 5 and 2 do nothing, while 3, 4, 6 and 8 open the dialog.
    // Commands 3 and 8 from IN-1 show that the same numbers are ignored when they come from a
    // different station.
    const Row rows[] = {
        {"DOOR-1", 1, false}, {"DOOR-1", 5, false}, {"DOOR-1", 2, false}, // nothing to answer or end
        {"IN-1", 3, false},   {"IN-1", 8, false},                         // not the last call's device
        {"DOOR-1", 3, true},  {"DOOR-1", 4, true},  {"DOOR-1", 6, true},  {"DOOR-1", 8, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.device) + " " + std::to_string(row.command));
        // Both counters run on over the rows, so each row compares the difference it made.
        const int execs = T::ExecCount();
        const int sent = forwarded.count();
        // Installed for each row, including those that should open nothing, so a dialog that opens
        // unexpectedly is closed again and counted.
        InsideDialog([](CDialDialog*) {});
        StationSends(row.device, row.command);
        EXPECT_EQ(T::ExecCount() - execs, row.opens ? 1 : 0) << row.device << " " << row.command;
        EXPECT_EQ(forwarded.count() - sent, row.opens ? 1 : 0) << row.device << " " << row.command;
        EXPECT_FALSE(Dialog()->isVisible());
    }
    EXPECT_EQ(Quillon::Testing::IntercomStateOf("DOOR-1").openRealPlays, 0) << "a late answer starts no video";
}

TEST_F(InterComPageTest, RoomTextsOfIncomingCalls)
{
    struct Row {
        int floor, room;
        const char* text;
    };
    // The text is the floor followed by a two-digit room: 3 and 2 give 302, 12 and 5 give 1205, 1
    // and 99 give 199. A zero in either part means there is no room, and the text is empty.
    for (const Row& row : {Row{3, 2, "302"}, Row{0, 2, ""}, Row{3, 0, ""}, Row{12, 5, "1205"}, Row{1, 99, "199"}}) {
        Viewhub::VideoIntercomParam p;
        p.iFloorNo = row.floor;
        p.iRoomNo = row.room;
        EXPECT_EQ(CVideoIntercomMgr::RoomText(p), QString::fromLatin1(row.text)) << row.floor << "/" << row.room;
    }
}

// Escape would by default just close a dialog. Here it has to go through the same end as the
// hang-up button: one signal, a cancel to the station and one record in the log.
TEST_F(InterComPageTest, EscapeEndsARunningCallAsTheOperatorsHangUp)
{
    Seed();
    Listen("IN-1");
    MakeFrame();
    QSignalSpy ended(Dialog(), &CDialDialog::SignalHangUp);
    // InsideDialog is not used because it hangs up by itself, which would hide whether the key did
    // it. The done(0) below merely keeps a failing run from staying open.
    T::SetExecHandler([this](QDialog* dialog) {
        if (dialog != Dialog())
            return;
        QTest::keyClick(Dialog(), Qt::Key_Escape);
        if (Dialog()->isVisible())
            Dialog()->done(0);
    });
    // Calls the slot behind the call icon directly. It comes back after the modal run is over, so
    // the results can be read at once.
    Page()->OnSignalCallDevice(QString::fromStdString(m_p1));
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(Dialog()->GetDialWidget()->IsCallRunning());
    // The station had not answered yet, so the call is followed by a cancel (1) and not by the
    // hang-up (5) that ends an answered call.
    EXPECT_EQ(CommandsTo("IN-1"), (std::vector<int>{0, 1}));
    Settle();
    const std::vector<DialLogInfo> calls = AllCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].DialType, 1);
}

// A stored received call is enough to call the household again: the click on the log row has to
// find the person's station and dial it.
TEST_F(InterComPageTest, TheCallLogCallsTheHouseholdBack)
{
    Seed();
    Listen("IN-1");
    DialLogInfo call;
    DBSessionUtil::CopyFixedText(call.DeviceGUIID, "IN-1");
    DBSessionUtil::CopyFixedText(call.PersonID, m_p1);
    call.DialType = 2;
    call.OccurTime = 1700000000;
    call.DurationTime = 95;
    // Added before the frame exists, so the log widget has to pick the record up while it is being
    // built.
    ASSERT_TRUE(Calls()->AddDialLog(call));
    Settle();
    MakeFrame();
    CDialLogWidget* log = m_frame->GetDialLogWidget();
    TesselGUIToolkit::CTreeViewModel* model = log->GetModel();
    ASSERT_EQ(model->rowCount(), 1);
    long login = -2;
    InsideDialog([&](CDialDialog* d) { login = d->GetDialWidget()->GetUserID(); });
    // The click signal carries an index of the model the view shows, which is not necessarily the
    // widget's own source model, so the index is made from the view's model. IconRole2 is the
    // call-back icon; the delete icon is IconRole1.
    QAbstractItemModel* shown = log->GetTable()->GetTableView()->model();
    emit log->GetTable()->GetTableView()->SignalClicked(shown->index(0, CDialLogWidget::kOperatorColumn),
                                                        TesselGUIToolkit::IconRole2);
    EXPECT_EQ(T::ExecCount(), 1);
    EXPECT_EQ(login, Site::CSite::Instance().LoginIdOf("IN-1"));
    EXPECT_EQ(CommandsTo("IN-1").front(), 0);
}

// Walks one log widget through its whole life: rows loaded at construction, sorting, a call added
// live, one row deleted and finally everything cleared. Deleting and clearing set a flag on the
// records and keep them in the database.
TEST_F(InterComPageTest, TheCallLogShowsItsRowsAndFollowsTheManager)
{
    Seed();
    struct Row {
        const char* name;
        int dialType;
        int duration, bell;
        std::string person;
        const char* device;
        bool cleared = false;
        QString durationText;
        QString deviceText;
        QString typeText;
    };
    // Gil exists just to be deleted after his call is logged, leaving a record whose person can no
    // longer be found.
    const std::string gone = AddPerson("Gil", "9", m_b, 2, "IN-2", "", "");
    // The last three texts of each entry are what the row should show. A missed call shows its
    // ring time, 12 seconds, whereas the others show their duration and leave the ring time out. A
    // device that is not in the list gives an empty name.
    std::vector<Row> rows = {
        {"missed", 3, -1, 12, m_p1, "IN-1", false, "Ring 12 second(s)", "Indoor IN-1", "Missed"},
        {"answered", 2, 95, 3, m_p2, "DOOR-1", false, "Duration 95 second(s)", "Gate station", "Received"},
        {"person gone", 1, 4, 2, gone, "IN-2", false, "Duration 4 second(s)", "Indoor IN-2", "Dialed"},
        {"unknown device", 1, 7, 1, m_p1, "NO-DEV", false, "Duration 7 second(s)", "", "Dialed"},
        {"cleared", 1, 1, 1, m_p1, "IN-1", true, "", "", ""},
    };
    // Points into rows, which must therefore not grow or shrink after this loop has filled the
    // map.
    std::map<std::string, const Row*> byGuid;
    int64_t t = 1700000000;
    for (const Row& row : rows) {
        DialLogInfo call;
        DBSessionUtil::CopyFixedText(call.DeviceGUIID, row.device);
        DBSessionUtil::CopyFixedText(call.PersonID, row.person);
        call.DialType = row.dialType;
        // Rising times give a definite order. The fourth entry, "unknown device", is the newest
        // that stays visible, because the fifth is cleared.
        call.OccurTime = t++;
        call.DurationTime = row.duration;
        call.BellTime = row.bell;
        ASSERT_TRUE(Calls()->AddDialLog(call));
        if (row.cleared) {
            // AddDialLog has written the new record's id into call, which is what makes this call
            // and the map key below possible.
            ASSERT_TRUE(Calls()->ClearDialLog(call.GUIID));
        }
        byGuid[call.GUIID] = &row;
    }
    // Has to come after the calls are logged and before the frame is built, so that the widget
    // meets the orphaned record while loading.
    ASSERT_TRUE(Personels()->DeletePersonel(gone));
    Settle();
    MakeFrame();
    CDialLogWidget* log = m_frame->GetDialLogWidget();
    TesselGUIToolkit::CTreeViewModel* model = log->GetModel();
    ASSERT_EQ(model->rowCount(), 4) << "the cleared record is not shown";
    for (int r = 0; r < model->rowCount(); ++r) {
        // Rows are matched to their entry by record id, so this loop does not depend on the order
        // shown.
        const std::string guid = model->index(r, 5).data(CDialLogWidget::kGuidRole).toString().toStdString();
        ASSERT_EQ(byGuid.count(guid), 1u);
        const Row& row = *byGuid[guid];
        EXPECT_EQ(model->index(r, 0).data(Qt::UserRole).toInt(), row.dialType) << row.name;
        EXPECT_EQ(model->index(r, 0).data(Qt::ToolTipRole).toString(), row.typeText) << row.name;
        EXPECT_EQ(model->index(r, 4).data().toString(), row.durationText) << row.name;
        EXPECT_EQ(model->index(r, 3).data().toString(), row.deviceText) << row.name;
        // Without the person, the name is empty and the call-back icon and person id are missing.
        // The row itself remains, and its delete icon with it.
        const bool personKept = row.person != gone;
        EXPECT_EQ(model->index(r, 2).data().toString().isEmpty(), !personKept) << row.name;
        EXPECT_EQ(model->index(r, 5).data(TesselGUIToolkit::IconRole2).isValid(), personKept) << row.name;
        EXPECT_EQ(model->index(r, 5).data(CDialLogWidget::kPersonRole).isValid(), personKept) << row.name;
        EXPECT_EQ(model->index(r, 5).data(TesselGUIToolkit::IconHintRole1).toString(), QStringLiteral("Delete"));
    }
    // Newest first.
    QAbstractItemModel* shown = log->GetTable()->GetTableView()->model();
    EXPECT_EQ(byGuid[shown->index(0, 5).data(CDialLogWidget::kGuidRole).toString().toStdString()]->name,
              std::string("unknown device"));

    // Sorting by the icon column orders by dial type number, "Start Time" by time again.
    log->resize(1000, 600);
    log->show();
    QHeaderView* head = log->GetTable()->GetTableView()->header();
    // Clicks five pixels into the section at half its height, so the header reacts as it does for
    // the operator.
    auto clickHeader = [&](int column) {
        QTest::mouseClick(head->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(head->sectionViewportPosition(column) + 5, head->height() / 2));
    };
    clickHeader(0);
    std::vector<int> types;
    for (int r = 0; r < shown->rowCount(); ++r)
        types.push_back(shown->index(r, 0).data(Qt::UserRole).toInt());
    // One click may sort either way depending on the previous state, so both directions are
    // accepted.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end()) || std::is_sorted(types.rbegin(), types.rend()));
    // Guards the check above: a column of equal values would count as sorted in both directions.
    EXPECT_NE(types.front(), types.back());
    clickHeader(1);
    QStringList times;
    for (int r = 0; r < shown->rowCount(); ++r)
        times << shown->index(r, 1).data().toString();
    QStringList sorted = times;
    std::sort(sorted.begin(), sorted.end());
    QStringList reversed = sorted;
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_TRUE(times == sorted || times == reversed);

    // A new call comes in at the top; a deleted row goes once the manager's notice arrives and
    // its record stays, marked cleared.
    DialLogInfo fresh;
    DBSessionUtil::CopyFixedText(fresh.DeviceGUIID, "IN-1");
    fresh.DialType = 3;
    // The loop left t at 1700000005, so this call is later than all the others and belongs on top.
    fresh.OccurTime = t + 100;
    ASSERT_TRUE(Calls()->AddDialLog(fresh));
    Settle();
    ASSERT_EQ(model->rowCount(), 5);
    EXPECT_EQ(model->index(0, 5).data(CDialLogWidget::kGuidRole).toString(), QString::fromUtf8(fresh.GUIID));
    emit log->GetTable()->GetTableView()->SignalClicked(log->GetTable()->GetTableView()->model()->index(0, 5),
                                                        TesselGUIToolkit::IconRole1);
    // The view may be sorted in either direction, so the row that was clicked is whatever it shows
    // first, mapped back to the source model. The id can still be read after the click because the
    // row stays until the notice arrives.
    const QString removed =
        log->GetTable()->MapToSourceIndex(shown->index(0, 5)).data(CDialLogWidget::kGuidRole).toString();
    EXPECT_EQ(model->rowCount(), 5) << "the row waits for the notice";
    Settle();
    EXPECT_EQ(model->rowCount(), 4);
    DialLogInfo kept;
    ASSERT_TRUE(Calls()->GetDialLog(kept, removed.toStdString()));
    EXPECT_TRUE(kept.ClearFlag);
    std::vector<DialLogInfo> stored;
    ASSERT_TRUE(DialLogSession::QueryAllDialLog(stored));
    // Five calls from the table and the fresh one. The two cleared so far are counted as well,
    // since clearing deletes no record.
    EXPECT_EQ(stored.size(), 6u);

    // "Clear" empties the table at once; nothing is deleted from the table.
    QTest::mouseClick(log->findChild<QWidget*>(QStringLiteral("m_pBtnClear")), Qt::LeftButton);
    // Checked before Settle on purpose: the button empties the table without waiting for notices.
    // The second check makes sure the notices that follow bring no row back.
    EXPECT_EQ(model->rowCount(), 0);
    Settle();
    EXPECT_EQ(model->rowCount(), 0);
    for (const DialLogInfo& c : AllCalls())
        EXPECT_TRUE(c.ClearFlag);
    stored.clear();
    ASSERT_TRUE(DialLogSession::QueryAllDialLog(stored));
    EXPECT_EQ(stored.size(), 6u);
}

TEST_F(InterComPageTest, AFewHundredHouseholdsAreDrawnWithTheirDevices)
{
    Seed();
    // Odd numbers go to A and even ones to A1. Each third person, starting with 0, lives behind
    // DOOR-1, and the others have a station of their own: 0 gets DOOR-1 and room 101, 1 gets IN-1,
    // 2 gets IN-2. The room numbers repeat after 120.
    for (int i = 0; i < 300; ++i)
        AddPerson("Flat " + std::to_string(i), std::to_string(100 + i), i % 2 ? m_a : m_a1, i % 3 ? 2 : 1,
                  i % 3 ? (i % 2 ? "IN-1" : "IN-2") : "", i % 3 ? "" : "DOOR-1", std::to_string(101 + i % 20));
    Settle();
    MakeFrame();
    ShowOrg(m_a);
    // The 300 new households plus Ann and Bob; both organisations used lie in the branch of A.
    EXPECT_EQ(Page()->GetHouseHoldModel()->rowCount(), 302);
    m_frame->resize(1200, 700);
    m_frame->show();
    Settle();
    const QImage shot = m_frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // Names are drawn in the table's first column, device names in the second.
    const QRect table = Page()->GetTable()->viewport()->geometry();
    // The picture is of the whole frame, so viewport positions have to be shifted by this origin
    // before pixels are read.
    const QPoint origin = Page()->GetTable()->viewport()->mapTo(m_frame.get(), QPoint(0, 0));
    for (int column : {0, 1}) {
        const int x0 = origin.x() + Page()->GetTable()->columnViewportPosition(column);
        bool drawn = false;
        // Looks for a pixel that differs from a sample near the lower left edge of the column and
        // stops at the first one. This shows that something is painted there, not which text it
        // is.
        for (int y = origin.y(); y < origin.y() + table.height() && !drawn; ++y)
            for (int x = x0 + 2; x < x0 + 150 && !drawn; ++x)
                drawn = shot.pixel(x, y) != shot.pixel(x0 + 1, origin.y() + table.height() - 2);
        EXPECT_TRUE(drawn) << column;
    }
}

// The table lists the households by name (texts compared as they are); the model already holds
// its rows in that order, so the sorting in front of it moves none of them. No cell can be edited.
TEST_F(InterComPageTest, HouseholdsAreListedByNameAndHeldInThatOrder)
{
    // The added people are chosen for the comparison: two Kims in different organisations, and Amy
    // and amy, who differ in case and in organisation.
    Seed();
    AddPerson("Zed", "4", m_a, 2, "IN-1", "", "");
    const std::string kim1 = AddPerson("Kim", "5", m_a1, 2, "IN-2", "", "");
    AddPerson("amy", "6", m_a, 2, "IN-2", "", "");
    const std::string kim2 = AddPerson("Kim", "7", m_a, 2, "IN-1", "", "");
    AddPerson("Amy", "8", m_a1, 1, "", "DOOR-1", "303");
    Settle();
    MakeFrame();
    ShowOrg(m_a);
    CHouseHoldModel* model = Page()->GetHouseHoldModel();
    TesselGUIToolkit::CMutilColumnFilterProxyModel* proxy = Page()->GetProxy();
    // Ann and Bob from Seed and the five added here.
    ASSERT_EQ(proxy->rowCount(), 7);
    QStringList shown;
    for (int r = 0; r < proxy->rowCount(); ++r) {
        shown << proxy->index(r, 0).data().toString();
        // Equal row numbers on both sides mean that the proxy moved nothing, so the model itself
        // must insert in sorted order.
        EXPECT_EQ(proxy->mapToSource(proxy->index(r, 0)).row(), r) << shown.back().toStdString();
        for (int c = 0; c < model->columnCount(); ++c)
            EXPECT_FALSE(proxy->index(r, c).flags() & Qt::ItemIsEditable) << r << " " << c;
    }
    QStringList sorted = shown;
    // Sorts a copy with the same plain comparison, independently of the page, to get the expected
    // order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseSensitive) < 0; });
    EXPECT_EQ(shown, sorted);
    EXPECT_EQ(Column(0), shown);
    // Names are full paths: "Root-A-A1-Kim" comes before "Root-A-Kim", lower case after upper.
    EXPECT_LT(model->RowOf(QString::fromStdString(kim1)), model->RowOf(QString::fromStdString(kim2)));
    // Capital letters come before small ones by character code ("Z" is 90, "a" is 97), so amy
    // lands behind Zed.
    EXPECT_TRUE(shown.back().endsWith(QStringLiteral("-amy"))) << shown.back().toStdString();
}

// A door station calls a room; the operator answers, opens the door and hangs up: the call
// ends as one received call in the call log and at the top of the live call log.
TEST_F(InterComPageTest, ADoorStationsCallRunsToTheCallLog)
{
    Seed();
    Quillon::Testing::IntercomStation station;
    station.configured = true;
    station.kind = 1;
    Quillon::Testing::SetIntercomStation("DOOR-1", station);
    Listen("DOOR-1");
    MakeFrame();
    CDialLogWidget* log = m_frame->GetDialLogWidget();
    // Starting from an empty log makes the single row found at the end the one of this call.
    ASSERT_EQ(log->GetModel()->rowCount(), 0);
    int videos = -1, talks = -1, unlocks = -1;
    // The body hangs up by itself, so InsideDialog finds the dialog already closed and adds no
    // second hang-up.
    InsideDialog([&](CDialDialog* d) {
        CDialWidget* call = d->GetDialWidget();
        EXPECT_EQ(call->GetUserID(), Site::CSite::Instance().LoginIdOf("DOOR-1"));
        call->OnSlotAnswer();
        const Quillon::Testing::IntercomState state = Quillon::Testing::IntercomStateOf("DOOR-1");
        videos = state.openRealPlays;
        talks = state.openVoiceTalks;
        call->OnSlotUnlock();
        // The state above is a snapshot, so it is fetched again to see the effect of the unlock.
        unlocks = Quillon::Testing::IntercomStateOf("DOOR-1").unlocks;
        // Moves the fixed clock on by 40 seconds, so that time passes between answering and
        // hanging up.
        m_clock.m_now += 40;
        call->OnSlotHangUp();
    });
    StationSends("DOOR-1", CVideoIntercomMgr::kCmdRequest, 3, 2);
    EXPECT_EQ(T::ExecCount(), 1);
    EXPECT_EQ(videos, 1);
    EXPECT_EQ(talks, 1);
    EXPECT_EQ(unlocks, 1);
    // The answer (2) and the hang-up (5). Opening the door is counted separately by the simulation
    // and leaves no entry here.
    EXPECT_EQ(CommandsTo("DOOR-1"), (std::vector<int>{2, 5}));
    const Quillon::Testing::IntercomState after = Quillon::Testing::IntercomStateOf("DOOR-1");
    // Hanging up has to close both the video and the voice channel that the answer opened.
    EXPECT_EQ(after.openRealPlays, 0);
    EXPECT_EQ(after.openVoiceTalks, 0);
    Settle();
    const std::vector<DialLogInfo> calls = AllCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].DialType, 2);
    EXPECT_EQ(std::string(calls[0].PersonID), m_p2) << "the household of room 302 behind the station";
    // The widget was built before the call, so this row can have come just from the manager's
    // notice.
    ASSERT_EQ(log->GetModel()->rowCount(), 1);
    EXPECT_EQ(log->GetModel()->index(0, 5).data(CDialLogWidget::kGuidRole).toString(),
              QString::fromUtf8(calls[0].GUIID));
    EXPECT_TRUE(log->GetModel()->index(0, 2).data().toString().endsWith(QStringLiteral("Bob")));
    EXPECT_EQ(log->GetModel()->index(0, 3).data().toString(), QStringLiteral("Gate station"));
}

// The batch signals are emitted by hand, so no organisations are really added. What counts is that
// the tree is detached from its model and attached again, while the table keeps what it was
// showing.
TEST_F(InterComPageTest, DuringABatchOfOrganisationsTheTreeIsEmptyAndTheTableKeepsItsRows)
{
    Seed();
    MakeFrame();
    ShowOrg(m_a);
    auto* orgModel = static_cast<Viewhub::COrgnizationExModel*>(Page()->GetTree()->model());
    emit orgModel->SignalBatchOrgAddStarted();
    EXPECT_NE(Page()->GetTree()->model(), orgModel);
    EXPECT_EQ(Page()->GetTree()->model()->rowCount(), 0);
    // Changing the tree's model also drops its current index; the two households of A must survive
    // that.
    EXPECT_EQ(Page()->GetHouseHoldModel()->rowCount(), 2);
    emit orgModel->SignalBatchOrgAddFinished();
    // Has to be an assertion that stops the test, because ShowOrg below casts the tree's model to
    // this type.
    ASSERT_EQ(Page()->GetTree()->model(), orgModel);
    ShowOrg(m_b);
    EXPECT_GE(Page()->GetHouseHoldModel()->RowOf(QString::fromStdString(m_p3)), 0) << "the selection is followed again";
}

TEST_F(InterComPageTest, ADoubleClickCallsLikeAClickAndOnlyListenedStationsCanCall)
{
    Seed();
    // Checked before Listen, while the station has no open signalling handle. Offline and unknown
    // stations are refused in the same way.
    EXPECT_FALSE(Quillon::Testing::StationSendCommand("IN-1", 0)) << "nobody listens on it";
    Listen("IN-1");
    Site::CSite::Instance().SetOnline("IN-2", false);
    EXPECT_FALSE(Quillon::Testing::StationSendCommand("IN-2", 0)) << "offline";
    EXPECT_FALSE(Quillon::Testing::StationSendCommand("NO-DEV", 0));
    MakeFrame();
    ShowOrg(m_a);
    InsideDialog([](CDialDialog*) {});
    CHouseHoldModel* model = Page()->GetHouseHoldModel();
    const QModelIndex cell = model->index(model->RowOf(QString::fromStdString(m_p1)), CHouseHoldModel::kCallColumn);
    // Same row, but the name column: the row alone must not be enough to start a call.
    emit Page()->GetTable()->SignalDoubleClicked(Page()->GetProxy()->mapFromSource(model->index(cell.row(), 0)));
    EXPECT_EQ(T::ExecCount(), 0) << "only the call column calls";
    emit Page()->GetTable()->SignalDoubleClicked(Page()->GetProxy()->mapFromSource(cell));
    EXPECT_EQ(T::ExecCount(), 1);
    EXPECT_EQ(CommandsTo("IN-1").front(), 0);
}

// Without a device manager the page creates neither its dialog nor its household model, so the
// slots have to cope with both being null.
TEST_F(InterComPageTest, WithoutTheHostsDeviceManagerThePageIsInert)
{
    Seed();
    // Removed after Seed and before MakeFrame, because the page asks for the manager while it is
    // being built. The object itself lives on in m_devices until TearDown.
    CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
    MakeFrame();
    EXPECT_EQ(Page()->GetDialDialog(), nullptr);
    EXPECT_EQ(Page()->GetHouseHoldModel(), nullptr);
    // Called directly, since there is no table row to click. Both slots must return without
    // opening a dialog or leaving a notice.
    Page()->OnSignalCallDevice(QString::fromStdString(m_p1));
    Page()->OnSearchHouseHold(QStringLiteral("Ann"));
    EXPECT_EQ(T::ExecCount(), 0);
    EXPECT_TRUE(T::Notices().empty());
}

} // namespace
} // namespace DoorwardTest
