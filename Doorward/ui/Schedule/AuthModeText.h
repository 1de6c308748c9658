#pragma once

#include <QString>

namespace Doorward {

// The display text of a card-reader authentication mode (2 to 24 and 100), translated in the
// context "QObject"; an empty text for any other value. The week editor and the door-rule
// pages share it.
QString GetAuthModeText(int type);

} // namespace Doorward
