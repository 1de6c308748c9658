/*
 * Runs the main frame, its page registry, the data-sync prompt and the application facade in GUI
 * test mode, with fake pages for six of the seven tabs and the real help page for the last. The
 * fixture gives page factories to the frame manager; building a main frame turns them into pages
 * and tabs. The cases then act through clicks, events, slots and direct calls, and read back the
 * tab index, the page in the stacked widget and the prompt's state. The controller and the frame
 * manager are shared singletons, so the fixture sets them up before a case builds a frame and
 * empties them afterwards.
 */
#include "TempHome.h"
#include "AccessControllerAppUI.h"
#include "ui/MainFrame/AccessControllerMainFrame.h"
#include "ui/MainFrame/CustomEvent.h"
#include "ui/MainFrame/DataSyncWidget.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/MainFrame/GuideHelpFrame.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/TabScene.h"
#include "TesselGUIToolkit/Testing.h"
#include "Viewhub/PublicClientController.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include "GuiTestMode.h"
#include "OperatorDriver.h"

#include <memory>

using namespace Doorward;
namespace T = TesselGUIToolkit::Testing;

namespace {

// The object is both the page and its own widget, so a test can compare the widget that the main
// frame shows with the one found through the registry. QFrame has to be the first base, because
// moc expects the QObject side of a multiple inheritance first.
class FakePage : public QFrame, public CBaseFrame {
    Q_OBJECT
public:
    explicit FakePage(const QString& name) : m_name(name) {}
    QString GetFrameName() override { return m_name; }
    QString GetFrameTitle() override { return m_name + QStringLiteral(" title"); }
    QPixmap GetFrameIcon() override { return QPixmap(); }
    QWidget* GetFrameWidget() override { return this; }
    // Counting the calls, rather than setting a flag, lets a case tell one refresh from several.
    void RefreshRights() override { ++refreshes; }
    int refreshes = 0;

private:
    QString m_name;
};

// The access-group page as the main frame reaches it: by its slots and signal.
class FakeAccessGroupPage : public FakePage {
    Q_OBJECT
public:
    FakeAccessGroupPage() : FakePage(QStringLiteral("AccessGroupFrame")) {}
    // Stays null until the slot below is called, so finding the frame's own prompt here proves
    // that the main frame passed it on.
    CDataSyncWidget* prompt = nullptr;
    std::vector<std::vector<std::string>> downloads;
    void Report(const std::string& guid) { emit SignalShowDataSynUI(guid); }
public slots:
    // The main frame has no knowledge of this class and can reach these members only through the
    // meta-object, so names and parameter types must stay as they are; a changed one would leave
    // the page unconnected.
    void SetDataSyncWidget(CDataSyncWidget* widget) { prompt = widget; }
    void DownloadGroups(std::vector<std::string> groups) { downloads.push_back(groups); }
signals:
    void SignalShowDataSynUI(const std::string& guid);
};

// The order is part of the tests: it is the expected tab order, so ScheduleFrame is tab 1,
// AccessGroupFrame tab 2 and InformationFrame tab 5. The help page is not listed, since SetUp adds
// its factory last, as tab 6.
const char* const kPageNames[] = {"OrgnizationFrame",    "ScheduleFrame", "AccessGroupFrame",
                                  "AdvancedConfigFrame", "InterComFrame", "InformationFrame"};

// Each case has a data folder of its own: the facade's guides open the stores.
class ShellTest : public DoorwardTest::CTempHomeTest {
protected:
    // Only registers the factories; the pages themselves are made later, by CreateFrames or while
    // a main frame is being built.
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
        std::vector<CFrameManager::FrameFactory> factories;
        for (const char* name : kPageNames) {
            const QString page = QString::fromLatin1(name);
            // The name is captured by value because the factory runs after this loop has ended and
            // its variable is gone.
            factories.push_back([page]() -> CBaseFrame* {
                if (page == QLatin1String("AccessGroupFrame"))
                    return new FakeAccessGroupPage;
                return new FakePage(page);
            });
        }
        factories.push_back([] { return new CGuideHelpFrame(nullptr); });
        CFrameManager::SetFactoriesForTesting(factories);
    }
    void TearDown() override
    {
        // The pages go first, while the controller still exists. Setting an empty factory list
        // then keeps this fixture's fake factories from staying registered after the case.
        CFrameManager::Instance()->DestroyFrames();
        CFrameManager::SetFactoriesForTesting({});
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        T::Reset();
    }
    // Index 0 is enough because the stacked widget holds just the shown page: the cases expect its
    // count to stay at 1 while the tab bar has seven tabs.
    QWidget* ShownPage(CAccessControllerMainFrame& frame) const { return frame.GetStackedWidget()->widget(0); }

    // The operator clicks the tab of that title on the module's tab bar.
    static bool ClickPageTab(CAccessControllerMainFrame& frame, const QString& title)
    {
        TesselGUIToolkit::CTabScene* scene = frame.GetTabScene();
        for (int i = 0; i < scene->Count(); ++i) {
            if (scene->TabText(i) != title)
                continue;
            // value(0) gives a null pointer when the scene has no view, so that case ends in a
            // readable failure instead of an out-of-range access.
            QGraphicsView* view = scene->views().value(0);
            if (!view) {
                ADD_FAILURE() << "the tab bar is not shown in a view";
                return false;
            }
            // The tab rectangle is in scene coordinates, while the click needs a point in the
            // viewport, the child widget that receives a graphics view's mouse events; hence the
            // mapping of the tab's centre.
            return DoorwardTest::ClickAt(view->viewport(), view->mapFromScene(scene->TabRect(i).center()));
        }
        ADD_FAILURE() << "no tab " << title.toStdString();
        return false;
    }
    // The name must be registered and spelled exactly: FindFrame returns null for an unknown name,
    // and the result is used here without a check.
    QWidget* Page(const char* name) const
    {
        return CFrameManager::Instance()->FindFrame(QString::fromLatin1(name))->GetFrameWidget();
    }

    CPublicClientController* m_controller = nullptr;
};

TEST_F(ShellTest, RegistryKeepsOrderRefusesDuplicatesAndComparesNamesExactly)
{
    CFrameManager* frames = CFrameManager::Instance();
    frames->CreateFrames(nullptr);
    // The list starts with two null entries, so a size of 7 instead of 9 shows that GetFrames
    // replaces the contents and does not append to them.
    QVector<CBaseFrame*> list{nullptr, nullptr};
    frames->GetFrames(&list);
    ASSERT_EQ(list.size(), 7);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i]->GetFrameName(), QString::fromLatin1(kPageNames[i]));
    EXPECT_EQ(list[6]->GetFrameName(), QStringLiteral("Help Interface"));
    EXPECT_EQ(frames->FindFrame(QStringLiteral("InformationFrame")), list[5]);
    EXPECT_EQ(frames->FindFrame(QStringLiteral("informationframe")), nullptr);

    // This page lives on the stack, so the refusal also keeps a pointer out of the registry that
    // would dangle once the case returns.
    FakePage duplicate(QStringLiteral("ScheduleFrame"));
    EXPECT_FALSE(frames->AddFrame(&duplicate));
    EXPECT_FALSE(frames->AddFrame(nullptr));
    frames->GetFrames(&list);
    EXPECT_EQ(list.size(), 7);

    frames->DestroyFrames();
    frames->GetFrames(&list);
    EXPECT_TRUE(list.isEmpty());
    for (const char* name : kPageNames)
        EXPECT_EQ(frames->FindFrame(QString::fromLatin1(name)), nullptr) << name;
}

TEST_F(ShellTest, CustomEventCopiesItsTypeAndPairs)
{
    CCustomEvent plain;
    EXPECT_EQ(plain.type(), QEvent::User);
    // 1100 lies above QEvent::User, which is 1000, and so in the range Qt leaves to applications.
    // The switch test sends the main frame an event with this type and the same key, 1356.
    CCustomEvent typed(static_cast<QEvent::Type>(1100));
    typed.InsertPairData(QVariant(1356), QStringLiteral("InformationFrame"));
    CCustomEvent copy(typed);
    EXPECT_EQ(static_cast<int>(copy.type()), 1100);
    EXPECT_EQ(copy.GetPairData(QVariant(1356)).toString(), QStringLiteral("InformationFrame"));
}

TEST_F(ShellTest, MainFrameShowsThePagesInOrderWithTheFirstShown)
{
    CAccessControllerMainFrame frame(nullptr);
    TesselGUIToolkit::CTabScene* tabs = frame.GetTabScene();
    ASSERT_EQ(tabs->Count(), 7);
    // Stops before the seventh tab, the help page, whose name and title do not follow the fake
    // pages' pattern. The tab data carries the page name, the key for lookups, while the tooltip
    // carries the title.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs->TabData(i).toStringList(), QStringList{QString::fromLatin1(kPageNames[i])});
        EXPECT_FALSE(tabs->IsCloseBtnVisible(i));
        EXPECT_EQ(tabs->TabToolTip(i), QString::fromLatin1(kPageNames[i]) + QStringLiteral(" title"));
    }
    EXPECT_EQ(tabs->CurrentIndex(), 0);
    EXPECT_EQ(ShownPage(frame), Page("OrgnizationFrame"));
    EXPECT_EQ(frame.GetStackedWidget()->count(), 1);
    EXPECT_EQ(frame.GetModuleName(), QStringLiteral("Doorward"));
    EXPECT_EQ(frame.GetWidget(), &frame);

    frame.RefreshPageRights();
    // The cast holds because the fixture's factory makes a plain FakePage for this name; it would
    // not for the help page.
    EXPECT_EQ(static_cast<FakePage*>(Page("InterComFrame"))->refreshes, 1);
}

TEST_F(ShellTest, HelpTabAsksTheHostAndRevertsToThePreviousTab)
{
    CAccessControllerMainFrame frame(nullptr);
    frame.resize(1024, 768);
    frame.show();
    // The clicks are aimed at positions in the tab bar's view, so the window has to be on screen
    // and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    QSignalSpy help(m_controller, &CPublicClientController::SignalAccessControlGuideHelp);
    ASSERT_TRUE(ClickPageTab(frame, QStringLiteral("AccessGroupFrame title")));
    EXPECT_EQ(frame.GetTabScene()->CurrentIndex(), 2);
    EXPECT_EQ(ShownPage(frame), Page("AccessGroupFrame"));
    ASSERT_TRUE(ClickPageTab(frame, QStringLiteral("Help Interface")));
    EXPECT_EQ(help.count(), 1);
    // The help tab itself is index 6, yet the index is 2 again after the click: the host gets one
    // signal and the access-group page stays in place.
    EXPECT_EQ(frame.GetTabScene()->CurrentIndex(), 2);
    EXPECT_EQ(ShownPage(frame), Page("AccessGroupFrame"));
    EXPECT_EQ(frame.GetStackedWidget()->count(), 1);
}

TEST_F(ShellTest, SwitchEventSelectsByNameAndIgnoresUnknownNames)
{
    CAccessControllerMainFrame frame(nullptr);
    struct Row {
        const char* name;
        QString frameName;
        int expectedTab;
    };
    // The rows build on each other. The first one moves to tab 5, the next three must leave it
    // there, and only the last one moves on, to tab 1; reordering them would change the expected
    // tabs.
    const Row rows[] = {
        {"known", QStringLiteral("InformationFrame"), 5},
        {"unknown", QStringLiteral("NoSuchFrame"), 5},
        {"wrong case", QStringLiteral("orgnizationframe"), 5},
        {"empty", QString(), 5},
        {"through the registry", QStringLiteral("ScheduleFrame"), 1},
    };
    for (const Row& row : rows) {
        if (QLatin1String(row.name) == QLatin1String("through the registry")) {
            CFrameManager::Instance()->SwitchToFrame(row.frameName);
        } else {
            CCustomEvent event(static_cast<QEvent::Type>(1100));
            event.InsertPairData(QVariant(1356), row.frameName);
            // sendEvent delivers before it returns, so the event can live on the stack and the tab
            // index can be checked right away.
            QCoreApplication::sendEvent(&frame, &event);
        }
        EXPECT_EQ(frame.GetTabScene()->CurrentIndex(), row.expectedTab) << row.name;
    }
    EXPECT_EQ(ShownPage(frame), Page("ScheduleFrame"));
}

TEST_F(ShellTest, ResizePlacesTheTabBarAndThePageArea)
{
    CAccessControllerMainFrame frame(nullptr);
    frame.resize(500, 300);
    frame.show();
    // Sending the event by hand makes the layout run at once with a known size. The tab bar takes
    // 45 pixels and the page area starts at 47, which leaves 500 - 47 = 453 for its width.
    QResizeEvent event(QSize(500, 300), QSize(571, 374));
    QCoreApplication::sendEvent(&frame, &event);
    EXPECT_EQ(frame.GetLeftFrame()->geometry(), QRect(0, 0, 45, 300));
    EXPECT_EQ(frame.GetStackedWidget()->geometry(), QRect(47, 0, 453, 300));
}

TEST_F(ShellTest, SuspendAndResumeHideTheTabBarAndRestoreTheTab)
{
    CAccessControllerMainFrame frame(nullptr);
    frame.show();
    frame.SetCurrentTab(3);
    EXPECT_EQ(frame.SuspendCurrentPage(), 0);
    EXPECT_FALSE(frame.GetLeftFrame()->isVisible());
    // Changing the tab during the suspension shows what resume restores: tab 3, current when the
    // page was suspended, and not tab 1, chosen in between.
    frame.SetCurrentTab(1);
    EXPECT_EQ(frame.ResumeCurrentPage(), 0);
    EXPECT_TRUE(frame.GetLeftFrame()->isVisible());
    EXPECT_EQ(frame.GetTabScene()->CurrentIndex(), 3);
}

TEST_F(ShellTest, PromptCollectsGroupsAndApplyNowDownloadsThemAll)
{
    CAccessControllerMainFrame frame(nullptr);
    frame.show();
    // The cast relies on the factory in SetUp, which makes a FakeAccessGroupPage for exactly this
    // name.
    auto* page = static_cast<FakeAccessGroupPage*>(Page("AccessGroupFrame"));
    CDataSyncWidget* prompt = frame.GetDataSyncWidget();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(page->prompt, prompt);
    EXPECT_EQ(CDataSyncWidget::GetInstance(nullptr), prompt);
    EXPECT_EQ(prompt->parentWidget(), &frame);

    // Three reports leave two entries: the second A is not listed again, and the order of first
    // arrival is kept.
    page->Report("A");
    page->Report("B");
    page->Report("A");
    EXPECT_EQ(prompt->GetGroups(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(prompt->GetCurrentGroup(), "A");
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_TRUE(frame.IsSyncUIPending());

    // click() runs the connected slots before it returns, so the download can be checked on the
    // next lines. Both groups arrive in one DownloadGroups call.
    prompt->findChild<QPushButton*>(QStringLiteral("m_pBtnNow"))->click();
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_FALSE(frame.IsSyncUIPending());
    ASSERT_EQ(page->downloads.size(), 1u);
    EXPECT_EQ(page->downloads[0], (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(prompt->GetGroups().size(), 2u); // the page removes each group once downloaded
    // The result tells whether the group was listed, so removing A a second time gives false.
    EXPECT_TRUE(prompt->RemoveGroup("A"));
    EXPECT_FALSE(prompt->RemoveGroup("A"));
    EXPECT_TRUE(prompt->RemoveGroup("B"));
    EXPECT_TRUE(prompt->GetGroups().empty());
}

TEST_F(ShellTest, ApplyLaterAndTheCloseButtonEmptyTheList)
{
    struct Row {
        const char* name;
        bool useCloseButton;
    };
    for (const Row& row : {Row{"apply later", false}, Row{"close button", true}}) {
        CAccessControllerMainFrame frame(nullptr);
        frame.show();
        auto* page = static_cast<FakeAccessGroupPage*>(Page("AccessGroupFrame"));
        CDataSyncWidget* prompt = frame.GetDataSyncWidget();
        QSignalSpy hidden(prompt, SIGNAL(SignalHideUI()));
        page->Report("G1");
        if (row.useCloseButton)
            prompt->GetCloseBtn()->click();
        else
            prompt->findChild<QPushButton*>(QStringLiteral("m_pBtnLater"))->click();
        EXPECT_FALSE(prompt->isVisible()) << row.name;
        EXPECT_TRUE(prompt->GetGroups().empty()) << row.name;
        EXPECT_EQ(hidden.count(), 1) << row.name;
        EXPECT_FALSE(frame.IsSyncUIPending()) << row.name;
        EXPECT_TRUE(page->downloads.empty()) << row.name;
        // The registry outlives this pass's frame, so its pages are dropped here. The next frame
        // then builds new ones, and its access-group page starts with an empty download list.
        CFrameManager::Instance()->DestroyFrames();
        CFrameManager::Instance()->CreateFrames(nullptr);
        CFrameManager::Instance()->DestroyFrames();
    }
}

TEST_F(ShellTest, BlockedPromptCollectsSilentlyAndHideShowRestoresAPendingPrompt)
{
    CAccessControllerMainFrame frame(nullptr);
    frame.show();
    auto* page = static_cast<FakeAccessGroupPage*>(Page("AccessGroupFrame"));
    CDataSyncWidget* prompt = frame.GetDataSyncWidget();
    // Blocking stops the prompt from appearing but not from collecting, so both groups are still
    // there for ShowIfPending after the block is lifted.
    prompt->SetPromptBlocked(true);
    page->Report("G1");
    page->Report("G2");
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_EQ(prompt->GetGroups().size(), 2u);
    prompt->SetPromptBlocked(false);
    prompt->ShowIfPending();
    EXPECT_TRUE(prompt->isVisible());
    prompt->hide();

    page->Report("G3");
    ASSERT_TRUE(prompt->isVisible());
    // Hiding the frame takes the prompt off the screen without settling it: it stays pending, and
    // that is why showing the frame brings it back.
    frame.hide();
    EXPECT_FALSE(prompt->isVisible());
    EXPECT_TRUE(frame.IsSyncUIPending());
    frame.show();
    EXPECT_TRUE(prompt->isVisible());

    EXPECT_NE(
        prompt->findChild<QLabel*>(QStringLiteral("m_pTipLabel"))->text().indexOf(QStringLiteral("devices.Or you")),
        -1);
}

TEST_F(ShellTest, FacadeOwnsTheMainFrameAndItsGuides)
{
    T::SetFileReadFails(false);
    CAccessControllerAppUI ui;
    ASSERT_NE(ui.GetMainWidget(), nullptr);
    EXPECT_EQ(ui.GetMainWidget()->GetWidget(), ui.GetMainFrame());
    EXPECT_EQ(ui.SetCurrentTab(4), 0);
    EXPECT_EQ(ui.GetMainFrame()->GetTabScene()->CurrentIndex(), 4);
    EXPECT_EQ(ui.SuspendCurrentPage(), 0);
    EXPECT_EQ(ui.ResumeCurrentPage(), 0);
    for (int kind : {1, 2, 3}) {
        EXPECT_FALSE(ui.QueryGuide(kind)) << kind;
        ui.GuideAction(kind);
    }
    // Each guide is made when the host first asks for it and kept until destroyed.
    QWidget* personGuide = ui.GetAddPersonGuide();
    ASSERT_NE(personGuide, nullptr);
    EXPECT_EQ(ui.GetAddPersonGuide(), personGuide);
    QWidget* guide = ui.GetAccessGroupGuide();
    EXPECT_NE(guide, nullptr);
    EXPECT_EQ(ui.GetAccessGroupGuide(), guide);
    ui.DestroyGuides();
    // The marker text shows that a command which is not handled leaves the output alone, since the
    // return value 0 by itself would not reveal an overwritten string.
    std::string out = "unchanged";
    for (const char* key : {"getscene", "GetScene2", ""}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ui.Command(key, out), 0);
        EXPECT_EQ(out, "unchanged") << key;
    }
}

} // namespace

#include "ShellTest.moc"
