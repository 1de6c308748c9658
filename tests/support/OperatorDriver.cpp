/*
 * Turns operator steps into Qt events in layers: a target is found, tested for being shown and
 * enabled, and then sent mouse or key events at a computed point. Larger steps chain smaller ones,
 * so a time on a day becomes a scene point and then a viewport point, and a popup pick runs
 * OpenPopup, FindRow, ClickRow and a wait for the popup to close. ADD_FAILURE records a failure
 * without ending the test, so the false or null result is what stops a chain. No state is kept
 * between calls. Positions are read after expanding and scrolling, because both move the rows. The
 * waits run the event queue, so the steps belong on the GUI thread.
 */
#include "OperatorDriver.h"

#include "GuiWait.h"

#include "TesselGUIToolkit/ItemCheckRect.h"
#include "TesselGUIToolkit/ScheduleDayScene.h"
#include "TesselGUIToolkit/ScheduleTimeItem.h"
#include "TesselGUIToolkit/Testing.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QTreeView>

namespace DoorwardTest {

namespace {

// Takes null as well, so a failure message can describe a target that was never found.
QString Describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(no widget)");
    const QString name = widget->objectName();
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()),
             name.isEmpty() ? QStringLiteral("(unnamed)") : name);
}

// The gate in front of the ordinary steps; step serves only to name the action in the message. Qt
// counts a widget as hidden or disabled when an ancestor makes it so, and a button on a closed
// page is therefore refused too.
bool Usable(const QWidget* widget, const char* step)
{
    if (!widget) {
        ADD_FAILURE() << step << ": no widget";
        return false;
    }
    if (!widget->isVisible() || !widget->isEnabled()) {
        ADD_FAILURE() << step << ": " << Describe(widget).toStdString()
                      << (widget->isVisible() ? " is disabled" : " is not shown");
        return false;
    }
    return true;
}

// Where an operator clicks a check box or radio button: on its indicator, which a wide button's
// middle may miss.
QPoint ClickPoint(const QWidget* widget)
{
    const bool check = qobject_cast<const QCheckBox*>(widget);
    const bool radio = qobject_cast<const QRadioButton*>(widget);
    if (!check && !radio)
        return widget->rect().center();
    const int width = widget->style()->pixelMetric(
        check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, widget);
    // Half the indicator plus one pixel lands inside it, and the cap keeps the point within a very
    // narrow widget. An indicator 13 wide gives x = 7; on a widget only 10 wide, x becomes 5.
    return QPoint(qMin(width / 2 + 1, widget->width() / 2), widget->height() / 2);
}

// Depth first, with a row tested before its children, so a parent wins over a descendant of the
// same text. An invalid parent means the top level, and an invalid result means no match.
QModelIndex FindBelow(const QAbstractItemModel* model, const QModelIndex& parent, const QString& text, int column)
{
    for (int r = 0; r < model->rowCount(parent); ++r) {
        const QModelIndex row = model->index(r, column, parent);
        if (row.data().toString() == text)
            return row;
        // Children hang under column 0 by the usual model convention, so the descent goes through
        // that sibling even when the text is matched in another column.
        const QModelIndex first = row.sibling(r, 0);
        if (model->hasChildren(first)) {
            const QModelIndex found = FindBelow(model, first, text, column);
            if (found.isValid())
                return found;
        }
    }
    return QModelIndex();
}

// A part may lie at any depth below the row found for the part before it. The first match of a
// part is final: with "Hall/Door 1", the search for "Door 1" stays below the first "Hall" found.
QModelIndex FindPath(const QAbstractItemModel* model, const QStringList& parts, int column)
{
    QModelIndex at;
    for (const QString& part : parts) {
        // The index is invalid here just for the first part, which is searched from the top level;
        // later on, a missing part has already ended the loop.
        at = FindBelow(model, at.isValid() ? at.sibling(at.row(), 0) : QModelIndex(), part, column);
        if (!at.isValid())
            return at;
    }
    return at;
}

// A move with no button held, with pos in the widget's own coordinates. sendEvent delivers it
// before returning, which is why the event can live on the stack.
void SendMove(QWidget* widget, const QPoint& pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Waits because a popup need not be visible as soon as the click or key that opens it has been
// handled.
QAbstractItemView* PopupView(QComboBox* box, const char* step)
{
    QAbstractItemView* view = box->view();
    if (!WaitFor([view] { return view->isVisible(); },
                 QStringLiteral("%1: popup of %2 shown").arg(step, Describe(box))))
        return nullptr;
    return view;
}

// Gets 2 seconds in place of the default 10: a popup still open after a pick counts as a pick that
// did not take.
bool PopupClosed(QComboBox* box, QAbstractItemView* view, const QString& what)
{
    return WaitFor([view] { return !view->isVisible(); },
                   QStringLiteral("popup of %1 closed after picking %2").arg(Describe(box), what), 2000);
}

} // namespace

bool WaitFor(const std::function<bool()>& done, const QString& what, int watchdogMs)
{
    // The condition is tested before the clock and before any events run, so one that already
    // holds succeeds at once, even with a watchdog of 0.
    if (WaitUntil(done, watchdogMs))
        return true;
    ADD_FAILURE() << "waited " << watchdogMs << " ms in vain for: " << what.toStdString();
    return false;
}

// Hidden widgets are found as well, since visibility is left to the step that uses the result.
// Where several widgets share the name, the first one met is returned.
QWidget* FindByName(QObject* root, const QString& objectName)
{
    QWidget* found = nullptr;
    if (root) {
        // The root itself may be the match. A root that is a plain QObject gives null here, and
        // its descendants are searched instead.
        found = qobject_cast<QWidget*>(root);
        if (!found || found->objectName() != objectName)
            found = root->findChild<QWidget*>(objectName);
    } else {
        // Without a root, the top-level windows and what lies in them are searched until the first
        // match.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            found = top->objectName() == objectName ? top : top->findChild<QWidget*>(objectName);
            if (found)
                break;
        }
    }
    if (!found)
        ADD_FAILURE() << "no widget named " << objectName.toStdString();
    return found;
}

QAbstractButton* FindButton(QWidget* root, const QString& text)
{
    QList<QAbstractButton*> matches;
    if (root) {
        for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
            // Hidden buttons are skipped before counting, so a button of the same text on a closed
            // page does not make the choice ambiguous.
            if (!button->isVisible())
                continue;
            QString shown = button->text();
            shown.remove(QLatin1Char('&'));
            if (shown == text || button->objectName() == text)
                matches << button;
        }
    }
    // A null root also ends here, with no matches. Two matches fail as well, because picking
    // either could press the wrong button unnoticed.
    if (matches.size() != 1) {
        ADD_FAILURE() << (matches.isEmpty() ? "no shown button " : "several shown buttons ") << text.toStdString()
                      << " under " << Describe(root).toStdString();
        return nullptr;
    }
    return matches.front();
}

bool Click(QWidget* widget)
{
    if (!Usable(widget, "click"))
        return false;
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(widget));
    return true;
}

bool ClickAt(QWidget* widget, const QPoint& at)
{
    if (!Usable(widget, "click at a point"))
        return false;
    if (!widget->rect().contains(at)) {
        ADD_FAILURE() << "point (" << at.x() << ", " << at.y() << ") lies outside " << Describe(widget).toStdString();
        return false;
    }
    // The pointer arrives before the press, so a widget that tracks its position already knows the
    // point when the button goes down.
    SendMove(widget, at);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

namespace {

// The viewport point of a scene point, or a failure when the view does not show it.
bool ViewPoint(QGraphicsView* view, const QPointF& scene, const char* step, QPoint& out)
{
    if (!Usable(view, step))
        return false;
    // mapFromScene answers in viewport coordinates, hence the test against the viewport's
    // rectangle and the events sent to the viewport by the callers.
    out = view->mapFromScene(scene);
    if (!view->viewport()->rect().contains(out)) {
        ADD_FAILURE() << step << ": scene point (" << scene.x() << ", " << scene.y() << ") is not shown by "
                      << Describe(view).toStdString();
        return false;
    }
    return true;
}

} // namespace

bool DragOnView(QGraphicsView* view, const QPointF& fromScene, const QPointF& toScene)
{
    QPoint from, to;
    // Both ends are mapped and tested before the press, so a bad end point cannot leave a drag
    // half done with the button down.
    if (!ViewPoint(view, fromScene, "drag on a view", from) || !ViewPoint(view, toScene, "drag on a view", to))
        return false;
    QWidget* viewport = view->viewport();
    SendMove(viewport, from);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
    // QTest's own move carries no button for widgets; the operator's hand holds it down.
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    return true;
}

bool ClickOnView(QGraphicsView* view, const QPointF& atScene)
{
    QPoint at;
    if (!ViewPoint(view, atScene, "click on a view", at))
        return false;
    SendMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

namespace {

// The one view that shows the day, or a failure.
QGraphicsView* DayView(TesselGUIToolkit::ScheduleDayScene* day, const char* step)
{
    // A scene may be shown by several views, or by none; exactly one is required so that it is
    // clear which viewport takes the mouse.
    if (!day || day->views().size() != 1) {
        ADD_FAILURE() << step << ": " << (day ? "the day is not shown in one view" : "no day");
        return nullptr;
    }
    return day->views().first();
}

// TimeToX is given the scene's width and its result is added to the left edge, so the point stays
// right for a scene that does not start at x = 0.
QPointF DayPoint(const TesselGUIToolkit::ScheduleDayScene* day, const QTime& at)
{
    const QRectF rect = day->sceneRect();
    return QPointF(rect.left() + TesselGUIToolkit::ScheduleTimeItem::TimeToX(at, rect.width()), rect.center().y());
}

} // namespace

bool DrawOnDay(TesselGUIToolkit::ScheduleDayScene* day, const QTime& from, const QTime& to)
{
    QGraphicsView* view = DayView(day, "draw on a day");
    return view && DragOnView(view, DayPoint(day, from), DayPoint(day, to));
}

bool ClickOnDay(TesselGUIToolkit::ScheduleDayScene* day, const QTime& at)
{
    QGraphicsView* view = DayView(day, "click on a day");
    return view && ClickOnView(view, DayPoint(day, at));
}

namespace {

// Types a time into a time editor as the operator does: tabbed into, its first section is
// selected, and each section takes its digits and moves on to the next by itself (a typed
// separator would skip a section).
bool TypeTime(QTimeEdit* edit, const QTime& time)
{
    if (!Usable(edit, "type a time"))
        return false;
    edit->activateWindow();
    edit->setFocus(Qt::TabFocusReason);
    // The digits follow the editor's own format: with "HH:mm", 08:30 becomes "08:30" and is typed
    // as "0830". Letters go with the separators, so an AM/PM mark is not typed.
    QString digits = time.toString(edit->displayFormat());
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    QTest::keyClicks(edit, digits);
    // Whole times are compared, including parts the format does not show. With "HH:mm", a time of
    // 08:30:15 matches only if the editor already held those 15 seconds.
    if (edit->time() != time) {
        ADD_FAILURE() << Describe(edit).toStdString() << " shows " << edit->time().toString().toStdString() << " after "
                      << time.toString().toStdString() << " was typed";
        return false;
    }
    return true;
}

} // namespace

bool RetimeSegment(QWidget* timeEditor, const QTime& start, const QTime& end)
{
    if (!Usable(timeEditor, "retime a segment"))
        return false;
    // Both editors are looked up before anything is typed, and the && chain clicks OK only after
    // both show their new times. A failure midway leaves the editor open with what was typed so
    // far.
    auto* startEdit = FindByName<QTimeEdit>(timeEditor, QStringLiteral("StartTimeEdit"));
    auto* endEdit = FindByName<QTimeEdit>(timeEditor, QStringLiteral("EndTimeEdit"));
    return startEdit && endEdit && TypeTime(startEdit, start) && TypeTime(endEdit, end) &&
           ClickButton(timeEditor, QStringLiteral("OkButton"));
}

bool ClickButton(QWidget* root, const QString& text)
{
    QAbstractButton* button = FindButton(root, text);
    return button && Click(button);
}

bool ClickDisabledButton(QWidget* root, const QString& text)
{
    QAbstractButton* button = FindButton(root, text);
    return button && ClickDisabled(button);
}

// Usable cannot serve here, since it refuses disabled widgets. True means the click was sent; that
// nothing came of it is for the test to check.
bool ClickDisabled(QWidget* widget, const QPoint& at)
{
    if (!widget) {
        ADD_FAILURE() << "click a disabled widget: no widget";
        return false;
    }
    if (!widget->isVisible() || widget->isEnabled()) {
        ADD_FAILURE() << Describe(widget).toStdString() << (widget->isVisible() ? " is enabled" : " is not shown");
        return false;
    }
    // (-1, -1) can stand for "no point given" because it lies outside a widget's rectangle, which
    // starts at (0, 0).
    const QPoint point = at == QPoint(-1, -1) ? ClickPoint(widget) : at;
    if (!widget->rect().contains(point)) {
        ADD_FAILURE() << "point (" << point.x() << ", " << point.y() << ") lies outside "
                      << Describe(widget).toStdString();
        return false;
    }
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, point);
    return true;
}

QModelIndex FindRow(const QAbstractItemModel* model, const QString& path, int column)
{
    if (!model) {
        ADD_FAILURE() << "no model to find " << path.toStdString() << " in";
        return QModelIndex();
    }
    // The path is first read as steps down the tree. If that fails, the whole text is tried as one
    // row, so a row named "In/Out" is still found; without a slash this second search would repeat
    // the first.
    QModelIndex found = FindPath(model, path.split(QLatin1Char('/')), column);
    if (!found.isValid() && path.contains(QLatin1Char('/')))
        found = FindBelow(model, QModelIndex(), path, column);
    if (!found.isValid())
        ADD_FAILURE() << "no row " << path.toStdString() << " in column " << column;
    return found;
}

// Only computes: the row must already be expanded and scrolled into view, as ClickRow sees to.
QPoint RowSpotPoint(QAbstractItemView* view, const QModelIndex& index, RowSpot spot)
{
    const QRect cell = view->visualRect(index);
    // A cell wider than its view (a popup cut at the screen's edge, a scrolled table) is clicked
    // on the part that is shown.
    const QRect shown = cell.intersected(view->viewport()->rect());
    switch (spot) {
    // With a cell 300 wide starting at 0 in a viewport 120 wide, the shown part gives x = 59,
    // where the whole cell would give 149, out of sight.
    case RowSpot::Middle:
        return shown.center();
    case RowSpot::Text:
        return QPoint(shown.left() + shown.width() * 2 / 3, shown.center().y());
    // The branch arrow lies left of the cell, so the unclipped cell is the base: a cell starting
    // at 40 with an indentation of 20 gives x = 30. A view that is no tree gets the cell's left
    // edge.
    case RowSpot::Arrow: {
        auto* tree = qobject_cast<QTreeView*>(view);
        return QPoint(cell.left() - (tree ? tree->indentation() : 0) / 2, cell.center().y());
    }
    case RowSpot::CheckBox:
        break;
    }
    return TesselGUIToolkit::ItemCheckRect(view, index).center();
}

bool ClickRow(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers)
{
    return ClickRow(view, index, RowSpot::Middle, modifiers);
}

bool ClickRow(QAbstractItemView* view, const QModelIndex& index, RowSpot spot, Qt::KeyboardModifiers modifiers)
{
    if (!Usable(view, "click a row"))
        return false;
    // An index from another model, such as the source behind a proxy the view shows, is refused,
    // since its row and column would mean a different row here.
    if (!index.isValid() || index.model() != view->model()) {
        ADD_FAILURE() << "the row to click is not a row of " << Describe(view).toStdString() << "'s model";
        return false;
    }
    // The tree is opened down to the row, as the operator opens it to see the row.
    if (auto* tree = qobject_cast<QTreeView*>(view)) {
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            tree->expand(up);
    }
    // A row out of sight is brought to the middle of the view, as an operator scrolls to it: a
    // row left at the view's edge may scroll on under the press.
    if (!view->viewport()->rect().contains(view->visualRect(index))) {
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
        // Lets pending layout and scrolling finish, so that the rectangle read next is where the
        // row really ends up.
        QCoreApplication::processEvents();
    }
    const QRect rect = view->visualRect(index);
    // Any overlap is enough, because a cell wider than the viewport can never fit whole. An empty
    // rectangle means that the view does not lay the row out, for instance when it is hidden.
    if (rect.isEmpty() || !view->viewport()->rect().intersects(rect)) {
        ADD_FAILURE() << "row " << index.data().toString().toStdString() << " is not shown in "
                      << Describe(view).toStdString();
        return false;
    }
    const QPoint at = RowSpotPoint(view, index, spot);
    // The mouse reaches the row before the button goes down, as a hand moves it there.
    SendMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, at);
    return true;
}

bool DoubleClickRow(QAbstractItemView* view, const QModelIndex& index)
{
    if (!ClickRow(view, index))
        return false;
    // The position is read again because the first click may have scrolled the view. The index is
    // not a persistent one, so the model must keep the row in place through that click.
    const QPoint at = view->visualRect(index).center();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

QAbstractItemView* OpenPopup(QComboBox* box)
{
    if (!Usable(box, "open a popup"))
        return nullptr;
    // An open popup is returned untouched, so a second call does not click the box again.
    if (box->view()->isVisible())
        return box->view();
    // On the arrow: a click into an editable box's text only places the cursor.
    QStyleOptionComboBox option;
    // The option is filled by hand because the combo box's own initStyleOption is protected. The
    // editable flag matters, since a style may place the arrow differently for an editable box.
    option.initFrom(box);
    option.editable = box->isEditable();
    option.subControls = QStyle::SC_All;
    QRect arrow = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
    // A style may report no arrow area; the middle of the box is then clicked.
    if (arrow.isEmpty())
        arrow = box->rect();
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, arrow.center());
    return PopupView(box, "open by click");
}

bool PickInPopup(QComboBox* box, const QString& path)
{
    QAbstractItemView* view = OpenPopup(box);
    if (!view)
        return false;
    // Searches the column the box itself displays. Rows under closed branches are found too, and
    // ClickRow then opens the way to them.
    const QModelIndex row = FindRow(view->model(), path, box->modelColumn());
    if (!row.isValid())
        return false;
    if (!ClickRow(view, row))
        return false;
    return PopupClosed(box, view, path);
}

bool PickInPopupByKeys(QComboBox* box, const std::vector<Qt::Key>& keys)
{
    if (!Usable(box, "open a popup by keys"))
        return false;
    box->setFocus(Qt::TabFocusReason);
    // Alt+Down opens the list, where Down alone would step to the next item.
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    QAbstractItemView* view = PopupView(box, "open by Alt+Down");
    if (!view)
        return false;
    // The keys go to the view, which handles the keyboard while the popup is open. With no keys,
    // Return picks whatever row was current on opening.
    for (Qt::Key key : keys)
        QTest::keyClick(view, key);
    QTest::keyClick(view, Qt::Key_Return);
    return PopupClosed(box, view, QStringLiteral("by keys"));
}

bool TypeInto(QWidget* editor, const QString& text)
{
    if (!Usable(editor, "type"))
        return false;
    QWidget* target = editor;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        if (!combo->lineEdit()) {
            ADD_FAILURE() << Describe(editor).toStdString() << " takes no typing";
            return false;
        }
        // The combo box is what gets tested for use, but its inner line edit holds the text and so
        // takes the focus and the keys.
        target = combo->lineEdit();
    }
    target->activateWindow();
    target->setFocus(Qt::MouseFocusReason);
    // Selecting all and deleting comes first, so an empty text just clears the editor. The outcome
    // is not compared: a validator or mask may refuse keys, and true says only that they were
    // sent.
    QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Backspace);
    QTest::keyClicks(target, text);
    return true;
}

// Has no result to return, so a widget that cannot be used shows only as a recorded failure.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (Usable(widget, "press a key"))
        QTest::keyClick(widget, key, modifiers);
}

bool ClickTab(QTabWidget* tabs, const QString& text)
{
    if (!Usable(tabs, "click a tab"))
        return false;
    QTabBar* bar = tabs->tabBar();
    for (int i = 0; i < bar->count(); ++i) {
        QString shown = bar->tabText(i);
        shown.remove(QLatin1Char('&'));
        if (shown != text)
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(i).center());
        // The click alone proves nothing, as a disabled tab ignores it; the current index tells
        // whether the page opened. The first tab with the text decides, and later ones of the same
        // text are not tried.
        if (tabs->currentIndex() != i)
            ADD_FAILURE() << "tab " << text.toStdString() << " of " << Describe(tabs).toStdString()
                          << " did not open on a click";
        return tabs->currentIndex() == i;
    }
    ADD_FAILURE() << "no tab " << text.toStdString() << " on " << Describe(tabs).toStdString();
    return false;
}

QStringList NoticeTexts()
{
    QStringList texts;
    for (const auto& notice : TesselGUIToolkit::Testing::Notices())
        texts << notice.text;
    return texts;
}

// The list is read afresh on each pass, and the whole text must match. A notice from before the
// call counts too, so waiting for a repeat of the same text needs a reset of the test mode first.
bool WaitForNotice(const QString& text, int watchdogMs)
{
    return WaitFor([&text] { return NoticeTexts().contains(text); }, QStringLiteral("notice \"%1\"").arg(text),
                   watchdogMs);
}

// A null model gives an empty list without a failure. Just the direct children of parent are read,
// and a row without text adds an empty string, so positions in the list equal row numbers.
QStringList ColumnTexts(const QAbstractItemModel* model, int column, const QModelIndex& parent)
{
    QStringList texts;
    if (!model)
        return texts;
    for (int r = 0; r < model->rowCount(parent); ++r)
        texts << model->index(r, column, parent).data().toString();
    return texts;
}

} // namespace DoorwardTest
