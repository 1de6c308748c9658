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

// A menu that hosts one widget instead of actions and takes its size from it.
class CWidgetMenu : public QMenu {
    Q_OBJECT

public:
    explicit CWidgetMenu(QWidget* parent = nullptr) : QMenu(parent) {}

    void SetWidget(QWidget* widget)
    {
        clear();
        auto* action = new QWidgetAction(this);
        action->setDefaultWidget(widget);
        addAction(action);
    }
};

} // namespace TesselGUIToolkit
