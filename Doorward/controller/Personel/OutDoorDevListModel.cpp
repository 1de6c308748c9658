#include "controller/Personel/OutDoorDevListModel.h"

#include "logical/HostPointerHolder.h"

#include "Keel/Singleton.h"
#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/StandardItem.h"
#include "Viewhub/IAbstractZebDeviceManager.h"
#include "Viewhub/OrgnizationExModel.h"

#include <algorithm>

namespace Doorward {

COutDoorDevListModel::COutDoorDevListModel(QObject* parent) : TesselGUIToolkit::CStandardItemModel(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({tr("Nick Name"), tr("Orgnization")});
    for (int c = 0; c < 2; ++c)
        setHeaderData(c, Qt::Horizontal, int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

COutDoorDevListModel::~COutDoorDevListModel() = default;

bool COutDoorDevListModel::AddOutDoorDev(const std::string& devGuid, const QModelIndex& orgIndex)
{
    if (std::find(m_vecDevGuids.begin(), m_vecDevGuids.end(), devGuid) != m_vecDevGuids.end())
        return false;
    const int row = rowCount();
    DeviceInfo info;
    // A device the host does not know is listed without a name, so it can still be unbound.
    if (orvane::IAbstractZebDeviceManager* devices =
            Keel::CSingleton<CHostPointerHolder>::Instance()->GetDeviceManager())
        devices->GetDeviceInfo(info, devGuid);
    const QString guid = QString::fromStdString(devGuid);
    auto* name = new TesselGUIToolkit::CStandardItem(TesselGUIToolkit::ConvertToUnicode(info.mainInfo.strName));
    name->setData(guid, kDeviceGuidRole);
    name->setEditable(false);
    m_vecDevGuids.push_back(devGuid);
    auto* org = new TesselGUIToolkit::CStandardItem(MakeOrgnizationPath(orgIndex));
    org->setData(guid, kDeviceGuidRole);
    org->setData(orgIndex.data(Viewhub::COrgnizationExModel::kOrgIdRole).toString(), kOrgGuidRole);
    org->setEditable(false);
    insertRow(row, {name, org});
    return true;
}

void COutDoorDevListModel::RemoveOutDoorDev(const std::string& devGuid)
{
    const QString guid = QString::fromStdString(devGuid);
    for (int r = 0; r < rowCount(); ++r) {
        if (index(r, 0).data(kDeviceGuidRole).toString() == guid) {
            removeRow(r);
            break;
        }
    }
    const auto it = std::find(m_vecDevGuids.begin(), m_vecDevGuids.end(), devGuid);
    if (it != m_vecDevGuids.end())
        m_vecDevGuids.erase(it);
}

void COutDoorDevListModel::Clear()
{
    if (rowCount() > 0 && removeRows(0, rowCount()))
        m_vecDevGuids.clear();
}

void COutDoorDevListModel::SetOrgnizationPath(const QString& path)
{
    for (int r = 0; r < rowCount(); ++r)
        setData(index(r, 1), path, Qt::DisplayRole);
}

QString COutDoorDevListModel::MakeOrgnizationPath(const QModelIndex& orgIndex)
{
    QStringList parts;
    for (QModelIndex at = orgIndex; at.isValid(); at = at.parent())
        parts.prepend(at.data(Qt::DisplayRole).toString());
    return parts.join(QLatin1Char('/'));
}

} // namespace Doorward
