#pragma once

#include "TesselGUIToolkit/BaseDialogWithBottom.h"

#include <QWidget>

#include <list>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace TesselGUIToolkit {
class CScrollArea;
}

namespace Doorward {

class CElevatorDeviceConfig;
class CElevatorRelay;
class CRealys;

// One column of the relay class dialog: a class's title, its picture and its unbound relays.
class CRelayClassWidget : public QWidget {
    Q_OBJECT

public:
    explicit CRelayClassWidget(QWidget* parent);

    void SetRelayClass(int relayClass);
    void SetRelays(int relayClass, const std::vector<CElevatorRelay*>& relays, CElevatorDeviceConfig* device);
    QString GetTitle() const;
    CRealys* GetPool() const { return m_pRelays; }

private:
    QLabel* m_LabelPixmal = nullptr;
    QLabel* m_Title = nullptr;
    TesselGUIToolkit::CScrollArea* m_scrollArea = nullptr;
    CRealys* m_pRelays = nullptr;
};

// Changes the class of the relays no floor uses: a tile dropped on another column takes that
// column's class at once; the page saves it with the rest.
class CRelayClassConfig : public TesselGUIToolkit::CBaseDialogWithBottom {
    Q_OBJECT

public:
    CRelayClassConfig(CElevatorDeviceConfig* device, QWidget* parent);

    const std::list<CRelayClassWidget*>& Columns() const { return m_columns; }

private:
    void InitClassWidgets();
    void Relayout();

    QHBoxLayout* m_horizontalLayout = nullptr;
    std::list<CRelayClassWidget*> m_columns;
    CElevatorDeviceConfig* m_pDevice = nullptr;
};

} // namespace Doorward
