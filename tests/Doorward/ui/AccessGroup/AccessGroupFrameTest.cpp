#include "ui/AccessGroup/AccessGroupFrame.h"

#include "../../logical/NetWork/DownloadTestSupport.h"
#include "GuiTestMode.h"

#include "controller/AccessGroup/AccessGroupListModel.h"
#include "ui/AccessGroup/AccessDownloadResult.h"
#include "logical/Database/CardStatusTableSession.h"
#include "logical/Database/CardTableSession.h"
#include "logical/Database/DBSessionUtil.h"
#include "logical/Orgnization/AcessGroup.h"
#include "logical/Orgnization/AcessGroupManager.h"
#include "logical/Schedule/SchedulePublicMgr.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/InformationMgr.h"
#include "TesselGUIToolkit/UiSingleton.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// What the page showed at the bottom right.
const std::vector<Viewhub::CInformationMgr::Notice>& Notices()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->Notices();
}

CAcessGroupManager* Groups()
{
    return Keel::CSingleton<CAcessGroupManager>::Instance();
}

AccessGroupObjectInfo Door(int doorId, const char* device)
{
    AccessGroupObjectInfo o;
    o.ObjectType = 1;
    o.DoorID = doorId;
    DBSessionUtil::CopyFixedText(o.DeviceID, device);
    return o;
}

AccessGroupObjectInfo Device(const char* device)
{
    AccessGroupObjectInfo o;
    o.ObjectType = 2;
    o.DoorID = -1;
    DBSessionUtil::CopyFixedText(o.DeviceID, device);
    return o;
}

class AccessGroupFrameTest : public DoorwardTest::CDownloadTest {
protected:
    void SetUp() override
    {
        CDownloadTest::SetUp();
        DoorwardTest::StartGuiTestMode(10000);
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance()->ClearNotices();
    }
    void TearDown() override
    {
        m_frame.reset();
        // Pool threads that ran downloads end here, with their per-thread library state.
        QThreadPool::globalInstance()->waitForDone();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        T::Reset();
        CDownloadTest::TearDown();
    }

    // Person p-1 with cards c-1 and c-11, person p-2 with c-2; door 2 of dev-A is DoorID 102,
    // door 1 of dev-S is DoorID 201; the page over it all.
    void MakeSite()
    {
        AddCard(1);
        AddCard(2);
        CardInfo second;
        DBSessionUtil::CopyFixedText(second.CardID, "c-11");
        DBSessionUtil::CopyFixedText(second.CardHolderID, "p-1");
        DBSessionUtil::CopyFixedText(second.CardNo, "11");
        second.EffectiveDate = 1700000000;
        second.ExpireDate = 1900000000;
        ASSERT_TRUE(CardTableSession::AddCard(second));
        LoadStores({});
        for (const auto& d : {std::make_tuple(102, 2, "dev-A"), std::make_tuple(201, 1, "dev-S")}) {
            GroupResourceInfo door;
            door.iDoorID = std::get<0>(d);
            door.iDoorNo = std::get<1>(d);
            door.strName = "Door";
            door.strDeviceGUID = std::get<2>(d);
            ASSERT_TRUE(m_groups->AddDoorResource(1, door));
        }
        m_frame.reset(new CAccessGroupFrame(nullptr));
    }

    std::string Mask(int n, const std::string& device, const std::string& group)
    {
        Rowvault::CSQLite3Recordset rs;
        if (!Raw().Query("SELECT DoorRight FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
                         {"c-" + std::to_string(n), device, group}, rs) ||
            rs.IsEOF())
            return "none";
        return rs.GetString(0);
    }
    int RowCount(const std::string& group)
    {
        Rowvault::CSQLite3Recordset rs;
        if (!Raw().Query("SELECT COUNT(*) FROM CardStatusTable WHERE GroupGuid = ?", {group}, rs) || rs.IsEOF())
            return -1;
        return rs.GetInt(0);
    }
    // Makes a group through the page's own task, as the add road does after the dialog.
    std::string NewGroup(const std::string& name, const GroupData& data, const std::string& plan = std::string())
    {
        CRefPtr<CAcessGroup> g = Groups()->AddAcessGroup(name, plan, "", "", false);
        EXPECT_TRUE(g);
        if (!g)
            return std::string();
        EXPECT_EQ(m_frame->FillNewGroup(g, data), 0);
        Settle();
        QCoreApplication::processEvents();
        return g->GetAcessGroupID();
    }
    void Select(const std::vector<std::string>& ids)
    {
        QCoreApplication::processEvents();
        TesselGUIToolkit::CTableView* view = m_frame->GroupTable()->GetTableView();
        view->selectionModel()->clearSelection();
        QAbstractItemModel* shown = view->model();
        for (int r = 0; r < shown->rowCount(); ++r) {
            const QModelIndex index = shown->index(r, 0);
            const std::string id =
                m_frame->GroupTable()->MapToSourceIndex(index).data(CAccessGroupListModel::kGroupIdRole).toString().toStdString();
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                continue;
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    // Runs until the posted notices and their queued page slots are done.
    void Deliver()
    {
        Settle();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CAccessGroupFrame> m_frame;
    CPublicClientController* m_controller = nullptr;
};

} // namespace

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
        uint32_t mask[4] = {0, 0, 0, 0};
        CAccessGroupFrame::CombinDoorRight(mask, 4, row.door);
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(mask[w], row.expected[w]) << row.name << " word " << w;
    }
}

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
    EXPECT_EQ(Mask(2, "dev-A", wholeId), "0,0,0,0");

    // A second fill of the same group adds no second row for the same card and device.
    EXPECT_EQ(m_frame->FillNewGroup(Groups()->GetAcessGroupByID(wholeId), whole), 0);
    EXPECT_EQ(RowCount(wholeId), 1);
}

TEST_F(AccessGroupFrameTest, TheEndOfADownloadSetsTheGroupStatus)
{
    MakeSite();
    struct Row {
        const char* name;
        int result;
        int status;
    };
    for (const Row& row : {Row{"all succeeded", 0, kGroupDownloadSucceeded}, Row{"some failed", 2, kGroupPartlySucceeded},
                           Row{"all failed", 1, kGroupDownloadFailed}, Row{"other code", 5, kGroupDownloadFailed}}) {
        CDoorAccessDownloadMgrObserver::Param p;
        p.iKind = 2;
        p.iState = row.result;
        p.strGroupGUID = m_group;
        m_frame->OnUpdateDoorAccessDownloadMgrState(p);
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), row.status) << row.name;
    }
    // Progress and device notices leave the group alone.
    CDoorAccessDownloadMgrObserver::Param progress;
    progress.iKind = 1;
    progress.iState = 0;
    progress.strGroupGUID = m_group;
    m_frame->OnUpdateDoorAccessDownloadMgrState(progress);
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
}

TEST_F(AccessGroupFrameTest, ARemovalEndDeletesTheGroupOnlyWhenConfirmed)
{
    MakeSite();
    AddRow(1, "dev-A");
    CDoorAccessDownloadMgrObserver::Param p;
    p.iKind = 2;
    p.bDeletion = true;
    p.strGroupGUID = m_group;
    for (int failed : {1, 2}) {
        p.iState = failed;
        m_frame->OnUpdateDoorAccessDownloadMgrState(p);
        ASSERT_TRUE(Groups()->GetAcessGroupByID(m_group)) << failed;
        EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
        EXPECT_EQ(RowCount(m_group), 1);
    }
    p.iState = 0;
    m_frame->OnUpdateDoorAccessDownloadMgrState(p);
    EXPECT_FALSE(Groups()->GetAcessGroupByID(m_group));
    EXPECT_EQ(RowCount(m_group), 0);
}

TEST_F(AccessGroupFrameTest, DeletingAgainstTheSiteTakesTheRightsOffFirst)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(102, "dev-A")};
    const std::string online = NewGroup("Online", data);
    ASSERT_TRUE(Mgr().StartGroupDownload({online}, false, false));
    Deliver();
    ASSERT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 1u);

    const std::string empty = NewGroup("Empty", GroupData());
    Select({online, empty});
    T::ScriptAnswers({1});
    m_frame->OnDelAccessGroup();
    Deliver();
    EXPECT_FALSE(Groups()->GetAcessGroupByID(online));
    EXPECT_FALSE(Groups()->GetAcessGroupByID(empty));
    EXPECT_EQ(RowCount(online), 0);
    EXPECT_EQ(Site().ReadAccess("dev-A").cards.count("1"), 0u);
}

TEST_F(AccessGroupFrameTest, AFailedRemovalKeepsTheGroupForAnotherTry)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1"};
    data.Objects = {Door(201, "dev-S")};
    const std::string id = NewGroup("Offline", data);
    ASSERT_TRUE(Site().SetOnline("dev-S", false));
    Select({id});
    T::ScriptAnswers({1});
    m_frame->OnDelAccessGroup();
    Deliver();
    ASSERT_TRUE(Groups()->GetAcessGroupByID(id));
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupDownloadFailed);
    EXPECT_EQ(RowCount(id), 2);
    ASSERT_FALSE(Notices().empty());
    EXPECT_TRUE(Notices().back().text.endsWith(QStringLiteral("\nOffline")));
}

TEST_F(AccessGroupFrameTest, ADeletionWhoseEndNeverComesIsBoundedAndReported)
{
    MakeSite();
    AddRow(1, "dev-A");
    m_frame->SetDeleteTimeoutMs(200);
    // Hold the notices back so that no end reaches the page within the limit.
    Keel::CMessageLoopForNotify::Instance()->Pause();
    Select({m_group});
    T::ScriptAnswers({1});
    m_frame->OnDelAccessGroup();
    ASSERT_TRUE(Groups()->GetAcessGroupByID(m_group));
    Keel::CMessageLoopForNotify::Instance()->Resume();
    ASSERT_FALSE(Notices().empty());
    EXPECT_TRUE(Notices().back().text.endsWith(QStringLiteral("\nGroup 1")));
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(m_group), kGroupDownloadFailed);
    // The late confirmation still completes the removal.
    Deliver();
    EXPECT_FALSE(Groups()->GetAcessGroupByID(m_group));
}

TEST_F(AccessGroupFrameTest, AddStopsAtTheGroupLimitBeforeAnyDialog)
{
    MakeSite();
    int editorRuns = 0;
    m_frame->SetGroupEditor([&](QWidget*, CAcessGroup*, GroupEditResult& result) {
        ++editorRuns;
        result.GroupName = "Made " + std::to_string(editorRuns);
        return true;
    });
    for (int i = Groups()->GetAcessGroupCount(); i < CAccessGroupFrame::kMaxGroupCount - 1; ++i)
        ASSERT_TRUE(Groups()->AddAcessGroup("G" + std::to_string(i), "", "", "", false));
    m_frame->OnAddAccessGroup();
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(Groups()->GetAcessGroupCount(), CAccessGroupFrame::kMaxGroupCount);
    EXPECT_TRUE(Groups()->GetAcessGroupByName("Made 1"));

    m_frame->OnAddAccessGroup();
    EXPECT_EQ(editorRuns, 1);
    EXPECT_EQ(Groups()->GetAcessGroupCount(), CAccessGroupFrame::kMaxGroupCount);
    ASSERT_FALSE(Notices().empty());
    EXPECT_EQ(Notices().back().text, QStringLiteral("No more groups can be added."));
}

TEST_F(AccessGroupFrameTest, DownloadButtonsRefuseExceptionsAndSkipUpToDateGroups)
{
    MakeSite();
    std::vector<std::vector<std::string>> started;
    m_frame->SetDownloadRunner([&](QWidget*, const std::vector<std::string>& ids, std::function<void()>) {
        started.push_back(ids);
    });
    const std::string broken = NewGroup("Broken", GroupData());
    const std::string done = NewGroup("Done", GroupData());
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(broken, kGroupException));
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(done, kGroupDownloadSucceeded));
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(m_group, kGroupModified));

    Select({});
    m_frame->OnSendAllData2Dev();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_EQ(Notices().back().text, QStringLiteral("Please select at least one group."));

    Select({broken, done, m_group});
    m_frame->OnSendAllData2Dev();
    EXPECT_TRUE(started.empty());
    EXPECT_EQ(Notices().back().text,
              QStringLiteral("The groups are in exception status,please repair them first:\nBroken"));

    Select({done, m_group});
    m_frame->OnSendChangesData2Dev();
    EXPECT_EQ(Notices().back().text, QStringLiteral("Data not Updated,the groups do not need to download:\nDone"));
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], std::vector<std::string>{m_group});

    Select({done, m_group});
    m_frame->OnSendAllData2Dev();
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1].size(), 2u);
}

TEST_F(AccessGroupFrameTest, DownloadAllAgainstTheSiteEndsInSuccess)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-1", "p-2"};
    data.Objects = {Door(102, "dev-A")};
    const std::string id = NewGroup("Site", data);
    std::vector<std::string> prompts;
    QObject::connect(m_frame.get(), &CAccessGroupFrame::SignalShowDataSynUI,
                     [&](const std::string& group) { prompts.push_back(group); });
    Select({id});
    bool finished = false;
    T::SetExecHandler([&](QDialog* d) {
        Deliver();
        finished = static_cast<CAccessDownloadResult*>(d)->IsFinished();
        T::ClickCancel(d); // a finished download closes without a question
    });
    m_frame->OnSendAllData2Dev();
    EXPECT_TRUE(finished);
    Deliver();
    EXPECT_EQ(Groups()->GetAcessGroupDownloadStatus(id), kGroupDownloadSucceeded);
    const Site::AccessState state = Site().ReadAccess("dev-A");
    for (const char* card : {"1", "11", "2"})
        EXPECT_EQ(state.cards.count(card), 1u) << card;
    // Success asks for no data-sync prompt; a changed group does.
    EXPECT_TRUE(prompts.empty());
    ASSERT_TRUE(Groups()->SetAcessGroupDownloadStatus(id, kGroupModified));
    Deliver();
    EXPECT_EQ(prompts, std::vector<std::string>{id});
}

TEST_F(AccessGroupFrameTest, ButtonsFollowTheSelectionAndTheRight)
{
    MakeSite();
    const std::string other = NewGroup("Other", GroupData());
    auto* add = m_frame->findChild<QWidget*>("m_pBtnAddGroup");
    auto* edit = m_frame->findChild<QWidget*>("m_pBtnEditGroup");
    auto* del = m_frame->findChild<QWidget*>("m_pBtnDelGroup");
    auto* all = m_frame->findChild<QWidget*>("m_pBtnSend2Dev");
    ASSERT_TRUE(add && edit && del && all);
    Select({});
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(del->isEnabled());
    Select({m_group});
    EXPECT_TRUE(edit->isEnabled());
    Select({m_group, other});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(del->isEnabled());
    EXPECT_TRUE(all->isEnabled());

    // Without the right nothing that changes data stays enabled, and "Details" edits nothing.
    m_controller->SetAcsOperRight(4, false);
    m_frame->RefreshRights();
    for (QWidget* w : {add, edit, del, all})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    int editorRuns = 0;
    m_frame->SetGroupEditor([&](QWidget*, CAcessGroup*, GroupEditResult&) { return ++editorRuns, false; });
    Select({m_group});
    m_frame->OnShowDetails(QModelIndex(), TesselGUIToolkit::HyperlinkRole);
    EXPECT_EQ(editorRuns, 0);
    m_controller->SetAcsOperRight(4, true);
    m_frame->RefreshRights();
    m_frame->OnShowDetails(QModelIndex(), TesselGUIToolkit::HyperlinkRole);
    EXPECT_EQ(editorRuns, 1);
}

TEST_F(AccessGroupFrameTest, APageMadeWithoutTheRightStartsDisabled)
{
    MakeSite();
    m_frame.reset();
    m_controller->SetAcsOperRight(4, false);
    m_frame.reset(new CAccessGroupFrame(nullptr));
    EXPECT_FALSE(m_frame->findChild<QWidget*>("m_pBtnAddGroup")->isEnabled());
}

TEST_F(AccessGroupFrameTest, EditingDoorsRewritesMasksOrMarksRemovalAndRepairsAnException)
{
    MakeSite();
    GroupData data;
    data.PersonelIDs = {"p-2"};
    data.Objects = {Door(101, "dev-A"), Door(102, "dev-A"), Door(201, "dev-S")};
    const std::string id = NewGroup("Edited", data);
    ASSERT_EQ(Mask(2, "dev-A", id), "3,0,0,0");
    CRefPtr<CAcessGroup> group = Groups()->GetAcessGroupByID(id);
    ASSERT_TRUE(group->SetDownloadStatus(kGroupException));

    GroupData edited;
    edited.PersonelIDs = {"p-2"};
    edited.Objects = {Door(102, "dev-A")};
    EXPECT_EQ(m_frame->ApplyGroupChanges(group, edited), 0);
    EXPECT_EQ(Mask(2, "dev-A", id), "2,0,0,0");
    EXPECT_EQ(RowStatus(2, "dev-A", "DownStatus", id), kCardChanged);
    EXPECT_EQ(RowStatus(2, "dev-S", "RemoveFlag", id), kRemoveRight);
    EXPECT_FALSE(group->HasDoor(101));
    EXPECT_TRUE(group->HasDoor(102));
    EXPECT_EQ(group->GetDownloadStatus(), kGroupModified);
}

TEST_F(AccessGroupFrameTest, TheMainFrameReachesTheDownloadByName)
{
    MakeSite();
    std::vector<std::string> started;
    m_frame->SetDownloadRunner(
        [&](QWidget*, const std::vector<std::string>& ids, std::function<void()>) { started = ids; });
    const std::vector<std::string> ids{m_group};
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame.get(), "DownloadGroups", Qt::DirectConnection,
                                          Q_ARG(std::vector<std::string>, ids)));
    EXPECT_EQ(started, ids);
    ASSERT_TRUE(QMetaObject::invokeMethod(m_frame.get(), "SetDataSyncWidget", Qt::DirectConnection,
                                          Q_ARG(CDataSyncWidget*, nullptr)));
}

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
    EXPECT_EQ(model->item(model->RowOfGroup(b), CAccessGroupListModel::kColStatus)->text(), QStringLiteral("Exception"));
    EXPECT_TRUE(model->item(model->RowOfGroup(b), CAccessGroupListModel::kColStatus)
                    ->data(TesselGUIToolkit::StatusIconRole)
                    .toBool());

    ASSERT_TRUE(Groups()->DeleteAcessGroup(a));
    Deliver();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->RowOfGroup(a), -1);
    const int moved = model->RowOfGroup(b);
    ASSERT_GE(moved, 0);
    EXPECT_EQ(model->item(moved, CAccessGroupListModel::kColName)->text(), QStringLiteral("B"));
}
