/*
 * Exercises the person page COrgnizationFrame, its dialogs and the add-person guide against real
 * stores, a simulated site of devices and a host controller. A case usually writes rows first, has
 * LoadStores read them, makes the root organisation with StartOrgs and builds the page with
 * MakeFrame; settings the page reads while it is built come before that last step. Modal dialogs
 * are answered by a handler given to T::SetExecHandler before the action that opens them. Settle()
 * then delivers pending notices, and the results are compared in three places: the page's models,
 * the managers in memory and the database rows. Managers, controller and notices are singletons
 * shared by the cases, so set-up, fault injection and teardown depend on their order.
 */
#include "ui/Personel/OrgnizationFrame.h"

#include "../../logical/NetWork/DownloadTestSupport.h"
#include "GuiTestMode.h"
#include "OperatorDriver.h"

#include "controller/Personel/PersonelListModel.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Orgnization/Orgnization.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Orgnization/OrgnizationManagerDelegate.h"
#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/Personel.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/Personel/AccessGroupTab.h"
#include "ui/Personel/AddBatchOrgnization.h"
#include "ui/Personel/AddPersonel.h"
#include "ui/Personel/BatchPersonel.h"
#include "ui/Personel/PersonelExtend.h"
#include "ui/Personel/Card/AddCard.h"
#include "ui/Personel/EnrolmentCredentialTabs.h"
#include "ui/Personel/OrgnizationTreeview.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "Keel/TestingCore.h"
#include "Rowvault/Testing.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/CustomConfigMgr.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/OrgnizationExModel.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QDate>
#include <QDateEdit>
#include <QImage>
#include <QLabel>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QTreeView>

#include <cstring>
#include <functional>
#include <set>

#include <tuple>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// Fetches the manager at each call instead of keeping a pointer: some cases replace it midway with
// ResetSingleton, and a pointer taken before that would not be the manager in use afterwards.
COrgnizationManager* Orgs()
{
    return Keel::CSingleton<COrgnizationManager>::Instance();
}

// Fixture for the page cases. Its objects depend on each other in a chain: the controller is given
// the delegate, and the page shows the tree model the controller serves. They are built in that
// order and TearDown takes them away from the other end.
class OrgnizationFrameTest : public DoorwardTest::CDownloadTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the helpers used throughout (LoadStores, AddCard,
        // CountRows, RefuseRowsWhere) work on what it prepares.
        CDownloadTest::SetUp();
        DoorwardTest::StartGuiTestMode(20000);
        // Made here and not left to the page, so that a case can set rights, the client language
        // or an attendance manager on it before MakeFrame() builds the page.
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        // Cases check notices with contains(), isEmpty() or an exact list, so a text left over
        // from elsewhere would change their outcome.
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    }
    void TearDown() override
    {
        // The page goes first, while the controller, the delegate and the stores it works with
        // still exist.
        m_frame.reset();
        // Waits for work still on the global thread pool before the objects below are taken away
        // from under it.
        QThreadPool::globalInstance()->waitForDone();
        // The controller was given the raw pointer of m_delegate, which stays owned by this
        // fixture, so it has to let go before the delegate is destroyed on the next step. The test
        // for null covers a SetUp() that ended before the controller was made.
        if (m_controller)
            m_controller->SetOrgnizationExManager(nullptr);
        m_delegate.reset();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        // Clears the toolkit's test state, among it the dialog handler. Handlers in the cases
        // capture locals by reference, so none may remain installed for the next case.
        T::Reset();
        // Last, mirroring SetUp(): the base takes down what the objects above were still using.
        CDownloadTest::TearDown();
    }

    // The organisation store with its root, served to the host's tree model.
    void StartOrgs()
    {
        // Init() comes before the first organisation is added; from here on the manager's memory
        // and its table are changed together.
        Orgs()->Init();
        // The root has level 1 and an empty parent id. The cases add its children at level 2 with
        // m_root->GetOrgID() as parent, and each step deeper adds one to the level.
        m_root = Orgs()->AddOrgnization("Root", "", "", 1, true);
        // A failed ASSERT leaves this helper and not the calling case, which then goes on without
        // a delegate. When a case fails strangely after this line, look for an earlier failure
        // reported here.
        ASSERT_TRUE(m_root);
        // May run more than once in a case: the move test calls StartOrgs() for each of its rows,
        // after it has withdrawn the delegate from the controller and reset it.
        m_delegate = std::make_unique<COrgnizationManagerDelegate>();
        m_controller->SetOrgnizationExManager(m_delegate.get());
    }

    // Call it after the stores and the organisations are ready, and after rights, scene or
    // language have been set if the page is to start with them. The page is left hidden; a case
    // that needs geometry, painting or key focus shows it itself.
    void MakeFrame()
    {
        m_frame = std::make_unique<COrgnizationFrame>(nullptr);
        m_frame->resize(1280, 800);
        // Has to be installed before the case calls show(). Qt hands an event to the filters
        // before the object itself, so the scene is already stored when the page handles its Show
        // event.
        if (!m_bKeepSceneQuestion)
            m_frame->installEventFilter(&m_sceneBeforeShow);
        // Building the page can leave notices and posted events behind; they are worked off here,
        // so that a case starts from a page at rest.
        Settle();
    }

    // Runs the event loop until 1.2 s from now: past the one-second scene timer of a page shown
    // before, which, started first, fires first.
    void RunPastTheSceneTimer()
    {
        bool passed = false;
        QTimer::singleShot(1200, [&passed] { passed = true; });
        // Waits for the timer's flag, so it returns as soon as the timer has fired; the 600000 ms
        // are just the bound for a run that is stuck. The flag is a local captured by reference,
        // which holds because this function outlives the timer in the normal course.
        ASSERT_TRUE(QTest::qWaitFor([&passed] { return passed; }, 600000));
    }

    // Brings the page to rest before a check. The notify loop is emptied first because its
    // handlers can post Qt events; those are then sent, and what is still pending is processed. In
    // the opposite order the events posted by a handler would stay queued and a check would read
    // the state from before.
    void Settle()
    {
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(30000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // Takes a snapshot of the texts held by the Viewhub information manager; call it again after
    // each action. Notices of the toolkit itself are kept elsewhere and are read with
    // ToolkitNotices().
    QStringList NoticeTexts()
    {
        QStringList texts;
        for (const auto& n : TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices())
            texts.append(n.text);
        return texts;
    }

    // Looks a tool button up by object name and by type below the page, so it needs m_frame to
    // exist and yields null when either the name or the type does not match. The names used by the
    // cases are therefore part of the form's contract.
    TesselGUIToolkit::CToolPushButton* Button(const char* name)
    {
        return m_frame->findChild<TesselGUIToolkit::CToolPushButton*>(QString::fromLatin1(name));
    }

    // A shown page asks the first-use scene question a second after it shows, whatever step
    // the case is in by then (a loaded machine stretches a case past that second). So the page
    // first shows over a stored scene: the non-resident one, which a plain confirm chooses. It
    // turns on the calls to the host's attendance manager, which only cases that store their
    // own scene set. A case about the question sets m_bKeepSceneQuestion.
    class CSceneBeforeShow : public QObject {
    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Acts just when no scene is stored. A case that stored the resident scene before
            // showing the page keeps it, and a second show writes nothing.
            if (event->type() == QEvent::Show && Personels()->GetScene() == CPersonelManager::kSceneNone) {
                EXPECT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
            }
            // False passes the event on to the page. True would swallow the Show event, and
            // nothing the page does when it appears would happen.
            return false;
        }
    };

    // Read once, in MakeFrame(); it has to be set before that call. SceneQuestionTest does so in
    // its constructor.
    bool m_bKeepSceneQuestion = false;
    // Declared before m_frame, so it is destroyed after the page it filters, since members go in
    // reverse order of declaration.
    CSceneBeforeShow m_sceneBeforeShow;
    // Not owned: the instance belongs to CObjectSingleton and ends with DestroyInstance() in
    // TearDown().
    CPublicClientController* m_controller = nullptr;
    // Owned here while the controller merely points to it. Before resetting it, give the
    // controller a null manager, as TearDown() and the move test do.
    std::unique_ptr<COrgnizationManagerDelegate> m_delegate;
    std::unique_ptr<COrgnizationFrame> m_frame;
    // Set by StartOrgs(); null in the cases that prepare the organisation manager by hand.
    CRefPtr<COrgnization> m_root;
};

// The first-use scene question itself: the page shows with no scene stored.
class SceneQuestionTest : public OrgnizationFrameTest {
protected:
    SceneQuestionTest() { m_bKeepSceneQuestion = true; }
};

// Both rights are withdrawn on the controller before the page exists, so the page has to read them
// while it is built. Later changes on the controller reach the buttons through RefreshRights().
TEST_F(OrgnizationFrameTest, RightsComeFromTheHostAndGuardMovesOfOrganisations)
{
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
    m_controller->SetAcsOperRight(COrgnizationFrame::kPersonelRight, false);
    m_controller->SetAcsOperRight(COrgnizationFrame::kOrgnizationRight, false);
    MakeFrame();
    for (const char* name : {"m_pBtnAddPersonel", "m_pBtnImport", "m_pBtnExport", "m_pBtnAddOrgnization",
                             "m_pBtnDelOrgnization", "m_pBtnEditOrgnization"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    Viewhub::COrgnizationExModel* model = m_frame->OrgModel();
    const QModelIndex ia = model->IndexOfOrg(QString::fromStdString(a->GetOrgID()));
    const QModelIndex ib = model->IndexOfOrg(QString::fromStdString(b->GetOrgID()));
    // Calls the drop handler directly, past the disabled buttons: the right has to be enforced in
    // the handler too, not just by what can be clicked.
    m_frame->OnProcessDragDrop(ia, ib);
    EXPECT_EQ(m_root->GetOrgID(), a->GetParentID()) << "no move without the organisation right";

    m_controller->SetAcsOperRight(COrgnizationFrame::kPersonelRight, true);
    m_controller->SetAcsOperRight(COrgnizationFrame::kOrgnizationRight, true);
    // Setting the rights on the controller does not by itself have to redraw the page; this call
    // makes the buttons follow before they are checked.
    m_frame->RefreshRights();
    EXPECT_TRUE(Button("m_pBtnAddPersonel")->isEnabled());
    EXPECT_TRUE(Button("m_pBtnAddOrgnization")->isEnabled());
    m_frame->OnProcessDragDrop(ia, ib);
    EXPECT_EQ(b->GetOrgID(), a->GetParentID());
    // A stood at level 2 beside B; as a child of B, itself level 2, it has to be level 3. The
    // level is stored with the organisation and must follow a move.
    EXPECT_EQ(3, a->GetOrgLevel());
}

// Builds the chain Root, A, B, C at levels 1 to 4 and tries drops that must leave it unchanged. A
// move into the own subtree would cut the branch off from the root and close it into a ring.
TEST_F(OrgnizationFrameTest, AnOrganisationIsNeverMovedUnderItsOwnSubtree)
{
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", a->GetOrgID(), "", 3, true);
    const CRefPtr<COrgnization> c = Orgs()->AddOrgnization("C", b->GetOrgID(), "", 4, true);
    MakeFrame();
    Viewhub::COrgnizationExModel* model = m_frame->OrgModel();
    // Looks the row up afresh at each use: a QModelIndex kept across a move could point to another
    // row.
    const auto at = [model](const CRefPtr<COrgnization>& o) {
        return model->IndexOfOrg(QString::fromStdString(o->GetOrgID()));
    };
    struct Move {
        const char* what;
        CRefPtr<COrgnization> source, target;
    };
    // Five drops: two into the source's own subtree, one onto itself, one onto the parent it
    // already has, and one of the root, which has no place to go.
    for (const Move& m : {Move{"onto a grandchild", a, c}, Move{"onto a child", a, b}, Move{"onto itself", b, b},
                          Move{"onto its parent", c, b}, Move{"the root", m_root, c}}) {
        const std::string parentBefore = m.source->GetParentID();
        // For the root the view's acceptance is left out of the check by the last condition; there
        // just the unchanged parent id counts. The other four sources have to be turned down by
        // the view as well.
        EXPECT_FALSE(COrgnizationTreeview::IsDropAccepted(at(m.source), at(m.target)) && m.source != m_root) << m.what;
        // The handler is called even though the view refuses the drop, so that the rule is shown
        // to hold in both places.
        m_frame->OnProcessDragDrop(at(m.source), at(m.target));
        EXPECT_EQ(parentBefore, m.source->GetParentID()) << m.what;
    }
    // Reads the tree model itself: the row above B must still carry A's id, besides the parent ids
    // in memory checked in the loop.
    EXPECT_EQ(a->GetOrgID(),
              model->IndexOfOrg(QString::fromStdString(b->GetOrgID())).parent().data(956).toString().toStdString());
}

// A drags onto B: A (level 2) with its child A1 (level 3) go under B, as levels 3 and 4. The
// parent's update, a level of the subtree, the begin and the commit are each made to fail in
// turn: a failed move changes nothing anywhere (store, memory, child lists, tree, a reload) and
// says so; the move that stands shows everywhere.
TEST_F(OrgnizationFrameTest, AMoveStandsWholeOrChangesNothingAndSaysSo)
{
    // The fault receives the ids of A and A1 because each pass makes these organisations anew.
    // stands is false unless a row says otherwise, so just the first row expects the move to
    // succeed.
    struct Row {
        const char* name;
        std::function<void(const std::string& a, const std::string& a1)> fault;
        bool stands = false;
    };
    const Row rows[] = {
        {"nothing fails", [](const std::string&, const std::string&) {}, true},
        {"the parent's update is refused",
         [this](const std::string& a, const std::string&) {
             // The condition compares the new parent with the old one, so it hits the update that
             // changes A's parent and lets other updates of the same row pass.
             RefuseRowsWhere("Orgnization", "UPDATE", "OLD.OrgID = '" + a + "' AND NEW.OrgParentID <> OLD.OrgParentID");
         }},
        {"the level of the moved organisation is refused",
         [this](const std::string& a, const std::string&) {
             // Hits A's row at the change of its level. If parent and level are written one after
             // the other, the parent has been written by then and must be taken back.
             RefuseRowsWhere("Orgnization", "UPDATE", "OLD.OrgID = '" + a + "' AND NEW.OrgLevel <> OLD.OrgLevel");
         }},
        {"a level deeper in the subtree is refused",
         [this](const std::string&, const std::string& a1) {
             // Fails at A1, one level below the organisation that was dragged. By then A's own
             // changes may be done, so this row shows that they are undone as well.
             RefuseRowsWhere("Orgnization", "UPDATE", "OLD.OrgID = '" + a1 + "' AND NEW.OrgLevel <> OLD.OrgLevel");
         }},
        {"the begin fails",
         [](const std::string&, const std::string&) {
             // Makes the begin itself fail, so nothing may be written and memory must not run
             // ahead of the store.
             Rowvault::Testing::FailNext(Rowvault::Testing::Op::Begin, "", 5);
         }},
        {"the commit fails",
         [](const std::string&, const std::string&) {
             // The statements before the commit succeed and the commit is refused. Whatever was
             // changed in memory on the way has to be reverted, as the table has kept nothing.
             Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
         }},
    };
    // The stores are loaded once. Each pass below adds its own organisations and removes them at
    // its end.
    LoadStores({});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StartOrgs();
        const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
        const CRefPtr<COrgnization> a1 = Orgs()->AddOrgnization("A1", a->GetOrgID(), "", 3, true);
        const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
        ASSERT_TRUE(a && a1 && b);
        // The ids are copied out because the manager is reset further down; after that the
        // organisations are looked up again by these ids.
        const std::string aId = a->GetOrgID(), a1Id = a1->GetOrgID(), bId = b->GetOrgID();
        MakeFrame();
        m_frame->show();
        Settle();
        Viewhub::COrgnizationExModel* model = m_frame->OrgModel();
        COrgnizationTreeview* tree = m_frame->OrgTree();
        const auto at = [model](const std::string& id) { return model->IndexOfOrg(QString::fromStdString(id)); };
        // Opens the branches, so that the rows of A and B can be reached by a click.
        tree->expandAll();
        Settle();
        // The notices are compared as an exact list below, so texts from the set-up must be gone
        // before the drop.
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();

        // The operator presses on A and lets it go over B. (The offscreen platform runs no
        // drag of its own, so the drop is the view's own signal after the press.)
        ASSERT_TRUE(DoorwardTest::ClickRow(tree, at(aId)));
        Settle();
        // Armed at the last moment before the drop. Earlier, the set-up or the click could have
        // used the failure up.
        row.fault(aId, a1Id);
        emit tree->SignalDragItems(at(aId), at(bId));
        Settle();
        // Takes back an armed begin or commit failure, so that it cannot hit the reads and the
        // reload below. Triggers from RefuseRowsWhere are not affected and are dropped at the end
        // of the pass.
        Rowvault::Testing::ClearFailures();

        // Expected state: if the move stands, A is under B at level 3 and A1 at level 4; otherwise
        // A is under the root at level 2 and A1 at level 3. The checks below use level and level +
        // 1 for the two cases.
        const std::string parent = row.stands ? bId : m_root->GetOrgID();
        const int level = row.stands ? 3 : 2;
        EXPECT_EQ(row.stands ? QStringList() : QStringList{QStringLiteral("Move the orgnization failed.")},
                  NoticeTexts());
        EXPECT_EQ(parent, a->GetParentID());
        EXPECT_EQ(level, a->GetOrgLevel());
        EXPECT_EQ(level + 1, a1->GetOrgLevel());
        std::vector<CRefPtr<COrgnization>> underB, underRoot;
        Orgs()->GetChildOrgnizations(bId, underB);
        Orgs()->GetChildOrgnizations(m_root->GetOrgID(), underRoot);
        // The child lists are kept apart from the parent ids, so they are checked apart. After a
        // move B has one child (A) and the root has one (B); after a failure B has none and the
        // root still has A and B.
        EXPECT_EQ(row.stands ? 1u : 0u, underB.size()) << "B's child list";
        EXPECT_EQ(row.stands ? 1u : 2u, underRoot.size()) << "Root's child list";
        EXPECT_EQ(QString::fromStdString(parent),
                  at(aId).parent().data(Viewhub::COrgnizationExModel::kOrgIdRole).toString())
            << "the tree";
        // Counts rows where id, parent and level all match, so 1 means that the three values in
        // the table agree with those in memory.
        EXPECT_EQ(1, CountRows("Orgnization", "OrgID = ? AND OrgParentID = ? AND OrgLevel = ?", {aId, parent, level}));
        EXPECT_EQ(1, CountRows("Orgnization", "OrgID = ? AND OrgLevel = ?", {a1Id, level + 1}));

        // A fresh start reads the same tree.
        m_frame.reset();
        // Page, controller, delegate, manager: each is released before the one it depends on goes.
        // The manager can then be replaced without anything still pointing at the old one.
        m_controller->SetOrgnizationExManager(nullptr);
        m_delegate.reset();
        Keel::Testing::ResetSingleton<COrgnizationManager>();
        // Fills the new manager from the table. The three checks that follow read what was stored,
        // not what the old manager remembered.
        Orgs()->Init();
        EXPECT_EQ(parent, Orgs()->FindOrgnization(aId, "")->GetParentID());
        EXPECT_EQ(level, Orgs()->FindOrgnization(aId, "")->GetOrgLevel());
        EXPECT_EQ(level + 1, Orgs()->FindOrgnization(a1Id, "")->GetOrgLevel());

        // RefuseRowsWhere leaves a trigger named after the operation and the table. IF EXISTS
        // covers the rows that made none, and without the drop the next pass would still meet the
        // refusal of this one.
        Raw().Execute("DROP TRIGGER IF EXISTS refuse_UPDATE_Orgnization");
        // Empties the table and then the manager, so that the next StartOrgs() begins with a
        // single root again.
        Raw().Execute("DELETE FROM Orgnization");
        Keel::Testing::ResetSingleton<COrgnizationManager>();
    }
}

TEST_F(OrgnizationFrameTest, EveryFieldSurvivesOpenModifySave)
{
    // AddCard(1) writes a person "p-1" named "Person 1" with a card "c-1" numbered 1. It has to
    // come before LoadStores(), which reads the rows into the managers.
    AddCard(1);
    LoadStores({});
    StartOrgs();
    CRefPtr<CPersonel> p = Personels()->GetPersonelByID("p-1");
    ASSERT_TRUE(p);
    PersonelInfo before;
    p->GetPersonelInfo(before);
    DBSessionUtil::CopyFixedText(before.PersonelPhone, "0123");
    DBSessionUtil::CopyFixedText(before.PersonelEmail, "a@b.c");
    DBSessionUtil::CopyFixedText(before.Nation, "Nation");
    DBSessionUtil::CopyFixedText(before.OriginPlace, "Town");
    DBSessionUtil::CopyFixedText(before.RoomNo, "101");
    DBSessionUtil::CopyFixedText(before.CredentialsNo, "X-1");
    DBSessionUtil::CopyFixedText(before.PersonelBirthDate, "1990-05-01");
    before.Education = 4;
    before.PersonelGender = 2;
    before.Credentials = 6;
    before.JoinAttendance = true;
    before.OrgnizationShift = true;
    before.AuthenticationType = 3;
    before.HiredStartDate = 1700000000;
    before.HiredEndDate = 1900000000;
    // Stores the values first, so that the dialog opens on them like on those of any stored
    // person.
    ASSERT_TRUE(p->ModifyPersonel(before));
    // Reads the person back: the comparison must start from what the store holds, not from what
    // was put in.
    p->GetPersonelInfo(before);
    MakeFrame();

    // The dialog is built for an existing person and never shown; CheckInput() and
    // SaveModifiedPersonel() take the road that OK takes.
    CAddPersonel dialog(QStringLiteral("p-1"), p->GetPersonelOrgID(), false, nullptr);
    ASSERT_TRUE(dialog.CheckInput());
    ASSERT_TRUE(m_frame->SaveModifiedPersonel("p-1", &dialog));
    PersonelInfo after;
    Personels()->GetPersonelByID("p-1")->GetPersonelInfo(after);
    // These three are checked by name, so that a loss among them is named; the comparison of all
    // fields below can only say that something differs.
    EXPECT_EQ(3, after.AuthenticationType);
    EXPECT_TRUE(after.JoinAttendance);
    EXPECT_TRUE(after.OrgnizationShift);
    // Every member, the fixed fields as their texts and the free texts as they are.
    const auto fields = [](const PersonelInfo& i) {
        // FixedText() turns the fixed-size members into texts. Put into the tuple as they are,
        // arrays would decay to pointers and the comparison would be one of addresses instead of
        // contents. A member added to PersonelInfo has to be added here to be covered.
        return std::make_tuple(i.PersonelIndex, FixedText(i.PersonelID), FixedText(i.PersonelOrgID), i.PersonelName,
                               i.PersonelGender, FixedText(i.PersonelCode), i.Credentials, FixedText(i.CredentialsNo),
                               FixedText(i.PersonelBirthDate), FixedText(i.PersonelPhone), i.PersonelEmail,
                               i.PersonelPost, i.HomeAddress, i.OriginPlace, i.Nation, i.Country, i.City, i.Education,
                               i.RightInDev, i.AuthenticationType, i.JoinAttendance, i.OrgnizationShift,
                               i.HiredStartDate, i.HiredEndDate, i.BindDeviceType, FixedText(i.BindDeviceID),
                               FixedText(i.DeviceParentID), FixedText(i.RoomNo), i.ORGID);
    };
    EXPECT_TRUE(fields(before) == fields(after)) << "a field changed through open, modify and save";
    EXPECT_EQ(1, Personels()->GetPersonelByID("p-1")->GetCardCount()) << "the card stays without a card tab";
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Modify personel succeed.")));
}

// One save takes the person out of the group and removes the card. The row that ties the card to
// dev-A has to survive with its removal flag set, since the device still holds the card when both
// are gone from the stores.
TEST_F(OrgnizationFrameTest, ACardRemovedWhileLeavingAGroupIsMarkedForRemovalOnItsDevices)
{
    AddCard(1);
    // The list given to LoadStores() names the persons that are put into the fixture's access
    // group; here person 1 belongs to m_group from the start.
    LoadStores({1});
    StartOrgs();
    AddRow(1, "dev-A", 1, 2, 0);
    MakeFrame();
    CAddPersonel dialog(QStringLiteral("p-1"), "", false, nullptr);
    // Empties the group tab as its button does. GetAccessGroupIDs() below makes sure that the
    // dialog really reports no group before the save is tried.
    dialog.AccessGroupTab()->OnRemoveAllGroup();
    ASSERT_TRUE(dialog.CheckInput());
    std::vector<std::string> groups;
    dialog.GetAccessGroupIDs(&groups);
    ASSERT_TRUE(groups.empty());
    // An empty list means that the person keeps no card, so the save has to delete c-1.
    dialog.SetCardInfos({});
    ASSERT_TRUE(m_frame->SaveModifiedPersonel("p-1", &dialog));
    Settle();
    // Checked after Settle(), because the flag may be set while the notices of the save are
    // handled.
    EXPECT_EQ(1, RowStatus(1, "dev-A", "RemoveFlag"));
    EXPECT_FALSE(Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-1"));
    EXPECT_EQ(0, Personels()->GetPersonelByID("p-1")->GetCardCount());
    EXPECT_FALSE(Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->HasPersonel("p-1"));
}

// Two persons are deleted in one call and the table refuses one of them. The refused person must
// keep card and group as well as its own row, while the other goes completely.
TEST_F(OrgnizationFrameTest, AFailedDeleteLeavesThePersonWhole)
{
    AddCard(1);
    AddCard(2);
    LoadStores({1, 2});
    StartOrgs();
    MakeFrame();
    // The trigger hits the delete of the person's row. The card or the membership may already have
    // been removed by then and would have to come back.
    RefuseRowsWhere("Personel", "DELETE", "OLD.PersonelID = 'p-1'");
    QStringList failed;
    // The result is the number of persons deleted: 1 of the 2 asked for.
    EXPECT_EQ(1, m_frame->DeletePersonels({"p-1", "p-2"}, &failed));
    Settle();
    // The refused ones are reported by name, not by id, as the page shows these texts to the
    // operator.
    EXPECT_EQ(QStringList{QStringLiteral("Person 1")}, failed);
    const CRefPtr<CPersonel> kept = Personels()->GetPersonelByID("p-1");
    ASSERT_TRUE(kept);
    EXPECT_EQ(1, kept->GetCardCount());
    EXPECT_TRUE(Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-1"));
    EXPECT_TRUE(Keel::CSingleton<CAcessGroupManager>::Instance()->GetAcessGroupByID(m_group)->HasPersonel("p-1"));
    EXPECT_FALSE(Personels()->GetPersonelByID("p-2"));
    EXPECT_FALSE(Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-2"));
    // Checks the table beside the manager: c-2 must be gone from both, and c-1 must still be in
    // both.
    EXPECT_EQ(0, CountRows("CardTable", "CardID = ?", {std::string("c-2")}));
    EXPECT_EQ(1, CountRows("CardTable", "CardID = ?", {std::string("c-1")}));
}

// Puts 300 persons on the page and looks at the drawn result instead of the models alone.
TEST_F(OrgnizationFrameTest, APageOfSomeHundredPersonsIsDrawn)
{
    for (int n = 1; n <= 300; ++n)
        AddCard(n);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    EXPECT_EQ(300, m_frame->ListModel()->rowCount());
    EXPECT_EQ(300, m_frame->PersonelFilter()->rowCount()) << "the root shows every person";
    m_frame->show();
    Settle();
    // grab() renders the widget into a pixmap, so the check does not depend on what else is on the
    // screen.
    const QImage shot = m_frame->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QSet<QRgb> colours;
    // Samples every seventh pixel in both directions: at 1280 by 800 that is 183 times 115, about
    // 21000 points instead of a million, which is enough to count colours.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    // A page that failed to paint would show a plain background with very few colours. The bound
    // is low on purpose, so that it does not depend on style or font.
    EXPECT_GT(colours.size(), 8) << "the page drew next to nothing";
    // Saves the picture when the environment variable names a file; without it the case writes
    // nothing.
    if (const char* out = std::getenv("DOORWARD_SHOT"))
        shot.save(QString::fromLocal8Bit(out));
}

} // namespace

namespace {

// Counts the organisations in the manager's memory, the root included. The cases compare it with
// CountRows("Orgnization") to see that memory and table agree.
int CountOrgs()
{
    std::vector<CRefPtr<COrgnization>> all;
    Orgs()->GetAllOrgnizations(all);
    return static_cast<int>(all.size());
}

// The batch dialog as the page opens it after the scene question, with `operate` acting in it;
// the number of batch dialogs shown. The batch's run ends once the tree has been rebuilt.
int OperateBatchDialog(COrgnizationFrame& frame, const std::function<void(CAddBatchOrgnization*)>& operate)
{
    // The page waits for the tree to be rebuilt after a batch; this is the most it may wait.
    frame.SetBatchWaitMs(10000);
    int dialogs = 0;
    // Runs for each dialog the page opens during the signal. Dialogs of another type are neither
    // counted nor operated.
    T::SetExecHandler([&](QDialog* d) {
        if (auto* batch = qobject_cast<CAddBatchOrgnization*>(d)) {
            ++dialogs;
            operate(batch);
        }
    });
    // The handler works inside this call, so dialogs holds its final count when the signal
    // returns.
    emit frame.SignalBatchOrgnization();
    // The handler captures dialogs and operate by reference, so it must not stay installed once
    // this function has returned.
    T::SetExecHandler(nullptr);
    return dialogs;
}

// Runs four batches one after the other into the same root and compares the growth of memory and
// table, which must be equal each time.
TEST_F(OrgnizationFrameTest, ASmallEstateIsCreatedInOneTransaction)
{
    struct Case {
        const char* what;
        int communities, buildings, units;
        const char* refuse; // an organisation name whose row the table refuses
        int expectedOrgs;   // besides the root
    };
    // Expected counts: 2 communities with 2 buildings with 2 units give 1 + 2 + 4 + 8 = 15
    // organisations. A level given as 0 is left out, so 3 units alone hang directly under the
    // estate, 1 + 3 = 4. The row with a refusal has to stay last, because its trigger remains in
    // the table.
    const std::vector<Case> cases = {
        {"communities, buildings, units", 2, 2, 2, nullptr, 1 + 2 + 4 + 8},
        {"units only", 0, 0, 3, nullptr, 1 + 3},
        {"estate only", 0, 0, 0, nullptr, 1},
        // The estate is made first; everything below it is one transaction, all or nothing.
        {"a refused row", 2, 2, 2, "Unit 2", 1},
    };
    AddCard(1);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    m_frame->SetBatchWaitMs(10000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a name of its own: the estates of the earlier cases stay under the root,
        // and the lookup by name and parent must find the new one.
        const std::string name = std::string("Estate ") + c.what;
        if (c.refuse)
            RefuseRowsWhere("Orgnization", "INSERT", std::string("NEW.OrgName = '") + c.refuse + "'");
        // Counts before each batch, since the organisations of the cases before are still there.
        const int orgsBefore = CountOrgs();
        const int rowsBefore = CountRows("Orgnization");
        m_frame->OnBatchAddOrg(QString::fromStdString(name), c.communities, c.buildings, c.units);
        Settle();
        EXPECT_EQ(orgsBefore + c.expectedOrgs, CountOrgs());
        EXPECT_EQ(rowsBefore + c.expectedOrgs, CountRows("Orgnization"));
        const CRefPtr<COrgnization> estate = Orgs()->FindOrgnizationByNameAndParent(m_root->GetOrgID(), name);
        ASSERT_TRUE(estate);
        EXPECT_EQ(2, estate->GetOrgLevel());
        Viewhub::COrgnizationExModel* model = m_frame->OrgModel();
        const QModelIndex ie = model->IndexOfOrg(QString::fromStdString(estate->GetOrgID()));
        ASSERT_TRUE(ie.isValid()) << "the tree was rebuilt with the estate";
        // A rebuilt model resets the header, so the column's resize mode has to be set again after
        // each batch.
        EXPECT_EQ(QHeaderView::ResizeToContents, m_frame->OrgTree()->header()->sectionResizeMode(0))
            << "the rebuilt tree's column fits its names";
        // True for the first case alone; the refused one has 2 communities too, but nothing below
        // its estate.
        if (c.communities == 2 && !c.refuse) {
            EXPECT_EQ(2, model->rowCount(ie));
            // Walks down by name from the estate (level 2) over Community 2 (3) and Building 1 (4)
            // to Unit 2 (5). The numbering restarts under each parent, so the name alone would be
            // ambiguous.
            const CRefPtr<COrgnization> unit = Orgs()->FindOrgnizationByNameAndParent(
                Orgs()
                    ->FindOrgnizationByNameAndParent(
                        Orgs()->FindOrgnizationByNameAndParent(estate->GetOrgID(), "Community 2")->GetOrgID(),
                        "Building 1")
                    ->GetOrgID(),
                "Unit 2");
            ASSERT_TRUE(unit);
            EXPECT_EQ(5, unit->GetOrgLevel());
        }
    }
}

// Without StartOrgs() the controller has no organisation manager, so the notice that ends a batch
// run cannot come. The run has to end on its time limit.
TEST_F(OrgnizationFrameTest, ABatchRunWhoseTreeNeverRebuildsEndsInsteadOfWaiting)
{
    LoadStores({});
    Orgs()->Init();
    MakeFrame(); // no organisation interface registered: the tree model never hears of the batch
    BatchOrg batch;
    batch.EstateName = QStringLiteral("Estate");
    batch.Units = 2;
    // Short, since here the limit is always reached and is simply waited out.
    m_frame->SetBatchWaitMs(200);
    // -1 reports that the wait ended without a rebuilt tree. It does not mean that the batch was
    // undone: the estate and its 2 units are stored all the same, which makes the 3 counted next.
    EXPECT_EQ(-1, m_frame->CreateBatchOrgnizations(batch));
    EXPECT_EQ(3, CountOrgs());
}

// A "/" typed into the estate's name never reaches it: the person file writes an organisation
// as its path of names joined by "/", so such a name would come back as a chain of two.
TEST_F(OrgnizationFrameTest, TheBatchDialogRefusesASlashInTheEstatesName)
{
    LoadStores({});
    StartOrgs();
    MakeFrame();
    const int orgsBefore = CountOrgs();
    // Filled inside the dialog, before OK: afterwards the field can no longer be relied on.
    QString typed;
    EXPECT_EQ(1, OperateBatchDialog(*m_frame, [&](CAddBatchOrgnization* batch) {
                  auto* name = batch->findChild<QLineEdit*>(QStringLiteral("m_pEditEstateName"));
                  // The text is typed key by key, so the field's validator sees each character.
                  // "Est/ate" loses just the slash and becomes "Estate".
                  EXPECT_TRUE(DoorwardTest::TypeInto(name, QStringLiteral("Est/ate")));
                  EXPECT_TRUE(
                      DoorwardTest::TypeInto(batch->findChild<QLineEdit*>(QStringLiteral("m_pEditUnits")), "1"));
                  typed = name->text();
                  EXPECT_TRUE(DoorwardTest::Click(batch->GetConfirmBtn()));
              }));
    Settle();
    EXPECT_EQ(QStringLiteral("Estate"), typed) << "the slash key is refused";
    const CRefPtr<COrgnization> estate = Orgs()->FindOrgnizationByNameAndParent(m_root->GetOrgID(), "Estate");
    ASSERT_TRUE(estate);
    const CRefPtr<COrgnization> unit = Orgs()->FindOrgnizationByNameAndParent(estate->GetOrgID(), "Unit 1");
    ASSERT_TRUE(unit);
    // The path is the names joined by "/". Three parts for three levels show that no name carries
    // a slash of its own.
    EXPECT_EQ("Root/Estate/Unit 1", Orgs()->GetOrgnizationPath(unit->GetOrgID()));
    // The estate and its one unit.
    EXPECT_EQ(orgsBefore + 2, CountOrgs());
    EXPECT_EQ(1, CountRows("Orgnization", "OrgName = ?", {std::string("Estate")}));
    EXPECT_EQ(0, CountRows("Orgnization", "OrgName LIKE ?", {std::string("%/%")}));
}

// The operator types counts past their tops (17 communities, 257 buildings, 99 units): the key
// that would pass a top is refused, so each field keeps what its range allows, and the batch
// makes only that. A text that stands without being a count (a lone "+") is refused at OK with
// the field's range at the field, and the dialog stays open.
TEST_F(OrgnizationFrameTest, TheBatchDialogTakesNoCountPastItsRange)
{
    using namespace DoorwardTest;
    LoadStores({});
    StartOrgs();
    MakeFrame();
    // The root is already there, so the counts below are differences.
    const int orgsBefore = CountOrgs();
    const int dialogs = OperateBatchDialog(*m_frame, [](CAddBatchOrgnization* batch) {
        // The estate needs a name, or OK would be refused for another reason than the counts
        // tested here.
        EXPECT_TRUE(TypeInto(batch->EstateEdit(), QStringLiteral("Estate")));
        struct Field {
            QLineEdit* edit;
            const char* typed;
            const char* kept;
            const char* range;
        };
        // Worked for the typed keys: "1" is within 0 to 16 and "17" is not, so "1" stays; "2" and
        // "25" are within 0 to 256 and "257" is not, so "25" stays; "9" stays where "99" is typed.
        const Field fields[] = {{batch->CommunityEdit(), "17", "1", "Ranges from 0 to 16."},
                                {batch->BuildingEdit(), "257", "25", "Ranges from 0 to 256."},
                                {batch->UnitEdit(), "99", "9", "Ranges from 0 to 16."}};
        bool kept = true;
        for (const Field& f : fields) {
            EXPECT_TRUE(TypeInto(f.edit, QString::fromLatin1(f.typed)));
            EXPECT_EQ(QString::fromLatin1(f.kept), f.edit->text()) << f.typed;
            kept = kept && f.edit->text() == QString::fromLatin1(f.kept);
        }
        // A batch past the ranges would make hundreds of thousands of organisations.
        if (!kept) {
            // Leaves the dialog without making anything. The wrong text has already been reported
            // by the check in the loop.
            T::ClickClose(batch);
            return;
        }
        for (const Field& f : fields) {
            SCOPED_TRACE(f.range);
            EXPECT_TRUE(TypeInto(f.edit, QStringLiteral("+")));
            // The count of tool tips is taken just before OK, so that exactly one new tip can be
            // tied to this click.
            const size_t tips = T::ToolTips().size();
            EXPECT_TRUE(Click(batch->GetConfirmBtn()));
            // ASSERT in a lambda returns from the lambda alone. That is enough here: once the
            // dialog has been accepted, its fields must not be used any more.
            ASSERT_TRUE(batch->isVisible()) << "OK took a field that holds no count";
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(QString::fromLatin1(f.range), T::ToolTips().back().text);
            // The tip has to stand at the top left corner of the field it is about, in screen
            // coordinates; the text alone would not tell the operator which of two equal ranges is
            // meant.
            EXPECT_EQ(f.edit->mapToGlobal(QPoint(0, 0)), T::ToolTips().back().pos);
            // Puts the good count back, so that in the next round just the next field is wrong.
            EXPECT_TRUE(TypeInto(f.edit, QString::fromLatin1(f.kept)));
        }
        // All three fields are good again, and this click is the one that makes the batch.
        EXPECT_TRUE(Click(batch->GetConfirmBtn()));
    });
    Settle();
    EXPECT_EQ(1, dialogs);
    // The estate, one community, its 25 buildings and their 9 units each.
    EXPECT_EQ(orgsBefore + 1 + 1 + 25 + 25 * 9, CountOrgs());
    // The same total as in memory: 1 + 1 + 25 + 225 = 252 new rows.
    EXPECT_EQ(1 + 1 + 25 + 25 * 9, CountRows("Orgnization") - orgsBefore);
    // The pairs around each top show that the numbering ends where it should: one community, 25
    // buildings, and 9 units in each of the 25 buildings.
    EXPECT_EQ(0, CountRows("Orgnization", "OrgName = ?", {std::string("Community 2")}));
    EXPECT_EQ(1, CountRows("Orgnization", "OrgName = ?", {std::string("Building 25")}));
    EXPECT_EQ(0, CountRows("Orgnization", "OrgName = ?", {std::string("Building 26")}));
    EXPECT_EQ(25, CountRows("Orgnization", "OrgName = ?", {std::string("Unit 9")}));
    EXPECT_EQ(0, CountRows("Orgnization", "OrgName = ?", {std::string("Unit 10")}));
    const CRefPtr<COrgnization> estate = Orgs()->FindOrgnizationByNameAndParent(m_root->GetOrgID(), "Estate");
    ASSERT_TRUE(estate);
    const QModelIndex shown = m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(estate->GetOrgID()));
    ASSERT_TRUE(shown.isValid()) << "the tree was rebuilt with the estate";
    EXPECT_EQ(1, m_frame->OrgModel()->rowCount(shown));
    // The first child of the estate is its one community; below it hang the 25 buildings.
    EXPECT_EQ(25, m_frame->OrgModel()->rowCount(shown.model()->index(0, 0, shown)));
}

TEST_F(SceneQuestionTest, TheSceneIsAskedOnceAndStored)
{
    LoadStores({});
    StartOrgs();
    m_controller->SetClientLanguage(2);
    MakeFrame();
    struct Press {
        const char* what;
        bool resident;
        int expected;
    };
    int runs = 0;
    // Installed before the page is shown, because the question is a modal dialog and someone has
    // to answer it. It is confirmed without touching a choice.
    T::SetExecHandler([&runs](QDialog* d) {
        ++runs;
        T::ClickConfirm(d);
    });
    m_frame->show();
    // Asks at once instead of waiting for the page's timer.
    m_frame->OnShowSceneSelect(false);
    EXPECT_EQ(1, runs);
    EXPECT_EQ(CPersonelManager::kSceneNonResident, Personels()->GetScene())
        << "confirming at once chooses non-resident";
    // The host hears of the new scene once. The later calls that ask nothing must not raise this
    // count.
    EXPECT_EQ(1, m_controller->GetSceneChangeCount());
    // With a scene stored, neither value of the argument brings the question back.
    m_frame->OnShowSceneSelect(false);
    m_frame->OnShowSceneSelect(true);
    EXPECT_EQ(1, runs) << "a stored scene is not asked again";
    // The outdoor panel belongs to the resident scene, so it stays off after the non-resident
    // choice.
    EXPECT_FALSE(m_frame->IsOutdoorPanelOn());
}

// A case whose own steps last past the page's scene timer, as any case may on a loaded machine,
// meets no question over the scene stored before the page showed.
TEST_F(OrgnizationFrameTest, ACaseGoingOnPastTheSceneTimerMeetsNoQuestion)
{
    LoadStores({});
    StartOrgs();
    MakeFrame();
    m_frame->show();
    // Starts after show(), so its 1.2 s end behind the page's one-second timer.
    RunPastTheSceneTimer();
    // Counts the dialogs run since the toolkit's test state was reset; a scene question would make
    // it 1.
    EXPECT_EQ(0, T::ExecCount()) << "a dialog ran while the case went on";
    EXPECT_EQ(CPersonelManager::kSceneNonResident, Personels()->GetScene());
}

} // namespace

#include "AccessControllerAppUI.h"
#include "controller/Auxiliary/CardSenderController.h"
#include "logical/Personel/Card.h"
#include "TesselGUIToolkit/ValidateLineEditCSVEx.h"
#include "ui/MainFrame/AddCardDialog.h"
#include "ui/AccessGroup/AccessGroupConfig.h"
#include "ui/MainFrame/AccessGroupGuideDlg.h"
#include "ui/MainFrame/AddPersonGuideDlg.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/Personel/Card/CardMode.h"

#include "Site/Desk.h"
#include "ui/MainFrame/GuideColumn.h"
#include "ui/Personel/PersonelBasic.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Fixture for the guide's add-person step. The guide belongs to the facade m_appUI: cases get a
// plain pointer to it, fill it, and save it through QueryGuide(), the call the host makes on
// "Next".
class AddPersonGuideTest : public OrgnizationFrameTest {
protected:
    // The facade goes before the base's teardown, since its guides use the controller and the
    // stores. The factories are static and are emptied so that the next fixture finds none.
    void TearDown() override
    {
        m_appUI.reset();
        CFrameManager::SetFactoriesForTesting({});
        OrgnizationFrameTest::TearDown();
    }
    // Gives back a guide owned by m_appUI. The pointer is good until m_appUI is reset or replaced,
    // or DestroyGuides() is called. Call it after StartOrgs(), or the guide makes a group of its
    // own.
    CAddPersonGuideDlg* MakeGuide(const char* name)
    {
        // The facade without its pages: the guide is the one thing under test.
        CFrameManager::SetFactoriesForTesting({[]() -> CBaseFrame* { return nullptr; }});
        m_appUI = std::make_unique<CAccessControllerAppUI>();
        auto* guide = qobject_cast<CAddPersonGuideDlg*>(m_appUI->GetAddPersonGuide());
        EXPECT_TRUE(guide);
        // Sets the name by program; cases about typing use TypeInto() on the same field instead.
        guide->PersonForm()->BasicWidget()->NameEdit()->setText(QString::fromLatin1(name));
        return guide;
    }
    // The guide step of "Guest" on empty stores, shown at the guide window's size.
    CAddPersonGuideDlg* ShowGuide()
    {
        LoadStores({});
        StartOrgs();
        CAddPersonGuideDlg* guide = MakeGuide("Guest");
        guide->resize(1140, 736);
        guide->show();
        // Lets the layout run after show(), as positions and sizes are read directly afterwards.
        QCoreApplication::processEvents();
        return guide;
    }
    // Owns the guides. Cases with several rows reset it at the end of each row, so that the next
    // guide is built under the new settings.
    std::unique_ptr<CAccessControllerAppUI> m_appUI;
};

TEST_F(AddPersonGuideTest, TheGatheringRowsComeWithTheCardAndACancelledGatheringKeepsWhatWasGathered)
{
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    // These are the names of the form's two row containers, for fingerprints and for the face.
    QWidget* fingerRow = guide->findChild<QWidget*>(QStringLiteral("frame"));
    QWidget* faceRow = guide->findChild<QWidget*>(QStringLiteral("frame_2"));
    ASSERT_TRUE(fingerRow && faceRow);
    // isHidden() tells whether the widget itself was hidden, so it can be used although the guide
    // was never shown.
    EXPECT_TRUE(fingerRow->isHidden());
    EXPECT_TRUE(faceRow->isHidden());
    // Number, start and end of validity. A card is what brings the two rows up; without one there
    // is nothing to gather for.
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    EXPECT_FALSE(fingerRow->isHidden());
    EXPECT_FALSE(guide->FacePictureLabel()->isHidden());
    int runs = 0;
    // Cancels whatever opens, so both gatherings end without a result.
    T::SetExecHandler([&runs](QDialog* d) {
        ++runs;
        T::ClickCancel(d);
    });
    guide->OnGetherFingerBtnClicked();
    guide->OnGetherFaceBtnClicked();
    EXPECT_EQ(2, runs);
    // After two cancelled dialogs the guide must hold no fingerprint, no face and no picture, just
    // as before.
    EXPECT_TRUE(guide->Fingerprints().empty());
    EXPECT_FALSE(guide->IsFaceGathered());
    EXPECT_TRUE(guide->FingerPictureLabel()->pixmap(Qt::ReturnByValue).isNull());
    // The reset drops the card, and with it both rows.
    ASSERT_TRUE(guide->ResetGuidePage());
    EXPECT_TRUE(fingerRow->isHidden());
    EXPECT_TRUE(faceRow->isHidden());
}

// The guide's left column: the module's icon and name, the step's picture for the client's
// language, and a click on the picture shows the large one over the page and back.
TEST_F(AddPersonGuideTest, TheColumnShowsTheLanguagesPictureAndAClickEnlargesIt)
{
    struct Row {
        int language;
        const char* small;
        const char* large;
    };
    const Row rows[] = {{1, "AddPerson_S.png", "AddPerson_B.png"}, {2, "AddPerson_S_EN.png", "AddPerson_B_EN.png"}};
    LoadStores({});
    StartOrgs();
    const QString folder = QStringLiteral(":/Orvane/Guide/Images/Guide/AccessGuide/");
    // Brings both pictures to one format before they are compared; two images with equal pixels
    // but different formats would not count as the same.
    const auto image = [](const QPixmap& p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.small);
        // Set before the guide is made, so that it is built under the row's language.
        m_controller->SetClientLanguage(row.language);
        CAddPersonGuideDlg* guide = MakeGuide("Guest");
        guide->show();
        auto* logo = guide->findChild<QLabel*>(QStringLiteral("label_4"));
        auto* name = guide->findChild<QLabel*>(QStringLiteral("label_3"));
        auto* tipIcon = guide->findChild<QLabel*>(QStringLiteral("label_6"));
        auto* tipText = guide->findChild<QLabel*>(QStringLiteral("label_7"));
        QWidget* frame = guide->findChild<QWidget*>(QStringLiteral("m_frame_Page"));
        QWidget* form = guide->findChild<QWidget*>(QStringLiteral("m_frame_AddPerson"));
        CGuideLabel* picture = guide->GuidePicture();
        // One missing widget would make all the checks below meaningless, so the case stops here
        // if a name in the form has changed.
        ASSERT_TRUE(logo && name && tipIcon && tipText && frame && form && picture);
        EXPECT_EQ(picture->objectName(), QStringLiteral("label_5"));
        EXPECT_TRUE(logo->styleSheet().contains(QLatin1String("ControlPanel/Doorward.png")));
        EXPECT_EQ(name->text(), QStringLiteral("Access Control"));
        EXPECT_EQ(tipIcon->size(), QSize(16, 16));
        EXPECT_EQ(tipText->text(), QStringLiteral("Click to see a larger image"));
        ASSERT_TRUE(picture->isVisible());
        EXPECT_EQ(image(picture->pixmap(Qt::ReturnByValue)), image(QPixmap(folder + QLatin1String(row.small))));
        // Strictly left of the form: the last column of the picture lies before the first of the
        // form.
        EXPECT_TRUE(picture->geometry().right() < form->geometry().left()) << "the column lies left of the form";

        std::vector<bool> emitted;
        // Records the signal's values in order. The connection ends with the guide, which is
        // destroyed before this row's vector goes.
        QObject::connect(guide, &CAddPersonGuideDlg::SignalLabelClikced,
                         [&emitted](bool large) { emitted.push_back(large); });
        ASSERT_TRUE(DoorwardTest::Click(picture));
        EXPECT_EQ(emitted, std::vector<bool>{true});
        // While the large picture shows, the frame, the tip and the form make room for it.
        for (QWidget* w :
             {static_cast<QWidget*>(frame), static_cast<QWidget*>(tipIcon), static_cast<QWidget*>(tipText), form})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        const QImage large = image(picture->pixmap(Qt::ReturnByValue));
        EXPECT_EQ(large.size(), QSize(1502, 601));
        EXPECT_EQ(large, image(QPixmap(folder + QLatin1String(row.large))));

        ASSERT_TRUE(DoorwardTest::Click(picture));
        // True for enlarging, false for going back; exactly one signal for each click.
        EXPECT_EQ(emitted, (std::vector<bool>{true, false}));
        for (QWidget* w :
             {static_cast<QWidget*>(frame), static_cast<QWidget*>(tipIcon), static_cast<QWidget*>(tipText), form})
            EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_EQ(image(picture->pixmap(Qt::ReturnByValue)), image(QPixmap(folder + QLatin1String(row.small))));
        // Destroys the guide of this row, so that the next one is built for the next language.
        m_appUI.reset();
    }
}

// "Next" may be pressed again on an unchanged page. The step then has to recognise the card it
// stored itself and must not replace it or add another.
TEST_F(AddPersonGuideTest, ARepeatedQueryKeepsTheCardStoredBefore)
{
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    // The first query stores the person and the card.
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(guide->PersonelID());
    ASSERT_TRUE(person);
    // The ids and not just the number are kept: a card deleted and added anew would have the same
    // number but another id.
    std::vector<std::string> first;
    person->GetCardIDs(first);
    ASSERT_EQ(1u, first.size());
    EXPECT_EQ(m_root->GetOrgID(), person->GetPersonelOrgID());
    // Twice, so that a state that is right after one repetition and wrong after the next would be
    // noticed.
    for (int again = 0; again < 2; ++again) {
        EXPECT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
        std::vector<std::string> ids;
        person->GetCardIDs(ids);
        EXPECT_EQ(first, ids) << "the stored card is the page's card";
        EXPECT_TRUE(Keel::CSingleton<CCardManager>::Instance()->GetCardByID(first.front()));
    }
    // One card and one person in all, however often the step was queried.
    EXPECT_EQ(1, CountRows("CardTable", "CardNo = ?", {std::string("4711")}));
    EXPECT_EQ(1, Personels()->GetPersonelCount());
}

// A person saved by the add-person guide's step is offered at once by the access-group guide
// that was already open.
TEST_F(AddPersonGuideTest, ASavedGuidePersonAppearsInTheOpenAccessGroupGuide)
{
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    // Built before the person is saved, so it has to learn of the person by a notice and cannot
    // simply read it when it is made.
    auto* groups = qobject_cast<CAccessGroupGuideDlg*>(m_appUI->GetAccessGroupGuide());
    ASSERT_TRUE(groups);
    // A refresh builds a new tree model, so it is read each time.
    auto offered = [groups] {
        QStandardItemModel* persons = groups->Config()->PersonelTreeModel();
        // Searches the whole tree for a row with exactly this text. A missing model counts as not
        // offered.
        return persons && !persons
                               ->match(persons->index(0, 0), Qt::DisplayRole, QStringLiteral("Guest"), 1,
                                       Qt::MatchExactly | Qt::MatchRecursive)
                               .isEmpty();
    };
    // The premise: before the save the person is not there, so the later hit comes from the save.
    ASSERT_FALSE(offered());
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_TRUE(offered());
}

// The organisation picked in the guide's tree box is the one the new person joins.
TEST_F(AddPersonGuideTest, TheOrganisationPickedInThePopupTakesTheNewPerson)
{
    LoadStores({});
    StartOrgs();
    // Added before the guide is made, so it is in the tree box from the start; the case with
    // "Late" covers the other order.
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    guide->resize(900, 600);
    guide->show();
    // The popup is driven by the path of names from the root, while the closed box shows the last
    // name alone.
    ASSERT_TRUE(DoorwardTest::PickInPopup(guide->OrgCombo(), QStringLiteral("Root/A")));
    EXPECT_EQ(guide->OrgCombo()->currentText(), QStringLiteral("A"));
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(guide->PersonelID());
    ASSERT_TRUE(person);
    EXPECT_EQ(a->GetOrgID(), person->GetPersonelOrgID());
    // Asks the table with person and organisation together, besides the object in memory.
    EXPECT_EQ(1, CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {guide->PersonelID(), a->GetOrgID()}));
}

// An organisation added on the person page while the guide lives reaches the guide's tree box
// through the host model's notices: when the step shows again, the operator picks it and the new
// person joins it.
TEST_F(AddPersonGuideTest, AnOrganisationAddedWhileTheGuideLivesIsOfferedWhenTheStepShowsAgain)
{
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    // Shows the step once before the organisation exists, so that the guide already has a filled
    // tree box.
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    const CRefPtr<COrgnization> late = Orgs()->AddOrgnization("Late", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(late);
    // Delivers the notice of the new organisation to the host's tree model.
    Settle();
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    EXPECT_EQ(guide->OrgCombo()->currentText(), QStringLiteral("Root")) << "the step starts on the root again";
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    guide->resize(900, 600);
    guide->show();
    // Picks by path, which works just when the late organisation has reached the box.
    ASSERT_TRUE(DoorwardTest::PickInPopup(guide->OrgCombo(), QStringLiteral("Root/Late")));
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_EQ(1,
              CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {guide->PersonelID(), late->GetOrgID()}));
}

// With no organisation at all the guide makes "Default Group" and offers it at once, also when
// its step shows; the person joins it.
TEST_F(AddPersonGuideTest, WithoutOrganisationsTheDefaultGroupIsMadeAndOfferedAtOnce)
{
    LoadStores({});
    // StartOrgs() would make a root, so manager and delegate are set up by hand here and the store
    // stays without organisations.
    Orgs()->Init();
    m_delegate = std::make_unique<COrgnizationManagerDelegate>();
    m_controller->SetOrgnizationExManager(m_delegate.get());
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    std::vector<CRefPtr<COrgnization>> all;
    Orgs()->GetAllOrgnizations(all);
    // Exactly one: making the guide and showing its step must not create the default group twice.
    ASSERT_EQ(1u, all.size());
    // The box must hold a real selection; a text without a valid index would give the new person
    // no organisation.
    EXPECT_TRUE(guide->OrgCombo()->GetCurrentIndex().isValid());
    EXPECT_EQ(guide->OrgCombo()->currentText(), QStringLiteral("Default Group"));
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_EQ(1,
              CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {guide->PersonelID(), all[0]->GetOrgID()}));
}

// The guide's card comes from its card-mode page: the operator picks "Guest Card" with three
// swipes, a password and an identifier, types the number on the page's manual road, and the
// stored card carries all of them; the dialog's own field only shows the number it received.
TEST_F(AddPersonGuideTest, TheAddCardDialogsPageGivesTheCardItsNumberAndAttributes)
{
    using namespace DoorwardTest;
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->resize(1140, 736);
    guide->show();
    // Filled inside the dialog and checked after it has closed, when its widgets may no longer be
    // used.
    QString shown;
    bool fieldEnabled = true;
    QSize size;
    QString title;
    // Does in the dialog what the operator would do, in the same order: card type and attributes
    // first, then the manual road, the number and its button. If an ASSERT fails, the lambda
    // returns and leaves the dialog unanswered by these steps.
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CAddCardDialog*>(d);
        ASSERT_TRUE(dialog);
        title = dialog->GetTitle();
        size = dialog->size();
        CCardMode* page = dialog->CardMode();
        ASSERT_TRUE(page);
        fieldEnabled = dialog->CardNoEdit()->isEnabled();
        // This choice is the card type 7 that is checked on the stored card below.
        ASSERT_TRUE(PickInPopup(page->findChild<QComboBox*>(QStringLiteral("m_pComboxCardType")),
                                QStringLiteral("Guest Card")));
        ASSERT_TRUE(TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pEditMaxCardTimes")), QStringLiteral("3")));
        ASSERT_TRUE(TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pEditCardPwd")), QStringLiteral("1234")));
        ASSERT_TRUE(
            TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pEditCardIdentifier")), QStringLiteral("ID9")));
        ASSERT_TRUE(Click(page->findChild<QRadioButton*>(QStringLiteral("m_pRadioManual"))));
        ASSERT_TRUE(TypeInto(page->findChild<QLineEdit*>(QStringLiteral("m_pEditCardNo")), QStringLiteral("4711")));
        // Hands the typed number over from the page to the dialog. Until then the dialog's own
        // field has not received it.
        ASSERT_TRUE(Click(page->findChild<QPushButton*>(QStringLiteral("m_pBtnIinput"))));
        shown = dialog->CardNoEdit()->text();
        T::ClickConfirm(d);
    });
    // The dialog runs within this click, so the values collected by the handler are complete on
    // the next line.
    ASSERT_TRUE(Click(guide->findChild<QPushButton*>(QStringLiteral("m_pBtn_AddCard"))));
    EXPECT_EQ(QStringLiteral("Add Card"), title);
    // Lower bounds: the dialog may grow with its texts, but must not be smaller than its page
    // needs.
    EXPECT_GE(size.width(), 478);
    EXPECT_GE(size.height(), 360);
    EXPECT_FALSE(fieldEnabled) << "the number field is the page's, not the operator's";
    EXPECT_EQ(QStringLiteral("4711"), shown);
    EXPECT_EQ(QStringLiteral("4711"), guide->findChild<QLabel*>(QStringLiteral("m_label_CardNum"))->text());
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    // Looked up by number, as the card's id is made by the step.
    const CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("4711");
    ASSERT_TRUE(card);
    EXPECT_EQ(7, card->GetCardType());
    EXPECT_EQ(3, card->GetMaxCardTimes());
    EXPECT_EQ(std::string("1234"), card->GetCardPassword());
    EXPECT_EQ(std::string("ID9"), card->GetCardIdentifier());
    EXPECT_EQ(guide->PersonelID(), card->GetCardHolderID());
    EXPECT_EQ(1, CountRows("CardTable", "CardNo = ? AND CardType = 7 AND MaxCardTimes = 3", {std::string("4711")}));
}

// With the desk's card issuer chosen, "Start Read" reads the card held to the desk, and the
// dialog shows the number the page delivered.
TEST_F(AddPersonGuideTest, TheDesksCardReadByStartReadIsTheGuidesCard)
{
    using namespace DoorwardTest;
    LoadStores({});
    StartOrgs();
    // Parent of the card sender controller. It outlives it, since DestroyInstance() at the end of
    // the case comes before this widget goes out of scope.
    QWidget owner;
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::CreateInstance(&owner);
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->show();
    QString shown;
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CAddCardDialog*>(d);
        ASSERT_TRUE(dialog);
        CCardMode* page = dialog->CardMode();
        // Selects the desk's card issuer, which the controller created above serves.
        ASSERT_TRUE(Click(page->findChild<QRadioButton*>(QStringLiteral("m_pRadioUSB"))));
        ASSERT_TRUE(Click(page->findChild<QPushButton*>(QStringLiteral("m_pBtnRead"))));
        // The desk delivers a card just while a reading is on, so this is checked before the card
        // is held to it.
        EXPECT_TRUE(page->IsReading());
        EXPECT_TRUE(Site::CDesk::Instance().PresentCard(4711));
        // The number comes through the event loop after the card was presented, so the case waits
        // for the field and does not read it at once.
        EXPECT_TRUE(WaitFor([&] { return !dialog->CardNoEdit()->text().isEmpty(); }, QStringLiteral("the number")));
        shown = dialog->CardNoEdit()->text();
        // The same button stops the reading, so that the dialog is confirmed with the reader at
        // rest.
        ASSERT_TRUE(Click(page->findChild<QPushButton*>(QStringLiteral("m_pBtnRead"))));
        T::ClickConfirm(d);
    });
    ASSERT_TRUE(Click(guide->findChild<QPushButton*>(QStringLiteral("m_pBtn_AddCard"))));
    // The issuer delivers the number in ten digits: 4711 becomes 0000004711. The stored card keeps
    // this form, zeros included.
    EXPECT_EQ(QStringLiteral("0000004711"), shown);
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_EQ(1, CountRows("CardTable", "CardNo = ?", {std::string("0000004711")}));
    TesselGUIToolkit::CObjectSingleton<CCardSenderController>::DestroyInstance();
}

// The basic rows keep their height whether or not a card is there: the card row stays right
// under them, the spare height goes below the last row, and the form's labels carry names.
TEST_F(AddPersonGuideTest, TheCardRowStaysUnderTheBasicRowsWithOrWithoutACard)
{
    CAddPersonGuideDlg* guide = ShowGuide();
    // The labels are looked up by name, so a label without its object name fails here with the
    // name missing.
    for (const char* name : {"m_pLabel_personalOrg", "m_label_PersonGroup", "m_label_ConnectDev",
                             "m_pLabel_personalInfo", "m_label_CardNo"})
        EXPECT_TRUE(guide->findChild<QLabel*>(QString::fromLatin1(name))) << name;
    // Note the spelling: "m_frame_Addperson" with a small p is another name than
    // "m_frame_AddPerson", which other cases look up, and findChild() tells the two apart.
    QWidget* form = guide->findChild<QWidget*>(QStringLiteral("m_frame_Addperson"));
    auto* cardLabel = guide->findChild<QLabel*>(QStringLiteral("m_label_CardNo"));
    ASSERT_TRUE(form && cardLabel);
    // Equal minimum and maximum mean a fixed height, so spare room cannot go into the frame.
    EXPECT_EQ(form->minimumHeight(), form->maximumHeight()) << "the frame does not grow";
    EXPECT_GE(form->height(), guide->PersonForm()->BasicWidget()->sizeHint().height()) << "no basic row is cut";
    // The distance from the lower edge of the basic rows to the top of the card row. Both are
    // mapped into the guide's coordinates, because they have different parents.
    const auto gap = [&] {
        return cardLabel->mapTo(guide, QPoint()).y() - form->mapTo(guide, QPoint()).y() - form->height();
    };
    // Measured before a card is set and compared with the value after it; the two have to be
    // equal, whatever the exact number.
    const int without = gap();
    EXPECT_LT(without, 20) << "the card row lies under the basic rows";
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    QCoreApplication::processEvents();
    EXPECT_EQ(without, gap()) << "the card row does not jump when a card comes";
}

// Resident scene: with no outdoor device bound to the organisation the box has no current
// entry (it does not show a device that is not bound); what the operator picks is bound at once,
// before the step is saved, and stays bound.
TEST_F(AddPersonGuideTest, TheConnectionDeviceBoxShowsWhatNextBinds)
{
    using namespace DoorwardTest;
    LoadStores({});
    StartOrgs();
    // Scene and language are set before the guide is made: the device row belongs to the resident
    // scene and to this client language.
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneResident));
    m_controller->SetClientLanguage(1);
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->resize(1140, 736);
    guide->show();
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    // The site holds one outdoor device, the "Door Station" with the id dev-S. It is offered in
    // the box, but not selected.
    ASSERT_EQ(1, guide->BindingModel()->rowCount());
    EXPECT_FALSE(guide->DeviceCombo()->GetCurrentIndex().isValid());
    // A combo box tends to select its first entry when it is filled. Here that would show a device
    // as bound that is not.
    EXPECT_EQ(-1, guide->DeviceCombo()->currentIndex());
    EXPECT_TRUE(guide->DeviceCombo()->currentText().isEmpty());
    guide->SetCard(QStringLiteral("4711"), 1700000000, 1900000000);
    // Saving the step without a pick must not bind the device that is merely offered.
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_FALSE(m_root->IsBindOutDoorDev("dev-S"));

    ASSERT_TRUE(PickInPopup(guide->DeviceCombo(), QStringLiteral("Door Station")));
    EXPECT_EQ(QStringLiteral("Door Station"), guide->DeviceCombo()->currentText());
    EXPECT_TRUE(m_root->IsBindOutDoorDev("dev-S")) << "the pick is stored at once";
    // Read before the next query: the pick alone has to write the row.
    EXPECT_EQ(1, CountRows("OrgnizationBindDevTable", "OutDoorDevGuid = ?", {std::string("dev-S")}));
    // A save after the pick leaves the binding as it is.
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_TRUE(m_root->IsBindOutDoorDev("dev-S"));
    // Shown again, the bound device is the current entry.
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    EXPECT_EQ(QStringLiteral("Door Station"), guide->DeviceCombo()->currentText());
}

// An organisation bound to two door stations stays bound to both whatever the step does by
// itself: shown, shown again, another organisation chosen and the first again, reset, and a batch
// of organisations finished elsewhere, where the row is shown and where it is hidden. Only the
// operator's pick binds: the earlier station, not the one shown, leaves the later one unbound.
TEST_F(AddPersonGuideTest, OnlyTheOperatorsPickOfAConnectionDeviceUnbindsTheOthers)
{
    using namespace DoorwardTest;
    // The scene is stored once; another language hides the row as another scene does.
    struct Row {
        const char* name;
        int language;
        bool rowShown;
    };
    // The row shows with language 1 and is hidden with language 2; the bindings have to be kept in
    // both.
    const Row rows[] = {{"language 1", 1, true}, {"language 2", 2, false}};
    // Put into the site before LoadStores(), so that the stores know both stations when the guides
    // are built.
    Site::DeviceLayout second = Site::MakeDevice("dev-T", "Door Station Two", "DoorStation");
    Site::AddDoors(second, 1);
    Site().PutDevice(second);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> other = Orgs()->AddOrgnization("Other", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(other);
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneResident));
    // Both in memory and in exactly two rows for the root; a binding dropped and made again twice
    // would show in the count.
    const auto bothBound = [this] {
        return m_root->IsBindOutDoorDev("dev-S") && m_root->IsBindOutDoorDev("dev-T") &&
               CountRows("OrgnizationBindDevTable", "OrgnizationGuid = ?", {m_root->GetOrgID()}) == 2;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Restores the starting point: the pick at the end of the first row unbinds dev-T. dev-S
        // is bound first, so dev-T is the later of the two.
        for (const char* guid : {"dev-S", "dev-T"}) {
            if (!m_root->IsBindOutDoorDev(guid)) {
                ASSERT_TRUE(m_root->BindOutDoorDev(guid));
            }
        }
        ASSERT_TRUE(bothBound());
        m_controller->SetClientLanguage(row.language);
        CAddPersonGuideDlg* guide = MakeGuide("Guest");
        guide->resize(1140, 736);
        guide->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(row.rowShown, guide->DeviceCombo()->isVisible());
        m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
        // The second showing finds the box already filled, and filling it anew must not act like a
        // pick.
        m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
        EXPECT_TRUE(bothBound()) << "shown twice";
        ASSERT_EQ(2, guide->BindingModel()->rowCount());
        if (row.rowShown) {
            EXPECT_EQ(QStringLiteral("Door Station Two"), guide->DeviceCombo()->currentText()) << "the later one";
        }
        // Goes to an organisation without devices and back. Each change refills the device box,
        // and neither may touch the root's bindings.
        ASSERT_TRUE(PickInPopup(guide->OrgCombo(), QStringLiteral("Root/Other")));
        ASSERT_TRUE(PickInPopup(guide->OrgCombo(), QStringLiteral("Root")));
        EXPECT_TRUE(bothBound()) << "another organisation and back";
        ASSERT_TRUE(guide->ResetGuidePage());
        EXPECT_TRUE(bothBound()) << "reset";
        // The cast holds while no batch is running: the box then carries the host's own tree
        // model. During a batch it carries an empty one, as another case shows.
        auto* hostModel = static_cast<Viewhub::COrgnizationExModel*>(guide->OrgCombo()->model());
        // The two signals are sent by hand to stand for a batch made on another page. They empty
        // the tree box and fill it again.
        emit hostModel->SignalBatchOrgAddStarted();
        emit hostModel->SignalBatchOrgAddFinished();
        m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
        EXPECT_TRUE(bothBound()) << "a batch of organisations finished elsewhere";
        if (row.rowShown) {
            // Picks dev-S while dev-T is shown. It has to be the one not shown, since choosing the
            // current entry again would change nothing.
            ASSERT_TRUE(PickInPopup(guide->DeviceCombo(), QStringLiteral("Door Station")));
            EXPECT_TRUE(m_root->IsBindOutDoorDev("dev-S"));
            EXPECT_FALSE(m_root->IsBindOutDoorDev("dev-T")) << "the pick unbinds the other at once";
            // One row is left for the root: a pick binds a single device and removes the others.
            EXPECT_EQ(1, CountRows("OrgnizationBindDevTable", "OrgnizationGuid = ?", {m_root->GetOrgID()}));
            EXPECT_EQ(0, CountRows("OrgnizationBindDevTable", "OutDoorDevGuid = ?", {std::string("dev-T")}));
        }
        m_appUI.reset();
    }
}

// Next, Previous and Next again with nothing changed: the step edits the person it stored, whose
// own name is no duplicate; no notice, no second person. A new person of the step is still
// refused another person's name.
TEST_F(AddPersonGuideTest, NextPreviousNextEditsTheStoredPersonAndANewOneIsRefusedAnothersName)
{
    AddCard(1); // "Person 1"
    // Person 1 is the other holder of a name that the second half of the case runs into.
    LoadStores({1});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->resize(1140, 736);
    guide->show();
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide);
    ASSERT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide)) << "Next";
    // The id of the stored person; it has to be the same after the second "Next".
    const std::string stored = guide->PersonelID();
    ASSERT_FALSE(stored.empty());
    m_appUI->GuideAction(CAccessControllerAppUI::kAddPersonGuide); // Previous back to the step
    EXPECT_TRUE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide)) << "Next again";
    EXPECT_EQ(stored, guide->PersonelID());
    // On the second "Next" the name "Guest" is already in the store, held by the very person being
    // edited; a check that did not leave it out would bring the notice about an existing name.
    EXPECT_TRUE(NoticeTexts().isEmpty()) << NoticeTexts().join(QLatin1Char('|')).toStdString();
    // "Person 1" and "Guest".
    EXPECT_EQ(2, Personels()->GetPersonelCount());
    EXPECT_EQ(1, CountRows("Personel", "PersonelName = ?", {std::string("Guest")}));

    // After the reset the step is about a new person, so the check for duplicate names applies to
    // everyone again.
    ASSERT_TRUE(guide->ResetGuidePage());
    ASSERT_TRUE(DoorwardTest::TypeInto(guide->PersonForm()->BasicWidget()->NameEdit(), QStringLiteral("Person 1")));
    EXPECT_FALSE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("The name is exist.")));
    // The refused person must not have been added.
    EXPECT_EQ(2, Personels()->GetPersonelCount());
}

// The person dialog's duplicate checks: in add mode every holder of the name or the credential
// number is another person; in modify mode the person's own pass and another's are refused.
TEST_F(OrgnizationFrameTest, ThePersonDialogRefusesAnothersNameAndCredentialsAndPassesItsOwn)
{
    using namespace DoorwardTest;
    // Writes two persons directly through the session, with names and credential numbers of their
    // own, before the stores are loaded.
    for (int n : {1, 2}) {
        PersonelInfo p;
        DBSessionUtil::CopyFixedText(p.PersonelID, ("p-" + std::to_string(n)).c_str());
        DBSessionUtil::CopyFixedText(p.PersonelName, ("Person " + std::to_string(n)).c_str());
        DBSessionUtil::CopyFixedText(p.PersonelCode, std::to_string(n).c_str());
        DBSessionUtil::CopyFixedText(p.CredentialsNo, ("ID-" + std::to_string(n)).c_str());
        p.Credentials = 1;
        ASSERT_TRUE(PersonelSession::AddPersonel(p));
    }
    LoadStores({});
    StartOrgs();
    struct Row {
        const char* name;
        const char* personelId; // empty: add mode
        const char* typedName;
        const char* typedCredentials;
        const char* notice; // empty: accepted
    };
    // Three rows in add mode and three in modify mode. The fourth row is the one that needs care:
    // the values are in the store, but held by the person itself, so they have to pass.
    const Row rows[] = {
        {"add mode, another's name", "", "Person 1", "", "The name is exist."},
        {"add mode, another's credential number", "", "New", "ID-1", "The same credentials no.,can not be duplicated."},
        {"add mode, a new person", "", "New", "ID-9", ""},
        {"modify mode, its own name and number", "p-1", "Person 1", "ID-1", ""},
        {"modify mode, another's name", "p-1", "Person 2", "ID-1", "The name is exist."},
        {"modify mode, another's credential number", "p-1", "Person 1", "ID-2",
         "The same credentials no.,can not be duplicated."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row must see just its own notices, since an accepted row expects none at all.
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        // The constructor decides the mode: with a person id the dialog modifies that person,
        // without one it adds a new one.
        std::unique_ptr<CAddPersonel> dialog = *row.personelId
                                                   ? std::make_unique<CAddPersonel>(QString::fromLatin1(row.personelId),
                                                                                    m_root->GetOrgID(), false, nullptr)
                                                   : std::make_unique<CAddPersonel>(m_root->GetOrgID(), false, nullptr);
        dialog->show();
        // Replaces what the field holds; in modify mode the stored name is already in it.
        ASSERT_TRUE(TypeInto(dialog->BasicWidget()->NameEdit(), QString::fromLatin1(row.typedName)));
        ASSERT_TRUE(TypeInto(dialog->BasicWidget()->CredentialsNoEdit(), QString::fromLatin1(row.typedCredentials)));
        ASSERT_TRUE(Click(dialog->GetConfirmBtn()));
        if (*row.notice) {
            // A dialog that is still open reports Rejected as well, since that is QDialog's
            // initial result. The notice checked next tells why it was refused.
            EXPECT_EQ(QDialog::Rejected, dialog->result());
            EXPECT_TRUE(NoticeTexts().contains(QString::fromLatin1(row.notice)))
                << NoticeTexts().join(QLatin1Char('|')).toStdString();
        } else {
            EXPECT_EQ(QDialog::Accepted, dialog->result());
            EXPECT_TRUE(NoticeTexts().isEmpty()) << NoticeTexts().join(QLatin1Char('|')).toStdString();
        }
    }
}

// While the host model rebuilds after a batch of organisations the box shows an empty model;
// afterwards the host's tree again, on its root.
TEST_F(AddPersonGuideTest, TheOrganisationBoxIsEmptyWhileABatchRebuildsTheTree)
{
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    // The pointer is kept, so that the box can be shown to return to this very model and not to a
    // copy.
    auto* hostModel = guide->OrgCombo()->model();
    ASSERT_GT(hostModel->rowCount(), 0);
    // Sent through the kept pointer, as the box no longer holds this model once the signal has
    // been handled.
    emit static_cast<Viewhub::COrgnizationExModel*>(hostModel)->SignalBatchOrgAddStarted();
    EXPECT_NE(hostModel, guide->OrgCombo()->model());
    EXPECT_EQ(0, guide->OrgCombo()->model()->rowCount());
    emit static_cast<Viewhub::COrgnizationExModel*>(hostModel)->SignalBatchOrgAddFinished();
    EXPECT_EQ(hostModel, guide->OrgCombo()->model());
    // The box is back on the root and does not stay without a selection after the exchange of
    // models.
    EXPECT_EQ(QStringLiteral("Root"), guide->OrgCombo()->currentText());
}

// Destroying the guides hands the boxes no null model: Qt says nothing.
TEST_F(AddPersonGuideTest, DestroyingTheGuidesPrintsNoWarning)
{
    LoadStores({});
    StartOrgs();
    MakeGuide("Guest");
    // Static because a message handler is a plain function pointer: the lambda can capture nothing
    // and can use just statics. It is emptied below, as it would keep its content if the case ran
    // again.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            // Debug and info messages are let through uncounted; warnings and anything worse are
            // kept.
            if (type != QtDebugMsg && type != QtInfoMsg)
                warnings.append(text);
        });
    m_appUI->DestroyGuides();
    // Puts the previous handler back before the check, so that the output of a failure takes the
    // usual way.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AddPersonGuideTest, ANumberUsedByAnotherCardIsNamedAndTheStepIsNotDone)
{
    // AddCard(77) gives number 77 to the person p-77 before the guide tries to use it.
    AddCard(77);
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    guide->SetCard(QStringLiteral("77"), 1700000000, 1900000000);
    EXPECT_FALSE(m_appUI->QueryGuide(CAccessControllerAppUI::kAddPersonGuide));
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Card no.(77) has existed.")));
    // The person itself has been stored although the step is not done; what is missing is the
    // card. A later "Next" with another number continues with this person.
    const CRefPtr<CPersonel> person = Personels()->GetPersonelByID(guide->PersonelID());
    ASSERT_TRUE(person);
    // The taken number must neither be added twice nor be moved from p-77 to the new person.
    EXPECT_EQ(0, person->GetCardCount());
    EXPECT_EQ(
        QStringLiteral("p-77"),
        QString::fromStdString(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("77")->GetCardHolderID()));
    m_appUI->DestroyGuides();
}

// The step is a page of the host's guide window: an Escape typed in its Name field does to the
// window what an Escape anywhere in the window does, and the step stays in its place.
TEST_F(AddPersonGuideTest, AnEscapeInTheNameFieldIsTheGuideWindowsAndLeavesTheStepShown)
{
    using namespace DoorwardTest;
    LoadStores({});
    StartOrgs();
    CAddPersonGuideDlg* guide = MakeGuide("Guest");
    // The host's guide window: a dialog whose step area holds the module's page.
    QDialog window;
    auto* steps = new QStackedWidget(&window);
    auto* column = new QVBoxLayout(&window);
    column->addWidget(steps);
    auto* next = new QPushButton(QStringLiteral("Next"), &window);
    next->setAutoDefault(false);
    column->addWidget(next);
    // Qt::Widget makes the guide a plain child of the step area, although its class is a dialog
    // and would otherwise be a window of its own.
    guide->setParent(steps, Qt::Widget);
    steps->addWidget(guide);
    int rejected = 0;
    // Counts how often the window is rejected; exactly one per Escape is expected in both rows.
    QObject::connect(&window, &QDialog::rejected, [&rejected] { ++rejected; });
    QLineEdit* name = guide->PersonForm()->BasicWidget()->NameEdit();
    struct Row {
        const char* where;
        QWidget* target;
    };
    // The button gives the behaviour to compare with; the Name field then has to do the same. A
    // dialog used as a page would normally take the Escape for itself and hide.
    for (const Row& row : {Row{"on the window's own button", next}, Row{"in the step's Name field", name}}) {
        SCOPED_TRACE(row.where);
        rejected = 0;
        // The Escape of the round before closed the window, so it is shown again for each row.
        window.show();
        ASSERT_TRUE(WaitFor([&] { return name->isVisible(); }, QStringLiteral("the step shown")));
        ASSERT_TRUE(TypeInto(name, QStringLiteral("Guest")));
        // The key is sent to the widget that has the focus, as it would be for the operator.
        row.target->setFocus();
        PressKey(row.target, Qt::Key_Escape);
        EXPECT_EQ(1, rejected) << "the window answers the Escape";
        EXPECT_FALSE(window.isVisible());
        // isHidden() and not isVisible(): with its window closed the step is not visible in any
        // case, but it must not have been hidden itself, or the next showing of the window would
        // have an empty place.
        EXPECT_FALSE(guide->isHidden()) << "the step is not hidden inside the window";
        EXPECT_EQ(guide, steps->currentWidget());
        EXPECT_EQ(QStringLiteral("Guest"), name->text());
    }
    // The page is the facade's: it leaves the window before the window goes.
    steps->removeWidget(guide);
    // Without a parent again, the guide is not deleted together with the window, and m_appUI can
    // still destroy it.
    guide->setParent(nullptr);
}

// The person panel of the step is a light grey field with a one-pixel grey border.
TEST_F(AddPersonGuideTest, TheAddPersonPanelIsLightGreyWithAGreyBorder)
{
    CAddPersonGuideDlg* guide = ShowGuide();
    QWidget* panel = guide->findChild<QWidget*>(QStringLiteral("m_frame_AddPerson"));
    ASSERT_TRUE(panel && panel->isVisible());
    const QImage shot = panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The loops below read the edges by the picture's size, so picture and panel must match pixel
    // for pixel.
    ASSERT_EQ(panel->size(), shot.size());
    const QRgb border = qRgb(192, 193, 196);
    QStringList off;
    // Collects the first five pixels that differ, with place and colour, instead of failing once
    // for every pixel of an edge.
    const auto check = [&](int x, int y) {
        if (shot.pixel(x, y) != border && off.size() < 5)
            off << QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(QColor(shot.pixel(x, y)).name());
    };
    // Top and bottom edge, then the left and right one below: all four sides, corners included.
    for (int x = 0; x < shot.width(); ++x) {
        check(x, 0);
        check(x, shot.height() - 1);
    }
    for (int y = 0; y < shot.height(); ++y) {
        check(0, y);
        check(shot.width() - 1, y);
    }
    EXPECT_TRUE(off.isEmpty()) << "edge pixels not the border's: " << off.join(QStringLiteral(", ")).toStdString();
    // Inside the border, in the margin left of the rows, where no child is drawn.
    const QPoint inner(3, shot.height() / 2);
    // Makes sure that the sampled point lies on the panel and not on a child drawn over it, whose
    // colour would be read instead.
    ASSERT_EQ(nullptr, panel->childAt(inner));
    EXPECT_EQ(std::string("#f2f2f2"), QColor(shot.pixel(inner)).name().toStdString());
}

} // namespace

namespace {

// The batch-add dialog's field list: its one column takes the list's width, so that every
// field's name shows whole.
TEST_F(OrgnizationFrameTest, TheBatchFieldListShowsEachFieldWhole)
{
    LoadStores({});
    CBatchPersonel dialog(true, nullptr);
    dialog.show();
    // The column takes its width when the layout runs, so events are processed before it is
    // measured.
    QCoreApplication::processEvents();
    auto* fields = dialog.findChild<QTreeView*>(QStringLiteral("m_pCopyFielder"));
    ASSERT_TRUE(fields && fields->model());
    ASSERT_GT(fields->model()->rowCount(), 10);
    // The column is at least as wide as the view's visible part, so no strip is left beside it.
    EXPECT_GE(fields->columnWidth(0), fields->viewport()->width());
    for (int row = 0; row < fields->model()->rowCount(); ++row) {
        const QModelIndex index = fields->model()->index(row, 0);
        // The room each row has, compared with the room its text asks for.
        EXPECT_GE(fields->visualRect(index).width(), fields->sizeHintForIndex(index).width())
            << index.data().toString().toStdString();
    }
}

// The extended tab's address row reads "Home Address"; its "Nation" row stays.
TEST_F(OrgnizationFrameTest, TheExtendedTabNamesTheHomeAddress)
{
    LoadStores({});
    CPersonelExtend tab("", false, nullptr);
    // Collects the texts of all labels, whatever their names, so that an old text left anywhere on
    // the tab would be found.
    QStringList labels;
    for (const QLabel* label : tab.findChildren<QLabel*>())
        labels << label->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("Home Address:"))) << labels.join('|').toStdString();
    EXPECT_FALSE(labels.contains(QStringLiteral("Address:")));
    EXPECT_TRUE(labels.contains(QStringLiteral("Nation:")));
}

// The operator selects a person, presses "Adjust Orgnization" and picks the target in the
// dialog's tree box: the person moves there, in memory and in the database.
TEST_F(OrgnizationFrameTest, AdjustingMovesThePersonToTheOrganisationPickedInThePopup)
{
    using namespace DoorwardTest;
    AddCard(1);
    AddCard(2);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
    // The organisation has a text id and a number of its own; a person keeps both, so
    // SetOrgnization() needs both.
    OrgnizationInfo ia;
    a->GetOrgnizationInfo(ia);
    // The membership has two sides: the person's own organisation and the organisation's list of
    // persons. The fixture sets both.
    for (const char* id : {"p-1", "p-2"}) {
        ASSERT_TRUE(Personels()->GetPersonelByID(id)->SetOrgnization(a->GetOrgID(), ia.ID));
        a->AddPersonelID(id);
    }
    MakeFrame();
    m_frame->show();
    // Choosing A limits the list to its two persons.
    ASSERT_TRUE(ClickRow(m_frame->OrgTree(), m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID()))));
    Settle();
    QAbstractItemView* people = m_frame->PersonelTable()->GetTableView();
    ASSERT_EQ(2, people->model()->rowCount());
    const QModelIndex first = people->model()->index(0, 0);
    ASSERT_TRUE(ClickRow(people, first));
    // The table shows its rows through models of its own, so the clicked index is mapped back to
    // the list model before the person's id is read. The id is read and not assumed, as the order
    // of the rows is not part of this case.
    const std::string moved = m_frame->PersonelTable()
                                  ->MapToSourceIndex(first)
                                  .data(CPersonelListModel::kPersonelIdRole)
                                  .toString()
                                  .toStdString();
    ASSERT_FALSE(moved.empty());
    bool picked = false;
    // picked is set inside the dialog and checked at the end; the dialog is confirmed in either
    // case, so the click on the button can return.
    T::SetExecHandler([&picked](QDialog* dialog) {
        auto* box = FindByName<TesselGUIToolkit::CMultilevelComboBox>(dialog, QStringLiteral("m_pComboxDepartment"));
        picked = box && PickInPopup(box, QStringLiteral("Root/B"));
        T::ClickConfirm(dialog);
    });
    ASSERT_TRUE(Click(Button("m_pBtnChangeOrg")));
    Settle();
    EXPECT_TRUE(picked);
    // The numbers agree on three sides: the person in memory, its row in the table and, below, the
    // shortened list of A.
    EXPECT_EQ(b->GetOrgID(), Personels()->GetPersonelByID(moved)->GetPersonelOrgID());
    EXPECT_EQ(1, CountRows("Personel", "PersonelID = ? AND PersonelOrgID = ?", {moved, b->GetOrgID()}));
    EXPECT_EQ(1, people->model()->rowCount()) << "the moved person left the list of A";
}

TEST_F(OrgnizationFrameTest, MovedPersonsLeaveTheShownOrganisationAndAFailedMoveChangesNothing)
{
    AddCard(1);
    AddCard(2);
    AddCard(3);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
    OrgnizationInfo ia, ib;
    a->GetOrgnizationInfo(ia);
    b->GetOrgnizationInfo(ib);
    // Done before the refusal is set up, since these calls write the persons' rows too.
    for (const char* id : {"p-1", "p-2", "p-3"}) {
        ASSERT_TRUE(Personels()->GetPersonelByID(id)->SetOrgnization(a->GetOrgID(), ia.ID));
        a->AddPersonelID(id);
    }
    MakeFrame();
    m_frame->OnClickedOrgnizationItem(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID())));
    ASSERT_EQ(3, m_frame->PersonelFilter()->rowCount());
    // The trigger refuses any update of p-3's row, so its move cannot be stored.
    RefuseRowsWhere("Personel", "UPDATE", "OLD.PersonelID = 'p-3'");
    // The result is the number of persons really moved: p-1 moves and p-3 is refused.
    EXPECT_EQ(1, m_frame->MovePersonels({"p-1", "p-3"}, b->GetOrgID()));
    m_frame->OrgTree()->setCurrentIndex(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID())));
    Settle();
    EXPECT_EQ(b->GetOrgID(), Personels()->GetPersonelByID("p-1")->GetPersonelOrgID());
    // The organisation's number has to follow together with its id.
    EXPECT_EQ(ib.ID, Personels()->GetPersonelByID("p-1")->GetORGID());
    // In memory the refused person must still be with A, like in the table.
    EXPECT_EQ(a->GetOrgID(), Personels()->GetPersonelByID("p-3")->GetPersonelOrgID());
    // Three were with A and one has left; p-3 still counts.
    EXPECT_EQ(2, m_frame->PersonelFilter()->rowCount()) << "the moved person left the list of A";
    // A move to the organisation a person is already in counts as nothing moved.
    EXPECT_EQ(0, m_frame->MovePersonels({"p-2"}, a->GetOrgID())) << "already there";
}

} // namespace

#include "ui/Personel/BatchPersonel.h"
#include "Viewhub/CustomConfigMgr.h"

#include <QSpinBox>

namespace {

TEST_F(OrgnizationFrameTest, BatchAddCountsWhatItDidAndMovesWithTheOrganisationField)
{
    AddCard(1);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
    OrgnizationInfo ia, ib;
    a->GetOrgnizationInfo(ia);
    b->GetOrgnizationInfo(ib);
    MakeFrame();

    // Into the empty organisation A, with one place left under the limit: one added, two not.
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::to_string(Personels()->GetPersonelCount() + 1));
    // The batch goes into the organisation that is current in the tree.
    m_frame->OrgTree()->setCurrentIndex(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID())));
    Settle();
    ASSERT_EQ(0, m_frame->PersonelFilter()->rowCount());
    // Asks for the codes 1 to 3. With a single place left, code 1 is added and codes 2 and 3 are
    // turned away.
    T::SetExecHandler([](QDialog* d) {
        if (auto* batch = qobject_cast<CBatchPersonel*>(d)) {
            batch->StartBox()->setValue(1);
            batch->EndBox()->setValue(3);
        }
        T::ClickConfirm(d);
    });
    m_frame->OnBatchAddPersonels();
    Settle();
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("1 persons added, 0 updated, 2 not added.")))
        << NoticeTexts().join('|').toStdString();
    const CRefPtr<CPersonel> one = Personels()->GetPersonelByCode("1");
    ASSERT_TRUE(one);
    // Persons made by the batch get their code as name.
    EXPECT_EQ("1", one->GetPersonelName());
    EXPECT_EQ(a->GetOrgID(), one->GetPersonelOrgID());
    EXPECT_EQ(ia.ID, one->GetORGID());
    EXPECT_FALSE(Personels()->GetPersonelByCode("2"));
    // The limit lives in a singleton, so it is taken back as soon as it has done its work; the
    // batches below must not run into it.
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
        Viewhub::CCustomConfigMgr::kKeyMaxPersonelCount, std::string());

    // With p-1 of B as the template and the organisation and gender fields: person 1 moves.
    CRefPtr<CPersonel> templ = Personels()->GetPersonelByID("p-1");
    // The template gets a gender that the new person does not have, so that its transfer can be
    // seen.
    PersonelInfo info;
    templ->GetPersonelInfo(info);
    info.PersonelGender = 2;
    ASSERT_TRUE(templ->ModifyPersonel(info));
    ASSERT_TRUE(templ->SetOrgnization(b->GetOrgID(), ib.ID));
    // Named again after the template person was changed, here and before the last batch below.
    m_frame->SetBatchTemplate("p-1");
    // The two numbers select the fields taken from the template: 0 is the organisation and 2 the
    // gender, as the run with 2 alone shows. Code 1 exists by now, so the person is updated and
    // not added.
    const COrgnizationFrame::BatchAddResult r = m_frame->BatchAddPersonels({QStringLiteral("1")}, {0, 2});
    EXPECT_EQ(1, r.updated);
    EXPECT_EQ(0, r.added);
    EXPECT_EQ(b->GetOrgID(), one->GetPersonelOrgID());
    EXPECT_EQ(ib.ID, one->GetORGID());
    EXPECT_EQ(2, one->GetPersonelGender());

    // Without the organisation field a person stays where it is.
    const CRefPtr<COrgnization> c = Orgs()->AddOrgnization("C", m_root->GetOrgID(), "", 2, true);
    OrgnizationInfo ic;
    c->GetOrgnizationInfo(ic);
    ASSERT_TRUE(templ->SetOrgnization(c->GetOrgID(), ic.ID));
    m_frame->SetBatchTemplate("p-1");
    m_frame->BatchAddPersonels({QStringLiteral("1")}, {2});
    // The template has moved on to C, and the person is still in B: without field 0 the template's
    // organisation is ignored.
    EXPECT_EQ(b->GetOrgID(), one->GetPersonelOrgID());
}

} // namespace

#include "controller/Personel/BackupStaffInfoObject.h"
#include "ui/Common/LineEditWithBtn.h"
#include "ui/Personel/ImportStaffDlg.h"
#include "ui/Personel/OperationResultDlg.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/TextEdit.h"

#include <QTemporaryDir>

namespace {

// Deletes everybody and then imports one person, both through the page's own slots. Settle() is
// needed after each, as the batches run on the worker and their results come back as notices.
TEST_F(OrgnizationFrameTest, DeletingAndImportingThroughThePageRunTheirBatchOnTheWorker)
{
    AddCard(1);
    AddCard(2);
    LoadStores({1});
    StartOrgs();
    MakeFrame();
    m_frame->PersonelTable()->GetTableView()->selectAll();
    // Answers the confirmation question; without it nothing would be deleted.
    T::SetDefaultAnswer(1);
    m_frame->OnDelPersonel();
    Settle();
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Deleting all persons succeeded!")))
        << NoticeTexts().join('|').toStdString();
    EXPECT_EQ(0, Personels()->GetPersonelCount());
    EXPECT_EQ(0, CountRows("Personel"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("persons.csv"));
    // Writes the file's fixed head, so that the case adds just its row of data and stays in step
    // with the columns.
    ASSERT_TRUE(CBackupStaffInfoObject().WriteTemplate(path));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // One person with code 7, named Anna, with a card numbered 7001. The empty fields have to
        // be there, as the columns count by position. The closing brace of this block closes the
        // file before the import reads it.
        file.write("7,Root/New,Anna,2,1,,,,,,,,,,,,,7001,,,,,,,,,,,,,,,,,,,,\r\n");
    }
    QStringList results;
    QString shown;
    T::SetExecHandler([&](QDialog* d) {
        // The result dialog has "Close" as its way out, so it must not reach the general confirm
        // at the end of the handler.
        if (auto* result = qobject_cast<COperationResultDlg*>(d)) {
            results = result->Lines();
            // The file, the lines in the text box and "Close" as the only button.
            EXPECT_EQ(QStringLiteral("Import Result"), result->GetTitle());
            EXPECT_EQ(QSize(580, 530), result->size());
            EXPECT_EQ(path, result->FileNameEdit()->text());
            EXPECT_TRUE(result->FileNameEdit()->isReadOnly());
            shown = result->ResultText()->toPlainText();
            EXPECT_EQ(QStringLiteral("Import File:"), DoorwardTest::FindByName<QLabel>(d, "label")->text());
            EXPECT_EQ(QStringLiteral("Check importing result details below:"),
                      DoorwardTest::FindByName<QLabel>(d, "label_2")->text());
            EXPECT_FALSE(result->GetConfirmBtn()->isVisible());
            EXPECT_TRUE(DoorwardTest::ClickButton(d, QStringLiteral("Close")));
            return;
        }
        if (auto* import = qobject_cast<CImportStaffDlg*>(d))
            import->FileField()->GetLineEdit()->setText(path);
        T::ClickConfirm(d);
    });
    // Opens the file choice and then the result dialog; the handler above serves both.
    m_frame->OnImportPersonels();
    Settle();
    EXPECT_EQ(QStringList{QStringLiteral("Importing succeed!")}, results);
    EXPECT_EQ(QStringLiteral("Importing succeed!"), shown);
    const CRefPtr<CPersonel> anna = Personels()->GetPersonelByCode("7");
    ASSERT_TRUE(anna);
    EXPECT_EQ(1, anna->GetCardCount());
    // The page keeps the number of persons the import has stored, apart from the text it shows.
    EXPECT_EQ(1, m_frame->LastImportSavedCount());
    // The two persons from the beginning are gone, so the one row is Anna.
    EXPECT_EQ(1, m_frame->ListModel()->rowCount());
}

} // namespace

namespace {

TEST_F(OrgnizationFrameTest, TheEnrolmentTabsCarryThePersonsCardsThroughASave)
{
    AddCard(1);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    // The factory is static and applies to every dialog built from now on, so it is emptied again
    // at the end. Dialogs built without it have no card tabs.
    CAddPersonel::SetCredentialTabsFactory(CEnrolmentCredentialTabs::Factory());
    {
        // The dialog lives in a block of its own, so that it is destroyed before the factory that
        // made its tabs is withdrawn.
        CAddPersonel dialog(QStringLiteral("p-1"), "", false, nullptr);
        ASSERT_TRUE(dialog.CheckInput());
        std::vector<CardInfo> cards;
        // With the tabs present the dialog reports the cards itself. They have to be those of the
        // store, or the save would delete or renew them.
        dialog.GetCardInfos(&cards);
        ASSERT_EQ(1u, cards.size());
        EXPECT_EQ("c-1", FixedText(cards.front().CardID));
        EXPECT_EQ("1", FixedText(cards.front().CardNo));
        ASSERT_TRUE(m_frame->SaveModifiedPersonel("p-1", &dialog));
    }
    CAddPersonel::SetCredentialTabsFactory({});
    EXPECT_EQ(1, Personels()->GetPersonelByID("p-1")->GetCardCount());
    EXPECT_TRUE(Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-1"));
}

} // namespace

#include "ui/Personel/AttendanceTab.h"
#include "ui/Personel/AttendanceWidget.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "Viewhub/SiteAttendanceManager.h"

namespace {

std::array<unsigned char, 6> StoredFlags(Viewhub::CSiteAttendanceManager& manager, const std::string& id)
{
    // Starts from nines, a value no flag has in these cases. If the manager writes nothing, the
    // nines show it, where zeros would look like stored flags.
    std::array<unsigned char, 6> flags{9, 9, 9, 9, 9, 9};
    manager.GetPersonelAttendance(id, flags.data());
    return flags;
}

TEST_F(OrgnizationFrameTest, AttendanceRulesTravelBetweenTheHostTheDialogAndTheTable)
{
    AddCard(1);
    LoadStores({});
    StartOrgs();
    Viewhub::CSiteAttendanceManager attendance;
    // The host's manager is registered before the page is built. It is a local, so it has to be
    // withdrawn at the end, before it is destroyed.
    m_controller->SetAttendanceManager(&attendance);
    const unsigned char stored[6] = {1, 1, 0, 0, 0, 0};
    attendance.SetPersonelAttendance("p-1", stored);
    // The attendance tab exists in the non-resident scene; the last part of the case switches the
    // scene to show the difference.
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    MakeFrame();

    {
        CAddPersonel dialog(QStringLiteral("p-1"), Personels()->GetPersonelByID("p-1")->GetPersonelOrgID(), false,
                            nullptr);
        ASSERT_TRUE(dialog.AttendanceTab());
        AttendanceInfo shown;
        dialog.AttendanceTab()->GetAttendanceInfo(&shown);
        // The dialog starts from the flags the host has stored for this person.
        EXPECT_EQ((std::array<unsigned char, 6>{1, 1, 0, 0, 0, 0}), shown.Flags);
        // This box is the fifth flag: the stored 1,1,0,0,0,0 becomes 1,1,0,0,1,0, and the other
        // five stay.
        dialog.AttendanceTab()->Form().m_pValidHoliday->setChecked(true);
        ASSERT_TRUE(dialog.CheckInput());
        ASSERT_TRUE(m_frame->SaveModifiedPersonel("p-1", &dialog));
    }
    EXPECT_EQ((std::array<unsigned char, 6>{1, 1, 0, 0, 1, 0}), StoredFlags(attendance, "p-1"));

    // The table's attendance icon: the dialog opens with the host's flags and stores OK's.
    auto* view = m_frame->PersonelTable()->GetTableView();
    ASSERT_GT(view->model()->rowCount(), 0);
    const QModelIndex first = view->model()->index(0, 0);
    // The slot called below works on the current person, so the row is made current first.
    view->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    std::array<unsigned char, 6> opened{};
    T::SetExecHandler([&opened](QDialog* d) {
        auto* w = qobject_cast<CAttendanceWidget*>(d);
        ASSERT_TRUE(w);
        AttendanceInfo info;
        w->GetAttendanceInfo(&info);
        opened = info.Flags;
        // This box is the third flag, so 1,1,0,0,1,0 becomes 1,1,1,0,1,0.
        w->Form().m_pSignOut->setChecked(true);
        T::ClickConfirm(d);
    });
    m_frame->OnTableItemClicked(first, TesselGUIToolkit::IconRole2);
    // The icon's dialog has to open with the flags as the save before left them, not with those of
    // the start.
    EXPECT_EQ((std::array<unsigned char, 6>{1, 1, 0, 0, 1, 0}), opened);
    EXPECT_EQ((std::array<unsigned char, 6>{1, 1, 1, 0, 1, 0}), StoredFlags(attendance, "p-1"));

    // Residents have no attendance tab, and their saves leave the host's flags alone.
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneResident));
    {
        CAddPersonel dialog(QStringLiteral("p-1"), Personels()->GetPersonelByID("p-1")->GetPersonelOrgID(), false,
                            nullptr);
        EXPECT_FALSE(dialog.AttendanceTab());
        ASSERT_TRUE(dialog.CheckInput());
        ASSERT_TRUE(m_frame->SaveModifiedPersonel("p-1", &dialog));
    }
    // The same flags as before the save: a dialog without the tab has nothing to say about
    // attendance and must not write zeros.
    EXPECT_EQ((std::array<unsigned char, 6>{1, 1, 1, 0, 1, 0}), StoredFlags(attendance, "p-1"));
    m_controller->SetAttendanceManager(nullptr);
}

TEST_F(OrgnizationFrameTest, ANewPersonStartsWithItsOrganisationsAttendance)
{
    LoadStores({});
    StartOrgs();
    Viewhub::CSiteAttendanceManager attendance;
    m_controller->SetAttendanceManager(&attendance);
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    for (const bool in : {true, false}) {
        SCOPED_TRACE(in ? "in attendance" : "not in attendance");
        attendance.SetOrgnizationInAttendance(m_root->GetOrgID(), in);
        // The constructor without a person id: the dialog is for a new person of the root.
        CAddPersonel dialog(m_root->GetOrgID(), false, nullptr);
        ASSERT_TRUE(dialog.AttendanceTab());
        AttendanceInfo shown;
        dialog.AttendanceTab()->GetAttendanceInfo(&shown);
        // Just the first and the last flag follow the organisation: in attendance gives
        // 1,0,0,1,1,1, otherwise 0,0,0,1,1,0.
        const unsigned char j = in ? 1 : 0;
        EXPECT_EQ((std::array<unsigned char, 6>{j, 0, 0, 1, 1, j}), shown.Flags) << in;
    }
    m_controller->SetAttendanceManager(nullptr);
}

} // namespace

#include "Site/Desk.h"
#include "Swipedesk/Testing.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <functional>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Qt fades the clear button of a line edit whose text changed and frees that animation only
// when it has run (160 ms): let it run before the page goes.
void LetClearButtonFadesEnd()
{
    QElapsedTimer fade;
    fade.start();
    // 400 ms leave room beyond the 160 ms of the fade. Events have to be processed meanwhile,
    // since the animation advances and frees itself in the event loop.
    while (fade.elapsed() < 400)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QStringList ShownNames(COrgnizationFrame& frame)
{
    QStringList names;
    // Reads the filter model and not the table, so the rows of all pages count and not just those
    // on the current one.
    QAbstractItemModel* model = frame.PersonelFilter();
    for (int r = 0; r < model->rowCount(); ++r)
        names.append(model->index(r, CPersonelListModel::kColName).data().toString());
    // Sorted, so that callers can compare with a sorted list and do not depend on the order in the
    // page.
    names.sort();
    return names;
}

// The modify dialog through the page: the code cannot be typed, the five remarks edit private
// indexes 1 to 5 while every other index stays as stored, the operator role travels in a hidden
// row, and a hire date or a birthday after today (from tomorrow on) is refused with nothing
// stored, while today passes.
TEST_F(OrgnizationFrameTest, TheModifyDialogEditsFiveRemarksKeepsTheRestAndRefusesDaysToCome)
{
    using namespace DoorwardTest;
    AddCard(1);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    OrgnizationInfo ia;
    a->GetOrgnizationInfo(ia);
    const CRefPtr<CPersonel> p = Personels()->GetPersonelByID("p-1");
    ASSERT_TRUE(p->SetOrgnization(a->GetOrgID(), ia.ID));
    a->AddPersonelID("p-1");
    PersonelInfo info;
    p->GetPersonelInfo(info);
    info.RightInDev = 2;
    info.PersonelGender = 2;
    DBSessionUtil::CopyFixedText(info.OriginPlace, "Town");
    DBSessionUtil::CopyFixedText(info.PersonelEmail, "a@b.c");
    // Read once; the stored dates and the expected ones are all counted from this day.
    const QDate today = QDate::currentDate();
    DBSessionUtil::CopyFixedText(info.PersonelBirthDate, today.toString(QStringLiteral("yyyy-MM-dd")).toStdString());
    info.HiredStartDate = today.startOfDay().toSecsSinceEpoch();
    // The end lies in the future. Just the start and the birthday are bound by today, so the save
    // must accept it.
    info.HiredEndDate = today.addYears(3).startOfDay().toSecsSinceEpoch();
    ASSERT_TRUE(p->ModifyPersonel(info));
    // Index 0 is this module's earlier remark line, 7 another client's.
    ASSERT_TRUE(p->SetPrivateData({{0, "old line"}, {2, "second"}, {7, "peer"}}));
    const std::string code = p->GetPersonelCode();
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(ClickRow(m_frame->OrgTree(), m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID()))));
    Settle();
    ASSERT_TRUE(ClickRow(m_frame->PersonelTable()->GetTableView(),
                         m_frame->PersonelTable()->GetTableView()->model()->index(0, 0)));
    // The operator steps the year of a date field (its first section) up or down with the arrows.
    const auto stepYear = [](QDateEdit* edit, Qt::Key key) {
        // Focus that comes by Tab selects the first section, so the arrow key changes the year.
        edit->setFocus(Qt::TabFocusReason);
        PressKey(edit, key);
    };
    // The operator tabs into a date field, which selects its year, and types the digits of a
    // date: they fill the year, the month and the day in turn. (The field's window is made the
    // active one first: a notice shown meanwhile may have taken that, and a field of a window
    // that is not active gets no focus, so nothing is selected.)
    const auto typeDate = [](QDateEdit* edit, const QDate& day) {
        edit->window()->activateWindow();
        ASSERT_TRUE(WaitFor([edit] { return QApplication::activeWindow() == edit->window(); },
                            QStringLiteral("the date field's window active")));
        // Gives the focus up first, so that setting it is a real arrival and selects the year even
        // if the field had the focus already.
        edit->clearFocus();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, day.toString(QStringLiteral("yyyyMMdd")));
        // Checks the typing itself; a refused save later on would otherwise say little about the
        // date that was really in the field.
        EXPECT_EQ(day, edit->date());
    };
    // A day counted from today, which the case reads here once.
    const auto typeDay = [&typeDate](QDateEdit* edit, int days) {
        const QDate day = QDate::currentDate().addDays(days);
        typeDate(edit, day);
        return day;
    };
    QDate bornOn;
    int runs = 0;
    T::SetExecHandler([&](QDialog* d) {
        auto* dialog = qobject_cast<CAddPersonel*>(d);
        ASSERT_TRUE(dialog);
        ++runs;
        auto* codeEdit = FindByName<QLineEdit>(dialog, QStringLiteral("m_pEditCode"));
        EXPECT_TRUE(codeEdit->isReadOnly());
        EXPECT_EQ(QString::fromStdString(code), codeEdit->text());
        EXPECT_TRUE(FindByName<QRadioButton>(dialog, QStringLiteral("m_pRadioFemale"))->isChecked());
        // Birth place and e-mail are basic fields now.
        EXPECT_EQ(QStringLiteral("Town"),
                  FindByName<QLineEdit>(dialog->BasicWidget(), QStringLiteral("m_pEditBirthPlace"))->text());
        EXPECT_EQ(QStringLiteral("a@b.c"),
                  FindByName<QLineEdit>(dialog->BasicWidget(), QStringLiteral("m_pEditEmail"))->text());
        auto* tabs = FindByName<QTabWidget>(dialog, QStringLiteral("m_pTabWidget"));
        ASSERT_TRUE(ClickTab(tabs, QStringLiteral("Access Level")));
        QWidget* role = FindByName(dialog, QStringLiteral("m_pWidgetAccess"));
        ASSERT_TRUE(role);
        EXPECT_FALSE(role->isVisible()) << "the operator role is not edited on this tab";
        ASSERT_TRUE(ClickTab(tabs, QStringLiteral("Extend Information")));
        QLineEdit* remarks[5];
        // Fields 1 to 5 stand for the private indexes 1 to 5. Index 0 and index 7 have no field
        // here.
        for (int i = 0; i < 5; ++i)
            remarks[i] = FindByName<QLineEdit>(dialog, QStringLiteral("m_pEditPrivate%1").arg(i + 1));
        EXPECT_TRUE(remarks[0]->text().isEmpty());
        EXPECT_EQ(QStringLiteral("second"), remarks[1]->text());
        // First and fifth are filled, the second is emptied, and the third and fourth stay empty.
        // An emptied remark has to vanish from the store and not remain as an empty row.
        EXPECT_TRUE(TypeInto(remarks[0], QStringLiteral("first")));
        EXPECT_TRUE(TypeInto(remarks[1], QString()));
        EXPECT_TRUE(TypeInto(remarks[4], QStringLiteral("fifth")));

        auto* hired = FindByName<QDateEdit>(dialog, QStringLiteral("m_pHiredDate"));
        EXPECT_EQ(today, hired->date());
        stepYear(hired, Qt::Key_Up);
        EXPECT_EQ(today.addYears(1), hired->date());
        ASSERT_TRUE(Click(dialog->GetConfirmBtn()));
        ASSERT_TRUE(dialog->isVisible());
        // value() gives an empty text when there is no notice at all, so the check fails cleanly
        // instead of reading past the end.
        EXPECT_EQ(QStringLiteral("Hired date can not later than today."),
                  NoticeTexts().value(NoticeTexts().size() - 1));
        stepYear(hired, Qt::Key_Down);
        // Tomorrow is refused as well. Each such case reads today once, just before it types,
        // so that a run across midnight does not mix the days of two cases.
        const int notices = NoticeTexts().size();
        typeDay(hired, 1);
        ASSERT_TRUE(Click(dialog->GetConfirmBtn()));
        ASSERT_TRUE(dialog->isVisible());
        // One more notice than before. The text is the same as for the year, so the text alone
        // could come from the first refusal.
        ASSERT_EQ(notices + 1, NoticeTexts().size());
        EXPECT_EQ(QStringLiteral("Hired date can not later than today."), NoticeTexts().back());
        // Back to the stored day, so that the next refusals can just come from the birthday.
        typeDate(hired, today);

        auto* birthday = FindByName<QDateEdit>(dialog->BasicWidget(), QStringLiteral("m_pBirthDate"));
        stepYear(birthday, Qt::Key_Up);
        EXPECT_EQ(today.addYears(1), birthday->date());
        // True when the confirm keeps the dialog open with the birthday's tool tip.
        const auto refusesBirthday = [&] {
            // The birthday is refused with a tool tip and not with a notice, so the tips are
            // counted here.
            const size_t tips = T::ToolTips().size();
            EXPECT_TRUE(Click(dialog->GetConfirmBtn()));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(tips + 1, T::ToolTips().size());
            return dialog->isVisible() && tips + 1 == T::ToolTips().size() &&
                   T::ToolTips().back().text == QStringLiteral("Birthday can not later than today.");
        };
        ASSERT_TRUE(refusesBirthday());
        // Five years back from the refused one.
        for (int i = 0; i < 5; ++i)
            stepYear(birthday, Qt::Key_Down);
        // One year ahead minus five is four years back, which shows that each key press was taken.
        EXPECT_EQ(today.addYears(-4), birthday->date());
        typeDay(birthday, 1);
        ASSERT_TRUE(refusesBirthday());
        // Today is the last day allowed; the day is kept for the check of the stored value.
        bornOn = typeDay(birthday, 0);
        EXPECT_TRUE(Click(dialog->GetConfirmBtn())) << "a birthday of today passes";
    });
    ASSERT_TRUE(Click(Button("m_pBtnEditPersonel")));
    T::SetExecHandler(nullptr);
    Settle();
    EXPECT_EQ(1, runs);
    std::map<int, std::string> kept;
    Personels()->GetPersonelByID("p-1")->GetPrivateData(kept);
    // Indexes 0 and 7 are as they were, 1 and 5 are new and 2 is gone, which makes the 4 rows
    // counted in the table.
    const std::map<int, std::string> expected{{0, "old line"}, {1, "first"}, {5, "fifth"}, {7, "peer"}};
    EXPECT_EQ(expected, kept);
    EXPECT_EQ(4, CountRows("PersonelPrivateData", "HolderID = ?", {std::string("p-1")}));
    EXPECT_EQ(0, CountRows("PersonelPrivateData", "HolderID = ? AND PrivateIndex = 2", {std::string("p-1")}));
    PersonelInfo after;
    Personels()->GetPersonelByID("p-1")->GetPersonelInfo(after);
    EXPECT_EQ(2, after.RightInDev) << "the hidden role keeps the stored one";
    EXPECT_EQ(code, FixedText(after.PersonelCode));
    EXPECT_EQ(bornOn.toString(QStringLiteral("yyyy-MM-dd")).toStdString(), FixedText(after.PersonelBirthDate));
    // The field went a year up and down, then a day ahead and back to today, so the stored second
    // must be the same as before.
    EXPECT_EQ(today.startOfDay().toSecsSinceEpoch(), after.HiredStartDate) << "back as it was: the stored start";
    EXPECT_EQ(today.addYears(3).startOfDay().toSecsSinceEpoch(), after.HiredEndDate);
    EXPECT_EQ("Town", FixedText(after.OriginPlace));

    // A new person gets the next free code, which the operator cannot change.
    std::string offered;
    // The second dialog is just looked at and cancelled; the offered code must not be used up by
    // that.
    T::SetExecHandler([&](QDialog* d) {
        auto* codeEdit = FindByName<QLineEdit>(d, QStringLiteral("m_pEditCode"));
        offered = codeEdit->text().toStdString();
        EXPECT_TRUE(codeEdit->isReadOnly());
        T::ClickCancel(d);
    });
    ASSERT_TRUE(Click(Button("m_pBtnAddPersonel")));
    T::SetExecHandler(nullptr);
    // The next free code is one above the largest in the store.
    EXPECT_EQ(std::to_string(Personels()->GetMaxPersonelCode() + 1), offered);
    LetClearButtonFadesEnd();
}

// Four of the five persons are in the subtree of A (p-1 and p-3 in A, p-2 and p-5 in A1); p-4 sits
// in B and must not turn up while A is chosen.
TEST_F(OrgnizationFrameTest, QuickAndAdvancedSearchesFindWhatTheyShouldInTheChosenSubtree)
{
    for (int n = 1; n <= 5; ++n)
        AddCard(n);
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    const CRefPtr<COrgnization> a1 = Orgs()->AddOrgnization("A1", a->GetOrgID(), "", 3, true);
    const CRefPtr<COrgnization> b = Orgs()->AddOrgnization("B", m_root->GetOrgID(), "", 2, true);
    // The organisation is held as a pointer to the variables above, so the table can name A, A1 or
    // B directly.
    struct Person {
        const char* id;
        const char* name;
        int gender;
        const CRefPtr<COrgnization>* org;
    };
    const Person persons[] = {{"p-1", "J.Smith", 1, &a},
                              {"p-2", "JxSmith", 2, &a1},
                              {"p-3", "mary lee", 2, &a},
                              {"p-4", "Other", 2, &b},
                              {"p-5", "Card Holder", 1, &a1}};
    for (const Person& p : persons) {
        CRefPtr<CPersonel> person = Personels()->GetPersonelByID(p.id);
        PersonelInfo info;
        person->GetPersonelInfo(info);
        DBSessionUtil::CopyFixedText(info.PersonelName, p.name);
        info.PersonelGender = p.gender;
        ASSERT_TRUE(person->ModifyPersonel(info));
        OrgnizationInfo oi;
        (*p.org)->GetOrgnizationInfo(oi);
        // Each person is moved before the page is built, so the list starts with the final
        // memberships.
        ASSERT_TRUE(person->SetOrgnization((*p.org)->GetOrgID(), oi.ID));
    }
    {
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-5");
        CardInfo info;
        card->GetCardInfo(info);
        // The card gets a number of its own, so that "8899" is found in the middle of 778899 and
        // matches no other card.
        DBSessionUtil::CopyFixedText(info.CardNo, "778899");
        ASSERT_TRUE(card->ModifyCard(info));
    }
    MakeFrame();
    m_frame->OrgTree()->setCurrentIndex(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID())));
    Settle();

    auto* quick = m_frame->findChild<QLineEdit*>(QStringLiteral("m_pLineEditSearch"));
    auto* name = m_frame->findChild<QLineEdit*>(QStringLiteral("m_pEditPersonelName"));
    auto* gender = m_frame->findChild<QComboBox*>(QStringLiteral("m_pComboGender"));
    struct Row {
        const char* what;
        bool advanced;
        QString text;
        QString name;
        QString gender;
        QStringList found;
    };
    // "J.S" must find J.Smith and leave out JxSmith, which a pattern with a wildcard dot would
    // find too. The quick search looks at names and card numbers, and the advanced one takes the
    // case of the name into account.
    const Row rows[] = {
        {"a dot is literal", false, "J.S", "", "all", {"J.Smith"}},
        {"quick search ignores case", false, "MARY", "", "all", {"mary lee"}},
        {"a card number finds its holder", false, "8899", "", "all", {"Card Holder"}},
        {"nothing outside the subtree", false, "Other", "", "all", {}},
        {"advanced names keep their case", true, "", "MARY", "all", {}},
        {"advanced name", true, "", "mary", "all", {"mary lee"}},
        {"only gender: the subtree's women", true, "", "", "female", {"JxSmith", "mary lee"}},
    };
    // A stored scene: the page asks for none when it is shown.
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The button switches between the two searches, so it is clicked just when the row needs
        // the other one.
        if (row.advanced != m_frame->IsAdvancedSearch()) {
            ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnAdvancedSearch")));
        }
        ASSERT_EQ(row.advanced, m_frame->IsAdvancedSearch());
        if (row.advanced) {
            // Typing an empty text clears the field, which the row with the gender alone needs.
            ASSERT_TRUE(DoorwardTest::TypeInto(name, row.name));
            ASSERT_TRUE(DoorwardTest::PickInPopup(gender, row.gender));
        } else {
            ASSERT_TRUE(DoorwardTest::TypeInto(quick, row.text));
        }
        ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnSearch")));
        Settle();
        EXPECT_EQ(row.found, ShownNames(*m_frame));
    }
    // While the advanced search is open, the button names the way back.
    EXPECT_EQ(QStringLiteral("Normal Search"), Button("m_pBtnAdvancedSearch")->text());
    ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnReset")));
    Settle();
    EXPECT_EQ(0, gender->currentIndex());
    // The four persons of A's subtree without p-4: the reset clears the conditions, but keeps the
    // chosen organisation.
    EXPECT_EQ((QStringList{"Card Holder", "J.Smith", "JxSmith", "mary lee"}), ShownNames(*m_frame))
        << "reset shows the organisation again";
    ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnAdvancedSearch")));
    EXPECT_FALSE(m_frame->IsAdvancedSearch());
    EXPECT_TRUE(name->isHidden());
    LetClearButtonFadesEnd();
}

// The operator's road to a new person: pick the organisation in the tree, press "Add", type
// the name, add a card by its number in the add-card dialog and confirm. Each store that can
// refuse is made to: the page says what happened, and the list, the memory and the database agree.
TEST_F(OrgnizationFrameTest, AnOperatorAddsAPersonWithACardAndARefusedStoreLeavesNoHalfPerson)
{
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(a);
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    MakeFrame();
    // Gives the person dialog its card tabs, which the "add card" step below needs. It is
    // withdrawn at the end of the case.
    CAddPersonel::SetCredentialTabsFactory(CEnrolmentCredentialTabs::Factory());
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    ASSERT_TRUE(DoorwardTest::ClickRow(m_frame->OrgTree(),
                                       m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID()))));
    Settle();

    struct Row {
        const char* what;
        QString name;
        QString card;
        const char* refuseTable; // null: nothing refused
        // The condition for the refused insert; each one names a value of its own row, so triggers
        // left from one row do not disturb the next.
        const char* refuseWhere;
        QString notice;
        bool personStored;
        bool cardStored;
        bool cardLimitReached = false; // the card store takes no more cards
    };
    // Two kinds of refusal with two outcomes: the card store's own limit costs just the card,
    // while a row the table refuses undoes the person as well.
    const Row rows[] = {
        {"stored", "Ann Lee", "4711", nullptr, nullptr, "Add personel succeed.", true, true},
        // A card the card store refuses is named, and the person is added without it.
        {"the card refused", "Bob Ray", "4712", nullptr, nullptr,
         "Add personel succeed.\nThese cards were not added: 4712", true, false, true},
        // A row the table refuses half way would leave part of a person: nothing is added.
        {"the card's row refused", "Dan Roe", "4714", "CardTable", "NEW.CardNo = '4714'", "Add personel failed.", false,
         false},
        {"the person refused", "Cid Moe", "4713", "Personel", "NEW.PersonelName = 'Cid Moe'", "Add personel failed.",
         false, false},
    };
    QStringList shown;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        if (row.refuseTable)
            RefuseRowsWhere(row.refuseTable, "INSERT", row.refuseWhere);
        // For the row with the limit it is set to the number of cards already stored, here 1, so
        // that the next card is one too many.
        Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(
            Viewhub::CCustomConfigMgr::kKeyMaxCardCount,
            row.cardLimitReached ? std::to_string(CountRows("CardTable")) : std::string());
        int personDialogs = 0;
        int cardDialogs = 0;
        // Called twice for one person, the second time from within the first: the click on the
        // add-card button opens the card dialog while the handler is still busy with the person
        // dialog.
        T::SetExecHandler([&](QDialog* d) {
            // The card's part: choose the manual road, type the number, hand it over with the
            // page's button, then confirm.
            if (auto* card = qobject_cast<CAddCard*>(d)) {
                ++cardDialogs;
                EXPECT_TRUE(DoorwardTest::Click(card->findChild<QRadioButton*>(QStringLiteral("m_pRadioManual"))));
                EXPECT_TRUE(
                    DoorwardTest::TypeInto(card->findChild<QLineEdit*>(QStringLiteral("m_pEditCardNo")), row.card));
                EXPECT_TRUE(DoorwardTest::ClickButton(card, QStringLiteral("m_pBtnIinput")));
                EXPECT_TRUE(DoorwardTest::Click(card->GetConfirmBtn()));
                return;
            }
            auto* person = qobject_cast<CAddPersonel*>(d);
            if (!person)
                return;
            ++personDialogs;
            EXPECT_TRUE(DoorwardTest::TypeInto(person->findChild<QLineEdit*>(QStringLiteral("m_pEditName")), row.name));
            // Returns when the card dialog has been answered; after that the person is confirmed
            // with the card.
            EXPECT_TRUE(DoorwardTest::ClickButton(person, QStringLiteral("m_pBtnAddCard")));
            EXPECT_TRUE(DoorwardTest::Click(person->GetConfirmBtn()));
        });
        ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnAddPersonel")));
        T::SetExecHandler(nullptr);
        Settle();
        EXPECT_EQ(1, personDialogs);
        EXPECT_EQ(1, cardDialogs);
        EXPECT_TRUE(NoticeTexts().contains(row.notice)) << NoticeTexts().join('|').toStdString();

        const int people =
            CountRows("Personel", "PersonelName = ? AND PersonelOrgID = ?", {row.name.toStdString(), a->GetOrgID()});
        EXPECT_EQ(row.personStored ? 1 : 0, people);
        const CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo(row.card.toStdString());
        EXPECT_EQ(row.cardStored, static_cast<bool>(card));
        EXPECT_EQ(row.cardStored ? 1 : 0, CountRows("CardTable", "CardNo = ?", {row.card.toStdString()}));
        // Grows with each stored person, so the list is checked against the outcome of all rows so
        // far: Ann Lee and Bob Ray at the end.
        if (row.personStored)
            shown.append(row.name);
        shown.sort();
        EXPECT_EQ(shown, ShownNames(*m_frame)) << "the list shows what is stored";
        if (card) {
            // A stored card must belong to a person who is stored too, in the chosen organisation
            // and with this one card.
            const CRefPtr<CPersonel> holder = Personels()->GetPersonelByID(card->GetCardHolderID());
            ASSERT_TRUE(holder);
            EXPECT_EQ(a->GetOrgID(), holder->GetPersonelOrgID());
            EXPECT_EQ(1, holder->GetCardCount());
        }
    }
    // The limit is kept in a singleton and must not meet the next case.
    Keel::CSingleton<Viewhub::CCustomConfigMgr>::Instance()->SetCustomValue(Viewhub::CCustomConfigMgr::kKeyMaxCardCount,
                                                                            std::string());
    CAddPersonel::SetCredentialTabsFactory({});
    LetClearButtonFadesEnd();
}

// The operator adds two persons in turn, each time through "Add", into a store holding a person
// numbered at the end of the 32-bit range, then one past it, then one whose 32-digit code no
// number can pass: the dialog offers a positive Personel ID nobody holds, and each person is
// stored with the ID offered.
TEST_F(OrgnizationFrameTest, TheOfferedPersonelIdIsPositiveAndFreeWhateverTheLargestHeld)
{
    using namespace DoorwardTest;
    struct Row {
        const char* what;
        std::string held;
        QStringList offered;
    };
    // In rising order, so that each row's held number is the largest.
    const Row rows[] = {
        {"at the 32-bit end", "2147483647", {"2147483648", "2147483649"}},
        {"past the 32-bit range", "99999999999", {"100000000000", "100000000001"}},
        {"32 digits", std::string(32, '9'), {"1", "2"}},
    };
    LoadStores({});
    StartOrgs();
    ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneNonResident));
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    ASSERT_TRUE(
        ClickRow(m_frame->OrgTree(), m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(m_root->GetOrgID()))));
    Settle();
    // Runs on across the rows, which gives the names New 1 to New 6, so the lookup by name finds
    // the person just added.
    int added = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        PersonelInfo held;
        DBSessionUtil::CopyFixedText(held.PersonelName, std::string("Held ") + row.what);
        DBSessionUtil::CopyFixedText(held.PersonelCode, row.held);
        // The holder of the large number is added through the manager and not through the dialog,
        // which would offer a code of its own.
        ASSERT_TRUE(Personels()->AddPersonel(held));
        Settle();
        QStringList offered;
        // Two persons for each held number: the second offer has to take the first new person into
        // account.
        for (int k = 0; k < 2; ++k) {
            const QString name = QStringLiteral("New %1").arg(++added);
            T::SetExecHandler([&](QDialog* d) {
                auto* person = qobject_cast<CAddPersonel*>(d);
                ASSERT_TRUE(person);
                offered.append(FindByName<QLineEdit>(person, QStringLiteral("m_pEditCode"))->text());
                EXPECT_TRUE(TypeInto(FindByName(person, QStringLiteral("m_pEditName")), name));
                EXPECT_TRUE(Click(person->GetConfirmBtn()));
            });
            ASSERT_TRUE(Click(Button("m_pBtnAddPersonel")));
            T::SetExecHandler(nullptr);
            Settle();
            const CRefPtr<CPersonel> person = Personels()->GetPersonelByName(name.toStdString());
            ASSERT_TRUE(person) << name.toStdString();
            // What the dialog offered and what was stored are compared as texts, since the codes
            // go beyond 32 bits.
            EXPECT_EQ(offered.value(k).toStdString(), person->GetPersonelCode());
            EXPECT_EQ(1, CountRows("Personel", "PersonelCode = ?", {offered.value(k).toStdString()}));
        }
        // Next after 2147483647 is 2147483648, without a turn into the negative. For 32 nines
        // there is no next number that could be held, so the offer goes back to the smallest free
        // ones, 1 and 2.
        EXPECT_EQ(row.offered, offered);
        std::vector<CRefPtr<CPersonel>> all;
        Personels()->GetAllPersonels(all);
        std::set<int64_t> numbers;
        // insert() says false in second when the number is already in the set, so each duplicate
        // is reported with the person's name.
        for (const CRefPtr<CPersonel>& p : all)
            EXPECT_TRUE(numbers.insert(p->GetPersonelNumber()).second)
                << p->GetPersonelName() << "'s number is held twice";
    }
    LetClearButtonFadesEnd();
}

TEST_F(OrgnizationFrameTest, ABatchIssueNamesOccupiedNumbersOnTheirOwnLinesAndIssuesTheRest)
{
    AddCard(1);
    AddCard(2);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    std::vector<CardInfo> batch;
    // Number 1 is already on the card of person 1; 500 and 501 are free and stand before and after
    // it, so a stop at the occupied one would be noticed.
    for (const char* no : {"500", "1", "501"}) {
        CardInfo card;
        DBSessionUtil::CopyFixedText(card.CardID, std::string("new-") + no);
        DBSessionUtil::CopyFixedText(card.CardHolderID, "p-2");
        DBSessionUtil::CopyFixedText(card.CardNo, no);
        batch.push_back(card);
    }
    EXPECT_EQ(QStringLiteral("Issue card error,the follow cards are occupied.\n1"), m_frame->IssueBatchCards(batch));
    // The card from the beginning plus 500 and 501.
    EXPECT_EQ(3, Personels()->GetPersonelByID("p-2")->GetCardCount());
    // The one behind the occupied number was issued as well.
    EXPECT_EQ("p-2", Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("501")->GetCardHolderID());
    EXPECT_EQ(1, CountRows("CardTable", "CardNo = ?", {std::string("500")}));

    // A card the store refuses is named, not passed over in silence.
    std::vector<CardInfo> more;
    for (const char* no : {"502", "503", "504"}) {
        CardInfo card;
        DBSessionUtil::CopyFixedText(card.CardID, std::string("new-") + no);
        DBSessionUtil::CopyFixedText(card.CardHolderID, "p-2");
        DBSessionUtil::CopyFixedText(card.CardNo, no);
        more.push_back(card);
    }
    // A refusal by the table, unlike the occupied number above, which is known before the insert.
    // It has a message of its own.
    RefuseRowsWhere("CardTable", "INSERT", "NEW.CardNo = '503'");
    EXPECT_EQ(QStringLiteral("Issued card succeeded.\nThese cards were not added: 503"),
              m_frame->IssueBatchCards(more));
    // The three from before plus 502 and 504.
    EXPECT_EQ(5, Personels()->GetPersonelByID("p-2")->GetCardCount());
    // The refused card must be missing in memory as well as in the table.
    EXPECT_FALSE(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("503"));
    EXPECT_EQ(0, CountRows("CardTable", "CardNo = ?", {std::string("503")}));
}

TEST_F(OrgnizationFrameTest, ReadingFromTheCardIssuerFillsTheSearchFieldUntilStopped)
{
    LoadStores({});
    StartOrgs();
    MakeFrame();
    // The issuer's simulated driver is shared by the cases, so it is brought to a known state
    // before use and again at the end.
    Swipedesk::Testing::Reset();
    auto* read = m_frame->findChild<QToolButton*>(QStringLiteral("m_pBtnReadCard"));
    auto* quick = m_frame->findChild<QLineEdit*>(QStringLiteral("m_pLineEditSearch"));
    ASSERT_TRUE(read && quick);

    // First a start that fails: the button must stay on "Start Read" and the page must not believe
    // that it is reading.
    Swipedesk::Testing::SetInitResult(Swipedesk::kErrInitRefused);
    read->click();
    EXPECT_FALSE(m_frame->IsCardReading());
    EXPECT_EQ(QStringLiteral("Start Read"), read->text());
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Read card number from Issuer faild.")));
    Swipedesk::Testing::SetInitResult(0);

    read->click();
    ASSERT_TRUE(m_frame->IsCardReading());
    EXPECT_EQ(QStringLiteral("Stop Read"), read->text());
    ASSERT_TRUE(Site::CDesk::Instance().PresentCard(4711));
    // The driver has passed the card on by then, but the page gets it through the event loop; the
    // loop below waits for that with a limit.
    ASSERT_TRUE(Swipedesk::Testing::WaitIdle());
    QElapsedTimer watchdog;
    watchdog.start();
    while (quick->text().isEmpty() && watchdog.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Compares just the end, because the issuer delivers the number with leading zeros.
    EXPECT_TRUE(quick->text().endsWith(QStringLiteral("4711"))) << quick->text().toStdString();

    read->click();
    EXPECT_FALSE(m_frame->IsCardReading());
    EXPECT_EQ(QStringLiteral("Start Read"), read->text());
    // False says that nobody took the card: after the stop no reading is open at the desk.
    EXPECT_FALSE(Site::CDesk::Instance().PresentCard(4712)) << "stop ends the delivery";
    Swipedesk::Testing::Reset();
    LetClearButtonFadesEnd();
}

} // namespace

#include "logical/Orgnization/ModelFailRecordManager.h"
#include "ui/Common/DeviceSelectDlg.h"
#include "ui/Personel/ModelingFailRecord.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QPushButton>

namespace {

QStringList ToolkitNotices()
{
    // The toolkit collects its notices apart from the information manager of the host. A case that
    // does not care which of the two was used adds both lists.
    QStringList texts;
    for (const T::Notice& n : T::Notices())
        texts.append(n.text);
    return texts;
}

// Picks the device with that GUID in the device choice; other dialogs are confirmed.
void ChooseDeviceThenConfirm(const std::string& guid)
{
    // The guid is captured by value, because the handler stays installed after this function has
    // returned.
    T::SetExecHandler([guid](QDialog* d) {
        if (auto* choice = qobject_cast<CDeviceSelectDlg*>(d)) {
            TesselGUIToolkit::CTableWidget* table = choice->GetTable();
            for (int r = 0; r < table->GetRowCount(); ++r) {
                // The table keeps the device's GUID in this role of the first column. A GUID that
                // is not listed selects nothing, and the dialog is then confirmed without a
                // choice.
                if (table->GetIndex(r, 0).data(Qt::UserRole + 1).toString().toStdString() == guid)
                    table->selectionModel()->select(table->GetIndex(r, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            }
        }
        T::ClickConfirm(d);
    });
}

TEST_F(OrgnizationFrameTest, ModellingFailuresAreFetchedShownHandledAndCleared)
{
    AddCard(1);
    AddCard(2);
    LoadStores({});
    StartOrgs();
    {
        CRefPtr<CPersonel> p = Personels()->GetPersonelByID("p-1");
        PersonelInfo info;
        p->GetPersonelInfo(info);
        // A purely numeric code for person 1, while person 2 keeps E2: the two are shown
        // differently in the first column.
        DBSessionUtil::CopyFixedText(info.PersonelCode, "12");
        ASSERT_TRUE(p->ModifyPersonel(info));
    }
    MakeFrame();
    // The dialog does not save by itself. It hands the person dialog to this function, and so a
    // save from here takes the page's usual way.
    CModelingFailRecord dialog(
        [this](const std::string& id, CAddPersonel* d) { return m_frame->SaveModifiedPersonel(id, d); }, nullptr);
    auto* get = dialog.findChild<QPushButton*>(QStringLiteral("m_pBtnGetRecord"));
    auto* clear = dialog.findChild<QPushButton*>(QStringLiteral("m_pBtnClearRecord"));
    ASSERT_TRUE(get && clear);

    // No device online with the records: nothing to choose from.
    ASSERT_TRUE(Site().SetOnline("dev-A", false));
    ASSERT_TRUE(Site().SetOnline("dev-S", false));
    get->click();
    EXPECT_TRUE(ToolkitNotices().contains(QStringLiteral("No device can be used.")));
    ASSERT_TRUE(Site().SetOnline("dev-A", true));

    ChooseDeviceThenConfirm("dev-A");
    get->click();
    Settle();
    // A device without records is a success with a text of its own, not a failure.
    EXPECT_TRUE(ToolkitNotices().contains(
        QStringLiteral("Get modeling fail face records succeed, there is no valid records.")));
    EXPECT_EQ(0, dialog.Model()->rowCount());

    // Records are tied to persons by card number: 1 and 2 belong to the persons made above.
    Site().AddModelFailure("dev-A", "1", 6);
    Site().AddModelFailure("dev-A", "999", 4); // a card nobody holds here
    Site().AddModelFailure("dev-A", "2", 7);
    get->click();
    // Records may come after the device's answer: they are added as they arrive.
    ASSERT_TRUE(Site().WaitIdle());
    Settle();
    // Two rows for three records: the one for card 999 has no person and is left out.
    ASSERT_EQ(2, dialog.Model()->rowCount());
    const QModelIndex first = dialog.Model()->index(0, 0);
    EXPECT_EQ(QVariant(12), first.data(Qt::DisplayRole)) << "a numeric code shows as a number";
    EXPECT_EQ(QStringLiteral("E2"), dialog.Model()->index(1, 0).data().toString());
    EXPECT_EQ(QStringLiteral("Person 1"), dialog.Model()->index(0, 1).data().toString());
    EXPECT_EQ(QStringLiteral("Unhandled"), dialog.Model()->index(0, 3).data().toString());
    // The hyperlink's cell carries the id of the person it opens.
    EXPECT_EQ(QStringLiteral("p-2"), dialog.Model()->index(1, 4).data(976).toString());

    // A record that arrives after the get ended shows too.
    dialog.OnNotify({"p-2", "late"});
    Settle();
    // The late record is added behind the two that are there, with its own text as the reason.
    ASSERT_EQ(3, dialog.Model()->rowCount());
    EXPECT_EQ(QStringLiteral("late"), dialog.Model()->index(2, 2).data().toString());

    // Only the hyperlink handles a record; confirming without a new face keeps it unhandled.
    auto* view = dialog.Table()->GetTableView();
    view->setCurrentIndex(view->model()->index(0, 4));
    // The number of dialogs run so far; the click on another role of the same cell must not add
    // one.
    const int runs = T::ExecCount();
    emit dialog.Table()->SignalClicked(view->model()->index(0, 4), TesselGUIToolkit::IconRole1);
    EXPECT_EQ(runs, T::ExecCount());
    // The save says it once, in whichever notice area.
    const auto saidSaved = [this] {
        return (ToolkitNotices() + NoticeTexts()).count(QStringLiteral("Modify personel succeed."));
    };
    // Counted before the click, so that exactly one new message can be asked for, whatever came
    // before.
    const int shown = saidSaved();
    emit dialog.Table()->SignalClicked(view->model()->index(0, 4), TesselGUIToolkit::HyperlinkRole);
    EXPECT_EQ(runs + 1, T::ExecCount());
    EXPECT_EQ(shown + 1, saidSaved());
    EXPECT_EQ(QStringLiteral("Unhandled"), dialog.Model()->index(0, 3).data().toString());

    clear->click();
    Settle();
    // The table of the dialog is empty and the device's records are deleted, while Records() still
    // holds the two fetched and the late one.
    EXPECT_EQ(0, dialog.Model()->rowCount());
    EXPECT_TRUE(Site().ModelFailures("dev-A").empty());
    EXPECT_TRUE(ToolkitNotices().contains(QStringLiteral("Clear modeling fail face records succeed.")));
    EXPECT_EQ(3u, dialog.Records().size()) << "the list stays until the next get";
}

} // namespace

#include "controller/Personel/CombinationDevModel.h"
#include "controller/Personel/OutDoorDevListModel.h"
#include "ui/Personel/OutDoorDevSelect.h"

namespace {

// Fixture for the outdoor device panel, which shows just in the resident scene. It adds two
// organisations, so that a device bound to one can be looked for at the other.
class OutdoorPanelTest : public OrgnizationFrameTest {
protected:
    // The resident scene in the client language that has outdoor devices, organisations X
    // and Y under the root, and the page showing X.
    void StartResident()
    {
        LoadStores({});
        StartOrgs();
        m_x = Orgs()->AddOrgnization("X", m_root->GetOrgID(), "", 2, true);
        m_y = Orgs()->AddOrgnization("Y", m_root->GetOrgID(), "", 2, true);
        ASSERT_TRUE(m_x && m_y);
        // Stored before the page is built: the page decides on the panel then, and a scene already
        // stored is also left alone by the filter for the first showing.
        ASSERT_TRUE(Personels()->SetScene(CPersonelManager::kSceneResident));
        m_controller->SetClientLanguage(1);
        MakeFrame();
        // Stops here if the panel is off, since the cases below use its models and its table.
        ASSERT_TRUE(m_frame->IsOutdoorPanelOn());
        ASSERT_TRUE(m_frame->OutDoorModel());
    }
    void Show(const CRefPtr<COrgnization>& org)
    {
        const QModelIndex at = m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(org->GetOrgID()));
        // Sets the tree's current row and calls the click slot, which together do what a click on
        // the organisation does, without the page being visible.
        m_frame->OrgTree()->setCurrentIndex(at);
        m_frame->OnClickedOrgnizationItem(at);
        Settle();
    }
    // Ticks every offered device, or confirms an empty choice and then cancels.
    void TickAllAndConfirm(int* offered)
    {
        // Keeps the pointer offered and stays installed after the call, so the caller's variable
        // must live until the last dialog has run. It is set anew for each dialog.
        T::SetExecHandler([offered](QDialog* d) {
            auto* select = qobject_cast<COutDoorDevSelect*>(d);
            ASSERT_TRUE(select);
            *offered = select->Model()->rowCount();
            for (int r = 0; r < select->Model()->rowCount(); ++r)
                select->Model()->item(r)->setCheckState(Qt::Checked);
            T::ClickConfirm(d);
            // Confirming without a device leaves the dialog open; it has to be cancelled then, or
            // the page would wait for it.
            if (d->isVisible())
                T::ClickCancel(d);
        });
    }
    QString Count() const { return m_frame->OutdoorCountLabel()->text(); }
    CRefPtr<COrgnization> m_x, m_y;
};

// The panel's show/hide button: Hide.png and "Hide" while the devices show, Show.png and "Show"
// once a click hid them; the panel is drawn with the tree's border image.
TEST_F(OutdoorPanelTest, TheShowHideButtonSaysWhatAClickDoes)
{
    StartResident();
    m_frame->show();
    auto* panel = m_frame->findChild<QWidget*>(QStringLiteral("widget_4"));
    auto* button = m_frame->findChild<QPushButton*>(QStringLiteral("m_pBtnShowHide"));
    ASSERT_TRUE(panel && button);
    EXPECT_TRUE(panel->styleSheet().contains(
        QLatin1String("border-image: url(:/Orvane/Tree/Images/Public/Control/Tree/TreeBgExA.png) 34 5 0 5")));
    // The button has the size of its picture.
    EXPECT_EQ(QSize(24, 23), button->size());
    EXPECT_EQ(QStringLiteral("Hide"), button->toolTip());
    EXPECT_TRUE(button->styleSheet().contains(QLatin1String("Alarm/Hide.png")));
    ASSERT_TRUE(DoorwardTest::Click(button));
    // The click hides the table; the button now offers the opposite, in its tip as in its picture.
    EXPECT_TRUE(m_frame->OutdoorTable()->isHidden());
    EXPECT_EQ(QStringLiteral("Show"), button->toolTip());
    EXPECT_TRUE(button->styleSheet().contains(QLatin1String("Alarm/Show.png")));
    ASSERT_TRUE(DoorwardTest::Click(button));
    EXPECT_FALSE(m_frame->OutdoorTable()->isHidden());
    EXPECT_EQ(QStringLiteral("Hide"), button->toolTip());
}

// The site has a controller and a door station. Just the station is an outdoor device, and a
// device can be bound to one organisation at a time.
TEST_F(OutdoorPanelTest, BindingOffersOnlyUnboundOutdoorDevicesAndNeedsTheRight)
{
    StartResident();
    Show(m_x);
    EXPECT_EQ(QStringLiteral("Outdoor Device(0)"), Count());
    // -1 is no possible count of rows, so a handler that never ran would be noticed.
    int offered = -1;
    TickAllAndConfirm(&offered);
    m_frame->OnBindOutdoorDevice();
    EXPECT_EQ(1, offered) << "the door station, not the controller";
    ASSERT_EQ(1, m_frame->OutDoorModel()->rowCount());
    EXPECT_EQ(QStringLiteral("Door Station"), m_frame->OutDoorModel()->index(0, 0).data().toString());
    EXPECT_EQ(QStringLiteral("Root/X"), m_frame->OutDoorModel()->index(0, 1).data().toString());
    EXPECT_EQ(QStringLiteral("Outdoor Device(1)"), Count());
    // The newly bound device becomes the current row of the panel.
    EXPECT_EQ(0, m_frame->OutdoorTable()->currentIndex().row());
    EXPECT_TRUE(m_x->IsBindOutDoorDev("dev-S"));

    // Bound to X, so Y is offered nothing; an empty choice keeps the dialog open.
    Show(m_y);
    EXPECT_EQ(QStringLiteral("Outdoor Device(0)"), Count());
    const size_t notices = T::Notices().size();
    m_frame->OnBindOutdoorDevice();
    // The handler from the first binding is still installed and has written the count of this
    // dialog: dev-S is no longer on offer.
    EXPECT_EQ(0, offered);
    ASSERT_GT(T::Notices().size(), notices);
    // Came from confirming the empty choice; the handler then cancelled the dialog.
    EXPECT_EQ(QStringLiteral("Please select one device at least!"), T::Notices().back().text);
    EXPECT_FALSE(m_y->IsBindOutDoorDev("dev-S"));

    // Without the organisation right nothing opens.
    Show(m_x);
    m_controller->SetAcsOperRight(COrgnizationFrame::kOrgnizationRight, false);
    m_frame->RefreshRights();
    // Both slots are called directly, so the right has to be tested in them and not just through
    // disabled buttons.
    const int runs = T::ExecCount();
    m_frame->OnBindOutdoorDevice();
    m_frame->OnUnbindDevice();
    EXPECT_EQ(runs, T::ExecCount());
    EXPECT_TRUE(m_x->IsBindOutDoorDev("dev-S"));
    // Optional picture for a look at the panel; it is taken after the checks, since it switches
    // the search and shows the page.
    if (const char* out = std::getenv("DOORWARD_SHOT_OUTDOOR")) {
        Button("m_pBtnAdvancedSearch")->click();
        m_frame->show();
        Settle();
        m_frame->grab().save(QString::fromLocal8Bit(out));
    }
}

// In the resident scene the person dialog offers, behind the analog indoor station, only the door
// stations bound to the person's organisation: X's station for X, none for Y, whose analog
// binding then cannot pass.
TEST_F(OutdoorPanelTest, ThePersonDialogOffersTheOrganisationsOwnDoorStations)
{
    using namespace DoorwardTest;
    StartResident();
    // Gives X a station of its own. Y stays without, which is the difference between the two rows.
    ASSERT_TRUE(m_x->BindOutDoorDev("dev-S"));
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    struct Row {
        const char* what;
        CRefPtr<COrgnization> org;
        QStringList offered;
        QString notice; // after OK with the analog station and a room
    };
    const Row rows[] = {{"X", m_x, {"Door Station"}, "Add personel succeed."},
                        {"Y", m_y, {}, "Please select a device as the bind device's parent."}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(
            ClickRow(m_frame->OrgTree(), m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(row.org->GetOrgID()))));
        Settle();
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        QStringList offered;
        T::SetExecHandler([&](QDialog* d) {
            auto* dialog = qobject_cast<CAddPersonel*>(d);
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(TypeInto(FindByName(dialog, QStringLiteral("m_pEditName")), QString::fromLatin1(row.what)));
            ASSERT_TRUE(ClickTab(FindByName<QTabWidget>(dialog, QStringLiteral("m_pTabWidget")),
                                 QStringLiteral("Extend Information")));
            // The second box offers parents just for this kind of device, so it is chosen first.
            ASSERT_TRUE(
                PickInPopup(FindByName<TesselGUIToolkit::CMultilevelComboBox>(dialog, QStringLiteral("m_pComboxDev")),
                            QStringLiteral("Analog Indoor Station")));
            auto* parent =
                FindByName<TesselGUIToolkit::CMultilevelComboBox>(dialog, QStringLiteral("m_pComboBoxParentDevice"));
            // The texts are read while the dialog is open; its model goes with it.
            offered = ColumnTexts(parent->model(), 0);
            ASSERT_TRUE(TypeInto(FindByName(dialog, QStringLiteral("m_pEditRoomNo")), QStringLiteral("101")));
            ASSERT_TRUE(Click(dialog->GetConfirmBtn()));
            // For Y the dialog stays open after the notice and has to be left; for X it has closed
            // by itself.
            if (dialog->isVisible())
                T::ClickCancel(d);
        });
        ASSERT_TRUE(Click(Button("m_pBtnAddPersonel")));
        T::SetExecHandler(nullptr);
        Settle();
        EXPECT_EQ(row.offered, offered);
        EXPECT_TRUE(NoticeTexts().contains(row.notice)) << NoticeTexts().join('|').toStdString();
    }
    const CRefPtr<CPersonel> x = Personels()->GetPersonelByName("X");
    ASSERT_TRUE(x);
    EXPECT_EQ(1, x->GetBindDeviceType());
    // The person keeps the station as the parent of its indoor device; Y's person was never
    // stored.
    EXPECT_EQ("dev-S", x->GetDeviceParentID());
    EXPECT_FALSE(Personels()->GetPersonelByName("Y"));
    LetClearButtonFadesEnd();
}

// A group stores its organisations as ids joined by "@". Unbinding a device takes the organisation
// out of the groups that hold this device, and must do so just when the unbinding itself was
// stored.
TEST_F(OutdoorPanelTest, UnbindingTakesTheOrganisationOutOfTheDevicesGroupsOnlyWhenItSucceeds)
{
    StartResident();
    ASSERT_TRUE(m_x->BindOutDoorDev("dev-S"));
    CAcessGroupManager* groups = Keel::CSingleton<CAcessGroupManager>::Instance();
    const std::string x = m_x->GetOrgID();
    struct G {
        const char* name;
        std::string orgs;
        std::string after;
        int count;
    };
    // Three groups with dev-S: X between two others, X alone, and one without X. Taking X out of
    // "A@X@C" must leave "A@C" with a single separator, and X alone must leave an empty text.
    const G table[] = {{"Three", "A@" + x + "@C", "A@C", 2}, {"Only X", x, "", 0}, {"Without X", "A@B", "A@B", 2}};
    std::vector<CRefPtr<CAcessGroup>> made;
    for (const G& g : table) {
        SCOPED_TRACE(g.name);
        CRefPtr<CAcessGroup> group = groups->AddAcessGroup(g.name, "", "", "", false);
        ASSERT_TRUE(group);
        ASSERT_TRUE(group->AddDevice("dev-S", true));
        // The number of organisations goes along with the text: one more than there are
        // separators.
        ASSERT_TRUE(group->SetOrgnizationGuid(g.orgs, QString::fromStdString(g.orgs).count(QLatin1Char('@')) + 1));
        made.push_back(group);
    }
    Show(m_x);
    ASSERT_EQ(1, m_frame->OutDoorModel()->rowCount());
    m_frame->OutdoorTable()->selectionModel()->select(m_frame->OutDoorModel()->index(0, 0),
                                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(Button("m_pBtnUnbindDev")->isEnabled());

    // A refused unbind: the device stays and no group changes.
    RefuseRowsWhere("OrgnizationBindDevTable", "DELETE", "1");
    // One scripted answer for the confirmation question; it is used up by this call, so the second
    // try below scripts its own.
    T::ScriptAnswers({1});
    m_frame->OnUnbindDevice();
    ASSERT_FALSE(T::Messages().empty());
    {
        // The groups come in the store's order.
        const QString question = T::Messages().back().lines.join(QLatin1Char(0x0a));
        const QString head = QStringLiteral("Unbind the device will influent the access groups:\n");
        const QString tail = QStringLiteral("\nAre you sure to Unbind the selected device?");
        ASSERT_TRUE(question.startsWith(head) && question.endsWith(tail)) << question.toStdString();
        QStringList named =
            question.mid(head.size(), question.size() - head.size() - tail.size()).split(QStringLiteral(";\n"));
        // Sorted because the order of the names is the store's. "Without X" must not be among
        // them, since the unbinding does not change it.
        named.sort();
        EXPECT_EQ((QStringList{"Only X", "Three"}), named);
    }
    EXPECT_TRUE(m_x->IsBindOutDoorDev("dev-S"));
    // The list of the panel and the groups are as before: nothing may be changed ahead of the
    // refused delete.
    EXPECT_EQ(1, m_frame->OutDoorModel()->rowCount());
    for (size_t i = 0; i < made.size(); ++i)
        EXPECT_EQ(table[i].orgs, made[i]->GetOrgnizationGuid()) << table[i].name;

    // Takes the refusal away by the name the trigger was given: refuse, the operation and the
    // table.
    ASSERT_TRUE(Raw().Execute("DROP TRIGGER refuse_DELETE_OrgnizationBindDevTable"));
    T::ScriptAnswers({1});
    m_frame->OnUnbindDevice();
    EXPECT_FALSE(m_x->IsBindOutDoorDev("dev-S"));
    EXPECT_EQ(0, m_frame->OutDoorModel()->rowCount());
    EXPECT_EQ(QStringLiteral("Outdoor Device(0)"), Count());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(table[i].after, made[i]->GetOrgnizationGuid()) << table[i].name;
        // Expected for all three groups, the one without X included: each of them contains the
        // unbound device.
        EXPECT_EQ(7, made[i]->GetDownloadStatus()) << table[i].name;
    }
    // What was stored is what a reload reads.
    EXPECT_EQ(0, CountRows("OrgnizationBindDevTable", "OutDoorDevGuid = ?", {std::string("dev-S")}));
}

// Works on a list model of its own, not on the page's, so rows can be added that the site does not
// know.
TEST_F(OutdoorPanelTest, TheListModelAndTheIndoorChooserHead)
{
    StartResident();
    COutDoorDevListModel model;
    const QModelIndex x = m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(m_x->GetOrgID()));
    EXPECT_EQ(QStringLiteral("Root/X"), COutDoorDevListModel::MakeOrgnizationPath(x));
    // An invalid index has no path, and the result is an empty text.
    EXPECT_TRUE(COutDoorDevListModel::MakeOrgnizationPath(QModelIndex()).isEmpty());
    EXPECT_TRUE(model.AddOutDoorDev("dev-S", x));
    // The model keeps the GUIDs beside its rows, to refuse a second row for the same device.
    EXPECT_FALSE(model.AddOutDoorDev("dev-S", x)) << "listed once";
    EXPECT_TRUE(model.AddOutDoorDev("unknown", x));
    EXPECT_TRUE(model.index(1, 0).data().toString().isEmpty()) << "an unknown device has no name";
    // Sets the path of all rows at once, as after the renaming of an organisation; row 1 is looked
    // at here.
    model.SetOrgnizationPath(QStringLiteral("Root/X2"));
    EXPECT_EQ(QStringLiteral("Root/X2"), model.index(1, 1).data().toString());
    EXPECT_EQ(QStringLiteral("Door Station"), model.index(0, 0).data().toString());
    model.RemoveOutDoorDev("dev-S");
    ASSERT_EQ(1, model.rowCount());
    // Accepted again: removing the row has removed the GUID from the list as well. Otherwise a
    // device once unbound could not be listed a second time.
    EXPECT_TRUE(model.AddOutDoorDev("dev-S", x)) << "the GUID left the list with its row";
    model.Clear();
    EXPECT_EQ(0, model.rowCount());
    EXPECT_TRUE(model.DeviceGuids().empty());
    EXPECT_EQ(QStringLiteral("Nick Name"), model.headerData(0, Qt::Horizontal).toString());

    CCombinationDevModel head;
    // The two fixed entries in front of the real devices. They are told apart by the key and not
    // by the text shown, which differs for the second one.
    ASSERT_EQ(2, head.rowCount());
    EXPECT_EQ(QStringLiteral("Clear"), head.index(0, 0).data(CCombinationDevModel::kKeyRole).toString());
    EXPECT_EQ(QStringLiteral("Aanalog Device"), head.index(1, 0).data(CCombinationDevModel::kKeyRole).toString());
    EXPECT_EQ(QStringLiteral("Analog Indoor Station"), head.index(1, 0).data().toString());
}

} // namespace

#include "controller/Personel/DeviceImportRunner.h"
#include "controller/Personel/PersonelListModel.h"
#include "Keel/Testing.h"
#include "logical/Database/AccessControllerDBConn.h"
#include "logical/Database/FaceDBManager.h"
#include "Rowvault/Testing.h"
#include "TesselGUIToolkit/MultiPageTableView.h"

#include <QElapsedTimer>
#include <QTimer>
#include <map>
#include <thread>
#include "controller/Personel/ImportStatusModel.h"
#include "logical/NetWork/ImportFromDevice.h"
#include "ui/Personel/ImportFromDeviceDlg.h"
#include "ui/Personel/ImportFromDeviceResult.h"
#include "ui/Personel/SceneSelect.h"
#include "Quillon/Testing.h"

#include <QProgressBar>

namespace {

class DeviceImportPageTest : public OrgnizationFrameTest {
protected:
    // Ends the import before anything it uses is taken away: first the runner, then the open
    // streams of the simulated device library, then its scripts and the import singleton. The base
    // follows with the page and the stores.
    void TearDown() override
    {
        CDeviceImportRunner::Instance().Stop();
        EXPECT_TRUE(Quillon::Testing::WaitIdle());
        Quillon::Testing::Reset();
        Keel::Testing::ResetSingleton<CImportFromDevice>();
        OrgnizationFrameTest::TearDown();
    }
    // Puts a card with its holder's name into the simulated controller dev-A, as the import will
    // read it. The card number is also the key, so a second call with the same number replaces the
    // first.
    void PutCard(const std::string& cardNo, const std::string& name)
    {
        Site().EditAccess("dev-A", [&](Site::AccessState& st, const Site::DeviceLayout&) {
            Site::CardRecord& c = st.cards[cardNo];
            c.cardNo = cardNo;
            c.attributes = {{"cardNo", cardNo},
                            {"userName", name},
                            {"employeeNo", "0"},
                            {"cardType", "1"},
                            {"passwd", "1234"},
                            {"beginTime", "2024-01-01 00:00:00"},
                            {"endTime", "2030-12-31 23:59:59"}};
        });
    }
    // In the device choice, selects dev-A's row and confirms; false for any other dialog.
    static bool ChooseDeviceA(QDialog* d)
    {
        // Tells by the type whether this is the device choice. The callers use the result to
        // decide if they have to deal with the dialog themselves.
        auto* choice = qobject_cast<CImportFromDeviceDlg*>(d);
        if (!choice)
            return false;
        TesselGUIToolkit::CTableWidget* table = choice->Table();
        // Looks for the row by the GUID kept in its role, so the order of the devices does not
        // matter.
        for (int r = 0; r < table->GetRowCount(); ++r)
            if (table->GetIndex(r, 0).data(CImportFromDeviceDlg::kDeviceGuidRole).toString() == "dev-A")
                table->selectionModel()->select(table->GetIndex(r, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        T::ClickConfirm(d);
        return true;
    }
    // Picks dev-A in the device choice; the result dialog is left once the import has ended.
    void Script(QStringList* rows, QString* deviceText, int* progress)
    {
        // The three pointers are copied into the handler, so the variables behind them must live
        // until the import's dialogs have closed.
        T::SetExecHandler([rows, deviceText, progress](QDialog* d) {
            if (ChooseDeviceA(d))
                return;
            auto* result = qobject_cast<CImportFromDeviceResult*>(d);
            ASSERT_TRUE(result);
            QElapsedTimer watchdog;
            watchdog.start();
            // The handler runs instead of the dialog's own loop, so it has to process events
            // itself, or the results from the worker would never arrive. The limit keeps a stuck
            // import from hanging the test.
            while (!result->HasEnded() && watchdog.elapsed() < 20000)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            QStandardItem* device = result->Model()->item(0, 0);
            EXPECT_TRUE(result->HasEnded()) << "the import did not end in time";
            EXPECT_TRUE(result->IsIdle());
            ASSERT_TRUE(device);
            *deviceText = result->Model()->index(0, 2).data().toString();
            // The device is the top row and its persons are the children: column 1 is the card
            // number and column 2 the result.
            for (int r = 0; r < device->rowCount(); ++r)
                rows->append(device->child(r, 1)->text() + QLatin1Char(' ') + device->child(r, 2)->text());
            *progress = result->ProgressBar()->value();
            T::ClickCancel(d); // idle after the end: closes without a question
        });
    }
};

TEST_F(DeviceImportPageTest, PersonsOfADeviceComeIntoTheChosenOrganisationWithTheirResults)
{
    LoadStores({});
    StartOrgs();
    PutCard("9001", "Ann");
    PutCard("9002", "Bob");
    MakeFrame();
    // The import needs a chosen organisation, which the persons then join.
    m_frame->OrgTree()->setCurrentIndex(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(m_root->GetOrgID())));
    QStringList rows;
    QString deviceText;
    int progress = 0;
    Script(&rows, &deviceText, &progress);
    Button("m_pBtnGetPersonel")->click();
    // The dialogs are closed by now; this waits for the worker itself to finish before the stores
    // are read.
    CDeviceImportRunner::Instance().Join();
    // The persons come in the order of the device's answers, so the rows are sorted before they
    // are compared.
    rows.sort();
    EXPECT_EQ((QStringList{"9001 Import success", "9002 Import success"}), rows);
    EXPECT_EQ(QStringLiteral("Getting staff from device successfully."), deviceText);
    EXPECT_EQ(100, progress);
    EXPECT_TRUE(Personels()->GetPersonelByName("Ann"));
    EXPECT_TRUE(Keel::CSingleton<CCardManager>::Instance()->GetCardByCardNo("9002"));
}

TEST_F(DeviceImportPageTest, AnOfflineDeviceStartsNothingAndNoOrganisationIsRefused)
{
    LoadStores({});
    StartOrgs();
    MakeFrame();
    // Nothing is chosen in the tree yet, so the page refuses before any device choice opens; no
    // handler is installed for one.
    Button("m_pBtnGetPersonel")->click();
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Please select a orgnization.")));
    m_frame->OrgTree()->setCurrentIndex(m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(m_root->GetOrgID())));
    // Offline, but still in the list of the choice, where it can be selected.
    ASSERT_TRUE(Site().SetOnline("dev-A", false));
    int results = 0;
    // Goes through the choice twice: confirmed empty, which must keep it open, and then with the
    // offline device. Any other dialog counts as a result dialog.
    T::SetExecHandler([&results](QDialog* d) {
        if (auto* choice = qobject_cast<CImportFromDeviceDlg*>(d)) {
            T::ClickConfirm(d); // nothing selected: stays open
            EXPECT_TRUE(d->isVisible());
            choice->Table()->selectionModel()->select(choice->Table()->GetIndex(0, 0),
                                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
            T::ClickConfirm(d);
            return;
        }
        ++results;
        T::ClickCancel(d);
    });
    Button("m_pBtnGetPersonel")->click();
    EXPECT_FALSE(CDeviceImportRunner::Instance().IsRunning());
    EXPECT_EQ(0, results) << "no result dialog for a device that is not there";
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Please select one device at least!")));
}

TEST_F(DeviceImportPageTest, ClosingThePageStopsAnImportThatHangs)
{
    LoadStores({});
    StartOrgs();
    PutCard("9001", "Ann");
    // The device never says it has finished: only a cancel ends the import.
    Quillon::Testing::SetScript("dev-A", Quillon::Testing::DeviceScript());
    Quillon::Testing::EditScript("dev-A", [](Quillon::Testing::DeviceScript& script) { script.noFinalStatus = true; });
    MakeFrame();
    // Started at the runner and not through the page's button, so no dialog stands in the way of
    // closing the page.
    CDeviceImportRunner::Instance().Start("dev-A", m_root->GetOrgID());
    QElapsedTimer watchdog;
    watchdog.start();
    // Waits until the device is being read. Without it the page could be gone before the import
    // has begun, and nothing would be stopped.
    while (Quillon::Testing::OpenStreams() == 0 && watchdog.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(CDeviceImportRunner::Instance().IsRunning());
    m_frame.reset(); // the page goes while the device is being read
    // Checked right after the page is gone: destroying it has to wait for the end of the import,
    // not just ask for it.
    EXPECT_FALSE(CDeviceImportRunner::Instance().IsRunning());
    EXPECT_TRUE(CImportFromDevice::Instance()->IsCancelled());
}

// What the result dialog shows once the import has ended: its rows ("card text") and the
// device's text. The dialog is left when the end notice has come; bound is the watchdog's.
struct ImportShown {
    QStringList rows;
    QString device;
};

// Fixture for whole imports: AnswerImport() serves the dialogs, StartFromPage() presses the
// button, and the holders are then compared in memory, in the table and after Reload().
class DeviceImportRoadTest : public DeviceImportPageTest {
protected:
    // Chooses dev-A in the device choice and waits in the result dialog until the end notice;
    // during the wait, tick runs at every turn of the event loop.
    void AnswerImport(ImportShown* shown, std::function<void()> tick = {})
    {
        T::SetExecHandler([shown, tick](QDialog* d) {
            if (ChooseDeviceA(d))
                return;
            if (qobject_cast<CSceneSelect*>(d)) {
                T::ClickCancel(d); // the shown page asks once; the operator leaves it
                return;
            }
            auto* result = qobject_cast<CImportFromDeviceResult*>(d);
            ASSERT_TRUE(result);
            // Only a run that never ends is cut off here; how long it takes is not checked.
            QElapsedTimer watchdog;
            watchdog.start();
            // Runs the event loop in place of the dialog until the end notice has arrived; tick
            // lets a case add work of the GUI thread to every turn.
            while (!result->HasEnded() && watchdog.elapsed() < 600000) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                if (tick)
                    tick();
            }
            // An ASSERT here leaves the rows and the text of shown empty, so the checks of the
            // case fail as well.
            ASSERT_TRUE(result->HasEnded()) << "the import did not end";
            QStandardItem* device = result->Model()->item(0, 0);
            ASSERT_TRUE(device);
            shown->device = result->Model()->index(0, 2).data().toString();
            for (int r = 0; r < device->rowCount(); ++r)
                shown->rows.append(device->child(r, 1)->text() + QLatin1Char(' ') + device->child(r, 2)->text());
            shown->rows.sort();
            T::ClickCancel(d);
        });
    }
    void StartFromPage()
    {
        m_frame->OrgTree()->setCurrentIndex(
            m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(m_root->GetOrgID())));
        Button("m_pBtnGetPersonel")->click();
        // The click returns when the dialogs are closed; Join() then waits for the worker and
        // Settle() for its last notices.
        CDeviceImportRunner::Instance().Join();
        Settle();
    }
    // Person names by card number, as memory, the table and a fresh load of the stores hold them.
    std::map<std::string, std::string> HoldersInMemory()
    {
        // The key is the card number. A person without a card is entered under "-" and the name,
        // so that it is not lost from the comparison: Bob without a card becomes "-Bob".
        std::map<std::string, std::string> out;
        std::vector<CRefPtr<CPersonel>> all;
        Personels()->GetAllPersonels(all);
        for (const CRefPtr<CPersonel>& p : all) {
            std::vector<std::string> nos;
            p->GetCardNos(nos);
            if (nos.empty())
                out["-" + p->GetPersonelName()] = p->GetPersonelName();
            for (const std::string& no : nos)
                out[no] = p->GetPersonelName();
        }
        return out;
    }
    std::map<std::string, std::string> HoldersInTable()
    {
        std::map<std::string, std::string> out;
        Rowvault::CSQLite3Recordset rs;
        // The left join keeps persons without a card, for whom the card's columns are null. They
        // get the same "-" key as in memory, so the two maps can be compared directly.
        EXPECT_TRUE(Raw().Query("SELECT p.PersonelName, c.CardNo FROM Personel p LEFT JOIN CardTable c "
                                "ON c.CardHolderID = p.PersonelID",
                                {}, rs));
        for (; !rs.IsEOF(); rs.Next()) {
            const std::string name = rs.GetString(0);
            const std::string no = rs.IsNull(1) ? std::string() : rs.GetString(1);
            out[no.empty() ? "-" + name : no] = name;
        }
        return out;
    }
    void Reload()
    {
        // The page goes first, since its models refer to persons of the old managers.
        m_frame.reset();
        Keel::Testing::ResetSingleton<CPersonelManager>();
        Keel::Testing::ResetSingleton<CCardManager>();
        // Cards first: a person is built from its cards.
        Keel::CSingleton<CCardManager>::Instance()->Init();
        Personels()->Init();
    }
};

// Fifteen hundred persons come in while the page stays live: the GUI thread never waits for the
// import's store transaction or its face block (counted where the waits happen, so load cannot
// make this flake), the event loop keeps turning, and once the batch has ended every row shows
// its person's fingerprints and face.
TEST_F(DeviceImportRoadTest, FifteenHundredPersonsComeInWithoutTheWindowWaitingForTheBatch)
{
    constexpr int kPersons = 1500;
    LoadStores({});
    StartOrgs();
    // A fingerprint template as the downloads keep it: hex text.
    const std::string fingers = "0A1B2C3D4E5F60718293A4B5C6D7E8F9";
    // Fills the device in one edit, with card numbers from 20000 to 21499.
    Site().EditAccess("dev-A", [&](Site::AccessState& st, const Site::DeviceLayout&) {
        for (int i = 0; i < kPersons; ++i) {
            const std::string no = std::to_string(20000 + i);
            Site::CardRecord& c = st.cards[no];
            c.cardNo = no;
            c.attributes = {{"cardNo", no},
                            {"userName", "Person " + std::to_string(i)},
                            {"employeeNo", "0"},
                            {"cardType", "1"},
                            {"passwd", "1234"},
                            {"beginTime", "2024-01-01 00:00:00"},
                            {"endTime", "2030-12-31 23:59:59"}};
            // Each tenth person has a face and each seventh a fingerprint, so all four
            // combinations occur: person 0 has both, 7 just the finger, 10 just the face and 1
            // neither.
            if (i % 10 == 0) {
                Site::FaceRecord f;
                f.type = 2;
                f.data1 = "\xff\xd8 face " + no;
                st.faces[no] = f;
            }
            if (i % 7 == 0)
                st.fingers[no][0] = fingers;
        }
    });
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    // The waits are counted per thread; this is the thread the page and this test run on.
    const std::thread::id gui = std::this_thread::get_id();
    QElapsedTimer sinceTurn;
    sinceTurn.start();
    qint64 longestStall = 0;
    QTimer beat;
    beat.setInterval(20);
    // restart() returns the time since the last beat and begins anew, so the largest value is the
    // longest time the event loop did not turn. The timer is due every 20 ms.
    QObject::connect(&beat, &QTimer::timeout, [&] { longestStall = std::max(longestStall, sinceTurn.restart()); });
    beat.start();
    QAbstractItemView* view = m_frame->PersonelTable()->GetTableView();
    ASSERT_TRUE(view);
    ImportShown shown;
    // The list is painted again and again while the persons come in, faces column included.
    AnswerImport(&shown, [view] { view->viewport()->repaint(); });
    StartFromPage();
    beat.stop();

    // Zero and not a time limit: the connection counts a wait each time a thread has to stand
    // behind another one's transaction, so the result does not depend on the speed of the machine.
    EXPECT_EQ(0, CAccessControllerDBConn::Instance()->WaitsBehindTransactions(gui))
        << "the GUI thread waited for the import's transaction";
    EXPECT_EQ(0, Keel::CSingleton<CFaceDBManager>::Instance()->WaitsBehindBlocks(gui))
        << "the GUI thread waited for the import's face block";
    // A generous bound: a window that waits for the batch stands still for the whole import.
    EXPECT_LT(longestStall, 10000) << "the event loop stood still for " << longestStall << " ms";
    EXPECT_EQ(kPersons, shown.rows.filter(QStringLiteral("Import success")).size());
    EXPECT_EQ(QStringLiteral("Getting staff from device successfully."), shown.device);
    EXPECT_EQ(kPersons, Personels()->GetPersonelCount());

    CPersonelListModel* model = m_frame->ListModel();
    // Picked for the four combinations: 0 has both, 7 a finger, 10 a face, and 1 and 1499 have
    // neither. The last one also shows that the end of the batch arrived.
    for (int i : {0, 1, 7, 10, 1499}) {
        SCOPED_TRACE(i);
        const CRefPtr<CPersonel> p = Personels()->GetPersonelByName("Person " + std::to_string(i));
        ASSERT_TRUE(p);
        EXPECT_EQ(i % 7 == 0 ? 1 : 0, p->GetFingerprintCount());
        // The row is looked up by person id, as the order of arrival is not fixed.
        const int row = model->RowOfPersonel(p->GetPersonelID());
        ASSERT_GE(row, 0);
        EXPECT_EQ(QString::number(i % 7 == 0 ? 1 : 0),
                  model->index(row, CPersonelListModel::kColFingerCount).data().toString());
        // The counts are read from the list the page shows: the rows must have been refreshed
        // after fingers and faces came in behind the persons.
        EXPECT_EQ(QString::number(i % 10 == 0 ? 1 : 0),
                  model->index(row, CPersonelListModel::kColFaceCount).data().toString());
    }
}

// One refused card insert costs that card alone: its person is stored without it, everybody
// else with their cards, and the rows the dialog calls a success are the ones stored.
TEST_F(DeviceImportRoadTest, ARefusedCardCostsThatCardAlone)
{
    LoadStores({});
    StartOrgs();
    PutCard("1", "Alice");
    PutCard("2", "Bob");
    PutCard("3", "Cid");
    // Hits the insert of Bob's card alone; his person row is not concerned.
    RefuseRowsWhere("CardTable", "INSERT", "NEW.CardNo = '2'");
    MakeFrame();
    ImportShown shown;
    AnswerImport(&shown);
    StartFromPage();
    EXPECT_EQ((QStringList{"1 Import success", "2 Failed to get staff from device", "3 Import success"}), shown.rows);
    // One failed row is enough for the device's line to report a failure, although the others are
    // stored.
    EXPECT_EQ(QStringLiteral("Failed to get staff from device."), shown.device);
    // Bob is stored without a card, hence the key "-Bob"; the other two are found under their card
    // numbers.
    const std::map<std::string, std::string> expected{{"1", "Alice"}, {"-Bob", "Bob"}, {"3", "Cid"}};
    EXPECT_EQ(expected, HoldersInMemory());
    EXPECT_EQ(expected, HoldersInTable());
    // Loads both managers anew from the tables, to show that memory was not merely consistent with
    // itself.
    Reload();
    EXPECT_EQ(expected, HoldersInMemory());
}

// A batch whose final commit fails stored nothing: the dialog says the import failed, each of
// its rows says its person was not stored, and memory, the table and a reload agree that
// nobody came in.
TEST_F(DeviceImportRoadTest, AFailedCommitIsReportedAndLeavesMemoryAsStored)
{
    LoadStores({});
    StartOrgs();
    PutCard("1", "Alice");
    PutCard("2", "Bob");
    MakeFrame();
    ImportShown shown;
    AnswerImport(&shown);
    // Armed after the set-up and right before the start, so that the next commit is the one of the
    // import.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 1);
    StartFromPage();
    // Cleared before the reload, in case the failure was not used.
    Rowvault::Testing::ClearFailures();
    EXPECT_EQ(QStringLiteral("Failed to get staff from device."), shown.device);
    // Both rows must be turned into failures at the end, even if their persons had been taken in
    // without trouble before the commit.
    EXPECT_EQ((QStringList{"1 Failed to get staff from device", "2 Failed to get staff from device"}), shown.rows);
    const std::map<std::string, std::string> none;
    EXPECT_EQ(none, HoldersInMemory());
    EXPECT_EQ(none, HoldersInTable());
    Reload();
    EXPECT_EQ(none, HoldersInMemory());
}

TEST_F(DeviceImportPageTest, RecordTextsByCode)
{
    struct Row {
        bool ok;
        int code;
        const char* text;
    };
    // Three texts are bound to their case: success, the limit reached and an existing person. Code
    // 2 stands for the others and gives the general failure text.
    const Row rows[] = {{true, 0, "Import success"},
                        {false, 5, "The personel number has reached the max size,no more person can be added."},
                        {false, 9, "Person existed."},
                        {false, 2, "Failed to get staff from device"}};
    for (const Row& row : rows)
        EXPECT_EQ(QString::fromLatin1(row.text), CImportStatusModel::RecordText(row.ok, row.code)) << row.code;
}

} // namespace

#include "logical/Auxiliary/ZipFile.h"
#include "logical/Personel/PersonelFaceImExportManager.h"
#include "ui/Personel/ImExportFacePicDlg.h"
#include "TesselGUIToolkit/ComboBox.h"

#include <QProgressBar>

namespace {

QByteArray FaceOf(const std::string& personelId)
{
    FaceTableRecord face;
    CRefPtr<CPersonel> person = Personels()->GetPersonelByID(personelId);
    // An unknown person, one without a face record and a record without a picture all give an
    // empty array, so a missing face shows as a difference in the comparison.
    if (!person || !person->GetFaceInfo(face) || !face.FaceImage)
        return QByteArray();
    // Copies the bytes with their length; face is a local and its picture ends with it. The length
    // is needed because picture data may contain zeros.
    return QByteArray(reinterpret_cast<const char*>(face.FaceImage), face.ImageSize);
}

TEST_F(OrgnizationFrameTest, FacesGoOutAndComeBackThroughThePage)
{
    AddCard(1);
    AddCard(2);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    FaceTableRecord face;
    face.CollectionMode = 1;
    // Short texts serve as pictures: the road has to carry the bytes as they are, whatever they
    // contain.
    face.SetFaceImage("one", 3);
    ASSERT_TRUE(Personels()->GetPersonelByID("p-1")->SetFaceInfo(face));
    // The same record is filled again for the second person. The comparison at the end shows that
    // each person kept its own bytes.
    face.SetFaceImage("two!", 4);
    ASSERT_TRUE(Personels()->GetPersonelByID("p-2")->SetFaceInfo(face));
    // The folder and all files in it vanish at the end of the case.
    QTemporaryDir dir;
    const QString zip = dir.filePath(QStringLiteral("faces.zip"));

    // The export writes one picture per person.
    T::SetExecHandler([&](QDialog* d) {
        if (auto* files = qobject_cast<CImExportFacePicDlg*>(d))
            files->FileField()->GetLineEdit()->setText(zip);
        T::ClickConfirm(d);
    });
    m_frame->OnExportFace();
    Settle();
    ASSERT_TRUE(QFileInfo(zip).isFile());
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Exported."))) << NoticeTexts().join('|').toStdString();

    // A second export onto the same file is refused by the file dialog; one to a folder that
    // cannot hold it is reported.
    const QString blocked = dir.filePath(QStringLiteral("no-folder/faces.zip"));
    T::SetExecHandler([&](QDialog* d) {
        if (auto* files = qobject_cast<CImExportFacePicDlg*>(d))
            files->FileField()->GetLineEdit()->setText(blocked);
        T::ClickConfirm(d);
    });
    // A plain file takes the name of the folder, so the folder can neither exist nor be made, and
    // the export has to fail when it writes.
    ASSERT_TRUE(QFile(dir.filePath("no-folder")).open(QIODevice::WriteOnly)) << "a file where the folder should be";
    m_frame->OnExportFace();
    Settle();
    // Exactly one failure, although the notice of the first export is still in the list.
    EXPECT_TRUE(NoticeTexts().filter(QStringLiteral("Export failed.")).size() == 1)
        << NoticeTexts().join('|').toStdString();

    // The pictures come back onto the same persons after their faces were replaced.
    face.SetFaceImage("other", 5);
    // Both persons get another picture, so that the import has something to put right; with the
    // old ones in place it could do nothing and still pass.
    ASSERT_TRUE(Personels()->GetPersonelByID("p-1")->SetFaceInfo(face));
    ASSERT_TRUE(Personels()->GetPersonelByID("p-2")->SetFaceInfo(face));
    QStringList rows;
    bool ended = false;
    T::SetExecHandler([&](QDialog* d) {
        if (auto* files = qobject_cast<CImExportFacePicDlg*>(d)) {
            files->FileField()->GetLineEdit()->setText(zip);
            // Without a device the pictures are taken as they are and are not checked by one;
            // these texts are no real faces.
            files->DeviceCheck()->setChecked(false);
        }
        if (auto* result = qobject_cast<CImportFaceResult*>(d)) {
            QElapsedTimer watchdog;
            watchdog.start();
            // The result dialog is filled by notices, so both the notify loop and the Qt events
            // have to be kept running until the bar is full or the limit is reached.
            while (result->ProgressBar()->value() != 100 && watchdog.elapsed() < 20000) {
                Keel::CMessageLoopForNotify::Instance()->Flush(1000);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            ended = result->ProgressBar()->value() == 100;
            QStandardItem* top = result->Model()->item(0, 0);
            // The top row stands for the import, its children for the single pictures with file
            // name and result.
            if (top)
                for (int r = 0; r < top->rowCount(); ++r)
                    rows.append(top->child(r, 0)->text() + "=" + top->child(r, 1)->text());
            T::ClickCancel(d);
            return;
        }
        T::ClickConfirm(d);
    });
    m_frame->OnImportFace();
    Settle();
    EXPECT_TRUE(ended);
    // The file in the archive is named after the person, which is how the import finds its way
    // back.
    EXPECT_EQ((QStringList{"Person 1.jpg=Import success", "Person 2.jpg=Import success"}), rows);
    EXPECT_EQ(QByteArray("one"), FaceOf("p-1"));
    EXPECT_EQ(QByteArray("two!"), FaceOf("p-2"));
}

TEST_F(OrgnizationFrameTest, TheFaceFileDialogRefusesBadPaths)
{
    LoadStores({});
    QTemporaryDir dir;
    // The suffix in capitals is part of the case: the last row accepts this file, so the suffix is
    // compared without regard to case.
    const QString existing = dir.filePath(QStringLiteral("there.ZIP"));
    ASSERT_TRUE(QFile(existing).open(QIODevice::WriteOnly));
    struct Row {
        const char* name;
        int mode;
        QString path;
        bool verify;
        bool accepted;
    };
    // One slash, 213 letters and 4 characters of suffix make 218, the longest path accepted; the
    // row with 214 letters makes 219 and is refused.
    const QString longPath = QStringLiteral("/") + QString(213, 'a') + QStringLiteral(".zip");
    // Mode 0 is the import, where the file must exist, and mode 1 the export, where it must not.
    // That is why the same existing file is refused in one row and accepted in another.
    const Row rows[] = {
        {"empty", 0, QString(), false, false},
        {"another suffix", 0, dir.filePath("faces.rar"), false, false},
        {"219 characters", 1, QStringLiteral("/") + QString(214, 'a') + QStringLiteral(".zip"), false, false},
        {"218 characters", 1, longPath, false, true},
        {"an existing file on export", 1, existing, false, false},
        {"a missing file on import", 0, dir.filePath("missing.zip"), false, false},
        {"a device asked for and none online", 0, existing, true, false},
        {"without a device", 0, existing, false, true},
    };
    // With face devices online the first one checks the pictures.
    CImExportFacePicDlg dialog(QString(), 0, nullptr);
    dialog.DeviceBox()->AddItem("10.0.0.9", "10.0.0.9", QStringLiteral("dev-face"));
    EXPECT_EQ(dialog.DeviceBox()->itemData(0, Qt::UserRole).toString(), dialog.GetSelectedDevice());
    dialog.DeviceCheck()->setChecked(false);
    // With the check switched off no device is reported, although one is still selected in the
    // box.
    EXPECT_EQ(QString(), dialog.GetSelectedDevice());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new dialog for each row, since the result of the last one would otherwise remain.
        CImExportFacePicDlg dialog(QString(), row.mode, nullptr);
        dialog.FileField()->GetLineEdit()->setText(row.path);
        dialog.DeviceCheck()->setChecked(row.verify);
        // Removes the devices from the box, so that the check is asked for with nothing to carry
        // it out.
        if (row.verify)
            dialog.DeviceBox()->clear();
        // Calls what OK calls. The dialog was never executed, so a refusal leaves its result at
        // Rejected, which is its starting value.
        dialog.OnConfirmed();
        EXPECT_EQ(row.accepted, dialog.result() == QDialog::Accepted);
    }
}

// The operator selects the three persons and deletes them, twice: a batch whose commit fails
// deletes nobody; then a person the table refuses to delete is named and kept while the others go.
TEST_F(OrgnizationFrameTest, AnOperatorDeletesThreePersonsAndARefusedOneStaysNamed)
{
    for (int n = 1; n <= 3; ++n)
        AddCard(n);
    // Person 1 belongs to the access group, the other two do not.
    LoadStores({1});
    StartOrgs();
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    struct Row {
        const char* what;
        bool failCommit; // otherwise the table refuses to delete person 1
        QString notice;
        QStringList shown;
    };
    // The order matters: the failed commit has to leave all three persons for the second row,
    // which then deletes two of them.
    const Row rows[] = {
        {"the commit fails",
         true,
         QStringLiteral("Deleting all persons failed!"),
         {QStringLiteral("Person 1"), QStringLiteral("Person 2"), QStringLiteral("Person 3")}},
        {"person 1 refused", false, QStringLiteral("Failed to delete:\nPerson 1\n"), {QStringLiteral("Person 1")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
        QAbstractItemView* table = m_frame->PersonelTable()->GetTableView();
        ASSERT_EQ(3, table->model()->rowCount());
        ASSERT_TRUE(DoorwardTest::ClickRow(table, table->model()->index(0, 0)));
        // Ctrl adds each row to the selection; a plain click would replace it.
        for (int r = 1; r < 3; ++r)
            ASSERT_TRUE(DoorwardTest::ClickRow(table, table->model()->index(r, 0), Qt::ControlModifier));
        ASSERT_EQ(3, table->selectionModel()->selectedRows().size());
        // The failure is armed after the selection and just before the button is pressed, so that
        // it meets the deletion.
        if (row.failCommit)
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
        else
            RefuseRowsWhere("Personel", "DELETE", "OLD.PersonelID = 'p-1'");
        T::SetDefaultAnswer(1);
        ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnDelPersonel")));
        Settle();
        // An unused failure must not hit the next row.
        Rowvault::Testing::ClearFailures();
        EXPECT_TRUE(NoticeTexts().contains(row.notice)) << NoticeTexts().join('|').toStdString();
        EXPECT_EQ(row.shown, ShownNames(*m_frame)) << "the list shows what is stored";
        // Each person has one card, so persons in the table, persons in memory and cards must all
        // have the same count: 3 after the first row, 1 after the second.
        EXPECT_EQ(row.shown.size(), CountRows("Personel"));
        EXPECT_EQ(row.shown.size(), Personels()->GetPersonelCount());
        EXPECT_EQ(row.shown.size(), CountRows("CardTable"));
    }
}

// The operator batch-adds persons 1 to 3 into an empty organisation and the batch's commit
// fails: the page says nothing was stored, and nothing was.
TEST_F(OrgnizationFrameTest, AnOperatorsBatchAddWhoseCommitFailsStoresNothing)
{
    LoadStores({});
    StartOrgs();
    const CRefPtr<COrgnization> a = Orgs()->AddOrgnization("A", m_root->GetOrgID(), "", 2, true);
    ASSERT_TRUE(a);
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    ASSERT_TRUE(DoorwardTest::ClickRow(m_frame->OrgTree(),
                                       m_frame->OrgModel()->IndexOfOrg(QString::fromStdString(a->GetOrgID()))));
    Settle();
    // The organisation has to be empty for the batch to start without a template.
    ASSERT_EQ(0, m_frame->PersonelFilter()->rowCount());
    const int before = CountRows("Personel");
    T::SetExecHandler([](QDialog* d) {
        if (auto* batch = qobject_cast<CBatchPersonel*>(d)) {
            batch->StartBox()->setValue(1);
            batch->EndBox()->setValue(3);
            // Armed inside the dialog, directly before it is confirmed: the next commit is then
            // the one of the batch and not one of the set-up.
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
        }
        T::ClickConfirm(d);
    });
    ASSERT_TRUE(DoorwardTest::Click(Button("m_pBtnBatchPersonel")));
    T::SetExecHandler(nullptr);
    Settle();
    Rowvault::Testing::ClearFailures();
    EXPECT_TRUE(NoticeTexts().contains(QStringLiteral("Adding the persons failed, nothing was stored.")))
        << NoticeTexts().join('|').toStdString();
    // Table, memory, the shown list and the organisation's member list are checked one by one, as
    // the batch fills each of them on its own.
    EXPECT_EQ(before, CountRows("Personel"));
    EXPECT_EQ(before, Personels()->GetPersonelCount());
    for (const char* code : {"1", "2", "3"})
        EXPECT_FALSE(Personels()->GetPersonelByCode(code)) << code;
    EXPECT_EQ(0, m_frame->PersonelFilter()->rowCount()) << "the list shows what is stored";
    EXPECT_EQ(0, a->GetPersonelCount()) << "the organisation's member list";
    EXPECT_EQ(0, CountRows("Personel", "PersonelOrgID = ?", {a->GetOrgID()}));
}

} // namespace

#include "ui/Personel/BackupProgressBar.h"
#include "TesselGUIToolkit/CommandButton.h"
#include "ui/Personel/ExportStaffDlg.h"
#include "ui/Personel/ImExportSelectDlg.h"

#include <QProgressBar>
#include <QSignalSpy>

namespace {

// The page's import and export buttons ask with two icon buttons; one click picks and starts
// the matching flow, the title bar's close button starts nothing.
TEST_F(OrgnizationFrameTest, TheChoiceDialogsPickWithOneClickOnAnIcon)
{
    using namespace DoorwardTest;
    AddCard(1);
    LoadStores({});
    StartOrgs();
    MakeFrame();
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    struct Row {
        const char* what;
        const char* pageButton;
        const char* option;  // clicked; null: the title bar's close button
        QStringList texts;   // of the two option buttons
        const char* started; // the dialog of the flow that starts; null: none
    };
    // Import and export share the dialog and differ in its texts; the same class then serves the
    // faces in both directions. The last row leaves by the title bar and must start nothing.
    const Row rows[] = {
        {"import persons", "m_pBtnImport", "m_pButton_1", {"Import personel", "Import face"}, "CImportStaffDlg"},
        {"import faces", "m_pBtnImport", "m_pButton_2", {"Import personel", "Import face"}, "CImExportFacePicDlg"},
        {"export persons", "m_pBtnExport", "m_pButton_1", {"Export personel", "Export face"}, "CExportStaffDlg"},
        {"export faces", "m_pBtnExport", "m_pButton_2", {"Export personel", "Export face"}, "CImExportFacePicDlg"},
        {"closed", "m_pBtnExport", nullptr, {"Export personel", "Export face"}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        QStringList ran;
        T::SetExecHandler([&](QDialog* d) {
            // Records the class of each dialog in the order they run. The namespace is cut off, so
            // the names can be compared with those in the table.
            ran.append(QString::fromLatin1(d->metaObject()->className()).remove(QStringLiteral("Doorward::")));
            auto* choice = qobject_cast<CImExportSelectDlg*>(d);
            // The dialog of the started flow is cancelled at once: which one opens is all that
            // counts here.
            if (!choice) {
                T::ClickCancel(d);
                return;
            }
            EXPECT_EQ(QStringLiteral("Select Option"), choice->GetTitle());
            EXPECT_EQ(QSize(400, 200), choice->size());
            // The two icons are the choice, so the usual buttons of the base dialog are hidden.
            EXPECT_FALSE(choice->GetConfirmBtn()->isVisible());
            EXPECT_FALSE(choice->GetCancelBtn()->isVisible());
            EXPECT_EQ(row.texts, (QStringList{choice->FirstButton()->text(), choice->SecondButton()->text()}));
            for (auto* b : {choice->FirstButton(), choice->SecondButton()}) {
                EXPECT_EQ(QSize(70, 70), b->iconSize());
                EXPECT_FALSE(b->icon().isNull());
                EXPECT_EQ(Qt::ToolButtonTextUnderIcon, b->toolButtonStyle());
            }
            if (row.option) {
                EXPECT_TRUE(Click(FindByName(choice, QString::fromLatin1(row.option))));
            } else {
                T::ClickClose(d);
            }
        });
        ASSERT_TRUE(Click(Button(row.pageButton)));
        T::SetExecHandler(nullptr);
        Settle();
        // The choice itself comes first in the list, then the flow's dialog, if the row expects
        // one.
        QStringList expected{QStringLiteral("CImExportSelectDlg")};
        if (row.started)
            expected.append(QString::fromLatin1(row.started));
        EXPECT_EQ(expected, ran);
    }
}

// The export progress: the bar and its text follow the counts, Cancel asks before it asks for
// the stop, and a close asks for it at once.
TEST_F(OrgnizationFrameTest, TheExportProgressCountsAndCancelAsksFirst)
{
    using namespace DoorwardTest;
    CBackupProgressBar progress(nullptr);
    // Counts the requests to stop; the progress window does not stop anything by itself.
    QSignalSpy stops(&progress, &CBackupProgressBar::SignalStopBackup);
    EXPECT_EQ(QSize(500, 119), progress.size());
    struct Step {
        int done, total, bar;
        QString text;
    };
    // The percentage is cut off and not rounded up: 25 of 65 is 38.46 and shows as 38, and 1 of 3
    // as 33. A total of 0 would mean a division by zero, so that step leaves bar and text as they
    // were.
    const Step steps[] = {{25, 65, 38, "Has back up 25/65,38%"},
                          {1, 3, 33, "Has back up 1/3,33%"},
                          {7, 0, 33, "Has back up 1/3,33%"}, // no total: nothing changes
                          {65, 65, 100, "Has back up 65/65,100%"}};
    for (const Step& step : steps) {
        progress.UpdateState(step.done, step.total);
        EXPECT_EQ(step.bar, progress.Bar()->value()) << step.done << "/" << step.total;
        EXPECT_EQ(step.text, progress.ProgressLabel()->text());
    }
    progress.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&progress));
    // The operator's answers in turn: 0 declines the question and 1 accepts it.
    T::ScriptAnswers({0});
    ASSERT_TRUE(Click(progress.CancelButton()));
    ASSERT_EQ(1u, T::Messages().size());
    EXPECT_EQ(QStringLiteral("Backuping, Stop it now?"), T::Messages().back().lines.join(QString()));
    EXPECT_EQ(0, stops.count()) << "declined: the export goes on";
    EXPECT_TRUE(progress.isVisible());
    T::ScriptAnswers({1});
    ASSERT_TRUE(Click(progress.CancelButton()));
    EXPECT_EQ(1, stops.count());
    // Accepting just sends the signal. The window stays until the export has really ended and its
    // user hides it.
    EXPECT_TRUE(progress.isVisible()) << "its user hides it";
    progress.close();
    // The close adds a second request, without a further question: the messages stay at the two
    // from the cancel button.
    EXPECT_EQ(2, stops.count());
    EXPECT_EQ(2u, T::Messages().size()) << "a close does not ask";
}

} // namespace

TEST_F(OrgnizationFrameTest, ToolButtonsCutByANarrowWindowKeepTheirTextsAsTips)
{
    LoadStores({});
    StartOrgs();
    MakeFrame();
    // Narrower than the 1280 pixels MakeFrame() gives the page, so the tool bar has to cut some
    // texts.
    m_frame->resize(980, 700);
    m_frame->show();
    Settle();
    const char* names[] = {"m_pBtnAddOrgnization", "m_pBtnEditOrgnization", "m_pBtnDelOrgnization", "m_pBtnAddPersonel",
                           "m_pBtnEditPersonel",   "m_pBtnDelPersonel",     "m_pBtnChangeOrg",      "m_pBtnImport",
                           "m_pBtnExport",         "m_pBtnGetPersonel",     "m_pBtnBatchPersonel",  "m_pBtnBatchCard",
                           "m_pBtnModelFailFace"};
    bool someCut = false;
    for (const char* name : names) {
        TesselGUIToolkit::CToolPushButton* button = Button(name);
        // Asserted before the pointer is used: a button renamed in the form stops the case with
        // its name.
        ASSERT_NE(button, nullptr) << name;
        ASSERT_FALSE(button->text().isEmpty()) << name;
        EXPECT_EQ(button->toolTip(), button->text()) << name;
        // A button narrower than its size hint cannot show its whole text. One such button is
        // enough to make the check of the tips worthwhile.
        someCut = someCut || button->width() < button->sizeHint().width();
    }
    // The premise: at this width the person tool bar does not hold its whole texts.
    EXPECT_TRUE(someCut);
}

#include "Site/SiteEvents.h"
#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/SiteAlarmFeed.h"
#include "controller/Personel/CardResultModel.h"

namespace {

// The add-card dialog reading at an access controller: the host's alarm feed over the site
// hands every swipe at a controller's reader to the page.
class ControllerIssueTest : public OrgnizationFrameTest {
protected:
    // The feed was built on the controller, so it has to go before the base destroys that one.
    void TearDown() override
    {
        m_feed.reset();
        OrgnizationFrameTest::TearDown();
    }
    // The controller "dev-A" (doors 1 and 2), switching into card-issuing mode or not.
    void LoadSite(bool issuing)
    {
        // A site with just this controller, in place of the one the base fixture has made.
        Site::SiteLayout spec;
        spec.name = "test";
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        a.caps.cardIssueMode = issuing;
        spec.devices = {a};
        Site().Reset();
        Site().Load(spec);
        // A site made anew has no feed: the host's follows it again.
        m_feed = std::make_unique<Viewhub::CSiteAlarmFeed>(m_controller);
    }
    // A card swiped at reader number n of dev-A, as the device records it.
    static void Swipe(int reader, const std::string& card)
    {
        // Builds the event as the device would and sends it through the site's events, so that it
        // reaches the page by the feed and not by a direct call.
        Site::SiteEvent swipe;
        swipe.eventId = 0x30902;
        swipe.time = "2026-01-05 10:00:00";
        swipe.cardNo = card;
        swipe.readerNo = reader;
        // Two readers for each door, entry and exit: readers 1 and 2 belong to door 1, readers 3
        // and 4 to door 2.
        swipe.doorNo = (reader + 1) / 2;
        Site::CSiteEvents::Instance().Generate("dev-A", swipe);
    }
    QStringList Listed(CAddCard& dialog)
    {
        // Delivers what is still on its way before the list is read, so the function can be called
        // again and again from WaitFor().
        Settle();
        return DoorwardTest::ColumnTexts(dialog.ResultModel(), 1);
    }
    std::unique_ptr<Viewhub::CSiteAlarmFeed> m_feed;
};

// Access Controller without the card-issuing mode: the operator chooses a reader of it in the
// device box, and what is swiped at that reader lands in the list; swipes at its other reader
// do not. A device item without a reader, or an offline device, is refused by name.
TEST_F(ControllerIssueTest, ACardSwipedAtTheChosenReaderLandsInTheList)
{
    using namespace DoorwardTest;
    // The site is replaced before the stores are loaded, so that these find the controller with
    // the mode the case needs.
    LoadSite(false);
    LoadStores({});
    CAddCard dialog;
    dialog.show();
    CCardMode* page = dialog.CardMode();
    // The dialog opens on the road over the controller, so no choice has to be made first.
    ASSERT_EQ(CCardMode::ModeController, page->GetIssueMode());
    auto* controller = page->findChild<QRadioButton*>(QStringLiteral("m_pRadioController"));
    ASSERT_TRUE(controller->isChecked());
    EXPECT_TRUE(controller->isEnabled());
    auto* devices = page->findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pComboxDoor"));
    auto* read = page->findChild<QPushButton*>(QStringLiteral("m_pBtnRead"));
    ASSERT_TRUE(devices && read);

    // Picks the device and not one of its readers. Without the card-issuing mode the swipes have
    // to be matched to a reader, so this is refused.
    ASSERT_TRUE(PickInPopup(devices, QStringLiteral("Controller A")));
    ASSERT_TRUE(Click(read));
    EXPECT_FALSE(page->IsReading());
    EXPECT_EQ(QStringLiteral("Please select the card reader from device."), dialog.GetTipLabel()->text());

    // The reader is right this time, but the device cannot be reached. The tip names the device
    // and puts the reason directly behind it.
    ASSERT_TRUE(Site().SetOnline("dev-A", false));
    ASSERT_TRUE(PickInPopup(devices, QStringLiteral("Controller A/Door 1 Entry")));
    ASSERT_TRUE(Click(read));
    EXPECT_FALSE(page->IsReading());
    EXPECT_EQ(QStringLiteral("Controller AThe device is offline."), dialog.GetTipLabel()->text());
    ASSERT_TRUE(Site().SetOnline("dev-A", true));

    ASSERT_TRUE(Click(read));
    ASSERT_TRUE(page->IsReading());
    EXPECT_EQ(QStringLiteral("Stop Read"), read->text());
    // The choice of reader and the other roads are locked while the reading is on, so that it
    // cannot lose its source.
    EXPECT_FALSE(devices->isEnabled());
    EXPECT_FALSE(page->findChild<QRadioButton*>(QStringLiteral("m_pRadioManual"))->isEnabled());
    // Reader 1 is the entry of door 1, the chosen one.
    Swipe(1, "4711");
    Swipe(2, "5000"); // the door's exit reader: not the chosen one
    ASSERT_TRUE(WaitFor([&] { return !Listed(dialog).isEmpty(); }, QStringLiteral("the swiped card")));
    // Sent after the first card is listed, so the order of the two in the list is fixed. Card 5000
    // was sent before it and would be in the list by now.
    Swipe(1, "4712");
    ASSERT_TRUE(WaitFor([&] { return Listed(dialog).size() >= 2; }, QStringLiteral("the second card")));
    EXPECT_EQ((QStringList{QStringLiteral("4711"), QStringLiteral("4712")}), Listed(dialog));

    ASSERT_TRUE(Click(read));
    EXPECT_FALSE(page->IsReading());
    EXPECT_TRUE(devices->isEnabled());
    // Listed() settles the events first, so a swipe that was still taken after the stop would have
    // arrived.
    Swipe(1, "4713");
    EXPECT_EQ(2, Listed(dialog).size()) << "stopped: no more swipes are taken";
    // -1 is the value before anyone has switched the mode; 0 would mean that it had been switched
    // off.
    EXPECT_EQ(-1, Site().ReadAccess("dev-A").cardIssueMode) << "a device without the mode is never switched";
}

// A controller that has the card-issuing mode is switched into it by "Start Read": the swipe
// reaches the page as the device's card-issuing notice (type 100618, the number its notice id),
// and "Stop Read" switches the mode off again; so does closing the dialog while it reads.
TEST_F(ControllerIssueTest, ADeviceInCardIssuingModeDeliversTheNumberAndStopSwitchesItOff)
{
    using namespace DoorwardTest;
    LoadSite(true);
    LoadStores({});
    std::vector<std::pair<int, std::string>> alarms;
    // Serves as the context of the connection, which ends with it. It is declared after alarms and
    // so destroyed before the list the lambda writes to.
    QObject listener;
    QObject::connect(m_controller, &CPublicClientController::SignalClientAlarmEvent, &listener,
                     [&alarms](QObject* event) {
                         const auto* alarm = qobject_cast<const Viewhub::CClientAlarmEventPool*>(event);
                         alarms.emplace_back(alarm->GetAlarmType(), alarm->GetNoticeID());
                     });
    {
        CAddCard dialog;
        dialog.show();
        CCardMode* page = dialog.CardMode();
        auto* devices = page->findChild<TesselGUIToolkit::CMultilevelComboBox*>(QStringLiteral("m_pComboxDoor"));
        auto* read = page->findChild<QPushButton*>(QStringLiteral("m_pBtnRead"));
        // Here the device itself is enough, unlike in the case before: the mode belongs to the
        // whole controller and not to one of its readers.
        ASSERT_TRUE(PickInPopup(devices, QStringLiteral("Controller A")));
        ASSERT_TRUE(Click(read));
        ASSERT_TRUE(page->IsReading());
        EXPECT_EQ(1, Site().ReadAccess("dev-A").cardIssueMode);
        EXPECT_EQ(std::string("dev-A"), page->ReaderGUID()) << "the switched device's notices are matched";
        // Reader 3 is at door 2 and was not chosen; in this mode a card from any reader of the
        // device has to be taken.
        Swipe(3, "8800");
        ASSERT_TRUE(WaitFor([&] { return !Listed(dialog).isEmpty(); }, QStringLiteral("the issued card")));
        EXPECT_EQ(QStringList{QStringLiteral("8800")}, Listed(dialog));
        ASSERT_FALSE(alarms.empty());
        // The notice carries the card number as its notice id, and the page reads it from there.
        EXPECT_EQ((std::pair<int, std::string>(100618, "8800")), alarms.back());

        ASSERT_TRUE(Click(read));
        EXPECT_FALSE(page->IsReading());
        EXPECT_EQ(0, Site().ReadAccess("dev-A").cardIssueMode);
        // With the mode off this swipe is an ordinary one and must not reach the list.
        Swipe(3, "8801");
        EXPECT_EQ(QStringList{QStringLiteral("8800")}, Listed(dialog));

        // Started again and left running on purpose: the end of the block destroys the dialog in
        // the middle of a reading, and the device must be switched back by that alone.
        ASSERT_TRUE(Click(read));
        ASSERT_TRUE(page->IsReading());
        EXPECT_EQ(1, Site().ReadAccess("dev-A").cardIssueMode);
    }
    EXPECT_EQ(0, Site().ReadAccess("dev-A").cardIssueMode) << "a dialog closed while reading switches it off";
}

} // namespace
