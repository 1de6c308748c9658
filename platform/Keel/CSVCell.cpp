/*
 * Turns cells into CSV text and back. Writing goes through AppendCell, which settles the
 * apostrophe first and the quotes second; reading undoes them in reverse, the quote walk dropping
 * the quotes before ImportCell takes off the apostrophe. Splitting, the open-quote test and the
 * line-end repair feed the same walk byte by byte, so they agree on where a quoted field ends.
 */
#include "Keel/CSVCell.h"

#include "Keel/StringUtil.h"

#include <algorithm>

namespace Keel {
namespace CSVCell {
namespace {

// Writing and reading share this set: a character known to only one side would no longer read back
// as written.
bool StartsFormula(char c)
{
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

// The quoting rules as a walk over one record's bytes; every reader of quotes uses it.
class CQuoteWalk {
public:
    // Syntax is a quote that is not part of the cell. Text includes the line feed that ends a
    // record, so SplitRow would keep it in the last cell.
    enum class Step { Text, Syntax, FieldEnd };

    explicit CQuoteWalk(char delimiter) : m_delimiter(delimiter) {}

    Step Feed(char c)
    {
        switch (m_state) {
        case State::FieldStart:
            if (c == '"') {
                m_state = State::Quoted;
                return Step::Syntax;
            }
            // The first byte may itself be the delimiter: in "a,,b" the second comma arrives here
            // and must end an empty field.
            m_state = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted:
            if (c == m_delimiter) {
                m_state = State::FieldStart;
                return Step::FieldEnd;
            }
            if (c == '\n') // a line end outside quotes starts the next record
                m_state = State::FieldStart;
            return Step::Text;
        case State::Quoted:
            if (c == '"') {
                m_state = State::QuoteInQuoted;
                return Step::Syntax;
            }
            return Step::Text;
        // Only the byte after a quote tells whether it closed the field or was the first of a
        // doubled pair.
        case State::QuoteInQuoted:
            if (c == '"') { // a doubled quote
                m_state = State::Quoted;
                return Step::Text;
            }
            if (c == m_delimiter) {
                m_state = State::FieldStart;
                return Step::FieldEnd;
            }
            // Text after the closing quote, or the line end of the record.
            m_state = c == '\n' ? State::FieldStart : State::Unquoted;
            return Step::Text;
        }
        return Step::Text;
    }

    // False directly after a closing quote, so a text ending there counts as complete.
    bool InQuotes() const { return m_state == State::Quoted; }

private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteInQuoted };
    char m_delimiter;
    State m_state = State::FieldStart;
};

} // namespace

void AppendCell(std::string& line, std::string_view cell, bool text, char delimiter)
{
    // Judged on the raw cell, since quotes would hide its first character: -5 becomes '-5, and
    // 'abc becomes ''abc. The text flag never adds a second apostrophe.
    const bool apostrophe = !cell.empty() && (text || StartsFormula(cell[0]) || cell[0] == '\'');
    bool quoted = false;
    for (char c : cell) {
        if (c == delimiter || c == '"' || c == '\r' || c == '\n') {
            quoted = true;
            break;
        }
    }
    if (!quoted) {
        if (apostrophe)
            line += '\'';
        line.append(cell.data(), cell.size());
        return;
    }
    // Rare: the apostrophe belongs to the cell, so it stands inside the quotes.
    std::string marked;
    marked.reserve(cell.size() + 1);
    if (apostrophe)
        marked += '\'';
    marked.append(cell.data(), cell.size());
    line += StringUtil::DoubleQuoted(marked);
}

std::string ExportCell(std::string_view cell, char delimiter)
{
    std::string text;
    AppendCell(text, cell, false, delimiter);
    return text;
}

std::string ExportTextCell(std::string_view cell, char delimiter)
{
    std::string text;
    AppendCell(text, cell, true, delimiter);
    return text;
}

std::string ImportCell(std::string_view text)
{
    // A lone apostrophe stays, as there is nothing after it to protect; written as two, it reads
    // back as one.
    if (text.size() >= 2 && text[0] == '\'' && (StartsFormula(text[1]) || text[1] == '\''))
        text.remove_prefix(1);
    return std::string(text);
}

std::string JoinRow(const std::vector<std::string>& cells, char delimiter, const std::vector<size_t>& textCells)
{
    std::string line;
    // Room for the delimiters and one apostrophe per cell; quoting may still make the line grow.
    size_t size = cells.size();
    for (const std::string& cell : cells)
        size += cell.size() + 1;
    line.reserve(size);
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i)
            line += delimiter;
        AppendCell(line, cells[i], std::find(textCells.begin(), textCells.end(), i) != textCells.end(), delimiter);
    }
    return line;
}

std::vector<std::string> SplitRow(std::string_view record, char delimiter)
{
    std::vector<std::string> cells;
    std::string field;
    CQuoteWalk walk(delimiter);
    for (char c : record) {
        switch (walk.Feed(c)) {
        case CQuoteWalk::Step::Text:
            field += c;
            break;
        case CQuoteWalk::Step::FieldEnd:
            cells.push_back(ImportCell(field));
            field.clear();
            break;
        case CQuoteWalk::Step::Syntax:
            break;
        }
    }
    // No delimiter follows the last field, so it is added here: "a," gives two cells, the second
    // empty.
    cells.push_back(ImportCell(field));
    return cells;
}

bool EndsInsideQuotes(std::string_view text, char delimiter)
{
    // The delimiter matters because a quote opens a field only at its start.
    CQuoteWalk walk(delimiter);
    for (char c : text)
        walk.Feed(c);
    return walk.InQuotes();
}

std::string CrLfOutsideQuotes(std::string_view line, char delimiter)
{
    std::string out;
    out.reserve(line.size() + 2);
    CQuoteWalk walk(delimiter);
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Tested before the walk takes the line feed, while the state still describes the bytes
        // ahead of it. An existing CR LF is not given a second CR.
        if (c == '\n' && !walk.InQuotes() && (i == 0 || line[i - 1] != '\r'))
            out += '\r';
        out += c;
        walk.Feed(c);
    }
    return out;
}

} // namespace CSVCell
} // namespace Keel
