#pragma once

#include "logical/Auxiliary/CSVParser.h"
#include "controller/Personel/StaffInfoRecord.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Doorward {

class CErrInfoController;

// The person information file: the import template, the person export and the reading and
// saving of an import. Every cell goes through Keel's cell rule, so values holding a comma or
// a quote and values that a spreadsheet would run as a formula read back as written;
// credential numbers and phones carry one leading apostrophe more so that spreadsheets keep
// them as text. Every record is one line: the export writes no line feed inside a cell.
// One instance for the module (TesselGUIToolkit::CObjectSingleton).
class CBackupStaffInfoObject : public QObject {
    Q_OBJECT

public:
    static constexpr int kFieldCount = 19;    // export fields 0 to 18; 18 is the 20 finger columns
    static constexpr int kImportColumns = 38; // cells of a person row
    static constexpr int kPreambleLines = 10;
    static constexpr int kMaxPathLength = 218;
    static constexpr int kMaxCardsPerPersonel = 5;

    explicit CBackupStaffInfoObject(QObject* parent = nullptr);
    ~CBackupStaffInfoObject() override;

    // The translated column name of an export field, empty outside 0 to 18.
    static QString StaffFieldName(int field);
    // The rules preamble as one CSV line whose cells hold the line feeds (ten file lines).
    static std::string RulesPreamble(bool templateForm);
    // The 38 header cells of the template.
    static QStringList TemplateHeaders();
    // The header cells of an export of the given fields.
    static QStringList ExportHeaders(const std::vector<int>& fields);
    // The line of cells as the file holds them; cells 5 and 7 of an import row (exportCells
    // names them by position) get the leading apostrophe.
    static std::string MakeLine(const QStringList& cells, const std::vector<int>& apostropheCells);
    // The export cells of one person for the fields.
    static QStringList ExportCells(const StaffInfoRecord& record, const std::vector<int>& fields);

    // The names of an organisation path: one trailing and one leading "/" dropped, empty
    // parts skipped ("A//B/" gives A and B).
    static void SplitOrgPath(const std::string& path, std::vector<std::string>& names);

    // Writes the template (an existing file is replaced); false when the file cannot be written.
    bool WriteTemplate(const QString& path);

    // Reads an import file into rows, reporting to the collector; the number of person rows
    // with 38 cells (0 for a file that cannot be read or does not match the template).
    int ParseImportFile(StaffRows& rows, const QString& path, CErrInfoController* errors);

    // The save step of an import, in line order, on any thread: creates or modifies persons,
    // their organisations, cards and fingerprints. saved counts the persons written. The caller
    // brackets it with CPersonelManager::BatchOperate.
    static void SaveImportedPersonels(const StaffRows& rows, int& saved, CErrInfoController* errors);

    // The export: fields chosen, then StartExport (file opened, preamble written, rows
    // collected) and the rows written one per step from the event loop.
    void SetExportFields(const std::vector<int>& fields);
    // The file an export of the folder writes.
    static QString ExportFilePath(const QString& folder);
    bool StartExport(const QString& folder);
    void StopExport();
    // The last result message of StartExport or of a failed write.
    QString GetMessage() const { return m_strMessage; }
    // The last export stopped because a write failed.
    bool WriteFailed() const { return m_bWriteFailed; }
    bool IsExporting() const { return m_nTotal > 0; }

signals:
    void SignalBackupContext();
    void SignalUpdataProgress(int done, int total);
    void SignalBacupFinished(bool completed);

public slots:
    void OnStartBackupContext();

private:
    CCSVParser m_csvParser;
    QString m_strMessage;
    std::vector<StaffInfoRecord> m_vecRows;
    int m_nDone = 0;
    int m_nTotal = 0;
    std::vector<int> m_vecFields;
    bool m_bWriteFailed = false;
};

} // namespace Doorward
