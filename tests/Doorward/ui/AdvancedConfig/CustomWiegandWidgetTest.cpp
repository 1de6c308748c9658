/*
 * Exercises the custom Wiegand page, its map of occupied bits and the output rule dialog against a
 * simulated site of two controllers and a test database. The page fixture loads the site, lends a
 * device manager to the host pointer holder and builds the page at first use. Modal dialogs are
 * answered by a handler and questions by scripted answers, so both have to be set before the
 * action that opens them. Results are then read back from tips, notices, the simulated controller
 * and the stored format.
 */
#include "ui/AdvancedConfig/CustomWiegandWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "logical/HostPointerHolder.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/CheckBox.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/LineEdit.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"
#include "Viewhub/InformationMgr.h"
#include "Viewhub/SiteDeviceManager.h"
#include "logical/AdvancedConfig/CustomWiegandMgr.h"
#include "ui/AdvancedConfig/OutputConfigWidget.h"
#include "ui/Common/DownLoadWidget.h"
#include "ui/Common/SelectedHostWidget.h"
#include "ui/Common/TreeViewWidget.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CCustomWiegandWidget;
using Doorward::COutputConfigWidget;
using Doorward::CustomWiegandOutputRule;
using Doorward::WiegandBitMap;
namespace T = TesselGUIToolkit::Testing;

// The manager is one shared object, so its notices outlast a test. The page fixture clears them in
// SetUp; the dialog fixture does not, which is why the dialog tests read just the newest notice
// and don't count them.
Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

// Occupy answers 0 when it has marked the range, -1 when an argument is out of bounds, and
// otherwise the owner of the bit in the way. The owners that block a range here are all above 0,
// so such an answer can't be mistaken for success.
TEST(WiegandBitMapTable, OccupyMarksFreeRangesAndNamesTheOwnerOfATakenBit)
{
    struct Row {
        const char* name;
        std::vector<std::array<int, 3>> before; // start, length, owner
        int start, length, owner;
        int expected;
    };
    // The bounds are inclusive: 11 bits from 70 end at 70 + 11 - 1 = 80 and fit, 12 bits end at 81
    // and don't. Bits 2 to 17 of owner 1 block a range from 10, while 2 to 9 next to 10 to 13 is
    // no overlap. In the last row bits 11 to 16 meet bit 12 (owner 4) before bit 14 (owner 2), so
    // 4 is the answer.
    const Row rows[] = {
        {"free range", {}, 2, 16, 1, 0},
        {"start below 1", {}, 0, 4, 1, -1},
        {"start above 80", {}, 81, 1, 1, -1},
        {"length below 1", {}, 5, 0, 1, -1},
        {"past bit 80", {}, 70, 12, 1, -1},
        {"up to bit 80", {}, 70, 11, 1, 0},
        {"negative owner", {}, 1, 1, -1, -1},
        {"card id then site code inside it", {{2, 16, 1}}, 10, 4, 3, 1},
        {"site code then card id over it", {{10, 4, 3}}, 2, 16, 1, 3},
        {"adjacent ranges", {{2, 8, 1}}, 10, 4, 3, 0},
        {"first taken bit scanning upward", {{12, 2, 4}, {14, 2, 2}}, 11, 6, 1, 4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        WiegandBitMap map;
        for (const auto& b : row.before)
            ASSERT_EQ(0, map.Occupy(b[0], b[1], b[2]));
        // A refused range has to leave the whole map as it was. In the last row bit 11 is free and
        // bit 12 taken, so an Occupy that marked while it scanned would leave bit 11 behind, and
        // the comparison with this copy would show it.
        const WiegandBitMap copy = map;
        EXPECT_EQ(row.expected, map.Occupy(row.start, row.length, row.owner));
        if (row.expected != 0) {
            EXPECT_EQ(copy.owners, map.owners); // nothing marked
        } else {
            // The owners are indexed by the bit number itself, which counts from 1, so no offset
            // is applied here.
            for (int bit = row.start; bit < row.start + row.length; ++bit)
                EXPECT_EQ(row.owner, map.owners[bit]) << bit;
        }
    }
}

class CustomWiegandWidgetTest : public DoorwardTest::CAccessDBTest {
public:
    // The order matters: the base class prepares the database, the site is loaded before the
    // device manager is made, and the holder gets the manager before any test can build the page
    // through Page().
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Site::SiteLayout spec;
        for (const char* guid : {"dev-A", "dev-B"}) {
            // Character 4 of the guid is its letter, so "dev-A" gives the name "Controller A".
            Site::DeviceLayout device =
                Site::MakeDevice(guid, std::string("Controller ") + guid[4], "AccessController");
            Site::AddDoors(device, 1);
            spec.devices.push_back(device);
        }
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
        Info()->ClearNotices();
    }
    void TearDown() override
    {
        // Deleting the host also deletes the page, which is its child, while the device manager
        // and the site still exist. Page() must not be called after this, because m_page still
        // holds the old address; gtest makes a new fixture object for the next test.
        m_host.reset();
        // The holder keeps a plain pointer, so it is cleared before the manager it points to is
        // destroyed.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    CCustomWiegandWidget& Page()
    {
        // The page is built at the first call, so a test can prepare the site or the database
        // before the page sees them. Later calls return the same page with its edits.
        if (!m_page) {
            m_host = std::make_unique<QWidget>();
            m_page = new CCustomWiegandWidget(m_host.get());
            m_host->resize(1200, 700);
            m_page->resize(1200, 700);
            m_host->show();
        }
        return *m_page;
    }
    const Doorward::CCustomWiegandWidgetForm& F() { return Page().Form(); }
    // Chooses the rules' types in the output rule dialog.
    void ChooseRules(const std::vector<int>& types)
    {
        // The handler is called when the page opens its modal dialog, so it has to be installed
        // first. It stays installed afterwards until another one replaces it or T::Reset runs, and
        // therefore it holds its own copy of the types.
        T::SetExecHandler([types](QDialog* dialog) {
            auto* rules = qobject_cast<COutputConfigWidget*>(dialog);
            ASSERT_NE(rules, nullptr);
            // The dialog may already hold the rules of an earlier choice. Without the removal a
            // second FillValid would list the card id twice.
            rules->SelectedModel()->removeRows(0, rules->SelectedModel()->rowCount());
            for (int type : types)
                rules->SelectedModel()->appendRow(new QStandardItem(COutputConfigWidget::RuleName(type)));
            // The text of an item is just its shown name; the dialog tells the rules apart by the
            // number under kTypeRole. At least one type has to be passed, since the dialog refuses
            // OK on an empty list.
            for (int i = 0; i < static_cast<int>(types.size()); ++i)
                rules->SelectedModel()->item(i)->setData(types[i], COutputConfigWidget::kTypeRole);
            T::ClickConfirm(dialog);
        });
        Page().ChooseRules();
    }
    void Slot(int i, const QString& start, const QString& length, const QString& digits)
    {
        // The index is the position of the rule in the chosen list, not its type: after
        // ChooseRules({0, 2}) slot 1 is the site code. The object names count from 1, so slot 0 is
        // "m_pLengthLineEdit1" in the expected tips.
        F().m_pStartBitLineEdit[i]->setText(start);
        F().m_pRuleLengthLineEdit[i]->setText(length);
        F().m_pDecimalDigitsLineEdit[i]->setText(digits);
    }
    // A valid odd/even format of 26 bits with a card id in bits 2 to 17.
    void FillValid()
    {
        // The rule's slot is filled last, because the slots belong to the chosen rules; on a
        // format without rules the first one is hidden.
        FillValidWithoutRules();
        ChooseRules({0});
        Slot(0, "2", "16", "8");
    }
    void FillValidWithoutRules()
    {
        // The odd part covers bits 2 to 13 (2 + 12 - 1) and the even part 14 to 25. Bits 1 and 26
        // stay outside both, which is the widest layout the odd/even check accepts for 26 bits.
        F().m_pCustomNameLineEdit->setText("Fmt26");
        // The check is chosen before the total, since it decides which totals are accepted and
        // which fields count. It also undoes a table row that had switched to another check.
        F().m_pVerifyModeComb->setCurrentIndex(0);
        F().m_pLengthLineEdit->setText("26");
        F().m_pOddStartLineEdit->setText("2");
        F().m_pOddLengthLineEdit->setText("12");
        F().m_pEvenStartLineEdit->setText("14");
        F().m_pEvenLengthLineEdit->setText("12");
    }
    QString LastTip() const { return T::ToolTips().empty() ? QString() : T::ToolTips().back().text; }
    QWidget* TipWidget() const { return T::ToolTips().empty() ? nullptr : T::ToolTips().back().widget.data(); }
    // Two channels report to the user: the failed checks of the page use the toolkit's notices,
    // and the outcome of a save goes to the information manager, read by LastNotice. A test that
    // looks at the wrong one sees an old text or none.
    QString LastToolkitNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
    // Queued download results arrive through the event loop; the wait ends after 5 s.
    bool WaitForNotice(size_t count)
    {
        // The count is the total since the last clear, not the number of new notices: after one
        // earlier save, waiting for a second result means passing 2. False means that the time ran
        // out first.
        QElapsedTimer timer;
        timer.start();
        while (Info()->Notices().size() < count && timer.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return Info()->Notices().size() >= count;
    }

    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host through the Qt parent, hence a plain pointer that the fixture does not
    // delete.
    CCustomWiegandWidget* m_page = nullptr;
};

TEST_F(CustomWiegandWidgetTest, ThePageOpensOnTheFirstOfFiveFormatsWithItsInputRules)
{
    ASSERT_EQ(5, Page().ListModel()->rowCount());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(QStringLiteral("Custom Wiegand %1").arg(i + 1), Page().ListModel()->index(i, 0).data().toString());
    EXPECT_EQ(0, Page().CurrentIndex().row());
    EXPECT_EQ(QString(), F().m_pLengthLineEdit->text()); // stored 0 shows empty
    EXPECT_TRUE(F().m_pEnableCheckBox->isHidden());
    // No output rule is stored for the format yet, so the row of fields for the first rule is not
    // shown.
    EXPECT_TRUE(F().m_pStartBitLineEdit[0]->isHidden());
    struct Row {
        const char* name;
        QLineEdit* edit;
        QString text;
        bool acceptable;
    };
    const Row rows[] = {
        {"name with a space", F().m_pCustomNameLineEdit, "a b", false},
        {"name with an underscore", F().m_pCustomNameLineEdit, "a_b", false},
        {"name of letters and digits", F().m_pCustomNameLineEdit, "Ab12", true},
        {"total 0", F().m_pLengthLineEdit, "0", false},
        {"total 81", F().m_pLengthLineEdit, "81", false},
        {"total 80", F().m_pLengthLineEdit, "80", true},
        {"digits 21", F().m_pDecimalDigitsLineEdit[0], "21", false},
        {"digits 20", F().m_pDecimalDigitsLineEdit[0], "20", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // validate() takes its text by non-const reference and may change it, so it gets a copy of
        // the table's text.
        QString text = row.text;
        int pos = 0;
        // A validator can also answer Intermediate for a text that might still become valid. That
        // counts as not acceptable here, so a row with false accepts either of the two other
        // answers.
        EXPECT_EQ(row.acceptable, row.edit->validator()->validate(text, pos) == QValidator::Acceptable);
    }
    EXPECT_EQ(32, F().m_pCustomNameLineEdit->maxLength());
    EXPECT_EQ(QStringLiteral("Input range from 1 to 20"), F().m_pDecimalDigitsLineEdit[0]->toolTip());
}

TEST_F(CustomWiegandWidgetTest, ChecksRunInOrderAndStopAtTheFirstFailure)
{
    struct Row {
        const char* name;
        std::function<void(CustomWiegandWidgetTest&)> edit;
        QString tip;    // a tool tip at a field
        QString notice; // or a notice
        const char* field = nullptr;
    };
    // Each row breaks one thing in a valid format and names the one message it must cause. An
    // odd/even total of 2 is refused because the rule fields lie between bit 2 and total - 1,
    // which leaves no bit; with 3, bit 2 remains.
    const Row rows[] = {
        {"empty name",
         [](CustomWiegandWidgetTest& t) { t.F().m_pCustomNameLineEdit->clear(); },
         "Parameter cannot be empty.",
         {},
         "m_pCustomNameLineEdit"},
        {"odd/even total 2",
         [](CustomWiegandWidgetTest& t) { t.F().m_pLengthLineEdit->setText("2"); },
         "Input range from 3 to 80",
         {},
         "m_pLengthLineEdit"},
        {"xor total 1",
         [](CustomWiegandWidgetTest& t) {
             t.F().m_pVerifyModeComb->setCurrentIndex(1);
             t.F().m_pLengthLineEdit->setText("1");
         },
         "Input range from 2 to 80",
         {},
         "m_pLengthLineEdit"},
        {"odd length past the total",
         [](CustomWiegandWidgetTest& t) {
             // The largest length is total - start = 26 - 14 = 12, since the last bit of the total
             // may not be covered; 13 is the first length refused.
             t.F().m_pOddStartLineEdit->setText("14");
             t.F().m_pOddLengthLineEdit->setText("13");
         },
         "Input range from 1 to 12",
         {},
         "m_pOddLengthLineEdit"},
        {"xor sum length",
         [](CustomWiegandWidgetTest& t) {
             // The sum must end at total minus the length per group, here 10 - 2 = 8. From bit 3
             // that leaves bits 3 to 8, so 6 is the largest value and 7 fails.
             t.F().m_pVerifyModeComb->setCurrentIndex(1);
             t.F().m_pLengthLineEdit->setText("10");
             t.F().m_pXorStartLineEdit->setText("3");
             t.F().m_pXorLengthLineEdit->setText("2");
             t.F().m_pXorLengthSumLineEdit->setText("7");
         },
         "Input range from 1 to 6",
         {},
         "m_pXorLengthSumLineEdit"},
        {"xor rule window ends at total - per length",
         [](CustomWiegandWidgetTest& t) {
             // The same numbers with a sum of 6 pass the xor check, so the rule check is reached.
             // A rule has to end at 10 - 2 = 8 as well; from bit 1 that allows a length of 8, and
             // 9 fails.
             t.F().m_pVerifyModeComb->setCurrentIndex(1);
             t.F().m_pLengthLineEdit->setText("10");
             t.F().m_pXorStartLineEdit->setText("3");
             t.F().m_pXorLengthLineEdit->setText("2");
             t.F().m_pXorLengthSumLineEdit->setText("6");
             t.Slot(0, "1", "9", "4");
         },
         "Input range from 1 to 8",
         {},
         "m_pLengthLineEdit1"},
        {"a card id up to bit 25",
         [](CustomWiegandWidgetTest& t) { t.Slot(0, "2", "25", "8"); },
         "Input range from 1 to 24",
         {},
         "m_pLengthLineEdit1"},
        {"no rule",
         [](CustomWiegandWidgetTest& t) {
             // Another stored format has no rules yet; the parity checks pass first.
             T::ScriptAnswers({0});
             // The page holds unsaved edits, so it asks before it switches, and the scripted 0
             // declines the save. The target is row 1, or row 2 when row 1 is already shown, so
             // the switch is a real one. Nothing has been saved in this test, so the new format
             // has no rules.
             t.Page().SwitchTo(t.Page().ListModel()->index(t.Page().CurrentIndex().row() == 1 ? 2 : 1, 0));
             t.FillValidWithoutRules();
         },
         {},
         "Please Add An Output Rule!",
         nullptr},
        {"site code inside the card id",
         [](CustomWiegandWidgetTest& t) {
             // The rules claim their bits in list order. The card id takes 2 to 17 first, so the
             // site code at 10 to 13 is the one refused. With the order reversed in the next row
             // the tip is again at the second slot, but names the other rule.
             t.ChooseRules({0, 2});
             t.Slot(0, "2", "16", "8");
             t.Slot(1, "10", "4", "2");
         },
         "With Card ID range overlap!",
         {},
         "m_pStartBitLineEdit2"},
        {"card id over the site code",
         [](CustomWiegandWidgetTest& t) {
             t.ChooseRules({2, 0});
             t.Slot(0, "10", "4", "2");
             t.Slot(1, "2", "16", "8");
         },
         "With Site Code range overlap!",
         {},
         "m_pStartBitLineEdit2"},
        {"digits 10 and 11",
         [](CustomWiegandWidgetTest& t) {
             // Bits 2 to 9 and 10 to 13 only touch, so the overlap check passes, and both digit
             // counts are within 1 to 20. What fails is the sum, 10 + 11 = 21.
             t.ChooseRules({0, 2});
             t.Slot(0, "2", "8", "10");
             t.Slot(1, "10", "4", "11");
         },
         {},
         "The Sum CardLen is not more than 20!",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Refilling undoes the edit of the row before, including its rules and its check. The
        // assertion after it proves that the failure below comes from this row's edit alone.
        FillValid();
        ASSERT_TRUE(Page().CheckConfigValid());
        const size_t tips = T::ToolTips().size();
        const size_t notices = T::Notices().size();
        row.edit(*this);
        EXPECT_FALSE(Page().CheckConfigValid());
        if (!row.tip.isEmpty()) {
            ASSERT_EQ(tips + 1, T::ToolTips().size());
            EXPECT_EQ(row.tip, LastTip());
            ASSERT_NE(TipWidget(), nullptr);
            EXPECT_EQ(QString::fromLatin1(row.field), TipWidget()->objectName());
        } else if (!row.notice.isEmpty()) {
            EXPECT_EQ(row.notice, LastToolkitNotice());
        }
        // A row with a tip must add no notice and a row with a notice adds exactly one, which
        // shows that the checks stopped at the first failure.
        EXPECT_EQ(row.notice.isEmpty() ? notices : notices + 1, T::Notices().size());
    }
    // Passing neighbours: no check at all accepts a 26-bit field from bit 1; digits 10 and 10.
    FillValid();
    F().m_pVerifyModeComb->setCurrentIndex(2);
    Slot(0, "1", "26", "10");
    EXPECT_TRUE(Page().CheckConfigValid());
    FillValid();
    ChooseRules({0, 2});
    Slot(0, "2", "8", "10");
    Slot(1, "10", "4", "10");
    EXPECT_TRUE(Page().CheckConfigValid());
}

TEST_F(CustomWiegandWidgetTest, RangesFollowTheTotalLengthAndReplacedValidatorsAreReleased)
{
    FillValid();
    // Counted after the fields have been filled, when the validators for the current total are in
    // place. Changing the total replaces validators, and this number must not grow with it.
    const size_t validators = Page().OwnedValidatorCount();
    F().m_pOddStartLineEdit->setText("14");
    F().m_pLengthLineEdit->setText("30");
    // The start was set before the total, so the recomputation saw it: 30 - 14 = 16.
    EXPECT_EQ(QStringLiteral("Input range from 1 to 16"), F().m_pOddLengthLineEdit->toolTip());
    // With the odd/even check a rule lies between bit 2 and total - 1, here 29. By the same rule a
    // card id from bit 2 of a 26-bit format can have 24 bits at most, ending at 25.
    EXPECT_EQ(QStringLiteral("Input range from 2 to 29"), F().m_pStartBitLineEdit[0]->toolTip());
    // With a start of 20 the range would end at 30 - 20 = 10, so the unchanged 16 shows that the
    // tip was not recomputed.
    F().m_pOddStartLineEdit->setText("20"); // no recomputation until the total or the check changes
    EXPECT_EQ(QStringLiteral("Input range from 1 to 16"), F().m_pOddLengthLineEdit->toolTip());
    for (int i = 0; i < 20; ++i)
        F().m_pLengthLineEdit->setText(QString::number(20 + i));
    EXPECT_EQ(validators, Page().OwnedValidatorCount());
    F().m_pVerifyModeComb->setCurrentIndex(1);
    EXPECT_EQ(QStringLiteral("Input range from 2 to 80"), F().m_pLengthLineEdit->toolTip());
    EXPECT_TRUE(F().m_pOddStartLineEdit->isHidden());
    EXPECT_FALSE(F().m_pXorStartLineEdit->isHidden());
}

TEST_F(CustomWiegandWidgetTest, SaveWithDevicesDownloadsThenStoresAndWithoutOnlyStores)
{
    // No device: stored, one notice.
    FillValid();
    // Index 2 means no parity check. The second half of the test needs it, because its first rule
    // starts at bit 1, which the odd/even check would refuse.
    F().m_pVerifyModeComb->setCurrentIndex(2);
    Page().Save();
    ASSERT_EQ(1u, Info()->Notices().size());
    EXPECT_EQ(QStringLiteral("Save succeeded."), LastNotice());
    Doorward::CustomWiegandParam stored;
    ASSERT_TRUE(Doorward::CCustomWiegandMgr().QueryCustomWiegandByID(0, stored));
    EXPECT_EQ("Fmt26", stored.NameCustomWiegand);
    EXPECT_EQ(2, stored.CheckType);
    // The format is stored as enabled although the page keeps its enable box hidden.
    EXPECT_EQ(1, stored.EnableCustomWiegand);
    EXPECT_FALSE(Site::CSite::Instance().ReadAccess("dev-A").advanced.hasWiegandRule);

    // Two devices, one refusing: downloaded first, stored anyway, the download notice alone.
    Site::CSite::Instance().EditScript("dev-B", [](Site::DeviceScript& s) { s.refuseCode = 23; });
    T::SetExecHandler([](QDialog* dialog) {
        auto* picker = qobject_cast<Doorward::CDownLoadWidget*>(dialog);
        ASSERT_NE(picker, nullptr);
        // The controllers are the children of the single root item, so checking them all selects
        // dev-A and dev-B.
        QStandardItem* root = static_cast<QStandardItemModel*>(picker->GetTreeWidget()->GetModel())->item(0);
        for (int r = 0; r < root->rowCount(); ++r)
            root->child(r)->setCheckState(Qt::Checked);
        T::ClickConfirm(dialog);
    });
    Page().ChooseHosts();
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), Page().SelectedHosts());
    // ChooseRules installs its own dialog handler in place of the picker's, so the hosts have to
    // be chosen before this line.
    ChooseRules({2, 0});
    Slot(0, "1", "8", "3");
    Slot(1, "9", "16", "5");
    Page().Save();
    ASSERT_TRUE(WaitForNotice(2));
    // One notice is left from the first save, so exactly one more came from this one: the download
    // result stands in for "Save succeeded.".
    EXPECT_EQ(2u, Info()->Notices().size());
    EXPECT_EQ(QStringLiteral("Download Part succeeded."), LastNotice());
    const Site::AdvancedState state = Site::CSite::Instance().ReadAccess("dev-A").advanced;
    ASSERT_TRUE(state.hasWiegandRule);
    EXPECT_EQ(26, state.wiegandRule.totalLength);
    for (int check : state.wiegandRule.checks)
        EXPECT_EQ(-1, check); // no parity check
    ASSERT_EQ(2u, state.wiegandRule.items.size());
    // An item holds type, start bit, length and digits. The site code is type 2 on the page but 1
    // on the controller, while the card id is 0 on both; the stored rule below keeps the page's 2.
    EXPECT_EQ((std::array<int, 4>{1, 1, 8, 3}), state.wiegandRule.items[0]); // site code, device numbering
    EXPECT_EQ((std::array<int, 4>{0, 9, 16, 5}), state.wiegandRule.items[1]);
    ASSERT_TRUE(Doorward::CCustomWiegandMgr().QueryCustomWiegandByID(0, stored));
    // The chosen controllers are stored with the format even though dev-B refused the download.
    EXPECT_EQ((std::vector<std::string>{"dev-A", "dev-B"}), stored.DeviceList);
    ASSERT_EQ(2u, stored.OutputRules.size());
    EXPECT_EQ(2, stored.OutputRules[0].OutputType);
}

TEST_F(CustomWiegandWidgetTest, SwitchingWithChangesAsksAndAFailedSaveKeepsTheFormat)
{
    FillValid();
    F().m_pCustomNameLineEdit->clear(); // changed and invalid
    // The answer 1 accepts the save. The check then fails on the name, so the switch is given up
    // and the edits stay on the page.
    T::ScriptAnswers({1});
    Page().SwitchTo(Page().ListModel()->index(2, 0));
    EXPECT_EQ(0, Page().CurrentIndex().row());
    EXPECT_EQ(QStringLiteral("Parameter cannot be empty."), LastTip());
    EXPECT_EQ(QStringLiteral("26"), F().m_pLengthLineEdit->text());
    T::ScriptAnswers({0}); // declined: the edit goes, format 3 loads
    Page().SwitchTo(Page().ListModel()->index(2, 0));
    EXPECT_EQ(2, Page().CurrentIndex().row());
    EXPECT_EQ(QString(), F().m_pLengthLineEdit->text());
    EXPECT_EQ(2u, T::Messages().size());
    // Unchanged: no question.
    Page().SwitchTo(Page().ListModel()->index(1, 0));
    EXPECT_EQ(2u, T::Messages().size());
}

TEST_F(CustomWiegandWidgetTest, WithoutTheRightNothingIsSaved)
{
    FillValid();
    // The right is taken away after valid values were filled in, so the refused save below can't
    // be put down to a failed check.
    Page().SetOperationRight(false);
    EXPECT_FALSE(F().m_pCustomNameLineEdit->isEnabled());
    EXPECT_EQ(-1, Page().SaveConfig(false));
    Doorward::CustomWiegandParam stored;
    ASSERT_TRUE(Doorward::CCustomWiegandMgr().QueryCustomWiegandByID(0, stored));
    EXPECT_EQ("", stored.NameCustomWiegand);
}

// The output rule dialog.
class OutputConfigWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override { T::Reset(); }
    static std::vector<int> Types(const COutputConfigWidget& d)
    {
        std::vector<CustomWiegandOutputRule> rules;
        d.GetSelectedRules(rules);
        std::vector<int> out;
        for (const CustomWiegandOutputRule& r : rules) {
            // The dialog hands out types and their order, but no bits: the rules come back with
            // zeros, even when the caller's rule had a start bit of 5.
            EXPECT_EQ(0, r.BeginBit + r.RuleLength + r.DecimalDigits);
            out.push_back(r.OutputType);
        }
        return out;
    }
    static void Select(TesselGUIToolkit::CTableView* view, const std::vector<int>& rows)
    {
        // Cleared first, because the Select flag adds to what is already selected; the result is
        // then exactly the given rows.
        view->selectionModel()->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
};

TEST_F(OutputConfigWidgetTest, TypesAreAddedOnceMovedRemovedAndReturnedWithZeroBits)
{
    COutputConfigWidget dialog;
    EXPECT_FALSE(dialog.Form().m_pDeletePushButton->isEnabled());
    EXPECT_EQ(4, dialog.OptionalModel()->rowCount());
    EXPECT_EQ(QStringLiteral("OEM"), dialog.OptionalModel()->index(3, 0).data().toString());
    dialog.Form().m_pAddPushButton->click(); // nothing chosen
    EXPECT_EQ(QStringLiteral("Please Choose rules."), Info()->Notices().back().text);
    Select(dialog.Form().m_pAllConfigTreeView, {0, 2});
    dialog.Form().m_pAddPushButton->click();
    // Type 0 is already in the chosen list, so this adds just type 1 at the end: 0, 2 becomes 0,
    // 2, 1.
    Select(dialog.Form().m_pAllConfigTreeView, {0, 1});
    dialog.Form().m_pAddPushButton->click();
    EXPECT_EQ((std::vector<int>{0, 2, 1}), Types(dialog));
    EXPECT_TRUE(dialog.Form().m_pDeletePushButton->isEnabled());
    // The ends carry the disabled arrows; up on the first row moves nothing.
    QStandardItemModel* chosen = dialog.SelectedModel();
    EXPECT_EQ(2, chosen->index(0, 0).data(TesselGUIToolkit::IconLayoutRole).toInt());
    EXPECT_EQ(QStringLiteral("Up"), chosen->index(0, 0).data(TesselGUIToolkit::IconHintRole1).toString());
    // Emitting the view's signal stands for a click on the row's icon. IconRole1 moves the row up
    // and IconRole2 moves it down, so the second emit turns 0, 2, 1 into 2, 0, 1.
    emit dialog.Form().m_pAddedConfigTreeView->SignalClicked(chosen->index(0, 0), TesselGUIToolkit::IconRole1);
    EXPECT_EQ((std::vector<int>{0, 2, 1}), Types(dialog));
    emit dialog.Form().m_pAddedConfigTreeView->SignalClicked(chosen->index(0, 0), TesselGUIToolkit::IconRole2);
    EXPECT_EQ((std::vector<int>{2, 0, 1}), Types(dialog));
    // The two rows are not adjacent, so taking one out can shift the other. Type 0 in the middle
    // has to be the one left.
    Select(dialog.Form().m_pAddedConfigTreeView, {0, 2});
    dialog.Form().m_pDeletePushButton->click();
    EXPECT_EQ((std::vector<int>{0}), Types(dialog));
}

TEST_F(OutputConfigWidgetTest, ConfirmNeedsOneRuleAndTheCallersRulesComeInTheirOrder)
{
    COutputConfigWidget dialog;
    CustomWiegandOutputRule site, card;
    site.OutputType = 2;
    site.BeginBit = 5;
    card.OutputType = 0;
    dialog.SetSelectedRules({site, card});
    EXPECT_EQ((std::vector<int>{2, 0}), Types(dialog));
    EXPECT_EQ(QSize(600, 300), dialog.size());

    COutputConfigWidget empty;
    // The refused OK leaves the dialog open, so the handler must close it itself. exec() then
    // returns 0, the rejected result.
    T::SetExecHandler([](QDialog* d) {
        T::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        T::ClickClose(d);
    });
    EXPECT_EQ(0, empty.exec());
    EXPECT_EQ(QStringLiteral("Please select one rule at least."), Info()->Notices().back().text);
}

} // namespace
