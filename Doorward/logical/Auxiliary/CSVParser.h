#pragma once

#include "Keel/MiniCSV.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QAbstractItemModel;
#include <set>
#include <string>
#include <vector>

namespace Doorward {

// The module's CSV writer and reader. Rows wait until WriteRows puts them into the file; every
// cell follows Keel's one cell rule (quoted where needed, formula starts neutralised).
class CCSVParser : public QObject {
    Q_OBJECT

public:
    explicit CCSVParser(QObject* parent = nullptr);
    ~CCSVParser() override;

    // Drops pending rows and opens a new output stream on path; false for an empty path or a
    // file that cannot be opened. The mode text is kept for callers that pass one; the stream
    // always writes a new binary file.
    bool OpenFile(const QString& path, const char* mode);
    // textCells: positions of cells written as text with one leading apostrophe
    // (Keel::CSVCell::ExportTextCell).
    void AppendRow(const QStringList& fields, const std::vector<size_t>& textCells = {});
    // A line that is complete CSV already (its cells made by the caller through Keel's cell
    // rule); a line feed inside it becomes a line break of the file.
    void AppendLine(std::string line);
    // Appends a table model: its header row once per opened file, then one row per model row.
    // A cell holding ",", CR or LF is written by the cell rule (quoted, quotes doubled); any other
    // as the text formula ="..." (quotes inside doubled), so that a spreadsheet keeps numbers and
    // dates as written. Nothing is written out until WriteRows. A null model does nothing.
    void WriteModel(const QAbstractItemModel* model);
    // Writes and flushes the pending rows, then drops them; false when no stream is open or a
    // write fails. The result is signalled too.
    bool WriteRows();
    void CloseFile();
    bool IsOpen() const;

    // The file's lines, one record each, split into cells by the cell rule (quotes removed,
    // the neutralising apostrophe taken off). A line that leaves a quoted field open is split
    // as it stands, and its index (0-based) goes into openQuoteLines; the next line is a
    // record of its own. False, with rows empty, when the file cannot be opened or read.
    bool ReadFile(const QString& path, std::vector<std::vector<std::string>>& rows,
                  std::set<size_t>* openQuoteLines = nullptr);

signals:
    void SignalWriteOver(bool ok);

private:
    std::unique_ptr<mini::csv::ofstream> m_stream;
    std::string m_path;
    std::vector<std::string> m_lines;
    bool m_bHeaderWritten = false;
};

} // namespace Doorward
