#pragma once

#include <QMenu>

namespace TesselGUIToolkit {

// The toolkit's QMenu, styled through its class name.
class CMenu : public QMenu {
    Q_OBJECT

public:
    using QMenu::QMenu;
};

} // namespace TesselGUIToolkit
