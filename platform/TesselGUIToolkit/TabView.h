#pragma once

#include <QGraphicsView>

namespace TesselGUIToolkit {

class CTabScene;

// The view of a tab bar scene: no scroll bars, tabs from the top.
class CTabView : public QGraphicsView {
    Q_OBJECT

public:
    CTabView(CTabScene* scene, QWidget* parent = nullptr);
    ~CTabView() override;
};

} // namespace TesselGUIToolkit
