/*
 * Tests a table with paging controls: the page arithmetic, the jump field, the navigation buttons,
 * and sorting by a click on the header. The total and page go in through UpdatePageInfo or
 * OnPageReset, the controls move the current page, and a signal tells listeners that it changed.
 * The view shows the rows through a sorting proxy, while the model and the double-clicked indexes
 * given back to callers are those of the source. Controls are found by object name, so a renamed
 * control breaks these tests.
 */
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using Doorward::CAdvancedMutiPageWidget;

namespace {

// The name must be that of an existing QLabel child, as findChild returns null for anything else.
QString Text(CAdvancedMutiPageWidget& w, const char* name)
{
    return w.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

bool Enabled(CAdvancedMutiPageWidget& w, const char* name)
{
    return w.findChild<QToolButton*>(QString::fromLatin1(name))->isEnabled();
}

} // namespace

TEST(PagedTableTest, PageArithmetic)
{
    struct Row {
        const char* name;
        bool reset; // OnPageReset(total, pages) instead of UpdatePageInfo(total, page)
        // -1 means that no update is made, which leaves the widget as constructed.
        int total;
        // The total number of pages in a reset row, the current page in the others.
        int pageArg;
        int page;
        const char* shown;
        bool back;    // home and previous enabled
        bool forward; // next and last enabled
    };
    // The rows fit 100 items to a page: 250 items make 3 pages and 1234 make 13. No items still
    // count as page 1 of 1. Fifty items would fill one page, but page 4 is kept and the page count
    // is raised to match, hence 4/4.
    const Row rows[] = {
        {"fresh", false, -1, 0, 1, "1/1", false, false},
        {"middle page", false, 250, 2, 2, "2/3", true, true},
        {"last page", false, 250, 3, 3, "3/3", true, false},
        {"nothing", false, 0, 0, 1, "1/1", false, false},
        {"page beyond the items", false, 50, 4, 4, "4/4", true, false},
        {"reset", true, 1234, 13, 1, "1/13", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAdvancedMutiPageWidget widget;
        // Puts something in the jump field, so that the reset row can show it being emptied.
        widget.findChild<QLineEdit*>(QStringLiteral("m_pPageEditLine"))->setText(QStringLiteral("2"));
        if (row.reset)
            widget.OnPageReset(row.total, row.pageArg);
        else if (row.total >= 0)
            widget.UpdatePageInfo(row.total, row.pageArg);
        EXPECT_EQ(widget.GetCurrentPage(), row.page) << row.name;
        EXPECT_EQ(Text(widget, "m_pShowPageLabel"), QString::fromLatin1(row.shown)) << row.name;
        // The untouched widget shows a sum of 0, so its -1 is raised to 0 for the comparison.
        EXPECT_EQ(Text(widget, "m_pSumLabel"), QString::number(qMax(row.total, 0))) << row.name;
        EXPECT_EQ(Enabled(widget, "m_pHomePageBtn"), row.back) << row.name;
        EXPECT_EQ(Enabled(widget, "m_pPreviousBtn"), row.back) << row.name;
        EXPECT_EQ(Enabled(widget, "m_pNextBtn"), row.forward) << row.name;
        EXPECT_EQ(Enabled(widget, "m_pLastPageBtn"), row.forward) << row.name;
        if (row.reset) {
            EXPECT_TRUE(widget.findChild<QLineEdit*>(QStringLiteral("m_pPageEditLine"))->text().isEmpty());
        }
    }
}

TEST(PagedTableTest, GoTakesOnlyAnotherPageWithinRange)
{
    struct Row {
        const char* name;
        const char* typed;
        int expectedPage; // 0: nothing emitted
    };
    const Row rows[] = {
        {"current page", "2", 0},    {"zero", "0", 0},         {"empty", "", 0}, {"blank", "  ", 0},
        {"beyond the last", "4", 0}, {"another page", "3", 3},
    };
    for (const Row& row : rows) {
        CAdvancedMutiPageWidget widget;
        // A row starts on page 2 of 3, so 2 is the page already shown and 4 is one too far.
        widget.UpdatePageInfo(250, 2);
        QSignalSpy changed(&widget, SIGNAL(SignalPageChanged()));
        auto* edit = widget.findChild<QLineEdit*>(QStringLiteral("m_pPageEditLine"));
        edit->setText(QString::fromLatin1(row.typed)); // the validator is bypassed, as typing "0" would be
        widget.findChild<QPushButton*>(QStringLiteral("m_pJumpBtn"))->click();
        EXPECT_EQ(changed.count(), row.expectedPage ? 1 : 0) << row.name;
        EXPECT_EQ(widget.GetCurrentPage(), row.expectedPage ? row.expectedPage : 2) << row.name;
        // The tool tip takes the typed text even when the jump is refused.
        EXPECT_EQ(edit->toolTip(), QString::fromLatin1(row.typed)) << row.name;
    }
}

TEST(PagedTableTest, NavigationButtonsPageAndHeaderSortsThroughTheProxy)
{
    CAdvancedMutiPageWidget widget;
    // Done before the spy exists, so the three signals counted below come from the three clicks.
    widget.UpdatePageInfo(250, 1);
    QSignalSpy changed(&widget, SIGNAL(SignalPageChanged()));
    widget.findChild<QToolButton*>(QStringLiteral("m_pNextBtn"))->click();
    EXPECT_EQ(widget.GetCurrentPage(), 2);
    widget.findChild<QToolButton*>(QStringLiteral("m_pLastPageBtn"))->click();
    EXPECT_EQ(widget.GetCurrentPage(), 3);
    // Reaching the last page has to refresh the buttons at once, without another UpdatePageInfo.
    EXPECT_FALSE(widget.findChild<QToolButton*>(QStringLiteral("m_pNextBtn"))->isEnabled());
    widget.findChild<QToolButton*>(QStringLiteral("m_pHomePageBtn"))->click();
    EXPECT_EQ(widget.GetCurrentPage(), 1);
    EXPECT_EQ(changed.count(), 3);

    QStandardItemModel model;
    for (const char* name : {"b", "c", "a"})
        model.appendRow(new QStandardItem(QString::fromLatin1(name)));
    widget.SetModel(&model, 1);
    EXPECT_EQ(widget.GetModel(), &model);
    widget.resize(600, 300);
    // The click further down uses header positions, which need the widget laid out.
    widget.show();
    QSignalSpy section(&widget, SIGNAL(SignalSectionClicked(int)));
    QHeaderView* header = widget.GetTreeView()->header();
    // Five pixels into the first section, away from its edges, where a press could start a resize
    // instead of a click.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    ASSERT_EQ(section.count(), 1);
    EXPECT_EQ(section.at(0).at(0).toInt(), 0);
    const QAbstractItemModel* shown = widget.GetTreeView()->model();
    const QString first = shown->index(0, 0).data().toString();
    // Either sort direction passes: ascending puts a first and descending c. The source order b,
    // c, a would put b first, so b means that nothing was sorted.
    EXPECT_TRUE(first == QStringLiteral("a") || first == QStringLiteral("c")) << first.toStdString();
    EXPECT_NE(first, QStringLiteral("b"));

    // Double-clicks come back as source indexes.
    QSignalSpy doubled(&widget, SIGNAL(SignalItemDoubleClicked(QModelIndex)));
    const QModelIndex viewIndex = shown->index(0, 0);
    // The signal is emitted by hand with an index of the view's own model, so the mapping is
    // tested without a real double-click.
    emit widget.GetTreeView()->doubleClicked(viewIndex);
    ASSERT_EQ(doubled.count(), 1);
    // The index sent in belongs to the proxy; finding the source model here proves that it was
    // mapped back.
    EXPECT_EQ(doubled.at(0).at(0).value<QModelIndex>().model(), &model);
}
