#include "ui/Personel/SmartCard/SwingCardWidget.h"

#include "ui/Personel/SmartCard/StepWidget.h"

#include <QPainter>

namespace Doorward {

CSwingCardWidget::CSwingCardWidget(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    const struct {
        int kind;
        int state;
        const char* picture;
    } pictures[] = {
        {StepFinger, StepWaiting, "Fingerprint.png"},      {StepFinger, StepSucceeded, "Fingerprint_success.png"},
        {StepFinger, StepFailed, "Fingerprint_error.png"}, {StepIDCard, StepWaiting, "IDCard.png"},
        {StepIDCard, StepSucceeded, "IDCard_success.png"}, {StepIDCard, StepFailed, "IDCard_error.png"},
        {StepCard, StepWaiting, "MafireCard.png"},         {StepCard, StepSucceeded, "MafireCard_success.png"},
        {StepCard, StepFailed, "MafireCard_error.png"},
    };
    for (const auto& p : pictures)
        m_mapPixmap.insert(qMakePair(p.kind, p.state), QPixmap(MafireImage(p.picture)));
}

void CSwingCardWidget::SetState(int kind, int state)
{
    m_nKind = kind;
    m_nState = state;
    update();
}

void CSwingCardWidget::paintEvent(QPaintEvent*)
{
    const QPixmap picture = m_mapPixmap.value(qMakePair(m_nKind, m_nState));
    if (picture.isNull())
        return;
    // Centred in this widget's own coordinates: adding the widget's place in its parent would
    // push the picture out of view wherever the prompt does not sit at the parent's corner.
    QRect target(width() / 2 - picture.width() / 2, height() / 2 - picture.height() / 2, picture.width(),
                 picture.height());
    if (target.contains(picture.rect()))
        target = picture.rect();
    target.translate(2, 2);
    QPainter painter(this);
    painter.drawPixmap(target, picture);
}

} // namespace Doorward
