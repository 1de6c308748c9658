#pragma once

#include "TesselGUIToolkit/RightPixmapDelegate.h"

namespace TesselGUIToolkit {

// The right-pixmap drawing for tree items.
class CTreeViewWithRightPixmapDelegate : public CRightPixmapDelegate {
    Q_OBJECT

public:
    explicit CTreeViewWithRightPixmapDelegate(QObject* parent = nullptr);
};

} // namespace TesselGUIToolkit
