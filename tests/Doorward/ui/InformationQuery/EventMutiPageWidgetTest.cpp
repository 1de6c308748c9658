/*
 * Checks the pager of a result table: how a total and a page size become a page count, labels and
 * button states, and what the owner is told when the operator moves. The owner hands in the total
 * and the page through SetPageInfo; a move first changes the page and then sends a signal whose
 * code says what was used. The tests reach the child widgets by object name, so those names must
 * stay in step with the pager's form.
 */
#include "ui/InformationQuery/ACSInfomation/EventMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>

#include <gtest/gtest.h>

using Doorward::CEventMutiPageWidget;

namespace {

// The name must exist in the pager: findChild returns null for an unknown one, and the pointer is
// used at once.
QString Label(CEventMutiPageWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

QPushButton* Button(CEventMutiPageWidget& w, const char* name)
{
    return w.findChild<QPushButton*>(QString::fromLatin1(name));
}

} // namespace

TEST(EventPagerTest, SetPageInfo)
{
    struct Row {
        const char* name;
        int perPage;
        int total;
        int page;
        int shownPage;
        const char* label;
        bool back; // home and previous enabled
        bool on;   // next and last enabled
    };
    // The page count is the total divided by the page size, rounded up, and is neither below 1 nor
    // below the page asked for. So 250 events at 100 a page give 3 pages, none at all give 1/1,
    // and page 5 of 150 events shows as 5/5. The back buttons work from page 2 on, the forward
    // ones while the page is below the count.
    const Row rows[] = {
        {"nothing found", 100, 0, 1, 1, "1/1", false, false},
        {"page 0 counts as 1", 100, 250, 0, 1, "1/3", false, true},
        {"one batch and a page more", 100, 2100, 20, 20, "20/21", true, true},
        {"page beyond the events", 100, 150, 5, 5, "5/5", true, false},
        {"page size 0 counts as 1", 0, 3, 2, 2, "2/3", true, true},
        {"page size -4 counts as 1", -4, 2, 1, 1, "1/2", false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CEventMutiPageWidget pager;
        pager.SetItemsPerPage(r.perPage);
        pager.SetPageInfo(r.total, r.page);
        EXPECT_EQ(pager.GetCurrentPage(), r.shownPage);
        EXPECT_EQ(Label(pager, "m_pSumLabel"), QString::number(r.total));
        EXPECT_EQ(Label(pager, "m_pShowPageLabel"), QString::fromLatin1(r.label));
        EXPECT_EQ(Button(pager, "m_pHomePageBtn")->isEnabled(), r.back);
        EXPECT_EQ(Button(pager, "m_pPreviousBtn")->isEnabled(), r.back);
        EXPECT_EQ(Button(pager, "m_pNextBtn")->isEnabled(), r.on);
        EXPECT_EQ(Button(pager, "m_pLastPageBtn")->isEnabled(), r.on);
    }
}

TEST(EventPagerTest, ButtonsMoveThePageBeforeTheOwnerHearsOfIt)
{
    CEventMutiPageWidget pager;
    pager.SetPageInfo(250, 1);
    std::vector<std::pair<int, QString>> heard;
    // The label is read inside the slot, so each entry keeps what the pager showed at the moment
    // of the signal. A pager that sent the signal first and moved afterwards would leave the old
    // page here.
    QObject::connect(&pager, &CEventMutiPageWidget::SignalPageChanged,
                     [&](int button) { heard.emplace_back(button, Label(pager, "m_pShowPageLabel")); });
    struct Step {
        const char* button;
        int code;
        int page;
    };
    // The codes are 0 for home, 1 for previous, 2 for next and 3 for last. A typed page number
    // comes as 4 and a new page size as 5, as the checks further down show.
    const Step steps[] = {
        {"m_pNextBtn", 2, 2}, {"m_pLastPageBtn", 3, 3}, {"m_pPreviousBtn", 1, 2}, {"m_pHomePageBtn", 0, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.button);
        heard.clear();
        QTest::mouseClick(Button(pager, s.button), Qt::LeftButton);
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].first, s.code);
        EXPECT_EQ(heard[0].second, QStringLiteral("%1/3").arg(s.page));
        EXPECT_EQ(pager.GetCurrentPage(), s.page);
    }

    auto* edit = pager.findChild<QLineEdit*>(QStringLiteral("m_pPageEditLine"));
    heard.clear();
    edit->setText(QStringLiteral("1"));
    QTest::keyClick(edit, Qt::Key_Return); // the current page: nothing
    EXPECT_TRUE(heard.empty());
    edit->setText(QStringLiteral("3"));
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, 4);
    EXPECT_EQ(pager.GetCurrentPage(), 3);
    EXPECT_EQ(edit->toolTip(), QStringLiteral("3"));
}

TEST(EventPagerTest, PageSizeBoxAndFitToView)
{
    CEventMutiPageWidget pager;
    QStandardItemModel model(0, 2);
    pager.SetModel(&model, 0);
    pager.resize(600, 400);
    pager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pager));
    pager.SetPageInfo(40, 1);
    QSignalSpy spy(&pager, &CEventMutiPageWidget::SignalPageChanged);
    pager.SetPageSizeOptions({{20, QStringLiteral("20")}, {0, QStringLiteral("Fit")}, {50, QStringLiteral("50")}});
    pager.SetPageSizeIndex(2); // ascending: 0, 20, 50
    // Filling the box sends nothing; the one signal comes from choosing the size. At 50 a page the
    // 40 events fit on a single page, hence 1/1.
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 5);
    EXPECT_EQ(pager.GetItemsPerPage(), 50);
    EXPECT_EQ(Label(pager, "m_pShowPageLabel"), QStringLiteral("1/1"));
    pager.SetPageSizeIndex(0); // fit to a view without rows: never below one a page
    EXPECT_GE(pager.GetItemsPerPage(), 1);
    pager.SetPageSizeIndex(7); // beyond the box: the first option
    EXPECT_EQ(pager.findChild<QComboBox*>(QStringLiteral("m_pPageCmbBox"))->currentIndex(), 0);
}

TEST(EventPagerTest, DeviceSourceKeepsOnlyPreviousAndNext)
{
    CEventMutiPageWidget pager;
    pager.show();
    // isVisible is true only while every ancestor is shown too, so the pager has to be on screen
    // before its controls can be checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pager));
    pager.HidePageControls();
    for (const char* name : {"m_pHomePageBtn", "m_pLastPageBtn", "m_pJumpBtn"})
        EXPECT_FALSE(pager.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    for (const char* name :
         {"m_pPageLabel", "m_pShowPageLabel", "m_pSumLabel", "m_pTotal", "label_2", "m_pPageEditLine"})
        EXPECT_FALSE(pager.findChild<QWidget*>(QString::fromLatin1(name))->isVisible()) << name;
    EXPECT_TRUE(Button(pager, "m_pPreviousBtn")->isVisible());
    EXPECT_TRUE(Button(pager, "m_pNextBtn")->isVisible());
    pager.ShowPageControls(true);
    EXPECT_TRUE(Button(pager, "m_pHomePageBtn")->isVisible());
    EXPECT_TRUE(pager.findChild<QWidget*>(QStringLiteral("m_pPageEditLine"))->isVisible());
    pager.ShowPageControls(false);
    EXPECT_FALSE(pager.findChild<QWidget*>(QStringLiteral("widget_3"))->isVisible());
}
