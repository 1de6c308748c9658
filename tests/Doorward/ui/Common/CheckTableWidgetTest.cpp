/*
 * Drives the two check tables through cell checks and header clicks and checks that no more rows
 * end up checked than the maximum allows. The fixture resets the toolkit around each test and
 * empties the host's notice recorder, a singleton that every table here reports to. A test adds
 * unchecked rows, sets the maximum, acts, then compares the checked rows and the recorded notices.
 */
#include "ui/Common/CheckTableWidgetEx.h"

#include "TesselGUIToolkit/HeaderView.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "TesselGUIToolkit/TreeViewModel.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using Doorward::CCheckTableWidget;
using Doorward::CCheckTableWidgetEx;
namespace T = TesselGUIToolkit::Testing;

namespace {

class CheckTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        T::Reset();
        T::SetTestMode(true);
        Notices()->ClearNotices();
    }
    void TearDown() override { T::Reset(); }
    static Viewhub::CInformationMgr* Notices()
    {
        return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
    }

    static void AddRows(CCheckTableWidget& table, int n)
    {
        for (int i = 0; i < n; ++i) {
            // The new item lands in row i, so it must be added before SetCheckState can address
            // that row.
            table.AddBottomLevelItem()->SetText(0, QString::number(i));
            table.SetCheckState(i, 0, false);
        }
    }
    static QList<int> Checked(CCheckTableWidget& table)
    {
        QList<int> rows;
        // toBool() is true for any non-zero state, so a partially checked row is listed as well.
        for (int r = 0; r < table.GetRowCount(); ++r)
            if (table.GetIndex(r, 0).data(Qt::CheckStateRole).toBool())
                rows << r;
        return rows;
    }
};

} // namespace

TEST_F(CheckTableTest, MaximumRules)
{
    struct Row {
        const char* name;
        int rows;
        std::function<void(CCheckTableWidget&)> act;
        QList<int> checked;
        int notices;
    };
    const Row rows[] = {
        {"header checks only the maximum",
         10,
         [](CCheckTableWidget& t) { t.OnHeadClicked(Qt::Checked); },
         {0, 1, 2},
         1},
        {"a fourth hand check is undone",
         5,
         [](CCheckTableWidget& t) {
             // Rows 0 to 2 use up the maximum of 3; the check on row 3 is taken back and raises
             // the single notice.
             for (int r = 0; r < 4; ++r)
                 t.SetCheckState(r, 0, true);
         },
         {0, 1, 2},
         1},
        {"header unchecked",
         5,
         [](CCheckTableWidget& t) {
             t.SetCheckState(1, 0, true);
             t.OnHeadClicked(Qt::Unchecked);
         },
         {},
         0},
        {"partial counts as checked",
         5,
         [](CCheckTableWidget& t) {
             t.GetModel()->setData(t.GetIndex(0, 0), Qt::PartiallyChecked, Qt::CheckStateRole);
             for (int r = 1; r < 4; ++r)
                 t.SetCheckState(r, 0, true);
         },
         {0, 1, 2},
         1},
        {"header partial does nothing", 5, [](CCheckTableWidget& t) { t.OnHeadClicked(Qt::PartiallyChecked); }, {}, 0},
    };
    for (const Row& row : rows) {
        // The recorder outlives the table, so without this the notice of one case would be counted
        // in the next.
        Notices()->ClearNotices();
        CCheckTableWidget table;
        AddRows(table, row.rows);
        table.SetMaxCheckNum(3);
        row.act(table);
        EXPECT_EQ(Checked(table), row.checked) << row.name;
        // Asserted rather than expected, because the lines below read element 0.
        ASSERT_EQ(static_cast<int>(Notices()->Notices().size()), row.notices) << row.name;
        if (row.notices) {
            EXPECT_EQ(Notices()->Notices()[0].text, QStringLiteral("Reach maximum number 3.")) << row.name;
            EXPECT_EQ(Notices()->Notices()[0].parent.data(), &table) << row.name;
        }
    }
    // Only the host's recorder holds these notices.
    EXPECT_TRUE(T::Notices().empty());
}

TEST_F(CheckTableTest, HeaderIsTakenOverOnceAndLeftAloneWithoutAMaximum)
{
    CCheckTableWidgetEx table;
    EXPECT_EQ(table.GetModel()->columnCount(), 2);
    AddRows(table, 4);
    auto* header = qobject_cast<TesselGUIToolkit::CHeaderView*>(table.header());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->IsCheckable(0));
    EXPECT_TRUE(header->IsAutoCheckEnabled());

    // Setting the same maximum twice and then another must not stack handlers; the last value, 3,
    // is the one that counts.
    table.SetMaxCheckNum(2);
    table.SetMaxCheckNum(2);
    table.SetMaxCheckNum(3);
    EXPECT_FALSE(header->IsAutoCheckEnabled());
    // The maximum can be read back from the header data of column 0.
    EXPECT_EQ(table.GetModel()->headerData(0, Qt::Horizontal, Qt::UserRole + 1).toInt(), 3);
    // One connection per signal: a header click checks the rows once and shows one notice.
    emit header->SignalHeadClicked(Qt::Checked);
    // Four rows against a maximum of 3 leave row 3 unchecked.
    EXPECT_EQ(Checked(table), (QList<int>{0, 1, 2}));
    EXPECT_EQ(Notices()->Notices().size(), 1u);
}
