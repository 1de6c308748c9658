#pragma once

#include <QLayout>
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

    // A menu laid out with a form (no actions) takes its size from the form.
    QSize sizeHint() const override
    {
        if (actions().isEmpty() && layout())
            return layout()->sizeHint().expandedTo(minimumSize());
        return QMenu::sizeHint();
    }
};

} // namespace TesselGUIToolkit
