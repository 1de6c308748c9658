#pragma once

#include "Keel/MiniCSV.h"

#include <string>
#include <vector>

namespace Keel {
namespace CSVConvert {

// Writes each string as one line, unchanged (the lines are complete CSV already, their cells
// made by Keel::CSVCell: nothing more is quoted or escaped), in order, with Windows line ends.
// False when the stream is not open or a write fails.
bool CSVExport(mini::csv::ofstream& file, const std::vector<std::string>& lines);
// Writes each row of cells as one record by the cell rule of Keel/CSVCell.h.
bool CSVExportRows(mini::csv::ofstream& file, const std::vector<std::vector<std::string>>& rows);

// Replaces lines with the file's records in order, without their line ends ("\r\n" or
// "\n"); a record is one line, or more where a quoted field holds line breaks. False when
// the stream is not open or reading fails before the end.
bool CSVImport(mini::csv::ifstream& file, std::vector<std::string>& lines);
// Replaces rows with the file's records split into cells by the cell rule.
bool CSVImportRows(mini::csv::ifstream& file, std::vector<std::vector<std::string>>& rows);

} // namespace CSVConvert
} // namespace Keel
