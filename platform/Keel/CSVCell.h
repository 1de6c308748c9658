#pragma once

#include <string>
#include <string_view>
#include <vector>

// The one cell rule of every CSV file the module writes and reads (event backups, person
// exports and imports, logs):
// - A field is quoted when it holds the delimiter, a double quote, CR or LF; a quote inside
//   it is doubled (RFC 4180). Other fields stand as they are.
// - A cell that begins with "=", "+", "-", "@", TAB or CR would be run as a formula by a
//   spreadsheet; it is written with a leading apostrophe, which reading strips again. A cell
//   that itself begins with an apostrophe gets one more, so every cell reads back as written.
//   On reading, an apostrophe is stripped only before one of those characters or another
//   apostrophe, so a foreign file's "'abc" stays as it is.
namespace Keel {
namespace CSVCell {

// The cell as it stands in a written line: neutralised, then quoted where needed.
std::string ExportCell(std::string_view cell, char delimiter = ',');
// A cell marked as text for a spreadsheet: exactly one leading apostrophe before the cell
// (so "1019" is written as "'1019", never as a number), then quoted where needed; an empty
// cell stays empty. The apostrophe is the cell's own text, and ImportCell keeps it.
std::string ExportTextCell(std::string_view cell, char delimiter = ',');
// Appends the cell to line as ExportCell writes it, or as ExportTextCell when text is set,
// without a text of its own: for lines built in one reused buffer.
void AppendCell(std::string& line, std::string_view cell, bool text = false, char delimiter = ',');
// The cell of a field read from a line (quotes already removed): the neutralising apostrophe
// taken off.
std::string ImportCell(std::string_view text);

// One record of cells, joined by the delimiter; the cells at the positions listed in
// textCells are written with ExportTextCell.
std::string JoinRow(const std::vector<std::string>& cells, char delimiter = ',',
                    const std::vector<size_t>& textCells = {});
// The cells of one record. Lenient with files made elsewhere: a quote inside an unquoted
// field is a quote, text after a closing quote belongs to the field, and a quoted field left
// open runs to the end. An empty record is one empty cell.
std::vector<std::string> SplitRow(std::string_view record, char delimiter = ',');

// True when text ends inside a quoted field, so the record goes on after a line break.
bool EndsInsideQuotes(std::string_view text, char delimiter = ',');
// The line with every lone LF outside quoted fields written as CR LF; line breaks inside a
// quoted field are data and stay as they are.
std::string CrLfOutsideQuotes(std::string_view line, char delimiter = ',');

} // namespace CSVCell
} // namespace Keel
