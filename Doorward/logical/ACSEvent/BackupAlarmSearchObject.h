#pragma once

#include "logical/Auxiliary/CSVParser.h"
#include "logical/ACSEvent/AlarmDisplayRecord.h"
#include "logical/Database/ACSEvent/ACSEventRecords.h"

#include "TesselGUIToolkit/ObjectSingleton.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Doorward {

// Backs the events of the Access Event tab's current search up into a CSV file, row by row on
// the GUI thread, with progress, a stop and a final result.
class CBackupAlarmSearchObject : public QObject, public TesselGUIToolkit::CObjectSingleton<CBackupAlarmSearchObject> {
    Q_OBJECT

public:
    explicit CBackupAlarmSearchObject(QObject* parent = nullptr);
    ~CBackupAlarmSearchObject() override;

    // Collects the events of the request and fills in their holders' names from the card and
    // person stores. The result of the query: false when a weekly file could not be read, the
    // events of the others being collected all the same.
    bool SearchAlarms(const ACCAlarmSearchParamStruct& param);
    void ClearAlarms();
    // Prepares the file and the rows; writing starts from the event loop. deviceEvents: the
    // search was a device search.
    bool StartBackup(const QString& path, bool deviceEvents);
    void StopBackup();
    void CollectResults();

    bool IsBackingUp() const { return m_bBackingUp; }
    const std::vector<ACCAlarmInfoStruct>& Alarms() const { return m_vecAlarm; }

signals:
    void SignalUpdataProgress(int done, int total);
    void SignalBacupFinished(bool ok);
    void SignalBackupContext();
    void SignalBackupState(bool bWork);
    // A notice for the operator (the page shows it at the bottom right of the screen).
    void SignalShowNotice(const QString& text);

public slots:
    void OnStartBackupContext();

private:
    static QStringList HeaderRow();
    // The file's line of the header, or of the display record at index, into m_line.
    void BuildHeaderLine();
    void BuildLineOf(int index);
    // Cells of m_line, by the one cell rule; text: written as text with one leading apostrophe.
    void AddCell(std::string_view cell, bool text = false);
    void AddCell(const QString& field, bool text = false);
    // The card identifier of the card with that number, as its cell holds it ("" for none).
    const std::string& IdentifierOf(const std::string& cardNo);
    void Finish(bool ok);

    bool m_bStop = false;
    std::vector<ACCAlarmInfoStruct> m_vecAlarm;
    std::vector<AlarmDisplayRecord> m_vecDisplay;
    // Card identifiers of this backup by card number, each looked up on its card's first row.
    std::unordered_map<std::string, std::string> m_identifierOf;
    // The line being built and one cell's bytes, reused from row to row.
    std::string m_line;
    std::string m_cell;
    int m_cellsInLine = 0;
    QString m_strFilePath;
    int m_nProgress = 0;
    int m_nTotal = 0;
    bool m_bBackingUp = false;
    bool m_bWriteFailed = false;
    CCSVParser m_csvParser;
};

} // namespace Doorward
