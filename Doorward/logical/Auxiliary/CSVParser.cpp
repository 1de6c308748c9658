#include "logical/Auxiliary/CSVParser.h"

#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"
#include "Keel/CodePage.h"

#include <QAbstractItemModel>

#include <fstream>
#include <utility>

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
    m_bHeaderWritten = false;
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

void CCSVParser::WriteModel(const QAbstractItemModel* model)
{
    if (!model)
        return;
    const int columns = model->columnCount();
    if (!m_bHeaderWritten) {
        m_bHeaderWritten = true;
        QStringList header;
        for (int c = 0; c < columns; ++c)
            header.append(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
        AppendRow(header);
    }
    for (int r = 0; r < model->rowCount(); ++r) {
        std::string line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += ',';
            const std::string text =
                Keel::UTF8ToLocal(model->index(r, c).data(Qt::DisplayRole).toString().toStdString());
            if (text.find_first_of(",\r\n") != std::string::npos) {
                line += Keel::CSVCell::ExportCell(text);
                continue;
            }
            // The formula's text is a string constant: a quote inside it is doubled.
            line += "=\"";
            for (const char ch : text) {
                line += ch;
                if (ch == '"')
                    line += '"';
            }
            line += '"';
        }
        m_lines.push_back(std::move(line));
    }
}

void CCSVParser::AppendLine(std::string line)
{
    m_lines.push_back(std::move(line));
}

bool CCSVParser::WriteRows()
{
    const bool ok =
        m_stream && m_stream->is_open() && Keel::CSVConvert::CSVExport(*m_stream, m_lines) && m_stream->flush();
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

bool CCSVParser::ReadFile(const QString& path, std::vector<std::vector<std::string>>& rows,
                          std::set<size_t>* openQuoteLines)
{
    rows.clear();
    if (openQuoteLines)
        openQuoteLines->clear();
    if (path.isEmpty())
        return false;
    std::ifstream in(Keel::UTF8ToLocal(path.toStdString()), std::ios::in | std::ios::binary);
    if (!in.is_open())
        return false;
    // One record per line: a quote left open must not swallow the lines after it.
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (openQuoteLines && Keel::CSVCell::EndsInsideQuotes(line))
            openQuoteLines->insert(rows.size());
        rows.push_back(Keel::CSVCell::SplitRow(line));
    }
    if (in.bad()) {
        rows.clear();
        return false;
    }
    return true;
}

bool CCSVParser::IsOpen() const
{
    return m_stream && m_stream->is_open();
}

} // namespace Doorward
