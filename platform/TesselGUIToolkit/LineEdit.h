#pragma once

#include <QLineEdit>

namespace TesselGUIToolkit {

// A line edit that reports focus changes, the cursor position of a mouse press and the text
// when editing ends, and double clicks.
class CLineEdit : public QLineEdit {
    Q_OBJECT

public:
    explicit CLineEdit(QWidget* parent = nullptr);
    ~CLineEdit() override;

signals:
    void SignalFocusIn();
    void SignalFocusOut();
    void SignalCursorPosition(int position);
    void SignalEditingFinished(const QString& text);
    void SignalDoubleClicked();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace TesselGUIToolkit
