#include "ui/AdvancedConfig/AddAuthGroup.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/Schedule/SchedulePublicMgr.h"
#include "ui/AdvancedConfig/ACCSeletedVaildGroupModel.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QItemSelectionModel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Doorward::AuthGroupParamStruct;
using Doorward::CAddAuthGroup;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

Doorward::CMultiAuthMgr* Mgr()
{
    return Keel::CSingleton<Doorward::CMultiAuthMgr>::Instance();
}

// Card groups 1 to 9 of dev-A named G1..G9; a stored authentication group on door 1 with
// groups "3,1,".
class AddAuthGroupTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        Keel::CSingleton<Doorward::CSchedulePublicMgr>::Instance()->Load();
        for (int id = 9; id >= 1; --id) {
            Doorward::MultiAuthCardGroupInfo group;
            group.DeviceGUID = "dev-A";
            group.CardGroupName = "G" + std::to_string(id);
            group.CardGroupID = id;
            group.ValidEndTime = 100;
            ASSERT_TRUE(Mgr()->AddCardGroup(group));
        }
        m_stored.DeviceGUID = "dev-A";
        m_stored.DoorNo = 1;
        m_stored.GroupNo = "3,1,";
        m_stored.SwipCount = "2,1,";
        ASSERT_TRUE(Mgr()->AddAuthGroup(m_stored));
        std::vector<AuthGroupParamStruct> groups;
        Mgr()->GetAuthGroups(groups, "dev-A");
        ASSERT_EQ(1u, groups.size());
        m_stored = groups[0];
    }
    void TearDown() override
    {
        T::Reset();
        CAccessDBTest::TearDown();
    }
    static QStringList Names(const QAbstractItemModel* model)
    {
        QStringList names;
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString() + QStringLiteral("/") + model->index(r, 1).data().toString();
        return names;
    }
    static void Select(Doorward::CMultiTreeView* view, const std::vector<int>& rows)
    {
        view->selectionModel()->clearSelection();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // As the operator's click reports it.
        const QModelIndex clicked = rows.empty() ? QModelIndex() : view->model()->index(rows.front(), 0);
        QMetaObject::invokeMethod(view, "SignalClicked", Q_ARG(QModelIndex, clicked));
    }
    static void SetCount(CAddAuthGroup& dialog, int row, const QVariant& count)
    {
        dialog.ChosenModel()->setData(dialog.ChosenModel()->index(row, 1), count, Qt::EditRole);
    }
    QString LastMessage() const
    {
        if (!T::ToolTips().empty())
            return T::ToolTips().back().text;
        if (!T::Notices().empty())
            return T::Notices().back().text;
        return Info()->Notices().empty() ? QString() : Info()->Notices().back().text;
    }

    AuthGroupParamStruct m_stored;
};

TEST_F(AddAuthGroupTest, AStoredGroupShowsItsOrderAndTheOthersAreOffered)
{
    CAddAuthGroup dialog(nullptr);
    dialog.SetAuthGroup("dev-A", m_stored, {{1, 5}, {3, 5}}, false);
    EXPECT_EQ((QStringList{QStringLiteral("G3/2"), QStringLiteral("G1/1")}), Names(dialog.ChosenModel()));
    EXPECT_EQ(7, dialog.AvailableModel()->rowCount());
    EXPECT_EQ(QStringLiteral("G2/"), Names(dialog.AvailableModel()).value(0));
    // Mismatched lists open with nothing chosen and every group offered.
    AuthGroupParamStruct broken = m_stored;
    broken.SwipCount = "2,";
    CAddAuthGroup other(nullptr);
    other.SetAuthGroup("dev-A", broken, {}, false);
    EXPECT_EQ(0, other.ChosenModel()->rowCount());
    EXPECT_EQ(7, other.AvailableModel()->rowCount()); // 3 and 1 are still listed as chosen ids
}

TEST_F(AddAuthGroupTest, ConfirmOutcomes)
{
    struct Row {
        const char* name;
        int authType = 0;
        std::vector<int> add;         // rows of the available list (G1..G9 minus nothing) to add
        std::vector<QVariant> counts; // per chosen row
        std::map<int, int> members;
        int doorNo = 2;
        bool sameGuid = false;
        QString message; // empty: accepted
        std::string groupNo;
        std::string swipCount;
    };
    const std::map<int, int> many{{1, 20}, {2, 3}, {3, 5}, {4, 5}, {5, 5}, {6, 5}, {7, 5}, {8, 5}, {9, 5}};
    const Row rows[] = {
        {"empty list", 0, {}, {}, many, 2, false, QStringLiteral("Please add one card group at least")},
        {"eight rows on type 1",
         1,
         {0, 1, 2, 3, 4, 5, 6, 7},
         {},
         many,
         2,
         false,
         QStringLiteral("At most 7 roles can be added.")},
        {"no members", 0, {0}, {1}, {}, 2, false, QStringLiteral("No cards in this group,please add cards.")},
        {"count 0", 0, {0}, {0}, many, 2, false, QStringLiteral("Ranges from 1 to 16.")},
        {"count 17", 0, {0}, {17}, many, 2, false, QStringLiteral("Ranges from 1 to 16.")},
        {"limit plus one", 0, {1}, {4}, many, 2, false, QStringLiteral("Ranges from 1 to 3.")},
        {"no count", 0, {1}, {QVariant()}, many, 2, false, QStringLiteral("Ranges from 1 to 3.")},
        {"16 of 20", 0, {0}, {16}, many, 2, false, QString(), "1,", "16,"},
        {"the same door and order", 0, {2, 0}, {1, 1}, many, 1, false, QStringLiteral("Duplicated auth groups.")},
        {"another order on the door", 0, {0, 2}, {1, 2}, many, 1, false, QString(), "1,3,", "1,2,"},
        {"the group itself", 0, {2, 0}, {2, 1}, many, 1, true, QString(), "3,1,", "2,1,"},
        {"a new group on another door", 0, {2, 0}, {2, 1}, many, 2, false, QString(), "3,1,", "2,1,"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        AuthGroupParamStruct record;
        record.GUID = row.sameGuid ? m_stored.GUID : "new-guid";
        record.DeviceGUID = "dev-A";
        record.DoorNo = row.doorNo;
        CAddAuthGroup dialog(nullptr);
        dialog.SetAuthGroup("dev-A", record, row.members, true);
        // Add one at a time in the order given, so the chosen order is the row's.
        for (int available : row.add) {
            const QString wanted = QStringLiteral("G%1").arg(available + 1);
            int at = -1;
            for (int r = 0; r < dialog.AvailableModel()->rowCount(); ++r)
                at = dialog.AvailableModel()->item(r)->text() == wanted ? r : at;
            ASSERT_GE(at, 0);
            Select(dialog.Form().m_pOldRoleGroup, {at});
            dialog.Form().m_pGroupAdd->click();
        }
        // The type is changed after the groups were added under type 0.
        dialog.Form().m_pComboBox_AuthType->setCurrentIndex(row.authType);
        for (size_t i = 0; i < row.counts.size(); ++i)
            SetCount(dialog, static_cast<int>(i), row.counts[i]);
        dialog.GetConfirmBtn()->click();
        EXPECT_EQ(row.message, LastMessage());
        EXPECT_EQ(row.message.isEmpty(), dialog.result() == QDialog::Accepted);
        if (row.message.isEmpty()) {
            AuthGroupParamStruct out;
            dialog.GetAuthGroup(out);
            EXPECT_EQ(row.groupNo, out.GroupNo);
            EXPECT_EQ(row.swipCount, out.SwipCount);
            EXPECT_EQ(0, out.Offline);
        }
    }
}

TEST_F(AddAuthGroupTest, TypeLimitsOfflineAndMovesKeepCounts)
{
    CAddAuthGroup dialog(nullptr);
    AuthGroupParamStruct record = m_stored;
    record.AuthType = 1;
    record.Offline = 1;
    dialog.SetAuthGroup("dev-A", record, {{1, 2}, {3, 2}}, false);
    EXPECT_TRUE(dialog.Form().m_pCheckBox_Offline->isChecked());
    dialog.Form().m_pComboBox_AuthType->setCurrentIndex(0);
    dialog.Form().m_pComboBox_AuthType->setCurrentIndex(1);
    EXPECT_FALSE(dialog.Form().m_pCheckBox_Offline->isChecked());

    // Move Down keeps the count; Move Down on the last row does nothing.
    Select(dialog.Form().m_pNewRoleGroup, {0});
    dialog.Form().m_pGroupDown->click();
    EXPECT_EQ((QStringList{QStringLiteral("G1/1"), QStringLiteral("G3/2")}), Names(dialog.ChosenModel()));
    Select(dialog.Form().m_pNewRoleGroup, {1});
    dialog.Form().m_pGroupDown->click();
    EXPECT_EQ((QStringList{QStringLiteral("G1/1"), QStringLiteral("G3/2")}), Names(dialog.ChosenModel()));
    Select(dialog.Form().m_pNewRoleGroup, {0});
    dialog.Form().m_pGroupUp->click();
    EXPECT_EQ((QStringList{QStringLiteral("G1/1"), QStringLiteral("G3/2")}), Names(dialog.ChosenModel()));

    // A removed group goes to the end of the offered list and forgets its count.
    Select(dialog.Form().m_pNewRoleGroup, {0});
    dialog.Form().m_pGroupDelete->click();
    EXPECT_EQ(QStringLiteral("G1/"), Names(dialog.AvailableModel()).last());
    EXPECT_EQ((QStringList{QStringLiteral("G3/2")}), Names(dialog.ChosenModel()));
    Select(dialog.Form().m_pNewRoleGroup, {});
    EXPECT_FALSE(dialog.Form().m_pGroupDelete->isEnabled());
    QMetaObject::invokeMethod(&dialog, "OnDeleteRoleToAuthenticationGroup");
    EXPECT_EQ(QStringLiteral("Please select a Card Group first at least."), LastMessage());

    // An unknown type leaves no current item: type 0, eight groups, offline off.
    CAddAuthGroup odd(nullptr);
    AuthGroupParamStruct strange = m_stored;
    strange.AuthType = 5;
    odd.SetAuthGroup("dev-A", strange, {{1, 2}, {3, 2}}, false);
    EXPECT_EQ(-1, odd.Form().m_pComboBox_AuthType->currentIndex());
    EXPECT_FALSE(odd.Form().m_pCheckBox_Offline->isEnabled());
    odd.GetConfirmBtn()->click();
    AuthGroupParamStruct out;
    odd.GetAuthGroup(out);
    EXPECT_EQ(0, out.AuthType);
    EXPECT_EQ(8, CAddAuthGroup::MostCardGroups(out.AuthType));
}

} // namespace
