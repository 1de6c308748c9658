#include "ui/InformationQuery/InterComInfo/UnlockCSVController.h"

#include "Keel/CSVCell.h"
#include "Keel/CSVConvert.h"
#include "TesselGUIToolkit/CodeConvert.h"

#include <QDateTime>

#include <new>

namespace Doorward {
namespace UnlockInfoUtil {

QString UnlockTypeText(int type)
{
    switch (type) {
    case 0: return QObject::tr("All");
    case 1: return QObject::tr("Password");
    case 2: return QObject::tr("Hijack");
    case 3: return QObject::tr("Card");
    case 4: return QObject::tr("Household");
    case 5: return QObject::tr("Center");
    case 6: return QObject::tr("BlueTooth");
    case 7: return QObject::tr("QRCode");
    case 8: return QObject::tr("Face Unlock");
    case 9: return QObject::tr("Fingerprint Unlock");
    default: return QString();
    }
}

QString DeviceTypeText(int type)
{
    switch (type) {
    case 0: return QObject::tr("All Device");
    case 1: return QObject::tr("Outdoor Device");
    case 2: return QObject::tr("Management Device");
    case 3: return QObject::tr("Indoor Device");
    case 4: return QObject::tr("Wall Device");
    case 5: return QObject::tr("Villa Outdoor Device");
    case 7: return QObject::tr("Analog Indoor Device");
    case 8: return QObject::tr("Acs Device");
    default: return QString();
    }
}

CUnlockCSVController::CUnlockCSVController(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

CUnlockCSVController::~CUnlockCSVController() = default;

bool CUnlockCSVController::OpenFile(const QString& path)
{
    if (path.isEmpty()) {
        m_strError = tr("Please select the export file.");
        return false;
    }
    m_pFile.reset(new (std::nothrow) mini::csv::ofstream(TesselGUIToolkit::ConvertFromUnicode(path)));
    if (!m_pFile || !m_pFile->is_open()) {
        m_pFile.reset();
        m_strError = tr("Open the file failed.");
        return false;
    }
    return true;
}

bool CUnlockCSVController::CloseFile()
{
    if (!m_pFile)
        return true;
    m_pFile->close();
    const bool ok = !m_pFile->fail();
    m_pFile.reset();
    return ok;
}

bool CUnlockCSVController::Export(const QString& path, const std::vector<UnlockLogInfo>& records)
{
    if (!OpenFile(path))
        return false;
    auto line = [](const QStringList& fields) {
        std::vector<std::string> cells;
        cells.reserve(static_cast<size_t>(fields.size()));
        for (const QString& f : fields)
            cells.push_back(TesselGUIToolkit::ConvertFromUnicode(f));
        // Only fields holding a comma, a quote or a line break are quoted; formula starts are
        // neutralised.
        return Keel::CSVCell::JoinRow(cells);
    };
    std::vector<std::string> lines;
    lines.reserve(records.size() + 1);
    lines.push_back(line({tr("Time"), tr("Unlock Type"), tr("Device Type"), tr("Card No. / Device No.")}));
    for (const UnlockLogInfo& r : records) {
        lines.push_back(line({QDateTime::fromSecsSinceEpoch(r.OccurTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                              UnlockTypeText(r.UnlockType), DeviceTypeText(r.DeviceType),
                              TesselGUIToolkit::ConvertToUnicode(r.ControlInfo)}));
    }
    bool ok = Keel::CSVConvert::CSVExport(*m_pFile, lines);
    // A write that fails only as the file is closed (a full disk) fails the export too.
    if (!CloseFile())
        ok = false;
    if (!ok)
        m_strError = tr("Export template file failed.");
    return ok;
}

} // namespace UnlockInfoUtil
} // namespace Doorward
