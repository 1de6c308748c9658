#include "ui/InformationQuery/InterComInfo/UnlockCSVController.h"

#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "TesselGUIToolkit/CodeConvert.h"

#include <QDateTime>

namespace Doorward {
namespace UnlockInfoUtil {

QString UnlockTypeText(int type)
{
    switch (type) {
    case 0:
        return QObject::tr("All");
    case 1:
        return QObject::tr("Password");
    case 2:
        return QObject::tr("Hijack");
    case 3:
        return QObject::tr("Card");
    case 4:
        return QObject::tr("Household");
    case 5:
        return QObject::tr("Center");
    case 6:
        return QObject::tr("BlueTooth");
    case 7:
        return QObject::tr("QRCode");
    case 8:
        return QObject::tr("Face Unlock");
    case 9:
        return QObject::tr("Fingerprint Unlock");
    default:
        return QString();
    }
}

CUnlockCSVController::CUnlockCSVController(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

CUnlockCSVController::~CUnlockCSVController() = default;

bool CUnlockCSVController::Export(const QString& path, const std::vector<UnlockLogInfo>& records)
{
    std::vector<std::string> lines;
    lines.reserve(records.size() + 1);
    lines.push_back(
        InterComLogCSV::Line({tr("Time"), tr("Unlock Type"), tr("Device Type"), tr("Card No. / Device No.")}));
    for (const UnlockLogInfo& r : records) {
        lines.push_back(InterComLogCSV::Line(
            {QDateTime::fromSecsSinceEpoch(r.OccurTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             UnlockTypeText(r.UnlockType), InterComLogCSV::DeviceTypeText(r.DeviceType),
             TesselGUIToolkit::ConvertToUnicode(r.ControlInfo)}));
    }
    return InterComLogCSV::ExportLines(path, lines, staticMetaObject.className(), m_strError);
}

} // namespace UnlockInfoUtil
} // namespace Doorward
