#pragma once

// The access-group page over the simulated site: persons, cards, doors and the page.

#include "ui/AccessGroup/AccessGroupFrame.h"

#include "../../logical/NetWork/DownloadTestSupport.h"
#include "GuiTestMode.h"
#include "GuiWait.h"
#include "OperatorDriver.h"

#include "controller/AccessGroup/AccessGroupListModel.h"
#include "ui/AccessGroup/AccessDownloadResult.h"
#include "ui/AccessGroup/AccessCombinationModel.h"
#include "ui/AccessGroup/AccessGroupConfig.h"
#include "ui/AccessGroup/DoorGroupMgrModel.h"
#include "ui/AccessGroup/GroupStatusModelMgr.h"
#include "ui/MainFrame/DataSyncWidget.h"
#include "logical/Database/OrgnizationSession.h"
#include "logical/Orgnization/OrgnizationManager.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"
#include "Rowvault/Testing.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "TesselGUIToolkit/ComboBox.h"

#include <QStandardItemModel>
#include <functional>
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
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "Viewhub/GroupResourceInfo.h"
#include "Viewhub/PublicClientController.h"
#include "Viewhub/InformationMgr.h"
#include "TesselGUIToolkit/UiSingleton.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QToolButton>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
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

// The first item of the view's model, depth first, with the value under the role.
inline QModelIndex FindItem(QAbstractItemView* view, int role, const QVariant& value,
                            const QModelIndex& parent = QModelIndex())
{
    QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex index = model->index(r, 0, parent);
        if (index.data(role) == value)
            return index;
        const QModelIndex below = FindItem(view, role, value, index);
        if (below.isValid())
            return below;
    }
    return QModelIndex();
}

using DoorwardTest::ClickButton;
using DoorwardTest::ClickRow;
using DoorwardTest::RowSpot;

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
    // door 1 of dev-S is DoorID 201; the page over it all. fingers: p-1's fingerprints.
    void MakeSite(int fingers = 0)
    {
        AddCard(1, false, fingers);
        AddCard(2);
        CardInfo second;
        DBSessionUtil::CopyFixedText(second.CardID, "c-11");
        DBSessionUtil::CopyFixedText(second.CardHolderID, "p-1");
        DBSessionUtil::CopyFixedText(second.CardNo, "11");
        second.EffectiveDate = 1700000000;
        second.ExpireDate = 1900000000;
        ASSERT_TRUE(CardTableSession::AddCard(second));
        // Every person under one root organisation, so the group dialog's tree offers them.
        OrgnizationRecord root;
        DBSessionUtil::CopyFixedText(root.OrgID, "O-1");
        DBSessionUtil::CopyFixedText(root.OrgName, "Site");
        root.ID = 1;
        ASSERT_TRUE(OrgnizationSession::AddOrgnization(root));
        ASSERT_TRUE(Raw().Execute("UPDATE Personel SET PersonelOrgID = ?", {"O-1"}));
        LoadStores({});
        // As at start: the group store also learns of failed batches.
        Groups()->Init();
        Keel::CSingleton<COrgnizationManager>::Instance()->Init();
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
        if (!Raw().Query(
                "SELECT DoorRight FROM CardStatusTable WHERE CardGuid = ? AND DeviceGuid = ? AND GroupGuid = ?",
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
            const std::string id = m_frame->GroupTable()
                                       ->MapToSourceIndex(index)
                                       .data(CAccessGroupListModel::kGroupIdRole)
                                       .toString()
                                       .toStdString();
            if (std::find(ids.begin(), ids.end(), id) == ids.end())
                continue;
            view->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    // The operator clicks the groups' rows in the page's table (with Ctrl after the first).
    void ClickGroupRows(const std::vector<std::string>& ids)
    {
        QCoreApplication::processEvents();
        TesselGUIToolkit::CTableView* view = m_frame->GroupTable()->GetTableView();
        QAbstractItemModel* shown = view->model();
        bool first = true;
        for (const std::string& id : ids) {
            for (int r = 0; r < shown->rowCount(); ++r) {
                const QModelIndex index = shown->index(r, 0);
                if (m_frame->GroupTable()
                        ->MapToSourceIndex(index)
                        .data(CAccessGroupListModel::kGroupIdRole)
                        .toString() != QString::fromStdString(id))
                    continue;
                ClickRow(view, index, RowSpot::Text, first ? Qt::NoModifier : Qt::ControlModifier);
                first = false;
            }
        }
    }
    // Shows the page at the smallest screen it is made for, so the operator can reach it.
    void ShowPage()
    {
        m_frame->resize(1024, 768);
        m_frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame.get()));
    }
    // Answers every download-result dialog as the operator: once every device has reported,
    // runs the check on it and clicks "Close". m_nResultRuns counts the dialogs.
    void WhenResultFinished(std::function<void(CAccessDownloadResult*)> check)
    {
        T::SetExecHandler([this, check](QDialog* d) {
            auto* result = qobject_cast<CAccessDownloadResult*>(d);
            if (!result)
                return;
            ++m_nResultRuns;
            const bool finished = DoorwardTest::WaitUntil([&] {
                Settle();
                return result->IsFinished();
            });
            EXPECT_TRUE(finished) << "the download did not finish";
            if (finished && check)
                check(result);
            QTest::mouseClick(result->GetCancelBtn(), Qt::LeftButton);
        });
    }
    // Runs until the posted notices and their queued page slots are done.
    void Deliver()
    {
        Settle();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush());
        QCoreApplication::processEvents();
    }

    // Answers the next access-group dialog as the operator: ticks the persons and doors in its
    // trees, moves them over, types the name and clicks OK. Counts the dialogs it answered.
    void AnswerGroupDialog(const std::string& name, const std::vector<std::string>& persons,
                           const std::vector<int>& doors)
    {
        T::SetExecHandler([=](QDialog* d) {
            auto* dialog = qobject_cast<CAccessGroupConfig*>(d);
            if (!dialog)
                return;
            ++m_nDialogRuns;
            ChooseInGroupForm(dialog, name, persons, doors);
            ClickButton(dialog, "ConfirmBtn");
        });
    }
    // The operator's choice in the group form under root: opens the organisations, ticks each
    // person's box and moves them over with ">", does the same with the doors (opening their
    // device), and types the group's name.
    static void ChooseInGroupForm(QWidget* root, const std::string& name, const std::vector<std::string>& persons,
                                  const std::vector<int>& doors)
    {
        auto* personTree = DoorwardTest::FindByName<TesselGUIToolkit::CTreeView>(root, "m_pPersonelTable1");
        auto* doorTree = DoorwardTest::FindByName<TesselGUIToolkit::CTreeView>(root, "m_pDoorTable1");
        ASSERT_TRUE(personTree && doorTree);
        for (int r = 0; r < personTree->model()->rowCount(); ++r) {
            const QModelIndex organisation = personTree->model()->index(r, 0);
            if (!personTree->isExpanded(organisation))
                ClickRow(personTree, organisation, RowSpot::Arrow);
        }
        for (const std::string& id : persons) {
            const QModelIndex person = FindItem(personTree, kRolePersonelID, QString::fromStdString(id));
            ASSERT_TRUE(person.isValid()) << "no person " << id << " in the dialog's tree";
            ClickRow(personTree, person, RowSpot::CheckBox);
        }
        if (!persons.empty())
            ClickButton(root, "m_pBtnAddPersonel");
        for (int id : doors) {
            const QModelIndex door = FindItem(doorTree, kRoleDoorID, id);
            ASSERT_TRUE(door.isValid()) << "no door " << id << " in the dialog's tree";
            if (door.parent().isValid() && !doorTree->isExpanded(door.parent()))
                ClickRow(doorTree, door.parent(), RowSpot::Arrow);
            ClickRow(doorTree, door, RowSpot::CheckBox);
        }
        if (!doors.empty())
            ClickButton(root, "m_pBtnAddDoor");
        DoorwardTest::TypeInto(DoorwardTest::FindByName(root, "m_pEditGroupName"), QString::fromStdString(name));
    }
    static void CheckPersons(CAccessGroupConfig* dialog, const std::vector<std::string>& persons)
    {
        std::function<void(QStandardItem*)> walk = [&](QStandardItem* parent) {
            for (int r = 0; r < parent->rowCount(); ++r) {
                QStandardItem* it = parent->child(r);
                const std::string id = it->data(kRolePersonelID).toString().toStdString();
                if (std::find(persons.begin(), persons.end(), id) != persons.end())
                    it->setCheckState(Qt::Checked);
                walk(it);
            }
        };
        walk(dialog->PersonelTreeModel()->invisibleRootItem());
    }
    static void CheckDoors(CAccessGroupConfig* dialog, const std::vector<int>& doors)
    {
        QStandardItemModel* model = dialog->DoorModel()->DoorGroupModel();
        for (int g = 0; g < model->rowCount(); ++g) {
            for (int r = 0; r < model->item(g)->rowCount(); ++r) {
                QStandardItem* door = model->item(g)->child(r);
                if (std::find(doors.begin(), doors.end(), door->data(kRoleDoorID).toInt()) != doors.end())
                    door->setCheckState(Qt::Checked);
            }
        }
    }

    std::unique_ptr<CAccessGroupFrame> m_frame;
    CPublicClientController* m_controller = nullptr;
    int m_nDialogRuns = 0;
    int m_nResultRuns = 0;
};

} // namespace
