#pragma once

#include <QScrollArea>

namespace TesselGUIToolkit {

// The toolkit's QScrollArea, styled through its class name.
class CScrollArea : public QScrollArea {
    Q_OBJECT

public:
    using QScrollArea::QScrollArea;
};

} // namespace TesselGUIToolkit
