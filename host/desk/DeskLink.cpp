#include "DeskLink.h"

#include "DeskPresentations.h"

#include "Site/Desk.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <climits>
#include <cstdlib>

namespace {

// A request longer than this is not one of ours.
constexpr int kMaxRequest = 256;
// Room the system leaves for a socket's path.
constexpr int kMaxSocketPath = 100;

const char kCommands[] =
    "the requests are: card NUMBER, swipe NUMBER DEVICE/READER, finger, idcard, camera in, camera out, camera";

QString Refused(const QString& reason)
{
    return QStringLiteral("refused ") + reason;
}

} // namespace

namespace Desk {

QString SocketName(const QByteArray& dataDir)
{
    // Both ends resolve the folder, so that any name of it finds the one socket.
    QByteArray real = dataDir;
    char resolved[PATH_MAX];
    if (::realpath(dataDir.constData(), resolved))
        real = QByteArray(resolved);
    // In the data folder, which only its owner reaches, when the path fits a socket's address
    // and survives as a text; otherwise in the user's runtime folder, named by the folder.
    const QByteArray inFolder = real + "/desk.socket";
    if (inFolder.size() < kMaxSocketPath && QFile::encodeName(QFile::decodeName(inFolder)) == inFolder)
        return QFile::decodeName(inFolder);
    const QByteArray hash = QCryptographicHash::hash(real, QCryptographicHash::Sha256).toHex().left(16);
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + QStringLiteral("/doorward-desk-") +
           QString::fromLatin1(hash);
}

bool ReadRequest(const QStringList& words, Request& request, QString& wrong)
{
    const QString command = words.value(0);
    const auto cardNo = [&](const QString& form) {
        bool ok = false;
        request.cardNo = words[1].toUInt(&ok);
        // Digits only: a sign or a blank would be taken by toUInt.
        for (const QChar c : words[1])
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!ok)
            wrong =
                QStringLiteral("the card NUMBER \"%1\" is not a number from 0 to 4294967295 (%2)").arg(words[1], form);
        return ok;
    };
    if (command == QLatin1String("card")) {
        request.kind = Request::Card;
        if (words.size() != 2) {
            wrong = QStringLiteral("card takes the card NUMBER alone, a number from 0 to 4294967295 (card NUMBER)");
            return false;
        }
        return cardNo(QStringLiteral("card NUMBER"));
    }
    if (command == QLatin1String("swipe")) {
        request.kind = Request::Swipe;
        if (words.size() < 3) {
            wrong = QStringLiteral("swipe takes the card NUMBER and the DEVICE/READER (swipe NUMBER DEVICE/READER)");
            return false;
        }
        // The reader's name may hold blanks: it is the rest of the line.
        request.reader = words.mid(2).join(QLatin1Char(' '));
        return cardNo(QStringLiteral("swipe NUMBER DEVICE/READER"));
    }
    const std::pair<const char*, Request::Kind> alone[] = {{"finger", Request::Finger},
                                                           {"idcard", Request::IDCard},
                                                           {"camera", Request::CameraState},
                                                           {"camera in", Request::CameraIn},
                                                           {"camera out", Request::CameraOut}};
    for (const auto& kind : alone) {
        if (words.join(QLatin1Char(' ')) == QLatin1String(kind.first)) {
            request.kind = kind.second;
            return true;
        }
    }
    wrong = QStringLiteral("unknown request; ") + QLatin1String(kCommands);
    return false;
}

QString Answer(const QString& request)
{
    Request read;
    QString wrong;
    if (!ReadRequest(request.split(QLatin1Char(' '), Qt::SkipEmptyParts), read, wrong))
        return Refused(wrong);
    QString failure;
    switch (read.kind) {
    case Request::Card:
        failure = PresentCard(read.cardNo);
        break;
    case Request::Swipe:
        failure = SwipeCardAt(read.reader, read.cardNo);
        break;
    case Request::Finger:
        failure = PresentFinger();
        break;
    case Request::IDCard:
        failure = PresentIDCard();
        break;
    case Request::CameraState:
        // The camera's state, for a desk that reaches the host.
        return Site::CDesk::Instance().IsCameraPlugged() ? QStringLiteral("camera in") : QStringLiteral("camera out");
    case Request::CameraIn:
    case Request::CameraOut:
        failure = PlugCamera(read.kind == Request::CameraIn);
        break;
    }
    return failure.isEmpty() ? QStringLiteral("ok") : Refused(failure);
}

bool Send(const QString& name, const QString& request, QString& answer, QString& error, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs)) {
        error = QStringLiteral("no host serves the desk at %1 (%2); start doorward-host on that data folder")
                    .arg(name, socket.errorString());
        return false;
    }
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) {
        error = QStringLiteral("the host did not take the request: %1").arg(socket.errorString());
        return false;
    }
    QByteArray line;
    while (!line.endsWith('\n')) {
        if (!socket.bytesAvailable() && !socket.waitForReadyRead(timeoutMs)) {
            error = QStringLiteral("the host did not answer: %1").arg(socket.errorString());
            return false;
        }
        line += socket.readLine(kMaxRequest + 2);
    }
    answer = QString::fromUtf8(line.trimmed());
    return true;
}

} // namespace Desk

CDeskServer::CDeskServer(QObject* parent) : QObject(parent), m_pServer(new QLocalServer(this))
{
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_pServer, &QLocalServer::newConnection, this, &CDeskServer::OnNewConnection);
}

CDeskServer::~CDeskServer()
{
    m_pServer->close();
}

bool CDeskServer::Listen(const QString& name, QString& error)
{
    // The host holds the data folder, so a socket there is a leftover of a host that ended.
    QLocalServer::removeServer(name);
    if (!m_pServer->listen(name)) {
        error = m_pServer->errorString();
        return false;
    }
    return true;
}

void CDeskServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
    }
}

void CDeskServer::OnReadyRead(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequest + 2);
        if (!line.endsWith('\n')) {
            socket->write(Refused(QStringLiteral("the request is too long")).toUtf8() + '\n');
            socket->disconnectFromServer();
            return;
        }
        socket->write(Desk::Answer(QString::fromUtf8(line.trimmed())).toUtf8() + '\n');
    }
    if (socket->bytesAvailable() > kMaxRequest) {
        socket->write(Refused(QStringLiteral("the request is too long")).toUtf8() + '\n');
        socket->disconnectFromServer();
    }
}
