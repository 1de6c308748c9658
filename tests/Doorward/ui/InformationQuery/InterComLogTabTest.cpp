/*
 * Checks the shared helpers that turn a table of columns into a tree model with headers, cells and
 * an action column, then checks the headers and sort mark of three log tabs. The first test calls
 * the helpers directly, in the order they depend on each other: the model is created from the
 * table, attached to a view and a search widget, and only then filled with records. The second
 * test builds the tabs from a parameter list and reads what their finished views report. Both
 * compare headers as one joined string, so a missing, extra or swapped title shows in a single
 * comparison.
 */
#include "ui/InformationQuery/InterComInfo/DialInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/InterComLogTab.h"
#include "ui/InformationQuery/InterComInfo/NoticeInfoQueryWnd.h"
#include "ui/InformationQuery/InterComInfo/UnlockInfoQueryWnd.h"

#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/MultiPageTableView.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/TreeViewModel.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Doorward;
using TesselGUIToolkit::CTreeViewItem;

struct Record {
    QString name;
    int number = 0;
};

// An entry's place in this vector is its section in the model, so the indexes 0 to 3 used by the
// test follow this order. The static keeps the returned reference valid between calls.
const std::vector<InterComLogTab::Column<Record>>& Table()
{
    static const std::vector<InterComLogTab::Column<Record>> table{
        {"Name", [](CTreeViewItem& item, int c, const Record& r) { item.SetText(c, r.name); }},
        {"Number",
         [](CTreeViewItem& item, int c, const Record& r) {
             item.SetText(c, QString::number(r.number));
             // The number is kept twice, as display text and as an integer under UserRole, so the
             // test reads Bob's value back both as "12" and as 12.
             item.SetData(c, Qt::UserRole, r.number);
         }},
        // No fill: the column stays empty.
        {"Spare", nullptr},
        {"Open", [](CTreeViewItem& item, int c, const Record& r) { item.SetData(c, Qt::UserRole + 7, r.name); }, true},
    };
    return table;
}

// The titled headers, joined by "|" (the model keeps one untitled column of its own after them).
std::string HeaderTexts(const QAbstractItemModel* model)
{
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString text = model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Untitled sections are dropped without leaving a gap, so the joined text proves the order
        // of the titles but not their section numbers.
        if (!text.isEmpty())
            texts << text;
    }
    return texts.join('|').toStdString();
}

TEST(InterComLogTabTest, TheColumnTableGivesHeadersCellsAndTheActionColumn)
{
    // The view and the search widget are children of this widget, and so is the model, as checked
    // below. They are created with new and need no delete of their own.
    QWidget tab;
    auto* table = new TesselGUIToolkit::CMultiPageTableView(&tab);
    auto* search = new TesselGUIToolkit::CLocationViewWidget(&tab);
    // "Open" is the entry whose last field is true, and it stands fourth, so the zero-based answer
    // is 3.
    ASSERT_EQ(InterComLogTab::ActionColumn(Table()), 3);
    TesselGUIToolkit::CTreeViewModel* model =
        InterComLogTab::CreateModel(&tab, InterComLogTab::Headers(Table()), InterComLogTab::ActionColumn(Table()));
    // The last argument is the column to sort by at first; the sort indicator checks below expect
    // it on section 1, descending.
    InterComLogTab::AttachModel(model, table, search, 1);

    EXPECT_EQ(static_cast<QObject*>(model)->parent(), &tab);
    EXPECT_EQ(HeaderTexts(model), "Name|Number|Spare|Open");
    for (int c = 0; c < 4; ++c) {
        // The value is the sum of two Qt alignment flags: AlignLeft is 1 and AlignVCenter is 128.
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), 129) << "column " << c;
        // Only the action column's header is drawn black.
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::ForegroundRole).isValid(), c == 3) << "column " << c;
    }
    EXPECT_EQ(model->headerData(3, Qt::Horizontal, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(table->GetTableView()->header()->sortIndicatorSection(), 1);
    EXPECT_EQ(table->GetTableView()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

    InterComLogTab::ShowRecords(model, Table(), std::vector<Record>{{"ann", 3}, {"bob", 12}});
    ASSERT_EQ(model->rowCount(), 2);
    QStringList names;
    for (int r = 0; r < 2; ++r)
        names << model->index(r, 0).data().toString();
    // Sorted before comparing, so that the check does not depend on the row order the view's sort
    // leaves behind.
    names.sort();
    EXPECT_EQ(names, (QStringList{"ann", "bob"}));
    for (int r = 0; r < 2; ++r) {
        const QString name = model->index(r, 0).data().toString();
        // The expected number is worked out from the name in the same row, so cells that landed in
        // the wrong record's row are caught whatever the row order.
        const int number = name == "ann" ? 3 : 12;
        EXPECT_EQ(model->index(r, 1).data().toString(), QString::number(number)) << name.toStdString();
        EXPECT_EQ(model->index(r, 1).data(Qt::UserRole).toInt(), number) << name.toStdString();
        EXPECT_TRUE(model->index(r, 2).data().toString().isEmpty()) << name.toStdString();
        // The action column's fill stores its value under its own role and sets no text, so it has
        // to be read back by that role.
        EXPECT_EQ(model->index(r, 3).data(Qt::UserRole + 7).toString(), name) << name.toStdString();
    }

    // A later query replaces the rows; an empty one leaves none.
    InterComLogTab::ShowRecords(model, Table(), std::vector<Record>{{"cy", 1}});
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->index(0, 0).data().toString(), "cy");
    InterComLogTab::ShowRecords(model, Table(), std::vector<Record>{});
    EXPECT_EQ(model->rowCount(), 0);
}

// The three log tabs keep their own headers through the shared table.
struct TabRow {
    const char* name;
    // Creates the tab, hands its ownership to the given pointer and returns the tab's table. The
    // pointer must outlive each use of the table.
    std::function<TesselGUIToolkit::CMultiPageTableView*(std::unique_ptr<QWidget>&)> make;
    QStringList headers;
    // Zero-based section that carries the descending mark: 1 is "Start Time" for Dial, 0 is "Time"
    // for Unlock and 2 is "Send time" for Notice.
    int sortColumn = 0;
};

class InterComLogTabHeadersTest : public ::testing::TestWithParam<TabRow> {};

TEST_P(InterComLogTabHeadersTest, TheTabShowsItsColumnsNewestFirst)
{
    std::unique_ptr<QWidget> tab;
    TesselGUIToolkit::CMultiPageTableView* table = GetParam().make(tab);
    // Both pointers are tested in one fatal check, since the lines below dereference the table and
    // its model.
    ASSERT_TRUE(table && table->GetTableView()->model()) << GetParam().name;
    EXPECT_EQ(HeaderTexts(table->GetTableView()->model()), GetParam().headers.join('|').toStdString())
        << GetParam().name;
    const QHeaderView* header = table->GetTableView()->header();
    EXPECT_EQ(header->sortIndicatorSection(), GetParam().sortColumn) << GetParam().name;
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder) << GetParam().name;
}

// The holder takes ownership before the table is asked for, so the tab is freed with it in each
// case. The raw pointer stays usable because the holder owns the same object.
template <class W> TesselGUIToolkit::CMultiPageTableView* Make(std::unique_ptr<QWidget>& holder)
{
    auto* w = new W;
    holder.reset(w);
    return w->GetTable();
}

// The last argument names each case after its row, such as Dial. GoogleTest needs these names to
// be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Tabs, InterComLogTabHeadersTest,
    ::testing::Values(
        TabRow{"Dial", &Make<CDialInfoQueryWnd>,
               QStringList{"Dial Type", "Start Time", "Duration", "Device Type", "Device Name", "Orgnization Name"}, 1},
        TabRow{"Unlock", &Make<CUnlockInfoQueryWnd>,
               QStringList{"Time", "Unlock Type", "Device Type", "Card No. / Device No.", "Snapshot"}, 0},
        TabRow{"Notice", &Make<CNoticeInfoQueryWnd>,
               QStringList{"Receiver", "Subject", "Send time", "Information type", "Send State", "Operation"}, 2}),
    [](const ::testing::TestParamInfo<TabRow>& info) { return std::string(info.param.name); });

} // namespace
