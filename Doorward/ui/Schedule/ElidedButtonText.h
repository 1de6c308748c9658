#pragma once

#include <QString>

class QAbstractButton;

namespace Doorward {

// A caption of 11 characters or more is shown as its first 8 and "..."; the tool tip always
// holds the whole caption. A null button is left alone.
void SetElidedButtonText(QAbstractButton* button, const QString& text);

} // namespace Doorward
