/*
 * Drives the dialog in which reader modes are picked from a left list of optional modes into a
 * right list of chosen ones. The tests fill a widget through SetOptionalModes and
 * SetSelectedModes, select rows with Choose, click the form's buttons or emit the view's own
 * signal, and read the outcome back through Selected. Messages to the user are read from the
 * shared notice store, which SetUp empties before each test. The static mode texts and icons are
 * checked without a widget.
 */
#include "ui/AdvancedConfig/ReaderAuthModeButton.h"
#include "ui/AdvancedConfig/ReaderAuthModeWidget.h"

#include "GuiTestMode.h"

#include "TesselGUIToolkit/ItemDataRole.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/StandardItemModel.h"
#include "TesselGUIToolkit/TableView.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/UiSingleton.h"
#include "Viewhub/InformationMgr.h"

#include <QItemSelectionModel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using Doorward::CReaderAuthModeButton;
using Doorward::CReaderAuthModeWidget;
namespace T = TesselGUIToolkit::Testing;

Viewhub::CInformationMgr* Info()
{
    return TesselGUIToolkit::CUiSingleton<Viewhub::CInformationMgr>::Instance();
}

std::vector<int> Selected(const CReaderAuthModeWidget& w)
{
    std::vector<int> out;
    w.GetSelectedModes(out);
    return out;
}

// Selects the given rows of a list, in this order.
void Choose(TesselGUIToolkit::CTableView* view, const std::vector<int>& rows)
{
    // The flag used below only adds to a selection, so rows from an earlier call would stay
    // selected without this. An empty list therefore leaves nothing selected, which the tests use
    // to provoke the "Please choose" notice.
    view->selectionModel()->clearSelection();
    // Rows are selected one call at a time because the add button is expected to follow the order
    // of selection, not the order of the rows.
    for (int row : rows)
        view->selectionModel()->select(view->model()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

class ReaderAuthModeWidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DoorwardTest::StartGuiTestMode();
        Info()->ClearNotices();
    }
    void TearDown() override { T::Reset(); }
    // With no notice the string is empty, so a table row that expects none can simply compare with
    // "".
    QString LastNotice() const { return Info()->Notices().empty() ? QString() : Info()->Notices().back().text; }
};

TEST_F(ReaderAuthModeWidgetTest, ModeTextsAndIconsFollowTheModeTable)
{
    struct Row {
        int mode;
        const char* text;
    };
    // Only some numbers have a text: 25, 99 and 101 give an empty one although 24 and 100 have
    // theirs, so a lookup must not fall back to a neighbour or fail on a gap or a negative mode.
    const Row rows[] = {{0, ""},
                        {1, ""},
                        {2, "SwingCardAndPasswordType"},
                        {3, "SwingCardType"},
                        {14, "Face"},
                        {24, "SwipecardOrFaceOrPwd"},
                        {25, ""},
                        {99, ""},
                        {100, "ResrvedType"},
                        {101, ""},
                        {-3, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        EXPECT_EQ(row.text, CReaderAuthModeWidget::ModeText(row.mode).toStdString());
    }
    for (int mode : {0, 1, 25, 100, -1})
        EXPECT_TRUE(CReaderAuthModeButton::ModeIcon(mode).isNull()) << mode;
    CReaderAuthModeButton button;
    EXPECT_EQ(0, button.GetMode());
    button.SetMode(14);
    EXPECT_EQ(14, button.GetMode());
}

// Both lists show their one column 200 pixels wide once they hold their rows, also after the
// optional modes are given again and rows are added to the chosen list.
TEST_F(ReaderAuthModeWidgetTest, BothListsColumnsAre200PixelsWideOnceTheyHoldRows)
{
    CReaderAuthModeWidget w;
    w.show();
    w.SetOptionalModes({3, 2, 5, 8, 14, 13, 19, 9, 10});
    w.SetSelectedModes({3, 14});
    TesselGUIToolkit::CTableView* optional = w.Form().m_pAllConfigTreeView;
    TesselGUIToolkit::CTableView* chosen = w.Form().m_pAddedConfigTreeView;
    // An ASSERT inside a lambda leaves only the lambda, so the test goes on after a failed check.
    // The row count comes first because index(0, 0) of an empty model is invalid and has no
    // rectangle to measure.
    auto check = [](TesselGUIToolkit::CTableView* view, const char* which) {
        SCOPED_TRACE(which);
        ASSERT_GT(view->model()->rowCount(), 0);
        EXPECT_EQ(200, view->columnWidth(0));
        EXPECT_EQ(200, view->visualRect(view->model()->index(0, 0)).width());
    };
    check(optional, "optional");
    check(chosen, "chosen");
    // The optional list now holds only 14 and 13, so row 1 is mode 13; the chosen 3, 14 must
    // survive the new list and become 3, 14, 13.
    w.SetOptionalModes({14, 13});
    Choose(optional, {1});
    w.Form().m_pAddPushButton->click();
    ASSERT_EQ((std::vector<int>{3, 14, 13}), Selected(w));
    check(optional, "optional, given again");
    check(chosen, "chosen, after an add");
}

TEST_F(ReaderAuthModeWidgetTest, AddKeepsAtMostEightAndSkipsModesAlreadyChosen)
{
    struct Row {
        const char* name;
        std::vector<int> selected;
        std::vector<int> chosenRows; // rows of the optional list 3,2,5,8,14,13,19,9,10
        std::vector<int> expected;
        const char* notice = "";
    };
    // Row numbers index the optional list. In the first case rows 7 and 0 are modes 9 and 3: 7 + 2
    // = 9 exceeds eight, so nothing is added, although 3 is already chosen and 9 alone would fit.
    // In the second, rows 6, 1, 3 are modes 19, 2, 8; 2 is skipped and the result is 3, 2, 19, 8.
    const Row rows[] = {
        {"seven chosen plus two refused",
         {3, 2, 5, 8, 14, 13, 19},
         {7, 0},
         {3, 2, 5, 8, 14, 13, 19},
         "No more reader authentication mode can be added."},
        {"the one already chosen is skipped, the rest in selection order", {3, 2}, {6, 1, 3}, {3, 2, 19, 8}},
        {"up to eight", {3, 2, 5, 8, 14, 13}, {6, 7}, {3, 2, 5, 8, 14, 13, 19, 9}},
        {"nothing chosen", {3}, {}, {3}, "Please choose reader authentication modes."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A table row that expects no notice would otherwise read the one left by the row before
        // it.
        Info()->ClearNotices();
        CReaderAuthModeWidget w;
        w.SetOptionalModes({3, 2, 5, 8, 14, 13, 19, 9, 10});
        w.SetSelectedModes(row.selected);
        Choose(w.Form().m_pAllConfigTreeView, row.chosenRows);
        w.Form().m_pAddPushButton->click();
        EXPECT_EQ(row.expected, Selected(w));
        EXPECT_EQ(row.notice, LastNotice().toStdString());
        EXPECT_EQ(9, w.OptionalModel()->rowCount()) << "the left list never changes";
    }
}

TEST_F(ReaderAuthModeWidgetTest, DeleteRemovesExactlyTheChosenRows)
{
    CReaderAuthModeWidget w;
    w.SetOptionalModes({3, 2, 5, 8, 14, 13, 19});
    w.SetSelectedModes({3, 2, 5, 8, 14, 13, 19});
    // The rows are given out of order on purpose: 5, 0, 3 are modes 13, 3, 8. Removing them in
    // that order without allowing for the shift after row 0 goes would take 14 instead of 8.
    Choose(w.Form().m_pAddedConfigTreeView, {5, 0, 3});
    w.Form().m_pDeletePushButton->click();
    EXPECT_EQ((std::vector<int>{2, 5, 14, 19}), Selected(w));
    EXPECT_TRUE(w.Form().m_pDeletePushButton->isEnabled());
    // Deleting with nothing selected leaves the list alone and only posts a notice; the button
    // stays enabled as long as the list has rows.
    Choose(w.Form().m_pAddedConfigTreeView, {});
    w.Form().m_pDeletePushButton->click();
    EXPECT_EQ("Please choose reader authentication modes.", LastNotice().toStdString());
    Choose(w.Form().m_pAddedConfigTreeView, {0, 1, 2, 3});
    w.Form().m_pDeletePushButton->click();
    EXPECT_TRUE(Selected(w).empty());
    EXPECT_FALSE(w.Form().m_pDeletePushButton->isEnabled());
}

TEST_F(ReaderAuthModeWidgetTest, ArrowsMoveRowsButNotPastTheEnds)
{
    CReaderAuthModeWidget w;
    w.SetSelectedModes({3, 2, 5});
    auto* view = w.Form().m_pAddedConfigTreeView;
    auto* model = w.SelectedModel();
    // Emits the view's signal directly, so no mouse position over an icon is needed. IconRole1
    // stands for the up arrow and IconRole2 for the down arrow.
    auto click = [&](int row, TesselGUIToolkit::CItemDataRole role) {
        emit view->SignalClicked(model->index(row, 0), role);
    };
    struct Row {
        const char* name;
        int row;
        TesselGUIToolkit::CItemDataRole role;
        std::vector<int> expected;
    };
    // The cases share one widget and build on each other: 3, 2, 5 becomes 3, 5, 2 and then 5, 3,
    // 2. Reordering or inserting a case changes what the later ones must expect.
    const Row rows[] = {
        {"up on the first row", 0, TesselGUIToolkit::IconRole1, {3, 2, 5}},
        {"down on the last row", 2, TesselGUIToolkit::IconRole2, {3, 2, 5}},
        {"up on the last row", 2, TesselGUIToolkit::IconRole1, {3, 5, 2}},
        {"down on the first row", 0, TesselGUIToolkit::IconRole2, {5, 3, 2}},
        {"another role", 1, TesselGUIToolkit::IconRole3, {5, 3, 2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        click(row.row, row.role);
        EXPECT_EQ(row.expected, Selected(w));
        // Moving a row must carry its whole dressing along, so arrows, hints, text and the
        // read-only state are checked on each row after every click, also when nothing moved.
        for (int r = 0; r < model->rowCount(); ++r) {
            const QModelIndex index = model->index(r, 0);
            EXPECT_EQ(2, index.data(TesselGUIToolkit::IconLayoutRole).toInt());
            EXPECT_EQ("Up", index.data(TesselGUIToolkit::IconHintRole1).toString().toStdString());
            EXPECT_EQ("Down", index.data(TesselGUIToolkit::IconHintRole2).toString().toStdString());
            EXPECT_EQ(CReaderAuthModeWidget::ModeText(row.expected[r]), index.data().toString());
            EXPECT_FALSE(model->itemFromIndex(index)->isEditable());
        }
    }
}

TEST_F(ReaderAuthModeWidgetTest, ConfirmAcceptsAndGivesTheListInOrder)
{
    // The empty list is a case of its own: confirming with no mode chosen is accepted too.
    for (const std::vector<int>& list : {std::vector<int>{14, 3}, std::vector<int>{}}) {
        SCOPED_TRACE("selected " + testing::PrintToString(list));
        CReaderAuthModeWidget w;
        EXPECT_EQ("Config Reader Authentication Mode", w.GetTitle().toStdString());
        EXPECT_EQ(QSize(600, 300), w.size());
        EXPECT_EQ("Optional modes:", w.Form().m_pAllConfigLabel->GetText().toStdString());
        // Mode 0 has no text but still takes up a row, so the third row exists and reads as empty.
        w.SetOptionalModes({3, 14, 0});
        EXPECT_EQ("", w.OptionalModel()->index(2, 0).data().toString().toStdString());
        w.SetSelectedModes(list);
        // The handler has to be in place before exec, as it is what presses Confirm while the
        // dialog runs.
        T::SetExecHandler([](QDialog* d) { T::ClickConfirm(d); });
        EXPECT_EQ(QDialog::Accepted, w.exec());
        EXPECT_EQ(list, Selected(w));
    }
}

} // namespace
