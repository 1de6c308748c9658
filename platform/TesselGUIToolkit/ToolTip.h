#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace TesselGUIToolkit {

// One tool tip at a time at a screen position; form checks show their messages here.
class CToolTip {
public:
    static void ShowText(const QPoint& globalPos, const QString& text, QWidget* widget = nullptr);
    static void HideText();
    // The text shown last (empty after HideText).
    static QString CurrentText();
};

} // namespace TesselGUIToolkit
