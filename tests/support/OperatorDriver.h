#pragma once

// The operator's hands for page tests: find widgets, click buttons and rows, pick in popups,
// type into editors and wait for what the page answers. Every step sends real mouse and key
// events to the real widgets (QTest), and every step that cannot be done (a widget missing,
// hidden or disabled, a row not found, a popup that stays open, a wait that runs out) is a
// test failure naming the step, and returns false or null so the test can stop.
#include <QModelIndex>
#include <QPoint>
#include <QPointF>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QTime>
#include <Qt>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

class QAbstractButton;
class QAbstractItemModel;
class QAbstractItemView;
class QComboBox;
class QGraphicsView;
class QTabWidget;
class QObject;

namespace TesselGUIToolkit {
class ScheduleDayScene;
} // namespace TesselGUIToolkit

namespace DoorwardTest {

// Runs the GUI thread's queue until done() holds; a failure naming `what` when the watchdog ends first.
bool WaitFor(const std::function<bool()>& done, const QString& what, int watchdogMs = 10000);

// The descendant of root with this object name; a failure when there is none.
QWidget* FindByName(QObject* root, const QString& objectName);

// Typed form of FindByName; a failure when the widget is missing or of another type.
template <class W> W* FindByName(QObject* root, const QString& objectName)
{
    QWidget* found = FindByName(root, objectName);
    W* typed = qobject_cast<W*>(found);
    if (found && !typed)
        ADD_FAILURE() << "widget " << objectName.toStdString() << " is a " << found->metaObject()->className();
    return typed;
}

// The one visible button under root whose text, without its '&' mnemonic, is `text`, or whose
// object name is `text`; a failure when there is none or more than one.
QAbstractButton* FindButton(QWidget* root, const QString& text);

// A left click in the middle of the widget; a failure when it is hidden or disabled.
bool Click(QWidget* widget);

// A left click at a point of the widget that only the page's own geometry knows (an icon drawn
// in a cell, given in the view's viewport coordinates); a failure when the widget is hidden or
// disabled or the point lies outside it.
bool ClickAt(QWidget* widget, const QPoint& at);

// Drags with the left button across a graphics view from one scene point to another: press,
// a move with the button held, release, all on the view's viewport (a segment drawn on a time
// strip); a failure when the view is hidden or disabled or a point lies outside what it shows.
bool DragOnView(QGraphicsView* view, const QPointF& fromScene, const QPointF& toScene);

// A left click on a graphics view at a scene point (a segment picked on a time strip).
bool ClickOnView(QGraphicsView* view, const QPointF& atScene);

// Draws a segment on a day strip of the schedule editors from one time of day to another, with
// the mouse on the strip's view (DragOnView across its middle).
bool DrawOnDay(TesselGUIToolkit::ScheduleDayScene* day, const QTime& from, const QTime& to);

// Clicks a day strip at a time of day (picks the segment there).
bool ClickOnDay(TesselGUIToolkit::ScheduleDayScene* day, const QTime& at);

// Types a picked segment's new times into the schedule editors' floating time editor (its
// "StartTimeEdit" and "EndTimeEdit", in their own display format) and clicks its OK; a failure
// when the editor is not shown.
bool RetimeSegment(QWidget* timeEditor, const QTime& start, const QTime& end);

// Finds a button by text or object name (FindButton) and clicks it.
bool ClickButton(QWidget* root, const QString& text);

// Clicks a shown button that must be disabled, for the steps that check that a disabled control
// does nothing when the operator clicks it; a failure when it is enabled.
bool ClickDisabledButton(QWidget* root, const QString& text);

// Clicks a shown widget that must be disabled, at a point of it (its middle when none is
// given), as ClickDisabledButton does; a failure when it is enabled or hidden.
bool ClickDisabled(QWidget* widget, const QPoint& at = QPoint(-1, -1));

// The row whose text in `column` is the path's last part, below rows that carry its earlier
// parts ("Remote Event/Hall/Door 1"); without '/', the first such row depth first. Invalid and a
// failure when there is none.
QModelIndex FindRow(const QAbstractItemModel* model, const QString& path, int column = 0);

// Where on a row the operator clicks: the middle of its visualRect, its check box as the style
// lays it out for the delegate, its text (two thirds across the cell, past any check box and
// icon), or the branch arrow in front of a tree's cell.
enum class RowSpot { Middle, CheckBox, Text, Arrow };

// The point of the spot on the row's cell, in the view's viewport coordinates.
QPoint RowSpotPoint(QAbstractItemView* view, const QModelIndex& index, RowSpot spot);

// Expands the row's parents, scrolls it into view and clicks it on the view's viewport at the
// middle of its visualRect.
bool ClickRow(QAbstractItemView* view, const QModelIndex& index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// As ClickRow, at the given spot of the row.
bool ClickRow(QAbstractItemView* view, const QModelIndex& index, RowSpot spot,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Double-clicks the row as ClickRow clicks it (press, release, double click, release).
bool DoubleClickRow(QAbstractItemView* view, const QModelIndex& index);

// Opens the box's popup with a click on the box and returns its view once it is shown.
QAbstractItemView* OpenPopup(QComboBox* box);

// Opens the popup and clicks the row found by FindRow(path) in it, on list popups (QComboBox)
// and tree popups (CMultilevelComboBox) alike; true when the popup closed on the pick.
bool PickInPopup(QComboBox* box, const QString& path);

// Opens the popup with Alt+Down, presses the keys on its view (Down, Up, Right, ...) and then
// Return; true when the popup closed on the pick.
bool PickInPopupByKeys(QComboBox* box, const std::vector<Qt::Key>& keys);

// Focuses an editor (line edit, editable combo box, spin box, date editor, text edit), selects
// what it holds, deletes it and types the text key by key.
bool TypeInto(QWidget* editor, const QString& text);

// Presses one key, with modifiers, on the widget.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Clicks the tab of that text (without its '&' mnemonic) on the tab widget's bar; true when it
// became the current tab.
bool ClickTab(QTabWidget* tabs, const QString& text);

// The texts of the toolkit's bottom-right notices shown since the toolkit's test mode was last reset.
QStringList NoticeTexts();

// Waits until the toolkit has shown a notice with this text (since its test mode was reset).
bool WaitForNotice(const QString& text, int watchdogMs = 10000);

// The display texts of one column of a model (or the rows below `parent`), in row order.
QStringList ColumnTexts(const QAbstractItemModel* model, int column, const QModelIndex& parent = QModelIndex());

} // namespace DoorwardTest
