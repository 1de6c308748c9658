#pragma once

#include <fstream>
#include <string>

// Small CSV file streams. Lines are written as Windows text files are: every lone "\n"
// becomes "\r\n" and each line ends with "\r\n"; no byte-order mark. Reading takes
// "\r\n" or "\n" as a line end and hands back lines without it.
namespace mini {
namespace csv {

class ofstream {
public:
    ofstream() = default;
    explicit ofstream(const std::string& path) { open(path); }
    ofstream(const ofstream&) = delete;
    ofstream& operator=(const ofstream&) = delete;

    // Opens for writing; an existing file's content is replaced.
    void open(const std::string& path)
    {
        m_file.close();
        m_file.clear();
        m_file.open(path, std::ios::out | std::ios::binary | std::ios::trunc);
    }
    bool is_open() const { return m_file.is_open(); }
    // Flushes and closes; a failed flush or close leaves the fail state set.
    void close()
    {
        if (m_file.is_open())
            m_file.close();
    }
    bool good() const { return m_file.good(); }
    bool fail() const { return m_file.fail(); }

    // Field delimiter and the text that replaces it inside a field; kept for writers that
    // format fields, unused by whole-line writes.
    void set_delimiter(char delimiter, const std::string& escape)
    {
        m_delimiter = delimiter;
        m_delimiterEscape = escape;
    }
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
        size_t start = 0;
        for (size_t lf = line.find('\n'); lf != std::string::npos; lf = line.find('\n', start)) {
            const bool hasCr = lf > 0 && line[lf - 1] == '\r';
            m_file.write(line.data() + start, static_cast<std::streamsize>(lf - start));
            m_file.write(hasCr ? "\n" : "\r\n", hasCr ? 1 : 2);
            start = lf + 1;
        }
        m_file.write(line.data() + start, static_cast<std::streamsize>(line.size() - start));
        m_file.write("\r\n", 2);
        return m_file.good();
    }
    // Pushes buffered lines to the file; false when that fails (a full disk shows here).
    bool flush()
    {
        m_file.flush();
        return m_file.good();
    }

private:
    std::ofstream m_file;
    char m_delimiter = ',';
    std::string m_delimiterEscape = "##";
    bool m_surroundQuote = true;
    char m_quote = '"';
    std::string m_quoteEscape = "&quot;";
};

class ifstream {
public:
    ifstream() = default;
    explicit ifstream(const std::string& path) { open(path); }
    ifstream(const ifstream&) = delete;
    ifstream& operator=(const ifstream&) = delete;

    void open(const std::string& path)
    {
        m_file.close();
        m_file.clear();
        m_file.open(path, std::ios::in | std::ios::binary);
    }
    bool is_open() const { return m_file.is_open(); }
    void close()
    {
        if (m_file.is_open())
            m_file.close();
    }
    bool good() const { return m_file.good(); }
    bool fail() const { return m_file.fail(); }
    bool eof() const { return m_file.eof(); }

    // Reads the next line without its line end. False at the end of the file; a last line
    // without a line end still counts.
    bool read_line(std::string& line)
    {
        line.clear();
        if (!m_file.is_open() || !std::getline(m_file, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
    // True when reading stopped at the end of the file rather than at an error.
    bool reached_end() const { return m_file.eof() && !m_file.bad(); }

private:
    std::ifstream m_file;
};

} // namespace csv
} // namespace mini
