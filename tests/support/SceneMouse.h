#pragma once

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QString>
#include <QTime>

namespace DoorwardTest {

// "hh:mm:ss" or "hh:mm" as a time of day; an invalid time for any other text.
inline QTime ParseTime(const char* text)
{
    QTime tm = QTime::fromString(QString::fromLatin1(text), QStringLiteral("hh:mm:ss"));
    if (!tm.isValid())
        tm = QTime::fromString(QString::fromLatin1(text), QStringLiteral("hh:mm"));
    return tm;
}

// Scene mouse events go straight to the scene, which finds its items by scene position; the
// screen position is the scene position, so that reports can be checked against it.
inline void SendSceneMouse(QGraphicsScene& scene, QEvent::Type type, qreal x, qreal y)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(QPointF(x, y));
    event.setScreenPos(QPoint(static_cast<int>(x), static_cast<int>(y)));
    event.setButton(Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    QApplication::sendEvent(&scene, &event);
}

inline void DragOnScene(QGraphicsScene& scene, qreal fromX, qreal toX, qreal y)
{
    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, fromX, y);
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseMove, toX, y);
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, toX, y);
}

inline void ClickOnScene(QGraphicsScene& scene, qreal x, qreal y)
{
    SendSceneMouse(scene, QEvent::GraphicsSceneMousePress, x, y);
    SendSceneMouse(scene, QEvent::GraphicsSceneMouseRelease, x, y);
}

} // namespace DoorwardTest
