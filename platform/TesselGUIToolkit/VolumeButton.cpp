#include "TesselGUIToolkit/VolumeButton.h"

#include <QMenu>
#include <QSlider>
#include <QWidgetAction>

namespace TesselGUIToolkit {

CVolumeButton::CVolumeButton(QWidget* parent) : QToolButton(parent)
{
    setIcon(QIcon(QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png")));
    m_pPopup = new QMenu(this);
    m_pSlider = new QSlider(Qt::Vertical, m_pPopup);
    m_pSlider->setRange(0, 100);
    auto* action = new QWidgetAction(m_pPopup);
    action->setDefaultWidget(m_pSlider);
    m_pPopup->addAction(action);
    setMenu(m_pPopup);
    setPopupMode(QToolButton::InstantPopup);
    connect(m_pSlider, &QSlider::valueChanged, this, &CVolumeButton::SignalVolumeChanged);
}

CVolumeButton::~CVolumeButton() = default;

void CVolumeButton::SetVolumeValue(int value)
{
    m_pSlider->setValue(value);
    setIcon(QIcon(value == 0 ? QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/CloseSound.png")
                             : QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png")));
}

int CVolumeButton::GetVolumeValue() const { return m_pSlider->value(); }

} // namespace TesselGUIToolkit
