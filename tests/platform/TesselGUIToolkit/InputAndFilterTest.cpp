/*
 * Drives the toolkit's input widgets and filtering proxies as a user or a view would, and compares
 * what they show with what they report. Tables of rows hold small lambdas that build an object or
 * act on it, and a loop gives each row fresh objects. Signal spies are attached after the starting
 * state is set, so they count the reports of the tested action alone. Popup picks go through the
 * helpers of DoorwardTest, and widgets that receive real events are first shown and waited for.
 */
#include "ToolkitFixture.h"

#include "OperatorDriver.h"

#include "TesselGUIToolkit/TreeView.h"
#include "TesselGUIToolkit/DataObjectMapper.h"
#include "TesselGUIToolkit/MultilevelComboBox.h"
#include "TesselGUIToolkit/VolumeButton.h"
#include "TesselGUIToolkit/LocationViewWidget.h"
#include "TesselGUIToolkit/RegExpValidator.h"
#include "TesselGUIToolkit/MutilColumnFilterProxyModel.h"
#include "TesselGUIToolkit/SecondarySortFilterModelEx.h"
#include "TesselGUIToolkit/TextEdit.h"
#include "TesselGUIToolkit/TagEditDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardItemModel>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QTextCodec>
#include <QTreeView>

#include <memory>

using namespace TesselGUIToolkit;

// The pattern handed to the validator names what is refused, not what is accepted: "[^0-9]" lets
// digits through. The three constructor shapes, a length, a length with a pattern and a pattern
// alone, must agree on that reading.
TEST_F(ToolkitTest, RegExpValidatorOneMeaningForAllConstructors)
{
    struct Row {
        const char* name;
        std::function<CRegExpValidator*()> make;
        QString input;
        QValidator::State expected;
    };
    const auto byLength = [] { return new CRegExpValidator(4); };
    const auto digitsOf8 = [] { return new CRegExpValidator(8, QRegExp(QStringLiteral("[^0-9]"))); };
    // With no length argument, the upper count of the pattern becomes the maximum length: {1,6}
    // accepts 123456 and refuses 1234567.
    const auto digitsRange = [] { return new CRegExpValidator(QRegExp(QStringLiteral("[^0-9]{1,6}"))); };
    // The closing anchor must not disturb the reading of the class or the count: 12x4X passes,
    // 12y4 does not, and the limit stays at 20 characters.
    const auto cardNo = [] { return new CRegExpValidator(QRegExp(QStringLiteral("[^0-9xX]{1,20}$"))); };
    // A line edit drops a keystroke that leads to Invalid but lets an Intermediate text stand. The
    // empty name therefore has to be Intermediate, or the user could not clear the field to type
    // another.
    const Row rows[] = {
        {"name within length", byLength, QStringLiteral("Door"), QValidator::Acceptable},
        {"name too long", byLength, QStringLiteral("Doors"), QValidator::Invalid},
        {"name with a control character", byLength, QStringLiteral("a\tb"), QValidator::Invalid},
        {"empty name while typing", byLength, QString(), QValidator::Intermediate},
        {"digits within 8", digitsOf8, QStringLiteral("12345678"), QValidator::Acceptable},
        {"a letter among digits", digitsOf8, QStringLiteral("12a4"), QValidator::Invalid},
        {"nine digits", digitsOf8, QStringLiteral("123456789"), QValidator::Invalid},
        {"pattern sets the maximum", digitsRange, QStringLiteral("123456"), QValidator::Acceptable},
        {"pattern maximum exceeded", digitsRange, QStringLiteral("1234567"), QValidator::Invalid},
        {"pattern refuses non-digits", digitsRange, QStringLiteral("12-4"), QValidator::Invalid},
        {"anchored card pattern takes digits and x", cardNo, QStringLiteral("12x4X"), QValidator::Acceptable},
        {"anchored card pattern refuses other letters", cardNo, QStringLiteral("12y4"), QValidator::Invalid},
        {"anchored card pattern keeps 20", cardNo, QString(20, QLatin1Char('9')), QValidator::Acceptable},
        {"anchored card pattern refuses 21", cardNo, QString(21, QLatin1Char('9')), QValidator::Invalid},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CRegExpValidator> validator(row.make());
        // validate() takes the text by non-const reference and may change it, so it gets a copy
        // and the table row stays as written.
        QString input = row.input;
        int pos = 0;
        EXPECT_EQ(validator->validate(input, pos), row.expected) << row.name;
    }
}

TEST_F(ToolkitTest, FilterModesAndSecondaryFilters)
{
    // Rows: (name, kind) with the kind also under role 853.
    QStandardItemModel source;
    for (const auto& r : {std::pair<const char*, const char*>{"Door 1", "r1"}, {"Door 2", "r2"}, {"Gate", "r3"}}) {
        QList<QStandardItem*> items{new QStandardItem(QString::fromLatin1(r.first)),
                                    new QStandardItem(QString::fromLatin1(r.second))};
        // The kind is stored on the column 0 item as well, because the secondary filter below is
        // pointed at role 853 of column 0 and would find nothing on the item of column 1.
        items[0]->setData(QString::fromLatin1(r.second), 853);
        source.appendRow(items);
    }
    struct Row {
        const char* name;
        int mode;
        const char* primary;
        const char* secondary;
        QStringList shown;
    };
    // Mode 0 keeps the rows that match and mode 1 hides them, for both filters alike. An empty
    // pattern lets rows pass in either mode; otherwise mode 1 with an empty primary would hide
    // everything. In the last row the escaped dot asks for a literal "r.", which no kind is, so
    // nothing is hidden, while a bare dot would hide all three.
    const Row rows[] = {
        {"no patterns", 0, "", "", {"Door 1", "Door 2", "Gate"}},
        {"primary keeps", 0, "Door", "", {"Door 1", "Door 2"}},
        {"primary hides", 1, "^Door 1$", "", {"Door 2", "Gate"}},
        {"secondary keeps", 0, "", "^r3$", {"Gate"}},
        {"secondary hides one reader", 1, "", "^r2$", {"Door 1", "Gate"}},
        {"both must pass", 0, "Door", "^r2$", {"Door 2"}},
        {"metacharacters escaped", 1, "", "^r\\.$", {"Door 1", "Door 2", "Gate"}},
    };
    for (const Row& row : rows) {
        // A new proxy for each row keeps the patterns and mode of the row before from leaking in.
        // The source is shared, since filtering does not change it.
        CSecondarySortFilterModelEx proxy;
        proxy.setSourceModel(&source);
        proxy.setFilterKeyColumn(0);
        proxy.SetFilterMode(row.mode);
        proxy.setFilterRegExp(QString::fromLatin1(row.primary));
        proxy.SetSecondaryFilterRole(853);
        proxy.SetSecondaryFilterKeyColumn(0);
        proxy.SetSecondaryFilterRegExp(QString::fromLatin1(row.secondary));
        QStringList shown;
        for (int r = 0; r < proxy.rowCount(); ++r)
            shown << proxy.index(r, 0).data().toString();
        EXPECT_EQ(shown, row.shown) << row.name;
    }

    CMutilColumnFilterProxyModel any;
    any.setSourceModel(&source);
    // None of the column 0 texts contains "R3"; Gate is found through the "r3" in column 1, so the
    // filter has to look at more than the first column and ignore case.
    any.SetCoustomFilter(QRegExp(QStringLiteral("R3"), Qt::CaseInsensitive, QRegExp::FixedString));
    ASSERT_EQ(any.rowCount(), 1);
    EXPECT_EQ(any.index(0, 0).data().toString(), QStringLiteral("Gate"));
}

// The limit counts bytes in the default codec, not characters, and a character is kept whole or
// not at all. In UTF-8 the character used here takes three bytes: 42 of them make 126, and a 43rd
// would reach 129, past 128. In GBK it takes two, so 64 fit exactly.
TEST_F(ToolkitTest, TextEditKeepsItsByteLimit)
{
    struct Row {
        const char* name;
        const char* codec;
        QString typed;
        int kept;
    };
    const Row rows[] = {
        {"ascii", nullptr, QString(200, QLatin1Char('a')), 128},
        {"two-byte characters", "GBK", QString(100, QChar(0x95e8)), 64},
        {"three-byte characters in utf8", nullptr, QString(100, QChar(0x95e8)), 42},
        {"within the limit", nullptr, QStringLiteral("remark"), 6},
    };
    for (const Row& row : rows) {
        Testing::SetDefaultCodec(row.codec ? QTextCodec::codecForName(row.codec) : nullptr);
        CTextEdit edit;
        edit.SetMaxTextLength(128);
        QSignalSpy changed(&edit, &CTextEdit::SignalTextChanged);
        edit.setPlainText(row.typed);
        EXPECT_EQ(edit.toPlainText().size(), row.kept) << row.name;
        ASSERT_FALSE(changed.isEmpty()) << row.name;
        // Trimming may itself cause further change signals, so the number of reports is left open.
        // What counts is that the last one carries the text that was kept, not the longer text
        // that was typed.
        EXPECT_EQ(changed.last().at(0).toString(), edit.toPlainText()) << row.name;
    }
}

TEST_F(ToolkitTest, DataObjectMapperSetsBoundPropertiesAndForgetsDeletedObjects)
{
    CDataObjectMapper mapper;
    // On the heap, because the test deletes the label while it is still mapped.
    auto* label = new QLabel;
    QLineEdit edit;
    mapper.AddMapping(7, "text", label);
    mapper.AddMapping(7, "text", &edit);
    // The result tells whether the stored value changed: true the first time, false when the same
    // value is set again.
    EXPECT_TRUE(mapper.SetMappedValue(7, QStringLiteral("on")));
    EXPECT_FALSE(mapper.SetMappedValue(7, QStringLiteral("on")));
    EXPECT_EQ(label->text(), QStringLiteral("on"));
    EXPECT_EQ(edit.text(), QStringLiteral("on"));
    // The two ways out of a mapping: the label is simply destroyed and the mapper must not touch
    // it again, while the edit lives on and is taken out by name.
    delete label;
    mapper.RemoveMapping(&edit);
    // With no object left under key 7 the value is still stored and the change reported. The edit
    // keeps "on", which shows that its binding is really gone.
    EXPECT_TRUE(mapper.SetMappedValue(7, QStringLiteral("off")));
    EXPECT_EQ(edit.text(), QStringLiteral("on"));
    EXPECT_EQ(mapper.GetMappedValue(7).toString(), QStringLiteral("off"));
}

TEST_F(ToolkitTest, LocationWidgetFindsAndStepsThroughMatches)
{
    QStandardItemModel model;
    auto* site = new QStandardItem(QStringLiteral("Site"));
    site->appendRow(new QStandardItem(QStringLiteral("Door A")));
    site->appendRow(new QStandardItem(QStringLiteral("Gate")));
    site->appendRow(new QStandardItem(QStringLiteral("Door B")));
    model.appendRow(site);
    CTreeView view;
    view.setModel(&model);
    CLocationViewWidget search;
    search.SetView(&view);
    // Setting the text searches at once, ignoring case and going below the top level: "door"
    // selects Door A under Site.
    search.setText(QStringLiteral("door"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Door A"));
    // Return moves to the next match, skipping Gate, and after the last match it wraps round to
    // the first.
    emit search.returnPressed();
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Door B"));
    emit search.returnPressed();
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Door A"));
    // From here on a new text no longer moves the selection. Gate is in the tree, yet Door A stays
    // current.
    search.SetSignalConnectFlag(true);
    search.setText(QStringLiteral("Gate"));
    EXPECT_EQ(view.currentIndex().data().toString(), QStringLiteral("Door A"));
    search.ClearFilterText();
    EXPECT_TRUE(search.GetCurrentFilterText().isEmpty());
}

TEST_F(ToolkitTest, TagDialogRefusesABadNameAndReportsAGoodOne)
{
    CTagEditDialog dialog;
    dialog.SetTagTime(QStringLiteral("2026-12-28 10:00:00"));
    QSignalSpy saved(&dialog, &CTagEditDialog::SignalSaveInput);
    // The handler has to be in place before exec() is called, and its cast relies on that call
    // being made on a CTagEditDialog.
    Testing::SetExecHandler([&](QDialog* d) {
        auto* tag = static_cast<CTagEditDialog*>(d);
        tag->SetInputText(QString(65, QLatin1Char('x')));
        // The refused name must leave the dialog open with a tip, so that the operator can correct
        // it. The second click, with a short name, is what ends exec() with Accepted.
        Testing::ClickConfirm(d);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(tag->GetTipLabel()->text().isEmpty());
        tag->SetInputText(QStringLiteral("Visitor"));
        Testing::ClickConfirm(d);
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // One report for two clicks: the refused name of 65 characters sent nothing.
    ASSERT_EQ(saved.count(), 1);
    EXPECT_EQ(saved.at(0).at(0).toString(), QStringLiteral("2026-12-28 10:00:00"));
    EXPECT_EQ(saved.at(0).at(1).toString(), QStringLiteral("Visitor"));
}

TEST_F(ToolkitTest, MultilevelComboSelectsAtAnyLevel)
{
    QStandardItemModel model;
    auto* org = new QStandardItem(QStringLiteral("Head office"));
    org->appendRow(new QStandardItem(QStringLiteral("Sales")));
    org->appendRow(new QStandardItem(QStringLiteral("Works")));
    model.appendRow(org);
    CMultilevelComboBox combo;
    combo.SetModel(&model);
    QSignalSpy changed(&combo, &CMultilevelComboBox::SignalCurrentIndexChanged);
    // Row 1 below the first top-level item. A plain combo box addresses only the rows under its
    // root index, so this entry needs a full model index rather than a row number.
    const QModelIndex works = model.index(1, 0, model.index(0, 0));
    combo.SetCurrentIndex(works);
    combo.SetCurrentIndex(works); // no change, no report
    EXPECT_EQ(combo.GetCurrentIndex(), works);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Works"));
    EXPECT_EQ(changed.count(), 1);
}

// The box shows what it reports: when its rows are rebuilt under it, or its current row goes,
// it shows no entry, reports none and tells no one, though the plain box under it would take the
// first row that arrives by itself.
TEST_F(ToolkitTest, MultilevelComboShowsNoRowItDoesNotReport)
{
    struct Row {
        const char* name;
        const char* current; // null: none before the change
        std::function<void(QStandardItemModel&)> change;
    };
    const auto fill = [](QStandardItemModel& m) {
        auto* org = new QStandardItem(QStringLiteral("Head office"));
        org->appendRow(new QStandardItem(QStringLiteral("Sales")));
        m.appendRow(org);
        m.appendRow(new QStandardItem(QStringLiteral("Branch")));
    };
    const Row rows[] = {
        {"filled, reset and filled", nullptr,
         [fill](QStandardItemModel& m) {
             // clear() resets the model, so an index the box remembered is no longer valid; the
             // refill that follows must not be taken for a choice by the operator.
             m.clear();
             fill(m);
         }},
        {"a current entry, then reset and filled", "Branch",
         [fill](QStandardItemModel& m) {
             m.clear();
             fill(m);
         }},
        {"a current top row, then that row removed", "Branch", [](QStandardItemModel& m) { m.removeRow(1); }},
        {"a current top row, then an earlier row removed and it too", "Branch",
         [](QStandardItemModel& m) {
             // Removing Head office moves Branch from row 1 to row 0, so the second call removes
             // the current entry. New then arrives in an empty model, the case where a plain combo
             // box would select it unasked.
             m.removeRow(0);
             m.removeRow(0);
             m.appendRow(new QStandardItem(QStringLiteral("New")));
         }},
        {"emptied row by row and filled", nullptr,
         [fill](QStandardItemModel& m) {
             m.removeRows(0, m.rowCount());
             fill(m);
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QStandardItemModel model;
        fill(model);
        CMultilevelComboBox box;
        box.SetModel(&model);
        if (r.current)
            box.SetCurrentIndex(DoorwardTest::FindRow(&model, QString::fromLatin1(r.current)));
        QSignalSpy changed(&box, &CMultilevelComboBox::SignalCurrentIndexChanged);
        r.change(model);
        EXPECT_EQ(box.currentText(), QString());
        // The plain box's row number and the toolkit's own model index are two separate answers,
        // and both have to say that there is no current entry.
        EXPECT_EQ(box.currentIndex(), -1);
        EXPECT_FALSE(box.GetCurrentIndex().isValid());
        EXPECT_EQ(changed.count(), 0);
    }
    // A current entry other rows come and go around stays shown.
    QStandardItemModel model;
    fill(model);
    CMultilevelComboBox box;
    box.SetModel(&model);
    box.SetCurrentIndex(DoorwardTest::FindRow(&model, QStringLiteral("Branch")));
    // Branch moves from row 1 to row 0 here. The box has to follow the entry, not the row number
    // it had.
    model.removeRow(0);
    model.appendRow(new QStandardItem(QStringLiteral("New")));
    EXPECT_EQ(box.currentText(), QStringLiteral("Branch"));
    EXPECT_EQ(box.GetCurrentIndex().data().toString(), QStringLiteral("Branch"));
}

// The operator's roads to an item of the tree box: each makes the item the box's current index,
// with one report per step, whatever level it lies at, and the box shows it.
TEST_F(ToolkitTest, MultilevelComboTakesThePopupsPickAndTheKeysAsItsCurrentIndex)
{
    using namespace DoorwardTest;
    struct Row {
        const char* name;
        const char* start; // null: no current item yet
        std::function<bool(CMultilevelComboBox&)> act;
        const char* expected;
        int reports = 1; // one per step taken
    };
    // Builds an action that presses one key a given number of times. It returns true because a key
    // click has no result to pass on; the checks after the action judge the outcome.
    const auto key = [](Qt::Key k, int times) {
        return [k, times](CMultilevelComboBox& box) {
            for (int i = 0; i < times; ++i)
                QTest::keyClick(&box, k);
            return true;
        };
    };
    // In display order the tree reads Head office, Sales, Works, Night shift, Branch, and the
    // arrow keys follow that order across levels. Two steps down from Sales pass Works and end at
    // Night shift, with two reports; three steps up from there end at Head office, with three.
    const Row rows[] = {
        {"mouse on a second-level row", nullptr,
         [](CMultilevelComboBox& b) { return PickInPopup(&b, QStringLiteral("Head office/Works")); }, "Works"},
        {"mouse on a third-level row", "Sales",
         [](CMultilevelComboBox& b) { return PickInPopup(&b, QStringLiteral("Night shift")); }, "Night shift"},
        {"mouse on a top-level row after a deeper one", "Night shift",
         [](CMultilevelComboBox& b) { return PickInPopup(&b, QStringLiteral("Branch")); }, "Branch"},
        {"keys in the popup", "Head office",
         [](CMultilevelComboBox& b) {
             // Moving through the open popup from Head office passes Sales on the way to Works,
             // but only the final pick is reported, hence one report for two key presses.
             return PickInPopupByKeys(&b, {Qt::Key_Down, Qt::Key_Down});
         },
         "Works"},
        {"down arrow on the closed box walks into the children", "Sales", key(Qt::Key_Down, 2), "Night shift", 2},
        {"up arrow on the closed box walks out of them", "Night shift", key(Qt::Key_Up, 3), "Head office", 3},
        {"end on the closed box", "Sales", key(Qt::Key_End, 1), "Branch"},
        {"down arrow without a current item takes the first row", nullptr, key(Qt::Key_Down, 1), "Head office"},
        {"wheel on the closed box", "Sales",
         [](CMultilevelComboBox& b) {
             const QPoint at = b.rect().center();
             // A vertical angle of -120 is one ordinary wheel notch towards the user, which must
             // move the box one entry down, from Sales to Works.
             QWheelEvent wheel(at, b.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             return QApplication::sendEvent(&b, &wheel);
         },
         "Works"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Declared before the box so that it is destroyed after it; the box never outlives the
        // model it shows.
        QStandardItemModel model;
        auto* org = new QStandardItem(QStringLiteral("Head office"));
        org->appendRow(new QStandardItem(QStringLiteral("Sales")));
        auto* works = new QStandardItem(QStringLiteral("Works"));
        works->appendRow(new QStandardItem(QStringLiteral("Night shift")));
        org->appendRow(works);
        model.appendRow(org);
        model.appendRow(new QStandardItem(QStringLiteral("Branch")));
        CMultilevelComboBox box;
        box.resize(240, 24);
        box.SetModel(&model);
        EXPECT_FALSE(box.GetCurrentIndex().isValid());
        EXPECT_EQ(box.currentText(), QString()) << "a box without a current item shows none";
        if (r.start)
            box.SetCurrentIndex(FindRow(&model, QString::fromLatin1(r.start)));
        // The start entry is set before the spy exists, so its report is not counted. Clicks and
        // keys need a window that is on the screen, hence the wait.
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        QSignalSpy changed(&box, &CMultilevelComboBox::SignalCurrentIndexChanged);
        ASSERT_TRUE(r.act(box));
        const QModelIndex current = box.GetCurrentIndex();
        EXPECT_EQ(current.data().toString(), QString::fromLatin1(r.expected));
        EXPECT_EQ(box.currentText(), QString::fromLatin1(r.expected));
        ASSERT_EQ(changed.count(), r.reports);
        EXPECT_EQ(changed.last().at(0).toModelIndex(), current);
        // The popup's tree keeps a current index of its own. If it fell behind, the next opening
        // would start from the wrong row.
        EXPECT_EQ(box.GetTreeView()->currentIndex(), current) << "the popup opens on the current item";
    }
}

TEST_F(ToolkitTest, VolumeButtonShowsAValueAndReportsChanges)
{
    CVolumeButton button;
    QSignalSpy changed(&button, &CVolumeButton::SignalVolumeChanged);
    {
        // The blocker silences the button for this scope only. The value must still be stored and
        // readable, and the slider change after the scope must be reported again.
        const QSignalBlocker blocker(&button);
        button.SetVolumeValue(40);
    }
    EXPECT_EQ(button.GetVolumeValue(), 40);
    EXPECT_EQ(changed.count(), 0);
    button.GetSlider()->setValue(70);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), 70);
}

// The driver's popup roads on a plain list box, editable or not: the row picked becomes the
// box's current item, with one report, and the popup closes.
TEST_F(ToolkitTest, DriverPicksRowsInAPlainComboBoxPopup)
{
    using namespace DoorwardTest;
    struct Row {
        const char* name;
        bool editable;
        std::function<bool(QComboBox&)> act;
        const char* expected;
    };
    const Row rows[] = {
        {"mouse", false, [](QComboBox& b) { return PickInPopup(&b, QStringLiteral("Exit")); }, "Exit"},
        {"mouse on an editable box", true, [](QComboBox& b) { return PickInPopup(&b, QStringLiteral("Exit")); },
         "Exit"},
        {"mouse twice", false,
         [](QComboBox& b) {
             // The second pick opens the popup anew, so it also shows that the first one closed
             // properly.
             return PickInPopup(&b, QStringLiteral("Exit")) && PickInPopup(&b, QStringLiteral("Both"));
         },
         "Both"},
        {"mouse on the current row, which the popup may lay over the press", false,
         [](QComboBox& b) { return PickInPopup(&b, QStringLiteral("Entry")); }, "Entry"},
        {"keys", false, [](QComboBox& b) { return PickInPopupByKeys(&b, {Qt::Key_Down}); }, "Exit"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QComboBox box;
        box.setEditable(r.editable);
        box.addItems({QStringLiteral("Entry"), QStringLiteral("Exit"), QStringLiteral("Both")});
        box.resize(200, 24);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
        // activated is emitted even when the user picks the row that is already current, where
        // currentIndexChanged stays silent; the Entry row needs that. Picking twice gives two
        // signals, hence the check for at least one.
        QSignalSpy activated(&box, QOverload<int>::of(&QComboBox::activated));
        ASSERT_TRUE(r.act(box));
        EXPECT_EQ(box.currentText(), QString::fromLatin1(r.expected));
        EXPECT_FALSE(box.view()->isVisible());
        EXPECT_GE(activated.count(), 1);
    }
}
