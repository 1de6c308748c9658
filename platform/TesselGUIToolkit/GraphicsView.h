#pragma once

#include <QGraphicsView>

namespace TesselGUIToolkit {

// A graphics view without scroll bars or frame.
class CGraphicsView : public QGraphicsView {
    Q_OBJECT

public:
    CGraphicsView(QGraphicsScene* scene, QWidget* parent = nullptr) : QGraphicsView(scene, parent)
    {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::NoFrame);
    }
};

} // namespace TesselGUIToolkit
