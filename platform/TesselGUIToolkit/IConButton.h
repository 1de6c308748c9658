#pragma once

#include <QToolButton>

namespace TesselGUIToolkit {

// An icon button that reports clicks as SignalClicked().
class CIConButton : public QToolButton {
    Q_OBJECT

public:
    explicit CIConButton(QWidget* parent = nullptr) : QToolButton(parent)
    {
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        connect(this, &QToolButton::clicked, this, [this] { emit SignalClicked(); });
    }

signals:
    void SignalClicked();
};

} // namespace TesselGUIToolkit
