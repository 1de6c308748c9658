#include "ui/InformationQuery/InterComInfo/DialCSVController.h"

#include "logical/HostPointerHolder.h"
#include "logical/Personel/PersonelManager.h"
#include "ui/InformationQuery/InterComInfo/InterComLogCSV.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "Viewhub/IAbstractZebDeviceManager.h"

#include <QDateTime>

namespace Doorward {
namespace DialInfoUtil {

QString DialTypeText(int type)
{
    switch (type) {
    case 0:
        return CDialCSVController::tr("All");
    case 1:
        return CDialCSVController::tr("Dialed");
    case 2:
        return CDialCSVController::tr("Received");
    case 3:
        return CDialCSVController::tr("Missed");
    default:
        return QString();
    }
}

QString DurationText(const DialLogInfo& call)
{
    return call.DurationTime == -1 ? CDialCSVController::tr("Ring %1 second(s)").arg(call.BellTime)
                                   : CDialCSVController::tr("Duration %1 second(s)").arg(call.DurationTime);
}

QString DeviceNameOf(const DialLogInfo& call)
{
    orvane::IAbstractZebDeviceManager* manager = Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager();
    DeviceInfo info;
    if (!manager || !manager->GetDeviceInfo(info, call.DeviceGUIID))
        return QString();
    return TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName, nullptr);
}

QString PersonPathOf(const DialLogInfo& call)
{
    CRefPtr<CPersonel> person = Keel::CSingleton<CPersonelManager>::Instance()->GetPersonelByID(call.PersonID);
    return person ? TesselGUIToolkit::ConvertToUnicode(person->GetFullPathName(), nullptr) : QString();
}

CDialCSVController::CDialCSVController(QObject* owner) : QObject(nullptr), m_pOwner(owner) {}

CDialCSVController::~CDialCSVController() = default;

bool CDialCSVController::Export(const QString& path, const std::vector<DialLogInfo>& records)
{
    std::vector<std::string> lines;
    lines.reserve(records.size() + 1);
    lines.push_back(InterComLogCSV::Line(
        {tr("Dial Type"), tr("Time"), tr("Duration"), tr("Device Type"), tr("Device Name"), tr("Orgnization Name")}));
    for (const DialLogInfo& r : records) {
        lines.push_back(InterComLogCSV::Line(
            {DialTypeText(r.DialType),
             QDateTime::fromSecsSinceEpoch(r.OccurTime).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
             DurationText(r), InterComLogCSV::DeviceTypeText(r.DeviceType), DeviceNameOf(r), PersonPathOf(r)}));
    }
    return InterComLogCSV::ExportLines(path, lines, staticMetaObject.className(), m_strError);
}

} // namespace DialInfoUtil
} // namespace Doorward
