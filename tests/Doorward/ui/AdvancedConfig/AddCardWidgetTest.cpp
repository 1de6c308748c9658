#include "ui/AdvancedConfig/AddCardWidget.h"

#include "GuiTestMode.h"

#include "TesselGUIToolkit/FilterLineEdit.h"
#include "TesselGUIToolkit/Label.h"
#include "TesselGUIToolkit/PasswordLineEdit.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/Testing.h"
#include "TesselGUIToolkit/TreeViewItem.h"
#include "ui/AdvancedConfig/SetCardPassWordWidget.h"
#include "ui/InformationQuery/AdvancedMutiPageWidget.h"
#include "ui/InformationQuery/MultiTreeView.h"

#include <QColor>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Doorward::CAddCardWidget;
namespace T = TesselGUIToolkit::Testing;

// The opener's list: card "C<i>" (ids "ID-<i>", persons "Person <i>"), passwords by row.
std::unique_ptr<TesselGUIToolkit::CTreeViewModel> Cards(int n, const std::function<QString(int)>& password = nullptr)
{
    auto model = std::make_unique<Doorward::CACCAddCardPWAuthModel>();
    QList<TesselGUIToolkit::CTreeViewItem*> rows;
    for (int i = 0; i < n; ++i) {
        auto* item = new TesselGUIToolkit::CTreeViewItem();
        item->SetText(0, QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')));
        item->SetData(0, CAddCardWidget::kCardIdRole, QStringLiteral("ID-%1").arg(i));
        item->SetText(1, QStringLiteral("Person %1").arg(i));
        item->SetText(2, password ? password(i) : QString());
        item->SetData(3, 436, QStringLiteral("icon"));
        rows << item;
    }
    model->insertRows(0, rows);
    return model;
}

class AddCardWidgetTest : public ::testing::Test {
protected:
    void SetUp() override { DoorwardTest::StartGuiTestMode(); }
    void TearDown() override
    {
        m_picker.reset();
        m_cards.reset();
        T::Reset();
    }
    CAddCardWidget& Open(int n, int mode, const std::function<QString(int)>& password = nullptr)
    {
        m_cards = Cards(n, password);
        m_picker = std::make_unique<CAddCardWidget>();
        m_picker->ClearSelectedIndexes();
        m_picker->SetOperationText(QStringLiteral("Please select card to add:"));
        m_picker->ClearFilterText();
        m_picker->SetCardModel(m_cards.get(), mode);
        return *m_picker;
    }
    Doorward::CMultiTreeView* View() { return m_picker->MultiPageWidget()->GetTreeView(); }
    QAbstractItemModel* Shown() { return View()->model(); }
    QStringList Column(int column)
    {
        QStringList out;
        for (int r = 0; r < Shown()->rowCount(); ++r)
            out << Shown()->index(r, column).data().toString();
        return out;
    }
    // What the filter edit reports on a change (typing would start the clear button's fade,
    // which needs a running event loop to end).
    void Filter(const QString& text) { emit m_picker->FilterLineEdit()->SignalFilterChanged(text); }
    void Next() { m_picker->MultiPageWidget()->findChild<QToolButton*>(QStringLiteral("m_pNextBtn"))->click(); }
    void Select(const std::vector<int>& rows)
    {
        View()->selectionModel()->clearSelection();
        for (int r : rows)
            View()->selectionModel()->select(Shown()->index(r, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString LastNotice() const { return T::Notices().empty() ? QString() : T::Notices().back().text; }
    QColor Colour(int shownRow, int column)
    {
        return Shown()->index(shownRow, column).data(Qt::ForegroundRole).value<QColor>();
    }
    // Clicks the edit icon of a shown row and types into the password dialog, confirming each text.
    void EditPassword(int shownRow, const QStringList& typed)
    {
        T::SetExecHandler([typed](QDialog* dialog) {
            auto* edit = qobject_cast<Doorward::CSetCardPassWordWidget*>(dialog);
            ASSERT_NE(nullptr, edit);
            for (const QString& text : typed) {
                edit->GetPassWordLineEdit()->setText(text);
                T::ClickConfirm(dialog);
                if (!dialog->isVisible())
                    return;
            }
            T::ClickCancel(dialog);
        });
        emit View()->SignalClicked(Shown()->index(shownRow, 3), TesselGUIToolkit::CItemDataRole(436));
        T::SetExecHandler(nullptr);
    }

    std::unique_ptr<TesselGUIToolkit::CTreeViewModel> m_cards;
    std::unique_ptr<CAddCardWidget> m_picker;
};

TEST_F(AddCardWidgetTest, ListsAHundredRowsAPageAndCopiesOnlyAboveAHundred)
{
    struct Row {
        int cards;
        std::vector<int> pages; // rows on each page
        bool copied;
    };
    const Row rows[] = {
        {100, {100}, false},
        {101, {100, 1}, true},
        {200, {100, 100}, true},
        {250, {100, 100, 50}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.cards);
        Open(row.cards, 3);
        EXPECT_EQ(row.copied, m_picker->ShownModel() != m_cards.get());
        EXPECT_EQ(static_cast<int>(row.pages.size()), m_picker->MultiPageWidget()->GetTotalPage());
        for (size_t p = 0; p < row.pages.size(); ++p) {
            if (p > 0)
                Next();
            EXPECT_EQ(static_cast<int>(p) + 1, m_picker->CurrentPage());
            ASSERT_EQ(row.pages[p], Shown()->rowCount());
            // The page starts at source row (page - 1) * 100 and its first row alone is chosen.
            EXPECT_EQ(QStringLiteral("C%1").arg(p * 100, 3, 10, QLatin1Char('0')), Column(0).value(0));
            EXPECT_EQ(std::list<std::string>{QStringLiteral("ID-%1").arg(p * 100).toStdString()},
                      m_picker->GetSelectedCards().toStdList());
        }
    }
}

TEST_F(AddCardWidgetTest, FiltersTheShownPageByTheTrimmedTextAndSortsByAHeaderClick)
{
    Open(150, 3);
    Filter(QStringLiteral("  person 1  "));
    EXPECT_EQ(QStringLiteral("person 1"), m_picker->FilterLineEdit()->toolTip());
    // Page 1 only: Person 1, 10-19; 100 and above are on page 2.
    EXPECT_EQ(11, Shown()->rowCount());
    EXPECT_EQ(1, m_picker->GetSelectedCards().size());
    Filter(QStringLiteral("nobody"));
    EXPECT_EQ(0, Shown()->rowCount());
    EXPECT_TRUE(m_picker->GetSelectedCards().isEmpty());
    Filter(QString());
    Next();
    EXPECT_EQ(50, Shown()->rowCount());
    Filter(QStringLiteral("C14"));
    EXPECT_EQ(QStringList({"C140", "C141", "C142", "C143", "C144", "C145", "C146", "C147", "C148", "C149"}), Column(0));

    Filter(QString());
    QHeaderView* header = View()->header();
    header->setSortIndicator(0, Qt::DescendingOrder);
    emit header->sectionClicked(0);
    EXPECT_EQ(QStringLiteral("C149"), Column(0).value(0));
    EXPECT_EQ(std::list<std::string>{"ID-149"}, m_picker->GetSelectedCards().toStdList());
}

TEST_F(AddCardWidgetTest, HandsBackTheChosenRowsThroughTheSortAndAnEmptyChoiceStillReachesTheOpener)
{
    Open(5, 3);
    View()->sortByColumn(0, Qt::DescendingOrder);
    Select({0, 3});
    EXPECT_EQ((std::list<std::string>{"ID-4", "ID-1"}), m_picker->GetSelectedCards().toStdList());
    QSignalSpy confirmed(m_picker.get(), &CAddCardWidget::SignalConfirmBtnClicked);
    QSignalSpy doubled(m_picker.get(), &CAddCardWidget::SignalItemDoubleClicked);
    Select({});
    m_picker->GetConfirmBtn()->click();
    EXPECT_EQ(1, confirmed.count()); // the first-card layout leaves the empty choice to the opener
    emit View()->doubleClicked(Shown()->index(2, 0));
    EXPECT_EQ(1, doubled.count());

    // Without a list OK does nothing.
    CAddCardWidget bare;
    QSignalSpy none(&bare, &CAddCardWidget::SignalConfirmBtnClicked);
    bare.SetCardModel(nullptr, 3);
    bare.SetCardModel(m_cards.get(), -1);
    bare.GetConfirmBtn()->click();
    EXPECT_EQ(0, none.count());
    EXPECT_TRUE(bare.GetSelectedCards().isEmpty());
}

TEST_F(AddCardWidgetTest, IsPasswordDuplicatedComparesEveryPair)
{
    using Entry = QMap<std::string, std::string>;
    auto E = [](const char* id, const char* pw) {
        Entry e;
        e.insert(id, pw);
        return e;
    };
    struct Row {
        const char* name;
        QList<Entry> list;
        bool duplicated;
        bool empty = false;
    };
    const Row rows[] = {
        {"none", {}, false},
        {"one empty", {E("a", "")}, false},
        {"distinct", {E("a", "1234"), E("b", "12345"), E("c", "4321")}, false},
        {"first and last", {E("a", "1234"), E("b", "5678"), E("c", "1234")}, true},
        {"two empty", {E("a", ""), E("b", "9999"), E("c", "")}, true, true},
        {"prefix is not equal", {E("a", "1234"), E("b", "12340")}, false},
    };
    CAddCardWidget picker;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.duplicated, picker.IsPasswordDuplicated(row.list));
        if (row.duplicated) {
            // OK in the card-and-password layout refuses the same choice with the matching notice.
            auto cards =
                Cards(row.list.size(), [&row](int i) { return QString::fromStdString(row.list.value(i).first()); });
            CAddCardWidget shown;
            QSignalSpy confirmed(&shown, &CAddCardWidget::SignalConfirmBtnClicked);
            shown.SetCardModel(cards.get(), CAddCardWidget::kPasswordMode);
            shown.MultiPageWidget()->GetTreeView()->selectAll();
            const size_t before = T::Notices().size();
            shown.GetConfirmBtn()->click();
            EXPECT_EQ(0, confirmed.count());
            ASSERT_EQ(before + 1, T::Notices().size());
            EXPECT_EQ(row.empty ? QStringLiteral("Password cannot be empty!")
                                : QStringLiteral("Duplicated password. Please try again."),
                      T::Notices().back().text);
        }
    }
}

TEST_F(AddCardWidgetTest, RepeatedPasswordsAreRefusedInRedUntilAValidPasswordIsConfirmed)
{
    Open(4, CAddCardWidget::kPasswordMode,
         [](int i) { return i < 2 ? QStringLiteral("1234") : QStringLiteral("5678%1").arg(i); });
    QSignalSpy confirmed(m_picker.get(), &CAddCardWidget::SignalConfirmBtnClicked);
    Select({0, 1, 2});
    m_picker->GetConfirmBtn()->click();
    EXPECT_EQ(0, confirmed.count());
    EXPECT_EQ(QStringLiteral("Duplicated password. Please try again."), LastNotice());
    for (int r : {0, 1, 2})
        for (int c : {0, 1, 2})
            EXPECT_EQ(QColor(Qt::red), Colour(r, c)) << r << "," << c;
    EXPECT_FALSE(Colour(3, 0).isValid());

    // Letters, three and nine digits keep the dialog open and the old password; eight digits pass.
    EditPassword(1, {"12a4", "123", "123456789"});
    EXPECT_EQ(QStringLiteral("1234"), Shown()->index(1, 2).data().toString());
    ASSERT_FALSE(T::ToolTips().empty());
    EXPECT_EQ(QStringLiteral("The password must be 4 to 8 numbers."), T::ToolTips().back().text);
    EXPECT_EQ(QColor(Qt::red), Colour(0, 0));
    EditPassword(1, {"87654321"});
    EXPECT_EQ(QStringLiteral("87654321"), Shown()->index(1, 2).data().toString());
    EXPECT_EQ(QStringLiteral("87654321"), m_cards->index(1, 2).data().toString()); // at most 100: the opener's own rows
    for (int r : {0, 1, 2})
        EXPECT_EQ(QColor(Qt::black), Colour(r, 0)) << r;
    EXPECT_EQ(QStringLiteral("Password Settings"), m_picker->PassWordWidget()->GetTitle());

    Select({0, 1});
    m_picker->GetConfirmBtn()->click();
    ASSERT_EQ(1, confirmed.count());
    const auto chosen = m_picker->GetSelectedCardPasswords();
    ASSERT_EQ(2, chosen.size());
    EXPECT_EQ("1234", chosen[0].value("ID-0"));
    EXPECT_EQ("87654321", chosen[1].value("ID-1"));
}

TEST_F(AddCardWidgetTest, APasswordSetOnACopiedPageSurvivesAPageChange)
{
    Open(150, CAddCardWidget::kPasswordMode);
    Next();
    ASSERT_EQ(50, Shown()->rowCount());
    EXPECT_EQ(QStringLiteral("C100"), Shown()->index(0, 0).data().toString());
    EXPECT_TRUE(Shown()->index(0, 3).data(436).isValid()); // the copy carries the edit icon
    EditPassword(0, {"2468"});
    EXPECT_EQ(QStringLiteral("2468"), m_cards->index(100, 2).data().toString());
    m_picker->MultiPageWidget()->findChild<QToolButton*>(QStringLiteral("m_pPreviousBtn"))->click();
    Next();
    EXPECT_EQ(QStringLiteral("2468"), Shown()->index(0, 2).data().toString());
    // Cancelling leaves the row as it was.
    EditPassword(0, {});
    EXPECT_EQ(QStringLiteral("2468"), Shown()->index(0, 2).data().toString());
    // One chosen card without a password passes.
    Select({1});
    QSignalSpy confirmed(m_picker.get(), &CAddCardWidget::SignalConfirmBtnClicked);
    m_picker->GetConfirmBtn()->click();
    EXPECT_EQ(1, confirmed.count());
}

} // namespace
