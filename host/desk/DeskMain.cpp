// doorward-desk: the operator's desk beside a running doorward-host. Without a request it opens
// the desk window; with one it presents that and exits. It reaches the host that holds the
// data folder through the host's desk socket, so it works while the module's dialogs are open.
#include "DeskLink.h"
#include "DeskWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QStandardPaths>

#include <cstdio>
#include <memory>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

// The exit codes, as README.md lists them.
enum ExitCode { ExitOk = 0, ExitUsage = 1, ExitNoHost = 2, ExitRefused = 3 };

// The data folder as the host names it by default, or the one given, absolute.
QByteArray DataFolder(const QCommandLineParser& parser)
{
    QByteArray dir;
    if (parser.isSet(QStringLiteral("data"))) {
        dir = QFile::encodeName(parser.value(QStringLiteral("data")));
    } else {
        // The host's default lies under the host's own name.
        const QString own = QCoreApplication::applicationName();
        QCoreApplication::setApplicationName(QStringLiteral("doorward-host"));
        dir = QFile::encodeName(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
        QCoreApplication::setApplicationName(own);
    }
    if (!dir.startsWith('/')) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            dir = QByteArray(cwd) + "/" + dir;
    }
    return dir;
}

void DescribeOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("The operator's desk of a running doorward-host: presents a card, a finger or an ID card to "
                       "the host's desktop readers, or plugs its face camera in or out, also while a dialog of the "
                       "module is open."));
    parser.addHelpOption();
    parser.addOption(QCommandLineOption(QStringLiteral("data"),
                                        QStringLiteral("The data folder of the host to reach (the host's default)."),
                                        QStringLiteral("dir")));
    parser.addPositionalArgument(
        QStringLiteral("request"),
        QStringLiteral("card NUMBER, swipe NUMBER DEVICE/READER, finger, idcard, camera in or camera out (camera "
                       "alone prints the host's face camera state); without one the desk window opens."),
        QStringLiteral("[card NUMBER | swipe NUMBER DEVICE/READER | finger | idcard | camera in | camera out | "
                       "camera]"));
}

// Only the desk window needs a display: a request, a wrong use or the help text is answered
// without one.
bool OpensTheWindow(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    DescribeOptions(parser);
    return parser.parse(arguments) && !parser.isSet(QStringLiteral("help")) && parser.positionalArguments().isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    std::unique_ptr<QCoreApplication> app;
    if (OpensTheWindow(argc, argv)) {
        // Qt's platform plugins keep their screen objects until after exit; under the leak
        // checker they are not ours to report.
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
        app = std::make_unique<QApplication>(argc, argv);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("doorward-desk"));
    QCommandLineParser parser;
    DescribeOptions(parser);
    parser.process(*app);
    const QString socket = Desk::SocketName(DataFolder(parser));
    const QStringList words = parser.positionalArguments();
    if (words.isEmpty()) {
        CDeskWindow window(socket);
        window.show();
        return app->exec();
    }
    // A wrong use is told as one whether or not a host runs, read as the host reads the line.
    Desk::Request request;
    QString wrong;
    if (!Desk::ReadRequest(words.join(QLatin1Char(' ')).split(QLatin1Char(' '), Qt::SkipEmptyParts), request, wrong)) {
        std::fprintf(stderr, "doorward-desk: %s\n", wrong.toUtf8().constData());
        return ExitUsage;
    }
    QString answer;
    QString error;
    if (!Desk::Send(socket, words.join(QLatin1Char(' ')), answer, error)) {
        std::fprintf(stderr, "doorward-desk: %s\n", error.toUtf8().constData());
        return ExitNoHost;
    }
    if (answer.startsWith(QLatin1String("camera "))) {
        std::fprintf(stdout, "%s\n", answer.toUtf8().constData());
        std::fflush(stdout);
        return ExitOk;
    }
    if (answer != QLatin1String("ok")) {
        // "refused " and the host's reason.
        const QString reason = answer.mid(int(sizeof "refused"));
        std::fprintf(stderr, "doorward-desk: refused: %s\n", reason.toUtf8().constData());
        return reason.startsWith(QLatin1String("unknown request")) ? ExitUsage : ExitRefused;
    }
    std::fprintf(stdout, "Presented: %s\n", words.join(QLatin1Char(' ')).toUtf8().constData());
    std::fflush(stdout);
    return ExitOk;
}
