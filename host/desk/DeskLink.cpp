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

QString Answer(const QString& request)
{
    const QStringList words = request.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString failure;
    const auto cardNumber = [](const QString& word, uint& number) {
        bool ok = false;
        number = word.toUInt(&ok);
        // Digits only: a sign or a blank would be taken by toUInt.
        for (const QChar c : word)
            ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        return ok;
    };
    uint number = 0;
    if (words.size() == 2 && words[0] == QLatin1String("card")) {
        if (!cardNumber(words[1], number))
            return Refused(QStringLiteral("the card number is not a number from 0 to 4294967295"));
        failure = PresentCard(number);
    } else if (words.size() >= 3 && words[0] == QLatin1String("swipe")) {
        if (!cardNumber(words[1], number))
            return Refused(QStringLiteral("the card number is not a number from 0 to 4294967295"));
        // The reader's name may hold blanks: it is the rest of the line.
        failure = SwipeCardAt(words.mid(2).join(QLatin1Char(' ')), number);
    } else if (words.size() == 1 && words[0] == QLatin1String("finger")) {
        failure = PresentFinger();
    } else if (words.size() == 1 && words[0] == QLatin1String("idcard")) {
        failure = PresentIDCard();
    } else if (words.size() == 1 && words[0] == QLatin1String("camera")) {
        // The camera's state, for a desk that reaches the host.
        return Site::CDesk::Instance().IsCameraPlugged() ? QStringLiteral("camera in") : QStringLiteral("camera out");
    } else if (words.size() == 2 && words[0] == QLatin1String("camera") &&
               (words[1] == QLatin1String("in") || words[1] == QLatin1String("out"))) {
        failure = PlugCamera(words[1] == QLatin1String("in"));
    } else {
        return Refused(QStringLiteral("unknown request; ") + QLatin1String(kCommands));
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
