#pragma once

#include <QMenu>
#include <QWidgetAction>

namespace TesselGUIToolkit {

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
