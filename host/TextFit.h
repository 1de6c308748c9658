#pragma once

#include <QFont>
#include <QString>

#include <vector>

class QWidget;

// One text that the operator sees: the widget that shows it, the text, its tool tip, and for
// texts that are laid out in a room of their own, the pixels the whole text needs and the
// pixels it has, across (need, room) and down (needHigh, roomHigh). A cell of an item view is
// listed with its column after the view's path ("...:2"), and with no room when the view does not
// lay it out (a collapsed branch).
struct ShownText {
    // "label", "button", "tab", "header", "combo", "edit", "placeholder", "group", "item", "text" (a
    // paragraph of a read-only text box, wrapped to its width), "title", "window"
    // (the window's size against the size asked for), "layout" (a widget smaller than its
    // layout's least size, which clips or overlaps what it holds), "picture" (the pixels of a
    // label's picture shown at its size against the label's room; no text)
    QString kind;
    QString where; // the object names (or classes) from the window down to the widget
    QString text;
    QString toolTip;
    int need = 0;
    int room = 0;
    int needHigh = 0;
    int roomHigh = 0;
    // For a text shortened at its end from its tool tip: the pixels it would need holding one more
    // character of the tool tip before its ellipsis (0 otherwise), so that a reader can tell a text
    // shortened to its room from one shortened further.
    int longer = 0;
    // For a text shortened from its tool tip: the pixels it would need showing the whole tool tip,
    // and holding one more word of it (0 otherwise), so that a reader can tell a text shortened
    // for want of room from one shortened with room to spare.
    int whole = 0;
    int oneWordMore = 0;
    QFont font;
};

// The texts of every visible widget of the given windows, the windows' titles included.
std::vector<ShownText> CollectShownTexts(const std::vector<QWidget*>& windows);

// One line per text: kind, where, need, room, needHigh, roomHigh, text, tool tip, longer, whole,
// oneWordMore, separated by tabs; a tab, a line break and a backslash inside a text are written as \t, \n and \\.
bool WriteShownTexts(const std::vector<ShownText>& texts, const QString& file);
