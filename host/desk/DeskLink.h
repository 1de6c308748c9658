#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The link between the host and the desk, which runs as a process of its own: the module's
// dialogs are application-modal, so nothing in the host's own windows can be reached while
// one is open, but the host still serves its socket inside the dialog's event loop.
//
// One request a line, one answer a line: "card NUMBER", "swipe NUMBER DEVICE/READER" (a card at
// a controller's reader), "finger", "idcard", "camera in" or
// "camera out" (the face camera plugged in or out); the answer is "ok" or "refused " and the
// reason. "camera" asks for the face camera's state: "camera in" or "camera out".
namespace Desk {

// One request, read from its words.
struct Request {
    enum Kind { Card, Swipe, Finger, IDCard, CameraState, CameraIn, CameraOut };
    Kind kind = Card;
    uint cardNo = 0; // Card and Swipe
    QString reader;  // Swipe: DEVICE/READER, blanks kept
};
// Reads a request; false with what is wrong in it (the argument, and the form it takes) when it
// is not one. The desk tells a wrong use so before it reaches for a host, and the host answers
// it the same way.
bool ReadRequest(const QStringList& words, Request& request, QString& wrong);

// The socket of the host that holds this data folder (an absolute path, as bytes).
QString SocketName(const QByteArray& dataDir);

// The answer to one request line (the presentation is made here).
QString Answer(const QString& request);

// Sends one request to the host at name and gives its answer; false with the reason when no
// host answers within timeoutMs.
bool Send(const QString& name, const QString& request, QString& answer, QString& error, int timeoutMs = 5000);

} // namespace Desk

class CDeskServer : public QObject {
    Q_OBJECT

public:
    explicit CDeskServer(QObject* parent = nullptr);
    ~CDeskServer() override;
    // Serves the desk at name, replacing a socket a crashed host left; false with the reason.
    bool Listen(const QString& name, QString& error);

private slots:
    void OnNewConnection();

private:
    void OnReadyRead(QLocalSocket* socket);

    QLocalServer* m_pServer;
};
