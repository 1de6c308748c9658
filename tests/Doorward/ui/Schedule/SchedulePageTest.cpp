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
#include "TesselGUIToolkit/TabWidget.h"
#include "TesselGUIToolkit/ValidateLineEditEx.h"
#include "Viewhub/PublicClientController.h"

#include "Rowvault/Testing.h"

#include "GuiTestMode.h"
#include "ScheduleMgrTestSupport.h"

#include <QCoreApplication>
#include <QImage>
#include <QSet>
#include <QStandardItem>

#include <gtest/gtest.h>

#include <memory>

using namespace Doorward;
using TesselGUIToolkit::CValidateLineEditEx;
namespace T = TesselGUIToolkit::Testing;

namespace {

constexpr int kEngineError = 1;
constexpr int kRight = CScheduleTemplate::kScheduleEditRight;

class SchedulePageTest : public DoorwardTest::CScheduleMgrTest {
protected:
    void SetUp() override
    {
        CScheduleMgrTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        m_controller = TesselGUIToolkit::CObjectSingleton<CPublicClientController>::CreateInstance(nullptr);
    }
    void TearDown() override
    {
        m_page.reset();
        Rowvault::Testing::ClearFailures();
        TesselGUIToolkit::CObjectSingleton<CPublicClientController>::DestroyInstance();
        T::Reset();
        CScheduleMgrTest::TearDown();
    }

    static void Deliver()
    {
        ASSERT_TRUE(Flush());
        QCoreApplication::sendPostedEvents();
    }

    CScheduleTemplate& Page()
    {
        if (!m_page)
            m_page = std::make_unique<CScheduleTemplate>(nullptr);
        return *m_page;
    }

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

    CPublicClientController* m_controller = nullptr;
    std::unique_ptr<CScheduleTemplate> m_page;
};

} // namespace

TEST_F(SchedulePageTest, StartsOnTheBuiltInWeekPlanAndComesFirstOfTheSchedulePages)
{
    Seed();
    EXPECT_EQ(Page().GetFrameName(), QStringLiteral("ScheduleFrame"));
    EXPECT_EQ(Page().GetFrameTitle(), QStringLiteral("Schedule Template"));
    EXPECT_EQ(Page().GetTabWidget()->count(), 3);
    EXPECT_EQ(Page().GetTabWidget()->currentIndex(), 0);
    EXPECT_EQ(Page().GetTabWidget()->tabText(2), QStringLiteral("Template"));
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
    std::unique_ptr<CBaseFrame> second(factories[1]());
    EXPECT_EQ(second->GetFrameName(), QStringLiteral("ScheduleFrame"));
}

TEST_F(SchedulePageTest, WithoutTheRightNothingCanBeEditedUntilItIsRegained)
{
    const DoorwardTest::Seeded seeded = Seed();
    m_controller->SetAcsOperRight(kRight, false);
    EXPECT_FALSE(Page().HasRight()); // asked at creation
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
    Page().RefreshRights();
    for (int tab = 0; tab < 3; ++tab) {
        EXPECT_TRUE(Tree(tab)->GetAddButton()->isEnabled()) << tab;
        EXPECT_TRUE(NameEdit(tab)->isEnabled()) << tab;
    }
    EXPECT_EQ(NameEdit(0)->text(), QStringLiteral("Office hours"));
    EXPECT_TRUE(Page().GetTemplateEditor()->GetSaveButton()->isEnabled());
}

TEST_F(SchedulePageTest, LeavingATabWithEditsAsksOnce)
{
    struct Case {
        const char* name;
        int tab;
        int row;            // -1: the tab's first row as the page selects it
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
        m_page.reset();
        FreshStart();
        T::Reset();
        DoorwardTest::StartGuiTestMode();
        Seed();
        Page().GetTabWidget()->setCurrentIndex(c.tab);
        Tree(c.tab)->SelectRow(c.row, false);
        const QString before = NameEdit(c.tab)->text();
        if (c.edit)
            NameEdit(c.tab)->setText(typed);
        T::ScriptAnswers({c.answer});
        if (c.failing)
            Rowvault::Testing::FailNext(c.failing, kEngineError);
        Page().GetTabWidget()->setCurrentIndex((c.tab + 1) % 3);
        Rowvault::Testing::ClearFailures();
        EXPECT_EQ(static_cast<int>(T::Messages().size()), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(T::Messages()[0].lines.join(QString()), QStringLiteral("Save new settings?"));
        }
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
    WeekPlans();
    HolidayGroups();
    Templates();
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    Page().RefreshRights();
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    Page().GetTabWidget()->setCurrentIndex(1);
    EXPECT_FALSE(NameEdit(1)->isEnabled());
    EXPECT_FALSE(Page().GetHolidayGroupEditor()->GetAddHolidayButton()->isEnabled());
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
    for (int y = 0; y < image.height(); y += 7) {
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8);
}
