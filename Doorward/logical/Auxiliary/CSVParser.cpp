#include "logical/Auxiliary/CSVParser.h"

#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"
#include "Keel/CodePage.h"

namespace Doorward {

CCSVParser::CCSVParser(QObject* parent) : QObject(parent) {}

CCSVParser::~CCSVParser()
{
    CloseFile();
}

bool CCSVParser::OpenFile(const QString& path, const char* /*mode*/)
{
    if (path.isEmpty())
        return false;
    m_lines.clear();
    m_path = Keel::UTF8ToLocal(path.toStdString());
    m_stream = std::make_unique<mini::csv::ofstream>(m_path);
    return m_stream->is_open();
}

void CCSVParser::AppendRow(const QStringList& fields, const std::vector<size_t>& textCells)
{
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const QString& field : fields)
        cells.push_back(Keel::UTF8ToLocal(field.toStdString()));
    m_lines.push_back(Keel::CSVCell::JoinRow(cells, ',', textCells));
}

void CCSVParser::AppendLine(const std::string& line)
{
    m_lines.push_back(line);
}

bool CCSVParser::WriteRows()
{
    const bool ok = m_stream && m_stream->is_open() && Keel::CSVConvert::CSVExport(*m_stream, m_lines) &&
                    m_stream->flush();
    m_lines.clear();
    emit SignalWriteOver(ok);
    return ok;
}

void CCSVParser::CloseFile()
{
    if (!m_stream)
        return;
    m_stream->close();
    m_stream.reset();
    m_path.clear();
}

bool CCSVParser::ReadFile(const QString& path, std::vector<std::vector<std::string>>& rows)
{
    rows.clear();
    if (path.isEmpty())
        return false;
    mini::csv::ifstream in(Keel::UTF8ToLocal(path.toStdString()));
    std::vector<std::string> lines;
    if (!in.is_open() || !Keel::CSVConvert::CSVImport(in, lines))
        return false;
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(Keel::CSVCell::SplitRow(line));
    return true;
}

bool CCSVParser::IsOpen() const
{
    return m_stream && m_stream->is_open();
}

} // namespace Doorward
