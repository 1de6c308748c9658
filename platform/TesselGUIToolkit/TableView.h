#pragma once

#include "TesselGUIToolkit/AbstractItemView.h"

namespace TesselGUIToolkit {

// A flat list view (no decoration of the root).
class CTableView : public CAbstractItemView {
    Q_OBJECT

public:
    explicit CTableView(QWidget* parent = nullptr);
};

} // namespace TesselGUIToolkit
