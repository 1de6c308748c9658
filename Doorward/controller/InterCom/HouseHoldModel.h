#pragma once

#include "logical/RefPtr.h"

#include "Viewhub/ClientAlarmEventPool.h"
#include "Viewhub/IPersonelManagerObserver.h"
#include "Viewhub/IPersonelObserver.h"

#include <QHash>
#include <QPixmap>
#include <QStandardItemModel>
#include <QString>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QStandardItem;
namespace orvane {
class IAbstractZebDeviceManager;
}

namespace Doorward {

class CPersonel;

// The households of the intercom page: one row per person of the shown organisations, with
// the intercom device the person is bound to. Kept current through the person store's and
// the persons' notices, which arrive on the notification loop and are applied on the GUI
// thread. Rows are found by PersonelID through an index.
class CHouseHoldModel : public QStandardItemModel,
                        public orvane::IPersonelManagerObserver,
                        public orvane::IPersonelObserver {
    Q_OBJECT

public:
    enum UpdateType { kInsert = 0, kUpdate = 1, kDelete = 2 };
    Q_ENUM(UpdateType)
    static constexpr int kCallColumn = 3;
    static constexpr int kPersonelIdRole = 1257;
    static constexpr int kPictureRole = 436;

    explicit CHouseHoldModel(QObject* parent = nullptr);
    ~CHouseHoldModel() override;

    // The organisation and all below it, depth first.
    void ShowOrganization(const std::string& strOrgID);
    const std::vector<std::string>& GetShownOrganizations() const { return m_vecShownOrgs; }
    // The row of the person, -1 when none.
    int RowOf(const QString& personelId) const;
    // Every cell is read-only. Said here once rather than by each of eighty thousand items,
    // which would each carry a flags value for it.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void OnNotify(const orvane::IPersonelManagerObserver::Param& param) override;
    void OnNotify(const orvane::IPersonelObserver::Param& param) override;

public slots:
    void OnUpdateData(orvane::StrGUID strPersonelGUID, CHouseHoldModel::UpdateType enumUpdateType);
    void InsertOneRow(orvane::StrGUID strPersonelGUID);
    void UpdateOneRow(orvane::StrGUID strPersonelGUID);
    void DeleteOneRow(orvane::StrGUID strPersonelGUID);
    void OnUpdatePersonelMgrState(orvane::IPersonelManagerObserver::Param struParam);

signals:
    void SignalUpdateData(orvane::StrGUID strPersonelGUID, CHouseHoldModel::UpdateType enumUpdateType);
    void SignalUpdatePersonelMgrState(orvane::IPersonelManagerObserver::Param struParam);

private:
    struct DeviceTexts {
        QString name, ip;
        bool known = false;
    };
    // Texts of columns 1 and 2 for a person; a parent-bound person shows its room when updated.
    bool RowTexts(const CRefPtr<CPersonel>& person, bool update, QString& name, QString& device, QString& ip);
    DeviceTexts DeviceTextsOf(const std::string& deviceGuid);
    // The four cells of the person's row, and the id it is found by; empty for a person shown.
    QList<QStandardItem*> MakeRow(const CRefPtr<CPersonel>& person, QString& id);
    void Observe(const CRefPtr<CPersonel>& person);
    void Forget(const std::string& personelId);

    orvane::IAbstractZebDeviceManager* m_pDeviceManager = nullptr;
    QPixmap m_pixCall;  // loaded once, shared by every row
    QVariant m_varCall; // the picture held in one value, which every row's copy shares
    std::vector<std::string> m_vecShownOrgs;
    std::unordered_set<std::string> m_setShownOrgs;
    QHash<QString, QStandardItem*> m_hashRows; // PersonelID -> its column-3 item
    std::unordered_map<std::string, CRefPtr<CPersonel>> m_mapObserved;
    // Host device texts while one organisation is being filled.
    std::unordered_map<std::string, DeviceTexts>* m_pFillCache = nullptr;
    // The same fill's organisation chains before the persons' names, by organisation id.
    std::unordered_map<std::string, std::string>* m_pPathCache = nullptr;
};

} // namespace Doorward
