/*
 * Drives the schedule page, with its tabs for week plans, holiday groups and templates, on top of
 * the managers and database that the base fixture provides. The tests seed records, work the page
 * through its widgets or with mouse and key events, and then compare the page with the managers'
 * data or the stored rows. The page is created by the first call of Page(), so rights and records
 * set up before that call are what it starts with. After a save or delete, Deliver has to run
 * before the tree or the stored rows are checked. Restart and StartOver destroy the page, and with
 * it the widgets a test has already fetched.
 */
#include "controller/Schedule/GroupTreeModel.h"
#include "ui/MainFrame/FrameManager.h"
#include "ui/Schedule/GroupTreeView.h"
#include "ui/Schedule/HolidayPublicFrame.h"
#include "ui/Schedule/HolidayTableWidget.h"
#include "ui/Schedule/SchedulePublicFrame.h"
#include "ui/Schedule/ScheduleTemplate.h"
#include "ui/Schedule/WeekPlanPublicFrame.h"

#include "TesselGUIToolkit/ObjectSingleton.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleFrame.h"
#include "TesselGUIToolkit/ScheduleTimeFrame.h"
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "Viewhub/PublicClientController.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "GuiWait.h"
#include "SceneMouse.h"
#include "ScheduleMgrTestSupport.h"

#include <QCoreApplication>
#include <QGraphicsView>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStandardItem>
#include <QTabBar>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace Doorward;
using TesselGUIToolkit::CValidateLineEditEx;
using TesselGUIToolkit::stuWeekData;
namespace T = TesselGUIToolkit::Testing;

namespace {

constexpr int kEngineError = 1;
constexpr int kRight = CScheduleTemplate::kScheduleEditRight;
constexpr int kWeekPlanTab = CScheduleTemplate::kWeekPlanTab;
constexpr int kTemplateTab = CScheduleTemplate::kTemplateTab;

class SchedulePageTest : public DoorwardTest::CScheduleMgrTest {
protected:
    // The base fixture comes first, and the controller must exist before a page is created,
    // because the page asks for its rights at creation.
    void SetUp() override
    {
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    }
    // The page goes first, while the controller and the managers it works with still exist.
    // Injected database failures are cleared before the rest is taken down, so none is left for a
    // later statement, and the base fixture goes last, as it came first.
    void TearDown() override
    {
        m_page.reset();
        Rowvault::Testing::ClearFailures();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    // The events are sent after the flush, so that what the flushed work posted to objects of this
    // thread is handled before the caller looks at the page. A failed assertion here leaves this
    // function but not the calling test.
    static void Deliver()
    {
        ASSERT_TRUE(Flush());
        QCoreApplication::sendPostedEvents();
    }

    // Creates the page on first use and again after a reset of m_page. References and widget
    // pointers taken from an earlier page are dangling from that reset on.
    CScheduleTemplate& Page()
    {
        if (!m_page)
            m_page = std::make_unique<CScheduleTemplate>(nullptr);
        return *m_page;
    }

    // The order of the array is the order of the tabs: 0 week plans, 1 holiday groups, 2
    // templates. NameEdit follows the same order. The index is not checked, and the call creates
    // the page if there is none.
    CGroupTreeView* Tree(int tab)
    {
        CGroupTreeView* const trees[] = {Page().GetWeekPlanTree(), Page().GetHolidayGroupTree(),
                                         Page().GetTemplateTree()};
        return trees[tab];
    }

    CValidateLineEditEx* NameEdit(int tab)
    {
        CValidateLineEditEx* const edits[] = {Page().GetWeekPlanEditor()->GetNameEdit(),
                                              Page().GetHolidayGroupEditor()->GetNameEdit(),
                                              Page().GetTemplateEditor()->GetNameEdit()};
        return edits[tab];
    }

    // No page, a fresh seeded database and a fresh record of what was shown, for the next case.
    DoorwardTest::Seeded StartOver()
    {
        // The page is destroyed before FreshStart and T::Reset, so it is not alive while the
        // things it works on are replaced.
        m_page.reset();
        FreshStart();
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        return Seed();
    }

    // As after a restart of the module: the page goes, the managers read their tables anew.
    void Restart()
    {
        m_page.reset();
        ResetManagers();
        // These three calls are made for their effect and their results are ignored: the managers
        // are up again before the next page is created.
        WeekPlans();
        HolidayGroups();
        Templates();
    }

    // The page at the smallest screen it is made for, as the operator sees it.
    void ShowPage()
    {
        Page().resize(1024, 768);
        Page().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Page()));
    }

    // Sends a real click to the tab's rectangle, so the page has to be shown first. The closing
    // assertion catches a click that did not land.
    void ClickTab(int tab)
    {
        QTabBar* bar = Page().GetTabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        ASSERT_EQ(Page().GetTabWidget()->currentIndex(), tab);
    }

    void ClickRow(CGroupTreeView* tree, int row)
    {
        QTreeView* view = tree->m_pGroupTreeView;
        // visualRect gives viewport coordinates, so the click goes to the viewport and not to the
        // view around it. An empty rectangle means that the row has no place on screen to click.
        const QRect rect = view->visualRect(tree->GetModel()->index(row, 0));
        ASSERT_FALSE(rect.isEmpty()) << "row " << row;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        ASSERT_EQ(tree->GetCurrentIndex().row(), row);
    }

    // The stored segments text of one day column of a week plan, read beside the module.
    std::string StoredDay(const std::string& guid, const char* column)
    {
        Rowvault::CSQLite3Recordset rs;
        // A placeholder can stand for a value but not for a column name, so the column is joined
        // into the statement while the guid is bound. Callers pass fixed column names.
        Raw().Query(std::string("SELECT ") + column + " FROM ACCScheduleWeekPlan WHERE week_time_guid = ?", {guid}, rs);
        return rs.GetString(0);
    }

    // A day is stored as "08:00:00-12:00:00;13:00:00-17:00:00". Empty parts are skipped, so an
    // empty column counts as no segments instead of one.
    static QStringList Pieces(const std::string& text)
    {
        return QString::fromStdString(text).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    }

    // The night plan with a Tuesday stored with ten segments before the editor had its limit,
    // opened on the page after a restart.
    TesselGUIToolkit::ScheduleFrame* OpenPlanWithTenTuesdaySegments(const DoorwardTest::Seeded& seeded)
    {
        // The hours 0, 2, up to 18 give ten one-hour segments from 00:00-01:00 to 18:00-19:00,
        // with a free hour after each. Index 1 is Tuesday, since the week starts on Monday at 0.
        // The plan is changed through ModifyWeekPlan, which does not pass through the editor's
        // limit on drawing.
        stuWeekData night = WeekPlan(seeded.p4);
        for (int hour = 0; hour < 20; hour += 2)
            night.vecDays[1].vecSchedule.push_back(Segment(QTime(hour, 0), QTime(hour + 1, 0)));
        // An ASSERT macro returns without a value and so cannot be used in a function that returns
        // a pointer. ShowPage and ClickRow can still raise fatal failures, which is why callers
        // wrap this function in ASSERT_NO_FATAL_FAILURE.
        EXPECT_TRUE(ModifyWeekPlan(night));
        Restart();
        ShowPage();
        ClickRow(Tree(kWeekPlanTab), WeekPlanRow(seeded.p4));
        return Page().GetWeekPlanEditor()->GetTimeSchedule();
    }

    CPublicClientController* m_controller = nullptr;
    std::unique_ptr<CScheduleTemplate> m_page;
};

// x of a time of day on a day scene of the week editor.
qreal DayX(const TesselGUIToolkit::ScheduleDayScene& scene, const QTime& time)
{
    // Linear over the day: 00:00 is at 0 and 12:00 at half the scene's width.
    return scene.sceneRect().width() * time.msecsSinceStartOfDay() / (24.0 * 3600 * 1000);
}

} // namespace

TEST_F(SchedulePageTest, StartsOnTheBuiltInWeekPlanAndComesFirstOfTheSchedulePages)
{
    Seed();
    EXPECT_EQ(Page().GetFrameName(), QStringLiteral("ScheduleFrame"));
    EXPECT_EQ(Page().GetFrameTitle(), QStringLiteral("Schedule Template"));
    EXPECT_EQ(Page().GetTabWidget()->count(), 3);
    EXPECT_EQ(Page().GetTabWidget()->currentIndex(), 0);
    EXPECT_EQ(Page().GetTabWidget()->tabText(2), QStringLiteral("Template"));
    // Each tab has its first record loaded from the start, also those not yet shown. The built-in
    // week plan and template are locked, while the seeded holiday group can be edited.
    EXPECT_EQ(Tree(0)->GetCurrentIndex().row(), 0);
    EXPECT_EQ(NameEdit(0)->text(), QStringLiteral("Enable Week Plan by Default"));
    EXPECT_FALSE(NameEdit(0)->isEnabled()); // built in
    EXPECT_EQ(NameEdit(1)->text(), QStringLiteral("Public holidays"));
    EXPECT_TRUE(NameEdit(1)->isEnabled());
    EXPECT_EQ(NameEdit(2)->text(), QStringLiteral("Default Enable Schedule Template"));
    EXPECT_FALSE(NameEdit(2)->isEnabled());
    EXPECT_TRUE(T::Messages().empty());

    // The registry makes this page right after the organisation page, before the access-group page.
    const std::vector<CFrameManager::FrameFactory> factories = CFrameManager::DefaultFactories();
    ASSERT_GE(factories.size(), 3u);
    // The factory hands over a new page of its own, separate from Page(), and the unique_ptr
    // destroys it at the end of the test.
    std::unique_ptr<CBaseFrame> second(factories[1]());
    EXPECT_EQ(second->GetFrameName(), QStringLiteral("ScheduleFrame"));
}

TEST_F(SchedulePageTest, WithoutTheRightNothingCanBeEditedUntilItIsRegained)
{
    const DoorwardTest::Seeded seeded = Seed();
    m_controller->SetAcsOperRight(kRight, false);
    EXPECT_FALSE(Page().HasRight()); // asked at creation
    // Both rows are the operator's own records and not built in, so a disabled name field can come
    // from nothing but the missing right. Selecting still works without the right, and the editors
    // follow.
    Tree(0)->SelectRow(WeekPlanRow(seeded.p3), false);
    Tree(2)->SelectRow(TemplateRow(seeded.t3), false);
    EXPECT_EQ(NameEdit(0)->text(), QStringLiteral("Office hours"));
    EXPECT_EQ(NameEdit(2)->text(), QStringLiteral("Staff"));
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_FALSE(Tree(tab)->GetAddButton()->isEnabled()) << tab;
        EXPECT_FALSE(Tree(tab)->GetDeleteButton()->isEnabled()) << tab;
        EXPECT_FALSE(NameEdit(tab)->isEnabled()) << tab;
    }
    EXPECT_FALSE(Page().GetHolidayGroupEditor()->GetHolidayTable()->isEnabled());
    EXPECT_FALSE(Page().GetTemplateEditor()->GetSaveButton()->isEnabled());

    m_controller->SetAcsOperRight(kRight, true);
    // The page takes up the regained right here. The selection must survive it, so the week plan
    // editor still shows "Office hours" afterwards.
    Page().RefreshRights();
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_TRUE(Tree(tab)->GetAddButton()->isEnabled()) << tab;
        EXPECT_TRUE(NameEdit(tab)->isEnabled()) << tab;
    }
    EXPECT_EQ(NameEdit(0)->text(), QStringLiteral("Office hours"));
    EXPECT_TRUE(Page().GetTemplateEditor()->GetSaveButton()->isEnabled());
}

// The question comes only when the record is changed and is not built in. Answer 0 puts the old
// name back, and answer 1 saves. If the database refuses the save, the typed name stays in the
// editor so the operator's work is not lost, but the tree and the manager keep the old one:
// keptTyped is true and stored is false.
TEST_F(SchedulePageTest, LeavingATabWithEditsAsksOnce)
{
    struct Case {
        const char* name;
        int tab;
        int row; // -1: the tab's first row as the page selects it
        bool edit = true;
        int answer = 0;
        const char* failing = nullptr;
        int questions = 1;
        bool keptTyped = false; // the editor still shows the typed name afterwards
        bool stored = false;
    };
    const Case cases[] = {
        {"week plan unchanged", 0, 2, false, 0, nullptr, 0},
        {"built-in week plan", 0, 0, true, 1, nullptr, 0, true},
        {"week plan declined", 0, 2, true, 0},
        {"week plan saved", 0, 2, true, 1, nullptr, 1, true, true},
        {"week plan refused by the database", 0, 2, true, 1, "UPDATE ACCScheduleWeekPlan", 1, true},
        {"holiday group declined", 1, 1, true, 0},
        {"holiday group saved", 1, 1, true, 1, nullptr, 1, true, true},
        {"holiday group refused by the database", 1, 1, true, 1, "UPDATE ACCScheduleHolidayGroup", 1, true},
        {"built-in template", 2, 1, true, 1, nullptr, 0, true},
        {"template saved", 2, 2, true, 1, nullptr, 1, true, true},
        {"template refused by the database", 2, 2, true, 1, "UPDATE ACCSchedule ", 1, true},
    };
    const QString typed = QStringLiteral("Renamed");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOver();
        Page().GetTabWidget()->setCurrentIndex(c.tab);
        Tree(c.tab)->SelectRow(c.row, false);
        const QString before = NameEdit(c.tab)->text();
        // setText also works on a disabled field, which is how the built-in records get a changed
        // name here. Leaving them must still ask nothing.
        if (c.edit)
            NameEdit(c.tab)->setText(typed);
        T::ScriptAnswers({c.answer});
        // The space at the end of "UPDATE ACCSchedule " tells that table from ACCScheduleWeekPlan
        // and ACCScheduleHolidayGroup, whose names begin alike.
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        // Moves to the next tab, from the last one round to the first. The injected failure is
        // meant for the save made on this change and is cleared right after it.
        Page().GetTabWidget()->setCurrentIndex((c.tab + 1) % 3);
        Rowvault::Testing::ClearFailures();
        EXPECT_EQ(static_cast<int>(T::Messages().size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(T::Messages()[0].lines.join(QString()), QStringLiteral("Save new settings?"));
        }
        // The editor is checked before Deliver and the tree after it, because the tree's row gets
        // the new name through the delivered events.
        EXPECT_EQ(NameEdit(c.tab)->text(), c.keptTyped ? typed : before);
        Deliver();
        QStandardItem* row = Tree(c.tab)->GetModel()->item(c.row);
        EXPECT_EQ(row->text() == typed, c.stored);
        if (c.tab == 0) {
            EXPECT_EQ(WeekPlans()->GetWeekPlanData()[c.row].strName == typed, c.stored);
        } else if (c.tab == 1) {
            EXPECT_EQ(HolidayGroups()->GetHolidayGroupData()[c.row].first.strName == typed, c.stored);
        } else {
            EXPECT_EQ(Templates()->GetScheduleData()[c.row].strName == typed, c.stored);
        }
        // Back on the tab, a second change asks no more once the edits are gone or stored.
        if (!c.keptTyped || c.stored) {
            // Cases that keep an unsaved name are left out of this round. The first change went to
            // tab + 1, so tab + 2 is the remaining one: from tab 2 the test visits 0, returns, and
            // then goes to 1.
            T::Reset();
            DoorwardTest::StartGuiTestMode();
            Page().GetTabWidget()->setCurrentIndex(c.tab);
            Page().GetTabWidget()->setCurrentIndex((c.tab + 2) % 3);
            EXPECT_TRUE(T::Messages().empty());
        }
    }
}

TEST_F(SchedulePageTest, WithoutHolidayGroupsTheirEditorStaysDisabled)
{
    // The managers are brought up without Seed, so there is no holiday group to show.
    WeekPlans();
    HolidayGroups();
    Templates();
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    // The operator holds the right here, so a refresh that looked at the right alone would enable
    // the field although there is no group to rename.
    Page().RefreshRights();
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    Page().GetTabWidget()->setCurrentIndex(1);
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    EXPECT_FALSE(Page().GetHolidayGroupEditor()->GetAddHolidayButton()->isEnabled());
    // Adding must stay possible, or the first group could never be made.
    EXPECT_TRUE(Tree(1)->GetAddButton()->isEnabled());
}

TEST_F(SchedulePageTest, PageDrawsSomething)
{
    Seed();
    Page().resize(1092, 801);
    const QImage image = Page().grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), 1092);
    QSet<QRgb> colours;
    // Looks at every seventh pixel in both directions. More than eight distinct colours rule out a
    // blank picture without fixing the style or the fonts.
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8);
}

TEST_F(SchedulePageTest, BuiltInRowsKeepDeleteOffAcrossARestart)
{
    struct Case {
        const char* name;
        int tab;
    };
    const Case cases[] = {{"week plans", kWeekPlanTab}, {"templates", kTemplateTab}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DoorwardTest::Seeded seeded = StartOver();
        Restart();
        ShowPage();
        ClickTab(c.tab);
        CGroupTreeView* tree = Tree(c.tab);
        QPushButton* remove = tree->GetDeleteButton();
        // Rows 0 and 1 are built in, and rows 2 and 3 are seeded records that may be deleted.
        ASSERT_EQ(tree->GetModel()->rowCount(), 4);
        EXPECT_EQ(tree->GetCurrentIndex().row(), 0);
        EXPECT_FALSE(remove->isEnabled()) << "after the page's start";
        Page().RefreshRights();
        EXPECT_FALSE(remove->isEnabled()) << "after the host's rights refresh";

        struct Step {
            int row;
            bool deletable;
        };
        // The steps alternate between the two kinds of row, so the button has to change on each
        // click and a state left from the row before is caught. The refresh after each click must
        // not switch Delete on just because the right is there.
        for (const Step step : {Step{3, true}, Step{0, false}, Step{3, true}, Step{1, false}}) {
            ClickRow(tree, step.row);
            EXPECT_EQ(remove->isEnabled(), step.deletable) << "clicked row " << step.row;
            Page().RefreshRights();
            EXPECT_EQ(remove->isEnabled(), step.deletable) << "rights refreshed on row " << step.row;
        }
        // On a built-in row a click on Delete asks nothing and deletes nothing.
        T::SetDefaultAnswer(1);
        QTest::mouseClick(remove, Qt::LeftButton);
        Deliver();
        EXPECT_TRUE(T::Messages().empty());

        // An own record is deleted as before, by its position.
        ClickRow(tree, 3);
        QTest::mouseClick(remove, Qt::LeftButton);
        Deliver();
        ASSERT_EQ(T::Messages().size(), 1u);
        EXPECT_EQ(T::Messages()[0].lines.join('\n'), QStringLiteral("Delete the selected items?"));
        ASSERT_EQ(tree->GetModel()->rowCount(), 3);
        // The test does not fix which row is selected after the delete. Whichever it is, Delete
        // may be on only from row 2 onwards, as the built-in rows keep positions 0 and 1.
        EXPECT_EQ(remove->isEnabled(), tree->GetCurrentIndex().row() >= 2);

        Restart();
        using Rowvault::CSQLite3Value;
        if (c.tab == kWeekPlanTab) {
            EXPECT_EQ(CountRows("ACCScheduleWeekPlan"), 3);
            EXPECT_EQ(CountRows("ACCScheduleWeekPlan", "week_time_guid = ?", {CSQLite3Value(seeded.p4)}), 0);
        } else {
            EXPECT_EQ(CountRows("ACCSchedule"), 3);
            EXPECT_EQ(CountRows("ACCSchedule", "schedule_guid = ?", {CSQLite3Value(seeded.t4)}), 0);
        }
        // The built-ins are still there, and the default templates still name the default plans.
        EXPECT_EQ(CountRows("ACCSchedule", "schedule_guid = ? AND week_time_guid = ?",
                            {CSQLite3Value(seeded.t1), CSQLite3Value(seeded.p1)}),
                  1);
        EXPECT_EQ(CountRows("ACCSchedule", "schedule_guid = ? AND week_time_guid = ?",
                            {CSQLite3Value(seeded.t2), CSQLite3Value(seeded.p2)}),
                  1);
        ShowPage();
        ClickTab(c.tab);
        // The tree is asked for again because the one fetched at the start of the case went with
        // the old page.
        EXPECT_EQ(Tree(c.tab)->GetCurrentIndex().row(), 0);
        EXPECT_FALSE(Tree(c.tab)->GetDeleteButton()->isEnabled()) << "after the second restart";
    }
}

TEST_F(SchedulePageTest, ADayTakesEightDrawnSegmentsAndKeepsMoreStoredOnes)
{
    using TesselGUIToolkit::ScheduleDayScene;
    const DoorwardTest::Seeded seeded = Seed();
    TesselGUIToolkit::ScheduleFrame* week = nullptr;
    ASSERT_NO_FATAL_FAILURE(week = OpenPlanWithTenTuesdaySegments(seeded));
    ScheduleDayScene& monday = *week->GetDayScene(0);
    ScheduleDayScene& tuesday = *week->GetDayScene(1);
    ASSERT_EQ(tuesday.GetTimeItems().size(), 10u) << "a loaded day shows every stored segment";
    ASSERT_TRUE(monday.GetTimeItems().empty());

    const QString refused = QStringLiteral("A day can hold at most 8 time segments.");
    const qreal y = monday.sceneRect().height() / 2;
    for (int k = 0; k < 8; ++k) {
        // The k-th drag covers 2k:00 to (2k + 1):00, from 00:00-01:00 to 14:00-15:00. The free
        // hour between two segments keeps them from touching.
        DoorwardTest::DragOnScene(monday, DayX(monday, QTime(2 * k, 0)), DayX(monday, QTime(2 * k + 1, 0)), y);
        ASSERT_EQ(monday.GetTimeItems().size(), static_cast<size_t>(k + 1)) << "drawn segment " << k + 1;
    }
    EXPECT_TRUE(T::Notices().empty());
    struct Refusal {
        const char* name;
        ScheduleDayScene* scene;
        size_t count;
    };
    for (const Refusal& r :
         {Refusal{"ninth on an empty day", &monday, 8}, Refusal{"eleventh on a loaded day", &tuesday, 10}}) {
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        // 21:00-23:00 is free on both days, as Monday's last segment ends at 15:00 and Tuesday's
        // at 19:00. The refusal therefore comes from the count and not from an overlap.
        DoorwardTest::DragOnScene(*r.scene, DayX(*r.scene, QTime(21, 0)), DayX(*r.scene, QTime(23, 0)), y);
        EXPECT_EQ(r.scene->GetTimeItems().size(), r.count) << r.name;
        ASSERT_EQ(T::Notices().size(), 1u) << r.name;
        EXPECT_EQ(T::Notices()[0].text, refused) << r.name;
    }

    // New times keyed into a full day's segment move it and add none.
    DoorwardTest::ClickOnScene(monday, DayX(monday, QTime(14, 30)), y);
    TesselGUIToolkit::CScheduleTimeFrame* edit = week->GetTimeEdit();
    ASSERT_TRUE(edit->isVisible());
    // Six hours later: the hour field of each time stepped up with the arrow key.
    for (const char* name : {"StartTimeEdit", "EndTimeEdit"}) {
        SCOPED_TRACE(name);
        auto* field = edit->findChild<QTimeEdit*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr);
        // Home moves to the first section, the hours, so six steps up turn 14:00 into 20:00 and
        // 15:00 into 21:00. The scene takes the times when OkButton is clicked.
        QTest::keyClick(field, Qt::Key_Home);
        for (int step = 0; step < 6; ++step)
            QTest::keyClick(field, Qt::Key_Up);
    }
    QTest::mouseClick(edit->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
    ASSERT_EQ(monday.GetTimeItems().size(), 8u);
    EXPECT_EQ(monday.GetTimeItems().back().timeStart, QTime(20, 0));
    EXPECT_EQ(monday.GetTimeItems().back().timeEnd, QTime(21, 0));

    T::Reset();
    DoorwardTest::StartGuiTestMode();
    QTest::mouseClick(Page().GetWeekPlanEditor()->GetSaveButton(), Qt::LeftButton);
    Deliver();
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("Saving parameters succeeded."));
    const QStringList mondayStored = Pieces(StoredDay(seeded.p4, "monday_time_group"));
    EXPECT_EQ(mondayStored.size(), 8);
    EXPECT_TRUE(mondayStored.contains(QStringLiteral("20:00:00-21:00:00"))) << mondayStored.join(';').toStdString();
    EXPECT_FALSE(mondayStored.contains(QStringLiteral("14:00:00-15:00:00")));
    // The limit stops drawing on a full day but not saving one: Tuesday's ten segments pass
    // through the editor unchanged.
    EXPECT_EQ(Pieces(StoredDay(seeded.p4, "tuesday_time_group")).size(), 10) << "nothing stored is dropped";

    // After a restart the editor shows what was stored.
    Restart();
    ShowPage();
    ClickRow(Tree(kWeekPlanTab), WeekPlanRow(seeded.p4));
    // The pointer is fetched again because Restart destroyed the old page; monday and tuesday
    // refer to scenes of that page and must not be used from here on.
    week = Page().GetWeekPlanEditor()->GetTimeSchedule();
    EXPECT_EQ(week->GetDayScene(0)->GetTimeItems().size(), 8u);
    EXPECT_EQ(week->GetDayScene(1)->GetTimeItems().size(), 10u);
}

TEST_F(SchedulePageTest, CopyToWeekRefusesADayOfMoreThanEightSegments)
{
    using TesselGUIToolkit::ScheduleDayScene;
    const DoorwardTest::Seeded seeded = Seed();
    TesselGUIToolkit::ScheduleFrame* week = nullptr;
    ASSERT_NO_FATAL_FAILURE(week = OpenPlanWithTenTuesdaySegments(seeded));
    ScheduleDayScene& monday = *week->GetDayScene(0);
    ScheduleDayScene& tuesday = *week->GetDayScene(1);
    const qreal y = monday.sceneRect().height() / 2;
    DoorwardTest::DragOnScene(monday, DayX(monday, QTime(8, 0)), DayX(monday, QTime(12, 0)), y);
    DoorwardTest::DragOnScene(monday, DayX(monday, QTime(13, 0)), DayX(monday, QTime(17, 0)), y);
    ASSERT_EQ(monday.GetTimeItems().size(), 2u);
    auto* copy = Page().GetWeekPlanEditor()->findChild<QPushButton*>(QStringLiteral("m_pBtnCopyToWeek"));
    ASSERT_NE(copy, nullptr);
    auto dayCounts = [week] {
        std::vector<size_t> counts;
        for (int day = 0; day < 7; ++day)
            counts.push_back(week->GetDayScene(day)->GetTimeItems().size());
        return counts;
    };
    // The counts of all seven days are compared as a whole, so a copy that was refused halfway
    // through the week would show.
    const std::vector<size_t> before = dayCounts();

    // The loaded ten-segment Tuesday is picked and copied: refused with the drawing road's
    // message, and no day changes.
    T::Reset();
    DoorwardTest::StartGuiTestMode();
    // 04:30 lies in Tuesday's third segment, 04:00-05:00. Clicking it makes Tuesday the selected
    // day, which is the day the copy button takes as its source.
    DoorwardTest::ClickOnScene(tuesday, DayX(tuesday, QTime(4, 30)), y);
    ASSERT_EQ(week->GetSelectedDay(), 1);
    ASSERT_TRUE(copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("A day can hold at most 8 time segments."));
    EXPECT_EQ(dayCounts(), before);

    // Monday's two segments copy to every day, the stored ten included, and are saved as shown.
    DoorwardTest::ClickOnScene(monday, DayX(monday, QTime(9, 0)), y);
    ASSERT_EQ(week->GetSelectedDay(), 0);
    QTest::mouseClick(copy, Qt::LeftButton);
    // The copy replaces what a day held instead of adding to it, so Tuesday goes from ten segments
    // to two.
    EXPECT_EQ(dayCounts(), std::vector<size_t>(7, 2u));
    T::Reset();
    DoorwardTest::StartGuiTestMode();
    QTest::mouseClick(Page().GetWeekPlanEditor()->GetSaveButton(), Qt::LeftButton);
    Deliver();
    ASSERT_EQ(T::Notices().size(), 1u);
    EXPECT_EQ(T::Notices()[0].text, QStringLiteral("Saving parameters succeeded."));
    // Three days stand for the week: the source itself, the day that held ten segments, and the
    // last day.
    for (const char* column : {"monday_time_group", "tuesday_time_group", "sunday_time_group"})
        EXPECT_EQ(Pieces(StoredDay(seeded.p4, column)),
                  QStringList({QStringLiteral("08:00:00-12:00:00"), QStringLiteral("13:00:00-17:00:00")}))
            << column;
}

TEST_F(SchedulePageTest, AtTheSmallestScreenTheWeekEditorsScrollToMidnight)
{
    const DoorwardTest::Seeded seeded = Seed();
    ShowPage();
    auto* scroll = Page().findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    struct Case {
        const char* name;
        int tab;
        TesselGUIToolkit::ScheduleFrame* week;
        QSize fixed;
    };
    const Case cases[] = {
        {"week editor", kWeekPlanTab, Page().GetWeekPlanEditor()->GetTimeSchedule(), QSize(768, 390)},
        {"template preview", kTemplateTab, Page().GetTemplateEditor()->GetWeekPreview(), QSize(768, 365)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClickTab(c.tab);
        if (c.tab == kWeekPlanTab)
            ClickRow(Tree(c.tab), WeekPlanRow(seeded.p4));
        else
            ClickRow(Tree(c.tab), 0); // the enable template: its week plan covers the whole day
        EXPECT_EQ(c.week->size(), c.fixed);
        QScrollBar* bar = scroll->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible());
        ASSERT_GT(bar->maximum(), 0);
        auto* monday = c.week->findChild<QGraphicsView*>(QStringLiteral("ScheduleDayView0"));
        ASSERT_NE(monday, nullptr);
        // Computed anew on each call, since scrolling moves the view within the page. The two
        // pixels taken off the width keep the point inside the viewport.
        const auto endOfDay = [&] {
            return monday->viewport()->mapTo(&Page(), QPoint(monday->viewport()->width() - 2, monday->height() / 2));
        };
        bar->setValue(0);
        // childAt returns the topmost visible child at a point, or null outside the page. Anything
        // but the day's viewport means that the end of the day is out of sight or covered.
        EXPECT_NE(Page().childAt(endOfDay()), monday->viewport()) << "the day's end needs the scroll bar";
        // The operator pages the scroll bar to its end.
        EXPECT_TRUE(DoorwardTest::WaitUntil(
            [&] {
                // Each poll clicks once more, until the bar is at its maximum or the wait runs
                // out. The point lies as far from the right end as the bar is high, and two pixels
                // more, so that it hits the groove and not the arrow button at the end.
                if (bar->value() < bar->maximum())
                    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                      QPoint(bar->width() - bar->height() - 2, bar->height() / 2));
                return bar->value() == bar->maximum();
            },
            3000));
        // The day's end is on screen and nothing covers it.
        EXPECT_EQ(Page().childAt(endOfDay()), monday->viewport())
            << "end of day at x " << endOfDay().x() << " of " << Page().width();
        if (c.tab == kTemplateTab) {
            const auto segments = c.week->GetDayScene(0)->GetTimeItems();
            ASSERT_EQ(segments.size(), 1u);
            EXPECT_EQ(segments[0].timeEnd, QTime(23, 59, 59));
            // The template tab shows a preview and has nothing to draw on, so its case ends here.
            continue;
        }
        // Drawing up to the end and past it gives a segment to the day's last second.
        QWidget* area = monday->viewport();
        const int y = area->height() / 2;
        // A scene x is used as a viewport x, which holds as long as the view shows its scene
        // unscaled and unscrolled.
        const int from = static_cast<int>(DayX(*c.week->GetDayScene(0), QTime(22, 0)));
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(from, y));
        QTest::mouseMove(area, QPoint(area->width() - 1, y));
        // The button is released 20 pixels beyond the right edge, and the end must stop at
        // 23:59:59. QTime has no 24:00, and an end of 00:00 would lie before the start.
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, QPoint(area->width() + 20, y));
        const auto segments = c.week->GetDayScene(0)->GetTimeItems();
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0].timeStart, QTime(22, 0));
        EXPECT_EQ(segments[0].timeEnd, QTime(23, 59, 59));
        QTest::mouseClick(Page().GetWeekPlanEditor()->GetSaveButton(), Qt::LeftButton);
        Deliver();
        // Monday of this plan was empty before the drag, so the stored text is exactly the one
        // drawn segment, with its end unchanged by the save.
        EXPECT_EQ(StoredDay(seeded.p4, "monday_time_group"), "22:00:00-23:59:59");
    }
}
