#pragma once

#include <QTabWidget>

namespace TesselGUIToolkit {

// The toolkit's QTabWidget, styled through its class name.
class CTabWidget : public QTabWidget {
    Q_OBJECT

public:
    using QTabWidget::QTabWidget;
};

} // namespace TesselGUIToolkit
