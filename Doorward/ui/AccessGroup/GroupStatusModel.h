#pragma once

#include "logical/NetWork/AccessDefinations.h"
#include "logical/RefPtr.h"

#include "TesselGUIToolkit/StandardItemModel.h"

#include <string>
#include <utility>
#include <vector>

namespace Doorward {

class CAcessGroup;

// The rows of one group in the download result dialog: the group, one row per device it
// downloads to (name, progress, result, remark), and under a device, on request, one row per
// card whose download there went wrong.
class CGroupStatusModel : public TesselGUIToolkit::CStandardItemModel {
    Q_OBJECT

public:
    enum Role { kGroupIdRole = 1357, kDeviceRole = 1358, kProgressRole = 1359, kDetailsShownRole = 1360 };

    CGroupStatusModel(const CRefPtr<CAcessGroup>& group, QObject* parent = nullptr);
    ~CGroupStatusModel() override;

    std::string GetGroupID() const;
    // The devices a group downloads to: its door devices, its whole devices, then the devices
    // that still hold rows of it, each once.
    static std::vector<std::string> DevicesOfGroup(const CRefPtr<CAcessGroup>& group);
    void AddDeviceRow(const std::string& groupId, const std::string& deviceGuid);
    void SetDeviceProgress(const std::string& deviceGuid, int progress);
    int GetDeviceProgress(const std::string& deviceGuid) const;
    int GetProgressSum() const;
    void SetDeviceResult(const std::string& deviceGuid, const std::string& result, const QString& remark, bool link);
    void ShowDeviceDetails(const std::string& deviceGuid, const std::vector<DownErrorInfo>& details);
    // Folds a detail into the device's row of the same card number; false when there is none.
    bool MergeDetailRow(QStandardItem* device, const DownErrorInfo& detail);
    // The result text and remark of one card's detail.
    static std::pair<QString, QString> GetDetailTexts(const DownErrorInfo& detail);
    static QString FingerText(int status, int readerNo);
    static QString FaceText(int status);

    QStandardItem* GroupItem() const { return m_pGroupItem; }

    // The columns keep their fixed widths ("Download Succeeded" is wider than the 120-pixel
    // Result column): a cell without a tool tip of its own has its whole text as tool tip.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    CRefPtr<CAcessGroup> m_pGroup;
    QStandardItem* m_pGroupItem = nullptr;
};

} // namespace Doorward
