#include "controller/Auxiliary/SortFilterModel.h"

#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

using Doorward::CSortFilterModel;

namespace {

// Rows: (check state, name, remark); an empty text leaves the cell without data.
struct Cell {
    int check;
    const char* name;
    const char* remark;
};

void Fill(QStandardItemModel& model, std::initializer_list<Cell> rows)
{
    model.setColumnCount(3);
    for (const Cell& row : rows) {
        QList<QStandardItem*> items{new QStandardItem, new QStandardItem, new QStandardItem};
        if (row.check >= 0)
            items[0]->setData(row.check, Qt::CheckStateRole);
        if (*row.name)
            items[1]->setData(QString::fromLatin1(row.name), Qt::DisplayRole);
        if (*row.remark)
            items[2]->setData(QString::fromLatin1(row.remark), Qt::DisplayRole);
        model.appendRow(items);
    }
}

} // namespace

TEST(SortFilterModelTest, FilterRules)
{
    struct Row {
        const char* name;
        const char* pattern;
        int keyColumn;
        QList<int> unfiltered;
        int expectedRows;
    };
    // Rows: "Door A"/"east", "Gate"/"door side", empty/empty.
    const Row rows[] = {
        {"empty pattern shows all", "", -1, {1, 2}, 3},
        {"key column matches", "Door", 1, {}, 2}, // the row without data stays
        {"key column unfiltered shows all", "Door", 1, {1}, 3},
        {"missing key column shows all", "Door", 7, {}, 3},
        {"all columns", "door", -1, {}, 1}, // case-sensitive: only "door side"
        {"all columns, remark left out", "door", -1, {2}, 0},
        {"all columns, a row without data is hidden", ".*", -1, {}, 2},
    };
    for (const Row& row : rows) {
        QStandardItemModel source;
        Fill(source, {{-1, "Door A", "east"}, {-1, "Gate", "door side"}, {-1, "", ""}});
        CSortFilterModel proxy;
        proxy.setSourceModel(&source);
        proxy.SetUnfilteredColumns(row.unfiltered);
        proxy.setFilterKeyColumn(row.keyColumn);
        proxy.setFilterRegExp(QRegExp(QString::fromLatin1(row.pattern)));
        EXPECT_EQ(proxy.rowCount(), row.expectedRows) << row.name;
    }
}

TEST(SortFilterModelTest, UnsortableColumnsKeepTheOrderAndHideTheIndicator)
{
    QStandardItemModel source;
    Fill(source, {{-1, "b", ""}, {-1, "a", ""}});
    CSortFilterModel proxy;
    proxy.setSourceModel(&source);
    proxy.SetUnsortableColumns({1});
    QSignalSpy sorted(&proxy, &CSortFilterModel::SignalSort);
    QSignalSpy indicator(&proxy, &CSortFilterModel::SignalSortIndicatorShown);
    proxy.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 1).data().toString(), QStringLiteral("b"));
    EXPECT_EQ(sorted.count(), 0);
    ASSERT_EQ(indicator.count(), 1);
    EXPECT_FALSE(indicator.at(0).at(0).toBool());
    proxy.SetUnsortableColumns({});
    proxy.sort(1, Qt::AscendingOrder);
    EXPECT_EQ(proxy.index(0, 1).data().toString(), QStringLiteral("a"));
    EXPECT_EQ(sorted.count(), 1);
    EXPECT_TRUE(indicator.at(1).at(0).toBool());
}

TEST(SortFilterModelTest, CheckedRowCount)
{
    QStandardItemModel source;
    Fill(source, {{Qt::Checked, "a", ""}, {Qt::PartiallyChecked, "b", ""}, {Qt::Unchecked, "c", ""}});
    CSortFilterModel proxy;
    proxy.setSourceModel(&source);
    QSignalSpy counts(&proxy, &CSortFilterModel::SignalCheckNumber);

    struct Step {
        const char* name;
        std::function<void()> act;
        QList<int> expected; // the numbers announced by this step
    };
    const Step steps[] = {
        {"check a row", [&] { source.item(2, 0)->setData(Qt::Checked, Qt::CheckStateRole); }, {2}},
        {"partial does not count", [&] { source.item(0, 0)->setData(Qt::PartiallyChecked, Qt::CheckStateRole); }, {1}},
        {"text cell change announces nothing", [&] { source.item(1, 1)->setText(QStringLiteral("x")); }, {}},
        {"filter hides the checked row",
         [&] {
             proxy.setFilterKeyColumn(1);
             proxy.setFilterRegExp(QStringLiteral("^[ab]"));
         },
         {0}},
        {"removing the last rows",
         [&] {
             proxy.setFilterRegExp(QString());
             source.removeRows(0, 3);
         },
         {0}},
    };
    for (const Step& step : steps) {
        counts.clear();
        step.act();
        QList<int> got;
        for (const QList<QVariant>& args : counts)
            got << args.at(0).toInt();
        if (!step.expected.isEmpty()) {
            ASSERT_FALSE(got.isEmpty()) << step.name;
            EXPECT_EQ(got.last(), step.expected.last()) << step.name;
        } else {
            EXPECT_TRUE(got.isEmpty()) << step.name;
        }
    }
}
