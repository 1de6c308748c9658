#pragma once

#include "Keel/CSVCell.h"

#include <fstream>
#include <ios>
#include <string>
#include <vector>

// Small CSV file streams. Lines are written as Windows text files are: every lone "\n"
// outside a quoted field becomes "\r\n" and each line ends with "\r\n"; no byte-order mark.
// Reading takes "\r\n" or "\n" as a line end and hands back lines without it; a line break
// inside a quoted field belongs to the record. Rows of cells follow the cell rule of
// Keel/CSVCell.h.
namespace mini {
namespace csv {

// What both streams share: the file, opened in Mode, and the field delimiter.
template <class Stream, std::ios::openmode Mode> class basic_stream {
public:
    basic_stream() = default;
    basic_stream(const basic_stream&) = delete;
    basic_stream& operator=(const basic_stream&) = delete;

    // Opens the file; for writing, an existing file's content is replaced.
    void open(const std::string& path)
    {
        m_file.close();
        m_file.clear();
        m_file.open(path, Mode);
    }
    bool is_open() const { return m_file.is_open(); }
    // Closes (flushing what was written); a failed flush or close leaves the fail state set.
    void close()
    {
        if (m_file.is_open())
            m_file.close();
    }
    bool good() const { return m_file.good(); }
    bool fail() const { return m_file.fail(); }

    // Field delimiter of rows, and the text that once replaced it inside a field; cells are
    // quoted instead (Keel/CSVCell.h), so the escape is kept only as a setting.
    void set_delimiter(char delimiter, const std::string& escape)
    {
        m_delimiter = delimiter;
        m_delimiterEscape = escape;
    }

protected:
    Stream m_file;
    char m_delimiter = ',';
    std::string m_delimiterEscape = "##";
};

class ofstream : public basic_stream<std::ofstream, std::ios::out | std::ios::binary | std::ios::trunc> {
public:
    ofstream() = default;
    explicit ofstream(const std::string& path) { open(path); }

    // Quote settings of the stream type, kept as settings: quoting follows the cell rule.
    void enable_surround_quote_on_str(bool enable, char quote, const std::string& escape)
    {
        m_surroundQuote = enable;
        m_quote = quote;
        m_quoteEscape = escape;
    }

    // Writes one complete line as it stands, then the line end. False when the stream is not
    // open or a write failed.
    bool write_line(const std::string& line)
    {
        if (!m_file.is_open())
            return false;
        const std::string text = Keel::CSVCell::CrLfOutsideQuotes(line, m_delimiter);
        m_file.write(text.data(), static_cast<std::streamsize>(text.size()));
        m_file.write("\r\n", 2);
        return m_file.good();
    }
    // Writes one record of cells by the cell rule, then the line end.
    bool write_row(const std::vector<std::string>& cells)
    {
        return write_line(Keel::CSVCell::JoinRow(cells, m_delimiter));
    }
    // Pushes buffered lines to the file; false when that fails (a full disk shows here).
    bool flush()
    {
        m_file.flush();
        return m_file.good();
    }

private:
    bool m_surroundQuote = true;
    char m_quote = '"';
    std::string m_quoteEscape = "&quot;";
};

class ifstream : public basic_stream<std::ifstream, std::ios::in | std::ios::binary> {
public:
    ifstream() = default;
    explicit ifstream(const std::string& path) { open(path); }

    bool eof() const { return m_file.eof(); }

    // Reads the next record without its line end: one line, or more where a quoted field
    // holds line breaks (kept as they stand in the file). False at the end of the file; a
    // last line without a line end still counts.
    bool read_line(std::string& line)
    {
        line.clear();
        if (!m_file.is_open() || !std::getline(m_file, line))
            return false;
        std::string more;
        while (Keel::CSVCell::EndsInsideQuotes(line, m_delimiter) && std::getline(m_file, more)) {
            line += '\n';
            line += more;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    // Reads the next record as cells by the cell rule.
    bool read_row(std::vector<std::string>& cells)
    {
        cells.clear();
        std::string line;
        if (!read_line(line))
            return false;
        cells = Keel::CSVCell::SplitRow(line, m_delimiter);
        return true;
    }
    // True when reading stopped at the end of the file rather than at an error.
    bool reached_end() const { return m_file.eof() && !m_file.bad(); }
};

} // namespace csv
} // namespace mini
