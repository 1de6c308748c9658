/*
 * Drives the card list model, its filtering pop-up and the combo box that shows it, against stores
 * filled with a small fixed set of persons and cards. The fixture inserts the rows and loads the
 * stores first, so a model built in a test body starts with three listed cards. A change made
 * through the card or person manager reaches the model by way of the notify loop, so a test has to
 * settle that loop before it reads rows. Other tests call the model's notice handler directly,
 * filter through the search field, or click and type into shown widgets.
 */
#include "GuiTestMode.h"
#include "PersonelTestSupport.h"

#include "logical/Personel/CardManager.h"
#include "logical/Personel/FixedText.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/ACSInfomation/CardPersonModel.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBox.h"
#include "ui/InformationQuery/ACSInfomation/SelectCardComboBoxViewContainer.h"

#include "Keel/MessageLoopForNotify.h"
#include "Keel/Singleton.h"
#include "TesselGUIToolkit/SearchLineEdit.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeView.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <map>

using namespace Doorward;

namespace {

// Rows as "name|card no" texts, in row order.
QStringList Rows(const QAbstractItemModel& model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << model.index(r, 0).data().toString() + QLatin1Char('|') + model.index(r, 1).data().toString();
    return rows;
}

// Ann holds two cards and Bob one. C-orphan names a holder who is not in the person store and
// C-nobody names none, so five stored cards give three listed rows. The three listed numbers all
// contain 12, but only 1201 begins with it, which the filter test relies on.
class CardPickerTest : public DoorwardTest::CPersonelStoreTest {
protected:
    void SetUp() override
    {
        CPersonelStoreTest::SetUp();
        DoorwardTest::StartGuiTestMode();
        InsertPersonelRow("P-ann", "Ann", "1");
        InsertPersonelRow("P-bob", "Bob", "2");
        InsertCardRow("C-1", "P-ann", "1201");
        InsertCardRow("C-2", "P-bob", "3412");
        InsertCardRow("C-3", "P-ann", "5120");
        InsertCardRow("C-orphan", "P-gone", "7777");
        InsertCardRow("C-nobody", "", "8888");
        // The inserted rows have to be in place before this call, which reads them into the
        // managers.
        LoadStores();
    }
    void TearDown() override
    {
        TesselGUIToolkit::Testing::Reset();
        CPersonelStoreTest::TearDown();
    }
    static CCardManager* Cards() { return Keel::CSingleton<CCardManager>::Instance(); }
    static void Settle()
    {
        // ASSERT_TRUE returns only from this helper, so after a failed flush the calling test is
        // marked as failed but still runs on to its own checks.
        ASSERT_TRUE(Keel::CMessageLoopForNotify::Instance()->Flush(DoorwardTest::kLoopWaitMs));
        // Several rounds are run so that events posted while earlier ones were handled are worked
        // off as well.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // The rows by card id, each as "name|card no|role 1356 of both columns|role 1359 of both".
    static std::map<QString, QString> RowsById(const QAbstractItemModel& model)
    {
        // Keyed by card id, so the order of the rows plays no part in a comparison. Two rows with
        // the same id would fall together into one entry.
        std::map<QString, QString> out;
        for (int r = 0; r < model.rowCount(); ++r) {
            const QModelIndex a = model.index(r, 0), b = model.index(r, 1);
            // Seven fields in all: both display texts, the number and the name as read by role
            // from either column, and the person id from column 0. Card C-1 gives
            // "Ann|1201|1201|1201|Ann|Ann|P-ann". That both columns answer the roles alike lets a
            // caller use whichever cell of the row it holds.
            out[a.data(CCardPersonModel::CardIDRole).toString()] =
                QStringList{a.data().toString(),
                            b.data().toString(),
                            a.data(CCardPersonModel::CardNoRole).toString(),
                            b.data(CCardPersonModel::CardNoRole).toString(),
                            a.data(CCardPersonModel::PersonelNameRole).toString(),
                            b.data(CCardPersonModel::PersonelNameRole).toString(),
                            a.data(CCardPersonModel::PersonelIDRole).toString()}
                    .join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(CardPickerTest, TheModelListsTheCardsOfKnownPersonsWithTheirRoles)
{
    CCardPersonModel model;
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::EditRole).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::EditRole).toString(), QStringLiteral("Card No."));
    const std::map<QString, QString> expected{
        {"C-1", "Ann|1201|1201|1201|Ann|Ann|P-ann"},
        {"C-2", "Bob|3412|3412|3412|Bob|Bob|P-bob"},
        {"C-3", "Ann|5120|5120|5120|Ann|Ann|P-ann"},
    };
    EXPECT_EQ(RowsById(model), expected) << "cards without a known holder are not listed";
}

// Each row: what happens at the stores, then the rows by id that the model shows.
TEST_F(CardPickerTest, TheModelFollowsTheStoresNotices)
{
    // One model lives through the whole table, so each row starts from what the rows before it
    // left. The rows can't be reordered or run alone: the card added by the first one is expected
    // until the last one deletes it.
    CCardPersonModel model;
    struct Row {
        const char* name;
        std::function<void()> act;
        std::map<QString, QString> expected;
        const char* lastRow = nullptr; // the card number of the last row, when it matters
    };
    // The id of the added card is known only once the first row has run. Until then the expected
    // maps name it "*added", and the loop below swaps in this string. The lambdas capture it by
    // reference for the same reason.
    std::string added;
    const Row rows[] = {
        {"a card of a known person is appended",
         [&] {
             int32_t error = 0;
             CardInfo info = DoorwardTest::MakeCardInfo("P-bob", "9900");
             ASSERT_TRUE(Cards()->AddCard(info, error));
             added = FixedText(info.CardID);
         },
         {{"C-1", "Ann|1201|1201|1201|Ann|Ann|P-ann"},
          {"C-2", "Bob|3412|3412|3412|Bob|Bob|P-bob"},
          {"C-3", "Ann|5120|5120|5120|Ann|Ann|P-ann"},
          {"*added", "Bob|9900|9900|9900|Bob|Bob|P-bob"}},
         "9900"},
        {"a card of nobody known is not",
         [&] {
             // The store accepts this card although its holder is unknown, and the model must
             // leave it out: the expected rows are the same as in the step before.
             int32_t error = 0;
             CardInfo info = DoorwardTest::MakeCardInfo("P-nobody", "9901");
             ASSERT_TRUE(Cards()->AddCard(info, error));
         },
         {{"C-1", "Ann|1201|1201|1201|Ann|Ann|P-ann"},
          {"C-2", "Bob|3412|3412|3412|Bob|Bob|P-bob"},
          {"C-3", "Ann|5120|5120|5120|Ann|Ann|P-ann"},
          {"*added", "Bob|9900|9900|9900|Bob|Bob|P-bob"}},
         "9900"},
        {"a deleted card's row goes",
         [&] { ASSERT_TRUE(Cards()->DeleteCard("C-1")); },
         {{"C-2", "Bob|3412|3412|3412|Bob|Bob|P-bob"},
          {"C-3", "Ann|5120|5120|5120|Ann|Ann|P-ann"},
          {"*added", "Bob|9900|9900|9900|Bob|Bob|P-bob"}},
         "9900"},
        {"a new number shows in the text and in the value picked",
         [&] { ASSERT_TRUE(Cards()->ModifyCardNo("C-3", "5121")); },
         {{"C-2", "Bob|3412|3412|3412|Bob|Bob|P-bob"},
          {"C-3", "Ann|5121|5121|5121|Ann|Ann|P-ann"},
          {"*added", "Bob|9900|9900|9900|Bob|Bob|P-bob"}},
         "9900"},
        {"a renamed person is renamed in every row",
         [&] { ASSERT_TRUE(Personels()->NotifyPersonelNameChanged("P-bob", "Robert")); },
         {{"C-2", "Robert|3412|3412|3412|Robert|Robert|P-bob"},
          {"C-3", "Ann|5121|5121|5121|Ann|Ann|P-ann"},
          {"*added", "Robert|9900|9900|9900|Robert|Robert|P-bob"}},
         "9900"},
        {"the last row deleted, then the first",
         [&] {
             // Both deletions are made before the one Settle of this step, so the model has to
             // work through two removals in a row and end with C-3 alone.
             ASSERT_TRUE(Cards()->DeleteCard(added));
             ASSERT_TRUE(Cards()->DeleteCard("C-2"));
         },
         {{"C-3", "Ann|5121|5121|5121|Ann|Ann|P-ann"}},
         "5121"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        // The act changes the stores only. Without this wait the model could still show the rows
        // of the step before.
        Settle();
        std::map<QString, QString> expected;
        for (const auto& [id, text] : row.expected)
            expected[id == QStringLiteral("*added") ? QString::fromStdString(added) : id] = text;
        EXPECT_EQ(RowsById(model), expected);
        // Guards the index below, which would ask for row -1 in an empty model.
        ASSERT_GT(model.rowCount(), 0);
        EXPECT_EQ(model.index(model.rowCount() - 1, 1).data().toString(), QString::fromLatin1(row.lastRow));
    }
}

// The handler is called here while the stores stay as they are, which separates what the model
// takes from a notice from what it looks up in a store. The steps share one model and build on one
// another.
TEST_F(CardPickerTest, NoticesCalledDirectly)
{
    CCardPersonModel model;
    using CardParam = orvane::ICardMgrObserver::Param;
    using PersonParam = orvane::IPersonelManagerObserver::Param;
    struct Row {
        const char* name;
        std::function<void()> notify;
        QStringList expected; // "name|card no" of every row, sorted
    };
    const Row rows[] = {
        {"an added card already listed adds nothing",
         [&] {
             model.OnNotify(CardParam{orvane::ICardMgrObserver::CardAdded, "C-2"});
         },
         {"Ann|1201", "Ann|5120", "Bob|3412"}},
        {"a deleted card that is not listed removes nothing",
         [&] {
             model.OnNotify(CardParam{orvane::ICardMgrObserver::CardDeleted, "C-orphan"});
         },
         {"Ann|1201", "Ann|5120", "Bob|3412"}},
        {"a deleted card: only its row goes, even while the card is still kept",
         [&] {
             // The store still holds C-1, so the row must go by the id in the notice alone. That
             // the card is kept is also what lets the last step list it again.
             model.OnNotify(CardParam{orvane::ICardMgrObserver::CardDeleted, "C-1"});
         },
         {"Ann|5120", "Bob|3412"}},
        {"a number notice of a card not listed changes nothing",
         [&] {
             model.OnNotify(CardParam{orvane::ICardMgrObserver::CardNoChanged, "C-orphan"});
         },
         {"Ann|5120", "Bob|3412"}},
        {"a name notice takes the new name from the notice",
         [&] {
             model.OnNotify(PersonParam{orvane::IPersonelManagerObserver::PersonelNameChanging, "P-ann", "", "Anna"});
         },
         {"Anna|5120", "Bob|3412"}},
        {"other person notices change nothing",
         [&] {
             // The text "X" stands where a name change carries its new name. Bob's row must not
             // take it over from a notice of another kind.
             model.OnNotify(PersonParam{orvane::IPersonelManagerObserver::PersonelDeleted, "P-bob", "", "X"});
         },
         {"Anna|5120", "Bob|3412"}},
        {"other card notices change nothing",
         [&] {
             model.OnNotify(CardParam{7, "C-2"});
         },
         {"Anna|5120", "Bob|3412"}},
        {"an added card of a known person",
         [&] {
             // Only the earlier notice said Anna; the person store still holds Ann. The row added
             // now takes its name from the store, so two cards of one person show as Anna|5120 and
             // Ann|1201.
             model.OnNotify(CardParam{orvane::ICardMgrObserver::CardAdded, "C-1"});
         },
         {"Anna|5120", "Ann|1201", "Bob|3412"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.notify();
        // The notices came by direct call, so there is no notify loop to flush, only Qt's own
        // queue.
        QCoreApplication::processEvents();
        QStringList shown = Rows(model);
        // Sorting takes the row order out of the comparison; the order is looked at once, after
        // the loop. Since "a" sorts before "|", Anna|5120 comes before Ann|1201 in the expected
        // list.
        shown.sort();
        EXPECT_EQ(shown, row.expected);
    }
    // The last card added is the last row, with the name the person store holds.
    EXPECT_EQ(Rows(model).last(), QStringLiteral("Ann|1201"));
}

// Typing in the search field filters the proxy and moves the view to the first match. Each such
// move is reported once by the pop-up's signal, and a filter without a match reports nothing.
TEST_F(CardPickerTest, FilterAndSearchNext)
{
    CSelectCardComboBoxViewContainer popup;
    QSortFilterProxyModel* proxy = popup.GetProxyModel();
    TesselGUIToolkit::CTreeView* view = popup.GetTreeView();
    TesselGUIToolkit::CSearchLineEdit* search = popup.GetSearchLineEdit();
    EXPECT_EQ(popup.minimumHeight(), 250);
    EXPECT_TRUE(popup.windowFlags().testFlag(Qt::Popup));
    EXPECT_EQ(search->maxLength(), 32);
    // Sorting by card number fixes the row order whatever order the cards were loaded in: 1201,
    // 3412, 5120. Proxy row 0 is then the smallest number that matches.
    proxy->sort(1, Qt::AscendingOrder);
    QSignalSpy current(&popup, &CSelectCardComboBoxViewContainer::SignalCurrentIndexChanged);
    struct Row {
        const char* name;
        QString filter;
        QStringList shown; // card numbers in ascending order
    };
    // The text is taken as a regular expression and tried on both columns: "^12" keeps 1201 alone,
    // and "Bo" keeps 3412 through its holder Bob. A lone "(" is no valid expression, so it has to
    // fall back to a plain search, which finds nothing until Bob is renamed further down.
    const Row rows[] = {
        {"two digits anywhere in any column", QStringLiteral("12"), {"1201", "3412", "5120"}},
        {"a regular expression", QStringLiteral("^12"), {"1201"}},
        {"names too", QStringLiteral("Bo"), {"3412"}},
        {"case counts", QStringLiteral("bo"), {}},
        {"a lone bracket is looked for literally", QStringLiteral("("), {}},
        {"nothing filters nothing", QString(), {"1201", "3412", "5120"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Cleared before the text changes, so that the count below belongs to this filter alone.
        current.clear();
        search->setText(row.filter);
        QStringList shown;
        for (int r = 0; r < proxy->rowCount(); ++r)
            shown << proxy->index(r, 1).data().toString();
        EXPECT_EQ(shown, row.shown);
        if (row.shown.isEmpty()) {
            EXPECT_FALSE(view->currentIndex().isValid());
            EXPECT_EQ(current.count(), 0);
        } else {
            EXPECT_EQ(view->currentIndex(), proxy->index(0, 0));
            ASSERT_EQ(current.count(), 1);
            EXPECT_EQ(current.at(0).at(0).value<QModelIndex>(), proxy->index(0, 0));
        }
    }
    // A holder whose name holds a bracket is found by it.
    ASSERT_TRUE(Personels()->NotifyPersonelNameChanged("P-bob", "Bob (night)"));
    // The new name reaches the model through the notify loop, so the bracket can be found only
    // after this.
    Settle();
    search->setText(QStringLiteral("("));
    ASSERT_EQ(proxy->rowCount(), 1);
    EXPECT_EQ(proxy->index(0, 1).data().toString(), QStringLiteral("3412"));

    // Return steps to the next row, and from the last back to the first.
    search->setText(QStringLiteral("12"));
    ASSERT_EQ(proxy->rowCount(), 3);
    current.clear();
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(search, Qt::Key_Return);
        visited.push_back(view->currentIndex().row());
        EXPECT_EQ(view->currentIndex().column(), 0);
    }
    // The filter has made row 0 current, so four presses go to rows 1 and 2, wrap round to 0 and
    // reach 1 again.
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1}));
    EXPECT_EQ(current.count(), 4);
    search->setText(QStringLiteral("nothing"));
    current.clear();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(current.count(), 0) << "no rows, no step";
}

TEST_F(CardPickerTest, PickingARowFillsTheBoxByItsMode)
{
    QWidget window;
    window.resize(400, 100);
    auto* cards = new CSelectCardComboBox(&window, 0);
    auto* names = new CSelectCardComboBox(&window, 1);
    cards->SetSelectMode(false);
    names->SetSelectMode(true);
    cards->setGeometry(10, 10, 180, 24);
    names->setGeometry(200, 10, 180, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    struct Row {
        const char* name;
        CSelectCardComboBox* box;
        QString cardNo; // of the row clicked
        QString text;   // the box then holds
    };
    const Row rows[] = {
        {"card mode", cards, QStringLiteral("3412"), QStringLiteral("3412")},
        {"name mode", names, QStringLiteral("5120"), QStringLiteral("Ann")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CSelectCardComboBoxViewContainer* popup = row.box->GetViewContainer();
        row.box->showPopup();
        ASSERT_TRUE(popup->isVisible());
        EXPECT_GE(popup->height(), 250);
        EXPECT_EQ(popup->width(), row.box->width());
        QModelIndex target;
        QSortFilterProxyModel* proxy = popup->GetProxyModel();
        // The row is found by the number in column 1, but the index clicked is in column 0, which
        // shows the name. In card mode the box must still take 3412, so the pick goes by the row
        // and the box's mode, not by the text of the clicked cell.
        for (int r = 0; r < proxy->rowCount(); ++r)
            if (proxy->index(r, 1).data().toString() == row.cardNo)
                target = proxy->index(r, 0);
        ASSERT_TRUE(target.isValid());
        emit popup->GetTreeView()->clicked(target);
        EXPECT_EQ(row.box->currentText(), row.text);
        EXPECT_FALSE(popup->isVisible());
        EXPECT_TRUE(popup->GetSearchLineEdit()->text().isEmpty());
    }
    // Opening on a held value makes its row the current one.
    cards->lineEdit()->setText(QStringLiteral("5120"));
    cards->showPopup();
    EXPECT_EQ(cards->GetViewContainer()->GetTreeView()->currentIndex().data(CCardPersonModel::CardNoRole).toString(),
              QStringLiteral("5120"));
    cards->hidePopup();
    names->lineEdit()->setText(QStringLiteral("Bob"));
    names->showPopup();
    EXPECT_EQ(names->GetViewContainer()->GetTreeView()->currentIndex().data().toString(), QStringLiteral("Bob"));
    // A filter typed in the pop-up is cleared when it closes.
    names->GetViewContainer()->GetSearchLineEdit()->setText(QStringLiteral("An"));
    names->hidePopup();
    // "An" matches Ann's two cards, so three rows instead of two show that closing the pop-up
    // removed the filter as well as the text.
    EXPECT_EQ(names->GetViewContainer()->GetProxyModel()->rowCount(), 3);
}

// The card numbers a picker's pop-up lists, sorted.
QStringList CardNos(CSelectCardComboBox* box)
{
    QSortFilterProxyModel* proxy = box->GetViewContainer()->GetProxyModel();
    QStringList nos;
    for (int r = 0; r < proxy->rowCount(); ++r)
        nos << proxy->index(r, 1).data().toString();
    nos.sort();
    return nos;
}

// The operator opens a picker with a click on its arrow.
void ClickArrow(CSelectCardComboBox* box)
{
    // The place of the arrow is asked of the style, so the click lands on it under whichever style
    // the test runs. initFrom fills only the general fields of an option, so editable has to be
    // set by hand: a style may lay out an editable box differently.
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = true;
    const QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
}

TEST_F(CardPickerTest, ThePickersShareOneListBuiltOnTheFirstPopUpAndKeptCurrent)
{
    QWidget window;
    window.resize(400, 100);
    auto* cards = new CSelectCardComboBox(&window, 0);
    auto* names = new CSelectCardComboBox(&window, 1);
    cards->SetSelectMode(false);
    names->SetSelectMode(true);
    cards->setGeometry(10, 10, 180, 24);
    names->setGeometry(200, 10, 180, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_FALSE(cards->GetViewContainer()->HasModel()) << "no list before a pop-up";
    EXPECT_FALSE(names->GetViewContainer()->HasModel());

    // A card added after the start, before any pop-up, is listed by the first one.
    int32_t error = 0;
    CardInfo early = DoorwardTest::MakeCardInfo("P-bob", "9900");
    ASSERT_TRUE(Cards()->AddCard(early, error));
    Settle();
    ClickArrow(cards);
    ASSERT_TRUE(cards->GetViewContainer()->isVisible());
    EXPECT_TRUE(cards->GetViewContainer()->HasModel());
    EXPECT_FALSE(names->GetViewContainer()->HasModel()) << "the other picker takes the list on its own pop-up";
    EXPECT_EQ(CardNos(cards), (QStringList{"1201", "3412", "5120", "9900"}));
    cards->hidePopup();

    ClickArrow(names);
    ASSERT_TRUE(names->GetViewContainer()->isVisible());
    EXPECT_EQ(names->GetViewContainer()->GetModel(), cards->GetViewContainer()->GetModel()) << "one list for both";
    names->hidePopup();

    // Once built, the list follows the stores for both pickers.
    CardInfo late = DoorwardTest::MakeCardInfo("P-ann", "9901");
    // Both changes are made while the pop-ups are closed. The list of 1201, 3412, 5120 and 9900
    // has to become 1201, 5120, 9900 and 9901 without being built again by the test.
    ASSERT_TRUE(Cards()->AddCard(late, error));
    ASSERT_TRUE(Cards()->DeleteCard("C-2"));
    Settle();
    for (CSelectCardComboBox* box : {cards, names}) {
        SCOPED_TRACE(box == cards ? "card picker" : "name picker");
        ClickArrow(box);
        ASSERT_TRUE(box->GetViewContainer()->isVisible());
        EXPECT_EQ(CardNos(box), (QStringList{"1201", "5120", "9900", "9901"}));
        box->hidePopup();
    }
}

TEST_F(CardPickerTest, WhatTheLineEditsAccept)
{
    CSelectCardComboBox cards(nullptr, 0);
    CSelectCardComboBox names(nullptr, 1);
    cards.SetSelectMode(false);
    names.SetSelectMode(true);
    EXPECT_EQ(cards.toolTip(), QStringLiteral("Only numbers and X are accepted."));
    struct Row {
        const char* name;
        CSelectCardComboBox* box;
        QString typed;
        QString kept;
    };
    const QString digits21 = QStringLiteral("123456789012345678901");
    const QString name40 = QString(40, QLatin1Char('n'));
    // A refused character is dropped and the typing goes on, so "1a2-b3 y4" leaves 1234 instead of
    // stopping at the first letter.
    const Row rows[] = {
        {"digits and both x", &cards, QStringLiteral("12x3X4"), QStringLiteral("12x3X4")},
        {"other letters and signs refused", &cards, QStringLiteral("1a2-b3 y4"), QStringLiteral("1234")},
        {"a 21st character refused", &cards, digits21, digits21.left(20)},
        {"a name with signs", &names, QStringLiteral("O'Hara 100% <b>"), QStringLiteral("O'Hara 100% <b>")},
        {"at most 32 characters of a name", &names, name40, name40.left(32)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.box->lineEdit()->clear();
        // The text is typed key by key because QLineEdit holds typed input to a validator, but not
        // a text handed to setText.
        QTest::keyClicks(row.box->lineEdit(), row.typed);
        EXPECT_EQ(row.box->currentText(), row.kept);
    }
    // Both fields allow 32 characters by length, so the stop at 20 digits in the card box comes
    // from a separate check on what is typed.
    EXPECT_EQ(cards.lineEdit()->maxLength(), 32);
    EXPECT_EQ(names.lineEdit()->maxLength(), 32);
}

} // namespace
