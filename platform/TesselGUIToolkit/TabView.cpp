/*
 * Sets up the view so that a scene smaller than it sits in the top left corner, without frame or
 * scroll bars.
 */
#include "TesselGUIToolkit/TabView.h"

#include "TesselGUIToolkit/TabScene.h"

namespace TesselGUIToolkit {

CTabView::CTabView(CTabScene* scene, QWidget* parent) : QGraphicsView(scene, parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFrameShape(QFrame::NoFrame);
}

CTabView::~CTabView() = default;

} // namespace TesselGUIToolkit
