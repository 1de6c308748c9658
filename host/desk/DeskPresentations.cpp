#include "DeskPresentations.h"

#include "Site/Desk.h"
#include "Site/IDCard.h"
#include "Site/Site.h"
#include "Site/SiteEvents.h"

#include <QBuffer>
#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace Desk {

namespace {
// The device's records of a swipe: "Legal Card Authenticated" for a card it holds, "Invalid
// Card" for any other.
constexpr int kValidCardPassage = 0x30902;
constexpr int kInvalidCard = 0x30402;
// The longest card number a controller keeps.
constexpr size_t kMaxCardNoLength = 32;

// The number of the card the controller holds that its reader reads as cardNo: a reader reads a
// card's value, and the text the controller keeps may have leading zeros (the desk's card issuer
// pads a number to 10 digits). Empty when it holds none.
std::string HeldCardNo(const Site::AccessState& state, uint32_t cardNo)
{
    for (std::string text = std::to_string(cardNo); text.size() <= kMaxCardNoLength; text.insert(0, 1, '0')) {
        if (state.cards.count(text))
            return text;
    }
    return std::string();
}
} // namespace

QString PresentCard(uint32_t cardNo)
{
    if (!Site::CDesk::Instance().PresentCard(cardNo))
        return QStringLiteral("The desktop card reader is not reading.");
    return QString();
}

QString SwipeCardAt(const QString& reader, uint32_t cardNo)
{
    const int slash = reader.lastIndexOf(QLatin1Char('/'));
    const std::string deviceName = reader.left(slash).toStdString();
    const std::string readerName = reader.mid(slash + 1).toStdString();
    for (const Site::DeviceLayout& device : Site::CSite::Instance().Devices()) {
        if (slash < 0 || device.name != deviceName)
            continue;
        for (const Site::ReaderLayout& r : device.readers) {
            if (r.name != readerName)
                continue;
            Site::SiteEvent swipe;
            // The event carries the number as the controller holds it.
            swipe.cardNo = HeldCardNo(Site::CSite::Instance().ReadAccess(device.guid), cardNo);
            const bool held = !swipe.cardNo.empty();
            if (!held)
                swipe.cardNo = std::to_string(cardNo);
            swipe.eventId = held ? kValidCardPassage : kInvalidCard;
            swipe.minor = held ? 1 : 9;
            swipe.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
            swipe.readerNo = r.number;
            swipe.doorNo = r.doorNo > 0 ? r.doorNo : 1;
            swipe.direction = Site::ReaderDirection(device, r.number);
            Site::CSiteEvents::Instance().Generate(device.guid, swipe);
            return QString();
        }
    }
    return QStringLiteral("The site has no card reader \"%1\" (DEVICE/READER).").arg(reader);
}

QString PresentFinger()
{
    QString text;
    for (int i = 0; i < 512; ++i)
        text += QStringLiteral("%1").arg(QRandomGenerator::global()->bounded(256), 2, 16, QLatin1Char('0'));
    if (!Site::CDesk::Instance().PresentFinger(text.toStdString(), 80))
        return QStringLiteral("The desktop fingerprint reader is not collecting.");
    return QString();
}

QString PresentIDCard()
{
    Site::IDCard card;
    card.name = u"Visitor";
    card.sex = '2';
    card.birth = "19880614";
    card.address = u"Desk-Street-1";
    card.number = QStringLiteral("%1")
                      .arg(QRandomGenerator::global()->bounded(100000000), 18, 10, QLatin1Char('0'))
                      .toStdString();
    QImage photo(102, 126, QImage::Format_RGB32);
    photo.fill(QColor(90, 140, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::WriteOnly) && photo.save(&buffer, "JPG", 40))
        card.photo = bytes.toStdString();
    if (!Site::CDesk::Instance().PresentIDCard(Site::MakeIDCardRecord(card)))
        return QStringLiteral("The desktop ID-card reader is not reading.");
    return QString();
}

QString PlugCamera(bool plugged)
{
    QImage picture(320, 240, QImage::Format_RGB32);
    picture.fill(QColor(200, 170, 140));
    QPainter painter(&picture);
    painter.setBrush(QColor(240, 210, 180));
    painter.drawEllipse(QPoint(160, 120), 60, 80);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG", 90);
    Site::CDesk::Instance().SetCamera(plugged, bytes.toStdString());
    return QString();
}

} // namespace Desk
