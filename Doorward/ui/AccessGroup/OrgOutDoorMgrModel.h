#pragma once

#include "ui/AccessGroup/AccessGroupDialogRecords.h"

#include "TesselGUIToolkit/StandardItemModel.h"

#include <string>
#include <vector>

namespace Doorward {

// The organisation tree with the outdoor devices bound to each organisation along one path:
// the resident layout of the access-group dialog's door side. Devices follow the path the
// dialog hands over, which the organisations of the selected persons make.
class COrgOutDoorMgrModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    explicit COrgOutDoorMgrModel(QObject* parent = nullptr);

    // OrgIDs joined by "/"; a "*" part takes the devices of every organisation below.
    void RefreshOutdoorDevices(const QString& path);
    void GetCheckedEntries(std::vector<CheckedDoorEntry>& entries) const;
    // Every device item's GUID, checked or not.
    void GetDeviceIDs(std::vector<std::string>& deviceIds) const;
    QStandardItem* RootItem() const { return m_pRootItem; }

private:
    void AddChildren(QStandardItem* item, const std::string& orgId);
    QStandardItem* FindItemByOrgID(QStandardItem* item, const QString& orgId) const;
    void ClearDevices(QStandardItem* item);
    void AddSubtreeDevices(QStandardItem* item);
    void AddOrgDevices(QStandardItem* item);
    void CollectDeviceIDs(QStandardItem* item, std::vector<std::string>& deviceIds) const;

    QString m_strLastPath;
    QStandardItem* m_pRootItem = nullptr;
};

} // namespace Doorward
