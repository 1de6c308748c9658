#pragma once

#include "Keel/Singleton.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace Doorward {

// Puts the event and face-template database files in order once at start-up, before any
// manager or thread uses them:
//  1. restores the copies left in "maintain/" beside the executable, re-keyed from the
//     maintenance secret to the module key;
//  2. encrypts plain face-template and event databases with the module key;
//  3. upgrades event databases older than the current event layout through a fresh copy,
//     turning the local-time texts of files from before UTC times into UTC texts; versions
//     are read on the event query object's kept connections, and the upgrade template is
//     made only when a file needs it;
//  4. makes sure this week's event database exists, makes it current and registers every
//     event database with the event query object.
// Every file step writes a work file and renames it into place; a source is deleted only
// after its replacement is in place, and a failed step leaves both files and logs an Error.
// Keys are read per run and never logged.
//
// Reached through Keel::CSingleton<CDataBaseOperator>::Instance(); Init and UnInit run on the
// GUI thread inside the plugin's start-up and shut-down.
class CDataBaseOperator : public QObject, public Keel::CSingleton<CDataBaseOperator> {
    Q_OBJECT
    friend class Keel::CSingleton<CDataBaseOperator>;

public:
    // Runs the start-up maintenance once; again only after UnInit.
    void Init();
    // Clears the initialised flag; files and the query object stay as they are.
    void UnInit();

    // The timer that would prepare each new week's file; nothing starts it at present.
    void StartTimer();
    void StopTimer();
    // Always empty.
    QString GetBackupInfo();

    // Where "today" comes from (QDate::currentDate unless replaced), so the week logic can be
    // driven to any day.
    void SetDateSource(std::function<QDate()> today);

signals:
    void SignalInvalidBackupInfo(QString strInfo);

private slots:
    void OnTimeOut();

private:
    CDataBaseOperator();
    ~CDataBaseOperator() override;

    void MaintainDBFiles();
    void PrepareCurrentEventDB();
    void RegisterEventDBs();

    QString m_strCurrentSuffix;
    bool m_bInit = false;
    QTimer m_timer;
    std::function<QDate()> m_today;
};

} // namespace Doorward
