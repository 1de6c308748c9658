#pragma once

#include <QRegularExpression>
#include <QString>

#include <cstdio>

namespace DoorwardTest {

// The exit code of a program a test started, read with its output (stderr included). Under the
// leak checker, the checker's own look at the threads at exit faults now and then ("Tracer caught
// signal"), and the process then exits with 1 whatever the program returned. The host tells its
// result before the checker runs; when only the checker faulted, with no leak report, that result
// is taken, and the test's log says so.
inline int ExitCodeOf(int code, const QString& output)
{
    if (!output.contains(QLatin1String("LeakSanitizer has encountered a fatal error")) ||
        !output.contains(QLatin1String("Tracer caught signal")) ||
        output.contains(QLatin1String("detected memory leaks")))
        return code;
    const QRegularExpressionMatch told =
        QRegularExpression(QStringLiteral("doorward-host: exit code (-?\\d+)\\n")).match(output);
    if (!told.hasMatch())
        return code;
    std::fprintf(stderr, "The leak checker faulted by itself at the host's exit; the host's own result %s is taken.\n",
                 qPrintable(told.captured(1)));
    return told.captured(1).toInt();
}

} // namespace DoorwardTest
