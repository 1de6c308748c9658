/*
 * Keeps one on/off flag and draws the button from it. Clicks, SetInitOnorOff, new pictures and
 * enabled changes end in Refresh, which picks one of four pictures and one of two texts.
 */
#include "TesselGUIToolkit/SwitchButton.h"

#include <QEvent>

namespace TesselGUIToolkit {

CSwitchButton::CSwitchButton(QWidget* parent) : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    // The flag is flipped and drawn before the signal, so a slot that calls GetOnorOff sees the
    // new state.
    connect(this, &QToolButton::clicked, this, [this] {
        m_bOn = !m_bOn;
        Refresh();
        emit SignalClicked(m_bOn);
    });
}

CSwitchButton::~CSwitchButton() = default;

void CSwitchButton::SetPixmapAndText(const QPixmap& onPix, const QPixmap& onDisabledPix, const QString& onText,
                                     const QPixmap& offPix, const QPixmap& offDisabledPix, const QString& offText, int)
{
    m_onPix = onPix;
    m_onDisabledPix = onDisabledPix;
    m_strOnText = onText;
    m_offPix = offPix;
    m_offDisabledPix = offDisabledPix;
    m_strOffText = offText;
    Refresh();
}

void CSwitchButton::SetInitOnorOff(bool on)
{
    m_bOn = on;
    Refresh();
}

bool CSwitchButton::GetOnorOff() const
{
    return m_bOn;
}

void CSwitchButton::changeEvent(QEvent* event)
{
    QToolButton::changeEvent(event);
    // Enabling or disabling changes which picture applies without touching the flag.
    if (event->type() == QEvent::EnabledChange)
        Refresh();
}

void CSwitchButton::Refresh()
{
    const QPixmap& pix =
        m_bOn ? (isEnabled() ? m_onPix : m_onDisabledPix) : (isEnabled() ? m_offPix : m_offDisabledPix);
    setIcon(QIcon(pix));
    // A null pixmap has no size, so the former icon size is kept.
    if (!pix.isNull())
        setIconSize(pix.size());
    setText(m_bOn ? m_strOnText : m_strOffText);
}

} // namespace TesselGUIToolkit
