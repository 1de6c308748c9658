#include "controller/Personel/CSVParser.h"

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
    m_rows.clear();
    m_path = Keel::UTF8ToLocal(path.toStdString());
    m_stream = std::make_unique<mini::csv::ofstream>(m_path);
    return m_stream->is_open();
}

void CCSVParser::AppendRow(const QStringList& fields)
{
    std::vector<std::string> cells;
    cells.reserve(fields.size());
    for (const QString& field : fields)
        cells.push_back(Keel::UTF8ToLocal(field.toStdString()));
    m_rows.push_back(std::move(cells));
}

bool CCSVParser::WriteRows()
{
    const bool ok = m_stream && m_stream->is_open() && Keel::CSVConvert::CSVExportRows(*m_stream, m_rows) &&
                    m_stream->flush();
    m_rows.clear();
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

bool CCSVParser::IsOpen() const
{
    return m_stream && m_stream->is_open();
}

} // namespace Doorward
