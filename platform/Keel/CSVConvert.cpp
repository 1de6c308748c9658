#include "Keel/CSVConvert.h"

namespace Keel {
namespace CSVConvert {

bool CSVExport(mini::csv::ofstream& file, const std::vector<std::string>& lines)
{
    if (!file.is_open())
        return false;
    for (const std::string& line : lines) {
        if (!file.write_line(line))
            return false;
    }
    // Buffered bytes can still fail to reach the disk; the caller must hear of it here.
    return file.flush();
}

bool CSVImport(mini::csv::ifstream& file, std::vector<std::string>& lines)
{
    lines.clear();
    if (!file.is_open())
        return false;
    std::string line;
    while (file.read_line(line))
        lines.push_back(line);
    return file.reached_end();
}

} // namespace CSVConvert
} // namespace Keel
