/*
 * Builds a tool button whose menu holds a vertical slider, and keeps the volume in that slider
 * alone. Getting, setting and limiting the value go straight to it, and its valueChanged is passed
 * on as both of the button's signals.
 */
#include "TesselGUIToolkit/VolumeButton.h"

#include <QMenu>
#include <QCursor>
#include <QSlider>
#include <QToolTip>
#include <QWidgetAction>

namespace TesselGUIToolkit {

CVolumeButton::CVolumeButton(QWidget* parent) : QToolButton(parent)
{
    setIcon(QIcon(QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png")));
    m_pPopup = new QMenu(this);
    m_pSlider = new QSlider(Qt::Vertical, m_pPopup);
    m_pSlider->setRange(0, 100);
    // A menu holds actions, not widgets, so the slider is wrapped in one. The popup belongs to the
    // button, so Qt deletes it all together.
    auto* action = new QWidgetAction(m_pPopup);
    action->setDefaultWidget(m_pSlider);
    m_pPopup->addAction(action);
    setMenu(m_pPopup);
    setPopupMode(QToolButton::InstantPopup);
    connect(m_pSlider, &QSlider::valueChanged, this, &CVolumeButton::SignalVolumeChanged);
    connect(m_pSlider, &QSlider::valueChanged, this, &CVolumeButton::SignalVolumeValueChanged);
    // sliderMoved comes only while the slider is dragged, so SetVolumeValue brings up no tip.
    connect(m_pSlider, &QSlider::sliderMoved, this, [this](int value) {
        if (m_bSliderTip)
            QToolTip::showText(QCursor::pos(), QString::number(value), m_pSlider);
    });
}

CVolumeButton::~CVolumeButton() = default;

void CVolumeButton::SetVolumeValue(int value)
{
    m_pSlider->setValue(value);
    setIcon(QIcon(value == 0 ? QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/CloseSound.png")
                             : QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png")));
}

int CVolumeButton::GetVolumeValue() const
{
    return m_pSlider->value();
}

void CVolumeButton::SetVolumnRange(int minimum, int maximum)
{
    // Qt pulls the value into the new range: 80 becomes 50 under 0 to 50, which also emits the
    // change signals.
    m_pSlider->setRange(minimum, maximum);
}

void CVolumeButton::SetVolumnVisible(bool visible)
{
    m_bValueVisible = visible;
    setToolButtonStyle(visible ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    setText(visible ? QString::number(m_pSlider->value()) : QString());
}

void CVolumeButton::OpenSound()
{
    setIcon(QIcon(QStringLiteral(":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png")));
}

void CVolumeButton::SetSliderTipVisible(bool visible)
{
    m_bSliderTip = visible;
}

} // namespace TesselGUIToolkit
