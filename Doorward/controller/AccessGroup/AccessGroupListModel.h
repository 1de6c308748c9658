#pragma once

#include "logical/Orgnization/AccessGroupMgrObserver.h"
#include "logical/Orgnization/AccessGroupObserver.h"
#include "logical/RefPtr.h"

#include <QHash>
#include <QStandardItemModel>

#include <string>
#include <vector>

namespace Doorward {

class CAcessGroup;

// The rows of the access-group page: one per group, found by AcessGroupID through an index so
// a notice costs one row update. Watches the group store and every group it shows; notices
// cross to the GUI thread by queued signals.
class CAccessGroupListModel : public QStandardItemModel, public CAccessGroupObserver, public CAccessGroupMgrObserver {
    Q_OBJECT

public:
    enum Column { kColName = 0, kColTemplate, kColPersons, kColDoors, kColDetails, kColStatus, kColumnCount };
    static constexpr int kGroupIdRole = 986; // AcessGroupID of a row

    explicit CAccessGroupListModel(QObject* parent = nullptr);
    ~CAccessGroupListModel() override;

    // The translated name of a download status.
    static QString StatusText(int status);
    // The row of the group, or -1.
    int RowOfGroup(const std::string& groupId) const;
    // The column-0 item of the group's row, or null.
    QStandardItem* FindItemByGroupID(const std::string& groupId) const;
    void AddGroupRow(CRefPtr<CAcessGroup> group);
    void RemoveGroupRow(const std::string& groupId);

    void UpdatePersonelText(const std::string& groupId);
    void UpdatePlanTemplateText(const std::string& planTemplate, const std::string& groupId);

    static QString GetPlanTemplateText(const std::string& planTemplate);
    static QString GetPersonelText(const std::string& groupId);
    static QString GetDoorsText(const std::string& groupId);

    void OnNotify(const CAccessGroupMgrObserver::Param& param) override;
    void OnNotify(const CAccessGroupObserver::Param& param) override;

signals:
    // A group's notice: the model brings its row up to date, and the page reads it too.
    void SignalGroupEvent(const CAccessGroupObserver::Param& param);
    void SignalAccessGroupMgrEvent(const CAccessGroupMgrObserver::Param& param);

private slots:
    void OnAccessGroupEvent(const CAccessGroupObserver::Param& param);
    void OnAccessGroupMrgEvent(const CAccessGroupMgrObserver::Param& param);

private:
    void SetCell(int row, int column, const QString& text);
    void SetStatus(int row, int status);
    void Reindex();

    QHash<QString, int> m_rowOfGroup;
    // Groups the model registered with; a deleted group leaves the list.
    std::vector<CRefPtr<CAcessGroup>> m_vecWatched;
};

} // namespace Doorward
