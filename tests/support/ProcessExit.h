#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>
#include <QString>

#include <cstdio>

#include "TempHome.h"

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

// What a run of the host program gave: its exit code (-1 when it did not end within a minute,
// -2 when it crashed) and its output.
struct HostRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the host program of this build with args in env and waits for it, at most a minute.
inline HostRun RunHostProgram(const QStringList& args,
                              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProgram(BinDir() + QStringLiteral("/doorward-host"));
    p.setArguments(args);
    p.setProcessEnvironment(env);
    p.start();
    HostRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? ExitCodeOf(p.exitCode(), r.err) : -2;
    return r;
}

} // namespace DoorwardTest
