/*
 * Tests the panel that shows chosen hosts as buttons in a grid, with a label counting checked and
 * listed hosts. Button texts come from a simulated site behind the registered device manager, and
 * buttons are placed once the panel has a device model. Delete and clear first put up a question
 * whose answer the test scripts beforehand; the change signal follows a confirmed answer and not a
 * declined one.
 */
#include "ui/Common/SelectedHostWidget.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/ToolPushButton.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "FakeDeviceList.h"
#include "GuiTestMode.h"

#include <map>

using Doorward::CSelectedHostWidget;
namespace T = TesselGUIToolkit::Testing;

namespace {

// Five controllers are added out of guid order, so a sorted result can be told from one in the
// given order.
class SelectedHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        for (const char* g : {"g5", "g3", "g1", "g4", "g2"})
            m_devices.Add(g, std::string("Controller ") + g);
    }
    void TearDown() override { T::Reset(); }
    static QString Label(CSelectedHostWidget& w)
    {
        return w.findChild<TesselGUIToolkit::CLabel*>(QStringLiteral("m_pSelectNumLabel"))->text();
    }
    static TesselGUIToolkit::CToolPushButton* Delete(CSelectedHostWidget& w)
    {
        return w.findChild<TesselGUIToolkit::CToolPushButton*>(QStringLiteral("m_pDeleteButton"));
    }
    // Gives the column as x and the row as y. A button that is not in the grid has index -1 and
    // yields (-1, -1).
    static QPoint Cell(CSelectedHostWidget& w, const std::string& guid)
    {
        int row = -1, col = -1, rs = 0, cs = 0;
        const int at = w.GetHostGrid()->indexOf(w.GetHostButton(guid));
        if (at >= 0)
            w.GetHostGrid()->getItemPosition(at, &row, &col, &rs, &cs);
        return QPoint(col, row);
    }

    // As a fixture member it outlives the panel local to a test, so the device manager stays
    // registered until that panel is gone.
    DoorwardTest::CFakeDeviceList m_devices;
    QStandardItemModel m_model;
    const std::vector<std::string> m_five{"g5", "g3", "g1", "g4", "g2"};
};

} // namespace

TEST_F(SelectedHostTest, ListsHostsInAGridThatFollowsTheWidth)
{
    CSelectedHostWidget panel;
    EXPECT_EQ(Label(panel), QStringLiteral("Selected Host(0/0)"));
    EXPECT_FALSE(Delete(panel)->isEnabled());

    panel.SetHosts(m_five); // no device model yet: counted, not placed
    EXPECT_EQ(Label(panel), QStringLiteral("Selected Host(0/5)"));
    EXPECT_EQ(panel.GetHostGrid()->count(), 0);

    panel.SetDeviceModel(&m_model);
    panel.SetHosts(m_five);
    EXPECT_EQ(panel.GetHostButton("g3")->text(), QStringLiteral("Controller g3"));
    // Five hosts start in four columns: the fourth, g4, ends the first row and the fifth, g2,
    // begins the second.
    EXPECT_EQ(Cell(panel, "g4"), QPoint(3, 0));
    EXPECT_EQ(Cell(panel, "g2"), QPoint(0, 1));
    struct Row {
        int width;
        int columns;
    };
    for (const Row& row : {Row{320, 2}, Row{120, 1}, Row{900, 6}}) {
        // The event is sent by hand with its own size, so the column count has to follow the
        // event's width and the window need not be shown.
        QResizeEvent event(QSize(row.width, 110), panel.size());
        QCoreApplication::sendEvent(&panel, &event);
        EXPECT_EQ(panel.GetColumnCount(), row.columns) << row.width;
    }
    // The last width left six columns, so all five hosts now fit in one row.
    EXPECT_EQ(Cell(panel, "g2"), QPoint(4, 0));
}

TEST_F(SelectedHostTest, AnUnknownHostIsSkippedAndTheRestKept)
{
    CSelectedHostWidget panel;
    panel.SetDeviceModel(&m_model);
    panel.SetHosts({"g1", "gone", "g2"});
    EXPECT_EQ(panel.GetSelectedHosts(), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(Label(panel), QStringLiteral("Selected Host(0/2)"));
}

TEST_F(SelectedHostTest, DeleteAndClearAskFirst)
{
    CSelectedHostWidget panel;
    panel.SetDeviceModel(&m_model);
    panel.SetHosts(m_five);
    QSignalSpy changed(&panel, SIGNAL(SignalSelectHostChanged()));
    panel.GetHostButton("g5")->click();
    panel.GetHostButton("g1")->click();
    EXPECT_EQ(Label(panel), QStringLiteral("Selected Host(2/5)"));
    EXPECT_TRUE(Delete(panel)->isEnabled());

    // Answer 0 declines the question and 1 confirms it.
    T::ScriptAnswers({0});
    Delete(panel)->click();
    EXPECT_EQ(panel.GetSelectedHosts(), m_five);
    EXPECT_EQ(changed.count(), 0);

    T::ScriptAnswers({1});
    Delete(panel)->click();
    // The remaining hosts come back in guid order; in the order given they would be g3, g4, g2.
    EXPECT_EQ(panel.GetSelectedHosts(), (std::vector<std::string>{"g2", "g3", "g4"}));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Label(panel), QStringLiteral("Selected Host(0/3)"));
    EXPECT_FALSE(Delete(panel)->isEnabled());
    // The declined attempt counts too, since the question is asked before anything is removed.
    ASSERT_EQ(T::Messages().size(), 2u);
    EXPECT_EQ(T::Messages()[1].title, QStringLiteral("Info"));
    EXPECT_EQ(T::Messages()[1].lines.value(0), QStringLiteral("Sure delete?"));

    T::ScriptAnswers({1, 1});
    panel.OnClearAllBtnClicked();
    EXPECT_TRUE(panel.GetSelectedHosts().empty());
    panel.OnClearAllBtnClicked(); // an empty panel, confirmed, still reports
    // One confirmed delete and two confirmed clears make three.
    EXPECT_EQ(changed.count(), 3);
    EXPECT_EQ(T::Messages().back().lines.value(0), QStringLiteral("Sure delete all hosts?"));
}
