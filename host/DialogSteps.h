#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Opens dialogs one after the other, as the operator does. Each step acts in the modal dialog on
// top, else in the window opened last (at first the main window):
// - NAME presses the button of that object name (of a button box: its accept button, as Qt's file
//   dialog names none of its buttons), and "tab:TEXT" the tab of that text; a press may also close
//   a dialog, and a tab may just show its page;
// - "click:NAME" clicks a widget that opens no window (an arrow that moves a row, a choice);
// - "row:VIEW" clicks the first row of the item view of that object name, "row:VIEW=TEXT" the cell
//   showing TEXT, as a dialog may need a row chosen; "icon:VIEW=HINT" clicks the icon of that hint
//   in a row (a table's operation icons), "icon:VIEW" the first icon shown (a column of one icon);
// - "page:NAME" clicks the main window's page tab of that frame name or title (a page may also
//   have the host open a window: the help page opens its guide);
// - "menu:TEXT" picks the menu entry of that text (a button's drop-down menu, the host's own
//   menus; an entry may open no window);
// - "type:NAME=TEXT" types TEXT into the field of that object name;
// - "desk:finger", "desk:idcard" and "desk:card=NUMBER" hold a finger, an ID card or a card to
//   the desk's reader, once a dialog has one reading; "desk:swipe=NUMBER@DEVICE/READER" swipes a
//   card at a card reader of a site device;
// - "wait:NAME" waits until a window of that object name shows (a prompt that a dialog opens over
//   itself), seen by its show event;
// - "hold:NAME=PERCENT" waits until a window of that object name shows and its progress bar reaches
//   PERCENT, and holds the work there (the work moves the bar: the steps after it, done and what
//   done starts run inside it), so that a window shown for a moment on a fast machine is still
//   shown when it is looked at; ReleaseHeldWork lets the work go on, as does quitting.
// A step that acts on a named control (a button, tab, page, menu entry, field, row or icon) waits
// for it, with the event loop running, until it is visible and enabled in the window the step
// acts in (work of the step before may enable it: a search that ends), and acts at once when it
// is there; all waits end at the steps' watchdog (30 s).
// A modal dialog runs its own event loop, so every next step and done run from inside the loop of
// the dialog before them. done gets an empty text, or which step found no control within the
// watchdog or opened no window.
void OpenDialogs(QWidget* window, const QStringList& steps, std::function<void(const QString& error)> done);
void ReleaseHeldWork();
// Sets the steps' watchdog, for a test of a step that never finds its control.
void SetStepWatchdog(int ms);
