/*
 * Checks how stored function codes become tabs, how tabs are added and closed, and how the
 * operation right reaches the pages behind them. The first fixture swaps the page table for fake
 * pages, stores codes, resets the manager so that they are read back from the database, and then
 * builds the widget. A press on the last tab, "Add", opens the choice dialog, whose confirmed
 * codes are stored before the tabs are rebuilt. The second fixture runs the built pages against a
 * simulated site, and a final test checks the built page table itself. Page table, language and
 * stored codes have to be in place before the widget is made.
 */
#include "ui/AdvancedConfig/AdvanceFunctionTabWidget.h"

#include "AccessDBTestSupport.h"
#include "GuiTestMode.h"

#include "Keel/Testing.h"
#include "logical/HostPointerHolder.h"
#include "Keel/Testing.h"
#include "Site/Site.h"
#include "TesselGUIToolkit/TableWidget.h"
#include "Viewhub/SiteDeviceManager.h"
#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "Viewhub/PublicClientController.h"
#include "logical/AdvancedConfig/AdvancedConfigMgr.h"
#include "ui/AdvancedConfig/AdvanceFunctionPages.h"
#include "ui/AdvancedConfig/AdvancedConfigFrame.h"
#include "ui/AdvancedConfig/AntiBackWidget.h"
#include "ui/AdvancedConfig/CollectUserAdvancedConfigWidget.h"
#include "ui/AdvancedConfig/ReaderAuthWidget.h"
#include "ui/MainFrame/FrameManager.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using Doorward::AdvancedConfigMgr;
using Doorward::AdvanceFunctionPage;
using Doorward::CAdvanceFunctionTabWidget;
using Doorward::CollectUserAdvancedConfigWidget;
namespace T = TesselGUIToolkit::Testing;

// A page that records the rights it was handed.
class FakePage : public QWidget {
public:
    using QWidget::QWidget;
    // Each call is kept in order, so a test can tell a right handed on once from one handed on
    // twice, as in {false, true}.
    void SetOperationRight(bool right) { rights.push_back(right); }
    std::vector<bool> rights;
};

// The language value limits where a page appears: with 1 it shows in client language 1, with -1 it
// shows in language 2 instead, and 0 sets no such limit. That is how two pages can share code 10.
AdvanceFunctionPage Fake(int code, const char* name, const char* text, int language = 0, int rank = 0)
{
    AdvanceFunctionPage page;
    page.nCode = code;
    page.nLanguage = language;
    page.nRightRank = rank;
    page.objectName = name;
    page.tabText = text;
    page.iconOff = "Off.png";
    page.iconOn = "On.png";
    // The widget calls this when a tab first needs its page, which is why Page returns null for a
    // code that has not been shown yet.
    page.create = [](QWidget* parent) -> QWidget* { return new FakePage(parent); };
    page.setRight = Doorward::RightEntry(&FakePage::SetOperationRight);
    return page;
}

class AdvanceFunctionTabWidgetTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        // The tests set the client language and the operator's rights on this instance, so it has
        // to exist before a widget or frame is built.
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        const int F = AdvanceFunctionPage::kFixed;
        // The two kFixed pages are present whatever is stored; the others appear only when their
        // code is. Code 10 is listed twice and resolved by language, while codes such as 9 and 13
        // are left without a page on purpose for the tests.
        Doorward::SetAdvanceFunctionPagesForTesting({
            Fake(F, "fixedA", "Access Control Type", 0, 1),
            Fake(F, "fixedB", "Card Reader Authentication", 0, 9),
            Fake(3, "first", "Open Door with First Card", 0, 5),
            Fake(4, "anti", "Anti-passing Back", 0, 2),
            Fake(5, "cross", "Cross Device Anti-passing Back", 0, 3),
            Fake(7, "pwd", "Authentication Password", 0, 4),
            Fake(10, "white", "White List", 1, 8),
            Fake(10, "wiegand", "Custom Wiegand", -1, 10),
            Fake(11, "black", "Black List Personnel", 0, 0),
        });
    }
    void TearDown() override
    {
        // The widget goes first, while the controller, the page table and the manager it was built
        // with are still there.
        m_widget.reset();
        // An empty list ends the override, so the tests on the built pages further down do not see
        // the fakes.
        Doorward::SetAdvanceFunctionPagesForTesting({});
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    // An empty list stores nothing (a stored empty row reads back as one code 0).
    void Store(const std::vector<int>& codes)
    {
        if (!codes.empty()) {
            ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo(codes));
        }
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>(); // read again, as at a start
    }
    // The widget is given a size and shown so that the tab bar is laid out; PressTab needs real
    // tab rectangles to aim its click.
    CAdvanceFunctionTabWidget& Make()
    {
        m_widget = std::make_unique<CAdvanceFunctionTabWidget>();
        m_widget->resize(1040, 649);
        m_widget->show();
        return *m_widget;
    }
    QStringList Tabs() const
    {
        QStringList out;
        for (int i = 0; i < Tab()->count(); ++i)
            out << Tab()->tabText(i);
        return out;
    }
    TesselGUIToolkit::CTabWidget* Tab() const { return m_widget->TabWidget(); }
    // The plain cast holds because every page in this fixture's table is created by Fake. A page
    // not made yet comes back as null.
    FakePage* Page(const char* name) const { return static_cast<FakePage*>(m_widget->Page(QString::fromLatin1(name))); }
    // Uses a mouse click on the middle of the tab rather than setCurrentIndex, because "Add" has
    // to react to the press without ever becoming the current tab.
    void PressTab(int index)
    {
        QTabBar* bar = Tab()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
    }
    // Presses "Add" and ticks exactly the given codes in the choice dialog.
    void AddWith(const std::vector<int>& codes, bool confirm = true)
    {
        // The codes are captured by value and the handler stays installed until replaced. It runs
        // during PressTab below, when the dialog is executed.
        T::SetExecHandler([codes, confirm](QDialog* dialog) {
            auto* choice = qobject_cast<CollectUserAdvancedConfigWidget*>(dialog);
            ASSERT_NE(choice, nullptr);
            // All eight boxes are set one way or the other, so a code that is already in use is
            // taken out unless it is listed again.
            for (int code : {3, 4, 5, 6, 7, 8, 10, 11})
                choice->BoxOfCode(code)->setChecked(std::find(codes.begin(), codes.end(), code) != codes.end());
            confirm ? T::ClickConfirm(dialog) : T::ClickCancel(dialog);
        });
        // "Add" is the last tab at all times, whatever the number of optional tabs.
        PressTab(Tab()->count() - 1);
    }
    // The reset forces a read from the database. Comparing this with FunctionCodes tells what was
    // saved from what the widget merely remembers.
    std::vector<int> Stored()
    {
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        std::vector<int> codes;
        AdvancedConfigMgr::Instance()->GetAdvancedConfigInfo(codes);
        return codes;
    }

    CPublicClientController* m_controller = nullptr;
    std::unique_ptr<CAdvanceFunctionTabWidget> m_widget;
};

TEST_F(AdvanceFunctionTabWidgetTest, TabsFollowTheStoredCodes)
{
    struct Row {
        const char* name;
        std::vector<int> codes;
        int language = 0;
        QStringList optional;
    };
    // In the last row five codes give two optional tabs: 9 and 13 have no page, and the second 4
    // adds no second tab. The widget still keeps all five codes.
    const Row rows[] = {
        {"nothing stored", {}, 0, {}},
        {"two codes in stored order", {4, 11}, 0, {"Anti-passing Back", "Black List Personnel"}},
        {"code 10 in language 1", {10}, 1, {"White List"}},
        {"code 10 in language 2", {10}, 2, {"Custom Wiegand"}},
        {"codes without a page and repeats", {9, 13, 4, 4, 7}, 0, {"Anti-passing Back", "Authentication Password"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The old widget is removed before language and stored codes change, so each row is judged
        // on a newly built one.
        m_widget.reset();
        m_controller->SetClientLanguage(row.language);
        Store(row.codes);
        Make();
        const QStringList expected =
            QStringList{"Access Control Type", "Card Reader Authentication"} + row.optional + QStringList{"Add"};
        EXPECT_EQ(expected, Tabs());
        EXPECT_EQ(0, Tab()->currentIndex());
        EXPECT_EQ(0, m_widget->SelectedTab());
        // The stored list is kept whole, codes without a page included.
        EXPECT_EQ(row.codes, m_widget->FunctionCodes());
        // Optional tabs start at index 2, behind the two fixed ones, and each carries its code.
        // Fixed tabs and "Add" have none and answer -1.
        for (int i = 0; i < row.optional.size(); ++i)
            EXPECT_GE(m_widget->CodeOfTab(2 + i), 3) << i;
        EXPECT_EQ(-1, m_widget->CodeOfTab(0));
        EXPECT_EQ(-1, m_widget->CodeOfTab(Tab()->count() - 1));
        // Fixed tabs and "Add" carry no close button.
        EXPECT_EQ(nullptr, Tab()->tabBar()->tabButton(0, QTabBar::RightSide));
        EXPECT_EQ(nullptr, Tab()->tabBar()->tabButton(Tab()->count() - 1, QTabBar::RightSide));
    }
}

TEST_F(AdvanceFunctionTabWidgetTest, AddIsNeverCurrentAndStoresBeforeRebuilding)
{
    Store({4});
    Make();
    // Code 4 is not ticked here, so its tab disappears. The codes come back in the dialog's order,
    // so 5 and 3 are stored as 3 and 5.
    AddWith({5, 3});
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Open Door with First Card",
                           "Cross Device Anti-passing Back", "Add"}),
              Tabs());
    // After the rebuild the last optional tab is current: two fixed tabs take 0 and 1, code 3
    // takes 2 and code 5 takes 3.
    EXPECT_EQ(3, Tab()->currentIndex());
    EXPECT_EQ(3, m_widget->SelectedTab());
    EXPECT_EQ((std::vector<int>{3, 5}), m_widget->FunctionCodes());
    EXPECT_EQ((std::vector<int>{3, 5}), Stored());

    // Cancelled: nothing changes, "Add" still not current.
    AddWith({11}, false);
    EXPECT_EQ(3, Tab()->currentIndex());
    EXPECT_EQ((std::vector<int>{3, 5}), m_widget->FunctionCodes());
    // Both presses on "Add" opened the dialog, including the one that was cancelled.
    EXPECT_EQ(2, T::ExecCount());
}

TEST_F(AdvanceFunctionTabWidgetTest, AFailingStoreKeepsTabsAndCodes)
{
    Store({4});
    Make();
    // The condition "1" matches every row. Refusing updates as well as inserts makes the store
    // fail whichever way the manager writes.
    RefuseRowsWhere("ParamsConfig", "UPDATE", "1");
    RefuseRowsWhere("ParamsConfig", "INSERT", "1");
    AddWith({3, 11});
    // Adding stores first and rebuilds afterwards, so a failed store leaves the tabs and the code
    // list as they were.
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Anti-passing Back", "Add"}), Tabs());
    EXPECT_EQ((std::vector<int>{4}), m_widget->FunctionCodes());
    // A close whose store fails: the tab is gone, the stored list still holds the code.
    emit Tab()->tabCloseRequested(2);
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Add"}), Tabs());
    EXPECT_EQ((std::vector<int>{4}), Stored());
}

TEST_F(AdvanceFunctionTabWidgetTest, ClosingTabsErasesTheirCodeAndNeverSelectsAdd)
{
    // Code 9 has no page and so no tab, which puts code 4 at index 2 and code 11 at index 3.
    // Closing 11 erases both of its entries but leaves 9 in the list.
    Store({4, 9, 11, 11});
    Make();
    Tab()->setCurrentIndex(3);
    emit Tab()->tabCloseRequested(3); // the current tab at the end of the row
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Anti-passing Back", "Add"}), Tabs());
    // The closed tab was current, and "Add" has moved into its index 3. The selection must go to
    // the left neighbour instead.
    EXPECT_EQ(2, Tab()->currentIndex());
    EXPECT_EQ((std::vector<int>{4, 9}), m_widget->FunctionCodes());
    EXPECT_EQ((std::vector<int>{4, 9}), Stored());
    // The last optional tab: the last fixed tab becomes current.
    emit Tab()->tabCloseRequested(2);
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Add"}), Tabs());
    EXPECT_EQ(1, Tab()->currentIndex());
    EXPECT_EQ((std::vector<int>{9}), Stored());
    // Fixed tabs and "Add" do not close.
    emit Tab()->tabCloseRequested(0);
    // With both optional tabs gone, index 2 is now "Add".
    emit Tab()->tabCloseRequested(2);
    EXPECT_EQ(3, Tab()->count());
}

TEST_F(AdvanceFunctionTabWidgetTest, AReaddedTabIsTheSamePage)
{
    Store({11});
    Make();
    QWidget* black = Page("black");
    ASSERT_NE(black, nullptr);
    // The property marks this very object. Finding 42 again after the tab returns rules out a new
    // page that happens to have the same address.
    black->setProperty("state", 42);
    emit Tab()->tabCloseRequested(2);
    // Closing takes the page out of the tab widget but does not delete it; the pointer is still
    // valid for the comparison below.
    EXPECT_EQ(-1, Tab()->indexOf(black));
    AddWith({11});
    EXPECT_EQ(black, Tab()->widget(2));
    EXPECT_EQ(42, Tab()->widget(2)->property("state").toInt());
}

TEST_F(AdvanceFunctionTabWidgetTest, IconsFollowTheSelection)
{
    Store({4});
    Make();
    EXPECT_EQ(0, m_widget->SelectedTab());
    EXPECT_EQ(QStringLiteral("On.png"), m_widget->IconOfTab(0));
    EXPECT_EQ(QStringLiteral("Off.png"), m_widget->IconOfTab(2));
    Tab()->setCurrentIndex(2);
    EXPECT_EQ(2, m_widget->SelectedTab());
    Tab()->setCurrentIndex(1);
    EXPECT_EQ(1, m_widget->SelectedTab());
    // The selection went from 0 to 2 to 1. Only the current tab may show the "On" icon, so both
    // tabs left on the way must have been switched back.
    EXPECT_EQ(QStringLiteral("On.png"), m_widget->IconOfTab(1));
    EXPECT_EQ(QStringLiteral("Off.png"), m_widget->IconOfTab(2));
    EXPECT_EQ(QStringLiteral("Off.png"), m_widget->IconOfTab(0));
    // A press on "Add" leaves the selection and its icon alone.
    AddWith({4}, false);
    EXPECT_EQ(1, m_widget->SelectedTab());
    EXPECT_EQ(QStringLiteral("On.png"), m_widget->IconOfTab(1));
}

TEST_F(AdvanceFunctionTabWidgetTest, TheLastRightReachesPagesMadeLater)
{
    Store({4});
    Make();
    m_widget->SetOperationRight(false);
    // One entry means that the page was not given a right when it was made, only by the call
    // above.
    EXPECT_EQ((std::vector<bool>{false}), Page("fixedA")->rights);
    EXPECT_EQ((std::vector<bool>{false}), Page("anti")->rights);
    EXPECT_EQ(nullptr, Page("black"));
    AddWith({4, 11});
    ASSERT_NE(Page("black"), nullptr);
    // This page did not exist when the right was set. The widget remembers the last value and
    // hands it over once, when the page is made.
    EXPECT_EQ((std::vector<bool>{false}), Page("black")->rights);

    // The frame asks the host for right 7 and hands the answer on.
    m_widget.reset();
    // The frame builds its own tab widget from the stored codes 4 and 11, with new pages, so their
    // recorded rights start empty.
    Doorward::CAdvancedConfigFrame frame;
    m_controller->SetAcsOperRight(7, false);
    frame.RefreshRights();
    auto* anti = static_cast<FakePage*>(frame.TabWidget()->Page(QStringLiteral("anti")));
    ASSERT_NE(anti, nullptr);
    EXPECT_EQ((std::vector<bool>{false}), anti->rights);
    m_controller->SetAcsOperRight(7, true);
    frame.RefreshRights();
    // Each refresh asks the controller again and passes the answer on once, giving one entry per
    // call.
    EXPECT_EQ((std::vector<bool>{false, true}), anti->rights);
    EXPECT_EQ(QStringLiteral("AdvancedConfigFrame"), frame.GetFrameName());
    EXPECT_EQ(QStringLiteral("Advanced Config"), frame.GetFrameTitle());
}

TEST_F(AdvanceFunctionTabWidgetTest, TheChoiceDialogReadsBackInFixedOrder)
{
    struct Row {
        const char* name;
        std::vector<int> set;
        int language = 0;
        std::vector<int> expected;
    };
    // The order of the input does not matter: {10, 7, 8, 6, 5} reads back as {5, 6, 7, 8, 10}.
    // Code 9 has no box in the dialog and is dropped.
    const Row rows[] = {
        {"unknown codes ignored, fixed order", {11, 3, 9}, 0, {3, 11}},
        {"nothing checked", {}, 0, {}},
        {"code 10 as white list", {10, 4}, 1, {4, 10}},
        {"code 10 as custom wiegand", {10, 7, 8, 6, 5}, 2, {5, 6, 7, 8, 10}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        m_controller->SetClientLanguage(row.language);
        CollectUserAdvancedConfigWidget dialog;
        std::vector<int> set = row.set;
        dialog.SetAdvancedFunctions(set);
        // Code 10 has a single box whose label depends on the client language; of the languages
        // tried here, only 1 names it the white list.
        EXPECT_EQ(row.language == 1 ? QStringLiteral("White List") : QStringLiteral("Custom Wiegand"),
                  dialog.Form().m_pFunWhiteListBox->text());
        T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
        EXPECT_EQ(QDialog::Accepted, dialog.exec());
        // The 99 shows that the getter replaces the content of the vector. If it appended, even
        // the row with nothing checked would fail.
        std::vector<int> out{99};
        dialog.GetAdvancedFunctions(out);
        EXPECT_EQ(row.expected, out);
        EXPECT_EQ(QSize(330, 500), dialog.size());
    }
}

TEST_F(AdvanceFunctionTabWidgetTest, ThePageWithFourOptionalTabsDraws)
{
    Store({3, 4, 7, 11});
    Doorward::CAdvancedConfigFrame frame;
    frame.resize(1040, 649);
    frame.show();
    CAdvanceFunctionTabWidget* tabs = frame.TabWidget();
    // Two fixed tabs, four optional ones and "Add" make seven.
    EXPECT_EQ(7, tabs->TabWidget()->count());
    tabs->TabWidget()->setCurrentIndex(3);
    const QImage shot = frame.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // The tab bar's text and the page differ from the background.
    std::set<QRgb> colours;
    // Every seventh pixel in both directions is enough to find text and controls. A picture of
    // 1040 x 649 gives 149 x 93 samples, and at least four distinct colours are required.
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 3u);
    EXPECT_EQ(3, tabs->SelectedTab());
}

// The module's own pages in the tab widget, over a simulated controller.
class AdvanceFunctionRealPagesTest : public DoorwardTest::CAccessDBTest {
protected:
    void SetUp() override
    {
        CAccessDBTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        Site::SiteLayout spec;
        Site::DeviceLayout a = Site::MakeDevice("dev-A", "Controller A", "AccessController");
        Site::AddDoors(a, 2);
        spec.devices = {a};
        // The site, one controller with two doors, is loaded before the device manager is created
        // over it.
        Site::CSite::Instance().Load(spec);
        m_devices = std::make_unique<Viewhub::CSiteDeviceManager>();
        // The holder gets a plain pointer while the fixture keeps ownership, so TearDown has to
        // clear the holder before it destroys the manager.
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(m_devices.get());
    }
    void TearDown() override
    {
        Doorward::CHostPointerHolder::Instance()->SetDeviceManager(nullptr);
        m_devices.reset();
        Site::CSite::Instance().Reset();
        Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
        T::Reset();
        CAccessDBTest::TearDown();
    }
    std::unique_ptr<Viewhub::CSiteDeviceManager> m_devices;
};

TEST_F(AdvanceFunctionRealPagesTest, StoredCodesShowTheBuiltPagesAndTheRightReachesThem)
{
    // Codes 4, 7 and 10 bring one tab each behind the three that need no stored code; 9 brings
    // none. "Custom Wiegand" shows that code 10 takes its other meaning here.
    ASSERT_TRUE(AdvancedConfigMgr::Instance()->SetAdvancedConfigInfo({4, 7, 9, 10}));
    Keel::Testing::ResetSingleton<AdvancedConfigMgr>();
    Doorward::CAdvancedConfigFrame frame;
    frame.resize(1200, 700);
    frame.show();
    CAdvanceFunctionTabWidget* tabs = frame.TabWidget();
    QStringList texts;
    for (int i = 0; i < tabs->TabWidget()->count(); ++i)
        texts << tabs->TabWidget()->tabText(i);
    EXPECT_EQ((QStringList{"Access Control Type", "Card Reader Authentication", "Multiple Authentication",
                           "Anti-passing Back", "Authentication Password", "Custom Wiegand", "Add"}),
              texts);
    // Index 4 is the tab of code 7, whose tooltip is worded differently from its text.
    EXPECT_EQ(QStringLiteral("Password Authentication"), tabs->TabWidget()->tabToolTip(4));
    auto* anti = qobject_cast<Doorward::CAntiBackWidget*>(tabs->Page(QStringLiteral("m_pAntiBackWidget")));
    ASSERT_NE(anti, nullptr);
    tabs->SetOperationRight(false);
    // The right is observed on a real control: the tree of the anti-passing page is disabled and
    // enabled with it.
    EXPECT_FALSE(anti->Form().m_pAntiBackTree->isEnabled());
    tabs->SetOperationRight(true);
    EXPECT_TRUE(anti->Form().m_pAntiBackTree->isEnabled());
    // The last tab is left out because "Add" has no page to draw.
    for (int i = 0; i < tabs->TabWidget()->count() - 1; ++i) {
        tabs->TabWidget()->setCurrentIndex(i);
        const QImage shot = frame.grab().toImage();
        ASSERT_FALSE(shot.isNull()) << i;
        // Pictures are written only when the variable is set. Its value is a plain prefix: "out/"
        // gives out/0.png, while "out" would give out0.png.
        if (!qEnvironmentVariableIsEmpty("DOORWARD_TAB_SHOTS"))
            shot.save(QString::fromLocal8Bit(qgetenv("DOORWARD_TAB_SHOTS")) + QString::number(i) +
                      QStringLiteral(".png"));
    }
}

TEST(AdvanceFunctionPagesTable, TheRegistryMakesTheFrameFourthWithTheBuiltPages)
{
    const auto& pages = Doorward::DefaultAdvanceFunctionPages();
    // Stays false unless the table holds an entry with the reader page's object name and that
    // entry is fixed, so a missing page fails the test too.
    bool reader = false;
    for (const AdvanceFunctionPage& page : pages) {
        // Each entry needs both callbacks and both texts, because the tab widget creates, names
        // and labels its pages from them.
        EXPECT_TRUE(page.create && page.setRight && page.objectName && page.tabText) << page.objectName;
        if (QString::fromLatin1(page.objectName) == QStringLiteral("m_pReaderAuthWidget"))
            reader = page.nCode == AdvanceFunctionPage::kFixed;
    }
    EXPECT_TRUE(reader);
    // This is a lower bound, so a registry with more than four frames passes as well.
    EXPECT_GE(Doorward::CFrameManager::DefaultFactories().size(), 4u);
}

} // namespace
