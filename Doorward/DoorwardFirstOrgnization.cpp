// The stand-in host's way to give a fresh database the site's first organisation.
#include "Doorward.h"

#include "logical/Personel/PersonelService.h"

#include <QVariantMap>

#include <vector>

namespace Doorward {

int CDoorward::MakeFirstOrgnization(const QString& orgName, const QVariantList& persons, const QString& markKey)
{
    if (!m_bDatabaseOpen)
        return CPersonelService::kFirstOrgnizationFailed;
    std::vector<CPersonelService::FirstPersonel> first;
    for (const QVariant& entry : persons) {
        const QVariantMap person = entry.toMap();
        CPersonelService::FirstPersonel p;
        p.name = person.value(QStringLiteral("name")).toString().toStdString();
        p.bindDeviceType = person.value(QStringLiteral("bindDeviceType")).toInt();
        p.bindDeviceId = person.value(QStringLiteral("bindDeviceId")).toString().toStdString();
        first.push_back(p);
    }
    return CPersonelService::MakeFirstOrgnization(orgName.toStdString(), first, markKey.toStdString());
}

} // namespace Doorward
