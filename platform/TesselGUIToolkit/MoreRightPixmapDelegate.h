#pragma once

#include "TesselGUIToolkit/RightPixmapDelegate.h"

namespace TesselGUIToolkit {

// The right-pixmap delegate of a given view; subclasses set the spacing and margin and paint
// more in PaintOther.
class CMoreRightPixmapDelegate : public CRightPixmapDelegate {
    Q_OBJECT

public:
    explicit CMoreRightPixmapDelegate(CAbstractItemView* view);
};

} // namespace TesselGUIToolkit
