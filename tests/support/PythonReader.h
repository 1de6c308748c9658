#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DoorwardTest {

// Runs a Python 3 script with the given arguments (sys.argv[1:]) as an independent reader of
// a file the module wrote (its csv or zipfile module, never the module's own code), and gives
// the JSON document the script printed; a null document, with a test failure, when Python is
// missing, the script fails or prints no JSON.
inline QJsonDocument RunPythonReader(const QString& script, const QStringList& arguments)
{
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        ADD_FAILURE() << "python3 is not installed";
        return QJsonDocument();
    }
    QProcess process;
    process.start(python, QStringList{QStringLiteral("-c"), script} + arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "the Python reader did not finish";
        return QJsonDocument();
    }
    const QByteArray out = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << "the Python reader failed: " << process.readAllStandardError().toStdString();
        return QJsonDocument();
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
    if (doc.isNull())
        ADD_FAILURE() << "the Python reader printed no JSON: " << out.toStdString();
    return doc;
}

// The rows of a CSV file as Python's csv module reads them, each cell as text; the file's
// bytes are decoded as the given Python codec.
inline std::vector<std::vector<std::string>> ReadCsvWithPython(const QString& path,
                                                               const QString& encoding = QStringLiteral("utf-8"))
{
    const QJsonDocument doc =
        RunPythonReader(QStringLiteral("import csv, json, sys\n"
                                       "with open(sys.argv[1], newline='', encoding=sys.argv[2]) as f:\n"
                                       "    print(json.dumps(list(csv.reader(f))))\n"),
                        {path, encoding});
    std::vector<std::vector<std::string>> rows;
    for (const QJsonValue& row : doc.array()) {
        rows.emplace_back();
        for (const QJsonValue& cell : row.toArray())
            rows.back().push_back(cell.toString().toStdString());
    }
    return rows;
}

// A JSON file as Python's json module reads it; an empty object when there is no such file.
inline QJsonDocument ReadJsonWithPython(const QString& path)
{
    return RunPythonReader(QStringLiteral("import json, os, sys\n"
                                          "p = sys.argv[1]\n"
                                          "print(json.dumps(json.load(open(p)) if os.path.exists(p) else {}))\n"),
                           {path});
}

} // namespace DoorwardTest
