#pragma once

#include <QSize>

class QWidget;

namespace TesselGUIToolkit {

// Size handling shared by the toolkit's dialogs.
class CWidgetSizeFactory {
public:
    virtual ~CWidgetSizeFactory() = default;
    // Restores a maximised dialog to the given size.
    static void ShowNormal(QWidget* dialog, const QSize& size);
};

} // namespace TesselGUIToolkit
