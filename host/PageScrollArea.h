#pragma once

#include <QScrollArea>

class QWidget;

// Holds the module's main frame in the host window. The page keeps at least its minimum size:
// a window smaller than that shows scroll bars instead of growing past the screen, and a widget
// of the page that takes the focus (by Tab, a mnemonic or the page's own call) is scrolled into
// view through every scroll area it lies in, the page's own ones included.
class CPageScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit CPageScrollArea(QWidget* parent = nullptr);

    // Scrolls each scroll area that holds the widget, the innermost first, so that the widget
    // is in view in the window.
    static void ScrollIntoView(QWidget* widget);

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
};
