/*
 * Shortens a button caption by character count, not pixel width: 10 characters stay whole, 11 are
 * cut.
 */
#include "ui/Schedule/ElidedButtonText.h"

#include <QAbstractButton>

namespace Doorward {

void SetElidedButtonText(QAbstractButton* button, const QString& text)
{
    if (!button)
        return;
    button->setText(text.size() <= 10 ? text : text.left(8) + QStringLiteral("..."));
    button->setToolTip(text);
}

} // namespace Doorward
