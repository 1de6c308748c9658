#pragma once

#include "TesselGUIToolkit/MultiPairData.h"

#include <QAction>
#include <QMenu>
#include <QWidgetAction>

namespace TesselGUIToolkit {

// A menu action that carries key/value pairs (the menu code under key 256).
class CAction : public QAction, public CMultiPairData {
    Q_OBJECT

public:
    using QAction::QAction;
};

} // namespace TesselGUIToolkit
