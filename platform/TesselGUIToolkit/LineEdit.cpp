/*
 * Lets QLineEdit handle each event first and emits the matching signal afterwards, so slots see
 * the state the base class has left.
 */
#include "TesselGUIToolkit/LineEdit.h"

#include <QMouseEvent>

namespace TesselGUIToolkit {

CLineEdit::CLineEdit(QWidget* parent) : QLineEdit(parent)
{
    // editingFinished carries no text, so the current one is added here.
    connect(this, &QLineEdit::editingFinished, this, [this] { emit SignalEditingFinished(text()); });
}

CLineEdit::~CLineEdit() = default;

void CLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit SignalFocusIn();
}

void CLineEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit SignalFocusOut();
}

void CLineEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // Gives the cursor place nearest the press, from 0 to the text's length.
    emit SignalCursorPosition(cursorPositionAt(event->pos()));
}

void CLineEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    emit SignalDoubleClicked();
}

} // namespace TesselGUIToolkit
