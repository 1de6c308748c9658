#include "DeskPresentations.h"

#include "Site/Desk.h"
#include "Site/IDCard.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

namespace Desk {

QString PresentCard(uint32_t cardNo)
{
    if (!Site::CDesk::Instance().PresentCard(cardNo))
        return QStringLiteral("The desktop card reader is not reading.");
    return QString();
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
