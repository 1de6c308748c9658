#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

namespace orvane {

// A module's main widget as the host shows it: titles, description, icons, the widget itself
// and a rights refresh. Slot order is binding: the host calls by slot.
class IAbstractWidget {
public:
    virtual ~IAbstractWidget() {}
    virtual QString GetModuleName() = 0;
    virtual QString GetTitle() = 0;
    virtual QString GetDescription() = 0;
    virtual QPixmap GetControlPanelIcon() = 0;
    virtual QString GetNavigateTitle() = 0;
    virtual QPixmap GetNavigateIcon() = 0;
    virtual QString GetMenuTitle() = 0;
    virtual QPixmap GetMenuIcon() = 0;
    virtual QWidget* GetWidget() = 0;
    virtual void ReservedSlot10() = 0;
    virtual bool ReservedSlot11() = 0;
    virtual void ReservedSlot12() = 0;
    virtual void RefreshPageRights() = 0;
    virtual bool ReservedSlot14() = 0;
    virtual void ReservedSlot15() = 0;
    virtual QString ReservedSlot16() = 0;
    virtual void ReservedSlot17() = 0;
};

} // namespace orvane
