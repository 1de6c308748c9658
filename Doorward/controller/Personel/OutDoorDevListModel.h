#pragma once

#include "TesselGUIToolkit/StandardItemModel.h"

#include <QModelIndex>
#include <QString>

#include <string>
#include <vector>

namespace Doorward {

// The outdoor devices bound to one organisation: the device's name and the organisation's
// path. The list of GUIDs, not the rows, tells whether a device is listed.
class COutDoorDevListModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    static constexpr int kDeviceGuidRole = Qt::UserRole + 1;
    static constexpr int kOrgGuidRole = Qt::UserRole + 2;

    explicit COutDoorDevListModel(QObject* parent = nullptr);
    ~COutDoorDevListModel() override;

    // False, with nothing changed, when the device is listed already.
    bool AddOutDoorDev(const std::string& devGuid, const QModelIndex& orgIndex);
    void RemoveOutDoorDev(const std::string& devGuid);
    void Clear();
    void SetOrgnizationPath(const QString& path);
    // The display texts of the index and its ancestors, root first, joined by "/".
    static QString MakeOrgnizationPath(const QModelIndex& orgIndex);
    const std::vector<std::string>& DeviceGuids() const { return m_vecDevGuids; }

private:
    std::vector<std::string> m_vecDevGuids;
};

} // namespace Doorward
