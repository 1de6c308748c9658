#include "ui/AdvancedConfig/AddCardsGroupWidget.h"

#include "GuiTestMode.h"
#include "PersonelTestSupport.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/DateTimeEdit.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"
#include "logical/AdvancedConfig/MultiAuthMgr.h"
#include "logical/Personel/Card.h"
#include "logical/Personel/CardManager.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Doorward::CAddCardsGroupWidget;
using Doorward::CCard;
using Doorward::CRefPtr;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// Ann holds cards 101, 102 and 103; two persons named Bob hold 201 and 202; card 301 has no
// holder. Group 2 of dev-A already holds 101 and 102; group 5 is named "Staff".
class AddCardsGroupWidgetTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        InsertPersonelRow("P-ann", "Ann", "1");
        InsertPersonelRow("P-bob1", "Bob", "2");
        InsertPersonelRow("P-bob2", "Bob", "3");
        InsertCardRow("C-101", "P-ann", "101");
        InsertCardRow("C-102", "P-ann", "102");
        InsertCardRow("C-103", "P-ann", "103");
        InsertCardRow("C-201", "P-bob2", "201");
        InsertCardRow("C-202", "P-bob1", "202");
        InsertCardRow("C-301", "P-none", "301");
        LoadStores();
        ASSERT_TRUE(Card("C-101")->SetCardGroup("dev-A", 2, true));
        ASSERT_TRUE(Card("C-102")->SetCardGroup("dev-A", 2, true));
        Doorward::MultiAuthCardGroupInfo staff;
        staff.DeviceGUID = "dev-A";
        staff.CardGroupName = "Staff";
        staff.CardGroupID = 5;
        staff.ValidEndTime = 86400;
        ASSERT_TRUE(Keel::CSingleton<Doorward::CMultiAuthMgr>::Instance()->AddCardGroup(staff));
        Doorward::MultiAuthCardGroupInfo two = staff;
        two.CardGroupName = "Two";
        two.CardGroupID = 2;
        ASSERT_TRUE(Keel::CSingleton<Doorward::CMultiAuthMgr>::Instance()->AddCardGroup(two));
        std::vector<Doorward::MultiAuthCardGroupInfo> groups;
        Keel::CSingleton<Doorward::CMultiAuthMgr>::Instance()->GetCardGroups(groups, "dev-A");
        for (const auto& g : groups)
            (g.CardGroupID == 2 ? m_two : m_staff) = g;
    }
    void TearDown() override
    {
        T::Reset();
        CPersonelStoreTest::TearDown();
    }
    static CRefPtr<CCard> Card(const std::string& id)
    {
        return Keel::CSingleton<Doorward::CCardManager>::Instance()->GetCardByID(id);
    }
    static std::vector<CRefPtr<CCard>> Offered()
    {
        std::vector<CRefPtr<CCard>> cards;
        for (const char* id : {"C-201", "C-101", "C-102", "C-103", "C-301", "C-202"})
            cards.push_back(Card(id));
        return cards;
    }
    // "name[state]:card[state],card[state]" per name row; states 0 1 2.
    static QStringList Tree(const TesselGUIToolkit::CStandardItemModel* model)
    {
        QStringList rows;
        for (int n = 0; n < model->rowCount(); ++n) {
            const QStandardItem* name = model->item(n);
            QString text = QStringLiteral("%1[%2]:").arg(name->text()).arg(name->checkState());
            for (int c = 0; c < name->rowCount(); ++c)
                text += QStringLiteral("%1%2[%3]")
                            .arg(c ? QStringLiteral(",") : QString(), name->child(c)->text())
                            .arg(name->child(c)->checkState());
            rows << text;
        }
        return rows;
    }
    static void CheckCard(CAddCardsGroupWidget& dialog, const QString& number, Qt::CheckState state)
    {
        TesselGUIToolkit::CStandardItemModel* model = dialog.MemberModel();
        for (int n = 0; n < model->rowCount(); ++n) {
            for (int c = 0; c < model->item(n)->rowCount(); ++c) {
                if (model->item(n)->child(c)->text() == number)
                    model->item(n)->child(c)->setCheckState(state);
            }
        }
    }
    std::vector<std::string> Members(int group) const
    {
        std::vector<std::string> ids;
        for (const char* id : {"C-101", "C-102", "C-103", "C-201", "C-202"}) {
            if (Card(id)->IsInCardGroup("dev-A", group))
                ids.push_back(id);
        }
        return ids;
    }
    QString Tip() const { return T::ToolTips().empty() ? QString() : T::ToolTips().back().text; }

    Doorward::MultiAuthCardGroupInfo m_staff;
    Doorward::MultiAuthCardGroupInfo m_two;
};

TEST_F(AddCardsGroupWidgetTest, CardsAreGroupedByNameWithTheirMembership)
{
    CAddCardsGroupWidget modify(nullptr);
    modify.InitDialog("dev-A", m_two, Offered(), false);
    EXPECT_EQ((QStringList{QStringLiteral("Ann[1]:101[2],102[2],103[0]"), QStringLiteral("Bob[0]:201[0],202[0]")}),
              Tree(modify.MemberModel()));
    EXPECT_EQ(QStringLiteral("Two"), modify.Form().m_pLineEdit_Name->text());
    EXPECT_EQ(86400, modify.Form().m_pTimeEndEdit->dateTime().toSecsSinceEpoch());

    CAddCardsGroupWidget add(nullptr);
    Doorward::MultiAuthCardGroupInfo fresh;
    fresh.DeviceGUID = "dev-A";
    fresh.CardGroupID = 3;
    add.InitDialog("dev-A", fresh, Offered(), true);
    EXPECT_EQ((QStringList{QStringLiteral("Ann[0]:101[0],102[0],103[0]"), QStringLiteral("Bob[0]:201[0],202[0]")}),
              Tree(add.MemberModel()));
    EXPECT_TRUE(add.Form().m_pLineEdit_Name->text().isEmpty());
    EXPECT_EQ(QTime(0, 0, 0), add.Form().m_pTimeStartEdit->time());
    EXPECT_EQ(QTime(23, 59, 59), add.Form().m_pTimeEndEdit->time());
    EXPECT_EQ(QDate::currentDate(), add.Form().m_pTimeEndEdit->date());
}

TEST_F(AddCardsGroupWidgetTest, ConfirmRefusalsKeepTheDialogAndTheMasks)
{
    struct Row {
        const char* name;
        bool add;
        QString groupName;
        int startOffset = 0; // seconds added to the end for the start
        bool checkOne = true;
        QString tip;    // the tool tip, or empty
        QString notice; // the notice, or empty
        bool accepted = false;
    };
    const Row rows[] = {
        {"empty name", true, QString(), -60, true, QStringLiteral("Card group name can't be empty!")},
        {"another group's name", false, QStringLiteral("Staff"), -60, true,
         QStringLiteral("The name is duplicated. Please enter again.")},
        {"a new group with a stored name", true, QStringLiteral("Two"), -60, true,
         QStringLiteral("The name is duplicated. Please enter again.")},
        {"start equal to end", false, QStringLiteral("Two"), 0, true,
         QStringLiteral("Activating time must be earlier than the expiring time.")},
        {"start after end", false, QStringLiteral("Two"), 60, true,
         QStringLiteral("Activating time must be earlier than the expiring time.")},
        {"no card checked", true, QStringLiteral("New"), -60, false, QString(),
         QStringLiteral("Please select one card at least!")},
        {"its own name", false, QStringLiteral("Two"), -60, true, QString(), QString(), true},
        {"another case", true, QStringLiteral("staff"), -60, true, QString(), QString(), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
        Doorward::MultiAuthCardGroupInfo group = m_two;
        if (row.add) {
            group = Doorward::MultiAuthCardGroupInfo();
            group.DeviceGUID = "dev-A";
            group.CardGroupID = 7;
        }
        CAddCardsGroupWidget dialog(nullptr);
        dialog.InitDialog("dev-A", group, Offered(), row.add);
        dialog.Form().m_pLineEdit_Name->setText(row.groupName);
        const QDateTime end = QDateTime::fromSecsSinceEpoch(2000000000);
        dialog.Form().m_pTimeEndEdit->setDateTime(end);
        dialog.Form().m_pTimeStartEdit->setDateTime(end.addSecs(row.startOffset));
        if (row.add)
            CheckCard(dialog, QStringLiteral("201"), row.checkOne ? Qt::Checked : Qt::Unchecked);
        const std::vector<std::string> before7 = Members(7);
        const std::vector<std::string> before2 = Members(2);
        dialog.GetConfirmBtn()->click();
        EXPECT_EQ(row.accepted, dialog.result() == QDialog::Accepted);
        EXPECT_EQ(row.tip, Tip());
        EXPECT_EQ(row.notice, Info()->Notices().empty() ? QString() : Info()->Notices().back().text);
        if (!row.accepted) {
            EXPECT_EQ(before7, Members(7));
            EXPECT_EQ(before2, Members(2));
            continue;
        }
        Doorward::MultiAuthCardGroupInfo out;
        dialog.GetCardGroup(out);
        EXPECT_EQ(row.groupName.toStdString(), out.CardGroupName);
        EXPECT_EQ(group.IDMultiAuthCardGroup, out.IDMultiAuthCardGroup);
        EXPECT_EQ(group.CardGroupID, out.CardGroupID);
        EXPECT_EQ(2000000000 - 60, out.ValidBeginTime);
        EXPECT_EQ(2000000000, out.ValidEndTime);
    }
}

TEST_F(AddCardsGroupWidgetTest, ConfirmSetsCheckedAndClearsEveryOtherShownCard)
{
    ASSERT_TRUE(Card("C-202")->SetCardGroup("dev-A", 2, true)); // shown, untouched, not checked
    CAddCardsGroupWidget dialog(nullptr);
    dialog.InitDialog("dev-A", m_two, Offered(), false);
    CheckCard(dialog, QStringLiteral("202"), Qt::Unchecked);
    CheckCard(dialog, QStringLiteral("101"), Qt::Unchecked);
    CheckCard(dialog, QStringLiteral("103"), Qt::Checked);
    dialog.GetConfirmBtn()->click();
    ASSERT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ((std::vector<std::string>{"C-102", "C-103"}), Members(2));
    // The stored masks agree after a reload.
    LoadStores();
    EXPECT_EQ((std::vector<std::string>{"C-102", "C-103"}), Members(2));
}

TEST_F(AddCardsGroupWidgetTest, AFailedStoreKeepsTheDialogOpenAndNothingChanged)
{
    CAddCardsGroupWidget dialog(nullptr);
    dialog.InitDialog("dev-A", m_two, Offered(), false);
    CheckCard(dialog, QStringLiteral("101"), Qt::Unchecked);
    CheckCard(dialog, QStringLiteral("201"), Qt::Checked);
    RefuseRowsWhere("CardTable", "UPDATE", "NEW.CardNo = '201'");
    dialog.GetConfirmBtn()->click();
    EXPECT_NE(QDialog::Accepted, dialog.result());
    ASSERT_FALSE(Info()->Notices().empty());
    EXPECT_EQ(QStringLiteral("Saving failed!"), Info()->Notices().back().text);
    EXPECT_EQ((std::vector<std::string>{"C-101", "C-102"}), Members(2));
    LoadStores();
    EXPECT_EQ((std::vector<std::string>{"C-101", "C-102"}), Members(2));
}

} // namespace
