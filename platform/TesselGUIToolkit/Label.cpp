/*
 * Keeps the text and the punctuation apart and rebuilds the shown text from both when either is
 * set. Mouse events go to QLabel first and are then reported as signals.
 */
#include "TesselGUIToolkit/Label.h"

#include <QMouseEvent>

namespace TesselGUIToolkit {

CLabel::CLabel(QWidget* parent) : QLabel(parent) {}

CLabel::~CLabel() = default;

void CLabel::SetText(const QString& text)
{
    m_strText = text;
    setText(m_strText + m_strPunctuation);
}

QString CLabel::GetText() const
{
    return m_strText;
}

void CLabel::SetPunctuation(const QString& punctuation)
{
    m_strPunctuation = punctuation;
    setText(m_strText + m_strPunctuation);
}

QString CLabel::GetPunctuation() const
{
    return m_strPunctuation;
}

void CLabel::enterEvent(QEvent* event)
{
    QLabel::enterEvent(event);
    emit SignalMouseEnter();
}

void CLabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit SignalMouseLeave();
}

void CLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left release inside the label counts, so dragging out before letting go gives no
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit SignalMouseClicked();
}

} // namespace TesselGUIToolkit
