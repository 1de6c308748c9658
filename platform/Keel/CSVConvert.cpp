/*
 * Moves whole files between memory and CSV streams, as finished lines or as rows of cells. The
 * public functions differ only in the stream call they hand to WriteAll or ReadAll, which do the
 * open check, the loop and the final test.
 */
#include "Keel/CSVConvert.h"

namespace Keel {
namespace CSVConvert {

namespace {

// Stops at the first failed write, with earlier items possibly already in the file.
template <class Item, class Write> bool WriteAll(mini::csv::ofstream& file, const std::vector<Item>& items, Write write)
{
    if (!file.is_open())
        return false;
    for (const Item& item : items) {
        if (!write(item))
            return false;
    }
    // Buffered bytes can still fail to reach the disk; the caller must hear of it here.
    return file.flush();
}

template <class Item, class Read> bool ReadAll(mini::csv::ifstream& file, std::vector<Item>& items, Read read)
{
    // Cleared before the open check, so a closed stream leaves no old items behind.
    items.clear();
    if (!file.is_open())
        return false;
    Item item;
    while (read(item))
        items.push_back(item);
    // The loop ends alike on the end of the file and on an error; this tells them apart. Records
    // read before an error stay in items.
    return file.reached_end();
}

} // namespace

bool CSVExport(mini::csv::ofstream& file, const std::vector<std::string>& lines)
{
    return WriteAll(file, lines, [&file](const std::string& line) { return file.write_line(line); });
}

bool CSVExportRows(mini::csv::ofstream& file, const std::vector<std::vector<std::string>>& rows)
{
    return WriteAll(file, rows, [&file](const std::vector<std::string>& cells) { return file.write_row(cells); });
}

bool CSVImport(mini::csv::ifstream& file, std::vector<std::string>& lines)
{
    return ReadAll(file, lines, [&file](std::string& line) { return file.read_line(line); });
}

bool CSVImportRows(mini::csv::ifstream& file, std::vector<std::vector<std::string>>& rows)
{
    return ReadAll(file, rows, [&file](std::vector<std::string>& cells) { return file.read_row(cells); });
}

} // namespace CSVConvert
} // namespace Keel
