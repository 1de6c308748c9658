#pragma once

#include "Keel/MiniCSV.h"

#include <string>
#include <vector>

namespace Keel {
namespace CSVConvert {

// Writes each string as one line, unchanged (the lines are complete CSV already: nothing is
// quoted or escaped), in order, with Windows line ends. False when the stream is not open or
// a write fails.
bool CSVExport(mini::csv::ofstream& file, const std::vector<std::string>& lines);

// Replaces lines with the file's lines in order, without their line ends ("\r\n" or "\n").
// False when the stream is not open or reading fails before the end.
bool CSVImport(mini::csv::ifstream& file, std::vector<std::string>& lines);

} // namespace CSVConvert
} // namespace Keel
