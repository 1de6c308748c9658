/*
 * Covers the access group page: the card-status rows it writes, the status it gives each group,
 * and its add, edit, delete and download actions. A group's members are turned into one row for
 * each card and device; a later change to a member, card, template or week plan reaches the page
 * as a notice, which rewrites those rows and marks the group as modified. Tests therefore make a
 * change, call Deliver, and then compare table, memory and simulated device. Several of them first
 * set the rows and the group to "downloaded", since a change can only be seen against that state.
 * Others let a chosen database statement fail and check that nothing half done remains.
 */
#include "AccessGroupPageTestSupport.h"
#include "Doorward.h"
#include "ui/AccessGroup/GroupStatusModel.h"
#include <QAbstractButton>
#include <QFrame>
#include "logical/Schedule/HolidayGroupMgr.h"
#include "logical/Schedule/WeekPlanMgr.h"
#include <QDate>
#include <QTime>

// A mask is four words of 32 bits, one bit for each door number from 1 to 128. Door n goes to word
// (n - 1) / 32, bit (n - 1) % 32: for 33 that is word 1, bit 0. Numbers outside the range must
// leave the mask untouched instead of writing past its end.
TEST(CombinDoorRightTest, SetsOneBitPerDoorNumberInRange)
{
    struct Row {
        const char* name;
        int door;
        uint32_t expected[4];
    };
    const Row rows[] = {
        {"first door", 1, {1u, 0, 0, 0}},
        {"last of first word", 32, {0x80000000u, 0, 0, 0}},
        {"first of second word", 33, {0, 1u, 0, 0}},
        {"last door", 128, {0, 0, 0, 0x80000000u}},
        {"zero", 0, {0, 0, 0, 0}},
        {"beyond the last", 129, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        // Cleared for each row, so a bit set by the row before cannot show up in this one.
        uint32_t mask[4] = {0, 0, 0, 0};
        CAccessGroupFrame::CombinDoorRight(mask, 4, row.door);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(mask[w], row.expected[w]) << row.name << " word " << w;
    }
}

// Follows a new group into the table: p-1 has two cards and the doors lie on two devices, so four
// rows are expected, all waiting for a download.
TEST_F(AccessGroupFrameTest, ANewGroupWritesOneRowPerCardAndDeviceWithItsDoors)
{
    MakeSite();
    const std::string plan = Keel::CSingleton<CSchedulePublicMgr>::Instance()->GetEnableTemplateGuid();
    ASSERT_FALSE(plan.empty());
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A"), Door(201, "dev-S")};
    const std::string id = NewGroup("Two devices", data, plan);
    ASSERT_FALSE(id.empty());

    EXPECT_EQ(RowCount(id), 4);
    struct Expect {
        int card;
        const char* device;
        const char* mask;
    };
    // Door 102 is the second door of dev-A and sets bit 1, hence 2. Door 201 is the first door of
    // dev-S and sets bit 0, hence 1. Both cards of the person get the same mask on a device.
    for (const Expect& e : {Expect{1, "dev-A", "2,0,0,0"}, Expect{11, "dev-A", "2,0,0,0"},
                            Expect{1, "dev-S", "1,0,0,0"}, Expect{11, "dev-S", "1,0,0,0"}}) {
        EXPECT_EQ(Mask(e.card, e.device, id), e.mask) << e.card << e.device;
        for (const char* column : {"DownStatus", "FingerDownStatus", "FaceDownStatus"})
            EXPECT_EQ(RowStatus(e.card, e.device, column, id), kCardNotDownloaded) << e.card << e.device << column;
        EXPECT_EQ(RowStatus(e.card, e.device, "PlanIndex", id), 1) << e.card << e.device;
        EXPECT_EQ(RowStatus(e.card, e.device, "RemoveFlag", id), 0) << e.card << e.device;
    }

    GroupData whole;
    whole.PersonelIDs = {"p-2"};
    whole.Objects = {Device("dev-A")};
    const std::string wholeId = NewGroup("Whole device", whole, plan);
    EXPECT_EQ(RowCount(wholeId), 1);
    // A whole device is stored with an all-zero mask, so zeros here do not mean that the card
    // opens nothing by mistake; the group simply names no single door.
    EXPECT_EQ(Mask(2, "dev-A", wholeId), "0,0,0,0");

    // A second fill of the same group adds no second row for the same card and device.
    EXPECT_EQ(m_frame->FillNewGroup(Groups()->GetAcessGroupByID(wholeId), whole), 0);
    EXPECT_EQ(RowCount(wholeId), 1);
}

// Feeds the end notices of a download straight to the page, without any device, and checks how
// each result code is translated. A code that is not known counts as a failure.
TEST_F(AccessGroupFrameTest, TheEndOfADownloadSetsTheGroupStatus)
{
    MakeSite();
    struct Row {
        const char* name;
        int result;
        int status;
    };
    for (const Row& row :
         {Row{"all succeeded", 0, kGroupDownloadSucceeded}, Row{"some failed", 2, kGroupPartlySucceeded},
          Row{"all failed", 1, kGroupDownloadFailed}, Row{"other code", 5, kGroupDownloadFailed}}) {
        CDoorAccessDownloadMgrObserver::Param p;
        // Kind 2 is the end of a whole group and is the one that may set its status.
        p.iKind = 2;
        p.iState = row.result;
        p.strGroupGUID = m_group;
        m_frame->OnUpdateDoorAccessDownloadMgrState(p);
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), row.status) << row.name;
    }
    // Progress and device notices leave the group alone.
    CDoorAccessDownloadMgrObserver::Param progress;
    // State 0 in an end notice would mean success. The loop above left the group at failed, so a
    // page that took this progress notice for an end would be caught by the change.
    progress.iKind = 1;
    progress.iState = 0;
    progress.strGroupGUID = m_group;
    m_frame->OnUpdateDoorAccessDownloadMgrState(progress);
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
}

// Ends of a removal use the same notice with the deletion flag set. Unlike a download, a partial
// result (2) counts as failed here, because some device may still hold the rights.
TEST_F(AccessGroupFrameTest, ARemovalEndDeletesTheGroupOnlyWhenConfirmed)
{
    MakeSite();
    // Gives the group a row, so the test can tell whether its rows survive a failed removal and go
    // with a confirmed one.
    AddRow(1, "dev-A");
    CDoorAccessDownloadMgrObserver::Param p;
    p.iKind = 2;
    p.bDeletion = true;
    p.strGroupGUID = m_group;
    for (int failed : {1, 2}) {
        SCOPED_TRACE("download state " + std::to_string(failed));
        p.iState = failed;
        m_frame->OnUpdateDoorAccessDownloadMgrState(p);
        ASSERT_TRUE(Groups()->GetAcessGroupByID(m_group)) << failed;
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
        EXPECT_EQ(RowCount(m_group), 1);
    }
    // Only now, with every device confirmed, may the group and its rows go.
    p.iState = 0;
    m_frame->OnUpdateDoorAccessDownloadMgrState(p);
    EXPECT_FALSE(Groups()->GetAcessGroupByID(m_group));
    EXPECT_EQ(RowCount(m_group), 0);
}

// Deletes two groups with one question: one whose card is on dev-A and one with no members. The
// first has to wait for the device to give the card up, the second has nothing to wait for.
TEST_F(AccessGroupFrameTest, DeletingAgainstTheSiteTakesTheRightsOffFirst)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string online = NewGroup("Online", data);
    ASSERT_TRUE(Mgr().StartGroupDownload({online}, false, false));
    Deliver();
    // Makes sure the card really is on the device, since its absence at the end would otherwise
    // prove nothing.
    ASSERT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u);

    const std::string empty = NewGroup("Empty", GroupData());
    ShowPage();
    ClickGroupRows({online, empty});
    // One scripted answer is enough, as the question is asked once for the whole selection.
    T::ScriptAnswers({1});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnDelGroup"));
    Deliver();
    EXPECT_FALSE(Groups()->GetAcessGroupByID(online));
    EXPECT_FALSE(Groups()->GetAcessGroupByID(empty));
    EXPECT_EQ(RowCount(online), 0);
    EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 0u);
}

// With dev-S offline the removal cannot be confirmed. Group and rows must stay, because they are
// the record of what still has to be taken off.
TEST_F(AccessGroupFrameTest, AFailedRemovalKeepsTheGroupForAnotherTry)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(201, "dev-S")};
    const std::string id = NewGroup("Offline", data);
    ASSERT_TRUE(Site().SetOnline("dev-S", false));
    ShowPage();
    ClickGroupRows({id});
    T::ScriptAnswers({1});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnDelGroup"));
    Deliver();
    ASSERT_TRUE(Groups()->GetAcessGroupByID(id));
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupDownloadFailed);
    // The rows of cards 1 and 11 on dev-S.
    EXPECT_EQ(RowCount(id), 2);
    ASSERT_FALSE(Notices().empty());
    // The notice ends with the names of the groups concerned, each on a line of its own.
    EXPECT_TRUE(Notices().back().text.endsWith(QStringLiteral("\nOffline")));
}

// The page waits for the end of a removal only up to a limit. Running into it reports the group as
// failed, but the removal itself is not called off.
TEST_F(AccessGroupFrameTest, ADeletionWhoseEndNeverComesIsBoundedAndReported)
{
    MakeSite();
    AddRow(1, "dev-A");
    // Shortened so that the test does not sit through the page's normal limit.
    m_frame->SetDeleteTimeoutMs(200);
    // Hold the notices back so that no end reaches the page within the limit.
    Keel::CMessageLoopForNotify::Instance()->Pause();
    Select({m_group});
    T::ScriptAnswers({1});
    m_frame->OnDelAccessGroup();
    ASSERT_TRUE(Groups()->GetAcessGroupByID(m_group));
    // Resumed before anything else is checked, so the confirmation held back so far can be
    // delivered further down.
    Keel::CMessageLoopForNotify::Instance()->Resume();
    ASSERT_FALSE(Notices().empty());
    EXPECT_TRUE(Notices().back().text.endsWith(QStringLiteral("\nGroup 1")));
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
    // The late confirmation still completes the removal.
    Deliver();
    EXPECT_FALSE(Groups()->GetAcessGroupByID(m_group));
}

// Fills the store to one below the limit, adds the last group through the dialog and then tries
// once more. The second try must be refused before the dialog opens, so nobody enters data that
// cannot be saved.
TEST_F(AccessGroupFrameTest, AddStopsAtTheGroupLimitBeforeAnyDialog)
{
    MakeSite();
    ShowPage();
    AnswerGroupDialog("Made 1", {"p-1"}, {102});
    // Starts at the present count, since the site already has a group, and stops one short of the
    // limit to leave room for the group made in the dialog.
    for (int i = Groups()->GetAcessGroupCount(); i < CAccessGroupFrame::kMaxGroupCount - 1; ++i)
        ASSERT_TRUE(Groups()->AddAcessGroup("G" + std::to_string(i), "", "", "", false));
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnAddGroup"));
    EXPECT_EQ(m_nDialogRuns, 1);
    EXPECT_EQ(Groups()->GetAcessGroupCount(), CAccessGroupFrame::kMaxGroupCount);
    CRefPtr<CAcessGroup> made = Groups()->GetAcessGroupByName("Made 1");
    ASSERT_TRUE(made);
    // The dialog's choice reached the group and its rows.
    EXPECT_TRUE(made->HasPersonel("p-1"));
    EXPECT_TRUE(made->HasDoor(102));
    EXPECT_EQ(RowCount(made->GetAcessGroupID()), 2);
    EXPECT_EQ(Mask(1, "dev-A", made->GetAcessGroupID()), "2,0,0,0");

    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnAddGroup"));
    // Still 1: the second click did not reach the dialog.
    EXPECT_EQ(m_nDialogRuns, 1);
    EXPECT_EQ(Groups()->GetAcessGroupCount(), CAccessGroupFrame::kMaxGroupCount);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().text, QStringLiteral("No more groups can be added."));
}

// Compares the two download buttons. A group in exception stops both the request and everything
// selected with it; a group that is up to date is left out by the second button and sent again by
// the first.
TEST_F(AccessGroupFrameTest, DownloadButtonsRefuseExceptionsAndSkipUpToDateGroups)
{
    MakeSite();
    std::vector<std::vector<std::string>> started;
    // The runner is replaced by one that writes down the requested IDs, so no result dialog opens
    // and no device is involved.
    m_frame->SetDownloadRunner(
        [&](QWidget*, const std::vector<std::string>& ids, std::function<void()>) { started.push_back(ids); });
    const std::string broken = NewGroup("Broken", GroupData());
    const std::string done = NewGroup("Done", GroupData());
    // Set by hand to have one group in each of the three states that matter here: exception, up to
    // date and changed.
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(broken, kGroupException));
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(done, kGroupDownloadSucceeded));
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(m_group, kGroupModified));

    Select({});
    m_frame->OnSendAllData2Dev();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices().back().text, QStringLiteral("Please select at least one group."));

    ShowPage();
    ClickGroupRows({broken, done, m_group});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnSend2Dev"));
    // The healthy groups in the same selection are not started either.
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Notices().back().text,
              QStringLiteral("The groups are in exception status,please repair them first:\nBroken"));

    ClickGroupRows({done, m_group});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnSend2Dev_2"));
    EXPECT_EQ(Notices().back().text, QStringLiteral("Data not Updated,the groups do not need to download:\nDone"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::vector<std::string>{m_group});

    ClickGroupRows({done, m_group});
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnSend2Dev"));
    ASSERT_EQ(started.size(), 2u);
    // The button for everything takes both groups, including the one whose data has not changed.
    EXPECT_EQ(started[1].size(), 2u);
}

// Runs a complete download from the click to the device, with the result dialog in between, and
// checks that the data-sync prompt is raised by a changed group and not by a successful download.
TEST_F(AccessGroupFrameTest, DownloadAllAgainstTheSiteEndsInSuccess)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1", "p-2"};
    data.Objects = {Door(102, "dev-A")};
    const std::string id = NewGroup("Site", data);
    std::vector<std::string> prompts;
    // Connected after the group is made, so the list holds what happens from the download onwards.
    QObject::connect(m_frame.get(), &CAccessGroupFrame::SignalShowDataSynUI,
                     [&](const std::string& group) { prompts.push_back(group); });
    ShowPage();
    ClickGroupRows({id});
    bool finished = false;
    T::SetExecHandler([&](QDialog* d) {
        // The dialog is modal, so the pending notices have to be delivered from inside the handler
        // for it to reach its finished state.
        Deliver();
        finished = static_cast<CAccessDownloadResult*>(d)->IsFinished();
        // A finished download closes without a question.
        ASSERT_TRUE(DoorwardTest::Click(static_cast<CAccessDownloadResult*>(d)->GetCancelBtn()));
    });
    ASSERT_TRUE(ClickButton(m_frame.get(), "m_pBtnSend2Dev"));
    EXPECT_TRUE(finished);
    Deliver();
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupDownloadSucceeded);
    const Site::AccessState state = Site().ReadAccess("dev-A");
    // Cards 1 and 11 belong to p-1 and card 2 to p-2.
    for (const char* card : {"1", "11", "2"})
        EXPECT_EQ(state.cards.count(card), 1u) << card;
    // Success asks for no data-sync prompt; a changed group does.
    EXPECT_TRUE(prompts.empty());
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, kGroupModified));
    Deliver();
    EXPECT_EQ(prompts, std::vector<std::string>{id});
}

// Editing needs exactly one selected group, deleting at least one. The operator's right comes on
// top: without it no selection enables anything.
TEST_F(AccessGroupFrameTest, ButtonsFollowTheSelectionAndTheRight)
{
    MakeSite();
    const std::string other = NewGroup("Other", GroupData());
    auto* add = m_frame->findChild<QWidget*>("m_pBtnAddGroup");
    auto* edit = m_frame->findChild<QWidget*>("m_pBtnEditGroup");
    auto* del = m_frame->findChild<QWidget*>("m_pBtnDelGroup");
    auto* all = m_frame->findChild<QWidget*>("m_pBtnSend2Dev");
    ASSERT_TRUE(add && edit && del && all);
    ShowPage();
    Select({});
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    // The operator clicks one group's row, then another's with Ctrl.
    ClickGroupRows({m_group});
    EXPECT_TRUE(edit->isEnabled());
    ClickGroupRows({m_group, other});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(all->isEnabled());

    // Without the right nothing that changes data stays enabled, and "Details" edits nothing.
    m_controller->SetAcsOperRight(4, false);
    // The page is told to look again, because changing the right on the controller is a separate
    // step.
    m_frame->RefreshRights();
    for (QWidget* w : {add, edit, del, all})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    int dialogs = 0;
    T::SetExecHandler([&](QDialog* d) {
        if (qobject_cast<CAccessGroupConfig*>(d))
            ++dialogs;
        // Closes whatever opens, so the count tells how many group dialogs were asked for and none
        // of them changes anything.
        T::ClickCancel(d);
    });
    Select({m_group});
    // The index is empty, so the group to show comes from the selection made above.
    m_frame->OnShowDetails(QModelIndex(), TesselGUIToolkit::HyperlinkRole);
    EXPECT_EQ(dialogs, 0);
    m_controller->SetAcsOperRight(4, true);
    m_frame->RefreshRights();
    m_frame->OnShowDetails(QModelIndex(), TesselGUIToolkit::HyperlinkRole);
    // The same call now opens the dialog, which shows that the right was what held it back before.
    EXPECT_EQ(dialogs, 1);
}

// The right is also looked at when the page is built, not just on a later refresh. The old page is
// dropped first so that the new one is made after the right is gone.
TEST_F(AccessGroupFrameTest, APageMadeWithoutTheRightStartsDisabled)
{
    MakeSite();
    m_frame.reset();
    m_controller->SetAcsOperRight(4, false);
    m_frame.reset(new CAccessGroupFrame(nullptr));
    EXPECT_FALSE(m_frame->findChild<QWidget*>("m_pBtnAddGroup")->isEnabled());
}

// An edit is passed as the full list of wanted members, and the page works out the difference. A
// device that keeps a door gets a new mask, a device that loses its last door keeps its row with a
// mark for removal.
TEST_F(AccessGroupFrameTest, EditingDoorsRewritesMasksOrMarksRemovalAndRepairsAnException)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-2"};
    data.Objects = {Door(101, "dev-A"), Door(102, "dev-A"), Door(201, "dev-S")};
    const std::string id = NewGroup("Edited", data);
    // Doors 101 and 102 are doors 1 and 2 of dev-A: 1 + 2 = 3. After 101 is dropped, bit 1 alone
    // is left, which is 2.
    ASSERT_EQ(Mask(2, "dev-A", id), "3,0,0,0");
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(id);
    ASSERT_TRUE(group->SetDownloadStatus(kGroupException));

    GroupData edited;
    edited.PersonelIDs = {"p-2"};
    edited.Objects = {Door(102, "dev-A")};
    EXPECT_EQ(m_frame->ApplyGroupChanges(group, edited), 0);
    EXPECT_EQ(Mask(2, "dev-A", id), "2,0,0,0");
    EXPECT_EQ(RowStatus(2, "dev-A", "DownStatus", id), kCardChanged);
    // The row is not deleted yet, since it tells the next download what to take off dev-S.
    EXPECT_EQ(RowStatus(2, "dev-S", "RemoveFlag", id), kRemoveRight);
    EXPECT_FALSE(group->HasDoor(101));
    EXPECT_TRUE(group->HasDoor(102));
    // The group was in exception before. A successful edit counts as the repair, so it ends as
    // modified and can be downloaded again.
    EXPECT_EQ(group->GetDownloadStatus(), kGroupModified);
}

// These calls find their target by name at run time. Renaming a slot or changing the spelling of
// an argument type would still compile, and invokeMethod would return false.
TEST_F(AccessGroupFrameTest, TheMainFrameReachesTheDownloadByName)
{
    MakeSite();
    std::vector<std::string> started;
    m_frame->SetDownloadRunner(
        [&](QWidget*, const std::vector<std::string>& ids, std::function<void()>) { started = ids; });
    const std::vector<std::string> ids{m_group};
    // A direct connection runs the slot before the call returns, so the result can be compared at
    // once.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame.get(), "DownloadGroups", Qt::DirectConnection,
                                          Q_ARG(std::vector<std::string>, ids)));
    EXPECT_EQ(started, ids);
    // A null widget has to be accepted, because that is how the prompt is detached from the page.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame.get(), "SetDataSyncWidget", Qt::DirectConnection,
                                          Q_ARG(CDataSyncWidget*, nullptr)));
}

// Rows are looked up by group ID each time, because their position changes when another group
// goes.
TEST_F(AccessGroupFrameTest, TheListFollowsTheStoreByGroupId)
{
    MakeSite();
    CAccessGroupListModel* model = m_frame->ListModel();
    ASSERT_EQ(model->rowCount(), 1);
    const std::string a = NewGroup("A", GroupData());
    const std::string b = NewGroup("B", GroupData());
    ASSERT_EQ(model->rowCount(), 3);
    const int rowB = model->RowOfGroup(b);
    ASSERT_GE(rowB, 0);
    EXPECT_EQ(model->item(rowB, CAccessGroupListModel::kColStatus)->text(), QStringLiteral("Not Download"));

    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(b, kGroupException));
    Deliver();
    EXPECT_EQ(model->item(model->RowOfGroup(b), CAccessGroupListModel::kColStatus)->text(),
              QStringLiteral("Exception"));
    // The exception mark goes with the name.
    EXPECT_TRUE(model->item(model->RowOfGroup(b), CAccessGroupListModel::kColName)
                    ->data(TesselGUIToolkit::StatusIconRole)
                    .toBool());

    ASSERT_TRUE(Groups()->DeleteAcessGroup(a));
    Deliver();
    EXPECT_EQ(model->rowCount(), 2);
    // -1 is the answer for a group that is not in the list.
    EXPECT_EQ(model->RowOfGroup(a), -1);
    // Looked up again: the row kept from before the deletion may now belong to another group or to
    // none.
    const int moved = model->RowOfGroup(b);
    ASSERT_GE(moved, 0);
    EXPECT_EQ(model->item(moved, CAccessGroupListModel::kColName)->text(), QStringLiteral("B"));
}

namespace {

// One card-status row as the table holds it.
struct RowState {
    std::string cardNo;
    std::string mask;
    // -1 marks a row that was not found. An expectation left at its defaults therefore means that
    // the row must be missing.
    int down = -1;
    int remove = -1;
    int plan = -1;
    // All columns are compared at once, so a change that also disturbs a column it should leave
    // alone is noticed.
    bool operator==(const RowState& o) const
    {
        return cardNo == o.cardNo && mask == o.mask && down == o.down && remove == o.remove && plan == o.plan;
    }
};

// Lets the test framework print both rows in full when they differ. It has to be in the same
// namespace as the type to be found.
std::ostream& operator<<(std::ostream& os, const RowState& r)
{
    return os << "{" << r.cardNo << " " << r.mask << " down " << r.down << " remove " << r.remove << " plan " << r.plan
              << "}";
}

} // namespace

// Each case changes one thing in a group that counts as downloaded, then compares the rows and the
// group's status. Rows that the change does not concern are listed too where it matters, with
// DownStatus 0, to show that they are not sent again.
TEST_F(AccessGroupFrameTest, UpkeepKeepsTheRowsAndTheStatusInStepWithEachKindOfChange)
{
    MakeSite();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    std::string disabled;
    for (const TesselGUIToolkit::stuSchedule& s : schedules->GetScheduleData()) {
        // The template with index 2 is used for the case that changes the plan, so its rows must
        // show PlanIndex 2 instead of 1.
        if (s.nIndex == 2)
            disabled = s.strGuid.toStdString();
    }
    ASSERT_FALSE(disabled.empty());
    const auto card = [](const char* id) { return Keel::CSingleton<CCardManager>::Instance()->GetCardByID(id); };

    struct Expect {
        const char* card;
        const char* device;
        RowState row; // cardNo empty: the row must not exist
    };
    struct Case {
        const char* name;
        // Member and template changes go through the group, card changes through the card manager,
        // and notices about host doors and devices directly to the page.
        std::function<void(CAccessGroupFrame&, CAcessGroup&)> change;
        std::vector<Expect> rows;
        int status = kGroupModified;
    };
    // Numbers in a row are DownStatus, RemoveFlag and PlanIndex. A new row starts with 2, a
    // rewritten one gets 3 and a lost card 5. RemoveFlag is 1 for a person taken out of the group
    // and 2 for a lost card. Masks add up by door: 102 alone gives 2, and adding 101 gives 3.
    const std::vector<Case> cases = {
        {"a door on a new device inserts rows with its mask",
         [](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.AddDoor(201, "dev-S", false)); },
         {{"c-1", "dev-S", {"1", "1,0,0,0", 2, 0, 1}},
          {"c-11", "dev-S", {"11", "1,0,0,0", 2, 0, 1}},
          {"c-1", "dev-A", {"1", "2,0,0,0", 0, 0, 1}}}},
        {"a door on a known device rewrites the mask",
         [](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.AddDoor(101, "dev-A", false)); },
         {{"c-1", "dev-A", {"1", "3,0,0,0", 3, 0, 1}}, {"c-11", "dev-A", {"11", "3,0,0,0", 3, 0, 1}}}},
        {"a whole device gets an all-zero mask",
         [](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.AddDevice("dev-S", false)); },
         {{"c-1", "dev-S", {"1", "0,0,0,0", 2, 0, 1}}}},
        {"an added person's cards get rows",
         [](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.AddPersonel("p-2", true, false)); },
         {{"c-2", "dev-A", {"2", "2,0,0,0", 2, 0, 1}}, {"c-1", "dev-A", {"1", "2,0,0,0", 0, 0, 1}}}},
        {"a removed person's rows are marked for removal",
         [](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.RemovePersonel("p-1", true)); },
         {{"c-1", "dev-A", {"1", "2,0,0,0", 0, 1, 1}}, {"c-11", "dev-A", {"11", "2,0,0,0", 0, 1, 1}}}},
        {"a new card number is rewritten",
         [&](CAccessGroupFrame&, CAcessGroup&) { ASSERT_TRUE(card("c-1")->SetCardNo("99")); },
         {{"c-1", "dev-A", {"99", "2,0,0,0", 3, 0, 1}}, {"c-11", "dev-A", {"11", "2,0,0,0", 0, 0, 1}}}},
        {"a new password sends the card again",
         [&](CAccessGroupFrame&, CAcessGroup&) { ASSERT_TRUE(card("c-11")->SetCardPassword("pw-new")); },
         {{"c-11", "dev-A", {"11", "2,0,0,0", 3, 0, 1}}}},
        {"a lost card is taken off",
         [&](CAccessGroupFrame&, CAcessGroup&) { ASSERT_TRUE(card("c-1")->SetCardStatus(true)); },
         {{"c-1", "dev-A", {"1", "2,0,0,0", 5, 2, 1}}}},
        {"another template rewrites the plan",
         [&](CAccessGroupFrame&, CAcessGroup& g) { ASSERT_TRUE(g.SetPlanTemplate(disabled)); },
         {{"c-1", "dev-A", {"1", "2,0,0,0", 3, 0, 2}}, {"c-11", "dev-A", {"11", "2,0,0,0", 3, 0, 2}}}},
        {"a door removed from its host group puts the group in exception",
         [](CAccessGroupFrame& page, CAcessGroup&) {
             // The notice names the door alone, so the page has to find the groups that use door
             // 102. The row stays as it is, since the exception is for the operator to resolve.
             orvane::IGroupObserver::Param p;
             p.nStateType = orvane::IGroupObserver::ResourceRemoved;
             p.nRegionInputID = 102;
             page.OnNotify(p);
         },
         {{"c-1", "dev-A", {"1", "2,0,0,0", 0, 0, 1}}},
         kGroupException},
        {"a deleted device takes its rows, also of groups reaching it by doors",
         [](CAccessGroupFrame& page, CAcessGroup&) {
             // The group names dev-A through a door and not as a whole device, so the rows have to
             // be found by their device.
             orvane::IAbstractZebDeviceManagerObserver::Param p;
             p.nType = 1;
             p.strDeviceGUID = "dev-A";
             page.OnNotify(p);
         },
         {{"c-1", "dev-A", {}}, {"c-11", "dev-A", {}}},
         kGroupDownloadSucceeded},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupData data;
        data.PersonelIDs = {"p-1"};
        data.Objects = {Door(102, "dev-A")};
        const std::string id = NewGroup("Upkeep " + std::to_string(++n), data, schedules->GetEnableTemplateGuid());
        ASSERT_FALSE(id.empty());
        CRefPtr<CAcessGroup> g = Groups()->GetAcessGroupByID(id);
        // As after a download: the rows are on the devices and the group is up to date.
        ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
        ASSERT_TRUE(g->SetDownloadStatus(kGroupDownloadSucceeded));
        // Clears the notices caused by the set-up, so that what follows comes from the change
        // under test.
        Deliver();
        c.change(*m_frame, *g);
        Deliver();
        for (const Expect& e : c.rows) {
            RowState got;
            Rowvault::CSQLite3Recordset rs;
            ASSERT_TRUE(Raw().Query("SELECT CardNo, DoorRight, DownStatus, RemoveFlag, PlanIndex FROM CardStatusTable "
                                    "WHERE GroupGuid = ? AND DeviceGuid = ? AND CardGuid = ?",
                                    {id, e.device, e.card}, rs));
            // Without a match the defaults stay, which equals an expectation of a missing row.
            if (!rs.IsEOF())
                got = {rs.GetString(0), rs.GetString(1), rs.GetInt(2), rs.GetInt(3), rs.GetInt(4)};
            EXPECT_EQ(got, e.row) << e.card << " on " << e.device;
        }
        EXPECT_EQ(g->GetDownloadStatus(), c.status);
        // The object held here and the lookup by ID must agree on the status.
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), c.status);
        // Undo what outlives the case: the card changes and the deleted device's rows.
        card("c-1")->SetCardNo("1");
        card("c-1")->SetCardStatus(false);
        Deliver();
        ASSERT_TRUE(Groups()->DeleteAcessGroup(id));
        // The rows are removed separately, because they are kept in a table of their own and the
        // group is deleted here without going through the page.
        CardStatusTableSession::DeleteCardStatusByGroupGuid(id);
        Deliver();
    }
}

// Filling a group also raises notices about each member added. When they arrive the rows are
// already there, so upkeep must neither insert them again nor turn a group that has not been
// downloaded yet into a modified one.
TEST_F(AccessGroupFrameTest, MembersAddedWhileANewGroupIsFilledLeaveItNotDownloadedWithOneRowEach)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1", "p-2"};
    data.Objects = {Door(102, "dev-A"), Door(201, "dev-S")};
    const std::string id = NewGroup("Fresh", data);
    Deliver();
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupNotDownloaded);
    // Three cards on two devices, no row twice.
    EXPECT_EQ(RowCount(id), 6);
}

// Breaks one database batch in two places: while a new group is filled, and later while upkeep
// adds rows for a new door. Afterwards the groups are loaded again from the database and must look
// the same as they did in memory.
TEST_F(AccessGroupFrameTest, AFailedCommitLeavesMemoryTablesAndAReloadAlike)
{
    MakeSite();
    struct Case {
        const char* name;
        bool fillFails; // the new group's batch fails, otherwise a later upkeep notice's
    };
    for (const Case& c : {Case{"filling a new group", true}, Case{"an upkeep notice", false}}) {
        SCOPED_TRACE(c.name);
        GroupData data;
        data.PersonelIDs = {"p-1"};
        data.Objects = {Door(102, "dev-A")};
        // The group is stored before any failure is armed, so it exists in both cases and only its
        // members and rows are in question.
        CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup(std::string("Fails ") + c.name, "", "", "", false);
        ASSERT_TRUE(g);
        const std::string id = g->GetAcessGroupID();
        if (c.fillFails) {
            // The statements of the batch go through and the commit is refused, so everything
            // written up to then has to be undone.
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "COMMIT", 5);
            EXPECT_EQ(m_frame->FillNewGroup(g, data), -1);
            // Cleared before the notices are delivered, so that upkeep does not run into a failure
            // meant for the fill.
            Rowvault::Testing::ClearFailures();
            Deliver();
            // Nothing of the batch stands, in memory as in the tables.
            EXPECT_FALSE(g->HasPersonel("p-1"));
            EXPECT_FALSE(g->HasDoor(102));
            EXPECT_EQ(RowCount(id), 0);
        } else {
            ASSERT_EQ(m_frame->FillNewGroup(g, data), 0);
            Deliver();
            ASSERT_EQ(RowCount(id), 2);
            // The door is stored; the upkeep's second row is refused, so its batch rolls back.
            ASSERT_TRUE(g->AddDoor(201, "dev-S", false));
            // p-1 has two cards, so the batch has two inserts for dev-S. The last argument lets
            // one of them through first, which gives the rollback a row to take back.
            Rowvault::Testing::FailNext(Rowvault::Testing::Op::Execute, "INSERT INTO CardStatusTable", 19, "", 1);
            Deliver();
            Rowvault::Testing::ClearFailures();
            // All or nothing: no card of the batch has a row on the new device.
            EXPECT_EQ(Mask(1, "dev-S", id), "none");
            EXPECT_EQ(Mask(11, "dev-S", id), "none");
        }
        // Whatever stood, a fresh load of the groups tells the same story as memory.
        const bool door = g->HasDoor(201);
        const bool person = g->HasPersonel("p-1");
        const int rows = RowCount(id);
        const int status = g->GetDownloadStatus();
        // The page goes first, since it works on the groups that are about to be unloaded.
        m_frame.reset();
        Groups()->UnInit();
        Groups()->Init();
        CRefPtr<CAcessGroup> reloaded = Groups()->GetAcessGroupByID(id);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->HasDoor(201), door);
        EXPECT_EQ(reloaded->HasPersonel("p-1"), person);
        EXPECT_EQ(reloaded->GetDownloadStatus(), status);
        EXPECT_EQ(RowCount(id), rows);
        // A new page for the next case, which fills its group through it.
        m_frame.reset(new CAccessGroupFrame(nullptr));
    }
}

// The page watches each card and person. A deleted card has to leave that list when its notice
// arrives, here from 3 cards (1, 11 and 2) down to 2.
TEST_F(AccessGroupFrameTest, WatchListsDropWhatIsDeleted)
{
    MakeSite();
    const size_t cards = m_frame->WatchedCardCount();
    const size_t persons = m_frame->WatchedPersonelCount();
    ASSERT_EQ(cards, 3u);
    ASSERT_EQ(persons, 2u);
    ASSERT_TRUE(Keel::CSingleton<CCardManager>::Instance()->DeleteCard("c-2"));
    Deliver();
    EXPECT_EQ(m_frame->WatchedCardCount(), cards - 1);
}

// Checks the widths on the page as it is shown, with the font really in use, because a header that
// fits in one font may be cut off in another.
TEST_F(AccessGroupFrameTest, EveryHeaderFitsItsColumn)
{
    MakeSite();
    m_frame->resize(1600, 1000);
    m_frame->show();
    QCoreApplication::processEvents();
    TesselGUIToolkit::CTableView* view = m_frame->GroupTable()->GetTableView();
    QAbstractItemModel* shown = view->model();
    ASSERT_EQ(shown->columnCount(), CAccessGroupListModel::kColumnCount);
    for (int c = 0; c < shown->columnCount(); ++c) {
        const QString text = shown->headerData(c, Qt::Horizontal).toString();
        // Room for the text and the sort mark beside it.
        EXPECT_GE(view->columnWidth(c), view->fontMetrics().horizontalAdvance(text) + 24) << text.toStdString();
    }
}

// Changed fingerprints or a changed face mark just their own status column on every device of the
// group. On a device reached by single doors the old card must be taken off as well, which is done
// with an extra removal row.
TEST_F(AccessGroupFrameTest, AFingerprintOrFaceChangeClearsTheCardOffItsDoorDevicesAndMarksItsOwnColumn)
{
    MakeSite();
    struct Case {
        const char* name;
        bool face;
        const char* column;    // the column that must show the change
        const char* untouched; // the column that must not
    };
    int n = 0;
    for (const Case& c : {Case{"fingerprints", false, "FingerDownStatus", "FaceDownStatus"},
                          Case{"face", true, "FaceDownStatus", "FingerDownStatus"}}) {
        SCOPED_TRACE(c.name);
        GroupData data;
        data.PersonelIDs = {"p-1"};
        data.Objects = {Door(102, "dev-A"), Device("dev-S")};
        const std::string id = NewGroup("Bio " + std::to_string(++n), data);
        // All three columns start at 0, so the one that moves can be told from the one that must
        // not.
        ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0, FingerDownStatus = 0, FaceDownStatus = 0 "
                                  "WHERE GroupGuid = ?",
                                  {id}));
        CRefPtr<CCard> card = Keel::CSingleton<CCardManager>::Instance()->GetCardByID("c-1");
        // Each pass changes one kind: face binding in the one, the number of fingers in the other.
        ASSERT_TRUE(c.face ? card->SetBindFace(true) : card->SetFingers(2));
        Deliver();
        for (const char* device : {"dev-A", "dev-S"}) {
            EXPECT_EQ(RowStatus(1, device, c.column, id), kCardChanged) << device;
            EXPECT_EQ(RowStatus(1, device, c.untouched, id), 0) << device;
        }
        // The door device gets one removal row under a new GUID with the card's number; the
        // whole device none.
        for (const auto& d : {std::make_pair("dev-A", 1), std::make_pair("dev-S", 0)}) {
            Rowvault::CSQLite3Recordset rs;
            ASSERT_TRUE(Raw().Query("SELECT COUNT(*) FROM CardStatusTable WHERE GroupGuid = ? AND DeviceGuid = ? AND "
                                    "CardNo = ? AND RemoveFlag = 1 AND CardGuid <> ?",
                                    {id, d.first, "1", "c-1"}, rs));
            EXPECT_EQ(rs.GetInt(0), d.second) << d.first;
        }
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupModified);
    }
}

// A group depends on its template in two ways: changed contents have to be sent again, and a
// deleted template has to be replaced, since a group cannot go on pointing at it.
TEST_F(AccessGroupFrameTest, AChangedOrDeletedTemplateResendsItsGroupsAndADeletedOneFallsBackOnTheFirst)
{
    MakeSite();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    const std::string custom = schedules->Add(QStringLiteral("Night shift"));
    ASSERT_FALSE(custom.empty());
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string id = NewGroup("Shift", data, custom);
    CAccessGroupListModel* model = m_frame->ListModel();
    ASSERT_EQ(model->item(model->RowOfGroup(id), CAccessGroupListModel::kColTemplate)->text(),
              QStringLiteral("Night shift"));
    // Brings rows and group back to the downloaded state between the two parts. Delivering at the
    // end keeps the notice about this status from mixing with the next change.
    const auto settle = [&](int status) {
        ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
        ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, status));
        Deliver();
    };

    settle(kGroupDownloadSucceeded);
    CSchedulePublicMgrObserver::Param modified(CSchedulePublicMgrObserver::kModified);
    modified.strGuid = custom;
    // The notice is handed to the page directly, so the part that follows depends on the GUID it
    // carries and not on a real edit.
    m_frame->OnUpdateScheduleMgrState(modified);
    Deliver();
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus", id), kCardChanged);
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupModified);

    settle(kGroupDownloadSucceeded);
    CSchedulePublicMgrObserver::Param deleted(CSchedulePublicMgrObserver::kDeleted);
    deleted.strGuid = custom;
    m_frame->OnUpdateScheduleMgrState(deleted);
    Deliver();
    // The group falls back on the default enabled template, and the list must show the new name
    // without being reloaded.
    EXPECT_EQ(Groups()->GetAcessGroupByID(id)->GetPlanTemplate(), schedules->GetEnableTemplateGuid());
    EXPECT_EQ(model->item(model->RowOfGroup(id), CAccessGroupListModel::kColTemplate)->text(),
              QStringLiteral("Default Enable Schedule Template"));
    // The template change rewrote the plan of every row.
    EXPECT_EQ(RowStatus(1, "dev-A", "PlanIndex", id), 1);
    // The second card is checked here to show that the change reached more than the first row.
    EXPECT_EQ(RowStatus(11, "dev-A", "DownStatus", id), kCardChanged);
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupModified);
}

// A week plan is tied to a group through the template: week plan, templates that use it, groups
// that use those. A notice that ends nowhere on this path must leave groups and rows alone.
TEST_F(AccessGroupFrameTest, AChangedWeekPlanResendsTheGroupsOfItsTemplateOnly)
{
    MakeSite();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    TesselGUIToolkit::stuSchedule enabled;
    ASSERT_TRUE(schedules->GetSchedule(schedules->GetEnableTemplateGuid(), enabled));
    // With no week plan in the template the last row could not find its group.
    ASSERT_FALSE(enabled.strWeekPlanGuid.isEmpty());
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string id = NewGroup("Weekly", data, schedules->GetEnableTemplateGuid());
    struct Row {
        const char* name;
        int kind;
        std::string weekPlan;
        int status;
        int down;
    };
    // The first two rows expect no change and differ from the last in one thing each: the kind of
    // notice and the plan it names.
    const Row rows[] = {
        {"an added week plan changes nothing", CWeekPlanMgrObserver::kAdded, enabled.strWeekPlanGuid.toStdString(),
         kGroupDownloadSucceeded, 0},
        {"a week plan no template uses changes nothing", CWeekPlanMgrObserver::kModified, "unused",
         kGroupDownloadSucceeded, 0},
        {"the template's week plan modified", CWeekPlanMgrObserver::kModified, enabled.strWeekPlanGuid.toStdString(),
         kGroupModified, kCardChanged},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Repeated for each row, because a row that does cause a change would spoil the starting
        // state of the next.
        ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
        ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, kGroupDownloadSucceeded));
        Deliver();
        CWeekPlanMgrObserver::Param p(row.kind);
        p.strGuid = row.weekPlan;
        m_frame->OnUpdateWeekPlanMgrState(p);
        Deliver();
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), row.status);
        EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus", id), row.down);
    }
}

// A week plan change whose group mark cannot be committed is said as the page's saves say a
// failure, and the group stays as stored: downloaded, with no data-sync prompt for it.
TEST_F(AccessGroupFrameTest, AWeekPlanChangeThatCannotMarkItsGroupsSaysSo)
{
    MakeSite();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    TesselGUIToolkit::stuSchedule enabled;
    ASSERT_TRUE(schedules->GetSchedule(schedules->GetEnableTemplateGuid(), enabled));
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string id = NewGroup("Weekly", data, schedules->GetEnableTemplateGuid());
    ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, kGroupDownloadSucceeded));
    Deliver();
    // Connected after the set-up has been delivered, so the prompts counted here come from the
    // week plan change.
    std::vector<std::string> prompts;
    QObject::connect(m_frame.get(), &CAccessGroupFrame::SignalShowDataSynUI,
                     [&](const std::string& group) { prompts.push_back(group); });
    // The change is allowed exactly one notice, counted from here.
    const size_t noticesBefore = Notices().size();

    CWeekPlanMgrObserver::Param p(CWeekPlanMgrObserver::kModified);
    p.strGuid = enabled.strWeekPlanGuid.toStdString();
    // Armed right before the call and cleared right after it, so the failure hits the commit of
    // the group mark and not the work done by Deliver.
    Rowvault::Testing::FailNext(Rowvault::Testing::Op::Commit, "", 13);
    m_frame->OnUpdateWeekPlanMgrState(p);
    Rowvault::Testing::ClearFailures();
    Deliver();
    ASSERT_EQ(noticesBefore + 1, Notices().size());
    EXPECT_EQ(Notices().back().text, QStringLiteral("Saving failed, please check the database connection."));
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupDownloadSucceeded);
    // The table is read as well, to show that memory and database both stayed at the old status.
    EXPECT_EQ(CountRows("AccessGroup", "AcessGroupID = ? AND DownloadStatus = ?", {id, kGroupDownloadSucceeded}), 1);
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus", id), 0);
    EXPECT_TRUE(prompts.empty()) << "a data-sync prompt for a change that did not stand";

    // The same change once the database takes it marks the group and prompts for it.
    m_frame->OnUpdateWeekPlanMgrState(p);
    Deliver();
    EXPECT_EQ(noticesBefore + 1, Notices().size());
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupModified);
    EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus", id), kCardChanged);
    EXPECT_EQ(prompts, std::vector<std::string>{id});
}

// Two templates share one week plan and one holiday group, and each has a group of its own. A
// change to the shared part has to reach both, so stopping at the first template found would leave
// the night group on old data.
TEST_F(AccessGroupFrameTest, AWeekPlanOrHolidayGroupSharedByTwoTemplatesResendsTheGroupsOfBoth)
{
    MakeSite();
    CSchedulePublicMgr* schedules = Keel::CSingleton<CSchedulePublicMgr>::Instance();
    CWeekPlanMgr* plans = Keel::CSingleton<CWeekPlanMgr>::Instance();
    CHolidayGroupMgr* holidays = Keel::CSingleton<CHolidayGroupMgr>::Instance();
    // Makes sure that the manager edited here is the one that has been started, since the changes
    // below travel through the real managers and not by notices made up in the test.
    ASSERT_EQ(schedules, CSchedulePublicMgr::Started());
    const std::string plan = plans->Add("Shared plan");
    const std::string holiday = holidays->Add("Shared holidays");
    ASSERT_FALSE(plan.empty());
    ASSERT_FALSE(holiday.empty());
    std::vector<std::string> templates;
    for (const char* name : {"Day shift", "Night shift"}) {
        const std::string guid = schedules->Add(name);
        TesselGUIToolkit::stuSchedule schedule;
        // A template is added with its name alone, so it is read back, given the shared plan and
        // holidays, and stored again.
        ASSERT_TRUE(schedules->GetSchedule(guid, schedule));
        schedule.strWeekPlanGuid = QString::fromStdString(plan);
        schedule.vecHolidayGroupGuids = {QString::fromStdString(holiday)};
        ASSERT_TRUE(schedules->Modify(QVariant::fromValue(schedule), QVariant()));
        templates.push_back(guid);
    }
    // The groups differ in person and device, so their rows cannot be confused: card 1 on dev-A
    // for the day, card 2 on dev-S for the night.
    GroupData day;
    day.PersonelIDs = {"p-1"};
    day.Objects = {Door(102, "dev-A")};
    GroupData night;
    night.PersonelIDs = {"p-2"};
    night.Objects = {Door(201, "dev-S")};
    const std::string dayGroup = NewGroup("Day", day, templates[0]);
    const std::string nightGroup = NewGroup("Night", night, templates[1]);

    struct Row {
        const char* name;
        std::function<bool()> change;
    };
    const Row rows[] = {
        {"a segment added to the week plan",
         [&] {
             // The plan is fetched, changed as a copy and handed back to Modify, which is what
             // sets off the notices.
             QVariant found;
             if (!plans->FindByGuid(&found, plan))
                 return false;
             TesselGUIToolkit::stuWeekData data = found.value<TesselGUIToolkit::stuWeekData>();
             data.vecDays[1].vecSchedule.push_back(TesselGUIToolkit::ScheduleData(
                 QTime(8, 0), QTime(9, 0), TesselGUIToolkit::ScheduleData::kItemTypeOpen, 0));
             return plans->Modify(QVariant::fromValue(data), QVariant());
         }},
        {"a holiday added to the holiday group",
         [&] {
             QVariant found;
             if (!holidays->FindByGuid(&found, holiday))
                 return false;
             const TesselGUIToolkit::HolidayGroupPair pair = found.value<TesselGUIToolkit::HolidayGroupPair>();
             QVector<TesselGUIToolkit::stuHolidayData> days = pair.second;
             TesselGUIToolkit::stuHolidayData added;
             // A holiday of a single day, placed as many days after 1 January 2027 as the group
             // already has entries. With none it is 1 January, with two it would be 3 January.
             added.dateStart = added.dateEnd = QDate(2027, 1, 1).addDays(days.size());
             days.push_back(added);
             return holidays->Modify(QVariant::fromValue(pair.first), QVariant::fromValue(days));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Both groups downloaded.
        for (const std::string& id : {dayGroup, nightGroup}) {
            ASSERT_TRUE(Raw().Execute("UPDATE CardStatusTable SET DownStatus = 0 WHERE GroupGuid = ?", {id}));
            ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, kGroupDownloadSucceeded));
        }
        Deliver();
        // The return value is checked, because a change that was refused would leave the groups
        // alone and look like a failure of the page.
        ASSERT_TRUE(row.change());
        Deliver();
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(dayGroup), kGroupModified);
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(nightGroup), kGroupModified);
        EXPECT_EQ(RowStatus(1, "dev-A", "DownStatus", dayGroup), kCardChanged);
        EXPECT_EQ(RowStatus(2, "dev-S", "DownStatus", nightGroup), kCardChanged);
    }
}

// Checks both ends: with enough room no button is squeezed below the width its text asks for, and
// with too little room the bar can shrink instead of forcing a wider window.
TEST_F(AccessGroupFrameTest, ToolButtonsKeepTheirWholeTextsWhileTheBarHasRoom)
{
    MakeSite();
    m_frame->resize(960, 700);
    m_frame->show();
    QCoreApplication::processEvents();
    const char* names[] = {"m_pBtnAddGroup", "m_pBtnEditGroup",  "m_pBtnDelGroup",
                           "m_pBtnSend2Dev", "m_pBtnSend2Dev_2", "m_pBtnAdvancedSearch"};
    int needed = 0;
    for (const char* name : names) {
        auto* button = m_frame->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        needed += button->sizeHint().width();
    }
    // Makes sure the premise holds: if the buttons together needed nearly the whole 960 pixels,
    // the comparison below would say nothing about the layout.
    ASSERT_LT(needed, 900);
    for (const char* name : names) {
        auto* button = m_frame->findChild<QAbstractButton*>(QString::fromLatin1(name));
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
    }
    // Narrower than the buttons, the bar still gives way instead of widening the window.
    EXPECT_LT(m_frame->findChild<QFrame*>(QStringLiteral("frame"))->minimumSizeHint().width(), needed);
}

namespace {

// The data-sync prompt wired to the page as the main frame wires them; gone with the wiring.
struct CWiredPrompt {
    // Connects both directions: the page announces a changed group and the prompt collects it,
    // then the prompt asks for a download and the page starts it. The page is not owned and has to
    // outlive this object.
    explicit CWiredPrompt(CAccessGroupFrame* frame) : m_pFrame(frame), m_pPrompt(CDataSyncWidget::GetInstance(nullptr))
    {
        CDataSyncWidget* prompt = m_pPrompt;
        frame->SetDataSyncWidget(prompt);
        QObject::connect(frame, &CAccessGroupFrame::SignalShowDataSynUI, prompt,
                         [prompt](const std::string& id) { prompt->AddGroup(id); });
        // The ID sent with the signal is ignored. The list is read from the prompt at that moment,
        // so groups removed from it in the meantime are not downloaded.
        QObject::connect(prompt, &CDataSyncWidget::SignalDataSync, frame,
                         [frame, prompt](const std::string&) { frame->DownloadGroups(prompt->GetGroups()); });
    }
    ~CWiredPrompt()
    {
        // The page lets go of the prompt before it is deleted, otherwise it would keep a pointer
        // to a widget that is gone.
        m_pFrame->SetDataSyncWidget(nullptr);
        delete m_pPrompt;
    }
    CDataSyncWidget* operator->() const { return m_pPrompt; }
    CDataSyncWidget* get() const { return m_pPrompt; }

    CAccessGroupFrame* m_pFrame;
    CDataSyncWidget* m_pPrompt;
};

bool Contains(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

// A deleted group must also leave the waiting prompt. If its ID stayed there, "Apply Now" would
// start a download for a group that no longer exists and from which no end would come.
TEST_F(AccessGroupFrameTest, AGroupDeletedWhileThePromptWaitsLeavesItAndApplyNowOpensNoEndlessDownload)
{
    MakeSite();
    // Set up before the groups are made, because the prompt learns of them through the signals
    // sent when they are created.
    CWiredPrompt prompt(m_frame.get());
    m_frame->resize(1024, 768);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    // Two new groups without devices, and one on dev-A: each waits in the prompt.
    const std::string empty = NewGroup("Empty", GroupData());
    const std::string alsoEmpty = NewGroup("Also empty", GroupData());
    GroupData onDevice;
    onDevice.PersonelIDs = {"p-1"};
    onDevice.Objects = {Door(102, "dev-A")};
    const std::string online = NewGroup("Online", onDevice);
    Deliver();
    for (const std::string& id : {empty, alsoEmpty, online})
        ASSERT_TRUE(Contains(prompt->GetGroups(), id)) << id;

    // The operator deletes the two groups without devices from the page.
    ClickGroupRows({empty, alsoEmpty});
    T::ScriptAnswers({1});
    ClickButton(m_frame.get(), "m_pBtnDelGroup");
    Deliver();
    ASSERT_FALSE(Groups()->GetAcessGroupByID(empty));
    ASSERT_FALSE(Groups()->GetAcessGroupByID(alsoEmpty));
    // Exactly one is left, so the two deleted groups are gone and the third was not dropped with
    // them.
    EXPECT_EQ(prompt->GetGroups(), std::vector<std::string>{online});

    // "Apply Now" downloads what is left, and the result dialog ends with it.
    WhenResultFinished([](CAccessDownloadResult* result) { EXPECT_EQ(result->StatusModel()->rowCount(), 1); });
    prompt->show();
    ClickButton(prompt.get(), "m_pBtnNow");
    EXPECT_EQ(m_nResultRuns, 1);
    // Closing a finished download asked nothing.
    EXPECT_EQ(T::Messages().size(), 1u) << "only the delete question is asked";
    Deliver();
    EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u);
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(online), kGroupDownloadSucceeded);
}

// Separates failures of this computer's database from failures of a device. With a database
// failure the group keeps the status it had and the notice says so, while a device failure marks
// the group as failed.
TEST_F(AccessGroupFrameTest, ADeleteWhoseOwnDatabaseWriteFailsNamesTheDatabaseAndKeepsTheGroup)
{
    struct Row {
        const char* name;
        bool onDevice;    // the group's rights are on dev-A
        const char* fail; // the statement that fails
        bool deviceKeepsCard;
    };
    // The failing statement moves step by step through the deletion. In the two middle rows it
    // fails before the device is asked, so the card is still there; in the last the device has
    // already given it up. The first group was never on a device, so there is no card to keep.
    const Row rows[] = {
        {"a group on no device, its row cannot be deleted", false, "DELETE FROM AccessGroup WHERE", false},
        {"what the devices hold cannot be read", true, "GROUP BY DeviceGuid", true},
        {"the rows cannot be marked for removal", true, "UPDATE CardStatusTable SET RemoveFlag", true},
        {"the devices gave the rights up, the group row cannot be deleted", true, "DELETE FROM AccessGroup WHERE",
         false},
    };
    MakeSite();
    m_frame->resize(1024, 768);
    m_frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    const QString localText =
        QStringLiteral("The groups could not be deleted because the database could not be written:");
    for (const Row& row : rows) {
        const std::string name = std::string("Group ") + row.name;
        GroupData data;
        if (row.onDevice) {
            data.PersonelIDs = {"p-1"};
            data.Objects = {Door(102, "dev-A")};
        }
        const std::string id = NewGroup(name, data);
        if (row.onDevice) {
            // The card is really put on the device first. Otherwise the expectation that it is
            // gone would hold without any deletion.
            ASSERT_TRUE(Mgr().StartGroupDownload({id}, false, false)) << row.name;
            Deliver();
            ASSERT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u) << row.name;
        }
        // Remembered because it differs between the rows: a group without a device was not
        // downloaded, the others were.
        const int status = Groups()->GetAcessGroupDownloadStatus(id);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();

        // Armed after the set-up, so the first statement that matches belongs to the deletion.
        Rowvault::Testing::FailNext(row.fail, 13, "database or disk is full");
        ClickGroupRows({id});
        T::ScriptAnswers({1});
        ClickButton(m_frame.get(), "m_pBtnDelGroup");
        Deliver();
        // Cleared before the table is read and before the second try.
        Rowvault::Testing::ClearFailures();

        // Memory, the database and the device agree: the group stays, and the notice blames
        // this computer's database, not the devices.
        ASSERT_TRUE(Groups()->GetAcessGroupByID(id)) << row.name;
        // The table is read directly, since a group that is still in memory could already be
        // missing from the database.
        Rowvault::CSQLite3Recordset rs;
        ASSERT_TRUE(Raw().Query("SELECT GroupName FROM AccessGroup WHERE AcessGroupID = ?", {id}, rs)) << row.name;
        EXPECT_FALSE(rs.IsEOF()) << row.name;
        EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), row.deviceKeepsCard ? 1u : 0u) << row.name;
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), status) << row.name;
        ASSERT_EQ(Notices().size(), 1u) << row.name;
        EXPECT_EQ(Notices().back().text, localText + QStringLiteral("\n") + QString::fromStdString(name)) << row.name;

        // Once the disk has room the operator deletes it again, and it goes everywhere.
        ClickGroupRows({id});
        T::ScriptAnswers({1});
        ClickButton(m_frame.get(), "m_pBtnDelGroup");
        Deliver();
        EXPECT_FALSE(Groups()->GetAcessGroupByID(id)) << row.name;
        EXPECT_EQ(RowCount(id), 0) << row.name;
        EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 0u) << row.name;
    }
}

// The host calls the module by name and gets back whether a result window was shown. The window
// must belong to the widget passed in and list every group by name.
TEST_F(AccessGroupFrameTest, TheHostsDownloadOfAllGroupsShowsTheResultWindowByGroupName)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string staff = NewGroup("Staff", data);
    Deliver();
    std::vector<CRefPtr<CAcessGroup>> all;
    Groups()->GetAllAcessGroups(all);

    Doorward::CDoorward module;
    QWidget window;
    QStringList shownGroups;
    // The window is modal within the call below, so its contents are collected here and compared
    // after it has closed.
    WhenResultFinished([&](CAccessDownloadResult* result) {
        EXPECT_EQ(result->parentWidget(), &window);
        // Every group by its name, not by its GUID; "Staff" with its device's result.
        QAbstractItemModel* shown = result->ShownModel();
        for (int r = 0; r < shown->rowCount(); ++r)
            shownGroups << shown->index(r, 0).data().toString();
        CGroupStatusModel* model = result->GroupModel(staff);
        ASSERT_TRUE(model);
        ASSERT_EQ(model->GroupItem()->rowCount(), 1);
        EXPECT_EQ(model->GroupItem()->child(0, 2)->text(), QStringLiteral("Download Succeeded"));
    });
    // Starts as the opposite of the expected answer, so a call that returned no value would be
    // noticed. The second call does the same with true.
    bool shownFirst = false;
    // The connection has to be direct for a return value to come back.
    ASSERT_TRUE(QMetaObject::invokeMethod(&module, "ShowDownloadAllGroups", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, shownFirst), Q_ARG(QWidget*, &window)));
    EXPECT_TRUE(shownFirst);
    EXPECT_EQ(m_nResultRuns, 1);
    QStringList names;
    for (const CRefPtr<CAcessGroup>& g : all)
        names << QString::fromStdString(g->GetGroupName());
    // Both lists are sorted, because the window may show the groups in another order than the
    // store returns them.
    shownGroups.sort();
    names.sort();
    EXPECT_EQ(shownGroups, names);
    EXPECT_TRUE(shownGroups.contains(QStringLiteral("Staff")));
    EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u);
    Deliver();
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(staff), kGroupDownloadSucceeded);

    // With no group there is nothing to show.
    for (const CRefPtr<CAcessGroup>& g : all)
        ASSERT_TRUE(Groups()->DeleteAcessGroup(g->GetAcessGroupID()));
    bool shown = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&module, "ShowDownloadAllGroups", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, shown), Q_ARG(QWidget*, &window)));
    EXPECT_FALSE(shown);
    // The count from the first call has not moved, so no empty window was opened.
    EXPECT_EQ(m_nResultRuns, 1);
}
