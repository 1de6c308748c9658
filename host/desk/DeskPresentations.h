#pragma once

#include <QString>

#include <cstdint>

// What the operator holds to the desk's readers. Each gives an empty text when a reader took
// it, or the reason it was dropped (no reader was reading).
namespace Desk {

QString PresentCard(uint32_t cardNo);
// A card swiped at a card reader of a site device, named "DEVICE/READER" (the names the host
// shows): the device records the swipe, and its live feed reports it to the host. The device
// finds a card it holds by its number's value, as its reader reads the card, whatever leading
// zeros the number it was given has.
QString SwipeCardAt(const QString& reader, uint32_t cardNo);
// A finger of fresh ridges, read at a good quality.
QString PresentFinger();
// A resident's ID card with a small photo.
QString PresentIDCard();
// Plugs the face camera into the desk computer (its picture a face) or unplugs it; a dialog
// that watches the cameras follows. Always taken: an empty text.
QString PlugCamera(bool plugged);

} // namespace Desk
